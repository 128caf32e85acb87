// The planar graph: exact crossings, the counter-clockwise rotation around
// every vertex, regions joined through non-boundary twins only and the
// outside votes of connected boundary runs.

#include <SurfKit/QRNInt2D.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/Tessellation.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <utility>

namespace
{

// Positive when b lies counter-clockwise of a and zero when they are parallel: (1, 0) and (0, 1)
// give 1. The 64-bit parameters hold products of differences around 2^20, which reach 2^40 and
// would overflow a 32-bit int.
std::int64_t cross(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by)
{
  return ax * by - ay * bx;
}

std::uint64_t latticeKey(int u, int v)
{
  // Both halves pass through uint32 first, because a negative v widened directly would sign-extend
  // over the bits of u.
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(u)) << 32) | static_cast<std::uint32_t>(v);
}

template <class Vertex> bool sameLatticePoint(const Vertex& a, const Vertex& b)
{
  return a.latticeU == b.latticeU && a.latticeV == b.latticeV;
}

} // namespace

// A zero orientation passes each test, so points on an edge count as inside. triangulateFace
// relies on this to refuse an ear whose edge touches another vertex.
bool latticePointInTriangle(const PainterVertex& p, const PainterVertex& a, const PainterVertex& b,
                            const PainterVertex& c)
{
  return latticeOrientation(p.latticeU, p.latticeV, a.latticeU, a.latticeV, b.latticeU, b.latticeV) >= 0 &&
         latticeOrientation(p.latticeU, p.latticeV, b.latticeU, b.latticeV, c.latticeU, c.latticeV) >= 0 &&
         latticeOrientation(p.latticeU, p.latticeV, c.latticeU, c.latticeV, a.latticeU, a.latticeV) >= 0;
}

// Tells whether the direction from a to p falls strictly inside the counter-clockwise turn from r
// to s. With a at the origin, r = (1, 0), s = (0, 1) and p = (1, 1) pass; with r and s swapped the
// turn is the other three quarters and p fails.
bool latticeBetween(const PainterVertex& p, const PainterVertex& r, const PainterVertex& a, const PainterVertex& s)
{
  const std::int64_t rx = r.latticeU - a.latticeU, ry = r.latticeV - a.latticeV;
  const std::int64_t sx = s.latticeU - a.latticeU, sy = s.latticeV - a.latticeV;
  const std::int64_t px = p.latticeU - a.latticeU, py = p.latticeV - a.latticeV;
  const std::int64_t rs = cross(rx, ry, sx, sy);
  if (rs == 0 && rx * sx + ry * sy > 0)
    // r and s in one direction: the whole turn, less that direction.
    return !(cross(rx, ry, px, py) == 0 && rx * px + ry * py > 0);
  if (rs > 0)
    return cross(rx, ry, px, py) > 0 && cross(px, py, sx, sy) > 0;
  // A turn of half a circle or more: everything outside the closed turn from s to r.
  return !(cross(sx, sy, px, py) >= 0 && cross(px, py, rx, ry) >= 0);
}

// Finds the outgoing edge after which an edge towards p belongs in the counter-clockwise rotation,
// or the edge that already leads to p, with duplicate set. Null means the vertex has no edges yet.
HalfEdge* findSlot(TessellationVertexOf<PainterVertex>& vertex, const PainterVertex& p, bool& duplicate)
{
  duplicate = false;
  HalfEdge* start = vertex.halfEdge;
  if (!start)
    return nullptr;
  HalfEdge* out = start;
  do
  {
    if (sameLatticePoint(out->to->vertex, p))
    {
      duplicate = true;
      return out;
    }
    out = out->prev->twin; // the next outgoing edge counter-clockwise
  } while (out != start);
  out = start;
  do
  {
    // At a vertex with one edge, following is out itself, and latticeBetween then accepts every
    // direction but that edge's own.
    HalfEdge* following = out->prev->twin;
    if (latticeBetween(p, out->to->vertex, vertex.vertex, following->to->vertex))
      return out;
    out = following;
  } while (out != start);
  // No gap took p, as happens when it lies exactly in the direction of an existing edge.
  return start;
}

