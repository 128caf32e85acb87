// Construction of the minimal track manager: the ring, the choice of partition,
// the factories with their failure rule, copying and release.
#include <ShapeKernel/MinTrackManager.h>

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MathHelpers.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

namespace QRN {
namespace ShapeKernel {

namespace {

using EXCEPTION::InvalidGeometry;
using EXCEPTION::MinTrackManagerFail;

// Turns whatever exception the build raises into MinTrackManagerFail, so callers have one type to
// handle. If a constructor throws, the new expression frees the raw memory itself.
template <class Build>
MinTrackManager* guarded(Build build)
{
  try
  {
    return build();
  }
  catch (...)
  {
    throw MinTrackManagerFail();
  }
}

}  // namespace

// The result is an owning raw pointer that the caller must delete.
MinTrackManager* MinTrackManager::Init(const std::vector<Point2D>& corridor, int legCount, bool keepOrder)
{
  return guarded([&] { return new MinTrackManager(corridor, legCount, keepOrder); });
}

MinTrackManager* MinTrackManager::Init(const std::vector<Point2D>& corridor, const Point2D& from, const Point2D& to,
                                       bool keepOrder)
{
  return guarded([&] { return new MinTrackManager(corridor, from, to, keepOrder); });
}

MinTrackManager* MinTrackManager::Init(const std::vector<Point2D>& corridor, const std::vector<Point2D>& waypoints,
                                       bool keepOrder)
{
  return guarded([&] { return new MinTrackManager(corridor, waypoints, keepOrder); });
}

// Stores the corridor as a closed ring with the first point repeated at the end. An open A, B, C
// becomes A, B, C, A with keepOrder and C, B, A, C without it. A corridor whose ends already
// coincide is stored as given, and an empty one leaves the ring empty.
void MinTrackManager::buildRing(const std::vector<Point2D>& corridor, bool keepOrder)
{
  for (const Point2D& p : corridor)
    boundary.emplace_back(p.coord());
  if (corridor.empty())
    return;
  if (!corridor.front().equals(corridor.back()))
  {
    if (keepOrder)
      boundary.emplace_back(corridor.front().coord());
    else
    {
      boundary.reverse();
      boundary.emplace_back(corridor.back().coord());
    }
  }
}

MinTrackManager::MinTrackManager(int count, const Point2D* points, int legs, bool keepOrder)
{
  if (count <= 0 || legs > count + 1)
    throw InvalidGeometry();
  legCount = legs;
  for (int i = 0; i < count; ++i)
    boundary.emplace_back(points[i].coord());
  if (keepOrder)
    boundary.emplace_back(points[0].coord());
  else
  {
    boundary.reverse();
    boundary.emplace_back(points[count - 1].coord());
  }
  // The track is the closing chain: it needs legCount edges of the ring.
  if (legCount < 1 || legCount > static_cast<int>(boundary.size()) - 1)
    throw InvalidGeometry();
  // The destructor does not run for an object whose constructor throws, so raw allocations must be
  // released by hand before the exception travels on.
  try
  {
    InitCorridor();
  }
  catch (...)
  {
    release();
    throw;
  }
}

MinTrackManager::MinTrackManager(const std::vector<Point2D>& corridor, int legs, bool keepOrder)
{
  if (legs > static_cast<int>(corridor.size()) + 1)
    throw InvalidGeometry();
  legCount = legs;
  buildRing(corridor, keepOrder);
  // The limit is the edge count of the stored ring: four open points and five closed ones both
  // give five entries, hence at most four legs. An empty corridor has no edges and is refused.
  if (legCount < 1 || legCount > static_cast<int>(boundary.size()) - 1)
    throw InvalidGeometry();
  try
  {
    InitCorridor();
  }
  catch (...)
  {
    release();
    throw;
  }
}

MinTrackManager::MinTrackManager(const std::vector<Point2D>& corridor, const Point2D& from, const Point2D& to,
                                 bool keepOrder)
{
  waypointMode = true;
  legCount = 1;
  buildRing(corridor, keepOrder);
  try
  {
    legPoints = new Vertex*[2];
    m_legSlots = 2;
    // List nodes keep their address when others are added in front, so legPoints can point into
    // extraVertices.
    extraVertices.emplace_front(from.coord());
    legPoints[0] = &extraVertices.front();
    extraVertices.emplace_front(to.coord());
    legPoints[1] = &extraVertices.front();
    InitCorridor();
  }
  catch (...)
  {
    release();
    throw;
  }
}

MinTrackManager::MinTrackManager(const std::vector<Point2D>& corridor, const std::vector<Point2D>& waypoints,
                                 bool keepOrder)
{
  waypointMode = true;
  // The cast comes before the subtraction, so an empty waypoint list gives -1 and is refused
  // instead of wrapping to a huge unsigned value.
  legCount = static_cast<int>(waypoints.size()) - 1;
  if (legCount <= 0)
    throw InvalidGeometry();
  try
  {
    legPoints = new Vertex*[legCount + 1];
    m_legSlots = legCount + 1;
    for (int i = 0; i < legCount; ++i)
    {
      extraVertices.emplace_front(waypoints[i].coord());
      legPoints[i] = &extraVertices.front();
      // One manager is built for each leg, so three waypoints give two sub-managers and three
      // slots in legPoints. The boundary of this object itself stays empty.
      MinTrackManager* sub = Init(corridor, waypoints[i], waypoints[i + 1], keepOrder);
      subManagers.push_back(sub);
      for (const Rettangolo& r : sub->rectangles)
      {
        rectangles.push_back(r);
        rectangles.back().leg = i;
      }
      // The copied triangles still point into the sub-manager's vertices, so the sub-managers must
      // live as long as this object does.
      triangles.insert(triangles.end(), sub->triangles.begin(), sub->triangles.end());
    }
    extraVertices.emplace_front(waypoints[legCount].coord());
    legPoints[legCount] = &extraVertices.front();
  }
  catch (...)
  {
    release();
    throw;
  }
}

void MinTrackManager::InitCorridor()
{
  auto pointerRing = [this]() {
    Ring ring;
    for (auto it = boundary.begin(); std::next(it) != boundary.end(); ++it)
      ring.push_back(&*it);
    // The closing entry points at the first node, not at the repeated last one, because the
    // crossing tests recognise neighbouring edges by a shared pointer.
    ring.push_back(&boundary.front());
    return ring;
  };
  if (boundary.empty())
    return;
  if (IsAutoIntersecting(boundary))
  {
    Ring ring = pointerRing();
    Ring cutOff;
    if (!SplitBoundary(ring, cutOff, true))
      throw InvalidGeometry();
    ResetStatus(cutOff);
    const int saved = legCount;
    // The cut-off part is handled as a single leg. legCount steers MakeTempBoundary and
    // IntersectLineWithBoundary, so it is 1 during the call and restored before a failure is
    // reported.
    legCount = 1;
    const bool ok = partitionAfterSplit ? PartitionCorridor(cutOff) >= 0 : MakeTriangles(cutOff, -1);
    legCount = saved;
    if (!ok)
      throw InvalidGeometry();
    wasSplit = true;
  }
  else if (legCount != 1 || waypointMode)
  {
    Ring ring = pointerRing();
    if (PartitionCorridor(ring) < 0)
      throw InvalidGeometry();
  }
  else if (PartitionCorridor() < 0)
    throw InvalidGeometry();
}

// Joins a track that runs along the corridor border with the rest of that border into one ring,
// whose last edges are the track. If the track is not close enough to the border, the general
// waypoint construction is used instead.
MinTrackManager* MinTrackManager::Init(const std::vector<QRNReal2D>& corridor, const std::vector<QRNReal2D>& track,
                                       double width, bool keepOrder)
{
  const int d = static_cast<int>(corridor.size());
  const int n = static_cast<int>(track.size());
  if (n < 2)
    throw MinTrackManagerFail();
  const double tol = 2.0 * width;
  auto fallback = [&]() {
    std::vector<Point2D> c, t;
    for (const QRNReal2D& p : corridor)
      c.emplace_back(PointEuclidean2D(p));
    for (const QRNReal2D& p : track)
      t.emplace_back(PointEuclidean2D(p));
    return Init(c, t, keepOrder);
  };
  if (d == 0)
    return fallback();
  auto seg = [&](int i, const QRNReal2D& p, QRNReal2D* foot) {
    return distancePointToSegment(p, corridor[i], corridor[(i + 1) % d], foot);
  };

  int a = -1, b = -1;
  QRNReal2D f1, f2;
  for (int k = 0; k < n; ++k)
  {
    // Each track vertex must lie closer than tol to some corridor edge. For the two track ends the
    // nearest edge and its foot are kept, as a, f1 and b, f2; for inner vertices the first near
    // edge is enough.
    double best = tol;
    bool any = false;
    for (int i = 0; i < d; ++i)
    {
      QRNReal2D foot;
      const double dist = seg(i, track[k], &foot);
      if (dist < best)
      {
        best = dist;
        any = true;
        if (k == 0)
        {
          a = i;
          f1 = foot;
        }
        else if (k == n - 1)
        {
          b = i;
          f2 = foot;
        }
        else
          break;
      }
    }
    if (!any)
      return fallback();
  }

  auto sq = [](const QRNReal2D& p, const QRNReal2D& q) { return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y); };
  bool reverse = false;
  for (int k = 0; k + 1 < n; ++k)
  {
    // Two vertices near the border do not prove that the leg between them is, so its midpoint is
    // tested as well. The edge found there also tells the direction of travel.
    const QRNReal2D m((track[k].x + track[k + 1].x) / 2.0, (track[k].y + track[k + 1].y) / 2.0);
    int i = -1;
    for (int s = 0; s < d; ++s)
      if (seg(s, m, nullptr) < tol)
      {
        i = s;
        break;
      }
    if (i < 0)
      return fallback();
    auto ends = [&]() {
      // On the two end edges the index cannot tell the direction, so distances from the edge's
      // start do: a midpoint before f1 or beyond f2 means the track runs against the corridor
      // order.
      if (i == a && sq(corridor[a], m) < sq(corridor[a], f1))
        reverse = true;
      if (i == b && sq(corridor[b], m) > sq(corridor[b], f2))
        reverse = true;
    };
    if (a < b)
    {
      if (i < a || i > b)
        reverse = true;
      ends();
    }
    else if (a > b)
    {
      // With a above b the track wraps past the last edge. For d = 4, a = 3 and b = 1 the forward
      // way uses edges 3, 0, 1, so a midpoint on edge 2 means reverse.
      if (b < i && i < a)
        reverse = true;
      ends();
    }
    else
    {
      if (i != a)
        return fallback();
      if (sq(corridor[a], f2) < sq(corridor[a], f1))
        reverse = true;
    }
  }

