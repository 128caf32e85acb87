/*
 * Builds small networks of nodes and straight edges, groups the edges into the tubes of a harness
 * and checks names, numbers, order, junctions, lengths and stored attributes. HarnessFixture adds
 * a harness listed in the skin and a simple edge mesh to the shared topology fixture. Tubes grow
 * through addTubePart, which marks the edge and moves the end junctions, and orderTubeParts then
 * sorts the parts from the first junction to the last. The registries of junction numbers and
 * names are process-wide, so tests that depend on their content empty them through a
 * RegistryScope.
 */
#include "TopologyFixture.h"

#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/connected_components.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

namespace QM = QRN::CompGeom::Mesher;

std::string text(QRNObject* o, const char* key)
{
  auto it = o->attributeSet().find(key);
  return it == o->attributeSet().end() ? std::string("<none>") : AttributeImpl::getString(it->second);
}

// Answers -1 for a missing key; the numbers the tests expect are positive.
int number(QRNObject* o, const char* key)
{
  auto it = o->attributeSet().find(key);
  return it == o->attributeSet().end() ? -1 : AttributeImpl::getInt(it->second);
}

// The process-wide registries, emptied for one test and given back after.
struct RegistryScope
{
  // The members are initialised before the body runs, so the old content is saved before it is
  // cleared. Tests declare the scope ahead of the fixture; it is then destroyed last and also
  // undoes what the fixture's teardown does to the registries.
  RegistryScope() : ids(QRNHarness::junctionIDs), names(QRNHarness::junctionNames)
  {
    QRNHarness::junctionIDs.clear();
    QRNHarness::junctionNames.clear();
  }
  ~RegistryScope()
  {
    QRNHarness::junctionIDs = ids;
    QRNHarness::junctionNames = names;
  }
  std::set<int> ids;
  std::set<std::string> names;
};

struct HarnessFixture : TopologyFixture
{
  QRNHarness* harness(const char* name)
  {
    auto* h = new QRNHarness(name);
    // The skin's list holds the raw pointer. A test that deletes the harness itself must also take
    // it out of this list, as AttributesWrittenAndLoadedBack does.
    skin.getHarnessList().push_back(h);
    return h;
  }
  // A straight edge mesh of `wires` equal wires from the first node to the last.
  void mesh(QRNEdge* e, int wires)
  {
    QRNMeshVert* previous = e->mesh->insVert(e->firstNode->coord, false);
    for (int k = 1; k <= wires; ++k) {
      // The cast keeps k / wires from being an integer division, which would put every vertex but
      // the last on the first node. Two wires from x = 0 to x = 2 give vertices at 0, 1 and 2.
      QRNMeshVert* v =
          e->mesh->insVert(e->firstNode->coord + (double(k) / wires) * (e->lastNode->coord - e->firstNode->coord), false);
      e->mesh->insWire(previous, v);
      previous = v;
    }
  }
  // Passed to addTubePart, which enters the end nodes of a new tube, the start first.
  std::list<QRNNode*> nodes;
};

// Edges in the order in which the tube stores its parts, which is the running order only after
// orderTubeParts has succeeded.
std::vector<QRNEdge*> partEdges(const QRNHarnessTube& t)
{
  std::vector<QRNEdge*> out;
  for (const QRNTubePart& p : t.parts)
    out.push_back(p.edge);
  return out;
}

std::vector<std::string> tubeNames(QRNHarness& h)
{
  std::vector<std::string> out;
  for (const QRNHarnessTube& t : h.tubes)
    out.push_back(t.name);
  return out;
}

}  // namespace

