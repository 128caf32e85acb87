// Ports and loads carried from the topology onto the mesh and back.

#include "TopologyFixture.h"

#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshSettings.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPort.h>

#include <Basics/QRNComputation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Follows the next pointers from firstWire, so the result keeps the mesh's own list order. The
// tests lean on that order: front() is taken as the wire at the edge's start and back() as the one
// at its end. The edge must already have a mesh object.
std::vector<QRNMeshWire*> wiresOf(const QRNEdge* edge)
{
  std::vector<QRNMeshWire*> out;
  for (QRNMeshWire* w = edge->mesh->firstWire; w; w = w->next)
    out.push_back(w);
  return out;
}

// A segment edge (0, 0, 0) - (1, 0, 0) cut into four wires.
struct WireEdge
{
  TopologyFixture f;
  QRNEdge* edge = nullptr;

  // The edge has to exist before it can be meshed. Its length of 1 at a wire length of 0.25 gives
  // 1 / 0.25 = 4 wires, the count the wire port test asserts.
  WireEdge()
  {
    edge = f.edge(f.node(0), f.node(1));
    QRNComputation computation;
    f.skin.computeMesh(edge, QRNMesh1DSettings().wireLength(0.25), computation);
    f.skin.insertNewEntitiesWithoutComputation();
  }
};

// An end of 1 asks for the edge's last wire, 0 for its first, and the polarity is expected back
// unchanged on the mesh side. A null edge leaves the port undefined as well as without an object.
QRNPort wirePort(QRNEdge* edge, int end, int polarity)
{
  QRNPort port;
  port.name = "feed";
  port.kind = 0;
  port.defined = edge != nullptr;
  port.connected = true;
  port.topologicalObject = edge;
  port.endSelector = end;
  port.endValue = polarity;
  return port;
}

// A patch on the plane z = 0 whose mesh holds a chain of vertices along
// y = 0 with one element above and one below each link; an edge of the
// skin runs along the chain (closed: the chain is a ring round a centre
// fan instead, with only the fan's elements).
struct SeamPatch
{
  TopologyFixture f;
  QRNPatch* patch = nullptr;
  QRNEdge* edge = nullptr;
  std::vector<QRNMeshVert*> chain;
  std::vector<QRNMeshElem*> above, below;

  // The flag closed is read only together with ring. Without ring the chain is (0, 0, 0), (1, 0,
  // 0), (2, 0, 0), which gives two links; with ring it is the four corners of the unit square.
  explicit SeamPatch(bool ring = false, bool closed = false)
  {
    patch = f.patch(1);
    patch->surface = new TestPlane(&f.skin, QRNGeometricalObject::POLYGON);
    QRNMesh2D& mesh = *patch->mesh;
    if (!ring) {
      for (int i = 0; i < 3; ++i)
        chain.push_back(mesh.insVert(QRNReal3D(i, 0, 0), false));
      for (int i = 0; i < 2; ++i) {
        // Both elements of a link are wound counter-clockwise seen from +z, so they run along the
        // shared link in opposite directions.
        above.push_back(mesh.insTri(chain[i], chain[i + 1], mesh.insVert(QRNReal3D(i + 0.5, 1, 0), false)));
        below.push_back(mesh.insTri(chain[i + 1], chain[i], mesh.insVert(QRNReal3D(i + 0.5, -1, 0), false)));
      }
      edge = f.edge(f.node(0), f.node(2));
    } else {
      const QRNReal3D corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
      for (const QRNReal3D& c : corners)
        chain.push_back(mesh.insVert(c, false));
      QRNMeshVert* centre = mesh.insVert(QRNReal3D(0.5, 0.5, 0), false);
      // The modulo joins the last corner back to the first, so the fan has four elements even when
      // the edge itself stays open.
      for (int i = 0; i < 4; ++i)
        above.push_back(mesh.insTri(chain[i], chain[(i + 1) % 4], centre));
      QRNNode* start = f.node(0);
      edge = f.edge(start, closed ? start : f.node(0, 1));
    }
    // The edge takes the chain in order. A closed ring does not list its first vertex again, so
    // its fourth link cannot be read off the vertex list alone.
    for (QRNMeshVert* v : chain)
      edge->meshVertices.pushBack(v);
    f.skin.insertNewEntitiesWithoutComputation();
  }

  // Describes the port by one reference to patch and edge instead of by mesh elements. Side 0
  // stands for the elements in above and side 1 for those in below; sign should come back as the
  // polarity of every element laid.
  QRNPort alongPort(int side, int sign) const
  {
    QRNPort port;
    port.name = "gap";
    port.kind = 1;
    port.defined = true;
    port.connected = true;
    QRNSurfaceDefinition ref;
    ref.object = patch;
    ref.edge = edge;
    ref.side = side;
    ref.value = sign;
    port.surfaceDefinitions.push_back(ref);
    return port;
  }
};

}  // namespace

