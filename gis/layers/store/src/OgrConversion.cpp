#include <LayerStore/OgrConversion.h>

#include <LayerStore/VecCurve.h>
#include <LayerStore/VecPoint.h>

#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>

#include <ogr_geometry.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace QRN {
namespace LayerStore {

namespace {

bool finite(const VecPoint& p)
{
  if (!p.point.isValid())
    return false;
  if (!std::isfinite(p.point[0]) || !std::isfinite(p.point[1]))
    return false;
  return std::isnan(p.height) || std::isfinite(p.height);
}

// The point's position in the metric, and its height when it has one.
void placePoint(const OGRPoint& point, ShapeKernel::MetricType metric, VecPoint& result)
{
  const double x = point.getX(), y = point.getY();
  if (metric == ShapeKernel::METRIC_EUCLIDEAN)
    result.point = ShapeKernel::PointEuclidean2D(x, y);
  else if (metric == ShapeKernel::METRIC_ELLIPSOIDIC)
    result.point = ShapeKernel::PointEllipsoidic2D(x, y);
  if (point.Is3D())
    result.height = point.getZ();
}

// Consecutive repeats only: a line that comes back to an earlier vertex
// (a closed or self-touching line) keeps it. The vertices are built side by
// side, each as convertPoint makes it.
std::shared_ptr<VecCurve3D> convertVertices(const OGRSimpleCurve* line, ShapeKernel::MetricType metric)
{
  const int count = line->getNumPoints();
  std::vector<VecPoint> kept;
  kept.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    OGRPoint vertex;
    line->getPoint(i, &vertex);
    if (!std::isfinite(vertex.getX()) || !std::isfinite(vertex.getY()) ||
        (vertex.Is3D() && !std::isfinite(vertex.getZ())))
      continue;
    if (vertex.IsEmpty())
      continue;
    kept.emplace_back();
    placePoint(vertex, metric, kept.back());
    if (!finite(kept.back()) || (kept.size() > 1 && kept.back().equals(kept[kept.size() - 2])))
      kept.pop_back();
  }
  if (kept.size() < 2)
    return nullptr;
  std::vector<const VecPoint*> points;
  points.reserve(kept.size());
  for (const VecPoint& p : kept)
    points.push_back(&p);
  return std::make_shared<VecCurve3D>(points);
}

}  // namespace

std::shared_ptr<VecPoint> convertPoint(const OGRPoint* point, ShapeKernel::MetricType metric)
{
  // An empty point has no position (OGR reports it at 0, 0).
  if (!point || point->IsEmpty())
    return nullptr;
  auto result = std::make_shared<VecPoint>();
  placePoint(*point, metric, *result);
  return result;
}

std::shared_ptr<VecCurve3D> convertLineString(const OGRLineString* line, ShapeKernel::MetricType metric)
{
  return line ? convertVertices(line, metric) : nullptr;
}

std::shared_ptr<VecCurve3D> convertLinearRing(const OGRLinearRing* ring, ShapeKernel::MetricType metric)
{
  return ring ? convertVertices(ring, metric) : nullptr;
}

}  // namespace LayerStore
}  // namespace QRN
