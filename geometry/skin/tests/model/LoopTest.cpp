/*
 * Checks the ring operations of QRNLoop on small hand-made topologies: reversing, comparing,
 * joining, splitting, removing tracts, collecting mesh points and deleting. A ring is a circular
 * list of tracts, each an edge with a direction flag, and the tests mostly read it back as a list
 * of such pairs starting at the head. Every test builds its own fixture, so no topology passes
 * from one test to the next. Ownership matters throughout: a ring must be deleted by exactly one
 * loop, and joining or splitting moves tracts between loops.
 */
#include "TopologyFixture.h"

#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Ring = std::vector<std::pair<QRNEdge*, bool>>;

// A triangle whose edges all point the way round a -> b -> c -> a, so three true flags walk it
// once. The nodes must stay declared before the edges, whose initialisers use them. The loops in
// loose are destroyed before the base fixture and its skin.
struct LoopFixture : TopologyFixture
{
  QRNNode* a = node(0, 0);
  QRNNode* b = node(1, 0);
  QRNNode* c = node(0, 1);
  QRNEdge* ab = edge(a, b);
  QRNEdge* bc = edge(b, c);
  QRNEdge* ca = edge(c, a);
  std::vector<std::unique_ptr<QRNLoop>> loose;

  // Builds a loop that belongs to no patch and hands it to loose. The returned pointer stays valid
  // when the vector grows, because only the unique_ptr objects move.
  QRNLoop* looseLoop(std::initializer_list<std::pair<QRNEdge*, bool>> tracts)
  {
    loose.emplace_back(loop(tracts));
    return loose.back().get();
  }
};

TEST(LoopTest, ReverseTwiceGivesTheRingBack)
{
  LoopFixture f;
  QRNLoop* l = f.looseLoop({{f.ab, true}, {f.bc, true}, {f.ca, false}});
  QRNTract* head = l->head;
  l->reverse();
  EXPECT_EQ(l->head, head);
  // The head keeps its place while the other tracts change order and every flag flips: ab+ bc+ ca-
  // becomes ab- ca+ bc-.
  EXPECT_EQ(TopologyFixture::ring(l), (Ring{{f.ab, false}, {f.ca, true}, {f.bc, false}}));
  l->reverse();
  EXPECT_EQ(TopologyFixture::ring(l), (Ring{{f.ab, true}, {f.bc, true}, {f.ca, false}}));
  QRNLoop empty;
  empty.reverse();
  EXPECT_EQ(empty.head, nullptr);
}

TEST(LoopTest, TreesAndRings)
{
  LoopFixture f;
  // Leads away from the triangle, so that ab and bd form an open path of two edges.
  QRNEdge* bd = f.edge(f.b, f.node(2, 0));
  struct Row
  {
    const char* name;
    Ring tracts;
    bool tree;
  };
  // Out along ab and bd and back, in every starting position of the ring.
  const Ring path{{f.ab, true}, {bd, true}, {bd, false}, {f.ab, false}};
  // Direction decides as well as edge use: two passes along ab form a tree only when they run
  // opposite ways.
  std::vector<Row> rows = {
      {"along one edge and back", {{f.ab, true}, {f.ab, false}}, true},
      {"around a triangle", {{f.ab, true}, {f.bc, true}, {f.ca, true}}, false},
      {"twice along one edge", {{f.ab, true}, {f.ab, true}}, false},
  };
  for (std::size_t start = 0; start < path.size(); ++start) {
    // Start 1, for example, gives bd+ bd- ab- ab+, where the two uses of ab meet only across the
    // end of the list. The answer must not depend on which tract is the head.
    Ring turned(path.begin() + start, path.end());
    turned.insert(turned.end(), path.begin(), path.begin() + start);
    rows.push_back({"out and back along a path", turned, true});
  }
  for (const Row& row : rows) {
    auto* l = new QRNLoop();
    QRNTract* last = nullptr;
    for (const auto& [e, s] : row.tracts) {
      auto* t = new QRNTract(e, s);
      (last ? last->next : l->head) = t;
      last = t;
    }
    // Closes the ring. Each row has at least one tract, so last is not null here.
    last->next = l->head;
    f.loose.emplace_back(l);
    EXPECT_EQ(l->isTree(), row.tree) << row.name;
  }
}

