// The skin's shell tree and bodies over polyhedral boxes.

#include "MessageRecorder.h"
#include "ShellFixture.h"

#include <SkinForge/QRNBody.h>
#include <SkinForge/QRNShellTreeNode.h>
#include <SkinForge/QRNSkinSolid.h>
#include <SurfKit/QRNComplexSolid.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ShellTree : ShellFixture, ::testing::Test
{
  void build(const std::vector<QRNPatch*>& patches)
  {
    for (QRNPatch* p : patches) {
      skin.createShell(p->GetPatchUse(true));
      skin.createShell(p->GetPatchUse(false));
    }
  }
  // A box's shells placed in the tree.
  std::vector<QRNPatch*> placedBox(QRNReal3D lo, QRNReal3D hi)
  {
    std::vector<QRNPatch*> faces = box(lo, hi);
    build(faces);
    // The shells must exist before the merge, and the set of new shells is emptied only after it,
    // so that shells already placed are not still listed as new when the next box is merged.
    skin.mergeIntoShellTree();
    forgetNewShells();
    return faces;
  }
  // What a topology change does once its shells are placed.
  void forgetNewShells()
  {
    // The accessor gives a read-only view, so the cast is needed to change the skin's own set.
    // Binding by reference matters too: clearing a copy would leave the skin as it was.
    auto& waiting = const_cast<std::set<QRNShell*>&>(skin.getNewShells());
    waiting.clear();
  }
  // The faces of gmsh's triangulation of a sphere, one polygon patch each.
  std::vector<QRNPatch*> gmshSphere(const QRNReal3D& c, double r)
  {
    TestSupport::TempFolder folder("shelltree");
    const std::string geo = folder.file("sphere.geo"), msh = folder.file("sphere.msh");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before gmsh opens it. The element size is proportional to the radius, so large and
    // small spheres get meshes of similar fineness.
    std::ofstream(geo) << "SetFactory(\"OpenCASCADE\");\nSphere(1) = {" << c.x << "," << c.y << "," << c.z << ","
                       << r << "};\nMesh.CharacteristicLengthMax = " << r * 0.6 << ";\n";
    // The parser below relies on the msh22 text format: a count line, then one line for each node
    // or element.
    const TestSupport::ToolResult run =
        TestSupport::RunTool({GPR_GMSH, "-2", geo, "-format", "msh22", "-o", msh});
    // A fatal assertion cannot be used in a function that returns a value. After a failed run the
    // parsing goes on with whatever file there is, and the face count at the end fails as well.
    EXPECT_EQ(run.status, 0) << run.out;
    std::ifstream in(msh);
    // Leads from gmsh's node numbers to the fixture's vertex indices, which need not agree. It is
    // complete before it is used because the nodes come before the elements in the file.
    std::map<int, int> vertexOf;
    std::vector<QRNPatch*> faces;
    for (std::string line; std::getline(in, line);) {
      if (line == "$Nodes") {
        int n = 0;
        in >> n;
        for (int i = 0; i < n; ++i) {
          int id;
          double x, y, z;
          in >> id >> x >> y >> z;
          vertexOf[id] = vertex(x, y, z);
        }
      } else if (line == "$Elements") {
        int n = 0;
        in >> n;
        // Reads the rest of the count line, left behind by the extraction above; otherwise the
        // loop would take that remainder for the first element.
        std::getline(in, line);
        // The count is tested before the read, so the line that ends the section is not consumed
        // as an element. Lines of other element types count too, since i goes up before they are
        // skipped.
        for (int i = 0; i < n && std::getline(in, line);) {
          ++i;
          std::istringstream fields(line);
          int id, type, tags;
          fields >> id >> type >> tags;
          // The tags are read only to get past them, and id serves as the dump. For "5 2 2 1 1 3 4
          // 9" the type is 2, two tags are skipped and the triangle is 3, 4, 9.
          for (int t = 0; t < tags; ++t)
            fields >> id;
          // Type 2 is the three-node triangle; gmsh also writes points and line segments of the
          // geometry, which bound no face.
          if (type != 2)
            continue;
          int a, b, c3;
          fields >> a >> b >> c3;
          faces.push_back(face({vertexOf[a], vertexOf[b], vertexOf[c3]}));
        }
      }
    }
    EXPECT_GT(faces.size(), 20u);
    return faces;
  }
  const QRNShellTreeNode& root() const { return skin.getShellTree(); }
  static QRNShellTreeNode* only(const QRNShellTreeNode& node)
  {
    // A wrong number of children is reported without stopping the test. With several children the
    // first in the set comes back, with none a null pointer.
    EXPECT_EQ(node.GetChildren().size(), 1u);
    return node.GetChildren().empty() ? nullptr : *node.GetChildren().begin();
  }
};

