// Clearing meshes: one edge, one patch, one group, the whole skin, and what
// hangs on them (canonical objects, ports, loads, networks, wedges).

#include "SkinFixture.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshCanonicalSphere.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWedge.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNTract.h>

#include <Basics/QRNComputation.h>

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {

// The helpers need the entity's mesh to exist, so the tests call commit() before using them. Each
// adds exactly one wire or one triangle, which lets the tests read a count of 1 as "kept" and 0 as
// "cleared".
struct Clearing : SkinFixture, testing::Test
{
  QRNMeshWire* wireOn(QRNEdge* e)
  {
    return e->mesh->insWire(e->mesh->insVert(e->firstNode->coord, false), e->mesh->insVert(e->lastNode->coord, false));
  }
  // The corners are fixed and ignore the patch's own outline; the tests count elements and never
  // look at where they lie.
  QRNMeshElem* triangleOn(QRNPatch* p)
  {
    QRNMesh2D* m = p->mesh;
    return m->insTri(m->insVert(QRNReal3D(0, 0, 0), false), m->insVert(QRNReal3D(1, 0, 0), false),
                     m->insVert(QRNReal3D(0, 1, 0), false));
  }
};

TEST_F(Clearing, AnEdgeUnderAMeshedPatchKeepsItsWires)
{
  QRNEdge* e = edge(node(0), node(1));
  QRNPatch* p = square(1, 1.0);
  bound(p, {e});
  commit();
  wireOn(e);
  triangleOn(p);
  // The patch bounded by e still holds a triangle, so this call must leave the wire alone: without
  // it the triangle would border an edge that has no mesh.
  skin.clearMesh(e);
  EXPECT_EQ(e->mesh->numWires, 1);
  // With false only the patch's own elements go, and the wires of its bounding edge stay.
  skin.clearMesh(p, false);
  EXPECT_EQ(p->mesh->getNumElements(), 0);
  EXPECT_EQ(e->mesh->numWires, 1);
  triangleOn(p);
  // With true the bounding edges are cleared along with the patch. The wire can go now because the
  // triangle that held it back goes in the same call.
  skin.clearMesh(p, true);
  EXPECT_EQ(e->mesh->numWires, 0);
  // Null arguments and unknown groups are ignored.
  skin.clearMesh(static_cast<QRNEdge*>(nullptr));
  skin.clearMesh(static_cast<QRNPatch*>(nullptr), true);
  skin.clearMesh(77);
}

TEST_F(Clearing, ThreePatchesSharingACanonicalObjectAllLoseIt)
{
  QRNPatch* a = square(1, 1.0);
  QRNPatch* b = square(1, 1.0);
  QRNPatch* c = square(1, 1.0);
  QRNPatch* other = square(1, 1.0);
  commit();
  // Both objects are made with new because the skin takes them over once they are added.
  auto* sphere = new QRNMeshCanonicalSphere(&skin, 1.0, QRNReal3D(0, 0, 0), 1, false, 0.0);
  auto* kept = new QRNMeshCanonicalSphere(&skin, 2.0, QRNReal3D(5, 0, 0), 1, false, 0.0);
  ASSERT_EQ(skin.addMeshCanonicalObject(sphere), sphere);
  ASSERT_EQ(skin.addMeshCanonicalObject(kept), kept);
  a->canonicalObj = b->canonicalObj = c->canonicalObj = sphere;
  other->canonicalObj = kept;
  // Only b is named, yet a and c must drop their pointers too, since they would otherwise refer to
  // an object the skin no longer lists. The count goes from 2 to 1.
  skin.clearMesh(b, false);
  EXPECT_EQ(a->canonicalObj, nullptr);
  EXPECT_EQ(b->canonicalObj, nullptr);
  EXPECT_EQ(c->canonicalObj, nullptr);
  EXPECT_EQ(other->canonicalObj, kept);
  EXPECT_EQ(skin.getNCanonicalObjs(), 1);
  // An object the skin does not hold is left to its owner.
  QRNMeshCanonicalSphere foreign(&skin, 1.0, QRNReal3D(0, 0, 0), 1, false, 0.0);
  // foreign lives on the stack, so the call must not delete it. It still returns true, and the
  // count shows that nothing was taken from the list.
  EXPECT_TRUE(skin.removeMeshCanonicalObject(&foreign));
  EXPECT_EQ(skin.getNCanonicalObjs(), 1);
}

TEST_F(Clearing, AGroupTakesItsWedgesWhicheverSideItIsOn)
{
  skin.insGroup(5);
  skin.insGroup(6);
  QRNMeshWedge wedge(&skin);
  // Clearing group 5 drops the wedges with a 5 on either side, {5, 6}, {6, 5} and {5, 5}, and
  // leaves {6, 6} and {7, 6} in that order. As boundary records only {5, 6} and {5, 5} go, so {6,
  // 5} stays and three are left.
  const std::vector<std::pair<int, int>> groups = {{5, 6}, {6, 5}, {6, 6}, {5, 5}, {7, 6}};
  for (const auto& g : groups) {
    wedge.group = g.first;
    wedge.adjacentGroup = g.second;
    skin.getWedges().push_back(wedge);
    skin.getBoundaryEdges().push_back(wedge);
  }
  skin.clearMesh(5);
  ASSERT_EQ(skin.getMeshWedges().size(), 2u);
  EXPECT_EQ(skin.getMeshWedges()[0].group, 6);
  EXPECT_EQ(skin.getMeshWedges()[0].adjacentGroup, 6);
  EXPECT_EQ(skin.getMeshWedges()[1].group, 7);
  // Boundary records are matched on their one group.
  ASSERT_EQ(skin.getMeshBoundaryEdges().size(), 3u);
  for (const QRNMeshWedge& w : skin.getMeshBoundaryEdges())
    EXPECT_NE(w.group, 5);
}

TEST_F(Clearing, AGroupClearsItsPatchesAndFreeEdgesOnly)
{
  // Neither edge is bound to a patch, so each is cleared by its own group number rather than
  // through a patch.
  QRNEdge* mine = edge(node(0), node(1));
  QRNEdge* theirs = edge(node(0, 1), node(1, 1));
  mine->group = 5;
  theirs->group = 6;
  QRNPatch* p5 = square(5, 1.0);
  QRNPatch* p6 = square(6, 1.0);
  skin.insGroup(5);
  skin.insGroup(6);
  commit();
  wireOn(mine);
  wireOn(theirs);
  triangleOn(p5);
  triangleOn(p6);
  skin.clearMesh(5);
  EXPECT_EQ(mine->mesh->numWires, 0);
  EXPECT_EQ(p5->mesh->getNumElements(), 0);
  EXPECT_EQ(theirs->mesh->numWires, 1);
  EXPECT_EQ(p6->mesh->getNumElements(), 1);
  // Group 0 is the whole skin.
  skin.clearMesh(0);
  EXPECT_EQ(theirs->mesh->numWires, 0);
  EXPECT_EQ(p6->mesh->getNumElements(), 0);
}

TEST_F(Clearing, TheWholeMeshKeepsMeshOnlyPortsForTwoSolvers)
{
  struct Case
  {
    const char* solver;
    std::vector<std::string> left;
  };
  // Solver names are matched exactly, case included: "pecpatch" gives the same result as no solver
  // at all. The names in left stand in the order the ports are inserted below.
  const Case cases[] = {
      {"", {"topo", "free"}},
      {"PECPATCH", {"topo", "m1", "m2", "free"}},
      {"ADF_EMIND", {"topo", "m1", "m2", "free"}},
      {"pecpatch", {"topo", "free"}},
  };
  QRNEdge* e = edge(node(0), node(1));
  QRNPatch* p = square(1, 1.0);
  skin.insGroup(1);
  commit();
  // All cases run on one skin, so each pass empties the three lists and meshes the edge and patch
  // again, the pass before having cleared them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.solver);
    skin.getPortList().clear();
    skin.getLoadList().clear();
    skin.getNetworkList().clear();
    QRNMeshWire* w = wireOn(e);
    triangleOn(p);
    // A port tied to an edge outlives the mesh for every solver: it stays defined and loses only
    // its references to mesh objects.
    QRNPort topo;
    topo.name = "topo";
    topo.kind = 0;
    topo.defined = true;
    topo.topologicalObject = e;
    topo.hasMeshData = true;
    topo.meshObjects = {w};
    topo.indices = {0};
    // These two ports know nothing but the wire. Where the solver keeps them, they remain as
    // undefined ports with a name and no mesh data.
    QRNPort m1;
    m1.kind = 0;
    m1.hasMeshData = true;
    m1.meshObjects = {w};
    m1.indices = {0};
    QRNPort m2 = m1;
    m1.name = "m1";
    m2.name = "m2";
    QRNPort free;
    free.name = "free";
    for (const QRNPort& port : {topo, m1, m2, free})
      skin.insPort(port);
    // The load carries the name of port m1 and must share its fate, staying exactly when that port
    // stays.
    QRNLoad load;
    load.name = "m1";
    load.hasMeshData = true;
    load.meshObjects = {w};
    load.indices = {0};
    skin.insLoad(load);
    QRNNetwork net("net", 2, false, true);
    net.setSkin(&skin);
    skin.getNetworkList().push_back(net);
    // The list holds its own copy of net, so the connection is made on the list's element;
    // connecting net itself would leave the listed network unconnected.
    skin.getNetworkList().back().connectPort(0, w, 0);
    skin.markCheckPassed(13);
    skin.markCheckPassed(3);

    skin.clearWholeMesh(c.solver);
    std::vector<std::string> left;
    for (const QRNPort& port : skin.getPortList()) {
      left.push_back(port.name);
      EXPECT_FALSE(port.hasMeshData) << port.name;
      EXPECT_TRUE(port.meshObjects.empty()) << port.name;
      EXPECT_EQ(port.defined, port.name == "topo") << port.name;
    }
    EXPECT_EQ(left, c.left);
    // Four ports left marks the two solvers that keep mesh-only ports, the only cases in which the
    // load stays.
    EXPECT_EQ(skin.getLoadList().size(), c.left.size() == 4 ? 1u : 0u);
    EXPECT_FALSE(skin.getNetworkList()[0].getPorts()[0].IsConnected());
    EXPECT_EQ(e->mesh->numWires, 0);
    EXPECT_EQ(p->mesh->getNumElements(), 0);
    EXPECT_TRUE(skin.getChecksPassed().empty());
  }
}

}  // namespace

