#include "TopologyFixture.h"

#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNTerminal.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/connected_components.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

namespace {

namespace QM = QRN::CompGeom::Mesher;
using Handler = QM::TerminalEventHandler;

struct RecordingHandler : Handler
{
  void handleEvent(Type type) override { ++events[type]; }
  std::map<Type, int> events;
};

// A mesh element that claims five sides.
struct FiveSided : QRNMeshElem
{
  using QRNMeshElem::QRNMeshElem;
  int getNSides() override { return 5; }
};

struct TerminalFixture : TopologyFixture
{
  // A free wire edge between two end nodes, meshed with `wires` wires.
  QRNEdge* wireEdge(double x, int wires = 2)
  {
    QRNNode* a = node(x, 5);
    QRNNode* b = node(x + 1, 5);
    QRNEdge* e = edge(a, b);
    QRNMeshVert* previous = e->mesh->insVert(a->coord, false);
    for (int k = 1; k <= wires; ++k) {
      QRNMeshVert* v = e->mesh->insVert(a->coord + (double(k) / wires) * (b->coord - a->coord), false);
      e->mesh->insWire(previous, v);
      previous = v;
    }
    return e;
  }
};

int connectedComponents(int count, const std::vector<std::pair<int, int>>& links)
{
  boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS> g(count);
  for (auto [a, b] : links)
    boost::add_edge(a, b, g);
  std::vector<int> component(count);
  return boost::connected_components(g, component.data());
}

}  // namespace

TEST(TerminalTest, AddResultsInTheirOrder)
{
  TerminalFixture f;
  QRNEdge* wire = f.wireEdge(0);
  QRNEdge* other = f.wireEdge(3);
  // An edge bounding a patch.
  QRNPatch* p = f.patch();
  QRNNode* c = f.node(10);
  QRNNode* d = f.node(11);
  QRNEdge* bounding = f.edge(c, d);
  f.loop({{bounding, true}}, p);
  // A free edge whose both ends carry other edges too.
  QRNNode* m = f.node(20);
  QRNNode* n = f.node(21);
  QRNEdge* noFreeEnd = f.edge(m, n);
  f.edge(m, f.node(22));
  f.edge(n, f.node(23));
  QRNEdge* foreign = f.wireEdge(6);
  foreign->getAttributes().setAttribute(QRNTerminal::TERMINAL_NAME, "Other");
  QRNEdge* own = f.wireEdge(9);
  own->getAttributes().setAttribute(QRNTerminal::TERMINAL_NAME, "Feed");
  FiveSided five(&f.skin);

  QRNTerminal t("Feed", nullptr);
  QRNTerminal u("Feed", nullptr);
  QRNTerminal patches("Feed", nullptr);
  struct Row
  {
    const char* what;
    QRNTerminal* terminal;
    std::function<QM::Terminal::AddResult()> add;
    QM::Terminal::AddResult expected;
  };
  const std::vector<Row> rows = {
      {"bounding edge", &t, [&] { return t.add(static_cast<QM::Edge*>(bounding)); }, QM::Terminal::AddEdgeNotWire},
      {"no free end", &t, [&] { return t.add(static_cast<QM::Edge*>(noFreeEnd)); }, QM::Terminal::AddNoFreeEnd},
      {"foreign name", &t, [&] { return t.add(static_cast<QM::Edge*>(foreign)); }, QM::Terminal::AddInOtherTerminal},
      {"wire edge", &t, [&] { return t.add(static_cast<QM::Edge*>(wire)); }, QM::Terminal::AddOk},
      {"same edge again", &t, [&] { return t.add(static_cast<QM::Edge*>(wire)); }, QM::Terminal::AddEdgeAlreadySet},
      {"second edge", &t, [&] { return t.add(static_cast<QM::Edge*>(other)); }, QM::Terminal::AddEdgeAlreadySet},
      {"patch on wire terminal", &t, [&] { return t.add(static_cast<QM::Patch*>(p)); }, QM::Terminal::AddWrongType},
      {"own name accepted", &u, [&] { return u.add(static_cast<QM::Edge*>(own)); }, QM::Terminal::AddOk},
      {"five sides", &patches, [&] { return patches.add(static_cast<QM::MeshElemBase*>(&five)); },
       QM::Terminal::AddNotWireOrElement},
  };
  for (const Row& row : rows)
    EXPECT_EQ(row.add(), row.expected) << row.what;

  EXPECT_EQ(t.getType(), QM::Terminal::WireTerminal);
  EXPECT_EQ(patches.getType(), QM::Terminal::NoTerminal);
  // The edge's two mesh wires came with it, marked with the name.
  EXPECT_EQ(t.meshWires.size(), 2u);
  for (QRNMeshWire* w = wire->mesh->firstWire; w; w = w->next)
    EXPECT_TRUE(t.meshWires.count(w));
  char name[256] = {};
  ASSERT_TRUE(wire->getAttributes().getAttribute(QRNTerminal::TERMINAL_NAME, name, 256));
  EXPECT_STREQ(name, "Feed");
  EXPECT_FALSE(wire->getAttributes().hasAttribute(QRNTerminal::TERMINAL_SET_NAME));  // no set
  // Refusals changed nothing.
  EXPECT_FALSE(bounding->getAttributes().hasAttribute(QRNTerminal::TERMINAL_NAME));

  QRN::CompGeom::Utility::Iterator<QM::Edge*>* it = t.getFirstEdge();
  EXPECT_EQ(it->current(), wire);
  it->next();
  EXPECT_EQ(it->current(), nullptr);
  it->release();

  // Removing the last member keeps the type; reset clears it and the marks.
  t.remove(static_cast<QM::Edge*>(wire));
  EXPECT_FALSE(t.isDefined());
  EXPECT_EQ(t.getType(), QM::Terminal::WireTerminal);
  EXPECT_FALSE(wire->getAttributes().hasAttribute(QRNTerminal::TERMINAL_NAME));
  for (QRNMeshWire* w = wire->mesh->firstWire; w; w = w->next)
    EXPECT_FALSE(w->getAttributes().hasAttribute(QRNTerminal::TERMINAL_NAME));
  u.reset();
  EXPECT_EQ(u.getType(), QM::Terminal::NoTerminal);
  EXPECT_FALSE(own->getAttributes().hasAttribute(QRNTerminal::TERMINAL_NAME));
}

