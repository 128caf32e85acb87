/*
 * Tests the skin's intersection, overlap and degeneracy code on two levels. The pairwise functions
 * of QRNSkin::details are compared with CGAL's exact kernel on random input, and with hand-made
 * cases where the expected answer can be worked out. The finders that walk the cell grid run on
 * CrossingSkin, a small scene whose crossing points are known beforehand. That scene must add its
 * entities, set up the grid, create the mesh and fill the cells in this order.
 */
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinDetails.h>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/intersections.h>

#include <gtest/gtest.h>

#include <random>

namespace {

using K = CGAL::Exact_predicates_exact_constructions_kernel;
using D = QRNSkin::details;

// A double converts to the exact kernel without rounding, so CGAL judges the very same points as
// the code under test.
K::Point_3 toCgal(const QRNReal3D& p)
{
  return K::Point_3(p.x, p.y, p.z);
}

K::Triangle_3 toCgal(const D::Triangle& t)
{
  return K::Triangle_3(toCgal(t[0]), toCgal(t[1]), toCgal(t[2]));
}

// Supplies points in the unit cube from a fixed seed, so a run can be repeated and the index
// printed with a failure leads back to the same pair.
struct RandomTriangles
{
  std::mt19937 random{11};
  std::uniform_real_distribution<double> u{0.0, 1.0};
  QRNReal3D point() { return QRNReal3D(u(random), u(random), u(random)); }
  D::Triangle triangle() { return {point(), point(), point()}; }
};

// Random pairs in the unit cube: the crossing test agrees with CGAL's exact
// one, and a found piece lies on both triangles.
TEST(IntersectionTest, TrianglePairsAgreeWithCgal)
{
  RandomTriangles r;
  int crossing = 0;
  for (int i = 0; i < 2000; ++i) {
    const D::Triangle a = r.triangle(), b = r.triangle();
    QRNReal3D p, q;
    const bool ours = D::intersectTriangles(a, b, p, q);
    const bool exact = CGAL::do_intersect(toCgal(a), toCgal(b));
    EXPECT_EQ(ours, exact) << i;
    // A disagreement has already been reported above; the ends p and q are meaningful only when a
    // crossing was found.
    if (ours && exact) {
      ++crossing;
      for (const QRNReal3D& x : {p, q}) {
        // The limit is on the squared distance, so 1e-18 allows each end to lie up to 1e-9 away
        // from the triangle.
        EXPECT_LT(CGAL::to_double(CGAL::squared_distance(toCgal(a), toCgal(x))), 1e-18);
        EXPECT_LT(CGAL::to_double(CGAL::squared_distance(toCgal(b), toCgal(x))), 1e-18);
      }
    }
  }
  // Guards against an empty success: if hardly any pair crossed, the distance checks above would
  // have tested next to nothing.
  EXPECT_GT(crossing, 100);
}

TEST(IntersectionTest, DegenerateTrianglePairs)
{
  // The corners of a triangle in the plane z = 0, used as the first triangle of each pair below.
  const QRNReal3D a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
  QRNReal3D p, q;
  // Coplanar (even overlapping) triangles are not reported.
  EXPECT_FALSE(D::intersectTriangles({a, b, c}, {a, b, QRNReal3D(0.5, 0.5, 0)}, p, q));
  // Touching at one vertex: one point.
  ASSERT_TRUE(D::intersectTriangles({a, b, c}, {QRNReal3D(0.2, 0.2, 0), QRNReal3D(0, 0, 1), QRNReal3D(1, 0, 1)}, p, q));
  // The second triangle meets z = 0 only in its corner (0.2, 0.2, 0), so the piece shrinks to a
  // point and both ends must coincide. The last triangle has its corners at heights 1, 2 and 3,
  // all above the plane, and cannot cross.
  EXPECT_NEAR((p - q).norm(), 0.0, 1e-15);
  // One side each of the other's plane.
  EXPECT_FALSE(D::intersectTriangles({a, b, c}, {QRNReal3D(0, 0, 1), QRNReal3D(1, 0, 2), QRNReal3D(0, 1, 3)}, p, q));
}

TEST(IntersectionTest, TriangleSegmentAndSegmentPairsAgreeWithCgal)
{
  RandomTriangles r;
  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    const D::Triangle t = r.triangle();
    const D::Segment s{r.point(), r.point()};
    QRNReal3D x;
    // The tolerance of 1e-12 is tiny against the unit cube, so random input can be expected to
    // give the same answer as the exact test.
    const bool ours = D::intersectTriangleSegment(t, s, x, 1e-12);
    const bool exact = CGAL::do_intersect(toCgal(t), K::Segment_3(toCgal(s[0]), toCgal(s[1])));
    EXPECT_EQ(ours, exact) << i;
    if (ours) {
      ++hits;
      EXPECT_LT(CGAL::to_double(CGAL::squared_distance(toCgal(t), toCgal(x))), 1e-18);
    }
  }
  EXPECT_GT(hits, 50);

