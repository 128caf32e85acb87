#include "BoxCorner.h"

#include <ShapeBridge/ShapeBridge.h>

#include <ShapeKernel/Shape2D.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace QRN {
namespace ShapeBridge {

using ShapeKernel::CompatibleShape2D;
using ShapeKernel::Curve2D;

namespace {

void refuseNullSurface(const QRNSurface* surface)
{
  if (!surface)
    throw EXCEPTION::ShapeBridgeException(std::wstring(L"The surface to convert is NULL"));
}

// The kernel's assembly, or its repairing fallback when that fails.
CompatibleShape2D assembleShape(const std::vector<Curve2D>& curves)
{
  try {
    return CompatibleShape2D(ShapeKernel::MultiShape2D(curves));
  } catch (...) {
    return CompatibleShape2D(ShapeKernel::makeEasilySatisfiedShape(curves));
  }
}

}  // namespace

CompatibleShape2D ShapeBridge::getShapeObstacle(QRNSurface* surface, double zLow, double zHigh, double& minHeight,
                                                double& maxHeight) const
{
  refuseNullSurface(surface);
  double low = std::numeric_limits<double>::max();
  double high = -std::numeric_limits<double>::max();
  QRNBox box = surface->getBoundingBox();
  box.min.z = zLow;
  box.max.z = zHigh;
  for (int k = 0; k < 8; ++k) {
    const QRNReal3D corner = boxCorner(box, k);
    double h = 0.0;
    toWorking(corner, h);
    low = std::min(low, h);
    high = std::max(high, h);
  }
  std::vector<Curve2D> curves;
  const int tracts = surface->getNumExternalBoundaryTracts();
  for (int i = 0; i < tracts; ++i) {
    const std::unique_ptr<QRNLine> tract(surface->getExternalBoundaryTract(i));
    if (!tract)
      continue;
    double lo = 0.0;
    double hi = 0.0;
    curves.push_back(getCurveObstacle(tract.get(), lo, hi));
    low = std::min(low, lo);
    high = std::max(high, hi);
  }
  CompatibleShape2D shape = assembleShape(curves);
  minHeight = low;
  maxHeight = high;
  return shape;
}

CompatibleShape2D ShapeBridge::getShape(QRNSurface* surface) const
{
  double low = 0.0;
  double high = 0.0;
  return getShapeObstacle(surface, 0.0, 0.0, low, high);
}

CompatibleShape2D ShapeBridge::getShape(const ShapeKernel::IShape2D& shape) const
{
  std::vector<Curve2D> curves = shape.getBoundary();
  for (Curve2D& curve : curves)
    curve = getCurve(curve);
  return assembleShape(curves);
}

std::vector<std::vector<QRNReal3D>> ShapeBridge::getShapePoints(QRNSurface* surface) const
{
  refuseNullSurface(surface);
  std::vector<std::vector<QRNReal3D>> rings(1);
  const int tracts = surface->getNumExternalBoundaryTracts();
  for (int i = 0; i < tracts; ++i) {
    const std::unique_ptr<QRNLine> tract(surface->getExternalBoundaryTract(i));
    if (!tract)
      continue;
    const std::vector<QRNReal3D> points = getCurvePoints(tract.get());
    rings[0].insert(rings[0].end(), points.begin(), points.end());
  }
  for (QRNBoundaryLoop& loop : surface->boundaryLoops) {
    if (loop.external)
      continue;
    rings.emplace_back();
    const int loopTracts = static_cast<int>(loop.tractSizes.size());
    for (int i = 0; i < loopTracts; ++i) {
      const std::unique_ptr<QRNLine> tract(surface->getBoundaryTract(&loop, i));
      if (!tract)
        continue;
      tract->init(true);
      const std::vector<QRNReal3D> points = getCurvePoints(tract.get());
      rings.back().insert(rings.back().end(), points.begin(), points.end());
    }
  }
  return rings;
}

std::vector<std::vector<QRNReal3D>> ShapeBridge::getShapePoints(const ShapeKernel::IShape2D& shape,
                                                                 double height) const
{
  std::vector<std::vector<QRNReal3D>> rings;
  for (const std::vector<Curve2D>& loop : shape.getBoundaryLoops()) {
    rings.emplace_back();
    for (const Curve2D& curve : loop) {
      const std::vector<QRNReal3D> points = getCurvePoints(curve, height);
      rings.back().insert(rings.back().end(), points.begin(), points.end());
    }
  }
  return rings;
}

}  // namespace ShapeBridge
}  // namespace QRN
