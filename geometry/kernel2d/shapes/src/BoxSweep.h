#pragma once
// Pairs of plane boxes that come within a margin of each other, found by one
// sweep along x over the boxes sorted by their left sides: the candidates of the
// curve pair tests, in place of every curve against every curve.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

struct PlaneBox
{
  double x0, y0, x1, y1;
};

struct PlanarCurve;

// The curve's box; the curve must be of the plane. With its planar view, read
// from the concrete object (no box handle).
SHAPEKERNEL_EXPORT PlaneBox planeBoxOf(const Curve2D& curve);
SHAPEKERNEL_EXPORT PlaneBox planeBoxOf(const Curve2D& curve, const PlanarCurve& view);

// Every pair (i, j), i < j, of boxes within `margin` of each other, in no
// particular order. With groups, only pairs of boxes of different groups.
SHAPEKERNEL_EXPORT std::vector<std::pair<std::uint32_t, std::uint32_t>> overlappingPairs(const std::vector<PlaneBox>& boxes, double margin,
                                                                      const std::vector<std::uint32_t>* groups = nullptr);

// For each curve, the later curves (ascending) whose boxes come within the
// tolerance of its own: every later curve where a box is not of the plane or not
// finite.
SHAPEKERNEL_EXPORT std::vector<std::vector<std::uint32_t>> laterNearCurves(const std::vector<Curve2D>& curves);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
