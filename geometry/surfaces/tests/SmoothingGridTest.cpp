// Smoothing points and sample grids over analytic surfaces.
#include "AnalyticSurfaces.h"

#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Points = std::vector<QRNReal3D>;
using Pairs = std::vector<std::pair<QRNReal3D, std::pair<QRNReal3D, QRNReal3D>>>;

TEST(SmoothingTest, EquidistantPointApproachesTheMinimax)
{
  QRNSkinParameters record;
  record.meshTolerance = 1e-6;
  Paraboloid plane(&record, 0, 0);
  struct Case
  {
    const char* name;
    Points points;
    QRNReal3D expected;
    double tol;
  };
  // Height of the unit equilateral triangle. The point at a third of it, about 0.289, is 0.577
  // from each of the three corners.
  const double h = std::sqrt(3.0) / 2;
  // The exact minimax point of the three points on a line is (5, 0, 0), midway between the
  // extremes. The expected 4.93 pins where the approximation ends, so a change to the iteration
  // may move it. A single point must come back exactly, hence the tolerance 0.
  const std::vector<Case> cases = {
      {"equilateral triangle", {{0, 0, 0}, {1, 0, 0}, {0.5, h, 0}}, {0.5, h / 3, 0}, 1e-3},
      {"three on a line", {{0, 0, 0}, {1, 0, 0}, {10, 0, 0}}, {4.93, 0, 0}, 0.01},
      {"one point", {{2, 3, 4}}, {2, 3, 4}, 0},
  };
  for (const Case& item : cases)
  {
    QRNReal3D out;
    // The value -7 is a marker: it must survive when the last argument asks for no projection.
    double u = -7, v = -7;
    ASSERT_TRUE(plane.equidistantPoint(item.points, out, u, v, 0, false)) << item.name;
    EXPECT_LE((out - item.expected).norm(), item.tol) << item.name;
    EXPECT_EQ(u, -7) << "no projection asked";
  }
  // An empty point list is refused, and the output keeps its earlier value.
  QRNReal3D out(9, 9, 9);
  double u = 0, v = 0;
  EXPECT_FALSE(plane.equidistantPoint({}, out, u, v, 0, true));
  EXPECT_EQ(out.x, 9);
  // Projection onto the bowl writes u, v and a surface point.
  Paraboloid bowl(&record, 1, 1);
  // With projection on, the returned point must be the bowl evaluated at the returned u and v, not
  // merely a point near it.
  ASSERT_TRUE(bowl.equidistantPoint({{0, 0, 1}, {1, 0, 1}, {0.5, 1, 1}}, out, u, v, 0, true));
  EXPECT_LT((out - bowl.evaluateAt(u, v)).norm(), 1e-12);
}

TEST(SmoothingTest, WeightedAndLaplacianPointsAndShares)
{
  QRNSkinParameters record;
  Paraboloid plane(&record, 0, 0);
  QRNReal3D out;
  double u = 0, v = 0;
  // A weighted mean: (1 * 0 + 3 * 4) / 4 = 3.
  ASSERT_TRUE(plane.ponderatePoint({{0, 0, 0}, {4, 0, 0}}, {1, 3}, out, u, v, 0, false));
  EXPECT_EQ(out.x, 3);
  out = QRNReal3D(9, 9, 9);
  EXPECT_FALSE(plane.ponderatePoint({}, {}, out, u, v, 0, false));
  EXPECT_FALSE(plane.ponderatePoint({{0, 0, 0}, {4, 0, 0}}, {1}, out, u, v, 0, false)) << "short weights";
  EXPECT_FALSE(plane.ponderatePoint({{0, 0, 0}, {4, 0, 0}}, {1, -1}, out, u, v, 0, false)) << "zero sum";
  // Checked once after the three refusals, so none of them may have written to the output.
  EXPECT_EQ(out.x, 9);

  struct Case
  {
    const char* name;
    Points neighbours;
    QRNReal3D expected;
  };
  // One neighbour at distance 1 moves the centre by 0.2 of the way, and balanced neighbours cancel
  // out. With a neighbour on the centre, squared-distance weights 0 and 1 would give 0.2; the
  // expected 0.1 is what equal weights give. No neighbours still succeeds and returns the centre.
  const std::vector<Case> cases = {
      {"four symmetric", {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}}, {0, 0, 0}},
      {"one neighbour", {{1, 0, 0}}, {0.2, 0, 0}},
      {"none", {}, {0, 0, 0}},
      // Weights d^2: 1 and 4 of 5, so 0.2 * (0.2 * 1 + 0.8 * (-2)) = -0.28.
      {"uneven", {{1, 0, 0}, {-2, 0, 0}}, {-0.28, 0, 0}},
      {"one at the centre", {{0, 0, 0}, {1, 0, 0}}, {0.1, 0, 0}},
  };
  for (const Case& item : cases)
  {
    ASSERT_TRUE(plane.laplacianPoint(item.neighbours, QRNReal3D(), out, u, v, 0, 0.5, false)) << item.name;
    EXPECT_NEAR((out - item.expected).norm(), 0, 1e-15) << item.name;
  }

  std::vector<QRNReal3D> unused;
  Pairs pairs;
  std::vector<double> shares;
  // Four spokes at right angles: each borders two angles of 90 degrees, and (90 + 90) / 720 =
  // 0.25.
  ASSERT_TRUE(plane.hopePoint({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}, QRNReal3D(), 0, unused, shares, pairs,
                              false, false));
  ASSERT_EQ(shares.size(), 4u);
  for (double share : shares)
    EXPECT_DOUBLE_EQ(share, 0.25);
  // Emptied before each further call, so the checks do not rest on hopePoint clearing earlier
  // shares.
  shares.clear();
  ASSERT_TRUE(plane.hopePoint({{1, 0, 0}, {0, 1, 0}, {-1, 1, 0}}, QRNReal3D(), 0, unused, shares, pairs, false, false));
  // Angles 90, 45 and 135 degrees (unsigned) between the spokes; each spoke's
  // share is its two bordering angles over their sum (540).
  EXPECT_NEAR(shares[0], (90 + 135) / 540.0, 1e-15);
  // The three shares are 225, 135 and 180 over 540, which add up to 1. The gap from the third
  // spoke back to the first counts as 135 degrees, not the 225 left of the full turn.
  EXPECT_NEAR(shares[1], (90 + 45) / 540.0, 1e-15);
  EXPECT_NEAR(shares[2], (45 + 135) / 540.0, 1e-15);
  shares.clear();
  // No neighbours is a success with no shares, not a failure.
  EXPECT_TRUE(plane.hopePoint({}, QRNReal3D(), 0, unused, shares, pairs, false, false));
  EXPECT_TRUE(shares.empty());
}

