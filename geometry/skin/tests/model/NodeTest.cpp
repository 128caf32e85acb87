/*
 * Checks QRNNode: its topological type, incidence lists, tolerance equality, geometric queries,
 * HTML text, copying and the bucket grid used for neighbour searches. The type test is a table
 * whose rows build a node in a fresh fixture, combining wires, closed edges, patches and edges of
 * chosen types. The bucket tests need a grid set up first and nodes inserted into it before a
 * search can find them; a search must also leave every bucket marked free again. The junction
 * names and numbers in QRNHarness are static and outlive a test, so the test that fills them also
 * checks that they are released.
 */
#include "TopologyFixture.h"

#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNUSSCell.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

// An edge whose own type (uses in patch loops) is the given one: 0 free,
// 1 to 3 that many tracts in one patch, 4 suppressed.
QRNEdge* edgeOfType(TopologyFixture& f, QRNNode* at, int type)
{
  // The far node's height depends on the current length of the skin's edge list, so edges added in
  // turn at one node get different far ends as the list grows.
  QRNEdge* e = f.edge(at, f.node(at->coord.x + 1, at->coord.y + f.skin.getTempEdgeList().size()));
  if (type == 4) {
    // A suppressed edge needs no patch; the flag alone decides its type.
    e->suppressed = true;
  } else if (type > 0) {
    QRNPatch* p = f.patch();
    if (type == 1)
      f.loop({{e, true}}, p);
    else if (type == 2)
      f.loop({{e, true}, {e, false}}, p);
    else
      f.loop({{e, true}, {e, false}, {e, true}}, p);
  }
  return e;
}

