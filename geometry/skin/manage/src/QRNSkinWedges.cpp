// Boundary edges and wedges of the finished surface mesh, boundary nodes,
// element normals, and the whole-mesh upkeep of patches and edges.

#include <SkinForge/QRNSkin.h>

#include <SkinForge/OrientedAngle.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWedge.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>

#include <algorithm>
#include <cmath>

namespace {

int elementGroup(const QRNMeshElem* e)
{
  return e->mesh ? e->mesh->getGroup() : 0;
}

QRNReal3D position(const QRNMeshElem* e, int i)
{
  const QRNMeshVert* v = e->verts[i];
  return v ? v->coord() : QRNReal3D();
}

}  // namespace

bool QRNSkin::groupSelected(int number) const
{
  // A group missing from the map (deleted after the records were made) counts as unselected.
  const QRNGroup* g = getGroup(number);
  return g && g->isSelected();
}

void QRNSkin::computeMeshBoundaryEdges(bool orientationConflicts, bool selectedOnly)
{
  invalidateCheck(7);
  if (selectedOnly)
    boundaryEdges.erase(std::remove_if(boundaryEdges.begin(), boundaryEdges.end(),
                                       [&](const QRNMeshWedge& w) { return groupSelected(w.group); }),
                        boundaryEdges.end());
  else
    boundaryEdges.clear();
  for (QRNMeshElem* e : getMeshElements(0)) {
    const int group = elementGroup(e);
    if (selectedOnly && !groupSelected(group))
      continue;
    const int n = e->numVerts;
    const QRNReal3D normal = e->getNormal();
    for (int i = 0; i < n; ++i) {
      QRNMeshVert* a = e->verts[i];
      QRNMeshVert* b = e->verts[(i + 1) % n];
      const QRNMeshAdjElem* adj = e->adjacent[i];
      int copies = 0;
      if (!adj) {
        copies = 1;
      } else if (orientationConflicts && !adj->next && adj->elem) {
        const QRNMeshElem* other = adj->elem;
        for (int k = 0; k < other->numVerts; ++k)
          if (other->verts[k] == a && other->verts[(k + 1) % other->numVerts] == b)
            ++copies;
      }
      for (int c = 0; c < copies; ++c) {
        QRNMeshWedge w(this);
        w.first = position(e, i);
        w.second = position(e, (i + 1) % n);
        w.normal = normal;
        w.adjacentNormal = -normal;
        w.group = w.adjacentGroup = group;
        w.element = w.adjacentElement = e;
        boundaryEdges.push_back(w);
      }
    }
  }
}

