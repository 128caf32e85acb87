// The meshing drivers and the patch triangulation: a paved unit square
// checked by CGAL and NumPy, the step test, the group driver's counters,
// the paver's fallbacks, the constraint points and the parent chains.

#include "MeshingFixture.h"

#include "AdaptivePatchFixture.h"
#include "MessageRecorder.h"

#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNMesh1D.h>
#include <SurfKit/AttributeImpl.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNCylinder.h>

#include <Basics/QRNComputation.h>
#include <TestSupport/RunTool.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// The protected steps of the triangulation, and a front that loads nothing
// for chosen patches (the paver then fails on them).
struct ProbeSkin : QRNSkin
{
  using QRNSkin::triangulate;

  // The call is recorded before the failure check, so loaded lists the refused patches too.
  // Returning true reports failure; patches outside failing get the base class's own result.
  bool loadMeshFrontOf(QRNPatch* patch) override
  {
    loaded.push_back(patch);
    if (failing.count(patch))
      return true;
    return QRNSkin::loadMeshFrontOf(patch);
  }

  // Patches in call order, with an entry for each call, so comparing the whole vector checks both
  // the order and the number of paver attempts.
  std::vector<QRNPatch*> loaded;
  std::set<QRNPatch*> failing;
};

// Builds small topologies by hand around one ProbeSkin. A rectangle comes back already moved into
// the sewn lists, while a node or edge made on its own is only inserted, and its group is left to
// the caller.
struct ProbeFixture
{
  ProbeSkin skin;

  QRNNode* node(double x, double y) { return skin.insNode(QRNReal3D(x, y, 0)); }
  // The edge has to be entered in the incidence lists of both end nodes by hand, and its segment
  // takes the nodes' stored coordinates, so the curve ends exactly where the nodes are.
  QRNEdge* edge(QRNNode* a, QRNNode* b)
  {
    QRNEdge* e = skin.insEdge(a, b);
    e->curve = new QRNSegment(&skin, a->coord, b->coord);
    e->curve->init(true);
    a->incEdges.pushFront(e);
    b->incEdges.pushFront(e);
    return e;
  }
  // The rectangle [x0, x1] x [y0, y1] on the plane z = 0 (u = x, v = y),
  // its edges sampled by `step`; `type` is the surface's kind code.
  QRNPatch* rectangle(double x0, double y0, double x1, double y1, double step,
                      QRNGeometricalObject::Type type = QRNGeometricalObject::POLYGON)
  {
    QRNPatch* patch = skin.insPatch();
    patch->group = 1;
    auto* plane = new TestPlane(&skin, type);
    QRNBoundaryLoop outline;
    outline.external = true;
    // The outline is closed explicitly: the fifth point repeats the first.
    outline.points = {QRNReal2D(x0, y0), QRNReal2D(x1, y0), QRNReal2D(x1, y1), QRNReal2D(x0, y1), QRNReal2D(x0, y0)};
    plane->boundaryLoops.push_back(outline);
    // The box is computed once the loop is in place. Its diagonal matters later: the fallback
    // length test expects 5 from a 3 x 4 rectangle.
    plane->computeBoundingBox();
    patch->surface = plane;
    // The nodes follow the same order as the outline, so edge k runs from corner k to corner k + 1
    // and k = 3 wraps round to corner 0. That is why each tract is flagged true, as running
    // forward.
    const std::array<QRNNode*, 4> n = {node(x0, y0), node(x1, y0), node(x1, y1), node(x0, y1)};
    std::vector<std::pair<QRNEdge*, bool>> tracts;
    QRNComputation computation;
    for (int k = 0; k < 4; ++k) {
      tracts.emplace_back(edge(n[k], n[(k + 1) % 4]), true);
      // The edges are sampled before the patch is attached, so tests start from a patch whose
      // boundary already carries wires. A test about deriving the edge sampling must clear these
      // meshes first.
      skin.computeMesh(tracts.back().first, QRNMesh1DSettings().wireLength(step), computation);
    }
    attachLoop(patch, tracts, true);
    // The group number must match patch->group above, because the group driver and the group's
    // type letter and material are all addressed through it. The insertion comes last, when patch,
    // edges and group all exist.
    skin.insGroup(1);
    skin.insertNewEntitiesWithoutComputation();
    return patch;
  }
};

