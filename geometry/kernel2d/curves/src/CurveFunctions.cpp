/*
 * Gives line and curve intersections as concrete points of the line's metric instead of handles. A
 * line is wrapped into a handle, the curve intersects it, and the resulting points are unwrapped
 * again, which throws if one belongs to the other metric. The nearest-intersection functions build
 * on those lists and measure from the line's origin. Overloads with the arguments reversed forward
 * to the line-first form, so both orders give the same points in the same order.
 */
#include <ShapeKernel/CurveFunctions.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Interface_Point2D.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/MathHelpers.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <cfloat>
#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace {

template <class Point, class Line>
std::vector<Point> lineCurvePoints(const Line& line, const Curve2D& curve)
{
  // The handle overload lets the curve's own kind choose the algorithm; this template need not
  // know it.
  const std::vector<Point2D> points = curve.intersect(Line2D(line));
  // Only the matching branch is compiled; the other would return a vector of the wrong point type.
  if constexpr (std::is_same<Point, PointEuclidean2D>::value)
    return toEuclideanPoints(points);
  else
    return toEllipsoidicPoints(points);
}

}  // namespace

std::vector<PointEuclidean2D> intersect(const LineEuclidean2D& a, const LineEuclidean2D& b)
{
  return a.intersect(b);
}

std::vector<PointEllipsoidic2D> intersect(const LineEllipsoidic2D& a, const LineEllipsoidic2D& b)
{
  return a.intersect(b);
}

std::vector<PointEuclidean2D> intersect(const LineEuclidean2D& line, const Curve2D& curve)
{
  return lineCurvePoints<PointEuclidean2D>(line, curve);
}

std::vector<PointEuclidean2D> intersect(const Curve2D& curve, const LineEuclidean2D& line)
{
  return intersect(line, curve);
}

std::vector<PointEllipsoidic2D> intersect(const LineEllipsoidic2D& line, const Curve2D& curve)
{
  return lineCurvePoints<PointEllipsoidic2D>(line, curve);
}

std::vector<PointEllipsoidic2D> intersect(const Curve2D& curve, const LineEllipsoidic2D& line)
{
  return intersect(line, curve);
}

std::pair<bool, PointEuclidean2D> nearestIntersect(const LineEuclidean2D& line, const Curve2D& curve)
{
  const std::vector<PointEuclidean2D> points = intersect(line, curve);
  // The point beside false is a mere filler at (0, 0), itself a possible coordinate, so callers
  // must test the flag first.
  if (points.empty())
    return {false, PointEuclidean2D(0.0, 0.0)};
  std::size_t best = 0;
  double bestDistance = points[0].distance(line.origin());
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double d = points[i].distance(line.origin());
    // The strict comparison keeps the earliest of equally near points: distances 5, 3, 3 give
    // index 1.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return {true, points[best]};
}

std::pair<bool, PointEuclidean2D> nearestIntersect(const Curve2D& curve, const LineEuclidean2D& line)
{
  return nearestIntersect(line, curve);
}

std::pair<bool, PointEllipsoidic2D> nearestIntersect(const LineEllipsoidic2D& line, const Curve2D& curve)
{
  const std::vector<PointEllipsoidic2D> points = intersect(line, curve);
  if (points.empty())
    return {false, PointEllipsoidic2D(0.0, 0.0)};
  // Converted once, before the loop, since each remaining point is measured against the same
  // origin.
  const EllipsoidicEngine::LLPoint origin(line.origin().coord());
  std::size_t best = 0;
  double bestDistance = points[0].distance(line.origin());
  for (std::size_t i = 1; i < points.size(); ++i) {
    double d = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    // Only the distance d is used; a1 and a2 are there because the call needs somewhere to write
    // them.
    EllipsoidicEngine::Inverse(EllipsoidicEngine::LLPoint(points[i].coord()), origin, d, a1, a2);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return {true, points[best]};
}

std::pair<bool, PointEllipsoidic2D> nearestIntersect(const Curve2D& curve, const LineEllipsoidic2D& line)
{
  return nearestIntersect(line, curve);
}

std::vector<PointEuclidean2D> toEuclideanPoints(const std::vector<Point2D>& points)
{
  // The output keeps the length and order of the input, and an empty input gives an empty result.
  std::vector<PointEuclidean2D> out(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PointEuclidean2D* p = points[i].implementation().isEuclidean();
    // A null answer means the point is not of this metric; one such point abandons the whole
    // conversion.
    if (!p)
      throw QRN::EXCEPTION::IncompatibleGeometry();
    out[i] = *p;
  }
  return out;
}

std::vector<PointEllipsoidic2D> toEllipsoidicPoints(const std::vector<Point2D>& points)
{
  std::vector<PointEllipsoidic2D> out(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PointEllipsoidic2D* p = points[i].implementation().isEllipsoidic();
    if (!p)
      throw QRN::EXCEPTION::IncompatibleGeometry();
    out[i] = *p;
  }
  return out;
}

}  // namespace ShapeKernel
}  // namespace QRN
