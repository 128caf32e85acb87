// Vertex merging (edge collapse) with the elements and wires rebuilt around
// the merged vertex, the orientation test of a vertex move, the breadth-first
// orientation walk and the per-vertex error quadrics.

#include <SkinForge/Edge.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNPoolAlloc.h>
#include <SkinForge/SkinContext.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNReal2D.h>

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <set>

namespace {

bool nearlySame(const QRNReal3D& a, const QRNReal3D& b)
{
  const QRNReal3D d = a - b;
  return std::fabs(d.x) <= 1e-8 && std::fabs(d.y) <= 1e-8 && std::fabs(d.z) <= 1e-8 && d.squaredNorm() < 1e-16;
}

// The small sets of one collapse: a dozen entries or so, held in place.
template <typename T>
using Few = boost::container::small_vector<T, 16>;

template <typename T, typename R>
void appendDistinct(Few<T*>& out, const R* head)
{
  for (const R* r = head; r; r = r->next) {
    T* item = nullptr;
    if constexpr (std::is_same_v<R, QRNMeshIncidentElem>)
      item = r->elem;
    else
      item = r->wire;
    if (item && std::find(out.begin(), out.end(), item) == out.end())
      out.push_back(item);
  }
}

// The four corners of an old element with a and b replaced by m, reduced by
// the quadrilateral rules; false when nothing is to be built.
bool rebuiltCorners(const QRNMeshElem* e, const QRNMeshVert* a, const QRNMeshVert* b, QRNMeshVert* m,
                    std::array<QRNMeshVert*, 4>& c, int& count)
{
  c = {nullptr, nullptr, nullptr, nullptr};
  count = e->numVerts == 4 ? 4 : 3;
  for (int i = 0; i < count; ++i)
    c[i] = (e->verts[i] == a || e->verts[i] == b) ? m : e->verts[i];
  if (count == 4) {
    if (c[0] == c[1])
      c = {c[3], c[1], c[2], nullptr};
    else if (c[1] == c[2])
      c = {c[0], c[1], c[3], nullptr};
    else if (c[2] == c[3] || c[0] == c[3])
      c = {c[0], c[1], c[2], nullptr};
    else if (c[0] == c[2] || c[1] == c[3])
      return false;
    if (!c[3])
      count = 3;
  }
  return c[0] && c[1] && c[2] && c[0] != c[1] && c[1] != c[2] && c[0] != c[2];
}

// The distinct corners, ordered by address: equal for elements on one set of corners.
struct CornerSet
{
  std::array<QRNMeshVert*, 4> corners{};
  int count = 0;
  bool operator==(const CornerSet& o) const
  {
    return count == o.count && std::equal(corners.begin(), corners.begin() + count, o.corners.begin());
  }
};

CornerSet cornerSet(const std::array<QRNMeshVert*, 4>& c, int count)
{
  CornerSet out;
  std::copy(c.begin(), c.begin() + count, out.corners.begin());
  std::sort(out.corners.begin(), out.corners.begin() + count, std::less<QRNMeshVert*>());
  out.count = static_cast<int>(std::unique(out.corners.begin(), out.corners.begin() + count) - out.corners.begin());
  return out;
}

bool allOld(const QRNMeshVert* v, const Few<QRNMeshElem*>& elems, const Few<QRNMeshWire*>& wires)
{
  for (const QRNMeshIncidentElem* r = v->incidentElements; r; r = r->next)
    if (r->elem && std::find(elems.begin(), elems.end(), r->elem) == elems.end())
      return false;
  for (const QRNMeshIncidentWire* r = v->incidentWires; r; r = r->next)
    if (r->wire && std::find(wires.begin(), wires.end(), r->wire) == wires.end())
      return false;
  return true;
}

std::vector<QRNMeshVert*> listed(const QRNEdge* edge)
{
  std::vector<QRNMeshVert*> out;
  edge->meshVertices.forEach([&](QRNMeshVert* v) { out.push_back(v); });
  return out;
}

void relist(QRNEdge* edge, const std::vector<QRNMeshVert*>& entries)
{
  edge->meshVertices.clear();
  for (QRNMeshVert* v : entries)
    edge->meshVertices.pushBack(v);
}

// The lines of an element and of a vertex that a collapse reads: an
// element's corners and side lists, a vertex's position and lists.
void fetchElem(const QRNMeshElem* e)
{
  __builtin_prefetch(&e->numVerts);
  __builtin_prefetch(&e->adjacent[3]);
}

void fetchVert(const QRNMeshVert* v)
{
  __builtin_prefetch(&v->position.x);
  __builtin_prefetch(&v->position.z);
  __builtin_prefetch(&v->nearVertices);
  __builtin_prefetch(&v->quadricList);
}

// Marks a record as read: the warm-up walks lists only for their cache
// lines, and a walk whose result nothing reads would otherwise be dropped
// by the compiler (arrays of its own, unlike a vector's calls, let it see that).
inline void loaded(const void* record)
{
  asm volatile("" : : "r"(record));
}

// A warm-up's list of records: a fixed array that drops what does not fit
// (a record left out is only not fetched ahead), without the growth check
// and call of a vector's push_back on each of the few hundred records a
// collapse reads.
template <typename T, std::size_t N>
struct Gathered
{
  void add(T item)
  {
    if (count < N)
      items[count++] = item;
  }
  std::size_t size() const { return count; }
  T* begin() { return items; }
  T* end() { return items + count; }
  const T* begin() const { return items; }
  const T* end() const { return items + count; }

