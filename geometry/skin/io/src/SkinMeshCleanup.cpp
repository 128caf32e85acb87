// What a loaded skin model file leaves loose: mesh objects no block placed,
// degenerate elements and wires, unused vertices and stale near lists; and
// trimming loops that disagree with the patch's topological loops.

#include <SkinForge/QRNSkinReader.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNSurface.h>

#include "SkinReaderDetail.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Out of its mesh and its vertices' lists, then deleted (the other
// elements have dropped it from their side lists).
// The vertices stay (their table slots with them): the vertex pass below
// removes those left unused.
void dropElement(QRNMeshElem* e)
{
  for (int a = 0; a < e->numVerts && a < 4; ++a)
    if (e->verts[a])
      e->verts[a]->elimIncElem(e);
  QRNMesh2D* m = e->mesh;
  SkinReaderDetail::unlinkFrom(m->firstElement, e);
  if (e->numVerts == 4)
    --m->numQuadrilaterals;
  else
    --m->numTriangles;
  e->mesh = nullptr;
  delete e;
}

void dropWire(QRNMeshWire* w)
{
  for (QRNMeshVert* v : w->verts)
    if (v)
      v->elimIncWire(w);
  QRNMesh1D* m = w->mesh;
  SkinReaderDetail::unlinkFrom(m->firstWire, w);
  --m->numWires;
  delete w;
}

// Distinct vertices in the order first added; a set answers for long lists.
class DistinctVertices
{
public:
  void clear()
  {
    list.clear();
    set.clear();
  }
  bool has(const QRNMeshVert* v) const
  {
    if (list.size() > kShort)
      return set.count(v) > 0;
    return std::find(list.begin(), list.end(), v) != list.end();
  }
  void add(QRNMeshVert* v)
  {
    if (has(v))
      return;
    list.push_back(v);
    if (list.size() > kShort) {
      if (set.empty())
        set.insert(list.begin(), list.end());
      else
        set.insert(v);
    }
  }
  const std::vector<QRNMeshVert*>& items() const { return list; }

private:
  static constexpr std::size_t kShort = 16;
  std::vector<QRNMeshVert*> list;
  std::unordered_set<const QRNMeshVert*> set;
};

// Whether an element names another in any of its side lists; an element
// with many records answers through a set made on the first question.
class NamedBack
{
public:
  bool operator()(const QRNMeshElem* by, const QRNMeshElem* named)
  {
    int records = 0;
    for (const QRNMeshAdjElem* head : by->adjacent)
      for (const QRNMeshAdjElem* r = head; r && records <= kShort; r = r->next)
        ++records;
    if (records <= kShort) {
      for (const QRNMeshAdjElem* head : by->adjacent)
        for (const QRNMeshAdjElem* r = head; r; r = r->next)
          if (r->elem == named)
            return true;
      return false;
    }
    auto [at, made] = many.try_emplace(by);
    if (made)
      for (const QRNMeshAdjElem* head : by->adjacent)
        for (const QRNMeshAdjElem* r = head; r; r = r->next)
          at->second.insert(r->elem);
    return at->second.count(named) > 0;
  }

private:
  static constexpr int kShort = 16;
  std::unordered_map<const QRNMeshElem*, std::unordered_set<const QRNMeshElem*>> many;
};