TEST(HarnessTest, TubesByNumberAndNameOrder)
{
  QRNHarness h("H");
  for (const char* name : {"b", "a", "c"})
    h.addTube(QRNHarnessTube(name, &h));
  // A tube with a name already present goes behind its equals. The cross section tells the two
  // apart, since their names cannot.
  QRNHarnessTube second("b", &h);
  second.setCrossSection("second");
  h.addTube(second);
  EXPECT_EQ(tubeNames(h), (std::vector<std::string>{"a", "b", "b", "c"}));
  EXPECT_STREQ(std::next(h.tubes.begin(), 2)->getCrossSection(), "second");
  // Tubes are numbered from 1, so with four tubes both 0 and 5 are out of range and give null.
  EXPECT_EQ(h.getTube(0), nullptr);
  EXPECT_EQ(h.getTube(5), nullptr);
  EXPECT_EQ(h.getTube(1), &h.tubes.front());
  // Looking up a repeated name finds the first of the equals, the one without a cross section.
  EXPECT_STREQ(h.getTube(std::string("b"))->getCrossSection(), "");

  // Refused are the unchanged name, a name already in use and a tube that does not exist. A
  // successful rename also moves the tube to its new place in the order, here from the front to
  // the end.
  EXPECT_FALSE(h.renameTube("a", "a"));
  EXPECT_FALSE(h.renameTube("a", "b"));
  EXPECT_FALSE(h.renameTube("missing", "m"));
  EXPECT_TRUE(h.renameTube("a", "z"));
  EXPECT_EQ(tubeNames(h), (std::vector<std::string>{"b", "b", "c", "z"}));
  // A name that is a prefix of another sorts first.
  h.addTube(QRNHarnessTube("bb", &h));
  h.addTube(QRNHarnessTube("", &h));
  EXPECT_EQ(tubeNames(h), (std::vector<std::string>{"", "b", "b", "bb", "c", "z"}));

  // The list constructor numbers the copies and takes them over.
  QRNHarness numbered("N", h.tubes);
  // The copies are numbered from 1 and point to the new harness. The originals keep -1, which
  // shows that the constructor did not touch them.
  EXPECT_EQ(numbered.getTube(2)->getID(), 2);
  EXPECT_EQ(std::next(numbered.tubes.begin(), 1)->harness, &numbered);
  EXPECT_EQ(h.tubes.front().getID(), -1);
}

TEST(HarnessTest, JunctionRegistriesNumbersAndNames)
{
  RegistryScope scope;
  HarnessFixture f;
  // The gap at 3 and the single name taken make the choice visible: the lowest free number is 3
  // and the first free name "Jun2".
  QRNHarness::junctionIDs = {1, 2, 4};
  QRNHarness::junctionNames = {"Jun1"};
  QRNNode* n = f.node(0);
  QRNHarness::setJunctionID(n);
  QRNHarness::setJunctionName(n);
  EXPECT_EQ(number(n, QRNHarness::JUNCTION_NUMBER), 3);
  EXPECT_EQ(text(n, QRNHarness::JUNCTION_NAME), "Jun2");
  EXPECT_EQ(QRNHarness::junctionIDs, (std::set<int>{1, 2, 3, 4}));

  // Junctions numbered 1, 2, 2 and none: three distinct numbers (0, 1, 2).
  QRNHarness h("H");
  QRNNode* j[4] = {f.node(1), f.node(2), f.node(3), f.node(4)};
  QRNHarnessTube t1("T1", &h, {}, j[0], j[1]);
  QRNHarnessTube t2("T2", &h, {}, j[2], j[3]);
  t1.setFirstJunction(j[0], 1);
  t1.setLastJunction(j[1], 2);
  t2.setFirstJunction(j[2], 2);
  h.addTube(t1);
  h.addTube(t2);
  EXPECT_EQ(h.getNumJunctions(), 3);
  // Tag 133 marks a node as a junction; it returns to 0 when the junction moves on to another
  // node.
  EXPECT_EQ(j[0]->getLongTag(), 133);
  // Two junctions carry number 2, the last of T1 and the first of T2. The lookup follows the tube
  // order and returns T1's.
  EXPECT_EQ(h.getJunction(2), h.tubes.front().getLastJunction());
  EXPECT_EQ(h.getJunction(9), nullptr);

  j[1]->attributeSet().setAttribute(QRNHarness::JUNCTION_NAME, "Old");
  EXPECT_EQ(h.getJunction("Old"), h.tubes.front().getLastJunction());
  // True means only that the tube exists. No junction is called "nothing", so no name changes,
  // whereas the unknown tube "T9" below gives false.
  EXPECT_TRUE(h.renameJunction("T1", "nothing", "X"));
  EXPECT_EQ(text(j[1], QRNHarness::JUNCTION_NAME), "Old");
  EXPECT_TRUE(h.renameJunction("T1", "Old", "New"));
  EXPECT_EQ(text(j[1], QRNHarness::JUNCTION_NAME), "New");
  EXPECT_FALSE(h.renameJunction("T9", "New", "X"));
  // Renaming does not enter the new name in the registry.
  EXPECT_EQ(QRNHarness::junctionNames.count("New"), 0u);

  // Status through the junction; a junction without node answers 0.
  QM::HarnessJunction* first = h.tubes.front().getFirstJunction();
  first->setStatus(static_cast<QM::HarnessStatus>(7));
  EXPECT_EQ(first->getStatus(), 7);
  h.resetJunctionStatus();
  EXPECT_EQ(first->getStatus(), 0);
  // A tube without nodes still hands out a junction object, so callers can ask for number and
  // status without testing for null.
  QRNHarnessTube bare("bare", &h);
  EXPECT_EQ(bare.getFirstJunction()->getID(), 0);
  EXPECT_EQ(bare.getFirstJunction()->getStatus(), 0);
  // The copy has junctions of its own.
  QRNHarnessTube copy = h.tubes.front();
  EXPECT_NE(copy.getFirstJunction(), h.tubes.front().getFirstJunction());
  // The two junction objects are separate but stand on the same node.
  EXPECT_EQ(copy.firstJunction->node, j[0]);
}

