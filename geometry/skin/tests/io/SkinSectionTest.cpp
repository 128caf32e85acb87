// The record readers, the mesh clean-up and the port and load mapping, each
// on a small record or table.

#include "SkinFileHelpers.h"
#include "SkinScan.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SurfKit/QRNSegment.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace SkinFileHelpers;

// The reader's record operations, for these tests.
class SkinModelReaderProbe
{
public:
  explicit SkinModelReaderProbe(QRNSkin* skin) : reader(skin) {}
  // Returns the number of faults in the record, or a negative value when the record itself is
  // refused. The tables go in with their sizes, against which the numbers in the record are
  // checked.
  int element(SkinScan& f, QRNMesh2D* owner, std::vector<QRNMeshElem*>& e, std::vector<QRNMeshVert*>& v)
  {
    // The reader keeps this pointer between calls; clearing it lets one probe read several
    // separate records.
    reader.elementTail = nullptr;
    return reader.readElementLine(f, owner, e.data(), static_cast<int>(e.size()), v.data(),
                                  static_cast<int>(v.size()), true);
  }
  int group(SkinScan& f, std::vector<QRNMeshElem*>& e, std::vector<QRNMeshVert*>& v, std::vector<QRNMeshWire*>& w)
  {
    return reader.readGroupMesh(f, e.data(), static_cast<int>(e.size()), v.data(), static_cast<int>(v.size()),
                                w.data(), static_cast<int>(w.size()), true);
  }
  // The second table is passed as empty, so a record given to this call can name patches and
  // vertices only.
  int patchMesh(SkinScan& f, std::vector<QRNPatch*>& p, std::vector<QRNMeshVert*>& v)
  {
    return reader.readPatchMesh(f, p.data(), static_cast<int>(p.size()), nullptr, 0, v.data(),
                                static_cast<int>(v.size()), nullptr, true);
  }
  int edgeMesh(SkinScan& f, std::vector<QRNEdge*>& e, std::vector<QRNMeshVert*>& v)
  {
    return reader.readEdgeMesh(f, e.data(), static_cast<int>(e.size()), v.data(), static_cast<int>(v.size()),
                               nullptr, 0, true);
  }
  int common(SkinScan& f, std::vector<QRNMeshVert*>& v)
  {
    return reader.readCommonVert(f, v.data(), static_cast<int>(v.size()));
  }
  int node(SkinScan& f, int nodes) { return reader.readNodeTopology(f, nullptr, nodes, nullptr, 0, nullptr, 0); }
  // A null e passes no element table at all, which is not the same as an empty one: ports that
  // name elements then fail with a MappingError.
  void map(std::vector<QRNMeshElem*>* e, std::vector<QRNMeshWire*>& w)
  {
    reader.mapPortsAndLoad(e ? e->data() : nullptr, e ? static_cast<int>(e->size()) : 0, w.data(),
                           static_cast<int>(w.size()));
  }

private:
  QRNSkinReader reader;
};

