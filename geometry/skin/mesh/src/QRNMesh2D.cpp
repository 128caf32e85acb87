/*
 * Keeps the triangles and quadrilaterals of a surface mesh in a doubly linked list, along with
 * their counts, an optional cell tree over that list, front loops and constraint vertices.
 * Insertion runs from insTri or insQuad through makeElem to insElem, which links the element to
 * its corners and neighbours and then drops what the skin had derived from the old mesh. While the
 * tree exists, single insertions and removals go through its cells, and bulk changes to the list
 * drop the tree first. New vertices are made in the vertexMesh the caller hands in. Copying,
 * mirroring and saving walk the same list.
 */
#include "LinkRecords.h"
#include "MeshTextSection.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMesh2DCell.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshLoop.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/SkinContext.h>
#include <SkinForge/QRNVolumeTable.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/QRNIOException.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSurface.h>

#include <SkinForge/SkinForgeRuntime.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <unordered_set>

PainterHook QRNMesh2D::painter{&SkinForgeRuntime::painterHooks, SkinForgeRuntime::Mesh2D};

namespace {

// Coincidence inside the patch mesh: 1e-8 per coordinate, 1e-16 squared.
bool withinPatchTolerance(const QRNReal3D& a, const QRNReal3D& b)
{
  // The squared length is the stricter test: a difference of (0.8e-8, 0.8e-8, 0) passes for each
  // coordinate, but its squared sum of 1.28e-16 exceeds 1e-16, so the points count as distinct.
  const QRNReal3D d = a - b;
  return std::fabs(d.x) <= 1e-8 && std::fabs(d.y) <= 1e-8 && std::fabs(d.z) <= 1e-8 && d.squaredNorm() < 1e-16;
}

}  // namespace

QRNMesh2D::QRNMesh2D(QRNGroup* owner, QRNSkin* skin) : QRNMesh(SkinMeshSections::groupSkin(owner, skin), MESH_2D, 2, owner) {}

// A null patch gives a mesh with null parameters and an empty patch list. getGroup then falls back
// to the base class and insElem leaves the volumes alone.
QRNMesh2D::QRNMesh2D(QRNPatch* patch)
    : QRNMesh(patch ? patch->getParameters() : nullptr, MESH_2D, 2, nullptr)
{
  if (patch)
    patches.push_back(patch);
}

QRNMesh2D::~QRNMesh2D()
{
  // clearCells(true) walks the element list to reset the cell pointers, so it has to run while the
  // elements still exist.
  clearCells(true);
  delLoop(frontLoop);
  destroyElements(false);
}

QRNSkin* QRNMesh2D::skin() const
{
  return SkinContext::skinOf(parameters);
}

// Frees the whole list and zeroes both counts. With `unlink` false, deleteXLink is skipped, so
// records that vertices hold about these elements are not cleaned up here. Callers must have
// dropped the cell tree already, since its cells point into this list.
void QRNMesh2D::destroyElements(bool unlink)
{
  while (firstElement) {
    // The next pointer is read before the delete, because it lives in the element being freed.
    QRNMeshElem* following = firstElement->next;
    if (unlink)
      firstElement->deleteXLink();
    // After clearCells(false) this pointer still names a deleted cell, so it is cleared before the
    // element's destructor runs.
    firstElement->cell = nullptr;
    delete firstElement;
    firstElement = following;
  }
  numTriangles = 0;
  numQuadrilaterals = 0;
}

// The first patch decides the group. A number stored through setGroup is therefore not what this
// returns as long as the mesh has a patch.
int QRNMesh2D::getGroup() const
{
  if (!patches.empty() && patches.front())
    return patches.front()->getGroup();
  return QRNMesh::getGroup();
}

void QRNMesh2D::setGroup(int number)
{
  setGroupNewSkin(number, skin());
}

void QRNMesh2D::setGroupNewSkin(int number, QRNSkin* owner)
{
  // A null owner leaves the mesh with no group instead of keeping the earlier one.
  group = owner ? SkinContext::of(owner)->getGroup(number) : nullptr;
}

// Vertices survive this call, unlike in clearNoXLink, so the elements are removed with delElem,
// which runs deleteXLink on each before freeing it. The constraint list is emptied, but the
// vertices it pointed to are not deleted.
void QRNMesh2D::clear()
{
  clearCells(true);
  delLoop(frontLoop);
  QRNMeshElem* head = firstElement;
  delElem(head);
  constraints.clear();
  SkinMeshSections::tellCleared(*this);
}

void QRNMesh2D::clearNoXLink()
{
  // The elements forget their cells as they go, below: no walk first.
  clearCells(false);
  delLoop(frontLoop);
  destroyElements(false);
  constraints.clear();
  // The mesh's own vertices go after the elements, and after the constraint list that may point to
  // them has been emptied.
  delVert(firstVertex);
  firstVertex = nullptr;
  numVertices = 0;
  SkinMeshSections::tellCleared(*this);
}

void QRNMesh2D::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNMesh2D::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

// Accepts just an element that this mesh holds. For anything else it returns false and leaves the
// caller's pointer as it was; on success the pointer is nulled, because the element is gone.
bool QRNMesh2D::elimElement(QRN::CompGeom::Mesher::MeshElemBase*& element)
{
  auto* elem = dynamic_cast<QRNMeshElem*>(element);
  if (!elem || elem->mesh != this)
    return false;
  elimElem(elem);
  element = nullptr;
  return true;
}

QRN::CompGeom::Mesher::Patch* QRNMesh2D::getPatch(int index)
{
  return index >= 0 && index < getNumPatches() ? patches[index] : nullptr;
}

void QRNMesh2D::allVisible()
{
  for (QRNMeshElem* e = firstElement; e; e = e->next)
    e->setVisible(true);
}

