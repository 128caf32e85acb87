/*
 * Checks what skins share after copying and assignment. A copy gets lists and grid cells of its
 * own, while the nodes, edges, patches, groups, harnesses and the global mesh in them are the same
 * objects. The skins that share them form a family in which members may be destroyed in either
 * order, and the survivor must still reach everything. Each test starts from the same small skin
 * made by one helper.
 */
#include "TopologyFixture.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNTerminal.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A small skin: a triangle of edges over a patch, a free edge, a group, a
// harness on the free edge and a sized cell grid holding the nodes.
std::unique_ptr<QRNSkin> makeSkin()
{
  auto skin = std::make_unique<QRNSkin>();
  QRNNode* a = skin->insNode(QRNReal3D(0, 0, 0));
  QRNNode* b = skin->insNode(QRNReal3D(1, 0, 0));
  QRNNode* c = skin->insNode(QRNReal3D(0, 1, 0));
  QRNNode* d = skin->insNode(QRNReal3D(2, 2, 0));
  // Each edge is entered at both of its end nodes. The last pair, c and d, is the free edge and
  // the only one at d, which is why d's first incident edge can serve as the harness's path
  // further down.
  for (auto [p, q] : {std::pair{a, b}, {b, c}, {c, a}, {c, d}}) {
    QRNEdge* e = skin->insEdge(p, q);
    p->incEdges.pushFront(e);
    q->incEdges.pushFront(e);
  }
  skin->insPatch();
  skin->insGroup(3);
  // Moves the new entities from the temporary lists into the main ones; before this the main
  // lists, which the tests compare, would be empty.
  skin->insertNewEntitiesWithoutComputation();
  auto* harness = new QRNHarness("H");
  skin->getHarnessList().push_back(harness);
  std::list<QRNNode*> nodes;
  harness->addTubePart(d->incEdges.front(), nodes, "T", 0);
  // The grid has to be sized before cells.front() is used. All four nodes then go into the first
  // cell whatever their position, since the tests only compare cell contents.
  skin->initUSSStepAndUSSN(0, 0);
  for (QRNNode* n : {a, b, c, d})
    skin->getCellGrid().cells.front().insNode(n, false);
  return skin;
}

}  // namespace

TEST(SkinCopyTest, CopySharesEntitiesNotContainers)
{
  std::unique_ptr<QRNSkin> source = makeSkin();
  auto copy = std::make_unique<QRNSkin>(*source);
  EXPECT_EQ(listItems(copy->getNodeList()), listItems(source->getNodeList()));
  EXPECT_EQ(listItems(copy->getEdgeList()), listItems(source->getEdgeList()));
  EXPECT_EQ(listItems(copy->getPatchList()), listItems(source->getPatchList()));
  EXPECT_EQ(listItems(copy->getGroupList()), listItems(source->getGroupList()));
  EXPECT_EQ(copy->getHarnessList(), source->getHarnessList());
  EXPECT_EQ(copy->getGlobalMesh(), source->getGlobalMesh());
  EXPECT_EQ(copy->tolerance, source->tolerance);
  // Copying walks the source's lists but must leave no iterator attached to the new ones.
  EXPECT_EQ(copy->getNodeList().liveIteratorCount(), 0u);
  EXPECT_NE(copy->getTerminalList(), source->getTerminalList());

  // Lists are the copy's own; entities are shared.
  QRNEdge* first = listItems(copy->getEdgeList()).front();
  // The edge was fetched before this call, as the copy's list is empty afterwards. The source
  // still counts 4 edges, and a change made through the fetched pointer is visible there.
  copy->getEdgeList().clear();
  EXPECT_EQ(source->getEdgeList().size(), 4u);
  first->word = 42;
  EXPECT_EQ(listItems(source->getEdgeList()).front()->word, 42);

  // Cells hold the same entities but are separate cells.
  std::vector<QRNNode*> inSource, inCopy;
  source->getCellGrid().cells.front().getNodes(inSource, false);
  copy->getCellGrid().cells.front().getNodes(inCopy, false);
  EXPECT_EQ(inCopy, inSource);
  // A node on the stack, put into the copy's cell only. It outlives that cell, because the copy is
  // reset before the test returns.
  QRNNode extra(source.get(), QRNReal3D(0.5, 0.5, 0));
  copy->getCellGrid().cells.front().insNode(&extra, false);
  std::vector<QRNNode*> after;
  source->getCellGrid().cells.front().getNodes(after, false);
  EXPECT_EQ(after, inSource);

  // The copy goes first: the source keeps everything they shared.
  copy.reset();
  EXPECT_EQ(source->getHarnessList().front()->getNumTubes(), 1);
  EXPECT_EQ(listItems(source->getEdgeList()).front()->word, 42);
}

TEST(SkinCopyTest, AssignmentAndSelfAssignment)
{
  std::unique_ptr<QRNSkin> source = makeSkin();
  const auto nodes = listItems(source->getNodeList());
  const auto edges = listItems(source->getEdgeList());
  const auto harnesses = source->getHarnessList();
  const std::size_t cells = source->getCellGrid().cells.size();
  // Self-assignment must not release the old contents before taking the new ones, as they are the
  // same objects. The lists above were recorded first so that the comparison does not depend on
  // the skin afterwards.
  QRNSkin& same = *source;
  *source = same;
  EXPECT_EQ(listItems(source->getNodeList()), nodes);
  EXPECT_EQ(listItems(source->getEdgeList()), edges);
  EXPECT_EQ(source->getHarnessList(), harnesses);
  EXPECT_EQ(source->getCellGrid().cells.size(), cells);

  // Assigning over a skin releases what it held alone and shares the rest.
  {
    // Starts with entities of its own, which the assignment replaces by the source's. When this
    // skin goes at the end of the block, the source must still hold its nodes and harness.
    std::unique_ptr<QRNSkin> other = makeSkin();
    *other = *source;
    EXPECT_EQ(listItems(other->getEdgeList()), edges);
    EXPECT_EQ(other->getHarnessList(), harnesses);
    *source = *other;  // within one family: nothing is released
    EXPECT_EQ(listItems(source->getEdgeList()), edges);
  }
  EXPECT_EQ(listItems(source->getNodeList()), nodes);
  EXPECT_EQ(source->getHarnessList().front()->name, "H");
}

TEST(SkinCopyTest, SourceDestroyedFirst)
{
  std::unique_ptr<QRNSkin> source = makeSkin();
  auto copy = std::make_unique<QRNSkin>(*source);
  const auto edges = listItems(copy->getEdgeList());
  // The reverse of the order tested above: the copy now outlives the skin that created the
  // entities. The final reset removes the last holder, where a second release of a shared object
  // would show under a memory checker.
  source.reset();
  EXPECT_EQ(listItems(copy->getEdgeList()), edges);
  EXPECT_EQ(copy->getHarnessList().front()->getNumTubes(), 1);
  copy.reset();
}
