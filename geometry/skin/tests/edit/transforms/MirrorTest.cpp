// Mirror images: the mirror matrix beside NumPy's reflection, the plane
// cases, edges that come with their mirrored patch, cancellation, and the
// mirrored cube.

#include "TransformFixture.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>

#include <gtest/gtest.h>

#include <random>

using namespace SkinTransformTest;

namespace {

// Checks the reflection matrix by itself and then the two calls that insert mirror images into a
// skin. The images go into the temporary lists and stay there until glueAll sews them, so the
// tests count temporary entities first and sew afterwards. A plane is given by a point q and a
// normal n; the matrix holds only the linear part, and q comes in where points are mapped.
TEST(MirrorMatrix, IsTheReflectionAcrossThePlane)
{
  // A fixed seed gives the same points and normals on each run.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> u(-2.0, 2.0);
  std::vector<P> points;
  for (int i = 0; i < 20; ++i)
    points.emplace_back(u(random), u(random), u(random));
  const P q(0.3, -1.0, 2.0);
  for (int k = 0; k < 5; ++k) {
    P n(u(random), u(random), u(random));
    SCOPED_TRACE(k);
    const QRNMatrix3D S = QRNSkin::mirrorMatrix(n);
    std::vector<P> mirrored;
    // The matrix reflects across a plane through the origin, so q is subtracted before the product
    // and added back after it.
    for (const P& p : points)
      mirrored.push_back(S * (p - q) + q);
    const double gap = checkerDistance(mirrorMap(q, n), points, mirrored);
    EXPECT_GE(gap, 0.0);
    EXPECT_LT(gap, 1e-9);
  }
  const QRNMatrix3D zero = QRNSkin::mirrorMatrix(P());
  // A zero normal gives no direction to divide by; the result is then the reflection in z,
  // compared exactly.
  EXPECT_TRUE(zero == QRNMatrix3D(1, 0, 0, 0, 1, 0, 0, 0, -1));
  // The length of the normal must cancel out: (2, 0, 0) and (1, 0, 0) both give diag(-1, 1, 1).
  const QRNMatrix3D a = QRNSkin::mirrorMatrix(P(2, 0, 0)), b = QRNSkin::mirrorMatrix(P(1, 0, 0));
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR(a.m[i], b.m[i], 1e-15);
}

TEST(SymmetrizeSkinElements, NodesAcrossAndOnThePlane)
{
  QRNSkin skin;
  QRNNode* off = skin.insNode(P(2, 3, 4), true);
  QRNNode* on = skin.insNode(P(0, 1, 1), true);
  P q(0, 0, 0), n(2, 0, 0);
  QRNComputation progress;
  EXPECT_EQ(skin.symmetrizeSkinElements({}, {}, {}, {off, on}, q, n, progress), 0);
  // The node at x = 0 lies on the plane and is its own image, so only (-2, 3, 4) joins the two
  // nodes inserted above.
  ASSERT_EQ(skin.getTempNodeList().size(), 3u);
  const std::vector<P> points = nodePoints(skin);
  int found = 0;
  for (const P& p : points)
    found += QRNSkin::coincide(p, P(-2, 3, 4), 1e-12);
  EXPECT_EQ(found, 1);
}

TEST(SymmetrizeSkinElements, APatchBringsItsEdgesAndAFreeEdgeIsMirrored)
{
  QRNSkin skin;
  skin.insPolygon(square(P(1, 0, 0), P(1, 0, 0), P(0, 1, 0)), 1);
  skin.insSegment(P(1, 3, 0), P(2, 3, 0), 4);
  QRNComputation sewing;
  skin.glueAll(sewing, nullptr, nullptr, false);
  std::vector<QRNPatch*> patches = listItems(skin.getPatchList());
  std::vector<QRNEdge*> edges = listItems(skin.getEdgeList());
  ASSERT_EQ(edges.size(), 5u);
  P q(0, 0, 0), n(1, 0, 0);
  QRNComputation progress;
  EXPECT_EQ(skin.symmetrizeSkinElements({}, patches, edges, {}, q, n, progress), 0);
  EXPECT_EQ(skin.getTempPatchList().size(), 1u);
  // The selection names the patch and all five edges. Four of them come with the patch image and
  // only the segment is mirrored alone; doing both would give 9.
  EXPECT_EQ(skin.getTempEdgeList().size(), 5u);
  skin.getTempEdgeList().forEach([](QRNEdge* e) {
    // Sources span x from 1 to 2, so their images span -2 to -1.
    EXPECT_LE(e->firstNode->coord.x, -1.0 + 1e-12);
    EXPECT_LE(e->lastNode->coord.x, -1.0 + 1e-12);
  });
  skin.glueAll(sewing, nullptr, nullptr, false);
  EXPECT_TRUE(checkTopology(skin));
}

TEST(SymmetrizeSkinElements, ACancelledRunStopsBeforeTheFirstInsertion)
{
  QRNSkin skin;
  QRNNode* node = skin.insNode(P(1, 2, 3), true);
  P q, n(0, 0, 1);
  QRNComputation cancelled;
  cancelled.cancel();
  EXPECT_EQ(skin.symmetrizeSkinElements({}, {}, {}, {node}, q, n, cancelled), -1);
  EXPECT_EQ(skin.getTempNodeList().size(), 1u);
  // With nothing to mirror the cancelled progress is not noticed, and the result is 0 instead of
  // -1.
  EXPECT_EQ(skin.symmetrizeSkinElements({}, {}, {}, {}, q, n, cancelled), 0);
  // Nothing sewn yet: the whole-skin form finds nothing to mirror.
  QRNComputation progress;
  EXPECT_EQ(skin.symmetrizeSkin(q, n, progress), 0);
  EXPECT_EQ(skin.getTempNodeList().size(), 1u);
}

TEST(SymmetrizeSkin, TheCubeAndItsImageSew)
{
  QRNSkin skin;
  buildCube(skin, false);
  const std::vector<P> nodes = nodePoints(skin);
  // For every point of the cube (x + 0.5) + 0.2 y is at least 0.5, so the cube lies on one side of
  // the plane and its image cannot touch it.
  P q(-0.5, 0, 0), n(1, 0.2, 0);
  QRNComputation progress;
  EXPECT_EQ(skin.symmetrizeSkin(q, n, progress), 0);
  EXPECT_EQ(skin.getTempPatchList().size(), 6u);
  std::vector<P> added;
  skin.getTempNodeList().forEach([&](QRN::CompGeom::Mesher::Node* x) {
    if (auto* node = dynamic_cast<QRNNode*>(x))
      added.push_back(node->coord);
  });
  const double gap = checkerDistance(mirrorMap(q, n), nodes, added);
  EXPECT_GE(gap, 0.0);
  EXPECT_LT(gap, 1e-9);
  EXPECT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
  EXPECT_TRUE(checkTopology(skin));
  EXPECT_EQ(skin.getPatchList().size(), 12u);
}

}  // namespace
