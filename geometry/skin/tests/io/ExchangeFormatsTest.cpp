// The mesh exchange formats: Nastran bulk data, GiD, STL, PLY and 3DS, read
// from hand-made and assimp-written files, and our exports read back by
// assimp and by our own readers.

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <lib3ds/file.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>
#include <lib3ds/tracks.h>

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include "MessageRecorder.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The texts of the error messages recorded so far, one a line.
std::string errorsSent()
{
  // Joins the recorded messages of type Error in the order they were recorded, each followed by a
  // newline, so a test can look for a phrase with find(). The recorder's list is shared: unless a
  // test clears it between cases, an earlier case's text is still in here.
  std::string out;
  for (const auto& [type, text] : SkinMessages::recorded())
    if (type == QRNSkin::Error)
      out += text + "\n";
  return out;
}

}  // namespace

namespace {

// Walks the mesh's linked list and counts elements of exactly this many corners, so triangles (3)
// and quadrilaterals (4) are counted apart. A null mesh counts as 0, which lets a caller pass a
// group's surface mesh without checking it first.
int countElements(QRNMesh2D* mesh, int corners)
{
  int n = 0;
  for (QRNMeshElem* e = mesh ? mesh->firstElement : nullptr; e; e = e->next)
    if (e->numVerts == corners)
      ++n;
  return n;
}

// Counts by walking the list, with a null mesh giving 0, as countElements does.
int countWires(QRNMesh1D* mesh)
{
  int n = 0;
  for (QRNMeshWire* w = mesh ? mesh->firstWire : nullptr; w; w = w->next)
    ++n;
  return n;
}

// Opened in binary mode so that byte offsets and sizes hold on every platform; the STL tests index
// into the result. A file that cannot be opened gives an empty string, not an error.
std::string readAll(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fills with blanks up to the width, but resize() also cuts: a text longer than the width loses
// its tail. "GRID" at width 8 becomes "GRID" and four blanks.
std::string pad(std::string text, std::size_t width)
{
  text.resize(width, ' ');
  return text;
}

// A small-field card from its 8-column fields.
std::string smallCard(const std::vector<std::string>& fields)
{
  // The line ends after the last field given; it is not filled up to the full width of a card.
  // Empty strings become eight blanks, which is how the tests leave a field out.
  std::string line;
  for (const std::string& f : fields)
    line += pad(f, 8);
  return line + "\n";
}

// The unit cube of six quadrilaterals as an assimp scene, for assimp's exporters.
std::unique_ptr<aiScene> cubeScene()
{
  // The arrays and objects are made with plain new because aiScene, aiNode, aiMesh and aiFace
  // delete them in their own destructors. Once the unique_ptr holds the scene, nothing here is to
  // be freed by hand.
  auto scene = std::make_unique<aiScene>();
  scene->mRootNode = new aiNode();
  scene->mRootNode->mNumMeshes = 1;
  scene->mRootNode->mMeshes = new unsigned[1]{0};
  scene->mNumMaterials = 1;
  scene->mMaterials = new aiMaterial*[1]{new aiMaterial()};
  scene->mNumMeshes = 1;
  scene->mMeshes = new aiMesh*[1]{new aiMesh()};
  aiMesh* mesh = scene->mMeshes[0];
  mesh->mPrimitiveTypes = aiPrimitiveType_POLYGON;
  mesh->mNumVertices = 8;
  mesh->mVertices = new aiVector3D[8];
  // The three low bits of the index are the x, y and z of the corner: index 5 is binary 101, so x
  // = 1, y = 0, z = 1. The face table below relies on this numbering.
  for (unsigned i = 0; i < 8; ++i)
    mesh->mVertices[i] = aiVector3D(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1));
  // Corners run so that the normals point out of the cube. For {0, 2, 3, 1} the first edge is (0,
  // 1, 0) and the next (1, 0, 0), whose cross product is (0, 0, -1), outward for the face at z =
  // 0.
  const unsigned quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  mesh->mNumFaces = 6;
  mesh->mFaces = new aiFace[6];
  for (unsigned f = 0; f < 6; ++f) {
    mesh->mFaces[f].mNumIndices = 4;
    mesh->mFaces[f].mIndices = new unsigned[4];
    std::memcpy(mesh->mFaces[f].mIndices, quads[f], sizeof quads[f]);
  }
  return scene;
}

// Writes the cube with the assimp exporter of the given format identifier and returns the path.
// The check is EXPECT and not ASSERT because gtest's ASSERT macros return without a value and so
// do not compile in a function that returns one; the path comes back even if the export failed.
std::string exportCube(const TestSupport::TempFolder& folder, const char* format, const char* name)
{
  Assimp::Exporter exporter;
  const std::unique_ptr<aiScene> scene = cubeScene();
  const std::string path = folder.file(name);
  EXPECT_EQ(exporter.Export(scene.get(), format, path), AI_SUCCESS) << format << exporter.GetErrorString();
  return path;
}

// A quadrilateral and a triangle sharing an edge in group 2 (the triangle
// is the newer, so it leads the element list); `x0` is the first corner's x.
void quadAndTriangle(QRNSkin& skin, double x0)
{
  // The five vertices go into the skin's global mesh, and the elements of group 2 refer to them by
  // pointer. Corners v[1] and v[2] are used by both elements, so the model has seven element
  // corners but five vertices, a difference the STL and PLY exports are checked for.
  QRNMesh* global = skin.getGlobalMesh();
  QRNMeshVert* v[5];
  const QRNReal3D points[5] = {{x0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 3}};
  for (int i = 0; i < 5; ++i)
    v[i] = global->insVert(points[i], false, false);
  QRNMesh2D* mesh = skin.insGroup(2)->getSurfaceMesh();
  mesh->insQuad(v[0], v[1], v[2], v[3], false, false);
  mesh->insTri(v[1], v[4], v[2], false, false);
}

}  // namespace

// --- Nastran ---------------------------------------------------------------

TEST(NastranImportTest, CardFormsAndFieldShorthand)
{
  // Each case writes one GRID card in a different notation and reads it as a file of its own into
  // a fresh skin, so the first vertex of the global mesh is the one under test.
  TestSupport::TempFolder folder("skinforge-nastran");
  struct Case
  {
    const char* name;
    std::string text;
    double scale;
    QRNReal3D expected;
  };
  // Nastran allows a real without the letter E: "1.5-3" is 1.5e-3 and "2.+1" is 20. In "-2.-4" the
  // first minus is the sign and the second starts the exponent, giving -2e-4. The large form has
  // 16-column fields, four to a line, so z stands on the continuation line that starts with "*".
  // The first case also scales: 1.0 times 0.001 is 0.001.
  const Case cases[] = {
      {"small", smallCard({"GRID", "7", "0", "1.0", "2.0", "3.0"}), 0.001, {0.001, 0.002, 0.003}},
      {"free", "GRID,7,,1.5-3,0.,2.+1,\n", 1.0, {0.0015, 0.0, 20.0}},
      {"large", "GRID*   " + pad("7", 16) + pad("0", 16) + pad("1.0", 16) + pad("2.0", 16) + "*\n*       " +
                    pad("3.0", 16) + "\n",
       1.0, {1.0, 2.0, 3.0}},
      {"negative shorthand", smallCard({"GRID", "7", "", "-2.-4", "   -1.5", "1.0E+1"}), 1.0, {-2e-4, -1.5, 10.0}},
  };
  for (const Case& c : cases) {
    QRNSkin skin;
    const std::string path = folder.write(std::string(c.name) + ".nas", c.text).string();
    ASSERT_TRUE(skin.loadMeshNASTRAN(path.c_str(), 'M', c.scale)) << c.name;
    QRNMeshVert* v = skin.getGlobalMesh()->getFirstVertex();
    ASSERT_NE(v, nullptr) << c.name;
    EXPECT_NEAR(v->position.x, c.expected.x, 1e-12) << c.name;
    EXPECT_NEAR(v->position.y, c.expected.y, 1e-12) << c.name;
    EXPECT_NEAR(v->position.z, c.expected.z, 1e-12) << c.name;
  }
  // The conversion works in place on the string and puts in the missing exponent letter.
  std::string s = "1.5-3";
  QRNSkinReader::convertToEngFormat(s);
  EXPECT_EQ(s, "1.5e-3");
}