TEST(NodeTest, TopologicalTypes)
{
  struct Row
  {
    const char* name;
    // Builds the topology in the given fixture and returns the node to be classified.
    std::function<QRNNode*(TopologyFixture&)> build;
    int type;
  };
  const Row rows[] = {
      {"isolated", [](TopologyFixture& f) { return f.node(0); }, 0},
      {"one open wire", [](TopologyFixture& f) { QRNNode* n = f.node(0); f.edge(n, f.node(1)); return n; }, 1},
      {"two wires", [](TopologyFixture& f) { QRNNode* n = f.node(0); f.edge(n, f.node(1)); f.edge(f.node(-1), n); return n; }, 2},
      {"one closed edge", [](TopologyFixture& f) { QRNNode* n = f.node(0); f.edge(n, n); return n; }, 2},
      {"three wire ends",
       [](TopologyFixture& f) {
         QRNNode* n = f.node(0);
         // Three ends are the first count that no longer passes for a plain wire point, which has
         // two.
         for (int k = 1; k <= 3; ++k)
           f.edge(n, f.node(k));
         return n;
       },
       3},
      {"two open and a closed edge",
       [](TopologyFixture& f) {
         QRNNode* n = f.node(0);
         f.edge(n, f.node(1));
         f.edge(n, f.node(2));
         // The closed edge alone would give type 2; together with two open edges it raises the
         // node to 3.
         f.edge(n, n);
         return n;
       },
       3},
      {"suppressed",
       [](TopologyFixture& f) {
         QRNNode* n = f.node(0);
         f.edge(n, f.node(1));
         // The flag overrides the single wire, which would give type 1.
         n->suppressed = true;
         return n;
       },
       4},
      {"interior of its only patch, edges on its loops",
       [](TopologyFixture& f) {
         QRNNode* n = f.node(0);
         QRNPatch* p = f.patch();
         QRNEdge* e = f.edge(n, f.node(1));
         f.loop({{e, true}, {e, false}}, p);
         // Both directions are registered: the patch lists the node as interior, and the node
         // lists the patch.
         p->insIncNode(n);
         n->insIncPatch(p);
         return n;
       },
       2},
      {"interior of its only patch, one edge off its loops",
       [](TopologyFixture& f) {
         QRNNode* n = f.node(0);
         QRNPatch* p = f.patch();
         QRNEdge* e = f.edge(n, f.node(1));
         f.loop({{e, true}, {e, false}}, p);
         // This edge is in no loop of the patch, which turns the type from 2 into 3.
         f.edge(n, f.node(2));
         p->insIncNode(n);
         n->insIncPatch(p);
         return n;
       },
       3},
      {"in the interior of the second of two patches",
       [](TopologyFixture& f) {
         QRNNode* n = f.node(0);
         QRNPatch* second = f.patch();
         second->insIncNode(n);
         // Registered first in order to end up last, because later patches go in front of it.
         n->insIncPatch(second);
         n->insIncPatch(f.patch());
         return n;
       },
       3},
      // Only the last patch of the list is remembered: the first patch
      // holding the node is forgotten at the second, and the edge types decide.
      {"interior of the first of two patches only",
       [](TopologyFixture& f) {
         QRNNode* n = f.node(0);
         QRNPatch* first = f.patch();
         n->insIncPatch(f.patch());
         n->insIncPatch(first);
         first->insIncNode(n);
         // Supplies the type 1 that must win; had the first patch been remembered, the interior
         // position would count instead.
         edgeOfType(f, n, 1);
         return n;
       },
       1},
      {"boundary, edge types 2 1 2",
       [](TopologyFixture& f) {
         QRNNode* n = f.node(0);
         n->insIncPatch(f.patch());
         // A single edge used once puts the node on a boundary, even between two edges used twice.
         for (int t : {2, 1, 2})
           edgeOfType(f, n, t);
         return n;
       },
       1},
      {"boundary, edge types 2 4",
       [](TopologyFixture& f) {
         QRNNode* n = f.node(0);
         n->insIncPatch(f.patch());
         // Beside an edge used twice, a suppressed edge does not change the result.
         for (int t : {2, 4})
           edgeOfType(f, n, t);
         return n;
       },
       2},
      {"boundary, a free edge",
       [](TopologyFixture& f) {
         QRNNode* n = f.node(0);
         n->insIncPatch(f.patch());
         // An edge in no loop outweighs the one used twice and gives type 3.
         for (int t : {2, 0})
           edgeOfType(f, n, t);
         return n;
       },
       3},
      {"boundary, a non-manifold edge",
       [](TopologyFixture& f) {
         QRNNode* n = f.node(0);
         n->insIncPatch(f.patch());
         // The edge used three times outweighs the boundary edge, so the result is 3 and not 1.
         for (int t : {1, 3})
           edgeOfType(f, n, t);
         return n;
       },
       3},
  };
  for (const Row& row : rows) {
    // A new fixture for each row keeps edges and patches of earlier rows out of the count.
    TopologyFixture f;
    EXPECT_EQ(row.build(f)->getTopologicalType(), row.type) << row.name;
  }
}

TEST(NodeTest, IncidenceListsAndMarks)
{
  TopologyFixture f;
  QRNNode* n = f.node(0);
  QRNNode* m = f.node(1);
  // Made through the skin because f.edge would already enter the edge in the lists of its nodes,
  // and the insertion is what is tested here.
  QRNEdge* e = f.skin.insEdge(n, m);
  n->insIncEdge(e);
  // Cleared so that the second insertion can show that a duplicate changes neither the list nor
  // the marks.
  n->update = n->mustDraw = false;
  n->insIncEdge(e);
  EXPECT_EQ(n->incEdges.size(), 1u);
  EXPECT_FALSE(n->update || n->mustDraw);
  QRNEdge* absent = f.skin.insEdge(m, m);
  n->elimIncEdge(absent);
  // Unlike a duplicate insertion, removing an edge that is not in the list still sets both marks.
  EXPECT_TRUE(n->update && n->mustDraw);

  QRNPatch* p = f.patch();
  n->insIncPatch(p);
  n->insIncPatch(p);
  EXPECT_EQ(n->incPatches.size(), 1u);

  // A suppressed node between two ordinary edges is unsuppressed before a third joins.
  QRNNode* s = f.node(5);
  QRNEdge* left = f.edge(f.node(4), s);
  QRNEdge* right = f.edge(s, f.node(6));
  s->suppressed = true;
  // Suppression is held twice, as a flag and as an attribute, and the third edge must reset both.
  s->attributeSet().setAttribute("suppressed", "1");
  QRNEdge* third = f.skin.insEdge(s, f.node(7));
  s->insIncEdge(third);
  EXPECT_FALSE(s->suppressed);
  char value[4] = {};
  ASSERT_TRUE(s->getAttributes().getAttribute("suppressed", value, sizeof value));
  EXPECT_STREQ(value, "0");
  // New edges go to the front, so the list runs from newest to oldest.
  EXPECT_EQ(listItems(s->incEdges), (std::vector<QRNEdge*>{third, right, left}));
}

