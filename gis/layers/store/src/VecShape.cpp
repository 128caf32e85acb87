#include <LayerStore/VecShape.h>

#include <LayerStore/LayerStoreException.h>
#include <LayerStore/VecCurve.h>
#include <LayerStore/VecPoint.h>

#include <ShapeKernel/GeometricException.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSurface.h>

#include <ogr_geometry.h>

#include <cmath>
#include <limits>

namespace QRN {
namespace LayerStore {

namespace {

constexpr double kNoHeight = std::numeric_limits<double>::quiet_NaN();

struct Loop
{
  ShapeKernel::Shape2D shape;
  double height = kNoHeight;
  VecGeometryType kind = Vec2D;
  std::shared_ptr<QRNSurface> surface;
};

// The Coons patch through the 3D lines of a loop of varying heights, ready for
// use. A curve without a line, or a patch the surface kit refuses, leaves no
// surface to build: LayerStoreException 2.
std::shared_ptr<QRNSurface> surfaceOf(const std::vector<const VecCurve*>& curves)
{
  std::vector<QRNLine*> lines;
  for (const VecCurve* c : curves) {
    const auto* c3 = dynamic_cast<const VecCurve3D*>(c);
    if (!c3 || !c3->line)
      throw EXCEPTION::LayerStoreException(EXCEPTION::LayerStoreException::NotAvailable);
    lines.push_back(c3->line.get());
  }
  std::shared_ptr<QRNSurface> surface(
      QRNSurface::createBSplineSurfaceFromLoop(lines, std::vector<bool>(lines.size(), true)));
  if (!surface || !surface->init(true))
    throw EXCEPTION::LayerStoreException(EXCEPTION::LayerStoreException::NotAvailable);
  return surface;
}

Loop loopOf(const std::vector<const VecCurve*>& curves, bool withSurface = false)
{
  if (curves.empty())
    throw EXCEPTION::GeometricException(EXCEPTION::kInvalidGeometryMessage);
  Loop loop;
  loop.kind = curves.back()->getGeometryType();
  if (loop.kind == VecFlat)
    loop.height = curves.back()->height;
  std::vector<ShapeKernel::Curve2D> boundary;
  boundary.reserve(curves.size());
  for (const VecCurve* c : curves)
    boundary.push_back(c->curve);
  loop.shape = ShapeKernel::Shape2D(boundary, true, true);
  if (withSurface && loop.kind == Vec3D)
    loop.surface = surfaceOf(curves);
  return loop;
}

// The n closing edges of n points, each a two-point curve.
Loop loopOf(const std::vector<const VecPoint*>& points)
{
  std::vector<VecCurve> edges;
  edges.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i)
    edges.emplace_back(std::vector<const VecPoint*>{points[i], points[(i + 1) % points.size()]});
  std::vector<const VecCurve*> curves;
  for (const VecCurve& e : edges)
    curves.push_back(&e);
  return loopOf(curves);
}

}  // namespace

VecShape::VecShape() : height(kNoHeight) {}

VecShape::VecShape(const ShapeKernel::Shape2D& s) : shape(s), height(kNoHeight) {}

VecShape::VecShape(const ShapeKernel::Shape2D& s, double h) : shape(s), height(h) {}

VecShape::VecShape(const std::vector<const VecPoint*>& points) : height(kNoHeight)
{
  Loop loop = loopOf(points);
  shape = loop.shape;
  height = loop.height;
}

VecShape::VecShape(const std::vector<const VecCurve*>& curves) : height(kNoHeight)
{
  // A shape keeps no surface, so none is built for a loop of varying heights.
  Loop loop = loopOf(curves);
  shape = loop.shape;
  height = loop.height;
}

bool VecShape::is3D() const { return false; }

VecGeometryType VecShape::getGeometryType() const { return std::isnan(height) ? Vec2D : VecFlat; }

std::unique_ptr<OGRGeometry> VecShape::outline(double tolerance, double z) const
{
  OGRLinearRing ring;
  if (shape.isValid()) {
    for (const ShapeKernel::Curve2D& curve : shape.getBoundary()) {
      std::vector<ShapeKernel::Point2D> points = curve.approxByPoints(tolerance);
      if (!points.empty())
        points.pop_back();
      for (const ShapeKernel::Point2D& p : points) {
        if (std::isnan(z))
          ring.addPoint(p[0], p[1]);
        else
          ring.addPoint(p[0], p[1], z);
      }
    }
  }
  ring.closeRings();
  auto polygon = std::make_unique<OGRPolygon>();
  polygon->addRing(&ring);
  return polygon;
}

std::unique_ptr<OGRGeometry> VecShape::getOGRGeometry(double tolerance) const { return outline(tolerance, kNoHeight); }

VecSurface::VecSurface() = default;

VecSurface::VecSurface(const std::vector<const VecPoint*>& points) : VecShape(points) {}

VecSurface::VecSurface(const std::vector<const VecCurve3D*>& curves)
    : VecSurface(std::vector<const VecCurve*>(curves.begin(), curves.end()))
{
}

VecSurface::VecSurface(const std::vector<const VecCurve*>& curves)
{
  Loop loop = loopOf(curves, true);
  shape = loop.shape;
  height = loop.height;
  surface = loop.surface;
}

bool VecSurface::is3D() const { return std::isnan(height) && surface != nullptr; }

VecGeometryType VecSurface::getGeometryType() const
{
  if (is3D())
    return Vec3D;
  return std::isnan(height) ? Vec2D : VecFlat;
}

std::unique_ptr<OGRGeometry> VecSurface::getOGRGeometry(double tolerance) const
{
  if (!surface)
    return outline(tolerance, height);
  OGRLinearRing ring;
  const int tracts = surface->getNumExternalBoundaryTracts();
  for (int i = 0; i < tracts; ++i) {
    const std::unique_ptr<QRNLine> tract(surface->getExternalBoundaryTract(i));
    if (!tract)
      continue;
    std::vector<QRNReal3D> points = tract->minSample(tolerance);
    if (!points.empty())
      points.pop_back();
    for (const QRNReal3D& p : points)
      ring.addPoint(p.x, p.y, p.z);
  }
  ring.closeRings();
  ring.setCoordinateDimension(3);
  auto polygon = std::make_unique<OGRPolygon>();
  polygon->setCoordinateDimension(3);
  polygon->addRing(&ring);
  return polygon;
}

}  // namespace LayerStore
}  // namespace QRN
