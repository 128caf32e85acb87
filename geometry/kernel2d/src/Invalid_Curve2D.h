#pragma once
// The null object of Curve2D and of every curve-kind handle: one process-wide
// instance; every operation throws InvalidGeometry, the kind and metric queries
// answer false.

#include <ShapeKernel/Interface_Curve2D.h>

#include "HandleSupport.h"

namespace QRN {
namespace ShapeKernel {

class Invalid_Curve2D final : public Interface_Curve2D
{
public:
  static Invalid_Curve2D& instance();

  Point2D startPoint() const override { details::throwInvalidGeometry(); }
  Point2D endPoint() const override { details::throwInvalidGeometry(); }
  double length() const override { details::throwInvalidGeometry(); }
  double distance(const Point2D&, Point2D&) const override { details::throwInvalidGeometry(); }
  bool isLyingOn(const Line2D&) const override { details::throwInvalidGeometry(); }
  std::vector<Point2D> intersect(const Line2D&) const override { details::throwInvalidGeometry(); }
  bool isSegment() const override { return false; }
  bool isArc() const override { return false; }
  bool isWindSpiral() const override { return false; }
  bool isMovingSpiral() const override { return false; }
  bool isSegLocus() const override { return false; }
  bool isArcLocus() const override { return false; }
  bool isPolyLine() const override { return false; }
  bool isRhumbLine() const override { return false; }
  bool isEuclidean() const override { return false; }
  bool isEllipsoidic() const override { return false; }

private:
  Invalid_Curve2D() = default;
};

}  // namespace ShapeKernel
}  // namespace QRN
