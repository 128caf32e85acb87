// Group-wide drivers of the mesh refinement and simplification routines: a
// group pass over the groups' own element meshes and a patch pass that takes
// each patch mesh once (at the first selected patch using it, by the visit
// marks), each mesh in a progress slice of weight 1, stopping after the mesh
// in progress once the caller's progress object reports a cancel.

#include "SkinMeshRefinement.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNPatch.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNSubComputation.h>

#include "MeshWalks.h"

#include <algorithm>
#include <functional>

namespace {

using DriverStep = std::function<bool(QRNMesh2D&)>;

// Runs one step over the meshes of the selected groups or patches and keeps the rules the drivers
// below share: selector 0 takes everything, another value takes the groups with that id and the
// patches whose group equals it. It holds only a reference to the skin and the selector, so an
// instance is cheap to build per call but must not outlive the skin.
class GroupPatchPasses
{
public:
  GroupPatchPasses(QRNSkin& skin, int selector) : skin(skin), selector(selector) {}

  // False once a step asked to stop.
  bool groups(const DriverStep& step) const
  {
    bool going = true;
    // The callback has no way to break off forEach, so once a step answers false the flag going
    // turns the remaining visits into no-ops and no later mesh is touched.
    skin.getGroupList().forEach([&](QRNGroup* g) {
      if (going && g && (selector == 0 || g->id == selector) && g->getSurfaceMesh())
        going = step(*g->getSurfaceMesh());
    });
    return going;
  }

  // Same contract as groups(), but a mesh shared by several selected patches gets the step once.
  // If patches 4 and 5 share a mesh and both are selected, the step runs at the one met first.
  bool patches(const DriverStep& step) const
  {
    bool going = true;
    walkPatches([&](QRNMesh2D& mesh) {
      if (going)
        going = step(mesh);
    });
    return going;
  }

  // The meshes the patch pass takes.
  int patchMeshes() const
  {
    // Counts with the very walk that patches() uses, so the number equals the slices a complete
    // patch pass will open. Changing the filter in one place therefore keeps the progress total
    // right.
    int n = 0;
    walkPatches([&n](QRNMesh2D&) { ++n; });
    return n;
  }

  // One slice of weight 1 per mesh; the routine's counts summed.
  DriverStep counted(QRNComputation& progress, int& sum,
                   const std::function<int(QRNMesh2D&, QRNComputation&)>& routine) const
  {
    // The routine is copied into the step, but progress and sum are captured by reference, so the
    // step may be used only while both are alive; run() keeps it local for that reason.
    return [&progress, &sum, routine](QRNMesh2D& mesh) {
      bool cancelled = false;
      {
        // The inner block ends this slice before the step returns, so the next mesh opens its
        // slice with no other one still open on the same progress object.
        QRNSubComputation sub(progress, 1.0);
        // The count is added before the cancel is looked at, so what the routine did to the mesh
        // in progress is still part of the sum when the run stops there.
        sum += routine(mesh, sub);
        cancelled = progress.isCancelled();
      }
      return !cancelled;
    };
  }

  // Chooses which passes run() makes. Where both are made the groups come first, and a cancel
  // among them also drops the patch pass.
  enum class Passes
  {
    GroupsThenPatches,
    PatchesOnly,
    GroupsOnly,
  };

  // The progress scheme: a total of `extra` plus the selected patch meshes
  // (at least 1), then the passes with one counted slice per mesh.
  int run(QRNComputation& progress, int extra, Passes which,
          const std::function<int(QRNMesh2D&, QRNComputation&)>& routine) const
  {
    // Must come before the first slice is opened, as each slice is a share of this total. With
    // extra 3 and 5 patch meshes the total is 8; with extra 0 and no patch mesh it is raised from
    // 0 to 1, so the shares never refer to a zero total.
    progress.setTotal(std::max(extra + patchMeshes(), 1));
    int sum = 0;
    const DriverStep step = counted(progress, sum, routine);
    // The short circuit matters: for PatchesOnly the left side is true and groups() is not called
    // at all, while otherwise going is false exactly when a group step reported the cancel.
    const bool going = which == Passes::PatchesOnly || groups(step);
    if (going && which != Passes::GroupsOnly)
      patches(step);
    return sum;
  }

private:
  // The one place where patches are selected and shared meshes are reduced to a single visit;
  // patches() and patchMeshes() both rely on it.
  void walkPatches(const std::function<void(QRNMesh2D&)>& visit) const
  {
    SkinMeshWalks::eachMeshOnce(
        skin.getPatchList(), [this](const QRNPatch* p) { return selector == 0 || p->group == selector; },
        [&](QRNPatch* p) {
          // A patch without a mesh is passed over here, so visitors may take a reference and the
          // count holds no empty slices.
          if (p->mesh)
            visit(*p->mesh);
          // The walk itself is not stopped from here; a visitor that wants no more meshes has to
          // ignore the remaining ones, as patches() does.
          return true;
        });
  }

