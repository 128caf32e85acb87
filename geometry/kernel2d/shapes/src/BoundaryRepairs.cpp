#include "BoundaryRepairs.h"

#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/PolyLine2D.h>

#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include "PlanarCurves.h"
#include "Shape2DImpl.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace QRN {
namespace ShapeKernel {

namespace {

// The corner walk of classifyBoundaryVertices over one kind of points and
// lines: the handles, or the plane's concrete classes read through the
// curves' concrete objects (no handle per point). `turn(a, point)` gets every
// joint's and polyline vertex's turn in the order of the walk.
// The turn at the joint of curve i and the next, from their tangents at the
// very joint (`out` of i, `in` of the next): where the two fold back on each
// other, from points moved away from the joint until they do not.
template <class Access, class Line>
double jointTurnFrom(const Access& access, std::size_t i, std::size_t next, const Line& out, const Line& in)
{
  double te = 1.0, tp = 0.0;
  double a = out.angleBetween(in);
  double step = 1e-8;
  while (std::fabs(a - 180.0) < 1e-8 || std::fabs(a + 180.0) < 1e-8) {
    te -= step;
    tp += step;
    if (te < 0.0 || tp > 1.0)
      throw QRN::EXCEPTION::InvalidGeometry(L"Error computing convex vertices for Shape2D");
    a = access.tangent(i, te).angleBetween(access.tangent(next, tp));
    step *= 2.0;
  }
  return a;
}

template <class Access>
double jointTurn(const Access& access, std::size_t i, std::size_t next)
{
  return jointTurnFrom(access, i, next, access.tangent(i, 1.0), access.tangent(next, 0.0));
}

template <class Access, class Turn>
void walkCorners(const Access& access, std::size_t n, const Turn& turn)
{
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t next = (i + 1) % n;
    const double a = jointTurn(access, i, next);
    turn(a, access.end(i));
    if (!access.isPolyLine(i))
      continue;
    const auto v = access.vertices(i);
    const std::size_t m = v.size();
    for (std::size_t k = 1; k + 1 < m; ++k) {
      const auto incoming = v[k].lineTo(v[k - 1]).rotate(180.0);
      turn(incoming.angleBetween(v[k].lineTo(v[k + 1])), v[k]);
    }
    if (m >= 3 && v.front().equals(v.back())) {
      const auto incoming = v[0].lineTo(v[m - 2]).rotate(180.0);
      turn(incoming.angleBetween(v[0].lineTo(v[1])), v[0]);
    }
  }
}

struct HandleCorners
{
  const std::vector<Curve2D>& curves;
  Line2D tangent(std::size_t i, double t) const { return curves[i].tangent(t); }
  Point2D end(std::size_t i) const { return curves[i].endPoint(); }
  bool isPolyLine(std::size_t i) const { return curves[i].isPolyLine(); }
  std::vector<Point2D> vertices(std::size_t i) const { return curves[i].toPolyLine().getPoints(); }
};

// Segments, polylines and arcs through their concrete objects (their handles
// answer the same lines), the other kinds of the plane through their handles
// (none for a loop of segments alone).
struct PlaneCorners
{
  const std::vector<Curve2D>* curves;
  const std::vector<details::PlanarCurve>& views;
  LineEuclidean2D tangent(std::size_t i, double t) const
  {
    if (views[i].segment)
      return views[i].segment->tangent(t);
    if (views[i].polyline)
      return views[i].polyline->tangent(t);
    if (views[i].arc)
      return views[i].arc->tangent(t);
    return (*curves)[i].tangent(t).toEuclidean();
  }
  PointEuclidean2D end(std::size_t i) const
  {
    if (views[i].segment)
      return views[i].segment->endPoint();
    return PointEuclidean2D(details::planarEnd((*curves)[i], views[i]));
  }
  bool isPolyLine(std::size_t i) const { return views[i].polyline != nullptr; }
  const std::vector<PointEuclidean2D>& vertices(std::size_t i) const { return views[i].polyline->vertices(); }
};

template <class P>
void classifyTurn(double a, const P& at, TolerantPointSet& concave, TolerantPointSet& convex)
{
  if (a < -0.1)
    convex.insert(Point2D(at));
  else if (a > 0.1)
    concave.insert(Point2D(at));
}

}  // namespace

void classifyBoundaryVertices(const std::vector<Curve2D>& curves, TolerantPointSet& concave, TolerantPointSet& convex)
{
  concave.clear();
  convex.clear();
  walkCorners(HandleCorners{curves}, curves.size(),
              [&](double a, const Point2D& at) { classifyTurn(a, at, concave, convex); });
}

