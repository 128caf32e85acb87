#pragma once
// Corridors along a chain of curves: the one-sided offset line and the hall way
// of a half-width around the chain.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/MultiShape2D.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

// The chain offset by the signed distance (positive to the right of travel),
// with arc joins at the corners and self-intersections traced away. Empty for an
// empty chain; InvalidGeometry for a distance or a coordinate that is not finite.
SHAPEKERNEL_EXPORT std::vector<Curve2D> bufferizeCurves(const std::vector<Curve2D>& curves, double distance);

// The union of one band per curve (per segment of a polyline) and the sectors that
// round the outer side of every joint. DegenerateGeometry for an empty chain, a
// half-width below the tolerance in size ("... must not be zero") or a negative
// one ("... must not be negative"); InvalidGeometry for one or a coordinate that
// is not finite, and for a corridor none of whose bands could be built.
SHAPEKERNEL_EXPORT CompatibleShape2D makeHallWay(const std::vector<Curve2D>& curves, double semi_width);

}  // namespace ShapeKernel
}  // namespace QRN
