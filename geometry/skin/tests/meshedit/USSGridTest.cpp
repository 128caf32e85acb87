#include "MeshQueryFixture.h"

#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNSkinDetails.h>
#include <SkinForge/QRNUSSCell.h>

#include <Basics/QRNComputation.h>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/intersections.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using P = QRNReal3D;
using D = QRNSkin::details;
using Cell = std::array<int, 3>;
using K = CGAL::Exact_predicates_exact_constructions_kernel;

std::set<Cell> cellsOf(const std::vector<int>& list)
{
  EXPECT_EQ(list.size() % 3, 0u);
  std::set<Cell> out;
  for (std::size_t n = 0; n + 2 < list.size(); n += 3)
    out.insert({list[n], list[n + 1], list[n + 2]});
  return out;
}

QRNUSSGrid unitGrid(int nx, int ny, int nz, double size = 1.0, const P& origin = P())
{
  QRNUSSGrid grid;
  const std::int32_t counts[3] = {nx, ny, nz};
  const double sizes[3] = {size, size, size};
  grid.allocate(origin, counts, sizes);
  return grid;
}

TEST(USSGridTest, CellsAroundAPoint)
{
  const QRNUSSGrid grid = unitGrid(4, 3, 2, 1.0, P(1, 1, 1));
  const double t = 1e-3;
  struct Case
  {
    const char* name;
    P p;
    std::set<Cell> cells;
  };
  const Case cases[] = {
      {"the origin", P(1, 1, 1), {{0, 0, 0}}},
      {"inside a cell", P(2.5, 1.5, 2.5), {{1, 0, 1}}},
      {"on a boundary in x", P(3, 1.5, 1.5), {{1, 0, 0}, {2, 0, 0}}},
      {"beyond the far corner", P(5.5, 4.5, 3.5), {}},
      {"wholly before the origin", P(0.5, 0.5, 0.5), {}},
      {"before the origin in x only", P(0.5, 1.5, 1.5), {}},
      {"just past the far corner, within t", P(5 + t / 2, 4 + t / 2, 3 + t / 2), {{3, 2, 1}}},
  };
  std::vector<int> out{7, 7, 7};
  for (const Case& c : cases) {
    D::ussCellPoints(grid, out, c.p, t);
    EXPECT_EQ(cellsOf(out), c.cells) << c.name;
  }
  // i slowest, k fastest.
  D::ussCellPoints(grid, out, P(3, 2, 2), t);
  EXPECT_EQ(out, (std::vector<int>{1, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 2, 0, 0, 2, 0, 1, 2, 1, 0, 2, 1, 1}));
  D::ussCellPoints(QRNUSSGrid(), out, P(), 1.0);
  EXPECT_TRUE(out.empty());
  D::ussCellPoints(grid, out, P(std::nan(""), 1, 1), t);
  EXPECT_TRUE(out.empty());
}

TEST(USSGridTest, DegenerateTriangleTouchesNothing)
{
  const QRNUSSGrid grid = unitGrid(4, 4, 4);
  std::vector<int> out;
  D::ussCellPointsInElement(grid, out, P(0.5, 0.5, 0.5), P(2.5, 2.5, 2.5), P(1.5, 1.5, 1.5), 1e-3, true);
  EXPECT_TRUE(out.empty());
  // A flat triangle inside one cell, off every grid column: its sides alone.
  D::ussCellPointsInElement(grid, out, P(1.2, 1.2, 1.5), P(1.8, 1.2, 1.5), P(1.2, 1.8, 1.5), 1e-3, true);
  EXPECT_EQ(cellsOf(out), (std::set<Cell>{{1, 1, 1}}));
  out.clear();
  D::ussCellPointsInElement(grid, out, P(1.2, 1.2, 1.5), P(1.8, 1.2, 1.5), P(1.2, 1.8, 1.5), 1e-3, false);
  EXPECT_TRUE(out.empty());
}

K::Point_3 exact(const P& p)
{
  return K::Point_3(p.x, p.y, p.z);
}

