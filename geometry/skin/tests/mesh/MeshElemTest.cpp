// Mesh elements: measures (beside NumPy on random elements), containment,
// adjacency and its undoing, element sides, FSS attributes, HTML and the
// Nastran cards read back by meshio and gmsh.

#include "MemoryFile.h"
#include <GeometryTestSupport/MessageRecorder.h>

#include <Basics/QRNComputation.h>
#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshElemEdge.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNUSSCell.h>
#include <SkinForge/QRNUSSGrid.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/TextHelpers.h>
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A skin with group 3's surface mesh to put elements into.
struct Faces
{
  // The three members are initialised in the order they are declared, and each uses the one before
  // it: the group comes from the skin, the mesh from the group. Reordering them would read a
  // member before it is set.
  QRNSkin skin;
  QRNGroup* group = skin.insGroup(3);
  QRNMesh2D& mesh = *group->getSurfaceMesh();

  // Three points make a triangle; any other count takes the quadrilateral branch, which reads
  // v[3], so callers must pass three or four points. The points' order becomes the element's
  // vertex order, which fixes its side numbers and the direction of its normal.
  QRNMeshElem* element(const std::vector<QRNReal3D>& points)
  {
    std::vector<QRNMeshVert*> v;
    for (const QRNReal3D& p : points)
      v.push_back(mesh.insVert(p, false, false));
    return v.size() == 3 ? mesh.insTri(v[0], v[1], v[2]) : mesh.insQuad(v[0], v[1], v[2], v[3]);
  }
  // The corners (0, 0), (1, 0), (0, 1), (1, 1) of the unit square.
  std::array<QRNMeshVert*, 4> square()
  {
    // The corners come back row by row, not around the square: a = (0, 0), b = (1, 0), c = (0, 1),
    // d = (1, 1). Side b-c is therefore the diagonal, which the adjacency tests share between two
    // triangles.
    return {mesh.insVert(QRNReal3D(0, 0, 0), false), mesh.insVert(QRNReal3D(1, 0, 0), false),
            mesh.insVert(QRNReal3D(0, 1, 0), false), mesh.insVert(QRNReal3D(1, 1, 0), false)};
  }
};

