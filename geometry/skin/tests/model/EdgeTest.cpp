/*
 * Checks how an edge answers for its place in a skin: its topological type and slits, its patches
 * and groups, its HTML text, its links to other edges, its bucket cells, and its distances and
 * normals. The tests build small skins with a TopologyFixture, change them through the edge and
 * read back lists, attributes or text. Links between edges are pointer attributes held by both
 * partners, so deleting an edge has to mend its neighbours, and saving one has to turn the
 * pointers into numbers for a while.
 */
#include "TopologyFixture.h"

#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNUSSCell.h>
#include <SurfKit/QRNLine.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

// Returns null alike for a missing key, a null pointer and an object that is no edge, so tests
// that need to tell these apart ask hasAttribute() or getPointer().
QRNEdge* linkedAt(QRNEdge* e, const char* key)
{
  QRNObject* o = nullptr;
  if (!e->attributeSet().getPointer(key, o))
    return nullptr;
  return dynamic_cast<QRNEdge*>(o);
}

TEST(EdgeTest, TopologicalTypes)
{
  struct Row
  {
    const char* name;
    std::function<QRNEdge*(TopologyFixture&)> build;
    int type;
  };
  // One use in a loop gives type 1 and two give type 2, whether in one patch or in two. A slit
  // plus another patch makes three uses and type 3, and suppression turns the slit's 2 into 4.
  const Row rows[] = {
      {"free", [](TopologyFixture& f) { return f.edge(f.node(0), f.node(1)); }, 0},
      {"one side",
       [](TopologyFixture& f) {
         QRNEdge* e = f.edge(f.node(0), f.node(1));
         f.loop({{e, true}}, f.patch());
         return e;
       },
       1},
      // A slit uses the edge twice in one patch: manifold, not a boundary.
      {"slit",
       [](TopologyFixture& f) {
         QRNEdge* e = f.edge(f.node(0), f.node(1));
         e->addToTopologicalBoundaryOf(f.patch());
         return e;
       },
       2},
      {"two patches",
       [](TopologyFixture& f) {
         QRNEdge* e = f.edge(f.node(0), f.node(1));
         f.loop({{e, true}}, f.patch());
         f.loop({{e, false}}, f.patch());
         return e;
       },
       2},
      {"slit and another patch",
       [](TopologyFixture& f) {
         QRNEdge* e = f.edge(f.node(0), f.node(1));
         e->addToTopologicalBoundaryOf(f.patch());
         f.loop({{e, true}}, f.patch());
         return e;
       },
       3},
      {"suppressed slit",
       [](TopologyFixture& f) {
         QRNEdge* e = f.edge(f.node(0), f.node(1));
         e->addToTopologicalBoundaryOf(f.patch());
         e->suppressed = true;
         return e;
       },
       4},
  };
  for (const Row& row : rows) {
    TopologyFixture f;
    EXPECT_EQ(row.build(f)->getTopologicalType(), row.type) << row.name;
  }
}

TEST(EdgeTest, SlitOfAClosedEdge)
{
  TopologyFixture f;
  QRNNode* n = f.node(0);
  QRNEdge* e = f.edge(n, n);
  QRNPatch* p = f.patch();
  // Entered as an inner node first, to show that the slit takes n out of incNodes: it lies on a
  // boundary afterwards.
  p->insIncNode(n);
  QRNLoop* slit = e->addToTopologicalBoundaryOf(p);
  EXPECT_EQ(listItems(p->loops), std::vector<QRNLoop*>{slit});
  EXPECT_EQ(slit->outer, 0);
  // The slit runs along the edge and back again, so the ring holds e once in each direction, while
  // the incidence lists name p just once.
  EXPECT_EQ(TopologyFixture::ring(slit), (std::vector<std::pair<QRNEdge*, bool>>{{e, true}, {e, false}}));
  EXPECT_EQ(e->group, -1);
  EXPECT_EQ(listItems(e->incPatches), std::vector<QRNPatch*>{p});
  EXPECT_EQ(listItems(n->incPatches), std::vector<QRNPatch*>{p});
  EXPECT_TRUE(p->incNodes.isEmpty());

  QRNLoop* holder = nullptr;
  EXPECT_TRUE(e->belongsToTopologicalBoundaryOf(p));
  EXPECT_TRUE(e->belongsToTopologicalBoundaryOf(p, holder));
  EXPECT_EQ(holder, slit);
  QRNEdge* other = f.edge(f.node(3), f.node(4));
  QRNLoop* second = f.loop({{other, true}, {e, true}}, p);
  std::vector<QRNLoop*> loops;
  EXPECT_EQ(e->belongsToTopologicalBoundaryOf(p, loops), 2);
  EXPECT_EQ(loops, (std::vector<QRNLoop*>{slit, second}));
  QRNEdge* stranger = f.edge(f.node(5), f.node(6));
  EXPECT_FALSE(stranger->belongsToTopologicalBoundaryOf(p, holder));
  EXPECT_EQ(holder, second);  // the last loop searched
  EXPECT_EQ(stranger->belongsToTopologicalBoundaryOf(p, loops), 0);
  EXPECT_TRUE(loops.empty());
}