namespace {

// A fan of four triangles over the unit square around one interior vertex
// of the patch mesh pulled off the centre; the corners live in the global
// mesh, so only the centre may move.
struct SmoothingFan
{
  QRNSkin skin;
  QRNPatch* patch = nullptr;
  QRNMeshVert* centre = nullptr;
  SmoothingFan()
  {
    patch = skin.insPolygon({QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)}, 2);
    skin.insertNewEntitiesWithoutComputation();
    QRNMeshVert* corners[4];
    const QRNReal3D at[4] = {QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)};
    for (int k = 0; k < 4; ++k)
      corners[k] = skin.getGlobalMesh()->insVert(at[k], false);
    // The vertex starts 0.3 and 0.2 off the square's centre, about 0.36 away, and the smoothing
    // test measures its progress against that distance.
    centre = patch->mesh->insVert(QRNReal2D(0.8, 0.7), QRNReal3D(0.8, 0.7, 0), false, false);
    for (int k = 0; k < 4; ++k)
      patch->mesh->insTri(corners[k], corners[(k + 1) % 4], centre);
  }
};

}  // namespace

// Each block builds its own fan, because a successful smoothing moves the centre for good.
TEST(SmoothingByNumber, NumbersNamingNoElementAreSkippedAndACancelStops)
{
  {
    SmoothingFan fan;
    QRNComputation progress;
    // Numbers past the four elements and negative ones name nothing.
    fan.skin.smoothMesh(std::vector<int>{-1, 40, 0}, progress);
    // Number 0 does name an element, so the bad numbers beside it must not stop the smoothing.
    // Only a shorter distance to the middle is required, not an exact position.
    const QRNReal3D moved = fan.centre->getPosition();
    EXPECT_LT(std::hypot(moved.x - 0.5, moved.y - 0.5), std::hypot(0.3, 0.2)) << "the fan's centre moved inwards";
  }
  {
    SmoothingFan fan;
    QRNComputation progress;
    // Cancelled before the call, the smoothing must not take even one step, so the starting
    // coordinates are compared as they were set.
    progress.cancel();
    fan.skin.smoothMesh(std::vector<int>{0}, progress);
    const QRNReal3D kept = fan.centre->getPosition();
    EXPECT_DOUBLE_EQ(kept.x, 0.8);
    EXPECT_DOUBLE_EQ(kept.y, 0.7);
  }
}