namespace {

struct Text
{
  explicit Text(const std::string& content) : text(content), file(text) {}
  // Has to stay ahead of file: members are built in the order of declaration, and file is built
  // from text.
  std::string text;
  SkinScan file;
};

// Elements and wires numbered 1..n in no mesh (the caller's to place or
// free), vertices in the skin's global mesh.
struct Tables
{
  // Entry number n sits at index n - 1, which is how the records count. Vertex n lies at (n - 1,
  // 0, 0).
  explicit Tables(QRNSkin& skin, int elementCount, int vertexCount, int wireCount = 0)
  {
    for (int i = 0; i < elementCount; ++i) {
      elements.push_back(new QRNMeshElem(&skin));
      elements.back()->number = i + 1;
    }
    for (int i = 0; i < vertexCount; ++i)
      vertices.push_back(skin.getGlobalMesh()->insVert(QRNReal3D(i, 0, 0), false));
    for (int i = 0; i < wireCount; ++i) {
      wires.push_back(new QRNMeshWire(&skin));
      wires.back()->number = i + 1;
    }
  }
  // Frees only what no mesh has taken, and passes over entries set to null. It reads the mesh of
  // placed elements too, so a Tables object must be declared after its skin and so destroyed
  // before it.
  ~Tables()
  {
    for (QRNMeshElem* e : elements)
      if (e && !e->mesh)
        delete e;
    for (QRNMeshWire* w : wires)
      if (w && !w->mesh)
        delete w;
  }
  // A copy would free the same loose elements and wires a second time.
  Tables(const Tables&) = delete;
  Tables& operator=(const Tables&) = delete;
  std::vector<QRNMeshElem*> elements;
  std::vector<QRNMeshVert*> vertices;
  std::vector<QRNMeshWire*> wires;
};

// Collects the linked list of one side, counted from 0. A side may hold several neighbours, so the
// callers check the number and not just whether there is one.
std::vector<QRNMeshElem*> neighbours(const QRNMeshElem* e, int side)
{
  std::vector<QRNMeshElem*> out;
  for (const QRNMeshAdjElem* r = e->adjacent[side]; r; r = r->next)
    out.push_back(r->elem);
  return out;
}

}  // namespace

TEST(SkinSections, ElementLines)
{
  const struct
  {
    const char* name;
    const char* line;
    // Entries outside a table are counted and the reading goes on. With ten elements, "T0,T11,T8"
    // gives two faults and still links T8 on side 2.
    int faults;
    bool doubleFace;
    int corners;
    // Counted from 0 by the commas in the line: ",T8," leaves side 0 empty and puts T8 on side 1.
    // The value -1 matches no side, so all sides must be empty.
    int sideWithNeighbour;
  } cases[] = {
      {"double-faced triangle, neighbour on side 1", "\tDT7: V1 V2 V3\t,T8,\n A:\n", 0, true, 3, 1},
      {"quadrilateral, neighbour on the last side", "\tQ7: V1 V2 V3 V4\t,,,Q8\n A:\n", 0, false, 4, 3},
      {"neighbour 0 and 11 are faults", "\tT7: V1 V2 V3\tT0,T11,T8\n A:\n", 2, false, 3, 2},
      {"vertex outside the table", "\tT7: V1 V9 V3\t,,\n A:\n", 1, false, 3, -1},
  };
  for (const auto& c : cases) {
    QRNSkin skin;
    Tables t(skin, 10, 4);
    QRNMesh2D* owner = skin.insGroup(1)->getSurfaceMesh();
    Text text(c.line);
    SkinModelReaderProbe probe(&skin);
    EXPECT_EQ(probe.element(text.file, owner, t.elements, t.vertices), c.faults) << c.name;
    // Element 7 of the table, the number used in each of the lines.
    QRNMeshElem* e = t.elements[6];
    EXPECT_EQ(e->mesh, owner) << c.name;
    EXPECT_EQ(e->isDoubleFace(), c.doubleFace) << c.name;
    EXPECT_EQ(e->numVerts, c.corners) << c.name;
    for (int side = 0; side < c.corners; ++side)
      EXPECT_EQ(neighbours(e, side).size(), side == c.sideWithNeighbour ? 1u : 0u) << c.name << " side " << side;
    EXPECT_EQ(text.file.get(), EOF) << c.name << ": the record is read to its end";
  }
  QRNSkin skin;
  Tables t(skin, 2, 3);
  SkinModelReaderProbe probe(&skin);
  // The two numbers of BULK become the front and back volume, and the key must then be gone from
  // the attributes.
  Text bulk("\tT1: V1 V2 V3\t,,\n A:\"BULK\"=\"3 5\" A:\"X\"=\"y\"\n");
  EXPECT_EQ(probe.element(bulk.file, skin.insGroup(1)->getSurfaceMesh(), t.elements, t.vertices), 0);
  EXPECT_EQ(t.elements[0]->frontVolume, 3);
  EXPECT_EQ(t.elements[0]->backVolume, 5);
  EXPECT_FALSE(t.elements[0]->attributeSet().hasAttribute("BULK"));
  // An unknown leading letter is not one more fault to count but a refusal, hence the negative
  // result.
  Text letter("\tX1: V1 V2 V3\t,,\n");
  EXPECT_LT(probe.element(letter.file, skin.insGroup(1)->getSurfaceMesh(), t.elements, t.vertices), 0);
}

