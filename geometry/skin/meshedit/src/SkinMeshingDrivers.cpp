// The meshing drivers: an edge, a patch, a whole group (with its run report),
// edge sampling over a group and the remeshing of one edge with what rests on it.

#include "SkinMeshingDrivers.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNFSSMaterial.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNLinkManager.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/AttributeImpl.h>
#include <SurfKit/QRNSubComputation.h>
#include <SurfKit/QRNSurface.h>

#include <SkinForge/PatchTracts.h>
#include "MeshWalks.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kEdgeStepTooSmall = "Too small meshing step length!\n(It cannot be smaller than the mesh tolerance)";
const char* const kPatchStepTooSmall = "Too small meshing step length\nIt must be larger than the mesh tolerance.";

double stepLength(const QRNMesh1DSettings& s)
{
  return s.length;
}

double stepLength(const QRNMesh2DSettings& s)
{
  return s.length;
}

// Only the two kinds named here are held to the tolerance; other kinds pass whatever their length.
// With a tolerance of 0.01, a length of 0.005 is refused and one of exactly 0.01 is accepted.
bool edgeStepRefused(const QRNMesh1DSettings& s, double meshTolerance)
{
  return (s.kind == QRNMesh1DSettings::WIRE_LENGTH || s.kind == QRNMesh1DSettings::MINIMAL) &&
         meshTolerance > stepLength(s);
}

// Canonical settings always pass, because only the paver and adaptive kinds have their length
// compared here.
bool patchStepRefused(const QRNMesh2DSettings& s, double meshTolerance)
{
  return (s.kind == QRNMesh2DSettings::PAVER || s.kind == QRNMesh2DSettings::ADAPTIVE) && meshTolerance > stepLength(s);
}

// An empty box answers 0 instead of a length computed from its meaningless corners. Sides of 3, 4
// and 12 give 13.
double diagonal(const QRNBox& box)
{
  if (box.isEmpty())
    return 0.0;
  const QRNReal3D d = box.max - box.min;
  return std::sqrt(d.dot(d));
}

// The surfaces on which a failed canonical patch of a 'G' group is not
// meshed adaptively instead.
bool adaptiveFallbackSurface(const QRNPatch* patch)
{
  // True means the adaptive fallback may be tried. A patch without a surface gives false, as do
  // NUBS, NURBS and sphere surfaces.
  if (!patch->surface)
    return false;
  const std::int32_t type = patch->surface->getType();
  return type != QRNGeometricalObject::NUBS_SURFACE && type != QRNGeometricalObject::NURBS_SURFACE &&
         type != QRNGeometricalObject::SPHERE_SURFACE;
}

// A mesh can cover several patches, and the run report counts patches, so one mesh adds this many
// at once.
int patchCount(const QRNPatch* patch)
{
  return patch->mesh ? static_cast<int>(patch->mesh->patches.size()) : 0;
}

bool hasElements(const QRNPatch* patch)
{
  return patch->mesh && patch->mesh->getNumElements() > 0;
}

bool hasWires(const QRNEdge* edge)
{
  return edge->mesh && edge->mesh->numWires > 0;
}

}  // namespace

SkinMeshingDrivers::SkinMeshingDrivers(QRNSkin& s) : skin(s) {}

// The step is the diagonal of the patch's box, but at least 100 times the mesh tolerance, which
// keeps it well clear of the limit in patchStepRefused. With a tolerance of 0.01, a diagonal of
// 0.5 is raised to 1, and a diagonal of 20 is kept.
QRNMesh2DSettings SkinMeshingDrivers::canonicalFallbackSettings(QRNPatch* patch) const
{
  const double l = std::max(100.0 * skin.getMeshTolerance(), diagonal(patch->getBox()));
  QRNMesh2DSettings settings;
  settings.adaptive(l, l);
  settings.quadrilaterals = true;
  return settings;
}

// A blank stands for a patch whose group isn't found, so that optimizeMesh still gets a letter.
char SkinMeshingDrivers::groupLetterOf(const QRNPatch* patch) const
{
  const QRNGroup* group = skin.getGroup(patch->getGroup());
  return group ? group->elementType : ' ';
}