  T items[N];
  std::size_t count = 0;
};

// Brings in the records a collapse of a and b reads: the elements around
// them, their corners, those corners' element, neighbour and candidate
// lists, the side lists of the elements around a and b and of their
// neighbours, and the first free link records the collapse will take. The lists are stepped side by
// side, one record of each a round, so that their cache misses overlap
// instead of following one another down each list.
// Reads only: nothing it does changes a result. Around a fan of many
// elements it stops after the first step (its corner search would grow
// with the square of their number).
void warmAround(const QRNMeshVert* a, const QRNMeshVert* b)
{
  constexpr std::size_t most = 64;
  Gathered<const QRNMeshElem*, most + 1> elems;
  for (const QRNMeshIncidentElem *p = a->incidentElements, *q = b->incidentElements; p || q;) {
    for (const QRNMeshIncidentElem** r : {&p, &q}) {
      if (!*r)
        continue;
      if ((*r)->elem) {
        fetchElem((*r)->elem);
        elems.add((*r)->elem);
      }
      *r = (*r)->next;
    }
  }
  if (elems.size() > most)
    return;
  Gathered<const QRNMeshVert*, 2 * most> corners;
  for (const QRNMeshElem* e : elems)
    for (int i = 0; i < e->numVerts && i < 4; ++i)
      if (e->verts[i] && std::find(corners.begin(), corners.end(), e->verts[i]) == corners.end()) {
        fetchVert(e->verts[i]);
        corners.add(e->verts[i]);
      }
  Gathered<const QRNMeshIncidentElem*, 2 * most> around;
  Gathered<const QRNMeshNearVert*, 2 * most> near;
  Gathered<const QRNMeshElem*, 4 * most> ring;
  for (const QRNMeshVert* v : corners) {
    if (v->incidentElements)
      around.add(v->incidentElements);
    if (v->nearVertices)
      near.add(v->nearVertices);
    if (v->quadricList && !v->quadricList->empty())
      __builtin_prefetch(v->quadricList->data());
    if (v->quadric) {
      __builtin_prefetch(v->quadric);
      __builtin_prefetch(reinterpret_cast<const char*>(v->quadric) + 64);
    }
  }
  for (const QRNMeshVert* v : {a, b})
    if (v->quadricList)
      for (const EdgeIterator& candidate : *v->quadricList)
        __builtin_prefetch(&*candidate.position);
  // The collapse remakes the elements around the merged vertex, taking a
  // hundred link records or so from the pool's free list: its first blocks
  // are stepped alongside the other lists, so that their misses overlap too.
  const void* freeRecord = nextFreeLinkRecord();
  std::size_t freeSteps = 0;
  const auto stepFree = [&] {
    if (freeRecord && freeSteps < kLinkRecordReadAhead) {
      freeRecord = *static_cast<const void* const*>(freeRecord);
      loaded(freeRecord);
      ++freeSteps;
    }
  };
  for (bool more = true; more;) {
    more = false;
    stepFree();
    for (const QRNMeshIncidentElem*& r : around) {
      if (!r)
        continue;
      if (r->elem) {
        fetchElem(r->elem);
        ring.add(r->elem);
      }
      r = r->next;
      loaded(r);
      more = more || r;
    }
    for (const QRNMeshNearVert*& r : near) {
      if (!r)
        continue;
      r = r->next;
      loaded(r);
      more = more || r;
    }
  }
  // Of the side lists, only those of the elements the collapse removes and
  // of their neighbours are walked again (to take the removed elements off
  // and to put the new ones on): the elements met around two corners or
  // more. An element met around one corner only shares no side with them.
  // The second meeting is found in a small table by address; an element
  // that finds its place taken by another is taken as well (a hint only:
  // at worst a list is walked that need not be).
  Gathered<const QRNMeshAdjElem*, 12 * most> sides;
  const auto addSides = [&](const QRNMeshElem* e) {
    for (const QRNMeshAdjElem* r : e->adjacent)
      if (r)
        sides.add(r);
  };
  constexpr int tableBits = 6;
  std::uintptr_t met[std::size_t(1) << tableBits] = {};
  for (const QRNMeshElem* e : ring) {
    const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(e);
    std::uintptr_t& slot = met[(key * 0x9e3779b97f4a7c15ull) >> (64 - tableBits)];
    if (slot == 0) {
      slot = key;
    } else if (slot == key) {
      // Met twice: its lists are added once, the slot marked.
      addSides(e);
      slot = key | 1;
    } else if (slot != (key | 1)) {
      addSides(e);
    }
  }
  for (bool more = true; more;) {
    more = false;
    stepFree();
    for (const QRNMeshAdjElem*& r : sides) {
      if (!r)
        continue;
      r = r->next;
      loaded(r);
      more = more || r;
    }
  }
}

}  // namespace