// Random triangles, quadrilaterals and segments inside a grid: every cell
// CGAL finds them meeting is in the helper's list.
TEST(USSGridTest, CellListsCoverWhatCgalFinds)
{
  const int n[3] = {6, 5, 4};
  const double size = 0.75;
  const P origin(-1, 2, 0.5);
  const QRNUSSGrid grid = unitGrid(n[0], n[1], n[2], size, origin);
  std::mt19937 random(135);
  std::uniform_real_distribution<double> u(0.05, 0.95);
  auto point = [&] {
    return P(origin.x + u(random) * n[0] * size, origin.y + u(random) * n[1] * size, origin.z + u(random) * n[2] * size);
  };
  // Towards the grid's middle: 0.3 .. 0.7 of each extent.
  const P centre = origin + P(n[0], n[1], n[2]) * (0.5 * size);
  auto middle = [&](const P& p) { return centre + (p - centre) * (0.2 / 0.45); };
  auto box = [&](int i, int j, int k) {
    const P lo(origin.x + i * size, origin.y + j * size, origin.z + k * size);
    return K::Iso_cuboid_3(exact(lo), exact(lo + P(size, size, size)));
  };
  auto missing = [&](const std::set<Cell>& listed, auto meets) {
    int count = 0;
    for (int i = 0; i < n[0]; ++i)
      for (int j = 0; j < n[1]; ++j)
        for (int k = 0; k < n[2]; ++k)
          if (meets(box(i, j, k)) && !listed.count({i, j, k}))
            ++count;
    return count;
  };
  const double t = 1e-6;
  for (int round = 0; round < 150; ++round) {
    const P a = point(), b = point(), c = point();
    std::vector<int> out;
    D::ussCellPointsInElement(grid, out, a, b, c, t, true);
    const K::Triangle_3 tri(exact(a), exact(b), exact(c));
    EXPECT_EQ(missing(cellsOf(out), [&](const K::Iso_cuboid_3& cube) { return CGAL::do_intersect(tri, cube); }), 0)
        << "triangle " << round;
    for (int v : out)
      EXPECT_GE(v, 0);

    // A planar convex quadrilateral inside the grid (as a mesh is inside
    // the grid sized over it): d is b mirrored across the middle of a-c,
    // pulled in.
    const P qa = middle(a), qb = middle(b), qc = middle(c);
    const P m = (qa + qc) * 0.5;
    const P d = m + (m - qb) * 0.6;
    out.clear();
    D::ussCellPointsInPatch(grid, out, qa, qb, qc, d, t);
    const K::Triangle_3 half1(exact(qa), exact(qb), exact(qc)), half2(exact(qa), exact(qc), exact(d));
    EXPECT_EQ(missing(cellsOf(out),
                      [&](const K::Iso_cuboid_3& cube) {
                        return CGAL::do_intersect(half1, cube) || CGAL::do_intersect(half2, cube);
                      }),
              0)
        << "quadrilateral " << round;

    out.clear();
    D::ussCellPointsBetween(grid, out, a, b, t);
    const K::Segment_3 segment(exact(a), exact(b));
    EXPECT_EQ(missing(cellsOf(out), [&](const K::Iso_cuboid_3& cube) { return CGAL::do_intersect(segment, cube); }),
              0)
        << "segment " << round;
  }
}

// A patch polygon sets the box; n counts its mesh's element sides.
struct GridSkin : MeshSkin
{
  QRNPatch* plate = nullptr;
  void meshPlate(int triangles)
  {
    for (int i = 0; i < triangles; ++i) {
      const double x = 0.05 * i;
      element(plate->mesh, {P(x, 0, 0), P(x + 0.03, 0, 0), P(x, 0.04, 0)});
    }
  }
};

TEST(USSGridTest, ElementGridSizing)
{
  {
    // Without mesh: step 1 and one cell per axis.
    GridSkin g;
    g.plate = g.patch(1, {P(0, 0, 0), P(8, 0, 0), P(8, 2, 0), P(0, 2, 0)});
    g.skin.initUSSStepAndUSSN(2, 0);
    EXPECT_EQ(g.skin.getUSSStep(), 1.0);
    const QRNUSSGrid& grid = g.skin.getCellGrid();
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_EQ(grid.count[axis], 1) << axis;
    EXPECT_EQ(grid.origin, g.skin.getBox().min);
    EXPECT_EQ(grid.cells.size(), 1u);
  }
  // A plate flat in z (thinner than twice the tolerance once that is
  // raised): x and y give the reference length, z the tolerance as size.
  GridSkin g;
  g.plate = g.patch(1, {P(0, 0, 0), P(8, 0, 0), P(8, 2, 0), P(0, 2, 0)});
  g.meshPlate(40);
  ASSERT_TRUE(g.skin.setTolerance(0.05));
  const double t = g.skin.getTolerance();
  const QRNBox box = g.skin.getBox();
  ASSERT_LT(box.max.z + t - box.min.z, 2 * t);
  g.skin.initUSSStepAndUSSN(2, 0);
  const QRNUSSGrid& grid = g.skin.getCellGrid();
  // Side lengths 0.03, 0.04, 0.05 per triangle: S = 40 * 0.005, n = 120.
  EXPECT_NEAR(g.skin.getUSSStep(), std::sqrt(40 * 0.005 / 121), 1e-12);
  const double ex = box.max.x + t - box.min.x, ey = box.max.y + t - box.min.y;
  const double L = std::sqrt(ex * ey), k = std::cbrt(2.0 * 120);
  EXPECT_EQ(grid.count[0], static_cast<int>(std::pow(ex / L, 1.5) * k));
  EXPECT_EQ(grid.count[1], static_cast<int>(std::pow(ey / L, 1.5) * k));
  EXPECT_EQ(grid.count[2], 1);
  EXPECT_DOUBLE_EQ(grid.size[2], t);
  EXPECT_DOUBLE_EQ(grid.size[0], ex / grid.count[0]);
  // Counts never pass 100 per axis.
  g.skin.initUSSStepAndUSSN(100000000, 0);
  EXPECT_EQ(grid.count[0], 100);
}

