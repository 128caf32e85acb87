// The paver: its front geometry (placement, snapping, the front tests), the
// main loop's endings and the element limit, and whole patches paved with
// triangles and quadrilaterals, checked by meshio for conformity.

#include "PaverFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace PaverTesting;

TEST_F(PaverFixture, EquilateralHeights)
{
  plane();
  struct Row
  {
    double d, h;
  };
  const Row rows[] = {{0.5, 0.5 * 1.3076696830622019},
                      {1.0, std::sqrt(0.75)},
                      {2.0, 2.0 * 0.39581559687935775 / 1.8366600265340756}};
  for (const Row& r : rows) {
    mesh().delLoop(mesh().frontLoop);
    // Clockwise: the current edge (the shortest) runs along v = 1 towards +u.
    ring({R2(1, 1), R2(1 + r.d, 1), R2(1 + r.d, 0.0), R2(1, 0.0)}, 10);
    while (mesh().frontLoop->current->start->surfaceParameters.x != 1 ||
           mesh().frontLoop->current->start->surfaceParameters.y != 1)
      mesh().frontLoop->current = mesh().frontLoop->current->next;
    prepare(0, 1.0, false);
    Mesh2DPoint P;
    ASSERT_TRUE(QRNPaverAccess::equilateralTri(mesh(), P)) << r.d;
    EXPECT_EQ(P.vert, nullptr);
    EXPECT_NEAR(P.position.x, 1 + r.d / 2, 1e-12) << r.d;
    EXPECT_NEAR(P.position.y, 1 - r.h, 1e-12) << r.d;  // on the right of the edge
  }
}

TEST_F(PaverFixture, IsoparametricPlacementStepsPastALineItStartsOn)
{
  plane();
  // a (0.5, 0.1) -> b (0.5, 0.9): the region on the right is +u.
  ring({R2(0.5, 0.1), R2(0.5, 0.9), R2(1.5, 0.5)}, 10);
  while (mesh().frontLoop->current->start->surfaceParameters.y != 0.1)
    mesh().frontLoop->current = mesh().frontLoop->current->next;
  prepare(2, 0.25, false);
  Mesh2DPoint P;
  QRNPaverAccess::isoTri(mesh(), P);
  EXPECT_DOUBLE_EQ(P.parameters.x, 0.75);  // 0.5 lies on the midpoint: one more step
  EXPECT_DOUBLE_EQ(P.parameters.y, 0.25);  // a's u is not above b's: next below 0.5
  EXPECT_DOUBLE_EQ(P.position.x, 0.75);
  Mesh2DPoint C, D;
  QRNPaverAccess::isoQuad(mesh(), C, D);
  EXPECT_DOUBLE_EQ(C.parameters.x, 0.75);
  EXPECT_DOUBLE_EQ(C.parameters.y, 0.0);
  EXPECT_DOUBLE_EQ(D.parameters.x, 0.75);
  EXPECT_DOUBLE_EQ(D.parameters.y, 0.75);
}

TEST_F(PaverFixture, SnappingTakesNeitherEndNorTheFarSide)
{
  plane();
  // Square ring a b x y (clockwise); a lone vertex far off lies at the candidate.
  QRNMeshLoop* loop = ring({R2(0, 1), R2(1, 1), R2(1, 0), R2(0, 0)}, 10);
  while (loop->current->start->surfaceParameters.x != 0 || loop->current->start->surfaceParameters.y != 1)
    loop->current = loop->current->next;
  prepare(0, 0.1, false);
  QRNMeshLoop* l = nullptr;
  QRNMeshEdge* e = nullptr;
  // A candidate at b itself and one above the edge find nothing.
  for (const R2& uv : {R2(1, 1), R2(0.5, 1.5)}) {
    Mesh2DPoint X;
    X.parameters = uv;
    X.position = QRNReal3D(uv.x, uv.y, 0);
    EXPECT_FALSE(QRNPaverAccess::snap(mesh(), X, l, e, false)) << uv.x << " " << uv.y;
  }
  // Exactly at a front corner far beyond L f: taken, with its edge.
  Mesh2DPoint X;
  X.parameters = R2(1, 0);
  X.position = QRNReal3D(1, 0, 0);
  ASSERT_TRUE(QRNPaverAccess::snap(mesh(), X, l, e, false));
  EXPECT_EQ(l, loop);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(X.vert, e->start);
  EXPECT_EQ(e->start->surfaceParameters.x, 1);
  EXPECT_EQ(e->start->surfaceParameters.y, 0);
  // A constraint near the candidate is taken with no loop or edge.
  mesh().addConstraint(patch, skin.getGlobalMesh(), QRNReal3D(0.5, 0.45, 0));
  Mesh2DPoint Y;
  Y.parameters = R2(0.5, 0.5);
  Y.position = QRNReal3D(0.5, 0.5, 0);
  mesh().settings.length = 1.0;
  ASSERT_TRUE(QRNPaverAccess::snap(mesh(), Y, l, e, false));
  EXPECT_EQ(Y.vert, mesh().constraints.front());
  EXPECT_EQ(l, nullptr);
  EXPECT_EQ(e, nullptr);
}

