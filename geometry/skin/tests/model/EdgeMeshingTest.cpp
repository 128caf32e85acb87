// Edge meshing: the request's checks, the four sampling kinds, chains
// meshed from their root, and the meshed test.

#include "MessageRecorder.h"
#include "TopologyFixture.h"

#include <SkinForge/QRNLink.h>
#include <SkinForge/QRNLinkManager.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <Basics/QRNComputation.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SurfKit/QRNArc.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {


// A curve that samples to one point whatever it is asked.
class OnePointSegment : public QRNSegment
{
public:
  using QRNSegment::QRNSegment;
  // Ignores both arguments and returns the curve's midpoint alone, too few points for even one
  // wire.
  std::vector<QRNReal3D> sample(double, double) override { return {evaluateAt(0.5)}; }
};

}  // namespace

TEST(EdgeMeshingTest, RequestChecksAndMessages)
{
  const std::string tooShort =
      "The wire length must be larger than the mesh tolerance.\nPlease, increase the wire length or decrease the mesh "
      "tolerance in Options -> Mesher Settings.";
  // Algorithm 0 reads a as the wire length; algorithm 1 reads a as the length and b as the
  // approximation. The length 1e-6 is positive but below the mesh tolerance, so it gets results of
  // its own, -3 and -5, apart from -2 and -4 for values that are not positive.
  const struct
  {
    int algorithm;
    double a, b;
    int result;
    std::string message;
  } cases[] = {
      {0, 0.0, 0.0, -2, "Please, insert a positive value for the wire length."},
      {0, 1e-6, 0.0, -3, tooShort},
      {1, 0.5, 0.0, -4, "Please, insert positive values for the length and approximation."},
      {1, -1.0, 0.1, -4, "Please, insert positive values for the length and approximation."},
      {1, 1e-6, 0.1, -5, tooShort},
      {7, 1.0, 1.0, -6, "Please, select a valid mesh algorithm."},
  };
  for (const auto& c : cases) {
    TopologyFixture f;
    QRNEdge* e = f.edge(f.node(0), f.node(1));
    SkinMessages::Recorder capture;
    EXPECT_EQ(e->computeMesh(c.algorithm, c.a, c.b), c.result) << c.algorithm << " " << c.a;
    ASSERT_EQ(SkinMessages::recorded().size(), 1u);
    EXPECT_EQ(SkinMessages::recorded()[0].first, 2);
    EXPECT_EQ(SkinMessages::recorded()[0].second, c.message);
    EXPECT_EQ(e->mesh->numWires, 0);
  }
  TopologyFixture f;
  QRNEdge* e = f.edge(f.node(0), f.node(1));
  // The edge is 1 long, so 0.25 gives 4 wires. The same request on the edge once meshed returns 2
  // instead of 1.
  EXPECT_EQ(e->computeMesh(0, 0.25, 0), 1);
  EXPECT_EQ(e->mesh->numWires, 4);
  EXPECT_EQ(e->computeMesh(0, 0.25, 0), 2);
}

