// Copies of chosen skin elements: one edge copy for patches that share an
// edge, the group rule of copied free edges, placed point sets, and a
// refused curve reported instead of passed over.

#include "TransformFixture.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SurfKit/Rotations.h>

#include <gtest/gtest.h>

using namespace SkinTransformTest;

namespace {

// Runs copySkinElements and copyPatch on the TwoSquares skin, two sewn unit squares plus a free
// segment, and inspects what was added. Each test takes its edge counts or node positions before
// the call, because the copies go into the same skin as their sources. New edges are told from old
// ones by pointer or by the number of patches they bound, new nodes by position. The placed points
// go to the external checker, and topology is checked after the copies.
TEST(CopySkinElements, PatchesSharingASelectedEdgeGetOneEdgeCopy)
{
  TwoSquares f(5);
  ASSERT_EQ(f.patches.size(), 2u);
  ASSERT_NE(f.shared, nullptr);
  const std::size_t edges = edgeCount(f.skin);
  QRNComputation progress;
  EXPECT_TRUE(f.skin.copySkinElements(f.patches, {f.shared}, {}, P(0, 0, 2), QRNMatrix3D(), P(), 1.0, progress));
  EXPECT_TRUE(checkTopology(f.skin));
  EXPECT_EQ(f.skin.getPatchList().size(), 4u);
  // The two squares have 4 + 4 - 1 = 7 distinct edges. A second copy of the shared edge, for the
  // other patch or for its own place in the edge selection, would make the growth 8 or more.
  EXPECT_EQ(edgeCount(f.skin), edges + 7);
  int sharedCopies = 0;
  f.skin.getEdgeList().forEach([&](QRNEdge* e) {
    if (e != f.shared && e->incPatches.size() == 2u)
      ++sharedCopies;
  });
  EXPECT_EQ(sharedCopies, 1);
}

TEST(CopySkinElements, FreeEdgesWithoutAGroupTakeGroup127)
{
  const struct
  {
    int group;
    int copied;
  } cases[] = {{-1, 127}, {0, 127}, {5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    TwoSquares f(c.group);
    QRNComputation progress;
    ASSERT_TRUE(f.skin.copySkinElements({}, {f.free}, {}, P(0, 2, 0), QRNMatrix3D(), P(), 1.0, progress));
    int found = 0;
    f.skin.getEdgeList().forEach([&](QRNEdge* e) {
      // The source stays in the skin after a copy and bounds no patch either, so it has to be
      // excluded by pointer.
      if (e->incPatches.isEmpty() && e != f.free) {
        ++found;
        EXPECT_EQ(e->group, c.copied);
        // The free segment lies at y = 3 and the shift adds 2.
        EXPECT_NEAR(e->firstNode->coord.y, 5.0, 1e-12);
      }
    });
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(checkTopology(f.skin));
  }
}

TEST(CopySkinElements, CopiesLieWhereThePlacementPutsThem)
{
  TwoSquares f(5);
  std::vector<QRNNode*> chosen;
  f.skin.getNodeList().forEach([&](QRN::CompGeom::Mesher::Node* n) {
    if (auto* node = dynamic_cast<QRNNode*>(n))
      chosen.push_back(node);
  });
  // Source positions are taken from the chosen nodes before the call, so they do not depend on
  // what the copy does to the skin.
  std::vector<P> source;
  for (QRNNode* n : chosen)
    source.push_back(n->coord);
  const std::vector<P> before = nodePoints(f.skin);
  const P t(4, 1, -2), c(1, 0.5, 0);
  const QRNMatrix3D M = rotationMatrix(0.9, 0.1, -0.4);
  QRNComputation progress;
  ASSERT_TRUE(f.skin.copySkinElements(f.patches, {f.free}, chosen, t, M, c, 1.5, progress));
  EXPECT_TRUE(checkTopology(f.skin));
  // Nodes at an old position are filtered out here, so the placement has to carry the copies away
  // from the sources.
  const std::vector<P> added = addedNodePoints(f.skin, before);
  const double gap = checkerDistance(placeMap(t, M, c, 1.5), source, added);
  // The checker returns -1 when its run fails, which would pass the upper bound alone.
  EXPECT_GE(gap, 0.0);
  EXPECT_LT(gap, 1e-9);
}

// A scale that shrinks the curves below the tolerance: copyEdge refuses
// them. The patch copy leaves nothing behind and the call says so.
TEST(CopySkinElements, ARefusedCurveIsReportedAndLeavesNoTrace)
{
  TwoSquares f(5);
  const std::size_t edges = edgeCount(f.skin), nodes = f.skin.getNodeList().size();
  QRNSkin::EdgeCopies table;
  // An edge of length 1 shrinks to 1e-6, far below the 0.001 tolerance of a new skin.
  EXPECT_EQ(f.skin.copyPatch(f.patches[0], P(0, 0, 1), QRNMatrix3D(), P(), 1e-6, &table), nullptr);
  // An entry left in the table would hand the next patch an edge copy that belongs to no finished
  // patch.
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(edgeCount(f.skin), edges);
  QRNComputation progress;
  EXPECT_FALSE(f.skin.copySkinElements(f.patches, {f.free}, {}, P(0, 0, 1), QRNMatrix3D(), P(), 1e-6, progress));
  EXPECT_EQ(f.skin.getPatchList().size(), 2u);
  EXPECT_EQ(edgeCount(f.skin), edges);
  EXPECT_EQ(f.skin.getNodeList().size(), nodes);
  EXPECT_TRUE(checkTopology(f.skin));
}

}  // namespace
