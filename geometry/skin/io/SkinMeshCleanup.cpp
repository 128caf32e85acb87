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
#include <set>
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

}  // namespace

void QRNSkinReader::cleanup_mesh(QRNSkin* skin, QRNMeshVert** vertices, int vertexCount, QRNMeshWire** wires,
                                 int wireCount, QRNMeshElem** elements, int elementCount)
{
  // Elements no block placed, and placed ones with a corner missing or
  // repeated. Side lists are one-way, so every other element drops them first.
  std::set<const QRNMeshElem*> going;
  for (int i = 0; i < elementCount; ++i) {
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
  for (int i = 0; i < elementCount; ++i) {
    QRNMeshElem* e = elements[i];
    if (!e || going.empty() || going.count(e))
      continue;
    for (int s = 0; s < 4; ++s) {
      std::vector<QRNMeshElem*> drop;
      for (QRNMeshAdjElem* r = e->adjacent[s]; r; r = r->next)
        if (r->elem && going.count(r->elem))
          drop.push_back(r->elem);
      for (QRNMeshElem* d : drop)
        e->elimAdjElem(static_cast<char>(s), d);
    }
  }
  // A file's side lists are one element's word each: a neighbour that does
  // not name the element back (or the element itself) would be left naming
  // it once either goes, so only records both name stay.
  {
    std::set<std::pair<const QRNMeshElem*, const QRNMeshElem*>> named;
    for (int i = 0; i < elementCount; ++i) {
      const QRNMeshElem* e = elements[i];
      if (e && !going.count(e))
        for (int s = 0; s < 4; ++s)
          for (const QRNMeshAdjElem* r = e->adjacent[s]; r; r = r->next)
            named.emplace(e, r->elem);
    }
    for (int i = 0; i < elementCount; ++i) {
      QRNMeshElem* e = elements[i];
      if (!e || going.count(e))
        continue;
      for (int s = 0; s < 4; ++s) {
        std::vector<QRNMeshElem*> drop;
        for (QRNMeshAdjElem* r = e->adjacent[s]; r; r = r->next)
          if (!r->elem || r->elem == e || !named.count({r->elem, e}))
            drop.push_back(r->elem);
        for (QRNMeshElem* d : drop)
          e->elimAdjElem(static_cast<char>(s), d);
      }
    }
  }
  for (int i = 0; i < elementCount; ++i) {
    QRNMeshElem* e = elements[i];
    if (!e)
      continue;
    if (!e->mesh) {
      delete e;
      elements[i] = nullptr;
    } else if (going.count(e)) {
      dropElement(e);
      elements[i] = nullptr;
    } else {
      for (int a = 0; a < e->numVerts; ++a)
        e->verts[a]->insIncElem(e);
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
    }
  }
  std::set<const QRNMeshVert*> removed;
  QRNMeshVert* globalTail = nullptr;
  std::vector<int> unused;
  for (int i = 0; i < vertexCount; ++i) {
    QRNMeshVert* v = vertices[i];
    if (!v)
      continue;
    if (!v->incidentElements && !v->incidentWires) {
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
    // Near exactly when joined by an element side or a wire; the order the
    // file listed them in is kept for those it did list.
    std::vector<QRNMeshVert*> mesh;
    const auto add = [&](QRNMeshVert* x) {
      if (x && x != v && std::find(mesh.begin(), mesh.end(), x) == mesh.end())
        mesh.push_back(x);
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
    std::vector<QRNMeshVert*> order;
    for (QRNMeshNearVert* n = v->nearVertices; n; n = n->next)
      if (std::find(mesh.begin(), mesh.end(), n->vert) != mesh.end() &&
          std::find(order.begin(), order.end(), n->vert) == order.end())
        order.push_back(n->vert);
    for (QRNMeshVert* x : mesh)
      if (std::find(order.begin(), order.end(), x) == order.end())
        order.push_back(x);
    v->delNearVert(v->nearVertices);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
      v->insNearVert(*it);
  }
  if (removed.empty())
    return;
  skin->getEdgeList().forEach([&](QRNEdge* edge) {
    for (QRNMeshVert* v : SkinModelText::items(edge->meshVertices))
      if (removed.count(v))
        while (edge->meshVertices.contains(v))
          edge->meshVertices.remove(v);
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
