#pragma once
// The box value handle. Copies alias one implementation object; extend and fatten
// change that shared box (every copy sees it) and return a new, independent handle
// on a copy of the result. The default handle is the invalid box (operations throw
// InvalidGeometry); mixing metrics throws IncompatibleGeometry. A negative
// tolerance means the default tolerance of the metric. Changing a shared box while
// another thread uses it is not safe.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Forward.h>
#include <ShapeKernel/QRNReal2D.h>

#include <memory>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT Box2D
{
public:
  Box2D();
  Box2D(const BoxEuclidean2D& box);
  Box2D(const BoxEllipsoidic2D& box);
  Box2D(const Box2D& other);
  Box2D& operator=(const Box2D& other);
  ~Box2D();

  bool isValid() const;
  bool isEuclidean() const;
  bool isEllipsoidic() const;
  const BoxEuclidean2D& toEuclidean() const;
  const BoxEllipsoidic2D& toEllipsoidic() const;

  Point2D center() const;
  Point2D corner(int i) const;
  QRNReal2D size() const;
  bool empty() const;
  bool finite() const;
  Box2D extend(const Box2D& other);
  Box2D extend(const Point2D& p);
  Box2D fatten(double d);
  bool contains(const Point2D& p, double t) const;
  bool contains(const QRNReal2D& p, double t) const;
  bool overlaps(const Box2D& other, double t) const;
  double approximatedDistance(const Point2D& p) const;
  Point2D pointFromOrigin(double a, double b) const;
  Point2D minCoord() const;
  Point2D maxCoord() const;

private:
  explicit Box2D(std::shared_ptr<Interface_Box2D> implementation);

  std::shared_ptr<Interface_Box2D> m_impl;
};

// The degenerate box at p, and the box of two points, in p's metric.
SHAPEKERNEL_EXPORT Box2D makeBoundingBox(const Point2D& p);
SHAPEKERNEL_EXPORT Box2D makeBoundingBox(const Point2D& p, const Point2D& q);

}  // namespace ShapeKernel
}  // namespace QRN
