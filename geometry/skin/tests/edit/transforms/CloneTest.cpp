// Cloning: the same settings, lists, identifiers, attributes and shared
// meshes, nothing of the source's mesh contents, and a clone that outlives
// its source.

#include "TransformFixture.h"

#include "HostRecorder.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>

#include <gtest/gtest.h>

#include <memory>

using namespace SkinTransformTest;

namespace {

TEST(Clone, KeepsSettingsListsIdentifiersAndAttributes)
{
  // Held by pointer so that the source can be destroyed while the clone is still in use.
  auto source = std::make_unique<QRNSkin>();
  buildCube(*source, true);
  source->insNode(P(5, 5, 5), true);  // stays new
  source->insPolygon(square(P(3, 0, 0), P(1, 0, 0), P(0, 1, 0)), 4);
  // A complex shape: its own curves must follow it to the clone's record.
  std::vector<QRNLine*> outline;
  const std::vector<P> corners = square(P(0, 3, 0), P(1, 0, 0), P(0, 1, 0));
  // The modulo joins the last corner to the first, which closes the outline.
  for (std::size_t i = 0; i < corners.size(); ++i)
    outline.push_back(new QRNSegment(source.get(), corners[i], corners[(i + 1) % corners.size()]));
  // The result is kept and asserted only after the curves are deleted, since a failing assertion
  // leaves the function and would leak them.
  const bool shaped = source->insComplexShape(outline, 6) != nullptr;
  for (QRNLine* curve : outline)  // copied by the insertion
    delete curve;
  ASSERT_TRUE(shaped);
  // The largest permitted value is itself accepted, and being an unusual setting it shows that the
  // clone didn't just keep a default.
  ASSERT_TRUE(source->setMaxNumTriPerPatch(QRNSkin::kMostTrianglesPerPatch));
  ASSERT_TRUE(source->setMeshTolerance(2e-5));
  source->setPPIntersectionsMode(false);
  QRNNode* first = dynamic_cast<QRNNode*>(source->getNodeList().front());
  ASSERT_NE(first, nullptr);
  first->attributeSet().setAttribute("JUNCTION", "J1");

  // The recorder has to exist before the call to catch its messages; a clone without meshes must
  // give none.
  SkinHost::Recorder host;
  std::unique_ptr<QRNSkin> clone(source->clone(false));
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(host.messages().empty());
  EXPECT_EQ(clone->maxNumTriPerPatch, QRNSkin::kMostTrianglesPerPatch);
  EXPECT_DOUBLE_EQ(clone->getMeshTolerance(), 2e-5);
  EXPECT_FALSE(clone->getPPIntersectionsMode());
  EXPECT_EQ(clone->getNodeList().size(), source->getNodeList().size());
  EXPECT_EQ(clone->getTempNodeList().size(), source->getTempNodeList().size());
  EXPECT_EQ(clone->getEdgeList().size(), source->getEdgeList().size());
  EXPECT_EQ(clone->getTempEdgeList().size(), source->getTempEdgeList().size());
  EXPECT_EQ(clone->getPatchList().size(), source->getPatchList().size());
  EXPECT_EQ(clone->getTempPatchList().size(), source->getTempPatchList().size());
  const std::vector<QRN::CompGeom::Mesher::Node*> nodes = listItems(source->getNodeList()),
                                                  cloned = listItems(clone->getNodeList());
  // Identifiers are compared position by position, so the clone's lists must also keep the order
  // of the source's.
  for (std::size_t i = 0; i < nodes.size(); ++i)
    EXPECT_EQ(clone->getNodeId(dynamic_cast<QRNNode*>(cloned[i])),
              source->getNodeId(dynamic_cast<QRNNode*>(nodes[i])));
  const std::vector<QRNEdge*> edges = listItems(source->getEdgeList()), clonedEdges = listItems(clone->getEdgeList());
  for (std::size_t i = 0; i < edges.size(); ++i)
    EXPECT_EQ(clone->getEdgeId(clonedEdges[i]), source->getEdgeId(edges[i]));
  const std::vector<QRNPatch*> patches = listItems(source->getPatchList()),
                               clonedPatches = listItems(clone->getPatchList());
  for (std::size_t i = 0; i < patches.size(); ++i) {
    EXPECT_EQ(clone->getPatchId(clonedPatches[i]), source->getPatchId(patches[i]));
    // Each patch gets a surface of its own; a shared one would be lost with the source.
    EXPECT_NE(clonedPatches[i]->surface, patches[i]->surface);
    // The mesh object is there but empty: the patch can be meshed anew without a null check.
    EXPECT_EQ(clonedPatches[i]->mesh->getNumElements(), 0);
  }
  EXPECT_TRUE(dynamic_cast<QRNNode*>(cloned[0])->attributeSet().hasAttribute("JUNCTION"));
  EXPECT_TRUE(clone->getMeshElements(0).empty());
  EXPECT_TRUE(checkTopology(*clone));

  // The source goes first: the clone is whole, moves and sews on its own.
  source.reset();
  // Moving and sewing reach into the nodes, curves and surfaces, so a reference still leading to
  // the destroyed source would show up here.
  clone->moveSkin(P(1, 0, 0), QRNMatrix3D(), P(), 2.0);
  QRNComputation progress;
  EXPECT_TRUE(clone->glueAll(progress, nullptr, nullptr, false));
  EXPECT_TRUE(checkTopology(*clone));
  // Six faces of the cube, the polygon and the complex shape; sewing has brought the waiting ones
  // into the permanent list.
  EXPECT_EQ(clone->getPatchList().size(), 8u);
}

TEST(Clone, WithMeshWarnsOnceAndKeepsSharedMeshesShared)
{
  QRNSkin source;
  buildCube(source, false);
  std::vector<QRNPatch*> patches = listItems(source.getPatchList());
  // The second patch joins the first one's mesh.
  QRNMesh2D* own = patches[1]->mesh;
  // The list is emptied first so that the mesh being deleted has no patch left to reach.
  own->patches.clear();
  delete own;
  patches[1]->mesh = patches[0]->mesh;
  // Sharing is recorded on both sides: the patch points to the mesh, and the mesh lists the patch.
  patches[0]->mesh->patches.push_back(patches[1]);

  SkinHost::Recorder host;
  std::unique_ptr<QRNSkin> clone(source.clone(true));
  // One warning for the whole skin, not one for each patch.
  ASSERT_EQ(host.messages().size(), 1u);
  EXPECT_EQ(host.messages()[0], "2:Warning: Mesh cloning not supported yet.");
  const std::vector<QRNPatch*> cloned = listItems(clone->getPatchList());
  ASSERT_EQ(cloned.size(), patches.size());
  // The sharing is rebuilt among the clone's own meshes. The third patch shows that meshes which
  // were separate have not been merged as well.
  EXPECT_EQ(cloned[1]->mesh, cloned[0]->mesh);
  EXPECT_NE(cloned[0]->mesh, patches[0]->mesh);
  EXPECT_NE(cloned[2]->mesh, cloned[0]->mesh);
  EXPECT_TRUE(checkTopology(*clone));
}

}  // namespace