TEST(USSGridTest, SetUpFillAndCancel)
{
  GridSkin g;
  g.plate = g.patch(1, {P(0, 0, 0), P(4, 0, 0), P(4, 4, 0), P(0, 4, 0)});
  g.meshPlate(30);
  QRNMeshWire* w = g.groupWire(2, P(0.1, 3, 0.1), P(3.9, 3, 0.1));
  g.skin.insNode(P(1, 1, 1));
  g.skin.insertNewEntitiesWithoutComputation();

  QRNComputation progress;
  ASSERT_EQ(g.skin.initUSS(progress, 0, 0), 0);
  QRNUSSGrid& grid = g.skin.getCellGrid();
  ASSERT_FALSE(grid.cells.empty());
  std::set<QRNMeshElem*> filed;
  std::set<QRNMeshWire*> wires;
  for (const QRNUSSCell& cell : grid.cells) {
    filed.insert(cell.meshElements.begin(), cell.meshElements.end());
    wires.insert(cell.meshWires.begin(), cell.meshWires.end());
  }
  EXPECT_EQ(filed.size(), 30u);
  EXPECT_EQ(wires, std::set<QRNMeshWire*>{w});

  // Kind 3: the same grid with the mesh vertices filed instead.
  ASSERT_EQ(g.skin.initUSS(progress, 3, 0), 0);
  std::set<QRNMeshVert*> verts;
  for (const QRNUSSCell& cell : grid.cells) {
    for (QRNMeshVert* v : grid.getMeshVerts(cell))
      verts.insert(v);
    EXPECT_TRUE(cell.meshElements.empty());
  }
  EXPECT_EQ(verts.size(), g.skin.getMeshVertices(0).size());

  // Kind 1 from the stored axis count and cell size.
  g.skin.setUSSCellSize(0.5);
  ASSERT_EQ(g.skin.initUSS(progress, 1, 0), 0);
  EXPECT_EQ(grid.size[1], 0.5);
  // A vertex store: laid out cube of the wrap count, without cell records,
  // and a vertex placed through it is found again by position.
  EXPECT_EQ(grid.cellTotal(), static_cast<std::size_t>(grid.wrapCount) * grid.wrapCount * grid.wrapCount);
  EXPECT_TRUE(grid.cells.empty());
  QRNMeshVert* placed = g.skin.getGlobalMesh()->insVert(QRNReal3D(0.2, 0.7, 1.0), true, true);
  EXPECT_EQ(g.skin.getGlobalMesh()->insVert(QRNReal3D(0.2, 0.7, 1.0), true, true), placed);
  // The vertex store folds by the same cell size, so points apart land in
  // cells apart (every vertex in one cell made the SRF import quadratic).
  EXPECT_EQ(grid.wrapStep, 0.5);
  ASSERT_GT(grid.wrapCount, 2);
  EXPECT_NE(g.skin.reduce(0.2, 0), g.skin.reduce(1.2, 0));

  // Kind 2: the topology grid with the node in its buckets.
  ASSERT_EQ(g.skin.initUSS(progress, 2, 0), 0);
  std::set<QRNNode*> nodes;
  for (const QRNUSSCell& cell : g.skin.getBucketGrid().cells)
    nodes.insert(cell.nodes.begin(), cell.nodes.end());
  EXPECT_EQ(g.skin.getBucketGrid().count[0], 40);
  EXPECT_FALSE(nodes.empty());

  // Kind 7 builds nothing; a cancel deletes the grid of the kind and the step.
  EXPECT_EQ(g.skin.initUSS(progress, 7, 0), 0);
  EXPECT_GT(grid.cellTotal(), 0u);
  QRNComputation cancelled;
  cancelled.cancel();
  EXPECT_EQ(g.skin.initUSS(cancelled, 7, 0), 2);
  EXPECT_EQ(g.skin.initUSS(cancelled, 0, 0), 2);
  EXPECT_TRUE(grid.cells.empty());
  EXPECT_EQ(grid.cellTotal(), 0u);
  EXPECT_EQ(g.skin.getUSSStep(), 0.0);
  EXPECT_FALSE(g.skin.getBucketGrid().cells.empty());
  EXPECT_EQ(g.skin.initUSS(cancelled, 2, 0), 2);
  EXPECT_TRUE(g.skin.getBucketGrid().cells.empty());
  EXPECT_EQ(g.skin.fillUSSCelles(cancelled, 0, 0), 2);

  // An exception while filing: the same clean-up, result 1.
  struct Throwing : QRNComputation
  {
    bool addProgress(double) override { throw std::runtime_error("host failure"); }
  } throwing;
  ASSERT_EQ(g.skin.initUSS(progress, 0, 0), 0);
  EXPECT_EQ(g.skin.initUSS(throwing, 0, 0), 1);
  EXPECT_TRUE(grid.cells.empty());
  EXPECT_EQ(grid.cellTotal(), 0u);
  EXPECT_EQ(g.skin.getUSSStep(), 0.0);

  // The group-set form fills group by group.
  QRNComputation fresh;
  ASSERT_EQ(g.skin.initUSS(fresh, 0, std::set<QRNGroup*>{g.skin.getGroup(2)}), 0);
  filed.clear();
  wires.clear();
  for (const QRNUSSCell& cell : grid.cells) {
    filed.insert(cell.meshElements.begin(), cell.meshElements.end());
    wires.insert(cell.meshWires.begin(), cell.meshWires.end());
  }
  EXPECT_TRUE(filed.empty());
  EXPECT_EQ(wires, std::set<QRNMeshWire*>{w});
}

