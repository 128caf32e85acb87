// The patch mesh as a container: element insertion rules, internal sides,
// front loops, the text and binary sections and the mirror.

#include "MessageRecorder.h"
#include "ReadTables.h"
#include "TopologyFixture.h"

#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshLoop.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNSkin.h>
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

// Checks a QRNMesh2D by building small meshes by hand and comparing corners, counts, links and
// written bytes with values worked out in advance. The fixture owns one skin and one mesh in that
// skin, and its helpers insert vertices into that mesh and spell elements as letters. The section
// tests go through files in a temporary folder: the mesh is written, the stream or file is closed,
// and then the text is searched or the bytes are decoded by a Python script and read into fresh
// objects. The mirror tests cut the mesh with a plane and compare what is kept with what lands in
// a second mesh.
std::string readAll(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class PatchMeshTest : public testing::Test
{
protected:
  QRNMeshVert* at(double x, double y, double z = 0.0) { return mesh.insVert(QRNReal3D(x, y, z), false); }
  // Spells the corners in stored order, so both the choice of corners and their direction can be
  // compared as one string. A corner that label never named makes name.at throw instead of adding
  // a wrong letter.
  std::string verts(const QRNMeshElem* e) const
  {
    std::string out;
    for (int i = 0; i < e->numVerts; ++i)
      out += name.at(e->verts[i]);
    return out;
  }
  // Puts letter i at (i, i*i): a (0,0), b (1,1), c (2,4), d (3,9). Points on a parabola are never
  // three in a line, so each choice of three distinct letters gives a real triangle. A second call
  // replaces the letters in byName; name keeps its old keys, but a reused address gets its new
  // letter.
  void label(const std::string& names)
  {
    for (std::size_t i = 0; i < names.size(); ++i) {
      QRNMeshVert* v = at(static_cast<double>(i), static_cast<double>(i * i));
      byName[names[i]] = v;
      name[v] = names[i];
    }
  }

  // Declared before mesh, which is given its address: members are destroyed in reverse order, so
  // the mesh goes while its skin still exists.
  QRNSkin skin;
  QRNMesh2D mesh{nullptr, &skin};
  std::map<char, QRNMeshVert*> byName;
  std::map<const QRNMeshVert*, char> name;
  TestSupport::TempFolder folder{"skinforge-patchmesh"};
};

// With one corner repeated, insQuad keeps the first of the equal pair in reading order: "abad" has
// a=c and is stored as abd. With orientationReversed set, the first corner stays in front and the
// others run backwards, so abcd is stored as adcb.
TEST_F(PatchMeshTest, QuadrilateralsWithARepeatedVertexBecomeTriangles)
{
  struct Row
  {
    const char* corners;
    bool reversed;
    const char* stored;
  };
  // insQuad's order of tests: a=b, b=c, c=d, a=d, a=c, b=d.
  const Row rows[] = {
      {"aacd", false, "acd"}, {"abbd", false, "abd"}, {"abcc", false, "abc"}, {"abca", false, "abc"},
      {"abad", false, "abd"}, {"abcb", false, "abc"}, {"abcd", false, "abcd"}, {"abcd", true, "adcb"},
      {"abc", true, "acb"},
  };
  for (const Row& row : rows) {
    // Vertices go with their last element: fresh ones for each row.
    label("abcd");
    mesh.orientationReversed = row.reversed;
    QRNMeshVert* v[4];
    for (int i = 0; row.corners[i]; ++i)
      v[i] = byName[row.corners[i]];
    // A three-letter row leaves v[3] unset, which is harmless because only the chosen branch
    // evaluates its arguments.
    QRNMeshElem* e = std::string(row.corners).size() == 3 ? mesh.insTri(v[0], v[1], v[2])
                                                          : mesh.insQuad(v[0], v[1], v[2], v[3]);
    ASSERT_NE(e, nullptr) << row.corners;
    EXPECT_EQ(verts(e), row.stored) << row.corners;
    // Empties the mesh before the next row, so the final count of zero also shows that elimElem
    // undid each insertion.
    mesh.elimElem(e);
  }
  EXPECT_EQ(mesh.getNumElements(), 0);
}

TEST_F(PatchMeshTest, RefusedInsertionsChangeNothing)
{
  label("abc");
  QRNMeshVert* a = byName['a'];
  QRNMeshVert* b = byName['b'];
  EXPECT_EQ(mesh.insTri(a, b, a), nullptr);
  EXPECT_EQ(mesh.insTri(a, b, nullptr), nullptr);
  EXPECT_EQ(mesh.insElem(nullptr, false), nullptr);
  // insElem takes a ready-made element. Since it refuses this one, the unique_ptr remains the sole
  // owner and frees it.
  auto five = std::make_unique<QRNMeshElem>(&skin);
  five->numVerts = 5;
  EXPECT_EQ(mesh.insElem(five.get(), false), nullptr);
  EXPECT_EQ(mesh.numTriangles, 0);
  EXPECT_EQ(mesh.numQuadrilaterals, 0);
  EXPECT_EQ(mesh.firstElement, nullptr);
  // Vertex a took part in the refused insTri calls. An insertion that linked corners before
  // checking them would leave an incident element or a near vertex behind here.
  EXPECT_EQ(a->incidentElements, nullptr);
  EXPECT_EQ(a->numNearVertices, 0);
}

// Check 3 is the control: it has to outlast both insertions, while check 6 outlasts the triangle
// and is dropped by the quadrilateral.
TEST_F(PatchMeshTest, OnlyQuadrilateralsInvalidateTheQuadrilateralCheck)
{
  label("abcd");
  skin.markCheckPassed(6);
  skin.markCheckPassed(3);
  mesh.insTri(byName['a'], byName['b'], byName['c']);
  EXPECT_EQ(skin.getChecksPassed().count(6), 1u);
  mesh.insQuad(byName['a'], byName['b'], byName['c'], byName['d']);
  EXPECT_EQ(skin.getChecksPassed().count(6), 0u);
  EXPECT_EQ(skin.getChecksPassed().count(3), 1u);
}

// A side is internal only while exactly two elements of the same mesh share it and no wire runs
// along it. Each disturbance below is added, tested and taken away again, so a true answer at the
// end also shows that the removal unlinked everything.
TEST_F(PatchMeshTest, InternalSides)
{
  QRNMeshVert* a = at(0, 0);
  QRNMeshVert* b = at(1, 0);
  QRNMeshVert* c = at(0, 1);
  QRNMeshVert* d = at(1, -1);
  QRNMeshElem* upper = mesh.insTri(a, b, c);
  // Names the shared side as b, a where upper names it a, b, which is how two neighbours with the
  // same orientation meet. It is side 0 of both.
  QRNMeshElem* lower = mesh.insTri(b, a, d);
  EXPECT_TRUE(mesh.isInternalEdge(upper, 0));
  EXPECT_TRUE(mesh.isInternalEdge(lower, 0));
  EXPECT_FALSE(mesh.isInternalEdge(upper, 1));  // a border
  // A triangle has sides 0 to 2; an index past them answers false.
  EXPECT_FALSE(mesh.isInternalEdge(upper, 3));
  // A free wire along the side makes it a border of the surface.
  QRNMesh1D wires(nullptr, &skin);
  // The wire runs from b to a while upper reads the side from a to b, so the match must not depend
  // on direction.
  QRNMeshWire* w = wires.insWire(b, a);
  EXPECT_FALSE(mesh.isInternalEdge(upper, 0));
  wires.elimWire(w);
  EXPECT_TRUE(mesh.isInternalEdge(upper, 0));
  // A third element on the side, and a neighbour of another mesh.
  QRNMeshElem* fin = mesh.insTri(a, b, at(0.5, 0, 1));
  EXPECT_FALSE(mesh.isInternalEdge(upper, 0));
  mesh.elimElem(fin);
  QRNMesh2D other(nullptr, &skin);
  // Shares a and b with the elements of the fixture's mesh but is linked in other. The side then
  // fails as internal from both meshes.
  QRNMeshElem* foreign = other.insTri(a, b, other.insVert(QRNReal3D(0.5, 0, -1), false));
  EXPECT_FALSE(mesh.isInternalEdge(upper, 0));
  EXPECT_FALSE(mesh.isInternalEdge(foreign, 0));
  other.elimElem(foreign);
  EXPECT_TRUE(mesh.isInternalEdge(upper, 0));
}

TEST_F(PatchMeshTest, PolygonalLoops)
{
  // Squared lengths in reading order: ab 1, bc 0.81 (not below 0.7 of 1),
  // cd 1, de 0.2025 (the pick), ea 0.2025 (not below 0.7 of the pick).
  QRNMeshVert* a = at(0, 0);
  QRNMeshVert* b = at(1, 0);
  QRNMeshVert* c = at(1, 0.9);
  QRNMeshVert* d = at(0, 0.9);
  QRNMeshVert* e = at(0, 0.45);
  // The repeated a and c are folded away, and the closing a is the ring's start again, so eight
  // entries give five edges. An edge replaces the pick only when its squared length is below 0.7
  // of the pick's, which leaves the earlier of the two equal short edges, de, as current.
  QRNMeshLoop* loop = mesh.loadPolygonalLoop(nullptr, {a, a, b, c, c, d, e, a}, true, true);
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(mesh.frontLoop, loop);
  EXPECT_FALSE(loop->singleSegment);
  EXPECT_EQ(loop->current->start, d);
  EXPECT_EQ(loop->current->end, e);
  std::string ring;
  std::map<const QRNMeshVert*, char> names{{a, 'a'}, {b, 'b'}, {c, 'c'}, {d, 'd'}, {e, 'e'}};
  const QRNMeshEdge* edge = loop->current;
  // Six steps over five edges: coming back to d at the sixth proves that the ring closes, and the
  // checks inside cover the back links and shared ends.
  for (int k = 0; k < 6; ++k, edge = edge->next) {
    ring += names[edge->start];
    EXPECT_EQ(edge->next->previous, edge);
    EXPECT_EQ(edge->end, edge->next->start);
  }
  EXPECT_EQ(ring, "deabcd");

  // Read backwards the ring runs the other way.
  QRNMeshLoop* back = mesh.loadPolygonalLoop(nullptr, {a, b, c, a, a}, false, true);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(mesh.frontLoop, back);
  // New loops go to the head of the list, so the earlier loop follows.
  EXPECT_EQ(back->next, loop);
  // Three edges remain from a, b, c, a, a, so three steps lead back to the start.
  EXPECT_EQ(back->current->next->next->next, back->current);
  EXPECT_EQ(back->current->end, back->current->next->start);
  for (const QRNMeshEdge* x = back->current; x->start != a; x = x->next)
    EXPECT_NE(x->next, back->current);
  const QRNMeshEdge* fromA = back->current;
  while (fromA->start != a)
    fromA = fromA->next;
  // Read forwards, the edge leaving a would end at b; read backwards it ends at c.
  EXPECT_EQ(fromA->end, c);

  // Out and back along one segment.
  QRNMeshLoop* single = mesh.loadPolygonalLoop(nullptr, {a, b, a}, true, true);
  ASSERT_NE(single, nullptr);
  EXPECT_TRUE(single->singleSegment);
  EXPECT_EQ(single->current->next->next, single->current);
  // The same points with the last argument false: the loop is still made, but it is not marked as
  // a single segment.
  EXPECT_FALSE(mesh.loadPolygonalLoop(nullptr, {a, b, a}, true, false)->singleSegment);
  // Folding the repeats leaves no edge at all, so there is no loop to return.
  EXPECT_EQ(mesh.loadPolygonalLoop(nullptr, {a, a, a}, true, true), nullptr);
  // True means that no edge object is met twice. The last two loops both run along ab, but each
  // has edges of its own, so they do not count as duplicates.
  EXPECT_TRUE(mesh.frontLoop->checkDuplicateEdge());

  a->surfaceParameters = QRNReal2D(-1, 2);
  c->surfaceParameters = QRNReal2D(3, -4);
  mesh.updateBoundingRectangle();
  // The rectangle is stored as lowest u, lowest v, highest u, highest v. From (-1, 2) and (3, -4)
  // that gives -1, -4, 3, 2.
  EXPECT_EQ(mesh.boundingRectangle[0], -1);
  EXPECT_EQ(mesh.boundingRectangle[1], -4);
  EXPECT_EQ(mesh.boundingRectangle[2], 3);
  EXPECT_EQ(mesh.boundingRectangle[3], 2);
  // One call on the head clears the whole list, not just the newest loop.
  mesh.delLoop(mesh.frontLoop);
  EXPECT_EQ(mesh.frontLoop, nullptr);
}

TEST_F(PatchMeshTest, DuplicateFrontEdgesAcrossLoops)
{
  QRNMeshLoop first;
  QRNMeshLoop second;
  QRNMeshEdge x, y, z;
  x.next = &y;
  y.next = &x;
  z.next = &x;  // the second loop's ring comes back onto the first loop's edge
  first.current = &x;
  first.next = &second;
  second.current = &z;
  // From z the walk goes x, y, x and never returns to z. It has to stop on meeting a known edge,
  // because a walk waiting for its own start would not end.
  EXPECT_FALSE(first.checkDuplicateEdge());
  // Now z is a ring of one edge, separate from x and y, and nothing is met twice.
  z.next = &z;
  EXPECT_TRUE(first.checkDuplicateEdge());
}

// Three triangles share side ab, so one side has to list two neighbours. Commas separate the
// sides: "T4 T9,," is both neighbours on the first side of T1 and none on the other two. A D
// before the T marks a double-faced element.
TEST_F(PatchMeshTest, TextSectionWritesNeighboursSideBySide)
{
  QRNMeshVert* a = at(0, 0);
  QRNMeshVert* b = at(1, 0);
  QRNMeshVert* c = at(0, 1);
  QRNMeshVert* d = at(1, -1);
  QRNMeshVert* e = at(0.5, 0, 1);
  QRNMeshElem* t = mesh.insTri(a, b, c);
  QRNMeshElem* nine = mesh.insTri(b, a, d);
  QRNMeshElem* four = mesh.insTri(a, b, e);
  // The numbers do not follow the order of insertion, which lets the expected text show that the
  // elements' own numbers are written.
  t->number = 1;
  nine->number = 9;
  four->number = 4;
  four->setDoubleFace(true);
  t->frontVolume = 2;
  int n = 1;
  for (QRNMeshVert* v : {a, b, c, d, e})
    v->number = n++;
  SkinMessages::Recorder messages;
  const std::string path = folder.file("mesh.txt");
  std::FILE* file = std::fopen(path.c_str(), "w");
  // After the numbering loop n is 6, so n - 1 passes 5, the highest vertex number in use.
  mesh.saveMesh(file, n - 1);
  // Closing flushes the buffered text; readAll would otherwise see an incomplete file.
  std::fclose(file);
  const std::string text = readAll(path);
  EXPECT_NE(text.find("\tT1: V1 V2 V3\tT4 T9,,\n A:\"BULK\"=\"2 0\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\tDT4: V1 V2 V5\tT1 T9,,\n A:\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\tV1: (0,0,0) 4: V5 V4 V3 V2\n"), std::string::npos) << text;
  EXPECT_TRUE(messages.texts().empty());

  // A vertex outside the numbering: reported, left out whatever the answer.
  e->number = 0;
  file = std::fopen(path.c_str(), "w");
  mesh.saveMesh(file, n - 1);
  std::fclose(file);
  const std::string damaged = readAll(path);
  // Only the bad corner is dropped: the element line keeps V1 and V2 and its neighbours.
  EXPECT_NE(damaged.find("\tDT4: V1 V2\tT1 T9,,\n"), std::string::npos) << damaged;
  EXPECT_EQ(damaged.find(" V0"), std::string::npos);
  EXPECT_FALSE(messages.texts().empty());
}

TEST_F(PatchMeshTest, EmptyMeshCopiesToNothing)
{
  QRNSkin target;
  std::map<int, QRNMeshElem*> numbering{{3, nullptr}};
  EXPECT_EQ(mesh.copyToSkin(QRNMatrix3D(), QRNReal3D(), target.getGlobalMesh(), &target, numbering), nullptr);
  // The size is checked before numbering[3], since operator[] would itself add a missing key.
  EXPECT_EQ(numbering.size(), 1u);
  EXPECT_EQ(numbering[3], nullptr);
}

TEST_F(PatchMeshTest, CopiesFollowTheMatrixAndTheNumbering)
{
  QRNMeshElem* e = mesh.insQuad(at(0, 0), at(1, 0), at(1, 1), at(0, 1), true);
  QRNSkin target;
  std::map<int, QRNMeshElem*> numbering{{7, e}};
  const QRNMatrix3D twice(2, 0, 0, 0, 2, 0, 0, 0, 2);
  // The caller owns the returned mesh. It is declared after target, so it is destroyed before the
  // skin it was copied into.
  std::unique_ptr<QRNMesh2D> copy(
      mesh.copyToSkin(twice, QRNReal3D(0, 0, 1), target.getGlobalMesh(), &target, numbering));
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->numQuadrilaterals, 1);
  // The entry for 7 held the source element and now points to its copy, so a caller can carry old
  // references over to the new skin.
  EXPECT_EQ(numbering[7], copy->firstElement);
  EXPECT_TRUE(copy->firstElement->isDoubleFace());
  // Corner (1, 1, 0) doubles to (2, 2, 0), and the shift by (0, 0, 1) is added afterwards.
  EXPECT_EQ(copy->firstElement->verts[2]->position, QRNReal3D(2, 2, 1));

  // The general matrix splits into a rotation and the determinant as scale.
  QRNMeshElem* scaled = mesh.copyElem(e, twice, QRNReal3D(), skin.getGlobalMesh());
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(scaled->verts[2]->position, QRNReal3D(2, 2, 0));
  EXPECT_TRUE(scaled->isDoubleFace());
}