template <class Vertex>
void Tessellation<Vertex>::addEdge(const Vertex& from, const Vertex& to, bool boundary, bool leftOutside,
                                   bool rightOutside)
{
  // A zero-length edge has no direction to place in a rotation. Repeated edges are stored as they
  // come and merged later by link.
  if (sameLatticePoint(from, to))
    return;
  TessellationEdge edge;
  edge.from = from;
  edge.to = to;
  edge.boundary = boundary;
  edge.leftOutside = leftOutside;
  edge.rightOutside = rightOutside;
  edges.push_back(edge);
}

namespace
{

// Splices the outgoing half-edge h into the rotation around its start, after r.
template <class H> void spliceAfter(H* h, H* r)
{
  // First edge at this vertex: link has already joined h and its twin into a cycle, so the vertex
  // just needs an entry point.
  if (!r)
  {
    h->from->halfEdge = h;
    return;
  }
  // Read before r->prev is overwritten below. Afterwards r->prev->twin is h, and h->prev->twin is
  // the edge that used to follow r, which is the step findSlot walks by.
  H* in = r->prev; // arrives at the vertex, leaves through r
  in->next = h;
  h->prev = in;
  h->twin->next = r;
  r->prev = h->twin;
}

} // namespace

// Joins two neighbouring vertices of one edge. a must come before b along that edge, because
// leftOutside is given to the half-edge from a to b.
template <class Vertex> void Tessellation<Vertex>::link(VertexEntry* a, VertexEntry* b, const TessellationEdge& edge)
{
  bool duplicate = false;
  HalfEdgeType* slotA = findSlot(*a, b->vertex, duplicate);
  if (duplicate)
  {
    if (!edge.boundary)
      return;
    HalfEdgeType* ab = slotA;
    if (ab->boundary)
    {
      // Where boundary edges overlap, a side stays outside just while all of them agree: true and
      // false give false. An interior edge carried no vote, so the other branch replaces the
      // flags.
      ab->outside = ab->outside && edge.leftOutside;
      ab->twin->outside = ab->twin->outside && edge.rightOutside;
    }
    else
    {
      ab->boundary = ab->twin->boundary = true;
      ab->outside = edge.leftOutside;
      ab->twin->outside = edge.rightOutside;
    }
    return;
  }
  // Half-edges are made in pairs, so having none from a to b means none from b to a, and duplicate
  // needs no second test.
  HalfEdgeType* slotB = findSlot(*b, a->vertex, duplicate);
  halfEdges.push_back(HalfEdgeType{});
  HalfEdgeType* ab = &halfEdges.back();
  halfEdges.push_back(HalfEdgeType{});
  HalfEdgeType* ba = &halfEdges.back();
  ab->from = a;
  ab->to = b;
  ba->from = b;
  ba->to = a;
  ab->twin = ba;
  ba->twin = ab;
  ab->next = ab->prev = ba;
  ba->next = ba->prev = ab;
  ab->boundary = ba->boundary = edge.boundary;
  ab->outside = edge.leftOutside;
  ba->outside = edge.rightOutside;
  spliceAfter(ab, slotA);
  spliceAfter(ba, slotB);
}

