/*
 * Checks how a patch looks after its loops, trimming loops, nodes, group, mesh and links, and how
 * the skin undoes suppression and clears meshes. insGeometricLoop builds the trimming loop from
 * the tracts, and its winding is then judged by Shapely, independently of the code under test.
 * Ownership shows in what survives a deletion: a shared mesh lives until its last patch goes, and
 * a copied patch releases nothing. Links between patches are followed as attribute pointers,
 * through the file numbers that replace them on saving and through the deletion of a patch in the
 * middle.
 */
#include "TopologyFixture.h"

#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

QRNPatch* linkedPatchAt(QRNPatch* p, const char* key)
{
  QRNObject* o = nullptr;
  // Null can mean three things here: no such attribute, a link that is null, or a link to
  // something other than a patch. Tests that must tell them apart ask the attribute set directly.
  if (!p->attributeSet().getPointer(key, o))
    return nullptr;
  return dynamic_cast<QRNPatch*>(o);
}

// A unit square a b c d on the plane z = 0 and a small square e f g h inside it.
struct SquareFixture : TopologyFixture
{
  QRNPatch* p = patch(4);
  // The outer square has side 4 and the inner one side 1, from (1, 1) to (2, 2). Both node arrays
  // run counter-clockwise.
  QRNNode* corners[4] = {node(0, 0), node(4, 0), node(4, 4), node(0, 4)};
  QRNNode* inner[4] = {node(1, 1), node(2, 1), node(2, 2), node(1, 2)};
  QRNEdge* sides[4];
  QRNEdge* innerSides[4];

  SquareFixture()
  {
    p->surface = new TestPlane(&skin, QRNGeometricalObject::POLYGON);
    for (int k = 0; k < 4; ++k) {
      sides[k] = edge(corners[k], corners[(k + 1) % 4]);
      innerSides[k] = edge(inner[k], inner[(k + 1) % 4]);
    }
  }
  // The square clockwise: along d c b a.
  QRNLoop* clockwiseOuter()
  {
    // Turning a ring round takes both the reversed order and the reversed sense. Side 3 backwards
    // runs from a to d, where side 2 backwards begins, and so on back to a.
    return loop({{sides[3], false}, {sides[2], false}, {sides[1], false}, {sides[0], false}}, p, true);
  }
  QRNLoop* clockwiseHole()
  {
    return loop({{innerSides[3], false}, {innerSides[2], false}, {innerSides[1], false}, {innerSides[0], false}}, p,
                false);
  }
};

// Each loop becomes one line of input and gets one line of answer, in the same order.
std::string orientationByShapely(const std::vector<const QRNBoundaryLoop*>& loops)
{
  std::ostringstream in;
  in.precision(17);
  for (const QRNBoundaryLoop* l : loops) {
    for (const QRNReal2D& q : l->points)
      in << q.x << ' ' << q.y << ' ';
    in << '\n';
  }
  return TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/ring_orientation.py"}, in.str())
      .out;
}

TEST(PatchTest, TravellingOrderOfOuterLoopsAndHoles)
{
  SquareFixture f;
  QRNLoop* outer = f.clockwiseOuter();
  QRNLoop* hole = f.clockwiseHole();
  ASSERT_TRUE(f.p->insGeometricLoop(outer));
  ASSERT_TRUE(f.p->insGeometricLoop(hole));
  EXPECT_EQ(orientationByShapely({outer->boundaryLoop, hole->boundaryLoop}), "cw\ncw\n");

  // An outer loop has to run counter-clockwise and a hole clockwise, so of two clockwise loops
  // only the outer one turns. Its head is still side 3, now used forwards.
  ASSERT_TRUE(f.p->adjustLoopTravellingOrder(outer));
  ASSERT_TRUE(f.p->adjustLoopTravellingOrder(hole));
  EXPECT_EQ(orientationByShapely({outer->boundaryLoop, hole->boundaryLoop}), "ccw\ncw\n");
  // The outer ring was reversed with its trimming loop, the hole left alone.
  EXPECT_EQ(TopologyFixture::ring(outer).front(), std::make_pair(f.sides[3], true));
  EXPECT_EQ(TopologyFixture::ring(hole).front(), std::make_pair(f.innerSides[3], false));
  EXPECT_EQ(f.p->surface->boundaryLoops.size(), 2u);

  // Rebuilding replaces the trimming loop; removing it leaves none.
  ASSERT_TRUE(f.p->insGeometricLoop(outer));
  // The count stays at 2 because the new trimming loop takes the place of the old one instead of
  // joining it.
  EXPECT_EQ(f.p->surface->boundaryLoops.size(), 2u);
  f.p->elimGeometricLoop(hole);
  EXPECT_EQ(hole->boundaryLoop, nullptr);
  EXPECT_EQ(f.p->surface->boundaryLoops.size(), 1u);
  EXPECT_FALSE(f.p->insGeometricLoop(nullptr));
  // This edge has no curve, so there is nothing to build a trimming loop from and the direction
  // cannot be judged.
  QRNEdge* bare = f.skin.insEdge(f.corners[0], f.corners[2]);
  QRNLoop* noCurve = f.loop({{bare, true}, {bare, false}}, f.p);
  EXPECT_FALSE(f.p->adjustLoopTravellingOrder(noCurve));
}

