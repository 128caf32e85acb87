#include <ShapeKernel/ShapeFunctions.h>

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/Settings.h>

#include "HandleSupport.h"
#include "PreparedLoop.h"
#include "Shape2DImpl.h"
#include "SideTests.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace QRN {
namespace ShapeKernel {

bool operator==(const Curve2D& a, const Curve2D& b)
{
  // Curve2D::equals answers the same object without dispatch.
  return a.equals(b);
}

bool operator!=(const Curve2D& a, const Curve2D& b)
{
  return !(a == b);
}

bool operator==(const Line2D& a, const Line2D& b)
{
  return b.contains(a.origin()) && a.contains(b.origin()) && std::fabs(a.angleBetween(b)) < 1e-8;
}

bool operator!=(const Line2D& a, const Line2D& b)
{
  return !(a == b);
}

bool operator==(const IShape2D& a, const IShape2D& b)
{
  return a.equals(b);
}

bool operator!=(const IShape2D& a, const IShape2D& b)
{
  return !(a == b);
}

double distance(const Point2D& a, const Point2D& b)
{
  return a.distance(b);
}

double distance(const Point2D& p, const Curve2D& c)
{
  double t = 0.0;
  return p.distance(c.nearestPoint(p, t));
}

double distance(const Curve2D& c, const Point2D& p)
{
  return distance(p, c);
}

double distance(const Point2D& p, const Line2D& l)
{
  return p.distance(l.projectPoint(p));
}

double distance(const Line2D& l, const Point2D& p)
{
  return distance(p, l);
}

double distance(const Curve2D& a, const Curve2D& b)
{
  Point2D q;
  const Point2D p = a.nearestPoint(b, q);
  return p.distance(q);
}

double distance(const Point2D& p, const IShape2D& s)
{
  return s.distance(p);
}

double distance(const IShape2D& s, const Point2D& p)
{
  return s.distance(p);
}

double distance(const Curve2D& c, const IShape2D& s)
{
  return s.distance(c);
}

double distance(const IShape2D& s, const Curve2D& c)
{
  return s.distance(c);
}

double distance(const IShape2D& a, const IShape2D& b)
{
  return a.distance(b);
}

std::vector<Point2D> intersectNoEx(const Line2D& a, const Line2D& b)
{
  return a.intersect(b);
}

std::vector<Point2D> intersectNoEx(const Line2D& l, const Curve2D& c)
{
  return c.intersect(l);
}

std::vector<Point2D> intersectNoEx(const Curve2D& c, const Line2D& l)
{
  return c.intersect(l);
}

std::pair<bool, Point2D> nearestIntersectNoEx(const Line2D& l, const Curve2D& c)
{
  return c.nearestIntersect(l);
}

std::pair<bool, Point2D> nearestIntersectNoEx(const Curve2D& c, const Line2D& l)
{
  return c.nearestIntersect(l);
}

bool intersect(const Box2D& box, const Line2D& line)
{
  return line.intersect(box);
}

PointOnShapeBoundary::PointOnShapeBoundary(const Point2D& p, const Curve2D& c, int loop, int index)
  : curve(c), loopIndex(loop), curveIndex(index)
{
  // Only the kernel's own failures fall back to the midpoint; anything else
  // (std::bad_alloc, ...) is not a geometric answer and passes on.
  try {
    point = c.nearestPoint(p, parameter);
  } catch (const QRN::EXCEPTION::Exception&) {
    parameter = 0.5;
    point = c.evaluateAt(0.5);
  }
  distance = point.distance(p);
}

namespace {

// The nearest boundary point over loops of curves with their boxes: the curve
// of the nearest box first, then every curve whose box lies within the best
// distance so far; ties keep the earlier answer.
template <class CurveAt, class BoxAt>
PointOnShapeBoundary nearestOnLoops(const std::vector<std::size_t>& loopSizes, const CurveAt& curveAt,
                                    const BoxAt& boxAt, const Point2D& p, double tol)
{
  bool cheapFound = false;
  double cheapKey = 0.0;
  std::size_t ci = 0, cj = 0;
  std::vector<double> keys;
  for (std::size_t i = 0; i < loopSizes.size(); ++i)
    for (std::size_t j = 0; j < loopSizes[i]; ++j) {
      const double key = boxAt(i, j).approximatedDistance(p);
      keys.push_back(key);
      if (!cheapFound || key < cheapKey) {
        cheapFound = true;
        cheapKey = key;
        ci = i;
        cj = j;
      }
    }
  double radius = 0.0;
  Box2D searchBox;
  bool found = false;
  PointOnShapeBoundary best;
  const auto offer = [&](const PointOnShapeBoundary& candidate) {
    if (!found || candidate.distance < best.distance) {
      found = true;
      best = candidate;
      return true;
    }
    return false;
  };
  if (cheapFound) {
    const PointOnShapeBoundary exact(p, curveAt(ci, cj), static_cast<int>(ci), static_cast<int>(cj));
    offer(exact);
    searchBox = makeBoundingBox(p);
    radius = exact.distance;
  }
  const bool nullBox = !searchBox.isEuclidean() && !searchBox.isEllipsoidic();
  // A plane box's key is the exact distance to it, which no curve inside is
  // nearer than: a box beyond the best answer (with a margin for rounding)
  // cannot hold a strictly nearer point. Ellipsoidic keys are estimates only.
  const bool planar = searchBox.isEuclidean();
  std::size_t k = 0;
  for (std::size_t i = 0; i < loopSizes.size(); ++i)
    for (std::size_t j = 0; j < loopSizes[i]; ++j, ++k) {
      if (planar && found && keys[k] > best.distance + tol)
        continue;
      if (!nullBox && !searchBox.overlaps(boxAt(i, j), tol + radius))
        continue;
      if (offer(PointOnShapeBoundary(p, curveAt(i, j), static_cast<int>(i), static_cast<int>(j))))
        radius = best.distance;
    }
  return best;
}

// nearestOnLoops over one plane loop with its grid, the same answer from the
// boxes near p only. There the answer is the curve of the nearest box (lowest
// index among equal keys) unless a curve is strictly nearer, then the lowest
// index among the nearest; a plane key is the exact distance to the box, and
// a box at key k sits in a cell no farther than k, so rings of cells beyond
// the bound hold nothing that can win.
PointOnShapeBoundary nearestOnGrid(const Shape2DImpl& record, const Point2D& p, double tol)
{
  const Shape2DImpl::CurveCaches& caches = record.caches();
  const details::BoxGrid& grid = *caches.grid;
  const QRNReal2D xy = p.coord();
  const int cx = grid.column(xy.x), cy = grid.row(xy.y);
  std::vector<char> seen(grid.size(), 0);
  bool cheapFound = false;
  double cheapKey = 0.0;
  std::uint32_t cj = 0;
  for (int r = 0; r <= grid.lastRing(); ++r) {
    if (cheapFound && grid.ringBound(r) > cheapKey)
      break;
    grid.forRing(cx, cy, r, [&](const std::vector<std::uint32_t>& cell) {
      for (const std::uint32_t j : cell) {
        if (seen[j])
          continue;
        seen[j] = 1;
        const double key = caches.curveBoxes[j].approximatedDistance(p);
        if (!cheapFound || key < cheapKey || (key == cheapKey && j < cj)) {
          cheapFound = true;
          cheapKey = key;
          cj = j;
        }
      }
    });
  }
  PointOnShapeBoundary best;
  if (!cheapFound)
    return best;
  best = PointOnShapeBoundary(p, record.boundary()[cj], 0, static_cast<int>(cj));
  std::fill(seen.begin(), seen.end(), 0);
  seen[cj] = 1;
  for (int r = 0; r <= grid.lastRing(); ++r) {
    if (grid.ringBound(r) > best.distance + tol)
      break;
    grid.forRing(cx, cy, r, [&](const std::vector<std::uint32_t>& cell) {
      for (const std::uint32_t j : cell) {
        if (seen[j])
          continue;
        seen[j] = 1;
        if (caches.curveBoxes[j].approximatedDistance(p) > best.distance + tol)
          continue;
        const PointOnShapeBoundary candidate(p, record.boundary()[j], 0, static_cast<int>(j));
        const bool tieWins = candidate.distance == best.distance &&
                             best.curveIndex != static_cast<int>(cj) && static_cast<int>(j) < best.curveIndex;
        if (candidate.distance < best.distance || tieWins)
          best = candidate;
      }
    });
  }
  return best;
}

}  // namespace

PointOnShapeBoundary projectPointOnBoundary(const IShape2D& shape, const Point2D& p)
{
  if (!shape.isValid())
    details::throwInvalidGeometry();
  const double tol = shape.isEllipsoidic() ? ellipsoid.tol : tolerance;
  // A Shape2D keeps its curves' boxes: nothing is copied or recomputed per point.
  if (const auto* simple = dynamic_cast<const Shape2D*>(&shape)) {
    const Shape2DImpl* record = simple->implementation();
    if (record) {
      const Shape2DImpl::CurveCaches& caches = record->caches();
      if (caches.grid && caches.grid->size() == record->boundary().size() && p.isEuclidean())
        return nearestOnGrid(*record, p, tol);
      return nearestOnLoops(
        {record->boundary().size()}, [&](std::size_t, std::size_t j) -> const Curve2D& { return record->boundary()[j]; },
        [&](std::size_t, std::size_t j) -> const Box2D& { return caches.curveBoxes[j]; }, p, tol);
    }
  }
  const std::vector<std::vector<Curve2D>> loops = shape.getBoundaryLoops();
  std::vector<std::size_t> sizes;
  std::vector<std::vector<Box2D>> boxes;
  for (const std::vector<Curve2D>& loop : loops) {
    sizes.push_back(loop.size());
    boxes.emplace_back();
    for (const Curve2D& c : loop)
      boxes.back().push_back(c.getBoundingBox());
  }
  return nearestOnLoops(
    sizes, [&](std::size_t i, std::size_t j) -> const Curve2D& { return loops[i][j]; },
    [&](std::size_t i, std::size_t j) -> const Box2D& { return boxes[i][j]; }, p, tol);
}

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kNoSolution = std::numeric_limits<double>::max();

// The signed arc length on the circle touching the line at abscissa t between
// its tangent point for p and its meeting with `circle`; result gets (T, Q).
double tangentGap(double t, const Point2D& p, const Line2D& line, double radius, bool side, const Curve2D& circle,
                  std::pair<Point2D, Point2D>& result)
{
  const Point2D Q = line.pointFromOrigin(t);
  const double s = side ? -1.0 : 1.0;
  const Point2D C = line.moveTo(Q).rotate(s * 90.0).pointFromOrigin(radius);
  result.second = Q;
  const Curve2D K(makeArc(C, Q, s * 360.0));
  const std::vector<Point2D> I = circle.intersect(K, false);
  if (I.empty())
    return kNoSolution;
  const std::vector<Point2D> T = K.tangentTowardsPoint(p);
  if (T.empty())
    return kNoSolution;
  const Line2D toTangent = C.lineTo(T.front());
  bool set = false;
  double best = 0.0;
  for (const Point2D& ik : I) {
    const double d = C.lineTo(ik).angleBetween(toTangent) * kPi / 180.0 * radius;
    if (!set || std::fabs(d) < std::fabs(best)) {
      set = true;
      best = d;
      result.first = ik;
    }
  }
  return best;
}

}  // namespace

