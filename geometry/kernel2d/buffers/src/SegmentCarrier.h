#pragma once
// A point the piece graph asks a plane side about, told off the side's line
// without the side's own test: most such points lie well off it.

#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <cfloat>
#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace details {

// Whether p lies off the segment's carrier by more than the tolerance as
// SegmentEuclidean2D::contains measures it, which then refuses it: the cross
// product with the side itself, not made unit, against a margin over the
// rounding of both measures (a few epsilons of p's offset from the start).
// Sides too short for contains to make unit and offsets too large to multiply
// are left to contains.
inline bool surelyOffCarrier(const SegmentEuclidean2D& s, const QRNReal2D& p)
{
  const QRNReal2D a = s.startPoint().coord();
  const QRNReal2D e = s.endPoint().coord() - a;
  const QRNReal2D d = p - a;
  const double offset = std::fabs(d.x) + std::fabs(d.y);
  const double length2 = e.x * e.x + e.y * e.y;
  if (!(length2 > 1e-30 && length2 < 1e300 && offset < 1e150))
    return false;
  return std::fabs(d.x * e.y - d.y * e.x) > (tolerance + 64.0 * DBL_EPSILON * offset) * std::sqrt(length2);
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
