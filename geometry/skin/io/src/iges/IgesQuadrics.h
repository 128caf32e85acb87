#pragma once
// Cylinders and cones into a skin as rational surfaces of their axis frame,
// until the skin has insertion operations of its own for them. The frame's
// third column is the axis; the first two span the base plane.

#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>

class QRNSkin;

namespace IgesQuadrics {

// False when the shape is degenerate or the skin makes no patch of it.
bool insCylinder(QRNSkin* skin, double radius, double height, const QRNReal3D& baseCentre, const QRNMatrix3D& frame,
                 int group);
// firstRadius at the centre's face, secondRadius one height along the axis;
// radii within the skin tolerance make a cylinder.
bool insCone(QRNSkin* skin, double firstRadius, double secondRadius, double height, const QRNReal3D& centre,
             const QRNMatrix3D& frame, int group);

} // namespace IgesQuadrics
