// Suppression of nodes and edges: the refusals with their messages, the
// tangent test, the shared meshes, the ring, and the single-entity removals.

#include "HostRecorder.h"
#include "SkinFixture.h"

#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNTract.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

// The buffer starts out empty, so a lookup that writes nothing gives an empty string instead of
// stray stack bytes.
std::string attributeText(QRNObject* o, const char* key)
{
  char buffer[64] = "";
  o->getAttributes().getAttribute(key, buffer, sizeof buffer);
  return buffer;
}

struct Corner : SkinFixture
{
  // Two edges meeting at the origin, the second turned by `degrees` from the
  // straight continuation of the first; the first bounds a patch.
  void corner(double degrees, bool bounded = true)
  {
    // At 0 degrees the second edge ends at (1, 0), in line with the first, which comes from (-1,
    // 0); 90 degrees would end it at (0, 1).
    const double a = degrees * 3.14159265358979323846 / 180.0;
    middle = node(0);
    e1 = edge(node(-1), middle);
    // The middle is the last node of e1 and the first node of e2. The end selectors of the port
    // and load cases depend on this order.
    e2 = edge(middle, node(std::cos(a), std::sin(a)));
    if (bounded)
      bound(square(1, 1.0), {e1});
  }
  QRNNode* middle = nullptr;
  QRNEdge* e1 = nullptr;
  QRNEdge* e2 = nullptr;
};

// Corner stays free of testing::Test, so a test can build a fresh one for each pass of a loop
// while the fixture inherits the same members.
struct Suppression : Corner, testing::Test
{
};

