/*
 * Manages a mesh vertex through its links: singly linked records name its near vertices, incident
 * elements and incident wires, and previous and next pointers chain it into its mesh. The
 * LinkRecords helpers do the list work, while the methods here decide what may be added and keep
 * the near-vertex count equal to the list length. The links then serve neighbour ordering, group
 * lookup and display refresh. Moving a vertex between meshes or deleting it stops the mesh's
 * position index, and the links must still be there when the refresh walks them.
 */
#include "LinkRecords.h"
#include "NastranFields.h"

#include <SkinForge/ExactPositionIndex.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMesh2DCell.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshRef.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/SkinContext.h>

#include <algorithm>

namespace {

using LinkRecords::dropAll;
using LinkRecords::dropRecord;
using LinkRecords::holds;
using LinkRecords::pushRecord;

// insNearVert: `other` at the head of v's near list unless null, v itself
// or there already.
[[gnu::always_inline]] inline void addNear(QRNMeshVert& v, QRNMeshVert* other)
{
  // Refusing duplicates lets elements that share a side each connect it without growing the list
  // or the count.
  if (!other || other == &v || holds(v.nearVertices, &QRNMeshNearVert::vert, other))
    return;
  pushRecord(v.nearVertices, &QRNMeshNearVert::vert, other);
  ++v.numNearVertices;
}

}  // namespace

QRNMeshVert::QRNMeshVert(QRNSkinParameters* record) : QRNMeshObject(record, MESH_VERT) {}

QRNMeshVert::QRNMeshVert(QRNSkinParameters* record, const QRNReal3D& point)
    : QRNMeshObject(record, MESH_VERT), position(point)
{
}

QRNMeshVert::~QRNMeshVert()
{
  // The index is stopped first, while the owning mesh is still known and before this vertex goes
  // away.
  if (mesh && mesh->positionIndex)
    mesh->positionIndex->stop();
  delete quadricList;
  delete quadric;
  // Not the full refresh: a vertex deleted before its links were dropped
  // may name elements already gone, whose cells it must not reach.
  refreshOwnerAndWires();
  if (auto* skin = SkinContext::of(parameters))
    skin->invalidateCheck(3);
  // Whatever links were not dropped before go with the vertex.
  deleteXLink();
}

void QRNMeshVert::insNearVert(QRNMeshVert* other)
{
  addNear(*this, other);
}

// Here, beside insNearVert, so that both ways are one call: every side of
// every element made comes here.
void QRNMesh::connect(QRNMeshVert* a, QRNMeshVert* b)
{
  // Each way is added on its own, so a null end simply adds nothing, and neither does a side whose
  // two ends are the same vertex.
  if (a)
    addNear(*a, b);
  if (b)
    addNear(*b, a);
}

void QRNMeshVert::elimNearVert(QRNMeshVert* other)
{
  // The count drops only when a record was really removed, so asking twice for the same vertex is
  // harmless.
  if (other && dropRecord(nearVertices, &QRNMeshNearVert::vert, other))
    --numNearVertices;
}

bool QRNMeshVert::isNear(const QRNMeshVert* other) const
{
  return holds(nearVertices, &QRNMeshNearVert::vert, other);
}

void QRNMeshVert::insIncElem(QRNMeshElem* element)
{
  if (element && !holds(incidentElements, &QRNMeshIncidentElem::elem, element))
    pushRecord(incidentElements, &QRNMeshIncidentElem::elem, element);
}

void QRNMeshVert::pushIncElem(QRNMeshElem* element)
{
  // No null or duplicate test, unlike insIncElem: the caller must know the element is new to this
  // vertex. A repeated one would be counted twice by numIncElem.
  pushRecord(incidentElements, &QRNMeshIncidentElem::elem, element);
}

void QRNMeshVert::elimIncElem(QRNMeshElem* element)
{
  dropRecord(incidentElements, &QRNMeshIncidentElem::elem, element);
}

void QRNMeshVert::insIncWire(QRNMeshWire* wire)
{
  if (wire && !holds(incidentWires, &QRNMeshIncidentWire::wire, wire))
    pushRecord(incidentWires, &QRNMeshIncidentWire::wire, wire);
}

void QRNMeshVert::elimIncWire(QRNMeshWire* wire)
{
  dropRecord(incidentWires, &QRNMeshIncidentWire::wire, wire);
}

void QRNMeshVert::deleteXLink()
{
  // Only this vertex's own records go. Neighbours that name it keep theirs until elimNearVert is
  // called on them.
  dropAll(nearVertices);
  dropAll(incidentElements);
  dropAll(incidentWires);
  numNearVertices = 0;
}

int QRNMeshVert::numRealIncWire() const
{
  int count = 0;
  for (const QRNMeshIncidentWire* record = incidentWires; record; record = record->next) {
    const QRNMesh1D* owner = record->wire ? record->wire->mesh : nullptr;
    if (!owner)
      continue;
    // A wire counts when its mesh has no edge to ask, or when the first edge has topological type
    // 0. A wire with no mesh was passed over above.
    if (owner->edges.empty() || !owner->edges.front() || owner->edges.front()->getTopologicalType() == 0)
      ++count;
  }
  return count;
}

