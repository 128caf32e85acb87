#include "BoxSweep.h"

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include "PlanarCurves.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace QRN {
namespace ShapeKernel {
namespace details {

PlaneBox planeBoxOfOther(const Curve2D& curve, const PlanarCurve& view)
{
  BoxEuclidean2D b;
  if (view.polyline)
    b = view.polyline->getBoundingBox();
  else if (view.arc)
    b = view.arc->getBoundingBox();
  else
    b = curve.getBoundingBox().toEuclidean();
  return {b.minCoord().x(), b.minCoord().y(), b.maxCoord().x(), b.maxCoord().y()};
}

std::vector<std::vector<std::uint32_t>> laterNearCurves(const std::vector<Curve2D>& curves)
{
  std::vector<std::vector<std::uint32_t>> near(curves.size());
  std::vector<PlaneBox> boxes;
  for (const Curve2D& c : curves) {
    if (!c.isEuclidean())
      break;
    const PlaneBox b = planeBoxOf(c);
    if (!std::isfinite(b.x0) || !std::isfinite(b.y0) || !std::isfinite(b.x1) || !std::isfinite(b.y1))
      break;
    boxes.push_back(b);
  }
  if (boxes.size() != curves.size()) {
    for (std::size_t a = 0; a < curves.size(); ++a)
      for (std::size_t b = a + 1; b < curves.size(); ++b)
        near[a].push_back(static_cast<std::uint32_t>(b));
    return near;
  }
  for (const auto& pair : overlappingPairs(boxes, 4.0 * tolerance))
    near[pair.first].push_back(pair.second);
  for (auto& list : near)
    std::sort(list.begin(), list.end());
  return near;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