std::pair<Point2D, Point2D> makePoint(const Point2D& p, const double& length, const Line2D& line, const double& radius,
                                      bool side)
{
  const Curve2D circle(makeCircle(p, length, line.getPointSide(p) <= 0));
  const Curve2D shadow(line.getShadow(circle.getBoundingBox()));
  Point2D q;
  const Point2D n = circle.nearestPoint(shadow, q);
  if (n.distance(q) - radius > 1e-8)
    details::throwInvalidGeometry();
  const double l = line.parameterAt(p);
  const double h = p.distance(line.pointFromOrigin(l));
  double t0 = l + std::sqrt(length * length + 2.0 * h * radius - h * h);
  std::pair<Point2D, Point2D> result;
  const auto f = [&](double t) { return tangentGap(t, p, line, radius, side, circle, result); };
  double f0 = f(t0);
  double t1 = 1.01 * t0;
  if (std::fabs(t1 - t0) < 1e-8)
    t1 += 0.1;
  double f1 = f(t1);
  if (f1 == kNoSolution) {
    t1 = 0.99 * t0;
    if (std::fabs(t1 - t0) < 1e-8)
      t1 -= 0.1;
    f1 = f(t1);
  }
  int k = 0;
  do {
    const double t2 = (f1 == 0.0 && f0 == 0.0) ? t0 : t0 - f0 * (t1 - t0) / (f1 - f0);
    t0 = t1;
    f0 = f1;
    t1 = t2;
    f1 = f(t1);
    ++k;
  } while (std::fabs(f1) > 1e-7 && k < 100);
  if (k >= 100)
    throw QRN::EXCEPTION::ConvergenceError();
  return result;
}

bool counterClockWiseOrientation(const std::vector<Curve2D>& loop)
{
  if (loop.empty())
    details::throwInvalidGeometry();
  // A plane loop by the sign of its area: a ray along a grid of sides meets
  // joints and runs along sides whichever way it is turned, and a closed loop's
  // area answers at once.
  double area = 0.0;
  if (details::PreparedLoop::signedAreaOf(loop, area) && area != 0.0)
    return area > 0.0;
  const double tol = details::metricTolerance(loop.front());
  const Line2D T = loop.front().tangent(0.5);
  const Line2D N = T.rotate(90.0);
  return !details::isSideInside(loop, N, T, loop.front(), false, tol);
}

}  // namespace ShapeKernel
}  // namespace QRN