// Fans each element from its first corner and adds up the triangle areas in the xy projection. A
// unit square gives triangles 0-1-2 and 0-2-3, 0.5 each. Absolute values are summed, so
// orientation does not matter and overlapping elements raise the total instead of cancelling out.
// An empty mesh gives 0.
double areaOf(const QRNMesh2D& mesh)
{
  double area = 0.0;
  for (const auto& corners : MeshingFixture::elementsOf(mesh))
    for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
      const QRNReal3D a = corners[k] - corners[0], b = corners[k + 1] - corners[0];
      area += 0.5 * std::fabs(a.x * b.y - a.y * b.x);
    }
  return area;
}

// Compares squared distances, so 1e-24 means a match within 1e-12.
bool hasVertexAt(const QRNMesh2D& mesh, const QRNReal3D& p)
{
  for (const auto& corners : MeshingFixture::elementsOf(mesh))
    for (const QRNReal3D& c : corners)
      if ((c - p).dot(c - p) < 1e-24)
        return true;
  return false;
}

}  // namespace

// Rebuilds the paved mesh as a CGAL surface mesh, which gives an independent check of
// connectivity, area and self-intersection, and sends the element sides to a script for the
// longest length.
TEST(MeshingDriverTest, PavedUnitSquareCoversItExactlyWithShortSides)
{
  const double L = 0.1;
  QRNSkin skin;
  MeshingFixture::squareGrid(skin, 1, 1);
  QRNMeshComputationPatchesDetail detail;
  QRNComputation computation;
  QRNMesh2DSettings settings;
  settings.paver(L);
  EXPECT_TRUE(skin.computeMesh(0, settings, computation, &detail).empty());
  EXPECT_EQ(detail.counters[QRNMeshComputationPatchesDetail::meshedCount], 1);
  QRNPatch* patch = skin.getPatch(0);
  // Without this check an empty mesh would reach the later steps with no sides to measure.
  ASSERT_GT(patch->mesh->getNumElements(), 0);

  SurfaceMesh cgal;
  std::map<const QRNMeshVert*, SurfaceMesh::Vertex_index> index;
  std::ostringstream sides;
  // Seventeen significant digits let a double survive the trip through text unchanged.
  sides.precision(17);
  for (const QRNMeshElem* e = patch->mesh->firstElement; e; e = e->next) {
    std::vector<SurfaceMesh::Vertex_index> face;
    for (int k = 0; k < e->numVerts; ++k) {
      const QRNMeshVert* v = e->verts[k];
      // Vertices are identified by address, not by position. The emplace puts in a placeholder
      // that is filled only on first sight, so elements sharing a mesh vertex share the CGAL
      // vertex as well.
      auto [at, added] = index.emplace(v, SurfaceMesh::Vertex_index());
      if (added)
        at->second = cgal.add_vertex(Kernel::Point_3(v->coord().x, v->coord().y, v->coord().z));
      face.push_back(at->second);
      const QRNReal3D& a = v->coord();
      const QRNReal3D& b = e->verts[(k + 1) % e->numVerts]->coord();
      // Each line holds one side as six numbers. A side between two elements is written twice,
      // which does not change the maximum.
      sides << a.x << ' ' << a.y << ' ' << a.z << ' ' << b.x << ' ' << b.y << ' ' << b.z << '\n';
    }
    // CGAL returns the null face when a face does not fit the halfedge structure, for instance
    // when two neighbours run along their common side in the same direction. This therefore checks
    // consistent orientation as well as connectivity.
    ASSERT_NE(cgal.add_face(face), SurfaceMesh::null_face());
  }
  double area = 0.0;
  for (SurfaceMesh::Face_index f : cgal.faces())
    area += PMP::face_area(f, cgal);
  EXPECT_NEAR(area, 1.0, 1e-9);
  EXPECT_NEAR(PMP::area(cgal), 1.0, 1e-9);
  EXPECT_FALSE(PMP::does_self_intersect(cgal));

  const TestSupport::ToolResult longest =
      TestSupport::RunTool({GPR_PYTHON3, std::string(MESHEDIT_TEST_DIR) + "/python/longest_side.py"}, sides.str());
  ASSERT_EQ(longest.status, 0);
  // The paver's placement stretches a side by up to a fifth of the step.
  EXPECT_LE(std::stod(longest.out), L * (1.0 + 0.2));
  // Together the bounds put the longest side above 0.05 and at most 0.12. The lower one catches a
  // mesh much finer than requested.
  EXPECT_GT(std::stod(longest.out), 0.5 * L);
}

