#include <LayerStore/OgrConversion.h>

#include <LayerStore/VecCurve.h>
#include <LayerStore/VecPoint.h>

#include "Tolerance.h"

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

// VecPoint::equals of the planar points at a and b.
bool samePlanarVertex(const QRNReal3D& a, const QRNReal3D& b)
{
  if (!std::isnan(a.z) && std::fabs(a.z - b.z) > libraryTolerance())
    return false;
  return ShapeKernel::PointEuclidean2D(a.x, a.y).equals(ShapeKernel::PointEuclidean2D(b.x, b.y));
}

// convertVertices in the planar metric: the same vertices kept, as
// coordinates rather than as points, each with its handle and system holder.
std::shared_ptr<VecCurve3D> convertPlanarVertices(const OGRSimpleCurve* line)
{
  const int count = line->getNumPoints();
  const bool is3D = line->Is3D();
  std::vector<QRNReal3D> kept;
  kept.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const QRNReal3D p(line->getX(i), line->getY(i), is3D ? line->getZ(i) : std::numeric_limits<double>::quiet_NaN());
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || (is3D && !std::isfinite(p.z)))
      continue;
    if (kept.empty() || !samePlanarVertex(p, kept.back()))
      kept.push_back(p);
  }
  if (kept.size() < 2)
    return nullptr;
  return std::make_shared<VecCurve3D>(kept, nullptr);
}

// Consecutive repeats only: a line that comes back to an earlier vertex
// (a closed or self-touching line) keeps it. The vertices are built side by
// side, each as convertPoint makes it.
std::shared_ptr<VecCurve3D> convertVertices(const OGRSimpleCurve* line, ShapeKernel::MetricType metric)
{
  if (metric == ShapeKernel::METRIC_EUCLIDEAN)
    return convertPlanarVertices(line);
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
