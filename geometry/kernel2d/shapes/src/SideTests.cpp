#include "SideTests.h"

#include "AuxiliarySphere.h"
#include "GeodesicLoops.h"
#include "Shape2DImpl.h"

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/ShapeFunctions.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <memory>

namespace QRN {
namespace ShapeKernel {
namespace details {

double metricTolerance(const Curve2D& curve)
{
  return curve.isEllipsoidic() ? ellipsoid.tol : tolerance;
}

double metricTolerance(const Line2D& line)
{
  return line.isEllipsoidic() ? ellipsoid.tol : tolerance;
}

namespace {

// A loop with, when its shape keeps them, each curve's box diagonal and ends:
// the ray tests then read them instead of computing them for every ray.
struct BoundaryView
{
  const std::vector<Curve2D>& curves;
  const std::vector<double>* diagonals;
  const std::vector<Point2D>* starts;
  const std::vector<Point2D>* ends;
  const std::vector<std::array<double, 4>>* planeBoxes;  // min x, min y, max x, max y
  const BoxGrid* grid;                                   // over planeBoxes
};

BoundaryView plainView(const std::vector<Curve2D>& curves)
{
  return {curves, nullptr, nullptr, nullptr, nullptr, nullptr};
}

// The plane line through a ray, to pass over boxes lying wholly to one side of
// it: no curve in such a box meets the ray or has a joint on it.
class RayCorridor
{
public:
  RayCorridor(const BoundaryView& view, const Line2D& ray, double tol)
    : m_boxes(view.planeBoxes && ray.isEuclidean() && view.planeBoxes->size() == view.curves.size() ? view.planeBoxes
                                                                                                      : nullptr)
  {
    if (!m_boxes)
      return;
    m_origin = ray.origin().coord();
    const QRNReal2D ahead = ray.pointFromOrigin(1.0).coord();
    const double dx = ahead.x - m_origin.x, dy = ahead.y - m_origin.y, n = std::hypot(dx, dy);
    if (!(n > 0.0)) {
      m_boxes = nullptr;
      return;
    }
    m_dx = dx / n;
    m_dy = dy / n;
    // Far wider than any tolerance the intersections and joint tests apply.
    m_margin = 100.0 * std::max(tol, tolerance);
    if (view.grid && view.grid->size() == view.curves.size()) {
      view.grid->collectAlongLine(m_origin.x, m_origin.y, m_dx, m_dy, m_margin, m_near);
      m_gridded = true;
    }
  }

  // The curves to look at, ascending: with a grid only those whose boxes meet
  // the strip along the line (the others pass by), else all.
  std::size_t count(std::size_t curves) const { return m_gridded ? m_near.size() : curves; }
  std::size_t at(std::size_t k) const { return m_gridded ? m_near[k] : k; }

