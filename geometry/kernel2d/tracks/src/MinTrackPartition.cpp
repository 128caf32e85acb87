// The visibility fan of a pocket ring and the partition of a single leg lying on
// the corridor ring.
#include <ShapeKernel/MinTrackManager.h>

#include "VertexMath.h"

#include <ShapeKernel/Settings.h>

#include <cmath>
#include <iterator>

namespace QRN {
namespace ShapeKernel {

namespace {

using namespace trackmath;

// Pockets are fanned from an explicit stack: a long chain of nested pockets
// must not exhaust the call stack.
struct Frame
{
  // The ring is a closed pocket with the fan's apex as first and last entry; work is the same ring
  // plus the points where sight rays land.
  MinTrackManager::Ring ring;
  MinTrackManager::Ring work;
  // These are positions in work, with a flag for each that tells whether the apex sees it. List
  // insertions leave such positions valid.
  std::vector<MinTrackManager::RingPos> w;
  std::vector<char> sees;
  int leg = -1;
  // Phase 0 sets up the fan, 1 scans forward and 2 backward for hidden pockets; i tells where to
  // resume after a nested pocket.
  int phase = 0;
  int i = 0;
};

}  // namespace

// Gives v a new parent if the way through apex is strictly shorter: apex D 2 plus distance 3
// replaces a D of 6 by 5. If v already had a finite D, its children were measured from the old
// value and need refreshing.
void MinTrackManager::relax(Vertex* apex, Vertex* v, bool refresh)
{
  const double d = apex->D() + dist(*apex, *v);
  if (d < v->D())
  {
    const bool wasFinite = std::isfinite(v->D());
    v->D(d);
    v->parent = apex;
    v->depth = apex->depth + 1;
    if (refresh && wasFinite)
      RefreshChildren(v);
  }
}

// extraVertices owns the vertex and the ring just points to it. If no edge is near enough, the
// result is working.end() and the ring is unchanged.
MinTrackManager::RingPos MinTrackManager::addVertex(const Vertex& v, Ring& working)
{
  extraVertices.push_front(v);
  return insertVertexInBoundary(working, &extraVertices.front());
}

bool MinTrackManager::MakeTriangles(Ring& ring, int leg)
{
  const double tol = tolerance;
  std::list<Frame> stack;
  stack.emplace_back();
  stack.back().ring = ring;
  stack.back().leg = leg;

  // Opens the pocket at w[i]; false when there is nothing to fan. A pocket that
  // did not close (the walk ran off a single-leg ring) is left uncovered.
  auto open = [&](Frame& f, int i, int status) {
    Vertex* u = *f.w[i];
    u->status = status;
    Ring pocket;
    MakeTempBoundary(f.w[i], pocket, f.work, f.leg);
    if (pocket.size() < 2 || pocket.front() != pocket.back())
      return false;
    Frame nf;
    nf.ring = std::move(pocket);
    nf.leg = f.leg;
    stack.push_back(std::move(nf));
    return true;
  };

  while (!stack.empty())
  {
    Frame& f = stack.back();
    if (f.phase == 0)
    {
      const std::size_t n = f.ring.size();
      if (n < 3)
      {
        stack.pop_back();
        continue;
      }
      Vertex* a = f.ring.front();
      if (n <= 4)
      {
        Vertex* e1 = *std::next(f.ring.begin());
        Vertex* e2 = *std::next(f.ring.begin(), 2);
        relax(a, e1, false);
        relax(a, e2, false);
        triangles.push_back(Triangolo{a, *e1, *e2});
        stack.pop_back();
        continue;
      }
      if (wasSplit && IsAutoIntersecting(f.ring))
      {
        Ring cutOff;
        if (!SplitBoundary(f.ring, cutOff, false))
          return false;
        ResetStatus(cutOff);
        f.ring = std::move(cutOff);
        continue;
      }
      // Ray ends go into the copy, so the loop over ring does not visit them.
      f.work = f.ring;
      for (auto it = std::next(f.ring.begin()); std::next(it) != f.ring.end(); ++it)
      {
        Vertex* v = *it;
        if (IntersectBoundary(a, v, f.ring, tol))
          continue;
        relax(a, v, true);
        Vertex x;
        if (IntersectLineWithBoundary(*a, *v, x, f.ring, f.leg))
        {
          if (dist(x, *v) < tol)
          {
            if (legCount == 1)
              v->status = -1;
          }
          else
            addVertex(x, f.work);
        }
      }
      if (f.work.size() < 3)
      {
        stack.pop_back();
        continue;
      }
      for (auto it = f.work.begin(); it != f.work.end(); ++it)
      {
        f.w.push_back(it);
        f.sees.push_back(!IntersectBoundary(a, *it, f.ring, tol));
      }
      const int m = static_cast<int>(f.w.size());
      // The first and last entries are the apex, so they are left out: for m = 6 the pairs are
      // 1-2, 2-3 and 3-4.
      for (int i = 1; i <= m - 3; ++i)
        if (f.sees[i] && f.sees[i + 1])
          triangles.push_back(Triangolo{a, **f.w[i], **f.w[i + 1]});
      f.phase = 1;
      f.i = 1;
    }
    const int m = static_cast<int>(f.w.size());
    if (f.phase == 1)
    {
      bool pushed = false;
      while (!pushed && f.i <= m - 4)
      {
        // The index moves on before the pocket opens, so the scan continues behind it once this
        // frame is on top again. A status other than 0 marks a ray end or an opened pocket.
        const int i = f.i++;
        if ((*f.w[i])->status == 0 && f.sees[i] && !f.sees[i + 1])
          pushed = open(f, i, 1);
      }
      if (pushed)
        continue;
      f.phase = 2;
      f.i = m - 2;
    }
    if (f.phase == 2)
    {
      bool pushed = false;
      while (!pushed && f.i >= 2)
      {
        const int i = f.i--;
        if ((*f.w[i])->status == 0 && !f.sees[i - 1] && f.sees[i])
          pushed = open(f, i, 2);
      }
      if (pushed)
        continue;
      stack.pop_back();
    }
  }
  return true;
}

int MinTrackManager::PartitionCorridor()
{
  const double tol = tolerance;
  if (boundary.size() < 3)
    return 0;
  // The leg is the closing edge of the ring, between its first entry and the last one before the
  // repeated point. Distances are measured from the leg, so both ends get 0.
  Vertex& s = boundary.front();
  Vertex& e = *std::prev(boundary.end(), 2);
  start = s;
  end = e;
  s.D(0.0);
  e.D(0.0);
  const double len = dist(start, end);
  const double c = 1e-6;

  // True if the foot of v falls between the leg's ends. The slack grows with the lengths, which
  // makes the test independent of scale.
  auto inStrip = [&](const Vertex& v) {
    return (end.x - start.x) * (v.x - start.x) + (end.y - start.y) * (v.y - start.y) >= -c * len * dist(v, start) &&
           (start.x - end.x) * (v.x - end.x) + (start.y - end.y) * (v.y - end.y) >= -c * len * dist(v, end);
  };
  // Negative on the side being partitioned: start (0,0), end (4,0) and v (1,-2) give -8.
  auto side = [&](const Vertex& v) {
    return (end.x - start.x) * (v.y - start.y) - (end.y - start.y) * (v.x - start.x);
  };
  auto foot = [&](const Vertex& v) { return projectOnSegment(start, end, v); };
  auto seen = [&](const Vertex& v) {
    const Vertex f = foot(v);
    return !IntersectBoundary(&f, &v, tol);
  };

  Ring p;
  for (Vertex& v : boundary)
    p.push_back(&v);

  for (auto it = std::next(boundary.begin()); &*it != &e; ++it)
  {
    Vertex& v = *it;
    if (!(inStrip(v) && side(v) < 0.0 && seen(v)))
      continue;
    // Every accepted vertex hangs from its own foot on the leg, a point with D 0, so its D is the
    // perpendicular distance.
    Vertex f = foot(v);
    f.D(0.0);
    extraVertices.push_front(f);
    Vertex* fp = &extraVertices.front();
    v.D(dist(v, *fp));
    v.parent = fp;
    v.depth = 1;
    Vertex hit;
    if (IntersectLineWithBoundary(*fp, v, hit))
    {
      if (dist(hit, v) < tol)
        v.status = -1;
      else
      {
        extraVertices.push_front(hit);
        insertVertexInBoundary(p, &extraVertices.front());
      }
    }
  }

  const Vertex n(e.y - s.y, s.x - e.x);
  const Vertex& a = *std::next(boundary.begin());
  const Vertex& b = *std::prev(boundary.end(), 3);
  auto dot = [](double ax, double ay, double bx, double by) { return ax * bx + ay * by; };
  // If the first edge heads out of the strip or behind the leg, a perpendicular from s supplies
  // the point where the strip's border meets the corridor. The same is done for e below.
  if (dot(e.x - s.x, e.y - s.y, a.x - s.x, a.y - s.y) < 0.0 || dot(n.x, n.y, a.x - s.x, a.y - s.y) < 0.0)
  {
    Vertex hit;
    ThrowLine(s, n, hit);
    extraVertices.push_front(hit);
    insertVertexInBoundary(p, &extraVertices.front());
  }
  if (dot(s.x - e.x, s.y - e.y, b.x - e.x, b.y - e.y) < 0.0 || dot(n.x, n.y, b.x - e.x, b.y - e.y) < 0.0)
  {
    Vertex hit;
    ThrowLine(e, n, hit);
    extraVertices.push_front(hit);
    insertVertexInBoundary(p, &extraVertices.front());
  }
  if (p.size() < 3)
    return 0;

  std::vector<RingPos> w;
  std::vector<char> strip, sees;
  for (auto it = p.begin(); it != p.end(); ++it)
  {
    w.push_back(it);
    strip.push_back(inStrip(**it));
    sees.push_back(strip.back() && seen(**it));
  }
  const int m = static_cast<int>(w.size());
  // Two neighbours that both see the leg bound one piece. Over a leg on the x axis, corners (1,-2)
  // and (3,-1) get the feet (1,0) and (3,0).
  for (int i = 0; i + 1 < m; ++i)
    if (strip[i] && strip[i + 1] && sees[i] && sees[i + 1])
    {
      Rettangolo r;
      r.footA = foot(**w[i]);
      r.cornerA = **w[i];
      r.cornerB = **w[i + 1];
      r.footB = foot(**w[i + 1]);
      r.leg = 0;
      rectangles.push_back(r);
    }

  auto pocket = [&](int i, int status) {
    (*w[i])->status = status;
    Ring ring;
    MakeTempBoundary(w[i], ring, p, -1);
    if (ring.size() < 2 || ring.front() != ring.back())
      return true;  // unclosed: left uncovered
    return MakeTriangles(ring, -1);
  };
  // A pocket opens where a seen vertex is followed by one that is outside the strip, behind the
  // leg or hidden. The status is read anew each time, because earlier pockets may have changed it.
  for (int i = 0; i + 1 < m; ++i)
  {
    if (!((*w[i])->status == 0 && strip[i] && sees[i]))
      continue;
    if (!strip[i + 1] || side(**w[i + 1]) > 0.0 || !sees[i + 1])
      if (!pocket(i, 1))
        return -1;
  }
  // The backward pass finds pockets whose hidden part comes before the seen vertex.
  for (int i = m - 2; i >= 2; --i)
  {
    if (!((*w[i])->status == 0 && strip[i] && sees[i]))
      continue;
    if (!strip[i - 1] || side(**w[i - 1]) > 0.0 || !sees[i - 1])
      if (!pocket(i, 2))
        return -1;
  }
  return 0;
}

}  // namespace ShapeKernel
}  // namespace QRN