TEST(HarnessTest, TubeConnectionIsOneTree)
{
  struct Row
  {
    const char* what;
    int nodes;
    std::vector<std::pair<int, int>> edges;
  };
  // A tree is connected and has one node more than edges. The last row has 6 nodes and 5 edges, so
  // the count alone would accept it; only its two components show that it is no tree.
  const std::vector<Row> rows = {
      {"single edge", 2, {{0, 1}}},
      {"Y", 4, {{0, 1}, {0, 2}, {0, 3}}},
      {"triangle", 3, {{0, 1}, {1, 2}, {2, 0}}},
      {"two separate edges", 4, {{0, 1}, {2, 3}}},
      {"path and a separate triangle", 6, {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {5, 3}}},
  };
  for (const Row& row : rows) {
    HarnessFixture f;
    std::vector<QRNNode*> n;
    for (int k = 0; k < row.nodes; ++k)
      n.push_back(f.node(k, k * k));
    QRNHarness h("H");
    std::list<QRNTubePart> parts;
    for (auto [a, b] : row.edges)
      parts.push_back({f.edge(n[a], n[b]), 0});
    h.addTube(QRNHarnessTube("T", &h, parts));

    // An independent answer from Boost, computed from the same index pairs, so the rows need no
    // expected value.
    boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS> g(row.nodes);
    for (auto [a, b] : row.edges)
      boost::add_edge(a, b, g);
    std::vector<int> component(row.nodes);
    const bool tree = boost::connected_components(g, component.data()) == 1 &&
                      row.nodes - static_cast<int>(row.edges.size()) == 1;
    EXPECT_EQ(h.checkTubeConnection(), tree) << row.what;
    h.tubes.clear();  // no attributes were written
  }
  QRNHarness empty("E");
  // A harness without tubes does not count as connected.
  EXPECT_FALSE(empty.checkTubeConnection());
}