TEST(NodeTest, EqualityWithinTheTolerance)
{
  QRNSkin skin;
  // The distances in the table are chosen for this tolerance and mean nothing with another one.
  ASSERT_EQ(skin.tolerance, 0.001);
  const QRNNode origin(&skin, 0, 0, 0);
  struct Row
  {
    QRNReal3D at;
    bool equal;
  };
  // Within on every axis is not enough: the squared distance must be below t^2.
  const Row rows[] = {{{0.001, 0, 0}, false}, {{0.0007, 0.0007, 0}, true}, {{0.0007, 0.0007, 0.0007}, false},
                      {{0.0009, 0, 0}, true}, {{0, 0, -0.0011}, false}};
  // With t^2 = 1e-6, two offsets of 0.0007 give 9.8e-7 and count as equal, while three give
  // 1.47e-6 and do not. An offset of exactly 0.001 fails because the comparison is strict.
  for (const Row& row : rows) {
    const QRNNode other(&skin, row.at);
    EXPECT_EQ(origin == other, row.equal) << row.at.x << " " << row.at.y << " " << row.at.z;
    EXPECT_EQ(origin != row.at, !row.equal);
  }
}

TEST(NodeTest, GeometryQueries)
{
  TopologyFixture f;
  QRNNode* a = f.node(0);
  QRNNode* b = f.node(2);
  QRNEdge* e = f.edge(a, b);
  // The result is 2 at an end of the edge, 1 between the ends and 0 off the edge.
  EXPECT_EQ(QRNNode(&f.skin, 0, 0, 0).belongsTo(e, 1e-6), 2);
  EXPECT_EQ(QRNNode(&f.skin, 2, 0, 0).belongsTo(e, 1e-6), 2);
  EXPECT_EQ(QRNNode(&f.skin, 1, 0, 0).belongsTo(e, 1e-6), 1);
  EXPECT_EQ(QRNNode(&f.skin, 1, 1, 0).belongsTo(e, 1e-6), 0);

  // Lies sqrt(9 + 16) = 5 from the axis through a and b, halfway along it.
  const QRNNode off(&f.skin, 1, 3, 4);
  bool inner = true;
  // The radius 5.0 itself is still inside. The last argument is a second distance, and inner tells
  // whether the node is within that one too.
  EXPECT_TRUE(off.belongsToCylinder(a, b, 5.0, &inner, 4.0));
  EXPECT_FALSE(inner);
  EXPECT_TRUE(off.belongsToCylinder(a, b, 5.0, &inner, 6.0));
  EXPECT_TRUE(inner);
  EXPECT_FALSE(off.belongsToCylinder(a, b, 4.9, &inner, 6.0));
  // A miss clears inner even though 5 is less than 6; it was true before the call.
  EXPECT_FALSE(inner);
  // An axis of no length puts every node on it.
  EXPECT_TRUE(off.belongsToCylinder(a, a, 0.0, &inner, 0.5));
  EXPECT_TRUE(inner);
  // The projection is a fraction of the way from a to b, here 1 of 2, and not a length.
  EXPECT_DOUBLE_EQ(off.projectionOnto(a, b), 0.5);
  EXPECT_DOUBLE_EQ(off.squareDist(a), 26.0);

  QRNNode turned(&f.skin, 1, 2, 3);
  // Only four entries are set; the rest must already be those of the identity, since z has to stay
  // 3. The turn maps (x, y) to (-y, x).
  QRNMatrix3D quarter;  // a quarter turn about z
  quarter(0, 0) = 0;
  quarter(0, 1) = -1;
  quarter(1, 0) = 1;
  quarter(1, 1) = 0;
  turned.rotate(quarter);
  EXPECT_EQ(turned.coord, QRNReal3D(-2, 1, 3));
}