  bool passesBy(std::size_t i) const
  {
    if (!m_boxes)
      return false;
    const std::array<double, 4>& b = (*m_boxes)[i];
    bool left = true, right = true;
    for (int corner = 0; corner < 4; ++corner) {
      const double x = b[corner & 1 ? 2 : 0], y = b[corner & 2 ? 3 : 1];
      const double side = m_dx * (y - m_origin.y) - m_dy * (x - m_origin.x);
      left = left && side > m_margin;
      right = right && side < -m_margin;
    }
    return left || right;
  }

private:
  const std::vector<std::array<double, 4>>* m_boxes;
  QRNReal2D m_origin{0.0, 0.0};
  double m_dx = 0.0, m_dy = 0.0, m_margin = 0.0;
  bool m_gridded = false;
  std::vector<std::uint32_t> m_near;
};

double testRayLength(const BoundaryView& view, const Line2D& ray)
{
  const std::vector<Curve2D>& curves = view.curves;
  if (curves.empty())
    return 0.0;
  double length = ray.origin().distance(view.starts ? view.starts->front() : curves.front().startPoint());
  for (std::size_t i = 0; i < curves.size(); ++i) {
    if (view.diagonals) {
      length += (*view.diagonals)[i];
    } else {
      length += boxDiagonal(curves[i].getBoundingBox());
    }
  }
  if (curves.front().isEllipsoidic())
    length = std::min(length, 3.0 * ellipsoid.r);
  return length;
}

}  // namespace

double testRayLength(const std::vector<Curve2D>& curves, const Line2D& ray)
{
  return testRayLength(plainView(curves), ray);
}

namespace {

bool onRayAhead(const Line2D& ray, const Point2D& v, double x, double t)
{
  const double at = ray.parameterAt(v);
  return at >= -x && v.distance(ray.pointFromOrigin(at)) < t;
}

// Within this angle of the curve's tangent a meeting may be a touch counted as
// one crossing; turning the ray costs only another attempt.
constexpr double kGrazingAngle = 1.0;  // degrees

bool rayGrazes(const Curve2D& ray, const Curve2D& curve, const Point2D& p)
{
  if (curve.isSegment() || curve.isPolyLine())
    return false;
  try {
    const double a = std::fabs(ray.tangent(p).angleBetween(curve.tangent(p)));
    return std::min(a, 180.0 - a) < kGrazingAngle;
  } catch (const QRN::EXCEPTION::Exception&) {
    return false;
  }
}

}  // namespace

namespace {

bool rayMeetsBoundaryJoint(const Line2D& ray, const BoundaryView& view, double tol)
{
  const double t = metricTolerance(ray);
  const RayCorridor corridor(view, ray, tol);
  // On the ellipsoid, points far off the ray's great circle are passed over
  // before any projection onto the ray.
  std::unique_ptr<const GeodesicCircle> circle;
  if (ray.isEllipsoidic())
    circle.reset(new GeodesicCircle(ray.origin().toEllipsoidic(), ray.azimuth() * M_PI / 180.0));
  const auto far = [&](const Point2D& p) { return circle && circle->farFrom(p.toEllipsoidic(), 10.0 * t); };
  for (std::size_t k = 0; k < corridor.count(view.curves.size()); ++k) {
    const std::size_t i = corridor.at(k);
    if (corridor.passesBy(i))
      continue;
    const Curve2D& c = view.curves[i];
    if (c.isPolyLine()) {
      const std::vector<Point2D> vertices = c.toPolyLine().getPoints();
      for (const Point2D& v : vertices)
        if (!far(v) && onRayAhead(ray, v, tol, t))
          return true;
      continue;
    }
    const Point2D ends[2] = {view.starts ? (*view.starts)[i] : c.startPoint(),
                             view.ends ? (*view.ends)[i] : c.endPoint()};
    if (far(ends[0]) && far(ends[1]))
      continue;
    for (const Point2D& end : ends) {
      if (ray.parameterAt(end) < -tol)
        break;
      if (ray.contains(end))
        return true;
    }
  }
  return false;
}

}  // namespace

bool rayMeetsBoundaryJoint(const Line2D& ray, const std::vector<Curve2D>& curves, double tol)
{
  return rayMeetsBoundaryJoint(ray, plainView(curves), tol);
}

bool stretchLiesOnCurve(const Point2D& point, const Curve2D& piece, const Point2D& origin, const Curve2D& curve)
{
  if (piece.isSegment())
    return true;
  if (!piece.isPolyLine()) {
    // A bent piece (a full circle above all) can meet the ray again far from
    // its origin: that is a crossing unless the piece runs along the ray there.
    if (point.equals(origin))
      return true;
    try {
      const Point2D between = piece.evaluateAt(0.5 * (piece.parameterAt(origin) + piece.parameterAt(point)));
      return Curve2D(makeSegment(origin, point)).contains(between) && curve.contains(between);
    } catch (const QRN::EXCEPTION::Exception&) {
      // No point between: taken as along the curve, as for a straight piece.
      return true;
    }
  }
  const PolyLine2D polyline = piece.toPolyLine();
  std::vector<Point2D> vertices;
  try {
    vertices = polyline.polylineBetweenPoints(origin, point).getPoints();
    const Curve2D stretch(makeSegment(origin, point));
    for (const Point2D& v : vertices)
      if (!stretch.contains(v))
        return false;
  } catch (...) {
    // No sub-polyline: the whole piece is tested instead.
    vertices = polyline.getPoints();
  }
  return std::all_of(vertices.begin(), vertices.end(), [&](const Point2D& v) { return curve.contains(v); });
}

namespace {

bool isSideInside(const BoundaryView& view, const Line2D& ray, const Line2D& tangent, const Curve2D& piece, bool moved,
                  double tol)
{
  const std::vector<Curve2D>& curves = view.curves;
  const double length = testRayLength(view, ray);
  const double a = tangent.azimuth();
  const double b = EllipsoidicEngine::wrapToRange(a + 180.0, 0.0, 360.0);
  const double delta = EllipsoidicEngine::wrapToRange(a - b, -180.0, 180.0) / 10.0;
  const bool shortPiece = !(piece.length() > 10.0 * tolerance);
  Line2D current = ray;
  bool abandonedByIntersection = false;
  for (int attempt = 1; attempt <= 10; ++attempt) {
    if (attempt == 10 && !abandonedByIntersection)
      break;
    if (attempt >= 2 && attempt <= 5)
      current = current.rotate(delta);
    else if (attempt == 6)
      current = ray.rotate(-delta);
    else if (attempt >= 7)
      current = current.rotate(-delta);
    abandonedByIntersection = false;
    Line2D counted = current;
    if (shortPiece) {
      counted = ray;
    } else if (rayMeetsBoundaryJoint(current, view, tol)) {
      if (attempt < 9)
        continue;
      counted = ray;
    }
    const Curve2D S(makeSegmentByLength(counted, length));
    const RayCorridor corridor(view, counted, tol);
    std::vector<Point2D> recorded;
    bool grazes = false;
    try {
      for (std::size_t k = 0; k < corridor.count(curves.size()); ++k) {
        const std::size_t i = corridor.at(k);
        if (corridor.passesBy(i))
          continue;
        const Curve2D& c = curves[i];
        for (const Point2D& p : c.intersect(S, moved)) {
          if (counted.parameterAt(p) < 0.1 * tol)
            continue;
          if (!moved && piece.contains(p) && stretchLiesOnCurve(p, piece, counted.origin(), c))
            continue;
          grazes = grazes || (!shortPiece && rayGrazes(S, c, p));
          if (std::none_of(recorded.begin(), recorded.end(), [&](const Point2D& q) { return q.equals(p); }))
            recorded.push_back(p);
        }
      }
    } catch (const QRN::EXCEPTION::GeometricException&) {
      abandonedByIntersection = true;
      continue;
    }
    // A ray touching a curve without crossing it says nothing of the side: like
    // a joint, it turns the ray.
    if (grazes && attempt < 9)
      continue;
    return recorded.size() % 2 == 1;
  }
  // Every attempt failed in an intersection: no answer, rather than a silent "outside".
  throw QRN::EXCEPTION::InvalidIntersection();
}

}  // namespace

bool isSideInside(const std::vector<Curve2D>& curves, const Line2D& ray, const Line2D& tangent, const Curve2D& piece,
                  bool moved, double tol)
{
  return isSideInside(plainView(curves), ray, tangent, piece, moved, tol);
}

bool isSideInsideShape(const IShape2D& shape, const Line2D& ray, const Line2D& tangent, const Curve2D& piece,
                       bool moved, double tol)
{
  if (const auto* simple = dynamic_cast<const Shape2D*>(&shape)) {
    const Shape2DImpl* record = simple->implementation();
    const std::size_t n = record ? record->boundary().size() : 0;
    if (n > 0) {
      const Shape2DImpl::CurveCaches& c = record->caches();
      return isSideInside(BoundaryView{record->boundary(), &c.curveBoxDiagonals, &c.curveStarts, &c.curveEnds,
                                       &c.curvePlaneBoxes, c.grid.get()},
                          ray, tangent, piece, moved, tol);
    }
  }
  return isSideInside(shape.getBoundary(), ray, tangent, piece, moved, tol);
}

std::pair<Point2D, bool> sideTestPoint(const Curve2D& piece, const IShape2D& shape, double tol)
{
  const Point2D m = piece.midPoint();
  const PointOnShapeBoundary q = projectPointOnBoundary(shape, m);
  if (piece.length() >= 100.0 * tol && q.distance >= 10.0 * tol)
    return {m, false};
  if (q.curve.contains(piece.endPoint()) && q.curve.contains(piece.startPoint()))
    return {m, false};
  Point2D best = m;
  double farthest = q.distance;
  for (int i = 1; i <= 20; ++i) {
    const Point2D c = piece.evaluateAt(i / 21.0);
    const double d = projectPointOnBoundary(shape, c).distance;
    if (d > farthest) {
      farthest = d;
      best = c;
    }
  }
  return {best, true};
}

std::pair<int, int> pieceSideLabels(const IShape2D& other, const Curve2D& piece, bool second)
{
  const double tol = metricTolerance(piece);
  const std::pair<Point2D, bool> test = sideTestPoint(piece, other, tol);
  const Line2D T = piece.tangent(test.first);
  const Line2D N = T.rotate(90.0);
  const int right = isSideInsideShape(other, N, T, piece, test.second, tol) ? (second ? 1 : 2) : 0;
  const Line2D L = N.rotate(180.0);
  const int left = isSideInsideShape(other, L, T, piece, test.second, tol) ? 3 : (second ? 2 : 1);
  return {left, right};
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