int QRNMesh::mergeVertices(QRNMeshVert* a, QRNMeshVert* b, QRNMesh* fallback, int mode, QRNMeshVert** kept,
                           std::vector<QRNMeshVert*>* removed, int reuse, EdgeMap* edgeMap, bool withFSS)
{
  if (kept)
    *kept = nullptr;
  if (!a || !b || a == b)
    return 2;
  warmAround(a, b);
  const bool lenient = mode != 0;
  QRNReal3D p;
  QRNReal2D uv;
  double t = 0.0;
  QRNPatch* patch = nullptr;
  QRNEdge* edge = nullptr;
  if (computeMidPoint(a, b, p, uv, t, patch, edge, lenient) < 0)
    return 1;
  SkinContext* skin = SkinContext::of(a->getParameters());

  QRNMeshVert* m = nullptr;
  if (patch && patch->mesh)
    m = patch->mesh->insVert(uv, p, reuse != 0, false);
  else if (edge && edge->mesh)
    m = edge->mesh->insVert(t, p, reuse != 0, false);
  else if (fallback)
    m = fallback->insVert(p, reuse == 2, false);
  if (!m)
    return 2;

  if (mode == 0 || mode == 1) {
    if (checkAdjElementOrientation(*a, *b, m->position) || checkAdjElementOrientation(*b, *a, m->position)) {
      if (!m->incidentElements && !m->incidentWires && m != a && m != b && m->mesh)
        m->mesh->elimVert(m);
      return 1;
    }
  }

  Few<QRNMeshElem*> oldElems;
  appendDistinct<QRNMeshElem>(oldElems, a->incidentElements);
  appendDistinct<QRNMeshElem>(oldElems, b->incidentElements);
  Few<QRNMeshWire*> oldWires;
  appendDistinct<QRNMeshWire>(oldWires, a->incidentWires);
  appendDistinct<QRNMeshWire>(oldWires, b->incidentWires);

  Few<CornerSet> built;
  for (QRNMeshElem* e : oldElems) {
    std::array<QRNMeshVert*, 4> c;
    int count = 0;
    if (!e->mesh || !rebuiltCorners(e, a, b, m, c, count))
      continue;
    const CornerSet corners = cornerSet(c, count);
    if (std::find(built.begin(), built.end(), corners) != built.end())
      continue;
    auto* made = new QRNMeshElem(e->getParameters());
    made->numVerts = count;
    for (int i = 0; i < count; ++i)
      made->verts[i] = c[i];
    made->setDoubleFace(e->isDoubleFace());
    if (e->mesh->insElem(made, withFSS))
      built.push_back(corners);
    else
      delete made;
  }

  Few<std::pair<QRNMeshVert*, QRNMeshVert*>> joined;
  for (QRNMeshWire* w : oldWires) {
    QRNMeshVert* u = (w->verts[0] == a || w->verts[0] == b) ? m : w->verts[0];
    QRNMeshVert* v = (w->verts[1] == a || w->verts[1] == b) ? m : w->verts[1];
    if (!w->mesh || u == v)
      continue;
    const bool again = std::any_of(joined.begin(), joined.end(), [&](const auto& j) {
      return (j.first == u && j.second == v) || (j.first == v && j.second == u);
    });
    if (again)
      continue;
    if (w->mesh->insWireAfter(u, v, u == m ? w->previous : w))
      joined.emplace_back(u, v);
  }

  // The vertices the rebuilt elements and wires no longer hold, by address.
  // Every corner of the old elements: some dozens.
  boost::container::small_vector<QRNMeshVert*, 64> orphans{m, a, b};
  for (QRNMeshElem* e : oldElems)
    for (int i = 0; i < e->numVerts && i < 4; ++i)
      if (e->verts[i])
        orphans.push_back(e->verts[i]);
  for (QRNMeshWire* w : oldWires)
    for (QRNMeshVert* v : w->verts)
      if (v)
        orphans.push_back(v);
  std::sort(orphans.begin(), orphans.end(), std::less<QRNMeshVert*>());
  orphans.erase(std::unique(orphans.begin(), orphans.end()), orphans.end());
  orphans.erase(std::remove_if(orphans.begin(), orphans.end(),
                               [&](QRNMeshVert* v) {
                                 if (allOld(v, oldElems, oldWires))
                                   return false;
                                 if (v == m && kept)
                                   *kept = m;
                                 return true;
                               }),
                orphans.end());
  auto orphaned = [&](QRNMeshVert* v) {
    return std::binary_search(orphans.begin(), orphans.end(), v, std::less<QRNMeshVert*>());
  };
  if (removed) {
    for (QRNMeshVert* v : orphans) {
      if (v == m)
        continue;
      removed->push_back(v);
      if (edgeMap)
        (*edgeMap)[v] = v->quadricList ? *v->quadricList : EdgeIteratorList();
    }
  }

  Few<QRNEdge*> edges;
  for (QRNMeshWire* w : oldWires)
    if (w->mesh)
      for (QRNEdge* e : w->mesh->edges)
        if (e && std::find(edges.begin(), edges.end(), e) == edges.end())
          edges.push_back(e);
  for (QRNEdge* e : edges) {
    std::vector<QRNMeshVert*> next;
    for (QRNMeshVert* v : listed(e)) {
      if (v == a || v == b)
        next.push_back(m);
      next.push_back(v);
    }
    std::vector<QRNMeshVert*> kept_entries;
    for (QRNMeshVert* v : next) {
      if (orphaned(v) || (!kept_entries.empty() && kept_entries.back() == v))
        continue;
      kept_entries.push_back(v);
    }
    if (kept_entries.size() == 1)
      kept_entries.clear();
    relist(e, kept_entries);
  }

  for (QRNMeshElem* e : oldElems)
    if (e->mesh)
      e->mesh->elimElem(e);
  for (QRNMeshWire* w : oldWires)
    if (w->mesh)
      w->mesh->elimWire(w);

  for (QRNEdge* e : edges) {
    std::vector<QRNMeshVert*> entries;
    for (QRNMeshVert* v : listed(e)) {
      bool onMesh = false;
      for (const QRNMeshIncidentWire* r = v->incidentWires; r && !onMesh; r = r->next)
        onMesh = r->wire && r->wire->mesh == e->mesh;
      if (onMesh)
        entries.push_back(v);
    }
    relist(e, entries);
  }

  if (skin) {
    constexpr std::uint64_t merged = CheckCategories::bitsOf({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14});
    skin->invalidateCheckBits(merged);
  }
  return 0;
}

