#include <SkinForge/QRNMeshRefAngles.h>

#include <cmath>

namespace {

constexpr double kDegree = M_PI / 180.0;

}  // namespace

QRNMatrix3D QRN::CompGeom::Mesher::rotationMatrix(double a, double b, double c)
{
  const double ca = std::cos(a * kDegree), sa = std::sin(a * kDegree);
  const double cb = std::cos(b * kDegree), sb = std::sin(b * kDegree);
  const double cc = std::cos(c * kDegree), sc = std::sin(c * kDegree);
  const QRNMatrix3D zTurn(ca, sa, 0, -sa, ca, 0, 0, 0, 1);
  const QRNMatrix3D yTurn(cb, 0, -sb, 0, 1, 0, sb, 0, cb);
  const QRNMatrix3D xTurn(1, 0, 0, 0, cc, -sc, 0, sc, cc);
  return zTurn * yTurn * xTurn;
}

void QRNMath::anglesFromRotation(const QRNMatrix3D& m, double& thetaZ, double& phiZ, double& thetaX, double& phiX)
{
  const double pz = std::atan2(m(1, 2), m(0, 2));
  const double tz = std::atan2(m(0, 2) * std::cos(pz) + m(1, 2) * std::sin(pz), m(2, 2));
  const double px = std::atan2(m(1, 0), m(0, 0));
  const double tx = std::atan2(m(0, 0) * std::cos(px) + m(1, 0) * std::sin(px), m(2, 0));
  thetaZ = tz / kDegree;
  phiZ = pz / kDegree;
  thetaX = tx / kDegree;
  phiX = px / kDegree;
}
