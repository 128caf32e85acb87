#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNUSSGrid.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// Both grids with N = 4, w = 1 and 4 x 3 x 2 cells of size 1, 2 and 3.
struct Grids
{
  QRNSkin skin;
  Grids()
  {
    for (QRNUSSGrid* grid : {&skin.getCellGrid(), &skin.getBucketGrid()}) {
      const int counts[3] = {4, 3, 2};
      for (int axis = 0; axis < 3; ++axis) {
        grid->count[axis] = counts[axis];
        grid->size[axis] = axis + 1.0;
      }
      grid->wrapCount = 4;
      grid->wrapStep = 1.0;
    }
  }
};

TEST(GridTest, CoordinatesFoldOntoTheGrid)
{
  Grids g;
  struct Case
  {
    double x;
    int cell;
  };
  // Truncated toward zero, then k mod N, or N - 1 - ((-k) mod N) below zero.
  const Case cases[] = {{2.5, 2}, {5.5, 1}, {-0.5, 0}, {-1.5, 2}, {0.0, 0}, {3.999, 3},
                        {4.0, 0}, {-4.5, 3}, {-5.5, 2}, {1e300, 0},
                        // Either side of 2^53, where whole numbers stop being exact.
                        {9007199254740991.0, 3}, {-9007199254740991.0, 0}, {9007199254740994.0, 2},
                        {-9007199254740994.0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(g.skin.reduce(c.x, 0), c.cell) << c.x;
    EXPECT_EQ(g.skin.reduce(c.x, 2), c.cell) << c.x;
  }
  // Not a number or an unknown mode: the first cell, never an index outside.
  EXPECT_EQ(g.skin.reduce(std::numeric_limits<double>::quiet_NaN(), 0), 0);
  EXPECT_EQ(g.skin.reduce(2.5, 1), 0);
  const int big = g.skin.reduce(-1e300, 0);
  EXPECT_TRUE(big >= 0 && big < 4);
}

TEST(GridTest, OnACellBoundary)
{
  Grids g;
  struct Case
  {
    double x;
    int mode;
    bool onBoundary;
    int below;
  };
  const Case cases[] = {
      {3.0, 0, true, 2},   {3.3, 0, false, -7}, {3.0 + 5e-9, 0, true, 2}, {0.0, 0, true, 2},
      {-1.0, 0, true, 1},  // k = -1, k - 1 = -2 wraps to N - 1 - 2
      // Within half a step for the topology grid.
      {3.3, 2, true, 2},   {3.6, 2, false, -7},
  };
  for (const Case& c : cases) {
    int index = -7;
    EXPECT_EQ(g.skin.reduceOnBoundary(c.x, index, c.mode), c.onBoundary) << c.x << " mode " << c.mode;
    EXPECT_EQ(index, c.below) << c.x << " mode " << c.mode;
  }
}

// The folding rule written out plainly: k = trunc(x / w), then k mod N, or
// N - 1 - ((-k) mod N) below zero, by fmod; on a boundary the cell of k - 1.
int plainWrap(double k, int n)
{
  return k >= 0.0 ? static_cast<int>(std::fmod(k, n)) : n - 1 - static_cast<int>(std::fmod(-k, n));
}

TEST(GridTest, FoldingMatchesThePlainRule)
{
  std::mt19937_64 random(157);
  std::vector<double> xs;
  // Whole steps around zero, 2^31, 2^32 and 2^53 on both sides, fractions
  // of a step, and spread magnitudes.
  for (double around : {0.0, 2147483648.0, 4294967296.0, 9007199254740992.0})
    for (double d = -3.0; d <= 3.0; d += 0.5) {
      xs.push_back(around + d);
      xs.push_back(-(around + d));
    }
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int i = 0; i < 3000; ++i)
    xs.push_back(unit(random) * std::pow(10.0, static_cast<double>(i % 24) - 4.0));
  for (int i = 0; i < 500; ++i)
    xs.push_back(std::trunc(unit(random) * 1e6));
  for (int n : {1, 2, 3, 4, 40, 100}) {
    for (double step : {1.0, 0.25, 0.1}) {
      QRNSkin skin;
      QRNUSSGrid& grid = skin.getCellGrid();
      grid.wrapCount = n;
      grid.wrapStep = step;
      for (double x : xs) {
        const double q = x / step;
        const double k = std::trunc(q);
        const bool onBoundary = std::fabs(q - k) < QRNUSSGrid::kVertexBoundary;
        ASSERT_EQ(skin.reduce(x, 0), plainWrap(k, n)) << x << " N " << n << " w " << step;
        int below = -7;
        ASSERT_EQ(skin.reduceOnBoundary(x, below, 0), onBoundary) << x;
        ASSERT_EQ(below, onBoundary ? plainWrap(k - 1.0, n) : -7) << x << " N " << n << " w " << step;
      }
    }
  }
}

