// Whole-skin placement: moving the skin in place, copying one patch with
// an edge table the caller keeps, and copying every sewn entity into the
// same skin.

#include "SkinWholePlacement.h"

#include "SkinPlacement.h"

#include <SkinForge/PatchTracts.h>
#include "SewingWalk.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinSolid.h>
#include <SkinForge/QRNTagManager.h>
#include <SkinForge/QRNTract.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSolid.h>
#include <SurfKit/QRNSurface.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

using SkinPlacement::Placement;

namespace {

// A scale that is not positive, or an entry that is not a finite number,
// would place nothing sensible: refused before anything moves.
bool refusedPlacement(const Placement& p)
{
  if (p.s > 0.0)
    return SkinPlacement::refusedAsUnplaceable(p);
  QRNSkin::Message("The scaling factor must be positive", QRNSkin::Notice);
  return true;
}

void refreshDrawing(QRNFSS* fss)
{
  if (QRNDisplayData* display = fss->getDisplayData())
    display->refresh();
}

// The element FSS layouts of a moved patch mesh.
void placeElementFss(QRNMesh2D& mesh, QRNPatch& patch, const Placement& p)
{
  for (QRNMeshElem* e = mesh.firstElement; e; e = e->next) {
    QRNFSS* fss = e->getFSS();
    if (!fss)
      continue;
    if (p.rescales()) {
      fss->parameterPositions.clear();
      fss->positions.clear();
      fss->orientations.clear();
      fss->orientation = p.turn(fss->orientation);
      if (patch.fss) {
        e->getFSSfromPatch(&patch);
      } else {
        QRNComputation fresh;
        fss->compute(fresh);
      }
    } else {
      fss->transform(p.c, p.s, p.M, p.t);
      if (e->hasFSSorientation())
        e->setFSSorientation(p.turn(e->getFSSorientation()));
    }
  }
}

// The patch's surface by the surface rule, loops re-pointed, NURBS
// representation to be built again.
void placeSurface(QRNPatch& patch, const Placement& p)
{
  if (!patch.surface)
    return;
  if (QRNSurface* fresh = SkinPlacement::placedSurface(*patch.surface, p))
    SkinPlacement::replaceSurface(patch, fresh);
  SkinPlacement::dropNurbsRep(*patch.surface);
}

using SkinSewing::itemsOf;

}  // namespace

SkinWholePlacement::SkinWholePlacement(QRNSkin& s) : skin(s) {}

void SkinWholePlacement::moveSkin(const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s)
{
  const Placement p{t, M, c, s};
  if (refusedPlacement(p))
    return;
  const double newTolerance = std::fabs(s) * skin.tolerance;
  if (newTolerance < QRNSkin::kLeastTolerance) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Scaling operation will set a too small tolerance!\nYou cannot set a tolerance smaller than %g m",
                  QRNSkin::kLeastTolerance);
    QRNSkin::Message(text, QRNSkin::Error);
    return;
  }
  skin.box = SkinPlacement::placedBox(skin.box, p);

  for (auto* list : {&skin.nodeList, &skin.tempNodeList})
    list->forEach([&](QRN::CompGeom::Mesher::Node* n) {
      if (auto* node = dynamic_cast<QRNNode*>(n))
        node->coord = p.apply(node->coord);
    });
  for (auto* list : {&skin.edgeList, &skin.tempEdgeList})
    list->forEach([&](QRNEdge* e) {
      if (e->curve)
        if (QRNLine* moved = e->curve->copy(t, M, c, s)) {
          delete e->curve;
          e->curve = moved;
        }
      if (SkinPlacement::ownsMesh(*e))
        SkinPlacement::placeVertices(e->mesh, p);
    });
  for (auto* list : {&skin.patchList, &skin.tempPatchList})
    list->forEach([&](QRNPatch* patch) {
      placeSurface(*patch, p);
      if (QRNFSS* fss = patch->fss) {
        fss->surface = patch->surface;
        QRNComputation fresh;
        SkinPlacement::placeFss(*fss, p, fresh);
        refreshDrawing(fss);
      }
      if (SkinPlacement::ownsMesh(*patch)) {
        SkinPlacement::placeVertices(patch->mesh, p);
        placeElementFss(*patch->mesh, *patch, p);
        patch->mesh->clearCells(true);
      }
    });
  skin.solidList.forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* solid = dynamic_cast<QRNSkinSolid*>(o);
    if (!solid)
      return;
    if (QRNSolid* shape = solid->getSolid()) {
      shape->transform(c, s, M, t);
      shape->computeBoundingBox();
    }
    for (QRNPatch* patch : solid->getPatches()) {
      if (!patch)
        continue;
      placeSurface(*patch, p);
      if (SkinPlacement::ownsMesh(*patch)) {
        SkinPlacement::placeVertices(patch->mesh, p);
        patch->mesh->clearCells(true);
      }
    }
  });
  SkinPlacement::placeVertices(skin.globalMesh, p);
  skin.groupList.forEach([&](QRNGroup* g) {
    SkinPlacement::placeVertices(g->getWireMesh(), p);
    SkinPlacement::placeVertices(g->getSurfaceMesh(), p);
    if (g->getSurfaceMesh())
      g->getSurfaceMesh()->clearCells(true);
  });
  skin.canonicalObjList.forEach([&](QRN::CompGeom::Utility::Object* o) {
    if (auto* object = dynamic_cast<QRNMeshCanonicalObj*>(o))
      object->move(t, M, c, s);
  });
  for (auto* wedges : {&skin.boundaryEdges, &skin.meshWedges})
    for (QRNMeshWedge& w : *wedges)
      w.transform(c, s, M, t);
  skin.setTolerance(newTolerance);
  if (s != 1.0)
    for (int category : {3, 4, 5, 6, 9})
      skin.invalidateCheck(category);
  skin.invalidateCheck(12);
  skin.invalidateCheck(15);
}