TEST(PatchTest, LoopContainment)
{
  SquareFixture f;
  QRNLoop* outer = f.clockwiseOuter();
  QRNLoop* hole = f.clockwiseHole();
  EXPECT_TRUE(f.p->checkLoopContainment(outer, hole));  // builds the trimming loop
  EXPECT_NE(outer->boundaryLoop, nullptr);
  EXPECT_FALSE(f.p->checkLoopContainment(hole, outer));
  // The same four edges in the other direction. With no edge of its own, the second loop offers
  // nothing that could lie inside.
  QRNLoop* same = f.loop({{f.sides[0], true}, {f.sides[1], true}, {f.sides[2], true}, {f.sides[3], true}}, f.p);
  EXPECT_FALSE(f.p->checkLoopContainment(outer, same));  // all edges shared
  // An edge lying on the outer loop is passed over for the next one.
  QRNEdge* onSide = f.edge(f.node(1, 0), f.node(3, 0));
  // This edge starts on the outer side at (3, 0) but rises to (3, 2) within the square, so it can
  // decide where the first one cannot.
  QRNEdge* up = f.edge(f.node(3, 0), f.node(3, 2));
  QRNLoop* touching = f.loop({{onSide, true}, {up, true}}, f.p);
  EXPECT_TRUE(f.p->checkLoopContainment(outer, touching));
}

TEST(PatchTest, LoopsNodesAndGroups)
{
  SquareFixture f;
  QRNLoop* outer = f.clockwiseOuter();
  // The loop is already attached to the patch; inserting it again must not list it twice. The same
  // holds for the node below.
  f.p->insLoop(outer);
  EXPECT_EQ(f.p->loops.size(), 1u);
  f.p->insIncNode(f.inner[0]);
  f.p->insIncNode(f.inner[0]);
  EXPECT_EQ(f.p->incNodes.size(), 1u);
  f.p->elimIncNode(f.inner[0]);
  EXPECT_TRUE(f.p->incNodes.isEmpty());

  f.p->fss = new QRNFSS(&f.skin);
  // The patch was created in group 4, so this changes nothing and the attributes stay. Moving to
  // group 5 discards them.
  f.p->setGroup(4);
  EXPECT_NE(f.p->fss, nullptr);
  f.p->setGroup(5);
  EXPECT_EQ(f.p->fss, nullptr);
  // The number is accepted even though the skin has no group 5 yet. The pointer is looked up on
  // request, so it appears as soon as the group is inserted.
  EXPECT_EQ(f.p->getGroupId(), 5);
  EXPECT_EQ(f.p->getGroupPointer(), nullptr);
  f.skin.insGroup(5);
  EXPECT_EQ(f.p->getGroupPointer(), f.skin.getGroupById(5));

  // Removing a loop unsuppresses its suppressed edges first.
  f.sides[1]->suppressed = true;
  f.p->elimLoop(outer);
  EXPECT_FALSE(f.sides[1]->suppressed);
  EXPECT_TRUE(f.p->loops.isEmpty());
  EXPECT_EQ(f.p->GetPatchUse(true)->GetPatch(), f.p);
  EXPECT_FALSE(f.p->GetPatchUse(false)->GetOrientation());
}

// Counts destroyed meshes; the other events are received and ignored.
struct Destroyed : QRN::CompGeom::IndexedMesh::QRNMeshEventHandler
{
  int count = 0;
  void elementInserted(QRN::CompGeom::Mesher::MeshElemBase*) override {}
  void vertexInserted(QRNMeshVert*) override {}
  void elementRemoved(int) override {}
  void elementsCleared() override {}
  void vertexRemoved(int) override {}
  void meshCleared() override {}
  void meshDestroyed(QRNMesh*) override { ++count; }
};