int QRNMeshVert::numIncElem() const
{
  int n = 0;
  for (const QRNMeshIncidentElem* r = incidentElements; r; r = r->next)
    ++n;
  return n;
}

int QRNMeshVert::numIncWire() const
{
  int n = 0;
  for (const QRNMeshIncidentWire* r = incidentWires; r; r = r->next)
    ++n;
  return n;
}

void QRNMeshVert::delNearVert(QRNMeshNearVert*& head)
{
  // Subtracts the number of records dropped rather than setting zero, so the count follows the
  // list actually passed in.
  numNearVertices -= static_cast<std::int32_t>(dropAll(head));
}

void QRNMeshVert::replaceNearVertices(const std::vector<QRNMeshVert*>& inOrder)
{
  delNearVert(nearVertices);
  // Records are pushed at the head, so walking backwards leaves the list in the given order: for
  // A, B, C the pushes are C, B, A and the list reads A, B, C. Nothing is filtered, so the input
  // must hold no nulls, no duplicates and not this vertex.
  for (auto it = inOrder.rbegin(); it != inOrder.rend(); ++it)
    pushRecord(nearVertices, &QRNMeshNearVert::vert, *it);
  numNearVertices += static_cast<std::int32_t>(inOrder.size());
}

void QRNMeshVert::delIncElem(QRNMeshIncidentElem*& head)
{
  dropAll(head);
}

void QRNMeshVert::delIncWire(QRNMeshIncidentWire*& head)
{
  dropAll(head);
}

QRNReal3D QRNMeshVert::getPosition() const
{
  // Outside skin space the mesh reference's placement applies; a mesh with no reference gives the
  // stored position unchanged. The cell transform below is for vertices in skin space or with no
  // mesh.
  if (mesh && !mesh->isInSkinSpace())
    return mesh->getMeshRef() ? mesh->getMeshRef()->transformModelPointToSpace(position) : position;
  const SkinContext* skin = SkinContext::of(parameters);
  const double* t = skin && skin->hasAttributeSection("CELL") ? skin->getCellTransform() : nullptr;
  if (!t)
    return position;
  const QRNReal3D& p = position;
  // The first three numbers are the shift and the next nine the matrix, row by row. With shift
  // (10,0,0) and 2 on the diagonal, the point (1,1,1) becomes (12,2,2).
  return QRNReal3D(t[0] + t[3] * p.x + t[4] * p.y + t[5] * p.z, t[1] + t[6] * p.x + t[7] * p.y + t[8] * p.z,
                   t[2] + t[9] * p.x + t[10] * p.y + t[11] * p.z);
}

bool QRNMeshVert::isAdiacent(const QRNMeshVert* v) const
{
  if (!v)
    return false;
  int seen = 0;
  for (const QRNMeshIncidentElem* r = v->incidentElements; r && seen < 3; r = r->next, ++seen) {
    const QRNMeshElem* e = r->elem;
    for (int i = 0; e && i < e->numVerts && i < 4; ++i)
      if (e->verts[i] == this)
        return true;
  }
  return false;
}

std::vector<int> QRNMeshVert::getGroupList() const
{
  std::vector<int> groups;
  auto add = [&](const QRNMesh* m) {
    // An element or wire without a mesh is listed as group 0. Groups come out in order of first
    // appearance, elements before wires.
    const int g = m ? m->getGroup() : 0;
    if (std::find(groups.begin(), groups.end(), g) == groups.end())
      groups.push_back(g);
  };
  for (const QRNMeshIncidentElem* r = incidentElements; r; r = r->next)
    if (r->elem)
      add(r->elem->mesh);
  for (const QRNMeshIncidentWire* r = incidentWires; r; r = r->next)
    if (r->wire)
      add(r->wire->mesh);
  return groups;
}

namespace {

void refreshDrawing(const QRNMesh* m)
{
  if (m && m->getDisplayData())
    m->getDisplayData()->refresh();
}

}  // namespace

void QRNMeshVert::changeMesh(QRNMesh* m)
{
  // Without this early return, a move to the same mesh would stop its index and shift the vertex
  // to the head of the list.
  if (m == mesh)
    return;
  // Both meshes are about to change their vertex lists, so both indexes stop before any pointer
  // moves.
  for (QRNMesh* side : {mesh, m})
    if (side && side->positionIndex)
      side->positionIndex->stop();
  if (mesh) {
    if (previous)
      previous->next = next;
    if (next)
      next->previous = previous;
    if (mesh->firstVertex == this)
      mesh->firstVertex = next;
    --mesh->numVertices;
    refreshDrawing(mesh);
  }
  // Cleared even when there is a new mesh: the vertex becomes the head, which has no previous, and
  // with a null mesh it must not keep pointing into the old list.
  previous = nullptr;
  next = nullptr;
  if (m) {
    next = m->firstVertex;
    if (next)
      next->previous = this;
    m->firstVertex = this;
    ++m->numVertices;
    refreshDrawing(m);
  }
  mesh = m;
}

