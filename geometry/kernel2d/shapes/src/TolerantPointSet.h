#pragma once
// An ordered point set whose order treats equal points (within the kernel
// tolerance) as one: inserting such a point adds nothing, lookup finds it.

#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Settings.h>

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

// Whether the set holds a point equal to p. The set's own lookup can miss it:
// equal points with other x coordinates than p sort on either side of a third
// point with an x between theirs (two corners level with each other, one of
// them p's), so every member whose x lies within the tolerance of p's is asked.
inline bool holdsEqual(const TolerantPointSet& set, const Point2D& p)
{
  if (set.count(p) != 0)
    return true;
  const QRNReal2D c = p.coord();
  const double t = p.isEllipsoidic() ? 1.0 : 2.0 * tolerance;  // degrees are compared by distance below
  const Point2D from = p.isEllipsoidic() ? Point2D(PointEllipsoidic2D(c.x - t, -90.0)) : Point2D(PointEuclidean2D(c.x - t, -1e300));
  for (auto it = set.lower_bound(from); it != set.end() && it->coord().x <= c.x + t; ++it)
    if (it->equals(p))
      return true;
  return false;
}

}  // namespace ShapeKernel
}  // namespace QRN
