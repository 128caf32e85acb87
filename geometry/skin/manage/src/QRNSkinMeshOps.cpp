// The skin's entry points of the patch mesh operations: the patch's mesh
// with the global mesh as vertex store, fixed arguments, follow-up passes
// and the host's dialogs; the optimisation run after meshing a patch, and
// over a group's patch meshes.

#include <SkinForge/QRNSkin.h>

#include "MeshOptimisation.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SurfKit/QRNSubComputation.h>
#include <Basics/QRNComputation.h>

#include <algorithm>
#include <set>

namespace {

// Gives null both for a missing patch and for a patch not yet meshed, so the methods below need
// one test for the two cases.
QRNMesh2D* meshOf(QRNPatch* patch)
{
  return patch ? patch->mesh : nullptr;
}

// Lets SkinMeshOptimisation::run() work on one patch mesh: each pass becomes a call on that mesh
// with fixed flags, and the vertex store is added where the call takes one. Neither the mesh nor
// the store is owned, so both must outlive this object.
class MeshPasses : public SkinMeshOptimisation::Passes
{
public:
  MeshPasses(QRNMesh2D& mesh, QRNMesh* store) : mesh(mesh), store(store) {}
  void splitNonConvexNonPlanar() override { mesh.refineMeshBySplittingNonConvexNonPlanarElements(false); }
  void splitAllQuadrilaterals() override { mesh.splitAllQuadrilaterals(false); }
  void eliminate3valent(bool allowQuad) override { mesh.refineMeshByEliminating3valentVertices(false, allowQuad, false); }
  void flipDegenerateEdges() override { mesh.refineMeshByFlippingDegenerateEdges(); }
  void eliminate2valent() override { mesh.refineMeshByEliminating2ValentVertices(); }
  void laplacian(double limit) override
  {
    // The interface hands no progress to this pass, so it gets one of its own, and cancelling the
    // whole run doesn't interrupt the smoothing itself.
    QRNComputation progress;
    mesh.laplacianSmoothing(progress, limit);
  }
  void eliminateShorter(double length, int mergeOption, QRNComputation& progress) override
  {
    mesh.refineMeshByEliminatingEdgesShorterThan(length, true, store, progress, 0, mergeOption, false);
  }
  int splitLonger(double length, QRNComputation& progress) override
  {
    return mesh.refineMeshBySplittingEdgesLongerThan(length, false, store, progress, false);
  }
  void delaunay() override { mesh.refineMeshByDelaunayFlipping(store); }
  void bestQuality() override { mesh.refineMeshByBestQualityFlipping(store); }
  void cornerTriangles() override { mesh.refineMeshByFlippingCornerTriangles(store); }
  void eliminateUnnecessary(double limit) override { mesh.refineMeshByEliminatingUnnecessaryTriangles(limit, store); }

private:
  QRNMesh2D& mesh;
  QRNMesh* store;
};

}  // namespace

void QRNSkin::addConstraint(QRNPatch* patch, const QRNReal3D& point)
{
  if (QRNMesh2D* mesh = meshOf(patch))
    mesh->addConstraint(patch, globalMesh, point);
}

void QRNSkin::smoothMesh(QRNPatch* patch, QRNComputation& computation)
{
  QRNMesh2D* mesh = meshOf(patch);
  if (!mesh)
    return;
  if (sideSmoothing)
    mesh->sideSmoothing(computation);
  else
    mesh->laplacianSmoothing(computation, -1.0);
}

// Smooths around each given element by the method that sideSmoothing selects. Null elements and
// those without a mesh still count as one step, so progress matches the length of the list. No
// total is set here; that is left to the caller.
void QRNSkin::smoothMesh(const std::vector<QRNMeshElem*>& elements, QRNComputation& computation)
{
  for (QRNMeshElem* e : elements) {
    if (computation.isCancelled())
      return;
    computation.addProgress(1);
    if (!e || !e->mesh)
      continue;
    if (sideSmoothing)
      e->mesh->sideSmoothing(e);
    else
      e->mesh->laplacianSmoothing(e);
  }
}

int QRNSkin::getNSamplingSteps(QRNEdge* edge) const
{
  return edge && edge->mesh ? edge->mesh->settings.steps : 0;
}

