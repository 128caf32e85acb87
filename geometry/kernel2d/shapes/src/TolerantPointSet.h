#pragma once
// An ordered point set whose order treats equal points (within the kernel
// tolerance) as one: inserting such a point adds nothing, lookup finds it.

#include <ShapeKernel/Point2D.h>

#include <set>

namespace QRN {
namespace ShapeKernel {

struct TolerantPointLess
{
  bool operator()(const Point2D& a, const Point2D& b) const
  {
    if (a.equals(b))
      return false;
    const QRNReal2D p = a.coord(), q = b.coord();
    return p.x < q.x || (p.x == q.x && p.y < q.y);
  }
};

using TolerantPointSet = std::set<Point2D, TolerantPointLess>;

}  // namespace ShapeKernel
}  // namespace QRN