// Rebuilds the graph from edges, so pointers into earlier half-edges and vertices become invalid.
// The order matters: all vertices exist before edges are cut, and all links before regions are
// filled.
template <class Vertex> int Tessellation<Vertex>::extractRegions(std::vector<Region>& regions)
{
  halfEdges.clear();
  vertices.clear();

  // Vertices: the edges' ends, then every proper crossing.
  std::unordered_map<std::uint64_t, VertexEntry*> byPoint;
  auto insert = [&](const Vertex& v)
  {
    auto found = byPoint.find(latticeKey(v.latticeU, v.latticeV));
    if (found != byPoint.end())
      return;
    // byPoint and the half-edges keep addresses of these entries, so the container must not move
    // them as it grows.
    vertices.push_back(VertexEntry{nullptr, v});
    byPoint.emplace(latticeKey(v.latticeU, v.latticeV), &vertices.back());
  };
  for (auto e = edges.begin(); e != edges.end(); ++e)
  {
    insert(e->from);
    insert(e->to);
    const int eu0 = std::min(e->from.latticeU, e->to.latticeU), eu1 = std::max(e->from.latticeU, e->to.latticeU);
    const int ev0 = std::min(e->from.latticeV, e->to.latticeV), ev1 = std::max(e->from.latticeV, e->to.latticeV);
    for (auto f = std::next(e); f != edges.end(); ++f)
    {
      if (std::max(f->from.latticeU, f->to.latticeU) < eu0 || std::min(f->from.latticeU, f->to.latticeU) > eu1 ||
          std::max(f->from.latticeV, f->to.latticeV) < ev0 || std::min(f->from.latticeV, f->to.latticeV) > ev1)
        continue;
      QRNInt2D crossing;
      if (QRNMath::segmentsIntersectInt(e->from.latticeU, e->from.latticeV, e->to.latticeU, e->to.latticeV,
                                        f->from.latticeU, f->from.latticeV, f->to.latticeU, f->to.latticeV,
                                        &crossing))
        insert(Vertex(crossing.x, crossing.y));
    }
  }

  // Half-edges: each edge cut at the vertices it passes through.
  std::vector<std::pair<std::int64_t, VertexEntry*>> touched;
  for (const TessellationEdge& e : edges)
  {
    const int fu = e.from.latticeU, fv = e.from.latticeV, tu = e.to.latticeU, tv = e.to.latticeV;
    // The signs make a * x + b * y grow from the edge's start to its end. From (0, 5) to (4, 1)
    // they are 1 and -1, so the start, (2, 3) and the end get -5, -1 and 3.
    const std::int64_t a = fu < tu ? 1 : -1;
    const std::int64_t b = fv < tv ? 1 : -1;
    touched.clear();
    for (VertexEntry& entry : vertices)
    {
      const int x = entry.vertex.latticeU, y = entry.vertex.latticeV;
      if ((x < fu && x < tu) || (x > fu && x > tu) || (y < fv && y < tv) || (y > fv && y > tv))
        continue;
      if (QRNMath::boxesOverlapInt(x, y, fu, fv, tu, tv))
        touched.emplace_back(a * x + b * y, &entry);
    }
    std::stable_sort(touched.begin(), touched.end(),
                     [](const auto& l, const auto& r) { return l.first < r.first; });
    for (std::size_t i = 1; i < touched.size(); ++i)
      link(touched[i - 1].second, touched[i].second, e);
  }

  // Regions: fills through next, and through twins across non-boundary edges.
  for (HalfEdgeType& h : halfEdges)
    h.region = -1;
  int count = 0;
  std::vector<HalfEdgeType*> stack;
  for (HalfEdgeType& h : halfEdges)
  {
    if (h.region != -1)
      continue;
    h.region = count;
    stack.push_back(&h);
    while (!stack.empty())
    {
      HalfEdgeType* current = stack.back();
      stack.pop_back();
      // Marking on push puts each half-edge on the stack once. Following next alone covers a face,
      // since its links close into a cycle.
      if (current->next->region == -1)
      {
        current->next->region = count;
        stack.push_back(current->next);
      }
      if (!current->boundary && current->twin->region == -1)
      {
        current->twin->region = count;
        stack.push_back(current->twin);
      }
    }
    ++count;
  }

  regions.assign(static_cast<std::size_t>(count), Region{});
  std::vector<int> votes(static_cast<std::size_t>(count), 0);

  // Faces: the list is reordered so that each face's half-edges follow each other.
  std::unordered_map<const HalfEdgeType*, typename decltype(halfEdges)::iterator> where;
  where.reserve(halfEdges.size());
  // List iterators stay valid through the splices below, so this map can be built once.
  for (auto it = halfEdges.begin(); it != halfEdges.end(); ++it)
    where.emplace(&*it, it);
  // Turns around the vertex from first up to stop, which is not tested itself.
  auto hasOtherBoundary = [](HalfEdgeType* first, HalfEdgeType* stop)
  {
    for (HalfEdgeType* out = first; out != stop; out = out->twin->next)
      if (out->boundary)
        return true;
    return false;
  };
  // Points into a region's faces; no further face is added until this one closes, so the pointer
  // holds.
  typename Region::Face* open = nullptr;
  HalfEdgeType* first = nullptr;
  for (auto it = halfEdges.begin(); it != halfEdges.end(); ++it)
  {
    HalfEdgeType* h = &*it;
    if (!open)
    {
      regions[static_cast<std::size_t>(h->region)].faces.emplace_back();
      open = &regions[static_cast<std::size_t>(h->region)].faces.back();
      first = h;
    }
    open->push_back(h);
    // A boundary half-edge votes just when another boundary edge meets it at both ends, so the
    // loose end of an open run has no say.
    if (h->boundary && hasOtherBoundary(h->next, h->twin) && hasOtherBoundary(h->twin->next, h))
      votes[static_cast<std::size_t>(h->region)] += h->outside ? 1 : -1;
    if (h->next == first)
    {
      open = nullptr;
      continue;
    }
    auto nextIt = where[h->next];
    // h->next has not been visited yet, as the cycle can come back to first alone. Moving it
    // behind h makes the loop walk the face in order.
    if (nextIt != std::next(it))
      halfEdges.splice(std::next(it), halfEdges, nextIt);
  }
  for (std::size_t r = 0; r < regions.size(); ++r)
    regions[r].outside = votes[r] > 0;
  return count;
}

