// The kernel's throwing intersection forms, rigid motions and vertex angles.
#include <ShapeKernel/ShapeFunctions.h>

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/KernelFunctions.h>

namespace QRN {
namespace ShapeKernel {

namespace {

// Takes the list by value and hands the same points back in the same order, so a caller of the
// throwing forms below can read the first point without testing for an empty list.
std::vector<Point2D> nonEmpty(std::vector<Point2D> points)
{
  if (points.empty())
    throw QRN::EXCEPTION::EmptyIntersection();
  return points;
}

// The flag is tested before the point is read: with a false flag the pair's second member never
// reaches the caller.
Point2D found(const std::pair<bool, Point2D>& result)
{
  if (!result.first)
    throw QRN::EXCEPTION::EmptyIntersection();
  return result.second;
}

}  // namespace

// Nothing is caught in these forms, so an exception raised inside intersectNoEx reaches the caller
// as it is, beside EmptyIntersection.
std::vector<Point2D> intersect(const Line2D& a, const Line2D& b) { return nonEmpty(intersectNoEx(a, b)); }
std::vector<Point2D> intersect(const Line2D& a, const Curve2D& b) { return nonEmpty(intersectNoEx(a, b)); }
std::vector<Point2D> intersect(const Curve2D& a, const Line2D& b) { return nonEmpty(intersectNoEx(a, b)); }
std::vector<Point2D> intersect(const Curve2D& a, const Curve2D& b) { return nonEmpty(intersectNoEx(a, b)); }
Point2D nearestIntersect(const Line2D& a, const Curve2D& b) { return found(nearestIntersectNoEx(a, b)); }
Point2D nearestIntersect(const Curve2D& a, const Line2D& b) { return found(nearestIntersectNoEx(a, b)); }

// The angle goes on unconverted, so its unit and sense are those of the member rotate; the
// argument is const and the result comes back by value.
Curve2D rotate(const Curve2D& c, const Point2D& centre, double angle) { return c.rotate(centre, angle); }
Line2D rotate(const Line2D& l, const Point2D& centre, double angle) { return l.rotate(centre, angle); }
Shape2D rotate(const Shape2D& s, const Point2D& centre, double angle) { return s.rotate(centre, angle); }

Curve2D translate(const Curve2D& c, const Line2D& direction, double distance)
{
  return c.translate(direction, distance);
}

Line2D translate(const Line2D& l, const Line2D& direction, double distance)
{
  return l.translate(direction, distance);
}

Shape2D translate(const Shape2D& s, const Line2D& direction, double distance)
{
  return s.translate(direction, distance);
}

// The vertex is the first argument, not the middle one: a = (0, 0), b = (1, 0), c = (0, 1)
// measures the right angle at a. Sign and range are those of angleBetween.
double angleToDeg(const Point2D& a, const Point2D& b, const Point2D& c)
{
  return a.lineTo(b).angleBetween(a.lineTo(c));
}

double angleToRad(const Point2D& a, const Point2D& b, const Point2D& c)
{
  // Scaling keeps the vertex and sign of angleToDeg: 90 degrees becomes about 1.5708.
  return angleToDeg(a, b, c) * (3.141592653589793 / 180);
}

}  // namespace ShapeKernel
}  // namespace QRN
