// The IDTF export: the whole layout of a one-triangle file, then a table
// of meshes (two triangles, one quadrilateral, colours, patch faces, two
// groups), reproducible position indices and the display mesh's colours.

#include "ExportTestSupport.h"

#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace ExportTest;

namespace {

// Calls to this are often nested as arguments of insTri or insQuad, and C++ does not fix the order
// in which arguments are evaluated. The vertices may therefore be made in any order, and the
// expected indices hold because they follow first use in a face, not creation.
QRNMeshVert* at(QRNMesh2D* mesh, double x, double y, double z = 0)
{
  return mesh->insVert(QRNReal3D(x, y, z), false);
}

// The lines of the block that follows the line `title` up to its closing
// brace (indented like the title).
std::vector<std::string> block(const std::vector<std::string>& text, const std::string& title, int which = 0)
{
  // Stays empty when the title does not occur often enough, so a missing block shows up as a
  // failed comparison.
  std::vector<std::string> out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    // The title must match the whole line, tabs included. The second test runs for matching lines
    // alone, so which counts titles: with 1 the first match is skipped and the second is taken.
    if (text[k] != title || which-- > 0)
      continue;
    // The closing brace has as many tabs as the title, so braces of nested blocks, which are
    // indented deeper, do not end the block.
    const std::string close = title.substr(0, title.find_first_not_of('\t')) + "}";
    // Moves the outer index on from the title line. The size check ends the loop if the closing
    // brace is missing; the lines inside must hold something besides tabs, since the text is cut
    // from the first such character.
    for (++k; k < text.size() && text[k] != close; ++k)
      out.push_back(text[k].substr(text[k].find_first_not_of('\t')));
    break;
  }
  return out;
}

// Searches the whole text from the top, not one block, so which picks among equal keys in file
// order. The value is the rest of the line, quotes included.
std::string valueOf(const std::vector<std::string>& text, const std::string& key, int which = 0)
{
  for (const std::string& line : text) {
    const auto start = line.find_first_not_of('\t');
    // The key is compared together with the blank after it, so a longer key that starts the same
    // way does not match. The count goes down last, and so for matching lines alone.
    if (start != std::string::npos && line.compare(start, key.size() + 1, key + " ") == 0 && which-- == 0)
      return line.substr(start + key.size() + 1);
  }
  // A text that no value equals, so a missing key fails the comparison and is readable in the
  // message.
  return "<none>";
}

// A display mesh that colours the listed elements.
struct Display : QRN::CompGeom::IndexedMesh::RenderMesh
{
  // The colour is packed into one int, with red in the lowest byte, then green, then blue.
  std::map<QRNMeshElem*, int> colours;
  bool elementColor(QRNMeshElem* element, int& colour) override
  {
    // An element that is not listed answers false and leaves the colour argument as it was.
    const auto found = colours.find(element);
    if (found == colours.end())
      return false;
    colour = found->second;
    return true;
  }
};

