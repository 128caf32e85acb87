#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNSkin.h>

#include <algorithm>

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
  index = other.index;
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

void QRNMeshElem::insAdjElem(int side, QRNMeshElem* other)
{
  if (!other || side < 0 || side >= numVerts || side >= 4)
    return;
  int size = 0;
  for (const QRNMeshAdjElem* r = adjacent[side]; r; r = r->next, ++size) {
    if (r->elem == other)
      return;
  }
  if (size > 20 && mesh)
    mesh->aborted = true;
  insAdjacent(side, other);
}

void QRNMeshElem::reconstructAdjacencyRelations()
{
  const int n = numVerts;
  for (int i = 0; i < n; ++i) {
    QRNMeshVert* a = verts[i];
    QRNMeshVert* b = verts[(i + 1) % n];
    if (!a || !b)
      continue;
    for (const QRNMeshIncidentElem* r = a->incidentElements; r; r = r->next) {
      QRNMeshElem* e = r->elem;
      if (!e || e == this)
        continue;
      const int m = e->numVerts;
      int j = 0;
      while (j < m && e->verts[j] != a)
        ++j;
      if (j == m)
        continue;
      if (e->verts[(j + 1) % m] == b) {
        insAdjElem(i, e);
        e->insAdjElem(j, this);
      } else if (e->verts[(j + m - 1) % m] == b) {
        insAdjElem(i, e);
        e->insAdjElem((j + m - 1) % m, this);
      }
    }
  }
}

namespace {

bool wireJoins(const QRNMeshVert* a, const QRNMeshVert* b)
{
  for (const QRNMeshIncidentWire* r = a->incidentWires; r; r = r->next) {
    const QRNMeshWire* w = r->wire;
    if (w && ((w->verts[0] == a && w->verts[1] == b) || (w->verts[0] == b && w->verts[1] == a)))
      return true;
  }
  return false;
}

void dropFrom(QRNMeshAdjElem*& head, const QRNMeshElem* gone)
{
  for (QRNMeshAdjElem** link = &head; *link;) {
    if ((*link)->elem == gone) {
      QRNMeshAdjElem* found = *link;
      *link = found->next;
      delete found;
    } else {
      link = &(*link)->next;
    }
  }
}

}  // namespace

void QRNMeshElem::deleteXLink()
{
  auto* skin = dynamic_cast<QRNSkin*>(parameters);
  const int n = numVerts < 4 ? numVerts : 4;
  for (int i = 0; i < n; ++i) {
    QRNMeshVert* a = verts[i];
    QRNMeshVert* b = verts[(i + 1) % n];
    if (a)
      a->elimIncElem(this);
    if (a && b && !adjacent[i] && !wireJoins(a, b))
      QRNMesh::disconnect(a, b);
    for (QRNMeshAdjElem* r = adjacent[i]; r; r = r->next) {
      if (r->elem) {
        for (QRNMeshAdjElem*& side : r->elem->adjacent)
          dropFrom(side, this);
      }
    }
    while (adjacent[i]) {
      QRNMeshAdjElem* following = adjacent[i]->next;
      delete adjacent[i];
      adjacent[i] = following;
    }
  }
  for (int i = 0; i < n; ++i) {
    QRNMeshVert* v = verts[i];
    if (!v || v->nearVertices || v->incidentWires || v->incidentElements)
      continue;
    for (int k = i + 1; k < n; ++k) {
      if (verts[k] == v)
        verts[k] = nullptr;
    }
    verts[i] = nullptr;
    if (v->mesh)
      v->mesh->elimVert(v);
  }
  if (skin) {
    for (int category : {1, 2, 4, 5, 8, 10, 11, 12, 13, 14, 18})
      skin->invalidateCheck(category);
    if (n == 4)
      skin->invalidateCheck(6);
  }
}

QRNBox QRNMeshElem::getBoundingBox() const
{
  QRNBox box;
  for (int i = 0; i < numVerts && i < 4; ++i) {
    if (!verts[i])
      continue;
    for (int a = 0; a < 3; ++a) {
      box.min[a] = std::min(box.min[a], verts[i]->position[a]);
      box.max[a] = std::max(box.max[a], verts[i]->position[a]);
    }
  }
  return box;
}