TEST(SkinSections, GroupRecords)
{
  const struct
  {
    const char* name;
    const char* record;
    int number;
    const char* material;
    // The last field splits at a single backslash into material and name. A doubled one stands for
    // a literal backslash: the file's a\\b\c\\d gives "a\b" and "c\d". With no backslash the whole
    // field is the material and the name is made from the number, as in "Group4".
    const char* groupName;
    // X in the record is stored as a blank; M and P are stored as they are.
    char type;
  } cases[] = {
      {"material and name", "4:\tX\t0S\t0E\t0.25\t0.001\tCopper\\top plate\n A:\n", 4, "Copper", "top plate", ' '},
      {"no backslash", "4:\tM\t0S\t0E\t0.25\t0.001\tCopper\n A:\n", 4, "Copper", "Group4", 'M'},
      {"empty material", "4:\tP\t0S\t0E\t0.25\t0.001\t\\wires\n A:\n", 4, "", "wires", 'P'},
      {"doubled backslashes", "4:\tM\t0S\t0E\t0.25\t0.001\ta\\\\b\\c\\\\d\n A:\n", 4, "a\\b", "c\\d", 'M'},
      {"hidden antenna group with wires", "5:\tM\t1S\t0E\t0.25\t0.001\tx\\HideAntennasGroupSDES\n A:\n\tS1: V1 V2\n A:\n",
       5, "x", "Old Antenna Group", 'M'},
  };
  for (const auto& c : cases) {
    QRNSkin skin;
    // Two vertices and one wire are what the record with a wire line needs for "S1: V1 V2".
    Tables t(skin, 1, 2, 1);
    SkinModelReaderProbe probe(&skin);
    Text text(c.record);
    EXPECT_EQ(probe.group(text.file, t.elements, t.vertices, t.wires), 0) << c.name;
    QRNGroup* g = skin.getGroup(c.number);
    ASSERT_NE(g, nullptr) << c.name;
    EXPECT_EQ(g->material, c.material) << c.name;
    EXPECT_EQ(g->name, c.groupName) << c.name;
    EXPECT_EQ(g->elementType, c.type) << c.name;
    EXPECT_DOUBLE_EQ(g->settings.length, 0.25) << c.name;
    EXPECT_DOUBLE_EQ(g->wireRadius, 0.001) << c.name;
  }
  QRNSkin skin;
  Tables t(skin, 1, 2, 1);
  SkinModelReaderProbe probe(&skin);
  // The same reserved name as in the table above, but with no wires: the group is then not made,
  // which is no fault, and the record is still read to its end. With a wire it is kept and
  // renamed.
  Text hidden("6:\tM\t0S\t0E\t0.25\t0.001\tx\\HideAntennasGroupSDES\n A:\n");
  EXPECT_EQ(probe.group(hidden.file, t.elements, t.vertices, t.wires), 0);
  EXPECT_EQ(skin.getGroup(6), nullptr);
  EXPECT_EQ(hidden.file.get(), EOF);
  // A group number that is refused costs one fault and does not stop the test from reading on with
  // the same probe.
  Text outside("200:\tM\t0S\t0E\t0.25\t0.001\tx\\y\n A:\n");
  EXPECT_EQ(probe.group(outside.file, t.elements, t.vertices, t.wires), 1);
  // For a wire BULK is a single number, the volume. V3 does not exist among two vertices, so that
  // end stays null while the first end is still set.
  Text wire("7:\tP\t1S\t0E\t0.25\t0.001\tx\\y\n A:\n\tS1: V1 V3\n A:\"BULK\"=\"4\"\n");
  EXPECT_EQ(probe.group(wire.file, t.elements, t.vertices, t.wires), 1) << "end vertex 3 is outside the table";
  EXPECT_EQ(t.wires[0]->volume, 4);
  EXPECT_EQ(t.wires[0]->verts[0], t.vertices[0]);
  EXPECT_EQ(t.wires[0]->verts[1], nullptr);
}