  QRNSkin& skin;
  int selector;
};

// Adapts a routine without a result to a step that goes on every time. Drivers built on it have no
// progress object, so they cannot be cancelled and run through all selected meshes.
DriverStep everyMesh(const std::function<void(QRNMesh2D&)>& routine)
{
  return [routine](QRNMesh2D& mesh) {
    routine(mesh);
    return true;
  };
}

}  // namespace

SkinMeshRefinement::SkinMeshRefinement(QRNSkin& s) : skin(s) {}

// Each mesh gets both flips before the next mesh is taken, and the quality flips work on the
// result of the Delaunay flips. Here the patch meshes come before the group meshes, the reverse of
// the order in run().
void SkinMeshRefinement::refineMeshByDelaunayFlipping(int group)
{
  const GroupPatchPasses passes(skin, group);
  const DriverStep step = everyMesh([this](QRNMesh2D& m) {
    m.refineMeshByDelaunayFlipping(skin.getGlobalMesh());
    m.refineMeshByBestQualityFlipping(skin.getGlobalMesh());
  });
  passes.patches(step);
  passes.groups(step);
}

// Patch meshes only; the groups' own element meshes are left as they are.
void SkinMeshRefinement::refineMeshByFitSurfaceFlipping(int group)
{
  GroupPatchPasses(skin, group).patches(everyMesh([](QRNMesh2D& m) { m.refineMeshByBestFitFlipping(); }));
}

void SkinMeshRefinement::refineMeshByFlippingCornerTriangles(int group)
{
  GroupPatchPasses(skin, group).patches(
      everyMesh([this](QRNMesh2D& m) { m.refineMeshByFlippingCornerTriangles(skin.getGlobalMesh()); }));
}

// Works in two stages: the usual passes over groups and patches with the first argument false,
// then a run with it true on the meshes around suppressed edges.
void SkinMeshRefinement::refineMeshByEliminating3valentVertices(int group, bool flag)
{
  const GroupPatchPasses passes(skin, group);
  const DriverStep step = everyMesh([flag](QRNMesh2D& m) { m.refineMeshByEliminating3valentVertices(false, false, flag); });
  passes.groups(step);
  passes.patches(step);
  // Every suppressed edge, whatever the selector: its two patches share one mesh.
  skin.getEdgeList().forEach([flag](QRNEdge* e) {
    // The empty test has to precede front(), which needs at least one patch in the list. As the
    // run is made per edge, a mesh with three suppressed edges on it is worked on three times.
    if (!e || !e->suppressed || e->incPatches.isEmpty())
      return;
    QRNPatch* first = e->incPatches.front();
    if (first && first->mesh)
      first->mesh->refineMeshByEliminating3valentVertices(true, false, flag);
  });
}

int SkinMeshRefinement::refineMeshByEliminatingEdgesShorterThan(double length, int group, QRNComputation& progress,
                                                                bool flag)
{
  // The extra share is the length of the whole group list, including groups that are not selected
  // or have no mesh, so it is an upper bound. With 4 groups, one selected, and 3 selected patch
  // meshes the total is 7.
  return GroupPatchPasses(skin, group)
      .run(progress, static_cast<int>(skin.getGroupList().size()), GroupPatchPasses::Passes::GroupsThenPatches,
           [&](QRNMesh2D& m, QRNComputation& sub) {
             return m.refineMeshByEliminatingEdgesShorterThan(length, false, skin.getGlobalMesh(), sub, 0, 2, flag);
           });
}

void SkinMeshRefinement::refineMeshByEliminatingDegenerateEdges(int group, bool flag)
{
  // A local progress object stands in because this entry takes none, so the caller cannot cancel;
  // the number of eliminated edges is dropped. An edge counts as degenerate when it is shorter
  // than the skin's mesh tolerance.
  QRNComputation progress;
  refineMeshByEliminatingEdgesShorterThan(skin.getMeshTolerance(), group, progress, flag);
}