// Writes a mesh section, decodes it with Python's struct and encodes it again.
class MeshSectionTest : public PatchMeshTest
{
protected:
  std::string decode(const char* kind, int version, const std::string& file)
  {
    const TestSupport::ToolResult run =
        TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/mesh_section.py", kind,
                              std::to_string(version), file, file + ".again"});
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void. The tool's output becomes the failure text.
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(readAll(file), readAll(file + ".again")) << "re-encoded bytes differ";
    return run.out;
  }
};

TEST_F(MeshSectionTest, PatchSectionDecodesAndReadsBack)
{
  QRNMeshVert* a = at(0, 0);
  QRNMeshVert* b = at(1, 0);
  QRNMeshVert* c = at(0, 1);
  QRNMeshVert* d = at(1, 1);
  QRNMeshElem* t = mesh.insTri(a, b, c);
  QRNMeshVert* e = at(2, 1);
  QRNMeshVert* f = at(2, 0);
  QRNMeshElem* q = mesh.insQuad(b, d, e, f, true);
  QRNMeshElem* u = mesh.insTri(c, b, d);
  t->number = 1;
  q->number = 2;
  u->number = 3;
  u->getAttributes().setAttribute("ID", "44");
  int n = 1;
  for (QRNMeshVert* v : {a, b, c, d, e, f})
    v->number = n++;
  const std::string file = folder.file("patch.msh");
  {
    // The inner scope destroys the stream before decode opens the same file.
    QRNBinaryStream out(folder.file("patch").c_str(), "msh", false, true);
    mesh.save_2DMesh_AsBin(out);
  }
  const std::string decoded = decode("2d", 21, file);
  // Element 3 has corners 3 2 4: side 3-2 borders T1, side 2-4 borders Q2 and side 4-3 is free,
  // hence "1,2,".
  EXPECT_NE(decoded.find("T3 3 2 4 | 1,2, {ID=44}\n"), std::string::npos) << decoded;
  EXPECT_NE(decoded.find("Q2 D 2 4 5 6 | 3,,, {}\n"), std::string::npos) << decoded;
  EXPECT_NE(decoded.find("end 0"), std::string::npos) << decoded;

  // Read into fresh objects: the same elements, neighbours and attributes.
  ReadTable<QRNMeshVert> vertexTable(&skin, 6);
  ReadTable<QRNMeshElem> elementTable(&skin, 3);
  const std::vector<QRNMeshVert*>& vertices = vertexTable.records;
  const std::vector<QRNMeshElem*>& elements = elementTable.records;
  QRNMesh2D copy(nullptr, &skin);
  {
    QRNBinaryStream in(folder.file("patch").c_str(), "msh", true, false);
    copy.read_2DMesh_AsBin(in, 21, vertices, elements);
  }
  EXPECT_EQ(copy.numTriangles, 2);
  EXPECT_EQ(copy.numQuadrilaterals, 1);
  // The tables are indexed from zero, so elements[2] is the element numbered 3. The mesh links the
  // tables' own objects instead of making new ones.
  EXPECT_EQ(copy.firstElement, elements[2]);
  EXPECT_EQ(elements[2]->adjacent[0]->elem, elements[0]);
  EXPECT_EQ(elements[2]->adjacent[1]->elem, elements[1]);
  EXPECT_TRUE(elements[1]->isDoubleFace());
  char id[256] = {};
  EXPECT_TRUE(elements[2]->getAttributes().getAttribute("ID", id, sizeof id));
  EXPECT_STREQ(id, "44");
  EXPECT_EQ(vertices[1]->position, QRNReal3D(1, 0, 0));
  handBack(copy, vertexTable, elementTable);

  // An element without a number cannot be written.
  t->number = 0;
  QRNBinaryStream out(folder.file("bad").c_str(), "msh", false, true);
  try {
    mesh.save_2DMesh_AsBin(out);
    // Reached only if nothing was thrown; without it, a save that went through would pass
    // unnoticed.
    ADD_FAILURE() << "saved";
  } catch (const QRNIOException& e) {
    EXPECT_EQ(e.code, 3);
    EXPECT_EQ(e.message, "Bad pointer detected in the element section of the mesh.");
  }
}