// The caller supplies the type names, so a loop over many patches fetches them only once.
bool SkinMeshingDrivers::inFssGroup(const QRNPatch* patch, const std::set<std::string>& fssTypes) const
{
  const QRNGroup* group = skin.getGroup(patch->getGroup());
  return group && fssTypes.count(group->materialType) != 0;
}

// Answers 1 when the edge was discretized, 2 when it already had mesh vertices or was meshed, and
// 0 when nothing could be done. The step is tested before the edge's state, so too small a step
// gives the message and 0 even for a meshed edge.
int SkinMeshingDrivers::computeMesh(QRNEdge* edge, const QRNMesh1DSettings& settings, QRNComputation&)
{
  if (!edge)
    return 0;
  if (edgeStepRefused(settings, skin.getMeshTolerance())) {
    QRNSkin::Message(kEdgeStepTooSmall, QRNSkin::MESSAGE_ERROR);
    return 0;
  }
  if (edge->meshVertices.size() != 0 || edge->isMeshed())
    return 2;
  if (edge->suppressed || !edge->mesh)
    return 0;
  // The settings are stored in the mesh first, because the discretization is handed only the mesh
  // and no settings.
  edge->mesh->settings = settings;
  skin.discretizeUnmeshedEdge(edge->mesh);
  return 1;
}

void SkinMeshingDrivers::discretizeUnmeshedEdge(QRNEdge* edge)
{
  if (edge)
    skin.discretizeUnmeshedEdge(edge->mesh);
}

// Samples the edges of a group that aren't meshed yet. The counters are optional, and a cancel
// leaves them at what was reached so far.
void SkinMeshingDrivers::sampleEdges(int group, const QRNMesh1DSettings& settings, QRNComputation& progress,
                                     int* meshed, int* second, int* alreadyMeshed)
{
  // Null counters are pointed at locals, so the code below can write through them without testing.
  // They are zeroed before the step is checked, so a refused call also leaves zeros.
  int localMeshed = 0, localSecond = 0, localAlready = 0;
  meshed = meshed ? meshed : &localMeshed;
  second = second ? second : &localSecond;
  alreadyMeshed = alreadyMeshed ? alreadyMeshed : &localAlready;
  *meshed = *second = *alreadyMeshed = 0;
  if (edgeStepRefused(settings, skin.getMeshTolerance())) {
    QRNSkin::Message(kEdgeStepTooSmall, QRNSkin::MESSAGE_ERROR);
    return;
  }
  skin.setGroupStep(group, stepLength(settings));
  // The edges are listed first, since the progress total needs their number and the walk can then
  // stop at a cancel.
  std::vector<QRNEdge*> edges;
  skin.getEdgeList().forEach([&](QRNEdge* e) { edges.push_back(e); });
  progress.setTotal(static_cast<double>(edges.size()));
  for (QRNEdge* edge : edges) {
    progress.addProgress(1.0);
    if (progress.isCancelled())
      return;
    if (!edge || edge->suppressed || !edge->belongsToGroup(group) || !edge->mesh)
      continue;
    if (edge->isMeshed()) {
      // Edges sharing a mesh are all meshed together; counting only the owner makes that mesh
      // count once.
      if (SkinMeshWalks::ownsMesh(edge))
        ++*alreadyMeshed;
      continue;
    }
    edge->mesh->settings = settings;
    // One discretization serves every edge on the mesh, so the count then rises by their number: a
    // mesh shared by two edges adds 2.
    skin.discretizeUnmeshedEdge(edge->mesh);
    *meshed += static_cast<int>(edge->mesh->edges.size());
  }
}

