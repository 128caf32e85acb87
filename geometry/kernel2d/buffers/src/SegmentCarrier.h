#pragma once
// A point a plane side is asked about, told off the side's line without the
// side's own test: most such points lie well off it.

#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <cfloat>
#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace details {

// The cross product of p's offset from the segment's start with the side, not
// made unit, the side's length and the offset's size (|x| + |y|); false for
// sides too short to make unit and offsets too large to multiply.
inline bool crossWithSide(const SegmentEuclidean2D& s, const QRNReal2D& p, double& cross, double& length,
                          double& offset)
{
  const QRNReal2D a = s.startPoint().coord();
  const QRNReal2D e = s.endPoint().coord() - a;
  const QRNReal2D d = p - a;
  offset = std::fabs(d.x) + std::fabs(d.y);
  const double length2 = e.x * e.x + e.y * e.y;
  if (!(length2 > 1e-30 && length2 < 1e300 && offset < 1e150))
    return false;
  cross = d.x * e.y - d.y * e.x;
  length = std::sqrt(length2);
  return true;
}

// Whether p lies off the segment's carrier by more than the tolerance as
// SegmentEuclidean2D::contains measures it, which then refuses it: against a
// margin over the rounding of both measures (a few epsilons of p's offset from
// the start).
inline bool surelyOffCarrier(const SegmentEuclidean2D& s, const QRNReal2D& p)
{
  double cross = 0.0, length = 0.0, offset = 0.0;
  return crossWithSide(s, p, cross, length, offset) &&
         std::fabs(cross) > (tolerance + 64.0 * DBL_EPSILON * offset) * length;
}

// Whether p lies farther than d (d >= 0) from the segment as the distance to
// its nearest point measures it: off its carrier by more, with a margin over the
// rounding of that point (a few epsilons of its coordinates) and of both
// distances.
inline bool surelyFartherThan(const SegmentEuclidean2D& s, const QRNReal2D& p, double d)
{
  double cross = 0.0, length = 0.0, offset = 0.0;
  const QRNReal2D a = s.startPoint().coord();
  if (!crossWithSide(s, p, cross, length, offset))
    return false;
  const double size = offset + std::fabs(a.x) + std::fabs(a.y);
  return std::fabs(cross) > (d * (1.0 + 1e-9) + 64.0 * DBL_EPSILON * size) * length;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
