/*
 * Checks the exchange of a skin with the plain record of arrays and counts that plugins use, in
 * both directions. One skin with known contents is saved and its record read number by number,
 * then loaded into new skins and saved again to show that nothing in the record changes on the
 * way. A second record, put together by hand, is spoiled in one place at a time to show what
 * loading refuses and what it puts up with. Records that the skin fills are released through
 * freePluginMesh, while the hand-made one points into its own members and is not.
 */
#include "MeshQueryFixture.h"

#include <SkinForge/QRNPluginMesh.h>
#include <SurfKit/AttributeImpl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using P = QRNReal3D;

// A saved record released when it goes.
struct Saved
{
  // Zeroed before the save, so the destructor has a defined record to release even if the save
  // fails.
  QRNPluginMesh r{};
  // A fatal assertion cannot be used in a constructor, so a failed save is reported here and the
  // test goes on.
  explicit Saved(QRNSkin& skin) { EXPECT_TRUE(skin.savePluginMesh(&r)); }
  ~Saved() { freePluginMesh(&r); }
  // Two copies would hold the same arrays, and both destructors would release them.
  Saved(const Saved&) = delete;
  Saved& operator=(const Saved&) = delete;
};

// The message callback is a plain function with no object to write to, so it gathers its texts
// here. The list outlives a test, so it must be cleared before use.
std::vector<std::string> messages;
bool record(const char* text, QRNSkin::MessageType type)
{
  // The type's number goes in front of the text, so one string comparison checks both.
  messages.push_back(std::to_string(static_cast<int>(type)) + " " + text);
  return true;
}

// A null array gives an empty list whatever the count says, so a record without wires or
// quadrilaterals can be compared like any other.
template <typename T>
std::vector<T> items(const T* array, std::int32_t n)
{
  return array ? std::vector<T>(array, array + n) : std::vector<T>();
}

// Field by field, texts up to their zero.
void expectEqual(const QRNPluginMesh& a, const QRNPluginMesh& b)
{
  // The counts are asserted before anything else, because the loops below index both records by
  // the counts of the first. A failed assertion leaves this function but not the test that called
  // it.
  ASSERT_EQ(a.nVertices, b.nVertices);
  ASSERT_EQ(a.nWires, b.nWires);
  ASSERT_EQ(a.nTriangles, b.nTriangles);
  ASSERT_EQ(a.nQuads, b.nQuads);
  EXPECT_EQ(items(a.vertices, 3 * a.nVertices), items(b.vertices, 3 * b.nVertices));
  EXPECT_EQ(items(a.wires, 2 * a.nWires), items(b.wires, 2 * b.nWires));
  EXPECT_EQ(items(a.triangles, 3 * a.nTriangles), items(b.triangles, 3 * b.nTriangles));
  EXPECT_EQ(items(a.quads, 4 * a.nQuads), items(b.quads, 4 * b.nQuads));
  EXPECT_EQ(items(a.wireGroups, a.nWires), items(b.wireGroups, b.nWires));
  EXPECT_EQ(items(a.triangleGroups, a.nTriangles), items(b.triangleGroups, b.nTriangles));
  EXPECT_EQ(items(a.quadGroups, a.nQuads), items(b.quadGroups, b.nQuads));
  ASSERT_EQ(a.nGroups, b.nGroups);
  for (int k = 0; k < a.nGroups; ++k) {
    EXPECT_EQ(a.groups[k].id, b.groups[k].id);
    EXPECT_EQ(a.groups[k].nameLength, b.groups[k].nameLength);
    EXPECT_STREQ(a.groups[k].name, b.groups[k].name);
    EXPECT_STREQ(a.groups[k].material, b.groups[k].material);
  }
  ASSERT_EQ(a.nMacroGroups, b.nMacroGroups);
  for (int m = 0; m < a.nMacroGroups; ++m) {
    EXPECT_STREQ(a.macroGroups[m].name, b.macroGroups[m].name);
    EXPECT_EQ(items(a.macroGroups[m].groupIndices, a.macroGroups[m].nGroupIndices),
              items(b.macroGroups[m].groupIndices, b.macroGroups[m].nGroupIndices));
  }
  ASSERT_EQ(a.nPorts, b.nPorts);
  for (int p = 0; p < a.nPorts; ++p) {
    EXPECT_STREQ(a.ports[p].name, b.ports[p].name);
    EXPECT_EQ(a.ports[p].type, b.ports[p].type);
    EXPECT_EQ(a.ports[p].wire, b.ports[p].wire);
    EXPECT_EQ(a.ports[p].position, b.ports[p].position);
  }
}

