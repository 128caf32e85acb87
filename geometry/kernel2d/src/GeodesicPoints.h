#pragma once
// Kernel points handed to the geodesy engine (radians) and the geodesic distance
// between two of them (metres).

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/PointEllipsoidic2D.h>

namespace QRN {
namespace ShapeKernel {
namespace details {

inline EllipsoidicEngine::LLPoint geodesicRadians(const PointEllipsoidic2D& p)
{
  return EllipsoidicEngine::LLPoint(p.coord());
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