// One triangle as meshio's Nastran writer lays it out.
TEST(NastranImportTest, MeshioWrittenTriangle)
{
  // Checks the reader against cards laid out by another program, with points and a triangle whose
  // numbers are known in advance. The file's text is printed with the failures, since its layout
  // is up to the installed meshio.
  TestSupport::TempFolder folder("skinforge-nastran");
  const std::string path = folder.file("meshio.nas");
  const char* code = "import sys, meshio, numpy\n"
                     "meshio.write_points_cells(sys.argv[1], numpy.array([[0., 0., 0.], [1.5, 0., 0.], [0., 2.25, 0.]]),"
                     " [('triangle', numpy.array([[0, 1, 2]]))], file_format='nastran')\n";
  // With "-c", Python puts "-c" in sys.argv[0], so the path that follows the code is sys.argv[1].
  const TestSupport::ToolResult made = TestSupport::RunTool({GPR_PYTHON3, "-c", code, path});
  ASSERT_EQ(made.status, 0) << made.out;
  QRNSkin skin;
  ASSERT_TRUE(skin.loadMeshNASTRAN(path.c_str(), 'M', 1.0)) << readAll(path);
  EXPECT_EQ(skin.getGlobalMesh()->getNumVertices(), 3) << readAll(path);
  int triangles = 0;
  // A sum over the coordinates does not depend on the order of the vertex list: the only non-zero
  // values are 1.5 and 2.25, together 3.75.
  double sum = 0;
  // Adds up over the groups because the test does not fix which property number, and so which
  // group, the writer gives its triangle.
  skin.getGroupList().forEach([&](QRNGroup* g) { triangles += countElements(g->getSurfaceMesh(), 3); });
  for (QRNMeshVert* v = skin.getGlobalMesh()->getFirstVertex(); v; v = v->next)
    sum += v->position.x + v->position.y;
  EXPECT_EQ(triangles, 1) << readAll(path);
  EXPECT_NEAR(sum, 3.75, 1e-9) << readAll(path);
}

// One file mixes small, free and large cards, several property numbers and element cards with bad
// vertex IDs; the counts at the end tell which cards were taken and which group they went to.
TEST(NastranImportTest, ElementsGroupsAndHostileIds)
{
  TestSupport::TempFolder folder("skinforge-nastran");
  std::string text = "$ comment\nBEGIN BULK\n";
  // The points lie at (id, id * id, 0), on a parabola, so no three of them are in line and the
  // triangles built on IDs 1 to 4 have an area.
  for (int id : {1, 2, 3, 4})
    text += smallCard({"GRID", std::to_string(id), "", std::to_string(id), std::to_string(id * id), "0."});
  // Same place twice: two vertices.
  text += smallCard({"GRID", "2000000000", "", "1.", "1.", "0."});
  // After the card name come the element ID, the property ID and the corner IDs. Here the property
  // is 3, which puts the triangle into group 3.
  text += smallCard({"CTRIA3", "1", "3", "1", "2", "3"});
  text += "CQUAD4,2,130,1,2,3,4\n";
  // A rod has two ends and becomes a wire in the group's wire mesh, not an element of its surface
  // mesh.
  text += smallCard({"CROD", "3", "3", "1", "2"});
  // Large-field triangle with its continuation, into group 7.
  text += "CTRIA3* " + pad("4", 16) + pad("7", 16) + pad("2", 16) + pad("3", 16) + "*\n*       " + pad("4", 16) + "\n";
  // Unknown and negative IDs: skipped and counted.
  text += smallCard({"CTRIA3", "5", "3", "1", "2", "99"});
  // A leading minus makes this a well-formed number that names no vertex, so the card adds nothing
  // to group 3.
  text += smallCard({"CTRIA3", "6", "3", "-1", "2", "3"});
  // Unlike the two cards before it, this one names known vertices and is loaded. ID 2000000000
  // still fits a 32-bit int, but a table indexed by ID would need two thousand million entries, so
  // IDs have to be looked up. Its place equals that of vertex 1, so the triangle has no area and
  // is kept all the same.
  text += smallCard({"CTRIA3", "7", "3", "1", "2000000000", "3"});
  text += "ENDDATA\n";
  // One megabyte (1 << 20 characters) without a line end, placed after ENDDATA. Loading still has
  // to return true.
  text += std::string(1 << 20, 'x') + "\n";  // one long line is one line
  const std::string path = folder.write("cards.nas", text).string();
  QRNSkin skin;
  // The group exists before the load with another type letter. Loading with a blank letter must
  // give it 'M', so the blank stands for a default and does not mean "leave the group as it is".
  skin.insGroup(3)->elementType = 'F';
  ASSERT_TRUE(skin.loadMeshNASTRAN(path.c_str(), ' ', 1.0));
  QRNGroup* three = skin.getGroup(3);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->elementType, 'M');
  EXPECT_EQ(countElements(three->getSurfaceMesh(), 3), 2);  // PID 3, the second over ID 2e9
  EXPECT_EQ(countElements(three->getSurfaceMesh(), 4), 1);  // PID 130 -> 3
  EXPECT_EQ(countWires(three->getWireMesh()), 1);
  ASSERT_NE(skin.getGroup(7), nullptr);
  EXPECT_EQ(countElements(skin.getGroup(7)->getSurfaceMesh(), 3), 1);
  // Four numbered points and the one with ID 2000000000. A reader that merged points by place
  // would give 4, since that one coincides with vertex 1.
  EXPECT_EQ(skin.getGlobalMesh()->getNumVertices(), 5);
  // A path that does not exist gives false, even on a skin that already holds a mesh.
  EXPECT_FALSE(skin.loadMeshNASTRAN(folder.file("missing.nas").c_str(), 'M', 1.0));
}