TEST(EdgeMeshingTest, SamplingKinds)
{
  // Closed edges: a full circle of length 3. The wire count of a length
  // request is the arc sampler's own (-1: not checked here).
  struct Case
  {
    const char* name;
    bool closed;
    QRNMesh1DSettings settings;
    int wires;
    double storedLength;
    int storedNumber;
  };
  const double closedLength = 3.0;
  const double radius = closedLength / (2 * M_PI);
  // On the closed edge a length of 1.0 is stored as 0.5 and a number of 2 as 6, both six steps
  // round the 3.0; the open edge keeps its 2. isoparam(0) still gives one wire, and default
  // settings give none. A stored value of 0 means not checked.
  const Case cases[] = {
      {"closed wire length", true, QRNMesh1DSettings().wireLength(1.0), -1, 0.5, 0},
      {"closed wire number", true, QRNMesh1DSettings().wireNumber(2), 6, 0.0, 6},
      {"open wire number", false, QRNMesh1DSettings().wireNumber(2), 2, 0.0, 2},
      {"isoparametric 0", false, QRNMesh1DSettings().isoparam(0), 1, 0.0, 1},
      {"isoparametric 3", false, QRNMesh1DSettings().isoparam(3), 3, 0.0, 3},
      {"none", false, QRNMesh1DSettings(), 0, 0.0, 0},
  };
  for (const Case& c : cases) {
    TopologyFixture f;
    QRNEdge* e = nullptr;
    if (c.closed) {
      QRNNode* n = f.node(radius, 0, 0);
      e = f.skin.insEdge(n, n);
      n->incEdges.pushFront(e);
      // Starts and ends at (radius, 0, 0), where the single node lies, with radius about 0.477.
      auto* arc = new QRNArc(&f.skin, radius, radius, 0.0, 2 * M_PI, QRNReal3D(0, 0, 0), QRNMatrix3D());
      arc->init(true);
      e->curve = arc;
    } else {
      e = f.edge(f.node(0), f.node(1));
    }
    // Written straight into the mesh, so sample() runs without the request checks of
    // computeMesh().
    e->mesh->settings = c.settings;
    const int made = e->sample(f.skin.getGlobalMesh(), true);
    EXPECT_EQ(e->mesh->numWires, made) << c.name;
    if (c.wires >= 0)
      EXPECT_EQ(made, c.wires) << c.name;
    if (c.storedLength > 0)
      EXPECT_NEAR(e->mesh->settings.length, c.storedLength, 1e-9) << c.name;
    if (c.storedNumber > 0)
      EXPECT_EQ(e->mesh->settings.steps, c.storedNumber) << c.name;
    // Guards front() and back() below: the case with default settings makes no vertices.
    if (made > 0) {
      // The vertex list runs from the first node to the last (one vertex at a closed edge's node).
      EXPECT_EQ(e->meshVertices.size(), static_cast<unsigned>(made + (c.closed ? 0 : 1))) << c.name;
      // A closed edge's node vertex is met twice and listed once, at the back.
      QRNMeshVert* atNode = c.closed ? e->meshVertices.back() : e->meshVertices.front();
      EXPECT_TRUE(atNode->coord().isEqual(e->firstNode->getCoord(), 1e-12)) << c.name;
    }
  }
}

TEST(EdgeMeshingTest, SinglePointSamplerStillGivesOneWire)
{
  TopologyFixture f;
  QRNNode* a = f.node(0);
  QRNNode* b = f.node(2);
  QRNEdge* e = f.skin.insEdge(a, b);
  e->curve = new OnePointSegment(&f.skin, a->getCoord(), b->getCoord());
  e->curve->init(true);
  e->mesh->settings.wireLength(0.5);
  // A length of 0.5 would give 4 wires on this edge of length 2. With one sample point the edge
  // falls back to a single wire from node to node, 2.0 long.
  EXPECT_EQ(e->sample(f.skin.getGlobalMesh(), true), 1);
  ASSERT_EQ(e->mesh->numWires, 1);
  EXPECT_NEAR(e->mesh->firstWire->getLength(), 2.0, 1e-12);
}

TEST(EdgeMeshingTest, ChainRootMeshedFirstAndCopiedAlong)
{
  TopologyFixture f;
  QRNEdge* root = f.edge(f.node(0, 0), f.node(1, 0));
  QRNEdge* second = f.edge(f.node(0, 1), f.node(1, 1));
  auto* link = f.skin.getLinkManager()->createLink();
  ASSERT_EQ(link->addEdge(root), 0);
  ASSERT_EQ(link->addEdge(second), 0);
  // The settings go on second, which is not the root. Sampling it has to mesh root first, with the
  // number 5 handed up to it, before second gets its copy.
  second->mesh->settings.wireNumber(5);
  EXPECT_EQ(second->sample(f.skin.getGlobalMesh(), true), 5);
  EXPECT_EQ(root->mesh->numWires, 5);
  EXPECT_EQ(root->mesh->settings.steps, 5);
  ASSERT_EQ(second->meshVertices.size(), 6u);
  // second lies at y = 1 and root at y = 0, so the copied vertices must sit at second's own place.
  EXPECT_NEAR(second->meshVertices.back()->coord().y, 1.0, 1e-12);
}

TEST(EdgeMeshingTest, ParentCycleFromADamagedFileEnds)
{
  TopologyFixture f;
  QRNEdge* a = f.edge(f.node(0, 0), f.node(1, 0));
  QRNEdge* b = f.edge(f.node(0, 1), f.node(1, 1));
  // Each edge names the other as its parent, so a climb towards the root would go round for ever
  // unless it notices the repeat.
  a->attributeSet().setPointer("PARENT_EDGE", b);
  b->attributeSet().setPointer("PARENT_EDGE", a);
  a->mesh->settings.wireNumber(3);
  EXPECT_EQ(a->sample(f.skin.getGlobalMesh(), true), 3);
  EXPECT_EQ(a->mesh->numWires, 3);
}