TEST(TerminalTest, ListEventsSetsAndNames)
{
  QRNSkin skin;
  QRNTerminalList* list = skin.getTerminalList();
  EXPECT_EQ(skin.getTerminalList(), list);
  RecordingHandler h;
  list->addEventHandler(&h);
  list->addEventHandler(&h);

  auto* a = dynamic_cast<QRNTerminalSet*>(list->addTerminalSet("A", 2));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getNumTerminals(), 2u);
  EXPECT_STREQ(a->getTerminal(0u)->getName(), "");
  EXPECT_EQ(h.events[Handler::TerminalSetAdded], 1);
  EXPECT_TRUE(skin.getChecksToRun().count(17));

  // An existing set grows by "_Terminal" + k, skipping names in use.
  a->addTerminal("_Terminal0");
  EXPECT_EQ(list->addTerminalSet("A", 4), a);
  ASSERT_EQ(a->getNumTerminals(), 4u);
  EXPECT_STREQ(a->getTerminal(3u)->getName(), "_Terminal1");
  EXPECT_EQ(h.events[Handler::TerminalSetAdded], 2);
  EXPECT_EQ(list->addTerminalSet("A", 1), a);  // nothing tried, nothing sent
  EXPECT_EQ(h.events[Handler::TerminalSetAdded], 2);

  QM::TerminalSet* none = list->addTerminalSet("Negative", -3);
  EXPECT_EQ(none->getNumTerminals(), 0u);
  EXPECT_FALSE(none->isDefined());
  EXPECT_FALSE(none->checkDefinition());

  EXPECT_EQ(list->getTerminal("_Terminal1"), a->getTerminal(3u));
  EXPECT_EQ(list->getTerminalSet("a"), nullptr);  // case matters
  try {
    a->getTerminal(4u);
    ADD_FAILURE() << "no throw";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
  }
  EXPECT_THROW(list->getTerminalSet(2u), std::out_of_range);

  // A rename notifies; the set name is written beside the terminal's.
  TopologyFixture f;
  QRNEdge* e = f.edge(f.node(0), f.node(1));
  QM::Terminal* t = a->getTerminal(0u);
  t->setName("Port");
  EXPECT_EQ(h.events[Handler::TerminalChanged], 1);
  EXPECT_EQ(t->add(static_cast<QM::Edge*>(e)), QM::Terminal::AddOk);
  EXPECT_EQ(h.events[Handler::TerminalChanged], 2);
  char setName[256] = {};
  ASSERT_TRUE(e->getAttributes().getAttribute(QRNTerminal::TERMINAL_SET_NAME, setName, 256));
  EXPECT_STREQ(setName, "A");

  list->deleteTerminalSet("missing");
  EXPECT_EQ(h.events[Handler::TerminalSetDeleted], 1);
  list->deleteTerminalSet(7u);  // out of range: ignored
  EXPECT_EQ(h.events[Handler::TerminalSetDeleted], 1);
  list->deleteTerminalSet("A");
  EXPECT_EQ(h.events[Handler::TerminalSetDeleted], 3);
  EXPECT_EQ(list->getNumTerminalSets(), 1u);
  // The deleted set is gone (ASan sees it freed once, LSan not leaked); its
  // member keeps its attributes and later events reach only the list.
  EXPECT_TRUE(e->getAttributes().hasAttribute(QRNTerminal::TERMINAL_NAME));
  list->notify(Handler::TerminalChanged);
  EXPECT_EQ(h.events[Handler::TerminalChanged], 3);
  list->deleteTerminalSet(0u);
  EXPECT_EQ(h.events[Handler::TerminalSetDeleted], 4);

  list->removeEventHandler(&h);
  list->notify(Handler::TerminalChanged);
  EXPECT_EQ(h.events[Handler::TerminalChanged], 3);
}