  for (int i = 0; i < 500; ++i) {
    const D::Segment a{r.point(), r.point()}, b{r.point(), r.point()};
    const K::Segment_3 ca(toCgal(a[0]), toCgal(a[1])), cb(toCgal(b[0]), toCgal(b[1]));
    // The squared distance is computed exactly; rounding enters only with the conversion to double
    // and the root. That is why pairs within 1e-9 of the threshold are left out below.
    const double d = std::sqrt(CGAL::to_double(CGAL::squared_distance(ca, cb)));
    QRNReal3D x;
    // Away from the threshold the two agree on which pairs come within 0.05.
    if (std::fabs(d - 0.05) > 1e-9)
      EXPECT_EQ(D::intersectWires(a, b, x, 0.05), d < 0.05) << i;
  }
}

}  // namespace

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNUSSCell.h>
#include <Basics/QRNComputation.h>

namespace {

// A flat triangle of group 1 cut by an upright one of group 2, a wire of
// group 3 through the flat one and a wire of group 4 across that wire; the
// vertices are in the vertex grid.
struct CrossingSkin
{
  QRNSkin skin;
  QRNPatch* flat = nullptr;
  QRNPatch* upright = nullptr;

  CrossingSkin()
  {
    // The polygons and segments serve as owners of the meshes; the triangles and wires added below
    // do not lie on them. Their corners run from (-2, -2, -2) to (3, 3, 2), which encloses every
    // mesh vertex of the scene.
    flat = skin.insPolygon({QRNReal3D(-2, -2, -2), QRNReal3D(3, -2, -2), QRNReal3D(3, 3, 2), QRNReal3D(-2, 3, 2)}, 1);
    upright = skin.insPolygon({QRNReal3D(-2, -2, 2), QRNReal3D(3, -2, 2), QRNReal3D(3, 3, -2)}, 2);
    QRNEdge* w1 = skin.insSegment(QRNReal3D(-1, -1, 0), QRNReal3D(-1, 0, 0), 3);
    QRNEdge* w2 = skin.insSegment(QRNReal3D(-1, -1, 1), QRNReal3D(-1, 0, 1), 4);
    // The patches and edges must be in the skin's lists before the grid is set up, and the grid
    // must exist before vertices are put into it.
    skin.insertNewEntitiesWithoutComputation();
    skin.initUSSStepAndUSSN(0, 0);
    QRNMesh* g = skin.getGlobalMesh();
    auto v = [g](double x, double y, double z) { return g->insVert(QRNReal3D(x, y, z), true, true); };
    // The triangle in z = 0 and the one in x = 0.5 cross from (0.5, 0.2, 0) to (0.5, 1.2, 0). That
    // piece lies wholly inside the flat triangle, since 0.5 + 1.2 is below 2.
    flat->mesh->insTri(v(0, 0, 0), v(2, 0, 0), v(0, 2, 0));
    upright->mesh->insTri(v(0.5, 0.2, -1), v(0.5, 0.2, 1), v(0.5, 1.2, 0));
    // Upright at x = y = 0.3, this wire pierces the flat triangle at (0.3, 0.3, 0). The next one
    // crosses it at (0.3, 0.3, 0.5), and neither reaches the plane x = 0.5.
    w1->mesh->insWire(v(0.3, 0.3, -1), v(0.3, 0.3, 1));
    w2->mesh->insWire(v(0.2, 0.3, 0.5), v(0.4, 0.3, 0.5));
    // The grid's element and wire sets, over each item's range of cells.
    QRNUSSGrid& grid = skin.getCellGrid();
    // The range holds the lowest i, j, k in r[0] to r[2] and the highest in r[3] to r[5], both
    // included. Positions without a cell give null and are skipped.
    auto fill = [&grid](const std::vector<int>& r, auto insert) {
      for (int i = r[0]; i <= r[3]; ++i)
        for (int j = r[1]; j <= r[4]; ++j)
          for (int k = r[2]; k <= r[5]; ++k)
            if (QRNUSSCell* cell = grid.cellAt(i, j, k))
              insert(*cell);
    };
    // Runs after the last insTri and insWire, because an item created later would be absent from
    // the cells the finders search.
    for (QRNMeshElem* e : skin.getMeshElements(0))
      fill(e->getCelles(), [e](QRNUSSCell& c) { c.insMeshElem(e); });
    for (QRNMeshWire* w : skin.getMeshWires(0))
      fill(w->getCelles(), [w](QRNUSSCell& c) { c.insMeshWire(w); });
  }
};

// Compares three consecutive values with p. The size check prevents reading past the end, but a
// failure leaves only this helper and the calling test goes on.
void expectPoint(const std::vector<double>& values, std::size_t at, const QRNReal3D& p)
{
  ASSERT_GE(values.size(), at + 3);
  EXPECT_NEAR(values[at], p.x, 1e-12);
  EXPECT_NEAR(values[at + 1], p.y, 1e-12);
  EXPECT_NEAR(values[at + 2], p.z, 1e-12);
}

TEST(IntersectionTest, FindersOverTheVertexGrid)
{
  CrossingSkin s;
  QRNComputation progress;
  std::vector<int> groups;
  std::vector<QRNMesh2D*> meshes;
  const std::vector<double> segments = s.skin.getMeshTriangleIntersections(0, progress, &groups, &meshes);
  // Found from both elements, listed once.
  ASSERT_EQ(segments.size(), 6u);
  const QRNReal3D a(segments[0], segments[1], segments[2]), b(segments[3], segments[4], segments[5]);
  // The ends worked out from the scene. Which of them comes first is not fixed, so the check
  // accepts both orders.
  const QRNReal3D lo(0.5, 0.2, 0), hi(0.5, 1.2, 0);
  EXPECT_TRUE(((a - lo).norm() < 1e-12 && (b - hi).norm() < 1e-12) ||
              ((a - hi).norm() < 1e-12 && (b - lo).norm() < 1e-12));
  EXPECT_EQ(groups.size(), 2u);
  // Two entries belong to a segment, one per triangle; the size must hold before both are indexed.
  ASSERT_EQ(meshes.size(), 2u);
  EXPECT_NE(meshes[0], meshes[1]);

  std::vector<int> wireGroups;
  const std::vector<double> pierced = s.skin.getMeshTriangleWireIntersections(progress, &wireGroups);
  ASSERT_EQ(pierced.size(), 3u);
  expectPoint(pierced, 0, QRNReal3D(0.3, 0.3, 0));
  // The triangle's group comes first, then the wire's. The wire of group 4 stays at z = 0.5 and
  // pierces nothing.
  EXPECT_EQ(wireGroups, (std::vector<int>{1, 3}));

  const std::vector<double> met = s.skin.getMeshWireWireIntersections(progress, nullptr);
  // Two wires times two points times three coordinates gives 12 values, and all four points are
  // the same crossing.
  ASSERT_EQ(met.size(), 12u);  // once from each wire, the point twice
  for (std::size_t at : {0u, 3u, 6u, 9u})
    expectPoint(met, at, QRNReal3D(0.3, 0.3, 0.5));

  // A cancelled walk ends at once with what it has (nothing here).
  QRNComputation cancelled;
  // Cancelled before the search begins, so the triangle crossing found above must not appear.
  cancelled.cancel();
  EXPECT_TRUE(s.skin.getMeshTriangleIntersections(0, cancelled, nullptr, nullptr).empty());
  std::vector<QRNMeshElem*> partners;
  // Triangles and wires that merely cross do not count as overlapping, and nothing in the scene is
  // degenerate.
  EXPECT_TRUE(s.skin.getMeshOverlappingElements(progress, true, &partners).empty());
  EXPECT_TRUE(s.skin.getMeshOverlappingWires(progress).empty());
  EXPECT_TRUE(s.skin.getMeshDegenerateElements().empty());
  EXPECT_TRUE(s.skin.getMeshDegenerateWires().empty());
}

TEST(IntersectionTest, SplittingInsertsTheSegmentEnds)
{
  CrossingSkin s;
  QRNComputation progress;
  // Three values and three meshes do not fit together, so the call must find the segments itself.
  // It refills both vectors in place, which leaves 6 values and 2 meshes for the one crossing.
  std::vector<double> segments{1, 2, 3};  // not 6 values per 2 meshes: recomputed
  std::vector<QRNMesh2D*> meshes{s.flat->mesh, s.upright->mesh, s.flat->mesh};
  EXPECT_EQ(s.skin.splitMeshTriangleIntersections(0, segments, meshes, progress, false), 0);
  EXPECT_EQ(segments.size(), 6u);
  EXPECT_EQ(meshes.size(), 2u);
  // Each mesh began with a single triangle, so more than one shows that both sides were split.
  EXPECT_GT(s.flat->mesh->numTriangles, 1);
  EXPECT_GT(s.upright->mesh->numTriangles, 1);
}

TEST(IntersectionTest, DegenerateWiresAtTheTolerance)
{
  QRNSkin skin;
  QRNEdge* edge = skin.insSegment(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), 2);
  skin.insertNewEntitiesWithoutComputation();
  const double t = skin.getMeshTolerance();
  QRNMesh* g = skin.getGlobalMesh();
  QRNMeshVert* a = g->insVert(QRNReal3D(0, 0, 0), false);
  // Exactly one tolerance away from a, which tests the limit itself: a wire of length t still
  // counts as degenerate. The variant for 3D must not list it.
  QRNMeshVert* b = g->insVert(QRNReal3D(t, 0, 0), false);
  edge->mesh->insWire(a, b);
  EXPECT_EQ(skin.getMeshDegenerateWires(), std::vector<int>{0});
  EXPECT_TRUE(skin.getMeshDegenerateWires_for3D().empty());
}

}  // namespace

