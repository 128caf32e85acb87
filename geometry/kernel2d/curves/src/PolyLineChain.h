#pragma once
// What the polylines of both metrics share: the merged crossing list, the cut of a
// chain at positions along it, and the equality rules with polylines. Each takes
// the metric's distance tolerance; distances are the points' own.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>

#include "AuxiliarySphere.h"
#include "MetricTraits.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

// One run of a crossing list: positions along the polyline and their points.
template <class P>
struct ChainCrossing
{
  double s0;
  double s1;
  P p0;
  P p1;
};

// Keeps the list sorted by start and merges the runs that touch the new entry.
template <class P>
void insertChainCrossing(std::vector<ChainCrossing<P>>& list, const ChainCrossing<P>& e, double tol)
{
  const auto at = std::lower_bound(list.begin(), list.end(), e.s0,
                                   [](const ChainCrossing<P>& c, double s) { return c.s0 < s; });
  const std::size_t pos = static_cast<std::size_t>(at - list.begin());
  std::size_t first = pos;
  while (first > 0 && list[first - 1].s1 > e.s0 - tol)
    --first;
  std::size_t last = pos;  // one past the run's last entry, before inserting
  while (last < list.size() && e.s1 + tol > list[last].s0)
    ++last;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos), e);
  ++last;
  if (last - first > 1) {
    ChainCrossing<P>& f = list[first];
    const ChainCrossing<P>& l = list[last - 1];
    if (l.s1 > f.s1) {
      f.s1 = l.s1;
      f.p1 = l.p1;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(first + 1), list.begin() + static_cast<std::ptrdiff_t>(last));
  }
}

// One point found on a segment starting at `start` (at length `base`) is a single
// entry; two points are an overlap, entered in the order of their positions.
template <class P>
void enterChainCrossings(std::vector<ChainCrossing<P>>& list, const std::vector<P>& points, double base,
                         const P& start, double tol)
{
  if (points.size() == 1) {
    const double s = base + points[0].distance(start);
    insertChainCrossing(list, {s, s, points[0], points[0]}, tol);
  } else if (points.size() == 2) {
    const double s0 = base + points[0].distance(start);
    const double s1 = base + points[1].distance(start);
    if (s0 <= s1)
      insertChainCrossing(list, {s0, s1, points[0], points[1]}, tol);
    else
      insertChainCrossing(list, {s1, s0, points[1], points[0]}, tol);
  }
}

template <class P>
std::vector<P> chainCrossingPoints(const std::vector<ChainCrossing<P>>& list, double tol)
{
  std::vector<P> out;
  for (const ChainCrossing<P>& c : list) {
    out.push_back(c.p0);
    if (c.s1 - c.s0 > tol)
      out.push_back(c.p1);
  }
  return out;
}

template <class P>
bool chainHasPoint(const std::vector<P>& points, const P& p)
{
  for (const P& q : points)
    if (q.equals(p))
      return true;
  return false;
}

// Appends the new points that are not in out yet (each old point removes the
// first equal new one).
template <class P>
void appendNewChainPoints(std::vector<P>& out, std::vector<P> fresh)
{
  for (const P& old : out) {
    const auto it = std::find_if(fresh.begin(), fresh.end(), [&](const P& q) { return q.equals(old); });
    if (it != fresh.end())
      fresh.erase(it);
  }
  out.insert(out.end(), fresh.begin(), fresh.end());
}