// Groups 1 to 3 (two in macro group "Body", one in "Antenna"), a triangle
// and a quadrilateral sharing an edge, two wires and a port on the second.
struct ExchangeSkin : MeshSkin
{
  QRNMeshWire* feed = nullptr;
  ExchangeSkin()
  {
    // The elements are added in the group order 1, 2, 2, 1, so a record that lists them group by
    // group can be told from one that keeps the order of creation.
    groupElement(1, {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)});
    groupElement(2, {P(1, 0, 0), P(2, 0, 0), P(2, 1, 0), P(0, 1, 0)});
    groupElement(2, {P(2, 0, 0), P(3, 0, 0), P(2, 1, 0)});
    groupElement(1, {P(0, 1, 0), P(0, 0, 0), P(-1, 1, 0)});
    groupWire(3, P(0, 0, 0), P(0, 0, 1));
    // Starts where the first wire ends, so the two wires need three vertices, and the first of
    // these is the corner at the origin.
    feed = groupWire(3, P(0, 0, 1), P(0, 0, 2.5));
    skin.setGroupName(1, "plate");
    skin.setGroupMaterial(2, "Copper", "CONDUCTOR");
    // The macro groups are set in the order 1, 3, 2, so neither their order in the record nor that
    // of their members can come from the order of these calls.
    skin.getGroup(1)->attributeSet().setAttribute("MacroGroup", "Body");
    skin.getGroup(3)->attributeSet().setAttribute("MacroGroup", "Antenna");
    skin.getGroup(2)->attributeSet().setAttribute("MacroGroup", "Body");
    QRNPort port;
    port.name = "feed";
    port.kind = 0;
    port.hasMeshData = true;
    port.meshObjects.push_back(feed);
    // The port sits at end 1 of the second wire, the one at z = 2.5.
    port.indices.push_back(1);
    port.polarities.push_back(1);
    skin.insPort(port);
  }
};

