#pragma once
// Validity tests of boxes and parameter points, used by the skin's check on
// curve and surface boxes and on the corners of patch meshes' rectangles.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNReal2D.h>

// All six bounds neither infinite nor NaN.
SKINFORGE_EXPORT bool isFinite(const QRNBox& box);
// Some axis has its minimum above its maximum; a NaN compares as not above.
SKINFORGE_EXPORT bool isEmpty(const QRNBox& box);
// Both coordinates finite.
SKINFORGE_EXPORT bool isFinite(const QRNReal2D& point);
