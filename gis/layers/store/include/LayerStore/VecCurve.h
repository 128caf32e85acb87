#pragma once
// Curves of the geometry model. A VecCurve is a ShapeKernel curve with an
// optional height; a VecCurve3D also holds, when its points carry heights,
// the degree-1 B-spline through them (merged within the library tolerance).

#include <LayerStore/VecGeometry.h>

#include <ShapeKernel/Curve2D.h>
#include <SurfKit/QRNReal3D.h>

#include <vector>

class QRNLine;

namespace QRN {
namespace LayerStore {

class VecPoint;

class LAYERSTORE_EXPORT VecCurve : public VecGeometry
{
public:
  VecCurve();
  explicit VecCurve(const ShapeKernel::Curve2D& curve);
  VecCurve(const ShapeKernel::Curve2D& curve, double height);
  // The polyline through the points' 2D positions; the height of the points
  // that have one (LayerStoreException 5 when two differ by more than the
  // tolerance). The points stay the caller's.
  explicit VecCurve(const std::vector<const VecPoint*>& points);

  bool is3D() const override;
  // VecFlat with a height, else Vec2D.
  VecGeometryType getGeometryType() const override;
  // A 2D line string through Curve2D::approxByPoints(tolerance); the height
  // is not written.
  std::unique_ptr<OGRGeometry> getOGRGeometry(double tolerance) const override;

  ShapeKernel::Curve2D curve;
  double height;

protected:
  VecCurve(const ShapeKernel::Curve2D& curve, std::shared_ptr<SRSAttribute> attribute);

private:
  const VecCurve* curveOrNull() const override;
};

class LAYERSTORE_EXPORT VecCurve3D : public VecCurve
{
public:
  VecCurve3D();
  // The 2D polyline through the points; with heights, the interpolating 3D
  // curve, and the height when all heights agree within the tolerance from
  // one point to the next. A failed 3D build leaves no line.
  explicit VecCurve3D(const std::vector<const VecPoint*>& points);
  // The same with `attribute` as its holder from the start, as
  // setAttribute(attribute) after the constructor above would leave it.
  VecCurve3D(const std::vector<const VecPoint*>& points, std::shared_ptr<SRSAttribute> attribute);
  // The same through the planar points (x, y) at heights z (NaN: none), as
  // from the VecPoint(QRNReal3D) of each, without making those points.
  VecCurve3D(const std::vector<QRNReal3D>& points, std::shared_ptr<SRSAttribute> attribute);

  // A height that is not a number and a line.
  bool is3D() const override;
  // Vec3D when is3D, else VecFlat with a height, else Vec2D.
  VecGeometryType getGeometryType() const override;
  // A 3D line string through QRNLine::minSample(tolerance). Without a line:
  // the 2D outline of the curve, at the height when there is one.
  std::unique_ptr<OGRGeometry> getOGRGeometry(double tolerance) const override;

  // Shared by copies.
  std::shared_ptr<QRNLine> line;

private:
  // The height when the points' heights agree, and the interpolating curve.
  void takeHeights(std::vector<QRNReal3D>&& collected, bool flat);
};

}  // namespace LayerStore
}  // namespace QRN
