// Edge meshes and their wires: the chain edits, the mirror, the copies, the
// sections, the wire's own queries and the connection check, and wedges.

#include "MessageRecorder.h"
#include "ReadTables.h"
#include "TopologyFixture.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshElemEdge.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWedge.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNUSSGrid.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/QRNIOException.h>
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Opens in binary mode so that comparisons see the exact bytes, without any translation of line
// ends.
std::string fileText(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Lists the wires in list order from the head. insWire links at the head, so wires inserted one
// after another come out in reverse.
std::vector<QRNMeshWire*> wiresOf(const QRNMesh1D& mesh)
{
  std::vector<QRNMeshWire*> out;
  for (QRNMeshWire* w = mesh.firstWire; w; w = w->next)
    out.push_back(w);
  return out;
}

// Records the element events a mesh sends and ignores those about vertices, so a test can check
// which edits notify and which stay silent.
class Handler : public QRN::CompGeom::IndexedMesh::QRNMeshEventHandler
{
public:
  void vertexInserted(QRNMeshVert*) override {}
  void vertexRemoved(int) override {}
  void meshCleared() override {}
  void meshDestroyed(QRNMesh*) override {}
  void elementInserted(QRN::CompGeom::Mesher::MeshElemBase*) override { ++inserted; }
  void elementRemoved(int id) override { removed.push_back(id); }
  void elementsCleared() override { ++cleared; }
  int inserted = 0;
  int cleared = 0;
  std::vector<int> removed;
};

class EdgeMeshTest : public testing::Test, public TopologyFixture
{
protected:
  // The vertex goes into the skin's global mesh instead of an edge or patch mesh, so tests can
  // join it to wires and triangles of different meshes.
  QRNMeshVert* global(double x, double y = 0, double z = 0)
  {
    return skin.getGlobalMesh()->insVert(QRNReal3D(x, y, z), false);
  }
  TestSupport::TempFolder folder{"skinforge-edgemesh"};
};

TEST_F(EdgeMeshTest, SplittingTheMiddleWireOfAChain)
{
  QRNEdge* e = edge(node(0), node(3));
  QRNMesh1D& m = *e->mesh;
  QRNMeshVert* v0 = m.insVert(QRNReal3D(0, 0, 0), false);
  // Lies 0.2 off the straight edge so that the projection of the new vertex onto the edge has a
  // visible effect.
  QRNMeshVert* v1 = m.insVert(QRNReal3D(1, 0.2, 0), false);
  QRNMeshVert* v2 = m.insVert(QRNReal3D(2, 0, 0), false);
  QRNMeshVert* v3 = m.insVert(QRNReal3D(3, 0, 0), false);
  // Inserted from the last to the first, because each goes to the head. The list then runs v0-v1,
  // v1-v2, v2-v3.
  m.insWire(v2, v3);
  QRNMeshWire* middle = m.insWire(v1, v2);
  m.insWire(v0, v1);
  // The edge keeps its vertices in order along the curve, and the split must place the new one
  // between v1 and v2.
  for (QRNMeshVert* v : {v0, v1, v2, v3})
    e->meshVertices.pushBack(v);
  QRNMeshWire* first = nullptr;
  QRNMeshWire* second = nullptr;
  // Returns 0 when the wire was split and 1 when nothing was changed.
  ASSERT_EQ(m.splitWire(middle, skin.getGlobalMesh(), &first, &second), 0);
  const std::vector<QRNMeshWire*> chain = wiresOf(m);
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_EQ(m.numWires, 4);
  QRNMeshVert* mid = chain[1]->verts[1];
  // The midpoint (1.5, 0.1, 0) projected on the edge's segment.
  EXPECT_EQ(mid->position, QRNReal3D(1.5, 0, 0));
  EXPECT_EQ(mid->mesh, &m);
  EXPECT_EQ(chain[1]->verts[0], v1);
  EXPECT_EQ(chain[2]->verts[0], mid);
  EXPECT_EQ(chain[2]->verts[1], v2);
  // The two results run against the chain: first is the half that ends at v2, second the half that
  // starts at v1.
  EXPECT_EQ(first, chain[2]);
  EXPECT_EQ(second, chain[1]);
  EXPECT_EQ(listItems(e->meshVertices), (std::vector<QRNMeshVert*>{v0, v1, mid, v2, v3}));
  // The neighbour links must follow the split: v1 now meets the new vertex and no longer v2.
  EXPECT_TRUE(mid->isNear(v1));
  EXPECT_FALSE(v1->isNear(v2));

  // Ends closer than the mesh tolerance: the midpoint falls onto an end.
  QRNMeshVert* near = m.insVert(QRNReal3D(3, 0, 1e-6), false);
  QRNMeshWire* tiny = m.insWire(v3, near);
  const int vertices = m.numVertices;
  // The wire is only 1e-6 long, so the split is refused and must leave both counts as they were:
  // four wires of the chain plus this one.
  EXPECT_EQ(m.splitWire(tiny, skin.getGlobalMesh(), nullptr, nullptr), 1);
  EXPECT_EQ(m.numWires, 5);
  EXPECT_EQ(m.numVertices, vertices);
  QRNMesh1D other(nullptr, &skin);
  // A mesh refuses to split a wire that belongs to another mesh, and a null wire is refused in the
  // same way below.
  EXPECT_EQ(other.splitWire(tiny, skin.getGlobalMesh(), nullptr, nullptr), 1);
  EXPECT_EQ(m.splitWire(nullptr, skin.getGlobalMesh(), nullptr, nullptr), 1);
}

TEST_F(EdgeMeshTest, RefusedWiresAndEdgeQueries)
{
  QRNEdge* e = edge(node(0), node(1));
  // Created with a group but without a skin pointer. getParameters must still find the skin
  // further down.
  QRNMesh1D free(skin.insGroup(2), nullptr);
  QRNMeshVert* a = global(0);
  QRNMeshVert* b = global(1);
  EXPECT_EQ(free.insWire(a, a), nullptr);
  EXPECT_EQ(free.insWire(a, nullptr), nullptr);
  QRNMeshWire* foreign = e->mesh->insWire(a, b);
  // The wire to insert after belongs to another mesh, so the insertion is refused.
  EXPECT_EQ(free.insWireAfter(a, b, foreign), nullptr);
  EXPECT_EQ(free.numWires, 0);
  // The one neighbour comes from the wire in the edge mesh. The refused insertions have left no
  // links behind.
  EXPECT_EQ(a->numNearVertices, 1);

  struct Row
  {
    const char* what;
    QRNMesh1D* mesh;
    int index;
    QRN::CompGeom::Mesher::Edge* expected;
  };
  const Row rows[] = {
      {"free wires, entry 0", &free, 0, nullptr},
      {"edge mesh, entry 0", e->mesh, 0, e},
      {"edge mesh, entry 5", e->mesh, 5, nullptr},
      {"edge mesh, entry -1", e->mesh, -1, nullptr},
  };
  for (const Row& row : rows) {
    // Free wires also report one edge although entry 0 is null, so a caller looping over the count
    // has to test each result.
    EXPECT_EQ(row.mesh->getNumEdges(), 1) << row.what;
    EXPECT_EQ(row.mesh->getEdge(row.index), row.expected) << row.what;
  }
  EXPECT_EQ(free.getGroup(), 2);
  EXPECT_EQ(free.getParameters(), &skin);
  EXPECT_FALSE(free.hasAdjacentMeshedPatch());
}

TEST_F(EdgeMeshTest, InsertionAfterAndRemovalTellTheHandlers)
{
  QRNMesh1D m(nullptr, &skin);
  Handler handler;
  m.addEventHandler(&handler);
  QRNMeshVert* a = global(0);
  QRNMeshVert* b = global(1);
  QRNMeshVert* c = global(2);
  QRNMeshWire* ab = m.insWire(a, b);
  QRNMeshWire* bc = m.insWireAfter(b, c, ab);
  EXPECT_EQ(wiresOf(m), (std::vector<QRNMeshWire*>{ab, bc}));
  EXPECT_EQ(handler.inserted, 2);
  skin.markCheckPassed(9);
  skin.markCheckPassed(3);
  // Goes directly behind ab and so before bc. The insertion also withdraws passed check 9 while
  // check 3 stays, as the next lines test.
  QRNMeshWire* ca = m.insWireAfter(c, a, ab);
  EXPECT_EQ(wiresOf(m), (std::vector<QRNMeshWire*>{ab, ca, bc}));
  EXPECT_EQ(skin.getChecksPassed().count(9), 0u);
  EXPECT_EQ(skin.getChecksPassed().count(3), 1u);
  ab->getAttributes().setAttribute("ID", "7");
  // elimWire takes the pointer by reference and sets it to null.
  m.elimWire(ab);
  EXPECT_EQ(ab, nullptr);
  EXPECT_EQ(m.firstWire, ca);
  EXPECT_EQ(ca->previous, nullptr);
  const int vertices = skin.getGlobalMesh()->numVertices;
  // elimElement resets the pointer it is given, so it needs a variable of the base type.
  // Afterwards ca still holds the old address and must not be used.
  QRN::CompGeom::Mesher::MeshElemBase* base = ca;
  EXPECT_TRUE(m.elimElement(base));
  EXPECT_EQ(base, nullptr);
  // Both ab and ca are gone, but only ab had an ID attribute, and only its removal was reported.
  EXPECT_EQ(handler.removed, std::vector<int>{7});
  // a has lost its last link and has left its mesh; b keeps c only.
  EXPECT_EQ(skin.getGlobalMesh()->numVertices, vertices - 1);
  EXPECT_EQ(b->numNearVertices, 1);
  EXPECT_TRUE(b->isNear(c));
  m.clear();
  EXPECT_EQ(handler.cleared, 1);
  EXPECT_EQ(m.numWires, 0);
  // The handler is declared after the mesh and is destroyed before it, so it has to be removed
  // here or the mesh would keep a dangling pointer.
  m.removeEventHandler(&handler);
}

TEST_F(EdgeMeshTest, MirrorAcrossAndInThePlane)
{
  QRNMesh1D m(nullptr, &skin);
  QRNMesh1D target(nullptr, &skin);
  // The chain crosses the plane x = 0 between its second and third vertex, halfway from (-1, 0.5)
  // to (1, 0), so the cut falls at (0, 0.25).
  QRNMeshVert* p[4] = {global(-2, 0), global(-1, 0.5), global(1, 0), global(2, 1)};
  m.insWire(p[2], p[3]);
  m.insWire(p[1], p[2]);
  m.insWire(p[0], p[1]);
  QRNComputation computation;
  // Kept: N.(P - x) > 0 with N = (-1, 0, 0), that is x > 0.
  m.symmetrizeMesh(QRNReal3D(), QRNReal3D(-1, 0, 0), 1e-9, &target, skin.getGlobalMesh(), computation);
  // What remains is the piece from the cut to p[2] and the wire p[2]-p[3]. The target receives one
  // image of each.
  ASSERT_EQ(m.numWires, 2);
  ASSERT_EQ(target.numWires, 2);
  QRNMeshVert* cut = m.firstWire->verts[0];
  EXPECT_EQ(cut->position, QRNReal3D(0, 0.25, 0));
  EXPECT_EQ(m.firstWire->verts[1], p[2]);
  // The mirrored half meets the kept one at the vertex on the plane.
  bool joined = false;
  for (QRNMeshWire* w = target.firstWire; w; w = w->next) {
    for (QRNMeshVert* x : w->verts) {
      EXPECT_LE(x->position.x, 0.0);
      joined = joined || x == cut;
    }
  }
  EXPECT_TRUE(joined);
  const std::vector<QRNReal3D> ends{target.firstWire->verts[0]->position, target.firstWire->verts[1]->position};
  // (-1, 0, 0) is the image of p[2] at (1, 0, 0). It is looked for at either end, so the direction
  // of the mirrored wire is left open.
  EXPECT_NE(std::find(ends.begin(), ends.end(), QRNReal3D(-1, 0, 0)), ends.end());

  // A chain in the plane stays and has no image.
  QRNMesh1D flat(nullptr, &skin);
  QRNMesh1D none(nullptr, &skin);
  flat.insWire(global(0, 5), global(0, 6));
  flat.symmetrizeMesh(QRNReal3D(), QRNReal3D(-1, 0, 0), 1e-9, &none, skin.getGlobalMesh(), computation);
  EXPECT_EQ(flat.numWires, 1);
  EXPECT_EQ(none.numWires, 0);
}

TEST_F(EdgeMeshTest, CopiesMapTheNumbering)
{
  QRNMesh1D m(skin.insGroup(4), &skin);
  QRNSkin target;
  target.insGroup(4);
  std::map<int, QRNMeshWire*> numbering;
  // A mesh without wires gives no copy at all, so callers have to expect null.
  EXPECT_EQ(m.copyToSkin(QRNMatrix3D(), QRNReal3D(), target.getGlobalMesh(), &target, numbering), nullptr);
  QRNMeshWire* w = m.insWire(global(0), global(1));
  m.insWire(global(1), global(1, 1));
  // One wire is listed under two numbers. Each number gets a copy of its own, so two source wires
  // become three.
  numbering = {{1, w}, {2, w}};
  std::unique_ptr<QRNMesh1D> copy(
      m.copyToSkin(QRNMatrix3D(0, -1, 0, 1, 0, 0, 0, 0, 1), QRNReal3D(0, 0, 5), target.getGlobalMesh(), &target,
                   numbering));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->numWires, 3);
  EXPECT_EQ(copy->getGroup(), 4);
  EXPECT_NE(numbering[1], numbering[2]);
  EXPECT_EQ(numbering[1]->mesh, copy.get());
  // The quarter turn about z takes (1, 0, 0) to (0, 1, 0), and the shift then adds 5 in z.
  EXPECT_EQ(numbering[1]->verts[1]->position, QRNReal3D(0, 1, 5));
  // New wires go to the head: the last source wire comes last.
  EXPECT_EQ(copy->firstWire->next->next->verts[1]->position, QRNReal3D(-1, 1, 5));
  copy->clear();
}