TEST(HarnessTest, AddTubePartCodes)
{
  RegistryScope scope;
  // Chain a - b - c built by each row's setup; each row then adds one edge.
  struct Row
  {
    const char* what;
    // Makes the edge to be added, and any other edge the case needs, after the chain stands. A
    // third edge at n[2] made earlier would already affect the building of the chain.
    std::function<QRNEdge*(HarnessFixture&, QRNNode** n)> edge;
    // Result of addTubePart: 0 added, 1 edge already harnessed, 2 end node with a further edge, 3
    // no contact with the tube, 4 the edge would close a ring.
    int expected;
  };
  const std::vector<Row> rows = {
      {"already harnessed",
       [](HarnessFixture& f, QRNNode** n) {
         QRNEdge* e = f.edge(n[2], n[3]);
         e->attributeSet().setAttribute(QRNHarness::HARNESS, "1");
         return e;
       },
       1},
      {"part of the tube", [](HarnessFixture&, QRNNode** n) { return n[0]->incEdges.front(); }, 1},
      {"end node with a third edge",
       [](HarnessFixture& f, QRNNode** n) {
         f.edge(n[2], n[4]);
         return f.edge(n[2], n[3]);
       },
       2},
      {"closing a ring", [](HarnessFixture& f, QRNNode** n) { return f.edge(n[2], n[0]); }, 4},
      {"touching nothing", [](HarnessFixture& f, QRNNode** n) { return f.edge(n[3], n[4]); }, 3},
      {"extending the end", [](HarnessFixture& f, QRNNode** n) { return f.edge(n[2], n[3]); }, 0},
  };
  for (const Row& row : rows) {
    HarnessFixture f;
    QRNNode* n[5];
    for (int k = 0; k < 5; ++k)
      n[k] = f.node(k);
    QRNHarness* h = f.harness("H");
    ASSERT_EQ(h->addTubePart(f.edge(n[0], n[1]), f.nodes, "T", 0), 0);
    ASSERT_EQ(h->addTubePart(f.edge(n[1], n[2]), f.nodes, "T", 0), 0);
    QRNEdge* e = row.edge(f, n);
    const std::size_t before = h->tubes.front().parts.size();
    EXPECT_EQ(h->addTubePart(e, f.nodes, "T", 0), row.expected) << row.what;
    // Only an accepted edge lengthens the tube; a refused one leaves its parts as they were.
    EXPECT_EQ(h->tubes.front().parts.size(), before + (row.expected == 0 ? 1 : 0)) << row.what;
    // Rows with code 1 are left out because their edge carried the HARNESS mark before the call.
    // For the higher codes a mark could only come from the refused call.
    if (row.expected > 1) {
      EXPECT_FALSE(e->attributeSet().hasAttribute(QRNHarness::HARNESS)) << row.what;
    }
  }
}

TEST(HarnessTest, GrowthAtBothEndsMovesTheJunctions)
{
  RegistryScope scope;
  HarnessFixture f;
  QRNNode* z = f.node(-1);
  QRNNode* a = f.node(0);
  QRNNode* b = f.node(1);
  QRNNode* c = f.node(2);
  QRNHarness* h = f.harness("H");
  // Against the edge: b is the start.
  QRNEdge* ab = f.edge(a, b);
  // Orientation 1 means that the tube runs against the edge: the edge goes from a to b, the tube
  // from b to a.
  ASSERT_EQ(h->addTubePart(ab, f.nodes, "T", 1), 0);
  QRNHarnessTube& t = h->tubes.front();
  EXPECT_EQ(t.firstJunction->node, b);
  EXPECT_EQ(t.lastJunction->node, a);
  // Edges carry their direction in the long tag, 133 along the tube and 134 against it.
  EXPECT_EQ(ab->getLongTag(), 134);
  EXPECT_EQ(text(ab, QRNHarness::HARNESS_NAME), "H");
  EXPECT_EQ(f.nodes, (std::list<QRNNode*>{b, a}));
  const std::string startName = t.getFirstNodeName();
  const std::string endName = t.getLastNodeName();
  EXPECT_NE(startName, endName);
  EXPECT_EQ(QRNHarness::junctionNames, (std::set<std::string>{"Jun1", "Jun2"}));

  // c - b at the start: the start's name and number move to c.
  const int startNumber = t.firstJunction->getID();
  QRNEdge* cb = f.edge(c, b);
  ASSERT_EQ(h->addTubePart(cb, f.nodes, "T", 0), 0);
  EXPECT_EQ(t.firstJunction->node, c);
  EXPECT_EQ(t.getFirstNodeName(), startName);
  EXPECT_EQ(t.firstJunction->getID(), startNumber);
  EXPECT_FALSE(b->attributeSet().hasAttribute(QRNHarness::JUNCTION_NAME));
  EXPECT_EQ(b->getLongTag(), 0);
  EXPECT_EQ(c->getLongTag(), 133);
  // The part is appended at the back although it extends the start. Its orientation is 0 because
  // the edge c to b runs with the tube.
  EXPECT_EQ(t.parts.back().orientation, 0u);  // the tube now runs c, b, a
  EXPECT_EQ(cb->getLongTag(), 133);
  // z - a at the end.
  QRNEdge* za = f.edge(z, a);
  ASSERT_EQ(h->addTubePart(za, f.nodes, "T", 0), 0);
  EXPECT_EQ(t.lastJunction->node, z);
  EXPECT_EQ(t.getLastNodeName(), endName);
  EXPECT_EQ(a->getLongTag(), 0);

  // The parts were stored as ab, cb, za in the order they were added. Sorting walks from c to z
  // and puts cb first.
  EXPECT_TRUE(t.orderTubeParts());
  EXPECT_EQ(partEdges(t), (std::vector<QRNEdge*>{cb, ab, za}));
  // Holds because no node of this chain has more than two edges.
  EXPECT_TRUE(t.checkTrivalent());
}