void QRNMesh2D::deleteFSS()
{
  for (QRNMeshElem* e = firstElement; e; e = e->next)
    e->deleteFSS();
}

void QRNMesh2D::resetQuadrics(QRNMesh* vertexMesh)
{
  quadricState = false;
  candidates.clear();
  if (vertexMesh)
    vertexMesh->resetQuadrics();
}

// An edge is internal when exactly one neighbour lies across it, that neighbour belongs to this
// mesh, and no active curve runs along it. Null elements, elements of another mesh and sides out
// of range give false.
bool QRNMesh2D::isInternalEdge(QRNMeshElem* element, int side) const
{
  if (!element || element->mesh != this || side < 0 || side >= element->numVerts || side >= 4)
    return false;
  // A null record means a free border and a second record means three or more elements meet here;
  // neither counts as internal.
  const QRNMeshAdjElem* r = element->adjacent[side];
  if (!r || r->next || !r->elem || r->elem->mesh != this)
    return false;
  const QRNMeshVert* a = element->verts[side];
  const QRNMeshVert* b = element->verts[(side + 1) % element->numVerts];
  if (!a || !b)
    return false;
  for (const QRNMeshIncidentWire* w = a->incidentWires; w; w = w->next) {
    const QRNMeshWire* wire = w->wire;
    // Wires are undirected for this test, so both vertex orders match.
    if (!wire || !((wire->verts[0] == a && wire->verts[1] == b) || (wire->verts[0] == b && wire->verts[1] == a)))
      continue;
    // A wire on this edge is tolerated only if the first edge of its curve mesh is suppressed. One
    // wire without a mesh, without edges or with an unsuppressed first edge is enough to make the
    // edge a boundary.
    const QRNMesh1D* m = wire->mesh;
    if (!m || m->edges.empty() || !m->edges.front() || !m->edges.front()->suppressed)
      return false;
  }
  return true;
}

// Computes the box of the front loops in surface parameters, stored as min x, min y, max x, max y.
// Without loops the previous rectangle stays in place.
void QRNMesh2D::updateBoundingRectangle()
{
  if (!frontLoop)
    return;
  const double big = std::numeric_limits<double>::max();
  // Starts inverted so that the first point replaces all four values. If no front edge has a start
  // vertex, this inverted box is what gets stored.
  double r[4] = {big, big, -big, -big};
  for (const QRNMeshLoop* loop = frontLoop; loop; loop = loop->next) {
    // Front edges form a ring, so the walk ends at the first edge seen twice, not at a null
    // pointer.
    std::unordered_set<const QRNMeshEdge*> seen;
    for (const QRNMeshEdge* e = loop->current; e && seen.insert(e).second; e = e->next) {
      if (!e->start)
        continue;
      const QRNReal2D& uv = e->start->surfaceParameters;
      r[0] = std::min(r[0], uv.x);
      r[1] = std::min(r[1], uv.y);
      r[2] = std::max(r[2], uv.x);
      r[3] = std::max(r[3], uv.y);
    }
  }
  std::copy(r, r + 4, boundingRectangle);
}

// Builds the tree anew over the current list. The root spans the list from first to last element
// and is split when it holds more than MaxNumPerCell. Returns false for an empty mesh, which then
// has no tree.
bool QRNMesh2D::createCells()
{
  clearCells(true);
  auto* root = new QRNMesh2DCell(nullptr);
  root->first = firstElement;
  QRNReal3D sum;
  for (QRNMeshElem* e = firstElement; e; e = e->next) {
    e->cell = root;
    ++root->count;
    root->last = e;
    const QRNReal3D c = e->getCentroid();
    const QRNBox box = e->getBoundingBox();
    for (int a = 0; a < 3; ++a) {
      // Two boxes are kept: centroidBox bounds the element centroids, while extentBox bounds the
      // full elements and so can reach further out.
      root->centroidBox.min[a] = std::min(root->centroidBox.min[a], c[a]);
      root->centroidBox.max[a] = std::max(root->centroidBox.max[a], c[a]);
      root->extentBox.min[a] = std::min(root->extentBox.min[a], box.min[a]);
      root->extentBox.max[a] = std::max(root->extentBox.max[a], box.max[a]);
    }
    sum += c;
  }
  if (root->count == 0) {
    // An empty root is not kept: a non-null cellRoot would send insElem through AddElem instead of
    // the plain list insertion.
    delete root;
    return false;
  }
  // The mean of the centroids, each element counting once whatever its area. Dividing is possible
  // because a zero count has already returned.
  root->centre = sum * (1.0 / root->count);
  cellRoot = root;
  if (root->count > QRNMesh2DCell::MaxNumPerCell)
    root->Split();
  return true;
}

// Deletes the tree and leaves the element list in place. With `resetElements` false the elements
// keep pointers to deleted cells, so the caller must free them or reset those pointers before
// anything reads them; elimElem, for one, follows e->cell.
void QRNMesh2D::clearCells(bool resetElements)
{
  if (resetElements) {
    for (QRNMeshElem* e = firstElement; e; e = e->next)
      e->cell = nullptr;
  }
  QRNMesh2DCell* root = cellRoot;
  cellRoot = nullptr;
  delete root;
}