TEST_F(EdgeMeshTest, SectionsOfWires)
{
  QRNMesh1D m(nullptr, &skin);
  QRNMeshVert* a = m.insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* b = m.insVert(QRNReal3D(1, 0, 0), false);
  QRNMeshVert* c = m.insVert(QRNReal3D(1, 2, 0), false);
  // bc goes in first so that ab heads the list, which gives the order S5, S6 in the saved section.
  QRNMeshWire* bc = m.insWire(b, c);
  QRNMeshWire* ab = m.insWire(a, b);
  // The saved sections refer to vertices and wires by these numbers, so they have to be set before
  // saving.
  a->number = 1;
  b->number = 2;
  c->number = 3;
  ab->number = 5;
  bc->number = 6;
  bc->value = 3;
  ab->getAttributes().setAttribute("NAME", "feed");
  {
    // The inner scope closes the stream, so the file is complete before the script reads it. The
    // stream adds the extension, which is why the script is given wires.msh.
    QRNBinaryStream out(folder.file("wires").c_str(), "msh", false, true);
    m.save_1DMesh_AsBin(out);
  }
  const TestSupport::ToolResult run =
      TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/mesh_section.py", "1d", "21",
                            folder.file("wires.msh"), folder.file("again.msh")});
  ASSERT_EQ(run.status, 0) << run.out;
  // The script writes again what it has read, and equal bytes show that it understood every field
  // of the section.
  EXPECT_EQ(fileText(folder.file("wires.msh")), fileText(folder.file("again.msh")));
  EXPECT_NE(run.out.find("S5 1 2 {NAME=feed}\nS6 2 3 {}\nend 0\n"), std::string::npos) << run.out;

  // Read back, and with version 20 without attribute blocks.
  for (int version : {21, 20}) {
    std::string path = folder.file("wires");
    if (version == 20) {
      QRNBinaryStream out(folder.file("old").c_str(), "msh", false, true);
      // No vertex records, then the two wires without attribute blocks.
      for (int k : {0, 5, 1, 2, 6, 2, 3, 0})
        out.writeInt(k);
      path = folder.file("old");
    }
    // Numbers in the file start at 1 and the tables at 0, so wire 5 is found in records[4] and
    // vertex 2 in records[1].
    ReadTable<QRNMeshVert> vertices(&skin, 6);
    ReadTable<QRNMeshWire> wires(&skin, 6);
    QRNMesh1D copy(nullptr, &skin);
    {
      QRNBinaryStream in(path.c_str(), "msh", true, false);
      copy.read_1DMesh_AsBin(in, version, vertices.records, wires.records);
    }
    EXPECT_EQ(wiresOf(copy), (std::vector<QRNMeshWire*>{wires.records[4], wires.records[5]})) << version;
    EXPECT_EQ(wires.records[4]->verts[1], vertices.records[1]) << version;
    // Attribute blocks are present from version 21, so the name survives there and is missing
    // after reading version 20.
    EXPECT_EQ(wires.records[4]->getAttributes().hasAttribute("NAME"), version == 21);
    handBack(copy, vertices, wires);
  }

  // Text: the wire lines, "BULK" from the bulk number; a wire numbered 0
  // is written as it is, a bad end is left out.
  SkinMessages::Recorder messages;
  ab->number = 0;
  // This number is out of range for the mesh of three vertices, so the line for S6 names V2 alone.
  c->number = 9;
  std::FILE* file = std::fopen(folder.file("wires.txt").c_str(), "w");
  m.saveMesh(file, 3);
  std::fclose(file);
  const std::string text = fileText(folder.file("wires.txt"));
  EXPECT_NE(text.find("\tS0: V1 V2\n A:\"NAME\"=\"feed\"\n\tS6: V2\n A:\"BULK\"=\"3\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\tV2: (1,0,0) 1: V1\n"), std::string::npos) << text;
  EXPECT_EQ(text.find(" V0"), std::string::npos) << text;
  EXPECT_EQ(messages.texts().size(), 2u);

  // The text form leaves out a bad end with a message, but the binary form refuses the same mesh
  // with an exception.
  QRNBinaryStream out(folder.file("bad").c_str(), "msh", false, true);
  try {
    m.save_1DMesh_AsBin(out);
    ADD_FAILURE() << "saved";
  } catch (const QRNIOException& e) {
    EXPECT_EQ(e.code, 3);
    EXPECT_EQ(e.message, "Bad pointer detected in the wire section of the mesh.");
  }
}