int QRNMesh::mergeVertices(QRNMeshVert* a, QRNMeshVert* b, QRNMesh* fallback, bool lenient, QRNMeshVert** kept,
                           std::vector<QRNMeshVert*>* removed, bool withFSS)
{
  return mergeVertices(a, b, fallback, lenient ? 2 : 0, kept, removed, 2, nullptr, withFSS);
}

int QRNMesh::getPropertiesOfMerging(QRNMeshVert* a, QRNMeshVert* b, QRNMesh*, int lenient, double& minQuality,
                                    double& maxLength)
{
  if (!a || !b || a == b)
    return 2;
  QRNReal3D p;
  QRNReal2D uv;
  double t = 0.0;
  QRNPatch* patch = nullptr;
  QRNEdge* edge = nullptr;
  if (computeMidPoint(a, b, p, uv, t, patch, edge, lenient != 0) < 0)
    return 1;
  maxLength = 0.0;
  for (const QRNMeshVert* v : {a, b})
    for (const QRNMeshNearVert* n = v->nearVertices; n; n = n->next)
      if (n->vert)
        maxLength = std::max(maxLength, (n->vert->getPosition() - p).norm());
  minQuality = 1.0;
  for (const QRNMeshVert* v : {a, b}) {
    for (const QRNMeshIncidentElem* r = v->incidentElements; r; r = r->next) {
      const QRNMeshElem* e = r->elem;
      if (!e)
        continue;
      const QRNMeshVert* other[2] = {nullptr, nullptr};
      int found = 0;
      for (int i = 0; i < e->numVerts && i < 4 && found < 2; ++i)
        if (e->verts[i] && e->verts[i] != a && e->verts[i] != b)
          other[found++] = e->verts[i];
      if (found < 2)
        continue;
      minQuality = std::min(minQuality,
                            QRNMeshElem::getTriangleQuality(p, other[0]->getPosition(), other[1]->getPosition()));
    }
  }
  return 0;
}