TEST_F(MeshSectionTest, DamagedPatchSectionsAreRefusedBeforeLinking)
{
  // Three vertices, then element records over them.
  auto write = [&](const std::function<void(QRNBinaryStream&)>& records) {
    QRNBinaryStream out(folder.file("damaged").c_str(), "msh", false, true);
    for (int k = 1; k <= 3; ++k) {
      out.writeInt(k);
      out.writePoint(QRNReal3D(k, 0, 0));
      out.writeInt(0);
    }
    // A zero where the next vertex number would stand ends the vertex part.
    out.writeInt(0);
    records(out);
  };
  auto triangle = [](QRNBinaryStream& out, int number, int v0, int neighbour) {
    out.writeInt(number);
    out.writeChar(0);
    out.writeChar(3);
    out.writeInt(v0);
    out.writeInt(2);
    out.writeInt(3);
    // Each side's neighbour list ends with a zero. Without a neighbour this value is itself the
    // end of the first side's list; with one, a separate zero must follow before the two empty
    // sides.
    out.writeInt(neighbour);
    if (neighbour)
      out.writeInt(0);
    out.writeInt(0);
    out.writeInt(0);
  };
  struct Row
  {
    const char* what;
    std::function<void(QRNBinaryStream&)> records;
    // Elements left in the mesh after the refusal. It is 1 only for the element met twice, whose
    // first record is complete and linked before the second is refused.
    int linked;
    const char* message;
  };
  const char* badIndex = "Bad index in the mesh section.";
  const Row rows[] = {
      {"vertex 0", [&](QRNBinaryStream& o) { triangle(o, 1, 0, 0); }, 0, badIndex},
      {"vertex past the table", [&](QRNBinaryStream& o) { triangle(o, 1, 4, 0); }, 0, badIndex},
      {"element past the table", [&](QRNBinaryStream& o) { triangle(o, 3, 1, 0); }, 0, badIndex},
      {"element met twice", [&](QRNBinaryStream& o) { triangle(o, 1, 1, 0), triangle(o, 1, 1, 0); }, 1, badIndex},
      {"neighbour past the table", [&](QRNBinaryStream& o) { triangle(o, 2, 1, 9); }, 0, badIndex},
      {"five sides",
       [&](QRNBinaryStream& o) {
         o.writeInt(1);
         o.writeChar(0);
         o.writeChar(5);
       },
       0, "The file contains a mesh element with more than 4 sides."},
  };
  for (const Row& row : rows) {
    write(row.records);
    // The table sizes set the limits the rows go past: vertex 4 of 3, element 3 of 2, and
    // neighbour 9 of 2.
    ReadTable<QRNMeshVert> vertices(&skin, 3);
    ReadTable<QRNMeshElem> elements(&skin, 2);
    QRNMesh2D into(nullptr, &skin);
    int code = 0;
    std::string message;
    try {
      // Lives inside the try block, so the file is closed again before the next row rewrites it.
      QRNBinaryStream in(folder.file("damaged").c_str(), "msh", true, false);
      into.read_2DMesh_AsBin(in, 20, vertices.records, elements.records);
    } catch (const QRNIOException& e) {
      code = e.code;
      message = e.message;
    }
    // If nothing is thrown, code stays 0 and the row fails here.
    EXPECT_EQ(code, 3) << row.what;
    EXPECT_EQ(message, row.message) << row.what;
    EXPECT_EQ(into.getNumElements(), row.linked) << row.what;
    // Counts by walking the list, so an element linked but not counted, or counted but not linked,
    // shows up.
    int listed = 0;
    for (QRNMeshElem* e = into.firstElement; e; e = e->next)
      ++listed;
    EXPECT_EQ(listed, row.linked) << row.what;
    handBack(into, vertices, elements);
  }
}