TEST(IdtfExport, OneTriangleFileLayout)
{
  QRNSkin skin;
  // The group's number becomes part of the resource name, Mesh3, which the node and the resource
  // must spell alike to belong together.
  QRNGroup* group = skin.insGroup(3);
  group->setName("hull");
  QRNMesh2D* mesh = group->getSurfaceMesh();
  mesh->insTri(at(mesh, 0, 0), at(mesh, 1, 0), at(mesh, 0, 1));
  TestSupport::TempFolder folder("skin-idtf");
  const std::string path = folder.file("one.idtf");
  ASSERT_TRUE(QRNSkinReader(&skin).saveMeshIDTF(path.c_str()));
  // Normals and colours are counted per face corner, positions per vertex; with one triangle all
  // three are 3. A group without a colour is written as 0.6 grey with a fourth component of 0. The
  // minus sign of -0.000000 is part of the expected text.
  const std::string expected =
      "FILE_FORMAT \"IDTF\"\nFORMAT_VERSION 100\n\n"
      "NODE \"MODEL\" {\n\tNODE_NAME \"hull\"\n\tPARENT_LIST {\n\t\tPARENT_COUNT 1\n\t\tPARENT 0 {\n"
      "\t\t\tPARENT_NAME \"<NULL>\"\n\t\t\tPARENT_TM {\n"
      "\t\t\t\t1.000000 0.000000 0.000000 0.000000\n\t\t\t\t0.000000 1.000000 0.000000 0.000000\n"
      "\t\t\t\t0.000000 0.000000 1.000000 0.000000\n\t\t\t\t0.000000 0.000000 0.000000 1.000000\n"
      "\t\t\t}\n\t\t}\n\t}\n\tRESOURCE_NAME \"Mesh3\"\n\tMODEL_VISIBILITY \"BOTH\"\n}\n\n"
      "RESOURCE_LIST \"MODEL\" {\n\tRESOURCE_COUNT 1\n"
      "\tRESOURCE 0 {\n\t\tRESOURCE_NAME \"Mesh3\"\n\t\tMODEL_TYPE \"MESH\"\n\t\tMESH {\n"
      "\t\t\tFACE_COUNT 1\n\t\t\tMODEL_POSITION_COUNT 3\n\t\t\tMODEL_NORMAL_COUNT 3\n"
      "\t\t\tMODEL_DIFFUSE_COLOR_COUNT 3\n\t\t\tMODEL_SPECULAR_COLOR_COUNT 0\n\t\t\tMODEL_TEXTURE_COORD_COUNT 0\n"
      "\t\t\tMODEL_BONE_COUNT 0\n\t\t\tMODEL_SHADING_COUNT 1\n\t\t\tMODEL_SHADING_DESCRIPTION_LIST {\n"
      "\t\t\t\tSHADING_DESCRIPTION 0 {\n\t\t\t\t\tTEXTURE_LAYER_COUNT 0\n\t\t\t\t\tSHADER_ID 0\n\t\t\t\t}\n\t\t\t}\n"
      "\t\t\tMESH_FACE_POSITION_LIST {\n\t\t\t\t0 1 2\n\t\t\t}\n"
      "\t\t\tMESH_FACE_NORMAL_LIST {\n\t\t\t\t0 1 2\n\t\t\t}\n"
      "\t\t\tMESH_FACE_SHADING_LIST {\n\t\t\t\t0\n\t\t\t}\n"
      "\t\t\tMESH_FACE_DIFFUSE_COLOR_LIST {\n\t\t\t\t0 1 2\n\t\t\t}\n"
      "\t\t\tMODEL_POSITION_LIST {\n\t\t\t\t0.000000 0.000000 0.000000\n\t\t\t\t1.000000 0.000000 0.000000\n"
      "\t\t\t\t0.000000 1.000000 0.000000\n\t\t\t}\n"
      "\t\t\tMODEL_NORMAL_LIST {\n\t\t\t\t0.000000 -0.000000 1.000000\n\t\t\t\t0.000000 -0.000000 1.000000\n"
      "\t\t\t\t0.000000 -0.000000 1.000000\n\t\t\t}\n"
      "\t\t\tMODEL_DIFFUSE_COLOR_LIST {\n\t\t\t\t0.600000 0.600000 0.600000 0.000000\n"
      "\t\t\t\t0.600000 0.600000 0.600000 0.000000\n\t\t\t\t0.600000 0.600000 0.600000 0.000000\n\t\t\t}\n"
      "\t\t}\n\t}\n}\n\n";
  EXPECT_EQ(readAll(path), expected);
}

