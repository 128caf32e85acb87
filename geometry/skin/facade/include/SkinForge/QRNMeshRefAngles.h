#pragma once
// The rotation of a mesh reference from the three angles users give it, and
// the pointing angles of its rotated axes back. Degrees throughout. This
// rotationMatrix is not SurfKit's (radians, other signs): it lives in the
// skin library's namespace and is called qualified.

#include <SkinForge/SkinForgeExport.h>

#include <SurfKit/QRNMatrix3D.h>

namespace QRN {
namespace CompGeom {
namespace Mesher {

// Rz(-a) Ry(-b) Rx(c): the first two angles turn clockwise, the third anticlockwise.
SKINFORGE_EXPORT QRNMatrix3D rotationMatrix(double a, double b, double c);

}  // namespace Mesher
}  // namespace CompGeom
}  // namespace QRN

namespace QRNMath {

// Polar angle (from z) and azimuth (from x) of the images of the z axis
// (third column) and of the x axis (first column).
SKINFORGE_EXPORT void anglesFromRotation(const QRNMatrix3D& m, double& thetaZ, double& phiZ, double& thetaX,
                                         double& phiX);

}  // namespace QRNMath