TEST(EdgeMeshingTest, CellNodeSplitsTheNearestWire)
{
  TopologyFixture f;
  QRNEdge* e = f.edge(f.node(0), f.node(1));
  // The wires 0..0.5 and 0.5..1 have their middles at 0.25 and 0.75, so 0.3 is nearest to the
  // first. sample() returns the 2 wires asked for, while the split leaves 3 in the mesh, with
  // vertices at 0, 0.25, 0.5 and 1.
  f.skin.insCellNode(0.3, 0, 0);
  e->mesh->settings.wireNumber(2);
  EXPECT_EQ(e->sample(f.skin.getGlobalMesh(), true), 2);
  EXPECT_EQ(e->mesh->numWires, 3);
  std::vector<double> xs;
  e->meshVertices.forEach([&](QRNMeshVert* v) { xs.push_back(v->coord().x); });
  ASSERT_EQ(xs.size(), 4u);
  EXPECT_NEAR(xs[1], 0.25, 1e-12);  // the middle of the wire 0..0.5
}

TEST(EdgeMeshingTest, MeshedAsCanonicalObjects)
{
  TopologyFixture f;
  QRNEdge* e = f.edge(f.node(0), f.node(1));
  EXPECT_FALSE(e->isMeshed());
  QRNPatch* p = f.patch();
  QRNPatch* q = f.patch();
  e->incPatches.pushBack(p);
  e->incPatches.pushBack(q);
  auto* marker = reinterpret_cast<QRNMeshCanonicalObj*>(p);  // only its presence is read
  p->canonicalObj = marker;
  // Both incident patches need a canonical object before the edge counts as meshed; it has no
  // wires of its own here.
  EXPECT_FALSE(e->isMeshed());
  q->canonicalObj = marker;
  EXPECT_TRUE(e->isMeshed());
  // The marker is really a patch, so it is taken out before the fixture is torn down.
  p->canonicalObj = q->canonicalObj = nullptr;
}

TEST(EdgeMeshingTest, VerticesGoWhereTheNodesAndPatchesSay)
{
  {
    // A suppressed edge's interior vertices go into its front patch's mesh;
    // its end vertices, at nodes with an ordinary edge, into the global mesh.
    TopologyFixture f;
    QRNNode* a = f.node(0);
    QRNNode* b = f.node(1);
    QRNEdge* e = f.edge(a, b);
    f.edge(a, f.node(0, 1));
    f.edge(b, f.node(1, 1));
    QRNPatch* p = f.patch();
    e->incPatches.pushBack(p);
    e->suppressed = true;
    e->mesh->settings.wireNumber(4);
    EXPECT_EQ(e->sample(f.skin.getGlobalMesh(), true), 4);
    // Four wires have five vertices: 3 inside and 2 at the nodes, which leaves none for the edge's
    // own mesh.
    EXPECT_EQ(p->mesh->numVertices, 3);
    EXPECT_EQ(e->mesh->numVertices, 0);
    EXPECT_EQ(f.skin.getGlobalMesh()->numVertices, 2);
  }
  {
    // An ordinary edge keeps the vertex at a suppressed node in its own mesh.
    TopologyFixture f;
    QRNNode* a = f.node(0);
    QRNNode* b = f.node(1);
    b->suppressed = true;
    QRNEdge* e = f.edge(a, b);
    e->mesh->settings.wireNumber(2);
    EXPECT_EQ(e->sample(f.skin.getGlobalMesh(), true), 2);
    // Two wires have three vertices: the middle one and the one at b stay here, while the one at a
    // goes into the global mesh.
    EXPECT_EQ(e->mesh->numVertices, 2);
    EXPECT_EQ(f.skin.getGlobalMesh()->numVertices, 1);
  }
}

TEST(EdgeMeshingTest, SkinRefusesShortStepsAndSuppressedEdges)
{
  TopologyFixture f;
  QRNEdge* e = f.edge(f.node(0), f.node(1));
  QRNComputation computation;
  {
    SkinMessages::Recorder capture;
    EXPECT_EQ(f.skin.computeMesh(e, QRNMesh1DSettings().minimal(1e-7, 0.1), computation), 0);
    EXPECT_EQ(capture.texts(), std::vector<std::string>{
                                   "2:Too small meshing step length!\n(It cannot be smaller than the mesh tolerance)"});
  }
  // A suppressed edge and a null one are refused with the same 0 as a step below the tolerance.
  e->suppressed = true;
  EXPECT_EQ(f.skin.computeMesh(e, QRNMesh1DSettings().wireNumber(3), computation), 0);
  EXPECT_EQ(f.skin.computeMesh(nullptr, QRNMesh1DSettings().wireNumber(3), computation), 0);
}