TEST(IdtfExport, MeshesAsTheFileGivesThem)
{
  struct Case
  {
    const char* label;
    // Fills a skin that is empty when this is called.
    std::function<void(QRNSkin&)> setUp;
    // The expected answer of the export; when false, the fields below are not looked at.
    bool written;
    std::map<std::string, std::string> values;  // key -> value of the first resource
    // Left empty, the positions are not compared; the normals always are.
    std::vector<std::string> positions;         // MESH_FACE_POSITION_LIST of the first resource
    std::vector<std::string> normals;           // MESH_FACE_NORMAL_LIST
    std::string colour;                         // first line of MODEL_DIFFUSE_COLOR_LIST
  };
  const Case cases[] = {
      {"no mesh at all", [](QRNSkin& s) { s.insGroup(1); }, false, {}, {}, {}, ""},
      {"two triangles sharing an edge",
       [](QRNSkin& s) {
         QRNMesh2D* m = s.insGroup(1)->getSurfaceMesh();
         // b and c are used by both triangles, so the file has 4 positions but 6 normals, three
         // for each of the two faces.
         QRNMeshVert *a = at(m, 0, 0), *b = at(m, 1, 0), *c = at(m, 0, 1), *d = at(m, 1, 1);
         m->insTri(a, b, c);
         m->insTri(b, d, c);
       },
       true,
       {{"FACE_COUNT", "2"}, {"MODEL_POSITION_COUNT", "4"}, {"MODEL_NORMAL_COUNT", "6"}},
       {},
       {"0 1 2", "3 4 5"},
       "0.600000 0.600000 0.600000 0.000000"},
      {"one quadrilateral split 0-1-2 and 2-3-0; a red group",
       [](QRNSkin& s) {
         QRNGroup* g = s.insGroup(2);
         // Commas separate the parts, and each is divided by 255, so this gives 1 0 0.
         g->attributeSet().setAttribute("COLOR", "255,0,0");
         QRNMesh2D* m = g->getSurfaceMesh();
         // A quadrilateral becomes two faces: still 4 positions, but 2 times 3 corners and so 6
         // colours.
         m->insQuad(at(m, 0, 0), at(m, 1, 0), at(m, 1, 1), at(m, 0, 1));
       },
       true,
       {{"FACE_COUNT", "2"}, {"MODEL_POSITION_COUNT", "4"}, {"MODEL_DIFFUSE_COLOR_COUNT", "6"}},
       {"0 1 2", "2 3 0"},
       {"0 1 2", "3 4 5"},
       "1.000000 0.000000 0.000000 0.000000"},
      {"a colour with blank separators does not read: grey",
       [](QRNSkin& s) {
         QRNGroup* g = s.insGroup(2);
         // The same colour as in the case before apart from the separators, which shows that an
         // unreadable colour falls back to the grey of a group without one.
         g->attributeSet().setAttribute("COLOR", "255 0 0");
         QRNMesh2D* m = g->getSurfaceMesh();
         m->insTri(at(m, 0, 0), at(m, 1, 0), at(m, 0, 1));
       },
       true,
       {{"FACE_COUNT", "1"}},
       {"0 1 2"},
       {"0 1 2"},
       "0.600000 0.600000 0.600000 0.000000"},
      {"groups with only their patches' faces",
       [](QRNSkin& s) {
         // Semicolons are accepted too; 128 / 255 is written as 0.501961. The group's own surface
         // mesh gets no face here.
         s.insGroup(4)->attributeSet().setAttribute("COLOR", "0;128;255");
         QRNPatch* p = s.insPatch(4);
         QRNMesh2D* m = p->mesh;
         m->insTri(at(m, 0, 0, 1), at(m, 1, 0, 1), at(m, 0, 1, 1));
         QRNPatch* other = s.insPatch(5);
         // A face of another patch, numbered 5. The FACE_COUNT of 1 expected for Mesh4 shows that
         // it is not counted with the faces of group 4.
         other->mesh->insTri(at(other->mesh, 0, 0), at(other->mesh, 1, 0), at(other->mesh, 0, 1));
         // Called once both patches have their faces, and before the export.
         s.insertNewEntitiesWithoutComputation();
       },
       true,
       {{"FACE_COUNT", "1"}, {"RESOURCE_NAME", "\"Mesh4\""}},
       {"0 1 2"},
       {"0 1 2"},
       "0.000000 0.501961 1.000000 0.000000"},
  };
  TestSupport::TempFolder folder("skin-idtf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Every case gets its own skin, while the file path is shared, so an export has to replace the
    // file of the case before.
    QRNSkin skin;
    c.setUp(skin);
    const std::string path = folder.file("mesh.idtf");
    EXPECT_EQ(QRNSkinReader(&skin).saveMeshIDTF(path.c_str()), c.written);
    const std::vector<std::string> text = lines(readAll(path));
    if (!c.written) {
      // A false answer does not mean that there is no file here: the two header lines and the
      // blank line after them are already written when the writer finds no mesh.
      EXPECT_EQ(text, (std::vector<std::string>{"FILE_FORMAT \"IDTF\"", "FORMAT_VERSION 100", ""}));
      continue;
    }
    for (const auto& [key, value] : c.values)
      EXPECT_EQ(valueOf(text, key), value) << key;
    if (!c.positions.empty())
      EXPECT_EQ(block(text, "\t\t\tMESH_FACE_POSITION_LIST {"), c.positions);
    EXPECT_EQ(block(text, "\t\t\tMESH_FACE_NORMAL_LIST {"), c.normals);
    EXPECT_EQ(block(text, "\t\t\tMODEL_DIFFUSE_COLOR_LIST {").front(), c.colour);
  }
}

