#pragma once
// What the shapes ask of the buffer code, whose bodies live in the buffers area.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Point2D.h>

#include <functional>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

// A copy with every polyline replaced by its segments.
SHAPEKERNEL_EXPORT std::vector<Curve2D> explodePolyLines(const std::vector<Curve2D>& curves);
// Cleans a buffer outline in place (distance 0: no offset).
SHAPEKERNEL_EXPORT void simplifyCurvesForBuffer(std::vector<Curve2D>& curves, double distance);
// bufferizeCurveChain's outline as loops, the one it gives first: of a closed
// chain shrunk (offset into its inside), then every further loop that keeps the
// distance from the chain (the cores where it falls apart); else then the
// outline's holes, the loops of the other sense that keep the distance all round
// (pockets the offsets close round), widest first, those only where holeAt
// (where given) answers true of a point of the hole. Empty where the outline is.
SHAPEKERNEL_EXPORT std::vector<std::vector<Curve2D>> bufferLoops(
  const std::vector<Curve2D>& chain, double distance, const std::function<bool(const Point2D&)>& holeAt = nullptr);
// The chain cut into closed loops.
SHAPEKERNEL_EXPORT std::vector<std::vector<Curve2D>> simplifyBoundary(const std::vector<Curve2D>& curves);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
