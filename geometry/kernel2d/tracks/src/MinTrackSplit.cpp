// Splitting of a self-intersecting ring along a chord, the cut-off chain closed
// through the shortest-path tree.
#include <ShapeKernel/MinTrackManager.h>

#include <algorithm>
#include <iterator>

namespace QRN {
namespace ShapeKernel {

namespace {

// Compares addresses, not coordinates: two vertices at the same place still count as distinct.
bool distinct(const Vertex* a, const Vertex* b, const Vertex* c, const Vertex* d)
{
  return a != b && a != c && a != d && b != c && b != d && c != d;
}

}  // namespace

// Decides whether the chain from a to b may be cut off along the chord AB, judging by how it
// crosses the chord and itself. Chains of fewer than five steps pass untested.
bool MinTrackManager::IsGood(Ring& ring, RingPos a, RingPos b) const
{
  const int s = IteratorDifference(a, b, ring);
  if (s < 0)
    return false;
  if (s < 5)
    return true;
  std::vector<Vertex*> c;
  for (auto it = a;; ++it)
  {
    c.push_back(*it);
    if (it == b)
      break;
  }
  const Vertex* A = c.front();
  const Vertex* B = c.back();
  auto proper = [](const Vertex* p, const Vertex* q, const Vertex* r, const Vertex* t) {
    return distinct(p, q, r, t) && Intersect(p, q, r, t);
  };

  std::vector<Vertex> hits;
  Vertex t1;
  // The chain edges touching A and B are left out, since they meet the chord at its ends anyway.
  // For s = 6 the edges 1-2 to 4-5 are tested.
  for (int k = 1; k + 1 <= s - 1; ++k)
  {
    Vertex x;
    if (IntersectPoint(A, B, c[k], c[k + 1], &x))
    {
      if (hits.empty())
        t1 = Vertex(c[k + 1]->x - c[k]->x, c[k + 1]->y - c[k]->y);
      hits.push_back(x);
    }
  }
  const Vertex ab(B->x - A->x, B->y - A->y);
  // With several crossings, their order along the chord must agree with the turn at the first one.
  // For dF = 5 and dL = 2 the chord passes only if ccw is true; equal distances pass either way.
  if (hits.size() >= 2)
  {
    const double dF = std::hypot(hits.front().x - A->x, hits.front().y - A->y);
    const double dL = std::hypot(hits.back().x - A->x, hits.back().y - A->y);
    const bool ccw = ab % t1;
    if (dL < dF && !ccw)
      return false;
    if (dL > dF && ccw)
      return false;
  }

  // Edges of the cut-off ring: chain edges (k, k + 1), then the chord (s, 0).
  auto edgeEnd = [&](int k) { return k + 1 <= s ? c[k + 1] : c[0]; };
  bool found = false;
  Vertex t2;
  const Vertex* w = nullptr;
  // Looks from A for the first edge that crosses a later, non-adjacent one, skipping edges that
  // cross the chord. Its direction and the end of the edge it hits are kept for the scan from B.
  for (int m = 0; m <= s - 3 && !found; ++m)
  {
    if (proper(c[m], c[m + 1], A, B))
      continue;
    for (int k = m + 2; k <= s; ++k)
    {
      const Vertex* p = c[k];
      const Vertex* q = edgeEnd(k);
      if (proper(c[m], c[m + 1], p, q))
      {
        found = true;
        t2 = Vertex(c[m + 1]->x - c[m]->x, c[m + 1]->y - c[m]->y);
        w = q;
        break;
      }
    }
  }
  if (!found)
    return true;
  // The same search backwards from B. The first crossing found decides, and it rejects the chord
  // only if it starts at the vertex w and also turns the wrong way against t2.
  for (int n = s; n >= 3; --n)
  {
    if (proper(c[n], c[n - 1], A, B))
      continue;
    for (int k = n - 2; k >= 0; --k)
    {
      const Vertex* p = k >= 1 ? c[k] : c[0];
      const Vertex* q = k >= 1 ? c[k - 1] : c[s];
      if (proper(c[n], c[n - 1], p, q))
      {
        const Vertex back(c[n - 1]->x - c[n]->x, c[n - 1]->y - c[n]->y);
        return !(w == c[n] && back % t2);
      }
    }
  }
  return true;
}

// Looks for the innermost usable chord. Each accepted pair becomes the new p and q, and later
// candidates must lie within it by IteratorMin. The second pass runs only if the first finds
// nothing, with a different boundary test.
bool MinTrackManager::candidateScan(RingPos& p, RingPos& q, Ring& ring, bool withTrack, bool fewer) const
{
  const int n = static_cast<int>(ring.size());
  const RingPos e0 = ring.begin();
  const RingPos last = std::prev(ring.end());
  // The untouched start values, neighbours and equal positions cut nothing off, so they count as
  // no result.
  auto degenerate = [&]() { return (p == e0 && q == last) || std::next(p) == q || p == q; };
  for (int scan = 0; scan < 2; ++scan)
  {
    p = e0;
    q = last;
    // Below five vertices the loops are skipped, and p and q keep their start values, which reads
    // as degenerate.
    if (n >= 5)
    {
      const RingPos stopA = std::prev(ring.end(), 3);  // e(n-3)
      for (RingPos a = std::next(e0, withTrack ? 1 : 2); a != stopA && a != ring.end(); ++a)
        for (RingPos b = stopA; b != a; --b)
        {
          if (!IsLocallyInside(a, b))
            continue;
          if (!IteratorMin(p, a, ring) || !IteratorMin(b, q, ring))
            continue;
          if (scan == 0 ? IntersectBoundaryInAnyWay(*a, *b, ring) : IntersectPrevBoundary(a, b, ring))
            continue;
          if (!IsGood(ring, a, b))
            continue;
          if (fewer ? !HasLessIntersections(ring, a, b) : IsAutoIntersecting(ring, a, b))
            continue;
          p = a;
          q = b;
        }
    }
    if (!degenerate())
      return true;
  }
  return false;
}

bool MinTrackManager::FindFirstAndLastIntersection(RingPos& p, RingPos& q, Ring& ring, bool withTrack)
{
  // Finding the same chord as last time would repeat that cut, so it is treated like no result and
  // the weaker criterion is tried.
  if (!candidateScan(p, q, ring, withTrack, false) || (*p == lastCutFirst && *q == lastCutSecond))
    return FindLessIntersections(p, q, ring, withTrack);
  lastCutFirst = *p;
  lastCutSecond = *q;
  lastCutReducesIntersections = false;
  return true;
}

bool MinTrackManager::FindLessIntersections(RingPos& p, RingPos& q, Ring& ring, bool withTrack)
{
  if (!candidateScan(p, q, ring, withTrack, true) || (*p == lastCutFirst && *q == lastCutSecond))
    return false;
  lastCutFirst = *p;
  lastCutSecond = *q;
  lastCutReducesIntersections = true;
  return true;
}

// Moves the chain a..b into cutOff, leaves the chord in ring, rebuilds the pieces and closes
// cutOff through the parents. Both rings may already be changed when a later step returns false.
bool MinTrackManager::SplitBoundary(Ring& ring, Ring& cutOff, bool withTrack)
{
  if (ring.size() < 5)
    return false;
  // Only the memory of the last cut would stop repeated splitting: cap it.
  const std::size_t cap = std::max(boundary.size(), ring.size());
  if (static_cast<std::size_t>(++m_splits) > cap)
    return false;
  RingPos a, b;
  if (!FindFirstAndLastIntersection(a, b, ring, withTrack))
    return false;
  if (IteratorMin(std::next(b), a, ring))
    return false;
  for (auto it = a;; ++it)
  {
    cutOff.push_back(*it);
    if (it == b)
      break;
  }
  if (IteratorMin(b, std::next(a), ring))
    return false;
  // Both chord ends stay in the ring. With a = e2 and b = e5, only e3 and e4 go. The iterators a
  // and b are used again below, so they must survive this erase.
  ring.erase(std::next(a), b);

  // Set before the pieces are built to tell the two kinds of cut apart, and raised to true once
  // building succeeds.
  wasSplit = lastCutReducesIntersections;
  if (withTrack ? PartitionCorridor(ring) < 0 : !MakeTriangles(ring, -1))
    return false;
  wasSplit = true;

  Vertex* vb = *b;
  Vertex* c = vb;
  Vertex* p = *a;
  // A parent cycle must not spin: no walk is longer than all owned vertices.
  const std::size_t guard = boundary.size() + extraVertices.size() + 2;
  std::size_t steps = 0;
  // Searches for a common ancestor of both ends. Whenever the walk up from b reaches a root
  // without meeting p, p moves up one parent, joins the front of cutOff, and the walk restarts at
  // b.
  while (c != p && ++steps < guard * guard)
  {
    if (c->parent)
      c = c->parent;
    else if (!p->parent)
      break;
    else
    {
      p = p->parent;
      cutOff.push_front(p);
      c = vb;
    }
  }
  // Appends the ancestors of b up to the meeting point. If a has parent r, and b has parent s
  // under r, cutOff becomes r, a, ..., b, s, r and is already closed.
  Vertex* cur = vb;
  for (std::size_t k = 0; cur != c && cur->parent && k < guard; ++k)
  {
    cur = cur->parent;
    cutOff.push_back(cur);
  }
  // Without a common ancestor the ends differ, so the front vertex is repeated to close the ring,
  // and the flag records that.
  if (cutOff.front() != cutOff.back())
  {
    cutOff.push_back(cutOff.front());
    partitionAfterSplit = true;
  }
  else
    partitionAfterSplit = false;
  return true;
}

}  // namespace ShapeKernel
}  // namespace QRN
