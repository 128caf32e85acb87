#pragma once
// The kernel's general region: separate components, each a shape with holes.
// A value handle: copies share one read-only component list.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/ComplexShape2D.h>
#include <ShapeKernel/Shape2D.h>

#include <memory>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT MultiShape2DImpl
{
public:
  explicit MultiShape2DImpl(const std::vector<ComplexShape2D>& components) : components(components) {}

  std::vector<ComplexShape2D> components;
};

namespace details {
// MultiShape2D(curves) for a Boolean's kept pieces, less the loops the result
// check refuses as slivers no wider than the tolerance.
SHAPEKERNEL_EXPORT MultiShape2D booleanResult(const std::vector<Curve2D>& curves);
}  // namespace details

class SHAPEKERNEL_EXPORT MultiShape2D : public IShape2D
{
public:
  using IShape2D::contains;
  using IShape2D::distance;
  using IShape2D::equals;
  using IShape2D::nearestPoint;

  // No components.
  MultiShape2D();
  // The components of the shape's toMultiShape2D().
  MultiShape2D(const IShape2D& shape);
  // The components of the loops the curves close, nested; a piece two loops
  // share cancels. A failure is logged with the curves and thrown on.
  MultiShape2D(const std::vector<Curve2D>& curves);
  // The same after the open ends are bridged by segments shorter than the tolerance
  // (a non-positive tolerance bridges nothing); InvalidGeometry for ends left open.
  MultiShape2D(const std::vector<Curve2D>& curves, double tolerance);
  // InvalidGeometry when a component's boundary enters another component.
  MultiShape2D(const std::vector<ComplexShape2D>& components);
  MultiShape2D(const MultiShape2D& other);
  MultiShape2D& operator=(const MultiShape2D& other);
  ~MultiShape2D() override;

  bool isValid() const override;
  bool isEuclidean() const override;
  bool isEllipsoidic() const override;
  bool isConnected() const override;
  bool isSimple() const override;
  bool isCircle() const override;
  MultiShape2D toMultiShape2D() const override;
  // The outer shape of the component with the largest bounding-box diagonal.
  Shape2D getFirstExternalShape() const override;
  std::vector<Curve2D> getBoundary() const override;
  std::vector<std::vector<Curve2D>> getBoundaryLoops() const override;
  Box2D getBoundingBox() const override;
  std::vector<Point2D> specialPoints() const override;
  bool contains(const IShape2D& other) const override;
  bool contains(const Point2D& p) const override;
  std::pair<Point2D, Point2D> nearestPoint(const Curve2D& curve) const override;
  Point2D nearestPoint(const Point2D& p) const override;
  std::pair<Point2D, Point2D> nearestPointOnBoundary(const Curve2D& curve) const override;
  std::pair<Point2D, Point2D> projectOnCurve(const Curve2D& curve, Point2D& p, Point2D& q) const override;
  std::vector<Point2D> intersect(const Curve2D& curve) const override;
  std::vector<Point2D> intersect(const Line2D& line) const override;
  std::vector<Point2D> rayIntersect(const Line2D& line) const override;
  // (left of the line, right of it); a side the shape does not reach is empty.
  virtual std::pair<MultiShape2D, MultiShape2D> split(const Line2D& line) const;
  virtual MultiShape2D trim(const Line2D& line, bool second) const;
  virtual MultiShape2D translate(const Line2D& direction, double distance) const;
  virtual MultiShape2D rotate(const Point2D& centre, double angle) const;
  // The parts inside the region buffered by dInside, the others by dOutside.
  virtual MultiShape2D bufferize(double dInside, double dOutside, const IShape2D& region) const;
  // Grown by d (d > 0) or shrunk by -d; the algorithm is Config's switch, read
  // without a lock: set it before buffering from several threads.
  virtual MultiShape2D bufferize(double d) const;

  std::vector<ComplexShape2D> getComponents() const;

protected:
  friend class IShape2D;
  friend MultiShape2D details::booleanResult(const std::vector<Curve2D>& curves);
  static MultiShape2D makeShape(const std::vector<ComplexShape2D>& components);
  static std::vector<ComplexShape2D> buildShapes(const std::vector<Curve2D>& curves);
  static std::vector<Curve2D> closeGapsInBoundaries(const std::vector<Curve2D>& curves, double tolerance);

private:
  const std::vector<ComplexShape2D>& components() const;

  std::shared_ptr<const MultiShape2DImpl> m_impl;
};

// A multi-shape under its own type, as the corridor builder and the surface
// converter return it.
class SHAPEKERNEL_EXPORT CompatibleShape2D : public MultiShape2D
{
public:
  CompatibleShape2D() = default;
  CompatibleShape2D(const MultiShape2D& shape) : MultiShape2D(shape) {}
  CompatibleShape2D(const IShape2D& shape) : MultiShape2D(shape) {}
  CompatibleShape2D(const std::vector<Curve2D>& curves) : MultiShape2D(curves) {}
  CompatibleShape2D(const std::vector<Curve2D>& curves, double tolerance) : MultiShape2D(curves, tolerance) {}
  CompatibleShape2D(const std::vector<ComplexShape2D>& components) : MultiShape2D(components) {}
  ~CompatibleShape2D() override;
};

namespace details {

// The first list point matching the point (closer than the tolerance when it is
// positive, else equal) is removed and returned; without one the point is
// appended and an invalid point returned.
SHAPEKERNEL_EXPORT Point2D takeMatchingEnd(const Point2D& point, std::vector<Point2D>& list, double tolerance);

}  // namespace details

}  // namespace ShapeKernel
}  // namespace QRN
