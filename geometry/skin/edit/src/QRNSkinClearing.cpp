// Taking meshes away again, at the scope of one edge, one patch, one group
// or the whole skin, with what depends on them: canonical objects, the
// edges' mesh-vertex lists, ports, loads, network connections, terminals
// and wedges. A shared mesh is cleared once, through any of its entities.

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNTerminal.h>
#include <SurfKit/QRNSubComputation.h>

#include "PatchTracts.h"

#include <set>
#include <vector>

namespace QM = QRN::CompGeom::Mesher;

namespace {

template <typename F>
void eachTractEdge(QRNPatch* patch, F f)
{
  std::vector<QRNEdge*> edges;
  SkinTracts::eachTract(patch, [&](QRNTract* t) {
    if (t->edge)
      edges.push_back(t->edge);
  });
  // Collected first: clearing may not change the loops, but the callback
  // must not depend on that.
  for (QRNEdge* e : edges)
    f(e);
}

// The whole-skin rule for ports and loads: placed on the topology, they lose
// only the mesh; placed only on the mesh, they are emptied and kept for the
// two solvers that keep them, erased otherwise.
template <typename Item>
void dropMeshPlacements(std::vector<Item>& list, bool keep)
{
  for (std::size_t i = 0; i < list.size();) {
    Item& item = list[i];
    if (item.defined) {
      item.removeMeshData();
    } else if (item.hasMeshData) {
      item.removeData();
      if (!keep) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
    }
    ++i;
  }
}

}  // namespace

void QRNSkin::notifyTerminalsCleared()
{
  if (terminalList)
    terminalList->notify(QM::TerminalEventHandler::TerminalSetDeleted);
}

bool QRNSkin::hasAdjacentMesh(QRNEdge* edge)
{
  bool meshed = false;
  if (edge)
    edge->incPatches.forEach([&](QRNPatch* p) {
      if (p && p->mesh && p->mesh->getNumElements() > 0)
        meshed = true;
    });
  return meshed;
}

void QRNSkin::clearMesh(QRNEdge* edge)
{
  if (!edge || !edge->mesh || hasAdjacentMesh(edge))
    return;
  // An emptied edge mesh keeps no vertex of its own either.
  edge->mesh->clear();
  edge->mesh->delVert(edge->mesh->firstVertex);
  for (QRNEdge* covered : edge->mesh->edges)
    if (covered)
      covered->meshVertices.clear();
  edge->meshVertices.clear();
  edge->setUpdateMustDraw();
  notifyTerminalsCleared();
}

bool QRNSkin::removeMeshCanonicalObject(QRNMeshCanonicalObj* object)
{
  if (object && canonicalObjList.contains(object)) {
    canonicalObjList.remove(object);
    delete object;
  }
  return true;
}

void QRNSkin::releaseCanonicalObject(QRNMeshCanonicalObj* object)
{
  // The patches that use it, gathered before it goes.
  std::vector<QRNPatch*> users;
  patchList.forEach([&](QRNPatch* p) {
    if (p && p->canonicalObj == object)
      users.push_back(p);
  });
  removeMeshCanonicalObject(object);
  for (QRNPatch* p : users)
    p->canonicalObj = nullptr;
}

void QRNSkin::clearMesh(QRNPatch* patch, bool withEdges)
{
  if (!patch)
    return;
  if (patch->canonicalObj)
    releaseCanonicalObject(patch->canonicalObj);
  patch->canonicalObj = nullptr;
  clearInternalMesh(patch->mesh);
  if (withEdges)
    eachTractEdge(patch, [&](QRNEdge* e) { clearMesh(e); });
}

void QRNSkin::clearInternalMesh(QRNMesh2D* mesh)
{
  if (!mesh)
    return;
  mesh->clear();
  mesh->delVert(mesh->firstVertex);
  // A suppressed edge was meshed as part of the interior.
  const std::vector<QRNPatch*> covered = mesh->patches;
  for (QRNPatch* p : covered)
    if (p)
      eachTractEdge(p, [&](QRNEdge* e) {
        if (e->suppressed)
          clearMesh(e);
      });
  notifyTerminalsCleared();
}

