// Copying one skin's sewn topology into another: tables relink every
// incidence to the copies, a shared patch mesh is shared by the copies
// through the owner's copy, and only sewn entities are copied.

#include "PrimitivesFixture.h"

#include <SkinForge/QRNMesh2D.h>
#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <tuple>

namespace {

using P = QRNReal3D;

// Two unit squares side by side sharing the edge x = 1, sewn; the second
// patch shares the first one's mesh.
struct TwoSquares : SkinFixture
{
  QRNPatch* left;
  QRNPatch* right;
  // Runs upwards from (1, 0) to (1, 1) and is the only edge that stands in both loops.
  QRNEdge* shared;
  TwoSquares()
  {
    // The nodes go counter-clockwise round the 2 x 1 outline, so n[1] and n[4] are the two ends of
    // the middle edge.
    QRNNode* n[6] = {node(0, 0), node(1, 0), node(2, 0), node(2, 1), node(1, 1), node(0, 1)};
    QRNEdge* bottomL = edge(n[0], n[1]);
    QRNEdge* bottomR = edge(n[1], n[2]);
    QRNEdge* rightSide = edge(n[2], n[3]);
    QRNEdge* topR = edge(n[3], n[4]);
    shared = edge(n[1], n[4]);
    QRNEdge* topL = edge(n[4], n[5]);
    QRNEdge* leftSide = edge(n[5], n[0]);
    left = square(1, 1.0);
    right = patch(2);
    auto* polygon = new QRNPolygon(&skin, {P(1, 0, 0), P(2, 0, 0), P(2, 1, 0), P(1, 1, 0)});
    polygon->init(true);
    right->surface = polygon;
    bound(left, {bottomL, shared, topL, leftSide});
    // The sense is set by position in the loop, so it depends on the order passed to bound. The
    // middle edge is second in the left loop, which climbs it, and fourth in the right loop, which
    // descends it and therefore needs false below.
    left->loops.front()->head->next->sense = true;
    bound(right, {bottomR, rightSide, topR, shared});
    right->loops.front()->head->next->next->next->sense = false;
    for (QRNPatch* p : {left, right})
      for (QRNEdge* e : p->getBoundary()) {
        e->group = -1;
        // Each corner ends two edges of a loop, so its node is given the same patch twice here.
        e->firstNode->insIncPatch(p);
        e->lastNode->insIncPatch(p);
      }
    left->insGeometricLoop(left->loops.front());
    right->insGeometricLoop(right->loops.front());
    // The right patch's own mesh is released before its pointer is redirected, otherwise it would
    // leak. The left patch stays at the front of the shared mesh's list, which is how the copy
    // test recognises the owner.
    delete right->mesh;
    right->mesh = left->mesh;
    left->mesh->patches.push_back(right);
    // The entities have to be in the sewn lists, since those are what copySkinInThis reads.
    commit();
  }
};

// A multiset ignores list order but still counts repeated positions, so a node copied twice would
// show. Coordinates are compared exactly.
std::multiset<std::tuple<double, double, double>> positions(QRNSkin& skin, bool temp)
{
  std::multiset<std::tuple<double, double, double>> out;
  for (auto* n : listItems(temp ? skin.getTempNodeList() : skin.getNodeList())) {
    const P& c = dynamic_cast<QRNNode*>(n)->coord;
    out.insert({c.x, c.y, c.z});
  }
  return out;
}

TEST(CopySkinInThis, EmptySkinGivesNothing)
{
  QRNSkin target, empty;
  target.insPolygon({P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)}, 1);
  // The target already holds a triangle's nodes, so the unchanged count shows that an empty or
  // null source adds nothing to existing content.
  const unsigned before = target.getTempNodeList().size();
  EXPECT_TRUE(target.copySkinInThis(&empty).empty());
  EXPECT_TRUE(target.copySkinInThis(nullptr).empty());
  EXPECT_EQ(target.getTempNodeList().size(), before);
}

