#pragma once
// Areas of the geometry model. A VecShape is a ShapeKernel shape with an
// optional height; a VecSurface may also hold a surface-kit surface bounded
// by its 3D outline (LayerPort's writer sets `surface` itself).
//
// From curves, the curves form one loop in order; the loop's kind and height
// are those of its last curve. From n points: n two-point edges, the last one
// back to the first point (edge heights must agree: LayerStoreException 5).
// An empty list, and a boundary the kernel refuses, raise the kernel's error.
// A VecSurface from a loop of varying heights holds the initialised Coons
// patch through its curves' 3D lines (VecShape builds none); a curve without
// a line, or a patch the surface kit refuses, raises LayerStoreException 2.

#include <LayerStore/VecGeometry.h>

#include <ShapeKernel/Shape2D.h>

#include <vector>

class QRNSurface;

namespace QRN {
namespace LayerStore {

class VecPoint;
class VecCurve;
class VecCurve3D;

class LAYERSTORE_EXPORT VecShape : public VecGeometry
{
public:
  VecShape();
  explicit VecShape(const ShapeKernel::Shape2D& shape);
  VecShape(const ShapeKernel::Shape2D& shape, double height);
  explicit VecShape(const std::vector<const VecPoint*>& points);
  explicit VecShape(const std::vector<const VecCurve*>& curves);

  bool is3D() const override;
  // VecFlat with a height, else Vec2D.
  VecGeometryType getGeometryType() const override;
  // One closed 2D ring through the boundary curves' approxByPoints(tolerance).
  std::unique_ptr<OGRGeometry> getOGRGeometry(double tolerance) const override;

  ShapeKernel::Shape2D shape;
  double height;

protected:
  // The 2D ring, 3D at `z` when it is a number.
  std::unique_ptr<OGRGeometry> outline(double tolerance, double z) const;

private:
  const VecShape* shapeOrNull() const override;
};

class LAYERSTORE_EXPORT VecSurface : public VecShape
{
public:
  VecSurface();
  explicit VecSurface(const std::vector<const VecPoint*>& points);
  explicit VecSurface(const std::vector<const VecCurve3D*>& curves);
  explicit VecSurface(const std::vector<const VecCurve*>& curves);

  // A height that is not a number and a surface.
  bool is3D() const override;
  VecGeometryType getGeometryType() const override;
  // A 3D polygon through the external boundary tracts' minSample(tolerance).
  // Without a surface: the 2D outline of the shape, at the height when there
  // is one.
  std::unique_ptr<OGRGeometry> getOGRGeometry(double tolerance) const override;

  // Shared by copies.
  std::shared_ptr<QRNSurface> surface;
};

}  // namespace LayerStore
}  // namespace QRN
