#include "MeshTextSection.h"

#include <SkinForge/ExactPositionIndex.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/SkinContext.h>
#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/QRNIOException.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNSkinParameters.h>

#include <array>
#include <cmath>
#include <vector>

QRNMesh::QRNMesh(QRNSkinParameters* record, QRNMeshObject::Type kind, int dim, QRNGroup* owner)
    : QRNMeshObject(record, kind), dimension(dim), group(owner)
{
}

QRNMesh::~QRNMesh()
{
  tellEventHandlers([this](EventHandler* handler) { handler->meshDestroyed(this); });
  // The vertices are owned: whatever no clear removed goes with the mesh.
  delVert(firstVertex);
}

int QRNMesh::getGroup() const
{
  return group ? group->getId() : 0;
}

void QRNMesh::clear()
{
  clearNoXLink();
  if (displayData)
    displayData->refresh();
  tellEventHandlers([](EventHandler* handler) { handler->meshCleared(); });
}

void QRNMesh::clearNoXLink()
{
  delVert(firstVertex);
  firstVertex = nullptr;
  numVertices = 0;
}

bool QRNMesh::elimElement(QRN::CompGeom::Mesher::MeshElemBase*&)
{
  return false;
}

void QRNMesh::addEventHandler(EventHandler* handler)
{
  if (handler)
    eventHandlers.insert(handler);
}

void QRNMesh::removeEventHandler(EventHandler* handler)
{
  eventHandlers.erase(handler);
}

void QRNMesh::disconnect(QRNMeshVert* a, QRNMeshVert* b)
{
  if (!a || !b)
    return;
  a->elimNearVert(b);
  b->elimNearVert(a);
}

double QRNMesh::meshTolerance() const
{
  return parameters ? parameters->meshTolerance : 1e-5;
}

void QRNMesh::appendVertex(QRNMeshVert* vertex)
{
  QRNMeshVert* last = firstVertex;
  while (last && last->next)
    last = last->next;
  vertex->mesh = this;
  vertex->previous = last;
  vertex->next = nullptr;
  if (last)
    last->next = vertex;
  else
    firstVertex = vertex;
  ++numVertices;
}

namespace {

bool coincides(const QRNReal3D& v, const QRNReal3D& p, double tol)
{
  const QRNReal3D d = v - p;
  return std::fabs(d.x) <= tol && std::fabs(d.y) <= tol && std::fabs(d.z) <= tol && d.squaredNorm() < tol * tol;
}

bool vertexGridActive(SkinContext* skin)
{
  return skin && skin->getCellGrid().wrapCount != 0;
}

// The one to eight cells of the vertex grid that p belongs to, as indexes
// of its cells: per axis the cell of the coordinate and, on a cell boundary,
// the cell below it; x slowest, the coordinate's own cell first on each axis.
// Asked for every vertex a reader inserts, so held in place.
struct CandidateCells
{
  std::array<std::size_t, 8> cells;  // the first `count` only
  int count = 0;
  const std::size_t* begin() const { return cells.data(); }
  const std::size_t* end() const { return cells.data() + count; }
  bool empty() const { return count == 0; }
};

CandidateCells candidateCells(const QRNUSSGrid& grid, const QRNReal3D& p)
{
  // The grid's own folding, as QRNSkin::reduce and reduceOnBoundary (mode 0)
  // give it; an index outside the cell array names no cell. Each axis's
  // indexes come scaled by its stride in the array.
  const auto axis = [&grid](double x, int axis, std::size_t stride, std::size_t* out) {
    const QRNUSSGrid::Fold fold = grid.fold(x, QRNUSSGrid::kVertexBoundary);
    const int n = grid.cellCount[axis];
    int taken = 0;
    if (fold.cell >= 0 && fold.cell < n)
      out[taken++] = static_cast<std::size_t>(fold.cell) * stride;
    if (fold.onBoundary && fold.below >= 0 && fold.below < n)
      out[taken++] = static_cast<std::size_t>(fold.below) * stride;
    return taken;
  };
  const std::size_t nz = static_cast<std::size_t>(grid.cellCount[2]);
  const std::size_t nyz = static_cast<std::size_t>(grid.cellCount[1]) * nz;
  std::size_t xs[2], ys[2], zs[2];
  const int nx = axis(p.x, 0, nyz, xs);
  const int ny = axis(p.y, 1, nz, ys);
  const int nzs = axis(p.z, 2, 1, zs);
  CandidateCells out;
  for (int a = 0; a < nx; ++a)
    for (int b = 0; b < ny; ++b)
      for (int c = 0; c < nzs; ++c)
        out.cells[static_cast<std::size_t>(out.count++)] = xs[a] + ys[b] + zs[c];
  return out;
}

}  // namespace