TEST_F(PatchMeshTest, MirrorOfAMeshWhollyOnTheDroppedSide)
{
  // The corners lie at z from -1 to -3, all on the side to be dropped, so there is neither a kept
  // part nor anything to reflect.
  mesh.insTri(at(0, 0, -1), at(1, 0, -1), at(0, 1, -2));
  mesh.insQuad(at(0, 0, -3), at(1, 0, -3), at(1, 1, -3), at(0, 1, -3));
  QRNMesh2D target(nullptr, &skin);
  QRNComputation computation;
  // Kept: N.(P - x) > 0, that is z > 0 for N = (0, 0, -1).
  mesh.symmetrizeMesh(QRNReal3D(), QRNReal3D(0, 0, -1), 1e-6, &target, skin.getGlobalMesh(), computation);
  EXPECT_EQ(mesh.getNumElements(), 0);
  EXPECT_EQ(mesh.firstElement, nullptr);
  EXPECT_EQ(target.getNumElements(), 0);
}

TEST_F(PatchMeshTest, MirrorSplitsAQuadrilateralThatSnappingBent)
{
  // Only the first corner lies within 0.1 of the tilted plane: snapped onto
  // it, that corner leaves the plane z = 0 of the other three.
  QRNMeshVert* first = at(0, 0);
  mesh.insQuad(first, at(1, 0), at(1, 1), at(0, 1));
  QRNReal3D N(-0.3, -0.3, -1);
  // Scaled to length one so that N.(P - x) is a distance comparable with the tolerance. The first
  // corner gives about -0.055, within 0.1; its neighbours give about 0.22 and the opposite corner
  // about 0.50, so those three stay where they are.
  N *= 1.0 / N.norm();
  QRNMesh2D target(nullptr, &skin);
  QRNComputation computation;
  mesh.symmetrizeMesh(QRNReal3D(0, 0, 0.06), N, 0.1, &target, skin.getGlobalMesh(), computation);
  // The foot of the perpendicular from the origin to the plane is at z of about 0.051.
  EXPECT_GT(first->position.z, 0.04);
  EXPECT_EQ(mesh.numQuadrilaterals, 0);
  EXPECT_EQ(mesh.numTriangles, 2);
  EXPECT_EQ(target.numTriangles, 2);
  EXPECT_EQ(target.numQuadrilaterals, 0);
}

}  // namespace

