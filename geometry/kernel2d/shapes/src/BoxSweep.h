#pragma once
// The plane boxes of curves for the box sweep (PlaneSweep.h), and the near
// curves of one list.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>

#include "PlaneSweep.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

struct PlanarCurve;

// The curve's box; the curve must be of the plane. With its planar view, read
// from the concrete object (no box handle).
SHAPEKERNEL_EXPORT PlaneBox planeBoxOf(const Curve2D& curve);
SHAPEKERNEL_EXPORT PlaneBox planeBoxOf(const Curve2D& curve, const PlanarCurve& view);

// For each curve, the later curves (ascending) whose boxes come within the
// tolerance of its own: every later curve where a box is not of the plane or not
// finite.
SHAPEKERNEL_EXPORT std::vector<std::vector<std::uint32_t>> laterNearCurves(const std::vector<Curve2D>& curves);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