TEST_F(EdgeMeshTest, DamagedWireSectionsAreRefused)
{
  struct Row
  {
    const char* what;
    // Triples of wire number, first vertex and second vertex. Both tables hold two records, so 3
    // is too large, and 0 is too small because numbering starts at 1.
    std::vector<int> wires;  // after an empty vertex section
    // Wires linked before the damage is met stay in the mesh. Only the row that repeats a wire
    // gets that far, with one.
    int linked;
  };
  const Row rows[] = {
      {"wire past the table", {3, 1, 2}, 0},
      {"vertex 0", {1, 0, 2}, 0},
      {"vertex past the table", {1, 1, 3}, 0},
      {"wire met twice", {1, 1, 2, 1, 1, 2}, 1},
  };
  for (const Row& row : rows) {
    {
      QRNBinaryStream out(folder.file("damaged").c_str(), "msh", false, true);
      out.writeInt(0);
      for (int k : row.wires)
        out.writeInt(k);
      out.writeInt(0);
    }
    ReadTable<QRNMeshVert> vertices(&skin, 2);
    ReadTable<QRNMeshWire> wires(&skin, 2);
    QRNMesh1D into(nullptr, &skin);
    // Stays 0 when nothing is thrown, so a section that is wrongly accepted fails the check for 3
    // below.
    int code = 0;
    try {
      QRNBinaryStream in(folder.file("damaged").c_str(), "msh", true, false);
      into.read_1DMesh_AsBin(in, 20, vertices.records, wires.records);
    } catch (const QRNIOException& e) {
      code = e.code;
      EXPECT_EQ(e.message, "Bad index in the mesh section.") << row.what;
    }
    EXPECT_EQ(code, 3) << row.what;
    EXPECT_EQ(into.numWires, row.linked) << row.what;
    // After the exception the counter and the list still have to agree, since the mesh is used
    // again when its records are handed back.
    EXPECT_EQ(wiresOf(into).size(), static_cast<std::size_t>(row.linked)) << row.what;
    handBack(into, vertices, wires);
  }
}