// The two tested kinds of each driver family refuse a step below the mesh
// tolerance and take one equal to it; other kinds are not tested.
TEST(MeshingDriverTest, StepLengthAgainstTheMeshTolerance)
{
  // The edge drivers and the patch drivers word their refusal differently, so e1 belongs to the
  // former and e2 to the latter.
  const std::string e1 = "2:Too small meshing step length!\n(It cannot be smaller than the mesh tolerance)";
  const std::string e2 = "2:Too small meshing step length\nIt must be larger than the mesh tolerance.";
  const double tolerance = 0.1;
  // Zero makes the step equal to the tolerance, the accepted limit case; 1e-7 puts it just below,
  // at 0.0999999.
  for (const double shortfall : {0.0, 1e-7}) {
    for (const int kind : {0, 1, 2, 3}) {
      ProbeFixture f;
      f.skin.setMeshTolerance(tolerance);
      const double step = tolerance - shortfall;
      QRNPatch* patch = f.rectangle(0, 0, 1, 1, 0.25);
      QRNEdge* free = f.edge(f.node(5, 5), f.node(6, 5));
      free->group = 1;
      QRNComputation computation;
      QRNMesh1DSettings edgeSettings;
      edgeSettings.kind = kind;
      // Both lengths get the same step, so the expectation does not depend on which of them a kind
      // uses.
      edgeSettings.length = edgeSettings.approximation = step;
      edgeSettings.steps = 2;
      // The tested kinds differ between the families: 0 and 2 for edges, 0 and 1 for patches. With
      // a short step, kind 2 is thus refused for the edge but accepted for the patch, and kind 1
      // the other way round.
      const bool edgeRefused = (kind == 0 || kind == 2) && shortfall > 0;
      {
        // The block ends this recorder before the one for the patch calls is created, which keeps
        // the two sets of messages apart.
        SkinMessages::Recorder capture;
        const int result = f.skin.computeMesh(free, edgeSettings, computation);
        EXPECT_EQ(result, edgeRefused ? 0 : 1) << kind;
        // The single-edge call may have sampled the edge, so it is cleared before the group-wide
        // sampling runs.
        f.skin.clearMesh(free);
        f.skin.sampleEdges(0, edgeSettings, computation, nullptr, nullptr, nullptr);
        // Two messages are expected on refusal, one from the single-edge call and one from the
        // group-wide sampling.
        EXPECT_EQ(capture.texts(), edgeRefused ? (std::vector<std::string>{e1, e1}) : std::vector<std::string>{})
            << kind;
      }
      QRNMesh2DSettings patchSettings;
      patchSettings.kind = kind;
      patchSettings.length = patchSettings.approximation = step;
      patchSettings.stepsU = patchSettings.stepsV = 2;
      const bool patchRefused = (kind == 0 || kind == 1) && shortfall > 0;
      SkinMessages::Recorder capture;
      f.skin.computeMesh(patch, patchSettings, computation);
      f.skin.computeMesh(0, patchSettings, computation, nullptr);
      EXPECT_EQ(capture.texts(), patchRefused ? (std::vector<std::string>{e2, e2}) : std::vector<std::string>{})
          << kind;
      // A refused patch keeps its mesh object, with no elements in it.
      if (patchRefused)
        EXPECT_EQ(patch->mesh->getNumElements(), 0);
    }
  }
}