TEST_F(PaverFixture, IntersectionFindsAFrontCornerInsideAndNothingOnTheLine)
{
  plane();
  // A notch: the corner (0.5, 0.8) reaches into the triangle over a-b.
  QRNMeshLoop* loop = ring({R2(0, 1), R2(1, 1), R2(1, 0), R2(0.6, 0), R2(0.5, 0.8), R2(0.4, 0), R2(0, 0)}, 10);
  while (loop->current->start->surfaceParameters.x != 0 || loop->current->start->surfaceParameters.y != 1)
    loop->current = loop->current->next;
  prepare(0, 1, false);
  QRNMeshLoop* l = nullptr;
  QRNMeshEdge* e = nullptr;
  Mesh2DPoint P;
  P.parameters = R2(0.5, 0.1);
  P.position = QRNReal3D(0.5, 0.1, 0);
  EXPECT_EQ(QRNPaverAccess::intersect(mesh(), P, l, e), 1);
  ASSERT_NE(P.vert, nullptr);
  EXPECT_DOUBLE_EQ(P.parameters.y, 0.8);
  EXPECT_EQ(e->start, P.vert);
  Mesh2DPoint Q;
  Q.parameters = R2(3, 1);
  Q.position = QRNReal3D(3, 1, 0);
  EXPECT_EQ(QRNPaverAccess::intersect(mesh(), Q, l, e), 0);
}

TEST_F(PaverFixture, ThreeEdgeFrontClosesWithOneTriangle)
{
  for (int kind : {0, 2}) {
    plane();
    mesh().clear();
    front.clear();
    ring({R2(0, 0), R2(0, 1), R2(1, 0)}, 10);
    prepare(kind, 1, false);
    EXPECT_EQ(pave(), 1) << kind;
    EXPECT_EQ(mesh().frontLoop, nullptr);
    EXPECT_EQ(check(0.5, 1), "ok\n") << kind;
  }
}

TEST_F(PaverFixture, EndingsWithoutAFrontOrWithABrokenRingOrABadKind)
{
  plane();
  EXPECT_EQ(pave(), -1);
  // A ring with a next link missing is refused before any step.
  QRNMeshLoop* loop = ring({R2(0, 0), R2(0, 1), R2(1, 1), R2(1, 0)}, 10);
  prepare(0, 0.5, false);
  QRNMeshEdge* cut = loop->current->next;
  QRNMeshEdge* after = cut->next;
  cut->next = nullptr;
  EXPECT_EQ(pave(), -1);
  EXPECT_EQ(mesh().getNumElements(), 0);
  EXPECT_EQ(mesh().frontLoop, nullptr);
  delete after->next;  // the part of the ring no longer reachable from its loop
  delete after;
  // The adaptive kind is no paver's: the step fails, the front goes.
  ring({R2(0, 0), R2(0, 1), R2(1, 1), R2(1, 0)}, 10);
  mesh().addConstraint(patch, skin.getGlobalMesh(), QRNReal3D(0.5, 0.5, 0));
  prepare(1, 0.5, false);
  EXPECT_EQ(pave(), -1);
  EXPECT_EQ(mesh().frontLoop, nullptr);
  EXPECT_TRUE(mesh().constraints.empty());
}

