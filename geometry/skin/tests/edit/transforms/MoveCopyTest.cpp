// Moving a skin in place, copying patches through one edge table and
// copying the whole skin into itself.

#include "TransformFixture.h"

#include "HostRecorder.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SurfKit/QRNGeometricalObject.h>
#include <SurfKit/QRNSurface.h>
#include <SurfKit/Rotations.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

using namespace SkinTransformTest;

namespace {

// Exercises moveSkin, which changes a skin in place, and copyPatch and copySkin, which add placed
// copies. A placement takes a point p to s * (M * (p - c)) + c + t, and the tests compare against
// that map through the checker or by direct evaluation. Since a move overwrites coordinates, point
// sets and counts are saved before the call. copySkin sews its own result, whereas copyPatch
// leaves list insertion to the caller and shares edges through a table passed from call to call.
// The turn below has a different angle for each argument, so exchanged angles would show.
const QRNMatrix3D kTurn = rotationMatrix(0.3, -0.7, 1.1);

TEST(MoveSkin, RefusesScalesAndTolerancesItCannotKeep)
{
  // Comparisons with a NaN are false, so a plain test for s <= 0 would let it through; the NaN
  // cases cover that.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case
  {
    const char* name;
    double s;
    P t;
    bool copy;
    const char* message;  // empty: accepted
  };
  // The cases keep pointers into these two strings, so both have to live as long as the table.
  const std::string scale = "4:The scaling factor must be positive";
  const std::string small =
      "2:Scaling operation will set a too small tolerance!\nYou cannot set a tolerance smaller than 1e-08 m";
  // The limit applies to the scaled tolerance: 0.001 * 1e-5 = 1e-8 is just accepted, 0.001 * 9e-6
  // = 9e-9 is refused. A shift that is not finite is reported with the message for the scale.
  const Case cases[] = {
      {"zero", 0.0, P(), false, scale.c_str()},
      {"negative", -1.0, P(), false, scale.c_str()},
      {"not a number", nan, P(), false, scale.c_str()},
      {"infinite shift", 1.0, P(inf, 0, 0), false, scale.c_str()},
      {"copy zero", 0.0, P(), true, scale.c_str()},
      {"copy negative", -1.0, P(), true, scale.c_str()},
      {"copy not a number", 1.0, P(0, nan, 0), true, scale.c_str()},
      {"least tolerance", 1e-5, P(), false, ""},
      {"below least tolerance", 9e-6, P(), false, small.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QRNSkin skin;
    buildCube(skin, false);
    const std::vector<P> before = nodePoints(skin);
    // Both lists are counted, so a copy left unsewn would be noticed too.
    const std::size_t edges = skin.getEdgeList().size() + skin.getTempEdgeList().size();
    // The recorder starts after the cube is built, so only messages of the call under test are
    // counted.
    SkinHost::Recorder host;
    if (c.copy)
      skin.copySkin(c.t, QRNMatrix3D(), P(), c.s);
    else
      skin.moveSkin(c.t, QRNMatrix3D(), P(), c.s);
    if (*c.message) {
      ASSERT_EQ(host.messages().size(), 1u);
      EXPECT_EQ(host.messages()[0], c.message);
      // Exact equality: a refusal must come before any coordinate is written.
      EXPECT_EQ(nodePoints(skin), before);
      EXPECT_EQ(skin.getEdgeList().size() + skin.getTempEdgeList().size(), edges);
      EXPECT_DOUBLE_EQ(skin.getTolerance(), 0.001);
    } else {
      EXPECT_TRUE(host.messages().empty());
      EXPECT_DOUBLE_EQ(skin.getTolerance(), 1e-8);
    }
  }
}

TEST(MoveSkin, ScalingInvalidatesTheMeshChecksToo)
{
  const std::set<int> all = {3, 4, 5, 6, 9, 12, 15};
  for (double s : {1.0, 2.0}) {
    SCOPED_TRACE(s);
    QRNSkin skin;
    buildCube(skin, false);
    // Marking each category as passed first means that those found in getChecksToRun afterwards
    // were put back by the move.
    for (int category : all)
      skin.markCheckPassed(category);
    skin.moveSkin(P(1, 2, 3), QRNMatrix3D(), P(), s);
    std::set<int> invalidated;
    for (int category : all)
      if (skin.getChecksToRun().count(category))
        invalidated.insert(category);
    // A move without scaling brings back only 12 and 15; a scale of 2 brings back all seven.
    EXPECT_EQ(invalidated, s == 1.0 ? std::set<int>({12, 15}) : all);
    // The skin tolerance follows the scale, 0.001 to 0.002, while the mesh tolerance keeps its
    // value.
    EXPECT_DOUBLE_EQ(skin.getTolerance(), 0.001 * s);
    EXPECT_DOUBLE_EQ(skin.getMeshTolerance(), 1e-5);
  }
}

TEST(MoveSkin, NodesAndMeshVerticesFollowThePlacement)
{
  QRNSkin skin;
  buildCube(skin, true);
  const std::vector<P> nodes = nodePoints(skin);
  const std::vector<P> vertices = meshPoints(skin);
  // More than the eight corners, so vertices inside edges or faces are compared as well.
  ASSERT_GT(vertices.size(), 8u);
  const P t(0.5, -2, 7), c(0.5, 0.5, 0.5);
  // The centre c itself goes to c + t = (1, -1.5, 7.5), whatever the turn and the scale.
  skin.moveSkin(t, kTurn, c, 2.0);
  EXPECT_TRUE(checkTopology(skin));
  const std::string map = placeMap(t, kTurn, c, 2.0);
  const double nodeGap = checkerDistance(map, nodes, nodePoints(skin));
  EXPECT_GE(nodeGap, 0.0);
  EXPECT_LT(nodeGap, 1e-9);
  const std::vector<P> moved = meshPoints(skin);
  // The distance alone would not show a vertex that was lost or doubled at the same place, so the
  // counts are compared too.
  EXPECT_EQ(moved.size(), vertices.size());
  const double meshGap = checkerDistance(map, vertices, moved);
  EXPECT_GE(meshGap, 0.0);
  EXPECT_LT(meshGap, 1e-9);
  // The box holds the placed corners of the old one.
  for (const P& p : nodePoints(skin))
    for (int axis = 0; axis < 3; ++axis) {
      // Only containment is tested: the box around the turned corners of an old box may be larger
      // than the nodes need.
      EXPECT_LE(skin.getBox().min[axis], p[axis] + 1e-12);
      EXPECT_GE(skin.getBox().max[axis], p[axis] - 1e-12);
    }
}

TEST(MoveSkin, ASphereGoesOverAsAnEllipsoid)
{
  QRNSkin skin;
  const P centre(1, 2, 3);
  ASSERT_NE(skin.insSphere(centre, 2.0, 3, nullptr, false), nullptr);
  const P t(-1, 0, 4), c(0, 1, 0);
  const double s = 1.5;
  skin.moveSkin(t, kTurn, c, s);
  // The sphere's centre placed by hand, in the order turn and scale about c, then shift.
  const P placed = s * (kTurn * (centre - c)) + c + t;
  ASSERT_EQ(skin.getTempPatchList().size(), 2u);
  skin.getTempPatchList().forEach([&](QRNPatch* patch) {
    ASSERT_NE(patch->surface, nullptr);
    EXPECT_EQ(patch->surface->getType(), QRNGeometricalObject::ELLIPSOID);
    for (double u : {0.1, 0.4, 0.8})
      for (double v : {0.2, 0.5, 0.9}) {
        const P q = patch->surface->evaluateAt(u, v) - placed;
        // The surface type changes but the shape does not: a uniform scale gives radius 2 * 1.5 =
        // 3 in every direction.
        EXPECT_NEAR(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z), 3.0, 1e-9);
      }
  });
}

// The second patch of the cube joins the first one's mesh, which holds
// vertices: a move places them once, a copy of the skin shares one mesh too.
TEST(MoveSkin, ASharedMeshMovesOnceAndItsCopiesShareOne)
{
  QRNSkin skin;
  buildCube(skin, false);
  std::vector<QRNPatch*> patches = listItems(skin.getPatchList());
  QRNMesh2D* own = patches[1]->mesh;
  // The list is emptied before the delete, so the dying mesh no longer refers to the patch that
  // lives on.
  own->patches.clear();
  delete own;
  patches[1]->mesh = patches[0]->mesh;
  // The link runs both ways; the mesh has to list the second patch as the patch points to the
  // mesh.
  patches[0]->mesh->patches.push_back(patches[1]);
  for (const P& p : {P(0.2, 0.3, 0.0), P(0.7, 0.1, 0.0)})
    patches[0]->mesh->insVert(p, false);
  skin.moveSkin(P(0, 0, 1), QRNMatrix3D(), P(), 1.0);
  // The vertices start at z = 0. Moving the mesh once for each of its two patches would leave them
  // at 2.
  for (QRNMeshVert* v = patches[0]->mesh->firstVertex; v; v = v->next)
    EXPECT_DOUBLE_EQ(v->coord().z, 1.0);
  skin.copySkin(P(5, 0, 0), QRNMatrix3D(), P(), 1.0);
  EXPECT_TRUE(checkTopology(skin));
  std::map<QRNMesh2D*, int> users;
  skin.getPatchList().forEach([&](QRNPatch* p) { ++users[p->mesh]; });
  int sharedMeshes = 0;
  // Adds 1 for a mesh with exactly two patches.
  for (const auto& entry : users)
    sharedMeshes += entry.second == 2;
  // One is the mesh shared by the sources, the other the mesh shared by their copies.
  EXPECT_EQ(sharedMeshes, 2);
}

// Two unit squares of the plane z = 0 side by side, sewn: one shared edge.
void twoSquares(QRNSkin& skin)
{
  skin.insPolygon(square(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)), 1);
  skin.insPolygon(square(P(1, 0, 0), P(1, 0, 0), P(0, 1, 0)), 2);
  QRNComputation progress;
  skin.glueAll(progress, nullptr, nullptr, false);
}