TEST_F(EdgeMeshTest, WireCardHeightsAndDescription)
{
  QRNMesh1D m(skin.insGroup(3), &skin);
  skin.getGroup(3)->wireRadius = 0.2;
  QRNMeshVert* a = global(0, 0, -1);
  QRNMeshVert* b = global(0, 0, 0.05);
  QRNMeshWire* w = m.insWire(a, b);
  w->number = 12;
  a->number = 3;
  b->number = 4;
  const std::string path = folder.file("card.nas");
  std::FILE* file = std::fopen(path.c_str(), "w");
  w->saveNASTRAN(file);
  std::fclose(file);
  // Every field of the card is eight characters wide: five filled ones and then 32 blanks for four
  // empty ones, 72 in all.
  EXPECT_EQ(fileText(path), "CROD    12      1       3       4       " + std::string(32, ' ') + "\n");

  struct Row
  {
    double top;
    int lower;
    int upper;
  };
  // checkIfLowerThan(0, 0.1) and checkIfUpperThan(0, 0.1).
  const Row rows[] = {{0.05, 1, -1}, {0.2, -1, -1}, {-0.05, 1, -1}};
  // The lower end stays at z = -1. An upper end at 0.05 still counts as lower than 0 because it is
  // within the tolerance 0.1, while 0.2 is beyond it. With one end at -1 the wire is never the
  // upper one.
  for (const Row& row : rows) {
    b->position.z = row.top;
    EXPECT_EQ(w->checkIfLowerThan(0, 0.1), row.lower) << row.top;
    EXPECT_EQ(w->checkIfUpperThan(0, 0.1), row.upper) << row.top;
  }
  // With both ends above the height, at 0.01 and 0.5, the wire now counts as upper.
  a->position.z = 0.01;
  b->position.z = 0.5;
  EXPECT_EQ(w->checkIfUpperThan(0, 0.1), 1);

  // The wire is 0.49 long, about 2.45 radii at 0.2, which passes, but only about 1.63 radii at
  // 0.3, which does not.
  EXPECT_TRUE(w->checkRadius());
  skin.getGroup(3)->wireRadius = 0.3;
  EXPECT_FALSE(w->checkRadius());  // length 0.49
  b->position = QRNReal3D(0, 0, 1);
  a->position = QRNReal3D(0, 0, 0);
  std::ostringstream html;
  w->getHTMLInfo(html);
  EXPECT_EQ(html.str(), "<h2>Mesh wire</h2>Group: 3<br /><br /><b>Mesh wire vertices: </b><br />0 0 0<br />"
                        "0 0 1<br /><b>Wire radius: </b>0.3<br />");

  // Both ends free: isolated, and split on request.
  bool done = false;
  EXPECT_TRUE(w->isIsolated(true, &done));
  EXPECT_TRUE(done);
  EXPECT_EQ(m.numWires, 2);
  // The two halves share the new middle vertex, so neither is isolated any more. The test goes
  // through the list head here, not through w, which has been split.
  EXPECT_FALSE(m.firstWire->isIsolated(false, nullptr));
}