// Finds an existing element with exactly these vertices, in whatever order: asking for (c, a, b)
// finds the element stored as (a, b, c). Returns null if there is none, or if the first vertex is
// missing.
QRNMeshElem* QRNSkin::getMeshElem(QRNMeshVert* const* vertices, int count, bool)
{
  if (!vertices || count <= 0 || !vertices[0])
    return nullptr;
  // An element containing all the vertices must be among those incident to the first one, so this
  // short list replaces a search of the whole mesh.
  for (QRNMeshIncidentElem* n = vertices[0]->incidentElements; n; n = n->next) {
    QRNMeshElem* e = n->elem;
    if (!e || e->numVerts != count)
      continue;
    bool all = true;
    for (int k = 0; k < count && all; ++k)
      all = std::find(e->verts, e->verts + e->numVerts, vertices[k]) != e->verts + e->numVerts;
    if (all)
      return e;
  }
  return nullptr;
}

bool QRNSkin::addMeshTriangle(QRNPatch* patch, const QRNReal3D* points)
{
  QRNMesh2D* mesh = meshOf(patch);
  return mesh && points && mesh->addTri(points, globalMesh);
}

int QRNSkin::addMeshQuad(QRNPatch* patch, const QRNReal3D* points)
{
  QRNMesh2D* mesh = meshOf(patch);
  return mesh ? mesh->addQuadOrSplit(points, globalMesh) : 0;
}

// Both ends become vertices of the global mesh before the edge's own mesh is looked at. True
// therefore means that an edge was given, not that a wire was inserted.
bool QRNSkin::addMeshWire(QRNEdge* edge, const QRNReal3D& a, const QRNReal3D& b)
{
  if (!edge)
    return false;
  QRNMeshVert* va = globalMesh->insVert(a, true, false);
  QRNMeshVert* vb = globalMesh->insVert(b, true, false);
  // The edge mesh tells its event handlers of the new wire.
  if (edge->mesh)
    edge->mesh->insWire(va, vb);
  return true;
}

// Runs two passes in order: the quality pass works on the mesh that Delaunay flipping leaves, so
// swapping them would give a different result.
void QRNSkin::refineMeshByDelaunayFlipping(QRNPatch* patch)
{
  if (QRNMesh2D* mesh = meshOf(patch)) {
    mesh->refineMeshByDelaunayFlipping(globalMesh);
    mesh->refineMeshByBestQualityFlipping(globalMesh);
  }
}

void QRNSkin::refineMeshByFitSurfaceFlipping(QRNPatch* patch)
{
  if (QRNMesh2D* mesh = meshOf(patch))
    mesh->refineMeshByBestFitFlipping();
}

void QRNSkin::refineMeshByFlippingCornerTriangles(QRNPatch* patch)
{
  if (QRNMesh2D* mesh = meshOf(patch))
    mesh->refineMeshByFlippingCornerTriangles(globalMesh);
}

void QRNSkin::refineMeshByEliminating3valentVertices(QRNPatch* patch, bool flag)
{
  if (QRNMesh2D* mesh = meshOf(patch))
    mesh->refineMeshByEliminating3valentVertices(false, false, flag);
}

int QRNSkin::refineMeshByEliminatingEdgesShorterThan(double length, QRNPatch* patch, QRNComputation& computation,
                                                     bool flag)
{
  QRNMesh2D* mesh = meshOf(patch);
  return mesh ? mesh->refineMeshByEliminatingEdgesShorterThan(length, false, globalMesh, computation, 0, 2, flag) : 0;
}

int QRNSkin::refineMeshBySplittingEdgesLongerThan(double length, QRNPatch* patch, QRNComputation& computation,
                                                  bool flag)
{
  QRNMesh2D* mesh = meshOf(patch);
  if (!mesh)
    return 0;
  // The count is taken before the flipping pass, so it covers the splitting alone. Flipping
  // follows even when nothing was split.
  const int n = mesh->refineMeshBySplittingEdgesLongerThan(length, false, globalMesh, computation, flag);
  mesh->refineMeshByBestQualityFlipping(globalMesh);
  return n;
}

int QRNSkin::refineMeshBySplittingAllEdgesLongerThan(double length, QRNPatch* patch, QRNComputation& computation)
{
  QRNMesh2D* mesh = meshOf(patch);
  return mesh ? mesh->refineMeshBySplittingAllEdgesLongerThan(length, globalMesh, computation) : 0;
}