// The group driver's report over one patch each.
TEST(MeshingDriverTest, GroupDriverCountersAndFailedPatches)
{
  using D = QRNMeshComputationPatchesDetail;
  // One row of input and expected report. The counters are compared by index, so their order must
  // follow the enumeration in the detail class.
  struct Case
  {
    const char* name;
    int kind;
    char letter;
    const char* materialType;
    QRNGeometricalObject::Type surface;
    bool nullDetail;
    std::array<int, 6> counters;
    std::size_t failed;
    bool meshed;
  };
  // The last counter rises for both cylinder rows that find no canonical object, whether or not a
  // fallback follows. What separates them is the rest: 'G' also counts as meshed with no failed
  // patch, while 'M' returns one failed patch and no elements. The null detail row expects zeros
  // because the local detail is never passed to the driver.
  const Case cases[] = {
      {"paver", 0, 'M', "CONDUCTOR", QRNGeometricalObject::POLYGON, false, {1, 0, 0, 0, 0, 0}, 0, true},
      {"null detail", 0, 'M', "CONDUCTOR", QRNGeometricalObject::POLYGON, true, {0, 0, 0, 0, 0, 0}, 0, true},
      {"FSS without data", 0, 'M', "ANIS", QRNGeometricalObject::POLYGON, false, {0, 0, 1, 0, 0, 0}, 1, false},
      {"canonical FSS", 3, 'G', "ANIS", QRNGeometricalObject::CYLINDER_SURFACE, false, {0, 0, 0, 1, 0, 0}, 1, false},
      {"G cylinder fallback", 3, 'G', "CONDUCTOR", QRNGeometricalObject::CYLINDER_SURFACE, false, {1, 0, 0, 0, 0, 1}, 0,
       true},
      {"M cylinder, no fallback", 3, 'M', "CONDUCTOR", QRNGeometricalObject::CYLINDER_SURFACE, false, {0, 0, 0, 0, 0, 1}, 1,
       false},
      {"canonical plane", 3, 'G', "CONDUCTOR", QRNGeometricalObject::POLYGON, false, {1, 0, 0, 0, 0, 0}, 0, true},
  };
  for (const Case& c : cases) {
    ProbeFixture f;
    QRNPatch* patch = f.rectangle(0, 0, 1, 1, 0.25, c.surface);
    f.skin.setGroupType(1, c.letter);
    f.skin.getGroup(1)->materialType = c.materialType;
    QRNMesh2DSettings settings;
    if (c.kind == 0)
      settings.paver(0.25);
    else
      settings.kind = QRNMesh2DSettings::CANONICAL;
    QRNComputation computation;
    D detail;
    const std::vector<QRNPatch*> failed = f.skin.computeMesh(0, settings, computation, c.nullDetail ? nullptr : &detail);
    EXPECT_EQ(failed.size(), c.failed) << c.name;
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(detail.counters[i], c.counters[i]) << c.name << " counter " << i;
    // The element count is checked separately from the report, so the null detail row still proves
    // that meshing took place.
    EXPECT_EQ(patch->mesh->getNumElements() > 0, c.meshed) << c.name;
    if (c.meshed && c.kind == 3)
      EXPECT_EQ(patch->mesh->settings.kind, QRNMesh2DSettings::ADAPTIVE) << c.name;
    // A second run finds the mesh there.
    if (c.meshed && c.kind == 0 && !c.nullDetail) {
      // The same detail object is passed again. It still holds a meshed count of 1 from the first
      // run, so the expected 0 below shows that the driver resets the counters on each run.
      f.skin.computeMesh(0, settings, computation, &detail);
      EXPECT_EQ(detail.counters[D::alreadyMeshedCount], 1);
      EXPECT_EQ(detail.counters[D::meshedCount], 0);
    }
  }
}

