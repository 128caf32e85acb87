#pragma once
// Two plane sides of the piece graph whose boxes touch but whose crossing test
// can find nothing new: sides that leave one vertex, which the test can only
// find again, and sides one of which lies wholly to one side of the other's
// line, where it finds nothing.

#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace details {

// Whether segments a and b meet at the point v of a's start vertex (`atStart`)
// or of its end vertex (`atEnd`): that end of a and an end of b lie within
// gaps g_a and g_b (in each coordinate) of v, at an angle whose sine keeps the
// rounding of their lines' meeting and the gaps' part in it (v lies within
// 1.5 g_a of a's line and 1.5 g_b of b's, so the lines meet within
// 1.5 (g_a + g_b) over the sine of v; 2 (g_a + g_b) bounds it) together below
// half a tolerance. The meeting is rounded within 128 epsilons of the
// coordinates over the sine, and also within 128 epsilons of the coordinates
// plus 128 of the sides' lengths over the sine (the lines' origins lie a
// side's length from v, their unit directions and the parameters along them
// are rounded relative to those lengths, only the point's sum to the
// coordinates): short sides at a small angle far from the origin, the chords
// of a flattened arc, meet at v at sines the first bound misses. Then b's
// crossingOrOverlap with a finds no point, an end of b equal to one of a
// (where they lie on one line), which equals the vertex b starts or ends at,
// or their lines' meeting, within half a tolerance of v: each equals a vertex
// at an end of a or b. Mostly both gaps are 0 (the joint of neighbours), or
// one is the rounding of a join's ends (a flattened arc starts at its own
// first point, not quite where the piece before it ends, whose vertex it
// shares).
inline bool leaveOneVertex(const SegmentEuclidean2D& a, const SegmentEuclidean2D& b, const QRNReal2D& atStart,
                           const QRNReal2D& atEnd)
{
  const QRNReal2D a0 = a.startPoint().coord(), a1 = a.endPoint().coord();
  const QRNReal2D b0 = b.startPoint().coord(), b1 = b.endPoint().coord();
  const auto apart = [](const QRNReal2D& p, const QRNReal2D& q) {
    return std::max(std::fabs(p.x - q.x), std::fabs(p.y - q.y));
  };
  // g_a + g_b at the vertex v of a's end p.
  const auto gaps = [&](const QRNReal2D& p, const QRNReal2D& v) {
    return apart(p, v) + std::min(apart(b0, v), apart(b1, v));
  };
  const double g = std::min(gaps(a1, atEnd), gaps(a0, atStart));
  if (!(g < tolerance))
    return false;
  const double ux = a1.x - a0.x, uy = a1.y - a0.y, vx = b1.x - b0.x, vy = b1.y - b0.y;
  const double la = std::sqrt(ux * ux + uy * uy), lb = std::sqrt(vx * vx + vy * vy);
  const double lengths = la * lb;
  if (!(lengths > 0.0) || !std::isfinite(lengths))
    return false;
  const double sine = std::fabs(ux * vy - uy * vx) / lengths;
  const double far = std::max({std::fabs(a0.x), std::fabs(a0.y), std::fabs(a1.x), std::fabs(a1.y), std::fabs(b0.x),
                               std::fabs(b0.y), std::fabs(b1.x), std::fabs(b1.y)});
  // The rounding times the sine, the lengths' bound asked only where the
  // coordinates' one falls short.
  const double bound = 0.5 * tolerance * sine;
  return 128.0 * DBL_EPSILON * far + 2.0 * g < bound ||
         128.0 * DBL_EPSILON * (far * sine + la + lb) + 2.0 * g < bound;
}

// Whether every point of b lies more than three tolerances to one side of a's
// line, as both of b's ends measured four tolerances off it (or a of b's) say
// where the rounding of the measures and of crossingOrOverlap (within 128
// epsilons of the coordinates) stays below half a tolerance. Then b's
// crossingOrOverlap with a finds no point: a shared end would put an end of b
// within a tolerance and a half of an end of a, which lies on a's line; and the
// lines meet outside b by more than three tolerances along it (b's distance
// from a's line changes no faster than its length), which the rounding of the
// meeting's parameters (their relative error small even where the lines are
// nearly parallel, as the lines' sine is 1e-12 or more) keeps out of b's
// length widened by a tolerance.
inline bool lieApart(const SegmentEuclidean2D& a, const SegmentEuclidean2D& b)
{
  const QRNReal2D a0 = a.startPoint().coord(), a1 = a.endPoint().coord();
  const QRNReal2D b0 = b.startPoint().coord(), b1 = b.endPoint().coord();
  // Both of q's ends more than four tolerances off p's line (p0 to p1), on one side.
  const auto oneSide = [](const QRNReal2D& p0, const QRNReal2D& p1, const QRNReal2D& q0, const QRNReal2D& q1) {
    const double ux = p1.x - p0.x, uy = p1.y - p0.y;
    const double margin = 4.0 * tolerance * std::sqrt(ux * ux + uy * uy);
    const double c0 = ux * (q0.y - p0.y) - uy * (q0.x - p0.x);
    const double c1 = ux * (q1.y - p0.y) - uy * (q1.x - p0.x);
    return (c0 > margin && c1 > margin) || (c0 < -margin && c1 < -margin);
  };
  if (!oneSide(a0, a1, b0, b1) && !oneSide(b0, b1, a0, a1))
    return false;
  const double far = std::max({std::fabs(a0.x), std::fabs(a0.y), std::fabs(a1.x), std::fabs(a1.y), std::fabs(b0.x),
                               std::fabs(b0.y), std::fabs(b1.x), std::fabs(b1.y)});
  return 128.0 * DBL_EPSILON * far < 0.5 * tolerance;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