TEST(TerminalTest, ListDeletedEventWhenTheSkinGoes)
{
  RecordingHandler h;
  {
    QRNSkin skin;
    skin.getTerminalList()->addEventHandler(&h);
  }
  EXPECT_EQ(h.events[Handler::TerminalListDeleted], 1);
}

// Four triangles t0..t3 in a row of one patch mesh; `links` says which
// neighbours share a side. The element terminal holds all four.
TEST(TerminalTest, DefinitionChecksFollowTheMeshAdjacency)
{
  struct Row
  {
    const char* what;
    std::vector<std::pair<int, int>> links;
    bool realWire;
  };
  const std::vector<Row> rows = {
      {"joined", {{0, 1}, {1, 2}, {2, 3}}, false},
      {"split", {{0, 1}, {2, 3}}, false},
      {"single link missing in the middle", {{0, 1}, {1, 2}}, false},
      {"joined but on a real wire", {{0, 1}, {1, 2}, {2, 3}}, true},
  };
  for (const Row& row : rows) {
    TerminalFixture f;
    QRNPatch* p = f.patch();
    QRNMesh2D* mesh = p->mesh;
    std::vector<QRNMeshVert*> v;
    for (int k = 0; k < 6; ++k)
      v.push_back(mesh->insVert(QRNReal3D(k / 2, k % 2, 0), false));
    std::vector<QRNMeshElem*> t;
    for (int k = 0; k < 4; ++k)
      t.push_back(mesh->insTri(v[k], v[k + 1], v[k + 2]));
    // The mesh joins the strip on insertion: only the row's links stay.
    for (QRNMeshElem* e : t) {
      for (QRNMeshAdjElem*& side : e->adjacent) {
        while (side) {
          QRNMeshAdjElem* r = side;
          side = r->next;
          delete r;
        }
      }
    }
    for (auto [a, b] : row.links) {
      t[a]->insAdjElem(1, t[b]);
      t[b]->insAdjElem(0, t[a]);
    }
    QRNEdge* wire = nullptr;
    if (row.realWire) {
      wire = f.edge(f.node(0, 0), f.node(-1, 0));
      wire->mesh->insWire(v[0], wire->mesh->insVert(QRNReal3D(-1, 0, 0), false));
    }
    f.skin.insertNewEntitiesWithoutComputation();

    QRNTerminal terminal("Feed", nullptr);
    EXPECT_FALSE(terminal.checkDefinition()) << row.what << ": not meshed";
    for (QRNMeshElem* e : t)
      ASSERT_EQ(terminal.add(static_cast<QM::MeshElement*>(e)), QM::Terminal::AddOk);
    const bool connected = connectedComponents(4, row.links) == 1;
    EXPECT_EQ(terminal.checkDefinition(), connected && !row.realWire) << row.what;
    // A neighbour carrying another name does not join the search.
    if (connected && !row.realWire) {
      terminal.remove(static_cast<QM::MeshElement*>(t[1]));
      t[1]->getAttributes().setAttribute(QRNTerminal::TERMINAL_NAME, "Other");
      EXPECT_FALSE(terminal.checkDefinition()) << row.what;
    }
    if (wire)
      wire->mesh->clear();
  }
}