TEST(PortTransferTest, WirePortsTakeTheWireAtTheirEnd)
{
  struct Case
  {
    const char* name;
    int end;
    int polarity;
    bool connected;
    bool nullEdge;
    bool onMeshAlready;
    bool laid;
  };
  // The first two rows are laid at opposite ends. Each of the others withholds something the
  // transfer needs: the connection, the edge, or a port that has no mesh data yet.
  const Case cases[] = {
      {"end node, polarity -1", 1, -1, true, false, false, true},
      {"start node, polarity 1", 0, 1, true, false, false, true},
      {"not connected", 1, 1, false, false, false, false},
      {"no edge", 1, 1, true, true, false, false},
      {"already on the mesh", 1, 1, true, false, true, false},
  };
  for (const Case& c : cases) {
    WireEdge w;
    QRNPort port = wirePort(c.nullEdge ? nullptr : w.edge, c.end, c.polarity);
    port.connected = c.connected;
    port.hasMeshData = c.onMeshAlready;
    w.f.skin.getPortList().push_back(port);
    w.f.skin.fromTopologyToMesh_portList();
    const QRNPort& after = w.f.skin.getPortList().back();
    // A port that is passed over must stay untouched: no mesh objects are added, and hasMeshData
    // keeps the value it was given, true in the last row.
    if (!c.laid) {
      EXPECT_TRUE(after.meshObjects.empty()) << c.name;
      EXPECT_EQ(after.hasMeshData, c.onMeshAlready) << c.name;
      continue;
    }
    const std::vector<QRNMeshWire*> wires = wiresOf(w.edge);
    ASSERT_EQ(wires.size(), 4u);
    ASSERT_EQ(after.meshObjects.size(), 1u) << c.name;
    EXPECT_EQ(after.meshObjects[0], c.end == 1 ? wires.back() : wires.front()) << c.name;
    EXPECT_EQ(after.indices, std::vector<int>{c.end}) << c.name;
    EXPECT_EQ(after.polarities, std::vector<int>{c.polarity}) << c.name;
    EXPECT_EQ(after.count, 1);
    EXPECT_TRUE(after.hasMeshData);
  }
}

// A load needs no connection flag set to be laid. The true endSelector counts as end 1, hence the
// last wire and index 1.
TEST(PortTransferTest, LoadsAreLaidWhetherConnectedOrNot)
{
  WireEdge w;
  QRNLoad load;
  load.name = "r";
  load.kind = 0;
  load.defined = true;
  load.topologicalObject = w.edge;
  load.endSelector = true;
  w.f.skin.getLoadList().push_back(load);
  // The copy differs from the first load only in its missing edge and is still marked defined, so
  // the null edge alone must keep it off the mesh.
  QRNLoad orphan = load;
  orphan.topologicalObject = nullptr;
  w.f.skin.getLoadList().push_back(orphan);
  w.f.skin.fromTopologyToMesh_loadList();
  const QRNLoad& laid = w.f.skin.getLoadList()[0];
  ASSERT_EQ(laid.meshObjects.size(), 1u);
  EXPECT_EQ(laid.meshObjects[0], wiresOf(w.edge).back());
  EXPECT_EQ(laid.indices, std::vector<int>{1});
  EXPECT_TRUE(w.f.skin.getLoadList()[1].meshObjects.empty());
}

TEST(PortTransferTest, SideFlagChoosesTheElementsAcrossTheSeam)
{
  for (const int side : {0, 1}) {
    SeamPatch s;
    s.f.skin.getPortList().push_back(s.alongPort(side, -1));
    s.f.skin.fromTopologyToMesh_portList();
    const QRNPort& port = s.f.skin.getPortList()[0];
    const std::vector<QRNMeshElem*>& expected = side == 0 ? s.above : s.below;
    // One element per link, in chain order: the two links 0-1 and 1-2 give two elements, all from
    // the requested side.
    ASSERT_EQ(port.meshObjects.size(), 2u) << side;
    EXPECT_EQ(port.meshObjects[0], expected[0]) << side;
    EXPECT_EQ(port.meshObjects[1], expected[1]) << side;
    EXPECT_EQ(port.polarities, (std::vector<int>{-1, -1}));
    EXPECT_EQ(port.count, 2);
    // The edge index names the side along the chain.
    for (std::size_t m = 0; m < 2; ++m) {
      const auto* e = static_cast<const QRNMeshElem*>(port.meshObjects[m]);
      const int j = port.indices[m];
      const QRNMeshVert* a = e->verts[j];
      // Index j stands for the side from vertex j to the next one, wrapping after 2 because the
      // elements are triangles. Either direction is accepted, since the two sides of the seam run
      // along the link in opposite senses.
      const QRNMeshVert* b = e->verts[(j + 1) % 3];
      EXPECT_TRUE((a == s.chain[m] && b == s.chain[m + 1]) || (a == s.chain[m + 1] && b == s.chain[m]));
    }
  }
}

// The mesh is the same in both rounds; only the edge's end node differs. Four vertices give the
// links 0-1, 1-2 and 2-3, and the link 3-0 is added only if the edge starts and ends at one node,
// hence 4 against 3.
TEST(PortTransferTest, ClosedEdgeClosesTheChain)
{
  for (const bool closed : {true, false}) {
    SeamPatch s(true, closed);
    s.f.skin.getPortList().push_back(s.alongPort(0, 1));
    s.f.skin.fromTopologyToMesh_portList();
    EXPECT_EQ(s.f.skin.getPortList()[0].meshObjects.size(), closed ? 4u : 3u);
  }
}

