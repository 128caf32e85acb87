// Patch meshing entries, loop discretisation and its parameter-plane image,
// the frequency-selective attributes, mesh copies and the patch's cells.

#include "MessageRecorder.h"
#include "TopologyFixture.h"

#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNTract.h>
#include <SkinForge/QRNUSSCell.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNPolygon.h>
#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One patch on a plane surface, with no loops yet. Each test adds the edges, loops or mesh it
// needs, and a fresh fixture for every table row keeps the rows apart.
struct PlanePatch : TopologyFixture
{
  QRNPatch* p;
  PlanePatch()
  {
    p = patch();
    p->surface = new TestPlane(&skin, QRNGeometricalObject::Type(100000010));
  }
  // An edge on a circle of radius r about (cx, cy) through the sweep.
  QRNEdge* arcEdge(double r, double cx, double cy, double sweep)
  {
    // The arc starts on the positive x side of the centre, which is why node a can be placed at
    // (cx + r, cy) without evaluating the curve; the end node is taken from the curve itself.
    auto* arc = new QRNArc(&skin, r, r, 0.0, sweep, QRNReal3D(cx, cy, 0), QRNMatrix3D());
    arc->init(true);
    QRNNode* a = node(cx + r, cy);
    const QRNReal3D end = arc->evaluateAt(1.0);
    // A full turn ends where it began, so node a serves as both ends and the edge is closed. The
    // 1e-12 lets a sweep of 2 pi with rounding in it count as full. A quarter turn gets a second
    // node.
    QRNNode* b = sweep >= 2 * M_PI - 1e-12 ? a : node(end.x, end.y, end.z);
    QRNEdge* e = skin.insEdge(a, b);
    e->curve = arc;
    a->incEdges.pushFront(e);
    // A closed edge enters its node's list once, not once for each end.
    if (b != a)
      b->incEdges.pushFront(e);
    return e;
  }
};

// The largest | |p - c| - r | over the points, by NumPy.
double numpyCircleError(const std::vector<QRNReal2D>& uv, double cx, double cy, double r)
{
  // The points travel as text, and 17 significant digits bring every double back unchanged, so the
  // 1e-12 limit in the caller measures the points and not the printing.
  std::ostringstream in;
  in.precision(17);
  for (const QRNReal2D& q : uv)
    in << q.x << ' ' << q.y << '\n';
  std::ostringstream script;
  script.precision(17);
  // The reshape keeps a single point as one row of two columns; loadtxt alone would give a flat
  // array, and the column indexes would fail.
  script << "import sys, numpy as np\n"
            "a = np.loadtxt(sys.stdin).reshape(-1, 2)\n"
            "print('%.3e' % np.max(np.abs(np.hypot(a[:,0] - "
         << cx << ", a[:,1] - " << cy << ") - " << r << ")))\n";
  return std::stod(TestSupport::RunTool({GPR_PYTHON3, "-c", script.str()}, in.str()).out);
}

}  // namespace

// A point count includes both ends of the tract. The full circle has 120 steps of 3 degrees and so
// 121 points, the quarter 30 steps and 31 points. An arc of 0.01 rad is shorter than one such step
// and still gets 3 points, so its middle is kept. The segment has 5 steps.
TEST(PatchMeshingTest, DiscretisedTractPointCounts)
{
  const struct
  {
    const char* name;
    double sweep;  // 0: a segment
    int points;
  } cases[] = {{"full circle", 2 * M_PI, 121}, {"0.01 rad arc", 0.01, 3}, {"quarter", M_PI / 2, 31}, {"segment", 0, 6}};
  for (const auto& c : cases) {
    PlanePatch f;
    // A sweep of 0 in the table selects a straight edge of length 1 instead of an arc.
    QRNEdge* e = c.sweep > 0 ? f.arcEdge(1.0, 2.0, 2.0, c.sweep) : f.edge(f.node(0, 0), f.node(1, 0));
    QRNLoop* l = f.loop({{e, true}}, f.p);
    std::vector<int> counts;
    std::vector<QRNReal2D> uv;
    ASSERT_TRUE(f.p->discretize(l, counts, uv)) << c.name;
    EXPECT_EQ(counts, std::vector<int>{c.points}) << c.name;
    EXPECT_EQ(uv.size(), static_cast<std::size_t>(c.points)) << c.name;
    // The circle is checked with the centre and radius it has in space, which works because the
    // plane's parameters here are x and y.
    if (c.sweep > 0)
      EXPECT_LT(numpyCircleError(uv, 2.0, 2.0, 1.0), 1e-12) << c.name;
  }
}

