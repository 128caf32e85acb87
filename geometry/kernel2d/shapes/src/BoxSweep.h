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

// For each curve, the later curves (ascending) whose boxes come within the
// tolerance of its own: every later curve where a box is not of the plane or not
// finite.
SHAPEKERNEL_EXPORT std::vector<std::vector<std::uint32_t>> laterNearCurves(const std::vector<Curve2D>& curves);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
