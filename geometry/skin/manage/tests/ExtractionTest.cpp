// Extraction of nodes, edges and patches that nothing uses any more, each
// followed by the topology check.

#include "SkinFixture.h"

#include <SkinForge/QRNTract.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// n0 -e- n1 -f- n2; patch p (group 3) bounded by e and f, patch q by f.
struct Extraction : SkinFixture, testing::Test
{
  void SetUp() override
  {
    n0 = node(0);
    n1 = node(1);
    n2 = node(2);
    e = edge(n0, n1);
    f = edge(n1, n2);
    p = square(3, 1.0);
    q = square(3, 1.0);
    bound(p, {e, f});
    bound(q, {f});
    commit();
    // Base pointers taken while alive: a freed node cannot be converted.
    b0 = n0;
    b1 = n1;
    b2 = n2;
    ASSERT_TRUE(checkTopology(skin));
  }
  bool inSkin(QRN::CompGeom::Mesher::Node* n) { return skin.getNodeList().contains(n); }

  QRNNode *n0 = nullptr, *n1 = nullptr, *n2 = nullptr;
  QRN::CompGeom::Mesher::Node *b0 = nullptr, *b1 = nullptr, *b2 = nullptr;
  QRNEdge *e = nullptr, *f = nullptr;
  QRNPatch *p = nullptr, *q = nullptr;
};

TEST_F(Extraction, EntitiesInUseStay)
{
  EXPECT_FALSE(skin.extractFromSkin(n1));
  EXPECT_FALSE(skin.extractFromSkin(e, true));
  EXPECT_TRUE(skin.getEdgeList().contains(e));
  EXPECT_TRUE(inSkin(b0));
  EXPECT_TRUE(checkTopology(skin));
}

TEST_F(Extraction, APatchLeavesFreeWiresOfItsGroup)
{
  e->group = -1;
  f->group = -1;
  EXPECT_TRUE(skin.extractFromSkin(p, false));
  EXPECT_FALSE(skin.getPatchList().contains(p));
  EXPECT_TRUE(e->incPatches.isEmpty());
  EXPECT_EQ(e->group, 3);
  EXPECT_EQ(f->group, -1);  // q still uses it
  EXPECT_TRUE(checkTopology(skin));
  // The free wire goes with the end node it leaves without edges.
  EXPECT_TRUE(skin.extractFromSkin(e, true));
  EXPECT_FALSE(skin.getEdgeList().contains(e));
  EXPECT_FALSE(inSkin(b0));
  EXPECT_TRUE(inSkin(b1));
  EXPECT_TRUE(checkTopology(skin));
}

TEST_F(Extraction, APatchWithItsBoundaryKeepsWhatOthersUse)
{
  EXPECT_TRUE(skin.extractFromSkin(p, true));
  EXPECT_FALSE(skin.getEdgeList().contains(e));
  EXPECT_TRUE(skin.getEdgeList().contains(f));
  EXPECT_FALSE(inSkin(b0));
  EXPECT_TRUE(inSkin(b1));
  EXPECT_TRUE(inSkin(b2));
  EXPECT_TRUE(checkTopology(skin));
}

}  // namespace