namespace details {

namespace {

// Whether the joint of sides along u then v may fold back: a turn below 120
// degrees is far from it whatever the rounding.
inline bool mayFoldBack(const QRNReal2D& u, const QRNReal2D& v)
{
  const double dot = u.x * v.x + u.y * v.y;
  return !(dot > 0.0 || (dot > -1e150 && 4.0 * dot * dot < (u.x * u.x + u.y * u.y) * (v.x * v.x + v.y * v.y)));
}

void planeTurns(const std::vector<Curve2D>* curves, const std::vector<PlanarCurve>& views,
                std::vector<PlaneTurn>& turns)
{
  turns.clear();
  turns.reserve(views.size());
  walkCorners(PlaneCorners{curves, views}, views.size(), [&](double a, const PointEuclidean2D& at) {
    if (a < -0.1)
      turns.push_back({at.coord(), true});
    else if (a > 0.1)
      turns.push_back({at.coord(), false});
  });
}

}  // namespace

bool planeTurns(const std::vector<Curve2D>& curves, std::vector<PlaneTurn>& turns)
{
  std::vector<PlanarCurve> views;
  views.reserve(curves.size());
  for (const Curve2D& c : curves) {
    views.push_back(planarCurveOf(c));
    if (!views.back().planar)
      return false;
  }
  planeTurns(&curves, views, turns);
  return true;
}

bool planeTurns(const std::vector<SegmentEuclidean2D>& segments, std::vector<PlaneTurn>& turns)
{
  planeTurns(nullptr, segmentViews(segments), turns);
  return true;
}

std::vector<PlanarCurve> segmentViews(const std::vector<SegmentEuclidean2D>& segments)
{
  std::vector<PlanarCurve> views(segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    views[i].segment = &segments[i];
    views[i].planar = true;
  }
  return views;
}

namespace {

// checkPlaneJoints, with exactJoints (where given) told whether each curve
// starts at the very coordinates where the one before ends (the closing joint
// aside) and no segment has ends that pass for equal.
void checkJoints(const std::vector<Curve2D>* curves, const std::vector<PlanarCurve>& views, bool* exactJoints)
{
  const PlaneCorners access{curves, views};
  // The side ending at a joint and the side leaving it.
  const auto lastSide = [&](std::size_t i, QRNReal2D& a, QRNReal2D& b) {
    if (views[i].segment) {
      a = views[i].segment->startPoint().coord();
      b = views[i].segment->endPoint().coord();
    } else {
      const std::vector<PointEuclidean2D>& v = views[i].polyline->vertices();
      a = v[v.size() - 2].coord();
      b = v.back().coord();
    }
  };
  const auto firstSide = [&](std::size_t i, QRNReal2D& a, QRNReal2D& b) {
    if (views[i].segment) {
      a = views[i].segment->startPoint().coord();
      b = views[i].segment->endPoint().coord();
    } else {
      const std::vector<PointEuclidean2D>& v = views[i].polyline->vertices();
      a = v[0].coord();
      b = v[1].coord();
    }
  };
  const std::size_t n = views.size();
  if (exactJoints)
    *exactJoints = true;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t next = (i + 1) % n;
    // An arc or another plane curve at the joint: its tangents, as the walk takes them.
    if (!views[i].straight() || !views[next].straight()) {
      if (exactJoints)
        *exactJoints = false;
      // Tangents far from folding back need no turn (its angles are the cost).
      const LineEuclidean2D out = access.tangent(i, 1.0), in = access.tangent(next, 0.0);
      if (mayFoldBack(out.direction(), in.direction()))
        jointTurnFrom(access, i, next, out, in);
      continue;
    }
    QRNReal2D a0, a1, b0, b1;
    lastSide(i, a0, a1);
    firstSide(next, b0, b1);
    if (exactJoints) {
      const bool exact = next == 0 || (a1.x == b0.x && a1.y == b0.y);
      // A segment whose ends pass for equal is a side its checked constructor refuses.
      const bool side = !views[i].segment || !PointEuclidean2D(a0).equals(PointEuclidean2D(a1));
      *exactJoints = *exactJoints && exact && side;
    }
    if (!mayFoldBack(a1 - a0, b1 - b0))
      continue;
    jointTurn(access, i, next);
  }
}

}  // namespace

void checkPlaneJoints(const std::vector<Curve2D>& curves)
{
  std::vector<PlanarCurve> views;
  views.reserve(curves.size());
  for (const Curve2D& c : curves)
    views.push_back(planarCurveOf(c));
  checkPlaneJoints(curves, views);
}

