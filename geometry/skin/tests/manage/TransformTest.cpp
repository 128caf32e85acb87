/*
 * Exercises operations that act on a whole skin or on a set of its entities: moving, rotating,
 * casting a plan shadow, cutting by a constraint wall, detaching internal nodes, scaling canonical
 * meshes and collecting normals. Most cases insert simple shapes, transfer them to the main lists
 * and compare the result with coordinates worked out by hand. That transfer matters, because
 * entities still in the temporary lists are not moved. The wall test also has an outside script
 * compute the crossings independently.
 */
#include "SkinFixture.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMeshCanonicalSphere.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNArc.h>

#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The corners run counter-clockwise seen from above, starting at the origin of the plane at height
// z.
std::vector<QRNReal3D> square(double side, double z)
{
  return {QRNReal3D(0, 0, z), QRNReal3D(side, 0, z), QRNReal3D(side, side, z), QRNReal3D(0, side, z)};
}

TEST(TransformTest, MoveShiftsTopologyOfTheMainListsOnly)
{
  for (const QRNReal3D shift : {QRNReal3D(0, 0, 0), QRNReal3D(1, -2, 0.5)}) {
    QRNSkin skin;
    QRNPatch* patch = skin.insPolygon(square(1, 0), 1);
    ASSERT_NE(patch, nullptr);
    skin.insertNewEntitiesWithoutComputation();
    // Inserted after the transfer, this node is still in the temporary list, so the move must
    // leave it at 5.
    QRNNode* waiting = skin.insNode(QRNReal3D(5, 5, 5), true);
    QRNReal3D v = shift;
    EXPECT_EQ(skin.move(v), 0);
    EXPECT_EQ(waiting->coord.x, 5.0);
    for (QRN::CompGeom::Mesher::Node* n : listItems(skin.getNodeList())) {
      const QRNReal3D& p = n->getCoord();
      // The corners of the unit square have x equal to 0 or 1, so after the move each node must
      // sit at the shift or one beyond it, in whatever order the list gives them.
      EXPECT_TRUE(std::fabs(p.x - shift.x) < 1e-12 || std::fabs(p.x - 1 - shift.x) < 1e-12) << p.x;
      EXPECT_NEAR(p.z, shift.z, 1e-12);
    }
    // Curves and surfaces carry geometry of their own, so moving the nodes alone would tear them
    // apart.
    for (QRNEdge* e : listItems(skin.getEdgeList()))
      EXPECT_NEAR(e->curve->evaluateAt(0.0).z, shift.z, 1e-12);
    EXPECT_NEAR(patch->surface->evaluateAt(0.5, 0.5).z, shift.z, 1e-12);
  }
}

TEST(TransformTest, RotateTurnsNodesAndGeometry)
{
  QRNSkin skin;
  QRNEdge* edge = skin.insSegment(QRNReal3D(1, 0, 0), QRNReal3D(2, 0, 0), 1);
  skin.insertNewEntitiesWithoutComputation();
  // Written row by row, the matrix takes (x, y) to (-y, x): the first node goes from (1, 0) to (0,
  // 1), the end of the curve from (2, 0) to (0, 2).
  QRNMatrix3D quarter(0, -1, 0, 1, 0, 0, 0, 0, 1);  // +90 degrees about z
  EXPECT_EQ(skin.rotate(quarter), 0);
  EXPECT_NEAR(edge->firstNode->coord.y, 1.0, 1e-12);
  EXPECT_NEAR(edge->curve->evaluateAt(1.0).y, 2.0, 1e-12);
}

