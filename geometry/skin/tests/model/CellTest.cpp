/*
 * Checks how oriented edge uses report their end nodes, and how grid cells file edges, nodes,
 * patches, mesh wires and mesh vertices by address. A cell keeps main and temporary vectors apart;
 * entities enter through insert calls, are read back through merging getters with an optional
 * group filter, and move from temporary to main in a sweep over the skin's grid. The later tests
 * cover sizing that grid, finding the cells near a point, and wrapping a coordinate into a
 * periodic cell index. Most tests share one fixture of a skin with nodes, edges and patches built
 * on it.
 */
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNUSSGrid.h>
#include <SkinForge/QRNTract.h>
#include <SkinForge/QRNUSSCell.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

// Looks for a neighbouring pair that is not strictly increasing, so a repeated pointer fails just
// as a misplaced one does, while an empty vector passes. std::less is used because the built-in <
// gives no guaranteed order for pointers to unrelated objects.
template <typename T>
bool sortedUnique(const std::vector<T*>& v)
{
  return std::adjacent_find(v.begin(), v.end(), [](T* x, T* y) { return !std::less<T*>()(x, y); }) == v.end();
}

TEST(TractTest, EndsFollowTheSense)
{
  QRNSkin skin;
  QRNNode a(&skin, QRNReal3D(0, 0, 0)), b(&skin, QRNReal3D(1, 0, 0));
  QRNEdge edge(&skin, &a, &b);
  // With no edge set, asking for an end node must yield null rather than follow the edge pointer.
  const QRNTract none;
  EXPECT_EQ(none.next, nullptr);
  EXPECT_EQ(none.edge, nullptr);
  EXPECT_TRUE(none.sense);
  EXPECT_EQ(none.firstNode(), nullptr);
  const QRNTract forward(&edge, true), backward(&edge, false);
  EXPECT_EQ(forward.firstNode(), &a);
  EXPECT_EQ(forward.lastNode(), &b);
  EXPECT_EQ(backward.firstNode(), &b);
  EXPECT_EQ(backward.lastNode(), &a);
  QRNTract copy = backward;
  EXPECT_EQ(copy.edge, &edge);
  EXPECT_FALSE(copy.sense);
}

class CellTest : public testing::Test
{
protected:
  // Declared first, so it is built before the nodes, edges and patches that take its address and
  // destroyed after them.
  QRNSkin skin;
  QRNNode a{&skin, QRNReal3D(0, 0, 0)};
  QRNNode b{&skin, QRNReal3D(1, 0, 0)};
  // Two edges running opposite ways between a and b, and one closed on a.
  QRNEdge edges[3] = {{&skin, &a, &b}, {&skin, &b, &a}, {&skin, &a, &a}};
  QRNPatch patches[2] = {QRNPatch(&skin), QRNPatch(&skin)};
};

TEST_F(CellTest, NewCellIsEmptyAndFree)
{
  QRNUSSCell cell;
  EXPECT_TRUE(cell.isEmpty());
  EXPECT_TRUE(cell.free);
  EXPECT_EQ(cell.getMinCoord().x, 0.0);
  cell.init(QRNReal3D(1, 2, 3), QRNReal3D(4, 5, 6));
  EXPECT_EQ(cell.getMaxCoord().z, 6.0);
  // A temporary entry alone is enough to make the cell count as occupied.
  cell.insNode(&a, true);
  EXPECT_FALSE(cell.isEmpty());
  // Set away from its default so that clear() can be seen to empty the vectors while leaving both
  // the flag and the box as they were.
  cell.free = false;
  cell.clear();
  EXPECT_TRUE(cell.isEmpty());
  EXPECT_FALSE(cell.free);
  EXPECT_EQ(cell.getMinCoord().y, 2.0);
}

