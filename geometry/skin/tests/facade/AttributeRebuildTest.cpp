// Links, terminals and hinges rebuilt or edited from the keys and sections
// a skin model file leaves behind.

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNLink.h>
#include <SkinForge/QRNLinkManager.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNTerminal.h>
#include <Basics/QRNComputation.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using P = QRNReal3D;

namespace {

// Two unit squares sewn along x = 1: seven edges; the three upright ones
// are shifted copies of each other, as are the two bottom and the two top ones.
class SquareSkin : public ::testing::Test
{
protected:
  void SetUp() override
  {
    skin.insPolygon({P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)}, 1);
    skin.insPolygon({P(1, 0, 0), P(2, 0, 0), P(2, 1, 0), P(1, 1, 0)}, 2);
    QRNComputation progress;
    ASSERT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
    skin.getEdgeList().forEach([&](QRNEdge* e) { edges.push_back(e); });
    // Two squares have eight sides, and the sewn pair counts once: 4 + 4 - 1 = 7.
    ASSERT_EQ(edges.size(), 7u);
  }
  // The edge between the two points, in either direction.
  QRNEdge* edge(double x0, double y0, double x1, double y1)
  {
    // The direction of a sewn edge is not known here, so both orders of the end points are tried,
    // each within 1e-9.
    const P a(x0, y0, 0), b(x1, y1, 0);
    for (QRNEdge* e : edges) {
      const P s = e->firstNode->getCoord(), t = e->lastNode->getCoord();
      if (((s - a).norm() < 1e-9 && (t - b).norm() < 1e-9) || ((s - b).norm() < 1e-9 && (t - a).norm() < 1e-9))
        return e;
    }
    // ADD_FAILURE records the failure without leaving the function, so a null pointer still has to
    // be returned.
    ADD_FAILURE() << "no edge";
    return nullptr;
  }
  // A link is written on both edges: the child points to its parent and the parent to its child.
  // In a chain the middle edge therefore carries both keys.
  void link(QRNEdge* parent, QRNEdge* child)
  {
    child->attributeSet().setPointer("PARENT_EDGE", parent);
    parent->attributeSet().setPointer("CHILD_EDGE", child);
  }

  QRNSkin skin;
  std::vector<QRNEdge*> edges;
};