TEST_F(ShellTree, EmptyTreeContainsEverythingAtTheRoot)
{
  build(box(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1)));
  // The shells have been created but not merged, so the tree still consists of the root alone and
  // no shell can be placed any deeper.
  for (QRNShell* s : skin.getShells())
    EXPECT_EQ(skin.findContainingShell(s), &root());
  skin.rebuildBodys();
  EXPECT_EQ(skin.getNBodies(), 1);
}

TEST_F(ShellTree, OneBoxGivesAnExternalNodeOverItsInternalNode)
{
  placedBox(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1));
  QRNShellTreeNode* outside = only(root());
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(outside->GetShell()->GetOrientation(), QRNShell::EXTERNAL);
  EXPECT_EQ(outside->GetParent(), &root());
  QRNShellTreeNode* inside = only(*outside);
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside->GetShell()->GetOrientation(), QRNShell::INTERNAL);
  EXPECT_TRUE(inside->GetChildren().empty());
  skin.rebuildBodys();
  // The root gives the unbounded body and each internal shell gives one more; external shells give
  // none of their own. One box therefore makes 1 + 1 = 2.
  EXPECT_EQ(skin.getNBodies(), 2);
  // Rebuilt whole, never added to.
  skin.rebuildBodys();
  EXPECT_EQ(skin.getNBodies(), 2);
}

TEST_F(ShellTree, NestedBoxDescendsIntoTheOuterVolume)
{
  placedBox(QRNReal3D(0, 0, 0), QRNReal3D(3, 3, 3));
  placedBox(QRNReal3D(1, 1, 1), QRNReal3D(2, 2, 2));
  // From the root down, the levels alternate between external and internal shells: the outer box's
  // outside, its volume, the inner box's outside, then the inner volume. Two calls of only reach
  // the outer volume.
  QRNShellTreeNode* outerVolume = only(*only(root()));
  ASSERT_NE(outerVolume, nullptr);
  QRNShellTreeNode* innerSkin = only(*outerVolume);
  ASSERT_NE(innerSkin, nullptr);
  EXPECT_EQ(innerSkin->GetShell()->GetOrientation(), QRNShell::EXTERNAL);
  EXPECT_EQ(only(*innerSkin)->GetShell()->GetOrientation(), QRNShell::INTERNAL);
  skin.rebuildBodys();
  EXPECT_EQ(skin.getNBodies(), 3);
}

TEST_F(ShellTree, BoxesSideBySideHangFromTheRoot)
{
  placedBox(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1));
  placedBox(QRNReal3D(2, 0, 0), QRNReal3D(3, 1, 1));
  // Neither box contains the other, so both external shells are children of the root. The body
  // count equals that of the nested boxes, and only the shape of the tree tells the two cases
  // apart.
  EXPECT_EQ(root().GetChildren().size(), 2u);
  skin.rebuildBodys();
  EXPECT_EQ(skin.getNBodies(), 3);
}