// The vertex lists of a chain (vertices, cumulative lengths) cut at (position,
// point) pairs, in order: each whose first point keep takes is handed to visit
// (which may take it) until visit answers true, the others are passed over
// unmade. Positions at or beyond the ends are ignored; false when nothing cuts
// the chain.
template <class P, class Keep, class Visit>
bool visitChainPieces(const std::vector<P>& vertices, const std::vector<double>& lengths,
                      std::vector<std::pair<double, P>> pairs, const Keep& keep, const Visit& visit)
{
  const double total = lengths.back();
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                             [total](const std::pair<double, P>& p) { return p.first <= 0.0 || p.first >= total; }),
              pairs.end());
  if (pairs.empty())
    return false;
  pairs.emplace_back(0.0, vertices.front());
  pairs.emplace_back(total, vertices.back());
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const std::pair<double, P>& a, const std::pair<double, P>& b) { return a.first < b.first; });
  std::size_t j = 0;
  for (std::size_t k = 1; k < pairs.size(); ++k) {
    if (!keep(pairs[k - 1].second)) {
      while (j < vertices.size() && pairs[k].first > lengths[j])
        ++j;
      continue;
    }
    std::vector<P> piece{pairs[k - 1].second};
    while (j < vertices.size() && pairs[k].first > lengths[j]) {
      if (!vertices[j].equals(piece.back()))
        piece.push_back(vertices[j]);
      ++j;
    }
    if (!pairs[k].second.equals(piece.back()))
      piece.push_back(pairs[k].second);
    if (piece.size() >= 2 && visit(piece))
      break;
  }
  return true;
}

// The pieces of a chain cut at (position, point) pairs; the whole polyline when
// nothing cuts it.
template <class Poly, class P>
std::vector<Poly> splitChainAtPositions(const Poly& whole, const std::vector<P>& vertices,
                                        const std::vector<double>& lengths, std::vector<std::pair<double, P>> pairs)
{
  std::vector<Poly> out;
  const bool cut = visitChainPieces(
    vertices, lengths, std::move(pairs), [](const P&) { return true; },
    [&out](std::vector<P>& piece) {
      out.emplace_back(std::move(piece));
      return false;
    });
  if (!cut)
    return {whole};
  return out;
}

// A polyline and another curve: ends on the curve's ends (distinct ones unless the
// curve is closed), the curve's middle on the polyline, every vertex on the curve.
template <class Metric, class Poly>
bool chainEqualsCurve(const Poly& polyline, const Curve2D& curve, double tol)
{
  using Traits = MetricTraits<Metric>;
  const auto c0 = Traits::point(curve.startPoint());
  const auto c1 = Traits::point(curve.endPoint());
  const auto v0 = polyline.startPoint();
  const auto vn = polyline.endPoint();
  const bool firstOnStart = v0.equals(c0);
  if (!firstOnStart && !v0.equals(c1))
    return false;
  // Both ends on one end of an open curve is a polyline folding back, not the curve.
  if (c0.equals(c1)) {
    if (!vn.equals(c0))
      return false;
  } else if (!vn.equals(firstOnStart ? c1 : c0)) {
    return false;
  }
  double distance = 0.0;
  int segment = 0;
  polyline.nearestPointAndTract(Traits::point(curve.midPoint()), distance, segment);
  if (!(distance < tol))
    return false;
  for (const auto& v : polyline.getPoints())
    if (!curve.contains(Point2D(v)))
      return false;
  return true;
}

// Two polylines: ends on the other's ends, every vertex on the other polyline.
template <class Poly>
bool chainsEqual(const Poly& a, const Poly& b, double tol)
{
  const auto q0 = b.startPoint();
  const auto qm = b.endPoint();
  if (!(a.startPoint().equals(q0) || a.startPoint().equals(qm)))
    return false;
  if (!(a.endPoint().equals(q0) || a.endPoint().equals(qm)))
    return false;
  double distance = 0.0;
  int segment = 0;
  for (const auto& v : a.getPoints()) {
    b.nearestPointAndTract(v, distance, segment);
    if (!(distance < tol))
      return false;
  }
  for (const auto& v : b.getPoints()) {
    a.nearestPointAndTract(v, distance, segment);
    if (!(distance < tol))
      return false;
  }
  return true;
}

// A point handle as the chain's point type; IncompatibleGeometry for the other metric.
template <class P>
P pointOf(const Point2D& q)
{
  if constexpr (std::is_same<P, PointEuclidean2D>::value)
    return q.toEuclidean();
  else
    return q.toEllipsoidic();
}

// On the ellipsoid, a side of a chain that certainly lies apart from a segment
// (AuxiliarySphere.h) is passed over before it is built; in the plane every
// side is asked.
template <class P>
struct ApartTest
{
  template <class Segment>
  explicit ApartTest(const Segment&) {}
  bool operator()(const P&, const P&) const { return false; }
};