TEST_F(SquareSkin, LinkChainsAndCycles)
{
  QRNEdge* upright[3] = {edge(0, 0, 0, 1), edge(1, 0, 1, 1), edge(2, 0, 2, 1)};
  QRNEdge* bottom[2] = {edge(0, 0, 1, 0), edge(1, 0, 2, 0)};
  QRNEdge* top[2] = {edge(0, 1, 1, 1), edge(1, 1, 2, 1)};
  struct Case
  {
    const char* label;
    std::vector<std::array<QRNEdge*, 2>> pairs;  // (parent, child)
    std::vector<int> linkSizes;
  };
  // The first two cases describe the same three edges from opposite ends and must both give one
  // link of three. In the cycle each edge is parent and child of the other, so following the keys
  // has to stop at an edge already taken, leaving a link of two.
  const Case cases[] = {
      {"three edges in one chain, parent to child", {{upright[0], upright[1]}, {upright[1], upright[2]}}, {3}},
      {"three edges in one chain, child to parent", {{upright[2], upright[1]}, {upright[1], upright[0]}}, {3}},
      {"two-edge cycle ends where it meets itself", {{upright[0], upright[1]}, {upright[1], upright[0]}}, {2}},
      {"two separate pairs", {{bottom[0], bottom[1]}, {top[1], top[0]}}, {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto* manager = skin.getLinkManager();
    // The cases share one skin, so links and keys of the case before must go first, or they would
    // add to this one's result. Deleting at index 0 works because the count shrinks each time.
    while (manager->getNumLinks() > 0)
      manager->deleteLinkAt(0);
    for (QRNEdge* e : edges)
      for (const char* key : {"PARENT_EDGE", "CHILD_EDGE"})
        e->attributeSet().removeAttribute(key);
    for (const auto& pair : c.pairs)
      link(pair[0], pair[1]);
    EXPECT_TRUE(skin.loadLinkAttributes());
    // The count is asserted before the loop asks for links by index.
    ASSERT_EQ(manager->getNumLinks(), c.linkSizes.size());
    for (std::size_t i = 0; i < c.linkSizes.size(); ++i)
      EXPECT_EQ(manager->getLink(static_cast<unsigned>(i))->getNumEdges(), c.linkSizes[i]);
  }
}

TEST_F(SquareSkin, TerminalsOnlyWithTheirSection)
{
  std::vector<QRNPatch*> patches;
  skin.getPatchList().forEach([&](QRNPatch* p) { patches.push_back(p); });
  ASSERT_EQ(patches.size(), 2u);
  for (QRNPatch* p : patches) {
    // Both patches name the same set and terminal, so they should end up in one terminal with two
    // patches.
    p->attributeSet().setAttribute(QRNTerminal::TERMINAL_SET_NAME, "S");
    p->attributeSet().setAttribute(QRNTerminal::TERMINAL_NAME, "T");
  }
  // Without a TERMINAL section the keys on the patches build nothing, and the load still reports
  // success.
  EXPECT_TRUE(skin.loadTerminalAttributes());
  EXPECT_EQ(skin.getTerminalList()->getNumTerminalSets(), 0u);

  // The section decides which sets exist. "Other" is named by no patch, yet it is created, which
  // makes two sets.
  skin.getAttributeSections()["TERMINAL"] = {{"0", "S"}, {"1", "Other"}};
  EXPECT_TRUE(skin.loadTerminalAttributes());
  // Loading consumes the section, so it is gone afterwards.
  EXPECT_EQ(skin.getAttributeSections().count("TERMINAL"), 0u);
  QRNTerminalList* list = skin.getTerminalList();
  ASSERT_EQ(list->getNumTerminalSets(), 2u);
  auto* set = list->getTerminalSet("S");
  ASSERT_NE(set, nullptr);
  auto* terminal = dynamic_cast<QRNTerminal*>(set->getTerminal("T"));
  ASSERT_NE(terminal, nullptr);
  EXPECT_EQ(terminal->patches.size(), 2u);
}

TEST_F(SquareSkin, HarnessesFromEdgeAndNodeKeys)
{
  QRNEdge* b0 = edge(0, 0, 1, 0);
  QRNEdge* b1 = edge(1, 0, 2, 0);
  QRNEdge* up = edge(2, 0, 2, 1);
  QRNEdge* loose = edge(0, 0, 0, 1);
  // The keys are set on b1 before b0, but the tube's parts are expected in the order of the skin's
  // edge list, which listOrder collects below.
  for (QRNEdge* e : {b1, b0}) {
    e->attributeSet().setAttribute(QRNHarness::HARNESS_NAME, "H");
    e->attributeSet().setAttribute(QRNHarness::TUBE_NAME, "T");
  }
  // Only b1 gets an orientation; b0 has no such key and must come out as 0.
  b1->attributeSet().setAttribute(QRNHarness::HARNESS_ORIENTATION, "1");
  up->attributeSet().setAttribute(QRNHarness::HARNESS_NAME, "A");
  loose->attributeSet().setAttribute(QRNHarness::HARNESS_NAME, "H");  // no tube name
  // Nodes are chosen by coordinate because either end of an edge may be its firstNode: start is at
  // x = 0, end at x = 2 and top at y = 1.
  QRNNode* start = b0->firstNode->getCoord().x < 0.5 ? b0->firstNode : b0->lastNode;
  QRNNode* end = b1->firstNode->getCoord().x > 1.5 ? b1->firstNode : b1->lastNode;
  QRNNode* top = up->firstNode->getCoord().y > 0.5 ? up->firstNode : up->lastNode;
  // Node keys are named after the harness, "H", and after harness and tube joined, "HT". The value
  // of "HT" tells the end of the tube: 0 makes this node the first junction, 1 makes the other
  // node the last.
  start->attributeSet().setAttribute("H", "1");
  start->attributeSet().setAttribute("HT", "0");
  end->attributeSet().setAttribute("H", "1");
  end->attributeSet().setAttribute("HT", "1");
  top->attributeSet().setAttribute("AX", "1");  // no key named after "A": ignored
  start->attributeSet().setAttribute(QRNHarness::JUNCTION_NAME, "J-first");
  // This number is set as text and the second skin's as an integer; both must arrive in
  // junctionIDs as numbers.
  start->attributeSet().setAttribute(QRNHarness::JUNCTION_NUMBER, "41");

  EXPECT_TRUE(skin.loadHarnessAttributes());
  // Harnesses by name: A, then H with its tubes "" and "T".
  const std::vector<QRNHarness*>& list = skin.getHarnessList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->name, "A");
  EXPECT_EQ(list[1]->name, "H");
  ASSERT_EQ(list[1]->tubes.size(), 2u);
  const QRNHarnessTube& unnamed = list[1]->tubes.front();
  const QRNHarnessTube& tube = list[1]->tubes.back();
  // The loose edge names a harness but no tube, so it falls into a tube with an empty name, which
  // sorts ahead of "T".
  EXPECT_EQ(unnamed.name, "");
  ASSERT_EQ(unnamed.parts.size(), 1u);
  EXPECT_EQ(unnamed.parts.front().edge, loose);
  EXPECT_EQ(tube.name, "T");
  std::vector<QRNEdge*> inOrder;
  for (const QRNTubePart& part : tube.parts)
    inOrder.push_back(part.edge);
  std::vector<QRNEdge*> listOrder;
  for (QRNEdge* e : edges)
    if (e == b0 || e == b1)
      listOrder.push_back(e);
  EXPECT_EQ(inOrder, listOrder);
  for (const QRNTubePart& part : tube.parts)
    EXPECT_EQ(part.orientation, part.edge == b1 ? 1u : 0u);
  ASSERT_NE(tube.firstJunction, nullptr);
  ASSERT_NE(tube.lastJunction, nullptr);
  EXPECT_EQ(tube.firstJunction->node, start);
  EXPECT_EQ(tube.lastJunction->node, end);
  // Keys that were turned into junctions are removed from the node, while the ignored "AX" stays.
  EXPECT_FALSE(start->attributeSet().hasAttribute("HT"));
  EXPECT_TRUE(top->attributeSet().hasAttribute("AX"));
  // The same holds for the edges: tube name and orientation are removed once read, and the HARNESS
  // key reads "1" on both.
  for (QRNEdge* e : {b0, b1}) {
    EXPECT_FALSE(e->attributeSet().hasAttribute(QRNHarness::TUBE_NAME));
    EXPECT_FALSE(e->attributeSet().hasAttribute(QRNHarness::HARNESS_ORIENTATION));
    char buffer[8] = "";
    e->attributeSet().getAttribute(QRNHarness::HARNESS, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "1");
  }

  // A second model's junctions join the first's in the class-wide sets.
  QRNSkin second;
  QRNNode* n = second.insNode(QRNReal3D(5, 5, 5));
  second.insertNewEntitiesWithoutComputation();
  n->attributeSet().setAttribute(QRNHarness::JUNCTION_NAME, "J-second");
  n->attributeSet().setAttribute(QRNHarness::JUNCTION_NUMBER, 42);
  EXPECT_TRUE(second.loadHarnessAttributes());
  // The sets are static members, so they outlive a single skin: loading the second model must add
  // to them and not clear what the first one left.
  for (const char* name : {"J-first", "J-second"})
    EXPECT_EQ(QRNHarness::junctionNames.count(name), 1u) << name;
  for (int id : {41, 42})
    EXPECT_EQ(QRNHarness::junctionIDs.count(id), 1u) << id;
}

// Three hinged groups: 1 with three axial records, 2 with one, 3 of another type.
class Hinges : public ::testing::Test
{
protected:
  // Types are "0" for the axial groups 1 and 2 and "1" for group 3. The section has to agree with
  // the groups: it counts two axial groups and lists them as "1 2 ", leaving out group 3.
  void SetUp() override
  {
    for (int g : {1, 2, 3}) {
      AttributeImpl& a = skin.insGroup(g)->attributeSet();
      a.setAttribute("HINGE", "1");
      a.setAttribute("HINGE_NAME", ("h" + std::to_string(g)).c_str());
      a.setAttribute("HINGE_TYPE", g == 3 ? "1" : "0");
    }
    // The text is the number of records followed by ten numbers for each, so group 1 holds "3 "
    // and thirty numbers.
    data(1, "3 " + record(0) + record(1) + record(2));
    data(2, "1 " + record(7));
    skin.getAttributeSections()["HINGE"] = {{"HINGE_AX_NUM_GROUPS", "2"}, {"HINGE_AX_GROUPS", "1 2 "}};
  }
  // Record 2 becomes "200 201 ... 209 ", so the numbers show which record survived. The blank
  // after each number lets records be joined as they are, and the comparisons expect it too.
  static std::string record(int r)
  {
    std::string text;
    for (int i = 0; i < 10; ++i)
      text += std::to_string(r * 100 + i) + " ";
    return text;
  }
  void data(int g, const std::string& text) { group(g).setAttribute("HINGE_DATI_AX", text.c_str()); }
  AttributeImpl& group(int g) { return skin.getGroup(g)->attributeSet(); }
  std::string text(int g, const char* key)
  {
    // Three records with their count take about a hundred characters, well within the buffer.
    char buffer[1024] = "";
    group(g).getAttribute(key, buffer, sizeof buffer);
    return buffer;
  }

  QRNSkin skin;
};

TEST_F(Hinges, RecordsAndGroupsRemoved)
{
  // The middle of three records: the count 2, records 0 and 2, no old count.
  EXPECT_FALSE(skin.deleteHinge({1}, 1));
  // The call returned false although it removed a record, as it does throughout these tests. What
  // happened has to be read from the keys and the section, not from the result.
  EXPECT_EQ(text(1, "HINGE_DATI_AX"), "2 " + record(0) + record(2));
  // The section receives the shortened text as well, under the same key.
  EXPECT_EQ(skin.getAttributeSections()["HINGE"]["HINGE_DATI_AX"], "2 " + record(0) + record(2));

  // A single record: the group loses its hinge and leaves the axial list.
  EXPECT_FALSE(skin.deleteHinge({2, 3, 99}, 0));
  for (const char* key : {"HINGE", "HINGE_NAME", "HINGE_TYPE", "HINGE_DATI_AX"})
    EXPECT_FALSE(group(2).hasAttribute(key)) << key;
  // Group 3 was in the same call but is of another type, so it keeps its hinge; 99 names no group
  // and is passed over.
  EXPECT_TRUE(group(3).hasAttribute("HINGE"));
  EXPECT_EQ(skin.getAttributeSections()["HINGE"]["HINGE_AX_NUM_GROUPS"], "1");
  EXPECT_EQ(skin.getAttributeSections()["HINGE"]["HINGE_AX_GROUPS"], "1 ");

  // The last axial group: the section goes unless it counts other types.
  data(1, "1 " + record(0));
  // A count for another type is added so that the section has a reason to stay when the axial
  // groups run out.
  skin.getAttributeSections()["HINGE"]["HINGE_PYR_NUM_GROUPS"] = "1";
  EXPECT_FALSE(skin.deleteHinge({1}, 0));
  EXPECT_FALSE(group(1).hasAttribute("HINGE"));
  // Presence is checked with count() because indexing by name would create a missing section and
  // hide its removal.
  ASSERT_EQ(skin.getAttributeSections().count("HINGE"), 1u);
  EXPECT_EQ(skin.getAttributeSections()["HINGE"].count("HINGE_AX_NUM_GROUPS"), 0u);
  // With the other count erased, nothing holds the section any longer. Group 1 has already lost
  // its hinge, yet the next call still drops the section.
  skin.getAttributeSections()["HINGE"].erase("HINGE_PYR_NUM_GROUPS");
  EXPECT_FALSE(skin.deleteHinge({1}, 0));
  EXPECT_EQ(skin.getAttributeSections().count("HINGE"), 0u);
}

TEST_F(Hinges, IndexOutsideTheRecordsChangesNothing)
{
  const std::string before = text(1, "HINGE_DATI_AX");
  // Group 1 has records 0 to 2 and group 2 only record 0, so 3 is just past the end, 7 far beyond
  // it and -1 before the start, for both groups. Neither the records nor the group count may
  // change.
  for (int index : {3, 7, -1}) {
    EXPECT_FALSE(skin.deleteHinge({1, 2}, index));
    EXPECT_EQ(text(1, "HINGE_DATI_AX"), before) << index;
    EXPECT_TRUE(group(2).hasAttribute("HINGE")) << index;
    EXPECT_EQ(skin.getAttributeSections()["HINGE"]["HINGE_AX_NUM_GROUPS"], "2");
  }
}

}  // namespace