TEST_F(PaverFixture, ElementLimitQuestion)
{
  struct Row
  {
    bool yes;
    int result;
    int limit;
  };
  for (const Row& r : {Row{false, 2, 2}, Row{true, 3, 4}}) {
    plane();
    mesh().clear();
    front.clear();
    ScriptedHost host({r.yes});
    // A strip of eight boundary vertices: three quadrilaterals.
    ring({R2(0, 0), R2(0, 1), R2(3, 1), R2(3, 0)}, 1);
    prepare(0, 1, true);
    skin.maxNumTriPerPatch = 2;
    EXPECT_EQ(pave(), r.result) << r.yes;
    ASSERT_FALSE(ScriptedHost::texts().empty());
    EXPECT_EQ(ScriptedHost::texts().front(),
              "Exceeded maximum number of elements per surface (2)\n\nDo you want to increase the maximum number to 4?");
    EXPECT_EQ(skin.maxNumTriPerPatch, r.limit);
    EXPECT_EQ(mesh().frontLoop, nullptr);
  }
}

TEST_F(PaverFixture, NoQuestionPastTheLargestLimit)
{
  plane();
  ScriptedHost host({true});
  ring({R2(0, 0), R2(0, 1), R2(2, 1), R2(2, 0)}, 1);
  prepare(0, 1, false);
  mesh().numTriangles = 6000000;  // as if the patch held that many already
  skin.maxNumTriPerPatch = 6000000;
  EXPECT_EQ(pave(), 6000000);
  mesh().numTriangles = 0;
  EXPECT_TRUE(ScriptedHost::texts().empty());
  EXPECT_EQ(skin.maxNumTriPerPatch, 6000000);
  EXPECT_EQ(mesh().frontLoop, nullptr);
}

TEST_F(PaverFixture, FrontRearrangements)
{
  plane();
  prepare(0, 1, false);
  // A loop whose current edge has coincident ends goes behind the other loops.
  QRNMeshLoop* other = ring({R2(2, 0), R2(2, 1), R2(3, 0)}, 10);
  QRNMeshVert* a = vertex(R2(0, 0));
  QRNMeshVert* twin = rim.insVert(R2(0, 0), QRNReal3D(0, 0, 0), false, false);
  QRNMeshLoop* pinched = mesh().loadPolygonalLoop(patch, {a, twin, vertex(R2(0, 1)), vertex(R2(1, 0)), a}, true, false);
  while (pinched->current->start != a)
    pinched->current = pinched->current->next;
  ASSERT_EQ(mesh().frontLoop, pinched);
  EXPECT_EQ(QRNPaverAccess::stepTri(mesh()), 0);
  EXPECT_EQ(mesh().frontLoop, other);
  EXPECT_EQ(other->next, pinched);
  EXPECT_EQ(pinched->current->start, twin);
  EXPECT_EQ(mesh().getNumElements(), 0);
  mesh().delLoop(mesh().frontLoop);

  // A ring of three edges all of coincident ends is dropped, not passed round forever.
  QRNMeshVert* b = rim.insVert(R2(0, 0), QRNReal3D(0, 0, 0), false, false);
  QRNMeshVert* c = rim.insVert(R2(0, 0), QRNReal3D(0, 0, 0), false, false);
  mesh().loadPolygonalLoop(patch, {a, b, c, a}, true, false);
  QRNComputation computation;
  EXPECT_EQ(mesh().meshByAdvancingFront(computation), 0);
  EXPECT_EQ(mesh().frontLoop, nullptr);

  // Two-edge loops: dropped without the flag, meshed along with it.
  for (bool single : {false, true}) {
    QRNMeshLoop* two = ring({R2(0, 0), R2(1, 0)}, 10, single);
    EXPECT_EQ(two->singleSegment, single);
    // The slit lies inside a larger patch.
    const double room[4] = {-1, -1, 2, 2};
    std::copy(room, room + 4, mesh().boundingRectangle);
    const int before = mesh().getNumElements();
    const int r = QRNPaverAccess::stepTri(mesh());
    if (single) {
      EXPECT_EQ(r, 1);
      EXPECT_EQ(mesh().getNumElements(), before + 1);
      ASSERT_EQ(mesh().frontLoop, two);
      EXPECT_FALSE(two->singleSegment);
    } else {
      EXPECT_EQ(r, 0);
      EXPECT_EQ(mesh().frontLoop, nullptr);
    }
    mesh().delLoop(mesh().frontLoop);
  }
}