// Each tract writes its own run of 6 points, so tract k fills uv[6k] to uv[6k + 5] and a corner
// appears twice, as the end of one run and the start of the next. The second run goes from b (1,
// 0) to c (0, 1) although its edge is stored from c to b: uv[6] is b, uv[7] one fifth of the way
// with x = 0.8, and uv[11] is c.
TEST(PatchMeshingTest, ReversedTractRunsFromTheCurvesEnd)
{
  PlanePatch f;
  QRNNode* a = f.node(0, 0);
  QRNNode* b = f.node(1, 0);
  QRNNode* c = f.node(0, 1);
  QRNEdge* ab = f.edge(a, b);
  QRNEdge* cb = f.edge(c, b);  // used backwards: b to c
  QRNEdge* ca = f.edge(c, a);
  QRNLoop* l = f.loop({{ab, true}, {cb, false}, {ca, true}}, f.p);
  std::vector<int> counts;
  std::vector<QRNReal2D> uv;
  ASSERT_TRUE(f.p->discretize(l, counts, uv));
  EXPECT_EQ(counts, (std::vector<int>{6, 6, 6}));
  ASSERT_EQ(uv.size(), 18u);
  EXPECT_NEAR(uv[6].x, 1.0, 1e-12);
  EXPECT_NEAR(uv[11].y, 1.0, 1e-12);
  EXPECT_NEAR(uv[7].x, 0.8, 1e-12);

  // An edge without a curve: false, the image untouched.
  QRNLine* held = ca->curve;
  ca->curve = nullptr;
  // A marker point: clearing the vector or appending to it would change its size from 1.
  std::vector<QRNReal2D> kept = {QRNReal2D(7, 7)};
  EXPECT_FALSE(f.p->discretize(l, counts, kept));
  EXPECT_EQ(kept.size(), 1u);
  ca->curve = held;
}

// A canonical request on a lone cone patch: its object is incomplete (5).
TEST(PatchMeshingTest, MeshRequestChecks)
{
  // The rows show which check answers. Type names must match exactly, so lower case "mom" and "MoM
  // " with a trailing blank both give -2. A first number of 0 and one of 1e-6 are told apart: -4
  // and -5 with algorithm 0. With algorithm 1 a zero in either number gives -6, while 1e-6 beside
  // a valid 1 gives -7. Zeros are no obstacle to algorithm 2, whose row gets past these checks.
  const struct
  {
    const char* type;
    int algorithm;
    double a, b;
    int result;
  } cases[] = {
      {"mom", 0, 1, 0, -2}, {"MoM ", 0, 1, 0, -2}, {"GTD", 0, 0.0, 0, -4}, {"GTD", 0, 1e-6, 0, -5},
      {"SBR", 1, 1, 0, -6}, {"IR", 1, 0, 1, -6},   {"PO", 1, 1e-6, 1, -7}, {"MoM_SMW", 3, 1, 1, -8},
      {"GTD", 0, 0.5, 0, 0}, {"MoM", 2, 0, 0, 5},
  };
  for (const auto& c : cases) {
    PlanePatch f;
    // The recorder has to exist before the call to catch its messages, and a new one for each row
    // starts empty. Of these results only -2 comes with a message; for the others the caller has
    // nothing but the returned code.
    SkinMessages::Recorder capture;
    EXPECT_EQ(f.p->computeMesh(c.type, c.algorithm, c.a, c.b), c.result) << c.type << " " << c.algorithm;
    if (c.result == -2)
      EXPECT_EQ(capture.texts(), std::vector<std::string>{"2:Please, select a valid mesh type."});
    else
      EXPECT_TRUE(capture.texts().empty()) << c.type;
  }
}

