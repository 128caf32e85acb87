#pragma once
// The Segment2D value handle. Its curve kind is not built yet: every handle is the
// invalid one, and the factories of the kind throw NotImplemented.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveKindHandle.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT Segment2D : public details::CurveKindHandle
{
public:
  Segment2D();
  // True when p lies on the segment within the tolerance of its metric.
  bool contains(const Point2D& p) const;
  // The points where the segment meets the curve.
  std::vector<Point2D> intersect(const Curve2D& curve, bool flag) const;
};

}  // namespace ShapeKernel
}  // namespace QRN