// Checks the written cards in three ways: as exact text, by loading them with our own reader, and
// through two outside programs. An error shared by our writer and reader would pass the second
// check, but not the other two.
TEST(NastranExportTest, CardsReadBackByOurReader)
{
  TestSupport::TempFolder folder("skinforge-nastran");
  QRNSkin skin;
  QRNMesh* global = skin.getGlobalMesh();
  // This value has more digits than an 8-column field can hold. The writer has to round it to
  // "123456.8", exactly eight characters, and that rounded number is what the outside programs are
  // later expected to see.
  QRNMeshVert* a = global->insVert(QRNReal3D(123456.789, 0, 0), false, false);
  QRNMeshVert* b = global->insVert(QRNReal3D(0, 1, 0), false, false);
  QRNMeshVert* c = global->insVert(QRNReal3D(0, 0, 1), false, false);
  QRNMeshVert* d = global->insVert(QRNReal3D(1, 1, 1), false, false);
  skin.insGroup(5)->getSurfaceMesh()->insTri(a, b, c, false, false);
  // insGroup is called again with the same number; the expected cards hold the triangle, the
  // quadrilateral and the wire under one property, so a repeated call has to give the group that
  // is already there.
  skin.insGroup(5)->getSurfaceMesh()->insQuad(a, b, d, c, false, false);
  skin.insGroup(5)->getWireMesh()->insWire(a, d);
  const std::string path = folder.file("out.nas");
  ASSERT_TRUE(skin.saveMeshNASTRAN(path.c_str()));
  // The writer works on a scratch file named after the target with ".part" added. After a
  // successful save that name must be gone.
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  const std::string text = readAll(path);
  // rfind with start position 0 can match only at the beginning, so this tests that the text
  // starts with these two lines.
  EXPECT_EQ(text.rfind("$ QRN Tessaro 05.03.002 001 Nastran Translator\nBEGIN BULK\n", 0), 0u);
  EXPECT_NE(text.find("123456.8"), std::string::npos);
  // The mesh lists its newest element first.
  EXPECT_NE(text.find("CQUAD4  1       1       4       3       1       2       " + std::string(32, ' ') + "\n"),
            std::string::npos);
  // Vertices are numbered newest first too: d is 1, c is 2, b is 3 and a is 4. The triangle a, b,
  // c is therefore 4 3 2, and the quadrilateral a, b, d, c is 4 3 1 2. The property field holds 1
  // although the group's number is 5.
  EXPECT_NE(text.find("CTRIA3  2       1       4       3       2       " + std::string(40, ' ') + "\n"),
            std::string::npos);
  // The wire from a to d reads 4 1 by the same numbering. Its element ID is 1 again, so wires are
  // counted apart from surface elements.
  EXPECT_NE(text.find("CROD    1       1       4       1       " + std::string(32, ' ') + "\n"), std::string::npos);
  EXPECT_NE(text.find("TOLERANCE       1e-05   "), std::string::npos);
  EXPECT_NE(text.find("ENDDATA\n"), std::string::npos);
  // Ten fields of eight columns make 80. A coordinate printed one character too wide would push
  // the fields after it out of their columns, and this length check would show it.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("GRID", 0) == 0) {
      EXPECT_EQ(line.size(), 80u) << line;
    }

  // The elements are looked for in group 1, not 5, because the cards carry property 1 and the
  // reader takes the group number from the property.
  QRNSkin back;
  ASSERT_TRUE(back.loadMeshNASTRAN(path.c_str(), 'M', 1.0));
  EXPECT_EQ(back.getGlobalMesh()->getNumVertices(), 4);
  EXPECT_EQ(countElements(back.getGroup(1)->getSurfaceMesh(), 3), 1);
  EXPECT_EQ(countElements(back.getGroup(1)->getSurfaceMesh(), 4), 1);
  EXPECT_EQ(countWires(back.getGroup(1)->getWireMesh()), 1);
  // meshio, and gmsh through its own msh output, see the same cards.
  const std::string script = std::string(SKIN_TEST_DIR) + "/python/nastran_mesh.py";
  // Expects a listing with one item a line, whose first word is "P" for a point or the name of a
  // cell type. Lines that begin with another word are passed over, so extra output does no harm.
  auto check = [&](const std::string& what, const std::string& listing) {
    std::istringstream in(listing);
    int points = 0, triangles = 0, quads = 0;
    double largest = 0;
    for (std::string word; in >> word;) {
      std::string rest;
      std::getline(in, rest);
      if (word == "P") {
        ++points;
        // stod reads the number at the start of the rest of the line and ignores what follows; a
        // "P" line without a number would throw and fail the test. The maximum shows that the
        // rounded coordinate was read from its whole field.
        largest = std::max(largest, std::stod(rest));
      }
      // A comparison yields 0 or 1, so the line adds one exactly when the word matches.
      triangles += word == "triangle";
      quads += word == "quad";
    }
    EXPECT_EQ(points, 4) << what << listing;
    EXPECT_EQ(triangles, 1) << what << listing;
    EXPECT_EQ(quads, 1) << what << listing;
    EXPECT_NEAR(largest, 123456.8, 1e-6) << what;
  };
  const TestSupport::ToolResult meshio = TestSupport::RunTool({GPR_PYTHON3, script, path, "nastran"});
  ASSERT_EQ(meshio.status, 0) << meshio.out;
  check("meshio", meshio.out);
  const std::string msh = folder.file("out.msh");
  // With "-0" gmsh writes out the model it has read and exits without meshing, so the elements in
  // the msh file are those of our cards. The script then reads this second file instead of the
  // Nastran one.
  const TestSupport::ToolResult gmsh = TestSupport::RunTool({GPR_GMSH, "-0", path, "-format", "msh22", "-o", msh});
  ASSERT_EQ(gmsh.status, 0) << gmsh.out;
  const TestSupport::ToolResult viaGmsh = TestSupport::RunTool({GPR_PYTHON3, script, msh, "gmsh"});
  ASSERT_EQ(viaGmsh.status, 0) << viaGmsh.out;
  check("gmsh", viaGmsh.out);

  // An unwritable target: false, and no file left.
  EXPECT_FALSE(skin.saveMeshNASTRAN(folder.file("no/such/dir.nas").c_str()));
}

// --- GiD -------------------------------------------------------------------

TEST(GiDImportTest, BlocksTokensAndClosings)
{
  // Covers both spellings of the closing lines, commas as separators, damaged element lines, the
  // scale and the type letter.
  TestSupport::TempFolder folder("skinforge-gid");
  struct Case
  {
    const char* name;
    const char* text;
    char letter;
    int triangles;
    char expectedLetter;
  };
  const char* mesh = "MESH dimension 3 ElemType Triangle Nnode 3\n"
                     "Coordinates\n 1 0 0 0\n 2 1,0,0\n 3 1 1 0\n 4 0 1 0\nend coordinates\n"
                     "Elements\n 1 1 2 3\n 2 1 3 4 2\n 3 1 2 77\n 4 1 2\nend elements\ntrailing 1 2 3 4\n";
  // This text has no MESH line and closes its blocks with a capital "End". It is loaded with a
  // blank type letter, for which the group must get 'M'.
  const char* capital = "Coordinates\n1 0 0 0\n2 1 0 0\n3 0 1 0\nEnd Coordinates\nElements\n1 1 2 3\nEnd Elements\n";
  const Case cases[] = {{"usual", mesh, 'P', 2, 'P'}, {"capitalised", capital, ' ', 1, 'M'}};
  for (const Case& c : cases) {
    QRNSkin skin;
    const std::string path = folder.write(std::string(c.name) + ".msh", c.text).string();
    ASSERT_TRUE(skin.loadMeshGiD(path.c_str(), c.letter, 1000.0)) << c.name;
    QRNGroup* group = skin.getGroup(1);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->elementType, c.expectedLetter) << c.name;
    EXPECT_EQ(countElements(group->getSurfaceMesh(), 3), c.triangles) << c.name;
  }
  // The scale multiplies the coordinates: the largest x in the text is 1, so 1000 is expected.
  // Starting the maximum at 0 is enough because no x in the text is negative.
  QRNSkin skin;
  const std::string path = folder.write("scaled.msh", mesh).string();
  ASSERT_TRUE(skin.loadMeshGiD(path.c_str(), 'M', 1000.0));
  double largest = 0;
  for (QRNMeshVert* v = skin.getGlobalMesh()->getFirstVertex(); v; v = v->next)
    largest = std::max(largest, v->position.x);
  EXPECT_DOUBLE_EQ(largest, 1000.0);
  EXPECT_FALSE(skin.loadMeshGiD(folder.file("missing.msh").c_str(), 'M', 1.0));
}

// --- STL -------------------------------------------------------------------

