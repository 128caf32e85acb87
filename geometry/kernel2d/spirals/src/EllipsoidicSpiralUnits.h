#pragma once
// The ellipsoidal spiral classes' conversions between their degrees and the
// engine's radians.

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/PointEllipsoidic2D.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace details {
namespace spiralUnits {

constexpr double kTwoPi = 2.0 * M_PI;
constexpr double kDeg = M_PI / 180.0;

// Longitude wrapped into [-180, 180]; OutofRange for a latitude beyond the poles.
inline PointEllipsoidic2D toDegrees(const EllipsoidicEngine::LLPoint& p)
{
  return PointEllipsoidic2D(EllipsoidicEngine::wrapToRange(p.lon / kDeg, -180.0, 180.0),
                            EllipsoidicEngine::checkLatitude(p.lat / kDeg));
}

inline EllipsoidicEngine::LLPoint toRadians(const PointEllipsoidic2D& p)
{
  return EllipsoidicEngine::LLPoint(p.coord());
}

}  // namespace spiralUnits
}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
