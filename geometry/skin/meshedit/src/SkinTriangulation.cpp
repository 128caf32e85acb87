// Filling one patch mesh, patch by patch: paver, adaptive mesher or
// isoparametric placement, with the paver's fallback to the adaptive mesher.

#include "SkinTriangulation.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/AdaptiveMesher.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLinkManager.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/AttributeImpl.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNSubComputation.h>
#include <SurfKit/QRNSurface.h>

#include <SkinForge/PatchTracts.h>
#include "SkinMeshingDrivers.h"

#include <set>
#include <vector>

namespace {

// The patch that the attribute names, read with insert-or-get access.
QRNPatch* parentOf(QRNPatch* patch)
{
  return dynamic_cast<QRNPatch*>(AttributeImpl::getPointer(patch->attributeSet()["PARENT_PATCH"]));
}

bool holdsParent(const QRNPatch* patch)
{
  QRNObject* parent = nullptr;
  return patch->attributeSet().getPointer("PARENT_PATCH", parent) && dynamic_cast<QRNPatch*>(parent);
}

// Every extent and the diagonal below s: its corners coincide within s.
bool isSmall(const QRNBox& box, double s)
{
  return !box.isEmpty() && QRNSkin::coincide(box.min, box.max, s);
}

}  // namespace

SkinTriangulation::SkinTriangulation(QRNSkin& s) : skin(s) {}

QRNPatch* SkinTriangulation::parentChainRoot(QRNPatch* patch)
{
  // A model file may hold a cycle: the walk ends at the first patch met
  // twice and takes the last new one.
  std::set<QRNPatch*> seen{patch};
  QRNPatch* root = parentOf(patch);
  if (!root)
    return nullptr;
  seen.insert(root);
  for (QRNPatch* next = parentOf(root); next && seen.insert(next).second; next = parentOf(root))
    root = next;
  return root;
}

void SkinTriangulation::refreshPatchLink(QRNPatch* patch)
{
  if (!skin.linkManager)
    return;
  if (QRN::CompGeom::Mesher::Link* link = skin.linkManager->getPatchLink(patch))
    link->updateMesh();
}

bool SkinTriangulation::loadMeshFrontOf(QRNPatch* patch)
{
  QRNMesh2D* mesh = patch->mesh;
  QRNLoop* external = nullptr;
  patch->loops.forEach([&](QRNLoop* loop) {
    if (!external && loop && loop->outer)
      external = loop;
  });
  if (external) {
    patch->loops.remove(external);
    patch->loops.pushBack(external);
  }
  QRNSurface* surface = patch->surface;
  const std::int32_t type = surface ? surface->getType() : 0;
  const bool nubs = type == QRNGeometricalObject::NUBS_SURFACE || type == QRNGeometricalObject::NURBS_SURFACE;
  std::vector<QRNLoop*> loops;
  patch->loops.forEach([&](QRNLoop* loop) { loops.push_back(loop); });
  for (QRNLoop* loop : loops) {
    if (!loop || !surface)
      continue;
    std::vector<QRNMeshVert*> ring = loop->reorderPoints(skin.getMeshTolerance());
    if (ring.empty())
      continue;
    // Seeded inversion keeps consecutive vertices on one side of a seam.
    bool first = true;
    QRNReal2D seed(0.0, 0.0);
    for (QRNMeshVert* v : ring) {
      QRNReal2D uv = seed;
      if (first || !nubs)
        uv = surface->parametricPointAt(v->coord());
      else
        static_cast<QRNNUBSSurface*>(surface)->parametersAtNew(v->coord(), uv.x, uv.y);
      seed = uv;
      first = false;
      v->surfaceParameters = uv;
    }
    // The paver wants the patch on the right of every ring in (u, v),
    // whatever sense the loop's tracts run in.
    double area = 0.0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
      const QRNReal2D& a = ring[k]->surfaceParameters;
      const QRNReal2D& b = ring[(k + 1) % ring.size()]->surfaceParameters;
      area += a.x * b.y - b.x * a.y;
    }
    const bool forward = loop->outer ? area < 0.0 : area > 0.0;
    ring.push_back(ring.front());
    mesh->loadPolygonalLoop(patch, ring, forward, !loop->outer);
  }
  mesh->updateBoundingRectangle();
  return true;
}

void SkinTriangulation::addNodeConstraints(QRNMesh2D* mesh, QRNPatch* patch)
{
  patch->incNodes.forEach([&](QRNNode* node) {
    if (node)
      mesh->addConstraint(patch, skin.getGlobalMesh(), node->coord);
  });
}

