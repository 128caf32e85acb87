#pragma once
// The implementation interface behind Curve2D and the curve-kind handles. It holds
// the operations the kernel foundation calls; the curve kinds add theirs as they
// land. The null object Invalid_Curve2D throws InvalidGeometry from every
// operation except the kind and metric queries, which answer false.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Forward.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT Interface_Curve2D
{
public:
  virtual Point2D startPoint() const = 0;
  virtual Point2D endPoint() const = 0;
  virtual double length() const = 0;
  virtual double distance(const Point2D& p, Point2D& nearest) const = 0;
  virtual bool isLyingOn(const Line2D& line) const = 0;
  virtual std::vector<Point2D> intersect(const Line2D& line) const = 0;

  virtual bool isSegment() const = 0;
  virtual bool isArc() const = 0;
  virtual bool isWindSpiral() const = 0;
  virtual bool isMovingSpiral() const = 0;
  virtual bool isSegLocus() const = 0;
  virtual bool isArcLocus() const = 0;
  virtual bool isPolyLine() const = 0;
  virtual bool isRhumbLine() const = 0;
  virtual bool isEuclidean() const = 0;
  virtual bool isEllipsoidic() const = 0;
  virtual ~Interface_Curve2D();
};

}  // namespace ShapeKernel
}  // namespace QRN