TEST(SurfaceGridTest, SettingsAndTriangleMaps)
{
  QRNSkinParameters record;
  Paraboloid plane(&record, 0, 0);
  EXPECT_EQ(plane.grid.mode, QRNSurfaceGrid::Adapt);
  EXPECT_EQ(plane.grid.uSamples, 60);
  EXPECT_EQ(plane.grid.step, 0.1);
  EXPECT_EQ(plane.grid.filter, 5);
  // Tessellation settings change the mode and the step but leave both sample counts at 60.
  plane.setGridTess(0.5, 7);
  EXPECT_EQ(plane.grid.mode, QRNSurfaceGrid::Tess);
  EXPECT_EQ(plane.grid.uSamples, 60);
  EXPECT_EQ(plane.grid.vSamples, 60);
  EXPECT_EQ(plane.grid.step, 0.5);
  plane.setGridFixed(3, 4, 1);
  EXPECT_EQ(plane.grid.vSamples, 4);
  // Choosing fixed sampling puts the step back to 0.1, so the 0.5 set for the tessellation does
  // not carry over.
  EXPECT_EQ(plane.grid.step, 0.1);
  plane.setGridAdapt(8, 2);
  // The adaptive form takes a single count, which replaces the earlier v count of 4.
  EXPECT_EQ(plane.grid.vSamples, 8);

  // The corners follow x = 1 + 2u, z = 1 + 2v and y = 1. The two maps must be inverse to each
  // other at the corners.
  QRNSurfaceGrid::Triangle t;
  t.params[0] = {0, 0};
  t.params[1] = {1, 0};
  t.params[2] = {0, 2};
  t.points[0] = {1, 1, 1};
  t.points[1] = {3, 1, 1};
  t.points[2] = {1, 1, 5};
  for (int k = 0; k < 3; ++k)
  {
    EXPECT_NEAR((t.evaluateAt(t.params[k]) - t.points[k]).norm(), 0, 1e-15);
    const QRNReal2D back = t.parametersAt(t.points[k]);
    EXPECT_NEAR(back.x - t.params[k].x, 0, 1e-15);
    EXPECT_NEAR(back.y - t.params[k].y, 0, 1e-15);
  }
  // The point is 6 off the triangle's plane in y, which must not matter: x = 2 gives u = 0.5 and z
  // = 3 gives v = 1.
  const QRNReal2D offPlane = t.parametersAt(QRNReal3D(2, 7, 3));
  EXPECT_NEAR(offPlane.x, 0.5, 1e-15);
  EXPECT_NEAR(offPlane.y, 1.0, 1e-15);
  QRNSurfaceGrid::Triangle flat;
  flat.points[0] = {1, 2, 3};
  flat.params[0] = {0.5, 0.5};
  EXPECT_EQ(flat.evaluateAt({0.3, 0.3}).z, 3) << "degenerate: the first corner";
  EXPECT_EQ(flat.parametersAt({0, 0, 0}).x, 0.5);
}