QRNPatch* SkinWholePlacement::copyPatch(QRNPatch* source, const QRNReal3D& t, const QRNMatrix3D& M,
                                        const QRNReal3D& c, double s, QRNSkin::EdgeCopies* table)
{
  if (!source)
    return nullptr;
  const Placement p{t, M, c, s};
  // Every tract's edge copy first: a boundary curve that cannot be copied
  // leaves no trace (its siblings' copies are deleted and leave the table).
  struct Use
  {
    QRNEdge* source;
    QRNEdge* copy;
    bool link;
  };
  std::vector<Use> uses;
  std::vector<QRNEdge*> made;
  std::set<QRNEdge*> madeHere;
  bool failed = false;
  SkinTracts::eachTract(source, [&](QRNTract* tract) {
    if (failed)
      return;
    QRNEdge* from = tract->edge;
    if (table) {
      const auto found = table->find(from);
      if (found != table->end()) {
        // A copy without patches was made and linked by the caller.
        const bool link = madeHere.count(found->second) || !found->second->incPatches.isEmpty();
        uses.push_back({from, found->second, link});
        return;
      }
    }
    QRNEdge* copy = skin.copyEdge(from, t, M, c, s);
    if (!copy) {
      failed = true;
      return;
    }
    made.push_back(copy);
    madeHere.insert(copy);
    if (table)
      (*table)[from] = copy;
    uses.push_back({from, copy, true});
  });
  if (failed) {
    for (QRNEdge* e : made) {
      if (table)
        for (auto it = table->begin(); it != table->end(); ++it)
          if (it->second == e) {
            table->erase(it);
            break;
          }
      delete e;
    }
    return nullptr;
  }

  auto* copy = new QRNPatch(&skin);
  copy->surface = source->surface ? SkinPlacement::placedSurface(*source->surface, p) : nullptr;
  copy->group = source->group;
  std::size_t next = 0;
  SkinPlacement::copyLoops(*source, *copy, [&](QRNEdge*) { return uses[next++].copy; });
  for (QRNEdge* e : made)
    skin.tempEdgeList.pushBack(e);
  const auto attach = [&](QRNEdge* copyEdge, QRNNode*& end, const QRNNode* sourceEnd) {
    if (!sourceEnd)
      return;
    QRNNode* n = skin.insNode(p.apply(sourceEnd->coord), true);
    end = n;
    if (!n->incPatches.contains(copy))
      n->incPatches.pushBack(copy);
    if (!n->incEdges.contains(copyEdge))
      n->incEdges.pushBack(copyEdge);
  };
  for (const Use& use : uses) {
    if (!use.link)
      continue;
    if (!use.copy->incPatches.contains(copy))
      use.copy->incPatches.pushBack(copy);
    attach(use.copy, use.copy->firstNode, use.source->firstNode);
    attach(use.copy, use.copy->lastNode, use.source->lastNode);
  }
  return copy;
}

