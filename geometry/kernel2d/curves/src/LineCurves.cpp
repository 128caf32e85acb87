// The line handle's operations with curves: lines reach curves only from here.

#include <ShapeKernel/Line2D.h>

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/Interface_Point2D.h>
#include <ShapeKernel/Segment2D.h>

#include <algorithm>
#include <limits>

namespace QRN {
namespace ShapeKernel {

bool Line2D::contains(const Curve2D& curve) const
{
  azimuth();  // the invalid line throws first
  // The question is turned round: the curve does the work, with this line as the argument.
  return curve.isLyingOn(*this);
}

std::vector<Point2D> Line2D::intersect(const Curve2D& curve) const
{
  azimuth();
  return curve.intersect(*this);
}

Segment2D Line2D::getShadow(const Box2D& box) const
{
  // Opposite infinities let the first corner set both bounds. Corner parameters 2, 5, 7 and 4 give
  // a segment from parameter 2 to parameter 7.
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  for (int k = 0; k < 4; ++k) {
    const double s = parameterAt(box.corner(k));
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  return makeSegment(pointFromOrigin(lo), pointFromOrigin(hi));
}

Line2D makeLine(const Arc2D& arc, const Line2D& line)
{
  // The arc centre's implementation builds the line, so the handles take no part in choosing the
  // geometry.
  return arc.centerPoint().implementation().makeLine(arc, line);
}

}  // namespace ShapeKernel
}  // namespace QRN