// Prepares the borders of all patches covered by the mesh, which must have wires before
// triangulate is called. With null settings each edge keeps those already in its mesh.
void SkinMeshingDrivers::sampleUnmeshedTracts(QRNMesh2D* mesh, const QRNMesh1DSettings* settings,
                                              QRNComputation* progress, bool ownersOnly)
{
  // The patch list is copied, so the walk doesn't depend on the mesh's own list while edges are
  // discretized.
  const std::vector<QRNPatch*> covered = mesh->patches;
  for (QRNPatch* p : covered) {
    if (!p)
      continue;
    std::vector<QRNEdge*> edges;
    SkinTracts::eachTract(p, [&](QRNTract* t) { edges.push_back(t->edge); });
    for (QRNEdge* e : edges) {
      if (progress && progress->isCancelled())
        return;
      // With ownersOnly an edge is skipped if it is meshed or another edge owns its mesh. Without
      // it only edges that already have wires are skipped, so an edge that shares its mesh can
      // also start the sampling.
      if (!e || !e->mesh || (ownersOnly ? (e->isMeshed() || !SkinMeshWalks::ownsMesh(e)) : hasWires(e)))
        continue;
      if (settings)
        e->mesh->settings = *settings;
      skin.discretizeUnmeshedEdge(e->mesh);
    }
  }
}

// Answers 1 for a meshed patch, 2 if it already has elements or a canonical object, 3 if its group
// needs an fss the patch lacks, 4 if it is part of a meshed object, 5 if part of an incomplete
// one, and 6 for canonical settings in an FSS group. A missing mesh, a refused step, a failure or
// an early cancel gives 0.
int SkinMeshingDrivers::computeMesh(QRNPatch* patch, const QRNMesh2DSettings& settings, QRNComputation& progress)
{
  if (!patch || !patch->mesh)
    return 0;
  if (patchStepRefused(settings, skin.getMeshTolerance())) {
    QRNSkin::Message(kPatchStepTooSmall, QRNSkin::MESSAGE_ERROR);
    return 0;
  }
  const QRNGroup* group = skin.getGroup(patch->getGroup());
  const bool fssGroup = group && QRNFSSMaterialList::isFssMaterialType(group->materialType);
  if (fssGroup && !patch->fss)
    return 3;
  // This test comes before the settings kind is looked at, so a patch that is already meshed is
  // never meshed over, whichever kind is asked for.
  if (hasElements(patch) || patch->canonicalObj)
    return 2;
  if (settings.kind == QRNMesh2DSettings::CANONICAL) {
    if (fssGroup)
      return 6;
    if (patch->isPartOfMeshedObject())
      return 4;
    if (patch->isPartOfNonCompleteObject())
      return 5;
    if (skin.addMeshCanonicalObject(patch))
      return 1;
    // The second call gets adaptive settings and so takes the path below instead of coming back
    // here. Its answer is passed on as this call's own.
    if (group && group->elementType == 'G' && adaptiveFallbackSurface(patch))
      return skin.computeMesh(patch, canonicalFallbackSettings(patch), progress);
    return 0;
  }
  QRNMesh2D* mesh = patch->mesh;
  // The total is the sum of the steps below: 1 for the edges, 5 for the triangulation and 3 for
  // the optimization make 9, and 2 more for the fss make 11.
  progress.setTotal(patch->fss ? 11.0 : 9.0);
  QRNSubComputation slice(progress, 1.0);
  const QRNMesh1DSettings derived(settings);
  // The border edges take their settings from the patch's, but only those not meshed yet; existing
  // wires are kept and the new elements have to fit them.
  sampleUnmeshedTracts(mesh, &derived, &slice, true);
  if (slice.isCancelled())
    return 0;
  slice.nextStep(5.0);
  if (slice.isCancelled())
    return 0;
  mesh->settings = settings;
  // A result above zero means the triangulation failed, and the patch is then not optimized.
  if (skin.triangulate(mesh, slice) > 0)
    return 0;
  slice.nextStep(3.0);
  // From here on the elements exist, so a cancel skips the remaining steps but still answers 1.
  if (!slice.isCancelled()) {
    skin.optimizeMesh(mesh, groupLetterOf(patch), slice);
    if (patch->fss) {
      slice.nextStep(2.0);
      if (slice.isCancelled())
        return 1;
      mesh->getFSSfromPatch(patch, slice);
    }
  }
  return 1;
}

