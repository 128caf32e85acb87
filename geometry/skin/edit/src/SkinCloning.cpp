// Cloning a skin: settings and topology (identifiers, groups, attributes,
// the same kinds of list) into a new skin that shares nothing with this
// one. Meshes, FSS layouts, canonical objects and the antenna model stay.

#include "SkinCloning.h"

#include "SkinPlacement.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinSolid.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSolid.h>
#include <SurfKit/QRNSurface.h>

#include <memory>

namespace {

// The virtual copy, handed to the clone's tolerance record.
template <typename T>
T* ownCopy(const T* source, QRNSkinParameters* record)
{
  // A null source stays null, so edges without a curve and patches without a surface clone as they
  // are. The caller owns the copy.
  if (!source)
    return nullptr;
  T* copy = source->copy();
  if (copy)
    SkinPlacement::reown(*copy, record);
  return copy;
}

// The edge table must be filled before this is called, because the loops are rebuilt from it. The
// new patch is entered in the patch table, but putting it into a list is left to the caller.
QRNPatch* clonePatch(const QRNPatch& source, QRNSkin* clone, SkinPlacement::CopyTables& tables)
{
  auto* copy = new QRNPatch(clone);
  copy->surface = ownCopy(source.surface, clone);
  copy->group = source.group;
  copy->attributeSet() = source.attributeSet();
  copy->fileIndex = source.fileIndex;
  SkinPlacement::copyLoops(source, *copy, [&](QRNEdge* from) {
    const auto found = tables.edges.find(from);
    // An edge that was never cloned is answered with null.
    return found == tables.edges.end() ? nullptr : found->second;
  });
  tables.patches[&source] = copy;
  return copy;
}

}  // namespace

SkinCloning::SkinCloning(const QRNSkin& s) : skin(s) {}

QRNSkin* SkinCloning::clone(bool withMesh) const
{
  // Only a message: the clone is still made, without meshes.
  if (withMesh)
    QRNSkin::Message("Warning: Mesh cloning not supported yet.", QRNSkin::Error);
  // Held by unique_ptr until the end, so an exception on the way frees the half-built skin.
  auto out = std::make_unique<QRNSkin>();
  QRNSkin* clone = out.get();
  clone->cadSkin = skin.cadSkin;
  clone->ppIntersections = skin.ppIntersections;
  clone->peIntersections = skin.peIntersections;
  clone->eeIntersections = skin.eeIntersections;
  clone->setTolerance(skin.tolerance);
  clone->setMeshTolerance(skin.meshTolerance);
  clone->setMaxNumTriPerPatch(skin.maxNumTriPerPatch);
  clone->box = skin.box;

  // Maps each source element to its copy. The order below matters: nodes, then edges, then the
  // patches that look their edges up.
  SkinPlacement::CopyTables tables;
  // Each pair is a source list and its counterpart, so temporary elements stay in the temporary
  // list and the order within each list is kept.
  for (const auto& lists :
       {std::make_pair(&skin.nodeList, &clone->nodeList), std::make_pair(&skin.tempNodeList, &clone->tempNodeList)})
    lists.first->forEach([&](QRN::CompGeom::Mesher::Node* n) {
      auto* node = dynamic_cast<QRNNode*>(n);
      // A node of another class is left out and gets no table entry.
      if (!node)
        return;
      auto* copy = new QRNNode(clone, node->coord);
      copy->id = node->id;
      copy->attributeSet() = node->attributeSet();
      lists.second->pushBack(copy);
      tables.nodes[node] = copy;
    });
  for (const auto& lists :
       {std::make_pair(&skin.edgeList, &clone->edgeList), std::make_pair(&skin.tempEdgeList, &clone->tempEdgeList)})
    lists.first->forEach([&](QRNEdge* e) {
      auto* copy = new QRNEdge(clone);
      copy->id = e->id;
      copy->curve = ownCopy(e->curve, clone);
      copy->group = e->group;
      copy->suppressed = e->suppressed;
      copy->attributeSet() = e->attributeSet();
      lists.second->pushBack(copy);
      tables.edges[e] = copy;
    });
  for (const auto& lists :
       {std::make_pair(&skin.patchList, &clone->patchList), std::make_pair(&skin.tempPatchList, &clone->tempPatchList)})
    lists.first->forEach([&](QRNPatch* patch) { lists.second->pushBack(clonePatch(*patch, clone, tables)); });
  skin.solidList.forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* solid = dynamic_cast<QRNSkinSolid*>(o);
    if (!solid)
      return;
    auto* copy = new QRNSkinSolid(clone);
    copy->setSolid(ownCopy(solid->getSolid(), clone));
    copy->setGroup(solid->getGroup());
    copy->attributeSet() = solid->attributeSet();
    // The solid's patches are cloned into its own list, not the skin's. Null entries are kept, so
    // positions match the source.
    for (QRNPatch* patch : solid->getPatches())
      copy->getPatches().push_back(patch ? clonePatch(*patch, clone, tables) : nullptr);
    clone->solidList.pushBack(copy);
  });
  skin.groupList.forEach([&](QRNGroup* g) {
    // The group is copy-constructed, so its meshes must be pointed at the clone as well; otherwise
    // they could still refer to the source skin's settings.
    auto* copy = new QRNGroup(*g);
    SkinPlacement::reown(*copy, clone);
    if (QRNMesh1D* wires = copy->getWireMesh())
      wires->setParameters(clone);
    if (QRNMesh2D* surfaces = copy->getSurfaceMesh())
      surfaces->setParameters(clone);
    clone->groupList.pushBack(copy);
    // The map and the list hold the same object, keyed by the source group's identifier.
    clone->groupMap[g->getId()] = copy;
  });
  // Must come last: the tables are complete only now, with the solids' patches entered too.
  SkinPlacement::relink(tables);
  // The caller takes ownership of the new skin.
  return out.release();
}

QRNSkin* QRNSkin::clone(bool withMesh) const
{
  return SkinCloning(*this).clone(withMesh);
}
