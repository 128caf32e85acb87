#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SurfKit/QRNPainter.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>

QRNPainter* QRNMesh2D::painter = nullptr;

QRNMesh2D::QRNMesh2D(QRNGroup* owner, QRNSkin* skin) : QRNMesh(skin, MESH_2D, 2, owner) {}

QRNMesh2D::QRNMesh2D(QRNPatch* patch)
    : QRNMesh(patch ? patch->getParameters() : nullptr, MESH_2D, 2, nullptr)
{
  if (patch)
    patches.push_back(patch);
}

QRNMesh2D::~QRNMesh2D()
{
  deleteElements();
}

void QRNMesh2D::deleteElements()
{
  while (firstElement) {
    QRNMeshElem* following = firstElement->next;
    delete firstElement;
    firstElement = following;
  }
  numTriangles = 0;
  numQuadrilaterals = 0;
}

int QRNMesh2D::getGroup() const
{
  if (group)
    return QRNMesh::getGroup();
  return !patches.empty() && patches.front() ? patches.front()->getGroup() : 0;
}

void QRNMesh2D::clear()
{
  deleteElements();
  QRNMesh::clear();
}

void QRNMesh2D::clearNoXLink()
{
  deleteElements();
  QRNMesh::clearNoXLink();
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

bool QRNMesh2D::elimElement(QRN::CompGeom::Mesher::MeshElemBase*& element)
{
  auto* elem = dynamic_cast<QRNMeshElem*>(element);
  if (!elem || elem->mesh != this)
    return false;
  if (elem->previous)
    elem->previous->next = elem->next;
  if (elem->next)
    elem->next->previous = elem->previous;
  if (firstElement == elem)
    firstElement = elem->next;
  for (int i = 0; i < elem->numVerts && i < 4; ++i) {
    if (elem->verts[i])
      elem->verts[i]->elimIncElem(elem);
  }
  if (elem->numVerts == 4)
    --numQuadrilaterals;
  else
    --numTriangles;
  delete elem;
  element = nullptr;
  return true;
}

QRN::CompGeom::Mesher::Patch* QRNMesh2D::getPatch(int index)
{
  return index >= 0 && index < getNumPatches() ? patches[index] : nullptr;
}

QRNMeshElem* QRNMesh2D::insElement(QRNMeshVert* const* vertices, int count)
{
  for (int i = 0; i < count; ++i) {
    if (!vertices[i])
      return nullptr;
    for (int j = 0; j < i; ++j) {
      if (vertices[i] == vertices[j])
        return nullptr;
    }
  }
  QRNMeshElem* elem = new QRNMeshElem(parameters);
  elem->numVerts = count;
  for (int i = 0; i < count; ++i)
    elem->verts[i] = vertices[i];
  elem->mesh = this;
  elem->next = firstElement;
  if (firstElement)
    firstElement->previous = elem;
  firstElement = elem;
  for (int i = 0; i < count; ++i) {
    vertices[i]->insIncElem(elem);
    connect(vertices[i], vertices[(i + 1) % count]);
  }
  if (count == 4)
    ++numQuadrilaterals;
  else
    ++numTriangles;
  return elem;
}

QRNMeshElem* QRNMesh2D::insTri(QRNMeshVert* a, QRNMeshVert* b, QRNMeshVert* c)
{
  QRNMeshVert* const vertices[3] = {a, b, c};
  return insElement(vertices, 3);
}

QRNMeshElem* QRNMesh2D::insQuad(QRNMeshVert* a, QRNMeshVert* b, QRNMeshVert* c, QRNMeshVert* d)
{
  QRNMeshVert* const vertices[4] = {a, b, c, d};
  return insElement(vertices, 4);
}

bool QRNMesh2D::projectPointOnSurface(const QRNReal3D&, QRNReal2D&, QRNReal3D&, QRNPatch*&, double) const
{
  return false;
}

int QRNMesh2D::splitWithCross(QRNMeshElem*, QRNMesh*, const QRNReal3D*, int)
{
  return 1;
}
