#pragma once
// Shapes (areas bounded by curves). The shape kinds are not built yet: IShape2D
// holds what the kernel foundation asks of a shape, and Shape2D is the empty,
// invalid shape whose operations throw InvalidGeometry.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Forward.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT IShape2D
{
public:
  virtual ~IShape2D();
  // The point of the shape nearest to p.
  virtual Point2D nearestPoint(const Point2D& p) const = 0;
  // The boundary curves.
  virtual std::vector<Curve2D> getBoundary() const = 0;
};

class SHAPEKERNEL_EXPORT Shape2D : public IShape2D
{
public:
  Shape2D();
  ~Shape2D() override;
  Point2D nearestPoint(const Point2D& p) const override;
  std::vector<Curve2D> getBoundary() const override;
};

}  // namespace ShapeKernel
}  // namespace QRN