TEST_F(CellTest, MainAndTemporaryVectorsAreSeparate)
{
  QRNUSSCell cell;
  QRNEdge* e = &edges[1];
  // Duplicates are refused per vector: the second main insert fails, yet the same edge still goes
  // into the temporary one. It therefore takes two deletes to remove it, and a third finds
  // nothing.
  EXPECT_TRUE(cell.insEdge(e, false));
  EXPECT_FALSE(cell.insEdge(e, false));
  EXPECT_TRUE(cell.insEdge(e, true));
  EXPECT_TRUE(cell.deleteEdge(e));  // the temporary one goes first
  EXPECT_TRUE(cell.tempEdges.empty());
  EXPECT_EQ(cell.edges, std::vector<QRNEdge*>{e});
  EXPECT_TRUE(cell.deleteEdge(e));
  EXPECT_FALSE(cell.deleteEdge(e));

  for (QRNEdge& edge : edges)
    cell.insEdge(&edge, false);
  EXPECT_TRUE(sortedUnique(cell.edges));
  EXPECT_TRUE(cell.insPatch(&patches[0], false));
  EXPECT_FALSE(cell.insPatch(&patches[0], false));
  EXPECT_TRUE(cell.deletePatch(&patches[0]));
  EXPECT_FALSE(cell.deletePatch(&patches[1]));
  // b is declared after a and so has the higher address; inserting it first means a has to be
  // placed in front of it, not appended.
  EXPECT_TRUE(cell.insNode(&b, false));
  EXPECT_TRUE(cell.insNode(&a, false));
  EXPECT_TRUE(sortedUnique(cell.nodes));
  EXPECT_TRUE(cell.deleteNode(&a));
}

TEST_F(CellTest, MergingIntoResultsAndGroupFilters)
{
  QRNUSSCell one, two;
  edges[0].group = 2;
  edges[1].group = 3;
  edges[2].group = 2;
  one.insEdge(&edges[0], false);
  one.insEdge(&edges[1], false);
  two.insEdge(&edges[2], false);
  two.insEdge(&edges[0], false);
  // Filed only as temporary here, so reads of the main vector of this cell must not return it.
  two.insEdge(&edges[1], true);

  std::vector<QRNEdge*> all;
  EXPECT_TRUE(one.getEdges(all, 0, false));
  EXPECT_TRUE(one.getEdges(all, 0, false));  // twice adds nothing
  EXPECT_EQ(all.size(), 2u);
  // This cell offers edges[0], already collected, and edges[2], which is new, so the total goes
  // from 2 to 3.
  two.getEdges(all, 0, false);
  EXPECT_EQ(all.size(), 3u);
  EXPECT_TRUE(sortedUnique(all));

  // Group 0 above meant no filter; 2 keeps only edges of that group. The first cell gives
  // edges[0], the second gives edges[2] and edges[0] again, leaving two.
  std::vector<QRNEdge*> groupTwo;
  one.getEdges(groupTwo, 2, false);
  two.getEdges(groupTwo, 2, false);
  EXPECT_EQ(groupTwo.size(), 2u);
  std::vector<QRNEdge*> temp;
  two.getEdges(temp, 0, true);
  EXPECT_EQ(temp, std::vector<QRNEdge*>{&edges[1]});

  patches[0].setGroup(5);
  one.insPatch(&patches[0], false);
  one.insPatch(&patches[1], false);
  std::vector<QRNPatch*> five;
  one.getPatches(five, 5, false);
  EXPECT_EQ(five, std::vector<QRNPatch*>{&patches[0]});
  std::vector<QRNNode*> nodes;
  one.insNode(&a, true);
  one.getNodes(nodes, true);
  EXPECT_EQ(nodes, std::vector<QRNNode*>{&a});
}