void QRNSkin::computeMeshWedges(double angle, bool bothSides, bool selectedOnly)
{
  invalidateCheck(7);
  const double alpha = angle * 0.017453292519943295;
  const double t = meshTolerance;
  if (selectedOnly)
    meshWedges.erase(std::remove_if(meshWedges.begin(), meshWedges.end(),
                                    [&](const QRNMeshWedge& w) {
                                      return groupSelected(w.group) || groupSelected(w.adjacentGroup);
                                    }),
                     meshWedges.end());
  else
    meshWedges.clear();
  auto known = [&](const QRNReal3D& a, const QRNReal3D& b) {
    for (const QRNMeshWedge& w : meshWedges)
      if ((coincide(w.first, a, t) && coincide(w.second, b, t)) ||
          (coincide(w.first, b, t) && coincide(w.second, a, t)))
        return true;
    return false;
  };
  for (QRNMeshElem* l : getMeshElements(0)) {
    const int n = l->numVerts;
    const QRNReal3D centroid = l->getCentroid();
    const int group = elementGroup(l);
    for (int pass = 0; pass < (l->doubleFace ? 2 : 1); ++pass) {
      const bool reversed = pass == 1;
      for (int i = 0; i < n; ++i) {
        const QRNMeshAdjElem* adj = l->adjacent[i];
        if (!adj)
          continue;
        QRNMeshVert* va = l->verts[i];
        QRNMeshVert* vb = l->verts[(i + 1) % n];
        if (reversed)
          std::swap(va, vb);
        if (!va || !vb)
          continue;
        const QRNReal3D a = va->coord(), b = vb->coord();
        const QRNReal3D m = (a + b) * 0.5;
        const double length = (a - b).norm();
        const QRNReal3D x = length > 1e-16 ? (a - b) / length : QRNReal3D();
        const QRNReal3D d = m - centroid;
        const QRNReal3D u = d - x * d.dot(x);
        double best = 4.0 * M_PI;
        QRNMeshElem* partner = nullptr;
        for (; adj; adj = adj->next) {
          if (!adj->elem)
            continue;
          const QRNReal3D e = adj->elem->getCentroid() - m;
          const QRNReal3D w = e - x * e.dot(x);
          const double g = orientedAngle(x, u, w);
          if (g < best) {
            best = g;
            partner = adj->elem;
          }
        }
        if (!partner || std::fabs(best - M_PI) < alpha || (!bothSides && best < M_PI + alpha))
          continue;
        const int partnerGroup = elementGroup(partner);
        if (selectedOnly && (!groupSelected(group) || !groupSelected(partnerGroup)))
          continue;
        const QRNReal3D normal = reversed ? -l->getNormal() : l->getNormal();
        const QRNReal3D partnerNormal = partner->getNormal();
        auto add = [&](bool sameDirection) {
          if (known(a, b))
            return;
          QRNMeshWedge w(this);
          w.first = a;
          w.second = b;
          w.normal = normal;
          w.element = l;
          w.group = group;
          w.adjacentNormal = sameDirection ? -partnerNormal : partnerNormal;
          w.adjacentElement = partner;
          w.adjacentGroup = partnerGroup;
          meshWedges.push_back(w);
        };
        const int pn = partner->numVerts;
        for (int k = 0; k < pn; ++k) {
          const QRNMeshVert* p = partner->verts[k];
          const QRNMeshVert* q = partner->verts[(k + 1) % pn];
          if (p == vb && q == va)
            add(false);
          else if (partner->doubleFace && p == va && q == vb)
            add(true);
        }
      }
    }
  }
}

std::vector<QRNReal3D> QRNSkin::getMeshBoundaryNodes(int g)
{
  std::vector<QRNReal3D> out;
  clearEdgeMarks();
  edgeList.forEach([&](QRNEdge* edge) {
    if (!edge || edge->visited || !edge->belongsToGroup(g) || !edge->mesh)
      return;
    for (QRNEdge* e : edge->mesh->edges)
      if (e)
        e->visited = true;
    edge->visited = true;
    for (QRNMeshWire* w = edge->mesh->firstWire; w; w = w->next)
      for (QRNMeshVert* v : w->verts)
        out.push_back(v ? v->coord() : QRNReal3D());
  });
  return out;
}

bool QRNSkin::getMeshTriangleNormal(int i, QRNReal3D& centroid, QRNReal3D& normal)
{
  QRNMeshElem* e = nullptr;
  if (!getMeshElement(i, e))
    return false;
  centroid = e->getCentroid();
  normal = e->getNormal();
  return e->doubleFace;
}

std::vector<double> QRNSkin::getMeshTriangleNormals(std::vector<int> numbers)
{
  std::vector<double> out;
  const std::vector<QRNMeshElem*> elements = getMeshElements(0);
  for (int i : numbers) {
    // Numbers naming no element are skipped.
    if (i < 0 || static_cast<std::size_t>(i) >= elements.size())
      continue;
    const QRNReal3D c = elements[i]->getCentroid();
    const QRNReal3D n = elements[i]->getNormal();
    out.insert(out.end(), {c.x, c.y, c.z, n.x, n.y, n.z});
  }
  return out;
}

bool QRNSkin::alignConnectedComponent(QRNPatch* patch, bool flag)
{
  if (!patch)
    return false;
  clearPatchMarks();
  return patch->alignConnectedPatches(flag);
}

void QRNSkin::discretizeUnmeshedEdge(QRNMesh1D* m)
{
  if (!m || m->edges.empty() || !m->edges.front())
    return;
  if (m->edges.front()->meshVertices.size() != 0 || m->firstWire)
    return;
  invalidateAllChecks();
  const std::vector<QRNEdge*> served = m->edges;
  for (QRNEdge* e : served)
    if (e)
      e->sample(globalMesh, false);
}
