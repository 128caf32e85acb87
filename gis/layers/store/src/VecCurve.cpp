#include <LayerStore/VecCurve.h>

#include <LayerStore/GeoParameters.h>
#include <LayerStore/LayerStoreException.h>
#include <LayerStore/VecPoint.h>

#include "InterpolatingCurve.h"
#include "Tolerance.h"

#include <ShapeKernel/Factories.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <SurfKit/QRNLine.h>

#include <ogr_geometry.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace QRN {
namespace LayerStore {

namespace {

ShapeKernel::Curve2D polyLineThrough(const std::vector<const VecPoint*>& points)
{
  std::vector<ShapeKernel::Point2D> positions;
  positions.reserve(points.size());
  for (const VecPoint* p : points)
    positions.push_back(p->point);
  return ShapeKernel::Curve2D(ShapeKernel::makePolyLine(positions));
}

ShapeKernel::Curve2D polyLineThrough(const std::vector<QRNReal3D>& points)
{
  std::vector<ShapeKernel::PointEuclidean2D> vertices;
  vertices.reserve(points.size());
  for (const QRNReal3D& p : points)
    vertices.emplace_back(p.x, p.y);
  return ShapeKernel::Curve2D(ShapeKernel::makePlanarPolyLine(std::move(vertices)));
}

// The points with a height, gathered for the 3D curve: `flat` stays true
// while each height is within the tolerance of the one before.
void gatherHeight(std::vector<QRNReal3D>& collected, bool& flat, double x, double y, double h)
{
  if (std::isnan(h))
    return;
  if (!collected.empty() && std::fabs(h - collected.back().z) > libraryTolerance())
    flat = false;
  collected.emplace_back(x, y, h);
}

// The curve's 2D approximation, 3D at `z` when it is a number.
std::unique_ptr<OGRGeometry> lineThrough(const ShapeKernel::Curve2D& curve, double tolerance, double z)
{
  auto line = std::make_unique<OGRLineString>();
  if (!curve.isValid())
    return line;
  const std::vector<ShapeKernel::Point2D> points = curve.approxByPoints(tolerance);
  // Sized once: adding the points one by one grows OGR's lists at each.
  if (!std::isnan(z))
    line->setCoordinateDimension(3);
  line->setNumPoints(static_cast<int>(points.size()), FALSE);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const ShapeKernel::Point2D& p = points[i];
    if (std::isnan(z))
      line->setPoint(static_cast<int>(i), p[0], p[1]);
    else
      line->setPoint(static_cast<int>(i), p[0], p[1], z);
  }
  return line;
}

}  // namespace

VecCurve::VecCurve() : height(std::numeric_limits<double>::quiet_NaN()) {}

VecCurve::VecCurve(const ShapeKernel::Curve2D& c) : curve(c), height(std::numeric_limits<double>::quiet_NaN()) {}

VecCurve::VecCurve(const ShapeKernel::Curve2D& c, double h) : curve(c), height(h) {}

VecCurve::VecCurve(const ShapeKernel::Curve2D& c, std::shared_ptr<SRSAttribute> attribute)
  : VecGeometry(std::move(attribute)), curve(c), height(std::numeric_limits<double>::quiet_NaN())
{
}

VecCurve::VecCurve(const std::vector<const VecPoint*>& points)
    : curve(polyLineThrough(points)), height(std::numeric_limits<double>::quiet_NaN())
{
  for (const VecPoint* p : points) {
    if (p->getCoordinateDimension() != 3)
      continue;
    if (!std::isnan(height) && std::fabs(p->height - height) > libraryTolerance())
      throw EXCEPTION::LayerStoreException(EXCEPTION::LayerStoreException::HeightsDiffer);
    height = p->height;
  }
}

bool VecCurve::is3D() const { return false; }

VecGeometryType VecCurve::getGeometryType() const { return std::isnan(height) ? Vec2D : VecFlat; }

std::unique_ptr<OGRGeometry> VecCurve::getOGRGeometry(double tolerance) const
{
  return lineThrough(curve, tolerance, std::numeric_limits<double>::quiet_NaN());
}

VecCurve3D::VecCurve3D() = default;

VecCurve3D::VecCurve3D(const std::vector<const VecPoint*>& points) : VecCurve3D(points, nullptr) {}

VecCurve3D::VecCurve3D(const std::vector<const VecPoint*>& points, std::shared_ptr<SRSAttribute> attribute)
  : VecCurve(polyLineThrough(points), std::move(attribute))
{
  std::vector<QRNReal3D> collected;
  collected.reserve(points.size());
  bool flat = true;
  for (const VecPoint* p : points)
    if (p->getCoordinateDimension() == 3)
      gatherHeight(collected, flat, p->point[0], p->point[1], p->height);
  takeHeights(std::move(collected), flat);
}

VecCurve3D::VecCurve3D(const std::vector<QRNReal3D>& points, std::shared_ptr<SRSAttribute> attribute)
  : VecCurve(polyLineThrough(points), std::move(attribute))
{
  std::vector<QRNReal3D> collected;
  collected.reserve(points.size());
  bool flat = true;
  for (const QRNReal3D& p : points)
    gatherHeight(collected, flat, p.x, p.y, p.z);
  takeHeights(std::move(collected), flat);
}

void VecCurve3D::takeHeights(std::vector<QRNReal3D>&& collected, bool flat)
{
  if (collected.empty())
    return;
  if (flat)
    height = collected.back().z;
  try {
    line = makeInterpolatingCurve(std::move(collected), g_geoParameters.parameters.get());
  } catch (...) {
    line.reset();
  }
}

bool VecCurve3D::is3D() const { return std::isnan(height) && line != nullptr; }

VecGeometryType VecCurve3D::getGeometryType() const
{
  if (is3D())
    return Vec3D;
  return std::isnan(height) ? Vec2D : VecFlat;
}

std::unique_ptr<OGRGeometry> VecCurve3D::getOGRGeometry(double tolerance) const
{
  if (!line)
    return lineThrough(curve, tolerance, height);
  auto result = std::make_unique<OGRLineString>();
  result->setCoordinateDimension(3);
  const std::vector<QRNReal3D> points = line->minSample(tolerance);
  result->setNumPoints(static_cast<int>(points.size()), FALSE);
  for (std::size_t i = 0; i < points.size(); ++i)
    result->setPoint(static_cast<int>(i), points[i].x, points[i].y, points[i].z);
  return result;
}

}  // namespace LayerStore
}  // namespace QRN