// The three calls build on each other: the patch stays a 'G' cylinder throughout, then its group
// becomes anisotropic, then it gets FSS data. Reordering the steps would change which result code
// each call checks.
TEST(MeshingDriverTest, PatchDriverCanonicalResults)
{
  ProbeFixture f;
  QRNPatch* patch = f.rectangle(0, 0, 3, 4, 1.0, QRNGeometricalObject::CYLINDER_SURFACE);
  f.skin.setGroupType(1, 'G');
  QRNMesh2DSettings settings;
  settings.kind = QRNMesh2DSettings::CANONICAL;
  QRNComputation computation;
  // The lone cylinder patch is an open object.
  EXPECT_EQ(f.skin.computeMesh(patch, settings, computation), 5);
  f.skin.getGroup(1)->materialType = "ANIS";
  EXPECT_EQ(f.skin.computeMesh(patch, settings, computation), 3);
  patch->fss = new QRNFSS(&f.skin);
  EXPECT_EQ(f.skin.computeMesh(patch, settings, computation), 6);
}

// A 'G' patch without a canonical object is meshed adaptively with both
// lengths the box diagonal (5), or 100 mesh tolerances when that is longer.
TEST(MeshingDriverTest, PatchDriverCanonicalFallbackLength)
{
  // The diagonal is sqrt(9 + 16) = 5. A tolerance of 1e-5 gives 100 x 1e-5 = 0.001, so the
  // diagonal wins; 0.1 gives 10, which replaces it.
  for (const double meshTolerance : {1e-5, 0.1}) {
    ProbeFixture f;
    f.skin.setMeshTolerance(meshTolerance);
    QRNPatch* patch = f.rectangle(0, 0, 3, 4, 1.0);
    f.skin.setGroupType(1, 'G');
    QRNMesh2DSettings settings;
    settings.kind = QRNMesh2DSettings::CANONICAL;
    QRNComputation computation;
    EXPECT_EQ(f.skin.computeMesh(patch, settings, computation), 1) << meshTolerance;
    const QRNMesh2DSettings& used = patch->mesh->settings;
    // The 0.01 only tells the two loop values apart. The switch itself lies at a tolerance of 5 /
    // 100 = 0.05.
    const double expected = meshTolerance > 0.01 ? 10.0 : 5.0;
    EXPECT_EQ(used.kind, QRNMesh2DSettings::ADAPTIVE);
    EXPECT_DOUBLE_EQ(used.length, expected) << meshTolerance;
    EXPECT_DOUBLE_EQ(used.approximation, expected) << meshTolerance;
    EXPECT_TRUE(used.quadrilaterals);
    EXPECT_NEAR(areaOf(*patch->mesh), 12.0, 1e-9);
  }
}

TEST(MeshingDriverTest, ThicknessAttributeOfTheGroupGoesToEveryElement)
{
  struct Case
  {
    bool text;
    double expected;
  };
  // A numeric attribute arrives with its value. A text one is not parsed: the elements still carry
  // the attribute, but with 0.
  for (const Case c : {Case{false, 0.002}, Case{true, 0.0}}) {
    QRNSkin skin;
    MeshingFixture::squareGrid(skin, 2, 1);
    if (c.text)
      skin.getGroup(1)->attributeSet().setAttribute("THICKNESS", "0.002");
    else
      skin.getGroup(1)->attributeSet().setAttribute("THICKNESS", 0.002);
    QRNMesh2DSettings settings;
    settings.paver(0.5);
    QRNComputation computation;
    ASSERT_TRUE(skin.computeMesh(1, settings, computation, nullptr).empty());
    int elements = 0;
    for (int i = 0; i < 2; ++i)
      for (QRNMeshElem* e = skin.getPatch(i)->mesh->firstElement; e; e = e->next, ++elements) {
        // Starts at a value neither case expects, so an output left unwritten cannot pass for the
        // 0 of the text case.
        double value = -1.0;
        ASSERT_TRUE(e->attributeSet().getAttribute("THICKNESS", value));
        EXPECT_EQ(value, c.expected);
      }
    // The count runs over both patches and keeps the test from passing on empty meshes, where the
    // loop body would never run.
    EXPECT_GT(elements, 0);
  }
}

