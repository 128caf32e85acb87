// Ports and loads on the mesh, networks and their connections, and the
// networks file read from hand-written text and written back.

#include "MessageRecorder.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinInterfaces.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Returns the whole file as one string. The stream is checked nowhere here, so a file that cannot
// be opened gives an empty string and shows up as a failed text comparison in the caller.
std::string readAll(const std::string& path)
{
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A skin with a fan of wires in group 1: vertex 0 at the origin joins the
// wires to (1,0,0) and (0,1,0); (0,1,0) goes on to (0,2,0); vertex (5,0,0)
// is the centre of a star of three wires.
class WireSkin : public testing::Test
{
protected:
  // Runs before each WireSkin test, so every test starts from a newly built skin. The order of the
  // two vertices given to insWire matters: the first is node 0 and the second node 1 in the tests
  // below.
  void SetUp() override
  {
    // The wires of group 1 over vertices of the skin's vertex store.
    mesh = skin.insGroup(1)->getWireMesh();
    QRNMesh* store = skin.getGlobalMesh();
    // Coordinates are passed again for each wire that meets at a point, and the tests count on
    // equal coordinates giving one shared vertex. Without that sharing, (0,0,0) would be two
    // vertices with one wire each, and no choice between wires could arise there.
    auto at = [store](double x, double y, double z) { return store->insVert(QRNReal3D(x, y, z), true); };
    alongX = mesh->insWire(at(0, 0, 0), at(1, 0, 0));
    alongY = mesh->insWire(at(0, 0, 0), at(0, 1, 0));
    beyondY = mesh->insWire(at(0, 1, 0), at(0, 2, 0));
    for (const QRNReal3D& p : {QRNReal3D(6, 0, 0), QRNReal3D(5, 1, 0), QRNReal3D(4, 0, 0)})
      mesh->insWire(at(5, 0, 0), at(p.x, p.y, p.z));
  }

  QRNSkin skin;
  QRNMesh1D* mesh = nullptr;
  // These pointers are borrowed from the mesh that the skin hands out. The fixture does not delete
  // them, and they are of no use once the skin is gone.
  QRNMeshWire* alongX = nullptr;
  QRNMeshWire* alongY = nullptr;
  QRNMeshWire* beyondY = nullptr;
};

// Checks both the result code and the wire left on the port. The codes seen here are 0 for
// attached, 1 for no vertex at the point, 2 for a vertex where the number of wires is not two, and
// 3 for an index past the ports.
TEST_F(WireSkin, ConnectPortToWireChoosesTheWireAlongTheDirection)
{
  QRNNetwork net("n", 2, true, true);
  net.setSkin(&skin);
  struct Case
  {
    unsigned index;
    QRNReal3D point, direction;
    int result;
    QRNMeshWire* wire;
  };
  // The cases share one network and run in order, so a refused case expects the wire set by an
  // earlier one: the third still finds alongY from the second. In the first, the direction
  // (1,0.2,0) has a component of 1 along alongX and 0.2 along alongY, so alongX wins. In the last,
  // alongY leaves (0,1,0) backwards, which leaves beyondY.
  const Case cases[] = {
      {0, {0, 0, 0}, {1, 0.2, 0}, 0, alongX},
      {1, {0, 0, 0}, {0, 1, 0}, 0, alongY},
      {1, {9, 9, 9}, {1, 0, 0}, 1, alongY},      // no vertex there: left as it was
      {0, {5, 0, 0}, {1, 0, 0}, 2, alongX},      // three wires meet
      {0, {1, 0, 0}, {1, 0, 0}, 2, alongX},      // one wire only
      {2, {0, 0, 0}, {1, 0, 0}, 3, alongX},      // past the ports
      {1, {0, 1, 0}, {0, 1, 0}, 0, beyondY},     // second wire's first end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(net.connectPortToWire(c.index, c.point, c.direction), c.result) << c.point.x << c.point.y;
    // Index 2 is past the two ports, so only its result code can be checked; reading getPorts()[2]
    // would run off the end.
    if (c.index < 2)
      EXPECT_EQ(net.getPorts()[c.index].wire, c.wire) << c.point.x << c.point.y;
  }
  // The last successful attachment of port 1 was beyondY at (0,1,0), the first vertex of that
  // wire, hence node 0.
  EXPECT_EQ(net.getPorts()[1].node, 0);
  EXPECT_EQ(net.getPorts()[0].node, 0);
}

// Port 0 is the reference for the lengths: each other attached port gets its straight distance
// from port 0, and the length is 0 while either of the two is unattached.
TEST_F(WireSkin, TransmissionLineLengthsFollowTheAttachments)
{
  QRNNetwork line("tl", 3, true, false);
  line.setSkin(&skin);
  // Marked as passed beforehand so that the next lines can show that attaching a port withdraws
  // the mark.
  skin.markCheckPassed(13);
  line.connectPort(1, alongY, 1);  // (0,1,0), port 0 not yet attached
  EXPECT_EQ(skin.getChecksPassed().count(13), 0u);
  EXPECT_EQ(line.getPorts()[1].getLenght(), 0.0);
  line.connectPort(0, alongX, 1);  // (1,0,0): every attached port measured from it
  // From (1,0,0) to (0,1,0) the distance is sqrt(1 + 1). Port 1 was attached first, so this shows
  // that attaching port 0 also updates ports already in place.
  EXPECT_DOUBLE_EQ(line.getPorts()[1].getLenght(), std::sqrt(2.0));
  line.connectPort(2, beyondY, 1);  // (0,2,0)
  // From (1,0,0) to (0,2,0): sqrt(1 + 4).
  EXPECT_DOUBLE_EQ(line.getPorts()[2].getLenght(), std::sqrt(5.0));
  line.disconnectPort(2);
  EXPECT_EQ(line.getPorts()[2].getLenght(), 0.0);
  EXPECT_FALSE(line.getPorts()[2].IsConnected());
  line.disconnectPort(0);
  // Only port 0 was disconnected, yet the length of port 1 drops to 0 because its reference point
  // is gone.
  EXPECT_EQ(line.getPorts()[1].getLenght(), 0.0);
  // Ignored: bad index, null wire, node other than 0 and 1.
  line.connectPort(3, alongX, 0);
  line.connectPort(-1, alongX, 0);
  line.connectPort(2, nullptr, 0);
  line.connectPort(2, alongX, 2);
  line.disconnectPort(7);
  // Port 2 was emptied by disconnectPort(2) above, so a null wire here proves that neither the
  // null wire nor node 2 was taken.
  EXPECT_EQ(line.getPorts()[2].wire, nullptr);
}

// Follows a named port and a named load of the skin through attachment and release. The network
// refers to them by name, and the changes appear on the skin's own objects.
TEST_F(WireSkin, PortsAndLoadsOfNetworkPorts)
{
  QRNPort feed;
  feed.name = "feed";
  // The list stores a copy, so later checks must look the port up in the skin; the local feed does
  // not change.
  skin.getPortList().push_back(feed);
  QRNLoad r1;
  r1.name = "R1";
  skin.insLoad(r1);
  QRNNetwork net("box", 2, false, true);
  net.setSkin(&skin);
  net.connectPort(0, &skin.getPortList()[0]);
  // This reference points into the skin's port list and stays good only because no port is added
  // to the list afterwards.
  QRNPort& p = skin.getPort("feed");
  // Kind 2 is the value a port takes when a network holds it; disconnecting puts it at -1 further
  // down.
  EXPECT_EQ(p.kind, 2);
  EXPECT_EQ(p.networkName, "box");
  EXPECT_TRUE(p.isConnected());
  EXPECT_FALSE(p.hasMeshData);
  // The wire marks the named port as being on the mesh.
  net.connectPort(0, alongX, 0);
  EXPECT_TRUE(skin.getPort("feed").hasMeshData);
  net.connectPort(1, alongY, 1);
  // The load is attached after the wire, the reverse of the order used for the feed port. Both
  // orders must end with hasMeshData set.
  net.connectPort(1, &skin.getLoadList()[0]);
  EXPECT_TRUE(skin.getLoad("R1").hasMeshData);
  EXPECT_TRUE(skin.getLoad("R1").isConnected());
  // Unknown names are left alone.
  QRNNetwork other("other", 1, false, true);
  other.setSkin(&skin);
  // No port of the skin has this name. The wire must still attach to the network port, with
  // nothing in the skin to mark.
  other.ports[0].portName = "ghost";
  other.connectPort(0, alongX, 0);
  EXPECT_TRUE(other.getPorts()[0].IsConnected());

  skin.getNetworkList().push_back(net);
  // push_back copied the network, so from here on the copy in the skin is the one under test. Its
  // stored names still lead to the same port and load.
  QRNNetwork& held = skin.getNetworkList().back();
  held.disconnectPort(0);
  // Releasing a port keeps it in the skin's list and only resets it, whereas releasing the load
  // below removes the load from its list.
  EXPECT_EQ(skin.getPort("feed").kind, -1);
  EXPECT_FALSE(skin.getPort("feed").isConnected());
  EXPECT_TRUE(held.getPorts()[0].portName.empty());
  held.disconnectPort(1);
  EXPECT_TRUE(skin.getLoadList().empty());
  // The cast picks the port overload, since a bare nullptr would fit the wire and load overloads
  // as well. A null port leaves the name empty.
  held.connectPort(0, static_cast<QRNPort*>(nullptr));
  EXPECT_TRUE(held.getPorts()[0].portName.empty());
}

// At index 0 the load sits on the origin, which alongX shares with alongY. The move swaps the wire
// and sets the index to the end of the new wire at that same vertex, here 0 again.
TEST_F(WireSkin, LoadMovesToTheNextWireAtItsVertex)
{
  QRNLoad load;
  load.kind = 0;
  load.hasMeshData = true;
  load.meshObjects = {alongX};
  load.indices = {0};
  ASSERT_TRUE(load.moveToAdjMeshObject());
  EXPECT_EQ(load.meshObjects[0], alongY);
  EXPECT_EQ(load.indices[0], 0);
  load.meshObjects = {alongX};
  load.indices = {1};  // (1,0,0) has no other wire
  EXPECT_FALSE(load.moveToAdjMeshObject());
  load.kind = 1;
  EXPECT_FALSE(load.moveToAdjMeshObject());
}

// isDefinedOn answers with a number rather than a flag, and what it looks at depends on the kind
// of the port. The second half compares what removeData clears on a port and on a load.
TEST(PortTest, DefinedOnAndDataRemoval)
{
  // Declared before the objects that are given its address, so it is destroyed after them.
  QRNSkinParameters record;
  QRNMeshWire wire(&record), otherWire(&record);
  QRNMeshWedge edge(&record), surface(&record);
  QRNPort port;
  port.kind = 0;
  EXPECT_EQ(port.isDefinedOn(&wire), 0);
  port.topologicalObject = &edge;
  port.meshObjects = {&wire};
  port.indices = {1};
  port.polarities = {1};
  port.count = 1;
  struct Case
  {
    bool defined, meshData;
    QRNObject* object;
    int expected;
  };
  // For kind 0 the defining object counts only while defined is set, and the mesh object only
  // while hasMeshData is set. The wire gives 2 when both flags are set and 1 with mesh data alone.
  const Case cases[] = {
      {true, false, &edge, 1}, {false, false, &edge, 0}, {true, true, &wire, 2},
      {false, true, &wire, 1}, {true, true, &otherWire, 0}, {false, false, &wire, 0},
  };
  for (const Case& c : cases) {
    port.defined = c.defined;
    port.hasMeshData = c.meshData;
    EXPECT_EQ(port.isDefinedOn(c.object), c.expected) << c.defined << c.meshData;
  }
  // The last case left both flags false, yet the surface and the wire are still found: for kind 1
  // the lists decide. The edge is no longer reported, although topologicalObject still points to
  // it.
  port.kind = 1;
  port.surfaceDefinitions = {{&surface, 0}};
  EXPECT_EQ(port.isDefinedOn(&surface), 1);
  EXPECT_EQ(port.isDefinedOn(&wire), 1);
  EXPECT_EQ(port.isDefinedOn(&edge), 0);
  port.kind = 2;
  EXPECT_EQ(port.isDefinedOn(&wire), 0);

  port.connected = true;
  port.removeData();
  // For a port, removeData also drops the connected flag. The load below keeps its own.
  EXPECT_FALSE(port.connected || port.defined || port.hasMeshData);
  EXPECT_TRUE(port.meshObjects.empty() && port.indices.empty() && port.polarities.empty());
  EXPECT_TRUE(port.surfaceDefinitions.empty());
  EXPECT_EQ(port.topologicalObject, nullptr);

  QRNLoad load;
  load.connected = true;
  load.defined = true;
  load.meshObjects = {&wire};
  load.count = 1;
  load.removeData();
  EXPECT_TRUE(load.connected);
  EXPECT_FALSE(load.defined);
  EXPECT_TRUE(load.meshObjects.empty());
  EXPECT_EQ(load.count, 0);
}

// A strip of three triangles a-b-c, b-d-c, c-d-e and one far away.
class SideChain : public testing::Test
{
protected:
  // Vertices are shared here by reusing the pointers a to e, not by repeating coordinates. Side s
  // of a triangle runs from its vertex s to the next one, with side 2 going back to vertex 0.
  void SetUp() override
  {
    QRNMesh2D& mesh = *skin.insGroup(3)->getSurfaceMesh();
    auto at = [&](double x, double y) { return mesh.insVert(QRNReal3D(x, y, 0), false); };
    QRNMeshVert *a = at(0, 0), *b = at(1, 0), *c = at(0, 1), *d = at(1, 1), *e = at(0, 2);
    t[0] = mesh.insTri(a, b, c);
    t[1] = mesh.insTri(b, d, c);
    t[2] = mesh.insTri(c, d, e);
    t[3] = mesh.insTri(at(5, 5), at(6, 5), at(5, 6));
  }
  // Builds a port outside the skin from pairs of element and side number, and returns the verdict
  // of checkPath. count must be set along with the two lists, because checkPath compares against
  // it.
  bool path(const std::vector<std::pair<QRNMeshElem*, int>>& sides)
  {
    QRNPort port;
    port.kind = 1;
    for (const auto& s : sides) {
      port.meshObjects.push_back(s.first);
      port.indices.push_back(s.second);
    }
    port.count = static_cast<int>(sides.size());
    return port.checkPath();
  }

  QRNSkin skin;
  QRNMeshElem* t[4] = {};
};

// A path is accepted when its sides can be put in a row, each joined to the next by a vertex,
// whatever order they are given in. An empty path passes.
TEST_F(SideChain, PathsOfElementSides)
{
  // a-b (t0 side 0), b-d (t1 side 0), d-e (t2 side 1), given shuffled.
  EXPECT_TRUE(path({{t[1], 0}, {t[2], 1}, {t[0], 0}}));
  EXPECT_TRUE(path({{t[0], 0}}));
  EXPECT_TRUE(path({}));
  EXPECT_FALSE(path({{t[0], 0}, {t[3], 0}}));       // no shared vertex
  EXPECT_FALSE(path({{t[0], 0}, {t[0], 1}, {t[0], 2}, {t[1], 0}}));  // closed before the last side
  EXPECT_FALSE(path({{t[0], 3}}));                  // no such side
  QRNPort port;
  port.kind = 1;
  port.meshObjects = {t[0]};
  port.indices = {0};
  // The count says two sides but the lists hold one. The check must answer false and not read past
  // the lists.
  port.count = 2;
  EXPECT_FALSE(port.checkPath());
  // For kind 0 there is no path of sides to check, so the same mismatched data passes.
  port.kind = 0;
  EXPECT_TRUE(port.checkPath());
  QRNMeshWire wire(&skin);
  QRNLoad load;
  load.kind = 1;
  // A wire has no element sides to follow, so a load of kind 1 that names one is refused.
  load.meshObjects = {&wire};
  load.indices = {0};
  load.count = 1;
  EXPECT_FALSE(load.checkPath());
}

// Reversing an element renumbers its sides, so ports and loads stored as element and side number
// must be renumbered with it. The test records the vertices under each side before and after, and
// expects them to be equal.
TEST(PortTest, ReversalKeepsPortsOnTheirVertices)
{
  QRNSkin skin;
  QRNMesh2D* mesh = skin.insGroup(2)->getSurfaceMesh();
  QRNMeshVert* a = mesh->insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* b = mesh->insVert(QRNReal3D(1, 0, 0), false);
  QRNMeshVert* c = mesh->insVert(QRNReal3D(0, 1, 0), false);
  QRNMeshVert* d = mesh->insVert(QRNReal3D(1, 1, 0), false);
  QRNMeshElem* tri = mesh->insTri(a, b, c);
  QRNMeshElem* quad = mesh->insQuad(a, b, d, c);
  QRNPort port;
  port.name = "gap";
  port.kind = 1;
  port.meshObjects = {tri, tri, tri};
  port.indices = {0, 1, 2};
  port.count = 3;
  // The port has to be in the skin's list, since the elements are reversed without being told of
  // any port. The copy in the list is the one that gets renumbered.
  skin.getPortList().push_back(port);
  QRNLoad load;
  load.name = "L";
  load.kind = 1;
  load.meshObjects = {quad, quad, quad, quad};
  load.indices = {0, 1, 2, 3};
  skin.insLoad(load);
  // A set is used because a reversed side joins the same two vertices in the opposite direction.
  // The modulo closes the last side back to vertex 0, for triangles and quads alike.
  auto sideVerts = [](QRNMeshElem* e, int s) {
    return std::set<QRNMeshVert*>{e->verts[s], e->verts[(s + 1) % e->numVerts]};
  };
  std::vector<std::set<QRNMeshVert*>> before, after;
  for (int s : {0, 1, 2})
    before.push_back(sideVerts(tri, s));
  for (int s : {0, 1, 2, 3})
    before.push_back(sideVerts(quad, s));
  tri->reverseOrientation();
  quad->reverseOrientation();
  const QRNPort& p = skin.getPortList()[0];
  // With the order a, b, c turned into c, b, a, side a-b moves from 0 to 1 and b-c from 1 to 0.
  // The side c-a closes the loop either way and stays at 2.
  EXPECT_EQ(p.indices, (std::vector<int>{1, 0, 2}));
  const QRNLoad& l = skin.getLoadList()[0];
  // The quad a, b, d, c becomes c, d, b, a: a-b goes from side 0 to 2, b-d stays at 1, d-c goes
  // from 2 to 0, and the closing side stays at 3.
  EXPECT_EQ(l.indices, (std::vector<int>{2, 1, 0, 3}));
  for (int k = 0; k < 3; ++k)
    after.push_back(sideVerts(tri, p.indices[k]));
  for (int k = 0; k < 4; ++k)
    after.push_back(sideVerts(quad, l.indices[k]));
  EXPECT_EQ(after, before);
}

// --- The networks file.

class NetworksFile : public testing::Test
{
protected:
  // Writes the text into the temporary folder and returns its path. The stream is a temporary
  // destroyed at the end of its statement, so the file is flushed and closed before a reader opens
  // it.
  std::string write(const std::string& name, const std::string& text)
  {
    const std::string path = folder.file(name);
    std::ofstream(path) << text;
    return path;
  }

  SkinMessages::Recorder messages;
  TestSupport::TempFolder folder{"skin-ntw"};
};

// Covers the freedoms of the format: keywords in lower case, trailing blanks, comment lines
// starting with ! or *, extra words after the name, and blanks inside a complex value.
TEST_F(NetworksFile, HandWrittenDefinition)
{
  const std::string path = write("line.ntw", ">networks file: v.2.0   \n"
                                             "! a comment\n"
                                             ".net_def: 1\n"
                                             "* another comment\n"
                                             "..net_name: FeedLine extra words\n"
                                             "..ports_number: 2\n"
                                             "..net_connection_def\n"
                                             "...port number: 1\n"
                                             "...group number: 7\n"
                                             "...segm number: 4\n"
                                             "...node number: 2\n"
                                             "..end_net_connection_def\n"
                                             "..net_parameter_def\n"
                                             "...values: 1 2 0.5 (50,0)\n"
                                             "...values: 1 1 0.25 1 (50 , 0)\n"
                                             "..end_net_parameter_def\n"
                                             ".end_of_net_def\n");
  QRNNetwork net;
  ASSERT_TRUE(net.readBlackBox(path));
  EXPECT_TRUE(messages.texts().empty());
  EXPECT_EQ(net.getName(), "FeedLine");
  EXPECT_EQ(net.getNumPorts(), 2);
  EXPECT_TRUE(net.IsFirstPortConnected());
  EXPECT_FALSE(net.getPorts()[0].IsFloating());
  // Port 2 has no connection block in the file, so it stays floating.
  EXPECT_TRUE(net.getPorts()[1].IsFloating());
  // Numbers in the file count from 1 and those in memory from 0: segment 4 is stored as 3, and
  // node 2 as 1.
  EXPECT_EQ(net.getPorts()[0].segment, 3);
  EXPECT_EQ(net.getPorts()[0].node, 1);
  // A record holds the complex pair first and then the two plain values. The line "1 2 0.5 (50,0)"
  // leaves out the second plain value, which is read as 1.
  const QRNNetwork::Record expected{50, 0, 0.5, 1.0};
  EXPECT_EQ(net.getRecord(0, 1), expected);
  EXPECT_EQ(net.getPorts()[1].getLenght(), 0.5);
  // Both lines of row 1 with equal B, C, D: a transmission line.
  EXPECT_FALSE(net.IsBlackBox());
  // The pair (50,0) is inverted to give the admittance: 1 / 50 = 0.02. The factor 1 in the file is
  // held as 100.
  EXPECT_DOUBLE_EQ(net.getLineAdmittanceRe(), 0.02);
  EXPECT_EQ(net.getLineAdmittanceIm(), 0.0);
  EXPECT_EQ(net.getLineFactor(), 100.0);
}

// Each text breaks one rule of the format. Both the refusal and the exact list of messages are
// checked, so a message added, lost or moved fails the test.
TEST_F(NetworksFile, RefusedDefinitions)
{
  // A valid start that declares two ports; cases that test something other than the count or the
  // version build on it.
  const std::string head = ">NETWORKS FILE: V.1.0\n.NET_DEF: 1\n..PORTS_NUMBER: 2\n";
  struct Case
  {
    const char* label;
    std::string text;
    std::vector<std::string> messages;
  };
  const std::string notValid = "4:Configuration file not valid!";
  // A bad port number gives its own message and then the general one. A definition cut off by the
  // end of the file is refused without a message, and a bad version gives the version message
  // alone. The count 10001 is one above the largest accepted, and the twenty-digit count does not
  // fit in 64 bits.
  const Case cases[] = {
      {"port past the count", head + "..NET_CONNECTION_DEF\n...PORT NUMBER: 3\n",
       {"4:Invalid port number 3", notValid}},
      {"port zero", head + "..NET_CONNECTION_DEF\n...PORT NUMBER: 0\n", {"4:Invalid port number 0", notValid}},
      {"segment before a port", head + "..NET_CONNECTION_DEF\n...SEGM NUMBER: 1\n", {notValid}},
      {"unknown connection line", head + "..NET_CONNECTION_DEF\n...COLOUR: red\n", {notValid}},
      {"negative count", ">NETWORKS FILE: V.2.0\n.NET_DEF: 1\n..PORTS_NUMBER: -1\n", {notValid}},
      {"count above the bound", ">NETWORKS FILE: V.2.0\n.NET_DEF: 1\n..PORTS_NUMBER: 10001\n", {notValid}},
      {"huge count", ">NETWORKS FILE: V.2.0\n.NET_DEF: 1\n..PORTS_NUMBER: 99999999999999999999\n", {notValid}},
      {"count without a number", ">NETWORKS FILE: V.2.0\n.NET_DEF: 1\n..PORTS_NUMBER: many\n", {notValid}},
      {"values outside the matrix", head + "..NET_PARAMETER_DEF\n...VALUES: 1 3 1 1 (1,0)\n", {notValid}},
      {"fractional index", head + "..NET_YMATRIX_DEF\n...VALUES: 1.5 1 (1,0)\n", {notValid}},
      {"values before the count", ">NETWORKS FILE: V.2.0\n.NET_DEF: 1\n..NET_YMATRIX_DEF\n...VALUES: 1 1 (1,0)\n",
       {notValid}},
      {"short admittance line", head + "..NET_YMATRIX_DEF\n...VALUES: 1 1 (1)\n", {notValid}},
      {"unknown definition line", head + "..COLOUR: red\n", {notValid}},
      {"end of file inside", head + "..NET_NAME: x\n", {}},
      {"bad version", ">NETWORKS FILE: V.3.0\n.NET_DEF: 1\n", {"4:Invalid version number!"}},
      {"empty file", "", {"4:Invalid version number!"}},
      {"no definition", ">NETWORKS FILE: V.2.0\n>END_OF_NETWORKS_FILE\n", {notValid}},
  };
  for (const Case& c : cases) {
    // The record of messages is shared, so it is emptied before each case; otherwise the
    // comparison would include those of earlier cases.
    SkinMessages::recorded().clear();
    QRNNetwork net;
    EXPECT_FALSE(net.readBlackBox(write("bad.ntw", c.text))) << c.label;
    EXPECT_EQ(messages.texts(), c.messages) << c.label;
  }
  QRNNetwork net;
  SkinMessages::recorded().clear();
  EXPECT_FALSE(net.readBlackBox(folder.file("missing.ntw")));
  // A file that cannot be opened is refused silently, unlike an empty one, which gives the version
  // message.
  EXPECT_TRUE(messages.texts().empty());
}

// 10000 ports allow 10^8 pairs of indices, so the matrix must hold only the entries that were set.
TEST_F(NetworksFile, TheLargestCountKeepsOnlyWhatTheFileSets)
{
  QRNNetwork net;
  ASSERT_TRUE(net.readBlackBox(write("large.ntw", ">NETWORKS FILE: V.2.0\n.NET_DEF: 1\n..PORTS_NUMBER: 10000\n"
                                                  "..NET_YMATRIX_DEF\n...VALUES: 10000 10000 (1,2)\n"
                                                  "..END_NET_YMATRIX_DEF\n.END_OF_NET_DEF\n")));
  EXPECT_EQ(net.getNumPorts(), 10000);
  EXPECT_EQ(net.getPorts().size(), 10000u);
  EXPECT_EQ(net.matrix.size(), 1u);
  EXPECT_EQ(net.getRecord(9999, 9999), (QRNNetwork::Record{1, 2, 0, 0}));
  // Reading an entry that was never set gives a zero record.
  EXPECT_EQ(net.getRecord(0, 0), QRNNetwork::Record{});
}

TEST_F(NetworksFile, UniformBlocksOnly)
{
  struct Case
  {
    const char* values;
    bool blackBox;
  };
  // Values count as one transmission line only if they share a row and agree in everything but the
  // first plain value. In the third case that value differs, 1 against 3, while 2 and 2.000000001
  // are 1e-9 apart and count as equal.
  const Case cases[] = {
      {"...VALUES: 1 2 1 2 (50,0)\n...VALUES: 2 1 1 2 (50,0)\n", true},          // another row
      {"...VALUES: 1 2 1 2 (50,0)\n...VALUES: 1 1 1 2 (50.1,0)\n", true},        // another C
      {"...VALUES: 1 2 1 2 (50,0)\n...VALUES: 1 1 3 2.000000001 (50,0)\n", false},  // within 1e-8
      {"", true},                                                                 // no values at all
  };
  for (const Case& c : cases) {
    QRNNetwork net;
    ASSERT_TRUE(net.readBlackBox(write("tl.ntw", std::string(">NETWORKS FILE: V.2.0\n.NET_DEF: 1\n"
                                                             "..PORTS_NUMBER: 2\n..NET_PARAMETER_DEF\n") +
                                                     c.values + "..END_NET_PARAMETER_DEF\n.END_OF_NET_DEF\n")))
        << c.values;
    EXPECT_EQ(net.IsBlackBox(), c.blackBox) << c.values;
  }
}

// Networks written, read back into the skin, attached again by their file
// numbers and written once more give the same text.
TEST_F(WireSkin, NetworksFileRoundTrip)
{
  SkinMessages::Recorder messages;
  TestSupport::TempFolder folder("skin-ntw");
  QRNNetwork box("Box", 2, false, true);
  box.setSkin(&skin);
  box.y = true;
  // Neither 1e-7 nor 1/3 has an exact binary form, so they show whether the file keeps enough
  // digits to restore the same double.
  box.setRecord(0, 0, {1e-7, -2.5e-9, 0, 0});
  box.setRecord(1, 0, {0.1, 1.0 / 3.0, 0, 0});
  box.setRecord(2, 0, {1, 1, 1, 1});  // outside: ignored
  box.ports[0].floating = false;
  box.connectPort(0, beyondY, 1);
  box.ports[1].floating = true;  // not written
  QRNNetwork params("Params", 2, false, true);
  params.setRecord(1, 0, {50, -1, 0.5, 2});  // another row: stays a black box
  params.setRecord(0, 1, {50, -1, 0.75, 2});
  QRNNetwork line("Line", 2, true, false);
  line.setSkin(&skin);
  line.lineAdmittance[0] = 0.02;
  line.lineFactor = 100.0;
  line.connectPort(0, alongX, 0);
  line.connectPort(1, alongY, 1);
  // The list takes copies in the order box, line, params. The file puts the line last, so after
  // reading Params is at index 1 and the line at index 2.
  skin.getNetworkList() = {box, line, params};

  const std::string first = folder.file("first.ntw");
  ASSERT_EQ(QRNNetwork::makeNTWfile(first.c_str(), &skin), 0);
  const std::string text = readAll(first);
  // Wire numbers are positions in the skin's wire enumeration, from 1.
  const std::vector<QRNMeshWire*> wires = skin.getMeshWires(0);
  // Gives the number the file should hold for a wire: its position in the enumeration plus 1. The
  // wire must be in the list, or the number would be one past the last.
  const auto number = [&](QRNMeshWire* w) {
    return std::to_string(std::find(wires.begin(), wires.end(), w) - wires.begin() + 1);
  };
  EXPECT_NE(text.find("...PORT NUMBER: 1\n...GROUP NUMBER: 0\n...SEGM NUMBER: " + number(beyondY) +
                      "\n...NODE NUMBER: 2\n"),
            std::string::npos);
  // This is 1e-7 printed with 17 significant digits, enough to read back the identical double.
  EXPECT_NE(text.find("...VALUES:  1  1  (9.9999999999999995e-08,-2.5000000000000001e-09)\n"), std::string::npos);
  EXPECT_NE(text.find("..NET_NAME: TrasmissionLines\n..PORTS_NUMBER: 2\n"), std::string::npos);
  // The admittance 0.02 is written as its inverse, 50, and the factor 100 as 1.
  EXPECT_NE(text.find("...VALUES: 1 2 0 1 (50,0)\n"), std::string::npos);
  // The closing line is 22 characters long with its newline, so finding it at size - 22 proves
  // that nothing follows it.
  EXPECT_EQ(text.rfind(">END_OF_NETWORKS_FILE\n"), text.size() - 22);

  // Emptied so that the networks checked next can only come from the file.
  skin.getNetworkList().clear();
  QRN::CompGeom::Mesher::AntennaImpl antenna(&skin);
  ASSERT_EQ(antenna.loadNTWfile(first.c_str()), 3);
  EXPECT_TRUE(messages.texts().empty());
  std::vector<QRNNetwork>& read = skin.getNetworkList();
  EXPECT_EQ(read[0].getName(), "Box");
  EXPECT_TRUE(read[0].Y());
  // Exact comparison is intended here and in the next line: the digits written must restore the
  // value without loss.
  EXPECT_EQ(read[0].getRecord(0, 0)[0], 1e-7);
  EXPECT_EQ(read[0].getRecord(1, 0)[1], 1.0 / 3.0);
  EXPECT_EQ(read[1].getRecord(0, 1), (QRNNetwork::Record{50, -1, 0.75, 2}));
  EXPECT_EQ(read[2].getName(), "TrasmissionLines");
  EXPECT_FALSE(read[2].IsBlackBox());
  EXPECT_DOUBLE_EQ(read[2].getLineAdmittanceRe(), 0.02);
  for (QRNNetwork& net : read) {
    EXPECT_EQ(net.getSkin(), &skin);
    for (int q = 0; q < net.getNumPorts(); ++q) {
      const QRNNetworkPort& p = net.getPorts()[q];
      // Reading brings back only segment and node numbers, so the wires are attached here. The
      // segment already counts from 0 and indexes the enumeration directly; at() throws if it is
      // out of range.
      if (!p.IsFloating() && p.segment >= 0)
        net.connectPort(q, wires.at(p.segment), p.node);
    }
  }
  // The gathered line reads back as one line named as the writer names it.
  const std::string second = folder.file("second.ntw");
  ASSERT_EQ(QRNNetwork::makeNTWfile(second.c_str(), &skin), 0);
  EXPECT_EQ(readAll(second), text);
}

// The loader returns how many networks it inserted, and that number must match the growth of the
// skin's list. Networks read before a fault in the file are kept.
TEST_F(NetworksFile, WholeFileLoader)
{
  QRNSkin skin;
  QRN::CompGeom::Mesher::AntennaImpl antenna(&skin);
  const std::string one = ">NETWORKS FILE: V.2.0\n.NET_DEF: 1\n..NET_NAME: A\n..PORTS_NUMBER: 1\n.END_OF_NET_DEF\n";
  struct Case
  {
    const char* label;
    std::string text;
    int inserted;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"complete", one + "! c\n>END_OF_NETWORKS_FILE\n", 1, {}},
      {"no end line: the count, silently", one, 1, {}},
      {"stray line", one + "garbage\n", 1, {"6:Configuration file not valid!"}},
      {"bad definition skipped", one + ".NET_DEF: 2\n..PORTS_NUMBER: -5\n.NET_DEF: 3\n.END_OF_NET_DEF\n"
                                       ">END_OF_NETWORKS_FILE\n",
       2, {"4:Configuration file not valid!"}},
      {"bad version", ">NETWORKS FILE\n", 0, {"6:Invalid version number!"}},
  };
  for (const Case& c : cases) {
    SkinMessages::recorded().clear();
    // All cases load into one skin, so the list is cleared to let each count start from zero.
    skin.getNetworkList().clear();
    EXPECT_EQ(antenna.loadNTWfile(write("all.ntw", c.text).c_str()), c.inserted) << c.label;
    EXPECT_EQ(skin.getNetworkList().size(), static_cast<std::size_t>(c.inserted)) << c.label;
    EXPECT_EQ(messages.texts(), c.messages) << c.label;
  }
  EXPECT_EQ(antenna.loadNTWfile(folder.file("missing.ntw").c_str()), 0);
}

}  // namespace
