// The cut points and pieces the shape code and the curve splits ask for; an
// overlap (Superposition) gives the ends and vertices lying on the other.
#include <ShapeKernel/Shape2D.h>

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include "ArrangementPieces.h"
#include "BoxSweep.h"
#include "CurveSupport.h"
#include "PlanarCurves.h"
#include "HandleSupport.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace QRN {
namespace ShapeKernel {
namespace details {

namespace {

bool holds(const std::vector<Point2D>& points, const Point2D& p)
{
  return std::any_of(points.begin(), points.end(), [&](const Point2D& q) { return q.equals(p); });
}

// c1's ends and polyline vertices that c2 holds.
void appendLyingOn(const Curve2D& c1, const Curve2D& c2, std::vector<Point2D>& out)
{
  const Point2D s = c1.startPoint(), e = c1.endPoint();
  if (c2.contains(s))
    out.push_back(s);
  if (c2.contains(e))
    out.push_back(e);
  if (c1.isPolyLine())
    for (const Point2D& v : c1.toPolyLine().getPoints())
      if (c2.contains(v))
        out.push_back(v);
}

// The pairs (i, j), j < i, sorted, of plane curves whose boxes come within the
// margin. A long polyline whose box holds many of the other curves (a merged
// run of a result's outline) takes part with the boxes of runs of its sides:
// only a curve near one of its sides can meet it (a point two curves share lies
// within the tolerance of a side of each) or equal it (its ends lie on the
// other's). The pairs left out are those whose intersection is empty.
std::vector<std::pair<std::uint32_t, std::uint32_t>> nearCurvePairs(const std::vector<Curve2D>& curves,
                                                                     const std::vector<PlaneBox>& boxes, double margin)
{
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs = overlappingPairs(boxes, margin);
  std::vector<const PolyLineEuclidean2D*> chains(curves.size(), nullptr);
  std::size_t runs = 0;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const PlanarCurve view = planarCurveOf(curves[i]);
    if (view.polyline && view.polyline->vertices().size() > kSweepRun + 1) {
      chains[i] = view.polyline;
      runs += (view.polyline->vertices().size() - 2) / kSweepRun + 1;
    }
  }
  std::size_t held = 0;
  for (const auto& pair : pairs)
    held += chains[pair.first] || chains[pair.second];
  std::vector<PlaneBox> parts;
  std::vector<std::uint32_t> owner;
  bool split = held > 2 * runs;
  for (std::uint32_t i = 0; split && i < curves.size(); ++i) {
    if (!chains[i]) {
      parts.push_back(boxes[i]);
      owner.push_back(i);
      continue;
    }
    const std::vector<PointEuclidean2D>& v = chains[i]->vertices();
    for (std::size_t k = 0; k + 1 < v.size(); k += kSweepRun) {
      PlaneBox b = {v[k].x(), v[k].y(), v[k].x(), v[k].y()};
      for (std::size_t q = k + 1; q < std::min(v.size(), k + kSweepRun + 1); ++q)
        b = {std::min(b.x0, v[q].x()), std::min(b.y0, v[q].y()), std::max(b.x1, v[q].x()), std::max(b.y1, v[q].y())};
      split = split && std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
      parts.push_back(b);
      owner.push_back(i);
    }
  }
  if (split) {
    pairs = overlappingPairs(parts, margin, &owner);
    for (auto& pair : pairs)
      pair = std::minmax(owner[pair.first], owner[pair.second]);
  }
  for (auto& pair : pairs)
    std::swap(pair.first, pair.second);
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  return pairs;
}

// Both points of each equal pair of ends of two curves of the plane kinds,
// their coordinates compared as their points compare (no handle an end);
// returns how many.
std::size_t sharedEnds(const Curve2D& c1, const PlanarCurve& v1, const Curve2D& c2, const PlanarCurve& v2,
                       PointEuclidean2D (&shared)[8])
{
  const PointEuclidean2D ends1[] = {PointEuclidean2D(planarStart(c1, v1)), PointEuclidean2D(planarEnd(c1, v1))};
  const PointEuclidean2D ends2[] = {PointEuclidean2D(planarStart(c2, v2)), PointEuclidean2D(planarEnd(c2, v2))};
  std::size_t count = 0;
  for (const PointEuclidean2D& a : ends1)
    for (const PointEuclidean2D& b : ends2)
      if (a.equals(b)) {
        shared[count++] = a;
        shared[count++] = b;
      }
  return count;
}

// The points equal to one of the shared ends taken out, in their order.
const PointEuclidean2D& planeOf(const PointEuclidean2D& p)
{
  return p;
}
const PointEuclidean2D& planeOf(const Point2D& p)
{
  return p.toEuclidean();
}
template <class P>
void dropSharedEnds(std::vector<P>& points, const PointEuclidean2D (&shared)[8], std::size_t count)
{
  points.erase(std::remove_if(points.begin(), points.end(),
                              [&](const P& p) {
    const PointEuclidean2D& q = planeOf(p);
    return std::any_of(shared, shared + count, [&](const PointEuclidean2D& s) { return s.equals(q); });
  }),
               points.end());
}

// Whether the crossing of two plane polylines (c1.intersect(c2), c2's chain
// asking) leaves nothing once the points equal to their shared ends are taken
// out, told without the chains' trees where it can be.
bool meetOnlyAtSharedEnds(const Curve2D& c1, const PlanarCurve& v1, const Curve2D& c2, const PlanarCurve& v2)
{
  PointEuclidean2D shared[8];
  const std::size_t count = sharedEnds(c1, v1, c2, v2, shared);
  return everyChainCrossingPasses(*v2.polyline, *v1.polyline, [&](const PointEuclidean2D& q) {
    return std::any_of(shared, shared + count, [&](const PointEuclidean2D& s) { return s.equals(q); });
  });
}

}  // namespace

std::vector<SplitPosition> itemsFromPoints(const std::vector<Point2D>& points, const Curve2D& curve)
{
  return splitPositionsOn<SplitPosition>(curve, points);
}

void sortAndMergeNeighbours(std::vector<SplitPosition>& items)
{
  sortAndMergeNeighboursOf(items);
}

void refineExtremePoint(const Curve2D& target, const Curve2D& piece, bool largest, ExtremePoint& record)
{
  Curve2D current = piece;
  for (;;) {
    if (current.length() < 8.0 * ellipsoid.tol)
      return;
    const std::size_t k = record.point.equals(current.startPoint()) ? 0 : 1;
    const Point2D m = current.evaluateAt(0.5);
    double u = 0.0;
    const Point2D q = target.projectPoint(m, u);
    if (largest ? u > record.parameter : u < record.parameter)
      record = {m, q, u};
    std::vector<Curve2D> halves = current.split(std::vector<Point2D>{m});
    halves.erase(std::remove_if(halves.begin(), halves.end(), [](const Curve2D& c) { return c.length() < 1e-6; }),
                 halves.end());
    if (halves.size() < 2)
      return;
    current = halves[k];
  }
}

std::vector<Point2D> lineIntersectionPoints(const Curve2D& curve, const Line2D& line)
{
  try {
    return curve.intersect(line);
  } catch (const QRN::EXCEPTION::Superposition&) {
    std::vector<Point2D> points;
    const Point2D s = curve.startPoint(), e = curve.endPoint();
    if (line.contains(s))
      points.push_back(s);
    if (line.contains(e))
      points.push_back(e);
    if (curve.isPolyLine())
      for (const Point2D& v : curve.toPolyLine().getPoints())
        if (line.contains(v))
          points.push_back(v);
    return points;
  }
}

std::vector<Point2D> curveIntersectionPoints(const Curve2D& c1, const Curve2D& c2)
{
  std::vector<Point2D> points;
  bool overlapping = false;
  const PlanarCurve v1 = planarCurveOf(c1), v2 = planarCurveOf(c2);
  if (v1.segment && v2.segment) {
    // The handles' own crossing of two plane segments (c2's answers c1's), an
    // overlap told without the throw; the one point tested against the shared
    // ends before a handle is made for it (most pairs of a loop meet only there).
    PointEuclidean2D x;
    if (v2.segment->crossingOrOverlap(*v1.segment, overlapping, x) != 0 && !overlapping) {
      const PointEuclidean2D& s1 = v1.segment->startPoint();
      const PointEuclidean2D& e1 = v1.segment->endPoint();
      const PointEuclidean2D& s2 = v2.segment->startPoint();
      const PointEuclidean2D& e2 = v2.segment->endPoint();
      for (const PointEuclidean2D* a : {&s1, &e1})
        for (const PointEuclidean2D* b : {&s2, &e2})
          if (a->equals(*b) && (a->equals(x) || b->equals(x)))
            return points;
      points.emplace_back(x);
      return points;
    }
  } else {
    std::optional<std::vector<PointEuclidean2D>> planar;
    try {
      planar = segmentOrArcCrossings(v1, v2);
      if (!planar && !(v1.polyline && v2.polyline && meetOnlyAtSharedEnds(c1, v1, c2, v2)))
        points = c1.intersect(c2, false);
    } catch (const QRN::EXCEPTION::Superposition&) {
      overlapping = true;
    }
    // Segments and arcs: the points at shared ends go before a handle is made
    // for the rest (most pairs of a loop meet only at their joint).
    if (planar) {
      if (!planar->empty()) {
        PointEuclidean2D shared[8];
        const std::size_t count = sharedEnds(c1, v1, c2, v2, shared);
        dropSharedEnds(*planar, shared, count);
      }
      points.assign(planar->begin(), planar->end());
      return points;
    }
  }
  if (overlapping) {
    std::vector<Point2D> lying;
    appendLyingOn(c1, c2, lying);
    appendLyingOn(c2, c1, lying);
    return lying;
  }
  if (points.empty())
    return points;
  // Both points of each equal pair of ends: the curves' own crossing there may
  // lie within the tolerance of one and just beyond it from the other.
  if (v1.planar && v2.planar && (v1.segment || v1.polyline || v1.arc) && (v2.segment || v2.polyline || v2.arc)) {
    PointEuclidean2D shared[8];
    const std::size_t count = sharedEnds(c1, v1, c2, v2, shared);
    dropSharedEnds(points, shared, count);
    return points;
  }
  std::vector<Point2D> shared;
  for (const Point2D& a : {c1.startPoint(), c1.endPoint()})
    for (const Point2D& b : {c2.startPoint(), c2.endPoint()})
      if (a.equals(b)) {
        shared.push_back(a);
        shared.push_back(b);
      }
  points.erase(std::remove_if(points.begin(), points.end(), [&](const Point2D& p) { return holds(shared, p); }),
               points.end());
  return points;
}

namespace {

// Where two plane segments cross beyond one's end, within the tolerance of
// it, and under twice the tolerance from an end of the other, that end: it
// touches the other, and cut at the crossing the other's short piece may pass
// for joints at both ends, so that the walk closes a loop before it. Else the
// crossing itself.
Point2D touchedEnd(const Curve2D& c1, const Curve2D& c2, const Point2D& crossing)
{
  const PlanarCurve v1 = planarCurveOf(c1), v2 = planarCurveOf(c2);
  if (!v1.segment || !v2.segment || !crossing.isEuclidean())
    return crossing;
  const PointEuclidean2D x = crossing.toEuclidean();
  const PointEuclidean2D s1 = v1.segment->startPoint(), e1 = v1.segment->endPoint();
  const PointEuclidean2D s2 = v2.segment->startPoint(), e2 = v2.segment->endPoint();
  for (const PointEuclidean2D* end : {&s1, &e1, &s2, &e2}) {
    const bool first = end == &s1 || end == &e1;
    const PointEuclidean2D& from = first ? (end == &s1 ? e1 : s1) : (end == &s2 ? e2 : s2);
    const double along = (x.x() - end->x()) * (end->x() - from.x()) + (x.y() - end->y()) * (end->y() - from.y());
    const double other = std::min(x.distance(first ? s2 : s1), x.distance(first ? e2 : e1));
    if (along > 0.0 && end->equals(x) && other < 2.0 * tolerance)
      return Point2D(*end);
  }
  return crossing;
}

}  // namespace

std::vector<Point2D> shapeIntersectionPoints(const IShape2D& shape, const Curve2D& curve)
{
  std::vector<Point2D> points;
  for (const Curve2D& b : shape.getBoundary())
    for (const Point2D& p : curveIntersectionPoints(curve, b))
      if (!holds(points, p))
        points.push_back(p);
  return points;
}

std::vector<Curve2D> splitCurvesAtShape(const std::vector<Curve2D>& curves, const IShape2D& shape)
{
  // For each curve the shape's curves whose boxes come near it, in the order of
  // the shape's boundary (the others meet it nowhere).
  const std::vector<Curve2D> boundary = shape.getBoundary();
  std::vector<std::vector<std::uint32_t>> near(curves.size());
  bool planar = true;
  std::vector<PlaneBox> boxes;
  for (const auto* list : {&curves, &boundary})
    for (const Curve2D& c : *list) {
      planar = planar && c.isEuclidean();
      if (planar)
        boxes.push_back(planeBoxOf(c));
    }
  for (const PlaneBox& b : boxes)
    planar = planar && std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
  if (planar) {
    std::vector<std::uint32_t> groups(curves.size(), 0);
    groups.resize(curves.size() + boundary.size(), 1);
    for (const auto& pair : overlappingPairs(boxes, 4.0 * tolerance, &groups))
      near[pair.first].push_back(pair.second - static_cast<std::uint32_t>(curves.size()));
    for (auto& list : near)
      std::sort(list.begin(), list.end());
  } else {
    for (auto& list : near)
      for (std::size_t b = 0; b < boundary.size(); ++b)
        list.push_back(static_cast<std::uint32_t>(b));
  }
  std::vector<Curve2D> pieces;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    std::vector<Point2D> points;
    for (const std::uint32_t b : near[i])
      for (const Point2D& p : curveIntersectionPoints(curves[i], boundary[b]))
        if (!holds(points, p))
          points.push_back(p);
    for (const Curve2D& piece : curves[i].split(points))
      pieces.push_back(piece);
  }
  return pieces;
}