// Two groups: two NODE blocks before the resource list, RESOURCE 0 and 1;
// the position indices are the vertices' numbers, by first use.
TEST(IdtfExport, TwoGroupsAndTheirIndices)
{
  QRNSkin skin;
  QRNGroup* first = skin.insGroup(1);
  first->setName("a");
  QRNGroup* second = skin.insGroup(2);
  second->setName("b");
  QRNMesh2D* m = first->getSurfaceMesh();
  // Made in an order unlike their first use.
  QRNMeshVert* d = at(m, 1, 1);
  QRNMeshVert* c = at(m, 0, 1);
  QRNMeshVert* b = at(m, 1, 0);
  QRNMeshVert* a = at(m, 0, 0);
  // The corners are taken as a, b, d, c, so these get the numbers 0, 1, 2, 3, although d was made
  // first and a last.
  QRNMeshElem* only = m->insQuad(a, b, d, c);
  QRNMesh2D* n = second->getSurfaceMesh();
  n->insTri(at(n, 5, 5), at(n, 6, 5), at(n, 5, 6));
  Display display;
  // Packs red 10, green 20 and blue 30. Divided by 255 they give the 0.039216, 0.078431 and
  // 0.117647 expected below.
  display.colours[only] = 10 + 256 * 20 + 65536 * 30;
  m->setRenderMesh(&display);

  TestSupport::TempFolder folder("skin-idtf");
  const std::string path = folder.file("two.idtf");
  ASSERT_TRUE(QRNSkinReader(&skin).saveMeshIDTF(path.c_str()));
  const std::string once = readAll(path);
  // The first export leaves its numbers on the vertices. Exporting again must give the same text,
  // so those leftovers must not influence the second run.
  ASSERT_TRUE(QRNSkinReader(&skin).saveMeshIDTF(path.c_str()));
  EXPECT_EQ(readAll(path), once);
  const std::vector<std::string> text = lines(once);
  const auto nodes = std::count(text.begin(), text.end(), "NODE \"MODEL\" {");
  EXPECT_EQ(nodes, 2);
  // Both sides are line indices. The resource list has to come after the node of the last group,
  // not between the nodes.
  const auto list = std::find(text.begin(), text.end(), "RESOURCE_LIST \"MODEL\" {") - text.begin();
  EXPECT_GT(list, std::find(text.begin(), text.end(), "\tNODE_NAME \"b\"") - text.begin());
  EXPECT_EQ(valueOf(text, "RESOURCE_COUNT"), "2");
  EXPECT_NE(std::find(text.begin(), text.end(), "\tRESOURCE 0 {"), text.end());
  EXPECT_NE(std::find(text.begin(), text.end(), "\tRESOURCE 1 {"), text.end());
  EXPECT_EQ(block(text, "\t\t\tMESH_FACE_POSITION_LIST {"), (std::vector<std::string>{"0 1 2", "2 3 0"}));
  EXPECT_EQ(block(text, "\t\t\tMODEL_POSITION_LIST {"),
            (std::vector<std::string>{"0.000000 0.000000 0.000000", "1.000000 0.000000 0.000000",
                                      "1.000000 1.000000 0.000000", "0.000000 1.000000 0.000000"}));
  // The indices in the file are also left in the vertices, where they can be checked one by one
  // against first use.
  EXPECT_EQ(a->number, 0);
  EXPECT_EQ(b->number, 1);
  EXPECT_EQ(d->number, 2);
  EXPECT_EQ(c->number, 3);
  const std::vector<std::string> colours = block(text, "\t\t\tMODEL_DIFFUSE_COLOR_LIST {");
  // Two triangles with three corners each. The count is checked first because the loop below would
  // pass on an empty block.
  ASSERT_EQ(colours.size(), 6u);
  for (const std::string& line : colours)
    EXPECT_EQ(line, "0.039216 0.078431 0.117647 0.000000");
  // The second group counts from 0 again and does not carry on from the four vertices of the
  // first.
  EXPECT_EQ(block(text, "\t\t\tMESH_FACE_POSITION_LIST {", 1), (std::vector<std::string>{"0 1 2"}));
  // The display is declared after the skin and so is destroyed before it. Detaching it here keeps
  // the mesh from holding a pointer to an object that is gone.
  m->setRenderMesh(nullptr);

  // The folder no is never made, so the file cannot be opened.
  EXPECT_FALSE(QRNSkinReader(&skin).saveMeshIDTF(folder.file("no/two.idtf").c_str()));
}

