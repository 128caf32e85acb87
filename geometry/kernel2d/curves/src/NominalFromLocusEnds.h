#pragma once
// The nominal ends of a segment locus known only by its ends and distances, the
// same construction in both metrics.

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Settings.h>

#include <cmath>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

// Each nominal end touches the circle of its distance about its locus end, the
// circle turning clockwise for a locus on the right; a distance below the
// tolerance leaves the locus end on the nominal. GeometricException with
// failure when the tangents give no single nominal.
template <class Arc, class Point>
std::pair<Point, Point> nominalFromLocusEnds(const Point& q1, const Point& q2, double d1, double d2,
                                             const wchar_t* failure)
{
  const auto failed = [failure] { throw QRN::EXCEPTION::GeometricException(failure); };
  const bool zero1 = std::fabs(d1) < tolerance;
  const bool zero2 = std::fabs(d2) < tolerance;
  Point n1 = q1;
  Point n2 = q2;
  if (zero1 && !zero2) {
    const auto t = Arc(q2, std::fabs(d2), d2 > 0.0).tangentTowardsPoint(q1);
    if (t.size() != 2)
      failed();
    n2 = t[1];
  } else if (!zero1 && zero2) {
    const auto t = Arc(q1, std::fabs(d1), d1 > 0.0).tangentTowardsPoint(q2);
    if (t.size() != 2)
      failed();
    n1 = t[0];
  } else if (!zero1 && !zero2) {
    const auto g = Arc(q1, std::fabs(d1), d1 > 0.0).tangencySegmentsTowardsArc(Arc(q2, std::fabs(d2), d2 > 0.0));
    if (g.size() != 2)
      failed();
    // The first runs from the first circle to the second whichever side each
    // locus end lies on; the second runs back from the second to the first.
    n1 = g[0].startPoint();
    n2 = g[0].endPoint();
  }
  return {n1, n2};
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
