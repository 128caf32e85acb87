#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>

namespace {

template <typename Record, typename Pointer>
void pushRecord(Record*& head, Pointer Record::*field, Pointer value)
{
  Record* record = new Record;
  record->*field = value;
  record->next = head;
  head = record;
}

template <typename Record, typename Pointer>
bool dropRecord(Record*& head, Pointer Record::*field, Pointer value)
{
  for (Record** link = &head; *link; link = &(*link)->next) {
    if ((*link)->*field == value) {
      Record* found = *link;
      *link = found->next;
      delete found;
      return true;
    }
  }
  return false;
}

template <typename Record>
void dropAll(Record*& head)
{
  while (head) {
    Record* next = head->next;
    delete head;
    head = next;
  }
}

}  // namespace

QRNMeshVert::QRNMeshVert(QRNSkinParameters* record) : QRNMeshObject(record, MESH_VERT) {}

QRNMeshVert::QRNMeshVert(QRNSkinParameters* record, const QRNReal3D& point)
    : QRNMeshObject(record, MESH_VERT), position(point)
{
}

QRNMeshVert::~QRNMeshVert()
{
  deleteXLink();
  delete quadric;
  delete quadricList;
}

void QRNMeshVert::insNearVert(QRNMeshVert* other)
{
  if (!other || other == this || isNear(other))
    return;
  pushRecord(nearVertices, &QRNMeshNearVert::vert, other);
  ++numNearVertices;
}

void QRNMeshVert::elimNearVert(QRNMeshVert* other)
{
  if (other && dropRecord(nearVertices, &QRNMeshNearVert::vert, other))
    --numNearVertices;
}

bool QRNMeshVert::isNear(const QRNMeshVert* other) const
{
  for (const QRNMeshNearVert* record = nearVertices; record; record = record->next) {
    if (record->vert == other)
      return true;
  }
  return false;
}

void QRNMeshVert::insIncElem(QRNMeshElem* element)
{
  pushRecord(incidentElements, &QRNMeshIncidentElem::elem, element);
}

void QRNMeshVert::elimIncElem(QRNMeshElem* element)
{
  dropRecord(incidentElements, &QRNMeshIncidentElem::elem, element);
}

void QRNMeshVert::insIncWire(QRNMeshWire* wire)
{
  pushRecord(incidentWires, &QRNMeshIncidentWire::wire, wire);
}

void QRNMeshVert::elimIncWire(QRNMeshWire* wire)
{
  dropRecord(incidentWires, &QRNMeshIncidentWire::wire, wire);
}

void QRNMeshVert::deleteXLink()
{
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
    if (owner->edges.empty() || !owner->edges.front() || owner->edges.front()->getTopologicalType() == 0)
      ++count;
  }
  return count;
}

void QRNMeshVert::changeMesh(QRNMesh* target)
{
  if (!target || target == mesh)
    return;
  if (mesh) {
    if (previous)
      previous->next = next;
    else if (mesh->firstVertex == this)
      mesh->firstVertex = next;
    if (next)
      next->previous = previous;
    --mesh->numVertices;
  }
  mesh = target;
  previous = nullptr;
  next = target->firstVertex;
  if (next)
    next->previous = this;
  target->firstVertex = this;
  ++target->numVertices;
}
