#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SurfKit/QRNPainter.h>

QRNPainter* QRNMesh1D::painter = nullptr;

QRNMesh1D::QRNMesh1D(QRNEdge* edge)
    : QRNMesh(edge ? edge->getParameters() : nullptr, MESH_1D, 1, nullptr), edges{edge}
{
}

QRNMesh1D::QRNMesh1D(QRNGroup* owner, QRNSkinParameters* record)
    : QRNMesh(record, MESH_1D, 1, owner), edges{nullptr}
{
}

QRNMesh1D::~QRNMesh1D()
{
  deleteWires();
}

int QRNMesh1D::getGroup() const
{
  if (group)
    return QRNMesh::getGroup();
  return !edges.empty() && edges.front() ? edges.front()->getGroupId() : 0;
}

void QRNMesh1D::deleteWires()
{
  while (firstWire) {
    QRNMeshWire* following = firstWire->next;
    delete firstWire;
    firstWire = following;
  }
  numWires = 0;
}

void QRNMesh1D::clear()
{
  deleteWires();
  QRNMesh::clear();
}

void QRNMesh1D::clearNoXLink()
{
  deleteWires();
  QRNMesh::clearNoXLink();
}

void QRNMesh1D::draw()
{
  if (painter)
    painter->draw(this);
}

void QRNMesh1D::basicDraw()
{
  if (painter)
    painter->basicDraw(this);
}

bool QRNMesh1D::elimElement(QRN::CompGeom::Mesher::MeshElemBase*& element)
{
  auto* wire = dynamic_cast<QRNMeshWire*>(element);
  if (!wire || wire->mesh != this)
    return false;
  if (wire->previous)
    wire->previous->next = wire->next;
  if (wire->next)
    wire->next->previous = wire->previous;
  if (firstWire == wire)
    firstWire = wire->next;
  for (QRNMeshVert* v : wire->verts) {
    if (v)
      v->elimIncWire(wire);
  }
  --numWires;
  delete wire;
  element = nullptr;
  return true;
}

QRN::CompGeom::Mesher::Edge* QRNMesh1D::getEdge(int index)
{
  return index >= 0 && index < getNumEdges() ? edges[index] : nullptr;
}

QRNMeshWire* QRNMesh1D::insWire(QRNMeshVert* a, QRNMeshVert* b)
{
  if (!a || !b || a == b)
    return nullptr;
  QRNMeshWire* wire = new QRNMeshWire(parameters);
  wire->verts[0] = a;
  wire->verts[1] = b;
  wire->mesh = this;
  wire->next = firstWire;
  if (firstWire)
    firstWire->previous = wire;
  firstWire = wire;
  ++numWires;
  a->insIncWire(wire);
  b->insIncWire(wire);
  return wire;
}