void SkinWholePlacement::copySkin(const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s)
{
  const Placement p{t, M, c, s};
  if (refusedPlacement(p))
    return;
  const QRNBox old = skin.box;
  SkinPlacement::growByPlacedCorners(skin.box, old, p);

  SkinPlacement::CopyTables tables;
  for (QRN::CompGeom::Mesher::Node* n : itemsOf(skin.nodeList)) {
    auto* node = dynamic_cast<QRNNode*>(n);
    if (!node)
      continue;
    auto* copy = new QRNNode(&skin, p.apply(node->coord));
    skin.tempNodeList.pushBack(copy);
    tables.nodes[node] = copy;
    QRNTagManager::setAutomaticName(copy);
  }
  int refused = 0;
  for (QRNEdge* e : itemsOf(skin.edgeList)) {
    QRNEdge* copy = skin.copyEdge(e, t, M, c, s);
    if (!copy) {
      ++refused;
      continue;
    }
    tables.edges[e] = copy;
    skin.tempEdgeList.pushBack(copy);
    QRNTagManager::setAutomaticNameOfType(copy, copy->curve->getType());
  }
  for (QRNPatch* patch : itemsOf(skin.patchList)) {
    QRNPatch* copy = skin.copyPatch(patch, t, M, c, s, &tables.edges);
    if (!copy) {
      ++refused;
      continue;
    }
    tables.patches[patch] = copy;
    skin.tempPatchList.pushBack(copy);
    if (copy->surface)
      QRNTagManager::setAutomaticNameOfType(copy, copy->surface->getType());
  }
  std::vector<QRNSkinSolid*> solids;
  for (QRN::CompGeom::Utility::Object* o : itemsOf(skin.solidList)) {
    auto* solid = dynamic_cast<QRNSkinSolid*>(o);
    if (!solid || !solid->getSolid())
      continue;
    auto* copy = new QRNSkinSolid(&skin);
    copy->setSolid(solid->getSolid()->copy_transform(t, M, c, s));
    copy->setGroup(solid->getGroup());
    for (QRNPatch* patch : solid->getPatches()) {
      if (!patch)
        continue;
      auto* piece = new QRNPatch(&skin);
      piece->surface = patch->surface ? SkinPlacement::placedSurface(*patch->surface, p) : nullptr;
      piece->group = patch->group;
      // A boundary edge outside the sewn lists is copied here.
      SkinPlacement::copyLoops(*patch, *piece, [&](QRNEdge* from) {
        QRNEdge*& to = tables.edges[from];
        if (!to) {
          to = skin.copyEdge(from, t, M, c, s);
          if (to)
            skin.tempEdgeList.pushBack(to);
        }
        return to;
      });
      copy->getPatches().push_back(piece);
      tables.patches[patch] = piece;
    }
    QRNTagManager::setAutomaticNameOfType(copy, copy->getSolid()->getType());
    solids.push_back(copy);
  }
  for (auto it = tables.edges.begin(); it != tables.edges.end();)
    it = it->second ? std::next(it) : tables.edges.erase(it);

  SkinPlacement::relink(tables);
  // End nodes outside the sewn lists: found or made where they go.
  for (const auto& [source, copy] : tables.edges)
    for (auto end : {&QRNEdge::firstNode, &QRNEdge::lastNode})
      if (source->*end && !tables.nodes.count(source->*end)) {
        QRNNode* n = skin.insNode(p.apply((source->*end)->coord), true);
        copy->*end = n;
        if (!n->incEdges.contains(copy))
          n->incEdges.pushBack(copy);
      }
  for (const auto& [source, copy] : tables.patches) {
    if (!source->fss)
      continue;
    QRNFSS* fss = source->fss->copy();
    if (!fss)
      continue;
    fss->surface = copy->surface;
    fss->transform(c, s, M, t);
    if (p.rescales()) {
      fss->parameterPositions.clear();
      fss->positions.clear();
      fss->orientations.clear();
      QRNComputation fresh;
      fss->compute(fresh);
    }
    copy->fss = fss;
  }
  for (QRNSkinSolid* solid : solids)
    skin.solidList.pushBack(solid);
  if (refused > 0)
    QRNSkin::Message("Some entities could not be copied: their curves failed the check after the transform",
                     QRNSkin::Error);
  QRNComputation progress;
  skin.glueAll(progress, nullptr, nullptr, false);
}

void QRNSkin::moveSkin(const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s)
{
  SkinWholePlacement(*this).moveSkin(t, M, c, s);
}

void QRNSkin::copySkin(const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s)
{
  SkinWholePlacement(*this).copySkin(t, M, c, s);
}

QRNPatch* QRNSkin::copyPatch(QRNPatch* source, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c,
                             double s, EdgeCopies* table)
{
  return SkinWholePlacement(*this).copyPatch(source, t, M, c, s, table);
}