// The readers' vertex grid (origin 0, N cells of w per axis) is laid out
// without cell records; a vertex the store files there is found by position
// through the cells wherever the grid's box holds it. Beyond the box the
// store wraps and the cell look-up clamps, so only the walk over every
// vertex finds it there.
TEST(USSGridTest, VertexStoreGridFindsItsVerticesThroughTheCells)
{
  MeshSkin s;
  ASSERT_TRUE(s.skin.setMeshTolerance(1e-3));
  const double t = s.skin.getMeshTolerance();
  s.skin.getCellGrid().wrapCount = 4;
  s.skin.setUSSCellSize(1.0);
  QRNComputation progress;
  ASSERT_EQ(s.skin.initUSS(progress, 1, 0), 0);
  ASSERT_TRUE(s.skin.getCellGrid().cells.empty());
  struct Case
  {
    const char* name;
    P placed;
    P asked;
    bool byCells;
  };
  const Case cases[] = {
      {"at the vertex", P(1.5, 2.5, 0.5), P(1.5, 2.5, 0.5), true},
      {"half a tolerance off on each axis", P(1.5, 2.5, 0.5), P(1.5 + t / 2, 2.5 - t / 2, 0.5 + t / 2), true},
      {"vertex on a border, asked below it", P(2, 1.5, 1.5), P(2 - t / 2, 1.5, 1.5), true},
      {"vertex below a border, asked above it", P(1.5, 3 - 0.4 * t, 1.5), P(1.5, 3 + 0.4 * t, 1.5), true},
      {"in the last cell", P(3.9, 3.9, 3.9), P(3.9, 3.9, 3.9), true},
      {"beyond the box, where the store wraps", P(5.5, 1.5, 1.5), P(5.5, 1.5, 1.5), false},
  };
  for (const Case& c : cases) {
    QRNMeshVert* v = s.skin.getGlobalMesh()->insVert(c.placed, true, true);
    ASSERT_NE(v, nullptr) << c.name;
    EXPECT_EQ(s.skin.getMeshVert(c.asked, false), v) << c.name;
    EXPECT_EQ(s.skin.getMeshVert(c.asked, true), c.byCells ? v : nullptr) << c.name;
  }
  EXPECT_EQ(s.skin.getMeshVert(P(0.5, 0.5, 0.5), true), nullptr);
}

}  // namespace