TEST(StlImportTest, KindsAndMerging)
{
  // Runs seven files through the detection of the STL kind and through the loader, and then checks
  // the group's name and the import offset on the binary cube.
  TestSupport::TempFolder folder("skinforge-stl");
  const std::string binary = exportCube(folder, "stlb", "cube-b.stl");
  const std::string ascii = exportCube(folder, "stl", "cube-a.stl");
  // A CAD-style binary header that begins with "solid ".
  std::string solidHeader = readAll(binary);
  // Overwrites the first ten of the 80 header bytes, so the file keeps its size and its records.
  // Text STL also starts with "solid", so the first word alone cannot decide the kind; this file
  // must still be detected as binary.
  std::memcpy(&solidHeader[0], "solid part", 10);
  const std::string patched = folder.write("solid-header.stl", solidHeader).string();
  // The first facet is indented with tabs and is good. The second has four vertices and is dropped
  // whole: the expected 3 vertices show that not even its new corners, such as (0, 1, 1), reach
  // the skin.
  const std::string tabs =
      folder.write("tabs.stl", "solid t\n\tfacet normal 0 0 1\n\t\touter loop\n\t\t\tvertex 0 0 0\n\t\t\tvertex 1 0 0\n"
                               "\t\t\tvertex 0 1 0\n\t\tendloop\n\tendfacet\n"
                               "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 1 1 0\nvertex 0 1 1\n"
                               "endloop\nendfacet\nendsolid t\n")
          .string();
  const std::string empty = folder.write("empty.stl", "").string();
  const std::string noFacet = folder.write("nofacet.stl", "solid x\nendsolid x\n").string();
  // The kinds expected below are 2 for binary, 1 for text, 3 for an empty file and 0 for a path
  // that does not exist. The kind says nothing about success: the file without a facet is kind 1
  // and yet does not load.
  struct Case
  {
    std::string path;
    int kind;
    bool loads;
    int triangles;
    int vertices;
  };
  // STL holds triangles without shared points, so the six squares become 12 triangles with 36
  // corners. The expected 8 vertices show that the reader merges corners at the same place.
  const Case cases[] = {
      {binary, 2, true, 12, 8}, {ascii, 1, true, 12, 8},   {patched, 2, true, 12, 8},
      {tabs, 1, true, 1, 3},    {empty, 3, false, 0, 0},   {noFacet, 1, false, 0, 0},
      {folder.file("missing.stl"), 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QRNSkinReader::detectStlKind(c.path.c_str()), c.kind) << c.path;
    QRNSkin skin;
    QRNSkinReader reader(&skin);
    EXPECT_EQ(reader.loadMeshStl(c.path.c_str(), 4), c.loads) << c.path;
    // A load that was refused leaves no group 4, so the pointer may be null here and the count is
    // then taken as 0.
    QRNGroup* group = skin.getGroup(4);
    EXPECT_EQ(group ? countElements(group->getSurfaceMesh(), 3) : 0, c.triangles) << c.path;
    EXPECT_EQ(skin.getGlobalMesh()->getNumVertices(), c.vertices) << c.path;
    // The name is read only for files that are to load, as the others have no group to ask.
    if (c.loads) {
      EXPECT_STREQ(group->getName(), "Imported STL Mesh");
    }
  }
  // An existing group keeps its name; the import offset moves every corner.
  QRNSkin skin;
  // The group is made and named before the load. The cube spans 0 to 1 in x, so with an offset of
  // 10 its corners must lie between 10 and 11.
  skin.insGroup(4)->name = "Hull";
  skin.setImportOffset(QRNReal3D(10, 0, 0));
  ASSERT_TRUE(QRNSkinReader(&skin).loadMeshStl(binary.c_str(), 4));
  EXPECT_STREQ(skin.getGroup(4)->getName(), "Hull");
  for (QRNMeshVert* v = skin.getGlobalMesh()->getFirstVertex(); v; v = v->next)
    EXPECT_GE(v->position.x, 10.0);
}

// A refused file must leave the skin without the import group and must send an error that names
// the reason, for binary and for text files.
TEST(StlImportTest, DamagedBinaryRefused)
{
  TestSupport::TempFolder folder("skinforge-stl");
  const std::string good = readAll(exportCube(folder, "stlb", "cube.stl"));
  // Bytes 80 to 83 hold the triangle count, lowest byte first: 00 ca 9a 3b is 0x3b9aca00, or
  // 1000000000. At 50 bytes a record that is far more than the file holds, so the count has to be
  // compared with the file's size before anything is allocated from it.
  std::string huge = good;
  huge[80] = '\x00', huge[81] = '\xca', huge[82] = '\x9a', huge[83] = '\x3b';  // 10^9 records
  // The second case loses its last 7 bytes while its count still says 12 triangles, so 84 + 12 *
  // 50 = 684 bytes are needed and 677 are there. The third breaks off in its fourth line, after
  // two of three coordinates.
  const struct
  {
    std::string bytes;
    const char* why;
  } cases[] = {{huge, "1000000000 triangles need"},
               {good.substr(0, good.size() - 7), "triangles need"},
               {"solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0\n", "a vertex of fewer than three coordinates at line 4"},
               {"solid x\nendsolid x\n", "no facet of three vertices"},
               {"", "the file ends before its first word"}};
  SkinMessages::Recorder messages;
  int i = 0;
  for (const auto& c : cases) {
    // Without this, a message left by an earlier case could satisfy the search below.
    SkinMessages::recorded().clear();
    // The counter is advanced here, so the number printed with a failure is one higher than the
    // one in the file's name: "bad0.stl" is reported as 1.
    const std::string path = folder.write("bad" + std::to_string(i++) + ".stl", c.bytes).string();
    QRNSkin skin;
    EXPECT_FALSE(QRNSkinReader(&skin).loadMeshStl(path.c_str(), 1)) << i;
    // As it was: not even the import group.
    EXPECT_EQ(skin.getGroup(1), nullptr) << i;
    EXPECT_NE(errorsSent().find(c.why), std::string::npos) << errorsSent();
  }
}

// Blender and other common writers keep a colour in each record's two
// attribute bytes: the records stay 50 bytes and read as assimp reads them.
TEST(StlImportTest, AttributeBytesOfCommonWritersReadAsAssimpReadsThem)
{
  TestSupport::TempFolder folder("skinforge-stl");
  std::string coloured = readAll(exportCube(folder, "stlb", "cube.stl"));
  // The records start at byte 84, after the 80-byte header and the 4-byte count. Each begins with
  // twelve 4-byte floats, the normal and three corners, so its attribute bytes are at offset 48
  // and the next pair is 50 further on.
  for (std::size_t at = 84 + 48; at + 2 <= coloured.size(); at += 50) {
    coloured[at] = '\x1f';
    coloured[at + 1] = '\x80';
  }
  const std::string path = folder.write("coloured.stl", coloured).string();
  // The importer owns the scene it returns, so it has to live as long as the scene is used.
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(path, 0);
  ASSERT_NE(scene, nullptr);
  unsigned faces = 0;
  for (unsigned m = 0; m < scene->mNumMeshes; ++m)
    faces += scene->mMeshes[m]->mNumFaces;
  QRNSkin skin;
  ASSERT_TRUE(QRNSkinReader(&skin).loadMeshStl(path.c_str(), 1));
  EXPECT_EQ(countElements(skin.getGroup(1)->getSurfaceMesh(), 3), static_cast<int>(faces));
  EXPECT_EQ(faces, 12u);
}

// The writer's layout is checked byte by byte first, and then its contents through assimp and
// through our own reader.
TEST(StlExportTest, ReadBackByAssimpAndOurReader)
{
  TestSupport::TempFolder folder("skinforge-stl");
  QRNSkin skin;
  quadAndTriangle(skin, 0.0);
  const std::string path = folder.file("out.stl");
  ASSERT_TRUE(QRNSkinReader(&skin).saveMeshStl(path.c_str()));
  const std::string bytes = readAll(path);
  // Three records although the skin holds two elements: the quadrilateral is written as two
  // triangles. That gives 84 + 150 = 234 bytes.
  ASSERT_EQ(bytes.size(), 84u + 3 * 50);
  // The header is blank, so the file does not begin with the "solid" of the text form. Byte 80 is
  // the lowest byte of the count.
  EXPECT_EQ(bytes.substr(0, 80), std::string(80, ' '));
  EXPECT_EQ(bytes[80], 3);

  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(path, 0);
  ASSERT_NE(scene, nullptr);
  unsigned faces = 0;
  // Starts far below the model so that the first point replaces it. The corner (2, 0, 3) of the
  // triangle alone supplies both the largest x and the largest z.
  aiVector3D most(-1e9f, -1e9f, -1e9f);
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
    faces += scene->mMeshes[m]->mNumFaces;
    for (unsigned k = 0; k < scene->mMeshes[m]->mNumVertices; ++k) {
      const aiVector3D& p = scene->mMeshes[m]->mVertices[k];
      most = aiVector3D(std::max(most.x, p.x), std::max(most.y, p.y), std::max(most.z, p.z));
    }
  }
  EXPECT_EQ(faces, 3u);
  EXPECT_FLOAT_EQ(most.x, 2.0f);
  EXPECT_FLOAT_EQ(most.z, 3.0f);

  QRNSkin back;
  ASSERT_TRUE(QRNSkinReader(&back).loadMeshStl(path.c_str(), 1));
  EXPECT_EQ(countElements(back.getGroup(1)->getSurfaceMesh(), 3), 3);
  // The nine corners of three separate triangles are merged back into the five vertices they came
  // from.
  EXPECT_EQ(back.getGlobalMesh()->getNumVertices(), 5);
}