template <>
struct ApartTest<PointEllipsoidic2D>
{
  template <class Segment>
  explicit ApartTest(const Segment& s) : circle(s.startPoint(), s.startAzimuth()) {}
  bool operator()(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b) const
  {
    return circle.apartFrom(a, b, 10.0 * ellipsoid.tol);
  }
  GeodesicCircle circle;
};

// The operations both polylines run the same way on their vertices, lengths and
// box tree. Poly gives tol(), planarIndex, footOf(record), segmentAt(i) and
// segmentBox(i); points measure their own distances.
template <class Poly>
struct ChainAlgorithms
{
  using P = typename Poly::Point;

  // The segment of a position: lower bound, so an interior vertex ends a segment.
  static int segmentIndex(const Poly& c, double s)
  {
    const auto it = std::lower_bound(c.m_lengths.begin(), c.m_lengths.end(), s);
    if (it == c.m_lengths.end())
      return c.getPointCount() - 2;
    const int j = static_cast<int>(it - c.m_lengths.begin());
    return j == 0 ? 0 : j - 1;
  }

  // The segment of a parameter: strict, so an interior vertex starts a segment.
  static int segmentIndexFromParam(const Poly& c, double t)
  {
    const double s = c.length() * t;
    const auto it = std::upper_bound(c.m_lengths.begin(), c.m_lengths.end(), s);
    if (it == c.m_lengths.end())
      return c.getPointCount() - 2;
    const int i = static_cast<int>(it - c.m_lengths.begin());
    return i == 0 ? 0 : i - 1;
  }

  static bool isVertexPoint(const Poly& c, const P& p, int& index)
  {
    const auto r = c.findNearest(p);
    index = r.segment;
    const std::size_t k = static_cast<std::size_t>(r.segment);
    if (p.equals(c.m_vertices.at(k)))
      return true;
    if (p.equals(c.m_vertices.at(k + 1))) {
      index = r.segment + 1;
      return true;
    }
    return false;
  }

  static P driftTo(const Poly& c, const P& p, double distance)
  {
    const auto r = c.findNearest(p);
    if (r.distance > Poly::tol())
      throwInvalidGeometry();
    return c.evaluateAt((r.position + distance) / c.length());
  }

  static std::vector<P> intersectSegment(const Poly& c, const typename Poly::Segment& other, bool flag)
  {
    std::vector<ChainCrossing<P>> list;
    const ApartTest<P> apart(other);
    for (const int j : c.index().search(other.getBoundingBox())) {
      const std::size_t k = static_cast<std::size_t>(j);
      if (apart(c.m_vertices[k], c.m_vertices[k + 1]))
        continue;
      enterChainCrossings(list, other.getFullIntersection(c.segmentAt(j), flag), c.m_lengths[k], c.m_vertices[k],
                          Poly::tol());
    }
    return chainCrossingPoints(list, Poly::tol());
  }

  // Both trees, one per side.
  static std::vector<P> intersectPolyLine(const Poly& c, const Poly& other, bool flag)
  {
    std::vector<ChainCrossing<P>> list;
    for (const int j : c.index().search(other.getBoundingBox())) {
      const std::size_t k = static_cast<std::size_t>(j);
      const auto mine = c.segmentAt(j);
      const ApartTest<P> apart(mine);
      for (const int q : other.index().search(c.segmentBox(j))) {
        const std::size_t r = static_cast<std::size_t>(q);
        if (apart(other.m_vertices[r], other.m_vertices[r + 1]))
          continue;
        enterChainCrossings(list, mine.getFullIntersection(other.segmentAt(q), flag), c.m_lengths[k],
                            c.m_vertices[k], Poly::tol());
      }
    }
    return chainCrossingPoints(list, Poly::tol());
  }

  // The last crossing, or the least distance over the candidate pairs.
  static P nearestPointSegment(const Poly& c, const typename Poly::Segment& other, P& out)
  {
    const std::vector<P> crossings = intersectSegment(c, other, false);
    if (!crossings.empty()) {
      out = crossings.back();
      return crossings.back();
    }
    double best = std::numeric_limits<double>::max();
    P result(0.0, 0.0);
    for (const int i : c.index().nearestSearch(other.getBoundingBox(), Poly::planarIndex)) {
      P theirs;
      const P mine = c.segmentAt(i).nearestPointSegment(other, theirs);
      const double d = mine.distance(theirs);
      if (d < best) {
        best = d;
        result = mine;
        out = theirs;
      }
    }
    return result;
  }

