#pragma once
// The ellipsoidal spirals' tangent segment that meets a line at a fixed angle:
// the boundary's candidate pairs, kept when the segment leaves the spiral in its
// direction of travel and meets the line at about the angle.

#include <ShapeKernel/BoundaryEllipsoidic.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>

#include "EllipsoidicSpiralUnits.h"

#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace details {

// |a - b| folded into [0, pi], radians.
inline double foldedAngle(double a, double b)
{
  const double x = EllipsoidicEngine::wrapTo2Pi(std::fabs(a - b));
  return x > M_PI ? 2.0 * M_PI - x : x;
}

template <class Spiral>
SegmentEllipsoidic2D fixedAngleSegment(const Spiral& spiral, const LineEllipsoidic2D& line, double angle)
{
  namespace E = EllipsoidicEngine;
  using spiralUnits::kDeg;
  using spiralUnits::toRadians;
  const double tol = ellipsoid.tol;
  for (const auto& pair : spiral.fixedAngleTangencies(line, angle)) {
    const PointEllipsoidic2D& f = pair.first;
    const PointEllipsoidic2D& t = pair.second;
    if (f.equals(t))
      continue;
    if (foldedAngle(t.lineTo(f).azimuth() * kDeg, spiral.tangent(t).azimuth() * kDeg) > M_PI / 2.0)
      continue;
    double d = 0.0;
    double a1 = 0.0;
    double a = 0.0;
    E::Inverse(toRadians(t), toRadians(f), d, a1, a);
    const double u = line.parameterAt(f);
    double v = line.azimuth() * kDeg;
    if (u > tol || u < -tol) {
      double s = 0.0;
      double b1 = 0.0;
      E::Inverse(toRadians(line.origin()), toRadians(f), s, b1, v);
      if (u < -tol)
        v = E::wrapTo2Pi(v + M_PI);
    }
    if (std::fabs(foldedAngle(v, a) / kDeg - angle) < 0.7853981633974483)
      return SegmentEllipsoidic2D(t, f);
  }
  throw QRN::EXCEPTION::InvalidGeometry();
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