// --- PLY -------------------------------------------------------------------

namespace {

// A binary big-endian file of one quadrilateral and one triangle.
std::string bigEndianPly()
{
  // The body has 5 * 12 bytes of points, then 17 bytes for the quadrilateral and 13 for the
  // triangle, 90 in all. Nothing follows the last index, so a file cut at any earlier byte is
  // incomplete, which the cut test relies on.
  std::string out = "ply\nformat binary_big_endian 1.0\nelement vertex 5\nproperty float x\nproperty float y\n"
                    "property float z\nelement face 2\nproperty list uchar int vertex_indices\nend_header\n";
  // Appends the highest byte first by shifting 24, 16, 8 and 0 bits, whatever the byte order of
  // the machine. The index 1 becomes 00 00 00 01.
  auto big = [&](std::uint32_t bits) {
    for (int b = 3; b >= 0; --b)
      out += static_cast<char>((bits >> (8 * b)) & 0xff);
  };
  const float points[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 1}};
  for (const auto& p : points)
    for (float c : p) {
      // Copies the float's bit pattern into an integer so that it can be shifted; 1.0f gives
      // 0x3f800000. Casting the value would give the integer 1 instead.
      std::uint32_t bits;
      std::memcpy(&bits, &c, 4);
      big(bits);
    }
  // The header declares the list's length as uchar, so it takes one byte, while the indices after
  // it take four bytes each.
  out += '\x04';
  for (std::uint32_t i : {0u, 1u, 2u, 3u})
    big(i);
  out += '\x03';
  for (std::uint32_t i : {1u, 4u, 2u})
    big(i);
  return out;
}

}  // namespace

namespace {

// The header's line ends as CR LF, the body as it was.
std::string crlf(const std::string& ply)
{
  // The 11 is the length of "end_header" and its line feed. The body must not be converted: it is
  // binary, and a byte of value 10 in it would be part of a number.
  const std::size_t end = ply.find("end_header\n") + 11;
  std::string out;
  for (std::size_t i = 0; i < end; ++i)
    out += ply[i] == '\n' ? std::string("\r\n") : std::string(1, ply[i]);
  return out + ply.substr(end);
}

}  // namespace

// The table holds the files that must load, with their counts, and those that must be refused with
// an error. For a refused file the expected counts are zero, so no vertex may stay behind in the
// skin.
TEST(PlyImportTest, EncodingsAndRefusals)
{
  TestSupport::TempFolder folder("skinforge-ply");
  const std::string header = "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\n"
                             "property float z\n";
  // The last two points coincide. "index.ply" still expects 4 vertices: the PLY reader keeps the
  // points as the file lists them, where the STL reader merges them.
  const std::string points = "0 0 0\n1 0 0\n1 1 0\n1 1 0\n";
  struct Case
  {
    std::string path;
    bool loads;
    int triangles;
    int quads;
    int vertices;
  };
  // PLY keeps faces of four corners, so the cube gives 6 quadrilaterals here and not 12 triangles.
  // Refused are a face of five corners, an index past the last point, a face count the body cannot
  // fill and a list that announces four indices but has three.
  const Case cases[] = {
      {exportCube(folder, "plyb", "cube-le.ply"), true, 0, 6, 8},
      {exportCube(folder, "ply", "cube-a.ply"), true, 0, 6, 8},
      {folder.write("big.ply", bigEndianPly()).string(), true, 1, 1, 5},
      {folder.write("index.ply", header + "element face 1\nproperty list uchar int vertex_index\nend_header\n" +
                                     points + "3 0 1 2\n")
           .string(),
       true, 1, 0, 4},
      {folder.write("pentagon.ply", header + "element face 1\nproperty list uchar int vertex_indices\nend_header\n" +
                                        points + "5 0 1 2 3 0\n")
           .string(),
       false, 0, 0, 0},
      {folder.write("outside.ply", header + "element face 1\nproperty list uchar int vertex_indices\nend_header\n" +
                                       points + "3 0 1 9\n")
           .string(),
       false, 0, 0, 0},
      {folder.write("toomany.ply", header + "element face 1000000000\nproperty list uchar int vertex_indices\n"
                                            "end_header\n" + points + "3 0 1 2\n")
           .string(),
       false, 0, 0, 0},
      // A header line run into the next one: assimp once never returned.
      {folder.write("runon.ply", header + "element face 1end_header\nproperty list uchar int vertex_indices\n"
                                          "end_header\n" + points + "3 0 1 2\n")
           .string(),
       false, 0, 0, 0},
      // An element name of digits and bytes past ASCII: assimp read a count
      // of 4e19 vertices from it.
      {folder.write("namebytes.ply", header + "element 44444444444444444444ver\xff\xfftex 0\n"
                                              "property short x\nelement face 1\nproperty list uchar int vertex_indices\n"
                                              "end_header\n" + points + "3 0 1 2\n")
           .string(),
       false, 0, 0, 0},
      // A body that is not what its header lays out: assimp lost what it
      // had made of a vertex line of words.
      {folder.write("words.ply", header + "element face 1\nproperty list uchar int vertex_indices\nend_header\n" +
                                     "0 0 0\n1 0 0\nolid t\n1 1 0\n3 0 1 2\n")
           .string(),
       false, 0, 0, 0},
      {folder.write("longlist.ply", header + "element face 1\nproperty list uchar int vertex_indices\nend_header\n" +
                                        points + "4 0 1 2\n")
           .string(),
       false, 0, 0, 0},
      // Header lines ended by CR LF, as several writers end them.
      {folder.write("crlf.ply", crlf(bigEndianPly())).string(), true, 1, 1, 5},
  };
  SkinMessages::Recorder messages;
  for (const Case& c : cases) {
    // The recorded list is emptied so that the check for "PLY: " sees the messages of this file
    // alone.
    SkinMessages::recorded().clear();
    QRNSkin skin;
    EXPECT_EQ(QRNSkinReader(&skin).loadMeshPly(c.path.c_str(), 3), c.loads) << c.path;
    // A refusal says what and where.
    if (!c.loads)
      EXPECT_NE(errorsSent().find("PLY: "), std::string::npos) << c.path;
    // The group may be null after a refusal, and the counts are then taken as 0.
    QRNGroup* group = skin.getGroup(3);
    EXPECT_EQ(group ? countElements(group->getSurfaceMesh(), 3) : 0, c.triangles) << c.path;
    EXPECT_EQ(group ? countElements(group->getSurfaceMesh(), 4) : 0, c.quads) << c.path;
    EXPECT_EQ(skin.getGlobalMesh()->getNumVertices(), c.vertices) << c.path;
  }
}

