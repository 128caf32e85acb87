/*
 * Gives a Line2D handle its virtual operations: the handle holds a shared pointer to a const
 * implementation, so the operations are const and derived lines and points come back by value as
 * new handles. The handle also offers curve tests, the box shadow and printing, which have no slot
 * here.
 */
#pragma once
// The implementation interface behind Line2D (immutable): Adapter_Line2D<Euclidean>,
// Adapter_Line2D<Ellipsoidic> and the throwing null object Invalid_Line2D.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Forward.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT Interface_Line2D
{
public:
  virtual Point2D origin() const = 0;
  virtual double azimuth() const = 0;
  virtual double parameterAt(const Point2D& p) const = 0;
  virtual Line2D move(double s) const = 0;
  virtual Line2D moveTo(const Point2D& p) const = 0;
  virtual Point2D pointFromOrigin(double s) const = 0;
  virtual Line2D rotate(const Point2D& centre, double angle) const = 0;
  virtual Line2D rotate(double angle) const = 0;
  virtual bool contains(const Point2D& p) const = 0;
  virtual int getPointSide(const Point2D& p) const = 0;
  virtual bool intersect(const Box2D& box) const = 0;
  virtual std::vector<Point2D> intersect(const Line2D& other) const = 0;
  virtual Point2D projectPoint(const Point2D& p) const = 0;
  // Signed, so the order counts: for planar lines with azimuths 30 and 100, a.angleBetween(b) is
  // 70 and b.angleBetween(a) is -70.
  virtual double angleBetween(const Line2D& other) const = 0;
  virtual bool equals(const Line2D& other) const = 0;
  virtual Line2D translate(const Line2D& along, double distance) const = 0;
  virtual bool isForward(const Point2D& p) const = 0;
  virtual bool isBackward(const Point2D& p) const = 0;
  // Returns a pointer, where the handle's query of the same name returns a bool.
  virtual const LineEuclidean2D* isEuclidean() const = 0;
  virtual const LineEllipsoidic2D* isEllipsoidic() const = 0;
  virtual ~Interface_Line2D();
};

}  // namespace ShapeKernel
}  // namespace QRN