// The single entry point for linking a new element. It refuses a null element, a corner count
// other than 3 or 4 and a null corner, all before anything is changed, so after a null return the
// caller still owns an untouched element.
QRNMeshElem* QRNMesh2D::insElem(QRNMeshElem* element, bool withFSS)
{
  if (!element || (element->numVerts != 3 && element->numVerts != 4))
    return nullptr;
  for (int i = 0; i < element->numVerts; ++i) {
    if (!element->verts[i])
      return nullptr;
  }
  // An element no mesh holds yet is on no vertex's list: only a corner
  // named twice could find it there.
  const bool fresh = element->mesh == nullptr;
  // Set after `fresh` has been read, since that test relies on the element having no mesh yet.
  element->mesh = this;
  if (cellRoot) {
    // With a tree the cell places the element in the list; a plain insertion at the head would put
    // it outside the runs the cells cover.
    cellRoot->AddElem(element);
  } else {
    element->previous = nullptr;
    element->next = firstElement;
    if (firstElement)
      firstElement->previous = element;
    firstElement = element;
  }
  const int n = element->numVerts;
  QRNMeshVert* const* corners = element->verts;
  for (int i = 0; i < n; ++i) {
    QRNMeshVert* v = corners[i];
    // A corner met for the first time: pushIncElem, inline.
    const bool first = (i < 1 || v != corners[0]) && (i < 2 || v != corners[1]) && (i < 3 || v != corners[2]);
    if (fresh && first)
      LinkRecords::pushRecord(v->incidentElements, &QRNMeshIncidentElem::elem, element);
    else
      v->insIncElem(element);
    // The index wraps to 0 after the last corner, so the closing edge is connected too.
    connect(v, corners[i + 1 == n ? 0 : i + 1]);
  }
  element->reconstructAdjacencyRelations();
  if (n == 4)
    ++numQuadrilaterals;
  else
    ++numTriangles;
  SkinContext* owner = SkinContext::of(parameters);
  // Volumes, mesh wedges and check results depend on the elements, so each insertion discards
  // them. Without a skin context there is nothing to discard.
  if (owner)
    owner->getVolumeTable().clearVolumes();
  if (!patches.empty() && patches.front()) {
    QRNPatch* patch = patches.front();
    // insTri and insQuad swap the corner order when orientationReversed is set, which turns the
    // element's front round; the patch's volumes are swapped here to match.
    element->frontVolume = orientationReversed ? patch->backVolume : patch->frontVolume;
    element->backVolume = orientationReversed ? patch->frontVolume : patch->backVolume;
    if (withFSS && patch->fss) {
      // A patch record with no laid cells supplies just its method, direction and cell size, and
      // the element computes its own layout. A filled one is sampled through getFSSfromPatch.
      if (patch->fss->isEmpty()) {
        QRNReal3D direction = patch->fss->orientation;
        element->computeFSS(patch->fss->method, direction, patch->fss->cellWidth, patch->fss->cellHeight);
      } else {
        element->getFSSfromPatch(patch);
      }
    }
  }
  if (owner)
    owner->clearMeshWedges(true, true);
  // Handlers are told once the element has its list place, neighbours, volumes and FSS, so they
  // can read all of these.
  tellEventHandlers([element](EventHandler* handler) { handler->elementInserted(element); });
  if (owner) {
    // Words made once: every element a collapse makes comes here.
    constexpr std::uint64_t quadrilateral = CheckCategories::bitsOf({1, 2, 4, 5, 6, 8, 10, 11, 12, 13, 14});
    constexpr std::uint64_t triangle = CheckCategories::bitsOf({1, 2, 4, 5, 8, 10, 11, 12, 13, 14});
    owner->invalidateCheckBits(n == 4 ? quadrilateral : triangle);
  }
  return element;
}

// `count` must be 3 or 4, matching the corner array. The corners are stored in the order given;
// insTri and insQuad have applied the orientation flag by then.
QRNMeshElem* QRNMesh2D::makeElem(QRNMeshVert* const* vertices, int count, bool doubleFace, bool withFSS)
{
  auto* elem = new QRNMeshElem(parameters);
  elem->numVerts = count;
  for (int i = 0; i < count; ++i)
    elem->verts[i] = vertices[i];
  elem->setDoubleFace(doubleFace);
  if (!insElem(elem, withFSS)) {
    // insElem refuses before linking, so no list or vertex refers to the element when it is
    // deleted.
    delete elem;
    return nullptr;
  }
  return elem;
}

QRNMeshElem* QRNMesh2D::insTri(QRNMeshVert* a, QRNMeshVert* b, QRNMeshVert* c, bool doubleFace, bool withFSS)
{
  if (a == b || b == c || a == c)
    return nullptr;
  QRNMeshVert* const forward[3] = {a, b, c};
  // Keeps the first corner and reverses the direction of travel: a, b, c becomes a, c, b.
  QRNMeshVert* const reversed[3] = {a, c, b};
  return makeElem(orientationReversed ? reversed : forward, 3, doubleFace, withFSS);
}

// A quadrilateral with one repeated corner becomes a triangle of the three distinct ones, for
// example a, b, b, d gives a, b, d. With two repeats, such as a, a, c, c, the call reaches
// insTri(a, c, c), which returns null. Callers must therefore not assume that the result has four
// corners.
QRNMeshElem* QRNMesh2D::insQuad(QRNMeshVert* a, QRNMeshVert* b, QRNMeshVert* c, QRNMeshVert* d, bool doubleFace,
                                bool withFSS)
{
  if (a == b)
    return insTri(a, c, d, doubleFace, withFSS);
  if (b == c)
    return insTri(a, b, d, doubleFace, withFSS);
  if (c == d)
    return insTri(a, b, c, doubleFace, withFSS);
  if (a == d)
    return insTri(a, b, c, doubleFace, withFSS);
  if (a == c)
    return insTri(a, b, d, doubleFace, withFSS);
  if (b == d)
    return insTri(a, b, c, doubleFace, withFSS);
  QRNMeshVert* const forward[4] = {a, b, c, d};
  QRNMeshVert* const reversed[4] = {a, d, c, b};
  return makeElem(orientationReversed ? reversed : forward, 4, doubleFace, withFSS);
}

