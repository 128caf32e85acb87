#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>

QRNMeshElem::QRNMeshElem(QRNSkinParameters* record) : QRNMeshObject(record, MESH_ELEM) {}

QRNMeshElem::QRNMeshElem(const QRNMeshElem& other)
    : QRN::CompGeom::Utility::Object(other), QRN::CompGeom::Mesher::MeshElement(other), QRNMeshObject(other)
{
  copyFields(other);
}

QRNMeshElem& QRNMeshElem::operator=(const QRNMeshElem& other)
{
  if (this != &other) {
    QRNMeshObject::operator=(other);
    freeAdjacent();
    copyFields(other);
  }
  return *this;
}

QRNMeshElem::~QRNMeshElem()
{
  freeAdjacent();
}

void QRNMeshElem::copyFields(const QRNMeshElem& other)
{
  numVerts = other.numVerts;
  for (int i = 0; i < 4; ++i) {
    verts[i] = other.verts[i];
    // Own records: shared heads would be freed twice.
    QRNMeshAdjElem** tail = &adjacent[i];
    *tail = nullptr;
    for (const QRNMeshAdjElem* r = other.adjacent[i]; r; r = r->next) {
      *tail = new QRNMeshAdjElem;
      (*tail)->elem = r->elem;
      tail = &(*tail)->next;
    }
  }
  mesh = other.mesh;
  next = other.next;
  previous = other.previous;
  searchLink = other.searchLink;
  frontVolume = other.frontVolume;
  backVolume = other.backVolume;
  doubleFace = other.doubleFace;
  fssOrientation = other.fssOrientation;
}

void QRNMeshElem::freeAdjacent()
{
  for (QRNMeshAdjElem*& head : adjacent) {
    while (head) {
      QRNMeshAdjElem* following = head->next;
      delete head;
      head = following;
    }
  }
}

QRN::CompGeom::Mesher::MeshVert* QRNMeshElem::getVert(int index)
{
  return index >= 0 && index < numVerts && index < 4 ? verts[index] : nullptr;
}

QRN::CompGeom::Mesher::Mesh* QRNMeshElem::getMesh()
{
  return mesh;
}

QRN::CompGeom::Mesher::Mesh2D* QRNMeshElem::getMesh2D()
{
  return mesh;
}

QRNReal3D QRNMeshElem::getNormal() const
{
  for (int i = 0; i < numVerts; ++i) {
    if (!verts[i])
      return QRNReal3D();
  }
  QRNReal3D a, b;
  if (numVerts == 4) {
    // The diagonals' cross product: the mean normal of a non-planar quadrilateral.
    a = verts[2]->position;
    a -= verts[0]->position;
    b = verts[3]->position;
    b -= verts[1]->position;
  } else {
    a = verts[1]->position;
    a -= verts[0]->position;
    b = verts[2]->position;
    b -= verts[0]->position;
  }
  return a.cross(b).versor();
}

QRNReal3D QRNMeshElem::getCentroid() const
{
  QRNReal3D sum;
  int count = 0;
  for (int i = 0; i < numVerts && i < 4; ++i) {
    if (verts[i]) {
      sum += verts[i]->position;
      ++count;
    }
  }
  if (count)
    sum *= 1.0 / count;
  return sum;
}

void QRNMeshElem::reverseOrientation()
{
  const int n = numVerts;
  if (n < 3 || n > 4)
    return;
  QRNMeshVert* oldVerts[4];
  QRNMeshAdjElem* oldAdjacent[4];
  for (int i = 0; i < n; ++i) {
    oldVerts[i] = verts[i];
    oldAdjacent[i] = adjacent[i];
  }
  // New vertex j is old vertex (n - j) mod n; new side j (j to j + 1) is old side n - 1 - j.
  for (int j = 0; j < n; ++j) {
    verts[j] = oldVerts[(n - j) % n];
    adjacent[j] = oldAdjacent[n - 1 - j];
  }
}

int QRNMeshElem::getGroup() const
{
  return mesh ? static_cast<const QRNMesh*>(mesh)->getGroup() : 0;
}

void QRNMeshElem::insAdjacent(int side, QRNMeshElem* other)
{
  if (side < 0 || side >= numVerts || side >= 4)
    return;
  QRNMeshAdjElem* record = new QRNMeshAdjElem;
  record->elem = other;
  record->next = adjacent[side];
  adjacent[side] = record;
}