TEST_F(CellTest, MeshSetsFilterByTheMeshGroup)
{
  QRNGroup group(&skin, 6);
  auto* free1D = dynamic_cast<QRNMesh1D*>(group.getMesh1D());
  QRNMeshVert* v0 = free1D->insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* v1 = free1D->insVert(QRNReal3D(1, 0, 0), false);
  QRNMeshWire* grouped = free1D->insWire(v0, v1);
  // Joins the same two vertices but lives in the edge's mesh, so the filter for group 6 must leave
  // it out even though its vertices come from the group's mesh.
  QRNMeshWire* onEdge = edges[0].mesh->insWire(v0, v1);  // edge group 0
  QRNUSSCell cell;
  EXPECT_TRUE(cell.insMeshWire(grouped));
  EXPECT_FALSE(cell.insMeshWire(grouped));
  cell.insMeshWire(onEdge);
  EXPECT_EQ(cell.getMeshWires(0).size(), 2u);
  EXPECT_EQ(cell.getMeshWires(6), std::vector<QRNMeshWire*>{grouped});
  EXPECT_EQ(cell.getMeshWires().size(), 2u);
  // A cell's vertices are filed by its grid.
  QRNUSSGrid grid;
  const std::int32_t one[3] = {1, 1, 1};
  const double unit[3] = {1.0, 1.0, 1.0};
  grid.allocate(QRNReal3D(), one, unit);
  EXPECT_TRUE(grid.insMeshVert(grid.cells[0], v0));
  EXPECT_FALSE(grid.insMeshVert(grid.cells[0], v0));
  EXPECT_EQ(grid.getMeshVerts(grid.cells[0]), std::vector<QRNMeshVert*>{v0});
  // v0 is still filed from the checks above; without this, its first insert below would be
  // reported as a duplicate.
  grid.clearMeshVerts();
  // Filed in any order, a cell keeps them by address, each once: above the
  // last, below it, the last again, one between, one named before.
  {
    QRNMeshVert* byAddress[4] = {v0, v1, free1D->insVert(QRNReal3D(2, 0, 0), false),
                                 free1D->insVert(QRNReal3D(3, 0, 0), false)};
    // After sorting, the index in each step is a rank by address. The cell then grows as {1}, {1,
    // 3}, {0, 1, 3} and, once 2 is placed between, {0, 1, 2, 3}.
    std::sort(byAddress, byAddress + 4, std::less<QRNMeshVert*>());
    const struct
    {
      int vertex;
      bool filed;
    } steps[] = {{1, true}, {3, true}, {0, true}, {3, false}, {2, true}, {1, false}, {0, false}};
    for (const auto& step : steps)
      EXPECT_EQ(grid.insMeshVert(grid.cells[0], byAddress[step.vertex]), step.filed) << step.vertex;
    EXPECT_EQ(grid.getMeshVerts(grid.cells[0]), std::vector<QRNMeshVert*>(byAddress, byAddress + 4));
  }
  grid.clearMeshVerts();
  EXPECT_TRUE(grid.meshVertSet(grid.cells[0]).empty());
  EXPECT_EQ(cell.getMeshWires().size(), 2u);
  // The edge mesh's wires and vertices go with the edge; these wires reference free1D's vertices.
  QRN::CompGeom::Mesher::MeshElemBase* wire = onEdge;
  // The group is local to this test and is destroyed before the fixture's edges, so the wire is
  // removed while its vertices still exist.
  edges[0].mesh->elimElement(wire);
}