int QRNSkin::refineMeshBySplittingDistantElements(double distance, QRNPatch* patch, QRNComputation& computation)
{
  QRNMesh2D* mesh = meshOf(patch);
  return mesh ? mesh->refineMeshBySplittingDistantElems(distance, globalMesh, computation) : 0;
}

int QRNSkin::refineMeshBySplittingNonConvexNonPlanarElements(QRNPatch* patch, bool flag)
{
  QRNMesh2D* mesh = meshOf(patch);
  return mesh ? mesh->refineMeshBySplittingNonConvexNonPlanarElements(flag) : 0;
}

// Adds the noise and then flips edges to suit the moved surface: two Delaunay passes and, last,
// one for quality. The returned number is that of the noise step; the flips are not counted in it.
int QRNSkin::addFractalNoise(double step, double noiseLength, double amplitude, double exponent, QRNReal3D& centre,
                             double radius, QRNPatch* patch, QRNComputation& computation)
{
  QRNMesh2D* mesh = meshOf(patch);
  if (!mesh)
    return 0;
  const int n =
      mesh->addFractalNoise(globalMesh, step, noiseLength, amplitude, exponent, centre, radius, computation, false);
  mesh->refineMeshByDelaunayFlipping(globalMesh);
  mesh->refineMeshByDelaunayFlipping(globalMesh);
  mesh->refineMeshByBestQualityFlipping(globalMesh);
  return n;
}

namespace {

// The type of target is kept as it is, since it picks the overload of the mesh's method: a double
// is a fraction, an int goes to the integer version. Converting it on the way would change what is
// asked for. Without a mesh the result is 0.
template <typename Target>
int simplify(QRNMesh2D* mesh, Target target, QRNMesh* store, QRNComputation& computation, int mergeOption,
             double minQuality, double maxLength, bool reset)
{
  return mesh ? mesh->simplifyMeshByQuadrics(target, false, store, computation, mergeOption, minQuality, maxLength,
                                             reset)
              : 0;
}

}  // namespace

int QRNSkin::simplifyMeshByQuadrics(double fraction, QRNPatch* patch, QRNComputation& computation, int mergeOption,
                                    double minQuality, double maxLength, bool reset)
{
  return simplify(meshOf(patch), fraction, globalMesh, computation, mergeOption, minQuality, maxLength, reset);
}

// A literal decides between this overload and the one above: 1 comes here, while 1.0 is taken as a
// fraction.
int QRNSkin::simplifyMeshByQuadrics(int target, QRNPatch* patch, QRNComputation& computation, int mergeOption,
                                    double minQuality, double maxLength, bool reset)
{
  return simplify(meshOf(patch), target, globalMesh, computation, mergeOption, minQuality, maxLength, reset);
}

// Returns 1 if the edge was flipped, 0 if that was impossible and 2 if the user declined. The
// first attempt is unforced; results 1 to 3 are final and explained in a message, while 4 and
// above lead to a question and a forced second attempt.
int QRNSkin::flipMeshEdge(QRNMeshElem* element, int side)
{
  if (!element || !element->mesh)
    return 0;
  QRNMesh2D* mesh = element->mesh;
  int r = mesh->flip(element, side, nullptr, nullptr, false);
  for (;;) {
    switch (r) {
    case 0:
      return 1;
    case 1:
      Message("Cannot flip the edge", Notice);
      return 0;
    case 2:
      Message("Cannot flip the edge because it belongs to the mesh boundary", Notice);
      return 0;
    case 3:
      Message("Cannot flip the edge because the adjacent elements belong to different meshes", Notice);
      return 0;
    default:
      break;
    }
    const char* question =
        r == 4 ? "If the edge is flipped the mesh elements will overlap.\n\nPerform the operation anyway?"
               : "If the edge is flipped an invalid mesh element would be created.\n\nPerform the operation anyway?";
    if (!Message(question, QuestionYesNo))
      return 2;
    r = mesh->flip(element, side, nullptr, nullptr, true);
    // A forced flip that is still refused becomes result 1, so the loop ends with the plain
    // message instead of asking again. For example, 5, then yes, then 5 again ends in "Cannot flip
    // the edge" and 0.
    if (r >= 4)
      r = 1;
  }
}

