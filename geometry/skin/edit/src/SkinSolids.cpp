// Skin solids: the faces of a parametric solid built and sewn in a scratch
// skin, copied over and handed to a new skin solid that owns them. They stay
// out of this skin's patch lists.

#include "SkinSolids.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinSolid.h>
#include <SurfKit/QRNComplexSolid.h>
#include <SurfKit/QRNFastModeler.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNPrism.h>
#include <SurfKit/QRNPyramid.h>
#include <SurfKit/QRNSolidCone.h>
#include <SurfKit/QRNSolidCylinder.h>
#include <SurfKit/QRNSolidSphere.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/QRNTorus.h>
#include <Basics/QRNComputation.h>

#include <vector>

#include "SkinJoins.h"
#include "SkinScratch.h"

namespace {

// Turns a parametric solid into patches of the target skin by way of a temporary one. Each typed
// insertion rejects a null pointer and gives insSolidFaces a builder that fills only the scratch
// skin. insSolidFaces then runs a fixed sequence: build, glue, optional clean-up, copy,
// registration. Copying has to come last of the scratch work, because the scratch skin is
// destroyed straight after it. The QRNSkin members at the end forward to a short-lived SkinSolids
// around the skin.
void insertFaces(QRNSkin& skin, const std::vector<QRNSurface*>& surfaces, int group)
{
  for (QRNSurface* surface : surfaces)
    if (surface && !skin.insSurface(surface, group, true))
      delete surface;
}

}  // namespace

SkinSolids::SkinSolids(QRNSkin& skin) : skin(skin) {}

QRNSkinSolid* SkinSolids::insSolidFaces(QRNSolid* solid, int group, bool complexCleanUp,
                                     const std::function<void(QRNSkin&)>& build)
{
  auto* skinSolid = new QRNSkinSolid(&skin);
  skinSolid->setSolid(solid);
  skinSolid->setGroup(group);
  skinSolid->setOwnsPatches(true);
  std::vector<QRNPatch*> made;
  {
    // The scratch skin lives only inside this block. What leaves it is `made`, the patches created
    // in the target skin; pointers to scratch nodes or edges must not be kept beyond the closing
    // brace.
    QRNSkin scratch;
    // Taken over before the builder runs, so that the faces are inserted and glued under the
    // tolerance of the target skin.
    SkinScratch::takeTolerance(scratch, skin);
    build(scratch);
    QRNComputation computation;
    scratch.glueAll(computation, nullptr, nullptr, false);
    if (complexCleanUp) {
      // The nodes are gathered into a vector first because the clean-up and the joins below change
      // the scratch skin while they work through them.
      std::vector<QRNNode*> nodes;
      scratch.getNodeList().forEach([&](QRN::CompGeom::Mesher::Node* n) {
        if (auto* node = dynamic_cast<QRNNode*>(n))
          nodes.push_back(node);
      });
      scratch.cleanUselessNodes(nodes, false, 0.98);
      for (QRNNode* node : nodes) {
        // With two incident edges a node merely passes from one to the other, so they can become
        // one; with one it is a loose end, with three or more a real junction. The count is read
        // at the node's turn, after the earlier joins have had their effect.
        if (node->incEdges.size() != 2)
          continue;
        QRNEdge* joined = nullptr;
        SkinJoins(scratch).join(node->incEdges.front(), node->incEdges.back(), node, joined);
      }
    }
    made = skin.copySkinInThis(&scratch);
  }
  // The copied patches arrive in the unsewn list and are moved to the solid one by one. For a box
  // of six faces the solid ends with six patches and the unsewn list is as long as before the
  // call.
  for (QRNPatch* patch : made) {
    skinSolid->getPatches().push_back(patch);
    if (patch->surface)
      skin.updateBoundingBoxWith(patch->surface->getBoundingBox());
    // Only the solid's own patches leave the unsewn list: others inserted
    // before and not yet sewn stay there.
    skin.getTempPatchList().remove(patch);
  }
  // Reached whatever the builder achieved: if no face could be made, the skin solid is still
  // registered and returned, with an empty patch list.
  skin.getSolidList().pushBack(skinSolid);
  return skinSolid;
}

QRNSkinSolid* SkinSolids::insSolid(QRNSolid* solid, int group)
{
  if (!solid)
    return nullptr;
  // The type code picks the member and the cast confirms the class. If the two disagree, the cast
  // gives null and the member returns null, just as for an unlisted code.
  switch (solid->getType()) {
  case 100000019:
    return insSolidCone(dynamic_cast<QRNSolidCone*>(solid), group);
  case 100000020:
    return insSolidCylinder(dynamic_cast<QRNSolidCylinder*>(solid), group);
  case 100000021:
    return insSolidSphere(dynamic_cast<QRNSolidSphere*>(solid), group);
  case 100000022:
    return insSolidPrism(dynamic_cast<QRNPrism*>(solid), group);
  case 100000023:
    return insSolidPyramid(dynamic_cast<QRNPyramid*>(solid), group);
  case 100000024:
    return insSolidTorus(dynamic_cast<QRNTorus*>(solid), group);
  case 100000025:
    return insComplexSolid(dynamic_cast<QRNComplexSolid*>(solid), group);
  default:
    return nullptr;
  }
}

