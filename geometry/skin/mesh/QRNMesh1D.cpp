#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SurfKit/QRNLine.h>

#include <algorithm>
#include <vector>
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

int QRNMesh1D::splitWire(QRNMeshWire* wire, QRNMesh* target, QRNMeshWire** first, QRNMeshWire** second)
{
  if (!wire || wire->mesh != this || !wire->verts[0] || !wire->verts[1])
    return 1;
  QRNEdge* edge = nullptr;
  for (QRNEdge* e : edges)
    if (e) {
      edge = e;
      break;
    }
  QRNMeshVert* a = wire->verts[0];
  QRNMeshVert* b = wire->verts[1];
  QRNReal3D middle = (a->coord() + b->coord()) * 0.5;
  if (edge && edge->curve)
    middle = edge->curve->evaluateAt(edge->curve->parameterAt(middle));
  QRNMesh* home = edge ? static_cast<QRNMesh*>(this) : target;
  if (!home)
    return 1;
  QRNMeshVert* m = home->insVert(middle, false, false);
  if (!m)
    return 1;
  // The wire keeps its first half; the second half follows it in the chain.
  b->elimIncWire(wire);
  wire->verts[1] = m;
  m->insIncWire(wire);
  auto* half = new QRNMeshWire(parameters);
  half->verts[0] = m;
  half->verts[1] = b;
  half->mesh = this;
  half->volume = wire->volume;
  half->next = wire->next;
  half->previous = wire;
  if (wire->next)
    wire->next->previous = half;
  wire->next = half;
  ++numWires;
  m->insIncWire(half);
  b->insIncWire(half);
  if (edge) {
    std::vector<QRNMeshVert*> list;
    edge->meshVertices.forEach([&](QRNMeshVert* v) { list.push_back(v); });
    auto at = std::find(list.begin(), list.end(), a);
    auto bt = std::find(list.begin(), list.end(), b);
    if (at != list.end() && bt != list.end()) {
      list.insert(std::max(at, bt), m);
      edge->meshVertices.clear();
      for (QRNMeshVert* v : list)
        edge->meshVertices.pushBack(v);
    }
  }
  if (first)
    *first = wire;
  if (second)
    *second = half;
  return 0;
}

bool QRNMesh1D::projectPointOnLine(const QRNReal3D&, double&, QRNReal3D&, QRNEdge*&) const
{
  return false;
}
