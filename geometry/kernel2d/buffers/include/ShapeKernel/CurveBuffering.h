#pragma once
// The steps of the buffer outline of a chain of curves: offsets, caps, joins,
// clean-up, the start point on the outer boundary. bufferizeCurveChain and
// bufferizeToShape (BufferCurve2D.h) run them in order and trace the result
// (PieceGraph.h). Internal to the library; exported for its tests.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PolyLine2D.h>

#include <functional>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

// InvalidGeometry for a distance or a coordinate of the chain that is not finite.
SHAPEKERNEL_EXPORT void refuseNonFinite(const std::vector<Curve2D>& chain, double distance);
// The chain with every polyline replaced by its segments.
SHAPEKERNEL_EXPORT std::vector<Curve2D> explodePolyLines(const std::vector<Curve2D>& chain);
// The parallel; for one the curve calls invalid, the chord of its offset ends, or
// the degenerate curve at the start offset point. Other failures propagate.
SHAPEKERNEL_EXPORT Curve2D safeParallel(const Curve2D& curve, double distance);
// The parallels in order; with caps an open chain also gets its flat end cap, the
// other side backwards and its flat start cap.
SHAPEKERNEL_EXPORT std::vector<Curve2D> buildOffsetOutline(const std::vector<Curve2D>& chain, bool withCaps,
                                                           double distance);
// Arcs of the radius (segments where no arc can be built) close the gaps between
// consecutive pieces; skipLast 1 leaves the last piece unjoined to the first.
SHAPEKERNEL_EXPORT void joinOffsetPieces(std::vector<Curve2D>& pieces, bool clockwise, unsigned skipLast,
                                         double radius);
SHAPEKERNEL_EXPORT void removeZeroLengthSegments(std::vector<Curve2D>& pieces);
// Flattens nearly straight pieces, merges tiny segments, removes spikes and
// joins straight runs of five segments or more into polylines.
SHAPEKERNEL_EXPORT void simplifyCurvesForBuffer(std::vector<Curve2D>& pieces, double distance);
// The greedy reduction of the points within the tolerance of the chords kept.
SHAPEKERNEL_EXPORT PolyLine2D simplifyPointRun(const std::vector<Point2D>& points, double tolerance);
// The piece and parameter of the point of a closed outline farthest along the
// first piece's start tangent; 0 and 0 for an open one.
SHAPEKERNEL_EXPORT unsigned findExtremePoint(const std::vector<Curve2D>& pieces, double& parameter);
// The widest loop of a closed outline of the chain that runs the closed chain's
// sense (the distance's for an open chain or one without a sense), the loop
// through the start point where it is as wide as any; that loop when no loop
// runs that way. Of a region shrunk, only loops that keep the distance from its
// boundary count, and none may be left (the region shrunk away).
SHAPEKERNEL_EXPORT std::vector<Curve2D> closedOutline(const std::vector<Curve2D>& chain,
                                                      const std::vector<Curve2D>& outline, unsigned index, double t,
                                                      double distance);
// bufferizeCurveChain's outline as loops, the one it gives first: of a closed
// chain shrunk, then every further loop that keeps the distance; else then the
// outline's holes, the loops of the other sense that keep it all round, those
// only where holeAt (where given) answers true of a point of the hole.
SHAPEKERNEL_EXPORT std::vector<std::vector<Curve2D>> bufferLoops(
  const std::vector<Curve2D>& chain, double distance, const std::function<bool(const Point2D&)>& holeAt = nullptr);

// bufferizeCurveChain and bufferizeCurves over curve handles throughout, never
// over the planar curves the entries use where they can: the reference of the
// tests.
SHAPEKERNEL_EXPORT std::vector<Curve2D> chainOutlineOverHandles(const std::vector<Curve2D>& chain, double distance);
SHAPEKERNEL_EXPORT std::vector<Curve2D> offsetLineOverHandles(const std::vector<Curve2D>& curves, double distance);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
