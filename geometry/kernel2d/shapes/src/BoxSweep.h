#pragma once
// The plane boxes of curves for the box sweep (PlaneSweep.h), and the near
// curves of one list.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>

#include "PlanarCurves.h"
#include "PlaneSweep.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

// The box of a curve of the plane that is not a plane segment.
SHAPEKERNEL_EXPORT PlaneBox planeBoxOfOther(const Curve2D& curve, const PlanarCurve& view);

// The curve's box; the curve must be of the plane. With its planar view, read
// from the concrete object (no box handle); a segment's inline, the one every
// loop is mostly made of.
inline PlaneBox planeBoxOf(const Curve2D& curve, const PlanarCurve& view)
{
  if (!view.segment)
    return planeBoxOfOther(curve, view);
  const BoxEuclidean2D b = view.segment->getBoundingBox();
  return {b.m_min.x, b.m_min.y, b.m_max.x, b.m_max.y};
}
inline PlaneBox planeBoxOf(const Curve2D& curve)
{
  return planeBoxOf(curve, planarCurveOf(curve));
}

// For each curve a of a list, the later curves near it, ascending: items[start[a]]
// up to items[start[a + 1]]. In one list for all, not one list a curve.
struct LaterNear
{
  std::vector<std::uint32_t> start;
  std::vector<std::uint32_t> items;
};

// The later near curves of n curves from their pairs of near boxes (i, j), j < i,
// sorted.
SHAPEKERNEL_EXPORT LaterNear laterNearOfPairs(std::size_t n, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs);

// For each curve, the later curves (ascending) whose boxes come within the
// tolerance of its own: every later curve where a box is not of the plane or not
// finite.
SHAPEKERNEL_EXPORT LaterNear laterNearCurves(const std::vector<Curve2D>& curves);

// splitAtMutualIntersections, which where it cuts no curve of the plane also
// gives their later near curves from the pairs it has already found: those of
// laterNearCurves less the pairs where a long polyline has no side near the
// other curve (such curves are never equal); near->start stays empty otherwise.
SHAPEKERNEL_EXPORT std::vector<Curve2D> splitAtMutualIntersections(const std::vector<Curve2D>& curves, LaterNear* near);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