namespace {

// Walks the vertices of `mesh` and takes the first one within tolerance; the cost grows with their
// number for each point. A new vertex goes into `vertexMesh`, which may be a different mesh and is
// not searched here. With a null `vertexMesh` just existing vertices can be used.
QRNMeshVert* findOrMake(QRNMesh2D& mesh, const QRNReal3D& p, QRNMesh* vertexMesh)
{
  for (QRNMeshVert* v = mesh.firstVertex; v; v = v->next) {
    if (withinPatchTolerance(v->position, p))
      return v;
  }
  return vertexMesh ? vertexMesh->insVert(p, true, false) : nullptr;
}

}  // namespace

QRNMeshElem* QRNMesh2D::addTri(const QRNReal3D* points, QRNMesh* vertexMesh)
{
  QRNMeshVert* v[3];
  for (int i = 0; i < 3; ++i)
    v[i] = findOrMake(*this, points[i], vertexMesh);
  if (!v[0] || !v[1] || !v[2])
    return nullptr;
  // Two points that resolve to the same vertex make insTri return null. Vertices created for the
  // points before that stay in the vertex mesh.
  return insTri(v[0], v[1], v[2], false, true);
}

QRNMeshElem* QRNMesh2D::addQuad(const QRNReal3D* points, QRNMesh* vertexMesh)
{
  QRNMeshVert* v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = findOrMake(*this, points[i], vertexMesh);
  if (!v[0] || !v[1] || !v[2] || !v[3])
    return nullptr;
  // Here two points on the same vertex yield a triangle, through the fallback in insQuad.
  return insQuad(v[0], v[1], v[2], v[3], false, true);
}

// Removes one element and nulls the caller's pointer. A loop that passes its own loop variable
// must have read the next pointer beforehand.
void QRNMesh2D::elimElem(QRNMeshElem*& element)
{
  if (!element)
    return;
  QRNMeshElem* e = element;
  // Announced first, while the element is still linked and readable.
  SkinMeshSections::tellRemoved(*this, *e);
  if (e->cell) {
    // An element in a cell is unlinked by the cell, which must also update its own run; otherwise
    // the neighbours in the list are joined here.
    e->cell->RemoveElem(e);
  } else {
    if (e->previous)
      e->previous->next = e->next;
    else if (firstElement == e)
      firstElement = e->next;
    if (e->next)
      e->next->previous = e->previous;
    e->next = nullptr;
    e->previous = nullptr;
  }
  if (e->numVerts == 4)
    --numQuadrilaterals;
  else
    --numTriangles;
  e->deleteXLink();
  delete e;
  element = nullptr;
}

// Deletes this element and all that follow it in the list, not just the one passed. It sends no
// tellRemoved for them; clear reports the whole change with tellCleared instead.
void QRNMesh2D::delElem(QRNMeshElem*& element)
{
  // The tree's runs would keep the deleted elements.
  if (element)
    clearCells(true);
  // The list is cut before the given element. If it has no predecessor it is the head, and the
  // mesh becomes empty.
  QRNMeshElem* e = element;
  if (e && e->previous)
    e->previous->next = nullptr;
  else if (e)
    firstElement = nullptr;
  while (e) {
    QRNMeshElem* following = e->next;
    if (e->numVerts == 4)
      --numQuadrilaterals;
    else
      --numTriangles;
    e->deleteXLink();
    e->cell = nullptr;
    delete e;
    e = following;
  }
  element = nullptr;
}

namespace {

// The source's FSS record as the target's own; with `relayout` its laid
// cells are dropped, to be laid out again. Null without a record.
QRNFSS* copyFSS(const QRNMeshElem* from, QRNMeshElem* to, bool relayout)
{
  if (!from->fss)
    return nullptr;
  // The target may already own a record, which is released before the new one takes its place.
  to->deleteFSS();
  QRNFSS* copy = from->fss->copy();
  if (!copy)
    return nullptr;
  copy->element = to;
  copy->surface = nullptr;
  if (relayout) {
    copy->positions.clear();
    copy->orientations.clear();
  }
  to->fss = copy;
  return copy;
}

}  // namespace

// Each corner is placed at t + s * (r * p), where `r` turns, `s` scales and `t` moves. The copy
// goes into this mesh and its vertices into `vertexMesh`. Volumes come from this mesh's patch,
// while the FSS record comes from the source element.
QRNMeshElem* QRNMesh2D::copyElem(QRNMeshElem* element, const QRNMatrix3D& r, const QRNReal3D& t, double s,
                                 QRNMesh* vertexMesh)
{
  if (!element || !vertexMesh || (element->numVerts != 3 && element->numVerts != 4))
    return nullptr;
  QRNMeshVert* v[4] = {nullptr, nullptr, nullptr, nullptr};
  for (int i = 0; i < element->numVerts; ++i) {
    if (!element->verts[i])
      return nullptr;
    v[i] = vertexMesh->insVert(t + s * (r * element->verts[i]->position), true, false);
  }
  QRNMeshElem* copy = element->numVerts == 4 ? insQuad(v[0], v[1], v[2], v[3], false, false)
                                              : insTri(v[0], v[1], v[2], false, false);
  if (!copy)
    return nullptr;
  copy->setDoubleFace(element->isDoubleFace());
  // The rotate and move calls below apply no scale, so laid cells are kept only when s is within
  // 1e-8 of 1 and are otherwise dropped for a new layout.
  if (QRNFSS* fss = copyFSS(element, copy, std::fabs(s - 1.0) > 1e-8)) {
    if (element->hasFSSorientation())
      copy->setFSSorientation(r * element->getFSSorientation());
    fss->rotate(r, false);
    fss->move(t);
  }
  return copy;
}