TEST(CopyPatch, PatchesSharingAnEdgeShareItsCopy)
{
  QRNSkin skin;
  twoSquares(skin);
  const std::vector<QRNPatch*> sources = listItems(skin.getPatchList());
  ASSERT_EQ(sources.size(), 2u);
  // Maps each source edge to its copy. The same table goes into both calls, which is how the
  // second patch finds the copy of the shared edge.
  QRNSkin::EdgeCopies table;
  std::vector<QRNPatch*> copies;
  for (QRNPatch* patch : sources) {
    QRNPatch* copy = skin.copyPatch(patch, P(0, 0, 5), QRNMatrix3D(), P(), 1.0, &table);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->group, patch->group);
    copies.push_back(copy);
    // The returned patch is put into the temporary list here, where the topology check below can
    // find it.
    skin.getTempPatchList().pushBack(copy);
  }
  EXPECT_EQ(table.size(), 7u);
  std::set<QRNEdge*> copied;
  for (const auto& entry : table)
    copied.insert(entry.second);
  // Seven sources with seven different copies: no two source edges were given the same one.
  EXPECT_EQ(copied.size(), 7u);
  int shared = 0;
  for (const auto& [source, copy] : table) {
    // A copy bounds as many copied patches as its source bounds source patches, 2 for the shared
    // edge and 1 for the others.
    EXPECT_EQ(copy->incPatches.size(), source->incPatches.size());
    if (copy->incPatches.size() == 2u) {
      ++shared;
      EXPECT_TRUE(copy->incPatches.contains(copies[0]) && copy->incPatches.contains(copies[1]));
    }
    EXPECT_NEAR(copy->firstNode->coord.z, 5.0, 1e-12);
  }
  EXPECT_EQ(shared, 1);
  // Six distinct nodes: the shared edge's ends are found again, not made twice.
  EXPECT_EQ(skin.getTempNodeList().size(), 6u);
  EXPECT_TRUE(checkTopology(skin));
}