// Meshes a group in stages: edges, triangulation, optimization, then fss and thickness. It returns
// the patches that failed, and a cancel returns those found so far. The report is optional and is
// reset at the start, so a refused step leaves it cleared and the list empty.
std::vector<QRNPatch*> SkinMeshingDrivers::computeMesh(int group, const QRNMesh2DSettings& settings,
                                                       QRNComputation& progress,
                                                       QRNMeshComputationPatchesDetail* detail)
{
  QRNMeshComputationPatchesDetail local;
  QRNMeshComputationPatchesDetail& d = detail ? *detail : local;
  d = QRNMeshComputationPatchesDetail();
  std::vector<QRNPatch*> failed;
  if (patchStepRefused(settings, skin.getMeshTolerance())) {
    QRNSkin::Message(kPatchStepTooSmall, QRNSkin::MESSAGE_ERROR);
    return failed;
  }
  skin.setGroupStep(group, stepLength(settings));
  // The stages below weigh 1, 5, 3 and 1, which add up to 10.
  progress.setTotal(10.0);

  std::vector<QRNEdge*> edges;
  skin.getEdgeList().forEach([&](QRNEdge* e) { edges.push_back(e); });
  QRNSubComputation stage(progress, 1.0);
  stage.setTotal(static_cast<double>(edges.size()));
  const QRNMesh1DSettings derived(settings);
  // Edges come first, so that neighbouring patches are later triangulated against the same wires.
  // Taking only owners keeps a shared mesh from being sampled repeatedly.
  for (QRNEdge* edge : edges) {
    stage.addProgress(1.0);
    if (stage.isCancelled())
      return failed;
    if (!edge || edge->isMeshed() || !edge->belongsToGroup(group) || !SkinMeshWalks::ownsMesh(edge))
      continue;
    QRNMesh1DSettings edgeSettings = derived;
    // For canonical settings such an edge gets a wire length equal to its box's diagonal. A
    // straight edge spanning 3 by 4 has a diagonal of 5, which is its whole length.
    if (settings.kind == QRNMesh2DSettings::CANONICAL && edge->group != -1)
      edgeSettings = QRNMesh1DSettings().wireLength(diagonal(edge->getBox()));
    edge->mesh->settings = edgeSettings;
    skin.discretizeUnmeshedEdge(edge->mesh);
  }

  const std::set<std::string> fssTypes = QRNFSSMaterialList::getFssTypes();
  std::vector<QRNPatch*> patches;
  skin.getPatchList().forEach([&](QRNPatch* p) { patches.push_back(p); });
  stage.nextStep(5.0);
  stage.setTotal(static_cast<double>(patches.size()));
  std::vector<QRNMesh2D*> made;
  const auto fail = [&](QRNPatch* p) { failed.push_back(p); };
  for (QRNPatch* patch : patches) {
    if (stage.isCancelled())
      return failed;
    QRNSubComputation slice(stage, 1.0);
    // Group 0 takes every patch.
    if (!patch || !patch->mesh || (group != 0 && group != patch->getGroup()))
      continue;
    const bool fssGroup = inFssGroup(patch, fssTypes);
    const int n = patchCount(patch);
    // The tests follow the order of the single-patch method, but their outcomes go into the
    // report. Patches that are already meshed or belong to a meshed object are counted without
    // being failures.
    if (settings.kind == QRNMesh2DSettings::CANONICAL) {
      if (hasElements(patch)) {
        d.counters[QRNMeshComputationPatchesDetail::alreadyMeshedCount] += n;
      } else if (fssGroup) {
        d.counters[QRNMeshComputationPatchesDetail::fssCanonicalCount] += n;
        fail(patch);
      } else if (patch->isPartOfMeshedObject()) {
        d.counters[QRNMeshComputationPatchesDetail::meshedObjectCount] += n;
      } else if (patch->isPartOfNonCompleteObject()) {
        d.counters[QRNMeshComputationPatchesDetail::openObjectCount] += n;
        fail(patch);
      } else if (skin.addMeshCanonicalObject(patch)) {
        d.counters[QRNMeshComputationPatchesDetail::meshedCount] += 1;
      } else {
        fail(patch);
      }
      continue;
    }
    if (fssGroup && !patch->fss) {
      d.counters[QRNMeshComputationPatchesDetail::missingFssCount] += 1;
      fail(patch);
      continue;
    }
    // This comes after the fss test, so a missing fss is reported for each patch on its own, while
    // the meshing itself runs once per shared mesh.
    if (!SkinMeshWalks::ownsMesh(patch))
      continue;
    if (hasElements(patch)) {
      d.counters[QRNMeshComputationPatchesDetail::alreadyMeshedCount] += n;
    } else if (patch->canonicalObj) {
      d.counters[QRNMeshComputationPatchesDetail::alreadyMeshedCount] += 1;
    } else {
      patch->mesh->settings = settings;
      if (skin.triangulate(patch->mesh, slice) > 0) {
        // The mesh failed as a whole, so every patch it covers is reported, not just the owner.
        for (QRNPatch* covered : patch->mesh->patches)
          fail(covered);
      } else {
        d.counters[QRNMeshComputationPatchesDetail::meshedCount] += n;
        made.push_back(patch->mesh);
      }
    }
  }

  // Second chance for the canonical failures: patches of 'G' groups on suitable surfaces are
  // meshed adaptively. Those that succeed, or turn out to be meshed by now, leave the failed list;
  // the others are kept in their order.
  if (settings.kind == QRNMesh2DSettings::CANONICAL) {
    std::vector<QRNPatch*> kept;
    for (QRNPatch* patch : failed) {
      if (patch && groupLetterOf(patch) == 'G' && adaptiveFallbackSurface(patch)) {
        const int result = skin.computeMesh(patch, canonicalFallbackSettings(patch), progress);
        if (result == 1) {
          d.counters[QRNMeshComputationPatchesDetail::meshedCount] += 1;
          continue;
        }
        if (result == 2) {
          d.counters[QRNMeshComputationPatchesDetail::alreadyMeshedCount] += 1;
          continue;
        }
      }
      kept.push_back(patch);
    }
    failed.swap(kept);
  }

  stage.nextStep(3.0);
  stage.setTotal(static_cast<double>(made.size()));
  int withFss = 0;
  // Optimization starts only after all patches are triangulated. The list holds the meshes
  // triangulated in this method; those from the adaptive fallback were already optimized by the
  // single-patch method.
  for (QRNMesh2D* mesh : made) {
    if (stage.isCancelled())
      return failed;
    QRNSubComputation slice(stage, 1.0);
    // A mesh over several patches is treated by its first patch, whose group letter and fss stand
    // for the whole.
    QRNPatch* first = mesh->getPatchPointer(0);
    skin.optimizeMesh(mesh, first ? groupLetterOf(first) : ' ', slice);
    // Counted here because the last stage needs the number as its total before it starts.
    if (first && first->fss)
      ++withFss;
    mesh->createCells();
  }

  // The links are updated once, after all meshes are optimized, and not after each mesh.
  if (skin.linkManager)
    skin.linkManager->updateMeshes();

  stage.nextStep(1.0);
  stage.setTotal(static_cast<double>(withFss));
  for (QRNMesh2D* mesh : made) {
    if (stage.isCancelled())
      return failed;
    QRNPatch* first = mesh->getPatchPointer(0);
    if (first && first->fss) {
      QRNSubComputation slice(stage, 1.0);
      mesh->getFSSfromPatch(first, slice);
    }
    // The thickness of the owning group is written to each element of the new mesh. Without a
    // group or without the attribute the elements are left as they are.
    const QRNGroup* owner = skin.getGroup(mesh->getGroup());
    if (!owner)
      continue;
    const AttributeImpl& attributes = owner->attributeSet();
    const auto thickness = attributes.find("THICKNESS");
    if (thickness == attributes.end())
      continue;
    const double value = AttributeImpl::getDouble(thickness->second);
    for (QRNMeshElem* e = mesh->firstElement; e; e = e->next)
      e->attributeSet().setAttribute("THICKNESS", value);
  }
  return failed;
}