QRNMeshElem* QRNMesh2D::copyElem(QRNMeshElem* element, const QRNMatrix3D& m, const QRNReal3D& t,
                                 QRNMesh* vertexMesh)
{
  const double d = m.determinant();
  if (std::fabs(d) <= 1e-8)
    return copyElem(element, m, t, d, vertexMesh);
  QRNMatrix3D r = m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r(i, j) = m(i, j) / d;
  // Dividing by d and passing d as the scale cancel out for the corners: with m twice the
  // identity, d is 8, r has 0.25 on its diagonal and 8 * 0.25 gives back 2.
  return copyElem(element, r, t, d, vertexMesh);
}

// Makes a new mesh in the target skin's group of the same number and copies the elements one by
// one. FSS records are not carried over. The result can hold fewer elements than the source, since
// incomplete or refused ones are skipped.
QRNMesh2D* QRNMesh2D::copyToSkin(const QRNMatrix3D& m, const QRNReal3D& t, QRNMesh* vertexMesh, QRNSkin* target,
                                 std::map<int, QRNMeshElem*>& numbering)
{
  if (!firstElement || !target || !vertexMesh)
    return nullptr;
  auto* copy = new QRNMesh2D(SkinContext::of(target)->getGroup(getGroup()), target);
  for (QRNMeshElem* e = firstElement; e; e = e->next) {
    QRNMeshVert* v[4] = {nullptr, nullptr, nullptr, nullptr};
    bool complete = true;
    for (int i = 0; i < e->numVerts && i < 4; ++i) {
      if (!e->verts[i]) {
        complete = false;
        break;
      }
      v[i] = vertexMesh->insVert(t + m * e->verts[i]->position, true, false);
    }
    if (!complete)
      continue;
    QRNMeshElem* n = e->numVerts == 4 ? copy->insQuad(v[0], v[1], v[2], v[3], false, false)
                                       : copy->insTri(v[0], v[1], v[2], false, false);
    if (!n)
      continue;
    n->setDoubleFace(e->isDoubleFace());
    // Each number that referred to the source element is redirected to its copy. Entries of
    // skipped elements keep pointing to the source. The whole map is scanned for every copied
    // element.
    for (auto& entry : numbering) {
      if (entry.second == e)
        entry.second = n;
    }
  }
  return copy;
}

QRNMeshLoop* QRNMesh2D::insLoop(QRNMeshEdge* current, QRNPatch* patch, bool singleSegment)
{
  auto* loop = new QRNMeshLoop(current, patch, singleSegment);
  loop->next = frontLoop;
  frontLoop = loop;
  return loop;
}

// Turns a vertex ring into a circular chain of front edges and registers it as a loop. Null
// vertices and consecutive repeats are dropped, and the result is null if fewer than two vertices
// remain. `forward` false reads the ring from its end.
QRNMeshLoop* QRNMesh2D::loadPolygonalLoop(QRNPatch* patch, const std::vector<QRNMeshVert*>& ring, bool forward,
                                          bool singleSegmentAllowed)
{
  std::vector<QRNMeshVert*> read;
  const int n = static_cast<int>(ring.size());
  if (n == 0)
    return nullptr;
  if (forward) {
    // Stops at the last of the leading repeats: A, A, B, C, A is read from index 1 as A, B, C, A.
    int s = 0;
    while (s + 1 < n && ring[s + 1] == ring[0])
      ++s;
    read.assign(ring.begin() + s, ring.end());
  } else {
    int e = n - 1;
    while (e > 0 && ring[e - 1] == ring[n - 1])
      --e;
    for (int i = e; i >= 0; --i)
      read.push_back(ring[i]);
  }
  if (read.size() < 2)
    return nullptr;
  std::vector<QRNMeshVert*> chain;
  for (QRNMeshVert* v : read) {
    if (v && (chain.empty() || chain.back() != v))
      chain.push_back(v);
  }
  // Tested on `read`, before the closing repeat is removed: A, B, A has three entries and becomes
  // the chain A, B with the two edges A-B and B-A.
  const bool single = singleSegmentAllowed && read.size() == 3;
  // The ring's closing repeat of the first vertex: the closing edge takes its place.
  if (chain.size() > 1 && chain.back() == chain.front())
    chain.pop_back();
  if (chain.size() < 2)
    return nullptr;
  std::vector<QRNMeshEdge*> edges;
  for (std::size_t k = 0; k < chain.size(); ++k)
    edges.push_back(new QRNMeshEdge(chain[k], chain[(k + 1) % chain.size()]));
  QRNMeshEdge* pick = edges.front();
  auto length2 = [](const QRNMeshEdge* e) { return (e->end->position - e->start->position).squaredNorm(); };
  for (std::size_t k = 0; k < edges.size(); ++k) {
    edges[k]->next = edges[(k + 1) % edges.size()];
    edges[k]->previous = edges[(k + edges.size() - 1) % edges.size()];
    // The loop starts at a clearly shorter edge, not necessarily the shortest. With squared
    // lengths 10, 8 and 6, the 8 is not below 7 and is passed over, while 6 is taken; the next
    // would have to be below 4.2.
    if (length2(edges[k]) < 0.7 * length2(pick))
      pick = edges[k];
  }
  return insLoop(pick, patch, single);
}