void QRNSkin::clearMesh(int group)
{
  if (group == 0) {
    clearWholeMesh("");
    return;
  }
  const auto found = groupMap.find(group);
  if (found == groupMap.end() || !found->second)
    return;
  QRNGroup* g = found->second;
  std::vector<QRNMeshCanonicalObj*> objects;
  canonicalObjList.forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* canonical = dynamic_cast<QRNMeshCanonicalObj*>(o);
    if (canonical && canonical->getGroup() == group)
      objects.push_back(canonical);
  });
  for (QRNMeshCanonicalObj* o : objects)
    releaseCanonicalObject(o);
  if (g->getSurfaceMesh())
    g->getSurfaceMesh()->clear();
  patchList.forEach([&](QRNPatch* p) {
    if (p && p->getGroup() == group)
      clearMesh(p, true);
  });
  if (g->getWireMesh())
    g->getWireMesh()->clear();
  edgeList.forEach([&](QRNEdge* e) {
    if (e && e->group == group)
      clearMesh(e);
  });
  std::vector<int> boundary, wedges;
  for (std::size_t i = 0; i < boundaryEdges.size(); ++i)
    if (boundaryEdges[i].group == group)
      boundary.push_back(static_cast<int>(i));
  for (std::size_t i = 0; i < meshWedges.size(); ++i)
    if (meshWedges[i].group == group || meshWedges[i].adjacentGroup == group)
      wedges.push_back(static_cast<int>(i));
  removeMeshWedges(boundary, wedges);
  notifyTerminalsCleared();
}

void QRNSkin::clearWholeMesh(std::string solver)
{
  clearMeshWedges(true, true);
  const bool keep = solver == "PECPATCH" || solver == "ADF_EMIND";
  dropMeshPlacements(ports, keep);
  dropMeshPlacements(loads, keep);
  for (QRNNetwork& network : networks)
    for (int i = 0; i < network.getNumPorts(); ++i)
      if (network.ports[i].IsConnected())
        network.disconnectPort(i);
  if (terminalList)
    for (QRNTerminalSet* set : terminalList->sets)
      if (set)
        for (QRNTerminal* terminal : set->terminals)
          if (terminal)
            terminal->resetMesh();
  groupList.forEach([&](QRNGroup* g) {
    if (!g)
      return;
    if (g->getSurfaceMesh())
      g->getSurfaceMesh()->clearNoXLink();
    if (g->getWireMesh())
      g->getWireMesh()->clearNoXLink();
  });
  patchList.forEach([&](QRNPatch* p) {
    if (!p)
      return;
    if (p->mesh)
      p->mesh->clearNoXLink();
    p->canonicalObj = nullptr;
  });
  // The marks make a shared edge mesh go once.
  edgeList.forEach([&](QRNEdge* e) {
    if (e)
      e->visited = false;
  });
  edgeList.forEach([&](QRNEdge* e) {
    if (!e || e->visited || !e->mesh)
      return;
    for (QRNEdge* covered : e->mesh->edges) {
      if (!covered)
        continue;
      covered->meshVertices.clear();
      covered->visited = true;
    }
    e->visited = true;
    e->meshVertices.clear();
    e->mesh->clearNoXLink();
  });
  std::vector<QRN::CompGeom::Utility::Object*> objects;
  canonicalObjList.forEach([&](QRN::CompGeom::Utility::Object* o) { objects.push_back(o); });
  canonicalObjList.clear();
  for (QRN::CompGeom::Utility::Object* o : objects)
    delete o;
  if (globalMesh)
    globalMesh->clearNoXLink();
  invalidateAllChecks();
}

void QRNSkin::optimizeMesh(int group, QRNComputation& progress)
{
  std::vector<QRNPatch*> patches;
  patchList.forEach([&](QRNPatch* p) { patches.push_back(p); });
  progress.setTotal(static_cast<double>(patches.size()));
  // A patch mesh shared by several patches is optimised once, through the
  // first patch it covers.
  std::set<const QRNMesh2D*> seen;
  for (QRNPatch* patch : patches) {
    QRNSubComputation slice(progress, 1.0);
    if (!patch || !patch->mesh || !seen.insert(patch->mesh).second)
      continue;
    if (group == 0 || patch->group == group)
      optimizeMesh(patch->mesh, getGroupType(patch->group), slice);
  }
}

void QRNSkin::smoothMesh(const std::vector<int>& numbers, QRNComputation& progress)
{
  for (const int number : numbers) {
    if (progress.isCancelled())
      return;
    QRNMeshElem* element = nullptr;
    if (getMeshElement(number, element) && element && element->mesh)
      element->mesh->laplacianSmoothing(element);
  }
}
