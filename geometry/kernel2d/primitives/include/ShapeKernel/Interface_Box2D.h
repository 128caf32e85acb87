#pragma once
// The implementation interface behind Box2D: Adapter_Box2D<Euclidean>,
// Adapter_Box2D<Ellipsoidic> and the throwing null object Invalid_Box2D. Unlike the
// other implementations a box is mutable: extend and fatten change it in place.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Forward.h>
#include <ShapeKernel/QRNReal2D.h>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT Interface_Box2D
{
public:
  virtual Point2D center() const = 0;
  virtual Point2D corner(int i) const = 0;
  virtual QRNReal2D size() const = 0;
  virtual bool empty() const = 0;
  virtual bool finite() const = 0;
  virtual Box2D extend(const Box2D& other) = 0;
  virtual Box2D extend(const Point2D& p) = 0;
  virtual Box2D fatten(double d) = 0;
  virtual bool contains(const QRNReal2D& p, double t) const = 0;
  virtual bool contains(const Point2D& p, double t) const = 0;
  virtual bool overlaps(const Box2D& other, double t) const = 0;
  virtual double approximatedDistance(const Point2D& p) const = 0;
  virtual Point2D pointFromOrigin(double a, double b) const = 0;
  virtual Point2D minCoord() const = 0;
  virtual Point2D maxCoord() const = 0;
  virtual const BoxEuclidean2D* isEuclidean() const = 0;
  virtual const BoxEllipsoidic2D* isEllipsoidic() const = 0;
  virtual ~Interface_Box2D();
};

}  // namespace ShapeKernel
}  // namespace QRN
