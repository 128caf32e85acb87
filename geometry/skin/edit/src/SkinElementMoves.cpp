// Moving chosen skin elements: placed copies as by copySkinElements, the
// meshes of the chosen patches and edges carried over to the copies, then
// the chosen entities taken out of the skin. An entity whose copy failed
// is neither carried over nor removed.

#include "SkinPlacement.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include "SkinElementMoves.h"

#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinSolid.h>
#include <SkinForge/QRNTagManager.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNSolid.h>

#include <algorithm>
#include <map>
#include <set>

using SkinPlacement::Placement;

namespace {

// What moves with the copies: the elements and wires, each vertex with the
// mesh of its element or wire, and each source mesh with its copy's.
struct MeshMove
{
  std::set<QRNMeshElem*> elements;
  std::set<QRNMeshWire*> wires;
  std::map<QRNMeshVert*, QRNMesh*> vertices;
  std::map<QRNMesh*, QRNMesh*> meshes;

  // A vertex has a single entry in the table, so when elements of two meshes share it, the mesh
  // recorded last is the one that stays.
  void addElements(QRNMesh2D* mesh)
  {
    if (!mesh)
      return;
    for (QRNMeshElem* e = mesh->firstElement; e; e = e->next) {
      elements.insert(e);
      for (int k = 0; k < e->numVerts; ++k)
        if (e->verts[k])
          vertices[e->verts[k]] = e->mesh;
    }
  }
  // Runs after the patches have been gathered, so a wire's mesh replaces that of an element at a
  // common vertex. With a triangle a, b, c of mesh P and a wire a, b of mesh E, the table ends as
  // a and b with E, c with P.
  void addWires(QRNMesh1D* mesh)
  {
    if (!mesh)
      return;
    for (QRNMeshWire* w = mesh->firstWire; w; w = w->next) {
      wires.insert(w);
      for (QRNMeshVert* v : w->verts)
        if (v)
          vertices[v] = w->mesh;
    }
  }
};

}  // namespace

SkinElementMoves::SkinElementMoves(QRNSkin& s) : skin(s) {}

