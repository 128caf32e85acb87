// Marks over the skin: the junction search, the redraw mark, the
// all-selected test and the list translation of copies.

#include "SkinFixture.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNTopologicalObject.h>

#include <gtest/gtest.h>

#include <map>

namespace {

// Deriving from the fixture lets each test call node, edge, commit and skin directly, and each
// test starts with a new skin.
struct Marks : SkinFixture, testing::Test
{
};

TEST_F(Marks, JunctionsAreFoundOnSewnEdgesByTheirExactIdentifier)
{
  QRNEdge* sewn = edge(node(0), node(1));
  sewn->getAttributes().setAttribute("JUNCTION", "");
  sewn->getAttributes().setAttribute("JUNCTION_ID", "J1");
  // Has an identifier but no JUNCTION mark, so J2 is not found.
  QRNEdge* unmarked = edge(node(0, 1), node(1, 1));
  unmarked->getAttributes().setAttribute("JUNCTION_ID", "J2");
  commit();
  // Carries both attributes but is inserted after the commit, so J3 is not found either. The other
  // misses are near matches of J1: a prefix, a trailing blank and another case.
  QRNEdge* fresh = edge(node(0, 2), node(1, 2));
  fresh->getAttributes().setAttribute("JUNCTION", "");
  fresh->getAttributes().setAttribute("JUNCTION_ID", "J3");
  for (const auto& c : std::map<std::string, bool>{
           {"J1", true}, {"J", false}, {"J1 ", false}, {"j1", false}, {"J2", false}, {"J3", false}, {"", false}})
    EXPECT_EQ(skin.existsObjectWithAttrib(c.first), c.second) << '"' << c.first << '"';
}

TEST_F(Marks, RedrawMarksNodesAndEdgesOfBothLists)
{
  QRNNode* a = node(0);
  QRNNode* b = node(1);
  QRNEdge* e = edge(a, b);
  commit();
  QRNNode* c = node(2);
  QRNEdge* f = edge(b, c);
  // Cleared first, so that flags left set by the insertion cannot make the test pass.
  for (QRNNode* n : {a, b, c})
    n->update = n->mustDraw = false;
  for (QRNEdge* x : {e, f})
    x->update = x->mustDraw = false;
  skin.setUpdateMustDraw();
  for (QRNNode* n : {a, b, c})
    EXPECT_TRUE(n->update && n->mustDraw);
  for (QRNEdge* x : {e, f})
    EXPECT_TRUE(x->update && x->mustDraw);
}

TEST_F(Marks, AllSelectedLooksAtTheMeshOnlyWhenAsked)
{
  // An empty skin counts as all selected, with or without the mesh, since nothing in it is
  // unselected.
  EXPECT_TRUE(skin.isAllSelected(false));
  EXPECT_TRUE(skin.isAllSelected(true));
  QRNEdge* e = edge(node(0), node(1));
  QRNPatch* p = square(1, 1.0);
  QRNGroup* g = skin.insGroup(1);
  commit();
  // The triangle goes into the group's own surface mesh, not into that of patch p.
  QRNMesh2D* free = g->getSurfaceMesh();
  QRNMeshElem* element = free->insTri(free->insVert(QRNReal3D(0, 0, 0), false),
                                      free->insVert(QRNReal3D(1, 0, 0), false),
                                      free->insVert(QRNReal3D(0, 1, 0), false));
  const auto selectAll = [&](bool value) {
    e->setSelected(value);
    p->setSelected(value);
    e->firstNode->setSelected(value);
    e->lastNode->setSelected(value);
    element->setSelected(value);
  };
  selectAll(true);
  EXPECT_TRUE(skin.isAllSelected(true));
  // Only the mesh element is unselected now, so the two answers differ: false ignores it and true
  // finds it.
  element->setSelected(false);
  EXPECT_TRUE(skin.isAllSelected(false));
  EXPECT_FALSE(skin.isAllSelected(true));
  // Each entity on its own.
  for (QRNTopologicalObject* o : std::vector<QRNTopologicalObject*>{e, p, e->firstNode}) {
    // Selecting everything again leaves exactly one unselected entity in each round.
    selectAll(true);
    o->setSelected(false);
    EXPECT_FALSE(skin.isAllSelected(false));
  }
  // New entities are not looked at.
  selectAll(true);
  node(5);
  EXPECT_TRUE(skin.isAllSelected(true));
}

TEST_F(Marks, TranslationSkipsEntitiesWithoutAnImage)
{
  QRNEdge* a = edge(node(0), node(1));
  QRNEdge* b = edge(node(0, 1), node(1, 1));
  QRNEdge* c = edge(node(0, 2), node(1, 2));
  ListImpl<QRNEdge*> source, target;
  for (QRNEdge* x : {a, b, c})
    source.pushBack(x);
  // The target is not empty at the start, which shows that images are appended and nothing is
  // replaced.
  target.pushBack(a);
  // Each item is looked up once: a gives c, b has no image and is left out, c gives b. The c that
  // came from a is not translated on to b, so the target reads a, c, b.
  QRNSkin::translateList(source, target, {{a, c}, {c, b}});
  EXPECT_EQ(listItems(target), (std::vector<QRNEdge*>{a, c, b}));
}

}  // namespace
