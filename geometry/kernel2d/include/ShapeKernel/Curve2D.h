#pragma once
// The curve value handle: a shared pointer (atomic counts) to a curve
// implementation of one kind and one metric. The default handle is the invalid
// curve: its operations throw InvalidGeometry "Invalid geometric object", its kind
// and metric queries answer false. Until the curve kinds are built every curve
// handle is the invalid curve.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Forward.h>

#include <memory>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT Curve2D
{
public:
  Curve2D();
  // Shares ownership of the implementation (the curve kinds' adapters); null gives
  // the invalid curve.
  explicit Curve2D(std::shared_ptr<const Interface_Curve2D> implementation);
  Curve2D(const Curve2D& other);
  Curve2D& operator=(const Curve2D& other);
  ~Curve2D();

  bool isValid() const;
  bool isEuclidean() const;
  bool isEllipsoidic() const;
  bool isSegment() const;
  bool isArc() const;
  bool isWindSpiral() const;
  bool isMovingSpiral() const;
  bool isSegLocus() const;
  bool isArcLocus() const;
  bool isPolyLine() const;
  bool isRhumbLine() const;

  Point2D startPoint() const;
  Point2D endPoint() const;
  // Plane units, or metres on the ellipsoid.
  double length() const;
  // Distance from p in the curve's metric; `nearest` gets the nearest curve point.
  double distance(const Point2D& p, Point2D& nearest) const;
  bool isLyingOn(const Line2D& line) const;
  std::vector<Point2D> intersect(const Line2D& line) const;

private:
  std::shared_ptr<const Interface_Curve2D> m_impl;
};

}  // namespace ShapeKernel
}  // namespace QRN