TEST(CopySkinInThis, SharedEdgeAndMeshAreRelinkedToTheCopies)
{
  TwoSquares source;
  // Waiting in the source's new lists: not copied.
  source.skin.insSegment(P(7, 7, 7), P(8, 8, 8), 3);
  QRNSkin target;
  const std::vector<QRNPatch*> made = target.copySkinInThis(&source.skin);
  ASSERT_EQ(made.size(), 2u);
  // Copying each square separately would give 8 nodes and 8 edges. The counts 6 and 7 hold only if
  // the nodes and the edge at x = 1 are copied once and reused.
  EXPECT_EQ(target.getTempNodeList().size(), 6u);
  EXPECT_EQ(target.getTempEdgeList().size(), 7u);
  EXPECT_EQ(target.getTempPatchList().size(), 2u);
  EXPECT_EQ(positions(target, true), positions(source.skin, false));
  // In the order of the source's patch list.
  const std::vector<QRNPatch*> sources = listItems(source.skin.getPatchList());
  // The result follows the source's patch list, whose order is not assumed: whichever square comes
  // first there takes index 0.
  QRNPatch* left = made[sources[0] == source.left ? 0 : 1];
  QRNPatch* right = made[sources[0] == source.left ? 1 : 0];
  EXPECT_EQ(left->group, 1);
  EXPECT_EQ(right->group, 2);
  EXPECT_NE(left->surface, source.left->surface);
  // A copied surface must refer to the skin it now belongs to, not to the source it was taken
  // from.
  EXPECT_EQ(left->surface->getParameters(), &target);
  // The one copy of the shared edge bounds both copies, between node copies.
  QRNEdge* shared = nullptr;
  // A second edge with two patches resets the pointer to null, so the assertion below also rejects
  // a duplicated shared edge.
  for (QRNEdge* e : listItems(target.getTempEdgeList()))
    if (e->incPatches.size() == 2)
      shared = shared ? nullptr : e;
  ASSERT_NE(shared, nullptr);
  EXPECT_TRUE(shared->incPatches.contains(left) && shared->incPatches.contains(right));
  EXPECT_TRUE(target.getTempNodeList().contains(shared->firstNode));
  // Both ends of the shared edge lie at x = 1, so this holds whichever way the copy runs; the zero
  // tolerance demands an exact coordinate.
  EXPECT_NEAR(shared->firstNode->coord.x, 1.0, 0.0);
  EXPECT_TRUE(shared->firstNode->incEdges.contains(shared));
  // The mesh goes with the owner's copy.
  EXPECT_EQ(left->mesh, right->mesh);
  EXPECT_NE(left->mesh, source.left->mesh);
  EXPECT_EQ(left->mesh->patches.front(), left);
  EXPECT_TRUE(checkTopology(target));
  EXPECT_NEAR(Primitives::area(made), 2.0, 1e-6);
}

TEST(CopySkinInThis, ASkinCopiedIntoItselfDuplicatesItsSewnEntities)
{
  TwoSquares s;
  // Source and target are the same skin here. The copies go to the new lists while the sewn lists
  // are being read, so the sewn count must stay at 2 and the copying must not pick up its own
  // output.
  const std::vector<QRNPatch*> made = s.skin.copySkinInThis(&s.skin);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(s.skin.getPatchList().size(), 2u);
  EXPECT_EQ(s.skin.getTempPatchList().size(), 2u);
  EXPECT_EQ(s.skin.getTempEdgeList().size(), 7u);
  EXPECT_EQ(positions(s.skin, true), positions(s.skin, false));
  for (QRNPatch* p : made) {
    EXPECT_TRUE(s.skin.getTempPatchList().contains(p));
    EXPECT_NE(p, s.left);
    EXPECT_NE(p, s.right);
  }
}