TEST(PatchMeshingTest, MeshCopiedFromACongruentPatch)
{
  PlanePatch f;
  QRNPatch* q = f.patch();
  q->surface = new TestPlane(&f.skin, QRNGeometricalObject::Type(100000010));
  // Both surfaces are the same plane: the copy is the identity translation.
  QRNMeshVert* a = f.p->mesh->insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* b = f.p->mesh->insVert(QRNReal3D(1, 0, 0), false);
  QRNMeshVert* c = f.p->mesh->insVert(QRNReal3D(1, 1, 0), false);
  QRNMeshVert* d = f.p->mesh->insVert(QRNReal3D(0, 1, 0), false);
  f.p->mesh->insTri(a, b, c);
  f.p->mesh->insQuad(a, b, c, d);
  QRNComputation computation;
  // The result counts copied elements, here one triangle and one quadrilateral. The two use 3 + 4
  // corners but share three of them, and the copy keeps that sharing, hence 4 vertices and not 7.
  EXPECT_EQ(q->getMeshFromPatch(f.p, f.p->mesh->settings, computation), 2);
  EXPECT_EQ(q->mesh->numTriangles, 1);
  EXPECT_EQ(q->mesh->numQuadrilaterals, 1);
  EXPECT_EQ(q->mesh->numVertices, 4);

  // A vertex off this surface: refused, and nothing left behind.
  f.p->mesh->insVert(QRNReal3D(0.5, 0.5, 0.5), false);
  // A single vertex off the surface is enough to refuse the copy, even though no element uses it.
  // The mesh that q received from the first call is gone as well, so a refusal leaves the target
  // empty, not as it was before.
  EXPECT_EQ(q->getMeshFromPatch(f.p, f.p->mesh->settings, computation), 0);
  EXPECT_EQ(q->mesh->getNumElements(), 0);
  EXPECT_EQ(q->mesh->numVertices, 0);
}

TEST(PatchMeshingTest, FssAttributesRoundTrip)
{
  PlanePatch f;
  auto* fss = new QRNFSS(&f.skin);
  fss->surface = f.p->surface;
  fss->method = FSS_NORMAL;
  fss->cellWidth = 0.1;
  // Thirds, sevenths, 2.5e-7 and 1e300 would not survive being written with six digits or without
  // an exponent, so the exact comparisons below would show any loss of precision.
  fss->cellHeight = 1.0 / 3.0;
  fss->orientation = QRNReal3D(0, 0.6, 0.8);
  fss->parameterPositions = {QRNReal2D(0.1, 1.0 / 7.0), QRNReal2D(2.5e-7, -3)};
  fss->positions = {QRNReal3D(0.1, 1.0 / 7.0, 0), QRNReal3D(2.5e-7, -3, 1e300)};
  f.p->fss = fss;
  // The values go into the attribute set of the surface, not of the patch, so a patch without a
  // surface would have nowhere to keep them.
  f.p->writeFSSattributes();
  AttributeImpl& a = f.p->surface->attributeSet();
  char size[16] = {};
  EXPECT_TRUE(a.getAttribute("FSS_SIZE", size, sizeof size));
  EXPECT_STREQ(size, "2");
  char method[16] = {};
  EXPECT_TRUE(a.getAttribute("FSS_METHOD", method, sizeof method));
  EXPECT_STREQ(method, "NORMAL");

  // Through the attribute set's text form, as a skin file keeps it.
  {
    // The file is rewound between writing and reading, since both use the same position. Assigning
    // the set that was read back to the surface's own set makes sure that the load below sees only
    // what came through the text.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    writeAttributes(file, a);
    std::rewind(file);
    AttributeImpl read;
    readAttributes(file, read);
    std::fclose(file);
    a = read;
  }
  f.p->loadFSSattributes();
  ASSERT_NE(f.p->fss, nullptr);
  const QRNFSS* back = f.p->fss;
  EXPECT_EQ(back->method, FSS_NORMAL);
  EXPECT_EQ(back->cellHeight, 1.0 / 3.0);  // exactly: written at round-trip precision
  EXPECT_EQ(back->orientation.y, 0.6);
  ASSERT_EQ(back->parameterPositions.size(), 2u);
  EXPECT_EQ(back->parameterPositions.front().y, 1.0 / 7.0);
  EXPECT_EQ(back->positions.back().z, 1e300);
  // Loading uses the attributes up: once the values are back in the object, the keys are removed
  // and the surface does not hold them twice.
  for (const char* key : {"FSS", "FSS_SIZE", "FSS_DIM_X", "FSS_DIM_Y", "FSS_METHOD", "FSS_ORIENTATION"})
    EXPECT_FALSE(a.hasAttribute(key)) << key;
}

