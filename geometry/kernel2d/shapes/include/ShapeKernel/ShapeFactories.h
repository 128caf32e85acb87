#pragma once
// Shapes from curve lists that may be slightly wrong (directions, small gaps,
// tiny pieces), and three further shape factories.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/Shape2D.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {

// The strict construction first; when it fails, pieces not longer than ten times
// the tolerance are dropped, the rest chained into one loop and cleaned.
// GeometricException "Shape2D MakeEasilySatisfiedShape failed." for no curves.
SHAPEKERNEL_EXPORT Shape2D makeEasilySatisfiedShape(const std::vector<Curve2D>& curves);
// The shapes the loop gives started at each of its curves, united.
SHAPEKERNEL_EXPORT std::vector<Shape2D> makeSimplifiedShape(const std::vector<Curve2D>& curves);
// The boundary as segments, reduced to n of them (n <= 2 keeps them all).
SHAPEKERNEL_EXPORT Shape2D makePolygon(const Shape2D& shape, int n);
// The polygon of the first occurrences of the points.
SHAPEKERNEL_EXPORT Shape2D makeShapeRemovingDuplicate(const std::vector<Point2D>& points, bool orient);

namespace details {

// The curves, polylines exploded, longer than factor x the metric's tolerance.
SHAPEKERNEL_EXPORT std::vector<Curve2D> dropShortPieces(const std::vector<Curve2D>& curves, bool euclidean,
                                                        double factor);
// The segment across the closest pair of ends of a and b; a (when allowed) and b
// are reversed so that a ends and b starts at the segment's ends.
SHAPEKERNEL_EXPORT Curve2D joiningSegment(Curve2D& a, Curve2D& b, bool mayReverseA);
// The curves as one closed loop, reversed where needed, gaps bridged by segments;
// DegenerateGeometry (logged) for no curves.
SHAPEKERNEL_EXPORT std::vector<Curve2D> chainIntoLoop(const std::vector<Curve2D>& curves);

}  // namespace details

}  // namespace ShapeKernel
}  // namespace QRN
