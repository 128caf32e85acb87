// Taking meshes away again, at the scope of one edge, one patch, one group
// or the whole skin, with what depends on them: canonical objects, the
// edges' mesh-vertex lists, ports, loads, network connections, terminals
// and wedges. A shared mesh is cleared once, through any of its entities.

#include "SkinMeshClearing.h"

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

#include <SkinForge/PatchTracts.h>

#include <vector>

namespace QM = QRN::CompGeom::Mesher;

namespace {

// An edge used by two tracts, such as one with an inner loop running along it and back, is passed
// twice, so the callback must tolerate repeated calls.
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
  // The index moves on only when the item stays. With a mesh-only item at 0, a topology item at 1
  // and no keeping, the first is erased, the second slides to 0 and is handled there next. Items
  // with neither flag are left as they are.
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

SkinMeshClearing::SkinMeshClearing(QRNSkin& s) : skin(s) {}

void SkinMeshClearing::notifyTerminalsCleared()
{
  if (skin.terminalList)
    skin.terminalList->notify(QM::TerminalEventHandler::TerminalSetDeleted);
}

// Counts elements rather than testing for a mesh, so a patch whose mesh object has been emptied no
// longer holds on to its edges.
bool SkinMeshClearing::hasAdjacentMesh(QRNEdge* edge)
{
  bool meshed = false;
  if (edge)
    edge->incPatches.forEach([&](QRNPatch* p) {
      if (p && p->mesh && p->mesh->getNumElements() > 0)
        meshed = true;
    });
  return meshed;
}

// Refuses while a neighbouring patch mesh still has elements, since those rest on the edge's
// vertices. Callers that want both gone must empty the patch meshes first.
void SkinMeshClearing::clearEdge(QRNEdge* edge)
{
  if (!edge || !edge->mesh || hasAdjacentMesh(edge))
    return;
  // An emptied edge mesh keeps no vertex of its own either.
  edge->mesh->clear();
  edge->mesh->delVert(edge->mesh->firstVertex);
  // One mesh may serve several edges, and each of them keeps its own list of vertices. All these
  // lists must go with the mesh, or they would point to vertices that no longer exist. The edge's
  // own list is cleared separately, whether or not the mesh names that edge.
  for (QRNEdge* covered : edge->mesh->edges)
    if (covered)
      covered->meshVertices.clear();
  edge->meshVertices.clear();
  edge->setUpdateMustDraw();
  notifyTerminalsCleared();
}

// The object is deleted only if it is found in the skin's list, so null or an object the list does
// not hold is left alone. Patches still pointing to a deleted object must be reset before they are
// used again.
bool SkinMeshClearing::removeCanonicalObject(QRNMeshCanonicalObj* object)
{
  if (object && skin.canonicalObjList.contains(object)) {
    skin.canonicalObjList.remove(object);
    delete object;
  }
  return true;
}

void SkinMeshClearing::releaseCanonicalObject(QRNMeshCanonicalObj* object)
{
  // The patches that use it, gathered before it goes.
  std::vector<QRNPatch*> users;
  skin.patchList.forEach([&](QRNPatch* p) {
    if (p && p->canonicalObj == object)
      users.push_back(p);
  });
  // From here until the loop ends, the gathered patches hold a pointer to a deleted object.
  // Nothing in between may read it.
  removeCanonicalObject(object);
  for (QRNPatch* p : users)
    p->canonicalObj = nullptr;
}

// The patch mesh is emptied before the edges because an edge refuses to be cleared beside a meshed
// patch. An edge shared with a second patch that is still meshed keeps its mesh; it goes only when
// that second patch is cleared with its edges too.
void SkinMeshClearing::clearPatch(QRNPatch* patch, bool withEdges)
{
  if (!patch)
    return;
  if (patch->canonicalObj)
    releaseCanonicalObject(patch->canonicalObj);
  // The release resets only patches in the skin's list, so this also covers a patch that is not in
  // it.
  patch->canonicalObj = nullptr;
  skin.clearInternalMesh(patch->mesh);
  if (withEdges)
    eachTractEdge(patch, [&](QRNEdge* e) { skin.clearMesh(e); });
}

// The elements go first, so that this mesh no longer counts as adjacent when the suppressed edges
// are cleared afterwards. Edges that are not suppressed keep their meshes here.
void SkinMeshClearing::clearInternalMesh(QRNMesh2D* mesh)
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
          skin.clearMesh(e);
      });
  notifyTerminalsCleared();
}

