// The skin's antenna bookkeeping: look-ups, port resets and replacement,
// ports and loads following new wires, and what a deleted wire leaves in
// networks, terminals, ports and loads.

#include "HostRecorder.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNTerminal.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// Fields other than these three keep the defaults of QRNPort, so tests set kind, mesh data or
// topology themselves. The value serves to tell ports of the same name apart.
QRNPort named(const std::string& name, const std::string& label = std::string(), int value = 0)
{
  QRNPort p;
  p.name = name;
  p.label = label;
  p.value = value;
  return p;
}

// Gives the text of a std::logic_error, or of a class derived from it. Other exception types pass
// through and fail the test. The marker string makes a call that did not throw show up as a
// readable mismatch.
std::string thrownBy(const std::function<void()>& call)
{
  try {
    call();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "(nothing thrown)";
}

TEST(AntennaTest, LookUpsThrowWithTheName)
{
  QRNSkin skin;
  EXPECT_EQ(thrownBy([&] { skin.getPort("P1"); }), "P1 is not a valid port name");
  EXPECT_EQ(thrownBy([&] { skin.getLoad("L1"); }), "L1 is not a valid load name");
  EXPECT_EQ(thrownBy([&] { skin.getNetwork("N1"); }), "N1 is not a valid network name");
  // Two ports may share a name. The look-up then gives the first in list order, which value 1
  // rather than 2 proves.
  skin.getPortList() = {named("feed", "", 1), named("feed", "", 2)};
  EXPECT_EQ(skin.getPort("feed").value, 1);
  // Names are matched with case, so "Feed" does not find "feed".
  EXPECT_EQ(thrownBy([&] { skin.getPort("Feed"); }), "Feed is not a valid port name");
  skin.getNetworkList().emplace_back("net", 1, false, true);
  EXPECT_EQ(skin.getNetwork("net").getNumPorts(), 1);
  EXPECT_TRUE(skin.findObjectWithAttrib("ANTENNA_PORT").empty());
}

TEST(AntennaTest, ReplaceAndResetPorts)
{
  // Names and labels cross on purpose: ports 0 and 2 share the name "feed", while ports 0, 1 and 3
  // share the label "feed". Each call below therefore shows which of the two it matches by.
  QRNSkin skin;
  skin.getPortList() = {named("feed", "feed"), named("gap", "feed"), named("feed", "x"), named("other", "feed")};
  skin.markCheckPassed(13);
  // Matching ignores the blanks and colons around the name, and the stored name is the bare
  // "feed". Every port of that name is replaced, here 0 and 2, while "gap" keeps value 0 although
  // its label is "feed".
  QRNPort replacement = named(" :feed:: ", "new", 7);
  skin.replacePort(replacement);
  EXPECT_EQ(skin.getPortList()[0].value, 7);
  EXPECT_EQ(skin.getPortList()[0].name, "feed");
  EXPECT_EQ(skin.getPortList()[2].value, 7);
  EXPECT_EQ(skin.getPortList()[1].value, 0);
  // Replacing a port takes back the passed check 13, since its result no longer describes the
  // current ports.
  EXPECT_EQ(skin.getChecksPassed().count(13), 0u);

  // Mesh data on each port makes a reset visible: kind falls to -1, hasMeshData to false and count
  // to 0.
  for (QRNPort& p : skin.getPortList()) {
    p.kind = 1;
    p.hasMeshData = true;
    p.count = 1;
  }
  // The replacement carried the label "new". With port 0 labelled "feed" again, the count by label
  // runs over ports 0, 1 and 3, so number 2 is port 1. Counting by name would have hit port 2
  // instead.
  skin.getPortList()[0].label = "feed";
  // The second port labelled feed (counting from 1): "gap".
  skin.resetPort("feed", 2);
  std::vector<int> kinds;
  for (const QRNPort& p : skin.getPortList())
    kinds.push_back(p.kind);
  EXPECT_EQ(kinds, (std::vector<int>{1, -1, 1, 1}));
  // Without a number the text is matched against names, not labels. Ports 0 and 2 are reset, port
  // 1 was already, and "other" keeps kind 1 despite its label.
  skin.resetPort("feed");
  kinds.clear();
  for (const QRNPort& p : skin.getPortList())
    kinds.push_back(p.kind);
  EXPECT_EQ(kinds, (std::vector<int>{-1, -1, -1, 1}));
  EXPECT_FALSE(skin.getPortList()[2].hasMeshData);
  // The list has four ports, so 4 is one past the end and -1 lies before the start. Both are
  // ignored without a throw or a change.
  skin.resetPort(4);
  skin.resetPort(-1);
  EXPECT_EQ(skin.getPortList()[3].kind, 1);
  // This form counts from 0, unlike the number that goes with a label, so 3 is the last port.
  skin.resetPort(3);
  EXPECT_EQ(skin.getPortList()[3].count, 0);
}

TEST(AntennaTest, ResetClearsTopologyKeysAndNetworkConnections)
{
  QRNSkin skin;
  QRNNode* a = skin.insNode(QRNReal3D(0, 0, 0));
  QRNNode* b = skin.insNode(QRNReal3D(1, 0, 0));
  QRNEdge* edge = skin.insEdge(a, b);
  for (const char* key : {"ANTENNA_PORT", "ANTENNA_PORT_NAME", "PORT_NODE", "PORT_POLARITY", "OTHER"})
    edge->getAttributes().setAttribute(key, "1");
  QRNPort feed = named("feed");
  feed.kind = 0;
  feed.defined = true;
  feed.topologicalObject = edge;
  feed.endSelector = 1;
  skin.getPortList().push_back(feed);
  QRNNetwork net("box", 2, false, true);
  // The skin is set before push_back because the list stores a copy. From here on only the copy,
  // reached through held, matters.
  net.setSkin(&skin);
  skin.getNetworkList().push_back(net);
  QRNNetwork& held = skin.getNetworkList().back();
  held.connectPort(0, &skin.getPortList()[0]);
  // Still defined on its edge, as a port read with its topology keys is.
  skin.getPortList()[0].kind = 0;
  // The second connection names the same port but gets a mesh wire below. The reset must drop the
  // name from both connections and still keep this wire.
  held.ports[1].portName = "feed";
  QRNMesh* store = skin.getGlobalMesh();
  QRNMeshWire* w = edge->mesh->insWire(store->insVert(QRNReal3D(0, 0, 0), false), store->insVert(QRNReal3D(0, 1, 0), false));
  held.connectPort(1, w, 0);
  skin.markCheckPassed(13);

  // The reset works through the port to its edge and to the networks that refer to it, so one call
  // has to clear fields, attributes and connections alike.
  skin.resetPort(0);
  const QRNPort& p = skin.getPortList()[0];
  EXPECT_EQ(p.kind, -1);
  EXPECT_FALSE(p.defined || p.isConnected());
  EXPECT_EQ(p.topologicalObject, nullptr);
  EXPECT_EQ(p.endSelector, -1);
  EXPECT_TRUE(p.networkName.empty());
  for (const char* key : {"ANTENNA_PORT", "ANTENNA_PORT_NAME", "PORT_NODE", "PORT_POLARITY"})
    EXPECT_FALSE(edge->getAttributes().hasAttribute(key)) << key;
  // Just the four port keys are removed from the edge; unrelated attributes survive.
  EXPECT_TRUE(edge->getAttributes().hasAttribute("OTHER"));
  // Neither connection names the port; the one without a wire was disconnected.
  EXPECT_TRUE(held.getPorts()[0].portName.empty());
  EXPECT_TRUE(held.getPorts()[1].portName.empty());
  EXPECT_EQ(held.getPorts()[1].wire, w);
  EXPECT_EQ(skin.getChecksPassed().count(13), 0u);
}

// An edge from (0,0,0) to (2,0,0) and a port and a load defined on its ends.
class NewWires : public testing::Test
{
protected:
  void SetUp() override
  {
    // The edge is two units long, so wires can end at x = 1 without touching either node.
    edge = skin.insEdge(skin.insNode(QRNReal3D(0, 0, 0)), skin.insNode(QRNReal3D(2, 0, 0)));
    QRNPort port = named("end");
    port.kind = 0;
    port.defined = true;
    port.topologicalObject = edge;
    port.endSelector = 1;  // the last node
    skin.getPortList().push_back(port);
    QRNLoad load;
    load.name = "start";
    load.kind = 0;
    load.defined = true;
    load.topologicalObject = edge;
    // The load leaves its endSelector at the default. The tests below rely on that default meaning
    // the first node, at (0,0,0).
    skin.insLoad(load);
  }
  // The vertices live in the global mesh, whichever mesh takes the wire. Wires that end at the
  // same point share a vertex this way, as w and next do at (1,0,0) in the deletion test.
  QRNMeshWire* wire(QRNMesh1D* mesh, const QRNReal3D& from, const QRNReal3D& to)
  {
    return mesh->insWire(skin.getGlobalMesh()->insVert(from, true), skin.getGlobalMesh()->insVert(to, true));
  }

  QRNSkin skin;
  QRNEdge* edge = nullptr;
};

TEST_F(NewWires, PortsAndLoadsFollowTheWireAtTheirNode)
{
  // Ends farther than the mesh tolerance (1e-5): nothing attaches.
  wire(edge->mesh, QRNReal3D(0, 2e-5, 0), QRNReal3D(1, 0, 0));
  // The last vertex is 2e-5 short of the node at x = 2, twice the tolerance, so the port stays
  // free.
  wire(edge->mesh, QRNReal3D(1, 0, 0), QRNReal3D(2 - 2e-5, 0, 0));
  EXPECT_FALSE(skin.getPortList()[0].hasMeshData);
  EXPECT_FALSE(skin.getLoadList()[0].hasMeshData);
  // A wire of another mesh at the last node: the port stays, the load does not care.
  QRNMesh1D* other = skin.insGroup(4)->getWireMesh();
  // This wire starts only 5e-6 from the port's node, within the tolerance. It still does not
  // attach, as a wire must also belong to the mesh of the edge that defines the port.
  wire(other, QRNReal3D(2, 5e-6, 0), QRNReal3D(3, 0, 0));
  EXPECT_FALSE(skin.getPortList()[0].hasMeshData);
  // Within the tolerance at the edge's own ends.
  QRNMeshWire* last = wire(edge->mesh, QRNReal3D(1.5, 0, 0), QRNReal3D(2, 5e-6, 0));
  QRNMeshWire* first = wire(edge->mesh, QRNReal3D(-5e-6, 0, 0), QRNReal3D(0.5, 0, 0));
  const QRNPort& port = skin.getPortList()[0];
  EXPECT_TRUE(port.hasMeshData);
  EXPECT_EQ(port.meshObjects, std::vector<QRNObject*>{last});
  // The index is the end of the wire that lies at the node: 1 for the second vertex of last, 0 for
  // the first vertex of first.
  EXPECT_EQ(port.indices, std::vector<int>{1});
  EXPECT_EQ(port.count, 1);
  const QRNLoad& load = skin.getLoadList()[0];
  EXPECT_TRUE(load.hasMeshData);
  EXPECT_EQ(load.meshObjects, std::vector<QRNObject*>{first});
  EXPECT_EQ(load.indices, std::vector<int>{0});
  // Attached once: a later wire at the same node changes nothing.
  wire(edge->mesh, QRNReal3D(2, 0, 0), QRNReal3D(2, 1, 0));
  EXPECT_EQ(port.meshObjects.size(), 1u);
}

TEST_F(NewWires, ADeletedWireLeavesNoReferences)
{
  // This wire ends at the node of "end" and so attaches to that port on insertion. The next one
  // starts at the node of "start", which is why the load is untouched by the loss of w.
  QRNMeshWire* w = wire(edge->mesh, QRNReal3D(1, 0, 0), QRNReal3D(2, 0, 0));
  QRNMeshWire* next = wire(edge->mesh, QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0));
  ASSERT_TRUE(skin.getPortList()[0].hasMeshData);
  QRNNetwork net("box", 3, false, true);
  net.setSkin(&skin);
  skin.getNetworkList().push_back(net);
  QRNNetwork& held = skin.getNetworkList().back();
  held.connectPort(0, w, 1);     // no name: disconnected
  held.connectPort(1, next, 1);  // at the vertex shared with w: the attachment goes
  // A load name lets the test see that losing the wire clears wire and node but leaves the rest of
  // the connection.
  held.ports[1].loadName = "somewhere";
  held.connectPort(2, next, 0);  // elsewhere: kept
  // This port has mesh data but no topological object, so nothing is left to hold it once w goes.
  QRNPort onWire = named("gap");
  onWire.kind = 0;
  onWire.hasMeshData = true;
  onWire.meshObjects = {w};
  onWire.indices = {0};
  skin.getPortList().push_back(onWire);
  skin.getTerminalList()->addTerminalSet("S", 1)->getTerminal(0u)->setName("T");
  auto* terminal = dynamic_cast<QRNTerminal*>(skin.getTerminalList()->getTerminal("T"));
  ASSERT_NE(terminal, nullptr);
  terminal->meshWires.insert(w);
  // The wire carries the name of the terminal that holds it. An object without this attribute has
  // no terminal to be taken from, as the eraseTerminals call in a later test shows.
  w->getAttributes().setAttribute(QRNTerminal::TERMINAL_NAME, "T");
  skin.markCheckPassed(13);

  skin.erasePortsAndLoads(w, "");
  EXPECT_EQ(held.getPorts()[0].wire, nullptr);
  EXPECT_FALSE(held.getPorts()[0].IsConnected());
  EXPECT_EQ(held.getPorts()[1].wire, nullptr);
  EXPECT_EQ(held.getPorts()[1].node, -1);
  EXPECT_EQ(held.getPorts()[1].loadName, "somewhere");
  EXPECT_EQ(held.getPorts()[2].wire, next);
  // The port only on the wire went; "end" keeps its edge and loses the wire.
  ASSERT_EQ(skin.getPortList().size(), 1u);
  EXPECT_EQ(skin.getPortList()[0].name, "end");
  EXPECT_TRUE(skin.getPortList()[0].defined);
  EXPECT_FALSE(skin.getPortList()[0].hasMeshData);
  EXPECT_EQ(skin.getLoadList().size(), 1u);
  EXPECT_EQ(terminal->meshWires.count(w), 0u);
  EXPECT_EQ(skin.getChecksPassed().count(13), 0u);
}

