// The antenna facade's slots: edges found by their end points in either
// order, patches chosen by a direction, loads on nodes, and records bound to
// network connections.

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinInterfaces.h>
#include <Basics/QRNComputation.h>

#include <gtest/gtest.h>

#include <vector>

using QRN::CompGeom::Mesher::AntennaImpl;
using P = QRNReal3D;

namespace {

// Two unit squares sewn along x = 1: left (0..1) and right (1..2).
class AntennaSlots : public ::testing::Test
{
protected:
  // A fatal assertion in here keeps the test body from running, so the tests may use shared
  // without checking it again.
  void SetUp() override
  {
    left = skin.insPolygon({P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)}, 1);
    right = skin.insPolygon({P(1, 0, 0), P(2, 0, 0), P(2, 1, 0), P(1, 1, 0)}, 2);
    QRNComputation progress;
    ASSERT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
    // Sewing must come first: only then do both squares hang on one edge. That edge is known by
    // its two incident patches, while the other sides of the squares border one patch each.
    skin.getEdgeList().forEach([&](QRNEdge* e) {
      if (e->incPatches.size() == 2)
        shared = e;
    });
    ASSERT_NE(shared, nullptr);
  }

  // The skin is declared before the antenna because members are built in this order and the
  // antenna is given the skin's address.
  QRNSkin skin;
  AntennaImpl antenna{&skin};
  // Both are taken before glueAll and compared after it, so the tests rely on sewing keeping these
  // patch objects.
  QRNPatch* left = nullptr;
  QRNPatch* right = nullptr;
  QRNEdge* shared = nullptr;
};

TEST_F(AntennaSlots, EdgePortsInEitherOrder)
{
  // The ends are read from the edge itself, so the test holds whichever way sewing has directed
  // it.
  const P a = shared->firstNode->getCoord(), b = shared->lastNode->getCoord();
  ASSERT_EQ(antenna.insPort("p", a, b), 0);
  // Here the ends are swapped and one is off by 1e-9, so the search has to match points within a
  // tolerance.
  ASSERT_EQ(antenna.insPort("q", b + P(1e-9, 0, 0), a), 0);
  // No edge ends at (5, 5, 5): the call answers -2 and adds no port, as the count of 2 below
  // confirms.
  EXPECT_EQ(antenna.insPort("none", P(5, 5, 5), a), -2);
  ASSERT_EQ(skin.getPortList().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const QRNPort& port = skin.getPortList()[i];
    EXPECT_EQ(port.topologicalObject, shared);
    EXPECT_EQ(port.kind, 0);
    EXPECT_TRUE(port.defined);
    EXPECT_TRUE(port.connected);
    // The selector tells which end was named first: port 0 began at firstNode and gets 0, port 1
    // began at lastNode and gets 1.
    EXPECT_EQ(port.endSelector, i);
    EXPECT_EQ(port.endValue, 1);
  }
  // A name already in the skin inserts nothing, yet the edge was found.
  EXPECT_EQ(antenna.insPort("p", a, b), 0);
  EXPECT_EQ(skin.getPortList().size(), 2u);
}

TEST_F(AntennaSlots, PatchPortsFollowTheDirection)
{
  struct Case
  {
    P direction;
    QRNPatch* const* want;
  };
  // Straight up scores both patches 0: the first of the edge's list wins.
  QRNPatch* first = shared->incPatches.front();
  // Seen from the edge at x = 1, the right square extends towards +x and the left one towards -x,
  // so a direction of (1, 0, 0) picks right and (-1, 0, 0) picks left.
  const Case cases[] = {{P(1, 0, 0), &right}, {P(-1, 0, 0), &left}, {P(0, 0, 1), &first}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "s" + std::to_string(n++);
    ASSERT_EQ(antenna.insPortOnSurface(name.c_str(), P(1, 0, 0), P(1, 1, 0), c.direction), 0);
    // New ports go to the end of the list, so back() is the one this pass inserted.
    const QRNPort& port = skin.getPortList().back();
    EXPECT_EQ(port.name, name);
    EXPECT_EQ(port.kind, 1);
    // The edge is in the patch reference, not the port's own edge (that
    // one makes an edge port of it in the model file).
    EXPECT_EQ(port.topologicalObject, nullptr);
    ASSERT_EQ(port.surfaceDefinitions.size(), 1u);
    EXPECT_EQ(port.surfaceDefinitions[0].object, *c.want);
    EXPECT_EQ(port.surfaceDefinitions[0].edge, shared);
    EXPECT_EQ(port.surfaceDefinitions[0].value, 1);
    EXPECT_EQ(port.surfaceDefinitions[0].side, 0);
  }
  // An unknown end point gives -2 here as well, and the count stays at the three ports of the
  // loop.
  EXPECT_EQ(antenna.insPortOnSurface("x", P(9, 0, 0), P(1, 1, 0), P(1, 0, 0)), -2);
  EXPECT_EQ(skin.getPortList().size(), 3u);
}