QRNSkinSolid* SkinSolids::insSolidCone(QRNSolidCone* c, int group)
{
  if (!c)
    return nullptr;
  // Capturing by reference is valid here because insSolidFaces calls the builder before it returns
  // and does not store it.
  return insSolidFaces(c, group, false, [&](QRNSkin& scratch) {
    scratch.insTiltedCone(c->lowerBaseAxisX, c->lowerBaseAxisY, c->upperBaseAxisX, c->upperBaseAxisY,
                          c->lowerBaseCenter, c->height, c->orientation, c->lowerBaseTilt, c->upperBaseTilt,
                          c->firstBaseFlag, c->secondBaseFlag, group, false);
  });
}

QRNSkinSolid* SkinSolids::insSolidCylinder(QRNSolidCylinder* c, int group)
{
  if (!c)
    return nullptr;
  return insSolidFaces(c, group, false, [&](QRNSkin& scratch) {
    scratch.insCylinder(c->radius, c->height, c->lowerBaseCenter, c->orientation, group);
  });
}

QRNSkinSolid* SkinSolids::insSolidSphere(QRNSolidSphere* s, int group)
{
  if (!s)
    return nullptr;
  return insSolidFaces(s, group, false,
                       [&](QRNSkin& scratch) { scratch.insSphere(s->center, s->radius, group, nullptr, true); });
}

QRNSkinSolid* SkinSolids::insSolidPrism(QRNPrism* p, int group)
{
  if (!p)
    return nullptr;
  return insSolidFaces(p, group, false, [&](QRNSkin& scratch) {
    // The surfaces are created with the scratch skin as their last argument, not the target skin,
    // since that is where they are inserted. Those refused are deleted by insertFaces.
    insertFaces(scratch,
                QRNFastModeler::createPrism(p->sideLength, p->numberOfSides, p->height, p->upperBaseClosed,
                                            p->lowerBaseClosed, p->lowerBaseCenter, p->orientation, &scratch),
                group);
  });
}

QRNSkinSolid* SkinSolids::insSolidPyramid(QRNPyramid* p, int group)
{
  if (!p)
    return nullptr;
  return insSolidFaces(p, group, false, [&](QRNSkin& scratch) {
    insertFaces(scratch,
                QRNFastModeler::createPyramidFrustum(p->upperBaseLength, p->upperBaseWidth, p->lowerBaseLength,
                                                     p->lowerBaseWidth, p->height, p->upperBaseClosed,
                                                     p->lowerBaseClosed, p->lowerBaseCenter, p->orientation,
                                                     &scratch),
                group);
  });
}

QRNSkinSolid* SkinSolids::insSolidTorus(QRNTorus* t, int group)
{
  if (!t)
    return nullptr;
  return insSolidFaces(t, group, false, [&](QRNSkin& scratch) {
    // A local copy is passed, so the centre held by the solid stays out of insTorus's reach.
    QRNReal3D centre = t->center;
    scratch.insTorus(centre, t->innerRadius, t->sectionRadius, t->orientation, group, nullptr);
  });
}

QRNSkinSolid* SkinSolids::insComplexSolid(QRNComplexSolid* c, int group)
{
  if (!c)
    return nullptr;
  // The one insertion that asks for the clean-up: its faces come from an arbitrary list of
  // surfaces.
  return insSolidFaces(c, group, true, [&](QRNSkin& scratch) {
    for (QRNSurface* surface : c->surfaces) {
      if (!surface)
        continue;
      const std::int32_t type = surface->getType();
      // Spline surfaces go in by reference, without a copy made here. The `continue` stands
      // outside the cast test, so a surface with one of these codes never reaches the copying path
      // below.
      if (type == 100000012 || type == 100000013) {
        if (auto* spline = dynamic_cast<QRNNUBSSurface*>(surface)) {
          std::vector<QRNPatch*> made;
          scratch.insNURBSSurface(*spline, group, made);
        }
        continue;
      }
      // The solid keeps its own surfaces; the scratch skin receives duplicates.
      QRNSurface* copy = surface->copy();
      if (!copy)
        continue;
      copy->setParameters(&scratch);
      // A failed init skips the insertion. After either failure the copy still belongs to this
      // loop and is deleted; after success it is left to the scratch skin.
      if (!copy->init(true) || !scratch.insSurface(copy, group, true))
        delete copy;
    }
  });
}

QRNSkinSolid* QRNSkin::insSolid(QRNSolid* solid, int group)
{
  return SkinSolids(*this).insSolid(solid, group);
}

QRNSkinSolid* QRNSkin::insSolidCone(QRNSolidCone* solid, int group)
{
  return SkinSolids(*this).insSolidCone(solid, group);
}

QRNSkinSolid* QRNSkin::insSolidCylinder(QRNSolidCylinder* solid, int group)
{
  return SkinSolids(*this).insSolidCylinder(solid, group);
}

QRNSkinSolid* QRNSkin::insSolidSphere(QRNSolidSphere* solid, int group)
{
  return SkinSolids(*this).insSolidSphere(solid, group);
}

QRNSkinSolid* QRNSkin::insSolidPrism(QRNPrism* solid, int group)
{
  return SkinSolids(*this).insSolidPrism(solid, group);
}

QRNSkinSolid* QRNSkin::insSolidPyramid(QRNPyramid* solid, int group)
{
  return SkinSolids(*this).insSolidPyramid(solid, group);
}

QRNSkinSolid* QRNSkin::insSolidTorus(QRNTorus* solid, int group)
{
  return SkinSolids(*this).insSolidTorus(solid, group);
}

QRNSkinSolid* QRNSkin::insComplexSolid(QRNComplexSolid* solid, int group)
{
  return SkinSolids(*this).insComplexSolid(solid, group);
}