bool QRNMesh::checkAdjElementOrientation(const QRNMeshVert& a, const QRNMeshVert& b, const QRNReal3D& p)
{
  for (const QRNMeshIncidentElem* r = a.incidentElements; r; r = r->next) {
    const QRNMeshElem* e = r->elem;
    if (!e || (e->numVerts != 3 && e->numVerts != 4))
      continue;
    const int n = e->numVerts;
    // A triangle on both a and b (two vertices) keeps two corners at most
    // once they move to p: it is never tested, so nothing about it is
    // computed.
    if (n == 3 && &a != &b && (e->verts[0] == &b || e->verts[1] == &b || e->verts[2] == &b))
      continue;
    bool complete = true;
    QRNReal3D v[4];
    for (int i = 0; i < n; ++i) {
      complete = complete && e->verts[i];
      if (e->verts[i])
        v[i] = e->verts[i]->position;
    }
    if (!complete)
      continue;
    const QRNSkinParameters* record = e->getParameters();
    const double tol = record ? record->meshTolerance : 1e-5;
    QRNReal3D N;
    if (n == 3) {
      const double perimeter = (v[1] - v[0]).norm() + (v[2] - v[1]).norm() + (v[0] - v[2]).norm();
      double area = 0.0;
      e->getNormalAndArea(N, area);
      if (perimeter * tol > 4.0 * area || N.squaredNorm() < 0.5)
        continue;
    } else {
      QRNReal3D corner[4];
      for (int k = 0; k < 4; ++k)
        corner[k] = ((v[k] - v[(k + 3) % 4]).cross(v[(k + 1) % 4] - v[k])).versor();
      bool skip = false;
      for (int i = 0; i < 4 && !skip; ++i)
        for (int j = i + 1; j < 4 && !skip; ++j)
          skip = corner[i].dot(corner[j]) < 0.5;
      if (skip)
        continue;
      N = (corner[0] + corner[1] + corner[2] + corner[3]).versor();
    }
    QRNReal3D moved[4];
    for (int i = 0; i < n; ++i)
      moved[i] = (e->verts[i] == &a || e->verts[i] == &b) ? p : v[i];
    // The corners that stay apart, in a fixed array: this runs for every
    // element around both ends of every collapse tried.
    QRNReal3D c[4];
    int count = 0;
    for (int i = 0; i < n; ++i)
      if (!nearlySame(moved[i], moved[(i + 1) % n]))
        c[count++] = moved[i];
    if (count == 3) {
      if (((c[1] - c[0]).cross(c[2] - c[1])).versor().dot(N) < 0.5) {
        // A triangle's normal is N itself (getNormal gives what
        // getNormalAndArea gave above).
        const QRNReal3D own = n == 3 ? N : e->getNormal();
        int folded = 0;
        for (int s = 0; s < n; ++s)
          for (const QRNMeshAdjElem* q = e->adjacent[s]; q; q = q->next)
            if (q->elem && q->elem->mesh == e->mesh && q->elem->getNormal().dot(own) < -0.5)
              ++folded;
        if (folded != n)
          return true;
      }
    } else if (count == 4) {
      for (int k = 1; k <= 4; ++k)
        if (((c[k % 4] - c[k - 1]).cross(c[(k + 1) % 4] - c[k % 4])).versor().dot(N) < 0.5)
          return true;
    }
  }
  return false;
}