TEST(MeshingDriverTest, IsoparametricStepsComeFromTheLoadedRectangle)
{
  ProbeFixture f;
  QRNPatch* patch = f.rectangle(0, 0, 1, 2, 0.1);
  // Four steps over the width 1 give 0.25 in u, and ten over the height 2 give 0.2 in v.
  patch->mesh->settings.isoparam(4, 10);
  QRNComputation computation;
  f.skin.triangulate(patch->mesh, computation);
  EXPECT_DOUBLE_EQ(patch->mesh->parameterSteps[0], 0.25);
  EXPECT_DOUBLE_EQ(patch->mesh->parameterSteps[1], 0.2);
  // Edge settings derived from isoparametric (5, 8): (5 + 8) / 2 wires.
  ProbeFixture g;
  // The rectangle arrives with sampled edges, so they are cleared below to make the patch driver
  // derive the sampling from its own settings.
  QRNPatch* fresh = g.rectangle(0, 0, 1, 1, 1.0);
  for (QRNEdge* e : fresh->getBoundary())
    g.skin.clearMesh(e);
  QRNMesh2DSettings iso;
  iso.isoparam(5, 8);
  g.skin.computeMesh(fresh, iso, computation);
  // The halving is an integer division: 13 / 2 gives 6 wires.
  for (QRNEdge* e : fresh->getBoundary())
    EXPECT_EQ(e->mesh->numWires, 6);
}

// Paver failures: one patch falls back alone; on a shared mesh every patch
// goes to the adaptive mesher and nothing counts as failed.
TEST(MeshingDriverTest, PaverFailureFallsBackToTheAdaptiveMesher)
{
  for (const bool shared : {false, true}) {
    ProbeFixture f;
    QRNPatch* first = f.rectangle(0, 0, 1, 1, 0.25);
    QRNPatch* second = shared ? f.rectangle(1, 0, 2, 1, 0.25) : nullptr;
    QRNMesh2D* mesh = first->mesh;
    if (shared) {
      // The second patch's own mesh is deleted before the pointer is redirected, otherwise it
      // would be lost. The link is then made in both directions, from patch to mesh and in the
      // mesh's patch list.
      delete second->mesh;
      second->mesh = mesh;
      mesh->patches.push_back(second);
      // Only the second patch fails, so the first has already been through the paver when the
      // restart comes.
      f.skin.failing.insert(second);
    } else {
      f.skin.failing.insert(first);
    }
    mesh->settings.paver(0.25);
    QRNComputation computation;
    EXPECT_EQ(f.skin.triangulate(mesh, computation), 0) << shared;
    // Since areaOf never cancels overlaps, paved elements of the first patch surviving the restart
    // would show up as an area of 3 instead of 2.
    EXPECT_NEAR(areaOf(*mesh), shared ? 2.0 : 1.0, 1e-9) << shared;
    // The paver ran once per patch before the restart, never after it.
    EXPECT_EQ(f.skin.loaded, shared ? (std::vector<QRNPatch*>{first, second}) : std::vector<QRNPatch*>{first});
    // The working state of a triangulation must not outlast it, even when the paver gave up
    // halfway.
    EXPECT_TRUE(mesh->constraints.empty());
    EXPECT_FALSE(mesh->orientationReversed);
  }
}

