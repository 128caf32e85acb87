// Extraction of nodes, edges and patches that nothing uses any more, each
// followed by the topology check.

#include "SkinFixture.h"

#include <SkinForge/QRNTract.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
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

// Patch p over [0, 4]^2: an outer loop o0 k k' o1 o2 o3 with a spike k run
// out and back at the corner (4, 0), a triangular hole h a b, and a slit
// hole s s'. Patch q is bounded by a alone.
struct TrimsSkin : SkinFixture
{
  void build()
  {
    QRNNode* c[4] = {node(0, 0), node(4, 0), node(4, 4), node(0, 4)};
    for (int i = 0; i < 4; ++i)
      o[i] = edge(c[i], c[(i + 1) % 4]);
    k = edge(c[1], node(5, 0));
    t0 = node(1, 1);
    t1 = node(2, 1);
    t2 = node(1, 2);
    h = edge(t0, t1);
    a = edge(t1, t2);
    b = edge(t2, t0);
    s = edge(node(3, 3), node(3, 3.5));
    p = square(3, 4.0);
    q = square(3, 4.0);
    loop(p, {{o[0], true}, {k, true}, {k, false}, {o[1], true}, {o[2], true}, {o[3], true}}, true);
    loop(p, {{h, true}, {a, true}, {b, true}}, false);
    loop(p, {{s, true}, {s, false}}, false);
    loop(q, {{a, true}}, true);
    for (QRNNode* n : {t0, t1, t2})
      n->insIncPatch(p);
    commit();
    ASSERT_TRUE(checkTopology(skin));
  }
  void loop(QRNPatch* patch, const std::vector<std::pair<QRNEdge*, bool>>& tracts, bool outer)
  {
    auto* l = new QRNLoop();
    l->outer = outer ? 1 : 0;
    QRNTract* last = nullptr;
    for (const auto& [x, sense] : tracts) {
      auto* t = new QRNTract(x, sense);
      (last ? last->next : l->head) = t;
      last = t;
      x->insIncPatch(patch);
    }
    last->next = l->head;
    patch->insLoop(l);
  }
  bool inSkin(QRNEdge* x) { return skin.getEdgeList().contains(x); }
  std::vector<QRNEdge*> edgesOf(QRNPatch* patch)
  {
    std::vector<QRNEdge*> out;
    SkinTracts::eachTract(patch, [&](QRNTract* t) { out.push_back(t->edge); });
    return out;
  }

  QRNEdge *o[4] = {}, *k = nullptr, *h = nullptr, *a = nullptr, *b = nullptr, *s = nullptr;
  QRNNode *t0 = nullptr, *t1 = nullptr, *t2 = nullptr;
  QRNPatch *p = nullptr, *q = nullptr;
};

struct Trims : TrimsSkin, testing::Test
{
  void SetUp() override { build(); }
};

TEST(TrimsTest, HolesAlongAnEdge)
{
  struct Case
  {
    const char* name;
    QRNEdge* TrimsSkin::*edge;
    bool withOtherEdges;
    bool answer;
    std::size_t loopsLeft;
    std::vector<QRNEdge* TrimsSkin::*> gone;
  };
  const Case cases[] = {
      {"a slit made only of the edge", &TrimsSkin::s, false, true, 2, {&TrimsSkin::s}},
      {"a hole with other edges stays", &TrimsSkin::h, false, false, 3, {}},
      {"with its other edges", &TrimsSkin::h, true, true, 2, {&TrimsSkin::h, &TrimsSkin::b}},
      {"the outer loop stays", &TrimsSkin::k, true, false, 3, {}},
  };
  for (const Case& c : cases) {
    TrimsSkin f;
    f.build();
    EXPECT_EQ(f.skin.extractTrimsContaining(f.*c.edge, c.withOtherEdges), c.answer) << c.name;
    EXPECT_EQ(f.p->loops.size(), c.loopsLeft) << c.name;
    for (QRNEdge* TrimsSkin::*x : c.gone)
      EXPECT_FALSE(f.inSkin(f.*x)) << c.name;
    EXPECT_TRUE(checkTopology(f.skin)) << c.name;
  }
}

