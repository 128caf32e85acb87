#include <SurfKit/PolygonHelpers2D.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSurfaceDetails.h>

#include "OutlineTree.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <list>
#include <memory>

namespace {

const double kPi = 3.141592653589793;

double dot2(const QRNReal2D& a, const QRNReal2D& b)
{
  return a.x * b.x + a.y * b.y;
}

double cross2(const QRNReal2D& a, const QRNReal2D& b)
{
  return a.x * b.y - a.y * b.x;
}

// Equal points of the triangulation: each coordinate and the distance within 1e-8.
bool samePoint(const QRNReal2D& a, const QRNReal2D& b)
{
  const double dx = a.x - b.x, dy = a.y - b.y;
  return std::fabs(dx) <= 1e-8 && std::fabs(dy) <= 1e-8 && dx * dx + dy * dy < 1e-16;
}

bool inClosedParameterRange(double t)
{
  return t > -1e-8 && t < 1.00000001;
}

bool extentsApart(const QRNReal2D& p1, const QRNReal2D& p2, const QRNReal2D& q1, const QRNReal2D& q2)
{
  return std::max(p1.x, p2.x) < std::min(q1.x, q2.x) || std::max(q1.x, q2.x) < std::min(p1.x, p2.x) ||
         std::max(p1.y, p2.y) < std::min(q1.y, q2.y) || std::max(q1.y, q2.y) < std::min(p1.y, p2.y);
}

QRNReal2D midpoint(const QRNReal2D& a, const QRNReal2D& b)
{
  return QRNReal2D((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
}

// One side of a triangle as the point-in-triangle test sees it: the unit
// normal of start-end (zero for a side of no length) and where the third
// vertex lies along it.
struct TriangleSide
{
  QRNReal2D normal;
  double other;
};

TriangleSide triangleSide(const QRNReal2D& start, const QRNReal2D& end, const QRNReal2D& other)
{
  const QRNReal2D normal = QRNReal2D(end.y - start.y, start.x - end.x).normalized();
  return {normal, dot2(normal, other - start)};
}

}  // namespace

namespace {

using Slab = OutlineTree::Slab;

bool finitePoint(const QRNReal2D& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// The slab of the points' projections on direction (x, y), widened by `grow`.
Slab slabAlong(double x, double y, std::initializer_list<QRNReal2D> points, double grow)
{
  double low = HUGE_VAL, high = -HUGE_VAL;
  for (const QRNReal2D& p : points) {
    const double s = x * p.x + y * p.y;
    low = std::min(low, s);
    high = std::max(high, s);
  }
  return {x, y, low - grow, high + grow};
}

// Each edge b-p, p in order, against the edges c-c' that follow p up to the
// end of the list or b. Only edges within `margin` of b-p can be untangled
// (untangleSegments moves nothing otherwise): the tree gives those in their
// order, and a call that moves points widens the boxes that hold them.
void untangleNear(std::vector<QRNReal2D>& v, double margin)
{
  const int n = static_cast<int>(v.size());
  OutlineTree edges(v, 1); // item k: the edge from vertex k to vertex k + 1
  for (int i = 0; i < n; ++i) {
    const int b = i == 0 ? n - 1 : i - 1;
    const int last = i == 0 ? n - 3 : n - 2; // the last c whose c' is neither past the end nor b
    QRNReal2D& pb = v[static_cast<std::size_t>(b)];
    QRNReal2D& pi = v[static_cast<std::size_t>(i)];
    for (int after = i; after < last;) {
      const QRNReal2D d = pi - pb;
      const double length = std::sqrt(d.x * d.x + d.y * d.y);
      // Across the edge first: that parts it from its neighbours soonest.
      Slab slabs[4];
      int count = 0;
      if (length > 0.0) {
        slabs[count++] = slabAlong(-d.y / length, d.x / length, {pb, pi}, margin);
        slabs[count++] = slabAlong(d.x / length, d.y / length, {pb, pi}, margin);
      }
      slabs[count++] = slabAlong(1, 0, {pb, pi}, margin);
      slabs[count++] = slabAlong(0, 1, {pb, pi}, margin);
      // Edges met in order; a call that moves points stops the walk, which
      // goes on past that edge with the new points.
      bool moved = false;
      edges.nearLeaves(slabs, count, after + 1, last, [&](int first, int end) {
        for (int c = first; c <= end; ++c) {
          const QRNReal2D &q0 = v[static_cast<std::size_t>(c)], &q1 = v[static_cast<std::size_t>(c + 1)];
          bool apart = false;
          for (int k = 0; k < count && !apart; ++k) {
            const double s0 = slabs[k].x * q0.x + slabs[k].y * q0.y, s1 = slabs[k].x * q1.x + slabs[k].y * q1.y;
            apart = std::max(s0, s1) < slabs[k].low || std::min(s0, s1) > slabs[k].high;
          }
          after = c;
          if (!apart && QRNMath::untangleSegments(pb, pi, v[static_cast<std::size_t>(c)], v[static_cast<std::size_t>(c + 1)])) {
            for (int point : {b, i, c, c + 1})
              edges.widen(point);
            moved = true;
            return false;
          }
        }
        return true;
      });
      if (!moved)
        break;
    }
  }
}

// The same pass over every pair, for outlines with points that are not finite.
void untangleAll(std::vector<QRNReal2D>& v)
{
  const int n = static_cast<int>(v.size());
  for (int i = 0; i < n; ++i) {
    const int b = i == 0 ? n - 1 : i - 1;
    const int last = i == 0 ? n - 3 : n - 2;
    for (int c = i + 1; c <= last; ++c)
      QRNMath::untangleSegments(v[static_cast<std::size_t>(b)], v[static_cast<std::size_t>(i)],
                                v[static_cast<std::size_t>(c)], v[static_cast<std::size_t>(c + 1)]);
  }
}

// The slabs that hold every point QRNMath::isPointInTriangle(p, a, b, c, t)
// accepts, with twice the tolerance: its extent and, for each side, the
// half-plane (or strip) that its side test leaves; computed as that test
// computes them, so each side's third vertex falls on the same side.
int triangleSlabs(const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c, double t, Slab slabs[5])
{
  // The sides first: they part a thin ear from its neighbours soonest.
  int count = 0;
  const QRNReal2D* corners[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    const QRNReal2D& start = *corners[i];
    const auto [normal, e] = triangleSide(start, *corners[(i + 1) % 3], *corners[(i + 2) % 3]);
    const double at = dot2(normal, start);
    if (!(normal.x != 0.0 || normal.y != 0.0) || !std::isfinite(at))
      continue;
    if (e > 0.0)
      slabs[count++] = {normal.x, normal.y, at - 2 * t, HUGE_VAL};
    else if (e < 0.0)
      slabs[count++] = {normal.x, normal.y, -HUGE_VAL, at + 2 * t};
    else if (e == 0.0)
      slabs[count++] = {normal.x, normal.y, at - 2 * t, at + 2 * t};
  }
  slabs[count++] = slabAlong(1, 0, {a, b, c}, 2 * t);
  slabs[count++] = slabAlong(0, 1, {a, b, c}, 2 * t);
  return count;
}

// The ring's live vertices in ring order, filed in a tree: filed anew once
// half of them are gone, so that the boxes stay those of live vertices.
class EarIndex
{
public:
  EarIndex(const std::vector<QRNReal2D>& v, const std::vector<int>& next, int head, std::size_t size)
      : itemOf(v.size(), -1)
  {
    ids.reserve(size);
    points.reserve(size);
    for (std::size_t m = 0, k = static_cast<std::size_t>(head); m < size; ++m, k = static_cast<std::size_t>(next[k])) {
      itemOf[k] = static_cast<int>(ids.size());
      ids.push_back(static_cast<int>(k));
      points.push_back(v[k]);
    }
    tree = std::make_unique<OutlineTree>(points, 0);
  }
  bool wantsRefiling(std::size_t live) const { return live >= 32 && 2 * live < ids.size(); }
  void remove(int vertex) { tree->remove(itemOf[static_cast<std::size_t>(vertex)]); }
  // visit(vertex) for live vertices near the region around `near`; stops
  // when a visit returns true (and then returns true).
  template <typename Visit>
  bool anyNear(int near, const Slab* slabs, int count, Visit visit) const
  {
    bool found = false;
    tree->nearLeavesAround(itemOf[static_cast<std::size_t>(near)], slabs, count, [&](int first, int last) {
      for (int k = first; k <= last && !found; ++k)
        found = !tree->isGone(k) && visit(ids[static_cast<std::size_t>(k)]);
      return !found;
    });
    return found;
  }

private:
  std::vector<int> itemOf;
  std::vector<int> ids;
  std::vector<QRNReal2D> points;
  std::unique_ptr<OutlineTree> tree;
};

} // namespace

std::vector<QRNReal2D> triangulatePolygon2D(const std::vector<QRNReal2D>& outline)
{
  std::vector<QRNReal2D> result;
  if (outline.empty())
    return result;
  const double area = QRNMath::signedArea2D(outline);
  if (std::fabs(area) < 1e-14)
    return result;

  // The working outline runs counter-clockwise from the first input vertex.
  std::vector<QRNReal2D> v;
  v.reserve(outline.size());
  v.push_back(outline[0]);
  const std::size_t n = outline.size();
  for (std::size_t k = 1; k < n; ++k) {
    const QRNReal2D& p = area > 0.0 ? outline[k] : outline[n - k];
    if (!samePoint(p, v.back()))
      v.push_back(p);
  }
  if (v.size() < 3)
    return result;

  // Edges that cut or overlap each other are pulled onto their meeting
  // points. Two edges that untangleSegments moves lie within 2e-8 of the
  // longer's length of each other, give or take rounding: the margin holds
  // both. Points that are not finite take the pass over every pair.
  const bool finite = std::all_of(v.begin(), v.end(), finitePoint);
  if (finite) {
    QRNReal2D low = v.front(), high = v.front();
    double largest = 0.0;
    for (const QRNReal2D& p : v) {
      low = QRNReal2D(std::min(low.x, p.x), std::min(low.y, p.y));
      high = QRNReal2D(std::max(high.x, p.x), std::max(high.y, p.y));
      largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
    }
    const double diagonal = std::hypot(high.x - low.x, high.y - low.y);
    untangleNear(v, 4e-8 * diagonal + 1e-12 * (largest + diagonal));
  } else {
    untangleAll(v);
  }

  // The clipping walks a ring of vertex indices; moving the first vertex to
  // the back is a step of the head. An ear is blocked by any other vertex of
  // the ring inside it: the tree gives the vertices near it (all of them
  // when some point is not finite).
  const int count = static_cast<int>(v.size());
  std::vector<int> next(v.size()), prev(v.size());
  for (int k = 0; k < count; ++k) {
    next[static_cast<std::size_t>(k)] = (k + 1) % count;
    prev[static_cast<std::size_t>(k)] = (k + count - 1) % count;
  }
  int head = 0;
  std::size_t size = v.size();
  std::vector<bool> gone(v.size(), false);
  std::unique_ptr<EarIndex> index;
  if (finite)
    index = std::make_unique<EarIndex>(v, next, head, size);
  auto drop = [&](int k) {
    next[static_cast<std::size_t>(prev[static_cast<std::size_t>(k)])] = next[static_cast<std::size_t>(k)];
    prev[static_cast<std::size_t>(next[static_cast<std::size_t>(k)])] = prev[static_cast<std::size_t>(k)];
    gone[static_cast<std::size_t>(k)] = true;
    if (index)
      index->remove(k);
    --size;
  };
  const double t = 1e-8;
  std::size_t attempts = 0;
  while (size > 2) {
    if (attempts > size)
      break;
    ++attempts;
    const int ia = head;
    const int ib = next[static_cast<std::size_t>(ia)];
    const int ic = next[static_cast<std::size_t>(ib)];
    const QRNReal2D a = v[static_cast<std::size_t>(ia)], b = v[static_cast<std::size_t>(ib)],
                    c = v[static_cast<std::size_t>(ic)];
    if (samePoint(a, b) || samePoint(b, c)) {
      drop(ib);
      attempts = 0;
      continue;
    }
    if (samePoint(a, c)) {
      drop(ib);
      drop(ic);
      attempts = 0;
      continue;
    }
    const QRNReal2D u = (a - b).normalized();
    const QRNReal2D w = (c - b).normalized();
    const double s = u.y * w.x - w.y * u.x;
    if (s < -1e-8) {
      head = next[static_cast<std::size_t>(head)];
      continue;
    }
    if (s < 1e-8) {
      drop(ib);
      attempts = 0;
      continue;
    }
    bool blocked = false;
    auto blocks = [&](int k) {
      if (k == ia || k == ib || k == ic || gone[static_cast<std::size_t>(k)])
        return false;
      const QRNReal2D& p = v[static_cast<std::size_t>(k)];
      return QRNMath::isPointInTriangle(p, b, c, a, t) && !samePoint(p, b) && !samePoint(p, a) && !samePoint(p, c);
    };
    if (index) {
      Slab slabs[5];
      const int slabCount = triangleSlabs(b, c, a, t, slabs);
      blocked = index->anyNear(ib, slabs, slabCount, blocks);
    } else {
      for (int k = next[static_cast<std::size_t>(ic)]; k != ia && !blocked; k = next[static_cast<std::size_t>(k)])
        blocked = blocks(k);
    }
    if (blocked) {
      head = next[static_cast<std::size_t>(head)];
      continue;
    }
    result.push_back(a);
    result.push_back(b);
    result.push_back(c);
    drop(ib);
    head = next[static_cast<std::size_t>(head)];
    attempts = 0;
    if (index && index->wantsRefiling(size))
      index = std::make_unique<EarIndex>(v, next, head, size);
  }
  return result;
}

int convexHull2D(int n, const QRNReal2D* points, QRNReal2D*& hull, double& sizeEstimate)
{
  if (n <= 0 || !points) {
    hull = nullptr;
    sizeEstimate = 0.0;
    return 0;
  }
  const std::vector<QRNReal2D> p(points, points + n);

  int maxY = 0, minY = 0, minX = 0, maxX = 0;
  for (int i = 1; i < n; ++i) {
    if (p[i].y > p[maxY].y)
      maxY = i;
    if (p[i].y < p[minY].y)
      minY = i;
    if (p[i].x < p[minX].x)
      minX = i;
    if (p[i].x > p[maxX].x)
      maxX = i;
  }
  const double estimate = std::fabs(((p[maxY] - p[minY]).norm() + (p[maxX] - p[minX]).norm()) * 0.5);

  int pivot = 0;
  for (int i = 1; i < n; ++i)
    if (p[i].y < p[pivot].y || (p[i].y == p[pivot].y && p[i].x >= p[pivot].x))
      pivot = i;

  std::vector<double> radius(n), angle(n);
  for (int i = 0; i < n; ++i) {
    radius[i] = (p[i] - p[pivot]).norm();
    if (radius[i] == 0.0) {
      angle[i] = 0.0;
      continue;
    }
    const double k = (p[i].x - p[pivot].x) / radius[i];
    angle[i] = k >= 1.0 ? 0.0 : (k <= -1.0 ? kPi : std::acos(k));
    if (p[i].y - p[pivot].y < 0.0)
      angle[i] = 2.0 * kPi - angle[i];
  }

  std::vector<int> candidates{pivot};
  std::vector<bool> taken(n, false);
  for (;;) {
    int best = -1;
    double bestAngle = 2.0 * kPi + 1.0;
    double bestRadius = std::numeric_limits<double>::max();
    for (int i = 0; i < n; ++i) {
      if (taken[i] || !(radius[i] > 0.0))
        continue;
      if (angle[i] < bestAngle || (angle[i] == bestAngle && radius[i] < bestRadius)) {
        best = i;
        bestAngle = angle[i];
        bestRadius = radius[i];
      }
    }
    if (best < 0)
      break;
    taken[best] = true;
    candidates.push_back(best);
  }

  const int m = static_cast<int>(candidates.size());
  const auto at = [&](int k) -> const QRNReal2D& { return p[candidates[k]]; };
  std::vector<bool> kept(m, true);
  for (int k = 1; k < m; ++k)
    if ((at(k) - at(k - 1)).norm() < 1e-8)
      kept[k] = false;
  for (int j = 2; j < m; ++j) {
    if (!kept[j])
      continue;
    for (int e = j - 1; e >= 1; --e) {
      if (!kept[e])
        continue;
      int i = e - 1;
      while (i > 0 && !kept[i])
        --i;
      if (cross2(at(e) - at(i), at(j) - at(i)) <= 0.0)
        kept[e] = false;
    }
  }

  const int count = static_cast<int>(std::count(kept.begin(), kept.end(), true));
  QRNReal2D* out = new QRNReal2D[count];
  int written = 0;
  for (int k = 0; k < m; ++k)
    if (kept[k])
      out[written++] = at(k);
  hull = out;
  sizeEstimate = estimate;
  return count;
}

bool QRNMath::isPointInTriangle(const QRNReal2D& p, const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c,
                                double tolerance)
{
  const double t = tolerance;
  if ((p.x - t > a.x && p.x - t > b.x && p.x - t > c.x) || (p.x + t < a.x && p.x + t < b.x && p.x + t < c.x) ||
      (p.y - t > a.y && p.y - t > b.y && p.y - t > c.y) || (p.y + t < a.y && p.y + t < b.y && p.y + t < c.y))
    return false;
  const QRNReal2D* corners[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    const QRNReal2D& start = *corners[i];
    const auto [normal, e] = triangleSide(start, *corners[(i + 1) % 3], *corners[(i + 2) % 3]);
    const double d = dot2(normal, p - start);
    if (e * d <= 0.0 && std::fabs(d) > t)
      return false;
  }
  return true;
}

int QRNMath::classifySegmentPair(const QRNReal2D& p1, const QRNReal2D& p2, const QRNReal2D& q1, const QRNReal2D& q2)
{
  if (extentsApart(p1, p2, q1, q2))
    return 0;
  const QRNReal2D d1 = p2 - p1, d2 = q2 - q1;
  const double length2 = dot2(d1, d1);
  const double m = 1e-8 * length2;
  const double k = cross2(d1, d2);
  const double h = cross2(q1 - p1, d1);
  if (m > std::fabs(k)) {
    if (m > std::fabs(h) && (inClosedParameterRange(dot2(q1 - p1, d1) / length2) ||
                             inClosedParameterRange(dot2(q2 - p1, d1) / length2)))
      return 2;
    return 0;
  }
  const double s = cross2(q1 - p1, d2) / k;
  const double r = h / k;
  return inClosedParameterRange(s) && inClosedParameterRange(r) ? 1 : 0;
}

int QRNMath::intersectSegments(const QRNReal2D& p1, const QRNReal2D& p2, const QRNReal2D& q1, const QRNReal2D& q2,
                               QRNReal2D& point)
{
  if (extentsApart(p1, p2, q1, q2))
    return 0;
  const QRNReal2D d1 = p2 - p1, d2 = q2 - q1;
  const double length2 = dot2(d1, d1);
  const double m = 1e-8 * length2;
  const double k = cross2(d1, d2);
  const double h = cross2(q1 - p1, d1);
  if (m >= std::fabs(k)) {
    if (!(m > std::fabs(h)))
      return 0;
    const bool sameDirection = dot2(d2, d1) > 0.0;
    const double t1 = length2 < 1e-16 ? 0.5 : dot2(q1 - p1, d1) / length2;
    if (inClosedParameterRange(t1)) {
      point = midpoint(q1, sameDirection ? p2 : p1);
      return 2;
    }
    const double t2 = length2 < 1e-16 ? 0.5 : dot2(q2 - p1, d1) / length2;
    if (inClosedParameterRange(t2)) {
      point = midpoint(q2, sameDirection ? p1 : p2);
      return 2;
    }
    return 0;
  }
  const double s = cross2(q1 - p1, d2) / k;
  const double r = h / k;
  if (!(inClosedParameterRange(s) && inClosedParameterRange(r)))
    return 0;
  point = p1 + d1 * s;
  return 1;
}

int clipSegmentToTriangle2D(const QRNReal2D triangle[3], const QRNReal2D segment[2], QRNReal2D out[2])
{
  const auto inside = [&](const QRNReal2D& s) {
    return QRNMath::isPointInTriangle(s, triangle[0], triangle[1], triangle[2], 1e-8);
  };
  const bool firstInside = inside(segment[0]);
  const bool secondInside = inside(segment[1]);
  if (firstInside && secondInside) {
    out[0] = segment[0];
    out[1] = segment[1];
    return 2;
  }
  int count = 0;
  for (int e = 0; e < 3; ++e) {
    const QRNReal2D& t0 = triangle[e];
    const QRNReal2D& t1 = triangle[(e + 1) % 3];
    QRNReal2D point;
    const int kind = QRNMath::intersectSegments(t0, t1, segment[0], segment[1], point);
    if (kind == 2) {
      const QRNReal2D r = t1 - t0;
      std::pair<double, QRNReal2D> keyed[4] = {{0.0, t0},
                                               {dot2(r, r), t1},
                                               {dot2(segment[0] - t0, r), segment[0]},
                                               {dot2(segment[1] - t0, r), segment[1]}};
      std::stable_sort(std::begin(keyed), std::end(keyed),
                       [](const auto& l, const auto& rr) { return l.first < rr.first; });
      out[0] = keyed[1].second;
      out[1] = keyed[2].second;
      return 2;
    }
    if (kind == 1) {
      out[count++] = point;
      if (count == 2)
        return 2;
    }
  }
  if (count != 1)
    return 0;
  if (firstInside) {
    out[1] = segment[0];
    return 2;
  }
  if (secondInside) {
    out[1] = segment[1];
    return 2;
  }
  return 1;
}

QRNReal2D QRNMath::centroid2D(const std::vector<QRNReal2D>& polygon)
{
  const std::size_t n = polygon.size();
  if (n == 0)
    return QRNReal2D();
  double sx = 0.0, sy = 0.0, sk = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const QRNReal2D& prev = polygon[(i + n - 1) % n];
    const QRNReal2D& cur = polygon[i];
    const double k = cur.x * prev.y - prev.x * cur.y;
    sx += k * (prev.x + cur.x) / 3.0;
    sy += k * (prev.y + cur.y) / 3.0;
    sk += k;
  }
  if (std::fabs(sk) > 1e-16)
    return QRNReal2D(sx / sk, sy / sk);
  return QRNReal2D(sx, sy);
}

int QRNSurfaceDetails::pointBelongs(const QRNReal2D& d, const QRNReal2D& u, const QRNReal2D& w)
{
  const double e = 1e-8 * dot2(d, d);
  if (std::fabs(cross2(u, d)) < e && dot2(u, d) >= 0.0)
    return 2;
  if (std::fabs(cross2(w, d)) < e && dot2(w, d) >= 0.0)
    return 2;
  if (std::fabs(cross2(u, w)) < 1e-8 * dot2(w, w) && dot2(w, u) >= 0.0)
    return 1;
  const double g = cross2(u, w);
  if (g >= 0.0)
    return cross2(u, d) > 0.0 && cross2(d, w) > 0.0 ? 1 : 0;
  return cross2(u, d) > 0.0 || cross2(d, w) > 0.0 ? 1 : 0;
}