TEST_F(EdgeMeshTest, WedgesAndBorders)
{
  QRNMeshWedge wedge(&skin);
  struct Row
  {
    QRNReal3D adjacent;
    bool edge;
  };
  // A wedge whose adjacent normal is the exact opposite of its own normal stands for a border with
  // no second face. A deviation of 5e-9 is still accepted, one of 0.1 is not.
  wedge.normal = QRNReal3D(0, 0, 1);
  const Row rows[] = {{QRNReal3D(0, 0, -1), true}, {QRNReal3D(0, 0, -0.9), false},
                      {QRNReal3D(0, 0, -1 + 5e-9), true}, {QRNReal3D(1, 0, 0), false}};
  for (const Row& row : rows) {
    wedge.adjacentNormal = row.adjacent;
    EXPECT_EQ(wedge.isEdge(), row.edge) << row.adjacent.z;
  }
  wedge.first = QRNReal3D(1, 0, 0);
  wedge.second = QRNReal3D(2, 0, 0);
  wedge.adjacentNormal = QRNReal3D(0, 1, 0);
  wedge.group = 2;
  wedge.adjacentGroup = 5;
  std::ostringstream html;
  wedge.getHTMLInfo(html);
  EXPECT_EQ(html.str(), "<h2>Mesh wedge</h2>Group: 2<br />Adjacent Group: 5<br /><br /><b>Vertices:</b><br />"
                        "1 0 0<br />2 0 0<br /><br /><b>Normal Vector: </b>0 0 1<br />"
                        "<b>Adjacent Normal Vector: </b>0 1 0<br />");
  // Scaled by 2 about P and turned a quarter about z: normals turn only.
  const QRNMatrix3D quarter(0, -1, 0, 1, 0, 0, 0, 0, 1);
  // The first point is the centre itself and is only shifted. The second lies (1, 0, 0) from it,
  // which is doubled to (2, 0, 0), turned to (0, 2, 0) and shifted, giving (1, 2, 3).
  wedge.transform(QRNReal3D(1, 0, 0), 2.0, quarter, QRNReal3D(0, 0, 3));
  EXPECT_EQ(wedge.first, QRNReal3D(1, 0, 3));
  EXPECT_EQ(wedge.second, QRNReal3D(1, 2, 3));
  EXPECT_EQ(wedge.normal, QRNReal3D(0, 0, 1));
  EXPECT_EQ(wedge.adjacentNormal, QRNReal3D(-1, 0, 0));
  // Opposite normals turn the wedge into a border, so the description changes its title and drops
  // the adjacent group and the adjacent normal.
  wedge.adjacentNormal = QRNReal3D(0, 0, -1);
  std::ostringstream border;
  wedge.getHTMLInfo(border);
  EXPECT_EQ(border.str(), "<h2>Mesh boundary edge</h2>Group: 2<br /><br /><b>Vertices:</b><br />1 0 3<br />"
                          "1 2 3<br /><br /><b>Normal Vector: </b>0 0 1<br />");
}