TEST_F(NewWires, PortsOnTopologyCanOutliveTheirWire)
{
  struct Restore
  {
    // The flag is static and would leak into later tests. A destructor resets it even when an
    // ASSERT leaves the test early.
    ~Restore() { QRNPort::deleteOnClearMesh = true; }
  } restore;
  QRNPort::deleteOnClearMesh = false;
  QRNMeshWire* w = wire(edge->mesh, QRNReal3D(1, 0, 0), QRNReal3D(2, 0, 0));
  ASSERT_TRUE(skin.getPortList()[0].hasMeshData);
  skin.erasePortsAndLoads(w, "");
  ASSERT_EQ(skin.getPortList().size(), 1u);
  EXPECT_FALSE(skin.getPortList()[0].hasMeshData);
  EXPECT_TRUE(skin.getPortList()[0].meshObjects.empty());
  // The next wire at its node takes it again.
  QRNMeshWire* again = wire(edge->mesh, QRNReal3D(1.5, 0, 0), QRNReal3D(2, 0, 0));
  // A port that has mesh data ignores later wires, so this attachment depends on the erase having
  // cleared both hasMeshData and meshObjects.
  EXPECT_EQ(skin.getPortList()[0].meshObjects, std::vector<QRNObject*>{again});
}

TEST(AntennaTest, TerminalsFromAttributes)
{
  QRNSkin skin;
  QRNTerminalList* list = skin.getTerminalList();
  // The three objects carry both names, none, and the terminal name alone. Only the first can give
  // a terminal; the other two return null and must not leave an empty set behind.
  QRNMeshWedge object(&skin), bare(&skin), partial(&skin);
  object.getAttributes().setAttribute(QRNTerminal::TERMINAL_SET_NAME, "S");
  object.getAttributes().setAttribute(QRNTerminal::TERMINAL_NAME, "T");
  partial.getAttributes().setAttribute(QRNTerminal::TERMINAL_NAME, "T");
  EXPECT_EQ(skin.addTerminalFromObjectAttributes(list, &bare), nullptr);
  EXPECT_EQ(skin.addTerminalFromObjectAttributes(list, &partial), nullptr);
  EXPECT_EQ(list->getNumTerminalSets(), 0u);
  QRNTerminal* t = skin.addTerminalFromObjectAttributes(list, &object);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->getName(), "T");
  ASSERT_EQ(list->getNumTerminalSets(), 1u);
  EXPECT_STREQ(list->getTerminalSet(0u)->getName(), "S");
  EXPECT_EQ(list->getTerminalSet(0u)->getNumTerminals(), 1u);
  // The same pair of names finds the existing terminal instead of adding a second one.
  EXPECT_EQ(skin.addTerminalFromObjectAttributes(list, &object), t);
  object.getAttributes().setAttribute(QRNTerminal::TERMINAL_NAME, "U");
  // A new terminal name under the known set name adds to that set, so it then holds two terminals.
  QRNTerminal* u = skin.addTerminalFromObjectAttributes(list, &object);
  ASSERT_NE(u, nullptr);
  EXPECT_NE(u, t);
  EXPECT_EQ(list->getTerminalSet(0u)->getNumTerminals(), 2u);
  // No "TERMINAL_NAME": nothing to erase.
  skin.eraseTerminals(&bare, "");
  EXPECT_EQ(list->getTerminalSet(0u)->getNumTerminals(), 2u);
}

