#pragma once
// The corner classification of a closed loop and the repairs of straight runs.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Segment2D.h>

#include "TolerantPointSet.h"

#include <vector>

namespace QRN {
namespace ShapeKernel {

// Joints turning left by more than 0.1 degree go to convex, right to concave
// (a polyline's own vertices too); InvalidGeometry "Error computing convex
// vertices for Shape2D" for a cusp that persists to the curves' ends.
SHAPEKERNEL_EXPORT void classifyBoundaryVertices(const std::vector<Curve2D>& curves, TolerantPointSet& concave,
                              TolerantPointSet& convex);

class SegmentEuclidean2D;

namespace details {

struct PlaneTurn;
struct PlanarCurve;
// The turns classifyBoundaryVertices finds, of a loop of the plane, in its
// order (convex: a left turn); false, and nothing done, for a loop off the plane.
SHAPEKERNEL_EXPORT bool planeTurns(const std::vector<Curve2D>& curves, std::vector<PlaneTurn>& turns);
// The same of a loop of plane segments held by value.
SHAPEKERNEL_EXPORT bool planeTurns(const std::vector<SegmentEuclidean2D>& segments, std::vector<PlaneTurn>& turns);
// The planar views of segments held by value (pointing into the vector).
SHAPEKERNEL_EXPORT std::vector<PlanarCurve> segmentViews(const std::vector<SegmentEuclidean2D>& segments);
// What planeTurns refuses of a loop of plane curves (a joint that folds back
// for good), without the turns: InvalidGeometry "Error computing convex
// vertices for Shape2D". A joint of two straight sides is turned only where it
// may fold back; one with an arc or another kind always, as planeTurns does.
SHAPEKERNEL_EXPORT void checkPlaneJoints(const std::vector<Curve2D>& curves);
// The same with the curves' planar views already read (one per curve, in order).
SHAPEKERNEL_EXPORT void checkPlaneJoints(const std::vector<Curve2D>& curves, const std::vector<PlanarCurve>& views);
// The same, telling too whether each curve starts at the very coordinates where
// the one before ends (the closing joint aside) and no segment has ends that
// pass for equal: a polyline merged from such segments has their sides, each
// one the checked segment constructor makes. Curves may be null where every
// view is a segment or a polyline.
SHAPEKERNEL_EXPORT void checkPlaneJoints(const std::vector<Curve2D>* curves, const std::vector<PlanarCurve>& views,
                                         bool& exactJoints);
// The same where no handles are at hand: every view a segment or a polyline.
SHAPEKERNEL_EXPORT void checkPlaneJoints(const std::vector<Curve2D>* curves, const std::vector<PlanarCurve>& views);
// The same of plane segments held by value.
SHAPEKERNEL_EXPORT void checkPlaneJoints(const std::vector<SegmentEuclidean2D>& segments);

// 1 for a segment, the segments of a polyline, 0 for every other kind.
SHAPEKERNEL_EXPORT int straightSegmentCount(const Curve2D& curve);
// Self-intersecting straight runs split into their pieces; runs of `limit` or
// more segments are merged into one polyline first. jointsChecked: the caller
// has found that no two curves meet away from their joints, so a run of
// segments alone has nothing to split. views: the planar views of a loop of
// segments whose walk of ends has passed (each starting where the one before
// ends), one per curve, in order.
SHAPEKERNEL_EXPORT void repairStraightRuns(std::vector<Curve2D>& curves, int limit, bool jointsChecked = false,
                                           const std::vector<PlanarCurve>* views = nullptr);
// The same, the list left as it is: the repaired curves come back.
SHAPEKERNEL_EXPORT std::vector<Curve2D> repairedStraightRuns(const std::vector<Curve2D>& curves, int limit,
                                                             bool jointsChecked = false,
                                                             const std::vector<PlanarCurve>* views = nullptr);
// Removes the cheapest joints (straightest, on the shortest sides) of a closed
// chain of segments until m are left.
SHAPEKERNEL_EXPORT void reducePolygonVertices(std::vector<Segment2D>& segments, int m);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