TEST(HarnessTest, HarnessAddTubePartByName)
{
  RegistryScope scope;
  HarnessFixture f;
  QRNHarness* h = f.harness("H");
  QRNNode* middle = f.node(1);
  QRNEdge* e1 = f.edge(f.node(0), middle);
  QRNEdge* e2 = f.edge(middle, f.node(2));
  EXPECT_EQ(h->addTubePart(e1, f.nodes, "", 0), 0);
  // An empty name adds a tube called "New Tube" on each call, but the edge goes to the first tube
  // of that name. So the first holds both edges and the second stays empty.
  EXPECT_EQ(h->addTubePart(e2, f.nodes, "", 0), 0);
  ASSERT_EQ(tubeNames(*h), (std::vector<std::string>{"New Tube", "New Tube"}));
  EXPECT_EQ(partEdges(h->tubes.front()), (std::vector<QRNEdge*>{e1, e2}));
  EXPECT_TRUE(h->tubes.back().parts.empty());
  // A refused edge still leaves the new tube behind.
  EXPECT_EQ(h->addTubePart(e1, f.nodes, "Other", 0), 1);
  EXPECT_NE(h->getTube(std::string("Other")), nullptr);
  // Without an edge the call only creates the tube and succeeds. With the two "New Tube", "Other"
  // and "Empty" that makes four.
  EXPECT_EQ(h->addTubePart(nullptr, f.nodes, "Empty", 0), 0);
  EXPECT_EQ(h->getNumTubes(), 4);
}