TEST(PluginMeshTest, SaveNumbersVerticesAndGroups)
{
  ExchangeSkin m;
  // Two ports the record cannot take: one of kind 1, and one of kind 0 that has no mesh data.
  QRNPort surface;
  surface.name = "gap";
  surface.kind = 1;
  surface.hasMeshData = true;
  m.skin.insPort(surface);
  QRNPort unplaced;
  unplaced.name = "spare";
  unplaced.kind = 0;
  m.skin.insPort(unplaced);
  messages.clear();
  // The callback is set for the class and not for one skin, so it is taken away again right after
  // the save; otherwise later tests would go on writing to the list.
  QRNSkin::setMessage(record);
  Saved s(m.skin);
  QRNSkin::setMessage(nullptr);
  const QRNPluginMesh& r = s.r;

  // The quadrilateral shares two vertices with the first triangle; the
  // other triangles add two, the wires two.
  EXPECT_EQ(r.nTriangles, 3);
  EXPECT_EQ(r.nQuads, 1);
  EXPECT_EQ(r.nWires, 2);
  // Nine in all: 3 from the first triangle and 2 new ones from the quadrilateral, then (3, 0, 0)
  // and (-1, 1, 0), then the wire ends at z = 1 and z = 2.5.
  EXPECT_EQ(r.nVertices, 5 + 2 + 2);
  EXPECT_EQ(items(r.triangleGroups, 3), (std::vector<std::int32_t>{1, 1, 2}));
  EXPECT_EQ(items(r.quadGroups, 1), std::vector<std::int32_t>{2});
  EXPECT_EQ(items(r.wireGroups, 2), (std::vector<std::int32_t>{3, 3}));
  // The quadrilateral's corners at (1, 0) and (0, 1) are the triangle's.
  auto position = [&r](int v) { return P(r.vertices[3 * v], r.vertices[3 * v + 1], r.vertices[3 * v + 2]); };
  // Gives -1 where no vertex is at the point, which matches no valid index in the comparisons
  // below.
  auto vertexAt = [&](const P& p) {
    for (int v = 0; v < r.nVertices; ++v)
      if (position(v) == p)
        return v;
    return -1;
  };
  EXPECT_EQ(r.quads[0], vertexAt(P(1, 0, 0)));
  EXPECT_EQ(r.quads[3], vertexAt(P(0, 1, 0)));
  // Three triangles of three corners each. The quadrilateral must use the same vertex numbers, not
  // further vertices at the same positions.
  std::set<int> triangleCorners(r.triangles, r.triangles + 9);
  EXPECT_TRUE(triangleCorners.count(r.quads[0]) && triangleCorners.count(r.quads[3]));

  ASSERT_EQ(r.nGroups, 3);
  EXPECT_EQ(r.groups[0].id, 1);
  EXPECT_STREQ(r.groups[0].name, "plate");
  EXPECT_EQ(r.groups[0].nameLength, 5);
  EXPECT_STREQ(r.groups[1].material, "Copper");
  // Byte order: "Antenna" before "Body".
  ASSERT_EQ(r.nMacroGroups, 2);
  EXPECT_STREQ(r.macroGroups[0].name, "Antenna");
  // Members are positions in the record's group array, not group numbers: group 3 stands at index
  // 2, groups 1 and 2 at 0 and 1.
  EXPECT_EQ(items(r.macroGroups[0].groupIndices, r.macroGroups[0].nGroupIndices), std::vector<std::int32_t>{2});
  EXPECT_STREQ(r.macroGroups[1].name, "Body");
  EXPECT_EQ(items(r.macroGroups[1].groupIndices, r.macroGroups[1].nGroupIndices),
            (std::vector<std::int32_t>{0, 1}));

  // Only the wire port; the surface port with its notice, the unplaced one silently.
  ASSERT_EQ(r.nPorts, 1);
  EXPECT_STREQ(r.ports[0].name, "feed");
  // A port of kind 0 in the skin is type 2 in the record, and loading turns it back into kind 0.
  EXPECT_EQ(r.ports[0].type, 2);
  EXPECT_EQ(r.ports[0].position, 1);
  const int w = r.ports[0].wire;
  // Either order of the two wires is accepted. The range is asserted first because the number
  // indexes the wire array next; the end at z = 2.5 then shows that it is the right wire.
  ASSERT_TRUE(w == 0 || w == 1);
  EXPECT_EQ(position(r.wires[2 * w + 1]).z, 2.5f);
  EXPECT_EQ(messages, std::vector<std::string>{"4 Error: Port of unsupported type defined!"});
}

TEST(PluginMeshTest, SkinWithoutGroupsAndLongNames)
{
  QRNSkin empty;
  {
    Saved s(empty);
    EXPECT_EQ(s.r.nGroups, 0);
    EXPECT_EQ(s.r.groups, nullptr);
    EXPECT_EQ(s.r.nVertices, 0);
    EXPECT_EQ(s.r.vertices, nullptr);
  }
  MeshSkin m;
  // A group without any element is still listed in the record.
  m.skin.insGroup(4);
  const std::string longName(1500, 'n');
  m.skin.setGroupName(4, longName.c_str());
  Saved s(m.skin);
  ASSERT_EQ(s.r.nGroups, 1);
  // The name field has 1024 characters, and saving keeps the last one for the terminating zero, so
  // 1023 of the 1500 are left.
  EXPECT_EQ(s.r.groups[0].nameLength, 1023);
  EXPECT_EQ(std::string(s.r.groups[0].name), longName.substr(0, 1023));
}