  std::vector<QRNReal2D> t = track;
  if (reverse)
  {
    // The end data are swapped along with the points, so that a and f1 still belong to the first
    // track vertex.
    std::reverse(t.begin(), t.end());
    std::swap(a, b);
    std::swap(f1, f2);
  }
  auto nearFoot = [&](const QRNReal2D& p, const QRNReal2D& f) {
    const double dx = p.x - f.x;
    const double dy = p.y - f.y;
    return std::fabs(dx) <= tol && std::fabs(dy) <= tol && dx * dx + dy * dy < tol * tol;
  };
  std::vector<Point2D> p;
  auto add = [&](const QRNReal2D& q) { p.emplace_back(PointEuclidean2D(q)); };
  // The ring starts at the track's end, follows the corridor from edge b round to edge a, and
  // finishes with the whole track. Its first and last points are therefore equal and buildRing
  // adds no closing point.
  add(t[n - 1]);
  if (!nearFoot(corridor[(b + 1) % d], f2))
    add(corridor[(b + 1) % d]);
  if (a <= b)
  {
    for (int i = b + 2; i < d; ++i)
      add(corridor[i]);
    // When b is the last edge, corridor[0] was already dealt with as its end point, so counting
    // starts at 1.
    for (int i = (b + 1 == d) ? 1 : 0; i < a; ++i)
      add(corridor[i]);
  }
  else
    for (int i = b + 2; i < a; ++i)
      add(corridor[i]);
  if (!nearFoot(corridor[a], f1))
    add(corridor[a]);
  for (const QRNReal2D& q : t)
    add(q);
  return Init(p, n - 1, keepOrder);
}

// Tests the parent links: D may not be shorter than the path through the parent by more than the
// tolerance, and depth must be one more than the parent's. A parent with D 3 at distance 4 calls
// for a D of about 7. A D that is too long is not reported.
bool MinTrackManager::Check() const
{
  const double tol = tolerance;
  auto bad = [tol](const Vertex& v) {
    const Vertex& p = *v.parent;
    return std::hypot(v.x - p.x, v.y - p.y) + p.D() - v.D() > tol || v.depth - p.depth != 1;
  };
  for (auto it = boundary.begin(); it != boundary.end() && std::next(it) != boundary.end(); ++it)
    if (it->parent && bad(*it))
      return false;
  for (const Vertex& v : extraVertices)
  {
    if (v.parent ? bad(v) : v.depth != 0)
      return false;
  }
  return true;
}

namespace {

using VertexMap = std::map<const Vertex*, Vertex*>;

void mapList(const std::list<Vertex>& from, std::list<Vertex>& to, VertexMap& map)
{
  auto t = to.begin();
  for (auto f = from.begin(); f != from.end() && t != to.end(); ++f, ++t)
    map[&*f] = &*t;
}

// An address that is not in the map becomes null, so a translated pointer cannot lead back into
// the source.
Vertex* lookup(const VertexMap& map, const Vertex* v)
{
  if (!v)
    return nullptr;
  auto it = map.find(v);
  return it == map.end() ? nullptr : it->second;
}

}  // namespace

// Expects an empty object. The plain copies come first and still hold pointers into the source;
// these are translated once the map covers the object's own and all nested vertices.
void MinTrackManager::copyFrom(const MinTrackManager& other)
{
  boundary = other.boundary;
  extraVertices = other.extraVertices;
  triangles = other.triangles;
  rectangles = other.rectangles;
  partitionAfterSplit = other.partitionAfterSplit;
  wasSplit = other.wasSplit;
  lastCutReducesIntersections = other.lastCutReducesIntersections;
  waypointMode = other.waypointMode;
  start = other.start;
  end = other.end;
  legCount = other.legCount;
  m_splits = other.m_splits;

  VertexMap map;
  mapList(other.boundary, boundary, map);
  mapList(other.extraVertices, extraVertices, map);
  // Triangles copied from a sub-manager point into it: map the copies' vertices too.
  std::vector<std::pair<const MinTrackManager*, MinTrackManager*>> pending;
  for (const MinTrackManager* sub : other.subManagers)
  {
    subManagers.push_back(new MinTrackManager(*sub));
    pending.emplace_back(sub, subManagers.back());
  }
  while (!pending.empty())
  {
    auto [from, to] = pending.back();
    pending.pop_back();
    mapList(from->boundary, to->boundary, map);
    mapList(from->extraVertices, to->extraVertices, map);
    auto t = to->subManagers.begin();
    for (auto f = from->subManagers.begin(); f != from->subManagers.end(); ++f, ++t)
      pending.emplace_back(*f, *t);
  }
  for (Vertex& v : boundary)
    v.parent = lookup(map, v.parent);
  for (Vertex& v : extraVertices)
    v.parent = lookup(map, v.parent);
  for (Triangolo& t : triangles)
  {
    t.apex = lookup(map, t.apex);
    t.cornerB.parent = lookup(map, t.cornerB.parent);
    t.cornerC.parent = lookup(map, t.cornerC.parent);
  }
  for (Rettangolo& r : rectangles)
    for (Vertex* v : {&r.footA, &r.cornerA, &r.cornerB, &r.footB})
      v->parent = lookup(map, v->parent);
  start.parent = lookup(map, start.parent);
  end.parent = lookup(map, end.parent);
  lastCutFirst = lookup(map, other.lastCutFirst);
  lastCutSecond = lookup(map, other.lastCutSecond);
  if (other.legPoints)
  {
    legPoints = new Vertex*[other.m_legSlots];
    m_legSlots = other.m_legSlots;
    for (int i = 0; i < m_legSlots; ++i)
      legPoints[i] = lookup(map, other.legPoints[i]);
  }
}

// Can be called repeatedly, because the freed pointers are reset. Deleting a sub-manager releases
// its nested ones in turn.
void MinTrackManager::release()
{
  delete[] legPoints;
  legPoints = nullptr;
  m_legSlots = 0;
  for (MinTrackManager* sub : subManagers)
    delete sub;
  subManagers.clear();
  boundary.clear();
  extraVertices.clear();
  triangles.clear();
  rectangles.clear();
}

MinTrackManager::MinTrackManager(const MinTrackManager& other)
{
  try
  {
    copyFrom(other);
  }
  catch (...)
  {
    release();
    throw;
  }
}

MinTrackManager& MinTrackManager::operator=(const MinTrackManager& other)
{
  if (this == &other)
    return *this;
  // Copying first means that a failed copy throws while this object is still unchanged. After the
  // release and the swaps the local copy owns nothing but empty containers.
  MinTrackManager copy(other);
  release();
  // Lists swap their nodes, so every pointer into the copy stays valid here.
  boundary.swap(copy.boundary);
  extraVertices.swap(copy.extraVertices);
  triangles.swap(copy.triangles);
  rectangles.swap(copy.rectangles);
  subManagers.swap(copy.subManagers);
  std::swap(legPoints, copy.legPoints);
  std::swap(m_legSlots, copy.m_legSlots);
  partitionAfterSplit = copy.partitionAfterSplit;
  wasSplit = copy.wasSplit;
  lastCutReducesIntersections = copy.lastCutReducesIntersections;
  waypointMode = copy.waypointMode;
  lastCutFirst = copy.lastCutFirst;
  lastCutSecond = copy.lastCutSecond;
  start = copy.start;
  end = copy.end;
  legCount = copy.legCount;
  m_splits = copy.m_splits;
  return *this;
}

MinTrackManager::~MinTrackManager() { release(); }

}  // namespace ShapeKernel
}  // namespace QRN