template class Tessellation<PainterVertex>;

// Clips ears off the face and appends n - 2 triangles for n corners, or none: on failure the list
// is cut back to its length on entry.
void triangulateFace(const TessellationRegion::Face& face, PainterVertexList& triangles)
{
  const std::size_t entry = triangles.size();
  auto cutBack = [&]()
  {
    while (triangles.size() > entry)
      triangles.pop_back();
  };
  std::vector<PainterVertex*> cycle;
  cycle.reserve(face.size());
  for (HalfEdge* h : face)
    cycle.push_back(&h->from->vertex);
  if (cycle.size() < 3)
    return;
  auto turn = [](const PainterVertex* a, const PainterVertex* b, const PainterVertex* c)
  {
    return cross(b->latticeU - a->latticeU, b->latticeV - a->latticeV, c->latticeU - a->latticeU,
                 c->latticeV - a->latticeV);
  };
  std::size_t previous = 0;
  std::size_t failures = 0;
  while (cycle.size() > 3)
  {
    const std::size_t current = (previous + 1) % cycle.size();
    const std::size_t following = (previous + 2) % cycle.size();
    PainterVertex* a = cycle[previous];
    PainterVertex* b = cycle[current];
    PainterVertex* c = cycle[following];
    bool ear = turn(a, b, c) > 0;
    for (std::size_t k = 0; ear && k < cycle.size(); ++k)
    {
      const PainterVertex* p = cycle[k];
      // A face can pass the same point twice, where it touches itself; such a repeat of a corner
      // must not block the ear.
      if (sameLatticePoint(*p, *a) || sameLatticePoint(*p, *b) || sameLatticePoint(*p, *c))
        continue;
      if (latticePointInTriangle(*p, *a, *b, *c))
        ear = false;
    }
    if (ear)
    {
      triangles.push_back(a);
      triangles.push_back(b);
      triangles.push_back(c);
      cycle.erase(cycle.begin() + static_cast<std::ptrdiff_t>(current));
      // Erasing index 0 shifts the rest down: with five corners and previous at 4, it becomes 3
      // and still names the same vertex.
      if (current < previous)
        --previous;
      failures = 0;
      continue;
    }
    // A whole round without an ear means no further progress is possible, so the loop ends here.
    if (++failures >= cycle.size())
    {
      cutBack();
      return;
    }
    previous = (previous + 1) % cycle.size();
  }
  if (turn(cycle[0], cycle[1], cycle[2]) > 0)
  {
    triangles.push_back(cycle[0]);
    triangles.push_back(cycle[1]);
    triangles.push_back(cycle[2]);
  }
  else
    cutBack();
}