TEST(PlyExportTest, ReadBackByAssimp)
{
  TestSupport::TempFolder folder("skinforge-ply");
  QRNSkin skin;
  // A first corner at 4e-7 shows whether small numbers survive: printed with six fixed decimals it
  // would come out as 0.
  quadAndTriangle(skin, 0.0000004);
  const std::string path = folder.file("out.ply");
  ASSERT_TRUE(QRNSkinReader(&skin).saveMeshPly(path.c_str()));
  const std::string text = readAll(path);
  EXPECT_NE(text.find("element vertex 5\n"), std::string::npos);
  EXPECT_NE(text.find("4e-07"), std::string::npos);
  // Vertices are written in the order in which the elements first use them. The triangle leads
  // with v[1], v[4], v[2] as 0, 1, 2; the quadrilateral then adds v[0] as 3 and v[3] as 4, so its
  // corners v[0] to v[3] read 3 0 2 4.
  EXPECT_NE(text.find("end_header\n1 0 0\n2 0 3\n1 1 0\n4e-07 0 0\n0 1 0\n3 0 1 2 \n4 3 0 2 4 \n"), std::string::npos);

  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(path, 0);
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->mNumMeshes, 1u);
  EXPECT_EQ(scene->mMeshes[0]->mNumVertices, 5u);
  ASSERT_EQ(scene->mMeshes[0]->mNumFaces, 2u);
  EXPECT_EQ(scene->mMeshes[0]->mFaces[0].mNumIndices, 3u);
  EXPECT_EQ(scene->mMeshes[0]->mFaces[1].mNumIndices, 4u);
  // By that order vertex 1 is the corner (2, 0, 3) and vertex 3 the one at 4e-7.
  EXPECT_FLOAT_EQ(scene->mMeshes[0]->mVertices[1].z, 3.0f);
  EXPECT_FLOAT_EQ(scene->mMeshes[0]->mVertices[3].x, 4e-7f);

  QRNSkin back;
  ASSERT_TRUE(QRNSkinReader(&back).loadMeshPly(path.c_str(), 1));
  EXPECT_EQ(countElements(back.getGroup(1)->getSurfaceMesh(), 4), 1);
  EXPECT_EQ(back.getGlobalMesh()->getNumVertices(), 5);
}

// --- 3DS -------------------------------------------------------------------

TEST(ThreeDSImportTest, AssimpExportMatchesAssimpImport)
{
  // Compares the number of triangles our reader makes with what assimp reads from the same file,
  // and fixes it at 12: a 3DS face is a triangle, so the six squares are split.
  TestSupport::TempFolder folder("skinforge-3ds");
  const std::string path = exportCube(folder, "3ds", "cube.3ds");
  Assimp::Importer importer;
  // The flag makes assimp apply the node transforms to the vertices, leaving a scene whose meshes
  // can be compared without walking its nodes.
  const aiScene* scene = importer.ReadFile(path, aiProcess_PreTransformVertices);
  ASSERT_NE(scene, nullptr);
  unsigned faces = 0;
  for (unsigned m = 0; m < scene->mNumMeshes; ++m)
    faces += scene->mMeshes[m]->mNumFaces;
  QRNSkin skin;
  ASSERT_TRUE(QRNSkinReader(&skin).load3DSFile(path.c_str(), 6));
  QRNGroup* group = skin.getGroup(6);
  ASSERT_NE(group, nullptr);
  EXPECT_STREQ(group->getName(), "Imported Polygon Mesh");
  EXPECT_EQ(countElements(group->getSurfaceMesh(), 3), static_cast<int>(faces));
  EXPECT_EQ(faces, 12u);
}

namespace {

// An object node at frame 0: position `at`, no rotation, unit scale.
Lib3dsNode* objectNode(const char* name, int id, int parent, const float at[3], const float pivot[3])
{
  // Builds a node that carries one key on each of its position, scale and rotation tracks. The
  // tracks take over the keys, and the node itself belongs to the caller until it is inserted into
  // a file. The name is copied without a length check, so it must fit the node's array.
  Lib3dsNode* node = lib3ds_node_new_object();
  std::strcpy(node->name, name);
  node->node_id = static_cast<Lib3dsWord>(id);
  node->parent_id = static_cast<Lib3dsWord>(parent);
  Lib3dsObjectData& object = node->data.object;
  std::memcpy(object.pivot, pivot, sizeof object.pivot);
  Lib3dsLin3Key* pos = lib3ds_lin3_key_new();
  std::memcpy(pos->value, at, sizeof pos->value);
  lib3ds_lin3_track_insert(&object.pos_track, pos);
  Lib3dsLin3Key* scl = lib3ds_lin3_key_new();
  // A new key is zero-filled, and a scale of zero would shrink the mesh to a point.
  scl->value[0] = scl->value[1] = scl->value[2] = 1.0f;
  lib3ds_lin3_track_insert(&object.scl_track, scl);
  Lib3dsQuatKey* rot = lib3ds_quat_key_new();
  // The angle stays zero, so the axis turns nothing; it just should not be a zero vector.
  rot->axis[2] = 1.0f;
  lib3ds_quat_track_insert(&object.rot_track, rot);
  return node;
}

// One triangle mesh stored (as 3DS does) in world place under its mesh
// matrix, placed twice under a "$$$DUMMY" parent: once with a pivot, once
// as an instance with a pivot of its own.
std::string pivotInstanceDummyFile(const TestSupport::TempFolder& folder, const float copyPivot[3], const char* name)
{
  // Both "TRI" nodes refer to the single mesh by its name. The caller chooses the second node's
  // pivot, because one test needs two different pivots and the other needs them equal.
  Lib3dsFile* file = lib3ds_file_new();
  Lib3dsMesh* mesh = lib3ds_mesh_new("TRI");
  lib3ds_mesh_new_point_list(mesh, 3);
  const float points[3][3] = {{0, 0, 2}, {1, 0, 2}, {0, 1, 2}};
  for (int i = 0; i < 3; ++i)
    std::memcpy(mesh->pointL[i].pos, points[i], sizeof points[i]);
  lib3ds_mesh_new_face_list(mesh, 1);
  mesh->faceL[0].points[0] = 0, mesh->faceL[0].points[1] = 1, mesh->faceL[0].points[2] = 2;
  // The matrix is a shift by 2 in z, and the stored points already have z = 2. Taking the matrix
  // off again gives local points at z = 0, so a reader that skips that step ends up 2 too high.
  lib3ds_matrix_identity(mesh->matrix);
  mesh->matrix[3][2] = 2.0f;
  lib3ds_file_insert_mesh(file, mesh);
  const float zero[3] = {0, 0, 0}, dummyAt[3] = {5, 0, 0}, pivot[3] = {1, 0, 0}, copyAt[3] = {0, 10, 0};
  // The dummy has number 0 and no parent, and the two nodes after it name 0 as their parent, so
  // its shift of 5 in x applies to both.
  lib3ds_file_insert_node(file, objectNode("$$$DUMMY", 0, LIB3DS_NO_PARENT, dummyAt, zero));
  lib3ds_file_insert_node(file, objectNode("TRI", 1, 0, zero, pivot));
  Lib3dsNode* copy = objectNode("TRI", 2, 0, copyAt, copyPivot);
  std::strcpy(copy->data.object.instance, "copy");
  lib3ds_file_insert_node(file, copy);
  const std::string path = folder.file(name);
  EXPECT_TRUE(lib3ds_file_save(file, path.c_str()));
  // Inserted meshes and nodes belong to the file and are released with it.
  lib3ds_file_free(file);
  return path;
}

using Corner = std::tuple<long, long, long>;

// Turns coordinates into whole thousandths, so that float results with small rounding errors
// compare equal and can be ordered in a set: 4.0002 and 4.0 both become 4000.
Corner rounded(double x, double y, double z)
{
  return Corner(std::lround(x * 1000), std::lround(y * 1000), std::lround(z * 1000));
}

}  // namespace

TEST(ThreeDSImportTest, PivotInstanceAndDummyParent)
{
  TestSupport::TempFolder folder("skinforge-3ds");
  const float zero[3] = {0, 0, 0};
  const std::string path = pivotInstanceDummyFile(folder, zero, "own-pivots.3ds");
  QRNSkin skin;
  ASSERT_TRUE(QRNSkinReader(&skin).load3DSFile(path.c_str(), 2));
  QRNMesh2D* mesh = skin.getGroup(2)->getSurfaceMesh();
  EXPECT_EQ(countElements(mesh, 3), 2);
  // A multiset ignores the order of elements and corners but keeps repeats, so a corner that
  // appears twice or is absent makes the comparison fail.
  std::multiset<Corner> ours;
  for (QRNMeshElem* e = mesh->firstElement; e; e = e->next)
    for (int k = 0; k < 3; ++k)
      ours.insert(rounded(e->verts[k]->position.x, e->verts[k]->position.y, e->verts[k]->position.z));
  // N (M^-1 p - pivot): the dummy's shift, the pivot taken off, the instance's place.
  const std::multiset<Corner> expected = {rounded(4, 0, 0),  rounded(5, 0, 0),  rounded(4, 1, 0),
                                          rounded(5, 10, 0), rounded(6, 10, 0), rounded(5, 11, 0)};
  // Traced for the first corner: the stored (0, 0, 2) is (0, 0, 0) once the mesh matrix is off.
  // The first node takes off the pivot (1, 0, 0) and adds the dummy's (5, 0, 0), giving (4, 0, 0).
  // The copy has no pivot and adds (5, 10, 0), giving (5, 10, 0).
  EXPECT_EQ(ours, expected);
}