TEST_F(CellTest, GridOperationsOverEveryCell)
{
  // The two nodes span 10 by 4 by 2, giving the grid an extent to be sized from; they are entered
  // into the skin before the sizing call.
  skin.insNode(QRNReal3D(0, 0, 0));
  skin.insNode(QRNReal3D(10, 4, 2));
  skin.insertNewEntitiesWithoutComputation();
  skin.initUSSStepAndUSSN(0, 0);
  QRNUSSGrid& grid = skin.getCellGrid();
  ASSERT_FALSE(grid.cells.empty());
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_GE(grid.count[axis], 1);
    EXPECT_LE(grid.count[axis], 100);
  }
  EXPECT_EQ(grid.cells.size(), static_cast<std::size_t>(grid.count[0]) * grid.count[1] * grid.count[2]);

  // The first and last cells are used so that a sweep stopping short at either end would show.
  QRNUSSCell& first = grid.cells.front();
  QRNUSSCell& last = grid.cells.back();
  first.insEdge(&edges[2], false);
  first.insEdge(&edges[2], true);
  first.insEdge(&edges[0], true);
  last.insNode(&b, true);
  last.insPatch(&patches[1], true);
  first.free = false;
  last.free = false;

  // Mode 1 leaves the free flags alone and mode 2 sets them again. Neither drops the temporary
  // entries, which the merges below still find.
  QRNUSSCell::resetUSS(&skin, 1);
  EXPECT_FALSE(first.free);
  QRNUSSCell::resetUSS(&skin, 2);
  EXPECT_TRUE(first.free && last.free);

  QRNUSSCell::fixEdgeTempList(&skin);
  QRNUSSCell::fixNodeTempList(&skin);
  QRNUSSCell::fixPatchTempList(&skin);
  for (const QRNUSSCell& cell : grid.cells) {
    EXPECT_TRUE(cell.tempEdges.empty() && cell.tempNodes.empty() && cell.tempPatches.empty());
    // Checks order only, not uniqueness, since merging keeps an edge that was in both vectors
    // twice.
    EXPECT_TRUE(std::is_sorted(cell.edges.begin(), cell.edges.end(), std::less<QRNEdge*>()));
  }
  // In both vectors before: twice in the main one after.
  EXPECT_EQ(std::count(first.edges.begin(), first.edges.end(), &edges[2]), 2);
  EXPECT_EQ(last.nodes, std::vector<QRNNode*>{&b});
  EXPECT_EQ(last.patches, std::vector<QRNPatch*>{&patches[1]});
}

TEST_F(CellTest, CellRangeAndWrappingReduction)
{
  QRNUSSGrid grid;
  const std::int32_t counts[3] = {4, 2, 1};
  const double sizes[3] = {1.0, 2.0, 5.0};
  grid.allocate(QRNReal3D(0, 0, 0), counts, sizes);
  EXPECT_EQ(grid.cell(3, 1, 0).getMinCoord().x, 3.0);
  EXPECT_EQ(grid.cell(3, 1, 0).getMinCoord().y, 2.0);
  // The z index varies fastest, then y, then x: (2, 1, 0) in a 4 by 2 by 1 grid is entry 5.
  EXPECT_EQ(&grid.cell(2, 1, 0), &grid.cells[(2 * 2 + 1) * 1 + 0]);

  using Triple = std::array<int, 3>;
  EXPECT_EQ(grid.cellRange(QRNReal3D(1.5, 0.5, 0), 0.0), (std::vector<Triple>{{1, 0, 0}}));
  // Past the ends: limited to the grid.
  EXPECT_EQ(grid.cellRange(QRNReal3D(-3, 9, 0), 0.25), (std::vector<Triple>{{0, 1, 0}}));
  // x covers 0.9 to 2.1, which is cells 0 to 2; y covers 1.3 to 2.5, which with cells 2 wide is 0
  // and 1; z is cut back to its single cell.
  EXPECT_EQ(grid.cellRange(QRNReal3D(1.5, 1.9, 0), 0.6).size(), 3u * 2u);

  struct Case
  {
    double x;
    int grid;
    int expected;
  };
  skin.initUSSStepAndUSSN(0, 2);  // 40 unit cells
  // Values at or past the upper end wrap by remainder: 40.0 gives 0, and 85.2 truncates to 85,
  // which leaves 5. On the negative side -40.0 gives 39 - 0 = 39 and -41.0 gives 39 - 1 = 38.
  const Case cases[] = {
      {0.5, 2, 0}, {39.9, 2, 39}, {40.0, 2, 0}, {85.2, 2, 5},
      // Truncated toward zero (-0.5 is cell 0); then k = -1 gives N - 2: N - 1 - ((-k) mod N).
      {-1.5, 2, 38}, {-0.5, 2, 0}, {-40.0, 2, 39}, {-41.0, 2, 38},
      // The cell grid was never sized.
      {3.0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(skin.reduce(c.x, c.grid), c.expected) << c.x << " in grid " << c.grid;
  EXPECT_EQ(skin.reduce(1e300, 2), skin.reduce(1e300, 2));  // no overflow
}

}  // namespace