void SkinTriangulation::addCellNodeConstraints(QRNMesh2D* mesh, QRNPatch* patch)
{
  if (!patch->surface)
    return;
  skin.getCellNodeList().forEach([&](QRN::CompGeom::Mesher::Node* n) {
    auto* node = dynamic_cast<QRNNode*>(n);
    if (!node)
      return;
    const QRNReal3D& p = node->coord;
    const QRNReal3D q = patch->surface->evaluateAt(patch->surface->parametricPointAt(p));
    if (QRNSkin::coincide(p, q, skin.getTolerance()))
      mesh->addConstraint(patch, skin.getGlobalMesh(), q);
  });
}

int SkinTriangulation::triangulate(QRNMesh2D* mesh, QRNComputation& progress)
{
  if (!mesh || mesh->getNumElements() > 0)
    return 0;
  skin.invalidateAllChecks();
  progress.setTotal(static_cast<double>(mesh->patches.size()));
  int failures = 0;
  bool sticky = false;
  const QRNMesh2DSettings settings = mesh->settings;
  for (std::size_t index = 0; index < mesh->patches.size(); ++index) {
    if (progress.isCancelled())
      break;
    QRNSubComputation slice(progress, 1.0);
    QRNPatch* patch = mesh->patches[index];
    if (!patch)
      continue;
    if (holdsParent(patch) && skin.chainRoots.count(patch) == 0) {
      if (QRNPatch* root = parentChainRoot(patch)) {
        // The root meshes itself even when a cycle gives it a parent too.
        skin.chainRoots.insert(root);
        skin.computeMesh(root, settings, progress);
        skin.chainRoots.erase(root);
        refreshPatchLink(root);
      }
      continue;
    }
    mesh->removeConstraints();
    addNodeConstraints(mesh, patch);
    addCellNodeConstraints(mesh, patch);
    bool adaptive = sticky ||
                    (settings.kind == QRNMesh2DSettings::PAVER && isSmall(patch->getBox(), 1.5 * settings.length));
    mesh->orientationReversed = patch->surface && !patch->surface->isCoOriented();
    if (settings.kind == QRNMesh2DSettings::PAVER && !adaptive) {
      skin.loadMeshFrontOf(patch);
      if (mesh->meshByAdvancingFront(slice) < 0) {
        skin.clearInternalMesh(mesh);
        if (mesh->patches.size() == 1) {
          adaptive = true;
          mesh->removeConstraints();
          addNodeConstraints(mesh, patch);
        } else {
          // Every patch of the mesh goes to the adaptive mesher, those
          // already paved too.
          SkinMeshingDrivers(skin).sampleUnmeshedTracts(mesh, nullptr, nullptr, false);
          sticky = true;
          failures = 0;
          mesh->orientationReversed = false;
          mesh->removeConstraints();
          index = static_cast<std::size_t>(-1);
          continue;
        }
      }
    }
    if (settings.kind == QRNMesh2DSettings::ADAPTIVE || adaptive) {
      AdaptiveMesher mesher;
      mesher.set_patch(*patch);
      mesher.copy_settings(settings);
      if (!mesher.mesh(slice))
        ++failures;
    } else if (settings.kind == QRNMesh2DSettings::ISOPARAM) {
      // No step count would divide by zero: such a patch fails.
      if (settings.stepsU <= 0 || settings.stepsV <= 0) {
        ++failures;
      } else {
        skin.loadMeshFrontOf(patch);
        const double* r = mesh->boundingRectangle;
        mesh->parameterSteps[0] = (r[2] - r[0]) / settings.stepsU;
        mesh->parameterSteps[1] = (r[3] - r[1]) / settings.stepsV;
        if (mesh->meshByAdvancingFront(slice) < 0)
          ++failures;
      }
    }
    mesh->orientationReversed = false;
    mesh->removeConstraints();
    refreshPatchLink(patch);
  }
  if (failures > 0)
    skin.clearInternalMesh(mesh);
  return failures;
}

bool QRNSkin::loadMeshFrontOf(QRNPatch* patch)
{
  return SkinTriangulation(*this).loadMeshFrontOf(patch);
}

int QRNSkin::triangulate(QRNMesh2D* mesh, QRNComputation& progress)
{
  return SkinTriangulation(*this).triangulate(mesh, progress);
}