TEST(PatchMeshingTest, FssAttributesFromUntrustedText)
{
  // FSS_SIZE is only an upper limit on the pairs read. A count of 1000000000 over four groups of
  // numbers yields 2 pairs, and -4 yields none. A pair whose second half breaks off, as in "(8,",
  // is dropped whole. Having no positions is not the same as being empty: the row with count 0
  // reports isEmpty, the one with -4 does not. An unknown method name is kept as -1.
  const struct
  {
    const char* name;
    const char* size;
    const char* points;
    const char* method;
    std::size_t read;
    bool empty;
    int expectedMethod;
  } cases[] = {
      {"empty", "0", "EMPTY", "VERSOR", 0, true, FSS_VERSOR},
      {"count beyond the text", "1000000000", "(1,2)(3,4,5)(6,7)(8,9,10)", "NORMAL", 2, false, FSS_NORMAL},
      {"negative count", "-4", "(1,2)(3,4,5)", "OTHER", 0, false, -1},
      {"truncated pair", "2", "(1,2)(3,4,5)(6,7)(8,", "", 1, false, -1},
      {"older six digits", "1", "(0.333333,1e-05)(1,2,3)", "VERSOR", 1, false, FSS_VERSOR},
  };
  for (const auto& c : cases) {
    PlanePatch f;
    AttributeImpl& a = f.p->surface->attributeSet();
    a.setAttribute("FSS_SIZE", c.size);
    a.setAttribute("FSS", c.points);
    a.setAttribute("FSS_DIM_X", "0.5");
    a.setAttribute("FSS_DIM_Y", "0.25");
    if (*c.method)
      a.setAttribute("FSS_METHOD", c.method);
    a.setAttribute("FSS_ORIENTATION", "(1,0,0)");
    f.p->loadFSSattributes();
    ASSERT_NE(f.p->fss, nullptr) << c.name;
    // Both lists must come out equally long, since entry i of one belongs to entry i of the other.
    EXPECT_EQ(f.p->fss->parameterPositions.size(), c.read) << c.name;
    EXPECT_EQ(f.p->fss->positions.size(), c.read) << c.name;
    EXPECT_EQ(f.p->fss->isEmpty(), c.empty) << c.name;
    EXPECT_EQ(f.p->fss->method, c.expectedMethod) << c.name;
    EXPECT_EQ(f.p->fss->cellWidth, 0.5) << c.name;
    EXPECT_EQ(f.p->fss->orientation.x, 1.0) << c.name;
  }
}