// Collects what the optimisation needs to know from the mesh's settings and the skin, then lets
// SkinMeshOptimisation::run() choose and order the passes, which reach the mesh through
// MeshPasses. A null mesh is ignored.
void QRNSkin::optimizeMesh(QRNMesh2D* patchMesh, char solverLetter, QRNComputation& computation)
{
  if (!patchMesh)
    return;
  SkinMeshOptimisation::Inputs in;
  in.letter = solverLetter;
  in.autoSmoothing = autosmoothing;
  in.paver = patchMesh->settings.kind == QRNMesh2DSettings::PAVER;
  // True only when triangles and quadrilaterals together equal the limit exactly. It is determined
  // before any pass runs, so it describes the mesh as it was handed over, not as later splitting
  // leaves it.
  in.atLimit = patchMesh->numTriangles + patchMesh->numQuadrilaterals == maxNumTriPerPatch;
  in.cadSkin = cadSkin;
  in.step = patchMesh->settings.length;
  in.shortFactor = shortEdgeFactor;
  in.longFactor = longEdgeFactor;
  in.cleanUpFactor = cleanUpFactor;
  MeshPasses passes(*patchMesh, globalMesh);
  SkinMeshOptimisation::run(passes, in, computation);
}

// Clears the whole patch list, not a single patch.
void QRNSkin::delPatch()
{
  patchList.clear();
}

// Smooths the patch meshes of group g and then its edge meshes, each mesh once even if several
// patches or edges share it. It uses their visited flags for this, so values set by other code are
// lost, and after a cancellation the flags are only partly set.
void QRNSkin::smoothMesh(int g, QRNComputation& computation)
{
  const std::vector<QRNPatch*> patches = getPatchesOfGroup({g});
  const std::vector<QRNEdge*> edges = getEdgesOfGroup({g});
  // Flags left over from earlier work would make meshes be skipped, so all are cleared before the
  // first one is smoothed.
  for (QRNPatch* p : patches)
    p->visited = false;
  for (QRNEdge* e : edges)
    e->visited = false;
  computation.setTotal(static_cast<double>(patches.size() + edges.size()));
  for (QRNPatch* p : patches) {
    // Cancelling is noticed only between patches, because the smoothing itself is given a separate
    // progress object.
    if (computation.isCancelled())
      return;
    if (!p->visited && p->mesh) {
      // Each mesh reports into its own step of the whole.
      QRNComputation step;
      if (sideSmoothing)
        p->mesh->sideSmoothing(step);
      else
        p->mesh->laplacianSmoothing(step, -1.0);
      // Marks all the patches this mesh covers. With three patches, two of them on one mesh, two
      // smoothings are done but three steps are counted, which matches the total.
      for (QRNPatch* served : p->mesh->patches)
        if (served)
          served->visited = true;
    }
    p->visited = true;
    computation.addProgress(1);
  }
  for (QRNEdge* e : edges) {
    if (computation.isCancelled())
      return;
    if (!e->visited && e->mesh) {
      QRNComputation step;
      // Edge meshes get Laplacian smoothing whatever sideSmoothing says.
      e->mesh->laplacianSmoothing(step);
      for (QRNEdge* served : e->mesh->edges)
        if (served)
          served->visited = true;
    }
    e->visited = true;
    computation.addProgress(1);
  }
}

// Optimises the patch meshes of one group, or of all groups when group is 0. The letter passed on
// is the type of the patch's group.
void QRNSkin::optimizeMesh(int group, QRNComputation& progress)
{
  std::vector<QRNPatch*> patches;
  // The pointers are copied first, which gives the total for the progress and keeps the loop below
  // independent of the list.
  patchList.forEach([&](QRNPatch* p) { patches.push_back(p); });
  progress.setTotal(static_cast<double>(patches.size()));
  // A patch mesh shared by several patches is optimised once, through the
  // first patch it covers.
  std::set<const QRNMesh2D*> seen;
  for (QRNPatch* patch : patches) {
    QRNSubComputation slice(progress, 1.0);
    // The insertion into seen comes last in the condition, so only real meshes are recorded; its
    // second value is false for a mesh met before.
    if (!patch || !patch->mesh || !seen.insert(patch->mesh).second)
      continue;
    if (group == 0 || patch->group == group)
      optimizeMesh(patch->mesh, getGroupType(patch->group), slice);
  }
}

// Takes element numbers and applies Laplacian smoothing around each, without consulting
// sideSmoothing as the overload for element pointers does. Numbers that yield no element, or one
// without a mesh, are skipped.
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