  static P nearestPointPolyLine(const Poly& c, const Poly& other, P& out)
  {
    const std::vector<P> crossings = intersectPolyLine(c, other, false);
    if (!crossings.empty()) {
      out = crossings.back();
      return crossings.back();
    }
    double best = std::numeric_limits<double>::max();
    P result(0.0, 0.0);
    for (const int a : c.index().nearestSearch(other.getBoundingBox(), Poly::planarIndex)) {
      const auto mine = c.segmentAt(a);
      for (const int b : other.index().nearestSearch(c.segmentBox(a), Poly::planarIndex)) {
        P theirs;
        const P p = mine.nearestPointSegment(other.segmentAt(b), theirs);
        const double d = p.distance(theirs);
        if (d < best) {
          best = d;
          result = p;
          out = theirs;
        }
      }
    }
    return result;
  }

  // A curve of another kind against the chain (its own routine per candidate
  // segment), grouped by candidate segment; a segment the curve overlaps gives
  // its middle, after the others.
  template <class Other>
  static std::vector<P> intersectCurve(const Poly& c, const Other& other, bool flag)
  {
    const Curve2D curve(other);
    std::vector<P> out;
    std::vector<P> aside;
    for (const int j : c.index().search(resultAs<decltype(c.getBoundingBox())>(other.getBoundingBox()))) {
      const auto piece = c.segmentAt(j);
      std::vector<Point2D> found;
      try {
        found = curve.intersect(Curve2D(piece), flag);
      } catch (const QRN::EXCEPTION::Superposition&) {
        aside.push_back(piece.midPoint());
        continue;
      }
      std::vector<P> points;
      for (const Point2D& q : found)
        points.push_back(pointOf<P>(q));
      appendNewChainPoints(out, points);
    }
    for (const P& m : aside)
      if (!chainHasPoint(out, m))
        out.push_back(m);
    return out;
  }

  // The last crossing, or the least distance between the curve and the nearest
  // candidate segments, each pair from the curve's own nearestPointSegment.
  template <class Other>
  static P nearestPointCurve(const Poly& c, const Other& other, P& out)
  {
    const std::vector<P> crossings = intersectCurve(c, other, false);
    if (!crossings.empty()) {
      out = crossings.back();
      return crossings.back();
    }
    double best = std::numeric_limits<double>::max();
    P result(0.0, 0.0);
    for (const int i :
         c.index().nearestSearch(resultAs<decltype(c.getBoundingBox())>(other.getBoundingBox()), Poly::planarIndex)) {
      const auto piece = c.segmentAt(i);
      P onPiece(0.0, 0.0);
      const P theirs = resultAs<P>(other.nearestPointSegment(piece, onPiece));
      const double d = onPiece.distance(theirs);
      if (d < best) {
        best = d;
        result = onPiece;
        out = theirs;
      }
    }
    return result;
  }

  static std::vector<std::pair<double, P>> splitPositions(const Poly& c, const std::vector<P>& points)
  {
    std::vector<std::pair<double, P>> pairs;
    for (const P& q : points) {
      // The cut points mostly lie on the chain, where the sides near them tell
      // the nearest search's answer without it.
      const auto r = [&] {
        if constexpr (Poly::planarIndex)
          return c.findNearestOnLine(q);
        else
          return c.findNearest(q);
      }();
      if (r.distance > Poly::tol())
        throwInvalidGeometry();
      pairs.emplace_back(r.position, q);
    }
    return pairs;
  }

  static std::vector<Poly> split(const Poly& c, const std::vector<P>& points)
  {
    return splitChainAtPositions(c, c.m_vertices, c.m_lengths, splitPositions(c, points));
  }