// assimp's 3DS import places an instance with its mesh's first pivot, so
// it is asked only about a file whose two nodes share one.
TEST(ThreeDSImportTest, PlacementAgreesWithAssimp)
{
  TestSupport::TempFolder folder("skinforge-3ds");
  const float pivot[3] = {1, 0, 0};
  const std::string path = pivotInstanceDummyFile(folder, pivot, "shared-pivot.3ds");
  QRNSkin skin;
  ASSERT_TRUE(QRNSkinReader(&skin).load3DSFile(path.c_str(), 2));
  std::multiset<Corner> ours;
  for (QRNMeshElem* e = skin.getGroup(2)->getSurfaceMesh()->firstElement; e; e = e->next)
    for (int k = 0; k < 3; ++k)
      ours.insert(rounded(e->verts[k]->position.x, e->verts[k]->position.y, e->verts[k]->position.z));
  // Two triangles of three corners. It also rules out that the comparison below passes because
  // both sets are empty.
  EXPECT_EQ(ours.size(), 6u);
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(path, aiProcess_PreTransformVertices);
  ASSERT_NE(scene, nullptr) << importer.GetErrorString();
  std::multiset<Corner> theirs;
  for (unsigned m = 0; m < scene->mNumMeshes; ++m)
    for (unsigned f = 0; f < scene->mMeshes[m]->mNumFaces; ++f)
      for (unsigned k = 0; k < scene->mMeshes[m]->mFaces[f].mNumIndices; ++k) {
        // The line below undoes the turn by passing (x, -z, y): a corner at (5, 10, 0) in the file
        // arrives from assimp as (5, 0, -10) and is turned back.
        const aiVector3D& p = scene->mMeshes[m]->mVertices[scene->mMeshes[m]->mFaces[f].mIndices[k]];
        // assimp turns 3DS's z-up frame into its y-up one: (x, y, z) -> (x, z, -y).
        theirs.insert(rounded(p.x, -p.z, p.y));
      }
  EXPECT_EQ(theirs, ours);
}

namespace {

// A chunk: identifier, length with the header, then its body.
std::string chunk3ds(unsigned id, const std::string& body)
{
  // The length counts the 6 header bytes as well: a body of 4 bytes gives 10. Identifier and
  // length are written lowest byte first. Bodies may themselves be made of chunks, which is how
  // the files below are nested.
  const std::uint32_t length = static_cast<std::uint32_t>(body.size() + 6);
  std::string c;
  c += static_cast<char>(id & 0xff);
  c += static_cast<char>(id >> 8);
  for (int k = 0; k < 4; ++k)
    c += static_cast<char>((length >> (8 * k)) & 0xff);
  return c + body;
}

// Writes 16-bit words, lowest byte first; higher bits of a value are dropped. A 32-bit number is
// given as two words, the low one first.
std::string words3ds(std::initializer_list<unsigned> values)
{
  std::string out;
  for (unsigned v : values) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
  }
  return out;
}

// One object "T" of three points and the given faces (a, b, c, flags).
std::string triangleMesh3ds(std::initializer_list<unsigned> faces, const std::string& faceChunks = "")
{
  // The floats are copied in the machine's own byte order, which agrees with the file format on a
  // little-endian machine.
  std::string points = words3ds({3});
  const float xyz[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  points.append(reinterpret_cast<const char*>(xyz), sizeof xyz);
  const std::string faceList = words3ds({static_cast<unsigned>(faces.size() / 4)}) + words3ds(faces) + faceChunks;
  // The length 2 keeps the terminating zero of "T", which ends the name in the file. Inside the
  // object the points and the face list are siblings, and extra face chunks go into the face list,
  // after its faces.
  return chunk3ds(0x4000, std::string("T", 2) + chunk3ds(0x4100, chunk3ds(0x4110, points) + chunk3ds(0x4120, faceList)));
}

std::string main3ds(const std::string& editor)
{
  return chunk3ds(0x4D4D, chunk3ds(0x0002, words3ds({3, 0})) + chunk3ds(0x3D3D, editor));
}

}  // namespace

// What lib3ds would trust is checked first: a damaged file fails with the
// player's line on the console and the host told what failed and where,
// and the skin is left as it was. A face naming a point past the list once
// crashed lib3ds, a chunk of length 0 once never ended.
TEST(ThreeDSImportTest, DamagedFilesFailWithWhatAndWhere)
{
  TestSupport::TempFolder folder("skinforge-3ds");
  // A node header: a zero-terminated name, two words that are zero here, and the parent's number,
  // where 0xffff means none.
  const std::string top = chunk3ds(0xB010, std::string("N", 2) + words3ds({0, 0, 0xffff}));
  // The last two words are a 32-bit key count of 0xffffffff, and the chunk ends right after it
  // without a single key.
  const std::string cutKeys = chunk3ds(0xB002, top + chunk3ds(0xB020, words3ds({0, 0, 0, 0, 0, 0xffff, 0xffff})));
  // The builder's undamaged file. The end of the test loads it, which shows that the refusals come
  // from the damage and not from the way the helpers lay out chunks.
  const std::string good = main3ds(triangleMesh3ds({0, 1, 2, 0}));
  // Strings with zero bytes inside are given an explicit length, since a plain literal would stop
  // at the first zero. The reasons are distinct phrases, so a case passes only if its own check
  // refused the file; two of the cases share one phrase because both end in a node waiting for
  // itself.
  const struct
  {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"not 3DS", "solid cube\nendsolid\n", "no 3DS main chunk"},
      {"cut short", good.substr(0, good.size() - 5), "main chunk length outside the file"},
      {"zero-length chunk", main3ds(std::string("\x10\x00\x00\x00\x00\x00", 6) + triangleMesh3ds({0, 1, 2, 0})),
       "chunk shorter than its header"},
      {"corner past the points", main3ds(triangleMesh3ds({0, 1, 65535, 0})), "face names a point past the mesh's list"},
      {"material group past the faces",
       main3ds(triangleMesh3ds({0, 1, 2, 0}, chunk3ds(0x4130, std::string("M", 2) + words3ds({1, 7})))),
       "material group names a face past the mesh's list"},
      {"face count past its chunk", main3ds(chunk3ds(0x4000, std::string("T", 2) + chunk3ds(0x4100, chunk3ds(0x4120, words3ds({9000}))))),
       "face count beyond its chunk"},
      {"key count past its chunk", chunk3ds(0x4D4D, chunk3ds(0xB000, cutKeys)), "key count beyond its chunk"},
      // A node of no number chunk is number 0 under number 0: lib3ds once
      // recursed round that for ever.
      {"node under itself", chunk3ds(0x4D4D, chunk3ds(0xB000, chunk3ds(0xB002, ""))),
       "key frame node waits for its own number"},
      // Without a number chunk a node is numbered by its place: the second
      // node under number 1 hangs under itself.
      {"node under its own place",
       chunk3ds(0x4D4D, chunk3ds(0xB000, chunk3ds(0xB002, top) +
                                             chunk3ds(0xB002, chunk3ds(0xB010, std::string("B", 2) + words3ds({0, 0, 1}))))),
       "key frame node waits for its own number"},
      {"node adopting the node it hangs under",
       chunk3ds(0x4D4D, chunk3ds(0xB000, chunk3ds(0xB002, chunk3ds(0xB030, words3ds({1})) +
                                                           chunk3ds(0xB010, std::string("A", 2) + words3ds({0, 0, 2}))) +
                                             chunk3ds(0xB002, chunk3ds(0xB030, words3ds({2})) +
                                                           chunk3ds(0xB010, std::string("B", 2) + words3ds({0, 0, 1}))))),
       "key frame node adopts a node above it"},
      // lib3ds reads a chunk of id 0 as its parent's end, so it never read
      // the header after it and hung the node under itself.
      {"chunk of id 0 before a node's header",
       chunk3ds(0x4D4D, chunk3ds(0xB000, chunk3ds(0xB002, chunk3ds(0x0000, words3ds({0})) + top))),
       "chunk of id 0"},
      // lib3ds fails on a name past its buffer and leaves its chunk level
      // grown for every later file: enough of them once crashed the host.
      {"key frame header name past 12 characters",
       chunk3ds(0x4D4D, chunk3ds(0xB000, chunk3ds(0xB00A, words3ds({5}) + std::string("averylongfilename.3ds", 22) +
                                                              words3ds({100, 0})))),
       "key frame header runs past its chunk"},
      {"child longer than its parent", main3ds(chunk3ds(0x4000, std::string("T", 2) + std::string("\x00\x41\xff\x00\x00\x00", 6))),
       "chunk longer than its parent"},
  };
  SkinMessages::Recorder messages;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SkinMessages::recorded().clear();
    const std::string path = folder.write("bad.3ds", c.bytes).string();
    QRNSkin skin;
    // The capture has to be ended by GetCapturedStdout before the next round starts another one.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(QRNSkinReader(&skin).load3DSFile(path.c_str(), 1));
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console, "3dsplayer: Error: Loading 3DS file failed.\n\n");
    EXPECT_EQ(skin.getGroup(1), nullptr);
    EXPECT_EQ(skin.getGlobalMesh()->getNumVertices(), 0);
    EXPECT_NE(errorsSent().find(c.why), std::string::npos) << errorsSent();
  }
  QRNSkin skin;
  ASSERT_TRUE(QRNSkinReader(&skin).load3DSFile(folder.write("good.3ds", good).string().c_str(), 1));
  EXPECT_EQ(countElements(skin.getGroup(1)->getSurfaceMesh(), 3), 1);
}

