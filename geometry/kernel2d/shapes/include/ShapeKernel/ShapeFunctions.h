#pragma once
// Free functions of the kernel across the geometric kinds and the shapes:
// equality, distances, intersection forwards, the nearest boundary point of a
// shape, the orientation of a loop and a tangent point construction.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/KernelFunctions.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/Shape2D.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

// The same non-null object, else the first curve's equals.
SHAPEKERNEL_EXPORT bool operator==(const Curve2D& a, const Curve2D& b);
SHAPEKERNEL_EXPORT bool operator!=(const Curve2D& a, const Curve2D& b);
// Each contains the other's origin and they run the same way (within 1e-8 degrees).
SHAPEKERNEL_EXPORT bool operator==(const Line2D& a, const Line2D& b);
SHAPEKERNEL_EXPORT bool operator!=(const Line2D& a, const Line2D& b);
SHAPEKERNEL_EXPORT bool operator==(const IShape2D& a, const IShape2D& b);
SHAPEKERNEL_EXPORT bool operator!=(const IShape2D& a, const IShape2D& b);

SHAPEKERNEL_EXPORT double distance(const Point2D& a, const Point2D& b);
SHAPEKERNEL_EXPORT double distance(const Point2D& p, const Curve2D& c);
SHAPEKERNEL_EXPORT double distance(const Curve2D& c, const Point2D& p);
SHAPEKERNEL_EXPORT double distance(const Point2D& p, const Line2D& l);
SHAPEKERNEL_EXPORT double distance(const Line2D& l, const Point2D& p);
SHAPEKERNEL_EXPORT double distance(const Curve2D& a, const Curve2D& b);
SHAPEKERNEL_EXPORT double distance(const Point2D& p, const IShape2D& s);
SHAPEKERNEL_EXPORT double distance(const IShape2D& s, const Point2D& p);
SHAPEKERNEL_EXPORT double distance(const Curve2D& c, const IShape2D& s);
SHAPEKERNEL_EXPORT double distance(const IShape2D& s, const Curve2D& c);
SHAPEKERNEL_EXPORT double distance(const IShape2D& a, const IShape2D& b);

// Empty results are returned as they are; nothing is caught.
SHAPEKERNEL_EXPORT std::vector<Point2D> intersectNoEx(const Line2D& a, const Line2D& b);
SHAPEKERNEL_EXPORT std::vector<Point2D> intersectNoEx(const Line2D& l, const Curve2D& c);
SHAPEKERNEL_EXPORT std::vector<Point2D> intersectNoEx(const Curve2D& c, const Line2D& l);
SHAPEKERNEL_EXPORT std::pair<bool, Point2D> nearestIntersectNoEx(const Line2D& l, const Curve2D& c);
SHAPEKERNEL_EXPORT std::pair<bool, Point2D> nearestIntersectNoEx(const Curve2D& c, const Line2D& l);
// The throwing forms: EmptyIntersection when the NoEx form finds nothing.
SHAPEKERNEL_EXPORT std::vector<Point2D> intersect(const Line2D& a, const Line2D& b);
SHAPEKERNEL_EXPORT std::vector<Point2D> intersect(const Line2D& a, const Curve2D& b);
SHAPEKERNEL_EXPORT std::vector<Point2D> intersect(const Curve2D& a, const Line2D& b);
SHAPEKERNEL_EXPORT std::vector<Point2D> intersect(const Curve2D& a, const Curve2D& b);
SHAPEKERNEL_EXPORT Point2D nearestIntersect(const Line2D& a, const Curve2D& b);
SHAPEKERNEL_EXPORT Point2D nearestIntersect(const Curve2D& a, const Line2D& b);

// Rigid motions (degrees, clockwise positive) through the members.
SHAPEKERNEL_EXPORT Curve2D rotate(const Curve2D& c, const Point2D& centre, double angle);
SHAPEKERNEL_EXPORT Line2D rotate(const Line2D& l, const Point2D& centre, double angle);
SHAPEKERNEL_EXPORT Shape2D rotate(const Shape2D& s, const Point2D& centre, double angle);
SHAPEKERNEL_EXPORT Curve2D translate(const Curve2D& c, const Line2D& direction, double distance);
SHAPEKERNEL_EXPORT Line2D translate(const Line2D& l, const Line2D& direction, double distance);
SHAPEKERNEL_EXPORT Shape2D translate(const Shape2D& s, const Line2D& direction, double distance);