// The phases must keep their order. Copies come first, then the mesh vertices move, then wires and
// elements are handed to the copies' meshes, and only then are the sources extracted, because
// extractEdge and extractPatch clear the mesh of what they take out. False after the placement
// check means that some copy failed; everything else has still been moved.
bool SkinElementMoves::moveSkinElements(const std::vector<QRNSkinSolid*>& solids, const std::vector<QRNPatch*>& patches,
                                        const std::vector<QRNEdge*>& edges, const std::vector<QRNNode*>& nodes,
                                        const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s,
                                        QRNComputation& progress)
{
  const Placement p{t, M, c, s};
  if (SkinPlacement::refusedAsUnplaceable(p))
    return false;
  bool whole = true;
  // The selected edges go below while this list is walked.
  const std::vector<QRNEdge*> chosenEdges = edges;
  MeshMove move;

  std::vector<QRNSkinSolid*> movedSolids;
  for (QRNSkinSolid* solid : solids) {
    if (!solid || !solid->getSolid())
      continue;
    QRNSkinSolid* copy = SkinPlacement::insertPlacedSolid(skin, *solid, p);
    if (!copy) {
      whole = false;
      continue;
    }
    // The copy takes over the source's name, whereas copySkinElements gives automatic ones.
    QRNTagManager::copyName(copy, solid);
    movedSolids.push_back(solid);
  }

  QRNSkin::EdgeCopies table;
  std::map<QRNPatch*, QRNPatch*> patchCopies;
  for (QRNPatch* patch : patches) {
    // A patch listed twice is copied once, as its first copy is already in the table.
    if (!patch || patchCopies.count(patch))
      continue;
    QRNPatch* copy = skin.copyPatch(patch, t, M, c, s, &table);
    if (!copy) {
      whole = false;
      continue;
    }
    // Cells are cleared before the elements are gathered, so the set holds no element that this
    // call might drop.
    if (patch->mesh)
      patch->mesh->clearCells(true);
    move.addElements(patch->mesh);
    skin.getTempPatchList().pushBack(copy);
    move.meshes[patch->mesh] = copy->mesh;
    if (patch->fss)
      if (QRNFSS* fss = patch->fss->copy()) {
        fss->surface = copy->surface;
        SkinPlacement::placeFss(*fss, p, progress);
        copy->fss = fss;
      }
    QRNTagManager::copyName(copy, patch);
    patchCopies[patch] = copy;
  }

  std::map<const QRNNode*, QRNNode*> nodeCopies;
  std::vector<QRNEdge*> movedEdges;
  for (QRNEdge* edge : chosenEdges) {
    if (!edge || std::find(movedEdges.begin(), movedEdges.end(), edge) != movedEdges.end())
      continue;
    QRNEdge* copy = SkinPlacement::edgeCopy(skin, *edge, p, table, nodeCopies, SkinPlacement::Regroup::BoundaryOnly);
    if (!copy) {
      whole = false;
      continue;
    }
    move.addWires(edge->mesh);
    move.meshes[edge->mesh] = copy->mesh;
    QRNTagManager::copyName(copy, edge);
    movedEdges.push_back(edge);
  }

  std::vector<QRNNode*> movedNodes;
  for (QRNNode* node : nodes) {
    if (!node)
      continue;
    const auto found = nodeCopies.find(node);
    QRNNode* copy = found != nodeCopies.end() ? found->second : skin.insNode(p.apply(node->coord), true);
    // The test covers a placement that leaves the point where it was, when the node found there
    // may be the source itself and has its name already.
    if (copy != node)
      QRNTagManager::copyName(copy, node);
    movedNodes.push_back(node);
  }

  // The mesh half: the moving elements and wires carry mark 1 meanwhile.
  for (QRNMeshElem* e : move.elements)
    e->setLongTag(1);
  for (QRNMeshWire* w : move.wires)
    w->setLongTag(1);
  skin.moveMeshVertices(move.vertices, move.meshes, p.t, p.M, p.c, p.s);
  // Moved items may be gone: the marks are cleared over the meshes themselves.
  std::set<QRNMesh*> touched;
  // Both sides are visited, since a marked item may by now sit in the source mesh or in the
  // copy's.
  for (const auto& [from, to] : move.meshes)
    touched.insert({from, to});
  for (QRNMesh* mesh : touched) {
    // An entity without a mesh leaves a null entry here; both casts turn it into null and it is
    // passed over.
    if (auto* m2 = dynamic_cast<QRNMesh2D*>(mesh))
      for (QRNMeshElem* e = m2->firstElement; e; e = e->next)
        e->setLongTag(0);
    if (auto* m1 = dynamic_cast<QRNMesh1D*>(mesh))
      for (QRNMeshWire* w = m1->firstWire; w; w = w->next)
        w->setLongTag(0);
  }

  // Nodes that still have edges are refused here. They go later, with the last of their edges,
  // because edges and patches below are extracted together with their ends.
  for (QRNNode* node : movedNodes)
    skin.extractFromSkin(node);
  for (QRNEdge* edge : movedEdges) {
    QRNEdge* copy = table[edge];
    // True when every patch on the edge was copied too, and also for a free edge, which has none.
    // An edge between a moved patch A and a staying patch B gives false, and its wires stay with
    // it for B's sake.
    bool alone = true;
    edge->incPatches.forEach([&](QRNPatch* q) { alone = alone && patchCopies.count(q) != 0; });
    // changeMesh takes the wire out of its old mesh, so firstWire advances until the list is
    // empty. With the same mesh on both sides the list would never run out, hence the comparison.
    if (alone && edge->mesh && copy->mesh && edge->mesh != copy->mesh)
      while (QRNMeshWire* w = edge->mesh->firstWire)
        w->changeMesh(copy->mesh, skin.getGlobalMesh());
    // An edge that still bounds a patch goes with the patch's extraction.
    skin.extractFromSkin(edge, true);
  }
  // All elements change mesh before the first patch is extracted, since extraction clears the
  // patch's mesh. The comparison of the two meshes keeps the loop finite, as with the wires.
  for (const auto& [patch, copy] : patchCopies) {
    if (patch->mesh && copy->mesh && patch->mesh != copy->mesh)
      while (QRNMeshElem* e = patch->mesh->firstElement)
        e->changeMesh(copy->mesh, skin.getGlobalMesh());
  }
  for (QRNPatch* patch : patches)
    if (patch && patchCopies.count(patch))
      skin.extractFromSkin(patch, true);
  for (QRNSkinSolid* solid : movedSolids) {
    // Each entry is taken by reference and set to null, so the solid no longer points at an
    // extracted patch when it is deleted.
    for (QRNPatch*& patch : solid->getPatches())
      if (patch) {
        skin.extractFromSkin(patch, true);
        patch = nullptr;
      }
    // Out of the list first, so that the skin does not keep a pointer to a deleted solid.
    skin.getSolidList().remove(solid);
    delete solid;
  }

  skin.glueAll(progress, nullptr, nullptr, false);
  // Passes are repeated until one merges nothing, because a merge can bring further vertices
  // within the tolerance.
  while (skin.collapseMeshVertices(skin.getMeshTolerance(), progress, false) > 0) {
  }
  return whole;
}

bool SkinElementMoves::moveSkinElements(const std::vector<QRNPatch*>& patches, const std::vector<QRNEdge*>& edges,
                                        const std::vector<QRNNode*>& nodes, const QRNReal3D& t, const QRNMatrix3D& M,
                                        const QRNReal3D& c, double s, QRNComputation& progress)
{
  return moveSkinElements(std::vector<QRNSkinSolid*>(), patches, edges, nodes, t, M, c, s, progress);
}

bool QRNSkin::moveSkinElements(const std::vector<QRNSkinSolid*>& solids, const std::vector<QRNPatch*>& patches,
                               const std::vector<QRNEdge*>& edges, const std::vector<QRNNode*>& nodes,
                               const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s,
                               QRNComputation& progress)
{
  return SkinElementMoves(*this).moveSkinElements(solids, patches, edges, nodes, t, M, c, s, progress);
}

bool QRNSkin::moveSkinElements(const std::vector<QRNPatch*>& patches, const std::vector<QRNEdge*>& edges,
                               const std::vector<QRNNode*>& nodes, const QRNReal3D& t, const QRNMatrix3D& M,
                               const QRNReal3D& c, double s, QRNComputation& progress)
{
  return SkinElementMoves(*this).moveSkinElements(patches, edges, nodes, t, M, c, s, progress);
}