void checkPlaneJoints(const std::vector<Curve2D>& curves, const std::vector<PlanarCurve>& views)
{
  checkPlaneJoints(&curves, views);
}

void checkPlaneJoints(const std::vector<Curve2D>* curves, const std::vector<PlanarCurve>& views, bool& exactJoints)
{
  checkJoints(curves, views, &exactJoints);
}

void checkPlaneJoints(const std::vector<Curve2D>* curves, const std::vector<PlanarCurve>& views)
{
  checkJoints(curves, views, nullptr);
}

void checkPlaneJoints(const std::vector<SegmentEuclidean2D>& segments)
{
  // The views only where a joint may fold back: the full check from there is
  // the one above, and the joints before passed it.
  const std::size_t n = segments.size();
  for (std::size_t i = 0; i < n; ++i) {
    const SegmentEuclidean2D& a = segments[i];
    const SegmentEuclidean2D& b = segments[(i + 1) % n];
    if (mayFoldBack(a.endPoint().coord() - a.startPoint().coord(), b.endPoint().coord() - b.startPoint().coord())) {
      checkPlaneJoints(nullptr, segmentViews(segments));
      return;
    }
  }
}

}  // namespace details

namespace details {

int straightSegmentCount(const Curve2D& curve)
{
  if (curve.isSegment())
    return 1;
  if (curve.isPolyLine())
    return curve.toPolyLine().getPointCount() - 1;
  return 0;
}

namespace {

std::vector<Curve2D> selfSplitPieces(const PolyLine2D& polyline)
{
  std::vector<Curve2D> pieces;
  for (const PolyLine2D& piece : polyline.selfSplit())
    pieces.emplace_back(piece);
  return pieces;
}

// The run's chain as PolyLineEuclidean2D(sides, true) joins it from the run's
// sides, straight from the vertices, without a segment a side: where every
// curve starts exactly where the one before ends and every coordinate is
// finite (the boxes the chain makes from its vertices are then those of the
// sides). Nothing where that does not hold, nor where a polyline has a side
// with equal ends (its segment throws). `parts`: each polyline's first side.
std::optional<PolyLineEuclidean2D> joinedRun(const std::vector<PlanarCurve>& views, std::size_t s, std::size_t end,
                                             std::size_t sides, std::vector<PolyLineEuclidean2D::Part>& parts)
{
  const auto finite = [](const QRNReal2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
  const auto same = [](const QRNReal2D& p, const QRNReal2D& q) { return p.x == q.x && p.y == q.y; };
  std::vector<PointEuclidean2D> vertices;
  std::vector<double> lengths;
  vertices.reserve(sides + 1);
  lengths.reserve(sides + 1);
  for (std::size_t i = s; i < end; ++i) {
    const PlanarCurve& view = views[i];
    const QRNReal2D first = view.segment ? view.segment->startPoint().coord() : view.polyline->vertices().front().coord();
    if (vertices.empty()) {
      if (!finite(first))
        return std::nullopt;
      vertices.emplace_back(first);
      lengths.push_back(0.0);
    } else if (!same(first, vertices.back().coord())) {
      return std::nullopt;
    }
    if (view.segment) {
      const SegmentEuclidean2D& side = *view.segment;
      const QRNReal2D last = side.endPoint().coord();
      BoxEuclidean2D box(first);
      box.extend(last);
      const BoxEuclidean2D own = side.getBoundingBox();
      if (!finite(last) || !same(own.minCoord().coord(), box.minCoord().coord()) ||
          !same(own.maxCoord().coord(), box.maxCoord().coord()))
        return std::nullopt;
      lengths.push_back(lengths.back() + side.length());
      vertices.push_back(side.endPoint());
      continue;
    }
    parts.push_back({vertices.size() - 1, view.polyline});
    const std::vector<PointEuclidean2D>& own = view.polyline->vertices();
    for (std::size_t k = 1; k < own.size(); ++k) {
      if (!finite(own[k].coord()) || own[k].equals(own[k - 1]))
        return std::nullopt;
      lengths.push_back(lengths.back() + own[k - 1].distance(own[k]));
      vertices.push_back(own[k]);
    }
  }
  return PolyLineEuclidean2D(std::move(vertices), std::move(lengths));
}

// The chain PolyLineEuclidean2D(sides, true) joins from the run's sides (the
// segments, each polyline's sides as getSegments makes them), read straight
// from the views without a segment a side: where a side starts off the last
// vertex, its box and length as the join takes them. Nothing where a
// polyline has a side with equal ends (its segment throws). `parts`: each
// polyline's first side.
std::optional<PolyLineEuclidean2D> sidesJoined(const std::vector<PlanarCurve>& views, std::size_t s, std::size_t end,
                                               std::size_t sides, std::vector<PolyLineEuclidean2D::Part>& parts)
{
  parts.clear();
  PolyLineEuclidean2D::Joiner chain(
      views[s].segment ? views[s].segment->startPoint() : views[s].polyline->vertices().front(), sides);
  std::size_t joined = 0;
  for (std::size_t i = s; i < end; ++i) {
    if (const SegmentEuclidean2D* side = views[i].segment) {
      chain.add(side->startPoint(), side->endPoint(), side->getBoundingBox(), side->length());
      ++joined;
      continue;
    }
    parts.push_back({joined, views[i].polyline});
    const std::vector<PointEuclidean2D>& own = views[i].polyline->vertices();
    for (std::size_t k = 1; k < own.size(); ++k, ++joined) {
      if (own[k - 1].equals(own[k]))
        return std::nullopt;
      // The box a segment from own[k - 1] to own[k] makes.
      BoxEuclidean2D box;
      box.extend(own[k - 1]);
      box.extend(own[k]);
      chain.add(own[k - 1], own[k], box, own[k - 1].distance(own[k]));
    }
  }
  return PolyLineEuclidean2D(std::move(chain));
}

}  // namespace

void repairStraightRuns(std::vector<Curve2D>& curves, int limit, bool jointsChecked, const std::vector<PlanarCurve>* given)
{
  std::vector<Curve2D> out = repairedStraightRuns(curves, limit, jointsChecked, given);
  curves.swap(out);
}

std::vector<Curve2D> repairedStraightRuns(const std::vector<Curve2D>& curves, int limit, bool jointsChecked,
                                          const std::vector<PlanarCurve>* given)
{
  // Kinds and ends through the concrete objects of the plane.
  std::vector<PlanarCurve> read;
  if (!given) {
    read.reserve(curves.size());
    for (const Curve2D& c : curves)
      read.push_back(planarCurveOf(c));
  }
  const std::vector<PlanarCurve>& views = given ? *given : read;
  const auto count = [&](std::size_t i) {
    if (views[i].segment)
      return 1;
    if (views[i].polyline)
      return static_cast<int>(views[i].polyline->vertices().size()) - 1;
    return views[i].planar ? 0 : straightSegmentCount(curves[i]);
  };
  const auto chained = [&](std::size_t i) {
    // Given views are of a loop of segments whose walk of ends has passed:
    // each starts where the one before ends.
    if (given)
      return true;
    if (views[i].straight() && views[i - 1].straight())
      return PointEuclidean2D(planarStart(curves[i], views[i])).equals(PointEuclidean2D(planarEnd(curves[i - 1], views[i - 1])));
    return curves[i].startPoint().equals(curves[i - 1].endPoint());
  };
  // The list is written anew, run after run: what a run becomes never changes
  // how the runs after it are found.
  std::vector<Curve2D> out;
  out.reserve(curves.size());
  const std::size_t n = curves.size();
  std::size_t s = 0;
  while (s < n) {
    if (count(s) <= 0) {
      out.push_back(curves[s]);
      ++s;
      continue;
    }
    std::size_t end = s + 1;
    int total = count(s);
    bool segmentsOnly = views[s].segment != nullptr;
    while (end < n && count(end) > 0 && chained(end)) {
      total += count(end);
      segmentsOnly = segmentsOnly && views[end].segment != nullptr;
      ++end;
    }
    if (total < limit || end - s == 1) {
      for (std::size_t i = s; i < end; ++i) {
        if (curves[i].isPolyLine()) {
          const std::vector<Curve2D> pieces = selfSplitPieces(curves[i].toPolyLine());
          if (pieces.size() >= 2) {
            out.insert(out.end(), pieces.begin(), pieces.end());
            continue;
          }
        }
        out.push_back(curves[i]);
      }
      s = end;
      continue;
    }
    std::vector<Curve2D> pieces;
    if (segmentsOnly) {
      std::vector<const SegmentEuclidean2D*> segments;
      segments.reserve(end - s);
      for (std::size_t i = s; i < end; ++i)
        segments.push_back(views[i].segment);
      PolyLineEuclidean2D merged(segments, true);
      // Moved into its handle either way: Curve2D or PolyLine2D of the
      // concrete polyline would copy it.
      if (jointsChecked) {
        pieces.emplace_back(PolyLine2D(std::move(merged)));
      } else {
        for (PolyLineEuclidean2D& piece : std::move(merged).selfSplit())
          pieces.emplace_back(PolyLine2D(std::move(piece)));
      }
    } else if (std::all_of(views.begin() + static_cast<std::ptrdiff_t>(s), views.begin() + static_cast<std::ptrdiff_t>(end),
                           [](const PlanarCurve& v) { return v.straight(); })) {
      std::vector<PolyLineEuclidean2D::Part> parts;
      std::optional<PolyLineEuclidean2D> joined = joinedRun(views, s, end, static_cast<std::size_t>(total), parts);
      if (!joined)
        joined = sidesJoined(views, s, end, static_cast<std::size_t>(total), parts);
      if (!joined) {
        // Plane segments and polylines: their sides as the factory would take
        // them from the handles below, without a handle a side.
        parts.clear();
        std::vector<SegmentEuclidean2D> sides;
        sides.reserve(static_cast<std::size_t>(total));
        for (std::size_t i = s; i < end; ++i) {
          if (views[i].segment) {
            sides.push_back(*views[i].segment);
          } else {
            parts.push_back({sides.size(), views[i].polyline});
            const std::vector<SegmentEuclidean2D> own = views[i].polyline->getSegments();
            sides.insert(sides.end(), own.begin(), own.end());
          }
        }
        joined.emplace(sides, true);
      }
      // A polyline in the run may cross itself: the check looked at pairs of
      // curves. One already found whole is not asked again.
      for (PolyLineEuclidean2D& piece : std::move(*joined).selfSplit(parts))
        pieces.emplace_back(PolyLine2D(std::move(piece)));
    } else {
      std::vector<Segment2D> segments;
      bool onlySegments = true;
      for (std::size_t i = s; i < end; ++i) {
        if (curves[i].isSegment()) {
          segments.push_back(curves[i].toSegment());
        } else {
          onlySegments = false;
          const std::vector<Segment2D> own = curves[i].toPolyLine().getSegments();
          segments.insert(segments.end(), own.begin(), own.end());
        }
      }
      // As in the plane: segments whose joints were checked have nothing to split.
      const PolyLine2D merged = makePolyLine(segments, true);
      pieces = jointsChecked && onlySegments ? std::vector<Curve2D>{Curve2D(merged)} : selfSplitPieces(merged);
    }
    out.insert(out.end(), pieces.begin(), pieces.end());
    s = end;
  }
  return out;
}

namespace {

struct Normal
{
  double x = 0.0, y = 0.0;
};

Normal unitNormal(const Segment2D& s)
{
  const Line2D n = Curve2D(s).tangent(0.5).rotate(90.0);
  const QRNReal2D a = n.origin().coord(), b = n.pointFromOrigin(1.0).coord();
  Normal d{b.x - a.x, b.y - a.y};
  const double len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len > 1e-16)
    return {d.x / len, d.y / len};
  return {};
}

double jointCost(const std::vector<Segment2D>& s, const std::vector<Normal>& d, std::size_t i)
{
  const std::size_t b = (i + 1) % s.size();
  const Curve2D si(s[i]), sb(s[b]);
  return (1.0 - (d[i].x * d[b].x + d[i].y * d[b].y)) *
         (si.startPoint().distance(si.endPoint()) + si.endPoint().distance(sb.endPoint()));
}

}  // namespace

void reducePolygonVertices(std::vector<Segment2D>& segments, int m)
{
  if (m <= 2 || segments.size() < static_cast<std::size_t>(m))
    return;
  std::vector<Normal> d;
  for (const Segment2D& s : segments)
    d.push_back(unitNormal(s));
  std::vector<double> cost;
  for (std::size_t i = 0; i < segments.size(); ++i)
    cost.push_back(jointCost(segments, d, i));
  while (segments.size() > static_cast<std::size_t>(m)) {
    std::size_t i = 0;
    for (std::size_t k = 1; k < cost.size(); ++k)
      if (cost[k] < cost[i])
        i = k;
    const std::size_t b = (i + 1) % segments.size();
    const Curve2D si(segments[i]), sb(segments[b]);
    segments[i] = makeSegment(si.startPoint(), sb.endPoint());
    d[i] = unitNormal(segments[i]);
    segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(b));
    d.erase(d.begin() + static_cast<std::ptrdiff_t>(b));
    cost.erase(cost.begin() + static_cast<std::ptrdiff_t>(b));
    // When b was 0 the merged segment moved one place down.
    const std::size_t merged = b == 0 ? i - 1 : i;
    const std::size_t n = segments.size();
    cost[(merged + n - 1) % n] = jointCost(segments, d, (merged + n - 1) % n);
    cost[merged] = jointCost(segments, d, merged);
  }
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