TEST(TransformTest, ShadowCoversGroupedEntitiesOnly)
{
  QRNSkin skin;
  skin.insPolygon(square(1, 0), 1);
  skin.insertNewEntitiesWithoutComputation();
  // Patch boundary edges (group -1) contribute nothing; group 0 neither.
  for (QRNPatch* p : listItems(skin.getPatchList()))
    p->group = 0;
  // The pointer starts as null, so the delete[] below is harmless if a call that finds no points
  // leaves it alone.
  double* points = nullptr;
  EXPECT_EQ(skin.computeXYShadow(points), 0);
  delete[] points;

  for (QRNPatch* p : listItems(skin.getPatchList()))
    p->group = 1;
  skin.insSegment(QRNReal3D(3, 0, 0), QRNReal3D(4, 1, 0), 2);
  skin.insertNewEntitiesWithoutComputation();
  const int n = skin.computeXYShadow(points);
  // The caller owns the returned array. Wrapping it before the ASSERT frees it even when the test
  // returns early.
  std::unique_ptr<double[]> owned(points);
  ASSERT_GE(n, 3);
  // The segment's two ends close the list.
  EXPECT_DOUBLE_EQ(points[2 * n - 4], 3.0);
  // The array holds x and y in turn, n points in 2n numbers. Index 2n - 4 is the x of the last
  // point but one (3), and 2n - 1 is the y of the last point (1).
  EXPECT_DOUBLE_EQ(points[2 * n - 1], 1.0);
  // The remaining points come from the patch, the unit square, so their x must lie between 0 and
  // 1.
  for (int i = 0; i < n - 2; ++i) {
    EXPECT_GE(points[2 * i], -1e-9);
    EXPECT_LE(points[2 * i], 1 + 1e-9);
  }
}

TEST(TransformTest, ConstraintLayerPutsNodesWhereEdgesCrossIt)
{
  QRNSkin skin;
  // A unit circle in z = 0 crosses the vertical square in y = 0 twice.
  skin.insEllipse(1.0, 1.0, QRNReal3D(0, 0, 0), QRNMatrix3D(), 1);
  // A segment that misses it.
  skin.insSegment(QRNReal3D(5, 5, 0), QRNReal3D(6, 5, 0), 1);
  skin.insertNewEntitiesWithoutComputation();
  const std::vector<QRNReal3D> wall = {QRNReal3D(-2, 0, -2), QRNReal3D(2, 0, -2), QRNReal3D(2, 0, 2),
                                       QRNReal3D(-2, 0, 2)};
  EXPECT_TRUE(skin.insertConstraintLayer(wall));
  std::vector<QRNNode*> made;
  for (QRN::CompGeom::Mesher::Node* n : listItems(skin.getTempNodeList()))
    made.push_back(dynamic_cast<QRNNode*>(n));
  // (1, 0, 0) is the circle's own node; (-1, 0, 0) is new.
  ASSERT_EQ(made.size(), 1u);
  // The crossing adds a node but does not split the circle: there are still two edges.
  EXPECT_EQ(skin.getNEdges(), 2);
  // Where shapely has the circle's plan cross the wall's trace in z = 0.
  std::ostringstream input;
  input.precision(17);
  // The circle is told from the segment by length, 2 pi or about 6.28 against 1, so the order of
  // the edges does not matter.
  QRNEdge* circle = skin.getEdge(0)->curve->getLength() > 5 ? skin.getEdge(0) : skin.getEdge(1);
  // With 720 chords the polygon strays from the circle by at most about 1e-5, well inside the 1e-4
  // allowed below.
  for (int i = 0; i <= 720; ++i) {
    const QRNReal3D q = circle->curve->evaluateAt(i / 720.0);
    input << q.x << ' ' << q.y << ' ';
  }
  input << "\n-2 0 2 0\n";
  std::istringstream crossings(
      TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_MANAGE_TEST_DIR) + "/python/segment_crossings.py"},
                           input.str())
          .out);
  std::vector<QRNReal3D> expected;
  // The polygon starts and ends at (1, 0), so that crossing may be reported twice; a pair whose x
  // repeats the previous one is dropped. The checks below need the crossings from left to right,
  // with the one near x = -1 first.
  for (double x, y; crossings >> x >> y;)
    if (expected.empty() || std::fabs(expected.back().x - x) > 1e-6)
      expected.emplace_back(x, y, 0);
  ASSERT_EQ(expected.size(), 2u);
  EXPECT_NEAR(made[0]->coord.x, expected[0].x, 1e-4);
  EXPECT_NEAR(made[0]->coord.y, expected[0].y, 1e-4);
  EXPECT_NEAR(circle->firstNode->coord.x, expected[1].x, 1e-4);

  // A wall nothing crosses inserts nothing.
  QRNSkin empty;
  empty.insSegment(QRNReal3D(5, 5, 0), QRNReal3D(6, 5, 0), 1);
  empty.insertNewEntitiesWithoutComputation();
  EXPECT_TRUE(empty.insertConstraintLayer(wall));
  EXPECT_TRUE(empty.getTempNodeList().isEmpty());
}