TEST_F(EdgeMeshTest, ThreeTrianglesAroundAWireVertexBecomeOne)
{
  QRNMesh1D wires(nullptr, &skin);
  QRNMesh2D patch(nullptr, &skin);
  QRNMeshVert* v = global(0, 0);
  QRNMeshVert* a = global(-1, 0);
  QRNMeshVert* b = global(1, 0);
  QRNMeshVert* p = patch.insVert(QRNReal3D(-0.5, 1, 0), false);
  QRNMeshVert* q = patch.insVert(QRNReal3D(0.5, 1, 0), false);
  // The chain a, v, b, then a wire up from v: a fifth neighbour.
  QRNMeshWire* av = wires.insWire(a, v);
  // The inner call runs first because its result is the wire to insert after, so the list reads
  // a-v, v-b and then the wire going up.
  wires.insWireAfter(v, global(0, 0, 1), wires.insWireAfter(v, b, av));
  patch.insTri(v, p, a);
  patch.insTri(v, q, p);
  patch.insTri(v, b, q);
  // The last triangle inserted comes first at v: (q, b) and then p.
  EXPECT_EQ(wires.refineMeshByEliminating3valentVertices(&patch), 1);
  // The triangles around v are replaced by a single one on b, q and p.
  ASSERT_EQ(patch.getNumElements(), 1);
  const QRNMeshElem* e = patch.firstElement;
  std::vector<QRNReal3D> corners;
  for (int i = 0; i < 3; ++i)
    corners.push_back(e->verts[i]->position);
  EXPECT_EQ(corners, (std::vector<QRNReal3D>{QRNReal3D(1, 0, 0), QRNReal3D(0.5, 1, 0), QRNReal3D(-0.5, 1, 0)}));
  EXPECT_EQ(v->numIncElem(), 0);
  // No triangles are left at v, so a second attempt has nothing to remove and returns false.
  EXPECT_FALSE(wires.elimTriValentVertex(v, nullptr, &patch));
}

TEST_F(EdgeMeshTest, AWireChangesMeshWithItsEnds)
{
  QRNMesh1D from(nullptr, &skin);
  QRNMesh1D to(nullptr, &skin);
  QRNMesh vertices(&skin, QRNMeshObject::MESH, 0, nullptr);
  QRNMeshVert* a = from.insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* b = from.insVert(QRNReal3D(1, 0, 0), false);
  QRNMeshWire* kept = from.insWire(a, b);
  // Joins the same two vertices in the other direction, so moving this wire also moves the ends of
  // the wire that stays behind.
  QRNMeshWire* moved = from.insWire(b, a);
  QRNMeshWire* there = to.insWire(global(5), global(6));
  Handler handler;
  to.addEventHandler(&handler);
  // The wire goes to the first mesh and its ends to the second. It is linked at the head, before
  // the wire already there.
  moved->changeMesh(&to, &vertices);
  EXPECT_EQ(from.firstWire, kept);
  EXPECT_EQ(from.numWires, 1);
  EXPECT_EQ(wiresOf(to), (std::vector<QRNMeshWire*>{moved, there}));
  EXPECT_EQ(to.numWires, 2);
  EXPECT_EQ(moved->mesh, &to);
  // Both ends change owner although the wire kept in the old mesh still uses them, which leaves
  // that mesh with a wire but no vertices.
  EXPECT_EQ(a->mesh, &vertices);
  EXPECT_EQ(b->mesh, &vertices);
  EXPECT_EQ(from.numVertices, 0);
  // Moving a wire sends no insertion event, unlike insWire.
  EXPECT_EQ(handler.inserted, 0);
  to.removeEventHandler(&handler);
  // The mesh that now holds the ends is declared last and destroyed first, so both wire lists are
  // emptied while the vertices still exist.
  to.clear();
  from.clear();
}