QRNSkin* QRNMesh::getSkin() const
{
  return SkinContext::skinOf(parameters);
}

QRNMeshVert* QRNMesh::checkSetHasVert(const QRNUSSGrid::MeshVertSet* set, const QRNReal3D& p)
{
  if (!set)
    return nullptr;
  const double tol = meshTolerance();
  // The filed position sorts out the far ones; the vertex itself decides.
  for (const auto& [v, filed] : *set)
    if (coincides(filed, p, tol) && v && v->mesh == this && coincides(v->position, p, tol))
      return v;
  return nullptr;
}

QRNMeshVert* QRNMesh::insVert(const QRNReal3D& p, bool reuse, bool useCells)
{
  if (positionIndex) {
    if (!reuse || !useCells || !eventHandlers.empty())
      positionIndex->stop();
    else if (QRNMeshVert* known = positionIndex->find(p))
      return known;
  }
  // The record's own context (the skin it names is that context).
  SkinContext* skin = SkinContext::of(parameters);
  const bool cells = useCells && vertexGridActive(skin);
  CandidateCells around;
  if (reuse) {
    if (cells) {
      const QRNUSSGrid& grid = skin->getCellGrid();
      around = candidateCells(grid, p);
      for (std::size_t cell : around)
        if (QRNMeshVert* found = checkSetHasVert(grid.findMeshVertSet(cell), p))
          return found;
    } else {
      const double tol = meshTolerance();
      for (QRNMeshVert* v = firstVertex; v; v = v->next)
        if (coincides(v->position, p, tol))
          return v;
    }
  }
  QRNMeshVert* vertex = new QRNMeshVert(parameters, p);
  vertex->mesh = this;
  vertex->next = firstVertex;
  if (firstVertex)
    firstVertex->previous = vertex;
  firstVertex = vertex;
  ++numVertices;
  if (skin)
    skin->updateBoundingBoxWith(p);
  tellEventHandlers([vertex](EventHandler* handler) { handler->vertexInserted(vertex); });
  if (skin)
    skin->invalidateCheck(3);
  if (cells) {
    QRNUSSGrid& grid = skin->getCellGrid();
    if (around.empty())
      around = candidateCells(grid, p);
    for (std::size_t cell : around)
      grid.insMeshVert(cell, vertex);
    if (positionIndex && !around.empty())
      positionIndex->file(p, vertex);
  }
  return vertex;
}

QRNMeshVert* QRNMesh::insVert(const double& t, const QRNReal3D& p, bool reuse, bool useCells)
{
  QRNMeshVert* v = insVert(p, reuse, useCells);
  v->curveParameter = t;
  return v;
}

QRNMeshVert* QRNMesh::insVert(const QRNReal2D& uv, const QRNReal3D& p, bool reuse, bool useCells)
{
  QRNMeshVert* v = insVert(p, reuse, useCells);
  v->surfaceParameters = uv;
  return v;
}

namespace {

bool joins(const QRNMeshWire* w, const QRNMeshVert* a, const QRNMeshVert* b)
{
  return w && ((w->verts[0] == a && w->verts[1] == b) || (w->verts[0] == b && w->verts[1] == a));
}

bool hasVertex(const QRNMeshElem* e, const QRNMeshVert* v)
{
  for (int i = 0; i < e->numVerts && i < 4; ++i)
    if (e->verts[i] == v)
      return true;
  return false;
}

QRNReal3D halfWay(const QRNMeshVert* a, const QRNMeshVert* b)
{
  return (a->position + b->position) * 0.5;
}

int dimensionOf(const QRNMeshVert* v)
{
  return v->mesh ? v->mesh->dimension : 0;
}

}  // namespace