TEST(SkinSections, MeshBlocksAndVertexRecords)
{
  QRNSkin skin;
  MessageLog messages;
  SkinModelReaderProbe probe(&skin);
  Tables t(skin, 0, 0);
  // In no mesh yet, so that the records below can place them. By the end V1 and V2 are in the mesh
  // of edge 2 and V3 is in the global mesh, and the test frees none of them.
  std::vector<QRNMeshVert*> fresh;
  for (int i = 0; i < 3; ++i)
    fresh.push_back(new QRNMeshVert(&skin));
  std::vector<QRNPatch*> patches;
  // The patch table is empty, so number 3 is outside it; this is counted as a fault and reported
  // as a message.
  Text patchBlock("3:\t0V 0E\n");
  EXPECT_EQ(probe.patchMesh(patchBlock.file, patches, fresh), 1);
  EXPECT_TRUE(messages.has("File corrupted!!"));

  std::vector<QRNEdge*> edges;
  for (int i = 0; i < 8; ++i)
    edges.push_back(new QRNEdge(&skin));
  // Edge 9 is past the eight in the table. V1 must stay unplaced here, because the next record
  // places it.
  Text edgeBlock("9:\t1V 0S\n\tV1: (0,0,0) 0:\n");
  EXPECT_EQ(probe.edgeMesh(edgeBlock.file, edges, fresh), 1);
  EXPECT_EQ(fresh[0]->mesh, nullptr) << "the block is not read";
  // A vertex line gives the position, the number of near vertices and then their list. V7 is past
  // the three vertices and costs one fault, yet both vertices are placed.
  Text ownBlock("2:\t2V 0S\n\tV1: (1,2,3) 1: V2\n\tV2: (4,5,6) 1: V7\n");
  EXPECT_EQ(probe.edgeMesh(ownBlock.file, edges, fresh), 1) << "near vertex 7 is outside the table";
  EXPECT_EQ(edges[1]->mesh->firstVertex, fresh[0]);
  EXPECT_EQ(fresh[0]->next, fresh[1]) << "vertices keep the file's order";
  EXPECT_EQ(fresh[1]->position, QRNReal3D(4, 5, 6));

  // The characters after the line end stand for the next section, of which nothing may be
  // consumed.
  Text common("V:\tV3: (7,8,9) 0:\nCV");
  EXPECT_EQ(probe.common(common.file, fresh), 0);
  EXPECT_EQ(fresh[2]->mesh, skin.getGlobalMesh());
  EXPECT_EQ(common.file.get(), 'C') << "the line end is read";
  // Depends on the record before, which has already placed V3: placing it again is the first of
  // the three faults.
  Text badNear("V:\tV3: (7,8,9) 2: V0 V4\n");
  EXPECT_EQ(probe.common(badNear.file, fresh), 3) << "vertex 3 placed twice, near 0 and 4 outside";

  Text node("5:\n");
  EXPECT_EQ(probe.node(node.file, 8), 5);
  // The list behind the number is read over up to and including the line end, and the result is
  // still the node number.
  Text nodeWithList("5:\tinc E1 E2 P3\nN");
  EXPECT_EQ(probe.node(nodeWithList.file, 8), 5);
  EXPECT_EQ(nodeWithList.file.get(), 'N');
  // These edges were never put into the skin, so the test has to free them.
  for (QRNEdge* e : edges)
    delete e;
}