// Each case begins with a straight corner and changes one thing, so the refusal can be put down to
// that change. A refusal must leave the flag, the mesh and the attribute as they were.
TEST_F(Suppression, NodeRefusals)
{
  struct Case
  {
    const char* what;
    std::function<void(Corner&)> setUp;
    const char* message;  // null: silent
  };
  const Case cases[] = {
      {"three edges", [](Corner& s) { s.edge(s.middle, s.node(0, -1)); }, nullptr},
      {"one edge", [](Corner& s) { s.e2->suppressed = true; }, nullptr},
      {"two groups", [](Corner& s) { s.e2->group = 4; },
       "Node is shared between two different groups, it can not be suppressed."},
      {"two free wires", nullptr, "It can not be suppressed. Delete it."},
      {"junction", [](Corner& s) { s.e2->getAttributes().setAttribute("JUNCTION", ""); },
       "Node is shared between edges which have a junction defined, it can not be suppressed."},
      {"port",
       [](Corner& s) {
         QRNPort p;
         p.kind = 0;
         p.defined = true;
         p.topologicalObject = s.e2;
         p.endSelector = 0;  // its first node: the middle
         s.skin.insPort(p);
       },
       "On this node there is defined a port, it can not be suppressed."},
      {"load",
       [](Corner& s) {
         QRNLoad l;
         l.kind = 0;
         l.defined = true;
         l.topologicalObject = s.e1;
         l.endSelector = true;  // its last node: the middle
         s.skin.insLoad(l);
       },
       "On this node there is defined a load, it can not be suppressed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Corner s;
    // The case without a setUp is the one with two free wires: the null function also leaves out
    // the patch. Giving that case a setUp would bring the patch back and change what it tests.
    s.corner(0.0, c.setUp != nullptr);
    if (c.setUp)
      c.setUp(s);
    SkinHost::Recorder host;
    QRNMesh1D* before = s.e2->mesh;
    EXPECT_FALSE(s.skin.suppressNode(s.middle));
    EXPECT_FALSE(s.middle->suppressed);
    EXPECT_EQ(s.e2->mesh, before);
    // The attribute has to be absent here, not "0", which is what a node carries after being
    // suppressed and released again.
    EXPECT_FALSE(s.middle->getAttributes().hasAttribute("suppressed"));
    if (c.message)
      EXPECT_EQ(SkinHost::heard().messages, std::vector<std::string>{std::string("2:") + c.message});
    else
      EXPECT_TRUE(SkinHost::heard().messages.empty());
  }
}

// This is the port of the refusal table with the other end selected. It shows that the chosen end
// counts, not merely the edge the port sits on.
TEST_F(Suppression, APortAtTheFarEndDoesNotBlock)
{
  corner(0.0);
  QRNPort p;
  p.kind = 0;
  p.defined = true;
  p.topologicalObject = e2;
  p.endSelector = 1;  // the far end
  skin.insPort(p);
  EXPECT_TRUE(skin.suppressNode(middle));
}

TEST_F(Suppression, NearlyTangentEdgesShareOneMesh)
{
  // The two angles lie on either side of the tangent limit. The 15 below merely tells them apart;
  // the test pins the limit no closer than between 10 and 20 degrees.
  for (double degrees : {10.0, 20.0}) {
    SCOPED_TRACE(degrees);
    Corner s;
    s.corner(degrees);
    const bool straight = degrees < 15.0;
    EXPECT_EQ(s.skin.suppressNode(s.middle), straight);
    EXPECT_EQ(s.e1->mesh == s.e2->mesh, straight);
    if (straight) {
      // Both lists are sorted by pointer because the order of edges within a shared mesh is not
      // part of what is tested.
      std::vector<QRNEdge*> listed = s.e1->mesh->edges;
      std::sort(listed.begin(), listed.end());
      std::vector<QRNEdge*> both = {s.e1, s.e2};
      std::sort(both.begin(), both.end());
      EXPECT_EQ(listed, both);
      EXPECT_EQ(attributeText(s.middle, "suppressed"), "1");
    }
    EXPECT_TRUE(checkTopology(s.skin));
  }
}

// The second toggle must undo the first completely: each edge gets a mesh that lists that edge
// alone, and the attribute stays behind as "0".
TEST_F(Suppression, TogglingTwiceSplitsTheMeshAgain)
{
  corner(5.0);
  EXPECT_TRUE(skin.toggleSuppressNode(middle));
  EXPECT_TRUE(middle->suppressed);
  EXPECT_TRUE(skin.toggleSuppressNode(middle));
  EXPECT_FALSE(middle->suppressed);
  EXPECT_EQ(attributeText(middle, "suppressed"), "0");
  EXPECT_NE(e1->mesh, e2->mesh);
  EXPECT_EQ(e1->mesh->edges, std::vector<QRNEdge*>{e1});
  EXPECT_EQ(e2->mesh->edges, std::vector<QRNEdge*>{e2});
  EXPECT_TRUE(checkTopology(skin));
}

TEST_F(Suppression, AClosedRingKeepsOneMesh)
{
  // Three edges a -> b -> c -> a, every node suppressed, one shared mesh.
  QRNNode* a = node(0);
  QRNNode* b = node(1);
  QRNNode* c = node(0, 1);
  std::vector<QRNEdge*> ring = {edge(a, b), edge(b, c), edge(c, a)};
  QRNMesh1D* shared = ring[0]->mesh;
  for (QRNEdge* e : {ring[1], ring[2]}) {
    // The edge's own mesh is deleted before its pointer is overwritten, or it would leak. Listing
    // the edge in the shared mesh keeps the link the same in both directions.
    delete e->mesh;
    e->mesh = shared;
    shared->edges.push_back(e);
  }
  // The flags are set directly because the triangle turns by 90 degrees or more at its corners,
  // far beyond what the tangent test lets through.
  for (QRNNode* n : {a, b, c})
    n->suppressed = true;
  commit();
  // With a released, the edges still hang together through b and c, so the mesh must not be split.
  // Releasing b as well leaves c as the one join, between ring[1] and ring[2].
  EXPECT_TRUE(skin.unsuppressNode(a, nullptr));
  for (QRNEdge* e : ring)
    EXPECT_EQ(e->mesh, shared);
  EXPECT_EQ(shared->edges.size(), 3u);
  // The next one opens the ring: the edges on either side part.
  EXPECT_TRUE(skin.unsuppressNode(b, nullptr));
  EXPECT_NE(ring[0]->mesh, ring[1]->mesh);
  EXPECT_EQ(ring[1]->mesh, ring[2]->mesh);
  EXPECT_TRUE(checkTopology(skin));
}

TEST_F(Suppression, EdgeBetweenPatchesOfTwoGroupsKeepsGroupMinusOne)
{
  QRNEdge* e = edge(node(0), node(1));
  QRNPatch* p = square(1, 1.0);
  QRNPatch* q = square(2, 1.0);
  bound(p, {e});
  bound(q, {e});
  // Group 3 belongs to neither patch, so the -1 read afterwards must have been written by the
  // refused call.
  e->group = 3;
  EXPECT_FALSE(skin.suppressEdge(e));
  EXPECT_EQ(e->group, -1);
  EXPECT_FALSE(e->suppressed);
  // One group, coplanar: suppressed, one patch mesh; and back.
  q->group = 1;
  EXPECT_TRUE(skin.toggleSuppressEdge(e));
  EXPECT_TRUE(e->suppressed);
  EXPECT_EQ(p->mesh, q->mesh);
  EXPECT_TRUE(checkTopology(skin));
  EXPECT_TRUE(skin.toggleSuppressEdge(e));
  EXPECT_NE(p->mesh, q->mesh);
  EXPECT_EQ(q->mesh->patches, std::vector<QRNPatch*>{q});
  EXPECT_TRUE(checkTopology(skin));
}

// The using-declarations make the two removal methods public here, so the test can call them
// directly.
struct Removals : QRNSkin
{
  using QRNSkin::elimEdge;
  using QRNSkin::elimNode;
};

TEST(SuppressionRemovals, ElimDropsTheEntityAndWhatSitsOnIt)
{
  Removals skin;
  // Null must be accepted quietly by both removals.
  skin.elimNode(nullptr);
  skin.elimEdge(nullptr);
  QRNNode* a = skin.insNode(QRNReal3D(0, 0, 0));
  QRNNode* b = skin.insNode(QRNReal3D(1, 0, 0));
  QRNEdge* e = skin.insEdge(a, b);
  QRNPort p;
  p.name = "on e";
  p.kind = 0;
  p.defined = true;
  p.topologicalObject = e;
  skin.insPort(p);
  // Removing the edge takes its port along. Node b must outlive both removals, as the last check
  // shows.
  skin.elimEdge(e);
  EXPECT_TRUE(skin.getPortList().empty());
  EXPECT_FALSE(skin.getTempEdgeList().contains(e));
  skin.elimNode(a);
  EXPECT_EQ(listItems(skin.getTempNodeList()), std::vector<QRN::CompGeom::Mesher::Node*>{b});
}

}  // namespace