// Whether each table vertex's near list already holds exactly its mesh
// neighbours, told while the element and wire passes link the vertices: each
// side and wire confirms the neighbour's place in the list, so the list
// agrees when every place is confirmed and no neighbour was missing. The
// vertices carry their table position as number meanwhile. A table whose
// vertices held elements before is not checked (its lists are rebuilt).
class NearCheck
{
public:
  NearCheck(QRNMeshVert** table, int count)
      : table(table), count(count), saved(static_cast<std::size_t>(count)), owned(static_cast<std::size_t>(count)),
        confirmed(static_cast<std::size_t>(count)), state(static_cast<std::size_t>(count))
  {
    for (int i = 0; i < count; ++i) {
      QRNMeshVert* v = table[i];
      if (!v)
        continue;
      if (v->incidentElements)
        linked = true;
      // A vertex the table holds again keeps the number of its first place.
      if (at(v) >= 0)
        continue;
      saved[static_cast<std::size_t>(i)] = v->number;
      owned[static_cast<std::size_t>(i)] = 1;
      v->number = i + 1;
    }
    if (linked) {
      for (int i = 0; i < count; ++i)
        restore(i);
      this->count = 0;
    }
  }
  ~NearCheck()
  {
    for (int i = 0; i < count; ++i)
      restore(i);
  }
  NearCheck(const NearCheck&) = delete;
  NearCheck& operator=(const NearCheck&) = delete;

  bool linkedBefore() const { return linked; }
  void confirm(QRNMeshVert* v, const QRNMeshVert* neighbour)
  {
    const int i = at(v);
    if (i < 0)
      return;
    int place = 0;
    for (const QRNMeshNearVert* n = v->nearVertices; n; n = n->next, ++place)
      if (n->vert == neighbour) {
        if (place < 64)
          confirmed[static_cast<std::size_t>(i)] |= std::uint64_t(1) << place;
        else
          state[static_cast<std::size_t>(i)].differs = true;
        return;
      }
    state[static_cast<std::size_t>(i)].differs = true;
  }
  void confirmWire(QRNMeshVert* v, const QRNMeshVert* other)
  {
    const int i = at(v);
    if (i < 0)
      return;
    ++state[static_cast<std::size_t>(i)].wiresConfirmed;
    confirm(v, other);
  }
  // Asked once per place after the passes; the vertex gets its number back.
  bool agrees(int i)
  {
    if (i >= count)
      return false;
    restore(i);
    const Entry& e = state[static_cast<std::size_t>(i)];
    const QRNMeshVert* v = table[i];
    // Every wire at the vertex is one this pass kept and confirmed.
    int wires = 0;
    for (const QRNMeshIncidentWire* r = v->incidentWires; r && wires <= e.wiresConfirmed; r = r->next)
      ++wires;
    const int places = v->numNearVertices;
    if (e.differs || e.wiresConfirmed != wires || places < 1 || places > 64)
      return false;
    const std::uint64_t all = places == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << places) - 1;
    int listed = 0;
    for (const QRNMeshNearVert* n = v->nearVertices; n && listed <= 64; n = n->next)
      ++listed;
    return listed == places && confirmed[static_cast<std::size_t>(i)] == all;
  }

  // The vertex of place i gets its own number back.
  void restore(int i)
  {
    if (i >= count || !owned[static_cast<std::size_t>(i)])
      return;
    owned[static_cast<std::size_t>(i)] = 0;
    table[i]->number = saved[static_cast<std::size_t>(i)];
  }

private:
  struct Entry
  {
    int wiresConfirmed = 0;
    bool differs = false;
  };
  int at(const QRNMeshVert* v) const
  {
    const int i = v ? v->number - 1 : -1;
    return i >= 0 && i < count && table[i] == v ? i : -1;
  }

  QRNMeshVert** table;
  int count;
  std::vector<std::int32_t> saved;
  std::vector<char> owned;
  std::vector<std::uint64_t> confirmed;
  std::vector<Entry> state;
  bool linked = false;
};

}  // namespace

void QRNSkinReader::cleanup_mesh(QRNSkin* skin, QRNMeshVert** vertices, int vertexCount, QRNMeshWire** wires,
                                 int wireCount, QRNMeshElem** elements, int elementCount)
{
  cleanupLoadedMesh(skin, vertices, vertexCount, wires, wireCount, elements, elementCount, false, false);
}

