#pragma once
// The segment value handle, in the common form of the kind handles
// (CurveKindHandle.h), with the kind's own operations.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveKindHandle.h>
#include <ShapeKernel/Interface_Segment2D.h>

#include <memory>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT Segment2D : public details::CurveKindHandle<Interface_Segment2D, SegmentEuclidean2D, SegmentEllipsoidic2D>
{
public:
  // The kind's null object.
  Segment2D();
  // A new adapter holding a copy.
  Segment2D(const SegmentEuclidean2D& c);
  Segment2D(const SegmentEllipsoidic2D& c);
  // Shares an implementation; null gives the null object.
  explicit Segment2D(std::shared_ptr<const Interface_Segment2D> implementation);

  using CurveKindHandle::intersect;
  using CurveKindHandle::nearestPoint;
  // c's intersection with this segment.
  std::vector<Point2D> intersect(const Curve2D& c, bool flag) const;
  // The point of c nearest to this segment; out gets the segment's point.
  Point2D nearestPoint(const Curve2D& c, Point2D& out) const;
  // The points of this segment bounding c's projection onto it; p and q get the
  // matching points of c.
  std::pair<Point2D, Point2D> projectCurve(const Curve2D& c, Point2D& p, Point2D& q) const;
  // The points of this segment whose projections bound its projection onto c;
  // p and q get those projections.
  std::pair<Point2D, Point2D> projectOnCurve(const Curve2D& c, Point2D& p, Point2D& q) const;

#define SK_DECLARE_HANDLE_OP(R, name, concrete, params, args) R concrete params const;
  SK_KIND_OPS_Segment(SK_DECLARE_HANDLE_OP, SK_DECLARE_HANDLE_OP)
#undef SK_DECLARE_HANDLE_OP
};

}  // namespace ShapeKernel
}  // namespace QRN