TEST_F(PaverFixture, ShortInteriorEdgeIsPassedOnce)
{
  plane();
  prepare(0, 1, false);
  QRNMeshVert* inner = mesh().insVert(R2(0.5, 0.5), QRNReal3D(0.5, 0.5, 0), false, false);
  QRNMeshVert* s = vertex(R2(0.6, 0.5));
  QRNMeshVert* t = vertex(R2(0.7, 0.5));
  QRNMeshLoop* loop =
      mesh().loadPolygonalLoop(patch, {inner, s, t, vertex(R2(0.7, -0.5)), vertex(R2(0.5, -0.5)), inner}, true, false);
  while (loop->current->start != inner)
    loop->current = loop->current->next;
  mesh().updateBoundingRectangle();
  QRNMeshEdge* first = loop->current;
  EXPECT_EQ(QRNPaverAccess::stepTri(mesh()), 1);
  EXPECT_EQ(first->skip, 0.0);
  // The element went on the next edge (s -> t), though it is short as well.
  ASSERT_GE(mesh().getNumElements(), 1);
  const QRNMeshElem* made = mesh().firstElement;
  EXPECT_EQ(made->verts[0], t);
  EXPECT_EQ(made->verts[1], s);
}

TEST_F(PaverFixture, FuseLoopsWithQuadJoinsTheRings)
{
  plane();
  prepare(0, 1, false);
  QRNMeshLoop* hole = ring({R2(1, 1), R2(1, 2), R2(2, 2), R2(2, 1)}, 10);
  // The hole's ring runs counter-clockwise for the region outside it.
  (void)hole;
  mesh().delLoop(mesh().frontLoop);
  front.clear();
  QRNMeshLoop* inner = ring({R2(1, 1), R2(2, 1), R2(2, 2), R2(1, 2)}, 10);
  QRNMeshLoop* outer = ring({R2(0, 0), R2(0, 3), R2(3, 3), R2(3, 0)}, 10);
  ASSERT_EQ(mesh().frontLoop, outer);
  // Current edge (0,0) -> (0,3); the inner edge (1,2) -> (1,1) faces it.
  while (outer->current->start->surfaceParameters.y != 0 || outer->current->start->surfaceParameters.x != 0)
    outer->current = outer->current->next;
  QRNMeshEdge* f = inner->current;
  while (f->start->surfaceParameters.y != 2 || f->start->surfaceParameters.x != 1)
    f = f->next;
  ASSERT_EQ(QRNPaverAccess::fuseQuad(mesh(), inner, f), 1);
  EXPECT_EQ(mesh().frontLoop, outer);
  EXPECT_EQ(outer->next, nullptr);
  int size = 0;
  const QRNMeshEdge* e = outer->current;
  do {
    EXPECT_EQ(e->end, e->next->start);
    EXPECT_EQ(e->next->previous, e);
    e = e->next;
    ++size;
  } while (e != outer->current && size < 20);
  EXPECT_EQ(size, 8);
  EXPECT_EQ(mesh().numQuadrilaterals, 1);
}

struct Outline
{
  const char* name;
  std::function<void(PaverFixture&, double)> load;
  double area;
  int euler;
};

TEST_F(PaverFixture, PavedPatchesConform)
{
  const Outline outlines[] = {
      {"square", [](PaverFixture& f, double s) { f.ring({R2(0, 0), R2(0, 1), R2(1, 1), R2(1, 0)}, s); }, 1.0, 1},
      {"L",
       [](PaverFixture& f, double s) {
         f.ring({R2(0, 0), R2(0, 1), R2(0.5, 1), R2(0.5, 0.5), R2(1, 0.5), R2(1, 0)}, s);
       },
       0.75, 1},
      {"annulus",
       [](PaverFixture& f, double s) {
         f.ring({R2(0.25, 0.25), R2(0.75, 0.25), R2(0.75, 0.75), R2(0.25, 0.75)}, s);
         f.ring({R2(0, 0), R2(0, 1), R2(1, 1), R2(1, 0)}, s);
       },
       0.75, 0},
      {"neck",
       [](PaverFixture& f, double s) {
         f.ring({R2(0, 0), R2(0, 1), R2(1, 1), R2(1, 0.625), R2(1.25, 0.625), R2(1.25, 1), R2(2.25, 1),
                 R2(2.25, 0), R2(1.25, 0), R2(1.25, 0.375), R2(1, 0.375), R2(1, 0)},
                s);
       },
       2.0625, 1},
      {"constraint",
       [](PaverFixture& f, double s) {
         f.ring({R2(0, 0), R2(0, 1), R2(1, 1), R2(1, 0)}, s);
         f.mesh().addConstraint(f.patch, f.skin.getGlobalMesh(), QRNReal3D(0.55, 0.45, 0));
       },
       1.0, 1},
  };
  for (const Outline& o : outlines) {
    for (int kind : {0, 2}) {
      for (bool quads : {false, true}) {
        SCOPED_TRACE(std::string(o.name) + " kind " + std::to_string(kind) + (quads ? " quads" : " triangles"));
        mesh().clear();
        front.clear();
        plane();
        o.load(*this, 0.125);
        prepare(kind, 0.125, quads);
        const std::vector<QRNMeshVert*> constraints = mesh().constraints;
        const int made = pave();
        EXPECT_GT(made, 0);
        EXPECT_EQ(made, mesh().getNumElements());
        EXPECT_EQ(mesh().frontLoop, nullptr);
        EXPECT_EQ(check(o.area, o.euler), "ok\n");
        for (const QRNMeshVert* c : constraints)
          EXPECT_TRUE(uses(c));
        if (quads) {
          EXPECT_GT(mesh().numQuadrilaterals, 0);
        }
      }
    }
  }
}