namespace {

// Triangles (quadrilaterals as two) of a mesh as an ASCII STL file.
void writeSTL(const QRNMesh2D& mesh, const std::string& path)
{
  std::FILE* file = std::fopen(path.c_str(), "w");
  std::fputs("solid mesh\n", file);
  for (const QRNMeshElem* e = mesh.firstElement; e; e = e->next) {
    // Fans out from corner 0: a triangle gives one facet, a quadrilateral gives (0, 1, 2) and (0,
    // 2, 3).
    for (int k = 1; k + 1 < e->numVerts; ++k) {
      std::fputs(" facet normal 0 0 0\n  outer loop\n", file);
      // Seventeen significant digits bring a double back unchanged, so the script checks the
      // coordinates the mesh really holds.
      for (const QRNMeshVert* v : {e->verts[0], e->verts[k], e->verts[k + 1]})
        std::fprintf(file, "   vertex %.17g %.17g %.17g\n", v->position.x, v->position.y, v->position.z);
      std::fputs("  endloop\n endfacet\n", file);
    }
  }
  std::fputs("endsolid mesh\n", file);
  std::fclose(file);
}

TEST_F(PatchMeshTest, MirrorOfAGridCutByATiltedPlane)
{
  QRNMeshVert* grid[5][5];
  for (int i = 0; i <= 4; ++i)
    for (int j = 0; j <= 4; ++j)
      grid[i][j] = at(i, j);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      mesh.insQuad(grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1]);
  // Built beforehand so that there is something to discard: cutting moves and removes elements,
  // and cells kept from before would describe the old mesh.
  ASSERT_TRUE(mesh.createCells());
  const QRNReal3D P(2, 2, 0);  // a grid vertex: it lies on the plane
  QRNReal3D N(1, 0.4, 0.3);
  N *= 1.0 / N.norm();
  QRNMesh2D target(nullptr, &skin);
  QRNComputation computation;
  mesh.symmetrizeMesh(P, N, 1e-9, &target, skin.getGlobalMesh(), computation);
  EXPECT_EQ(mesh.cellRoot, nullptr);
  ASSERT_GT(mesh.getNumElements(), 0);
  EXPECT_EQ(target.getNumElements(), mesh.getNumElements());
  EXPECT_GT(mesh.numQuadrilaterals, 0);
  EXPECT_EQ(target.numQuadrilaterals, mesh.numQuadrilaterals);
  writeSTL(mesh, folder.file("kept.stl"));
  writeSTL(target, folder.file("mirrored.stl"));
  // The plane is passed with full precision too; the default six digits would give the script a
  // slightly different plane from the one that cut the grid.
  auto text = [](double x) {
    std::ostringstream out;
    out.precision(17);
    out << x;
    return out.str();
  };
  const TestSupport::ToolResult run = TestSupport::RunTool(
      {GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/mirror_check.py", folder.file("kept.stl"),
       folder.file("mirrored.stl"), "4", text(P.x), text(P.y), text(P.z), text(N.x), text(N.y), text(N.z)});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "ok\n");
}

}  // namespace