TEST(CopySkin, APlacedCopyJoinsTheSources)
{
  QRNSkin skin;
  buildCube(skin, false);
  const std::vector<P> nodes = nodePoints(skin);
  const P t(3, 0, 0), c(0.5, 0.5, 0.5);
  // The half-size copy is centred at (3.5, 0.5, 0.5) and reaches at most about 0.43 from there, so
  // none of its nodes falls on a source node and gets filtered out below.
  skin.copySkin(t, kTurn, c, 0.5);
  EXPECT_TRUE(checkTopology(skin));
  EXPECT_EQ(skin.getPatchList().size(), 12u);
  EXPECT_TRUE(skin.getTempPatchList().isEmpty());
  const std::vector<P> added = addedNodePoints(skin, nodes);
  const double gap = checkerDistance(placeMap(t, kTurn, c, 0.5), nodes, added);
  EXPECT_GE(gap, 0.0);
  EXPECT_LT(gap, 1e-9);
}

// Sewing moves the coincident copies into the sewn lists; it merges no
// sewn node or edge with another (that is fullGlueAll's).
TEST(CopySkin, TheIdentityDoublesEverySewnEntity)
{
  QRNSkin skin;
  buildCube(skin, false);
  // Saved as numbers, since the lists themselves grow during the copy.
  const std::size_t nodes = skin.getNodeList().size(), edges = skin.getEdgeList().size(),
                    patches = skin.getPatchList().size();
  skin.copySkin(P(), QRNMatrix3D(), P(), 1.0);
  EXPECT_TRUE(checkTopology(skin));
  EXPECT_EQ(skin.getNodeList().size(), 2 * nodes);
  EXPECT_EQ(skin.getEdgeList().size(), 2 * edges);
  EXPECT_EQ(skin.getPatchList().size(), 2 * patches);
  EXPECT_TRUE(skin.getTempPatchList().isEmpty());
}

}  // namespace