TEST_F(PaverFixture, CylinderPatchConforms)
{
  auto* c = new QRNCylinder(&skin, 1.0, 2.0, QRNReal3D(0, 0, 0), QRNMatrix3D());
  ASSERT_TRUE(c->init(true));
  patch->surface = c;
  const double u0 = M_PI / 2;
  for (bool quads : {false, true}) {
    SCOPED_TRACE(quads ? "quads" : "triangles");
    mesh().clear();
    front.clear();
    ring({R2(u0, 0), R2(u0, 1), R2(u0 + 1, 1), R2(u0 + 1, 0)}, 0.125);
    prepare(0, 0.125, quads);
    ASSERT_GT(pave(), 0);
    EXPECT_EQ(check(0.0, 1), "ok\n");
  }
}

}  // namespace

namespace {

// gmsh's frontal mesher ("front2d") on the same outline and target size as a
// sanity reference for the element count; the smallest angles are recorded.
TEST_F(PaverFixture, FrontalMesherOfGmshAsReference)
{
  struct Case
  {
    const char* name;
    std::vector<R2> outline;  // in the front's direction
  };
  const Case cases[] = {
      {"square", {R2(0, 0), R2(0, 1), R2(1, 1), R2(1, 0)}},
      {"L", {R2(0, 0), R2(0, 1), R2(0.5, 1), R2(0.5, 0.5), R2(1, 0.5), R2(1, 0)}},
  };
  const double L = 0.0625;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mesh().clear();
    front.clear();
    plane();
    ring(c.outline, L);
    prepare(0, L, false);
    ASSERT_GT(pave(), 0);
    writeSTL(folder.file("ours.stl"), false);
    std::FILE* geo = std::fopen(folder.file("outline.geo").c_str(), "w");
    const int n = static_cast<int>(c.outline.size());
    for (int k = 0; k < n; ++k)
      std::fprintf(geo, "Point(%d) = {%.17g, %.17g, 0, %.17g};\n", k + 1, c.outline[k].x, c.outline[k].y, L);
    for (int k = 0; k < n; ++k)
      std::fprintf(geo, "Line(%d) = {%d, %d};\n", k + 1, k + 1, (k + 1) % n + 1);
    std::fputs("Curve Loop(1) = {", geo);
    for (int k = 0; k < n; ++k)
      std::fprintf(geo, "%s%d", k ? ", " : "", k + 1);
    std::fputs("};\nPlane Surface(1) = {1};\n", geo);
    std::fclose(geo);
    const TestSupport::ToolResult gmsh = TestSupport::RunTool(
        {GPR_GMSH, "-2", "-algo", "front2d", "-v", "0", folder.file("outline.geo"), "-o", folder.file("gmsh.msh")});
    ASSERT_EQ(gmsh.status, 0) << gmsh.out;
    const TestSupport::ToolResult run =
        TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/frontal_reference.py",
                              folder.file("ours.stl"), folder.file("gmsh.msh")});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), "ok\n") << run.out;
    RecordProperty(std::string("smallest_") + c.name, run.out.substr(run.out.find('\n') + 1));
  }
}

}  // namespace
