#pragma once
// Bodies shared by the curve kinds that work through handles only: the cut
// positions for split, and the projection of a curve onto a segment or an arc.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Forward.h>
#include <ShapeKernel/Shape2D.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

// InvalidGeometry "Invalid geometric object" for a point off the curve.
SHAPEKERNEL_EXPORT std::vector<SplitPosition> splitAtPointsEuclidean(const Curve2D& curve,
                                                                     const std::vector<PointEuclidean2D>& points);
SHAPEKERNEL_EXPORT std::vector<SplitPosition> splitAtPointsEllipsoidic(const Curve2D& curve,
                                                                       const std::vector<PointEllipsoidic2D>& points);

// The projection of `curve` onto `segment` (or `arc`): a and b get the target's
// points bounding it (smallest, then largest target parameter), first and second
// the matching points of the curve. The ends are refined to 8 x ellipsoid.tol.
// InvalidGeometry for a curve without length; std::out_of_range when a bracketing
// piece is missing. The out-parameters are written end by end.
SHAPEKERNEL_EXPORT void projectOnSegmentGeneric(const Curve2D& curve, const Curve2D& segment, Point2D& a, Point2D& b,
                                                Point2D& first, Point2D& second);
SHAPEKERNEL_EXPORT void projectOnArcGeneric(const Curve2D& curve, const Curve2D& arc, Point2D& a, Point2D& b,
                                            Point2D& first, Point2D& second);

// The shared ending of the planar intersections with a segment (a): where an end
// of a meets an end of b, a point equal to only one of the two becomes exactly
// that end; order and count stay. Internal to the kernel.
void intersectWithSegmentEuclidean(std::vector<Point2D>& points, const Curve2D& a, const Curve2D& b);

}  // namespace ShapeKernel
}  // namespace QRN