TEST(MeshingDriverTest, SmallPatchAndFilledMesh)
{
  ProbeFixture f;
  // The sides are no longer than the paver step of 0.1. Such a patch is covered without its front
  // ever being loaded, hence the empty list below.
  QRNPatch* patch = f.rectangle(0, 0, 0.1, 0.1, 0.05);
  patch->mesh->settings.paver(0.1);
  QRNComputation computation;
  EXPECT_EQ(f.skin.triangulate(patch->mesh, computation), 0);
  EXPECT_TRUE(f.skin.loaded.empty());
  EXPECT_NEAR(areaOf(*patch->mesh), 0.01, 1e-12);
  // A mesh with elements: nothing done, no check invalidated.
  f.skin.markCheckPassed(3);
  const int before = patch->mesh->getNumElements();
  EXPECT_EQ(f.skin.triangulate(patch->mesh, computation), 0);
  EXPECT_EQ(patch->mesh->getNumElements(), before);
  EXPECT_TRUE(f.skin.getChecksPassed().count(3));
}

TEST(MeshingDriverTest, CellNodesNearThePlaneBecomeConstraints)
{
  // This value is not handed to the skin. The test relies on the skin's default limit lying
  // between the two heights, 0.0005 and 0.002.
  const double tol = 0.001;
  for (const double height : {0.5 * tol, 2.0 * tol}) {
    for (const int kind : {0, 1}) {
      ProbeFixture f;
      QRNPatch* patch = f.rectangle(0, 0, 1, 1, 0.25);
      // The position is off the quarter grid of the boundary samples, so a vertex there points to
      // the constraint rather than to a regular layout.
      f.skin.insCellNode(0.37, 0.41, height);
      if (kind == 0)
        patch->mesh->settings.paver(0.25);
      else
        patch->mesh->settings.adaptive(0.25, 0.01);
      QRNComputation computation;
      ASSERT_EQ(f.skin.triangulate(patch->mesh, computation), 0);
      // The vertex is looked for at z = 0, the foot of the cell node on the plane, not at the
      // node's own height.
      EXPECT_EQ(hasVertexAt(*patch->mesh, QRNReal3D(0.37, 0.41, 0)), height < tol) << height << " kind " << kind;
    }
  }
}

TEST(MeshingDriverTest, ParentChainsMeshTheirRootAndCyclesEnd)
{
  for (const bool cycle : {false, true}) {
    ProbeFixture f;
    QRNPatch* a = f.rectangle(0, 0, 1, 1, 0.5);
    QRNPatch* b = f.rectangle(2, 0, 3, 1, 0.5);
    QRNPatch* c = f.rectangle(4, 0, 5, 1, 0.5);
    a->attributeSet().setPointer("PARENT_PATCH", b);
    // Without a cycle the chain is a, b, c and the root c is meshed. With one, b points back to a,
    // and the walk stops at b, the last patch before the repeat.
    b->attributeSet().setPointer("PARENT_PATCH", cycle ? static_cast<QRNObject*>(a) : c);
    a->mesh->settings.paver(0.5);
    QRNComputation computation;
    EXPECT_EQ(f.skin.triangulate(a->mesh, computation), 0);
    // The patch whose mesh was asked for stays empty in both cases, although the call returns 0;
    // the elements go to the patch where the walk ends.
    EXPECT_EQ(a->mesh->getNumElements(), 0) << cycle;
    EXPECT_EQ(b->mesh->getNumElements() > 0, cycle) << cycle;
    EXPECT_EQ(c->mesh->getNumElements() > 0, !cycle) << cycle;
    // The walk read the root with insert-or-get access.
    if (!cycle)
      EXPECT_TRUE(c->attributeSet().hasAttribute("PARENT_PATCH"));
  }
}

