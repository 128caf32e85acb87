/*
 * Names one side of a mesh element by the element and the index of the side's first corner, either
 * given directly or searched for among the elements around two vertices. A search that finds no
 * such side leaves a null element and index -1.
 */
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshElemEdge.h>
#include <SkinForge/QRNMeshVert.h>

namespace {

QRNSkinParameters* recordOf(QRNMeshElem* element)
{
  if (!element)
    return nullptr;
  return element->mesh ? element->mesh->getParameters() : element->getParameters();
}

bool isIncident(const QRNMeshVert* v, const QRNMeshElem* e)
{
  for (const QRNMeshIncidentElem* r = v->incidentElements; r; r = r->next)
    if (r->elem == e)
      return true;
  return false;
}

}  // namespace

QRNMeshElemEdge::QRNMeshElemEdge(QRNSkinParameters* record)
    : QRNMeshObject(record, MESH_ELEM_EDGE), element(nullptr), index(-1)
{
}

QRNMeshElemEdge::QRNMeshElemEdge(QRNMeshElem* owner, int side)
    : QRNMeshObject(recordOf(owner), MESH_ELEM_EDGE), element(owner), index(side)
{
}

QRNMeshElemEdge::QRNMeshElemEdge(QRNMeshVert* a, QRNMeshVert* b, bool oriented)
    : QRNMeshObject(a ? a->getParameters() : nullptr, MESH_ELEM_EDGE), element(nullptr), index(-1)
{
  if (!a || !b)
    return;
  for (const QRNMeshIncidentElem* r = a->incidentElements; r; r = r->next) {
    QRNMeshElem* e = r->elem;
    if (!e || !isIncident(b, e))
      continue;
    const int n = e->numVerts;
    for (int i = 0; i < n; ++i) {
      const QRNMeshVert* p = e->verts[i];
      const QRNMeshVert* q = e->verts[(i + 1) % n];
      // Sharing both vertices is not enough, they must be consecutive corners: the diagonal of a
      // quadrilateral matches no i, and the search goes on. With corners a, c, b the pair is side
      // 2 run backwards, so it is found only when oriented is false.
      if ((p == a && q == b) || (!oriented && p == b && q == a)) {
        element = e;
        index = i;
        return;
      }
    }
  }
}

QRNMeshElemEdge& QRNMeshElemEdge::operator=(const QRNMeshElemEdge& other)
{
  element = other.element;
  index = other.index;
  return *this;
}
