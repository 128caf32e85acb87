#pragma once
// The angle in [0, 2*pi) from `from` to `to` seen around `axis`: pi - theta
// when axis . (from x to) > 0, else pi + theta, theta the unsigned angle
// between the two (0 when either is of zero length).

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal3D.h>

SKINFORGE_EXPORT double orientedAngle(const QRNReal3D& axis, const QRNReal3D& from, const QRNReal3D& to);