// The angle at vertex a between the lines towards b and c.
SHAPEKERNEL_EXPORT double angleToDeg(const Point2D& a, const Point2D& b, const Point2D& c);
SHAPEKERNEL_EXPORT double angleToRad(const Point2D& a, const Point2D& b, const Point2D& c);

// Whether the line crosses the box.
SHAPEKERNEL_EXPORT bool intersect(const Box2D& box, const Line2D& line);

// The nearest point of one boundary curve to a point.
struct SHAPEKERNEL_EXPORT PointOnShapeBoundary
{
  PointOnShapeBoundary() = default;
  // A curve whose nearest point fails (a kernel exception) gives its midpoint.
  PointOnShapeBoundary(const Point2D& p, const Curve2D& curve, int loopIndex, int curveIndex);

  Point2D point;
  double distance = 0.0;
  Curve2D curve;
  double parameter = 0.0;
  std::int32_t loopIndex = 0;
  std::int32_t curveIndex = 0;
};

// The nearest point of the whole boundary (ties keep the earlier curve);
// InvalidGeometry for an invalid shape.
SHAPEKERNEL_EXPORT PointOnShapeBoundary projectPointOnBoundary(const IShape2D& shape, const Point2D& p);

// (T, Q): Q on the line and T at `length` from p such that p-T touches at T the
// circle of `radius` touching the line at Q (centre left of the line when side).
// InvalidGeometry when no solution can exist, ConvergenceError after 100 steps.
SHAPEKERNEL_EXPORT std::pair<Point2D, Point2D> makePoint(const Point2D& p, const double& length, const Line2D& line,
                                                         const double& radius, bool side);

// Whether the closed loop runs counter-clockwise; InvalidGeometry when empty.
SHAPEKERNEL_EXPORT bool counterClockWiseOrientation(const std::vector<Curve2D>& loop);

// One component of a shape as curve loops.
struct SHAPEKERNEL_EXPORT BoundaryComponent2D
{
  std::vector<Curve2D> external;
  std::vector<std::vector<Curve2D>> internals;
};

SHAPEKERNEL_EXPORT std::vector<BoundaryComponent2D> getBoundaryLoops(const IShape2D& shape);

// Union, intersection and difference of simple shapes: the labelled boundary
// pieces closed into counter-clockwise loops. The NoEx forms return what they
// find; the others throw when it is not one shape (not empty for the vectors).
SHAPEKERNEL_EXPORT std::vector<Shape2D> unionShapeNoEx(const Shape2D& a, const Shape2D& b);
SHAPEKERNEL_EXPORT std::vector<Shape2D> intersectNoEx(const Shape2D& a, const Shape2D& b);
// InvalidGeometry when b would be a hole of the result, which a simple shape cannot hold.
SHAPEKERNEL_EXPORT std::vector<Shape2D> differenceNoEx(const Shape2D& a, const Shape2D& b);
SHAPEKERNEL_EXPORT Shape2D unionShape(const Shape2D& a, const Shape2D& b);
SHAPEKERNEL_EXPORT std::vector<Shape2D> intersect(const Shape2D& a, const Shape2D& b);
SHAPEKERNEL_EXPORT std::vector<Shape2D> difference(const Shape2D& a, const Shape2D& b);
// Overlapping shapes merged pairwise; disjoint ones stay apart in input order.
SHAPEKERNEL_EXPORT std::vector<Shape2D> unionShape(const std::vector<Shape2D>& shapes);
SHAPEKERNEL_EXPORT Shape2D unionInSingleShape(const std::vector<Shape2D>& shapes);
// Closed loops out of curves meeting end to end; leftmost turns as far left as it
// can at a junction (inner loops), otherwise as far right (outer loops). strict:
// a dangling curve throws InvalidIntersection instead of being dropped.
SHAPEKERNEL_EXPORT std::vector<Shape2D> reconstructBoundaries(const std::vector<Curve2D>& curves, bool leftmost);
SHAPEKERNEL_EXPORT std::vector<Shape2D> reconstructBoundaries2(const std::vector<Curve2D>& curves, bool leftmost,
                                                                bool strict);

}  // namespace ShapeKernel
}  // namespace QRN
