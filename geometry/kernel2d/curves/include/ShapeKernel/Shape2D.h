#pragma once
// Shapes (areas bounded by curves). The shape kinds are not built yet: IShape2D
// holds what the kernel asks of a shape, and Shape2D is the empty, invalid shape
// whose operations throw InvalidGeometry. The kernel's exchange format comes with
// the shapes: until then exportOnFile throws NotImplemented "exportOnFile".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Forward.h>
#include <ShapeKernel/Point2D.h>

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

// A cut position of a curve: its parameter and the curve's point there.
struct SplitPosition
{
  double t;
  Point2D point;
};

// The cut positions of a curve at the given points, ascending, with the ends at 0
// and 1 and equal neighbours merged (never below the two ends); InvalidGeometry
// for a point the curve does not contain.
SHAPEKERNEL_EXPORT std::vector<SplitPosition> itemsFromPoints(const Curve2D& curve,
                                                              const std::vector<Point2D>& points);

// One extreme of a projection: P on the projected curve, its foot F on the target
// and the target parameter u of F.
struct ProjectionSample
{
  Point2D P;
  Point2D F;
  double u;
};

// Bisection of `piece` towards the smallest (largest false) or largest target
// parameter, from `sample`, until the piece is shorter than 8 x ellipsoid.tol.
SHAPEKERNEL_EXPORT ProjectionSample sampleCurvePoints(const Curve2D& target, const Curve2D& piece, bool largest,
                                                      ProjectionSample sample);

}  // namespace ShapeKernel
}  // namespace QRN