TEST_F(ShellTree, RepairPutsNewShellsWhereTheInvalidOnesWere)
{
  std::vector<QRNPatch*> faces = placedBox(QRNReal3D(0, 0, 0), QRNReal3D(3, 3, 3));
  placedBox(QRNReal3D(1, 1, 1), QRNReal3D(2, 2, 2));
  // An edit of the outer box: its shells are replaced by new ones.
  const QRNShell* oldOutside = faces[0]->GetPatchUse(true)->GetShell();
  // Both pointers are taken before the invalidation, because afterwards the patch's sides no
  // longer lead to their old shells.
  const QRNShell* oldInside = faces[0]->GetPatchUse(false)->GetShell();
  ASSERT_TRUE(oldOutside && oldInside);
  faces[0]->GetPatchUse(true)->GetShell()->Invalidate();
  const_cast<QRNShell*>(oldInside)->Invalidate();
  // The sides must be free before new shells can gather them, so this follows the two
  // invalidations. The tree still refers to the old shells until updateShellTree puts the new ones
  // in their places.
  build(faces);
  skin.updateShellTree();
  // The old pointer is used here only as an address to look up and is not followed, since the
  // repair may have deleted the shell.
  EXPECT_EQ(skin.getShells().count(const_cast<QRNShell*>(oldOutside)), 0u);
  EXPECT_EQ(skin.getShells().size(), 4u);
  QRNShellTreeNode* outside = only(root());
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(outside->GetShell(), faces[0]->GetPatchUse(true)->GetShell());
  QRNShellTreeNode* volume = only(*outside);
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->GetShell(), faces[0]->GetPatchUse(false)->GetShell());
  // The inner box stayed inside the outer volume.
  ASSERT_EQ(volume->GetChildren().size(), 1u);
  skin.rebuildBodys();
  EXPECT_EQ(skin.getNBodies(), 3);
}

TEST_F(ShellTree, RepairDropsTheShellsOfADeletedBox)
{
  placedBox(QRNReal3D(0, 0, 0), QRNReal3D(3, 3, 3));
  std::vector<QRNPatch*> inner = placedBox(QRNReal3D(1, 1, 1), QRNReal3D(2, 2, 2));
  // The inner box goes: its shells are invalid with nothing in their place.
  inner[0]->GetPatchUse(true)->GetShell()->Invalidate();
  inner[0]->GetPatchUse(false)->GetShell()->Invalidate();
  // No build comes before the repair this time, so the invalid shells have no successors and their
  // nodes have to go. The outer box's two shells remain.
  skin.updateShellTree();
  EXPECT_EQ(skin.getShells().size(), 2u);
  QRNShellTreeNode* volume = only(*only(root()));
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(volume->GetChildren().empty());
  skin.rebuildBodys();
  EXPECT_EQ(skin.getNBodies(), 2);
}

TEST_F(ShellTree, GmshSpheresNestAndStandApart)
{
  // The small sphere reaches at most 1.2 from the origin, well inside the radius of 3, while the
  // far one begins at x = 9. The big sphere is placed first, so the small one can be placed in its
  // volume.
  for (const auto& [centre, radius] : {std::pair{QRNReal3D(0, 0, 0), 3.0}, std::pair{QRNReal3D(0.2, 0, 0), 1.0},
                                       std::pair{QRNReal3D(10, 0, 0), 1.0}}) {
    build(gmshSphere(centre, radius));
    skin.mergeIntoShellTree();
    forgetNewShells();
  }
  // The big sphere and the far one hang from the root; the small one lies
  // in the big one's volume.
  ASSERT_EQ(root().GetChildren().size(), 2u);
  int nested = 0;
  for (QRNShellTreeNode* outside : root().GetChildren()) {
    QRNShellTreeNode* volume = only(*outside);
    ASSERT_NE(volume, nullptr);
    // The children are held in a set whose order says nothing about which sphere comes first, so
    // the grandchildren are summed over both volumes: one from the big sphere, none from the far
    // one.
    nested += static_cast<int>(volume->GetChildren().size());
  }
  EXPECT_EQ(nested, 1);
  skin.rebuildBodys();
  // The unbounded body and the three sphere volumes. The small sphere counts whether it is nested
  // or not.
  EXPECT_EQ(skin.getNBodies(), 4);
}

TEST(ShellUtilities, EdgesChainIntoALoopOrStop)
{
  TopologyFixture f;
  QRNNode* a = f.node(0);
  QRNNode* b = f.node(1);
  QRNNode* c = f.node(2);
  QRNNode* d = f.node(3);
  QRNEdge* ab = f.edge(a, b);
  QRNEdge* cd = f.edge(c, d);
  QRNEdge* bc = f.edge(b, c);
  std::vector<QRNEdge*> edges{ab, cd, bc};
  // The result is true when every edge can be chained on from the first one. The chain a-b-c-d
  // here does not return to a. The vector is put into chain order in place.
  EXPECT_TRUE(QRNSkin::IsClosedLoop(edges));
  EXPECT_EQ(edges, (std::vector<QRNEdge*>{ab, bc, cd}));
  edges = {ab, cd};
  EXPECT_FALSE(QRNSkin::IsClosedLoop(edges));
  // On failure the vector is cut down to the part that could be chained, so a caller that still
  // needs all its edges must keep a copy.
  EXPECT_EQ(edges, (std::vector<QRNEdge*>{ab}));
}