TEST(SkinSections, CleanupKeepsOnlyWhatTheMeshUses)
{
  QRNSkin skin;
  QRNMesh2D* surface = skin.insGroup(1)->getSurfaceMesh();
  QRNMesh1D* wires = skin.insGroup(1)->getWireMesh();
  QRNMesh* global = skin.getGlobalMesh();
  // Indices 0 to 3 are the corners of a unit square in order; 4 and 5 lie away from it and belong
  // to no element.
  std::vector<QRNMeshVert*> v;
  for (const QRNReal3D& p : {QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0),
                             QRNReal3D(5, 5, 5), QRNReal3D(9, 9, 9)})
    v.push_back(global->insVert(p, false));
  // A square split along its diagonal, a quadrilateral with a repeated
  // corner, an element nobody placed, a wire to itself and one nobody placed.
  QRNMeshElem* a = surface->insElemAsGiven({v[0], v[1], v[2]});
  QRNMeshElem* b = surface->insElemAsGiven({v[0], v[2], v[3]});
  QRNMeshElem* repeated = surface->insElemAsGiven({v[0], v[1], v[1], v[3]});
  auto* loose = new QRNMeshElem(&skin);
  QRNMeshWire* self = wires->insWire(v[4], v[5]);
  // A wire is inserted between two different vertices, so the loop is made by hand. Taking the
  // wire off the list of v[5] first leaves that vertex with no wire holding it.
  v[5]->elimIncWire(self);
  self->verts[1] = v[4];
  auto* looseWire = new QRNMeshWire(&skin);
  std::vector<QRNMeshElem*> elements = {a, b, repeated, loose};
  std::vector<QRNMeshWire*> wireTable = {self, looseWire};
  for (QRNMeshVert* x : v)
    x->delNearVert(x->nearVertices);
  // A near link that no element side supports. The clean-up must drop it, and it must not keep
  // v[5] alive.
  v[0]->insNearVert(v[5]);
  auto* edge = skin.insSegment(QRNReal3D(0, 0, 0), QRNReal3D(9, 9, 9), 1);
  skin.insertNewEntitiesWithoutComputation();
  // One vertex that goes and one that stays: the edge's list must lose v[5], or it would keep a
  // pointer to a removed vertex.
  edge->meshVertices.pushBack(v[5]);
  edge->meshVertices.pushBack(v[0]);

  // The counts are the sizes of the three tables. Removed entries are set to null in place, so
  // indices, and with them the file's numbers, still fit the entries that stay.
  QRNSkinReader::cleanup_mesh(&skin, v.data(), 6, wireTable.data(), 2, elements.data(), 4);
  EXPECT_EQ(elements, (std::vector<QRNMeshElem*>{a, b, nullptr, nullptr}));
  EXPECT_EQ(wireTable, (std::vector<QRNMeshWire*>{nullptr, nullptr}));
  EXPECT_EQ(surface->numQuadrilaterals, 0);
  // The loop on v[4] was its only use and goes with the clean-up, so the vertex goes too. Six
  // vertices less these two leave the four corners.
  EXPECT_EQ(v[4], nullptr);
  EXPECT_EQ(v[5], nullptr);
  EXPECT_EQ(global->getNumVertices(), 4);
  EXPECT_EQ(edge->meshVertices.size(), 1u);
  const auto nearOf = [](QRNMeshVert* x) {
    std::set<QRNMeshVert*> out;
    for (QRNMeshNearVert* n = x->nearVertices; n; n = n->next)
      out.insert(n->vert);
    return out;
  };
  // The near lists must follow the sides of the two triangles. The diagonal makes v[0] and v[2]
  // near each other, while v[1] and v[3] share no side.
  EXPECT_EQ(nearOf(v[0]), (std::set<QRNMeshVert*>{v[1], v[2], v[3]}));
  EXPECT_EQ(nearOf(v[1]), (std::set<QRNMeshVert*>{v[0], v[2]}));
  EXPECT_EQ(nearOf(v[2]), (std::set<QRNMeshVert*>{v[0], v[1], v[3]}));
}

