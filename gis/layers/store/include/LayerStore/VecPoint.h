#pragma once
// A point of the geometry model: a ShapeKernel point (x, y or longitude,
// latitude in degrees) and an optional height (NaN: none).

#include <LayerStore/VecGeometry.h>

#include <ShapeKernel/Point2D.h>
#include <SurfKit/QRNReal3D.h>

namespace QRN {
namespace LayerStore {

class LAYERSTORE_EXPORT VecPoint : public VecGeometry
{
public:
  VecPoint();
  explicit VecPoint(const ShapeKernel::Point2D& point);
  VecPoint(const ShapeKernel::Point2D& point, double height);
  // The planar point (p.x, p.y) at height p.z.
  explicit VecPoint(const QRNReal3D& p);

  bool is3D() const override;
  VecGeometryType getGeometryType() const override;
  // A 2D or 3D OGRPoint; the tolerance is not used.
  std::unique_ptr<OGRGeometry> getOGRGeometry(double tolerance) const override;
  // 3 with a height, else 2.
  virtual int getCoordinateDimension() const;

  // Tolerant equality: heights within the library tolerance, then the
  // kernel's Point2D::equals. Throws LayerStoreException 1 when the
  // dimensions differ or are not 2 or 3.
  bool equals(const VecPoint& other) const;

  ShapeKernel::Point2D point;
  double height;

private:
  const VecPoint* pointOrNull() const override;
};

}  // namespace LayerStore
}  // namespace QRN
