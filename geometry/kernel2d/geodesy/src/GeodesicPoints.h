#pragma once
// Kernel points handed to the geodesy engine (radians) and back (degrees), and the
// geodesic distance between two of them (metres).

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/PointEllipsoidic2D.h>

namespace QRN {
namespace ShapeKernel {
namespace details {

inline EllipsoidicEngine::LLPoint geodesicRadians(const PointEllipsoidic2D& p)
{
  return EllipsoidicEngine::LLPoint(p.coord());
}

// Degrees, longitude wrapped and latitude checked.
inline PointEllipsoidic2D geodesicDegrees(const EllipsoidicEngine::LLPoint& p)
{
  constexpr double degree = 3.14159265358979323846 / 180.0;
  const double latitude = EllipsoidicEngine::checkLatitude(p.lat / degree);
  return PointEllipsoidic2D(EllipsoidicEngine::wrapToRange(p.lon / degree, -180.0, 180.0), latitude);
}

inline double geodesicDistance(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b)
{
  double s = 0.0, az1 = 0.0, az2 = 0.0;
  EllipsoidicEngine::Inverse(geodesicRadians(a), geodesicRadians(b), s, az1, az2);
  return s;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