// Remeshes one edge and rebuilds the patch meshes resting on it. False means the edge is null,
// suppressed or without a mesh, or, for an edge with its own group, that no wires came out. A
// cancel on the longer path still answers true.
bool SkinMeshingDrivers::resample(QRNEdge* edge, const QRNMesh1DSettings& settings, QRNComputation& progress)
{
  if (!edge || edge->suppressed || !edge->mesh)
    return false;
  // An edge with its own group number is remeshed alone; no patch mesh is touched.
  if (edge->group != -1) {
    skin.clearMesh(edge);
    edge->mesh->settings = settings;
    skin.discretizeUnmeshedEdge(edge->mesh);
    return hasWires(edge);
  }
  // The patch meshes that have elements are noted before they are cleared, because afterwards they
  // could not be told from patches that were never meshed.
  std::vector<QRNMesh2D*> noted;
  std::vector<QRNPatch*> incident;
  edge->incPatches.forEach([&](QRNPatch* p) { incident.push_back(p); });
  for (QRNPatch* p : incident) {
    if (p && hasElements(p)) {
      noted.push_back(p->mesh);
      skin.clearInternalMesh(p->mesh);
    }
  }
  progress.setTotal(3.0);
  QRNSubComputation slice(progress, 1.0);
  // The patches' inner meshes were cleared first, so no element inside them still rests on the
  // wires removed here.
  skin.clearMesh(edge);
  edge->mesh->settings = settings;
  skin.discretizeUnmeshedEdge(edge->mesh);
  if (slice.isCancelled())
    return true;
  slice.nextStep(1.0);
  slice.setTotal(static_cast<double>(noted.size()));
  for (QRNMesh2D* mesh : noted) {
    slice.addProgress(1.0);
    if (slice.isCancelled())
      return true;
    // The other border edges follow the settings each patch mesh was last made with, not those
    // given for this edge, so the patches keep their own step.
    const QRNMesh1DSettings derived(mesh->settings);
    // The resampled edge is left alone here if it has wires, since only edges without wires are
    // sampled in this mode.
    sampleUnmeshedTracts(mesh, &derived, &slice, false);
    if (slice.isCancelled())
      return true;
    skin.triangulate(mesh, slice);
  }
  slice.nextStep(1.0);
  slice.setTotal(static_cast<double>(noted.size()));
  // A separate pass, so that every noted mesh is triangulated before the first one is optimized.
  for (QRNMesh2D* mesh : noted) {
    slice.addProgress(1.0);
    if (slice.isCancelled())
      break;
    QRNPatch* first = mesh->getPatchPointer(0);
    skin.optimizeMesh(mesh, first ? groupLetterOf(first) : ' ', slice);
  }
  return true;
}

