#pragma once
// Two plane sides of the piece graph that leave one vertex: the crossing test
// of such a pair, asked of most pairs whose boxes touch, can only find that
// vertex again.

#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace details {

// Whether segments a and b share an end p bit for bit, equal to `atStart` (the
// point of a's start vertex) where it is a's start or `atEnd` where it is a's
// end, at an angle whose sine keeps the rounding of their lines' meeting
// (within 128 epsilons of the coordinates over the sine) below half a
// tolerance. Then b's crossingOrOverlap with a finds no point, an end of one
// of them (where they lie on one line) or their lines' meeting, within half a
// tolerance of p: each equals a vertex at an end of a or b.
inline bool leaveOneVertex(const SegmentEuclidean2D& a, const SegmentEuclidean2D& b, const QRNReal2D& atStart,
                           const QRNReal2D& atEnd)
{
  const QRNReal2D a0 = a.startPoint().coord(), a1 = a.endPoint().coord();
  const QRNReal2D b0 = b.startPoint().coord(), b1 = b.endPoint().coord();
  const auto same = [](const QRNReal2D& p, const QRNReal2D& q) { return p.x == q.x && p.y == q.y; };
  const bool shared = ((same(a1, b0) || same(a1, b1)) && same(a1, atEnd)) ||
                      ((same(a0, b0) || same(a0, b1)) && same(a0, atStart));
  if (!shared)
    return false;
  const double ux = a1.x - a0.x, uy = a1.y - a0.y, vx = b1.x - b0.x, vy = b1.y - b0.y;
  const double lengths = std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy);
  if (!(lengths > 0.0) || !std::isfinite(lengths))
    return false;
  const double sine = std::fabs(ux * vy - uy * vx) / lengths;
  const double far = std::max({std::fabs(a0.x), std::fabs(a0.y), std::fabs(a1.x), std::fabs(a1.y), std::fabs(b0.x),
                               std::fabs(b0.y), std::fabs(b1.x), std::fabs(b1.y)});
  return 128.0 * DBL_EPSILON * far < 0.5 * tolerance * sine;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
