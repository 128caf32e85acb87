#pragma once
// Small questions about element sides and wires shared by the mesh passes.

#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>

#include <algorithm>
#include <vector>

namespace MeshSides {

inline bool joinsPair(const QRNMeshWire* w, const QRNMeshVert* a, const QRNMeshVert* b)
{
  return (w->verts[0] == a && w->verts[1] == b) || (w->verts[0] == b && w->verts[1] == a);
}

// A wire joins a and b (looked up in a's incident wires).
inline bool wireJoins(const QRNMeshVert* a, const QRNMeshVert* b)
{
  for (const QRNMeshIncidentWire* r = a ? a->incidentWires : nullptr; r; r = r->next)
    if (r->wire && joinsPair(r->wire, a, b))
      return true;
  return false;
}

// The distinct wires joining a and b.
inline std::vector<QRNMeshWire*> wiresJoining(const QRNMeshVert* a, const QRNMeshVert* b)
{
  std::vector<QRNMeshWire*> out;
  for (const QRNMeshIncidentWire* r = a ? a->incidentWires : nullptr; r; r = r->next)
    if (r->wire && joinsPair(r->wire, a, b) && std::find(out.begin(), out.end(), r->wire) == out.end())
      out.push_back(r->wire);
  return out;
}

inline int vertexIndex(const QRNMeshElem* e, const QRNMeshVert* v)
{
  for (int i = 0; i < e->numVerts && i < 4; ++i)
    if (e->verts[i] == v)
      return i;
  return -1;
}

// The distinct elements (any mesh) that have a and b as consecutive corners.
inline std::vector<QRNMeshElem*> elementsWithSide(const QRNMeshVert* a, const QRNMeshVert* b)
{
  std::vector<QRNMeshElem*> out;
  for (const QRNMeshIncidentElem* r = a ? a->incidentElements : nullptr; r; r = r->next) {
    QRNMeshElem* e = r->elem;
    if (!e || std::find(out.begin(), out.end(), e) != out.end())
      continue;
    const int i = vertexIndex(e, a);
    const int n = e->numVerts;
    if (i >= 0 && (e->verts[(i + 1) % n] == b || e->verts[(i + n - 1) % n] == b))
      out.push_back(e);
  }
  return out;
}

// The first element with side a-b accepted by `accept`, with the side's index.
template <typename Accept>
QRNMeshElem* sideHolder(const QRNMeshVert* a, const QRNMeshVert* b, Accept accept, int& side)
{
  for (QRNMeshElem* e : elementsWithSide(a, b)) {
    if (!accept(e))
      continue;
    const int i = vertexIndex(e, a);
    const int n = e->numVerts;
    side = e->verts[(i + 1) % n] == b ? i : (i + n - 1) % n;
    return e;
  }
  return nullptr;
}

// f(a, b) for each side a-b of the element, in side order.
template <typename F>
void forEachSide(const QRNMeshElem* e, F f)
{
  const int n = e->numVerts;
  for (int s = 0; s < n; ++s)
    f(e->verts[s], e->verts[(s + 1) % n]);
}

inline bool isInner(const QRNMeshVert* v)
{
  return v && v->mesh && v->mesh->getDimension() == 2;
}

}  // namespace MeshSides