void QRNSkinReader::cleanupLoadedMesh(QRNSkin* skin, QRNMeshVert** vertices, int vertexCount, QRNMeshWire** wires,
                                      int wireCount, QRNMeshElem** elements, int elementCount, bool elementsWhole,
                                      bool sidesNamedBack)
{
  // Elements no block placed, and placed ones with a corner missing or
  // repeated. Side lists are one-way, so every other element drops them first.
  std::unordered_set<const QRNMeshElem*> going;
  for (int i = 0; i < elementCount && !elementsWhole; ++i) {
    QRNMeshElem* e = elements[i];
    if (!e)
      continue;
    bool bad = !e->mesh;
    for (int a = 0; a < e->numVerts && !bad; ++a) {
      bad = !e->verts[a];
      for (int b = 0; b < a && !bad; ++b)
        bad = e->verts[b] == e->verts[a];
    }
    if (bad)
      going.insert(e);
  }
  const auto isGoing = [&](const QRNMeshElem* e) { return !going.empty() && going.count(e) > 0; };
  // Every record of the element's side lists the test picks goes; the others
  // keep their order.
  const auto dropRecords = [](QRNMeshElem* e, auto picked) {
    for (QRNMeshAdjElem*& head : e->adjacent)
      for (QRNMeshAdjElem** link = &head; *link;) {
        if (picked((*link)->elem)) {
          QRNMeshAdjElem* gone = *link;
          *link = gone->next;
          delete gone;
        } else {
          link = &(*link)->next;
        }
      }
  };
  if (!going.empty())
    for (int i = 0; i < elementCount; ++i)
      if (QRNMeshElem* e = elements[i]; e && !isGoing(e))
        dropRecords(e, [&](const QRNMeshElem* other) { return other && isGoing(other); });
  // A file's side lists are one element's word each: a neighbour that does
  // not name the element back (or the element itself) would be left naming
  // it once either goes, so only records both name stay. A record that stays
  // is named back by one that stays too, so asking the lists as they are
  // answers as the lists before this pass would. The loader has seen that
  // every record is named back when it says so.
  if (!sidesNamedBack || !going.empty()) {
    NamedBack named;
    for (int i = 0; i < elementCount; ++i)
      if (QRNMeshElem* e = elements[i]; e && !isGoing(e))
        dropRecords(e, [&](const QRNMeshElem* other) { return !other || other == e || !named(other, e); });
  }
  // Each corner of a placed element is distinct, so its record is new to the
  // corner's list unless the caller linked the two before.
  NearCheck near(vertices, vertexCount);
  const bool linkedBefore = near.linkedBefore();
  for (int i = 0; i < elementCount; ++i) {
    QRNMeshElem* e = elements[i];
    if (!e)
      continue;
    if (!e->mesh) {
      delete e;
      elements[i] = nullptr;
    } else if (isGoing(e)) {
      dropElement(e);
      elements[i] = nullptr;
    } else {
      const int n = e->numVerts;
      for (int a = 0; a < n; ++a) {
        QRNMeshVert* v = e->verts[a];
        if (linkedBefore) {
          v->insIncElem(e);
        } else {
          v->pushIncElem(e);
          near.confirm(v, e->verts[(a + 1) % n]);
          near.confirm(v, e->verts[(a + n - 1) % n]);
        }
      }
    }
  }
  for (int i = 0; i < wireCount; ++i) {
    QRNMeshWire* w = wires[i];
    if (!w)
      continue;
    if (!w->mesh) {
      delete w;
      wires[i] = nullptr;
      continue;
    }
    for (QRNMeshVert* v : w->verts)
      if (v)
        v->insIncWire(w);
    // A wire missing an end (its vertex number was out of the table) is as
    // degenerate as one from a vertex to itself.
    if (!w->verts[0] || !w->verts[1] || w->verts[0] == w->verts[1]) {
      dropWire(w);
      wires[i] = nullptr;
    } else {
      near.confirmWire(w->verts[0], w->verts[1]);
      near.confirmWire(w->verts[1], w->verts[0]);
    }
  }
  std::unordered_set<const QRNMeshVert*> removed;
  QRNMeshVert* globalTail = nullptr;
  std::vector<int> unused;
  DistinctVertices mesh, order;
  for (int i = 0; i < vertexCount; ++i) {
    QRNMeshVert* v = vertices[i];
    if (!v)
      continue;
    if (!v->incidentElements && !v->incidentWires) {
      near.restore(i);
      removed.insert(v);
      unused.push_back(i);
      continue;
    }
    if (!v->mesh) {
      // Used but listed in no vertex block: the global mesh keeps it.
      if (!globalTail)
        globalTail = SkinReaderDetail::lastVertex(skin->getGlobalMesh());
      SkinReaderDetail::appendVertex(skin->getGlobalMesh(), v, globalTail);
    }
    skin->updateBoundingBoxWith(v->position);
    // A file that agrees with its mesh (every saved one) keeps its lists.
    if (near.agrees(i))
      continue;
    // Near exactly when joined by an element side or a wire; the order the
    // file listed them in is kept for those it did list.
    mesh.clear();
    const auto add = [&](QRNMeshVert* x) {
      if (x && x != v)
        mesh.add(x);
    };
    for (QRNMeshIncidentElem* r = v->incidentElements; r; r = r->next) {
      const QRNMeshElem* e = r->elem;
      if (!e)
        continue;
      for (int k = 0; k < e->numVerts; ++k)
        if (e->verts[k] == v) {
          add(e->verts[(k + 1) % e->numVerts]);
          add(e->verts[(k + e->numVerts - 1) % e->numVerts]);
        }
    }
    for (QRNMeshIncidentWire* r = v->incidentWires; r; r = r->next)
      if (r->wire)
        for (QRNMeshVert* end : r->wire->verts)
          add(end);
    order.clear();
    for (QRNMeshNearVert* n = v->nearVertices; n; n = n->next)
      if (mesh.has(n->vert))
        order.add(n->vert);
    for (QRNMeshVert* x : mesh.items())
      order.add(x);
    const std::vector<QRNMeshVert*>& wanted = order.items();
    std::size_t at = 0;
    const QRNMeshNearVert* n = v->nearVertices;
    while (n && at < wanted.size() && n->vert == wanted[at]) {
      n = n->next;
      ++at;
    }
    if (n || at != wanted.size())
      v->replaceNearVertices(wanted);
  }
  if (removed.empty())
    return;
  skin->getEdgeList().forEach([&](QRNEdge* edge) {
    bool any = false;
    edge->meshVertices.forEach([&](QRNMeshVert* v) { any = any || removed.count(v); });
    if (!any)
      return;
    const std::vector<QRNMeshVert*> listed = SkinModelText::items(edge->meshVertices);
    edge->meshVertices.clear();
    for (QRNMeshVert* v : listed)
      if (!removed.count(v))
        edge->meshVertices.pushBack(v);
  });
  for (int i : unused) {
    QRNMeshVert* v = vertices[i];
    QRNMesh* owner = v->mesh && v->mesh->getDimension() != 0 ? v->mesh : skin->getGlobalMesh();
    if (v->mesh)
      owner->elimVert(v);
    else
      delete v;
    vertices[i] = nullptr;
  }
}

void QRNSkinReader::work_around_the_border_of(QRNPatch* patch)
{
  if (!patch || !patch->surface)
    return;
  const std::vector<QRNLoop*> loops = SkinModelText::items(patch->loops);
  for (QRNLoop* loop : loops)
    loop->boundaryLoop = nullptr;
  patch->surface->boundaryLoops.clear();
  for (QRNLoop* loop : loops) {
    if (!patch->adjustLoopTravellingOrder(loop)) {
      for (QRNLoop* l : loops)
        l->boundaryLoop = nullptr;
      delete patch->surface;
      patch->surface = nullptr;
      return;
    }
  }
}