TEST_F(AntennaSlots, LoadsOnNodes)
{
  const P end = shared->lastNode->getCoord();
  ASSERT_EQ(antenna.insRLCLoad("rlc", shared->firstNode->getCoord(), 1, 50, 2, 3), 0);
  // The flag after the point selects the value type: 1 is stored as type 3 and 0 as type 2. The
  // two numbers land in values[3] and values[4], behind the three slots that the RLC load fills.
  ASSERT_EQ(antenna.insZYLoad("y", end, 1, 0.5, -0.25), 0);
  ASSERT_EQ(antenna.insZYLoad("z", end, 0, 7, 8), 0);
  EXPECT_EQ(antenna.insRLCLoad("none", P(3, 3, 3), 0, 1, 1, 1), -2);
  const std::vector<QRNLoad>& loads = skin.getLoadList();
  ASSERT_EQ(loads.size(), 3u);
  EXPECT_EQ(loads[0].valueType, 1);
  EXPECT_EQ(loads[0].values[0], 50);
  EXPECT_EQ(loads[0].values[1], 2);
  EXPECT_EQ(loads[0].values[2], 3);
  EXPECT_EQ(loads[1].valueType, 3);
  EXPECT_EQ(loads[1].values[3], 0.5);
  EXPECT_EQ(loads[1].values[4], -0.25);
  EXPECT_EQ(loads[2].valueType, 2);
  // A load on a node is stored as an edge plus an end selector. Several edges can meet at the
  // node, so the loop doesn't ask which edge was taken, only that the selected end lies at the
  // requested point.
  for (const QRNLoad& load : loads) {
    EXPECT_EQ(load.kind, 0);
    EXPECT_TRUE(load.defined);
    ASSERT_NE(load.topologicalObject, nullptr);
    auto* edge = static_cast<QRNEdge*>(load.topologicalObject);
    const P at = load.endSelector ? edge->lastNode->getCoord() : edge->firstNode->getCoord();
    EXPECT_TRUE(at == (load.name == "rlc" ? shared->firstNode->getCoord() : end));
  }
}

TEST_F(AntennaSlots, NetworkForms)
{
  skin.insNetwork(QRNNetwork("net", 2, true, true));
  // Addresses are compared: getNetwork has to hand out the stored element, not a copy.
  EXPECT_EQ(antenna.getNetwork("net"), &skin.getNetworkList()[0]);
  EXPECT_EQ(antenna.getNetwork("other"), nullptr);

  // The network has connections 0 and 1. The name is stored without its surrounding blanks and
  // colon, so connection 0 later reads "feed".
  EXPECT_EQ(antenna.insPortOnNetwork(" feed: ", "net", 0), 0);
  EXPECT_EQ(antenna.insRLCLoadOnNetwork("rlc", "net", 1, 0, 1, 2, 3), 0);
  // A connection outside the network: the record is inserted, unconnected.
  EXPECT_EQ(antenna.insZYLoadOnNetwork("zy", "net", 2, 1, 4, 5), -1);
  // The result is -1 again, but with no such network nothing is inserted: the port list still
  // holds one entry below. The code alone doesn't tell whether a record was made.
  EXPECT_EQ(antenna.insPortOnNetwork("p", "missing", 0), -1);

  const QRNNetwork& net = skin.getNetworkList()[0];
  EXPECT_EQ(net.getPorts()[0].portName, "feed");
  EXPECT_EQ(net.getPorts()[1].loadName, "rlc");
  ASSERT_EQ(skin.getPortList().size(), 1u);
  EXPECT_EQ(skin.getPortList()[0].kind, 2);
  EXPECT_TRUE(skin.getPortList()[0].connected);
  ASSERT_EQ(skin.getLoadList().size(), 2u);
  EXPECT_TRUE(skin.getLoadList()[0].connected);
  EXPECT_EQ(skin.getLoadList()[1].name, "zy");
  EXPECT_EQ(skin.getLoadList()[1].valueType, 3);
  EXPECT_FALSE(skin.getLoadList()[1].connected);
}

TEST(NetworkInsertion, TrimmedNamesAndTheSkipFlag)
{
  QRNSkin skin;
  // The name is trimmed to "n" before it is stored, so the next insertion counts as a duplicate
  // and the true flag skips it.
  skin.insNetwork(QRNNetwork(" : n ", 1, true, true), true);
  skin.insNetwork(QRNNetwork("n", 1, true, true), true);
  ASSERT_EQ(skin.getNetworkList().size(), 1u);
  EXPECT_EQ(skin.getNetworkList()[0].getName(), "n");
  EXPECT_EQ(skin.getNetworkList()[0].getSkin(), &skin);
  // With the flag false the same name is stored a second time, so names in the list need not be
  // unique.
  skin.insNetwork(QRNNetwork("n", 1, true, true), false);
  EXPECT_EQ(skin.getNetworkList().size(), 2u);
}

}  // namespace
