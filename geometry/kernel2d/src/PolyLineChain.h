#pragma once
// What the polylines of both metrics share: the merged crossing list, the cut of a
// chain at positions along it, and the equality rules with polylines. Each takes
// the metric's distance tolerance; distances are the points' own.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Point2D.h>

#include "MetricTraits.h"

#include <algorithm>
#include <cstddef>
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

// The pieces of a chain (vertices, cumulative lengths) cut at (position, point)
// pairs; positions at or beyond the ends are ignored, and then the whole polyline
// comes back.
template <class Poly, class P>
std::vector<Poly> splitChainAtPositions(const Poly& whole, const std::vector<P>& vertices,
                                        const std::vector<double>& lengths, std::vector<std::pair<double, P>> pairs)
{
  const double total = lengths.back();
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                             [total](const std::pair<double, P>& p) { return p.first <= 0.0 || p.first >= total; }),
              pairs.end());
  if (pairs.empty())
    return {whole};
  pairs.emplace_back(0.0, vertices.front());
  pairs.emplace_back(total, vertices.back());
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const std::pair<double, P>& a, const std::pair<double, P>& b) { return a.first < b.first; });
  std::vector<Poly> out;
  std::size_t j = 0;
  for (std::size_t k = 1; k < pairs.size(); ++k) {
    std::vector<P> piece{pairs[k - 1].second};
    while (j < vertices.size() && pairs[k].first > lengths[j]) {
      if (!vertices[j].equals(piece.back()))
        piece.push_back(vertices[j]);
      ++j;
    }
    if (!pairs[k].second.equals(piece.back()))
      piece.push_back(pairs[k].second);
    if (piece.size() >= 2)
      out.emplace_back(piece);
  }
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

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