TEST(SkinSections, EdgeKeysBecomePortsAndLoads)
{
  const struct
  {
    const char* name;
    const char* base;
    // In these cases the name is split only where the '#' signs leave exactly two non-empty parts.
    // "a##2" gives "a" and 2, while "dipole#" has one part and "a#2#3" has three, so both stay
    // whole with number 1.
    int number;
  } names[] = {{"dipole#2", "dipole", 2}, {"dipole", "dipole", 1}, {"a#2#3", "a#2#3", 1},
               {"dipole#", "dipole#", 1}, {"a##2", "a", 2}};
  for (const auto& n : names) {
    QRNSkin skin;
    QRNEdge* e = skin.insSegment(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), 1);
    skin.insertNewEntitiesWithoutComputation();
    e->attributeSet().setAttribute("ANTENNA_PORT", "1");
    e->attributeSet().setAttribute("ANTENNA_PORT_NAME", n.name);
    e->attributeSet().setAttribute("PORT_NODE", "3");
    e->attributeSet().setAttribute("PORT_POLARITY", "-1");
    e->attributeSet().setAttribute("ANTENNA_LOAD", "1");
    std::vector<QRNMeshWire*> none;
    // No element table is needed here: the port comes from the edge's attributes and names no
    // recorded elements.
    SkinModelReaderProbe(&skin).map(nullptr, none);
    ASSERT_EQ(skin.getPortList().size(), 1u) << n.name;
    EXPECT_TRUE(skin.getLoadList().empty()) << n.name << ": a port edge gives no load";
    const QRNPort& p = skin.getPortList()[0];
    EXPECT_EQ(p.label, n.base) << n.name;
    EXPECT_EQ(p.value, n.number) << n.name;
    EXPECT_EQ(p.topologicalObject, e) << n.name;
    EXPECT_EQ(p.endSelector, 0) << n.name << ": node 3 becomes 0";
    EXPECT_EQ(p.endValue, -1) << n.name;
    EXPECT_TRUE(p.defined) << n.name;
  }
  QRNSkin skin;
  QRNEdge* e = skin.insSegment(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), 1);
  skin.insertNewEntitiesWithoutComputation();
  // Without ANTENNA_PORT the edge gives a load. LOAD_IM holds text that is not a number, which
  // must not keep the load from being made.
  for (const auto& [k, v] : std::vector<std::pair<const char*, const char*>>{
           {"ANTENNA_LOAD", "1"}, {"ANTENNA_LOAD_NAME", "r1"}, {"LOAD_NODE", "1"}, {"LOAD_VALUE", "4"},
           {"LOAD_RESISTOR", "50"}, {"LOAD_IM", "x"}})
    e->attributeSet().setAttribute(k, v);
  std::vector<QRNMeshWire*> none;
  SkinModelReaderProbe(&skin).map(nullptr, none);
  ASSERT_EQ(skin.getLoadList().size(), 1u);
  EXPECT_TRUE(skin.getLoadList()[0].endSelector);
  EXPECT_EQ(skin.getLoadList()[0].valueType, 4);
  EXPECT_EQ(skin.getLoadList()[0].values[0], 50);
  EXPECT_EQ(skin.getLoadList()[0].values[4], 0);
}

