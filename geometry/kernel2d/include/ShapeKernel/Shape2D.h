#pragma once
// Shapes (areas bounded by curves). The shape kinds are not built yet: IShape2D
// holds what the kernel asks of a shape, and Shape2D is the empty, invalid shape
// whose operations throw InvalidGeometry. The kernel's exchange format comes with
// the shapes: until then exportOnFile throws NotImplemented "exportOnFile".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Forward.h>

#include <utility>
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
  virtual bool contains(const Point2D& p) const = 0;
  // The projection between the shape and the curve, with the two out-points.
  virtual std::pair<Point2D, Point2D> projectOnCurve(const Curve2D& curve, Point2D& p, Point2D& q) const = 0;
};

class SHAPEKERNEL_EXPORT Shape2D : public IShape2D
{
public:
  Shape2D();
  ~Shape2D() override;
  Point2D nearestPoint(const Point2D& p) const override;
  std::vector<Curve2D> getBoundary() const override;
  bool contains(const Point2D& p) const override;
  std::pair<Point2D, Point2D> projectOnCurve(const Curve2D& curve, Point2D& p, Point2D& q) const override;
  // The distance to the curve; onShape and onCurve get the two nearest points.
  double distance(const Curve2D& curve, Point2D& onShape, Point2D& onCurve) const;
};

// An item of the kernel's exchange format.
struct SHAPEKERNEL_EXPORT Object
{
  explicit Object(const Curve2D& c) : curve(c) {}
  Curve2D curve;
};

SHAPEKERNEL_EXPORT void exportOnFile(const wchar_t* path, const std::vector<Object>& items);

}  // namespace ShapeKernel
}  // namespace QRN