TEST(PatchTest, SharedMeshGoesWithTheLastPatch)
{
  QRNSkin skin;
  auto* first = new QRNPatch(&skin);
  auto* second = new QRNPatch(&skin);
  QRNMesh2D* shared = first->mesh;
  // The second patch's own mesh is released before its pointer is overwritten, as nothing else
  // would refer to it afterwards.
  delete second->mesh;
  second->mesh = shared;
  // Sharing needs both the pointer and this entry. The mesh's list of patches tells a dying patch
  // whether another one still uses the mesh.
  shared->patches.push_back(second);
  Destroyed told;
  shared->addEventHandler(&told);
  delete first;
  EXPECT_EQ(told.count, 0);
  EXPECT_EQ(shared->patches, std::vector<QRNPatch*>{second});
  delete second;
  EXPECT_EQ(told.count, 1);
}

TEST(PatchTest, CopySharesAndReleasesNothing)
{
  SquareFixture f;
  QRNLoop* outer = f.clockwiseOuter();
  f.p->fss = new QRNFSS(&f.skin);
  {
    // The copy holds the same pointers as the original, and its patch use still names the
    // original. It is not entered in the mesh's list of patches, so leaving this block must
    // release neither mesh, surface nor loops.
    QRNPatch copy(*f.p);
    EXPECT_EQ(copy.surface, f.p->surface);
    EXPECT_EQ(copy.mesh, f.p->mesh);
    EXPECT_EQ(copy.fss, f.p->fss);
    EXPECT_EQ(listItems(copy.loops), std::vector<QRNLoop*>{outer});
    EXPECT_EQ(copy.GetPatchUse(true)->GetPatch(), f.p);
    QRNPatch assigned(&f.skin);
    assigned = *f.p;
    EXPECT_EQ(assigned.surface, f.p->surface);
  }
  EXPECT_EQ(f.p->mesh->patches, std::vector<QRNPatch*>{f.p});
  EXPECT_TRUE(f.p->insGeometricLoop(outer));  // surface and loops still alive
}

TEST(PatchTest, LinkChainSpliceAndNumbers)
{
  QRNSkin skin;
  QRNPatch* chain[3];
  for (QRNPatch*& p : chain)
    p = new QRNPatch(&skin);
  for (int k = 0; k < 2; ++k) {
    chain[k]->attributeSet().setPointer("CHILD_PATCH", chain[k + 1]);
    chain[k + 1]->attributeSet().setPointer("PARENT_PATCH", chain[k]);
  }
  chain[0]->attributeSet().setAttribute("PARENT_PATCH", 0);  // a chain start
  // File numbers start at 1, which leaves 0 free to mean that there is no linked patch.
  for (int k = 0; k < 3; ++k)
    chain[k]->fileIndex = k + 1;
  // Pointers cannot be written to a file, so for the time of saving each link gets a companion
  // attribute with the number of its target: 0 for the missing parent and 2 for chain[1].
  // Afterwards these are taken away again.
  chain[0]->preSaveAttributes();
  int number = -1;
  ASSERT_TRUE(chain[0]->getAttributes().getAttribute("PARENT_PATCH_ID", number));
  EXPECT_EQ(number, 0);
  ASSERT_TRUE(chain[0]->getAttributes().getAttribute("CHILD_PATCH_ID", number));
  EXPECT_EQ(number, 2);
  chain[0]->postSaveAttributes();
  EXPECT_FALSE(chain[0]->getAttributes().hasAttribute("CHILD_PATCH_ID"));

  QRNPatch* const table[3] = {chain[0], chain[1], chain[2]};
  struct Row
  {
    const char* text;
    QRNPatch* linked;
  };
  // Number n refers to table[n - 1], so "3" gives chain[2]. Zero, a negative number and one beyond
  // the three entries all give a link that exists but is null, and the number attribute is used up
  // in every case.
  for (const Row& row : {Row{"0", nullptr}, Row{"3", chain[2]}, Row{"9", nullptr}, Row{"-1", nullptr}}) {
    QRNPatch reader(&skin);
    reader.getAttributes().setAttribute("PARENT_PATCH_ID", row.text);
    reader.postReadAttributes(table, 3);
    EXPECT_FALSE(reader.getAttributes().hasAttribute("PARENT_PATCH_ID"));
    QRNObject* o = reinterpret_cast<QRNObject*>(1);
    ASSERT_TRUE(reader.attributeSet().getPointer("PARENT_PATCH", o)) << row.text;
    EXPECT_EQ(o, row.linked) << row.text;
    // A patch that is deleted also changes the patches it is linked to, as the deletions below
    // show. Without its link the reader goes away without touching chain[2].
    reader.attributeSet().remove("PARENT_PATCH");
  }

  // Deleting the middle patch joins its two neighbours in both directions. Deleting the last one
  // leaves no successor, so the attribute itself disappears and is not kept as null.
  delete chain[1];
  EXPECT_EQ(linkedPatchAt(chain[0], "CHILD_PATCH"), chain[2]);
  EXPECT_EQ(linkedPatchAt(chain[2], "PARENT_PATCH"), chain[0]);
  delete chain[2];
  EXPECT_FALSE(chain[0]->getAttributes().hasAttribute("CHILD_PATCH"));
  delete chain[0];
}