TEST(ThreeDSImportTest, MissingFileLogsAndLeavesSkin)
{
  // The callback is a lambda without captures, so it can reach a static variable but not an
  // ordinary local. Being static, the list outlives the test, and clear() empties it when the test
  // runs again in the same process.
  static std::vector<std::string> lines;
  lines.clear();
  QRNSkin::setLogCB([](const char* line) { lines.emplace_back(line); });
  SkinMessages::Recorder messages;
  QRNSkin skin;
  EXPECT_FALSE(QRNSkinReader(&skin).load3DSFile("/nonexistent/x.3ds", 1));
  // Takes the callback out again, so that later tests do not write into this list.
  QRNSkin::setLogCB(nullptr);
  EXPECT_EQ(skin.getGroup(1), nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("3dsplayer: Error: Loading 3DS file failed.", 0), 0u);
  EXPECT_NE(errorsSent().find("/nonexistent/x.3ds"), std::string::npos);
}

// Every reader over every cut of a small good file: no crash, and a cut
// binary STL or PLY adds no element.
TEST(ExchangeReadersTest, FilesCutAtEveryByte)
{
  // One scratch path is rewritten for each length, with a fresh skin every time, so nothing
  // carries over from one cut to the next.
  TestSupport::TempFolder folder("skinforge-cut");
  const std::string stl = readAll(exportCube(folder, "stlb", "cube.stl"));
  const std::string nastran = smallCard({"GRID", "1", "", "0.", "0.", "0."}) + smallCard({"GRID", "2", "", "1.", "0.", "0."}) +
                              smallCard({"GRID", "3", "", "0.", "1.", "0."}) + smallCard({"CTRIA3", "1", "1", "1", "2", "3"});
  const std::string gid = "Coordinates\n1 0 0 0\n2 1 0 0\n3 0 1 0\nend coordinates\nElements\n1 1 2 3\nend elements\n";
  const std::string ply = bigEndianPly();
  const std::string cut = folder.file("cut");
  // Steps of 7 bytes keep the number of loads low: 98 lengths for the 684 bytes. The whole file is
  // not among them, so a refusal is expected each time.
  for (std::size_t n = 0; n < stl.size(); n += 7) {
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the reader opens it. Opening it again discards the previous cut.
    std::ofstream(cut, std::ios::binary) << stl.substr(0, n);
    QRNSkin skin;
    EXPECT_FALSE(QRNSkinReader(&skin).loadMeshStl(cut.c_str(), 1)) << n;
    EXPECT_TRUE(skin.getMeshElements(0).empty()) << n;
  }
  for (std::size_t n = 0; n < ply.size(); ++n) {
    std::ofstream(cut + ".ply", std::ios::binary) << ply.substr(0, n);
    QRNSkin skin;
    EXPECT_FALSE(QRNSkinReader(&skin).loadMeshPly((cut + ".ply").c_str(), 1)) << n;
    EXPECT_TRUE(skin.getMeshElements(0).empty()) << n;
  }
  // The text readers are lenient: they return true for every length from the empty file up to the
  // complete one, because a card or line cut in the middle is simply not a complete element.
  for (std::size_t n = 0; n <= nastran.size(); ++n) {
    std::ofstream(cut, std::ios::binary) << nastran.substr(0, n);
    QRNSkin skin;
    EXPECT_TRUE(skin.loadMeshNASTRAN(cut.c_str(), 'M', 1.0)) << n;
  }
  for (std::size_t n = 0; n <= gid.size(); ++n) {
    std::ofstream(cut, std::ios::binary) << gid.substr(0, n);
    QRNSkin skin;
    EXPECT_TRUE(skin.loadMeshGiD(cut.c_str(), 'M', 1.0)) << n;
  }
}

// A writer whose file cannot take the target name (a folder that holds
// something is in the way) returns false and leaves no scratch file behind;
// the folder is untouched.
TEST(ExchangeWritersTest, FailedMoveLeavesNoFile)
{
  // Runs the three writers through pointers to member functions, so they are held to the same rule
  // by the same checks.
  TestSupport::TempFolder folder("skinforge-writers");
  QRNSkin skin;
  QRNMesh* global = skin.getGlobalMesh();
  QRNMeshVert* a = global->insVert(QRNReal3D(0, 0, 0), false, false);
  QRNMeshVert* b = global->insVert(QRNReal3D(1, 0, 0), false, false);
  QRNMeshVert* c = global->insVert(QRNReal3D(0, 1, 0), false, false);
  skin.insGroup(1)->getSurfaceMesh()->insTri(a, b, c, false, false);
  QRNSkinReader reader(&skin);
  struct Case
  {
    const char* name;
    bool (QRNSkinReader::*save)(const char*);
  };
  const Case cases[] = {{"mesh.nas", &QRNSkinReader::saveMeshNASTRAN},
                        {"mesh.stl", &QRNSkinReader::saveMeshStl},
                        {"mesh.ply", &QRNSkinReader::saveMeshPly}};
  for (const Case& k : cases) {
    const std::string target = folder.file(k.name);
    // Writing a file below the target's name turns that name into a folder with something in it,
    // and a file cannot be renamed over such a folder.
    folder.write(std::string(k.name) + "/keep", "x");
    EXPECT_FALSE((reader.*k.save)(target.c_str())) << k.name;
    EXPECT_FALSE(std::filesystem::exists(target + ".part")) << k.name;
    EXPECT_EQ(readAll(target + "/keep"), "x") << k.name;
    // The same reader then saves under a free name, which shows that the failed attempt left it
    // usable and that the mesh itself can be written.
    EXPECT_TRUE((reader.*k.save)(folder.file(std::string("ok-") + k.name).c_str())) << k.name;
  }
}