TEST(PluginMeshTest, RoundTripGivesEqualRecords)
{
  ExchangeSkin m;
  Saved first(m.skin);
  QRNSkin copy;
  ASSERT_TRUE(copy.loadPluginMesh(&first.r));
  EXPECT_EQ(copy.getNumMeshTriangles(0), 3);
  EXPECT_EQ(copy.getNumMeshQuads(0), 1);
  ASSERT_NE(copy.getGroup(2), nullptr);
  EXPECT_EQ(copy.getGroup(2)->material, "Copper");
  // The material's name comes through but its type "CONDUCTOR" does not, so a skin that has been
  // through the record is not equal to the first one; the records are.
  EXPECT_EQ(copy.getGroup(2)->materialType, "");
  ASSERT_EQ(copy.getPortList().size(), 1u);
  const QRNPort& port = copy.getPortList().front();
  EXPECT_EQ(port.kind, 0);
  EXPECT_TRUE(port.hasMeshData);
  EXPECT_TRUE(port.connected);
  EXPECT_EQ(port.indices, std::vector<int>{1});
  EXPECT_EQ(port.polarities, std::vector<int>{1});
  ASSERT_EQ(port.meshObjects.size(), 1u);

  Saved second(copy);
  expectEqual(first.r, second.r);
  // A second round starts from a skin that was itself loaded, which shows that the result stays
  // put and does not drift with each exchange.
  QRNSkin third;
  ASSERT_TRUE(third.loadPluginMesh(&second.r));
  Saved again(third);
  expectEqual(second.r, again.r);
}

// A record built by hand: two vertices, one wire of `wireGroup`, a port on it.
struct HandRecord
{
  float vertices[6] = {0, 0, 0, 0, 0, 1};
  std::int32_t wires[2] = {0, 1};
  // Group 9 is not among the record's groups, which hold only id 1, so the wire names a missing
  // group unless a test changes the id.
  std::int32_t wireGroups[1] = {9};
  // Not part of the record at first: the triangle count stays 0 until a case sets it and hooks up
  // these arrays.
  std::int32_t triangles[3] = {0, 1, 0};
  std::int32_t triangleGroups[1] = {1};
  QRNPluginMeshGroup groups[1] = {};
  std::int32_t macroIndices[1] = {0};
  QRNPluginMeshMacroGroup macro{};
  QRNPluginMeshPort port{};
  QRNPluginMesh r{};
  HandRecord()
  {
    groups[0].id = 1;
    std::strcpy(groups[0].name, "one");
    std::strcpy(macro.name, "All");
    macro.nGroupIndices = 1;
    macro.groupIndices = macroIndices;
    std::strcpy(port.name, "p");
    port.type = 2;
    port.wire = 0;
    port.position = 0;
    r.nVertices = 2;
    r.vertices = vertices;
    r.nWires = 1;
    r.wires = wires;
    r.wireGroups = wireGroups;
    r.nGroups = 1;
    r.groups = groups;
    r.nMacroGroups = 1;
    r.macroGroups = &macro;
    r.nPorts = 1;
    r.ports = &port;
  }
};

