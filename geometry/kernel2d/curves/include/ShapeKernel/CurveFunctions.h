#pragma once
// Free functions between lines and curves and the conversion of point handles
// into points of one metric; the planar primitives come with PlanarPrimitives.h.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Forward.h>
#include <ShapeKernel/PlanarPrimitives.h>
#include <ShapeKernel/QRNReal2D.h>

#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

// Line with line: empty for parallel (also coincident) lines.
SHAPEKERNEL_EXPORT std::vector<PointEuclidean2D> intersect(const LineEuclidean2D& a, const LineEuclidean2D& b);
SHAPEKERNEL_EXPORT std::vector<PointEllipsoidic2D> intersect(const LineEllipsoidic2D& a, const LineEllipsoidic2D& b);
// Line with curve, in the curve's order; either operand order.
SHAPEKERNEL_EXPORT std::vector<PointEuclidean2D> intersect(const LineEuclidean2D& line, const Curve2D& curve);
SHAPEKERNEL_EXPORT std::vector<PointEuclidean2D> intersect(const Curve2D& curve, const LineEuclidean2D& line);
SHAPEKERNEL_EXPORT std::vector<PointEllipsoidic2D> intersect(const LineEllipsoidic2D& line, const Curve2D& curve);
SHAPEKERNEL_EXPORT std::vector<PointEllipsoidic2D> intersect(const Curve2D& curve, const LineEllipsoidic2D& line);
// Whether the line meets the curve, and the meeting point nearest to the line's
// origin (behind it too; the earliest on ties); (false, (0, 0)) when none.
SHAPEKERNEL_EXPORT std::pair<bool, PointEuclidean2D> nearestIntersect(const LineEuclidean2D& line,
                                                                      const Curve2D& curve);
SHAPEKERNEL_EXPORT std::pair<bool, PointEuclidean2D> nearestIntersect(const Curve2D& curve,
                                                                      const LineEuclidean2D& line);
SHAPEKERNEL_EXPORT std::pair<bool, PointEllipsoidic2D> nearestIntersect(const LineEllipsoidic2D& line,
                                                                        const Curve2D& curve);
SHAPEKERNEL_EXPORT std::pair<bool, PointEllipsoidic2D> nearestIntersect(const Curve2D& curve,
                                                                        const LineEllipsoidic2D& line);

// Kernel-internal below.

// IncompatibleGeometry when a handle holds the other metric (or no point).
SHAPEKERNEL_EXPORT std::vector<PointEuclidean2D> toEuclideanPoints(const std::vector<Point2D>& points);
SHAPEKERNEL_EXPORT std::vector<PointEllipsoidic2D> toEllipsoidicPoints(const std::vector<Point2D>& points);

}  // namespace ShapeKernel
}  // namespace QRN