TEST(HarnessTest, OrderingReverseAndClosedTubes)
{
  HarnessFixture f;
  QRNNode* n[5];
  for (int k = 0; k < 5; ++k)
    n[k] = f.node(k, k % 2);
  QRNEdge* e1 = f.edge(n[0], n[1]);
  // Runs from n[2] back to n[1], so the chain contains an edge that is met at its far end.
  QRNEdge* e2 = f.edge(n[2], n[1]);
  QRNEdge* e3 = f.edge(n[2], n[3]);
  QRNEdge* off = f.edge(n[3], n[4]);
  QRNHarness h("H");
  struct Row
  {
    const char* what;
    std::vector<QRNEdge*> parts;
    QRNNode* first;
    QRNNode* last;
    bool ordered;
    std::vector<QRNEdge*> after;
  };
  // When the walk misses the last junction or leaves a part over, the sort fails and the parts
  // keep their old order.
  const std::vector<Row> rows = {
      {"scrambled chain", {e3, e1, e2}, n[0], n[3], true, {e1, e2, e3}},
      {"last junction out of reach", {e3, e1, e2}, n[0], n[4], false, {e3, e1, e2}},
      {"a part off the chain is kept", {e3, off, e1, e2}, n[0], n[3], false, {e3, off, e1, e2}},
      {"empty tube", {}, nullptr, nullptr, true, {}},
  };
  for (const Row& row : rows) {
    std::list<QRNTubePart> parts;
    for (QRNEdge* e : row.parts)
      parts.push_back({e, 0});
    QRNHarnessTube t("T", &h, parts, row.first, row.last);
    EXPECT_EQ(t.orderTubeParts(), row.ordered) << row.what;
    // State 1 stands for ordered and 2 for a failed attempt; 0 means not yet tried or no longer
    // valid. The second call below has to give the same answer.
    EXPECT_EQ(t.orderState, row.ordered ? 1 : 2) << row.what;
    EXPECT_EQ(partEdges(t), row.after) << row.what;
    EXPECT_EQ(t.orderTubeParts(), row.ordered) << row.what << " (kept state)";
  }

  // A ring closed at one junction node keeps all its parts.
  QRNNode* r[3] = {f.node(10), f.node(11, 1), f.node(12)};
  QRNEdge* r01 = f.edge(r[0], r[1]);
  QRNEdge* r12 = f.edge(r[1], r[2]);
  QRNEdge* r20 = f.edge(r[2], r[0]);
  // Start and end are the same node, so reaching the last junction cannot by itself end the walk.
  // r20 and r01 both touch that node; r20 comes first in the list and starts the ring.
  QRNHarnessTube ring("R", &h, {{r12, 0}, {r20, 0}, {r01, 0}}, r[0], r[0]);
  EXPECT_TRUE(ring.orderTubeParts());
  EXPECT_EQ(ring.parts.size(), 3u);
  EXPECT_EQ(ring.parts.front().edge, r20);

  // Reversing twice gives back orientations, long tags and junctions.
  QRNHarnessTube t("T", &h, {{e1, 0}, {e2, 1}, {e3, 0}}, n[0], n[3]);
  // Different numbers at the ends show that reversing carries each junction's number along with
  // its node.
  t.setFirstJunction(n[0], 5);
  t.setLastJunction(n[3], 6);
  t.reverse();
  EXPECT_EQ(t.firstJunction->node, n[3]);
  EXPECT_EQ(t.firstJunction->getID(), 6);
  EXPECT_EQ(t.parts.front().orientation, 1u);
  EXPECT_EQ(e1->getLongTag(), 134);
  // Reversing flips the orientations and swaps the ends, which makes the known order stale. The
  // state falls back to 0, so the next call sorts again.
  EXPECT_EQ(t.orderState, 0);
  EXPECT_TRUE(t.orderTubeParts());
  EXPECT_EQ(partEdges(t), (std::vector<QRNEdge*>{e3, e2, e1}));
  t.reverse();
  EXPECT_EQ(t.firstJunction->node, n[0]);
  EXPECT_EQ(t.lastJunction->node, n[3]);
  EXPECT_EQ(t.firstJunction->getID(), 5);
  std::vector<unsigned> orientations;
  for (const QRNTubePart& p : t.parts)
    orientations.push_back(p.orientation);
  // The middle edge points the other way from its neighbours, so its orientation differs from
  // theirs both before and after a reversal.
  EXPECT_EQ(orientations, (std::vector<unsigned>{0, 1, 0}));
  EXPECT_EQ(e2->getLongTag(), 134);
  EXPECT_EQ(e1->getLongTag(), 133);
}

TEST(HarnessTest, LengthAndPointsAlongTheMeshes)
{
  HarnessFixture f;
  QRNNode* a = f.node(0);
  QRNNode* b = f.node(2);
  QRNNode* c = f.node(2, 3);
  QRNEdge* ab = f.edge(a, b);
  QRNEdge* cb = f.edge(c, b);  // meshed from c: walked backwards
  f.mesh(ab, 2);
  f.mesh(cb, 3);
  QRNHarness h("H");
  QRNHarnessTube t("T", &h, {{ab, 0}, {cb, 1}}, a, c);
  // Two wires of length 1 on ab and three on cb: 2 + 3 = 5.
  EXPECT_DOUBLE_EQ(t.computeLenght(), 5.0);
  struct Row
  {
    double s;
    bool found;
    QRNReal3D point;
  };
  // For 2.5, ab uses up 2 and the other 0.5 leads up from b to (2, 0.5, 0). Beyond the end, as for
  // 7.0, the last point is returned. A negative length extends the first wire backwards, so -0.5
  // gives x = -0.5.
  const std::vector<Row> rows = {
      {2.5, true, QRNReal3D(2, 0.5, 0)}, {5.0, true, QRNReal3D(2, 3, 0)},   {7.0, true, QRNReal3D(2, 3, 0)},
      {0.0, true, QRNReal3D(0, 0, 0)},   {1.25, true, QRNReal3D(1.25, 0, 0)}, {-0.5, true, QRNReal3D(-0.5, 0, 0)},
  };
  for (const Row& row : rows) {
    // A point off the tube, so a call that left it untouched would fail the comparison.
    QRNReal3D p(9, 9, 9);
    EXPECT_EQ(t.getParametricPoint(row.s, p), row.found) << row.s;
    EXPECT_NEAR((p - row.point).x, 0, 1e-12) << row.s;
    EXPECT_NEAR((p - row.point).y, 0, 1e-12) << row.s;
  }
  // An edge without mesh: false, the point untouched.
  QRNEdge* bare = f.edge(c, f.node(2, 4));
  QRNHarnessTube unmeshed("U", &h, {{bare, 0}}, c, bare->lastNode);
  QRNReal3D p(9, 9, 9);
  EXPECT_FALSE(unmeshed.getParametricPoint(-1.0, p));
  EXPECT_EQ(p, QRNReal3D(9, 9, 9));
  h.tubes.clear();
}

