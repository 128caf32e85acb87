#pragma once
// A connected region with holes: one outer simple shape and the simple shapes
// cut out of it. A value handle: copies share one read-only record.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Shape2D.h>

#include <memory>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

// The record a ComplexShape2D shares with its copies; it copies and tests nothing.
class SHAPEKERNEL_EXPORT ComplexShape2DImpl
{
public:
  ComplexShape2DImpl(const Shape2D& outer, const std::vector<Shape2D>& holes);

  Shape2D outer;
  std::vector<Shape2D> holes;
};

class SHAPEKERNEL_EXPORT ComplexShape2D : public IShape2D
{
public:
  using IShape2D::contains;
  using IShape2D::distance;
  using IShape2D::equals;
  using IShape2D::nearestPoint;

  // An empty outer shape, no holes.
  ComplexShape2D();
  // The shape without holes, unchecked.
  ComplexShape2D(const Shape2D& outer);
  // InvalidGeometry unless every hole lies inside the outer shape, runs along
  // neither the outer boundary nor another hole, and overlaps no other hole;
  // touching in isolated points is allowed.
  ComplexShape2D(const Shape2D& outer, const std::vector<Shape2D>& holes);
  ComplexShape2D(const ComplexShape2D& other);
  ComplexShape2D& operator=(const ComplexShape2D& other);
  ~ComplexShape2D() override;

  bool isValid() const override;
  bool isEuclidean() const override;
  bool isEllipsoidic() const override;
  bool isConnected() const override;
  bool isSimple() const override;
  bool isCircle() const override;
  MultiShape2D toMultiShape2D() const override;
  Shape2D getFirstExternalShape() const override;
  // The outer boundary followed by each hole's.
  std::vector<Curve2D> getBoundary() const override;
  std::vector<std::vector<Curve2D>> getBoundaryLoops() const override;
  Box2D getBoundingBox() const override;
  std::vector<Point2D> specialPoints() const override;
  // Through makeIntersection: false when the shape meets the inside of a hole.
  bool contains(const IShape2D& other) const override;
  // Points on a hole's boundary count as inside.
  bool contains(const Point2D& p) const override;
  std::pair<Point2D, Point2D> nearestPoint(const Curve2D& curve) const override;
  Point2D nearestPoint(const Point2D& p) const override;
  std::pair<Point2D, Point2D> nearestPointOnBoundary(const Curve2D& curve) const override;
  // The outer shape's answer; the holes are ignored.
  std::pair<Point2D, Point2D> projectOnCurve(const Curve2D& curve, Point2D& p, Point2D& q) const override;
  std::vector<Point2D> intersect(const Curve2D& curve) const override;
  std::vector<Point2D> intersect(const Line2D& line) const override;
  std::vector<Point2D> rayIntersect(const Line2D& line) const override;
  virtual ComplexShape2D translate(const Line2D& direction, double distance) const;
  virtual ComplexShape2D rotate(const Point2D& centre, double angle) const;

  std::vector<Shape2D> getInternalBoundaries() const;
  Shape2D getExternalBoundary() const;

protected:
  friend class IShape2D;
  static ComplexShape2D makeShape(const Shape2D& outer, const std::vector<Shape2D>& holes);
  static bool checkBoundaries(const Shape2D& outer, const std::vector<Shape2D>& holes);

private:
  std::shared_ptr<const ComplexShape2DImpl> m_impl;
};

}  // namespace ShapeKernel
}  // namespace QRN