QRNMeshVert* QRNMesh::insMidPointVert(const QRNMeshVert*& a, const QRNMeshVert*& b, QRNMesh* fallback)
{
  const QRNReal3D m = halfWay(a, b);
  for (const QRNMeshIncidentWire* r = a->incidentWires; r; r = r->next) {
    QRNMesh1D* edgeMesh = r->wire ? r->wire->mesh : nullptr;
    if (!edgeMesh || edgeMesh->edges.empty() || !edgeMesh->edges.front() || !joins(r->wire, a, b))
      continue;
    double t = 0.0;
    QRNReal3D q;
    QRNEdge* edge = nullptr;
    if (!edgeMesh->projectPointOnLine(m, t, q, edge))
      return edgeMesh->insVert(m, true, false);
    return edgeMesh->insVert(t, q, true, false);
  }
  for (const QRNMeshIncidentElem* r = a->incidentElements; r; r = r->next) {
    QRNMesh2D* patchMesh = r->elem ? r->elem->mesh : nullptr;
    if (!patchMesh || patchMesh->patches.empty() || !hasVertex(r->elem, b))
      continue;
    QRNReal2D uv;
    QRNReal3D q;
    QRNPatch* patch = nullptr;
    if (!patchMesh->projectPointOnSurface(m, uv, q, patch, patchMesh->meshTolerance()))
      return patchMesh->insVert(m, true, false);
    return patchMesh->insVert(uv, q, true, false);
  }
  return fallback ? fallback->insVert(m, true, false) : nullptr;
}

int QRNMesh::computeMidPoint(const QRNMeshVert* a, const QRNMeshVert* b, QRNReal3D& p, QRNReal2D& uv, double& t,
                             QRNPatch*& patch, QRNEdge*& edge, bool lenient)
{
  patch = nullptr;
  edge = nullptr;
  const int da = dimensionOf(a);
  const int db = dimensionOf(b);
  QRNMesh2D* patchMesh = nullptr;
  QRNMesh1D* edgeMesh = nullptr;
  if (da == 2 || db == 2) {
    for (const QRNMeshIncidentElem* r = a->incidentElements; r && !patchMesh; r = r->next)
      if (r->elem && hasVertex(r->elem, b))
        patchMesh = r->elem->mesh;
    if (!patchMesh && !lenient)
      return -1;
  } else if (da == 1 || db == 1) {
    for (const QRNMeshIncidentWire* r = a->incidentWires; r && !edgeMesh; r = r->next)
      if (joins(r->wire, a, b))
        edgeMesh = r->wire->mesh;
    if (!edgeMesh && !lenient)
      return -1;
  }
  if (da != db) {
    const QRNMeshVert* lower = da < db ? a : b;
    p = lower->position;
    uv = lower->surfaceParameters;
    t = lower->curveParameter;
    if (auto* own = dynamic_cast<QRNMesh1D*>(lower->mesh))
      edge = own->edges.empty() ? nullptr : own->edges.front();
    return dimensionOf(lower);
  }
  p = halfWay(a, b);
  if (edgeMesh) {
    double pt = 0.0;
    QRNReal3D q;
    QRNEdge* e = nullptr;
    if (edgeMesh->projectPointOnLine(p, pt, q, e)) {
      p = q;
      t = pt;
      edge = e;
    }
    return 1;
  }
  if (patchMesh) {
    QRNReal2D puv;
    QRNReal3D q;
    QRNPatch* found = nullptr;
    if (patchMesh->projectPointOnSurface(p, puv, q, found, patchMesh->meshTolerance())) {
      p = q;
      uv = puv;
      patch = found;
    }
    return 2;
  }
  return lenient ? 0 : -1;
}

void QRNMesh::saveMesh(std::FILE* file, int maxIndex)
{
  saveVertexLines(file, maxIndex, "CV:");
}

