#pragma once
// Which side of a boundary piece lies inside a loop: a parity ray test turned
// in 18 degree steps away from boundary joints.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/Shape2D.h>

#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

// tolerance in the plane, the ellipsoid's tol on the ellipsoid.
SHAPEKERNEL_EXPORT double metricTolerance(const Curve2D& curve);
SHAPEKERNEL_EXPORT double metricTolerance(const Line2D& line);

// Long enough to leave the loop's box from the ray's origin.
SHAPEKERNEL_EXPORT double testRayLength(const std::vector<Curve2D>& curves, const Line2D& ray);
// The ray passes through a curve end or a polyline vertex ahead of its origin.
SHAPEKERNEL_EXPORT bool rayMeetsBoundaryJoint(const Line2D& ray, const std::vector<Curve2D>& curves, double tol);
// The stretch of the piece from origin to point lies on the boundary curve.
SHAPEKERNEL_EXPORT bool stretchLiesOnCurve(const Point2D& point, const Curve2D& piece, const Point2D& origin, const Curve2D& curve);
// Whether the side of the piece the ray points to is inside the loop (odd
// crossings). InvalidIntersection when every attempt failed in an intersection.
SHAPEKERNEL_EXPORT bool isSideInside(const std::vector<Curve2D>& curves, const Line2D& ray, const Line2D& tangent, const Curve2D& piece,
                  bool moved, double tol);
SHAPEKERNEL_EXPORT bool isSideInsideShape(const IShape2D& shape, const Line2D& ray, const Line2D& tangent, const Curve2D& piece,
                       bool moved, double tol);
// The point of the piece to test from, and whether it left the midpoint.
SHAPEKERNEL_EXPORT std::pair<Point2D, bool> sideTestPoint(const Curve2D& piece, const IShape2D& shape, double tol);
// (left label, right label): bit 1 inside the first operand, bit 2 the second.
SHAPEKERNEL_EXPORT std::pair<int, int> pieceSideLabels(const IShape2D& other, const Curve2D& piece, bool second);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