// The shared edge a keeps q; the ends of the removed hole that stay in the
// skin no longer list p.
TEST_F(Trims, HoleEdgesSharedWithAnotherPatch)
{
  ASSERT_TRUE(skin.extractTrimsContaining(h, true));
  EXPECT_TRUE(inSkin(a));
  EXPECT_EQ(listItems(a->incPatches), std::vector<QRNPatch*>{q});
  for (QRNNode* n : {t1, t2})
    EXPECT_FALSE(n->incPatches.contains(p));
  EXPECT_TRUE(checkTopology(skin));
  EXPECT_FALSE(skin.extractTrimsContaining(nullptr, true));
}

struct Refreshes : QRNDisplayData
{
  explicit Refreshes(int& n) : count(n) {}
  void refresh() override { ++count; }
  int& count;
};

TEST_F(Trims, SpikeOfTheBoundaryLoop)
{
  int refreshed = 0;
  p->setDisplayData(new Refreshes(refreshed));
  // o1 runs once: its tract cannot go.
  EXPECT_FALSE(skin.simplifyBoundaryLoopContaining(o[1]));
  EXPECT_EQ(edgesOf(p).size(), 11u);
  EXPECT_EQ(refreshed, 0);
  EXPECT_FALSE(skin.simplifyBoundaryLoopContaining(nullptr));

  ASSERT_TRUE(skin.simplifyBoundaryLoopContaining(k));
  EXPECT_GE(refreshed, 1);
  EXPECT_FALSE(inSkin(k));
  const std::vector<QRNEdge*> left = edgesOf(p);
  EXPECT_EQ(std::count(left.begin(), left.end(), k), 0);
  EXPECT_EQ(left.size(), 9u);
  EXPECT_TRUE(checkTopology(skin));
}

// A triangle e0 e1 e2 (a b c) and a new edge n from b to d.
struct LoopSkin : QRNSkin
{
  using QRNSkin::insertEdgeIntoLoops;
};

TEST(InsertEdgeIntoLoops, NextToTheEdgesTracts)
{
  struct Case
  {
    bool direction;
    bool backAndForth;  // e0 run out and back at the head
    std::vector<std::pair<int, bool>> ring;  // edge index (3 for n) and sense, from the head
  };
  const Case cases[] = {
      {false, false, {{0, true}, {3, true}, {1, true}, {2, true}}},
      {true, false, {{0, true}, {1, true}, {2, true}, {3, false}}},
      // The pair is passed over; its second tract runs against the direction.
      {true, true, {{0, true}, {0, false}, {3, true}, {1, true}, {2, true}, {3, false}}},
  };
  for (const Case& c : cases) {
    LoopSkin skin;
    QRNNode* n[4] = {skin.insNode(QRNReal3D(0, 0, 0)), skin.insNode(QRNReal3D(1, 0, 0)),
                     skin.insNode(QRNReal3D(0, 1, 0)), skin.insNode(QRNReal3D(2, 0, 0))};
    auto link = [&](QRNNode* from, QRNNode* to) {
      QRNEdge* e = skin.insEdge(from, to);
      from->insIncEdge(e);
      to->insIncEdge(e);
      return e;
    };
    QRNEdge* e[3] = {link(n[0], n[1]), link(n[1], n[2]), link(n[2], n[0])};
    QRNPatch* p = skin.insPatch();
    auto* loop = new QRNLoop();
    loop->head = new QRNTract(e[0], true);
    QRNTract* last = loop->head;
    if (c.backAndForth)
      last = last->next = new QRNTract(e[0], false);
    last = last->next = new QRNTract(e[1], true);
    last = last->next = new QRNTract(e[2], true);
    last->next = loop->head;
    p->insLoop(loop);
    for (QRNEdge* x : e)
      x->insIncPatch(p);
    skin.insertNewEntitiesWithoutComputation();
    QRNEdge* added = link(n[1], n[3]);

    EXPECT_TRUE(skin.insertEdgeIntoLoops(e[0], c.direction, n[3], added));
    std::vector<std::pair<int, bool>> ring;
    SkinTracts::eachTract(p, [&](QRNTract* t) {
      ring.emplace_back(t->edge == added ? 3 : int(std::find(e, e + 3, t->edge) - e), t->sense);
    });
    EXPECT_EQ(ring, c.ring) << c.direction;
    EXPECT_TRUE(skin.getTempPatchList().contains(p));
    EXPECT_FALSE(skin.getPatchList().contains(p));
    EXPECT_TRUE(checkTopology(skin)) << c.direction;
  }
}

}  // namespace