int SkinMeshRefinement::refineMeshBySplittingEdgesLongerThan(double length, int group, QRNComputation& progress,
                                                             bool flag)
{
  return GroupPatchPasses(skin, group)
      .run(progress, 0, GroupPatchPasses::Passes::GroupsThenPatches, [&](QRNMesh2D& m, QRNComputation& sub) {
        // The split count is kept before the quality flips, which belong to the same slice but
        // must not change the number returned. The flips run even where nothing was split.
        const int n = m.refineMeshBySplittingEdgesLongerThan(length, false, skin.getGlobalMesh(), sub, flag);
        m.refineMeshByBestQualityFlipping(skin.getGlobalMesh());
        return n;
      });
}

int SkinMeshRefinement::refineMeshBySplittingAllEdgesLongerThan(double length, int group, QRNComputation& progress)
{
  // Unlike the driver above, no flips follow the splitting, so the triangles stay as the routine
  // leaves them.
  return GroupPatchPasses(skin, group)
      .run(progress, 0, GroupPatchPasses::Passes::GroupsThenPatches, [&](QRNMesh2D& m, QRNComputation& sub) {
        return m.refineMeshBySplittingAllEdgesLongerThan(length, skin.getGlobalMesh(), sub);
      });
}

int SkinMeshRefinement::refineMeshBySplittingDistantElements(double distance, int group, QRNComputation& progress)
{
  // Only patch meshes are taken, so the total set by run() matches the slices one for one unless
  // the selection is empty.
  return GroupPatchPasses(skin, group)
      .run(progress, 0, GroupPatchPasses::Passes::PatchesOnly, [&](QRNMesh2D& m, QRNComputation& sub) {
        return m.refineMeshBySplittingDistantElems(distance, skin.getGlobalMesh(), sub);
      });
}

int SkinMeshRefinement::refineMeshBySplittingNonConvexNonPlanarElements(int group, bool flag)
{
  const GroupPatchPasses passes(skin, group);
  // Summed directly across both passes, as there is no progress object and therefore no counted
  // step.
  int sum = 0;
  const DriverStep step =
      everyMesh([&sum, flag](QRNMesh2D& m) { sum += m.refineMeshBySplittingNonConvexNonPlanarElements(flag); });
  passes.groups(step);
  passes.patches(step);
  return sum;
}

int SkinMeshRefinement::addFractalNoise(double step, double limit, double amplitude, double exponent, QRNReal3D& centre,
                                        double radius, int group, QRNComputation& progress)
{
  return GroupPatchPasses(skin, group)
      .run(progress, 0, GroupPatchPasses::Passes::GroupsThenPatches, [&](QRNMesh2D& m, QRNComputation& sub) {
        // The same centre object is handed to each mesh by reference. Only this routine's count is
        // returned; the flips after it tidy the mesh without being counted.
        const int n =
            m.addFractalNoise(skin.getGlobalMesh(), step, limit, amplitude, exponent, centre, radius, sub, false);
        m.refineMeshByDelaunayFlipping(skin.getGlobalMesh());
        m.refineMeshByDelaunayFlipping(skin.getGlobalMesh());
        m.refineMeshByBestQualityFlipping(skin.getGlobalMesh());
        return n;
      });
}

namespace {

// Group meshes only, though the total counts the selected patch meshes.
template <typename Goal>
int simplifyGroups(QRNSkin& skin, Goal goal, int group, QRNComputation& progress, int mode, double lower,
                   double upper, bool reset)
{
  // Goal keeps the caller's type, double or int, down to the mesh routine; a ratio of 0.5 forced
  // into an int would arrive as 0.
  QRNMesh* store = skin.getGlobalMesh();
  return GroupPatchPasses(skin, group)
      .run(progress, 0, GroupPatchPasses::Passes::GroupsOnly, [&](QRNMesh2D& m, QRNComputation& sub) {
        return m.simplifyMeshByQuadrics(goal, false, store, sub, mode, lower, upper, reset);
      });
}

}  // namespace

int SkinMeshRefinement::simplifyMeshByQuadrics(double ratio, int group, QRNComputation& progress, int mode,
                                               double lower, double upper, bool reset)
{
  return simplifyGroups(skin, ratio, group, progress, mode, lower, upper, reset);
}

// The target goes unchanged to each selected group mesh and is not shared out: with three groups
// and a target of 1000 each mesh is simplified towards 1000. The result is the sum over those
// meshes.
int SkinMeshRefinement::simplifyMeshByQuadrics(int target, int group, QRNComputation& progress, int mode, double lower,
                                               double upper, bool reset)
{
  return simplifyGroups(skin, target, group, progress, mode, lower, upper, reset);
}