namespace {

TEST(IntersectionTest, OverlapTests)
{
  // Overlap tolerance: far below the distances in the cases, so no expected answer hangs on it.
  const double t = 1e-5;
  // The corners of a unit square: a, b, c is one half and b, d, c the other, sharing the side from
  // b to c.
  const QRNReal3D a(0, 0, 0), b(1, 0, 0), c(0, 1, 0), d(1, 1, 0);
  struct Case
  {
    const char* name;
    D::Triangle t1, t2;
    // With coplanar false, the same three corners are still recognised in any order. The shifted
    // copy needs the test in the plane: its corner (0.2, 0.1) lies inside the first triangle, so
    // the areas overlap.
    bool coplanar, expected;
  };
  const std::vector<Case> cases{
      {"same vertices, other order", {a, b, c}, {c, a, b}, false, true},
      {"same vertices, coplanar test", {a, b, c}, {b, c, a}, true, true},
      {"neighbours over a side", {a, b, c}, {b, d, c}, true, false},
      {"neighbours over a side, not coplanar", {a, b, c}, {b, d, c}, false, false},
      {"shifted copy in the plane", {a, b, c}, {QRNReal3D(0.2, 0.1, 0), QRNReal3D(1.2, 0.1, 0), QRNReal3D(0.2, 1.1, 0)},
       true, true},
      {"apart", {a, b, c}, {QRNReal3D(5, 5, 0), QRNReal3D(6, 5, 0), QRNReal3D(5, 6, 0)}, true, false},
      {"above the plane", {a, b, c}, {QRNReal3D(0.1, 0.1, 0.5), QRNReal3D(0.6, 0.1, 0.5), QRNReal3D(0.1, 0.6, 0.5)},
       true, false},
  };
  // Neighbours that share just a side must not be reported in either mode, or every ordinary mesh
  // would be full of overlaps. A parallel triangle 0.5 above is far outside the tolerance and does
  // not count either.
  for (const Case& k : cases)
    EXPECT_EQ(D::trianglesOverlap(k.t1, k.t2, t, k.coplanar), k.expected) << k.name;

  const D::Triangle tri{a, QRNReal3D(2, 0, 0), QRNReal3D(0, 2, 0)};
  // Three ways to overlap: wholly inside, along a side, and entering from outside. The third runs
  // from (1, -1) to (1, 0.5), which is inside because 1 + 0.5 is below 2.
  EXPECT_TRUE(D::wireOverlapsTriangle(tri, {QRNReal3D(0.2, 0.2, 0), QRNReal3D(0.5, 0.3, 0)}, t));
  EXPECT_TRUE(D::wireOverlapsTriangle(tri, {a, QRNReal3D(2, 0, 0)}, t));
  EXPECT_TRUE(D::wireOverlapsTriangle(tri, {QRNReal3D(1, -1, 0), QRNReal3D(1, 0.5, 0)}, t));
  // One end in the plane is not enough: the other is 0.1 above it, far more than t. The last wire
  // lies in the plane but entirely outside the triangle.
  EXPECT_FALSE(D::wireOverlapsTriangle(tri, {QRNReal3D(0.2, 0.2, 0.1), QRNReal3D(0.5, 0.3, 0)}, t));
  EXPECT_FALSE(D::wireOverlapsTriangle(tri, {QRNReal3D(3, 3, 0), QRNReal3D(4, 3, 0)}, t));
}

}  // namespace
