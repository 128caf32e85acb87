// Placed copies of a chosen set of skin solids, patches, edges and nodes,
// sewn in. Edges shared by copied patches are copied once (one edge table
// for the whole call); the ends of copied free edges are kept in a node
// table so that selected nodes there resolve to the same copies.

#include "SkinPlacement.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include "SkinElementCopies.h"

#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinSolid.h>
#include <SkinForge/QRNTagManager.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSolid.h>
#include <SurfKit/QRNSurface.h>

#include <map>

using SkinPlacement::Placement;

SkinElementCopies::SkinElementCopies(QRNSkin& s) : skin(s) {}

// The order of the passes matters: patches fill the edge table before the chosen edges are looked
// up in it, and edges fill the node table before the chosen nodes are. A copy that fails only
// turns the result to false; the remaining entities are still copied and sewn in, so false does
// not mean that nothing changed.
bool SkinElementCopies::copySkinElements(const std::vector<QRNSkinSolid*>& solids,
                                         const std::vector<QRNPatch*>& patches, const std::vector<QRNEdge*>& edges,
                                         const std::vector<QRNNode*>& nodes, const QRNReal3D& t, const QRNMatrix3D& M,
                                         const QRNReal3D& c, double s, QRNComputation& progress)
{
  const Placement p{t, M, c, s};
  // Checked before anything is inserted, so a refusal comes without any copy made.
  if (SkinPlacement::refusedAsUnplaceable(p))
    return false;
  bool whole = true;
  for (QRNSkinSolid* solid : solids) {
    // A null entry or a solid without geometry is skipped and does not count as a failure.
    if (!solid || !solid->getSolid())
      continue;
    QRNSkinSolid* copy = SkinPlacement::insertPlacedSolid(skin, *solid, p);
    if (!copy) {
      whole = false;
      continue;
    }
    QRNTagManager::setAutomaticNameOfType(copy, copy->getSolid()->getType());
  }

  QRNSkin::EdgeCopies table;
  for (QRNPatch* patch : patches) {
    if (!patch)
      continue;
    QRNPatch* copy = skin.copyPatch(patch, t, M, c, s, &table);
    if (!copy) {
      whole = false;
      continue;
    }
    // The copy has to wait in the new list for glueAll at the end to sew it in.
    skin.getTempPatchList().pushBack(copy);
    if (patch->fss)
      if (QRNFSS* fss = patch->fss->copy()) {
        // The FSS copy is tied to the new patch's surface before it is placed, so placeFss already
        // works with that surface.
        fss->surface = copy->surface;
        SkinPlacement::placeFss(*fss, p, progress);
        copy->fss = fss;
      }
    if (copy->surface)
      QRNTagManager::setAutomaticNameOfType(copy, copy->surface->getType());
  }

  std::map<const QRNNode*, QRNNode*> nodeCopies;
  for (QRNEdge* edge : edges) {
    if (!edge)
      continue;
    QRNEdge* copy = SkinPlacement::edgeCopy(skin, *edge, p, table, nodeCopies, SkinPlacement::Regroup::BelowOne);
    if (!copy) {
      whole = false;
      continue;
    }
    if (copy->curve)
      QRNTagManager::setAutomaticNameOfType(copy, copy->curve->getType());
  }

  for (QRNNode* node : nodes) {
    if (!node)
      continue;
    const auto found = nodeCopies.find(node);
    // A chosen node that ends a copied edge takes the copy made with that edge; any other is
    // inserted at its placed point. With edge A-B and nodes A and D chosen, A is found in the
    // table and only D reaches insNode.
    QRNNode* copy = found != nodeCopies.end() ? found->second : skin.insNode(p.apply(node->coord), true);
    QRNTagManager::setAutomaticName(copy);
  }
  // Sewing runs once, when all the copies are in, so they are joined to each other and to the rest
  // of the skin together.
  skin.glueAll(progress, nullptr, nullptr, false);
  return whole;
}

bool SkinElementCopies::copySkinElements(const std::vector<QRNPatch*>& patches, const std::vector<QRNEdge*>& edges,
                                         const std::vector<QRNNode*>& nodes, const QRNReal3D& t, const QRNMatrix3D& M,
                                         const QRNReal3D& c, double s, QRNComputation& progress)
{
  // The empty list makes the solids pass do nothing; the rest runs unchanged.
  return copySkinElements(std::vector<QRNSkinSolid*>(), patches, edges, nodes, t, M, c, s, progress);
}

bool QRNSkin::copySkinElements(const std::vector<QRNSkinSolid*>& solids, const std::vector<QRNPatch*>& patches,
                               const std::vector<QRNEdge*>& edges, const std::vector<QRNNode*>& nodes,
                               const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s,
                               QRNComputation& progress)
{
  return SkinElementCopies(*this).copySkinElements(solids, patches, edges, nodes, t, M, c, s, progress);
}

bool QRNSkin::copySkinElements(const std::vector<QRNPatch*>& patches, const std::vector<QRNEdge*>& edges,
                               const std::vector<QRNNode*>& nodes, const QRNReal3D& t, const QRNMatrix3D& M,
                               const QRNReal3D& c, double s, QRNComputation& progress)
{
  return SkinElementCopies(*this).copySkinElements(patches, edges, nodes, t, M, c, s, progress);
}