TEST(SurfaceGridTest, ComputeGridBuildsFiltersAndFallsBack)
{
  QRNSkinParameters record;
  using Loop = std::vector<QRNReal2D>;
  // A 4 x 4 grid, 32 triangles. The wide loop (0.1 to 0.9) crosses every border
  // cell and holds the four middle cells: 24 crossing, 8 inside. The small loop
  // inside one cell crosses its diagonal: 2 crossing, 30 outside.
  const Loop wide = {{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}};
  const Loop small = {{0.3, 0.3}, {0.45, 0.3}, {0.45, 0.45}, {0.3, 0.45}};
  // In the filter, 1 keeps triangles inside, 2 outside and 4 crossing; 5 keeps inside and
  // crossing, 7 all three. A filter of 0 keeps nothing, so no builder is called at all.
  struct Case
  {
    const char* name;
    const Loop* loop;
    int filter;
    bool fail;
    std::size_t triangles;
    int fixedCalls;
    int adaptCalls;
  };
  const Case cases[] = {
      {"no classes", &wide, 0, false, 0, 0, 0},          {"all kept", &wide, 7, false, 32, 1, 0},
      {"inside and crossing", &wide, 5, false, 32, 1, 0}, {"inside", &wide, 1, false, 8, 1, 0},
      {"crossing", &wide, 4, false, 24, 1, 0},           {"outside", &wide, 2, false, 0, 1, 0},
      {"outside dropped", &small, 5, false, 2, 1, 0},    {"outside kept", &small, 2, false, 30, 1, 0},
      {"failing builder", &wide, 7, true, 0, 1, 1},
  };
  for (const Case& item : cases)
  {
    GriddedPlane plane(&record);
    ASSERT_NE(plane.insBoundaryLoop(*item.loop), nullptr);
    // A fixed builder that fails must lead to one call of the adaptive one. The grid then ends
    // empty but still counts as computed.
    plane.failFixed = item.fail;
    plane.setGridFixed(4, 4, item.filter);
    plane.computeGrid();
    // The second call must find the grid computed and build nothing, which the call counts below
    // check.
    plane.computeGrid();
    EXPECT_TRUE(plane.grid.computed) << item.name;
    EXPECT_EQ(plane.grid.triangles.size(), item.triangles) << item.name;
    EXPECT_EQ(plane.fixedCalls, item.fixedCalls) << item.name;
    EXPECT_EQ(plane.adaptCalls, item.adaptCalls) << item.name;
    for (const QRNSurfaceGrid::Triangle& t : plane.grid.triangles)
    {
      // When all classes are kept, the triangles are left unclassified at 0. Otherwise each kept
      // triangle carries a class bit that the filter holds.
      if (item.filter == 7)
        EXPECT_EQ(t.containment, 0) << item.name;
      else
        EXPECT_NE(t.containment & item.filter, 0) << item.name;
    }
  }
  // Kept triangles keep their order (cells by u, then v).
  GriddedPlane plane(&record);
  ASSERT_NE(plane.insBoundaryLoop(wide), nullptr);
  plane.setGridFixed(4, 4, 1);
  plane.computeGrid();
  ASSERT_EQ(plane.grid.triangles.size(), 8u);
  for (std::size_t i = 1; i < plane.grid.triangles.size(); ++i)
  {
    const QRNReal2D& a = plane.grid.triangles[i - 1].params[0];
    const QRNReal2D& b = plane.grid.triangles[i].params[0];
    // Equal first corners are allowed, since the two triangles of one cell may start at the same
    // corner.
    EXPECT_TRUE(a.x < b.x || (a.x == b.x && a.y <= b.y));
  }
  // A new setting from a built grid copies settings only.
  Paraboloid other(&record, 0, 0);
  // The source grid holds 8 triangles, but the receiver must start without them and as not
  // computed, because they belong to another surface.
  other.setGrid(plane.grid);
  EXPECT_FALSE(other.grid.computed);
  EXPECT_TRUE(other.grid.triangles.empty());
  EXPECT_EQ(other.grid.filter, 1);
  // The base surface has no sampling builder: empty but built in modes 0 and 1
  // and an unknown mode (mode 2, the tessellation, serves every surface).
  for (int mode : {0, 1, 9})
  {
    // A fresh surface per mode, so no grid computed for an earlier mode can satisfy the checks.
    Paraboloid bare(&record, 0, 0);
    QRNSurfaceGrid settings;
    settings.mode = mode;
    bare.setGrid(settings);
    bare.computeGrid();
    EXPECT_TRUE(bare.grid.computed);
    EXPECT_TRUE(bare.grid.triangles.empty());
  }
}

} // namespace