// The skin members from here on pass their calls to a temporary driver object that holds only the
// reference to the skin. The drivers call some of these members in turn, as the group method does
// for its adaptive fallback.
int QRNSkin::computeMesh(QRNEdge* edge, const QRNMesh1DSettings& settings, QRNComputation& progress)
{
  return SkinMeshingDrivers(*this).computeMesh(edge, settings, progress);
}

void QRNSkin::discretizeUnmeshedEdge(QRNEdge* edge)
{
  SkinMeshingDrivers(*this).discretizeUnmeshedEdge(edge);
}

// The three counters may be null; the driver then counts into locals.
void QRNSkin::sampleEdges(int group, const QRNMesh1DSettings& settings, QRNComputation& progress, int* meshed,
                          int* second, int* alreadyMeshed)
{
  SkinMeshingDrivers(*this).sampleEdges(group, settings, progress, meshed, second, alreadyMeshed);
}

int QRNSkin::computeMesh(QRNPatch* patch, const QRNMesh2DSettings& settings, QRNComputation& progress)
{
  return SkinMeshingDrivers(*this).computeMesh(patch, settings, progress);
}

std::vector<QRNPatch*> QRNSkin::computeMesh(int group, const QRNMesh2DSettings& settings, QRNComputation& progress,
                                            QRNMeshComputationPatchesDetail* detail)
{
  return SkinMeshingDrivers(*this).computeMesh(group, settings, progress, detail);
}

bool QRNSkin::resample(QRNEdge* edge, const QRNMesh1DSettings& settings, QRNComputation& progress)
{
  return SkinMeshingDrivers(*this).resample(edge, settings, progress);
}
