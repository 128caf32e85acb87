// Ports and loads on the skin: insertion under trimmed names, deletion by
// index, name and base name, and what erasing an edge or a wire leaves.

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNSkin.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <typename Item>
Item item(const std::string& name, const std::string& label = std::string())
{
  Item i;
  i.name = name;
  i.label = label;
  return i;
}

template <typename Item>
std::vector<std::string> names(const std::vector<Item>& list)
{
  std::vector<std::string> out;
  for (const Item& i : list)
    out.push_back(i.name);
  return out;
}

bool check13Passed(const QRNSkin& skin)
{
  return skin.getChecksPassed().count(13) != 0;
}

TEST(PortsLoadsTest, InsertionTrimsNamesAndSkipsExistingOnes)
{
  struct Case
  {
    const char* name;
    bool skip;
    std::vector<std::string> ports;
  };
  // Each case starts from one port "feed".
  const Case cases[] = {
      {" :feed:", true, {"feed"}},
      {" :feed:", false, {"feed", "feed"}},
      {"feed ", true, {"feed"}},
      {" : :", false, {"feed", ""}},
      {"Feed", true, {"feed", "Feed"}},
      {"a b", true, {"feed", "a b"}},
  };
  for (const Case& c : cases) {
    QRNSkin skin;
    skin.insPort(item<QRNPort>("feed"));
    skin.insLoad(item<QRNLoad>("feed"));
    skin.markCheckPassed(13);
    skin.insPort(item<QRNPort>(c.name), c.skip);
    skin.insLoad(item<QRNLoad>(c.name), c.skip);
    EXPECT_EQ(names(skin.getPortList()), c.ports) << c.name;
    EXPECT_EQ(names(skin.getLoadList()), c.ports) << c.name;
    // A skipped insertion changes nothing.
    EXPECT_EQ(check13Passed(skin), c.ports.size() == 1) << c.name;
  }
}

TEST(PortsLoadsTest, DeletionByIndexNameAndBaseName)
{
  QRNSkin skin;
  for (const char* n : {"a#1", "b", "b", "a#2", "c", "a#3"})
    skin.insPort(item<QRNPort>(n, n[0] == 'a' ? "a" : ""));
  for (const char* n : {"x", "x", "y"})
    skin.insLoad(item<QRNLoad>(n));
  const std::vector<std::string> all = names(skin.getPortList());

  // Nothing matches: nothing changes, check 13 stays passed.
  skin.markCheckPassed(13);
  skin.deletePort(6);
  skin.deletePort(-1);
  skin.deletePort("z");
  skin.deletePort("a", 0);
  skin.deletePort("a", -1);
  skin.deletePort("a", 4);
  skin.deleteLoad(3);
  skin.deleteLoad("z");
  EXPECT_EQ(names(skin.getPortList()), all);
  EXPECT_EQ(skin.getLoadList().size(), 3u);
  EXPECT_TRUE(check13Passed(skin));

  skin.deletePort("a", 2);
  EXPECT_EQ(names(skin.getPortList()), (std::vector<std::string>{"a#1", "b", "b", "c", "a#3"}));
  EXPECT_FALSE(check13Passed(skin));
  skin.deletePort("b");  // adjacent duplicates
  EXPECT_EQ(names(skin.getPortList()), (std::vector<std::string>{"a#1", "c", "a#3"}));
  skin.deletePort(1);
  EXPECT_EQ(names(skin.getPortList()), (std::vector<std::string>{"a#1", "a#3"}));
  skin.deleteLoad("x");
  EXPECT_EQ(names(skin.getLoadList()), std::vector<std::string>{"y"});
  skin.markCheckPassed(13);
  skin.deleteLoad(0);
  EXPECT_TRUE(skin.getLoadList().empty());
  EXPECT_FALSE(check13Passed(skin));
}