// Deletes the given loop and all that follow it, after cutting the list in front of it. A null
// loop deletes nothing.
void QRNMesh2D::delLoop(QRNMeshLoop*& loop)
{
  QRNMeshLoop* l = loop;
  if (l == frontLoop)
    frontLoop = nullptr;
  else {
    for (QRNMeshLoop* p = frontLoop; p; p = p->next) {
      if (p->next == l) {
        p->next = nullptr;
        break;
      }
    }
  }
  // Two loops may share front edges: each is deleted once.
  std::unordered_set<QRNMeshEdge*> edges;
  std::unordered_set<QRNMeshLoop*> loops;
  for (; l && loops.insert(l).second; l = l->next) {
    // Edges are gathered first and freed afterwards, because the walk reads each edge's next
    // pointer. The body is empty as the insertion in the condition does the work.
    for (QRNMeshEdge* e = l->current; e && edges.insert(e).second; e = e->next) {
    }
  }
  for (QRNMeshEdge* e : edges)
    delete e;
  for (QRNMeshLoop* each : loops)
    delete each;
  loop = nullptr;
}

void QRNMesh2D::addConstraint(QRNPatch* patch, QRNMeshVert* vertex)
{
  if (!vertex)
    return;
  // The constraint's surface parameters are refreshed from its position on this patch. Without a
  // surface the vertex keeps the ones it had.
  if (patch && patch->surface)
    vertex->surfaceParameters = patch->surface->parametricPointAt(vertex->position);
  constraints.push_back(vertex);
}

void QRNMesh2D::addConstraint(QRNPatch* patch, QRNMesh* vertexMesh, const QRNReal3D& position)
{
  if (vertexMesh)
    addConstraint(patch, vertexMesh->insVert(position, true, false));
}

// In debug builds it writes one file of parameter points per front loop into a new temporary
// directory and returns that directory's path. With NDEBUG, or if the directory can't be made, it
// returns an empty string.
std::string QRNMesh2D::printFront() const
{
#ifdef NDEBUG
  return std::string();
#else
  namespace fs = std::filesystem;
  std::error_code failure;
  const fs::path base = fs::temp_directory_path(failure);
  if (failure)
    return std::string();
  std::string pattern = (base / "skinforge-front-XXXXXX").string();
  // mkdtemp replaces the trailing X characters in place, so from here on `pattern` holds the real
  // directory name.
  if (!mkdtemp(pattern.data()))
    return std::string();
  int k = 0;
  for (const QRNMeshLoop* loop = frontLoop; loop; loop = loop->next, ++k) {
    const fs::path name = fs::path(pattern) / ("meshloop" + std::to_string(k) + ".dat");
    std::FILE* file = std::fopen(name.c_str(), "w");
    if (!file)
      continue;
    std::unordered_set<const QRNMeshEdge*> seen;
    for (const QRNMeshEdge* e = loop->current; e && e->start && seen.insert(e).second; e = e->next)
      std::fprintf(file, "%lf %lf\n", e->start->surfaceParameters.x, e->start->surfaceParameters.y);
    // The first point is repeated at the end so that the plotted loop closes.
    if (loop->current && loop->current->start)
      std::fprintf(file, "%lf %lf\n", loop->current->start->surfaceParameters.x,
                   loop->current->start->surfaceParameters.y);
    std::fclose(file);
  }
  return pattern;
#endif
}

namespace {

// The stored vertex order kept as given (no orientation flag); null for a
// repeated or missing vertex.
QRNMeshElem* insertOrdered(QRNMesh2D& mesh, QRNMeshVert* const* v, int count, bool doubleFace)
{
  for (int i = 0; i < count; ++i) {
    if (!v[i])
      return nullptr;
    // Repeats are refused here, because insQuad would quietly turn such a quadrilateral into a
    // triangle.
    for (int j = 0; j < i; ++j) {
      if (v[i] == v[j])
        return nullptr;
    }
  }
  const bool reversed = mesh.orientationReversed;
  mesh.orientationReversed = false;
  QRNMeshElem* e = count == 4 ? mesh.insQuad(v[0], v[1], v[2], v[3], doubleFace, false)
                              : mesh.insTri(v[0], v[1], v[2], doubleFace, false);
  mesh.orientationReversed = reversed;
  return e;
}

// During symmetrizeMesh a vertex whose workLink points to itself is marked as lying on the plane.
bool isOnPlane(const QRNMeshVert* v)
{
  return v->workLink == v;
}

}  // namespace