void QRNMesh::saveVertexLines(std::FILE* file, int maxIndex, const char* prefix)
{
  if (!file)
    return;
  SkinMeshSections::TextOut out(file);
  std::vector<int> good;
  std::vector<QRNMeshVert*> bad;
  for (QRNMeshVert* v = firstVertex; v; v = v->next) {
    good.clear();
    bad.clear();
    for (const QRNMeshNearVert* n = v->nearVertices; n; n = n->next) {
      const int index = n->vert ? n->vert->number : 0;
      if (index > maxIndex || index < 1)
        bad.push_back(n->vert);
      else
        good.push_back(index);
    }
    for (QRNMeshVert* b : bad) {
      if (SkinContext::Message("Error: bad pointers detected!\nLoading this file in future may cause a crash!",
                           SkinContext::MESSAGE_ERROR))
        v->elimNearVert(b);
    }
    out.text(prefix).text("\tV").integer(v->number).text(": (").real(v->position.x).character(',');
    out.real(v->position.y).character(',').real(v->position.z).character(')');
    out.character(' ').integer(static_cast<int>(good.size())).character(':');
    for (int index : good)
      out.text(" V").integer(index);
    out.character('\n');
  }
}

void QRNMesh::delVert(QRNMeshVert*& vertex)
{
  QRNMeshVert* current = vertex;
  while (current) {
    QRNMeshVert* following = current->next;
    if (following)
      following->previous = current->previous;
    if (current->previous)
      current->previous->next = nullptr;
    current->deleteXLink();
    if (current->mesh) {
      --current->mesh->numVertices;
      if (current->mesh->firstVertex == current)
        current->mesh->firstVertex = nullptr;
    }
    delete current;
    current = following;
  }
  vertex = nullptr;
}

void QRNMesh::elimVert(QRNMeshVert*& vertex)
{
  if (!vertex)
    return;
  QRNMeshVert* v = vertex;
  // The owner's list, whichever mesh is asked.
  QRNMesh* owner = v->mesh ? v->mesh : this;
  if (v->previous)
    v->previous->next = v->next;
  if (v->next)
    v->next->previous = v->previous;
  if (owner->firstVertex == v)
    owner->firstVertex = v->next;
  if (v->mesh)
    --v->mesh->numVertices;
  const auto id = v->attributeSet().find("ID");
  if (id != v->attributeSet().end()) {
    const int number = AttributeImpl::getInt(id->second);
    tellEventHandlers([number](EventHandler* handler) { handler->vertexRemoved(number); });
  }
  v->deleteXLink();
  delete v;
  vertex = nullptr;
}

void QRNMesh::resetQuadrics()
{
  quadricsComputed = false;
  for (QRNMeshVert* v = firstVertex; v; v = v->next) {
    delete v->quadricList;
    v->quadricList = nullptr;
    delete v->quadric;
    v->quadric = nullptr;
  }
}

void QRNMesh::save_0DMesh_AsBin(QRNBinaryStream& stream) const
{
  for (const QRNMeshVert* v = firstVertex; v; v = v->next) {
    if (v->number <= 0)
      throw QRNIOException(3, "Bad pointer detected in the vertex section of the mesh.");
    stream.writeInt(v->number);
    stream.writePoint(v->position);
    stream.writeInt(v->numNearVertices);
    for (const QRNMeshNearVert* n = v->nearVertices; n; n = n->next)
      stream.writeInt(n->vert ? n->vert->number : 0);
  }
  stream.writeInt(0);
}

namespace {

QRNMeshVert* entryFor(int number, const std::vector<QRNMeshVert*>& vertices)
{
  if (number < 1 || static_cast<std::size_t>(number) > vertices.size() || !vertices[number - 1])
    throw QRNIOException(3, "A vertex number is outside the vertex section of the mesh.");
  return vertices[number - 1];
}

}  // namespace

void QRNMesh::read_0DMesh_AsBin(QRNBinaryStream& stream, const std::vector<QRNMeshVert*>& vertices)
{
  for (;;) {
    const int number = stream.readInt();
    if (number == 0)
      return;
    QRNMeshVert* v = entryFor(number, vertices);
    // Placed twice, a vertex would link to itself and make the list a ring.
    if (v->mesh)
      throw QRNIOException(3, "A vertex appears twice in the vertex section of the mesh.");
    appendVertex(v);
    v->position = stream.readPoint();
    const int count = stream.readInt();
    for (int i = 0; i < count; ++i)
      v->insNearVert(entryFor(stream.readInt(), vertices));
    if (count != v->numNearVertices)
      throw QRNIOException(3, "A vertex has an unexpected number of nearby vertices.");
  }
}