TEST(CopySkinInThis, AnEdgeMissingFromTheSewnListIsCopiedWhenMet)
{
  TwoSquares source;
  // A boundary edge of the left square waits in the new list.
  QRNEdge* waiting = source.left->loops.front()->head->edge;
  // Only list membership changes: the loop, the nodes and the patch still refer to the edge.
  // Copying from the sewn edge list alone would miss it and leave a gap in the copied boundary.
  source.skin.getEdgeList().remove(waiting);
  source.skin.getTempEdgeList().pushBack(waiting);
  QRNSkin target;
  const std::vector<QRNPatch*> made = target.copySkinInThis(&source.skin);
  ASSERT_EQ(made.size(), 2u);
  // Six edges come from the sewn list and the seventh is reached through the left patch's loop.
  EXPECT_EQ(target.getTempEdgeList().size(), 7u);
  for (QRNPatch* p : made)
    for (QRNEdge* e : p->getBoundary()) {
      ASSERT_NE(e, nullptr);
      EXPECT_TRUE(target.getTempEdgeList().contains(e));
      EXPECT_TRUE(e->firstNode && e->lastNode);
      EXPECT_TRUE(e->incPatches.contains(p));
    }
  EXPECT_TRUE(checkTopology(target));
}

std::string pointsLine(QRNSkin& skin, bool temp)
{
  std::ostringstream out;
  out.precision(17);
  for (auto* n : listItems(temp ? skin.getTempNodeList() : skin.getNodeList())) {
    const P& c = dynamic_cast<QRNNode*>(n)->coord;
    out << c.x << ' ' << c.y << ' ' << c.z << ' ';
  }
  return out.str();
}

TEST(CopySkinInThis, ASewnCylinderCopiesToTheSamePointsAndCurves)
{
  QRNSkin source;
  // The matrix permutes the axes cyclically, a proper rotation. Together with the off-centre
  // origin it makes a copy that loses the placement visible.
  const QRNMatrix3D m(0, 0, 1, 1, 0, 0, 0, 1, 0);
  ASSERT_TRUE(source.insCylinder(0.5, 1.5, P(1, -2, 0.25), m, 3));
  QRNComputation computation;
  // Without this sewing the source's sewn lists would be empty and there would be nothing to copy.
  ASSERT_TRUE(source.glueAll(computation, nullptr, nullptr, false));
  QRNSkin target;
  const std::vector<QRNPatch*> made = target.copySkinInThis(&source);
  EXPECT_EQ(made.size(), source.getPatchList().size());
  // The script gets two lines, the source's sewn points and then the target's waiting ones,
  // because the copies have not been sewn.
  const std::string verdict =
      TestSupport::RunTool({GPR_PYTHON3, std::string(PRIMITIVES_TEST_DIR) + "/python/same_points.py"},
                           pointsLine(source, false) + "\n" + pointsLine(target, true) + "\n")
          .out;
  EXPECT_EQ(verdict, "same\n");
  // Each edge copy runs along the same curve between its node copies.
  const std::vector<QRNEdge*> a = listItems(source.getEdgeList());
  const std::vector<QRNEdge*> b = listItems(target.getTempEdgeList());
  ASSERT_EQ(a.size(), b.size());
  // Pairing by index relies on the edge copies being appended in the order of the source's edge
  // list.
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The parameter is deliberately not 0.5: at the middle, a curve copied in reverse could still
    // give the same point.
    EXPECT_NEAR((a[i]->curve->evaluateAt(0.37) - b[i]->curve->evaluateAt(0.37)).norm(), 0.0, 1e-12);
    EXPECT_EQ(b[i]->firstNode->coord, a[i]->firstNode->coord);
    EXPECT_EQ(b[i]->incPatches.size(), a[i]->incPatches.size());
  }
  EXPECT_NEAR(Primitives::area(made), Primitives::area(listItems(source.getPatchList())), 1e-9);
  EXPECT_TRUE(checkTopology(target));
}

}  // namespace