TEST(MeshingDriverTest, ResampleRemeshesThePatchesOnTheEdge)
{
  QRNSkin skin;
  MeshingFixture::squareGrid(skin, 2, 1);
  QRNMesh2DSettings settings;
  settings.paver(0.5);
  QRNComputation computation;
  ASSERT_TRUE(skin.computeMesh(0, settings, computation, nullptr).empty());
  QRNEdge* shared = nullptr;
  for (QRNEdge* e : skin.getPatch(0)->getBoundary())
    if (e->incPatches.size() == 2)
      shared = e;
  ASSERT_NE(shared, nullptr);
  EXPECT_TRUE(skin.resample(shared, QRNMesh1DSettings().wireLength(0.1), computation));
  // A side of length 1 split by 0.1 gives ten wires.
  EXPECT_EQ(shared->mesh->numWires, 10);
  // Each square must still be covered exactly once after the resampling, with no old elements left
  // beside the new ones.
  for (int i = 0; i < 2; ++i)
    EXPECT_NEAR(areaOf(*skin.getPatch(i)->mesh), 1.0, 1e-9);
  EXPECT_FALSE(skin.resample(nullptr, QRNMesh1DSettings().wireLength(0.1), computation));
}

// The half cylinder x <= 0 of radius 1 and height 2, meshed adaptively by
// the group driver: every element's centroid stays within D of it.
TEST(MeshingDriverTest, AdaptiveCylinderStaysWithinTheDistance)
{
  const double pi = std::acos(-1.0), D = 0.01;
  TopologyFixture f;
  auto* cylinder = new QRNCylinder(&f.skin, 1.0, 2.0, QRNReal3D(0, 0, 0), QRNMatrix3D());
  ASSERT_TRUE(cylinder->init(true));
  // The arcs start at 90 degrees and sweep 180, from (0, 1) through (-1, 0) to (0, -1), which is
  // the half with x <= 0.
  auto* bottom = new QRNArc(&f.skin, 1.0, 1.0, pi / 2, pi, QRNReal3D(0, 0, 0), QRNMatrix3D());
  auto* top = new QRNArc(&f.skin, 1.0, 1.0, pi / 2, pi, QRNReal3D(0, 0, 2), QRNMatrix3D());
  const std::vector<QRNReal3D> corners = {{0, 1, 0}, {0, -1, 0}, {0, -1, 2}, {0, 1, 2}};
  // The loop visits corners 0, 1, 2, 3. The top arc runs from corner 3 to corner 2, against that
  // direction, so it alone is flagged false.
  QRNPatch* patch = curvedPatch(f, cylinder, corners,
                                {{bottom, 0, 1, true},
                                 {new QRNSegment(&f.skin, corners[1], corners[2]), 1, 2, true},
                                 {top, 3, 2, false},
                                 {new QRNSegment(&f.skin, corners[3], corners[0]), 3, 0, true}},
                                0.1);
  // The group is assigned before the new entities are inserted, since the driver below is asked
  // for group 1 only.
  patch->group = 1;
  f.skin.insGroup(1);
  f.skin.insertNewEntitiesWithoutComputation();
  QRNMesh2DSettings settings;
  // On radius 1 a chord of 0.2 departs from the arc by 1 - sqrt(1 - 0.01), about 0.005. The limit
  // of 0.01 is reached at a chord of about 0.28.
  settings.adaptive(0.2, D);
  QRNComputation computation;
  ASSERT_TRUE(f.skin.computeMesh(1, settings, computation, nullptr).empty());
  std::ostringstream input;
  input.precision(17);
  // The radius goes on the first line, followed by one line per element with all its corners.
  input << 1.0 << '\n';
  const auto elements = MeshingFixture::elementsOf(*patch->mesh);
  // Guards the distance check against a mesh too coarse or empty to mean anything.
  ASSERT_GT(elements.size(), 10u);
  for (const auto& e : elements) {
    for (const QRNReal3D& p : e)
      input << p.x << ' ' << p.y << ' ' << p.z << ' ';
    input << '\n';
  }
  const TestSupport::ToolResult worst =
      TestSupport::RunTool({GPR_PYTHON3, std::string(MESHEDIT_TEST_DIR) + "/python/cylinder_distance.py"}, input.str());
  ASSERT_EQ(worst.status, 0);
  EXPECT_LE(std::stod(worst.out), D);
}