TEST(LoopTest, CoincidenceAndEquality)
{
  LoopFixture f;
  QRNLoop* forward = f.looseLoop({{f.ab, true}, {f.bc, true}, {f.ca, true}});
  // The reverse of forward is ab- ca- bc-; this is the same ring started at bc.
  QRNLoop* backward = f.looseLoop({{f.bc, false}, {f.ab, false}, {f.ca, false}});
  QRNLoop* rotated = f.looseLoop({{f.ca, true}, {f.ab, true}, {f.bc, true}});
  // The edges follow each other as in backward, but the flags are not flipped. A comparison that
  // ignored the flags would call this ring equal to forward.
  QRNLoop* other = f.looseLoop({{f.ab, true}, {f.ca, true}, {f.bc, true}});
  EXPECT_TRUE(forward->equals(backward));
  EXPECT_TRUE(forward->equals(rotated));
  EXPECT_FALSE(forward->equals(other));  // same edges, another cyclic order

  QRNEdge* elsewhere = f.edge(f.node(5), f.node(6));
  QRNLoop* apart = f.looseLoop({{elsewhere, true}, {elsewhere, false}});
  QRNTract* mine = nullptr;
  QRNTract* theirs = nullptr;
  EXPECT_FALSE(forward->isAdjacentTo(apart, mine, theirs));
  // Both output pointers are written even when no edge is shared, and then hold the two heads.
  EXPECT_EQ(mine, forward->head);
  EXPECT_EQ(theirs, apart->head);
  EXPECT_FALSE(forward->equals(apart));
  EXPECT_TRUE(forward->isAdjacentTo(backward, mine, theirs));
  // The shared edge is the one at forward's head, although it is only the second tract of
  // backward.
  EXPECT_EQ(mine->edge, f.ab);
  EXPECT_EQ(theirs->edge, f.ab);
}

TEST(LoopTest, JoinAndSplit)
{
  LoopFixture f;
  QRNEdge* dd = f.edge(f.node(5), f.node(5));
  QRNLoop* hole = f.looseLoop({{f.ab, true}, {f.bc, true}, {f.ca, true}});
  hole->outer = 0;
  QRNLoop* outer = f.looseLoop({{dd, true}});
  // The ring of outer is inserted right after the given tract of hole, between ab and bc. outer
  // must end up without a head, since both loops are owned by loose and would otherwise hold the
  // same tracts.
  hole->join(outer, hole->head, outer->head);
  EXPECT_EQ(hole->outer, 1);
  EXPECT_EQ(outer->head, nullptr);
  EXPECT_EQ(TopologyFixture::ring(hole), (Ring{{f.ab, true}, {dd, true}, {f.bc, true}, {f.ca, true}}));

  hole->outer = 0;
  QRNTract* first = hole->head;
  QRNTract* touching = first->next;
  // touching directly follows first, so the part cut out is dd alone and hole gets its three
  // tracts back. The caller owns the new loop.
  std::unique_ptr<QRNLoop> split(hole->splitSelfTouchingLoop(first, touching));
  EXPECT_EQ(split->outer, 0);
  EXPECT_EQ(TopologyFixture::ring(hole), (Ring{{f.ab, true}, {f.bc, true}, {f.ca, true}}));
  EXPECT_EQ(TopologyFixture::ring(split.get()), (Ring{{dd, true}}));
}

TEST(LoopTest, RemovalsThatRefuse)
{
  LoopFixture f;
  QRNLoop* two = f.looseLoop({{f.ab, true}, {f.ab, false}});
  // Taking out this pair would leave the ring without a tract.
  EXPECT_FALSE(two->elimConsecutiveTracts(two->head));
  QRNLoop* triangle = f.looseLoop({{f.ab, true}, {f.bc, true}, {f.ca, true}});
  EXPECT_FALSE(triangle->elimRingTract(triangle->head));  // ab is not closed
  EXPECT_FALSE(triangle->elimConsecutiveTracts(triangle->head));
  EXPECT_FALSE(triangle->elimTract(f.edge(f.node(7), f.node(8))));
  QRNLoop* elsewhere = f.looseLoop({{f.ab, true}});
  // The foreign tract runs along ab too, so it is the tract itself that must be in the ring, not
  // just its edge.
  EXPECT_FALSE(triangle->elimSuperfluousTract(elsewhere->head));
  EXPECT_EQ(TopologyFixture::ring(triangle), (Ring{{f.ab, true}, {f.bc, true}, {f.ca, true}}));
}

