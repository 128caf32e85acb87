/*
 * Finds, for each curve of a list, the later curves whose boxes come near its own, so that work on
 * pairs can pass over the rest. Curves are turned into plane boxes, a sweep gives the pairs that
 * overlap, and a counting pass packs them into one flat list with a start offset per curve. Where
 * some curve has no finite plane box the sweep is not run, and every later curve is listed as
 * near.
 */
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

LaterNear laterNearOfPairs(std::size_t n, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs)
{
  // Counted, then placed in the pairs' order: each curve's later ones come
  // ascending, as the pairs are sorted by their later curve.
  LaterNear near;
  near.start.assign(n + 1, 0);
  for (const auto& pair : pairs)
    ++near.start[pair.second + 1];
  for (std::size_t a = 0; a < n; ++a)
    near.start[a + 1] += near.start[a];
  near.items.resize(pairs.size());
  // A moving copy of the starts, so that start itself still marks the ranges afterwards. With n =
  // 3 and pairs (1, 0), (2, 0), (2, 1) start is 0, 2, 3, 3 and items is 1, 2, 2.
  std::vector<std::uint32_t> next(near.start.begin(), near.start.end() - 1);
  for (const auto& pair : pairs)
    near.items[next[pair.second]++] = pair.first;
  return near;
}

LaterNear laterNearCurves(const std::vector<Curve2D>& curves)
{
  std::vector<PlaneBox> boxes;
  for (const Curve2D& c : curves) {
    // Asked before planeBoxOf, which must be given a curve of the plane.
    if (!c.isEuclidean())
      break;
    const PlaneBox b = planeBoxOf(c);
    if (!std::isfinite(b.x0) || !std::isfinite(b.y0) || !std::isfinite(b.x1) || !std::isfinite(b.y1))
      break;
    boxes.push_back(b);
  }
  // A loop left early has fewer boxes than curves. The lists built here have the same layout,
  // ascending, with an empty range for the last curve.
  if (boxes.size() != curves.size()) {
    LaterNear near;
    near.start.push_back(0);
    for (std::size_t a = 0; a < curves.size(); ++a) {
      for (std::size_t b = a + 1; b < curves.size(); ++b)
        near.items.push_back(static_cast<std::uint32_t>(b));
      near.start.push_back(static_cast<std::uint32_t>(near.items.size()));
    }
    return near;
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs = overlappingPairs(boxes, 4.0 * tolerance);
  for (auto& pair : pairs)
    std::swap(pair.first, pair.second);  // (later, earlier)
  std::sort(pairs.begin(), pairs.end());
  return laterNearOfPairs(curves.size(), pairs);
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