TEST(EdgeTest, IncidenceUnsuppressesAndDropsTheJunctionMark)
{
  TopologyFixture f;
  QRNEdge* e = f.edge(f.node(0), f.node(1));
  QRNPatch* p = f.patch();
  e->insIncPatch(p);
  e->suppressed = true;
  e->getAttributes().setAttribute("JUNCTION", "1");
  e->insIncPatch(p);  // already incident: nothing changes
  EXPECT_TRUE(e->suppressed);
  EXPECT_TRUE(e->getAttributes().hasAttribute("JUNCTION"));

  QRNPatch* q = f.patch();
  // A patch not yet incident goes to the front of the list and ends both the suppression and the
  // junction mark.
  e->insIncPatch(q);
  EXPECT_FALSE(e->suppressed);
  EXPECT_EQ(e->group, -1);
  EXPECT_FALSE(e->getAttributes().hasAttribute("JUNCTION"));
  EXPECT_EQ(listItems(e->incPatches), (std::vector<QRNPatch*>{q, p}));

  e->getAttributes().setAttribute("JUNCTION", "1");
  e->update = false;
  e->elimIncPatch(f.patch());  // absent: still drops the mark and sets the flags
  EXPECT_FALSE(e->getAttributes().hasAttribute("JUNCTION"));
  EXPECT_TRUE(e->update);
  e->getAttributes().setAttribute("JUNCTION", "1");
  // delIncPatch() empties the list but, unlike elimIncPatch(), leaves the mark.
  e->delIncPatch();
  EXPECT_TRUE(e->incPatches.isEmpty());
  EXPECT_TRUE(e->getAttributes().hasAttribute("JUNCTION"));
}

