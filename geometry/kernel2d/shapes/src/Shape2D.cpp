#include <ShapeKernel/Shape2D.h>

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/KernelLog.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/ShapeFunctions.h>
#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Tree2D.h>

#include "BoundaryRepairs.h"
#include "BufferHooks.h"
#include "HandleSupport.h"
#include "Shape2DImpl.h"
#include "SideTests.h"

#include <cmath>
#include <type_traits>

namespace QRN {
namespace ShapeKernel {

namespace {

void reverse(Curve2D& c)
{
  c = c.inverse();
}

// For each curve, the curves whose boxes the metric's own index finds for its box
// (the concrete boxes: the handles' allocations would dominate a long loop).
template <class Box, class Point>
std::vector<std::vector<int>> overlappingBoxes(const std::vector<Curve2D>& curves)
{
  std::vector<Box> boxes;
  for (const Curve2D& c : curves) {
    const Box2D box = c.getBoundingBox();
    if constexpr (std::is_same<Box, BoxEuclidean2D>::value)
      boxes.push_back(box.toEuclidean());
    else
      boxes.push_back(box.toEllipsoidic());
  }
  Tree2D<Box, Point> index(boxes);
  std::vector<std::vector<int>> found;
  for (const Box& b : boxes)
    found.push_back(index.search(b));
  return found;
}

}  // namespace

Shape2D::Shape2D() = default;
Shape2D::Shape2D(const Shape2D& other) = default;
Shape2D& Shape2D::operator=(const Shape2D& other) = default;
Shape2D::~Shape2D() = default;

Shape2D::Shape2D(const std::vector<Point2D>& points, bool orient, bool repair)
{
  std::size_t n = points.size();
  if (n > 0 && points.front().equals(points.back()))
    --n;
  if (n < 3)
    throw QRN::EXCEPTION::DegenerateGeometry();
  std::vector<Curve2D> sides;
  for (std::size_t i = 0; i < n; ++i)
    sides.emplace_back(makeSegment(points[i], points[(i + 1) % n]));
  initialize(sides, orient, repair ? 5 : 1, true);
}

Shape2D::Shape2D(const std::vector<Curve2D>& curves, bool orient, bool repair)
{
  std::vector<Curve2D> copy = curves;
  initialize(copy, orient, repair ? 5 : 1, true);
}

const Shape2DImpl& Shape2D::record() const
{
  if (!m_impl)
    details::throwInvalidGeometry();
  return *m_impl;
}

bool Shape2D::isValid() const
{
  return m_impl != nullptr;
}

bool Shape2D::isEuclidean() const
{
  return m_impl && m_impl->boundary.front().isEuclidean();
}

bool Shape2D::isEllipsoidic() const
{
  return m_impl && m_impl->boundary.front().isEllipsoidic();
}

bool Shape2D::isCircle() const
{
  return m_impl && (m_impl->circleCentre.isEuclidean() || m_impl->circleCentre.isEllipsoidic());
}

std::vector<Curve2D> Shape2D::getBoundary() const
{
  return record().boundary;
}

Box2D Shape2D::getBoundingBox() const
{
  return record().boundingBox;
}

std::vector<Point2D> Shape2D::specialPoints() const
{
  std::vector<Point2D> points;
  if (!m_impl)
    return points;
  for (const Curve2D& c : m_impl->boundary)
    for (const Point2D& p : c.specialPoints()) {
      bool seen = false;
      for (const Point2D& q : points)
        seen = seen || q.equals(p);
      if (!seen)
        points.push_back(p);
    }
  return points;
}

const Shape2D& Shape2D::shape() const
{
  return *this;
}

bool Shape2D::checkBoundary(std::vector<Curve2D>& curves, bool selfIntersectionCheck)
{
  const std::size_t n = curves.size();
  if (n == 0)
    return false;
  if (n >= 2) {
    const Point2D e0 = curves[0].endPoint();
    if (!e0.equals(curves[1].startPoint()) && !e0.equals(curves[1].endPoint())) {
      const Point2D s0 = curves[0].startPoint();
      if (s0.equals(curves[1].startPoint()) || s0.equals(curves[1].endPoint()))
        reverse(curves[0]);
      else
        return false;
    }
  }
  for (std::size_t i = 1; i < n; ++i) {
    const Point2D E = curves[i - 1].endPoint();
    if (E.equals(curves[i].endPoint()))
      reverse(curves[i]);
    else if (!E.equals(curves[i].startPoint()))
      return false;
  }
  if (!curves[n - 1].endPoint().equals(curves[0].startPoint()))
    return false;
  if (!selfIntersectionCheck)
    return true;
  const std::vector<std::vector<int>> candidates =
    curves[0].isEuclidean() ? overlappingBoxes<BoxEuclidean2D, PointEuclidean2D>(curves)
                            : overlappingBoxes<BoxEllipsoidic2D, PointEllipsoidic2D>(curves);
  for (std::size_t b = 0; b < n; ++b)
    for (const int found : candidates[b]) {
      const std::size_t c = static_cast<std::size_t>(found);
      if (c <= b)
        continue;
      for (const Point2D& p : intersectNoEx(curves[b], curves[c])) {
        const bool nextJoint = c == b + 1 && (p.equals(curves[b].endPoint()) || p.equals(curves[c].startPoint()));
        const bool closingJoint =
          b == 0 && c == n - 1 && (p.equals(curves[c].endPoint()) || p.equals(curves[0].startPoint()));
        if (!nextJoint && !closingJoint)
          return false;
      }
    }
  return true;
}

void Shape2D::initialize(std::vector<Curve2D>& curves, bool orient, int repairLimit, bool selfIntersectionCheck)
{
  if (!checkBoundary(curves, selfIntersectionCheck)) {
    Log::debug("Shape2D creation failed with the following boundary:", curves);
    details::throwInvalidGeometry();
  }
  auto impl = std::make_shared<Shape2DImpl>();
  impl->boundingBox = curves[0].getBoundingBox();
  for (std::size_t i = 1; i < curves.size(); ++i)
    impl->boundingBox.extend(curves[i].getBoundingBox());
  if (orient && !counterClockWiseOrientation(curves)) {
    std::vector<Curve2D> reversed;
    for (auto it = curves.rbegin(); it != curves.rend(); ++it)
      reversed.push_back(it->inverse());
    curves = reversed;
  }
  classifyBoundaryVertices(curves, impl->concaveVertices, impl->convexVertices);
  if (repairLimit >= 2) {
    replaceBoundaryCurves(curves);
    details::repairStraightRuns(curves, repairLimit);
  }
  initializeCircle(curves, impl->circleCentre, impl->circleRadius);
  if (curves.empty())
    details::throwInvalidGeometry();
  impl->boundary = curves;
  for (const Curve2D& c : curves) {
    impl->curveBoxes.push_back(c.getBoundingBox());
    impl->curveBoxDiagonals.push_back(impl->curveBoxes.back().minCoord().distance(impl->curveBoxes.back().maxCoord()));
    impl->curveStarts.push_back(c.startPoint());
    impl->curveEnds.push_back(c.endPoint());
    if (impl->curveBoxes.back().isEuclidean()) {
      const BoxEuclidean2D& b = impl->curveBoxes.back().toEuclidean();
      const QRNReal2D lo = b.minCoord().coord(), hi = b.maxCoord().coord();
      impl->curvePlaneBoxes.push_back({lo.x, lo.y, hi.x, hi.y});
    }
  }
  if (impl->boundingBox.isEuclidean() && curves.size() >= 32)
    impl->grid = std::make_shared<const details::BoxGrid>(impl->curveBoxes, impl->boundingBox);
  m_impl = std::move(impl);
}

void Shape2D::initializeCircle(const std::vector<Curve2D>& curves, Point2D& centre, double& radius)
{
  if (curves.size() == 1 && curves.front().isArc()) {
    const Arc2D arc = curves.front().toArc();
    centre = arc.centerPoint();
    radius = arc.radius();
    return;
  }
  centre = Point2D();
  radius = -1.0;
}

void Shape2D::replaceBoundaryCurves(std::vector<Curve2D>& curves)
{
  for (Curve2D& c : curves) {
    try {
      if (c.isArcLocus() || c.isSegLocus() || c.isWindSpiral() || c.isMovingSpiral()) {
        const double t = 0.01 * details::metricTolerance(c);
        const Curve2D chord(makeSegment(c.startPoint(), c.endPoint()));
        if (std::fabs(chord.length() - c.length()) < t) {
          const Point2D m = c.midPoint();
          double parameter = 0.0;
          chord.projectPoint(m, parameter);
          if (chord.evaluateAt(parameter).distance(m) < t)
            c = chord;
        }
      } else if (c.isPolyLine() && c.toPolyLine().getPointCount() == 2) {
        c = Curve2D(makeSegment(c.startPoint(), c.endPoint()));
      }
    } catch (...) {
      // A curve that cannot be measured stays as it was.
    }
  }
}

void Shape2D::simplify(std::vector<Curve2D>& curves)
{
  details::simplifyCurvesForBuffer(curves, 0.0);
  const std::vector<std::vector<Curve2D>> loops = details::simplifyBoundary(curves);
  if (loops.empty())
    return;
  std::size_t best = 0;
  double bestLength = -1.0;
  for (std::size_t i = 0; i < loops.size(); ++i) {
    double length = 0.0;
    for (const Curve2D& c : loops[i])
      length += c.length();
    if (length > bestLength) {
      bestLength = length;
      best = i;
    }
  }
  curves = loops[best];
}

}  // namespace ShapeKernel
}  // namespace QRN