namespace {

TEST_F(PatchMeshTest, CopiesCarryAnFSSOfTheirOwn)
{
  QRNMeshElem* source = mesh.insTri(at(0, 0), at(1, 0), at(0, 1));
  source->fss = new QRNFSS(&skin);
  source->fss->element = source;
  source->fss->orientation = QRNReal3D(1, 0, 0);
  source->fss->positions = {QRNReal3D(0.2, 0.2, 0)};
  source->fss->orientations = {QRNReal3D(1, 0, 0)};
  source->setFSSorientation(QRNReal3D(1, 0, 0));
  // A quarter turn about z that takes (1, 0, 0) to (0, 1, 0). The shift by (5, 0, 0) must not
  // affect the orientation, which is a direction.
  const QRNMatrix3D quarter(0, -1, 0, 1, 0, 0, 0, 0, 1);
  struct Row
  {
    const char* what;
    double scale;
    // Positions expected in the copy's record. A pure turn keeps the one position; a change of
    // scale empties the list, although the copy still gets a record with the turned orientation.
    std::size_t cells;
  };
  const Row rows[] = {{"turned", 1.0, 1u}, {"turned and scaled", 2.0, 0u}};
  for (const Row& row : rows) {
    QRNMeshElem* copy = mesh.copyElem(source, quarter, QRNReal3D(5, 0, 0), row.scale, skin.getGlobalMesh());
    ASSERT_NE(copy, nullptr) << row.what;
    ASSERT_NE(copy->fss, nullptr) << row.what;
    EXPECT_NE(copy->fss, source->fss) << row.what;
    // The record points back at its element, so a copied record has to be aimed at the new one.
    EXPECT_EQ(copy->fss->element, copy) << row.what;
    EXPECT_EQ(copy->getFSSorientation(), QRNReal3D(0, 1, 0)) << row.what;
    EXPECT_EQ(copy->fss->positions.size(), row.cells) << row.what;
  }
  // Every corner onto one place: refused, the source's record untouched.
  QRNFSS* before = source->fss;
  EXPECT_EQ(mesh.copyElem(source, QRNMatrix3D(0, 0, 0, 0, 0, 0, 0, 0, 0), QRNReal3D(9, 9, 9), skin.getGlobalMesh()),
            nullptr);
  EXPECT_EQ(source->fss, before);
  EXPECT_EQ(source->fss->positions.size(), 1u);
  EXPECT_EQ(source->fss->element, source);
}

}  // namespace