// Faces of two groups over shared vertices: each group indexes the
// vertices its own faces use.
TEST(IdtfExport, SharedVerticesAreIndexedPerGroup)
{
  QRNSkin skin;
  QRNMesh2D* first = skin.insGroup(1)->getSurfaceMesh();
  QRNMesh2D* second = skin.insGroup(2)->getSurfaceMesh();
  // b and c are made in the first group's mesh but are used by a face of the second as well.
  QRNMeshVert *a = at(first, 0, 0), *b = at(first, 1, 0), *c = at(first, 0, 1), *d = at(second, 1, 1);
  first->insTri(a, b, c);
  // In the first group b is 1 and c is 2. Here the order of use is d, c, b, so c must become 1 and
  // b 2; numbers kept from the first group would give other indices and positions.
  second->insTri(d, c, b);
  TestSupport::TempFolder folder("skin-idtf");
  const std::string path = folder.file("shared.idtf");
  ASSERT_TRUE(QRNSkinReader(&skin).saveMeshIDTF(path.c_str()));
  const std::vector<std::string> text = lines(readAll(path));
  EXPECT_EQ(block(text, "\t\t\tMESH_FACE_POSITION_LIST {", 0), std::vector<std::string>{"0 1 2"});
  EXPECT_EQ(block(text, "\t\t\tMESH_FACE_POSITION_LIST {", 1), std::vector<std::string>{"0 1 2"});
  EXPECT_EQ(block(text, "\t\t\tMODEL_POSITION_LIST {", 1),
            (std::vector<std::string>{"1.000000 1.000000 0.000000", "0.000000 1.000000 0.000000",
                                      "1.000000 0.000000 0.000000"}));
}

}  // namespace
