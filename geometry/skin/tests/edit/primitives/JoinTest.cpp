// Joins: two edges at a node become one with the loops re-routed, refusals
// leave the skin as it was; two patches share an edge only when the curves
// agree; an edge already on a patch is not imprinted again.

#include "PrimitivesFixture.h"

#include <gtest/gtest.h>

namespace {

using P = QRNReal3D;

// The unit square bounded by five edges: the bottom split at B = (0.5, 0).
struct SplitSquare : SkinFixture
{
  QRNNode *a, *b, *c, *d, *e;
  QRNEdge *ab, *bc, *cd, *de, *ea;
  QRNPatch* face;
  // towards: the second bottom edge runs from C to B.
  explicit SplitSquare(bool towards)
  {
    a = node(0, 0);
    b = node(0.5, 0);
    c = node(1, 0);
    d = node(1, 1);
    e = node(0, 1);
    ab = edge(a, b);
    bc = towards ? edge(c, b) : edge(b, c);
    cd = edge(c, d);
    de = edge(d, e);
    ea = edge(e, a);
    face = square(1, 1.0);
    bound(face, {ab, bc, cd, de, ea});
    face->loops.front()->head->next->sense = !towards;
    for (QRNEdge* x : {ab, bc, cd, de, ea}) {
      x->group = -1;
      x->firstNode->insIncPatch(face);
      x->lastNode->insIncPatch(face);
    }
    face->insGeometricLoop(face->loops.front());
    commit();
  }
};

TEST(Join, EdgesAtANodeBecomeOneFromFarEndToFarEnd)
{
  for (const bool towards : {false, true}) {
    SCOPED_TRACE(towards ? "A-B and C-B" : "A-B-C");
    SplitSquare s(towards);
    ASSERT_TRUE(s.skin.joinEdgesAt(s.b));
    // B is gone (its pointer is dead: only positions are compared).
    EXPECT_EQ(s.skin.getNodeList().size(), 4u);
    for (auto* n : listItems(s.skin.getNodeList()))
      EXPECT_NE(dynamic_cast<QRNNode*>(n)->coord.x, 0.5);
    EXPECT_FALSE(s.skin.getEdgeList().contains(s.ab));
    EXPECT_FALSE(s.skin.getEdgeList().contains(s.bc));
    QRNEdge* joined = nullptr;
    for (QRNEdge* x : listItems(s.skin.getEdgeList()))
      if ((x->firstNode == s.a && x->lastNode == s.c) || (x->firstNode == s.c && x->lastNode == s.a))
        joined = x;
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->group, -1);
    EXPECT_TRUE(joined->incPatches.contains(s.face));
    // One tract on the new edge, still running from A to C, in a ring of four.
    int tracts = 0, onJoined = 0;
    QRNTract* t = s.face->loops.front()->head;
    do {
      ++tracts;
      if (t->edge == joined) {
        ++onJoined;
        EXPECT_EQ(t->firstNode(), s.a);
      }
      t = t->next;
    } while (t != s.face->loops.front()->head);
    EXPECT_EQ(tracts, 4);
    EXPECT_EQ(onJoined, 1);
    EXPECT_TRUE(checkTopology(s.skin));
  }
}

TEST(Join, RefusalsLeaveTheSkinAsItWas)
{
  struct Row
  {
    const char* name;
    void (*spoil)(SplitSquare&);
    QRNNode* SplitSquare::*at;
  } rows[] = {
      {"a third edge at the node", [](SplitSquare& s) { s.edge(s.b, s.node(0.5, -1)); }, &SplitSquare::b},
      {"the node inside a patch",
       [](SplitSquare& s) {
         QRNPatch* other = s.patch(2);
         other->surface = new QRNPolygon(&s.skin, {P(0, -1, 0), P(1, -1, 0), P(1, 1, 0), P(0, 1, 0)});
         other->surface->init(true);
         other->incNodes.pushBack(s.b);
         s.b->insIncPatch(other);
       },
       &SplitSquare::b},
      {"one edge only", [](SplitSquare& s) { s.edge(s.node(3, 3), s.node(4, 4)); }, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SplitSquare s(false);
    row.spoil(s);
    QRNNode* at = row.at ? s.*row.at : s.skin.getTempNodeList().size() ? dynamic_cast<QRNNode*>(
                                                                              s.skin.getTempNodeList().front())
                                                                        : nullptr;
    const unsigned edges = s.skin.getEdgeList().size() + s.skin.getTempEdgeList().size();
    EXPECT_FALSE(s.skin.joinEdgesAt(at));
    EXPECT_EQ(s.skin.getEdgeList().size() + s.skin.getTempEdgeList().size(), edges);
    EXPECT_TRUE(s.skin.getEdgeList().contains(s.ab));
  }
}

// Two patches over the same square, each with its own bottom edge A-B.
struct TwinBottoms : SkinFixture
{
  QRNPatch *p1, *p2;
  QRNEdge *a1, *b2;
  explicit TwinBottoms(bool arc)
  {
    QRNNode* n[4] = {node(0, 0), node(1, 0), node(1, 1), node(0, 1)};
    a1 = arc ? skin.insArc(P(0, 0, 0), P(0.5, -0.2, 0), P(1, 0, 0), 1) : edge(n[0], n[1]);
    b2 = edge(n[1], n[0]);
    QRNEdge* rest[3] = {edge(n[1], n[2]), edge(n[2], n[3]), edge(n[3], n[0])};
    p1 = square(1, 1.0);
    p2 = square(1, 1.0);
    bound(p1, {a1, rest[0], rest[1], rest[2]});
    bound(p2, {b2});
    commit();
  }
};

TEST(Join, PatchesShareAnEdgeOnlyWhenTheCurvesAgree)
{
  {
    TwinBottoms t(false);
    ASSERT_TRUE(t.skin.join(t.p1, t.p2));
    EXPECT_EQ(t.p1->loops.front()->head->edge, t.b2);
    EXPECT_FALSE(t.p1->loops.front()->head->sense);
    EXPECT_TRUE(t.b2->incPatches.contains(t.p1));
    EXPECT_FALSE(t.skin.getEdgeList().contains(t.a1));
  }
  {
    // A chord against an arc with the same ends.
    TwinBottoms t(true);
    EXPECT_FALSE(t.skin.join(t.p1, t.p2));
    EXPECT_EQ(t.p1->loops.front()->head->edge, t.a1);
    EXPECT_TRUE(t.skin.getEdgeList().contains(t.a1));
  }
}

TEST(Join, AnEdgeOnThePatchIsNotImprintedAgain)
{
  SplitSquare s(false);
  EXPECT_FALSE(s.skin.join(s.cd, s.face));
}

}  // namespace