TEST(PatchMeshingTest, CellsOfALargePatchAndItsNeighbours)
{
  PlanePatch f;
  f.skin.initUSSStepAndUSSN(0, 2);  // 40 cells of size 1 per axis
  // Triangles far larger than the cells: more than 7 halvings.
  f.p->getCellesOfTriangles({QRNReal3D(0, 0, 0), QRNReal3D(2000, 0, 0), QRNReal3D(0, 2000, 0)});
  // Cells are stored as a flat list of three indexes each, so the whole grid gives 3 * 64000 =
  // 192000 numbers.
  EXPECT_EQ(f.p->celles.size(), 3u * 40 * 40 * 40);
  // A small patch next to it.
  QRNPatch* q = f.patch();
  q->surface = new TestPlane(&f.skin, QRNGeometricalObject::Type(100000010));
  q->getCellesOfTriangles({QRNReal3D(0.1, 0.1, 0.5), QRNReal3D(0.6, 0.1, 0.5), QRNReal3D(0.1, 0.6, 0.5)});
  // The triangle stays between 0.1 and 0.6 in x and y at z = 0.5, so it touches one cell: three
  // numbers.
  EXPECT_EQ(q->celles.size(), 3u);
  // Computing the cells only fills the patch's own list. The search finds a neighbour through the
  // grid, so both patches have to be entered there first.
  f.p->insertIntoCelles(false);
  q->insertIntoCelles(false);
  std::vector<QRNPatch*> near;
  // The searching patch is left out of its own result. The same vector is passed to each call
  // without being cleared here, and still holds just the latest answer.
  EXPECT_TRUE(q->getPatchesOfCell(near, false));
  EXPECT_EQ(near, std::vector<QRNPatch*>{f.p});
  EXPECT_TRUE(f.p->getPatchesOfCell(near, false));
  EXPECT_EQ(near, std::vector<QRNPatch*>{q});
  f.p->deleteFromCelles();
  q->getPatchesOfCell(near, false);
  EXPECT_TRUE(near.empty());
  // Every cell is free again after the search.
  for (const QRNUSSCell& cell : f.skin.getBucketGrid().cells)
    ASSERT_TRUE(cell.free);
}

TEST(PatchMeshingTest, CellsFromTheTessellatedSurface)
{
  PlanePatch f;
  f.skin.initUSSStepAndUSSN(0, 2);
  // The unit square plane: its tessellation lies in cell (0, 0, 0) and its
  // neighbours, never beyond them.
  f.p->getCelles();
  ASSERT_FALSE(f.p->celles.empty());
  // The loop looks at every index of the flat list, whichever axis it belongs to. With 40 cells
  // per axis the indexes run from 0 to 39, and 38 and 39 are accepted as neighbours of 0 round the
  // end of the axis.
  for (std::size_t n = 0; n < f.p->celles.size(); ++n) {
    const int v = f.p->celles[n];
    EXPECT_TRUE(v == 0 || v == 1 || v == 39 || v == 38) << v;
  }
}

TEST(PatchMeshingTest, SplitIntoSmallTriangles)
{
  const QRNReal3D a(0, 0, 0), b(8, 0, 0), c(0, 8, 0);
  // Three points make one triangle. With a limit of 100 the triangle is returned unsplit; each
  // halving replaces a triangle by four, so three halvings give 4 * 4 * 4 = 64.
  EXPECT_EQ(QRNPatch::buildCellPoints(a, b, c, 100).size(), 3u);
  // The corner triangle (sides 4, 4, 5.66) needs three halvings below 1.
  EXPECT_EQ(QRNPatch::buildCellPoints(a, b, c, 1.0).size(), 3u * 64);
  // A limit of 0.01 would take more than seven halvings, as 8 / 128 is still 0.0625. The answer is
  // then an empty list, which callers must tell apart from a split.
  EXPECT_TRUE(QRNPatch::buildCellPoints(a, b, c, 0.01).empty());
  // The small triangles cover the area exactly.
  const std::vector<QRNReal3D> small = QRNPatch::buildCellPoints(a, b, c, 1.0);
  // Half the length of the cross product is the area of one small triangle; together they must
  // give 8 * 8 / 2 = 32.
  double area = 0.0;
  for (std::size_t i = 0; i + 2 < small.size(); i += 3)
    area += 0.5 * (small[i + 1] - small[i]).cross(small[i + 2] - small[i]).norm();
  EXPECT_NEAR(area, 32.0, 1e-9);
}

