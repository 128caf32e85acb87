// Mirror images of skin elements across a plane, inserted afresh through
// the ordinary insertions (so they wait in the new lists for sewing). A
// mirrored patch brings its own boundary curves: its edges are not
// mirrored again on their own.

#include "SkinMirror.h"

#include "SewingWalk.h"
#include "SkinPlacement.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinSolid.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSolid.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/Rotations.h>

#include <set>

namespace {

// Progress weights of the kinds of entity.
constexpr double kSolidWeight = 20.0;
constexpr double kPatchWeight = 10.0;
constexpr double kEdgeWeight = 3.0;
constexpr double kNodeWeight = 1.0;

}  // namespace

SkinMirror::SkinMirror(QRNSkin& s) : skin(s) {}

// Turns the plane's frame onto the axes, reverses the third axis and turns back. For a normal
// along z this gives diag(1, 1, -1), whichever in-plane axes the frame picks, because the turn and
// its inverse cancel there.
QRNMatrix3D SkinMirror::matrix(const QRNReal3D& normal)
{
  const QRNMatrix3D R = frameFromNormal(normal);
  const QRNMatrix3D flip(1, 0, 0, 0, 1, 0, 0, 0, -1);
  return R * flip * R.inverse();
}

// Returns -1 as soon as the progress object asks to stop, and 0 at the end. Images inserted before
// a stop remain in the skin; nothing is rolled back.
int SkinMirror::mirror(const std::vector<QRNSkinSolid*>& solids, const std::vector<QRNPatch*>& patches,
                       const std::vector<QRNEdge*>& edges, const std::vector<QRNNode*>& nodes, const QRNReal3D& point,
                       const QRNReal3D& normal, QRNComputation& progress)
{
  // One patch selected together with its four edges gives 10 + 4 * 3 = 22. The patch reports 10,
  // its boundary 12 in a single step, and the edge loop then skips those four without reporting.
  progress.setTotal(kEdgeWeight * static_cast<double>(edges.size()) +
                    kPatchWeight * static_cast<double>(patches.size()) +
                    kSolidWeight * static_cast<double>(solids.size()) + kNodeWeight * static_cast<double>(nodes.size()));
  std::set<QRNEdge*> boundary;
  // The reflection is taken about the given point, which lies on the plane. Across the plane z =
  // 2, the point (1, 1, 5) goes to (1, 1, -1).
  const SkinPlacement::Placement mirror{QRNReal3D(), matrix(normal), point, 1.0};

  for (QRNSkinSolid* solid : solids) {
    if (progress.addProgress(kSolidWeight))
      return -1;
    if (!solid || !solid->getSolid())
      continue;
    // The boundary edges are noted before the insertion, so they are not mirrored singly even when
    // the solid's image is refused.
    for (QRNPatch* patch : solid->getPatches())
      if (patch)
        for (QRNEdge* e : patch->getBoundary())
          boundary.insert(e);
    QRNSolid* image = solid->getSolid()->copy_transform(mirror.t, mirror.M, mirror.c, mirror.s);
    // A successful insertion takes over the image; a refused one leaves it here to be deleted.
    // Surfaces below follow the same rule.
    if (image && !skin.insSolid(image, solid->getGroup()))
      delete image;
  }
  for (QRNPatch* patch : patches) {
    if (progress.addProgress(kPatchWeight))
      return -1;
    if (!patch || !patch->surface)
      continue;
    for (QRNEdge* e : patch->getBoundary())
      boundary.insert(e);
    QRNSurface* image = SkinPlacement::placedSurface(*patch->surface, mirror);
    if (image && !skin.insSurface(image, patch->group, true))
      delete image;
  }
  progress.addProgress(kEdgeWeight * static_cast<double>(boundary.size()));

  // The selection order, each edge once, those on a mirrored patch left out.
  std::set<QRNEdge*> done(boundary.begin(), boundary.end());
  for (QRNEdge* edge : edges) {
    // The insert fails both for an edge on a mirrored boundary and for one already met in the
    // selection, so one test covers the two cases.
    if (!edge || !done.insert(edge).second)
      continue;
    if (progress.addProgress(kEdgeWeight))
      return -1;
    if (!edge->curve)
      continue;
    // The curve becomes the skin's, as the geometry of an edge or deleted.
    if (QRNLine* image = edge->curve->copy(mirror.t, mirror.M, mirror.c, mirror.s))
      skin.insCurve(image, edge->group, nullptr, nullptr, nullptr);
  }
  // Nodes have no such exclusion: a selected node at the end of a mirrored edge is inserted on its
  // own as well.
  for (QRNNode* node : nodes) {
    if (progress.addProgress(kNodeWeight))
      return -1;
    if (node)
      skin.insNode(mirror.apply(node->coord), true);
  }
  return 0;
}

int SkinMirror::mirrorAll(const QRNReal3D& point, const QRNReal3D& normal, QRNComputation& progress)
{
  // All four kinds are copied into vectors before the first insertion, so images added during the
  // run are not mirrored in turn.
  std::vector<QRNSkinSolid*> solids;
  skin.getSolidList().forEach([&](QRN::CompGeom::Utility::Object* o) {
    if (auto* solid = dynamic_cast<QRNSkinSolid*>(o))
      solids.push_back(solid);
  });
  const std::vector<QRNPatch*> patches = SkinSewing::itemsOf(skin.getPatchList());
  const std::vector<QRNEdge*> edges = SkinSewing::itemsOf(skin.getEdgeList());
  std::vector<QRNNode*> nodes;
  skin.getNodeList().forEach([&](QRN::CompGeom::Mesher::Node* n) {
    if (auto* node = dynamic_cast<QRNNode*>(n))
      nodes.push_back(node);
  });
  return mirror(solids, patches, edges, nodes, point, normal, progress);
}

QRNMatrix3D QRNSkin::mirrorMatrix(const QRNReal3D& normal)
{
  return SkinMirror::matrix(normal);
}

// Point and normal arrive as non-const references but are passed on as const, so the caller's
// values stay as they were.
int QRNSkin::symmetrizeSkinElements(const std::vector<QRNSkinSolid*>& solids, const std::vector<QRNPatch*>& patches,
                                    const std::vector<QRNEdge*>& edges, const std::vector<QRNNode*>& nodes,
                                    QRNReal3D& point, QRNReal3D& normal, QRNComputation& progress)
{
  return SkinMirror(*this).mirror(solids, patches, edges, nodes, point, normal, progress);
}

int QRNSkin::symmetrizeSkin(QRNReal3D& point, QRNReal3D& normal, QRNComputation& progress)
{
  return SkinMirror(*this).mirrorAll(point, normal, progress);
}