int SkinMeshRefinement::splitQuadsIntoTriangles(char letter)
{
  // The groups are copied out first because setGroupType works on the skin during the loop, which
  // then does not depend on the list staying unchanged.
  std::vector<QRNGroup*> groups;
  skin.getGroupList().forEach([&groups](QRNGroup* g) {
    if (g)
      groups.push_back(g);
  });
  for (QRNGroup* g : groups) {
    // The letter 'P' leaves all meshes untouched and only sets the type; any other letter splits
    // the group's own mesh before the type is set.
    if (letter != 'P' && g->getSurfaceMesh())
      g->getSurfaceMesh()->splitAllQuadrilaterals(false);
    skin.setGroupType(g->id, letter);
  }
  if (letter != 'P')
    skin.getPatchList().forEach([](QRNPatch* p) {
      // Goes by patch, not by mesh, so a shared mesh is called again; the later call works on what
      // the first one left.
      if (p && p->mesh)
        p->mesh->splitAllQuadrilaterals(false);
    });
  return 0;
}

// The skin's members from here on each build a short-lived driver around the skin and pass their
// arguments through, so behaviour is changed in the driver, not here.
void QRNSkin::refineMeshByDelaunayFlipping(int group)
{
  SkinMeshRefinement(*this).refineMeshByDelaunayFlipping(group);
}

void QRNSkin::refineMeshByFitSurfaceFlipping(int group)
{
  SkinMeshRefinement(*this).refineMeshByFitSurfaceFlipping(group);
}

void QRNSkin::refineMeshByFlippingCornerTriangles(int group)
{
  SkinMeshRefinement(*this).refineMeshByFlippingCornerTriangles(group);
}

void QRNSkin::refineMeshByEliminating3valentVertices(int group, bool flag)
{
  SkinMeshRefinement(*this).refineMeshByEliminating3valentVertices(group, flag);
}

int QRNSkin::refineMeshByEliminatingEdgesShorterThan(double length, int group, QRNComputation& progress, bool flag)
{
  return SkinMeshRefinement(*this).refineMeshByEliminatingEdgesShorterThan(length, group, progress, flag);
}

void QRNSkin::refineMeshByEliminatingDegenerateEdges(int group, bool flag)
{
  SkinMeshRefinement(*this).refineMeshByEliminatingDegenerateEdges(group, flag);
}

int QRNSkin::refineMeshBySplittingEdgesLongerThan(double length, int group, QRNComputation& progress, bool flag)
{
  return SkinMeshRefinement(*this).refineMeshBySplittingEdgesLongerThan(length, group, progress, flag);
}

int QRNSkin::refineMeshBySplittingAllEdgesLongerThan(double length, int group, QRNComputation& progress)
{
  return SkinMeshRefinement(*this).refineMeshBySplittingAllEdgesLongerThan(length, group, progress);
}

int QRNSkin::refineMeshBySplittingDistantElements(double distance, int group, QRNComputation& progress)
{
  return SkinMeshRefinement(*this).refineMeshBySplittingDistantElements(distance, group, progress);
}

int QRNSkin::refineMeshBySplittingNonConvexNonPlanarElements(int group, bool flag)
{
  return SkinMeshRefinement(*this).refineMeshBySplittingNonConvexNonPlanarElements(group, flag);
}

int QRNSkin::addFractalNoise(double step, double limit, double amplitude, double exponent, QRNReal3D& centre,
                             double radius, int group, QRNComputation& progress)
{
  return SkinMeshRefinement(*this).addFractalNoise(step, limit, amplitude, exponent, centre, radius, group, progress);
}

// The type of the first argument alone picks between this overload and the next: 1.0 is a ratio,
// while 1 is a target.
int QRNSkin::simplifyMeshByQuadrics(double ratio, int group, QRNComputation& progress, int mode, double lower,
                                    double upper, bool reset)
{
  return SkinMeshRefinement(*this).simplifyMeshByQuadrics(ratio, group, progress, mode, lower, upper, reset);
}

int QRNSkin::simplifyMeshByQuadrics(int target, int group, QRNComputation& progress, int mode, double lower,
                                    double upper, bool reset)
{
  return SkinMeshRefinement(*this).simplifyMeshByQuadrics(target, group, progress, mode, lower, upper, reset);
}

int QRNSkin::splitQuadsIntoTriangles(char letter)
{
  return SkinMeshRefinement(*this).splitQuadsIntoTriangles(letter);
}