TEST(SkinEditingTest, UnsuppressingEdgesAndNodes)
{
  TopologyFixture f;
  QRNNode* a = f.node(0);
  QRNNode* b = f.node(1);
  QRNEdge* e = f.edge(a, b);
  QRNPatch* left = f.patch();
  QRNPatch* right = f.patch();
  f.loop({{e, true}}, left);
  f.loop({{e, false}}, right);
  // Suppressed: the two patches are meshed as one.
  QRNMesh2D* shared = left->mesh;
  delete right->mesh;
  right->mesh = shared;
  shared->patches.push_back(right);
  shared->insVert(QRNReal3D(0.5, 0.5, 0), false);
  e->suppressed = true;
  a->suppressed = true;
  // An edge that is not suppressed is refused, and nothing is undone.
  EXPECT_FALSE(f.skin.unsuppressEdge(f.edge(b, f.node(2))));
  EXPECT_TRUE(f.skin.unsuppressEdge(e));
  EXPECT_FALSE(e->suppressed);
  EXPECT_EQ(e->group, -1);
  // Without two other ordinary edges the end node cannot be unsuppressed.
  EXPECT_TRUE(a->suppressed);
  // The common mesh covered both faces across the edge and is of no use once they are apart, so it
  // is emptied, and each patch ends with a mesh that lists it alone.
  EXPECT_EQ(shared->getNumVertices(), 0);
  EXPECT_NE(left->mesh, right->mesh);
  EXPECT_EQ(left->mesh->patches, std::vector<QRNPatch*>{left});
  EXPECT_EQ(right->mesh->patches, std::vector<QRNPatch*>{right});

  // A node between exactly two other ordinary edges.
  QRNNode* s = f.node(5);
  QRNEdge* in = f.edge(f.node(4), s);
  QRNEdge* out = f.edge(s, f.node(6));
  QRNMeshVert* v = in->mesh->insVert(QRNReal3D(4.5, 0, 0), false);
  // The vertex is held by the edge's mesh and by the edge's own list; both must be emptied when
  // the node comes back.
  in->meshVertices.pushBack(v);
  s->suppressed = true;
  // The second argument names an edge that does not count. Leaving out in, only out remains at the
  // node; with null both count and the node can return.
  EXPECT_FALSE(f.skin.unsuppressNode(s, in));  // one other edge only
  EXPECT_TRUE(s->suppressed);
  EXPECT_TRUE(f.skin.unsuppressNode(s, nullptr));
  EXPECT_FALSE(s->suppressed);
  EXPECT_EQ(in->mesh->getNumVertices(), 0);
  EXPECT_TRUE(in->meshVertices.isEmpty());
  EXPECT_FALSE(f.skin.unsuppressNode(s, nullptr));  // not suppressed
  (void)out;
}

TEST(SkinEditingTest, ClearingAPatchMeshWithItsEdges)
{
  TopologyFixture f;
  QRNEdge* e = f.edge(f.node(0), f.node(1));
  QRNEdge* other = f.edge(f.node(2), f.node(3));
  QRNPatch* p = f.patch();
  // The loop passes along e twice, so clearing must cope with meeting the same edge again.
  f.loop({{e, true}, {e, false}}, p);
  for (QRNEdge* x : {e, other})
    x->meshVertices.pushBack(x->mesh->insVert(QRNReal3D(0, 0, 0), false));
  p->mesh->insVert(QRNReal3D(0, 0, 0), false);
  // With false only the patch's own mesh goes. With true the edges of its loops follow, but not
  // edges elsewhere in the skin.
  f.skin.clearMesh(p, false);
  EXPECT_EQ(p->mesh->getNumVertices(), 0);
  EXPECT_EQ(e->mesh->getNumVertices(), 1);
  f.skin.clearMesh(p, true);
  EXPECT_EQ(e->mesh->getNumVertices(), 0);
  EXPECT_TRUE(e->meshVertices.isEmpty());
  EXPECT_EQ(other->mesh->getNumVertices(), 1);
}

}  // namespace