// Two element terminals on t0 and t3; the set check follows the whole mesh,
// members or not, elements and wires alike.
TEST(TerminalTest, SetCheckSpansElementsAndWires)
{
  struct Row
  {
    const char* what;
    std::vector<std::pair<int, int>> links;  // side links between t0..t3
    bool wireBridge;                         // a wire from t1's corner to t2's
  };
  const std::vector<Row> rows = {
      {"joined through non-members", {{0, 1}, {1, 2}, {2, 3}}, false},
      {"split", {{0, 1}, {2, 3}}, false},
      {"split but bridged by a wire", {{0, 1}, {2, 3}}, true},
  };
  for (const Row& row : rows) {
    TerminalFixture f;
    QRNPatch* p = f.patch();
    QRNMesh2D* mesh = p->mesh;
    std::vector<QRNMeshVert*> v;
    for (int k = 0; k < 12; ++k)
      v.push_back(mesh->insVert(QRNReal3D(k, k % 2, 0), false));
    // Separate corners, so that only side links and wires join elements.
    std::vector<QRNMeshElem*> t;
    for (int k = 0; k < 4; ++k)
      t.push_back(mesh->insTri(v[3 * k], v[3 * k + 1], v[3 * k + 2]));
    for (auto [a, b] : row.links) {
      t[a]->insAdjElem(1, t[b]);
      t[b]->insAdjElem(0, t[a]);
    }
    QRNEdge* bridge = f.edge(f.node(0, 9), f.node(1, 9));
    QRNMeshWire* bridgeWire = row.wireBridge ? bridge->mesh->insWire(v[5], v[6]) : nullptr;
    QRNEdge* far = f.wireEdge(50, 1);
    f.skin.insertNewEntitiesWithoutComputation();

    QRNTerminalList* list = f.skin.getTerminalList();
    QM::TerminalSet* set = list->addTerminalSet("S", 2);
    ASSERT_EQ(set->getTerminal(0u)->add(static_cast<QM::MeshElement*>(t[0])), QM::Terminal::AddOk);
    ASSERT_EQ(set->getTerminal(1u)->add(static_cast<QM::MeshElement*>(t[3])), QM::Terminal::AddOk);

    std::vector<std::pair<int, int>> graph = row.links;
    if (row.wireBridge) {
      graph.emplace_back(1, 4);  // the wire as node 4
      graph.emplace_back(4, 2);
    }
    const bool expected = connectedComponents(row.wireBridge ? 5 : 4, graph) == 1;
    EXPECT_EQ(set->checkDefinition(), expected) << row.what;
    // Long tags are left -1 where the search went and 0 elsewhere.
    EXPECT_EQ(far->mesh->firstWire->getLongTag(), 0) << row.what;
    if (bridgeWire) {
      EXPECT_EQ(bridgeWire->getLongTag(), -1) << row.what;
    }
    bridge->mesh->clear();
  }
}