void SkinMeshClearing::clearGroup(int group)
{
  if (group == 0) {
    skin.clearWholeMesh("");
    return;
  }
  const auto found = skin.groupMap.find(group);
  if (found == skin.groupMap.end() || !found->second)
    return;
  QRNGroup* g = found->second;
  // Gathered before any release, because a release removes entries from the very list being
  // walked.
  std::vector<QRNMeshCanonicalObj*> objects;
  skin.canonicalObjList.forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* canonical = dynamic_cast<QRNMeshCanonicalObj*>(o);
    if (canonical && canonical->getGroup() == group)
      objects.push_back(canonical);
  });
  for (QRNMeshCanonicalObj* o : objects)
    releaseCanonicalObject(o);
  // Surface meshes go before wire and edge meshes, since edges beside a meshed patch are refused.
  // For the same reason an edge of this group that bounds a meshed patch of another group keeps
  // its mesh.
  if (g->getSurfaceMesh())
    g->getSurfaceMesh()->clear();
  skin.patchList.forEach([&](QRNPatch* p) {
    if (p && p->getGroup() == group)
      skin.clearMesh(p, true);
  });
  if (g->getWireMesh())
    g->getWireMesh()->clear();
  skin.edgeList.forEach([&](QRNEdge* e) {
    if (e && e->group == group)
      skin.clearMesh(e);
  });
  // Positions in the two vectors, collected before anything is removed so that they all refer to
  // the same state. A wedge between groups 2 and 5 goes when either group is cleared, a boundary
  // edge only with its own group.
  std::vector<int> boundary, wedges;
  for (std::size_t i = 0; i < skin.boundaryEdges.size(); ++i)
    if (skin.boundaryEdges[i].group == group)
      boundary.push_back(static_cast<int>(i));
  for (std::size_t i = 0; i < skin.meshWedges.size(); ++i)
    if (skin.meshWedges[i].group == group || skin.meshWedges[i].adjacentGroup == group)
      wedges.push_back(static_cast<int>(i));
  skin.removeMeshWedges(boundary, wedges);
  notifyTerminalsCleared();
}

// What refers to the meshes (wedges, ports, loads, network connections, terminals) is released
// before the meshes themselves are emptied. There is no adjacency test on the edges as in the
// single-edge clearing, because every patch mesh goes as well.
void SkinMeshClearing::clearAll(const std::string& solver)
{
  skin.clearMeshWedges(true, true);
  const bool keep = solver == "PECPATCH" || solver == "ADF_EMIND";
  dropMeshPlacements(skin.ports, keep);
  dropMeshPlacements(skin.loads, keep);
  for (QRNNetwork& network : skin.networks)
    for (int i = 0; i < network.getNumPorts(); ++i)
      if (network.ports[i].IsConnected())
        network.disconnectPort(i);
  if (skin.terminalList)
    for (QRNTerminalSet* set : skin.terminalList->sets)
      if (set)
        for (QRNTerminal* terminal : set->terminals)
          if (terminal)
            terminal->resetMesh();
  skin.groupList.forEach([&](QRNGroup* g) {
    if (!g)
      return;
    if (g->getSurfaceMesh())
      g->getSurfaceMesh()->clearNoXLink();
    if (g->getWireMesh())
      g->getWireMesh()->clearNoXLink();
  });
  skin.patchList.forEach([&](QRNPatch* p) {
    if (!p)
      return;
    if (p->mesh)
      p->mesh->clearNoXLink();
    // Reset before the canonical objects are deleted further down, so no patch in the list is left
    // pointing to one.
    p->canonicalObj = nullptr;
  });
  // The marks make a shared edge mesh go once.
  skin.edgeList.forEach([&](QRNEdge* e) {
    if (e)
      e->visited = false;
  });
  skin.edgeList.forEach([&](QRNEdge* e) {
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
  // The list is copied and emptied before the deletions, so at no moment does it hold a pointer to
  // a deleted object.
  std::vector<QRN::CompGeom::Utility::Object*> objects;
  skin.canonicalObjList.forEach([&](QRN::CompGeom::Utility::Object* o) { objects.push_back(o); });
  skin.canonicalObjList.clear();
  for (QRN::CompGeom::Utility::Object* o : objects)
    delete o;
  if (skin.globalMesh)
    skin.globalMesh->clearNoXLink();
  skin.invalidateAllChecks();
}

// The members from here on build a SkinMeshClearing for one call. It holds only the reference to
// the skin, so calls that come back through the skin, such as a patch clearing its edges, can nest
// without sharing other state.
bool QRNSkin::hasAdjacentMesh(QRNEdge* edge)
{
  return SkinMeshClearing(*this).hasAdjacentMesh(edge);
}

void QRNSkin::clearMesh(QRNEdge* edge)
{
  SkinMeshClearing(*this).clearEdge(edge);
}

bool QRNSkin::removeMeshCanonicalObject(QRNMeshCanonicalObj* object)
{
  return SkinMeshClearing(*this).removeCanonicalObject(object);
}

void QRNSkin::releaseCanonicalObject(QRNMeshCanonicalObj* object)
{
  SkinMeshClearing(*this).releaseCanonicalObject(object);
}

void QRNSkin::clearMesh(QRNPatch* patch, bool withEdges)
{
  SkinMeshClearing(*this).clearPatch(patch, withEdges);
}

void QRNSkin::clearInternalMesh(QRNMesh2D* mesh)
{
  SkinMeshClearing(*this).clearInternalMesh(mesh);
}

void QRNSkin::clearMesh(int group)
{
  SkinMeshClearing(*this).clearGroup(group);
}

void QRNSkin::clearWholeMesh(std::string solver)
{
  SkinMeshClearing(*this).clearAll(solver);
}