TEST(HarnessTest, AttributesWrittenAndLoadedBack)
{
  RegistryScope scope;
  HarnessFixture f;
  QRNNode* a = f.node(0);
  QRNNode* b = f.node(1);
  QRNNode* c = f.node(2);
  QRNNode* d = f.node(1, 1);
  QRNEdge* ab = f.edge(a, b);
  QRNEdge* bc = f.edge(b, c);
  QRNHarness* h = f.harness("H");
  ASSERT_EQ(h->addTubePart(ab, f.nodes, "T1", 0), 0);
  ASSERT_EQ(h->addTubePart(bc, f.nodes, "T1", 0), 0);
  // Asked against d-b, but the last of the touches with T1 decides: along.
  QRNEdge* bd = f.edge(d, b);
  ASSERT_EQ(h->addTubePart(bd, f.nodes, "T2", 1), 0);
  EXPECT_EQ(h->getTube(std::string("T2"))->parts.front().orientation, 0u);
  f.skin.insertNewEntitiesWithoutComputation();
  ASSERT_EQ(tubeNames(*h), (std::vector<std::string>{"T1", "T2"}));
  // Set by hand so that the numbers written below are known.
  h->tubes.front().id = 1;
  h->tubes.back().id = 2;
  h->writeAttributes();

  // The key "HT1" joins the names of harness and tube. Its value is 0 at the tube's first junction
  // and 1 at its last, which lets loading restore the direction.
  EXPECT_EQ(text(a, "H"), "1");
  EXPECT_EQ(text(a, "HT1"), "0");
  EXPECT_EQ(text(c, "H"), "1");
  EXPECT_EQ(text(c, "HT1"), "1");
  EXPECT_EQ(text(d, "HT2"), "0");
  EXPECT_EQ(text(b, "HT2"), "1");
  // Writing replaces the working mark by the keys for saving, the tube's name, number and
  // orientation. Loading turns this round, as the checks after the reload show.
  EXPECT_FALSE(ab->attributeSet().hasAttribute(QRNHarness::HARNESS));
  EXPECT_EQ(text(bd, QRNHarness::HARNESS_ORIENTATION), "0");
  EXPECT_EQ(text(bd, QRNHarness::TUBE_NAME), "T2");
  EXPECT_EQ(number(bd, QRNHarness::TUBE_NUMBER), 2);

  // The junction count reads the integer number writeAttributes left.
  QM::HarnessJunction* end = h->tubes.front().getLastJunction();
  EXPECT_EQ(end->getNumTubes(), 1);  // c: T1 only
  QM::HarnessJunction* atB = h->tubes.back().getLastJunction();
  QM::HarnessTube* found[2] = {};
  // Three edges meet at b, but two of them belong to T1, so the junction counts two tubes. The
  // array has room for exactly these.
  EXPECT_EQ(atB->getTubes(found), 2);  // b: ab and bc of T1, bd of T2

  // Saved and reloaded: the harness leaves without unmarking, the skin
  // rebuilds it from the keys.
  const std::vector<std::vector<QRNEdge*>> before = {partEdges(h->tubes.front()), partEdges(h->tubes.back())};
  h->tubes.clear();
  delete h;
  // The list would otherwise keep a pointer to the deleted harness.
  f.skin.getHarnessList().clear();
  EXPECT_TRUE(f.skin.loadHarnessAttributes());
  QRNHarness* loaded = f.skin.getHarness("H");
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(tubeNames(*loaded), (std::vector<std::string>{"T1", "T2"}));
  // Loading need not restore the order of the parts, so they are sorted before they are compared
  // with the saved lists.
  for (QRNHarnessTube& t : loaded->tubes)
    EXPECT_TRUE(t.orderTubeParts());
  EXPECT_EQ(partEdges(loaded->tubes.front()), before[0]);
  EXPECT_EQ(partEdges(loaded->tubes.back()), before[1]);
  EXPECT_EQ(loaded->tubes.back().parts.front().orientation, 0u);
  EXPECT_EQ(loaded->tubes.front().firstJunction->node, a);
  EXPECT_EQ(loaded->tubes.front().lastJunction->node, c);
  EXPECT_EQ(loaded->tubes.back().firstJunction->node, d);
  EXPECT_EQ(loaded->tubes.back().lastJunction->node, b);
  EXPECT_EQ(text(ab, QRNHarness::HARNESS), "1");
  EXPECT_EQ(text(ab, QRNHarness::HARNESS_NAME), "H");
  EXPECT_FALSE(ab->attributeSet().hasAttribute(QRNHarness::TUBE_NAME));
  EXPECT_FALSE(a->attributeSet().hasAttribute("HT1"));
  EXPECT_EQ(loaded->tubes.front().getID(), 1);
  // The tubes form a Y about b with 4 nodes and 3 edges, which is one tree.
  EXPECT_TRUE(loaded->checkTubeConnection());
}

