// The 3D tool's copies and moves of mesh elements and wires by a similarity
// x -> s R (x - C) + C + T, applied as M x + t' with M = s R and
// t' = T + C - M C. Copies go into the free meshes of the sources' groups,
// their vertices into the global mesh (reused where they coincide).

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>

#include <vector>

namespace {

struct Similarity
{
  QRNMatrix3D M;
  QRNReal3D t;
};

Similarity similarity(const QRNReal3D& T, const QRNMatrix3D& R, const QRNReal3D& C, double s)
{
  Similarity out;
  for (int i = 0; i < 9; ++i)
    out.M.m[i] = s * R.m[i];
  out.t = T + C - out.M * C;
  return out;
}

}  // namespace

QRNMesh2D* QRNSkin::targetSurfaceMesh(QRNMeshElem* element)
{
  if (!element || !element->mesh)
    return nullptr;
  QRNGroup* group = getGroup(element->mesh->getGroup());
  return group ? group->getSurfaceMesh() : nullptr;
}

QRNMesh1D* QRNSkin::targetWireMesh(QRNMeshWire* wire, bool forMove)
{
  if (!wire || !wire->mesh)
    return nullptr;
  int number = wire->mesh->QRNMesh::getGroup();
  const std::vector<QRNEdge*>& owners = wire->mesh->edges;
  if (QRNEdge* edge = owners.empty() ? nullptr : owners.front()) {
    number = edge->group;
    if (!forMove && edge->getTopologicalType() != 0 && !edge->incPatches.isEmpty())
      number = edge->incPatches.front()->getGroup();
  }
  QRNGroup* group = getGroup(number);
  return group ? group->getWireMesh() : nullptr;
}

bool QRNSkin::copyMeshElements_for3D(std::vector<QRNMeshElem*> elements, QRNReal3D T, QRNMatrix3D R, QRNReal3D C,
                                     double s)
{
  const Similarity map = similarity(T, R, C, s);
  for (QRNMeshElem* e : elements)
    if (QRNMesh2D* target = targetSurfaceMesh(e))
      target->copyElem(e, map.M, map.t, globalMesh);
  return true;
}

bool QRNSkin::moveMeshElements_for3D(std::vector<QRNMeshElem*> elements, QRNReal3D T, QRNMatrix3D R, QRNReal3D C,
                                     double s)
{
  clearMeshWedges(true, true);
  const Similarity map = similarity(T, R, C, s);
  // Only a source whose copy was made goes: a skipped one keeps its mesh.
  std::vector<QRNMeshElem*> moved;
  for (QRNMeshElem* e : elements) {
    QRNMesh2D* target = targetSurfaceMesh(e);
    if (target && target->copyElem(e, R, map.t, s, globalMesh))
      moved.push_back(e);
  }
  for (QRNMeshElem* e : moved)
    if (e->mesh)
      e->mesh->elimElem(e);
  return true;
}

bool QRNSkin::copyMeshWires_for3D(std::vector<QRNMeshWire*> wires, QRNReal3D T, QRNMatrix3D R, QRNReal3D C, double s)
{
  const Similarity map = similarity(T, R, C, s);
  for (QRNMeshWire* w : wires)
    if (QRNMesh1D* target = targetWireMesh(w, false))
      target->copyWire(w, map.M, map.t, globalMesh);
  return true;
}

bool QRNSkin::moveMeshWires_for3D(std::vector<QRNMeshWire*> wires, QRNReal3D T, QRNMatrix3D R, QRNReal3D C, double s)
{
  clearMeshWedges(true, true);
  const Similarity map = similarity(T, R, C, s);
  // Wires of patch boundaries (group -1) have no free mesh to go to and stay.
  std::vector<QRNMeshWire*> moved;
  for (QRNMeshWire* w : wires) {
    QRNMesh1D* target = targetWireMesh(w, true);
    if (target && target->copyWire(w, map.M, map.t, globalMesh))
      moved.push_back(w);
  }
  // The edges' lists of mesh vertices no longer match their wires.
  for (QRNMeshWire* w : moved)
    if (w->mesh)
      for (QRNEdge* edge : w->mesh->edges)
        if (edge)
          edge->meshVertices.clear();
  for (QRNMeshWire* w : moved)
    if (w->mesh)
      w->mesh->elimWire(w);
  return true;
}