TEST(GridTest, CellBoxesByType)
{
  Grids g;
  g.skin.updateBoundingBoxWith(QRNBox(QRNReal3D(10, 20, 30), QRNReal3D(14, 26, 36)));
  EXPECT_EQ(g.skin.initUSSCelles(0), 0);
  QRNUSSGrid& vertices = g.skin.getCellGrid();
  ASSERT_EQ(vertices.cells.size(), 24u);
  ASSERT_NE(vertices.cellAt(3, 2, 1), nullptr);
  EXPECT_EQ(vertices.cellAt(3, 2, 1), &vertices.cells[(3 * 3 + 2) * 2 + 1]);
  EXPECT_EQ(vertices.cellAt(1, 0, 0)->getMinCoord(), QRNReal3D(11, 20, 30));
  EXPECT_EQ(vertices.cellAt(3, 2, 1)->getMaxCoord(), QRNReal3D(14, 26, 36));
  EXPECT_EQ(vertices.cellAt(4, 0, 0), nullptr);
  EXPECT_EQ(vertices.cellAt(0, -1, 0), nullptr);

  EXPECT_EQ(g.skin.initUSSCelles(1), 0);
  EXPECT_EQ(vertices.cellAt(1, 1, 1)->getMinCoord(), QRNReal3D(1, 2, 3));
  EXPECT_TRUE(g.skin.getBucketGrid().cells.empty());
  EXPECT_EQ(g.skin.initUSSCelles(2), 0);
  EXPECT_EQ(g.skin.getBucketGrid().cellAt(3, 2, 1)->getMaxCoord(), QRNReal3D(4, 6, 6));
  EXPECT_EQ(g.skin.initUSSCelles(7), 0);  // nothing
}

TEST(GridTest, ClearingAndFreeingTheGrids)
{
  Grids g;
  g.skin.initUSSCelles(1);
  g.skin.initUSSCelles(2);
  // A cell files a vertex with its position, so the vertex must be a real one;
  // a wire is only filed by address.
  QRNMeshVert vertex(&g.skin, QRNReal3D(1.5, 2.5, 3.5));
  int dummy = 0;
  auto* wire = reinterpret_cast<QRNMeshWire*>(&dummy);
  QRNUSSCell* cell = g.skin.getCellGrid().cellAt(1, 1, 1);
  QRNUSSGrid& grid = g.skin.getCellGrid();
  grid.insMeshVert(*cell, &vertex);
  cell->insMeshWire(wire);
  g.skin.clearUSSCellesMeshVerts();
  EXPECT_TRUE(grid.getMeshVerts(*cell).empty());
  EXPECT_EQ(cell->meshWires.size(), 1u);
  grid.insMeshVert(*cell, &vertex);
  g.skin.clearUSSCelles();
  EXPECT_TRUE(cell->isEmpty());
  EXPECT_TRUE(grid.getMeshVerts(*cell).empty());
  EXPECT_EQ(cell->getMinCoord(), QRNReal3D(1, 2, 3));  // the box stays
  // Cells built anew hold none of the vertices filed before.
  grid.insMeshVert(*cell, &vertex);
  g.skin.initUSSCelles(1);
  EXPECT_TRUE(grid.getMeshVerts(*grid.cellAt(1, 1, 1)).empty());
  EXPECT_EQ(grid.findMeshVertSet(grid.indexOf(*grid.cellAt(1, 1, 1))), nullptr);

  // The vertex grid goes with its wrap count; the topology grid stays.
  EXPECT_EQ(g.skin.deleteUSSCelles(1), 0);
  EXPECT_TRUE(g.skin.getCellGrid().cells.empty());
  EXPECT_EQ(g.skin.getCellGrid().cellAt(0, 0, 0), nullptr);
  EXPECT_EQ(g.skin.getCellGrid().count[0], 4);  // counts stay until the next sizing
  EXPECT_EQ(g.skin.reduce(2.5, 0), 0);
  int index = -1;
  EXPECT_FALSE(g.skin.reduceOnBoundary(3.0, index, 0));
  EXPECT_EQ(g.skin.getBucketGrid().cells.size(), 24u);
  EXPECT_EQ(g.skin.reduce(2.5, 2), 2);

  g.skin.initUSSCelles(1);
  EXPECT_EQ(g.skin.deleteUSSCelles(2), 0);
  EXPECT_TRUE(g.skin.getBucketGrid().cells.empty());
  EXPECT_EQ(g.skin.getBucketGrid().wrapCount, 4);
  EXPECT_EQ(g.skin.getCellGrid().cells.size(), 24u);

  g.skin.initUSSCelles(2);
  EXPECT_EQ(g.skin.deleteUSSCelles(0), 0);
  EXPECT_TRUE(g.skin.getCellGrid().cells.empty());
  EXPECT_TRUE(g.skin.getBucketGrid().cells.empty());
  EXPECT_EQ(g.skin.deleteUSSCelles(5), 0);  // nothing
}

}  // namespace