TEST(HarnessTest, DeletingTubesUnmarksAndRecounts)
{
  RegistryScope scope;
  HarnessFixture f;
  QRNNode* a = f.node(0);
  QRNNode* b = f.node(1);
  QRNNode* c = f.node(2);
  QRNEdge* ab = f.edge(a, b);
  QRNEdge* bc = f.edge(b, c);
  QRNHarness* h = f.harness("H");
  ASSERT_EQ(h->addTubePart(ab, f.nodes, "T1", 0), 0);
  ASSERT_EQ(h->addTubePart(bc, f.nodes, "T2", 0), 0);
  h->addTube(QRNHarnessTube("T3", h));
  // Numbers the tubes from 1 in name order and passes the number on to their edges, both as
  // attribute and as id.
  h->setIDs();
  EXPECT_EQ(text(bc, QRNHarness::TUBE_NUMBER), "2");
  EXPECT_EQ(bc->id, 2);

  QM::HarnessJunction* atB = h->getTube(std::string("T1"))->getLastJunction();
  ASSERT_EQ(atB->getNumTubes(), 2);

  // A tube without parts marks nothing.
  f.skin.markCheckPassed(16);
  f.skin.markCheckPassed(10);
  EXPECT_TRUE(h->deleteTube("T3"));
  EXPECT_TRUE(f.skin.getChecksToRun().empty());
  EXPECT_TRUE(h->deleteTube("T2"));
  // T2 has an edge, so deleting it puts both checks back on the list.
  EXPECT_EQ(f.skin.getChecksToRun(), (std::set<int>{10, 16}));
  EXPECT_FALSE(bc->attributeSet().hasAttribute(QRNHarness::HARNESS));
  EXPECT_FALSE(bc->attributeSet().hasAttribute(QRNHarness::HARNESS_NAME));
  EXPECT_FALSE(h->deleteTube("T2"));

  // The count stays until the node changes; the recount forgets T2.
  EXPECT_EQ(atB->getNumTubes(), 2);
  // Setting the node again, even to the same one, discards the kept count. The next query counts
  // afresh from the edges at b.
  h->getTube(std::string("T1"))->lastJunction->setNode(b);
  EXPECT_EQ(atB->getNumTubes(), 1);
  // Starts as nulls, so that a slot getTubes does not fill can be recognised.
  QM::HarnessTube* out[2] = {nullptr, nullptr};
  EXPECT_EQ(atB->getTubes(out), 1);
  EXPECT_EQ(out[0], h->getTube(1));
  EXPECT_EQ(out[1], nullptr);

  // Clears the marks on the edges as well, just as deleting a single tube does.
  h->deleteAllTubes();
  EXPECT_FALSE(ab->attributeSet().hasAttribute(QRNHarness::HARNESS));
  EXPECT_TRUE(h->isEmpty());
}