TEST(PatchMeshingTest, HtmlDescription)
{
  PlanePatch f;
  f.p->group = 3;
  {
    std::ostringstream out;
    f.p->getHTMLInfo(out);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(out.str().rfind("<h2>Patch</h2>Group: 3<br />", 0), 0u);
    EXPECT_EQ(out.str().find("<h3>Mesh</h3>"), std::string::npos);
  }
  QRNMeshVert* a = f.p->mesh->insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* b = f.p->mesh->insVert(QRNReal3D(1, 0, 0), false);
  QRNMeshVert* c = f.p->mesh->insVert(QRNReal3D(1, 1, 0), false);
  f.p->mesh->insTri(a, b, c);
  f.p->mesh->settings.paver(0.25).quads('G');
  std::ostringstream out;
  f.p->getHTMLInfo(out);
  const std::string tail = "<h3>Mesh</h3><b>N. of triangles: </b>1<br /><b>Algorithm: </b>Paver (triangles and "
                           "quadrilaterals)<br /><b>Edge length: </b>0.25<br />";
  // Without this check an output shorter than the tail would make the unsigned subtraction below
  // wrap round.
  ASSERT_GE(out.str().size(), tail.size());
  EXPECT_EQ(out.str().substr(out.str().size() - tail.size()), tail);
}

TEST(PatchMeshingTest, BoundaryListsEachEdgeAndNodeOnce)
{
  PlanePatch f;
  QRNNode* a = f.node(0, 0);
  QRNNode* b = f.node(1, 0);
  QRNNode* c = f.node(0, 1);
  QRNEdge* ab = f.edge(a, b);
  QRNEdge* bc = f.edge(b, c);
  QRNEdge* ca = f.edge(c, a);
  f.loop({{ab, true}, {bc, true}, {ca, true}}, f.p);
  // A second loop sharing bc, and a closed edge with its single node.
  QRNNode* m = f.node(0.5, 0.5);
  QRNEdge* round = f.skin.insEdge(m, m);
  f.loop({{bc, false}, {round, true}}, f.p, false);
  // Edges come in the order in which the loops first reach them, so bc, met again backwards in the
  // second loop, adds nothing.
  EXPECT_EQ(f.p->getBoundary(), (std::vector<QRNEdge*>{ab, bc, ca, round}));
  EXPECT_EQ(f.p->getBoundaryNodes(), (std::vector<QRNNode*>{a, b, c, m}));
}

TEST(PatchMeshingTest, EdgePointsKeptOnlyOnTheTrimmedSurface)
{
  TopologyFixture f;
  QRNPatch* p = f.patch();
  p->surface = new QRNPolygon(&f.skin, std::vector<QRNReal3D>{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  // The outline must be initialised before it can decide which points of the plane belong to the
  // face.
  ASSERT_TRUE(p->surface->init(true));
  QRNComputation computation;
  const struct
  {
    QRNReal3D from, to;
    int count;
  } cases[] = {
      {{1, 1, -1}, {1, 1, 1}, 1},  // through the face
      {{3, 1, -1}, {3, 1, 1}, 0},  // through the plane outside the outline
      {{3, 0, 0}, {5, 0, 0}, 0},   // in the plane, beyond the outline
  };
  for (const auto& c : cases) {
    QRNEdge* e = f.edge(f.node(c.from.x, c.from.y, c.from.z), f.node(c.to.x, c.to.y, c.to.z));
    // A pointer that is deliberately neither null nor usable: with no points the call must
    // overwrite it with null, which a null start value could not show.
    QRNReal3D* points = reinterpret_cast<QRNReal3D*>(1);
    EXPECT_EQ(p->intersects(e, f.skin.tolerance, points, computation), c.count);
    if (c.count == 0) {
      EXPECT_EQ(points, nullptr);
    } else {
      ASSERT_NE(points, nullptr);
      EXPECT_NEAR(points[0].z, 0.0, 1e-12);
      // The points come as an array that belongs to the caller, to be released with delete[]. It
      // exists only when the count is above 0.
      delete[] points;
    }
  }
}