TEST(PortsLoadsTest, DeletionRemovesTheOlderEdgeKeys)
{
  QRNSkin skin;
  QRNEdge* edge = skin.insEdge(skin.insNode(QRNReal3D(0, 0, 0)), skin.insNode(QRNReal3D(1, 0, 0)));
  auto& attributes = edge->getAttributes();
  const std::vector<const char*> portKeys = {"ANTENNA_PORT", "ANTENNA_PORT_NAME", "PORT_NODE", "PORT_POLARITY"};
  const std::vector<const char*> loadKeys = {"ANTENNA_LOAD",  "ANTENNA_LOAD_NAME", "LOAD_NODE",
                                             "LOAD_VALUE",    "LOAD_RESISTOR",     "LOAD_INDUCTANCE",
                                             "LOAD_CAPACITY", "LOAD_RE",           "LOAD_IM"};
  const auto setKeys = [&] {
    for (const char* k : portKeys)
      attributes.setAttribute(k, "1");
    for (const char* k : loadKeys)
      attributes.setAttribute(k, "1");
    attributes.setAttribute("OTHER", "1");
  };
  QRNPort port = item<QRNPort>("p", "p");
  port.kind = 0;
  port.defined = true;
  port.topologicalObject = edge;
  QRNLoad load = item<QRNLoad>("l");
  load.kind = 0;
  load.defined = true;
  load.topologicalObject = edge;

  for (int form = 0; form < 2; ++form) {
    setKeys();
    skin.insPort(port);
    skin.insLoad(load);
    if (form == 0)
      skin.deletePort(0);
    else
      skin.deletePort("p", 1);
    for (const char* k : portKeys)
      EXPECT_FALSE(attributes.hasAttribute(k)) << k << " form " << form;
    for (const char* k : loadKeys)
      EXPECT_TRUE(attributes.hasAttribute(k)) << k;
    skin.deleteLoad("l");
    for (const char* k : loadKeys)
      EXPECT_FALSE(attributes.hasAttribute(k)) << k;
    EXPECT_TRUE(attributes.hasAttribute("OTHER"));
  }
}

TEST(PortsLoadsTest, DeletionReleasesNetworkConnections)
{
  QRNSkin skin;
  QRNMesh1D* mesh = skin.insGroup(2)->getWireMesh();
  QRNMeshWire* wire =
      mesh->insWire(skin.getGlobalMesh()->insVert(QRNReal3D(0, 0, 0), true),
                    skin.getGlobalMesh()->insVert(QRNReal3D(1, 0, 0), true));
  QRNNetwork net("net", 3, false, true);
  net.setSkin(&skin);
  skin.getNetworkList().push_back(net);
  QRNNetwork& held = skin.getNetworkList().back();
  QRNPort port = item<QRNPort>("p");
  port.networkName = "net";
  skin.insPort(port);
  skin.insPort(item<QRNPort>("q"));
  QRNLoad load = item<QRNLoad>("l");
  load.networkName = "net";
  skin.insLoad(load);
  held.connectPort(0, wire, 1);
  held.ports[0].portName = "p";
  held.ports[1].portName = "p";
  held.ports[1].loadName = "l";
  held.ports[2].loadName = "l";
  held.ports[2].portName = "q";

  // The base-name form leaves networks alone.
  skin.getPortList()[0].label = "p";
  skin.deletePort("p", 1);
  EXPECT_EQ(held.ports[0].portName, "p");
  skin.insPort(port);

  skin.deletePort(1);  // "p", now after "q"
  EXPECT_EQ(names(skin.getPortList()), std::vector<std::string>{"q"});
  // On a wire: keeps the wire, loses the name.
  EXPECT_EQ(held.ports[0].wire, wire);
  EXPECT_TRUE(held.ports[0].portName.empty());
  // Not on a wire: disconnected, and the load named beside it goes.
  EXPECT_TRUE(held.ports[1].loadName.empty());
  EXPECT_TRUE(skin.getLoadList().empty());
  // The load's own connection was released with it: the port beside it is reset.
  EXPECT_TRUE(held.ports[2].portName.empty());

  // A network name that names no network skips that step.
  QRNPort lost = item<QRNPort>("lost");
  lost.networkName = "none";
  skin.insPort(lost);
  skin.deletePort("lost");
  EXPECT_EQ(names(skin.getPortList()), std::vector<std::string>{"q"});
}

// An edge with a kind-0 port and load at its first node, and wires of its mesh.
class Erasure : public testing::Test
{
protected:
  void SetUp() override
  {
    edge = skin.insEdge(skin.insNode(QRNReal3D(0, 0, 0)), skin.insNode(QRNReal3D(2, 0, 0)));
    first = wire(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0));
    second = wire(QRNReal3D(1, 0, 0), QRNReal3D(2, 0, 0));
  }
  void TearDown() override
  {
    QRNPort::deleteOnClearMesh = true;
    QRNLoad::deleteOnClearMesh = true;
  }
  QRNMeshWire* wire(const QRNReal3D& from, const QRNReal3D& to)
  {
    return edge->mesh->insWire(skin.getGlobalMesh()->insVert(from, true), skin.getGlobalMesh()->insVert(to, true));
  }
  template <typename Item>
  Item onEdge(const std::string& name)
  {
    Item i = item<Item>(name);
    i.kind = 0;
    i.defined = true;
    i.topologicalObject = edge;
    return i;
  }
  template <typename Item>
  static void onWire(Item& i, QRNMeshWire* w, int end)
  {
    i.hasMeshData = true;
    i.count = 1;
    i.meshObjects = {w};
    i.indices = {end};
  }

  QRNSkin skin;
  QRNEdge* edge = nullptr;
  QRNMeshWire* first = nullptr;
  QRNMeshWire* second = nullptr;
};