TEST(AntennaTest, TerminalsTakeTheNewMeshOfTheirPatches)
{
  QRNSkin skin;
  QRNPatch* patch = skin.insPatch();
  QRNMesh2D* mesh = patch->mesh;
  auto at = [&](double x, double y) { return mesh->insVert(QRNReal3D(x, y, 0), false); };
  QRNMeshVert *a = at(0, 0), *b = at(1, 0), *c = at(0, 1), *d = at(1, 1);
  // The first triangle exists before the patch joins the terminal and is picked up by add. The
  // second comes later and needs the explicit transfer from topology to mesh.
  QRNMeshElem* first = mesh->insTri(a, b, c);
  QRNTerminal* t = dynamic_cast<QRNTerminal*>(skin.getTerminalList()->addTerminalSet("S", 1)->getTerminal(0u));
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->add(static_cast<QRN::CompGeom::Mesher::Patch*>(patch)), QRN::CompGeom::Mesher::Terminal::AddOk);
  EXPECT_EQ(t->meshElements.size(), 1u);
  QRNMeshElem* second = mesh->insTri(b, d, c);
  skin.fromTopologyToMesh_terminalList();
  EXPECT_EQ(t->meshElements.count(first), 1u);
  EXPECT_EQ(t->meshElements.count(second), 1u);
}

TEST(AntennaTest, HarnessList)
{
  QRNSkin skin;
  auto* harness = new QRNHarness("H");
  EXPECT_TRUE(skin.insHarness(harness));
  // This harness was never inserted and lives on the stack, so removing it must neither shorten
  // the list nor delete it.
  QRNHarness stranger("X");
  skin.removeHarness(&stranger);
  EXPECT_EQ(skin.getHarnessList().size(), 1u);
  skin.removeHarness(harness);
  EXPECT_TRUE(skin.getHarnessList().empty());
}

}  // namespace