std::vector<Curve2D> splitLoopAtLine(const std::vector<Curve2D>& curves, const Line2D& line)
{
  std::vector<Curve2D> pieces;
  for (const Curve2D& c : curves)
    for (const Curve2D& piece : c.split(lineIntersectionPoints(c, line)))
      pieces.push_back(piece);
  return pieces;
}

std::vector<Curve2D> splitAtMutualIntersections(const std::vector<Curve2D>& curves)
{
  return splitAtMutualIntersections(curves, nullptr);
}

std::vector<Curve2D> splitAtMutualIntersections(const std::vector<Curve2D>& curves, LaterNear* near)
{
  // The cut points of all curves in one list, each with its curve, in the
  // order they join each curve's own.
  std::vector<std::pair<std::uint32_t, Point2D>> cuts;
  const auto meet = [&](std::size_t i, std::size_t j) {
    std::vector<Point2D> p = curveIntersectionPoints(curves[i], curves[j]);
    for (Point2D& q : p)
      q = touchedEnd(curves[i], curves[j], q);
    for (const Point2D& q : p)
      cuts.emplace_back(static_cast<std::uint32_t>(i), q);
    for (const Point2D& q : p)
      cuts.emplace_back(static_cast<std::uint32_t>(j), q);
  };
  // Plane curves: only the pairs whose boxes come near, in the order of every
  // pair (i, then j < i), which is the order their points join the lists.
  bool planar = true;
  std::vector<PlaneBox> boxes;
  for (const Curve2D& c : curves) {
    planar = planar && c.isEuclidean();
    if (!planar)
      break;
    boxes.push_back(planeBoxOf(c));
  }
  for (const PlaneBox& b : boxes)
    planar = planar && std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> nearPairs;
  if (planar) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs = nearCurvePairs(curves, boxes, 4.0 * tolerance);
    for (const auto& pair : pairs)
      meet(pair.first, pair.second);
    if (near)
      nearPairs = std::move(pairs);
  } else {
    for (std::size_t i = 0; i < curves.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        meet(i, j);
  }
  // Each curve's cut points together, in their order (a stable count sort).
  std::vector<std::uint32_t> first(curves.size() + 1, 0);
  for (const auto& cut : cuts)
    ++first[cut.first + 1];
  for (std::size_t i = 0; i < curves.size(); ++i)
    first[i + 1] += first[i];
  std::vector<std::uint32_t> order(cuts.size());
  {
    std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
    for (std::uint32_t k = 0; k < cuts.size(); ++k)
      order[next[cuts[k].first]++] = k;
  }
  // Whether every curve came out whole, as its own handle.
  bool whole = true;
  std::vector<Curve2D> pieces;
  pieces.reserve(curves.size());
  std::vector<Point2D> at;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    // Uncut, the curve itself (as piecesAtMeetings gives it).
    if (first[i] == first[i + 1]) {
      pieces.push_back(curves[i]);
      continue;
    }
    at.clear();
    for (std::uint32_t k = first[i]; k < first[i + 1]; ++k)
      at.push_back(std::move(cuts[order[k]].second));
    const std::vector<Curve2D> of = piecesAtMeetings(curves[i], at);
    whole = whole && of.size() == 1 && of.front().implementation() == curves[i].implementation();
    pieces.insert(pieces.end(), of.begin(), of.end());
  }
  // No curve cut: the answer is the list itself, and its near pairs are the
  // ones just met.
  if (near && planar && whole)
    *near = laterNearOfPairs(curves.size(), nearPairs);
  return pieces;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
