#pragma once
// Extreme points of a set of curves, in either metric (the apex's or the line's).

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Forward.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

// The two boundary points of the narrowest sector seen from the apex that holds
// the curves: the sector runs clockwise (by increasing azimuth) from the first
// point to the second. Empty when there are no curves, when gathering their points
// fails, or when no gap between them is free (the apex lies on the curves).
SHAPEKERNEL_EXPORT std::vector<Point2D> minimalCone(const std::vector<Curve2D>& curves, const Point2D& apex);

// The curve points with the smallest and the largest offset across the line (its
// parameter on the line turned counter-clockwise by a right angle); of two with
// the same offset the later one. Empty for no curves; an invalid curve throws.
SHAPEKERNEL_EXPORT std::vector<Point2D> minimalCone(const std::vector<Curve2D>& curves, const Line2D& line);

}  // namespace ShapeKernel
}  // namespace QRN