TEST(NodeTest, HtmlDescription)
{
  QRNSkin skin;
  std::ostringstream out;
  // Must have no effect: 1.23456789 is still written with six significant digits, as 1.23457.
  out.precision(2);
  QRNNode(&skin, 0, 0, 0).getHTMLInfo(out);
  QRNNode(&skin, 1, 2.5, -3).getHTMLInfo(out);
  QRNNode(&skin, 1.23456789, 0, 0).getHTMLInfo(out);
  EXPECT_EQ(out.str(), "<h2>Node</h2><b>Coordinates: </b>0 0 0<br />"
                       "<h2>Node</h2><b>Coordinates: </b>1 2.5 -3<br />"
                       "<h2>Node</h2><b>Coordinates: </b>1.23457 0 0<br />");
}

TEST(NodeTest, ConstructionCopyAndJunctionRelease)
{
  QRNSkin skin;
  // The constructor without coordinates sets the attribute to 0, while the one with coordinates
  // leaves it out.
  QRNNode plain(&skin);
  char value[4] = {};
  ASSERT_TRUE(plain.getAttributes().getAttribute("suppressed", value, sizeof value));
  EXPECT_STREQ(value, "0");
  EXPECT_FALSE(QRNNode(&skin, 1, 2, 3).getAttributes().hasAttribute("suppressed"));

  QRNHarness::junctionNames.insert("Jun7");
  QRNHarness::junctionIDs.insert(7);
  {
    QRNNode junction(&skin, 0, 0, 0);
    junction.getAttributes().setAttribute("TUBE_JUNCTION_NAME", "Jun7");
    junction.getAttributes().setAttribute("TUBE_JUNCTION_NUMBER", 7);
    QRNEdge e(&skin);
    junction.incEdges.pushFront(&e);
    const QRNNode copy(junction);
    EXPECT_EQ(listItems(copy.incEdges), std::vector<QRNEdge*>{&e});
    // Entered again after the copy, so that both entries are certainly present when the block ends
    // and its nodes are destroyed.
    QRNHarness::junctionNames.insert("Jun7");
    QRNHarness::junctionIDs.insert(7);
  }
  EXPECT_EQ(QRNHarness::junctionNames.count("Jun7"), 0u);
  EXPECT_EQ(QRNHarness::junctionIDs.count(7), 0u);
}

// The bucket grid of 40 unit buckets per axis folds coordinates: (-S, S)
// is bucket 0, -1.5 S bucket 38 (N - 2), and 40.5 shares bucket 0 with 0.5.
struct BucketFixture : TopologyFixture
{
  // The grid must exist before nodes are inserted; without one, insertions have no effect and
  // searches find nothing.
  BucketFixture() { skin.initUSSStepAndUSSN(0, 2); }
  // Tells whether every bucket carries its free mark, which a search has to restore before it
  // returns.
  bool allFree()
  {
    for (const QRNUSSCell& c : skin.getBucketGrid().cells)
      if (!c.free)
        return false;
    return true;
  }
};