void QRNMeshVert::cachingRefresh()
{
  for (const QRNMeshIncidentElem* r = incidentElements; r; r = r->next)
    if (r->elem && r->elem->cell)
      r->elem->cell->Refresh(false);
  refreshOwnerAndWires();
}

void QRNMeshVert::refreshOwnerAndWires()
{
  refreshDrawing(mesh);
  for (const QRNMeshIncidentWire* r = incidentWires; r; r = r->next)
    if (r->wire)
      refreshDrawing(r->wire->mesh);
}

bool QRNMeshVert::ordinateAdiacentVertex(std::vector<QRNReal3D>& out, double,
                                         std::vector<std::pair<QRNReal3D, std::pair<QRNReal3D, QRNReal3D>>>& quads,
                                         bool fromElements)
{
  // The result is emptied first, but quads is only appended to. All positions handed back are the
  // stored model ones, not those of getPosition.
  out.clear();
  std::vector<QRNMeshVert*> collected;
  auto collect = [&](QRNMeshVert* v) {
    if (v && v != this && std::find(collected.begin(), collected.end(), v) == collected.end())
      collected.push_back(v);
  };
  std::vector<QRNMeshVert*> ring;
  if (fromElements) {
    std::vector<QRNMeshElem*> elements;
    for (const QRNMeshIncidentElem* r = incidentElements; r; r = r->next)
      if (r->elem)
        elements.push_back(r->elem);
    for (QRNMeshElem* e : elements) {
      const int n = e->numVerts;
      for (int i = 0; i < n; ++i) {
        if (e->verts[i] != this)
          continue;
        // Adding n before subtracting keeps the index from going negative: for corner 0 of a quad,
        // (0 + 4 - 1) % 4 gives corner 3.
        QRNMeshVert* prev = e->verts[(i + n - 1) % n];
        QRNMeshVert* next = e->verts[(i + 1) % n];
        collect(prev);
        collect(next);
        if (n == 4 && prev && next && e->verts[(i + 2) % 4]) {
          const QRNReal3D opposite = e->verts[(i + 2) % 4]->position;
          // Puts the neighbour with the lower corner index first. At corner 0 the pair is corners
          // 1 and 3, at corner 3 it is 0 and 2, and at corners 1 and 2 the previous one is already
          // lower.
          if (i == 0 || i == 3)
            quads.push_back({opposite, {next->position, prev->position}});
          else
            quads.push_back({opposite, {prev->position, next->position}});
        }
        break;
      }
    }
    if (collected.empty())
      return false;
    auto inRing = [&](const QRNMeshVert* v) { return std::find(ring.begin(), ring.end(), v) != ring.end(); };
    auto isCollected = [&](const QRNMeshVert* v) {
      return std::find(collected.begin(), collected.end(), v) != collected.end();
    };
    // Walks round the vertex from neighbour to neighbour, stepping only through elements that also
    // touch this vertex. Every step adds a vertex not yet in the ring, so the loop must end.
    ring.push_back(collected.front());
    for (;;) {
      QRNMeshVert* added = nullptr;
      for (const QRNMeshIncidentElem* r = ring.back()->incidentElements; r && !added; r = r->next) {
        const QRNMeshElem* e = r->elem;
        if (!e || std::find(elements.begin(), elements.end(), e) == elements.end())
          continue;
        for (int k = 0; k < e->numVerts && k < 4 && !added; ++k) {
          QRNMeshVert* v = e->verts[k];
          if (v && v != this && isCollected(v) && !inRing(v))
            added = v;
        }
      }
      if (!added)
        break;
      ring.push_back(added);
    }
  } else {
    // Wires give no order round the vertex, so their far ends are kept in list order.
    for (const QRNMeshIncidentWire* r = incidentWires; r; r = r->next)
      if (r->wire)
        collect(r->wire->verts[0] == this ? r->wire->verts[1] : r->wire->verts[0]);
    ring = collected;
  }
  for (const QRNMeshVert* v : ring)
    out.push_back(v->position);
  // False means the walk missed some neighbours. In an open fan A, B, C that starts at B, it
  // reaches one end and stops with two of three, and out then holds only that part.
  return ring.size() == collected.size();
}

void QRNMeshVert::saveNASTRAN(std::FILE* file) const
{
  if (!file)
    return;
  std::string card = "GRID    ";
  // The card is built in memory and written in one go, so a number that cannot be put in its field
  // leaves nothing half written in the file.
  if (!NastranFields::appendInt(card, number)) {
    NastranFields::refuseIndex();
    return;
  }
  // This blank and the four after the coordinates hold the place of GRID fields left at their
  // defaults. The coordinates are the stored ones, without placement.
  card += NastranFields::kBlank;
  NastranFields::appendReal(card, position.x);
  NastranFields::appendReal(card, position.y);
  NastranFields::appendReal(card, position.z);
  for (int i = 0; i < 4; ++i)
    card += NastranFields::kBlank;
  card += "\n";
  std::fputs(card.c_str(), file);
}