TEST_F(Erasure, ByObjectReasonAndSwitch)
{
  // Ports: "topo" on the edge only, "both" on the edge and the first wire,
  // "mesh" on the first wire only. Loads: "topo" on the edge, "mesh" on the
  // first wire's free end (nothing to move to).
  struct Case
  {
    bool edgeErased;
    const char* reason;
    bool deleteSwitch;
    std::vector<std::string> ports;
    std::vector<std::string> placedPorts;  // still defined or on the mesh
    std::vector<std::string> loads;
  };
  const Case cases[] = {
      {true, "", true, {"mesh"}, {"mesh"}, {"mesh"}},
      {true, "PECPATCH", true, {"topo", "both", "mesh"}, {"mesh"}, {"mesh"}},
      {true, "ADF_EMIND", true, {"topo", "both", "mesh"}, {"mesh"}, {"mesh"}},
      {true, "", false, {"topo", "both", "mesh"}, {"mesh"}, {"mesh"}},
      {true, "pecpatch", true, {"mesh"}, {"mesh"}, {"mesh"}},
      {false, "", true, {"topo", "both"}, {"topo", "both"}, {"topo"}},
      {false, "ADF_EMIND", true, {"topo", "both", "mesh"}, {"topo", "both"}, {"topo", "mesh"}},
      {false, "", false, {"topo", "both", "mesh"}, {"topo", "both"}, {"topo", "mesh"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edgeErased ? "edge " : "wire ") + c.reason + (c.deleteSwitch ? " on" : " off"));
    skin.getPortList().clear();
    skin.getLoadList().clear();
    QRNPort::deleteOnClearMesh = c.deleteSwitch;
    QRNLoad::deleteOnClearMesh = c.deleteSwitch;
    QRNPort both = onEdge<QRNPort>("both");
    onWire(both, first, 0);
    QRNPort mesh = item<QRNPort>("mesh");
    mesh.kind = 0;
    onWire(mesh, first, 0);
    skin.insPort(onEdge<QRNPort>("topo"));
    skin.insPort(both);
    skin.insPort(mesh);
    QRNLoad meshLoad = item<QRNLoad>("mesh");
    meshLoad.kind = 0;
    onWire(meshLoad, first, 0);
    skin.insLoad(onEdge<QRNLoad>("topo"));
    skin.insLoad(meshLoad);
    skin.markCheckPassed(13);

    skin.erasePortsAndLoads(c.edgeErased ? static_cast<QRNObject*>(edge) : first, c.reason);
    EXPECT_EQ(names(skin.getPortList()), c.ports);
    std::vector<std::string> placed;
    for (const QRNPort& p : skin.getPortList()) {
      if (p.defined || p.hasMeshData)
        placed.push_back(p.name);
      EXPECT_EQ(p.isDefinedOn(c.edgeErased ? static_cast<QRNObject*>(edge) : first), 0) << p.name;
    }
    EXPECT_EQ(placed, c.placedPorts);
    EXPECT_EQ(names(skin.getLoadList()), c.loads);
    EXPECT_FALSE(check13Passed(skin));
  }
  // Nothing placed on the object still invalidates the check.
  skin.markCheckPassed(13);
  skin.erasePortsAndLoads(second, "");
  EXPECT_FALSE(check13Passed(skin));
}

TEST_F(Erasure, ALoadMovesToTheAdjacentWireAndForgetsTheErasedEdge)
{
  // Kind 0 on the edge and on the first wire's end shared with the second.
  QRNLoad load = onEdge<QRNLoad>("moving");
  onWire(load, first, 1);
  skin.insLoad(load);
  skin.insLoad(load);
  skin.getLoadList()[1].name = "again";

  skin.erasePortsAndLoads(first, "");
  ASSERT_EQ(skin.getLoadList().size(), 2u);
  const QRNLoad& moved = skin.getLoadList()[0];
  EXPECT_EQ(moved.meshObjects, std::vector<QRNObject*>{second});
  EXPECT_EQ(moved.indices, std::vector<int>{0});
  EXPECT_EQ(moved.topologicalObject, edge);

  // Erasing the edge itself: both move on along the wires at their vertex
  // and no longer point to the edge.
  skin.getLoadList()[1].meshObjects = {first};
  skin.getLoadList()[1].indices = {1};
  skin.erasePortsAndLoads(edge, "");
  ASSERT_EQ(skin.getLoadList().size(), 2u);
  for (const QRNLoad& l : skin.getLoadList()) {
    EXPECT_EQ(l.topologicalObject, nullptr) << l.name;
    EXPECT_FALSE(l.defined) << l.name;
    EXPECT_TRUE(l.hasMeshData) << l.name;
  }
}

}  // namespace