TEST(SkinSections, RecordedNumbersResolveOrFail)
{
  QRNSkin skin;
  std::vector<QRNMeshElem*> elements;
  for (int i = 0; i < 10; ++i)
    elements.push_back(skin.insGroup(1)->getSurfaceMesh()->insElemAsGiven(
        {skin.getGlobalMesh()->insVert(QRNReal3D(i, 0, 0), false),
         skin.getGlobalMesh()->insVert(QRNReal3D(i, 1, 0), false),
         skin.getGlobalMesh()->insVert(QRNReal3D(i, 0, 1), false)}));
  // Number 5 is now inside the table but has no element, as after a clean-up.
  elements[4] = nullptr;
  std::vector<QRNMeshWire*> wires;
  // In this test kind 1 means that the numbers name elements, and kind 0 that they name wires.
  const auto port = [](const char* name, int kind, std::vector<int> numbers, bool connected) {
    QRNPort p;
    p.name = name;
    p.kind = kind;
    p.extra = numbers;
    p.connected = connected;
    return p;
  };
  // Numbers count from 1, so 3 and 6 find elements[2] and elements[5]. Number 5 finds the empty
  // entry and its port is deleted; two such ports side by side show that deleting one does not
  // skip the next. The 99 of the last port is never looked up.
  skin.getPortList() = {port("patch", 1, {3, 5 + 1}, true), port("gone1", 1, {5}, true),
                        port("gone2", 1, {5}, true), port("idle", 1, {99}, false)};
  SkinModelReaderProbe(&skin).map(&elements, wires);
  ASSERT_EQ(skin.getPortList().size(), 2u) << "two unmatched ports in a row are both deleted";
  EXPECT_EQ(skin.getPortList()[0].meshObjects, (std::vector<QRNObject*>{elements[2], elements[5]}));
  EXPECT_TRUE(skin.getPortList()[0].extra.empty());
  EXPECT_EQ(skin.getPortList()[1].extra, std::vector<int>{99}) << "a port not connected keeps its numbers";

  const struct
  {
    const char* name;
    int kind;
    std::vector<int> numbers;
    bool withElements;
    bool isLoad;
    // A number outside the table throws, unlike an empty entry inside it, which only deletes the
    // port. The text tells whether a port or a load was at fault, or that the element table was
    // absent.
    const char* error;
  } failures[] = {
      {"no element table", 1, {1}, false, false, "el"},
      {"element 0", 1, {0}, true, false, "port.elem_index"},
      {"negative element", 1, {-1}, true, false, "port.elem_index"},
      {"element count + 1", 1, {11}, true, false, "port.elem_index"},
      {"wire 0 on a load", 0, {0}, true, true, "load.elem_index"},
      {"wire count + 1 on a load", 0, {1}, true, true, "load.elem_index"},
  };
  for (const auto& f : failures) {
    QRNSkin other;
    if (f.isLoad) {
      QRNLoad l;
      l.name = "l";
      l.kind = f.kind;
      l.extra = f.numbers;
      // The wire table is empty here, so for a load both 0 and 1 are out of range.
      other.getLoadList().push_back(l);
    } else {
      other.getPortList().push_back(port("p", f.kind, f.numbers, true));
    }
    std::string what;
    try {
      SkinModelReaderProbe(&other).map(f.withElements ? &elements : nullptr, wires);
    } catch (const QRNSkinReader::MappingError& e) {
      what = e.what;
    }
    EXPECT_EQ(what, f.error) << f.name;
  }

  QRNSkin net;
  QRNMeshWire* wire = net.insGroup(1)->getWireMesh()->insWire(
      net.getGlobalMesh()->insVert(QRNReal3D(0, 0, 0), false), net.getGlobalMesh()->insVert(QRNReal3D(1, 0, 0), false));
  // The empty first entry tells the two ways of counting apart: from 0, segment 1 is this wire;
  // from 1 it would be the null entry and segment 2 the wire.
  std::vector<QRNMeshWire*> two = {nullptr, wire};
  QRNNetwork n("n", 2, false, true);
  n.ports[0].segment = 2;
  n.ports[1].segment = 1;
  n.ports[1].node = 0;
  net.getNetworkList().push_back(n);
  SkinModelReaderProbe(&net).map(nullptr, two);
  // The list holds its own copy of n, so the result has to be read from the list.
  const QRNNetwork& mapped = net.getNetworkList()[0];
  EXPECT_EQ(mapped.ports[0].segment, -1) << "pendingWire equal to the wire count is dropped";
  EXPECT_EQ(mapped.ports[0].wire, nullptr);
  EXPECT_EQ(mapped.ports[1].wire, wire) << "network ports count wires from 0";
}