TEST(NodeTest, BucketReductionAndTriples)
{
  BucketFixture f;
  struct Row
  {
    double x;
    int bucket;
  };
  // Both directions wrap at 40: 39.5 is still in bucket 39 and 40.5 is back in 0, while -40.5
  // gives 39 and -41.5 gives 38.
  const Row rows[] = {{0.5, 0}, {-0.5, 0}, {-1.5, 38}, {-2.5, 37}, {39.5, 39}, {40.5, 0}, {-40.5, 39}, {-41.5, 38}};
  for (const Row& row : rows)
    EXPECT_EQ(f.skin.reduce(row.x, 2), row.bucket) << row.x;

  // Falls into bucket (38, 0, 39), so the neighbours in y and z wrap around the grid while those
  // in x do not.
  QRNNode n(&f.skin, -1.5, 0.5, 39.5);
  n.getCelles();
  // 27 buckets, the node's own and its neighbours, with three indices each.
  ASSERT_EQ(n.celles.size(), 81u);
  // x runs outermost from 37 to 39, z innermost wrapping 38, 39, 0.
  EXPECT_EQ(std::vector<int>(n.celles.begin(), n.celles.begin() + 9),
            (std::vector<int>{37, 38, 38, 37, 38, 39, 37, 38, 0}));
  EXPECT_EQ(std::vector<int>(n.celles.end() - 3, n.celles.end()), (std::vector<int>{39, 1, 0}));
}

TEST(NodeTest, BucketSearches)
{
  BucketFixture f;
  QRNNode* a = f.node(0.5, 0.5, 0.5);
  QRNNode* folded = f.node(40.5, 0.5, 0.5);  // far away, same bucket
  QRNNode* near = f.node(1.5, 0.5, 0.5);
  QRNNode* beyond = f.node(3.5, 0.5, 0.5);  // outside the 27 buckets
  for (QRNNode* n : {a, folded, near, beyond})
    n->insertIntoCelles(false);
  // The searches return nodes in order of address, so the expected lists are sorted the same way.
  const auto sorted = [](std::vector<QRNNode*> v) {
    std::sort(v.begin(), v.end());
    return v;
  };

  std::vector<QRNNode*> found;
  EXPECT_TRUE(a->getNodesOfCell(found, false, 0.0));
  // A distance of 0 returns whatever is in the 27 buckets without measuring, so folded is found
  // from 40 units away. The searching node itself is left out.
  EXPECT_EQ(found, sorted({folded, near}));
  EXPECT_TRUE(f.allFree());
  EXPECT_TRUE(a->getNodesOfCell(found, false, 0.9));  // within one bucket: the 27 only
  EXPECT_EQ(found, sorted({folded, near}));
  // 2.5 is rounded up to 3 buckets, just enough to reach beyond in bucket 3.
  EXPECT_TRUE(a->getNodesOfCell(found, false, 2.5));  // R = 3 around each of the 27
  EXPECT_EQ(found, sorted({folded, near, beyond}));
  EXPECT_TRUE(f.allFree());
  // A distance past the whole folded grid searches every bucket once.
  EXPECT_TRUE(a->getNodesOfCell(found, false, 1e12));
  EXPECT_EQ(found, sorted({folded, near, beyond}));

  // Not inserted itself; a node can search from any position. The empty result also shows that the
  // previous contents of found are dropped.
  QRNNode lonely(&f.skin, 20.5, 20.5, 20.5);
  EXPECT_TRUE(lonely.getNodesOfCell(found, false, 0.0));
  EXPECT_TRUE(found.empty());

  QRNEdge* e = f.edge(near, beyond);
  // The edge starts at near, inside the 27 buckets around a, so it is found although its other end
  // lies outside them.
  e->insertIntoCelles(false);
  std::vector<QRNEdge*> edges;
  EXPECT_TRUE(a->getEdgesOfCell(edges, false));
  EXPECT_EQ(edges, std::vector<QRNEdge*>{e});

  near->deleteFromCelles();
  EXPECT_TRUE(a->getNodesOfCell(found, false, 0.0));
  EXPECT_EQ(found, std::vector<QRNNode*>{folded});
  EXPECT_TRUE(f.allFree());
}

TEST(NodeTest, BucketOperationsWithoutAGrid)
{
  TopologyFixture f;
  QRNNode* a = f.node(0);
  a->insertIntoCelles(false);
  // Starts with an entry so that the test can see the list being emptied. The search still reports
  // success without a grid.
  std::vector<QRNNode*> found{a};
  EXPECT_TRUE(a->getNodesOfCell(found, false, 5.0));
  EXPECT_TRUE(found.empty());
  EXPECT_TRUE(a->celles.empty());
}

}  // namespace