// Cuts the mesh by the plane through P with normal N, keeps the part where N.dot(P - v) is not
// negative and, given a target, adds the mirror image there. N must have unit length, since
// distances are taken as plain dot products. With P at the origin and N = (0, 0, 1), a vertex at z
// = -2 stays and is mirrored to z = 2. Cancelling returns at once and keeps the changes made so
// far.
void QRNMesh2D::symmetrizeMesh(const QRNReal3D& P, const QRNReal3D& N, double tol, QRNMesh2D* target,
                               QRNMesh* vertexMesh, QRNComputation& computation)
{
  if (!vertexMesh)
    return;
  // Without trees, insElem puts new elements at the list head, behind the loops below, so these do
  // not meet their own pieces or twins.
  if (target)
    target->clearCells(true);
  clearCells(true);
  bool hadQuad = false;
  for (QRNMeshElem* e = firstElement; e; e = e->next) {
    hadQuad = hadQuad || e->numVerts == 4;
    for (int i = 0; i < e->numVerts; ++i) {
      // Old marks must go first: a leftover self link would be taken for a vertex on the plane.
      if (e->verts[i])
        e->verts[i]->workLink = nullptr;
    }
  }
  const double snap = std::max(tol, meshTolerance());
  // Snap onto the plane what lies within the tolerance of it; a
  // quadrilateral that snapping bent is cut in two triangles.
  for (QRNMeshElem* e = firstElement; e;) {
    QRNMeshElem* following = e->next;
    for (int i = 0; i < e->numVerts; ++i) {
      QRNMeshVert* v = e->verts[i];
      if (!v)
        continue;
      // Signed distance along N; adding h * N brings the vertex exactly onto the plane up to
      // rounding.
      const double h = (P - v->position).dot(N);
      if (std::fabs(h) < snap) {
        v->position += h * N;
        v->workLink = v;
        v->changeMesh(vertexMesh);
      }
    }
    int detail = 0;
    if (e->numVerts == 4 && !e->isPlanar(detail))
      splitAtVertex(e, detail, true);
    if (computation.isCancelled())
      return;
    e = following;
  }
  // Cut: what lies on the far side goes; crossing elements become fans of their kept part.
  auto side = [&](const QRNMeshVert* v) { return isOnPlane(v) ? 0.0 : N.dot(P - v->position); };
  for (QRNMeshElem* e = firstElement; e;) {
    QRNMeshElem* following = e->next;
    const int n = e->numVerts;
    bool complete = n == 3 || n == 4;
    for (int i = 0; complete && i < n; ++i)
      complete = e->verts[i] != nullptr;
    if (!complete) {
      e = following;
      continue;
    }
    std::vector<QRNMeshVert*> kept;
    bool dropped = false;
    for (int i = 0; i < n; ++i) {
      QRNMeshVert* prev = e->verts[(i + n - 1) % n];
      QRNMeshVert* cur = e->verts[i];
      const double fPrev = side(prev);
      const double fCur = side(cur);
      // A negative product means the edge from prev to cur crosses the plane strictly; an edge
      // that merely touches it gets no new vertex.
      if (fPrev * fCur < 0.0) {
        const QRNReal3D d = cur->position - prev->position;
        // Chosen so that cur + lambda * d lies on the plane. With fPrev = 1 and fCur = -3,
        // N.dot(d) is 4 and lambda is -0.75, three quarters of the way back to prev.
        const double lambda = N.dot(P - cur->position) / N.dot(d);
        QRNReal3D x = cur->position + lambda * d;
        if (!x.isFinite())
          x = cur->position;
        QRNMeshVert* cut = vertexMesh->insVert(x, true, false);
        cut->workLink = cut;
        kept.push_back(cut);
      }
      if (fCur >= 0.0)
        kept.push_back(cur);
      else
        dropped = true;
    }
    if (dropped) {
      const bool doubleFace = e->isDoubleFace();
      // Splits the kept outline into a fan around kept[0]. A quadrilateral that loses one corner
      // leaves five points: the first piece takes 0, 1, 2, 3, then 1 and 2 are erased and 0, 3, 4
      // form a triangle. Meshes that had no quadrilateral get triangles only.
      while (kept.size() >= 3) {
        const int corners = kept.size() >= 4 && hadQuad ? 4 : 3;
        QRNMeshElem* piece = insertOrdered(*this, kept.data(), corners, doubleFace);
        if (piece && copyFSS(e, piece, true) && e->hasFSSorientation())
          piece->setFSSorientation(e->getFSSorientation());
        kept.erase(kept.begin() + 1, kept.begin() + corners - 1);
      }
      // The element goes after its pieces are made, since they copy its FSS record. An element
      // wholly on the far side has no pieces and just disappears.
      elimElem(e);
    }
    if (computation.isCancelled())
      return;
    e = following;
  }
  if (!target)
    return;
  computation.setTotal(std::max(1, getNumElements()));
  for (QRNMeshElem* e = firstElement; e; e = e->next) {
    const int n = e->numVerts;
    bool mirrored = false;
    QRNMeshVert* image[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int i = 0; i < n && i < 4; ++i) {
      QRNMeshVert* v = e->verts[i];
      if (!v)
        continue;
      if (isOnPlane(v)) {
        // Vertices on the plane are shared by both halves, which joins the mirror image to the
        // original without a seam.
        image[i] = v;
        continue;
      }
      const QRNReal3D& p = v->position;
      image[i] = vertexMesh->insVert(p + 2.0 * (P - p).dot(N) * N, true, false);
      mirrored = true;
    }
    // An element with all its corners on the plane is its own image and gets no twin.
    if (mirrored) {
      // Mirroring turns the sense of rotation round, so the corners are listed backwards from the
      // first to keep a matching orientation.
      QRNMeshVert* const quad[4] = {image[0], image[3], image[2], image[1]};
      QRNMeshVert* const tri[3] = {image[0], image[2], image[1]};
      QRNMeshElem* twin = insertOrdered(*target, n == 4 ? quad : tri, n == 4 ? 4 : 3, e->isDoubleFace());
      // Directions are reflected without P, since they have no position.
      auto reflect = [&](const QRNReal3D& o) { return o - 2.0 * o.dot(N) * N; };
      if (twin) {
        if (QRNFSS* fss = copyFSS(e, twin, true))
          fss->orientation = reflect(fss->orientation);
        if (twin->fss && e->hasFSSorientation())
          twin->setFSSorientation(reflect(e->getFSSorientation()));
      }
    }
    if (computation.addProgress(1.0))
      return;
  }
}

