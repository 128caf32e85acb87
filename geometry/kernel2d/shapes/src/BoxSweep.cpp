#include "BoxSweep.h"

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/Point2D.h>

#include <algorithm>
#include <numeric>

namespace QRN {
namespace ShapeKernel {
namespace details {

PlaneBox planeBoxOf(const Curve2D& curve)
{
  const Box2D box = curve.getBoundingBox();
  const QRNReal2D lo = box.minCoord().coord(), hi = box.maxCoord().coord();
  return {lo.x, lo.y, hi.x, hi.y};
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> overlappingPairs(const std::vector<PlaneBox>& boxes, double margin,
                                                                      const std::vector<std::uint32_t>* groups)
{
  std::vector<std::uint32_t> order(boxes.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return boxes[a].x0 < boxes[b].x0 || (boxes[a].x0 == boxes[b].x0 && a < b);
  });
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const PlaneBox& a = boxes[order[k]];
    const double reach = a.x1 + margin;
    for (std::size_t m = k + 1; m < order.size(); ++m) {
      const PlaneBox& b = boxes[order[m]];
      if (b.x0 > reach)
        break;
      if (b.y0 > a.y1 + margin || a.y0 > b.y1 + margin)
        continue;
      const std::uint32_t i = std::min(order[k], order[m]), j = std::max(order[k], order[m]);
      if (groups && (*groups)[i] == (*groups)[j])
        continue;
      pairs.emplace_back(i, j);
    }
  }
  return pairs;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