bool QRNMesh::alignNormal(QRNMeshElem* seed)
{
  if (!seed)
    return true;
  SkinContext* skin = SkinContext::of(seed->getParameters());
  auto clearMarks = [](QRNMesh2D* mesh) {
    for (QRNMeshElem* e = mesh ? mesh->firstElement : nullptr; e; e = e->next)
      e->searchLink = nullptr;
  };
  if (skin) {
    skin->getPatchList().forEach([&](QRNPatch* patch) { clearMarks(patch ? patch->mesh : nullptr); });
    skin->getGroupList().forEach([&](QRNGroup* group) { clearMarks(group ? group->getSurfaceMesh() : nullptr); });
  }
  clearMarks(seed->mesh);
  // The seed marks itself so that no walk comes back to it.
  seed->searchLink = seed;
  std::vector<QRNMeshElem*> front{seed};
  while (!front.empty()) {
    std::vector<QRNMeshElem*> following;
    for (QRNMeshElem* f : front) {
      const int n = f->numVerts;
      for (int s = 0; s < n && s < 4; ++s) {
        const QRNMeshAdjElem* r = f->adjacent[s];
        if (!r || r->next || !r->elem || r->elem->searchLink)
          continue;
        QRNMeshElem* g = r->elem;
        g->searchLink = f;
        following.push_back(g);
        const int m = g->numVerts;
        for (int k = 0; k < m; ++k) {
          if (g->verts[k] == f->verts[s]) {
            if (g->verts[(k + 1) % m] == f->verts[(s + 1) % n])
              g->reverseOrientation();
            break;
          }
        }
      }
    }
    front.swap(following);
  }
  seed->searchLink = nullptr;
  return true;
}

bool QRNMesh::computeQuadrics(QRNComputation& progress)
{
  if (quadricsComputed)
    return true;
  for (QRNMeshVert* v = firstVertex; v; v = v->next) {
    if (progress.addProgress(1.0) || progress.isCancelled()) {
      for (QRNMeshVert* w = firstVertex; w != v; w = w->next) {
        delete w->quadric;
        w->quadric = nullptr;
      }
      return false;
    }
    if (v->quadric)
      continue;
    const QRNReal3D P = v->getPosition();
    QuadricMatrix face;
    QuadricMatrix boundary;
    auto add = [](QuadricMatrix& q, const QRNReal3D& n, double d) {
      const double row[4] = {n.x, n.y, n.z, d};
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
          q.values[4 * i + j] += row[i] * row[j];
    };
    int count = 0;
    for (const QRNMeshIncidentElem* r = v->incidentElements; r; r = r->next) {
      const QRNMeshElem* e = r->elem;
      if (!e)
        continue;
      ++count;
      const QRNReal3D n = e->getNormal();
      add(face, n, -n.dot(P));
      const int k = e->numVerts;
      for (int s = 0; s < k && s < 4; ++s) {
        if (e->adjacent[s])
          continue;
        const QRNMeshVert* from = e->verts[s];
        const QRNMeshVert* to = e->verts[(s + 1) % k];
        const QRNMeshVert* after = e->verts[(s + 2) % k];
        if (!from || !to || !after || (from != v && to != v))
          continue;
        const QRNReal3D side = (from == v ? to : from)->getPosition() - P;
        const QRNReal3D f = after->getPosition() - P;
        const QRNReal3D inPlane = (side.cross(f).cross(side)).versor();
        add(boundary, inPlane, -inPlane.dot(P));
      }
    }
    // A vertex without elements gets the boundary term alone (zero).
    auto* record = new QuadricMatrix;
    for (int i = 0; i < 16; ++i)
      record->values[i] = (count > 0 ? face.values[i] / count : 0.0) + 10.0 * boundary.values[i];
    v->quadric = record;
  }
  quadricsComputed = true;
  return true;
}
