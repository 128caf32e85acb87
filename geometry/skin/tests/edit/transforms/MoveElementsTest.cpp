// Moving chosen skin elements: the mesh goes with the moved patch, a shared
// edge keeps its wires for the patch that stays, the group rule of moved
// free edges, and a refused copy that keeps its source.

#include "TransformFixture.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>

#include <gtest/gtest.h>

using namespace SkinTransformTest;

namespace {

// Checks moveSkinElements, which places copies of the chosen elements and then takes the sources
// out. A moved patch is therefore a new object, and the tests recognise it as the one that is not
// the staying patch. Element counts, wire counts and vertex positions are read before the call,
// while the source still exists. When a copy is refused, the sources must remain as they were.
// elementPoints collects the vertices used by one mesh, and its set keeps a vertex shared by
// several elements from being listed twice.
std::vector<P> elementPoints(QRNMesh2D* mesh)
{
  std::vector<P> out;
  std::set<QRNMeshVert*> seen;
  for (QRNMeshElem* e = mesh->firstElement; e; e = e->next)
    for (int k = 0; k < e->numVerts; ++k)
      if (seen.insert(e->verts[k]).second)
        out.push_back(e->verts[k]->coord());
  return out;
}

TEST(MoveSkinElements, APatchTakesItsMeshAndTheSharedEdgeKeepsItsWires)
{
  TwoSquares f(5);
  for (QRNPatch* patch : f.patches)
    ASSERT_EQ(patch->computeMesh("MoM", 0, 0.4, 0), 1);
  const int moving = f.patches[0]->mesh->getNumElements(), staying = f.patches[1]->mesh->getNumElements();
  ASSERT_GT(moving, 0);
  const std::vector<P> source = elementPoints(f.patches[0]->mesh);
  // The wires lie on the shared edge, which both squares use, so the move must not take them away
  // with the first patch.
  const int wires = f.shared->mesh->getNumElements();
  ASSERT_GT(wires, 0);
  QRNPatch* stays = f.patches[1];
  const P t(0, 0, 2);
  QRNComputation progress;
  EXPECT_TRUE(f.skin.moveSkinElements({f.patches[0]}, {}, {}, t, QRNMatrix3D(), P(), 1.0, progress));
  EXPECT_TRUE(checkTopology(f.skin));
  const std::vector<QRNPatch*> after = listItems(f.skin.getPatchList());
  ASSERT_EQ(after.size(), 2u);
  // The list order after a move is not relied on; the patch that stayed is known by its pointer.
  QRNPatch* moved = after[0] == stays ? after[1] : after[0];
  EXPECT_EQ(stays->mesh->getNumElements(), staying);
  EXPECT_EQ(moved->mesh->getNumElements(), moving);
  // The staying patch still needs this edge, so the moved patch gets a copy and the original
  // remains.
  EXPECT_TRUE(f.skin.getEdgeList().contains(f.shared));
  EXPECT_EQ(f.shared->mesh->getNumElements(), wires);
  const double gap = checkerDistance(placeMap(t, QRNMatrix3D(), P(), 1.0), source, elementPoints(moved->mesh));
  EXPECT_GE(gap, 0.0);
  EXPECT_LT(gap, 1e-9);
}

TEST(MoveSkinElements, MovedFreeEdgesKeepAGroupButAPatchesOne)
{
  const struct
  {
    // A copied free edge of group 0 takes 127, but a moved one keeps 0; only -1 is replaced here.
    int group;
    int moved;
  } cases[] = {{-1, 127}, {0, 0}, {5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    TwoSquares f(c.group);
    // After the move this pointer only serves for comparison with the list entries and must not be
    // followed.
    QRNEdge* source = f.free;
    const std::size_t edges = edgeCount(f.skin);
    QRNComputation progress;
    ASSERT_TRUE(f.skin.moveSkinElements({}, {source}, {}, P(0, 2, 0), QRNMatrix3D(), P(), 1.0, progress));
    // One edge is added and one removed, so the count alone cannot show the move; the next line
    // checks that the source is gone.
    EXPECT_EQ(edgeCount(f.skin), edges);
    EXPECT_FALSE(f.skin.getEdgeList().contains(source));
    int found = 0;
    f.skin.getEdgeList().forEach([&](QRNEdge* e) {
      if (e->incPatches.isEmpty()) {
        ++found;
        EXPECT_EQ(e->group, c.moved);
        EXPECT_NEAR(e->firstNode->coord.y, 5.0, 1e-12);
      }
    });
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(checkTopology(f.skin));
  }
}

TEST(MoveSkinElements, ARefusedCopyKeepsItsSource)
{
  TwoSquares f(5);
  const std::size_t edges = edgeCount(f.skin);
  QRNComputation progress;
  EXPECT_FALSE(f.skin.moveSkinElements(f.patches, {f.free}, {}, P(0, 0, 1), QRNMatrix3D(), P(), 1e-6, progress));
  // The same pointers in the same order: the patches were kept, not removed and made again.
  EXPECT_EQ(listItems(f.skin.getPatchList()), f.patches);
  EXPECT_EQ(edgeCount(f.skin), edges);
  EXPECT_TRUE(f.skin.getEdgeList().contains(f.free));
  EXPECT_TRUE(checkTopology(f.skin));
}

}  // namespace