TEST(LoopTest, RemovalsUpdateThePatch)
{
  LoopFixture f;
  QRNPatch* p = f.patch();
  QRNNode* tip = f.node(0.5, 0.5);
  QRNEdge* spur = f.edge(f.a, tip);
  QRNEdge* ring = f.edge(f.b, f.b);
  // a -> b (ring at b) -> c -> a, with a spur out from a to tip and back.
  QRNLoop* l = f.loop({{f.ab, true}, {ring, true}, {f.bc, true}, {f.ca, true}, {spur, true}, {spur, false}}, p);
  tip->insIncPatch(p);
  f.b->insIncPatch(p);

  // Removes both tracts of the spur in one call.
  EXPECT_TRUE(l->elimTract(spur));
  EXPECT_FALSE(spur->isIncidentOn(p));
  EXPECT_TRUE(tip->incPatches.isEmpty());  // no tract of the patch starts at the tip now
  EXPECT_TRUE(l->elimTract(ring));
  EXPECT_FALSE(ring->isIncidentOn(p));
  EXPECT_EQ(TopologyFixture::ring(l), (Ring{{f.ab, true}, {f.bc, true}, {f.ca, true}}));
  // bc still starts at b after the closed edge is gone, so b keeps the patch that the tip lost.
  EXPECT_EQ(listItems(f.b->incPatches), std::vector<QRNPatch*>{p});

  QRNTract* head = l->head;
  EXPECT_TRUE(l->elimSuperfluousTract(head));
  // The head's predecessor is the new head.
  EXPECT_EQ(TopologyFixture::ring(l), (Ring{{f.ca, true}, {f.bc, true}}));
  EXPECT_TRUE(f.ab->isIncidentOn(p));  // the caller rebuilds the boundary
}

TEST(LoopTest, ReorderPointsAlongMeshedEdges)
{
  LoopFixture f;
  // ab with 3 vertices, bc with 4, ca with 2, ends shared: 3 + 3 + 1 = 7.
  const auto mesh = [&](QRNEdge* e, int count) {
    const QRNReal3D from = e->firstNode->coord, to = e->lastNode->coord;
    QRNMeshVert* previous = nullptr;
    for (int k = 0; k < count; ++k) {
      // Spaces the vertices evenly, both ends included: with count 4 they lie at 0, 1/3, 2/3 and
      // 1. count must be at least 2, because count - 1 is the divisor.
      QRNMeshVert* v = e->mesh->insVert(from + (double(k) / (count - 1)) * (to - from), false);
      e->meshVertices.pushBack(v);
      if (previous)
        e->mesh->insWire(previous, v);
      previous = v;
    }
  };
  mesh(f.ab, 3);
  mesh(f.bc, 4);
  mesh(f.ca, 2);
  // Has no mesh vertices, so it must add no points and must not break the chain between bc and ca.
  QRNEdge* bare = f.edge(f.a, f.a);
  QRNLoop* l = f.looseLoop({{f.ab, true}, {f.bc, true}, {bare, true}, {f.ca, true}});
  const std::vector<QRNMeshVert*> points = l->reorderPoints(f.skin.tolerance);
  ASSERT_EQ(points.size(), 7u);
  EXPECT_EQ(points.front()->coord(), points.back()->coord());
  // Indices 0 to 2 are the points of ab; index 3 is the first inner vertex of bc, a third of the
  // way from (1, 0) to (0, 1).
  EXPECT_LT((points[3]->coord() - QRNReal3D(2.0 / 3, 1.0 / 3, 0)).norm(), 1e-12);

  QRNLoop* reversed = f.looseLoop({{f.ca, false}, {f.bc, false}, {f.ab, false}});
  const std::vector<QRNMeshVert*> back = reversed->reorderPoints(f.skin.tolerance);
  ASSERT_EQ(back.size(), 7u);
  // Walking ca backwards starts at a and reaches c at once, as that edge has only its two end
  // vertices.
  EXPECT_EQ(back[1]->coord(), f.c->coord);
}

TEST(LoopTest, CopiesShareTheRingAndDeleteNothing)
{
  LoopFixture f;
  auto* l = new QRNLoop();
  QRNTract* t = new QRNTract(f.ab, true);
  t->next = t;
  l->head = t;
  {
    QRNLoop copy(*l);
    EXPECT_EQ(copy.head, t);
    QRNLoop assigned;
    assigned = *l;
    EXPECT_EQ(assigned.head, t);
  }
  // Both copies are gone by now. Had either deleted the tract, this would read freed memory.
  EXPECT_EQ(l->head->edge, f.ab);
  delete l;  // the one owner deletes the ring once

  // A long ring is deleted without deep recursion.
  auto* longRing = new QRNLoop();
  QRNTract* last = nullptr;
  // One nested call per tract would need 200000 stack frames.
  for (int k = 0; k < 200000; ++k) {
    auto* x = new QRNTract(f.ab, k % 2 == 0);
    (last ? last->next : longRing->head) = x;
    last = x;
  }
  last->next = longRing->head;
  longRing->delTracts(longRing->head);
  EXPECT_EQ(longRing->head, nullptr);
  delete longRing;
}

}  // namespace