TEST(ShellUtilities, OnlySmoothNodesAreRemovable)
{
  TopologyFixture f;
  QRNNode* a = f.node(0);
  QRNNode* straight = f.node(1);
  QRNNode* corner = f.node(2);
  QRNNode* up = f.node(2, 1);
  f.edge(a, straight);
  f.edge(straight, corner);
  f.edge(corner, up);
  QRNNode* end = a;  // one edge: never removable
  std::vector<QRNNode*> candidates{straight, corner, end};
  // The argument works both ways: it brings in the candidates and is left holding the removable
  // ones, while the nodes to be kept are returned.
  const std::vector<QRNNode*> kept = f.skin.cleanUselessNodes(candidates, false, 0.9);
  EXPECT_EQ(kept, (std::vector<QRNNode*>{corner, end}));
  EXPECT_EQ(candidates, (std::vector<QRNNode*>{straight}));
  {
    // Asked, the user (who answers yes) gives the corner up too; removable
    // nodes end in reverse order.
    SkinMessages::Recorder recorder;
    std::vector<QRNNode*> asked{straight, corner, end};
    // The end node is kept even though the user answers yes. The single recorded message shows
    // that the question is put for the corner only.
    EXPECT_EQ(f.skin.cleanUselessNodes(asked, true, 0.9), std::vector<QRNNode*>{end});
    EXPECT_EQ(asked, (std::vector<QRNNode*>{corner, straight}));
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"0:Deleting this node will produce a nonsmooth edge.\n"
                                                         "Are you sure you want to delete the node?"});
  }
  // A node of another skin is in neither list.
  TopologyFixture stranger;
  std::vector<QRNNode*> foreign{stranger.node(5)};
  EXPECT_TRUE(f.skin.cleanUselessNodes(foreign, false, 0.9).empty());
  EXPECT_TRUE(foreign.empty());
  // Two edges both starting at the node still continue straight.
  TopologyFixture g;
  QRNNode* mid = g.node(1);
  g.edge(mid, g.node(0));
  g.edge(mid, g.node(2));
  std::vector<QRNNode*> one{mid};
  EXPECT_TRUE(g.skin.cleanUselessNodes(one, false, 0.9).empty());
  EXPECT_EQ(one.size(), 1u);
}

TEST_F(ShellTree, ComplexSolidKeepsPatchesOfItsSurfaces)
{
  // An empty patch list gives no solid and leaves the skin's solid list untouched.
  EXPECT_EQ(skin.insComplexSolid({}, 3), nullptr);
  EXPECT_TRUE(skin.getSolidList().isEmpty());
  std::vector<QRNPatch*> faces = box(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1));
  skin.insertNewEntitiesWithoutComputation();
  QRNSkinSolid* solid = skin.insComplexSolid(faces, 3);
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(solid->getGroup(), 3);
  EXPECT_EQ(solid->getPatches(), faces);
  auto* complex = dynamic_cast<QRNComplexSolid*>(solid->getSolid());
  ASSERT_NE(complex, nullptr);
  EXPECT_EQ(complex->surfaces.size(), 6u);
  // The kit solid holds surfaces of its own: there are as many as patches, but the pointers differ
  // from those of the patches.
  EXPECT_NE(complex->surfaces[0], faces[0]->surface);
  EXPECT_TRUE(skin.getSolidList().contains(solid));
  // Copies share the kit solid; each going is safe.
  {
    // The copy is destroyed at the end of this block. The size check after it reads the kit solid
    // again, so it depends on the copy not having deleted what the original still uses.
    QRNSkinSolid copy(*solid);
    EXPECT_EQ(copy.getSolid(), solid->getSolid());
  }
  EXPECT_EQ(complex->surfaces.size(), 6u);
}

}  // namespace