TEST_F(EdgeMeshTest, CellsAroundAWire)
{
  const std::int32_t counts[3] = {4, 4, 4};
  const double sizes[3] = {1, 1, 1};
  // Four unit cells along each axis, starting at the origin, so the grid covers 0 to 4.
  skin.getCellGrid().allocate(QRNReal3D(0, 0, 0), counts, sizes);
  QRNMesh1D m(skin.insGroup(2), &skin);
  QRNMesh1D other(skin.insGroup(3), &skin);
  // Running back along x: the low and high cells are swapped per axis.
  QRNMeshWire* w = m.insWire(global(2.5, 0.5, 0.5), global(0.5, 0.5, 0.5));
  EXPECT_EQ(w->getCelles(), (std::vector<int>{0, 0, 0, 2, 0, 0}));
  // Beyond the grid: the high cell is the last one.
  QRNMeshWire* far = other.insWire(global(1.5, 0.5, 0.5), global(9, 0.5, 0.5));
  EXPECT_EQ(far->getCelles(), (std::vector<int>{1, 0, 0, 3, 0, 0}));
  QRNMeshWire* near = m.insWire(global(0.5, 0.5, 0.5), global(0.5, 0.6, 0.5));
  QRNMesh2D surface(nullptr, &skin);
  QRNMeshElem* e = surface.insTri(global(1.2, 0.2, 0.2), global(1.8, 0.2, 0.2), global(1.5, 0.8, 0.2));
  QRNUSSGrid& grid = skin.getCellGrid();
  // The cells are filled by hand, since the queries read what the cells hold and do not search the
  // meshes.
  grid.cell(0, 0, 0).insMeshWire(w);
  grid.cell(0, 0, 0).insMeshWire(near);
  grid.cell(1, 0, 0).insMeshWire(far);
  grid.cell(2, 0, 0).insMeshWire(far);
  grid.cell(3, 0, 0).insMeshWire(far);
  grid.cell(1, 0, 0).insMeshElem(e);
  grid.cell(3, 0, 0).insMeshWire(near);
  // The wire spans cells 0 to 2 along x. It leaves itself out, and the far wire appears once
  // although cells 1 and 2 both hold it.
  EXPECT_EQ(w->getWiresOfCell(), (std::vector<QRNMeshWire*>{near, far}));
  // With a group number, only wires of that group are returned, which leaves the one from group 3.
  EXPECT_EQ(w->getWiresOfCell(3), (std::vector<QRNMeshWire*>{far}));
  EXPECT_EQ(w->getElemsOfCell(), (std::vector<QRNMeshElem*>{e}));
  EXPECT_EQ(near->getElemsOfCell(), (std::vector<QRNMeshElem*>{}));
}

// Wires meeting a triangle at its first vertex v (the origin).
class ConnectionTest : public EdgeMeshTest
{
protected:
  // Group 1 holds the triangle in the plane z = 0 and group 2 the wires. Tests change the material
  // of group 1 to select the rule they check.
  void SetUp() override
  {
    skin.insGroup(1)->materialType = "APERTURE";
    skin.insGroup(2);
    surface = skin.getGroup(1)->getSurfaceMesh();
    v = global(0, 0, 0);
    triangle = surface->insTri(v, global(1, 0, 0), global(0, 1, 0));
    wires = skin.getGroup(2)->getWireMesh();
  }
  QRNMeshWire* wireTo(double z)
  {
    // (0.1, 0.1) lies over the inside of the triangle, so the sign of z alone decides on which
    // side of it the wire leaves.
    return wires->insWire(v, global(0.1, 0.1, z));
  }

  QRNMesh2D* surface = nullptr;
  QRNMesh1D* wires = nullptr;
  QRNMeshVert* v = nullptr;
  QRNMeshElem* triangle = nullptr;
};

TEST_F(ConnectionTest, JunctionsAtAnAperture)
{
  struct Row
  {
    const char* what;
    double zA, zB;
    const char* material;
    // The volumes on the two sides of the triangle. Two wires on one side of an aperture pass only
    // if these differ and the bulk numbers of the wires differ as well.
    int front, back;
    int bulkA, bulkB;
    bool passes;
  };
  const Row rows[] = {
      {"opposite sides of an aperture", 1, -1, "APERTURE", 0, 0, 0, 0, true},
      {"one side, one volume", 1, 2, "APERTURE", 0, 0, 0, 0, false},
      {"one side, two volumes, two bulks", 1, 2, "APERTURE", 1, 2, 1, 2, true},
      {"one side, two volumes, one bulk", 1, 2, "APERTURE", 1, 2, 1, 1, false},
      {"opposite sides of a conductor", 1, -1, "CONDUCTOR", 0, 0, 0, 0, false},
  };
  for (const Row& row : rows) {
    skin.getGroup(1)->materialType = row.material;
    triangle->frontVolume = row.front;
    triangle->backVolume = row.back;
    QRNMeshWire* a = wireTo(row.zA);
    QRNMeshWire* b = wireTo(row.zB);
    a->value = row.bulkA;
    b->value = row.bulkB;
    bool repaired = true;
    EXPECT_EQ(a->checkConnections(false, &repaired, nullptr, nullptr), row.passes) << row.what;
    // Both wires are removed so that the next row starts with nothing but the triangle at v.
    wires->elimWire(a);
    wires->elimWire(b);
  }
}

TEST_F(ConnectionTest, ThreeWiresNeedATubeJunction)
{
  QRNMeshWire* a = wireTo(1);
  wireTo(2);
  wireTo(3);
  bool repaired = true;
  QRNMeshWire* first = nullptr;
  QRNMeshWire* second = nullptr;
  EXPECT_FALSE(a->checkConnections(true, &repaired, &first, &second));
  // Repair was requested, but a junction of three wires cannot be repaired here, so the flag that
  // began as true must come back false.
  EXPECT_FALSE(repaired);
  // The same three wires pass once a node at their common vertex carries a junction name. The node
  // has to be inserted into the skin first.
  QRNNode* junction = node(0, 0, 0);
  skin.insertNewEntitiesWithoutComputation();
  junction->getAttributes().setAttribute("TUBE_JUNCTION_NAME", "J1");
  EXPECT_TRUE(a->checkConnections(true, &repaired, &first, &second));
}

