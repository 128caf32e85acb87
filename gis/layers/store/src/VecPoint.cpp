#include <LayerStore/VecPoint.h>

#include <LayerStore/LayerStoreException.h>

#include "Tolerance.h"

#include <ShapeKernel/PointEuclidean2D.h>

#include <ogr_geometry.h>

#include <cmath>
#include <limits>

namespace QRN {
namespace LayerStore {

VecPoint::VecPoint() : height(std::numeric_limits<double>::quiet_NaN()) {}

VecPoint::VecPoint(const ShapeKernel::Point2D& p) : point(p), height(std::numeric_limits<double>::quiet_NaN()) {}

VecPoint::VecPoint(const ShapeKernel::Point2D& p, double h) : point(p), height(h) {}

VecPoint::VecPoint(const QRNReal3D& p) : point(ShapeKernel::PointEuclidean2D(p.x, p.y)), height(p.z) {}

int VecPoint::getCoordinateDimension() const { return std::isnan(height) ? 2 : 3; }

bool VecPoint::is3D() const { return getCoordinateDimension() == 3; }

VecGeometryType VecPoint::getGeometryType() const { return is3D() ? Vec3D : Vec2D; }

std::unique_ptr<OGRGeometry> VecPoint::getOGRGeometry(double) const
{
  auto result = std::make_unique<OGRPoint>(point[0], point[1]);
  if (is3D()) {
    result->setCoordinateDimension(3);
    result->setZ(height);
  } else {
    result->setCoordinateDimension(2);
  }
  return result;
}

bool VecPoint::equals(const VecPoint& other) const
{
  const int dimension = getCoordinateDimension();
  if (dimension != other.getCoordinateDimension() || (dimension != 2 && dimension != 3))
    throw EXCEPTION::LayerStoreException(EXCEPTION::LayerStoreException::SaveRefused);
  if (dimension == 3 && std::fabs(height - other.height) > libraryTolerance())
    return false;
  return point.equals(other.point);
}

}  // namespace LayerStore
}  // namespace QRN
