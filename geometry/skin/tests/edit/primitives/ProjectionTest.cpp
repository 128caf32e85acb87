// Projection and trimming: nodes land on curves and surfaces (reusing a
// node already there), an edge over a patch is imprinted as a chain on its
// surface, one outside leaves the patch as it was; trimming cuts a patch.

#include "PrimitivesFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using P = QRNReal3D;
using namespace Primitives;

std::vector<QRNNode*> allNodes(QRNSkin& skin)
{
  std::vector<QRNNode*> out;
  // Sewn and waiting nodes are gathered together, so the counts hold wherever an operation puts
  // its node. The lists hold base class pointers, hence the cast.
  for (auto* list : {&skin.getNodeList(), &skin.getTempNodeList()})
    for (auto* n : listItems(*list))
      out.push_back(dynamic_cast<QRNNode*>(n));
  return out;
}

int nodesAt(QRNSkin& skin, const P& p)
{
  int n = 0;
  // Duplicates at one place are counted separately, so a result of 1 also proves that no second
  // node was put on top of the first.
  for (QRNNode* node : allNodes(skin))
    n += QRNSkin::coincide(node->coord, p, 1e-6);
  return n;
}

TEST(Projection, NodeOntoAnEdge)
{
  struct Row
  {
    const char* name;
    P from;
    bool withEdge;
    P landing;
    // The target brings two nodes. A lone node gives way to its landing, making 3; one with a
    // segment stays beside the landing and the segment's far end, making 5; a landing on an
    // existing end adds none, leaving 2.
    int nodesAfter;
  } rows[] = {
      {"a lone node is replaced", P(0.3, 0.5, 0), false, P(0.3, 0, 0), 3},
      {"a node with edges stays", P(0.3, 0.5, 0), true, P(0.3, 0, 0), 5},
      {"an end within the tolerance is reused", P(0.0005, 0.2, 0), false, P(0, 0, 0), 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QRNSkin skin;
    QRNEdge* target = skin.insSegment(P(0, 0, 0), P(1, 0, 0), 1);
    QRNNode* node = skin.insNode(row.from, false);
    if (row.withEdge)
      skin.insSegment(row.from, P(0.3, 2, 0), 2);
    QRNComputation computation;
    // In the second row the lone node and the start of the segment share a position, and sewing
    // has to leave one node there for the counts to hold.
    skin.glueAll(computation, nullptr, nullptr, false);
    skin.projectNode(node, target);
    EXPECT_EQ(nodesAt(skin, row.landing), 1);
    // Only a node that still carries an edge may remain at its old place.
    EXPECT_EQ(nodesAt(skin, row.from), row.withEdge ? 1 : 0);
    EXPECT_EQ(static_cast<int>(allNodes(skin).size()), row.nodesAfter);
    EXPECT_TRUE(checkTopology(skin));
  }
}

TEST(Projection, NodeOntoAPatchIsRecordedInside)
{
  QRNSkin skin;
  QRNPatch* face = skin.insPolygon({P(0, 0, 0), P(2, 0, 0), P(2, 2, 0), P(0, 2, 0)}, 1);
  QRNNode* above = skin.insNode(P(1, 1, 3), false);
  QRNComputation computation;
  skin.glueAll(computation, nullptr, nullptr, false);
  skin.projectNode(above, face);
  // The node drops straight along z onto the square, and its old position must be empty
  // afterwards.
  ASSERT_EQ(nodesAt(skin, P(1, 1, 0)), 1);
  EXPECT_EQ(nodesAt(skin, P(1, 1, 3)), 0);
  EXPECT_TRUE(checkTopology(skin));
}

TEST(Projection, EdgeImprintedOnAPatchOrLeftOutside)
{
  struct Row
  {
    const char* name;
    P a, b;
    unsigned loopsAfter;
  } rows[] = {
      {"over the patch", P(0.5, 1, 1), P(1.5, 1, 1), 2},
      {"outside its domain", P(5, 5, 1), P(6, 5, 1), 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QRNSkin skin;
    skin.insPolygon({P(0, 0, 0), P(2, 0, 0), P(2, 2, 0), P(0, 2, 0)}, 1);
    QRNEdge* edge = skin.insSegment(row.a, row.b, 3);
    QRNComputation computation;
    skin.glueAll(computation, nullptr, nullptr, false);
    // The patch is fetched from the skin after sewing, when it has moved to the permanent list.
    QRNPatch* face = skin.getPatch(0);
    ASSERT_NE(face, nullptr);
    skin.projectEdge(edge, face);
    EXPECT_TRUE(checkTopology(skin));
    // The projected edge keeps its own group and stays free.
    EXPECT_EQ(edge->group, 3);
    // Loops are summed over all patches: the square has its outer loop, and an imprinted edge adds
    // a second one inside it.
    unsigned loops = 0;
    for (QRNPatch* p : listItems(skin.getPatchList()))
      loops += p->loops.size();
    EXPECT_EQ(loops, row.loopsAfter);
    if (row.loopsAfter == 2) {
      // The ends of the imprint lie right below those of the edge, so setting z to 0 gives their
      // positions.
      EXPECT_EQ(nodesAt(skin, P(row.a.x, row.a.y, 0)), 1);
      EXPECT_EQ(nodesAt(skin, P(row.b.x, row.b.y, 0)), 1);
    }
  }
}

TEST(Projection, TrimmingCutsBetweenTwoNodes)
{
  QRNSkin skin;
  skin.insPolygon({P(0, 0, 0), P(2, 0, 0), P(2, 2, 0), P(0, 2, 0)}, 1);
  QRNComputation computation;
  skin.glueAll(computation, nullptr, nullptr, false);
  QRNPatch* face = skin.getPatch(0);
  QRNNode* from = nullptr;
  QRNNode* to = nullptr;
  // The corners are looked up by position after sewing, so no pointer from before it is needed.
  for (QRNNode* n : allNodes(skin)) {
    if (QRNSkin::coincide(n->coord, P(0, 0, 0), 1e-9))
      from = n;
    if (QRNSkin::coincide(n->coord, P(2, 2, 0), 1e-9))
      to = n;
  }
  ASSERT_TRUE(from && to);
  // A cut needs two different nodes and a patch. Both refusals must leave the square whole,
  // because the same patch is cut next.
  EXPECT_FALSE(skin.trimSurface(face, from, from));
  EXPECT_FALSE(skin.trimSurface(nullptr, from, to));
  ASSERT_TRUE(skin.trimSurface(face, from, to));
  EXPECT_TRUE(checkTopology(skin));
  // The diagonal cuts the square into two triangles of the same area.
  const std::vector<QRNPatch*> pieces = listItems(skin.getPatchList());
  ASSERT_EQ(pieces.size(), 2u);
  // Flat pieces are tessellated exactly, so the tolerance can be far tighter than for curved
  // surfaces.
  EXPECT_NEAR(area(pieces), 4.0, 1e-6);
  EXPECT_NEAR(tessellatedArea(*pieces[0]->surface), 2.0, 1e-6);
}

}  // namespace