TEST_F(ConnectionTest, AWireSharedAtBothEndsIsSplit)
{
  QRNMesh1D free(nullptr, &skin);
  QRNMeshVert* a = global(5, 0, 0);
  QRNMeshVert* b = global(6, 0, 0);
  QRNMeshWire* w = free.insWire(a, b);
  free.insWire(a, global(5, 1, 0));
  free.insWire(a, global(5, -1, 0));
  free.insWire(b, global(6, 1, 0));
  // End a already joins three wires and end b two. This is accepted, and only a third wire at b
  // makes the check fail.
  EXPECT_TRUE(w->checkConnections(true, nullptr, nullptr, nullptr));
  free.insWire(b, global(6, -1, 0));
  EXPECT_FALSE(w->checkConnections(false, nullptr, nullptr, nullptr));
  // Without the repair flag the check only reports, so the count is still five.
  EXPECT_EQ(free.numWires, 5);
  bool repaired = false;
  QRNMeshWire* first = nullptr;
  QRNMeshWire* second = nullptr;
  // Returns false even though the split succeeds: the result describes the state that was found,
  // and repaired tells that it was changed.
  EXPECT_FALSE(w->checkConnections(true, &repaired, &first, &second));
  EXPECT_TRUE(repaired);
  EXPECT_EQ(free.numWires, 6);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // As with splitWire, first is the half that ends at b and second the half that starts at a.
  EXPECT_EQ(first->verts[1], b);
  EXPECT_EQ(second->verts[0], a);
  EXPECT_EQ(first->verts[0]->position, QRNReal3D(5.5, 0, 0));
}

TEST_F(ConnectionTest, AWiredTriangleSideIsSplit)
{
  skin.getGroup(1)->materialType = "CONDUCTOR";
  QRNMeshVert* p = triangle->verts[1];  // (1, 0, 0)
  QRNMeshWire* w = wireTo(1);
  // Now both ends of the triangle side v-p carry a wire, which is what the check rejects on a
  // conductor.
  wires->insWire(p, global(1, 0, 1));
  EXPECT_FALSE(w->checkConnections(false, nullptr, nullptr, nullptr));
  EXPECT_EQ(surface->getNumElements(), 1);
  bool repaired = false;
  EXPECT_FALSE(w->checkConnections(true, &repaired, nullptr, nullptr));
  EXPECT_TRUE(repaired);
  // The side v-p now runs through a new vertex at its middle; no flip can
  // undo that on a flat pair (it would make a triangle of no area).
  EXPECT_EQ(surface->getNumElements(), 2);
  // The constructor looks up an element that has the side v-p. A null element shows that the
  // undivided side no longer exists.
  const QRNMeshElemEdge gone(v, p, false);
  EXPECT_EQ(gone.element, nullptr);
  QRNMeshVert* x = nullptr;
  for (QRNMeshElem* e = surface->firstElement; e; e = e->next)
    for (int i = 0; i < 3; ++i)
      if (e->verts[i]->position == QRNReal3D(0.5, 0, 0))
        x = e->verts[i];
  ASSERT_NE(x, nullptr);
  EXPECT_NE(QRNMeshElemEdge(v, x, false).element, nullptr);
  EXPECT_NE(QRNMeshElemEdge(x, p, false).element, nullptr);
  // The triangle of area 0.5 was cut through the middle of a side, so each part has 0.25 and
  // neither is degenerate.
  for (QRNMeshElem* e = surface->firstElement; e; e = e->next)
    EXPECT_GT(e->getArea(), 0.1);
  // After the repair the same wire passes, since no undivided triangle side has wires at both
  // ends.
  EXPECT_TRUE(w->checkConnections(false, nullptr, nullptr, nullptr));
}

}  // namespace

// A wire from a vertex to itself: removing it frees that vertex once.
TEST_F(EdgeMeshTest, ALoopWireLeavesItsOneVertexOnce)
{
  QRNEdge* e = edge(node(0), node(1));
  QRNMesh1D& m = *e->mesh;
  QRNMeshVert* v = m.insVert(QRNReal3D(0.5, 0, 0), false);
  // insWire refuses one; a model file's wire record can still make it.
  auto* loop = new QRNMeshWire(&skin);
  // Sets by hand what an insertion would set: the mesh, both ends and, for each end, the entry in
  // the vertex's own list of wires. The vertex is thus entered twice.
  loop->mesh = &m;
  for (QRNMeshVert*& end : loop->verts) {
    end = v;
    v->insIncWire(loop);
  }
  // The wire is written straight into the list head below, which would lose any wire already
  // linked.
  ASSERT_EQ(m.firstWire, nullptr);
  m.firstWire = loop;
  m.numWires = 1;
  const int vertices = m.numVertices;
  m.elimWire(loop);
  EXPECT_EQ(m.numWires, 0);
  // The vertex stands at both ends but may be released only once, so the count drops by one.
  EXPECT_EQ(m.numVertices, vertices - 1);
}
