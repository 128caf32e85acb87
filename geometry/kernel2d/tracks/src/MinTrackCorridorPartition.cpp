// The partition of a pointer ring against a chain of legs (the closing chain of
// the ring) or against a segment between two waypoints.
#include <ShapeKernel/MinTrackManager.h>

#include "VertexMath.h"

#include <ShapeKernel/Settings.h>

#include <cmath>
#include <iterator>
#include <map>

namespace QRN {
namespace ShapeKernel {

namespace {

using namespace trackmath;


}  // namespace

// Returns 0 on success and -1 on failure. Each vertex is labelled with its shortest visible
// perpendicular to a leg, and points where the visible region can change are inserted into a
// working copy. Edges seen squarely from a leg then become rectangles, and the rest is handed to
// MakeTriangles as pockets and fans. The stages must keep this order, because rectangles and
// pockets both rely on the inserted points and the labels.
int MinTrackManager::PartitionCorridor(Ring& ring)
{
  const double tol = tolerance;
  const int n = static_cast<int>(ring.size());
  if (n < 3)
    return 0;
  // A self-crossing ring is not partitioned here. It is split, and this call triangulates only the
  // cut-off piece; a failed split or triangulation gives -1.
  if (IsAutoIntersecting(ring))
  {
    Ring cutOff;
    if (SplitBoundary(ring, cutOff, true))
    {
      ResetStatus(cutOff);
      if (MakeTriangles(cutOff, -1))
        return 0;
    }
    return -1;
  }

  std::vector<Vertex*> entries(ring.begin(), ring.end());
  Vertex** saved = legPoints;
  const int savedSlots = m_legSlots;
  // A leg array that already exists outside waypoint mode means this call runs inside another
  // partition. The outer array is then kept in saved and put back by finish, so every return after
  // the allocation has to go through finish.
  const bool nested = !waypointMode && saved != nullptr;
  Vertex* farNeighbour = nullptr;
  if (!waypointMode)
  {
    if (legCount < 1 || legCount + 1 > n)
      return -1;
    legPoints = new Vertex*[legCount + 1];
    if (!nested)
      delete[] saved;
    m_legSlots = legCount + 1;
    for (int i = 0; i <= legCount; ++i)
    {
      // The legs run against the ring order, starting at its last entry. With n = 6 and legCount =
      // 2 the leg points are entries 5, 4 and 3. They lie on the track, so their distance is 0.
      legPoints[i] = entries[n - 1 - i];
      legPoints[i]->D(0.0);
    }
    if (!nested)
    {
      // A joint carries the number of the leg that ends at it. A nested call numbers its own chain
      // from zero, so it leaves the outer leg labels alone.
      entries[0]->leg = 0;
      legPoints[0]->leg = 0;
      for (int i = 1; i <= legCount; ++i)
        legPoints[i]->leg = i - 1;
    }
    // This is the ring neighbour just beyond the last leg point. When the chain uses the whole
    // ring, far is -1 and wraps to n - 2, stepping over the closing entry that repeats the first.
    int far = n - 2 - legCount;
    if (far < 0)
      far += n - 1;
    farNeighbour = entries[far];
    if (!boundary.empty())
    {
      start = boundary.front();
      end = *std::prev(boundary.end(), 2);
    }
  }
  else
  {
    legPoints[0]->depth = 0;
    legPoints[1]->depth = 0;
    legPoints[0]->D(0.0);
    legPoints[1]->D(0.0);
    start = *legPoints[0];
    end = *legPoints[1];
  }
  auto finish = [&](int result) {
    if (nested)
    {
      delete[] legPoints;
      legPoints = saved;
      m_legSlots = savedSlots;
    }
    return result;
  };

  std::vector<double> lengths(legCount);
  for (int j = 0; j < legCount; ++j)
    lengths[j] = dist(*legPoints[j], *legPoints[j + 1]);

  // The slack scales with both lengths, so it is an angle of about 1e-6 rather than a distance.
  // For a leg of length 10 and v at distance 5, v may fall 5e-6 behind s0 and still pass.
  auto firstTest = [&](const Vertex& v, int j) {
    const Vertex& s0 = *legPoints[j];
    const Vertex& s1 = *legPoints[j + 1];
    return dot(s1.x - s0.x, s1.y - s0.y, v.x - s0.x, v.y - s0.y) >= -1e-6 * lengths[j] * dist(v, s0);
  };
  auto secondTest = [&](const Vertex& v, int j) {
    const Vertex& s0 = *legPoints[j];
    const Vertex& s1 = *legPoints[j + 1];
    return dot(s0.x - s1.x, s0.y - s1.y, v.x - s1.x, v.y - s1.y) >= -1e-6 * lengths[j] * dist(v, s1);
  };
  auto within = [&](const Vertex& v, int j) { return firstTest(v, j) && secondTest(v, j); };
  // Negative means right of the leg. In the counter-clockwise ring (0,0), (4,0), (4,3), (0,3) with
  // one leg from (0,0) to (0,3), the vertex (4,0) gives -12, so the interior is the negative side.
  auto sideOf = [&](const Vertex& v, int j) {
    const Vertex& s0 = *legPoints[j];
    const Vertex& s1 = *legPoints[j + 1];
    return cross(s1.x - s0.x, s1.y - s0.y, v.x - s0.x, v.y - s0.y);
  };
  auto footOf = [&](const Vertex& v, int j) { return projectOnSegment(*legPoints[j], *legPoints[j + 1], v); };
  auto sees = [&](const Vertex& a, const Vertex& b) { return !IntersectBoundary(&a, &b, ring, tol); };
  // Results can be cached by vertex address and leg because sight is tested against ring, which
  // stays unchanged while points are added to work.
  std::map<std::pair<const Vertex*, int>, bool> footSeen;
  auto seenFromFoot = [&](const Vertex* v, int j) {
    auto key = std::make_pair(v, j);
    auto found = footSeen.find(key);
    if (found != footSeen.end())
      return found->second;
    const Vertex f = footOf(*v, j);
    const bool s = sees(f, *v);
    footSeen.emplace(key, s);
    return s;
  };
  // Accepts vertices whose nearest track point is the joint itself, beyond the ends of both
  // adjoining legs. With joint (0,0) and neighbours (-4,0) and (0,4), the vertex (1,-1) passes:
  // both dot products are -4. It reads legPoints[j - 1], so j must be at least 1.
  auto cornerTest = [&](const Vertex& v, int j) {
    const Vertex& s = *legPoints[j];
    const Vertex& s1 = *legPoints[j + 1];
    const Vertex& sp = *legPoints[j - 1];
    const double dv = dist(v, s);
    return dot(s1.x - s.x, s1.y - s.y, v.x - s.x, v.y - s.y) < 1e-6 * lengths[j] * dv &&
           dot(sp.x - s.x, sp.y - s.y, v.x - s.x, v.y - s.y) < 1e-6 * lengths[j - 1] * dv &&
           (cross(s.x - s1.x, s.y - s1.y, v.x - s.x, v.y - s.y) >= 0.0 ||
            cross(sp.x - s.x, sp.y - s.y, v.x - s.x, v.y - s.y) >= 0.0) &&
           sees(s, v);
  };

  // Only the list of pointers is copied, so labels written through work reach the shared vertices
  // while insertions stay out of ring.
  Ring work = ring;

  // Perpendicular labelling and the corners' extensions.
  for (int k = 0; k + 1 < n; ++k)
  {
    Vertex* v = entries[k];
    for (int j = 0; j < legCount; ++j)
    {
      // A waypoint leg has corridor on both sides, so the side test applies only when the leg is
      // part of the ring.
      if (within(*v, j) && (waypointMode || sideOf(*v, j) < 0.0))
      {
        Vertex p = footOf(*v, j);
        p.D(0.0);
        if (!nested)
          p.leg = j;
        if (sees(p, *v))
        {
          const double d = dist(*v, p);
          if (d < v->D())
          {
            // The foot is stored in a list so that the parent pointer stays valid as more feet are
            // added.
            extraVertices.push_front(p);
            v->parent = &extraVertices.front();
            v->D(d);
            v->depth = 1;
            if (!nested)
              v->leg = j;
          }
          Vertex x;
          // The perpendicular is carried on past v to the next boundary hit, which splits that
          // edge where v stops blocking the view. A hit within tol of v adds nothing.
          if (IntersectLineWithBoundary(p, *v, x, ring, -1) && dist(x, *v) >= tol)
            addVertex(x, work);
        }
      }
      if (j > 0 && cornerTest(*v, j))
      {
        const Vertex& s = *legPoints[j];
        Vertex x;
        if (IntersectLineWithBoundary(s, *v, x, ring, j))
        {
          // The line from the joint ends at v and the joint is no farther than the best foot, so v
          // is assigned to leg j. The corner scans below pick vertices by this number.
          if (dist(x, *v) < tol && dist(s, *v) < v->D() + tol)
            v->leg = j;
          if (dist(x, *v) >= tol)
            addVertex(x, work);
        }
      }
    }
  }

  // Lines from the track ends.
  RingPos h0p = work.end(), h1p = work.end(), h0m = work.end(), h1m = work.end();
  if (!waypointMode)
  {
    const int k = nested ? -1 : 0;
    for (int j = 0; j < legCount; ++j)
    {
      const Vertex& s0 = *legPoints[j];
      const Vertex& s1 = *legPoints[j + 1];
      const Vertex nv(s1.y - s0.y, s0.x - s1.x);
      const Vertex& q0 = j == 0 ? *entries[1] : *legPoints[j - 1];
      const Vertex& q1 = j == legCount - 1 ? *farNeighbour : *legPoints[j + 2];
      const int legArg = nested ? k : j;
      // A perpendicular is needed only where the boundary turns away behind the leg end or to its
      // far side. In the rectangle above, (4,0) gives 0 and 12, so the edge itself bounds the
      // strip and no line is thrown.
      if (dot(s1.x - s0.x, s1.y - s0.y, q0.x - s0.x, q0.y - s0.y) < 0.0 ||
          dot(nv.x, nv.y, q0.x - s0.x, q0.y - s0.y) < 0.0)
      {
        Vertex x;
        ThrowLine(s0, nv, x, ring, legArg);
        addVertex(x, work);
      }
      if (dot(s0.x - s1.x, s0.y - s1.y, q1.x - s1.x, q1.y - s1.y) < 0.0 ||
          dot(nv.x, nv.y, q1.x - s1.x, q1.y - s1.y) < 0.0)
      {
        Vertex x;
        ThrowLine(s1, nv, x, ring, legArg);
        addVertex(x, work);
      }
    }
  }
  else
  {
    const Vertex& s0 = *legPoints[0];
    const Vertex& s1 = *legPoints[1];
    const Vertex nv(s1.y - s0.y, s0.x - s1.x);
    const Vertex mv(-nv.x, -nv.y);
    Vertex x;
    // Perpendiculars go both ways from both waypoints, and their hits are kept as limits for the
    // two end fans.
    ThrowLine(s0, nv, x, ring, -1);
    h0p = addVertex(x, work);
    x = Vertex();
    ThrowLine(s1, nv, x, ring, -1);
    h1p = addVertex(x, work);
    x = Vertex();
    ThrowLine(s0, mv, x, ring, -1);
    h0m = addVertex(x, work);
    x = Vertex();
    ThrowLine(s1, mv, x, ring, -1);
    h1m = addVertex(x, work);
  }
  if (work.size() < 3)
    return finish(0);

  // List iterators survive insertion, so these positions give indexed access that remains valid if
  // work grows later.
  std::vector<RingPos> w;
  for (auto it = work.begin(); it != work.end(); ++it)
    w.push_back(it);
  const int m = static_cast<int>(w.size());

  for (int j = 0; j < legCount; ++j)
    for (int i = 0; i + 1 < m; ++i)
    {
      const Vertex* a = *w[i];
      const Vertex* b = *w[i + 1];
      if (!within(*a, j) || !within(*b, j))
        continue;
      // Both ends must be seen from their own feet. The points inserted earlier have already cut
      // the edges, so the ends speak for the whole edge.
      if (seenFromFoot(a, j) && seenFromFoot(b, j))
      {
        Rettangolo r;
        r.footA = footOf(*a, j);
        r.cornerA = *a;
        r.cornerB = *b;
        r.footB = footOf(*b, j);
        r.leg = nested ? -1 : j;
        rectangles.push_back(r);
      }
    }

  auto openPocket = [&](RingPos u, int status, int leg) {
    (*u)->status = status;
    Ring sub;
    MakeTempBoundary(u, sub, work, leg);
    if (sub.size() < 2 || sub.front() != sub.back())
      return true;  // unclosed: left uncovered
    return MakeTriangles(sub, leg);
  };

  if (waypointMode)
  {
    for (int k = 0; k < 2; ++k)
    {
      // With the leg from (0,0) to (4,0), nv points down. Going counter-clockwise, the first fan
      // runs from above the start round its left to below, and the second from below the end round
      // its right to above.
      RingPos from = k == 0 ? h0m : h1p;
      RingPos stopAt = k == 0 ? h0p : h1m;
      if (stopAt != work.end())
        ++stopAt;
      if (from == work.end() || stopAt == work.end())
        continue;
      if (from == stopAt)
        continue;
      Ring fan{legPoints[k]};
      auto it = from;
      bool closed = false;
      for (std::size_t step = 0; step <= work.size() + 1; ++step)
      {
        if (it == stopAt)
        {
          closed = true;
          break;
        }
        fan.push_back(*it);
        ++it;
        // The wrap skips the first entry because the closing entry has just supplied the same
        // vertex. The step limit ends the walk if stopAt is not met.
        if (it == work.end())
          it = std::next(work.begin());
      }
      if (!closed)
        continue;
      fan.push_back(legPoints[k]);
      if (!MakeTriangles(fan, -1))
        return finish(-1);
    }
  }

  // Index of the last entry before the leg chain: five entries and one leg give 2.
  const int ti = m - 2 - legCount;
  if (ti < 0)
    return finish(0);
  auto forwardScan = [&](int j, bool corner) {
    const Vertex& s0l = *legPoints[j];
    (void)s0l;
    for (int i = 0; i < ti; ++i)
    {
      Vertex* u = *w[i];
      const Vertex* un = *w[i + 1];
      if (u->status != 0)
        continue;
      if (corner ? u->leg != j : !(u->leg == 0 || nested))
        continue;
      if (!within(*u, j) || !seenFromFoot(u, j))
        continue;
      // A pocket opens where u is seen from the leg but its successor is not, or leaves the strip.
      // Setting the status stops a later forward scan from opening it again.
      if (!firstTest(*un, j) || !secondTest(*un, j) || (!waypointMode && sideOf(*un, j) > 0.0) ||
          !seenFromFoot(un, j))
        if (!openPocket(w[i], 1, nested && !corner ? -1 : j))
          return false;
    }
    return true;
  };
  auto backwardScan = [&](int j, bool corner) {
    for (int c = ti; c >= 1; --c)
    {
      if (c + 1 >= m)
        continue;
      Vertex* u = *w[c + 1];
      const Vertex* cv = *w[c];
      // The leg's far end is exempt from the status check, so it can open a pocket backwards even
      // after a forward scan has marked it.
      if (!(u->status == 0 || u == legPoints[j + 1]))
        continue;
      if (corner ? u->leg != j : !(u->leg == j || nested))
        continue;
      if (!within(*u, j) || !seenFromFoot(u, j))
        continue;
      if (!firstTest(*cv, j) || !secondTest(*cv, j) || (!waypointMode && sideOf(*cv, j) > 0.0) ||
          (!corner && dist(*cv, *u) < 0.01 * tol) || !seenFromFoot(cv, j))
        if (!openPocket(w[c + 1], 2, nested && !corner ? -1 : j))
          return false;
    }
    return true;
  };

  for (int j = 0; j < legCount; ++j)
  {
    if (j == 0 && !forwardScan(0, false))
      return finish(-1);
    if (legCount > 1)
      for (int i = 0; i < ti; ++i)
        if ((*w[i])->status > 0 && sees(*legPoints[j + 1], **w[i]))
          (*w[i])->status = 0;
    if (j == legCount - 1 && !backwardScan(j, false))
      return finish(-1);
    if (j > 0)
    {
      Vertex* s = legPoints[j];
      int first = -1, last = -1;
      for (int i = 0; i <= m - 3; ++i)
        if (cornerTest(**w[i], j))
        {
          if (first < 0)
            first = i;
          last = i;
        }
      if (first >= 0)
      {
        Ring fan{s};
        // The fan takes the whole span from first to last, including entries between them that
        // fail the test, and repeats the joint to close the ring.
        for (int i = first; i <= last; ++i)
          fan.push_back(*w[i]);
        fan.push_back(s);
        if (!MakeTriangles(fan, j))
          return finish(-1);
      }
      if (!forwardScan(j, true) || !backwardScan(j, true))
        return finish(-1);
    }
  }
  return finish(0);
}

}  // namespace ShapeKernel
}  // namespace QRN