TEST(PortTransferTest, MeshOnlyElementPortNeedsTheWholeEdge)
{
  for (const bool whole : {true, false}) {
    SeamPatch s;
    QRNPort port;
    port.name = "m";
    port.kind = 1;
    port.connected = true;
    port.hasMeshData = true;
    // Side 0 of each element in above is its chain link, so two elements cover the whole edge,
    // while one covers only link 0-1 and must leave the port undefined.
    for (std::size_t k = 0; k < (whole ? 2u : 1u); ++k) {
      port.meshObjects.push_back(s.above[k]);
      port.indices.push_back(0);
      port.polarities.push_back(-1);
    }
    port.count = static_cast<int>(port.meshObjects.size());
    s.f.skin.getPortList().push_back(port);
    s.f.skin.fromMeshToTopology_portList();
    const QRNPort& after = s.f.skin.getPortList()[0];
    EXPECT_EQ(after.defined, whole);
    if (!whole) {
      EXPECT_TRUE(after.surfaceDefinitions.empty());
      continue;
    }
    // One reference for the edge met twice.
    ASSERT_EQ(after.surfaceDefinitions.size(), 1u);
    EXPECT_EQ(after.surfaceDefinitions[0].object, s.patch);
    EXPECT_EQ(after.surfaceDefinitions[0].edge, s.edge);
    EXPECT_EQ(after.surfaceDefinitions[0].side, 0);
    EXPECT_EQ(after.surfaceDefinitions[0].value, -1);
    // The transfer must not leave the edge marked as visited.
    EXPECT_FALSE(s.edge->visited);
  }
}

// The way back for a wire port: index 1 of the last wire lies at the edge's lastNode, so the port
// becomes end 1 of that edge. If that node is suppressed, the port stays undefined.
TEST(PortTransferTest, MeshOnlyWirePortFindsItsEdgeEnd)
{
  for (const bool suppressed : {false, true}) {
    WireEdge w;
    w.edge->lastNode->suppressed = suppressed;
    QRNPort port;
    port.name = "w";
    port.kind = 0;
    port.hasMeshData = true;
    port.meshObjects.push_back(wiresOf(w.edge).back());
    port.indices.push_back(1);
    port.polarities.push_back(-1);
    port.count = 1;
    w.f.skin.getPortList().push_back(port);
    w.f.skin.fromMeshToTopology_portList();
    const QRNPort& after = w.f.skin.getPortList()[0];
    EXPECT_EQ(after.defined, !suppressed);
    if (suppressed)
      continue;
    EXPECT_EQ(after.topologicalObject, w.edge);
    EXPECT_EQ(after.endSelector, 1);
    EXPECT_EQ(after.endValue, -1);
  }
}

// A second element above the first link whose score differs by delta from
// the first one's, the lower score met first at the vertex: a difference
// within 1e-8 keeps the first candidate, a larger one takes the better.
TEST(PortTransferTest, NearlyEqualScoresKeepTheFirstCandidate)
{
  for (const double delta : {1e-9, 1e-6}) {
    SeamPatch s;
    // The new apex starts at the position of the first element's apex, so both elements have the
    // same shape until it is moved below.
    QRNMeshVert* apex = s.patch->mesh->insVert(QRNReal3D(0.5, 1, 0), false);
    QRNMeshElem* rival = s.patch->mesh->insTri(s.chain[0], s.chain[1], apex);
    ASSERT_NE(rival, nullptr);
    QRNMeshElem* first = nullptr;
    // Which element is met first depends on the vertex's incidence list, so it is looked up rather
    // than assumed. The element below the chain is skipped.
    for (const QRNMeshIncidentElem* i = s.chain[0]->incidentElements; i && !first; i = i->next)
      if (i->elem == rival || i->elem == s.above[0])
        first = i->elem;
    // With the apex at (x, 1, 0) the score is 1 / sqrt(1 + x * x), about 0.8944 at x = 0.5. Only
    // the rival can be moved, so it is lowered when it comes first and raised when it comes
    // second; either way the first candidate scores less.
    const double score = 1.0 / std::sqrt(1.25) + (first == rival ? -delta : delta);
    // Solves the score for x. Raising it by 1e-6 moves the apex from 0.5 to about 0.4999972.
    apex->setCoord(QRNReal3D(std::sqrt(1.0 / (score * score) - 1.0), 1, 0));
    QRNMeshElem* second = first == rival ? s.above[0] : rival;
    s.f.skin.getPortList().push_back(s.alongPort(0, 1));
    s.f.skin.fromTopologyToMesh_portList();
    const QRNPort& port = s.f.skin.getPortList()[0];
    ASSERT_EQ(port.meshObjects.size(), 2u);
    EXPECT_EQ(port.meshObjects[0], delta < 1e-8 ? first : second) << delta;
  }
}
