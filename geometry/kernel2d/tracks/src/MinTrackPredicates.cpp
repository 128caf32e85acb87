// Planar tests on the corridor ring, in a value form (on `boundary`) and a
// pointer-ring form; both walk one ring template.
#include <ShapeKernel/MinTrackManager.h>

#include "VertexMath.h"

#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/MathHelpers.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace QRN {
namespace ShapeKernel {

// Declared here because meetingPairs calls it before its definition. It must stay outside the
// unnamed namespace, where the same line would declare a different function.
bool MinTrackManagerIntersect(const Vertex* a, const Vertex* b, const Vertex* c, const Vertex* d);

namespace {

using namespace trackmath;

// This pair of overloads lets one template read both a list of vertices and a ring of pointers.
const Vertex& entryOf(const Vertex& v) { return v; }
const Vertex& entryOf(const Vertex* v) { return *v; }

// The two coordinate tests reject distant points before anything is squared. The limit itself does
// not count as near: offsets 3 and 4 with tol 5 compare 25 < 25 and fail.
bool nearTo(const Vertex& x, const Vertex& u, double tol)
{
  const double dx = x.x - u.x;
  const double dy = x.y - u.y;
  return std::fabs(dx) <= tol && std::fabs(dy) <= tol && dx * dx + dy * dy < tol * tol;
}

// Assigning the result replaces the whole target vertex, including its status and leg, and not
// just the coordinates.
Vertex freshVertex(double x, double y) { return Vertex(x, y); }

// Tests the distance of v from each edge and lets its projection overrun either end by tol. The
// edge from the last entry back to the first is included; in a closed ring it has no length and is
// skipped.
template <class R>
bool onBoundary(const Vertex& v, const R& ring, double tol)
{
  if (ring.empty())
    return false;
  auto edge = [&](const Vertex& p, const Vertex& q) {
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN length is skipped along with a zero one, before the
    // divisions below.
    if (!(len > 0.0))
      return false;
    const double ux = dx / len;
    const double uy = dy / len;
    const double wx = v.x - p.x;
    const double wy = v.y - p.y;
    const double along = wx * ux + wy * uy;
    return std::fabs(cross(wx, wy, ux, uy)) < tol && -tol < along && along < len + tol;
  };
  for (auto it = ring.begin(); it != ring.end(); ++it)
  {
    auto nx = std::next(it);
    const Vertex& p = entryOf(*it);
    const Vertex& q = nx == ring.end() ? entryOf(*ring.begin()) : entryOf(*nx);
    if (edge(p, q))
      return true;
  }
  return false;
}

// Counts the edges lying to the right of v; an odd count means inside. No closing edge is added,
// so the ring must repeat its first point at the end.
template <class R>
bool inside(const Vertex& v, const R& ring)
{
  if (ring.size() <= 2)
    return false;
  int count = 0;
  for (auto it = ring.begin(); std::next(it) != ring.end(); ++it)
  {
    const Vertex& p = entryOf(*it);
    const Vertex& q = entryOf(*std::next(it));
    const double rhs = (v.y - q.y) * p.x + (p.y - v.y) * q.x;
    // The lower end is excluded and the upper one included, so a ring vertex at the height of v is
    // not counted twice where the border passes through it, and horizontal edges drop out.
    if (p.y < v.y && v.y <= q.y)
    {
      // Compares v.x with the edge's x at that height without dividing. For the edge (4,0)-(4,2)
      // and v (1,1) this is -2 > -8, so the edge is to the right. The other branch has a positive
      // factor, hence the reversed comparison.
      if (v.x * (p.y - q.y) > rhs)
        ++count;
    }
    else if (q.y < v.y && v.y <= p.y)
    {
      if (v.x * (p.y - q.y) < rhs)
        ++count;
    }
  }
  return count % 2 == 1;
}

// Splits a-b at every crossing with the ring and tests the pieces' midpoints.
template <class R>
bool leaves(const Vertex& a, const Vertex& b, const R& ring, double tol,
            bool (*point)(const Vertex*, const Vertex*, const Vertex*, const Vertex*, Vertex*))
{
  // Between two crossings a segment stays on one side of the border, so one midpoint for each
  // piece is enough. If a notch is crossed at 2 and 3 on a segment from 0 to 5, the pieces are
  // 0-2, 2-3 and 3-5, and the midpoint 2.5 lies outside.
  std::list<Vertex> pieces{a, b};
  for (auto it = ring.begin(); it != ring.end(); ++it)
  {
    auto nx = std::next(it);
    const Vertex& p = entryOf(*it);
    const Vertex& q = nx == ring.end() ? entryOf(*ring.begin()) : entryOf(*nx);
    for (auto u = pieces.begin(); std::next(u) != pieces.end();)
    {
      auto w = std::next(u);
      Vertex x;
      // Crossings next to an end of the piece are ignored, since they would create pieces too
      // short for a meaningful midpoint.
      if (point(&*u, &*w, &p, &q, &x) && !nearTo(x, *u, tol) && !nearTo(x, *w, tol))
      {
        pieces.insert(w, x);
        // The part behind the new point need not be tested against the same edge, because two
        // straight lines cross at most once.
        u = w;
      }
      else
        u = w;
    }
  }
  for (auto u = pieces.begin(); std::next(u) != pieces.end(); ++u)
  {
    auto w = std::next(u);
    const Vertex m((u->x + w->x) / 2.0, (u->y + w->y) / 2.0);
    // A midpoint on the border counts as not leaving, so a segment may run along an edge.
    if (!onBoundary(m, ring, tol) && !inside(m, ring))
      return true;
  }
  if (pieces.size() == 1)
  {
    const Vertex& m = pieces.front();
    return !onBoundary(m, ring, tol) && !inside(m, ring);
  }
  return false;
}

using Edges = std::vector<const Vertex*>;

// Meeting pairs of non-adjacent edges (identity decides adjacency).
int meetingPairs(const Edges& e, bool stopAtFirst)
{
  // Compares each edge with the later ones, so the cost grows with the square of the length. With
  // stopAtFirst the result is 0 or 1 and serves as a yes or no.
  int count = 0;
  const std::size_t n = e.size();
  for (std::size_t k = 0; k + 1 < n; ++k)
    for (std::size_t j = k + 2; j + 1 < n; ++j)
    {
      // Edges that share an end would be reported as meeting there. The closing edge is recognised
      // as a neighbour of the first one just because both hold the same pointer, so equal
      // coordinates in separate vertices are not enough.
      if (e[k] == e[j] || e[k] == e[j + 1] || e[k + 1] == e[j] || e[k + 1] == e[j + 1])
        continue;
      if (MinTrackManagerIntersect(e[k], e[k + 1], e[j], e[j + 1]))
      {
        ++count;
        if (stopAtFirst)
          return count;
      }
    }
  return count;
}

// Builds the chain that remains when the ring goes straight from a to b: for v0 v1 v2 v3 v4 v0
// with a at v1 and b at v3 it is v0 v1 v3 v4 v0. The position b must not precede a, or the walk
// would come to a again without end.
Edges shortcut(MinTrackManager::Ring& ring, MinTrackManager::RingPos a, MinTrackManager::RingPos b)
{
  Edges e;
  for (auto it = ring.begin(); it != ring.end(); ++it)
  {
    e.push_back(*it);
    if (it == a)
    {
      it = b;
      e.push_back(*it);
    }
  }
  return e;
}

}  // namespace

// Strict, so collinear vectors give false.
bool crossPositive(const QRNReal2D& a, const QRNReal2D& b) { return a.x * b.y - a.y * b.x > 0.0; }

// Solves for the parameters t on a-b and s on c-d; both ends are included, so touching counts as
// meeting. For (0,0)-(4,0) and (2,-1)-(2,1) den is -8 and t and s are both 0.5.
bool MinTrackManagerIntersect(const Vertex* a, const Vertex* b, const Vertex* c, const Vertex* d)
{
  const double d1x = b->x - a->x, d1y = b->y - a->y;
  const double ex = c->x - d->x, ey = c->y - d->y;
  const double fx = c->x - a->x, fy = c->y - a->y;
  const double den = d1x * ey - d1y * ex;
  // The limit is scaled by both lengths, so it bounds the sine of the angle and not a size. Nearly
  // parallel edges do not meet, even if they overlap. A zero-length edge gets past this line, but
  // the 0/0 that follows gives NaN and the range tests fail.
  if (1e-8 * std::sqrt(d1x * d1x + d1y * d1y) * std::sqrt(ex * ex + ey * ey) > std::fabs(den))
    return false;
  const double t = (ey * fx - ex * fy) / den;
  const double s = (d1x * fy - d1y * fx) / den;
  return t >= 0.0 && t <= 1.0 && s >= 0.0 && s <= 1.0;
}

bool MinTrackManager::Intersect(const Vertex* a, const Vertex* b, const Vertex* c, const Vertex* d)
{
  return MinTrackManagerIntersect(a, b, c, d);
}

// Intersects the two carrier lines and accepts the point if it overruns neither segment by more
// than the tolerance. Unless the lines are exactly parallel, out is written even when the result
// is false.
bool MinTrackManager::IntersectPoint(const Vertex* a, const Vertex* b, const Vertex* c, const Vertex* d,
                                     Vertex* out)
{
  const double d1x = b->x - a->x, d1y = b->y - a->y;
  const double ex = c->x - d->x, ey = c->y - d->y;
  const double fx = c->x - a->x, fy = c->y - a->y;
  const double den = d1x * ey - d1y * ex;
  if (den == 0.0)
    return false;
  const double s = (d1x * fy - d1y * fx) / den;
  const Vertex p = freshVertex(c->x + s * (d->x - c->x), c->y + s * (d->y - c->y));
  *out = p;
  const double tol = tolerance;
  auto dist = [](const Vertex& u, const Vertex* v) { return std::hypot(u.x - v->x, u.y - v->y); };
  const double lab = std::hypot(b->x - a->x, b->y - a->y);
  const double lcd = std::hypot(d->x - c->x, d->y - c->y);
  // The point lies on both lines, so its distances to the ends tell how far it overruns: 0.5 past
  // b on a segment of length 4 it is 4.5 away from a, which exceeds 4 + tol for a small tol.
  return dist(p, a) <= lab + tol && dist(p, b) <= lab + tol && dist(p, c) <= lcd + tol && dist(p, d) <= lcd + tol;
}

// True means that some part of a-b runs outside the corridor. Touching the border or running along
// it does not count.
bool MinTrackManager::IntersectBoundary(const Vertex* a, const Vertex* b, double tol) const
{
  return leaves(*a, *b, boundary, tol, &MinTrackManager::IntersectPoint);
}

bool MinTrackManager::IntersectBoundary(const Vertex* a, const Vertex* b, Ring& ring, double tol) const
{
  return leaves(*a, *b, ring, tol, &MinTrackManager::IntersectPoint);
}

bool MinTrackManager::CheckIfOnBoundary(const Vertex* v, double tol, const std::list<Vertex>& ring)
{
  return onBoundary(*v, ring, tol);
}

bool MinTrackManager::CheckIfOnBoundary(const Vertex* v, const Ring& ring, double tol)
{
  return onBoundary(*v, ring, tol);
}

bool MinTrackManager::CheckIfInside(const Vertex* v, const std::list<Vertex>& ring) { return inside(*v, ring); }

bool MinTrackManager::CheckIfInside(const Vertex* v, const Ring& ring) { return inside(*v, ring); }

bool MinTrackManager::IsAutoIntersecting(std::list<Vertex>& ring)
{
  // Five entries make a closed quadrilateral, the smallest ring that has edges without a common
  // end.
  if (ring.size() < 5)
    return false;
  Edges e;
  for (auto it = ring.begin(); std::next(it) != ring.end(); ++it)
    e.push_back(&*it);
  // The address of the first node closes the chain, not that of the repeated last node, so that
  // meetingPairs sees the last edge as a neighbour of the first.
  e.push_back(&ring.front());
  return meetingPairs(e, true) > 0;
}

bool MinTrackManager::IsAutoIntersecting(Ring& ring)
{
  if (ring.size() < 5)
    return false;
  const Edges e(ring.begin(), ring.end());
  return meetingPairs(e, true) > 0;
}

// Asks whether the ring would still cross itself after a cut straight from a to b. If b precedes a
// the answer is true, which rules the pair out and also protects shortcut from its endless walk.
bool MinTrackManager::IsAutoIntersecting(Ring& ring, RingPos a, RingPos b)
{
  const int s = IteratorDifference(a, b, ring);
  if (s < 0)
    return true;
  if (static_cast<int>(ring.size()) - s < 5)
    return false;
  return meetingPairs(shortcut(ring, a, b), true) > 0;
}

// Compares the full number of crossings after and before the cut, so it can accept a cut that
// removes some crossings but not all. Here b before a gives false, and a short remainder is
// accepted without counting.
bool MinTrackManager::HasLessIntersections(Ring& ring, RingPos a, RingPos b)
{
  const int s = IteratorDifference(a, b, ring);
  if (s < 0)
    return false;
  if (static_cast<int>(ring.size()) - s < 5)
    return true;
  const Edges all(ring.begin(), ring.end());
  return meetingPairs(shortcut(ring, a, b), false) < meetingPairs(all, false);
}

// Unlike IntersectBoundary this reports touching as well. Edges that end at a or b are skipped by
// pointer, since they would meet the segment at its own end.
bool MinTrackManager::IntersectBoundaryInAnyWay(const Vertex* a, const Vertex* b, Ring& ring)
{
  for (auto it = ring.begin(); it != ring.end() && std::next(it) != ring.end(); ++it)
  {
    const Vertex* p = *it;
    const Vertex* q = *std::next(it);
    if (p == a || p == b || q == a || q == b)
      continue;
    if (Intersect(a, b, p, q))
      return true;
  }
  return false;
}

// Tests the segment a-b against the chain left by the cut, without the edges next to a and b. As
// for shortcut, b must not come before a.
bool MinTrackManager::IntersectPrevBoundary(RingPos& a, RingPos& b, Ring& ring)
{
  const Vertex* va = *a;
  const Vertex* vb = *b;
  const Edges e = shortcut(ring, a, b);
  for (std::size_t i = 0; i + 1 < e.size(); ++i)
  {
    if (e[i] == va || e[i] == vb || e[i + 1] == va || e[i + 1] == vb)
      continue;
    if (Intersect(va, vb, e[i], e[i + 1]))
      return true;
  }
  return false;
}

// Tells whether the segment a-b starts into the interior at both of its ends; crossings further
// along are not examined. Neighbouring or equal positions pass at once. Otherwise both need a
// predecessor and a successor, so neither may be the first or last entry of the list.
bool MinTrackManager::IsLocallyInside(RingPos a, RingPos b)
{
  if (a == b || std::next(a) == b || std::prev(a) == b)
    return true;
  auto test = [](const Vertex& A, const Vertex& P, const Vertex& N, const Vertex& B) {
    const QRNReal2D ap(A.x - P.x, A.y - P.y);
    const QRNReal2D np(N.x - P.x, N.y - P.y);
    const QRNReal2D bp(B.x - P.x, B.y - P.y);
    const QRNReal2D na(N.x - A.x, N.y - A.y);
    const QRNReal2D ba(B.x - A.x, B.y - A.y);
    // A left turn at A is a convex corner on a ring with its interior on the left, and B must then
    // be left of both edges. At a reflex corner one of them is enough. For P (0,0), A (4,0), N
    // (4,4) and B (1,1) the products are 16, 4 and 12, so B is inside.
    if (crossPositive(ap, np))
      return crossPositive(ap, bp) && crossPositive(na, ba);
    return crossPositive(ap, bp) || crossPositive(na, ba);
  };
  return test(**a, **std::prev(a), **std::next(a), **b) && test(**b, **std::prev(b), **std::next(b), **a);
}

// Prolongs the ray from-to beyond its end to the nearest border point and returns that in out. If
// there is none, or the prolongation does not run inside, out is the end vertex itself. False is
// returned just when both ends nearly coincide and give no direction.
bool MinTrackManager::IntersectLineWithBoundary(const Vertex& from, const Vertex& to, Vertex& out, Ring& ring,
                                                int leg) const
{
  const double tol = tolerance;
  // In single-leg mode a vertex marked -1 already ends a ray, so it is not prolonged again.
  if (legCount == 1 && to.status == -1)
  {
    out = to;
    return true;
  }
  if (std::hypot(from.x - to.x, from.y - to.y) < tol)
    return false;
  const LineEuclidean2D line(PointEuclidean2D(from.x, from.y), PointEuclidean2D(to.x, to.y));
  const QRNReal2D u = line.direction();
  const double uTo = (to.x - from.x) * u.x + (to.y - from.y) * u.y;
  double best = std::numeric_limits<double>::infinity();
  bool found = false;
  Vertex cand;
  for (auto it = ring.begin(); it != ring.end() && std::next(it) != ring.end(); ++it)
  {
    const Vertex& p = **it;
    const Vertex& q = **std::next(it);
    if (nearTo(p, q, tol))
      continue;
    const SegmentEuclidean2D seg(PointEuclidean2D(p.x, p.y), PointEuclidean2D(q.x, q.y));
    // An edge along the ray has no single crossing point; the edges next to it supply the
    // candidates.
    if (seg.isLyingOn(line))
      continue;
    const std::vector<PointEuclidean2D> xs = seg.intersectLine(line);
    if (xs.empty())
      continue;
    const double w = (xs.front().x() - from.x) * u.x + (xs.front().y() - from.y) * u.y;
    // The margin keeps the edges that meet at the end vertex from being taken as the next hit.
    if (w >= uTo + 2.0 * tol && w < best)
    {
      best = w;
      cand = Vertex(xs.front().x(), xs.front().y());
      found = true;
    }
  }
  if (!found)
  {
    out = to;
    return true;
  }
  // The nearest crossing counts only if the way to it is open. A midpoint outside or on the border
  // shows that the ray leaves the corridor at the vertex or follows an edge.
  const Vertex m((to.x + cand.x) / 2.0, (to.y + cand.y) / 2.0);
  if (!CheckIfInside(&m, ring) || CheckIfOnBoundary(&m, ring, tol))
  {
    out = to;
    return true;
  }
  out.x = cand.x;
  out.y = cand.y;
  // MakeTempBoundary ends a pocket at status -1 with a matching leg, so both must be set. Fields
  // of out that are not assigned here keep the caller's values.
  out.status = -1;
  out.leg = leg == -1 ? from.leg : leg;
  return true;
}

// Returns the first edge in ring order that the ray hits and that is visible from the origin,
// relying on the visibility test and not on comparing distances. On failure out is a copy of the
// origin.
bool MinTrackManager::ThrowLine(const Vertex& origin, const Vertex& direction, Vertex& out, Ring& ring,
                                int leg) const
{
  const double tol = tolerance;
  const double len = std::hypot(direction.x, direction.y);
  // A zero direction stays zero, which makes den 0 for every edge and leads to the failure result
  // without a division by zero.
  const double ux = len > 1e-16 ? direction.x / len : 0.0;
  const double uy = len > 1e-16 ? direction.y / len : 0.0;
  for (auto it = ring.begin(); it != ring.end() && std::next(it) != ring.end(); ++it)
  {
    const Vertex& p = **it;
    const Vertex& q = **std::next(it);
    const double den = ux * (p.y - q.y) - uy * (p.x - q.x);
    if (std::fabs(den) < 1e-10)
      continue;
    // w is the position along the edge from p to q. Origin (0,0), direction (0,-1) and the edge
    // (-1,-2)-(3,-2) give den -4 and w 0.25, so the hit is (0,-2).
    const double w = (ux * (p.y - origin.y) - uy * (p.x - origin.x)) / den;
    if (!(w >= 0.0 && w <= 1.0))
      continue;
    out = freshVertex(p.x + w * (q.x - p.x), p.y + w * (q.y - p.y));
    // The crossing was computed for the whole line, so hits behind the origin or right at it must
    // be dropped.
    if (!((out.x - origin.x) * ux + (out.y - origin.y) * uy > tol))
      continue;
    if (!IntersectBoundary(&origin, &out, ring, tol))
    {
      out.status = -1;
      out.leg = leg == -1 ? origin.leg : leg;
      return true;
    }
  }
  out = origin;
  return false;
}

// Works like the pointer-ring form but on boundary. The mark -1 is respected whatever legCount is,
// and the leg of the hit is not set.
bool MinTrackManager::IntersectLineWithBoundary(const Vertex& from, const Vertex& to, Vertex& hit) const
{
  const double tol = tolerance;
  if (to.status == -1)
  {
    hit = to;
    return true;
  }
  if (std::hypot(from.x - to.x, from.y - to.y) < tol)
    return false;
  const LineEuclidean2D line(PointEuclidean2D(from.x, from.y), PointEuclidean2D(to.x, to.y));
  const QRNReal2D u = line.direction();
  const double s0 = (to.x - from.x) * u.x + (to.y - from.y) * u.y;
  double best = std::numeric_limits<double>::infinity();
  bool found = false;
  Vertex cand;
  for (auto it = boundary.begin(); it != boundary.end() && std::next(it) != boundary.end(); ++it)
  {
    const Vertex& p = *it;
    const Vertex& q = *std::next(it);
    if (nearTo(p, q, tol))
      continue;
    const SegmentEuclidean2D seg(PointEuclidean2D(p.x, p.y), PointEuclidean2D(q.x, q.y));
    if (seg.isLyingOn(line))
      continue;
    const std::vector<PointEuclidean2D> xs = seg.intersectLine(line);
    if (xs.empty())
      continue;
    const double o = (xs.front().x() - from.x) * u.x + (xs.front().y() - from.y) * u.y;
    if (s0 + tol <= o && o < best)
    {
      best = o;
      cand = Vertex(xs.front().x(), xs.front().y());
      found = true;
    }
  }
  if (found)
  {
    const Vertex m((to.x + cand.x) / 2.0, (to.y + cand.y) / 2.0);
    if (CheckIfInside(&m, boundary) && !CheckIfOnBoundary(&m, tol, boundary))
    {
      hit.x = cand.x;
      hit.y = cand.y;
      hit.status = -1;
      return true;
    }
  }
  hit = to;
  return true;
}

bool MinTrackManager::ThrowLine(const Vertex& from, const Vertex& direction, Vertex& hit) const
{
  const double len = std::hypot(direction.x, direction.y);
  const double ux = len > 1e-16 ? direction.x / len : 0.0;
  const double uy = len > 1e-16 ? direction.y / len : 0.0;
  for (auto it = boundary.begin(); it != boundary.end() && std::next(it) != boundary.end(); ++it)
  {
    const Vertex& p = *it;
    const Vertex& q = *std::next(it);
    const double den = ux * (p.y - q.y) - uy * (p.x - q.x);
    if (std::fabs(den) < 1e-10)
      continue;
    const double v = (ux * (p.y - from.y) - uy * (p.x - from.x)) / den;
    if (!(v >= 0.0 && v <= 1.0))
      continue;
    hit = freshVertex(p.x + v * (q.x - p.x), p.y + v * (q.y - p.y));
    // A hit needs just a positive distance here, where the pointer-ring form asks for more than
    // the tolerance.
    if ((hit.x - from.x) * ux + (hit.y - from.y) * uy > 0.0 && !IntersectBoundary(&from, &hit, tolerance))
    {
      hit.status = -1;
      return true;
    }
  }
  hit = from;
  return false;
}

// Returns the nearest border point; of equally near edges the first one wins. Without any ring the
// point comes back unchanged.
QRNReal2D MinTrackManager::ProjectOnBoundary(const QRNReal2D& p) const
{
  const std::list<Vertex>* ring = &boundary;
  // A manager built from several waypoints keeps no ring of its own, but its sub-managers were
  // built from the same corridor, so the first one's ring serves.
  if (boundary.empty() && !subManagers.empty())
    ring = &subManagers.front()->boundary;
  QRNReal2D result = p;
  double best = std::numeric_limits<double>::infinity();
  for (auto it = ring->begin(); it != ring->end(); ++it)
  {
    auto nx = std::next(it);
    const Vertex& q = *it;
    const Vertex& r = nx == ring->end() ? ring->front() : *nx;
    QRNReal2D f;
    const double d = distancePointToSegment(p, q.coord(), r.coord(), &f);
    if (d < best)
    {
      best = d;
      result = f;
    }
  }
  return result;
}

// Carries a changed D of v down to all its descendants. Vertices do not list their children, so
// each visited vertex costs one scan of both lists.
void MinTrackManager::RefreshChildren(Vertex* v)
{
  // Depth first with an explicit stack: a deep parent chain cannot overflow it.
  std::vector<Vertex*> todo{v};
  std::vector<Vertex*> order;
  auto children = [&](Vertex* parent, std::vector<Vertex*>& into) {
    for (Vertex& w : boundary)
      if (w.parent == parent)
        into.push_back(&w);
    for (Vertex& w : extraVertices)
      if (w.parent == parent)
        into.push_back(&w);
  };
  while (!todo.empty())
  {
    Vertex* p = todo.back();
    todo.pop_back();
    std::vector<Vertex*> kids;
    children(p, kids);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    {
      Vertex* w = *it;
      // The parent was updated before it went on the stack, so its D is already final for this
      // step. The value is written even if w was seen before; just the descent is not repeated.
      w->D(std::hypot(w->x - p->x, w->y - p->y) + p->D());
      w->depth = p->depth + 1;
      if (std::find(order.begin(), order.end(), w) != order.end())
        continue;  // a parent cycle must not spin
      order.push_back(w);
      todo.push_back(w);
    }
  }
}

// Wipes the marks of earlier walks. Pockets are opened just at vertices with status 0, so leftover
// marks would suppress them.
void MinTrackManager::ResetStatus(Ring& ring)
{
  for (Vertex* v : ring)
  {
    v->status = 0;
    v->leg = -1;
  }
}

bool MinTrackManager::IteratorMin(RingPos a, RingPos b, Ring& ring) { return IteratorDifference(a, b, ring) >= 0; }

// Counts the steps forward from a to b without wrapping, and gives -1 if b lies before a.
// Positions are compared, not vertices: the first and last entries of a closed ring may hold the
// same pointer and still differ here.
int MinTrackManager::IteratorDifference(RingPos a, RingPos b, Ring& ring)
{
  int steps = 0;
  for (auto it = a; it != ring.end(); ++it, ++steps)
    if (it == b)
      return steps;
  return -1;
}

// True if the stretch a to b lies within a0 to b0. Equal ends are allowed, so a pair also passes
// against itself.
bool MinTrackManager::IsBetterPair(RingPos a, RingPos b, RingPos a0, RingPos b0, Ring& ring)
{
  return IteratorMin(a0, a, ring) && IteratorMin(b, b0, ring);
}

// Puts v into the nearest edge that is closer than the tolerance; of equally near edges the first
// wins. If there is none, the ring stays as it was and its end is returned.
MinTrackManager::RingPos MinTrackManager::insertVertexInBoundary(Ring& ring, Vertex* v) const
{
  const double tol = tolerance;
  double best = tol;
  RingPos pos = ring.end();
  for (auto it = ring.begin(); it != ring.end(); ++it)
  {
    auto nx = std::next(it) == ring.end() ? ring.begin() : std::next(it);
    const Vertex& p = **it;
    const Vertex& q = **nx;
    const double len = std::hypot(q.x - p.x, q.y - p.y);
    if (!(len > 0.0))
      continue;
    const double ux = (q.x - p.x) / len;
    const double uy = (q.y - p.y) / len;
    const double wx = v->x - p.x;
    const double wy = v->y - p.y;
    const double dist = std::fabs(cross(ux, uy, wx, wy));
    const double along = ux * wx + uy * wy;
    if (dist < best && -tol <= along && along <= len + tol)
    {
      best = dist;
      pos = nx;
    }
  }
  if (pos == ring.end())
    return ring.end();
  // An edge closing on the first entry inserts before the closing entry.
  if (pos == ring.begin())
    pos = std::prev(ring.end());
  return ring.insert(pos, v);
}

// Collects the pocket that starts at entry and closes it with the same vertex at both ends. Status
// 1 walks forward, status 2 backward, up to a vertex marked -1 whose leg fits; -1 as leg accepts
// any. With p as entry and h marked, p q r h gives p, q, r, h, p. Any other status leaves the
// pocket empty.
void MinTrackManager::MakeTempBoundary(RingPos entry, Ring& pocket, Ring& ring, int leg) const
{
  pocket.clear();
  Vertex* u = *entry;
  auto matches = [leg](const Vertex* v) { return v->status == -1 && (leg == -1 || v->leg == leg); };
  // A walk longer than the ring came round without an end: no pocket.
  const std::size_t guard = 2 * ring.size() + 2;
  if (u->status == 1)
  {
    pocket.push_back(u);
    auto it = entry;
    for (std::size_t step = 0; step < guard; ++step)
    {
      ++it;
      if (it == ring.end())
      {
        // A single-leg ring is not walked round its end. The pocket stays without its closing
        // vertex, which callers detect by comparing its first and last entries.
        if (legCount == 1)
          return;
        // The first entry repeats the vertex just passed at the end, so the walk resumes at the
        // second one.
        it = std::next(ring.begin());
        if (it == ring.end())
          break;
      }
      if (it == entry)
        break;
      pocket.push_back(*it);
      if (matches(*it))
      {
        pocket.push_back(u);
        return;
      }
    }
    // No end mark was found; the empty pocket tells the caller that there is nothing to fan.
    pocket.clear();
  }
  else if (u->status == 2)
  {
    // Adding at the front keeps the ring's orientation although the walk goes backward: from r in
    // h p q r the result is r, h, p, q, r.
    pocket.push_front(u);
    auto it = entry;
    for (std::size_t step = 0; step < guard; ++step)
    {
      if (it == ring.begin())
      {
        if (legCount == 1)
          return;
        // This is the closing entry, the same vertex as the first; the decrement below steps past
        // it, so it is not added twice.
        it = std::prev(ring.end());
        if (it == ring.begin())
          break;
      }
      --it;
      if (it == entry)
        break;
      pocket.push_front(*it);
      if (matches(*it))
      {
        pocket.push_front(u);
        return;
      }
    }
    pocket.clear();
  }
}

}  // namespace ShapeKernel
}  // namespace QRN