  static Poly splitPart(const Poly& c, const P& p0, const P& p1)
  {
    std::optional<Poly> part;
    // A piece's ends are its first and last vertex.
    const bool cut = visitChainPieces(
      c.m_vertices, c.m_lengths, splitPositions(c, {p0, p1}), [&p0](const P& first) { return first.equals(p0); },
      [&](std::vector<P>& piece) {
        if (!piece.back().equals(p1))
          return false;
        part.emplace(std::move(piece));
        return true;
      });
    if (!cut && c.startPoint().equals(p0) && c.endPoint().equals(p1))
      return c;
    if (!part)
      throwInvalidGeometry();
    return std::move(*part);
  }

  static std::vector<Poly> selfSplit(const Poly& c)
  {
    std::vector<std::pair<double, P>> pairs;
    for (int i = 0; i + 1 < c.getPointCount(); ++i) {
      const auto s = c.segmentAt(i);
      for (const int j : c.index().search(s.getBoundingBox())) {
        if (j == i)
          continue;
        const auto other = c.segmentAt(j);
        const std::size_t vi = static_cast<std::size_t>(i);
        const std::size_t vj = static_cast<std::size_t>(j);
        for (const P& q : other.getFullIntersection(s, false)) {
          // A shared vertex counts only where the chain folds back on itself.
          if (j == i - 1 && q.equals(c.m_vertices[vi]) && !other.contains(c.m_vertices[vi + 1]))
            continue;
          if (j == i + 1 && q.equals(c.m_vertices[vj]) && !other.contains(c.m_vertices[vi]))
            continue;
          pairs.emplace_back(c.m_lengths[vj] + q.distance(c.m_vertices[vj]), q);
        }
      }
    }
    return splitChainAtPositions(c, c.m_vertices, c.m_lengths, std::move(pairs));
  }

  static Poly polylineBetweenPoints(const Poly& c, const P& a, const P& b)
  {
    double t = 0.0;
    const P pa = c.nearestPoint(a, t);
    const P pb = c.nearestPoint(b, t);
    for (const Poly& piece : split(c, {pa, pb})) {
      if (piece.startPoint().equals(pa) && piece.endPoint().equals(pb))
        return piece;
      if (piece.startPoint().equals(pb) && piece.endPoint().equals(pa))
        return piece.inverse();
    }
    throwInvalidGeometry();
  }

  template <class SegmentsEqual>
  static bool isSuperposeTo(const Poly& c, const Poly& other, const SegmentsEqual& segmentsEqual)
  {
    // An end of one segment inside the other (or on it, with the other end too).
    const auto endInside = [](const P& e, const P& rest, const typename Poly::Segment& t) {
      return t.contains(e) && ((!e.equals(t.startPoint()) && !e.equals(t.endPoint())) || t.contains(rest));
    };
    for (int i = 0; i + 1 < c.getPointCount(); ++i) {
      const auto b = c.segmentAt(i);
      for (const auto& a : other.getInterestingSegments(b.getBoundingBox())) {
        if (segmentsEqual(a, b) || endInside(a.startPoint(), a.endPoint(), b) ||
            endInside(a.endPoint(), a.startPoint(), b) || endInside(b.startPoint(), b.endPoint(), a) ||
            endInside(b.endPoint(), b.startPoint(), a))
          return true;
      }
    }
    return false;
  }

  // The vertices of `other` against this chain.
  static void checkDistance(const Poly& c, const Poly& other, P& a, P& b, double& d)
  {
    for (const P& v : other.m_vertices) {
      const auto r = c.findNearest(v);
      if (r.distance < d) {
        a = Poly::footOf(r);
        b = v;
        d = r.distance;
      }
    }
  }

  static double minimumDistance(const Poly& c, const Poly& other, P& p1, P& p2)
  {
    // The crossings, grouped by this polyline's candidate segments.
    std::vector<P> crossings;
    for (const int i : c.index().search(other.getBoundingBox()))
      appendNewChainPoints(crossings, other.intersectSegment(c.segmentAt(i), false));
    if (!crossings.empty()) {
      p1 = crossings.back();
      p2 = crossings.back();
      return 0.0;
    }
    double d = std::numeric_limits<double>::infinity();
    checkDistance(c, other, p1, p2, d);
    checkDistance(other, c, p1, p2, d);
    return d;
  }
};

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