namespace {

TEST_F(PatchMeshTest, ElementsByPositionAndConstraints)
{
  QRNMeshVert* own = at(0, 0);
  QRNMesh& store = *skin.getGlobalMesh();
  // Later counts are relative to this, so vertices already in the store do not matter.
  const int stored = store.numVertices;
  // A corner within 1e-8 of a vertex of this mesh takes it; the others come from the store.
  const QRNReal3D corners[4] = {QRNReal3D(5e-9, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)};
  QRNMeshElem* quad = mesh.addQuad(corners, &store);
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->verts[0], own);
  EXPECT_EQ(quad->verts[1]->mesh, &store);
  // Four corners but three new vertices: the first lies 5e-9 from own and takes it.
  EXPECT_EQ(store.numVertices, stored + 3);
  const QRNReal3D again[3] = {QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(2, 0, 0)};
  QRNMeshElem* tri = mesh.addTri(again, &store);
  ASSERT_NE(tri, nullptr);
  EXPECT_EQ(tri->verts[0], quad->verts[1]);
  // Corners (1, 0, 0) and (1, 1, 0) are found again in the store; only (2, 0, 0) is added.
  EXPECT_EQ(store.numVertices, stored + 4);

  QRNPatch* patch = skin.insPatch();
  patch->surface = new TestPlane(&skin, QRNGeometricalObject::Type(100000010));
  // This form makes a vertex in the store and gives it (u, v) from the patch's surface, which is
  // why the surface is set first. The other form lists an existing vertex as it is.
  mesh.addConstraint(patch, &store, QRNReal3D(0.25, 0.75, 0));
  mesh.addConstraint(patch, own);
  ASSERT_EQ(mesh.constraints.size(), 2u);
  EXPECT_EQ(mesh.constraints[0]->surfaceParameters.x, 0.25);
  EXPECT_EQ(mesh.constraints[0]->surfaceParameters.y, 0.75);
  EXPECT_EQ(mesh.constraints[1], own);
  mesh.removeConstraints();
  EXPECT_TRUE(mesh.constraints.empty());
  // Removing the constraints empties the list only; the vertex made for the first one stays in the
  // store.
  EXPECT_EQ(store.numVertices, stored + 5);
}

}  // namespace