// Writes the vertices, then a line per element with its corners and, after a tab, the neighbours
// of each side separated by commas. Triangle 7 with corners 1, 2, 3 and triangle 8 across its
// first side gives "T7: V1 V2 V3", a tab and "T8,,". Attributes follow on the next lines.
void QRNMesh2D::saveMesh(std::FILE* file, int maxNumber)
{
  saveVertexLines(file, maxNumber, "");
  SkinMeshSections::TextOut out(file);
  for (QRNMeshElem* e = firstElement; e; e = e->next) {
    out.text(e->isDoubleFace() ? "\tD" : "\t").character(e->numVerts == 4 ? 'Q' : 'T').integer(e->number);
    out.character(':');
    const int n = e->numVerts < 4 ? e->numVerts : 4;
    for (int i = 0; i < n; ++i) {
      const int k = e->verts[i] ? e->verts[i]->number : 0;
      // A bad end is never written: a reader would follow it.
      if (k >= 1 && k <= maxNumber)
        out.text(" V").integer(k);
      else
        SkinMeshSections::reportBadPointer();
    }
    out.character('\t');
    for (int s = 0; s < n; ++s) {
      bool firstOfSide = true;
      for (const QRNMeshAdjElem* r = e->adjacent[s]; r; r = r->next) {
        if (!r->elem)
          continue;
        if (!firstOfSide)
          out.character(' ');
        out.character(r->elem->numVerts == 4 ? 'Q' : 'T').integer(r->elem->number);
        firstOfSide = false;
      }
      if (s + 1 < n)
        out.character(',');
    }
    out.character('\n');
    const bool bulk = e->frontVolume != 0 || e->backVolume != 0;
    // An element without attributes has no "BULK" to drop and an empty line.
    if (!bulk && e->attributeSet().empty()) {
      out.text(" A:\n");
      continue;
    }
    SkinMeshSections::setBulk(
        *e, bulk ? std::to_string(e->frontVolume) + " " + std::to_string(e->backVolume) : std::string());
    // writeAttributes writes to the same file directly, so text held in `out` has to go out first
    // to keep the order.
    out.flush();
    e->writeAttributes(file);
  }
}

// Writes the vertex section, then per element its number, double face flag, corner count, corner
// numbers, a list of neighbours per side and the attributes. A 0 ends each neighbour list and the
// section itself, so numbers must be positive. An element is checked fully before its first byte,
// but earlier ones are already in the stream when the exception is thrown.
void QRNMesh2D::save_2DMesh_AsBin(QRNBinaryStream& stream)
{
  const char* bad = "Bad pointer detected in the element section of the mesh.";
  save_0DMesh_AsBin(stream);
  for (QRNMeshElem* e = firstElement; e; e = e->next) {
    if (e->number <= 0 || (e->numVerts != 3 && e->numVerts != 4))
      throw QRNIOException(3, bad);
    for (int i = 0; i < e->numVerts; ++i) {
      // A 0 here would end a list early and shift the rest of the section.
      if (!e->verts[i] || e->verts[i]->number <= 0)
        throw QRNIOException(3, bad);
      for (const QRNMeshAdjElem* r = e->adjacent[i]; r; r = r->next) {
        if (r->elem && r->elem->number <= 0)
          throw QRNIOException(3, bad);
      }
    }
    stream.writeInt(e->number);
    stream.writeChar(e->isDoubleFace() ? 1 : 0);
    stream.writeChar(static_cast<char>(e->numVerts));
    for (int i = 0; i < e->numVerts; ++i)
      stream.writeInt(e->verts[i]->number);
    for (int i = 0; i < e->numVerts; ++i) {
      for (const QRNMeshAdjElem* r = e->adjacent[i]; r; r = r->next) {
        if (r->elem)
          stream.writeInt(r->elem->number);
      }
      stream.writeInt(0);
    }
    e->writeAttributesBin(stream);
  }
  stream.writeInt(0);
}

// Reads what save_2DMesh_AsBin writes. The elements come from a table the caller has filled, so a
// neighbour can be referred to before its own record is read. Adjacency is taken from the file,
// and unlike insElem this sets no volumes and tells no handlers.
void QRNMesh2D::read_2DMesh_AsBin(QRNBinaryStream& stream, int version, const std::vector<QRNMeshVert*>& vertices,
                                  const std::vector<QRNMeshElem*>& elements)
{
  using SkinMeshSections::tableEntry;
  // Appended records would lie outside the tree's runs.
  clearCells(true);
  read_0DMesh_AsBin(stream, vertices);
  // Records are appended behind existing elements, which keeps the order of the file.
  QRNMeshElem* tail = SkinMeshSections::lastOf(firstElement);
  for (;;) {
    const int number = stream.readInt();
    if (number == 0)
      return;
    QRNMeshElem* e = tableEntry(number, elements, true);
    const bool doubleFace = stream.readChar() != 0;
    // The cast keeps a byte above 127 from becoming negative where char is signed. Anything but 3
    // or 4 is refused before the arrays of four are filled.
    const int sides = static_cast<unsigned char>(stream.readChar());
    if (sides != 3 && sides != 4)
      throw QRNIOException(3, "The file contains a mesh element with more than 4 sides.");
    QRNMeshVert* v[4] = {nullptr, nullptr, nullptr, nullptr};
    for (int i = 0; i < sides; ++i)
      v[i] = tableEntry(stream.readInt(), vertices, false);
    std::vector<QRNMeshElem*> neighbours[4];
    for (int i = 0; i < sides; ++i) {
      for (int k = stream.readInt(); k != 0; k = stream.readInt())
        neighbours[i].push_back(tableEntry(k, elements, false));
    }
    // The element is linked in after its corners and neighbours have been read, so an exception up
    // to that point leaves this record out of the list. Elements read earlier remain.
    e->mesh = this;
    e->previous = tail;
    e->next = nullptr;
    if (tail)
      tail->next = e;
    else
      firstElement = e;
    tail = e;
    e->setDoubleFace(doubleFace);
    e->numVerts = sides;
    if (sides == 4)
      ++numQuadrilaterals;
    else
      ++numTriangles;
    for (int i = 0; i < sides; ++i) {
      e->verts[i] = v[i];
      v[i]->insIncElem(e);
    }
    // insAdjElem puts each at the head: add them backwards to keep the file's order.
    for (int i = 0; i < sides; ++i) {
      for (auto it = neighbours[i].rbegin(); it != neighbours[i].rend(); ++it)
        e->insAdjElem(i, *it);
    }
    // For version 20 no attributes are read; after any other version's record they must be
    // consumed, or the next element number would be read from the wrong place.
    if (version != 20)
      e->readAttributesBin(stream);
  }
}