// A wire of an unknown group does not make the record invalid: the load succeeds, the wire is left
// out and group 9 is not created on its behalf. The port stays with its end index but without a
// wire, so users of a loaded port must expect meshObjects to be empty.
TEST(PluginMeshTest, WireOfAMissingGroupIsNotMade)
{
  HandRecord h;
  QRNSkin skin;
  ASSERT_TRUE(skin.loadPluginMesh(&h.r));
  EXPECT_TRUE(skin.getMeshWires(0).empty());
  EXPECT_EQ(skin.getGroup(9), nullptr);
  ASSERT_EQ(skin.getPortList().size(), 1u);
  EXPECT_TRUE(skin.getPortList().front().meshObjects.empty());
  EXPECT_EQ(skin.getPortList().front().indices, std::vector<int>{0});
  ASSERT_NE(skin.getGroup(1), nullptr);
  EXPECT_EQ(skin.getGroup(1)->name, "one");
  EXPECT_TRUE(skin.getGroup(1)->attributeSet().hasAttribute("MacroGroup"));

  // Group 9 in the record: the wire and the port's wire are made.
  HandRecord named;
  named.groups[0].id = 9;
  QRNSkin other;
  ASSERT_TRUE(other.loadPluginMesh(&named.r));
  EXPECT_EQ(other.getMeshWires(9).size(), 1u);
  EXPECT_EQ(other.getPortList().front().meshObjects.size(), 1u);
}

TEST(PluginMeshTest, RecordsThatDoNotHoldTogetherLoadNothing)
{
  struct Case
  {
    const char* name;
    // Lambdas without captures convert to this plain pointer. They change the arrays that the
    // record points to, so the record itself sees the change.
    void (*spoil)(HandRecord&);
    bool loads;
  };
  // With two vertices, one wire and one group, the highest valid indices are 1, 0 and 0, and most
  // of the spoiled ones are just one step outside.
  const Case cases[] = {
      {"wire end past the vertices", [](HandRecord& h) { h.wires[1] = 2; }, false},
      {"negative wire end", [](HandRecord& h) { h.wires[0] = -1; }, false},
      {"triangle vertex past the vertices",
       [](HandRecord& h) {
         h.r.nTriangles = 1;
         h.r.triangles = h.triangles;
         h.r.triangleGroups = h.triangleGroups;
         h.triangles[2] = 5;
       },
       false},
      {"triangles without their array", [](HandRecord& h) { h.r.nTriangles = 1; }, false},
      {"port on a wire that is not there", [](HandRecord& h) { h.port.wire = 1; }, false},
      {"macro group naming a missing group", [](HandRecord& h) { h.macroIndices[0] = 1; }, false},
      {"negative counts are none",
       [](HandRecord& h) {
         // The port count goes negative along with the wire count, as a port that counted would
         // name wire 0 where there are no wires.
         h.r.nWires = -4;
         h.r.nPorts = -1;
         h.r.nMacroGroups = -2;
         h.port.wire = 0;
       },
       true},
      {"names without a terminating zero",
       [](HandRecord& h) {
         // With no zero in the field, reading must stop at the field's own size and not run on
         // into the next member.
         std::memset(h.groups[0].name, 'g', sizeof h.groups[0].name);
         std::memset(h.groups[0].material, 'm', sizeof h.groups[0].material);
         std::memset(h.macro.name, 'a', sizeof h.macro.name);
         std::memset(h.port.name, 'p', sizeof h.port.name);
       },
       true},
  };
  for (const Case& c : cases) {
    HandRecord h;
    c.spoil(h);
    QRNSkin skin;
    EXPECT_EQ(skin.loadPluginMesh(&h.r), c.loads) << c.name;
    if (!c.loads) {
      // A refused record must leave the skin as empty as it was, whichever part of the record is
      // bad: no group, vertex or port from the parts that were in order.
      EXPECT_TRUE(skin.getGroupList().isEmpty()) << c.name;
      EXPECT_EQ(skin.getGlobalMesh()->getNumVertices(), 0) << c.name;
      EXPECT_TRUE(skin.getPortList().empty()) << c.name;
    }
  }
  HandRecord h;
  std::memset(h.groups[0].name, 'g', sizeof h.groups[0].name);
  QRNSkin skin;
  ASSERT_TRUE(skin.loadPluginMesh(&h.r));
  // All 1024 characters are kept on loading, one more than saving writes.
  EXPECT_EQ(skin.getGroup(1)->name, std::string(1024, 'g'));
  EXPECT_FALSE(skin.loadPluginMesh(nullptr));
}

}  // namespace