TEST(TransformTest, DeleteInternalNodeKeepsPatchesItBounds)
{
  QRNSkin skin;
  EXPECT_FALSE(skin.deleteInternalNode(nullptr));
  QRNPatch* patch = skin.insPolygon(square(2, 0), 1);
  ASSERT_NE(patch, nullptr);
  QRNNode* corner = patch->loops.front()->head->firstNode();
  QRNNode* inside = skin.insNode(QRNReal3D(1, 1, 0), true);
  // The links between node and patch are made by hand in both directions, so that each removal has
  // something to undo.
  for (QRNNode* n : {corner, inside}) {
    patch->insIncNode(n);
    n->insIncPatch(patch);
  }
  EXPECT_TRUE(skin.deleteInternalNode(inside));
  EXPECT_TRUE(inside->incPatches.isEmpty());
  EXPECT_FALSE(patch->incNodes.contains(inside));
  // For a corner of the loop the patch drops the node from its internal ones, but the node must
  // keep the patch because it still bounds it.
  EXPECT_TRUE(skin.deleteInternalNode(corner));
  EXPECT_TRUE(corner->incPatches.contains(patch));
  EXPECT_FALSE(patch->incNodes.contains(corner));
}

TEST(TransformTest, CanonicalObjectsScaleAboutTheCentre)
{
  QRNSkin skin;
  QRNMeshCanonicalSphere sphere(&skin, 1.0, QRNReal3D(3, 1, 0), 1, false, 0.0);
  // Centre C + v goes to C + 2v + T.
  const QRNReal3D C(1, 1, 0), T(0, 0, 5);
  // Here v = (3, 1, 0) - C = (2, 0, 0), so the centre goes to (1, 1, 0) + (4, 0, 0) + (0, 0, 5) =
  // (5, 1, 5), and the radius doubles. The null entry in the list must be passed over.
  EXPECT_TRUE(skin.moveMeshCanonicalObj_for3D({&sphere, nullptr}, T, QRNMatrix3D(), C, 2.0));
  EXPECT_NEAR(sphere.getCenter().x, 5.0, 1e-12);
  EXPECT_NEAR(sphere.getCenter().y, 1.0, 1e-12);
  EXPECT_NEAR(sphere.getCenter().z, 5.0, 1e-12);
  EXPECT_NEAR(sphere.getRadius(), 2.0, 1e-12);
}

TEST(TransformTest, NormalsComeTwoPerPatch)
{
  QRNSkin skin;
  std::vector<QRNPatch*> patches;
  for (double z : {0.0, 1.0, 2.0})
    patches.push_back(skin.insPolygon(square(1, z), 1));
  const std::vector<QRNReal3D> normals = skin.getNormals(patches);
  ASSERT_EQ(normals.size(), 6u);
  for (int i = 0; i < 3; ++i) {
    // Even entries are points on the patches, at heights 0, 1 and 2. Odd entries are the normal
    // vectors, scaled to 0.15 for a unit square; their sign is left open.
    EXPECT_NEAR(normals[2 * i].z, i, 1e-12);
    EXPECT_NEAR(std::fabs(normals[2 * i + 1].z), 0.15, 1e-12);
  }
  EXPECT_TRUE(skin.getNormals({}).empty());
}

}  // namespace