TEST(MeshElemTest, MeasuresOfKnownElements)
{
  struct Row
  {
    const char* name;
    std::vector<QRNReal3D> points;
    // A negative area or quality means that the row does not check it. The two angles are checked
    // together with the quality.
    double area, quality, minAngle, maxAngle;
    bool planar;
    int detail;  // for a non-planar quadrilateral without patch
    bool degenerate;  // at tol 0.01
  };
  // Triangle quality is 16 * area^2 / (perimeter * product of the sides), which does not depend on
  // scale. Here area^2 = 0.25, the perimeter is 2 + sqrt(2) and the product 1 * 1 * sqrt(2), which
  // gives about 0.828427. An equilateral triangle reaches 1.
  const double rightQuality = 16 * 0.25 / ((2 + std::sqrt(2.0)) * std::sqrt(2.0));
  const Row rows[] = {
      {"unit right triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 0.5, rightQuality, 45, 90, true, -9, false},
      {"unit square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1.0, 1.0, 90, 90, true, -9, false},
      // The third vertex lies 0.005 from the opposite side.
      {"sliver", {{0, 0, 0}, {1, 0, 0}, {0.5, 0.005, 0}}, 0.0025, -1, -1, -1, true, -9, true},
      {"short side", {{0, 0, 0}, {0.005, 0, 0}, {0, 1, 0}}, 0.0025, -1, -1, -1, true, -9, true},
      // V0, V1, V2 on a line: the straight corner is V1.
      {"three collinear vertices", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 1.0, -1, -1, -1, false, 1, false},
      // V2 lifted: the corner normal at V0, across from it, strays most.
      {"a corner lifted", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5}, {0, 1, 0}}, -1, -1, -1, -1, false, 0, false},
  };
  // A fresh mesh for each row keeps the elements of earlier rows from sharing sides or vertices
  // with this one.
  for (const Row& row : rows) {
    Faces f;
    QRNMeshElem* e = f.element(row.points);
    double minSide, maxSide, perimeter, quality, area, minAngle, maxAngle;
    e->getQualityPameters(minSide, maxSide, perimeter, quality, area, minAngle, maxAngle);
    if (row.area >= 0) {
      // The area is reached by two paths, getArea and the output of getQualityPameters, and both
      // must agree with the table.
      EXPECT_NEAR(e->getArea(), row.area, 1e-12) << row.name;
      EXPECT_NEAR(area, row.area, 1e-12) << row.name;
    }
    if (row.quality >= 0) {
      EXPECT_NEAR(quality, row.quality, 1e-12) << row.name;
      EXPECT_NEAR(minAngle, row.minAngle, 1e-9) << row.name;
      EXPECT_NEAR(maxAngle, row.maxAngle, 1e-9) << row.name;
    }
    // The value -9 is a marker that no corner index can equal. Planar rows expect it back
    // unchanged, so isPlanar must leave its argument alone when it answers true. For a non-planar
    // quadrilateral it holds the index of the offending corner, such as 1 for the collinear row.
    int detail = -9;
    EXPECT_EQ(e->isPlanar(detail), row.planar) << row.name;
    EXPECT_EQ(detail, row.detail) << row.name;
    EXPECT_EQ(e->isDegenerate(0.01), row.degenerate) << row.name;
  }
  EXPECT_NEAR(QRNMeshElem::getTriangleQuality({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), rightQuality, 1e-12);
  // An apex at height sqrt(0.75) over the middle of a unit side makes an equilateral triangle, the
  // best case, with quality 1.
  EXPECT_NEAR(QRNMeshElem::getTriangleQuality({0, 0, 0}, {1, 0, 0}, {0.5, std::sqrt(0.75), 0}), 1.0, 1e-12);
  // Two equal vertices make the product of the sides zero, so the plain formula would divide zero
  // by zero. The exact comparison also rejects NaN, as NaN equals nothing.
  EXPECT_EQ(QRNMeshElem::getTriangleQuality({0, 0, 0}, {0, 0, 0}, {0, 1, 0}), 0.0);
  // Angles ascending; the normal follows the vertex order.
  Faces f;
  QRNMeshElem* right = f.element({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // The sorted angles are 45, 45 and 90, so the first and last entries are the smallest and the
  // largest.
  const std::vector<double> angles = right->getAngles();
  ASSERT_EQ(angles.size(), 3u);
  EXPECT_NEAR(angles[0], 45, 1e-9);
  EXPECT_NEAR(angles[2], 90, 1e-9);
  EXPECT_EQ(right->getNormal(), QRNReal3D(0, 0, 1));
  // A zero-length triangle has no normal and zero quality.
  QRNMeshElem* flat = f.element({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  EXPECT_EQ(flat->getNormal(), QRNReal3D());
  double minSide, maxSide, perimeter, quality, area, minAngle, maxAngle;
  flat->getQualityPameters(minSide, maxSide, perimeter, quality, area, minAngle, maxAngle);
  EXPECT_EQ(quality, 0.0);
  EXPECT_EQ(maxAngle, 180.0);
  // Neither a triangle nor a quadrilateral: -1 everywhere.
  QRNMeshElem odd(&f.skin);
  // The element stands outside the mesh and has its vertex count set by hand, since the mesh is
  // used here to build just triangles and quadrilaterals.
  odd.numVerts = 5;
  odd.getQualityPameters(minSide, maxSide, perimeter, quality, area, minAngle, maxAngle);
  EXPECT_EQ(std::vector<double>({minSide, maxSide, perimeter, quality, area, minAngle, maxAngle}),
            std::vector<double>(7, -1.0));
}

// The result of contains tells where the point lies: 20 + i at vertex i, 10 + i on side i, 1
// inside and 0 outside. Side i runs from vertex i to the next one, so (0.5, 0.5) on the triangle
// is on side 1 and gives 11, while (2, 0.5) on the quadrilateral lies between its vertices 3 and 0
// and gives 13.
TEST(MeshElemTest, ContainmentCodesAndHeightChecks)
{
  Faces f;
  QRNMeshElem* tri = f.element({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  QRNMeshElem* quad = f.element({{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}});
  struct Row
  {
    QRNMeshElem* e;
    QRNReal3D p;
    int code;
  };
  // The tolerance also applies across the plane: a point 5e-7 above vertex 2 still counts as that
  // vertex, while one 1e-3 above the middle is outside. The points (2.9, 0.9) and (2.5, 0.5) lie
  // on a diagonal of the quadrilateral, which must not be reported as a side.
  const double tol = 1e-6;
  const Row rows[] = {
      {tri, {0, 0, 0}, 20},           {tri, {0, 1, 5e-7}, 22},       {tri, {0.5, 0, 0}, 10},
      {tri, {0.5, 0.5, 0}, 11},       {tri, {0, 0.5, 0}, 12},        {tri, {1.0 / 3, 1.0 / 3, 0}, 1},
      {tri, {1.0 / 3, 1.0 / 3, 1e-3}, 0}, {tri, {2, 2, 0}, 0},       {quad, {3, 1, 0}, 22},
      {quad, {2, 0.5, 0}, 13},        {quad, {2.9, 0.9, 0}, 1},      {quad, {2.5, 0.5, 0}, 1},
  };
  for (const Row& row : rows)
    EXPECT_EQ(row.e->contains(row.p, tol), row.code) << row.p.x << " " << row.p.y << " " << row.p.z;

  // In these rows -1 means that some vertex is on the wrong side by the tolerance or more; a
  // positive result counts the vertices closer than 0.1 to the height 0. For z = 0.05, -1, -2 all
  // vertices are below 0.1 and one is that close, so lower is 1. For 0.1, 0, 0 the two zeros give
  // upper 2.
  struct Height
  {
    std::vector<double> z;
    int lower, upper;
  };
  const Height heights[] = {
      {{0.05, -1, -2}, 1, -1},
      {{0.2, -1, -2}, -1, -1},
      {{0.05, 0.2, 3}, -1, 1},
      {{0.1, 0, 0}, -1, 2},  // 0.1 is neither below 0 + 0.1 nor counted under it
  };
  for (const Height& h : heights) {
    Faces g;
    QRNMeshElem* e = g.element({{0, 0, h.z[0]}, {1, 0, h.z[1]}, {0, 1, h.z[2]}});
    EXPECT_EQ(e->checkIfLowerThan(0, 0.1), h.lower) << h.z[0] << " " << h.z[1] << " " << h.z[2];
    EXPECT_EQ(e->checkIfUpperThan(0, 0.1), h.upper) << h.z[0] << " " << h.z[1] << " " << h.z[2];
  }
}

TEST(MeshElemTest, OverlapsAndEquality)
{
  Faces f;
  QRNMeshElem* a = f.element({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // The same three points starting from another vertex: equality must not depend on which vertex
  // comes first.
  QRNMeshElem* same = f.element({{0, 1, 0}, {0, 0, 0}, {1, 0, 0}});
  QRNMeshElem* apart = f.element({{5, 0, 0}, {6, 0, 0}, {5, 1, 0}});
  EXPECT_TRUE(a->equals(same, 1e-6));
  EXPECT_FALSE(a->equals(apart, 1e-6));
  // overlaps fills one list of points for each element. The pair that lies apart is tried first,
  // so the lists checked at the end belong to the pair that coincides.
  std::vector<QRNReal3D> onThis, onOther;
  EXPECT_EQ(a->overlaps(apart, 1e-6, onThis, onOther), 0);
  EXPECT_GT(a->overlaps(same, 1e-6, onThis, onOther), 0);
  EXPECT_FALSE(onThis.empty());
  EXPECT_FALSE(onOther.empty());
}

// One 10^3-element sample of random triangles and quadrilaterals; the
// measures recomputed by NumPy from the vertex arrays alone.
TEST(MeshElemTest, MeasuresAgreeWithNumPy)
{
  TestSupport::TempFolder folder{"skinforge-measures"};
  // The fixed seed makes the sample repeat from run to run with the same library. The coordinates
  // themselves may differ between standard libraries, which does no harm because the points are
  // written out with the results.
  std::mt19937 random(120);
  std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
  std::ostringstream out;
  // Seventeen significant digits let a double survive the trip through text unchanged. With fewer,
  // the rounding of the file would show up against limits as tight as 1e-12.
  out.precision(17);
  Faces f;
  for (int k = 0; k < 1000; ++k) {
    // Odd k gives a quadrilateral and even k a triangle, 500 of each. Four random points are in
    // general not in one plane, so the quadrilaterals also cover warped shapes.
    const int n = k % 2 ? 4 : 3;
    std::vector<QRNReal3D> points;
    for (int i = 0; i < n; ++i)
      points.emplace_back(coordinate(random), coordinate(random), coordinate(random));
    QRNMeshElem* e = f.element(points);
    double minSide, maxSide, perimeter, quality, area, minAngle, maxAngle;
    e->getQualityPameters(minSide, maxSide, perimeter, quality, area, minAngle, maxAngle);
    // One line for each element: vertex count, vertices, area, normal, angles, triangle quality,
    // quality. The script reads the fields by position, so a change to this order must be made
    // there too.
    out << n;
    for (const QRNReal3D& p : points)
      out << ' ' << p.x << ' ' << p.y << ' ' << p.z;
    const QRNReal3D normal = e->getNormal();
    out << ' ' << e->getArea() << ' ' << normal.x << ' ' << normal.y << ' ' << normal.z;
    for (double a : e->getAngles())
      out << ' ' << a;
    // Quadrilaterals have no triangle quality; the 0.0 holds its place so that the last fields
    // stay in the same order.
    out << ' ' << (n == 3 ? QRNMeshElem::getTriangleQuality(points[0], points[1], points[2]) : 0.0) << ' '
        << quality << '\n';
  }
  folder.write("elements.txt", out.str());
  const TestSupport::ToolResult result = TestSupport::RunTool(
      {GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/element_measures.py", folder.file("elements.txt")});
  ASSERT_EQ(result.status, 0) << result.out;
  // The script prints five numbers, the largest deviation for each measure, in the order of the
  // names below. Each must stay under the limit at the same index.
  std::istringstream worst(result.out);
  const char* names[] = {"area", "normal", "angle", "triangle quality", "quality"};
  const double limits[] = {1e-10, 1e-12, 1e-9, 1e-12, 1e-12};
  for (int i = 0; i < 5; ++i) {
    double d = 1;
    ASSERT_TRUE(worst >> d) << result.out;
    EXPECT_LT(d, limits[i]) << names[i];
  }
}

TEST(MeshElemTest, AdjacencyListsAndTheAbortedFlag)
{
  Faces f;
  QRNMeshElem* e = f.element({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // These elements belong to no mesh and are owned here, so the test controls exactly which
  // records the side holds.
  std::vector<std::unique_ptr<QRNMeshElem>> others;
  for (int k = 0; k < 22; ++k)
    others.push_back(std::make_unique<QRNMeshElem>(&f.skin));
  // The null must leave no record and the repeated element no second one; the check that the first
  // record has no successor covers both.
  e->insAdjElem(0, nullptr);
  e->insAdjElem(0, others[0].get());
  e->insAdjElem(0, others[0].get());
  ASSERT_NE(e->adjacent[0], nullptr);
  EXPECT_EQ(e->adjacent[0]->next, nullptr);
  // Others of no mesh: side 0 still counts as a boundary of this mesh.
  EXPECT_TRUE(e->isBoundaryEdge(3));
  for (int k = 1; k < 21; ++k)
    e->insAdjElem(0, others[k].get());
  EXPECT_FALSE(f.mesh.aborted);  // 21 held
  // The insertion that meets a list of 21 sets the flag on the mesh. The element is still linked,
  // as the count below shows: 22 held, less the two removed, leaves 20.
  e->insAdjElem(0, others[21].get());
  EXPECT_TRUE(f.mesh.aborted);
  // The two forms of removal: by element alone, and by side and element.
  e->elimAdjElem(others[21].get());
  e->elimAdjElem(0, others[3].get());
  int held = 0;
  for (const QRNMeshAdjElem* r = e->adjacent[0]; r; r = r->next)
    ++held;
  EXPECT_EQ(held, 20);
  // The records name elements owned by the local vector, which is destroyed before the fixture.
  // The list is given up here, while those elements still exist.
  QRNMeshVert::delIncElem(e->adjacent[0]);
}

TEST(MeshElemTest, ReconstructedSidesBothWaysAndElementSides)
{
  Faces f;
  auto [a, b, c, d] = f.square();
  QRNMeshVert* g = f.mesh.insVert(QRNReal3D(-1, 0, 0), false);
  // Sides of t1 are a-b (0), b-c (1) and c-a (2); those of t2 are b-d (0), d-c (1) and c-b (2).
  // Neighbours with the same orientation run along their shared side in opposite directions.
  QRNMeshElem* t1 = f.mesh.insTri(a, b, c);
  QRNMeshElem* t2 = f.mesh.insTri(b, d, c);  // side b-c the other way round
  QRNMeshElem* t3 = f.mesh.insTri(a, c, g);  // side a-c, against t1's c-a
  // Called on t1 alone, yet the records of t2 and t3 are checked as well: a link between two
  // elements has to be present on both.
  t1->reconstructAdjacencyRelations();
  ASSERT_NE(t1->adjacent[1], nullptr);
  EXPECT_EQ(t1->adjacent[1]->elem, t2);
  ASSERT_NE(t2->adjacent[2], nullptr);
  EXPECT_EQ(t2->adjacent[2]->elem, t1);
  ASSERT_NE(t1->adjacent[2], nullptr);
  EXPECT_EQ(t1->adjacent[2]->elem, t3);
  EXPECT_EQ(t3->adjacent[0]->elem, t1);
  EXPECT_TRUE(t1->isBoundaryEdge(0));
  EXPECT_FALSE(t1->isBoundaryEdge(4));  // side 1
  bool failed = false;
  EXPECT_FALSE(t1->isIsolated(false, &failed));

  struct Row
  {
    QRNMeshVert *from, *to;
    bool oriented;
    QRNMeshElem* element;
    int side;
  };
  // With the oriented flag, the direction picks the element: b to c is t1's side 1, c to b is t2's
  // side 2. Side b-d belongs to t2 in that direction alone, so d to b finds nothing. No element
  // has a side a-d, which leaves a null element and index -1.
  const Row rows[] = {
      {b, c, true, t1, 1}, {c, b, true, t2, 2}, {c, b, false, t2, 2},
      {b, d, false, t2, 0}, {d, b, true, nullptr, -1}, {a, d, false, nullptr, -1},
  };
  for (const Row& row : rows) {
    const QRNMeshElemEdge side(row.from, row.to, row.oriented);
    EXPECT_EQ(side.element, row.element);
    EXPECT_EQ(side.index, row.side);
  }
  // Reversed, the neighbours are found again on the new sides.
  t2->reverseOrientation();  // c, d, b
  ASSERT_NE(t2->adjacent[2], nullptr);
  EXPECT_EQ(t2->adjacent[2]->elem, t1);
  EXPECT_EQ(t1->adjacent[1]->elem, t2);
  EXPECT_EQ(t1->adjacent[1]->next, nullptr);
}

TEST(MeshElemTest, ANeighbourNamedTwiceAtACornerIsLinkedOnce)
{
  Faces f;
  auto [a, b, c, d] = f.square();
  QRNMeshElem* t1 = f.mesh.insTri(a, b, c);
  // The walk along t2's side 0 starts at c, whose list names t1 twice.
  c->pushIncElem(t1);
  // The insertion itself links the two elements, without a call to reconstructAdjacencyRelations.
  // Meeting t1 twice on the walk must not give two records on either element.
  QRNMeshElem* t2 = f.mesh.insTri(c, b, d);  // side 0 is t1's side 1 the other way round
  ASSERT_NE(t2->adjacent[0], nullptr);
  EXPECT_EQ(t2->adjacent[0]->elem, t1);
  EXPECT_EQ(t2->adjacent[0]->next, nullptr);
  ASSERT_NE(t1->adjacent[1], nullptr);
  EXPECT_EQ(t1->adjacent[1]->elem, t2);
  EXPECT_EQ(t1->adjacent[1]->next, nullptr);
  c->elimIncElem(t1);
}

TEST(MeshElemTest, DeleteXLinkKeepsWireSidesAndEliminatesOrphans)
{
  Faces f;
  auto [a, b, c, d] = f.square();
  QRNMeshElem* t1 = f.mesh.insTri(a, b, c);
  QRNMeshElem* t2 = f.mesh.insTri(b, d, c);
  t1->reconstructAdjacencyRelations();
  f.group->getWireMesh()->insWire(a, b);
  // Marks a check as passed so that the test can see it return to the checks to run: taking an
  // element out changes the mesh, and earlier results no longer hold.
  f.skin.markCheckPassed(5);

  t1->deleteXLink();
  EXPECT_TRUE(a->isConnectedTo(b));   // a wire runs along the side
  EXPECT_FALSE(a->isConnectedTo(c));  // a free side
  EXPECT_TRUE(b->isConnectedTo(c));   // t2 still has it
  EXPECT_EQ(t2->adjacent[2], nullptr);
  EXPECT_EQ(b->numIncElem(), 1);
  // No vertex goes yet: a and b are held by the wire, and b, c and d by t2.
  EXPECT_EQ(f.mesh.getNumVertices(), 4);
  EXPECT_EQ(f.skin.getChecksToRun().count(5), 1u);

  // Now c and d keep nothing: eliminated, their slots nulled; b keeps the wire.
  t2->deleteXLink();
  EXPECT_EQ(t2->verts[0], b);
  EXPECT_EQ(t2->verts[1], nullptr);
  EXPECT_EQ(t2->verts[2], nullptr);
  EXPECT_EQ(f.mesh.getNumVertices(), 2);

  // A vertex held in two slots goes once; the later slot is nulled first.
  QRNMeshVert* x = f.mesh.insVert(QRNReal3D(5, 5, 5), false);
  QRNMeshVert* y = f.mesh.insVert(QRNReal3D(6, 5, 5), false);
  // The slots are filled by hand with x, y, x. Elimination has to clear the second x before the
  // vertex itself goes, or the walk over the slots would come upon a vertex that no longer exists.
  QRNMeshElem twice(&f.skin);
  twice.verts[0] = x;
  twice.verts[1] = y;
  twice.verts[2] = x;
  x->insIncElem(&twice);
  y->insIncElem(&twice);
  twice.deleteXLink();
  EXPECT_EQ(twice.verts[0], nullptr);
  EXPECT_EQ(twice.verts[1], nullptr);
  EXPECT_EQ(twice.verts[2], nullptr);
  EXPECT_EQ(f.mesh.getNumVertices(), 2);
}

TEST(MeshElemTest, NeighboursThroughTheVertexGrid)
{
  Faces f;
  QRNGroup* other = f.skin.insGroup(4);
  QRNMeshElem* e = f.element({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  QRNMeshElem* near = f.element({{1.5, 1.5, 0}, {1.9, 1.5, 0}, {1.5, 1.9, 0}});
  // The last vertex has z = 3, which stretches the element over four layers of cells. Its cell
  // range therefore ends at 3 in z although it starts at 0.
  QRNMeshElem* far = f.element({{3.5, 3.5, 0}, {3.9, 3.5, 0}, {3.5, 3.9, 3}});
  std::vector<QRNMeshVert*> v;
  for (const QRNReal3D& p : {QRNReal3D(1.2, 0.2, 0), QRNReal3D(1.8, 0.2, 0), QRNReal3D(1.2, 0.8, 0)})
    v.push_back(other->getSurfaceMesh()->insVert(p, false));
  QRNMeshElem* elsewhere = other->getSurfaceMesh()->insTri(v[0], v[1], v[2]);
  // Unit cells from the skin box's minimum (the origin here).
  const std::int32_t counts[3] = {4, 4, 4};
  const double sizes[3] = {1, 1, 1};
  // The grid starts at the minimum of the skin's box, so it is allocated after all elements are in
  // place; a vertex added later could move that corner.
  f.skin.getCellGrid().allocate(f.skin.getBox().min, counts, sizes);
  QRNUSSGrid& grid = f.skin.getCellGrid();
  // Cells are filled by hand, so the expected neighbours follow from these lines and not from the
  // code that normally fills the grid.
  grid.cell(0, 0, 0).insMeshElem(e);
  grid.cell(1, 1, 0).insMeshElem(near);
  grid.cell(1, 0, 0).insMeshElem(elsewhere);
  grid.cell(3, 3, 0).insMeshElem(far);
  grid.cell(1, 1, 0).insMeshElem(e);  // a second cell holds it: listed once, never itself
  // The result is the lowest cell and then the highest, as x, y, z each. Vertex coordinates of
  // exactly 1 fall in cell 1, so the unit triangle spans cells 0 to 1 in x and y.
  EXPECT_EQ(e->getCelles(), (std::vector<int>{0, 0, 0, 1, 1, 0}));
  EXPECT_EQ(far->getCelles(), (std::vector<int>{3, 3, 0, 3, 3, 3}));
  // The order in which neighbours are listed is not part of the check, so both lists are sorted.
  // The element far sits in cell (3, 3, 0), outside the range searched, and must not appear.
  std::vector<QRNMeshElem*> around = e->getElemsOfCell();
  std::sort(around.begin(), around.end());
  std::vector<QRNMeshElem*> expected = {near, elsewhere};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(around, expected);
  // A group number narrows the search to the elements of that group.
  EXPECT_EQ(e->getElemsOfCell(4), std::vector<QRNMeshElem*>{elsewhere});
  EXPECT_EQ(e->getElemsOfCell(3), std::vector<QRNMeshElem*>{near});
  EXPECT_TRUE(e->getWiresOfCell().empty());
}

TEST(MeshElemTest, FssAttributesRoundTrip)
{
  Faces f;
  QRNMeshElem* e = f.element({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  e->fss = new QRNFSS(&f.skin);
  e->fss->element = e;
  e->fss->method = FSS_NORMAL;
  // More digits than the attribute text keeps: it is written as 0.123457, and that rounded value
  // is what loading must return.
  e->fss->cellWidth = 0.123456789;
  e->fss->cellHeight = 2;
  e->fss->orientation = QRNReal3D(1, 0, 0);
  e->fss->positions = {QRNReal3D(0.25, 0.25, 0), QRNReal3D(0.5, 0.125, 0)};
  e->fss->orientations = {QRNReal3D(0, 1, 0), QRNReal3D(-1, 0, 0)};
  e->setFSSorientation(QRNReal3D(0, 0, 1));
  e->writeFSSattributes();
  // A missing key gives a readable text, so the comparison fails with a message and the end
  // iterator is not dereferenced.
  auto text = [&](const char* key) {
    const auto it = e->attributeSet().find(key);
    return it == e->attributeSet().end() ? std::string("<missing>") : AttributeImpl::getString(it->second);
  };
  EXPECT_EQ(text("FSS_SIZE"), "2");
  // Each position is followed by its orientation, so two points give four triples. FSS_SIZE counts
  // the pairs.
  EXPECT_EQ(text("FSS"), "(0.25,0.25,0)(0,1,0)(0.5,0.125,0)(-1,0,0)");
  EXPECT_EQ(text("FSS_DIM_X"), "0.123457");
  EXPECT_EQ(text("FSS_METHOD"), "NORMAL");
  EXPECT_EQ(text("FSS_ORIENTATION"), "(1,0,0)");
  EXPECT_EQ(text("FSS_MESH_ORIENT"), "(0,0,1)");
  e->deleteFSS();
  // Deleting the FSS data drops the mesh orientation too, so what is checked after loading can
  // have come from the attributes alone.
  EXPECT_FALSE(e->hasFSSorientation());
  e->loadFSSattributes();
  ASSERT_NE(e->getFSS(), nullptr);
  EXPECT_EQ(e->getFSS()->method, FSS_NORMAL);
  EXPECT_EQ(e->getFSS()->cellWidth, 0.123457);
  EXPECT_EQ(e->getFSS()->positions.back(), QRNReal3D(0.5, 0.125, 0));
  EXPECT_EQ(e->getFSS()->orientations.back(), QRNReal3D(-1, 0, 0));
  EXPECT_EQ(e->getFSSorientation(), QRNReal3D(0, 0, 1));
  // Loading consumes the attributes: the set is empty afterwards, and the later rows expect the
  // same even when no record results.
  EXPECT_TRUE(e->attributeSet().empty());

  // The counts come from the file: a count beyond the text keeps what was
  // read, a negative one reads nothing, and no orientation means no record.
  struct Row
  {
    const char* name;
    const char* size;
    bool meshOrient;
    bool record;
    std::size_t points;
  };
  const Row rows[] = {
      {"count beyond the text", "2000000000", true, true, 1},
      {"negative count", "-5", true, true, 0},
      {"no mesh orientation", "1", false, false, 0},
  };
  for (const Row& row : rows) {
    e->deleteFSS();
    AttributeImpl& a = e->attributeSet();
    a.setAttribute("FSS_SIZE", row.size);
    // One complete pair followed by a triple that breaks off. Whatever the count claims, at most
    // one point can be read from it.
    a.setAttribute("FSS", "(1,2,3)(0,0,1)(4,5");
    if (row.meshOrient)
      a.setAttribute("FSS_MESH_ORIENT", "(0,1,0)");
    e->loadFSSattributes();
    EXPECT_EQ(e->getFSS() != nullptr, row.record) << row.name;
    if (e->getFSS())
      EXPECT_EQ(e->getFSS()->positions.size(), row.points) << row.name;
    EXPECT_TRUE(a.empty()) << row.name;
  }
}

TEST(MeshElemTest, FssTakenFromThePatchWhereItFallsOnTheElement)
{
  Faces f;
  QRNPatch patch(&f.skin);
  auto* square = new QRNPolygon(&f.skin, std::vector<QRNReal3D>{{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}});
  ASSERT_TRUE(square->init(true));
  patch.surface = square;
  patch.fss = new QRNFSS(&f.skin);
  patch.fss->surface = square;
  QRNReal3D along(1, 0, 0);
  QRNComputation computation;
  // The call returns 0 on success. The sizes 1.0 and 0.5 are the cell's width and height; the
  // height is checked again on the element below.
  ASSERT_EQ(patch.fss->compute(FSS_VERSOR, along, 1.0, 0.5, computation), 0);
  ASSERT_FALSE(patch.fss->parameterPositions.empty());
  // Orientations are matched to positions by index, so the list needs one entry for every
  // parameter position.
  patch.fss->orientations.assign(patch.fss->parameterPositions.size(), QRNReal3D(0, 1, 0));
  // The triangle x, y >= 0, x + y <= 4 a little above the square.
  QRNMeshElem* e = f.element({{0, 0, 1e-9}, {4, 0, 1e-9}, {0, 4, 1e-9}});
  // The expected number is counted independently, by mapping each parameter pair to space and
  // testing the triangle's three inequalities.
  std::size_t inside = 0;
  for (const QRNReal2D& uv : patch.fss->parameterPositions) {
    const QRNReal3D p = square->evaluateAt(uv);
    // Points on the sides belong to the element too.
    inside += p.x > -1e-6 && p.y > -1e-6 && p.x + p.y < 4 + 1e-6;
  }
  ASSERT_GT(inside, 0u);
  EXPECT_TRUE(e->getFSSfromPatch(&patch));
  ASSERT_NE(e->getFSS(), nullptr);
  EXPECT_EQ(e->getFSS()->positions.size(), inside);
  EXPECT_EQ(e->getFSS()->orientations.size(), inside);
  for (const QRNReal3D& p : e->getFSS()->positions)
    EXPECT_NEAR(p.z, 1e-9, 1e-15);  // moved onto the element's plane
  EXPECT_EQ(e->getFSS()->method, FSS_VERSOR);
  EXPECT_EQ(e->getFSS()->cellHeight, 0.5);
  EXPECT_EQ(e->getFSSorientation(), QRNReal3D(0, 1, 0));
  // A patch without FSS data changes nothing.
  QRNPatch bare(&f.skin);
  // Having nothing to take is not an error: the call returns true and the element keeps the points
  // from the first patch.
  EXPECT_TRUE(e->getFSSfromPatch(&bare));
  EXPECT_EQ(e->getFSS()->positions.size(), inside);
}

TEST(MeshElemTest, HtmlDescription)
{
  Faces f;
  QRNMeshElem* e = f.element({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  std::ostringstream html;
  e->getHTMLInfo(html);
  // The text is compared exactly, so it also fixes the sign of a zero: the normal's y component is
  // a negative zero, which a stream prints as -0. The quality is the right triangle's 0.828427 at
  // the stream's default six digits.
  EXPECT_EQ(html.str(), "<h2>Mesh element</h2>Group: 3<br /><br /><b>Mesh element vertices: </b><br />"
                        "0 0 0<br />1 0 0<br />0 1 0<br /><br /><b>Normal:</b> 0 -0 1<br /><b>Area:</b> "
                        "0.5<br /><b>Quality:</b> 0.828427<br />");
  e->setFSSorientation(QRNReal3D(0, 1e-9, 0));  // zero: not shown
  std::ostringstream quiet;
  e->getHTMLInfo(quiet);
  EXPECT_EQ(quiet.str(), html.str());
  e->setFSSorientation(QRNReal3D(0, 1, 0));
  std::ostringstream shown;
  e->getHTMLInfo(shown);
  EXPECT_EQ(shown.str(), html.str() + "<b>FSS Orientation:</b> 0 1 0<br />");
}

TEST(MeshElemTest, ElementCardFields)
{
  Faces f;
  QRNMeshElem* tri = f.element({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  QRNMeshElem* quad = f.element({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
  int k = 1;
  // The cards refer to vertices by number, so the vertices are numbered before anything is saved.
  for (QRNMeshVert* v = f.mesh.firstVertex; v; v = v->next)
    v->number = k++;
  tri->number = 12;
  quad->number = 13;
  const std::string blank(8, ' ');
  // Pads a number on the right to a field of eight characters. The number must have at most eight
  // digits, as the subtraction is unsigned and would wrap around.
  auto field = [](int n) {
    std::string s = std::to_string(n);
    return s + std::string(8 - s.size(), ' ');
  };
  const std::string triCard = writtenBy([&](std::FILE* file) { tri->saveNASTRAN(file); });
  EXPECT_EQ(triCard, "CTRIA3  12      1       " + field(tri->verts[0]->number) + field(tri->verts[1]->number) +
                         field(tri->verts[2]->number) + blank + blank + blank + blank + blank + "\n");
  const std::string quadCard = writtenBy([&](std::FILE* file) { quad->saveNASTRAN(file); });
  // Eleven fields of eight characters and a line end: 88 + 1 = 89. The name, element number,
  // property number and four vertices fill the first 56, and four blank fields follow.
  EXPECT_EQ(quadCard.size(), 89u);
  EXPECT_EQ(quadCard.substr(0, 24), "CQUAD4  13      1       ");
  EXPECT_EQ(quadCard.substr(56), blank + blank + blank + blank + "\n");
  SkinMessages::Recorder messages;
  // Nine digits do not fit in a field of eight. The whole card is dropped with one message; a
  // shortened number would point to another vertex.
  quad->verts[3]->number = 123456789;
  EXPECT_EQ(writtenBy([&](std::FILE* file) { quad->saveNASTRAN(file); }), "");
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"2:Index too large for a Nastran field."});
}

// A cell as its vertices' positions, rotated to start at the least one.
using Cell = std::vector<std::array<double, 3>>;
// Rotation removes the choice of the first vertex but keeps the direction, so an element read back
// with reversed orientation does not match. Rounding to five decimals hides the loss in the short
// fields: 1.23456789 and 1.234568 both become 1.23457.
Cell canonical(Cell c)
{
  std::rotate(c.begin(), std::min_element(c.begin(), c.end()), c.end());
  for (auto& p : c)
    for (double& x : p)
      x = std::round(x * 1e5) / 1e5;
  return c;
}

// Lines marked P add a point; other lines name a cell by zero-based indices into the points read
// so far, so points must come before the cells that use them. An index out of range throws. The
// multiset makes an element that was read twice count as a difference.
std::multiset<Cell> readCells(const std::string& listing, std::vector<std::array<double, 3>>& points)
{
  std::multiset<Cell> out;
  std::istringstream in(listing);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string kind;
    l >> kind;
    if (kind == "P") {
      std::array<double, 3> p{};
      l >> p[0] >> p[1] >> p[2];
      points.push_back(p);
      continue;
    }
    Cell c;
    int i;
    while (l >> i)
      c.push_back(points.at(static_cast<std::size_t>(i)));
    out.insert(canonical(c));
  }
  return out;
}

// A coordinate as an 8-character real field holds it.
double written(double x)
{
  // Eight characters and a terminator. The conversion stops at the blanks that pad the field.
  char field[9];
  formatNastranReal(x, field, 8, ' ');
  return std::strtod(field, nullptr);
}

TEST(MeshElemTest, CardsReadBackByMeshioAndGmsh)
{
  Faces f;
  // Coordinates that an 8-character field rounds.
  const QRNReal3D p[] = {{0, 0, 0}, {1.23456789, 0, 0}, {1.23456789, 1.5, -0.00123456}, {0, 1.5, 0},
                         {2.5, 0.75, 10.0 / 3}};
  std::vector<QRNMeshVert*> v;
  for (const QRNReal3D& q : p)
    v.push_back(f.mesh.insVert(q, false));
  std::vector<QRNMeshElem*> elements = {f.mesh.insQuad(v[0], v[1], v[2], v[3]), f.mesh.insTri(v[1], v[4], v[2])};
  // Numbers start at 1 and follow the order of the points, which lets the check below compare the
  // points read back by position.
  for (std::size_t i = 0; i < v.size(); ++i)
    v[i]->number = static_cast<int>(i) + 1;
  TestSupport::TempFolder folder{"skinforge-nastran"};
  const std::string path = folder.file("mesh.bdf");
  std::FILE* file = std::fopen(path.c_str(), "w");
  std::fputs("BEGIN BULK\n", file);
  for (QRNMeshVert* x : v)
    x->saveNASTRAN(file);
  int n = 1;
  for (QRNMeshElem* e : elements) {
    e->number = n++;
    e->saveNASTRAN(file);
  }
  std::fputs("ENDDATA\n", file);
  // The file has to be closed before the tools run, since buffered lines may not have reached the
  // disk until then.
  std::fclose(file);

  std::multiset<Cell> expected;
  for (QRNMeshElem* e : elements) {
    Cell c;
    for (int i = 0; i < e->numVerts; ++i)
      c.push_back({e->verts[i]->coord().x, e->verts[i]->coord().y, e->verts[i]->coord().z});
    expected.insert(canonical(c));
  }
  // Compares one reader's listing with the mesh: cells as rounded positions, then each coordinate
  // against the value its field can hold. A failed assertion inside leaves just this function, so
  // the second reader is still tried.
  auto check = [&](const std::string& what, const std::string& listing) {
    std::vector<std::array<double, 3>> points;
    const std::multiset<Cell> cells = readCells(listing, points);
    EXPECT_EQ(cells, expected) << what << "\n" << listing;
    ASSERT_GE(points.size(), 5u) << what;
    for (std::size_t i = 0; i < 5; ++i)
      for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(points[i][axis], written(p[i][axis]), 1e-12) << what << " " << i;
  };
  const std::string script = std::string(SKIN_TEST_DIR) + "/python/nastran_mesh.py";
  const TestSupport::ToolResult meshio = TestSupport::RunTool({GPR_PYTHON3, script, path, "nastran"});
  ASSERT_EQ(meshio.status, 0) << meshio.out;
  check("meshio", meshio.out);
  const std::string msh = folder.file("out.msh");
  // With -0 gmsh writes the model out without meshing it anew. The converted file then goes
  // through the same script, so both readers are judged on the same listing format.
  const TestSupport::ToolResult gmsh = TestSupport::RunTool({GPR_GMSH, "-0", path, "-format", "msh22", "-o", msh});
  ASSERT_EQ(gmsh.status, 0) << gmsh.out;
  const TestSupport::ToolResult back = TestSupport::RunTool({GPR_PYTHON3, script, msh, "gmsh"});
  ASSERT_EQ(back.status, 0) << back.out;
  check("gmsh", back.out);
}

}  // namespace

// Sides shared by many elements (a "book" of triangles on one side, as some
// exported meshes hold) get their adjacency records without walking whole
// lists; the records and their order are those of the plain insertion,
// which this test keeps as its reference: each new element looks at the
// elements around its corners as they stood when it came, and a record
// goes to the front of a side's list unless that list holds it already.
TEST(MeshElemTest, AdjacencyOfManyElementsOnOneSideMatchesThePlainInsertion)
{
  Faces f;
  QRNMeshVert* a = f.mesh.insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* b = f.mesh.insVert(QRNReal3D(1, 0, 0), false);
  std::vector<QRNMeshElem*> order;
  std::vector<QRNMeshVert*> tips;
  for (int k = 0; k < 40; ++k) {
    tips.push_back(f.mesh.insVert(QRNReal3D(0.5, 1 + 0.01 * k, 0.1 * k), false));
    // Every fifth the other way round; a strip of neighbours on the tips.
    order.push_back(k % 5 == 4 ? f.mesh.insTri(b, a, tips.back()) : f.mesh.insTri(a, b, tips.back()));
    // Joins two successive tips with b. Side tips[k]-b is then shared by the triangle on a-b and
    // by up to two triangles of the strip, so short lists are tested beside the long ones.
    if (k > 0)
      order.push_back(f.mesh.insTri(tips[k - 1], tips[k], b));
  }
  // Records when each element arrived, for use by the reference below.
  std::map<const QRNMeshElem*, std::size_t> when;
  for (std::size_t k = 0; k < order.size(); ++k)
    when[order[k]] = k;
  std::map<std::pair<const QRNMeshElem*, int>, std::vector<const QRNMeshElem*>> reference;
  // Plain insertion: search the whole list, and put the element in front if it is not there. It is
  // slow on long lists but easy to trust as a statement of the expected order.
  const auto insert = [&](const QRNMeshElem* x, int side, const QRNMeshElem* y) {
    if (side < 0 || side > 3)
      return;
    std::vector<const QRNMeshElem*>& list = reference[{x, side}];
    if (std::find(list.begin(), list.end(), y) == list.end())
      list.insert(list.begin(), y);
  };
  for (const QRNMeshElem* t : order) {
    const int n = t->numVerts;
    for (int i = 0; i < n; ++i) {
      const QRNMeshVert* p = t->verts[i];
      const QRNMeshVert* q = t->verts[(i + 1) % n];
      for (const QRNMeshIncidentElem* r = p->incidentElements; r; r = r->next) {
        const QRNMeshElem* e = r->elem;
        // The corner lists are read after all insertions, so elements that came later than t are
        // skipped to recover what t met on arrival. This relies on the older entries having kept
        // their order among themselves.
        if (e == t || when.at(e) > when.at(t))
          continue;
        const int m = e->numVerts;
        int j = 0;
        while (j < m && e->verts[j] != p)
          ++j;
        if (j == m)
          continue;
        // The neighbour runs along the side in the same direction as t, as two triangles a, b, tip
        // do. This counts as adjacent too, and the side is the one starting at j.
        if (e->verts[(j + 1) % m] == q) {
          insert(t, i, e);
          insert(e, j, t);
        } else if (e->verts[(j + m - 1) % m] == q) {
          // Here the neighbour runs from q to p, so its side is the one ending at p, index j - 1
          // taken around the element: for m = 3 and j = 0 that is side 2.
          insert(t, i, e);
          insert(e, (j + m - 1) % m, t);
        }
      }
    }
  }
  for (const QRNMeshElem* t : order)
    for (int side = 0; side < 4; ++side) {
      // All four slots are compared, order included, also for triangles, whose slot 3 must be
      // empty. The 40 triangles on a-b each hold the 39 others there, so the lists must be
      // complete even though the mesh is marked as aborted.
      std::vector<const QRNMeshElem*> held;
      for (const auto* r = t->adjacent[side]; r; r = r->next)
        held.push_back(r->elem);
      const auto expected = reference.find({t, side});
      EXPECT_EQ(held, expected == reference.end() ? std::vector<const QRNMeshElem*>{} : expected->second)
          << "element " << when.at(t) << " side " << side;
    }
  // More than 20 on one side marks the mesh as a failed one, as before.
  EXPECT_TRUE(f.mesh.aborted);
}