TEST(EdgeTest, GroupsAndHtml)
{
  TopologyFixture f;
  QRNEdge* free = f.edge(f.node(0), f.node(1));
  // A free edge answers from its own group, and 0 matches although the group is 7. Its group list
  // stays empty, since that is gathered from patches.
  free->group = 7;
  EXPECT_TRUE(free->belongsToGroup(0));
  EXPECT_TRUE(free->belongsToGroup(7));
  EXPECT_FALSE(free->belongsToGroup(3));
  EXPECT_TRUE(free->getGroupList().empty());

  QRNEdge* shared = f.edge(f.node(2), f.node(3));
  f.loop({{shared, true}}, f.patch(3));
  f.loop({{shared, false}}, f.patch(5));
  f.loop({{shared, true}}, f.patch(3));
  EXPECT_EQ(shared->getGroupList(), (std::vector<int>{3, 5}));
  EXPECT_TRUE(shared->belongsToGroup(5));
  EXPECT_FALSE(shared->belongsToGroup(7));

  const auto html = [](QRNEdge* e) {
    std::ostringstream out;
    e->getHTMLInfo(out);
    return out.str();
  };
  // This part is taken from the curve itself, so the comparison pins down only what the edge puts
  // before it.
  const std::string segment = [&] {
    std::ostringstream out;
    shared->curve->getHTMLInfo(out);
    return out.str();
  }();
  EXPECT_EQ(html(shared), "<h2>Edge</h2>Groups: 3 5<br />" + segment);
  QRNEdge* single = f.edge(f.node(4), f.node(5));
  f.loop({{single, true}}, f.patch(3));
  single->suppressed = true;
  const auto startsWith = [](const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
  };
  EXPECT_TRUE(startsWith(html(single), "<h2>Edge</h2>Suppressed edge.<br />Group: 3<br /><h3>SEGMENT")) << html(single);
  EXPECT_TRUE(startsWith(html(free), "<h2>Edge</h2>Free edge.<br />Group: 7<br /><h3>SEGMENT")) << html(free);

  QRNMeshVert* a = free->mesh->insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* b = free->mesh->insVert(QRNReal3D(1, 0, 0), false);
  free->mesh->insWire(a, b);
  struct Row
  {
    QRNMesh1DSettings settings;
    std::string text;
  };
  const Row rows[] = {
      {QRNMesh1DSettings().wireLength(0.25), "<b>Algorithm: </b>Paver<br /><b>Length: </b>0.25<br />"},
      {QRNMesh1DSettings().wireNumber(4), "<b>Algorithm: </b>Paver (fixed number of wires)<br />"},
      {QRNMesh1DSettings().minimal(0.5, 0.01),
       "<b>Algorithm: </b>Adaptive<br /><b>Max. distance: </b>0.01<br /><b>Max. length: </b>0.5<br />"},
      {QRNMesh1DSettings().isoparam(6), "<b>Algorithm: </b>Isoparametric sampling<br /><b>N. of wires: </b>6<br />"},
      {QRNMesh1DSettings(), ""},
  };
  for (const Row& row : rows) {
    free->mesh->settings = row.settings;
    const std::string text = html(free);
    const std::string tail = "<h3>Edge Mesh</h3><b>N. of wires: </b>1<br />" + row.text;
    // Guards the subtraction below, which would wrap round for a text shorter than the tail.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  }
}

TEST(EdgeTest, LinkChainSplice)
{
  TopologyFixture f;
  // A -> B -> C; destroying B closes the chain, destroying C then ends it at A.
  QRNEdge* chain[3];
  for (QRNEdge*& e : chain)
    e = new QRNEdge(&f.skin);
  for (int k = 0; k < 2; ++k) {
    chain[k]->attributeSet().setPointer("CHILD_EDGE", chain[k + 1]);
    chain[k + 1]->attributeSet().setPointer("PARENT_EDGE", chain[k]);
  }
  // With B gone, A's child key and C's parent key must name each other; left as they were, both
  // would point at a deleted edge.
  delete chain[1];
  EXPECT_EQ(linkedAt(chain[0], "CHILD_EDGE"), chain[2]);
  EXPECT_EQ(linkedAt(chain[2], "PARENT_EDGE"), chain[0]);
  delete chain[2];
  // The key itself has to go, not just its pointer. linkedAt() returns null in both cases and
  // could not tell.
  EXPECT_FALSE(chain[0]->getAttributes().hasAttribute("CHILD_EDGE"));
  delete chain[0];

  // The first of a chain: its child loses the parent key.
  QRNEdge* first = new QRNEdge(&f.skin);
  QRNEdge* second = new QRNEdge(&f.skin);
  first->attributeSet().setPointer("CHILD_EDGE", second);
  second->attributeSet().setPointer("PARENT_EDGE", first);
  delete first;
  EXPECT_FALSE(second->getAttributes().hasAttribute("PARENT_EDGE"));
  delete second;
}

TEST(EdgeTest, LinkNumbersAroundFiles)
{
  TopologyFixture f;
  QRNEdge* edges[3];
  for (int k = 0; k < 3; ++k) {
    edges[k] = f.edge(f.node(k), f.node(k + 10));
    edges[k]->id = k + 1;
  }
  edges[1]->attributeSet().setPointer("PARENT_EDGE", edges[0]);
  edges[1]->attributeSet().setAttribute("CHILD_EDGE", 0);  // a chain end
  edges[1]->preSaveAttributes();
  int number = -1;
  ASSERT_TRUE(edges[1]->getAttributes().getAttribute("PARENT_EDGE_ID", number));
  EXPECT_EQ(number, 1);
  ASSERT_TRUE(edges[1]->getAttributes().getAttribute("CHILD_EDGE_ID", number));
  EXPECT_EQ(number, 0);
  edges[1]->postSaveAttributes();
  EXPECT_FALSE(edges[1]->getAttributes().hasAttribute("PARENT_EDGE_ID"));
  EXPECT_FALSE(edges[1]->getAttributes().hasAttribute("CHILD_EDGE_ID"));

  // Read back from text; numbers outside 1..3 (a damaged file) link to nothing.
  struct Row
  {
    const char* text;
    QRNEdge* linked;
  };
  // Number n means table[n - 1], so 3 gives edges[2]. With three edges 0, 4 and -2 are out of
  // range; 2147483648 is one more than a 32-bit int can hold, and x is no number.
  const Row rows[] = {{"3", edges[2]}, {"1", edges[0]}, {"0", nullptr}, {"4", nullptr},
                      {"-2", nullptr}, {"2147483648", nullptr}, {"x", nullptr}};
  QRNEdge* const table[3] = {edges[0], edges[1], edges[2]};
  for (const Row& row : rows) {
    QRNEdge reader(&f.skin);
    reader.getAttributes().setAttribute("CHILD_EDGE_ID", row.text);
    reader.postReadAttributes(table, 3);
    EXPECT_FALSE(reader.getAttributes().hasAttribute("CHILD_EDGE_ID")) << row.text;
    // A non-null start value shows that getPointer() really wrote the null of an unlinked row.
    QRNObject* o = reinterpret_cast<QRNObject*>(1);
    ASSERT_TRUE(reader.attributeSet().getPointer("CHILD_EDGE", o)) << row.text;
    EXPECT_EQ(o, row.linked) << row.text;
    // reader is destroyed at the end of the pass, and an edge's destructor reaches for the edges
    // it is linked to. Without the key it leaves the shared edges alone.
    reader.attributeSet().remove("CHILD_EDGE");
  }
}

TEST(EdgeTest, CopySharesAndReleasesNothing)
{
  TopologyFixture f;
  QRNEdge* e = f.edge(f.node(0), f.node(1));
  QRNMesh1D* mesh = e->mesh;
  QRNLine* curve = e->curve;
  // A link to itself would show at once if the destructor of a copy followed the attribute and
  // altered the original.
  e->attributeSet().setPointer("PARENT_EDGE", e);
  {
    QRNEdge copy(*e);
    EXPECT_EQ(copy.curve, curve);
    EXPECT_EQ(copy.mesh, mesh);
    QRNEdge assigned(&f.skin);
    assigned = *e;
    EXPECT_EQ(assigned.curve, curve);
  }
  EXPECT_EQ(e->mesh, mesh);
  // The mesh still lists e alone: neither copy left an entry behind, and neither took e out when
  // it was destroyed.
  EXPECT_EQ(mesh->edges, std::vector<QRNEdge*>{e});
  EXPECT_EQ(e->curve->evaluateAt(1.0), QRNReal3D(1, 0, 0));
  EXPECT_EQ(linkedAt(e, "PARENT_EDGE"), e);
  // Removed before the fixture deletes e, so that its destructor finds no link back to itself.
  e->attributeSet().remove("PARENT_EDGE");
}

TEST(EdgeTest, HarnessPartEdgeDeletesItsTube)
{
  TopologyFixture f;
  QRNEdge* kept = f.edge(f.node(0), f.node(1));
  QRNEdge* part = new QRNEdge(&f.skin, kept->firstNode, kept->lastNode);
  auto* harness = new QRNHarness("Loom");
  f.skin.getHarnessList().push_back(harness);
  // T1 runs along kept alone, T2 along kept and then part. Deleting part ends T2 as a whole, so T1
  // is the one left.
  harness->tubes.emplace_back("T1", harness, std::list<QRNTubePart>{{kept, true}});
  harness->tubes.emplace_back("T2", harness, std::list<QRNTubePart>{{kept, true}, {part, false}});
  for (QRNEdge* e : {kept, part}) {
    e->getAttributes().setAttribute("HARNESS", "1");
    e->getAttributes().setAttribute("HARNESS_NAME", "Loom");
  }
  delete part;
  ASSERT_EQ(harness->tubes.size(), 1u);
  EXPECT_EQ(harness->tubes.front().name, "T1");
  EXPECT_FALSE(kept->getAttributes().hasAttribute("HARNESS"));  // it was a part of T2 too
  EXPECT_EQ(f.skin.getChecksToRun(), (std::set<int>{10, 16}));
}

TEST(EdgeTest, EdgesConnectedThroughSuppressedNodes)
{
  TopologyFixture f;
  // a -e1- s -e2- t -e3- b, with s and t suppressed; e4 hangs at b (not suppressed).
  QRNNode* a = f.node(0);
  QRNNode* s = f.node(1);
  QRNNode* t = f.node(2);
  QRNNode* b = f.node(3);
  QRNEdge* e1 = f.edge(a, s);
  QRNEdge* e2 = f.edge(s, t);
  QRNEdge* e3 = f.edge(t, b);
  f.edge(b, f.node(4));
  s->suppressed = t->suppressed = true;
  std::vector<QRNEdge*> chain;
  e2->addToEdgesConnectedThroughSuppressedNodes(chain);
  // Starts with the edge itself, then goes through s and then t. It stops at a and b, which are
  // not suppressed, so e4 is not reached.
  EXPECT_EQ(chain, (std::vector<QRNEdge*>{e2, e1, e3}));
  chain.clear();
  e2->addToEdgesConnectedThroughSuppressedNodes(chain);  // marks not cleared: nothing more
  EXPECT_TRUE(chain.empty());
}

TEST(EdgeTest, BucketCellsAndNeighbours)
{
  TopologyFixture f;
  f.skin.initUSSStepAndUSSN(0, 2);
  QRNEdge* e = f.edge(f.node(0.5, 0.5, 0.5), f.node(4.5, 0.5, 0.5));
  QRNEdge* folded = f.edge(f.node(40.6, 0.6, 0.6), f.node(40.7, 0.6, 0.6));  // bucket 0 again
  QRNEdge* far = f.edge(f.node(0.5, 10.5, 0.5), f.node(0.5, 11.5, 0.5));
  QRNEdge* distant = f.edge(f.node(0.5, 5.5, 0.5), f.node(1.5, 5.5, 0.5));
  for (QRNEdge* x : {e, folded, far, distant})
    x->insertIntoCelles(false);
  // Samples 2 buckets apart, midpoints in buckets 1 and 3: x from 0 to 4, y and z around 0.
  ASSERT_EQ(e->celles.size() % 3, 0u);
  // celles is a flat run of triples, one index for each axis. A cell entered twice would make the
  // set smaller than a third of the vector.
  std::set<std::array<int, 3>> cells;
  for (std::size_t n = 0; n < e->celles.size(); n += 3)
    cells.insert({e->celles[n], e->celles[n + 1], e->celles[n + 2]});
  EXPECT_EQ(cells.size(), e->celles.size() / 3);  // no duplicates
  // Five x values, 0 to 4, times three y and three z values: 45 cells.
  EXPECT_EQ(cells.size(), 5u * 9u);
  for (const QRNUSSCell& c : f.skin.getBucketGrid().cells)
    ASSERT_TRUE(c.free);

  std::vector<QRNEdge*> found;
  EXPECT_TRUE(e->getEdgesOfCell(found, false, 0.0));
  // folded lies some 36 units away from e yet shares its bucket, so the lookup goes by bucket and
  // not by true distance. e itself is left out.
  EXPECT_EQ(found, std::vector<QRNEdge*>{folded});
  EXPECT_TRUE(e->getEdgesOfCell(found, false, 3.5));
  std::vector<QRNEdge*> expected{folded, distant};
  // A margin of 3.5 brings in distant, in y bucket 5, but not far, in bucket 10. The result comes
  // sorted by address, so the expected list is sorted the same way.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
  for (const QRNUSSCell& c : f.skin.getBucketGrid().cells)
    ASSERT_TRUE(c.free);
}

TEST(EdgeTest, DistanceAndSurfaceNormal)
{
  TopologyFixture f;
  QRNEdge* e = f.edge(f.node(0), f.node(2));
  QRNReal3D closest;
  // The segment passes x = 0.5 at y = 1, so the nearest point on the edge is (0.5, 0, 0), one unit
  // away.
  EXPECT_NEAR(e->distanceFromSegment(QRNReal3D(0.5, 1, -1), QRNReal3D(0.5, 1, 1), &closest, 0.001), 1.0, 1e-12);
  EXPECT_NEAR((closest - QRNReal3D(0.5, 0, 0)).norm(), 0.0, 1e-9);

  QRNReal3D normal;
  EXPECT_FALSE(e->getSurfaceNormalAt(0.5, normal));  // free
  QRNPatch* up = f.patch();
  up->surface = new TestPlane(&f.skin, QRNGeometricalObject::POLYGON);
  f.loop({{e, true}}, up);
  EXPECT_TRUE(e->getSurfaceNormalAt(0.5, normal));
  EXPECT_EQ(normal, QRNReal3D(0, 0, 1));
  // Two sides, one surface turned: the mean follows the logical orientations.
  QRNPatch* down = f.patch();
  down->surface = new TestPlane(&f.skin, QRNGeometricalObject::POLYGON);
  down->surface->reverseLogicalOrientation();
  f.loop({{e, false}}, down);
  EXPECT_TRUE(e->getSurfaceNormalAt(0.5, normal));
  // (0, 0, 1) and the turned (0, 0, -1) cancel to a zero vector while the call still returns true,
  // so the result alone does not promise a usable direction.
  EXPECT_EQ(normal, QRNReal3D(0, 0, 0));
  // Turned back, both sides give (0, 0, 1) although the second loop still uses the edge with
  // false: the direction of use plays no part.
  down->surface->reverseLogicalOrientation();
  EXPECT_TRUE(e->getSurfaceNormalAt(0.5, normal));
  EXPECT_EQ(normal, QRNReal3D(0, 0, 1));
}

}  // namespace
