// The VRML scene: the exact layout of a surface node and a free-edge
// node, and a meshed box with a free edge read back by gmsh's VRML reader
// (triangles, lines and bounding box).

#include "ExportTestSupport.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SkinForge/QRNSkinSolid.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSegment.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace ExportTest;

namespace {

// Each test builds geometry in a fresh skin through the helpers below, saves it as a .wrl file in
// the test's own temporary folder and checks the text. Tests that add geometry call
// insertNewEntitiesWithoutComputation between building and saving.
class VrmlScene : public ::testing::Test
{
protected:
  QRNPatch* face(const std::vector<QRNReal3D>& corners)
  {
    QRNPatch* patch = skin.insPatch();
    auto* polygon = new QRNPolygon(&skin, corners);
    // EXPECT, not ASSERT: the fatal gtest macros return without a value, which a function
    // returning a patch cannot do.
    EXPECT_TRUE(polygon->init(true));
    polygon->computeBoundingBox();
    patch->surface = polygon;
    return patch;
  }
  QRNEdge* freeEdge(const QRNReal3D& a, const QRNReal3D& b)
  {
    // The end nodes take the same two points as the segment below, so the edge's topology and its
    // curve agree.
    QRNEdge* e = skin.insEdge(skin.insNode(a), skin.insNode(b));
    e->curve = new QRNSegment(&skin, a, b);
    e->curve->init(true);
    e->curve->computeBoundingBox();
    return e;
  }
  // The six faces of the box [0, sx] x [0, sy] x [0, sz].
  void box(double sx, double sy, double sz)
  {
    // Corners 0 to 3 go round the bottom, and corner k + 4 lies straight above corner k.
    const QRNReal3D c[8] = {{0, 0, 0},   {sx, 0, 0},   {sx, sy, 0},   {0, sy, 0},
                            {0, 0, sz},  {sx, 0, sz},  {sx, sy, sz},  {0, sy, sz}};
    // Each row winds its face so that the normal points out of the box: 0, 3, 2 goes first along
    // +y and then along +x, which gives -z for the bottom.
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& f : faces)
      face({c[f[0]], c[f[1]], c[f[2]], c[f[3]]});
  }

  TestSupport::TempFolder folder{"skin-wrl"};
  QRNSkin skin;
};

const char* const kWrlHeader = "#VRML V2.0 utf8\n"
                            "Viewpoint { description \"Initial view\" position 0.0 0.0 0.9 }\n"
                            "NavigationInfo { type \"EXAMINE\" }\n";

TEST_F(VrmlScene, HeaderOnlyWithoutPatchesOrFreeEdges)
{
  // The skin is empty here, and saving must still succeed and write the header with nothing after
  // it.
  const std::string path = folder.file("empty.wrl");
  ASSERT_TRUE(QRNSkinReader(&skin).saveWRLFile(path.c_str()));
  EXPECT_EQ(readAll(path), kWrlHeader);
}

TEST_F(VrmlScene, NodeLayout)
{
  // One square: two triangles. A millimetre-sized one keeps its digits
  // ("%f" would round 0.0012345 to 0.001235).
  face({{0, 0, 0}, {0.0012345, 0, 0}, {0.0012345, 0.001, 0}, {0, 0.001, 0}});
  // 1000.0625 is exact in binary and has eight significant digits. Six digits, the default of
  // "%g", would give 1000.06, so this end checks large coordinates as the square checks small
  // ones.
  freeEdge(QRNReal3D(1000.0625, 0, 0), QRNReal3D(1000.0625, 2, 0));
  skin.insertNewEntitiesWithoutComputation();
  const std::string path = folder.file("square.wrl");
  ASSERT_TRUE(QRNSkinReader(&skin).saveWRLFile(path.c_str()));
  const std::string text = readAll(path);
  // Fatal, because the substr and compare calls below start at the header's length and throw if
  // the text is shorter.
  ASSERT_EQ(text.substr(0, std::string(kWrlHeader).size()), kWrlHeader);
  const std::string appearance = "appearance\nAppearance\n{\nmaterial\nDEF Default-00R00GffB Material\n{\n"
                                 "diffuseColor 0.000 0.000 0.600\nambientIntensity 0.300\nspecularColor 1 1 1\n}\n}";
  // Both kinds of node share this opening. The appearance ends without a line break, so its last
  // brace and the word "geometry" stand on one line of the file.
  const std::string start = "Transform {\ntranslation 0.0 0.0 0.0\nchildren Shape {\n" + appearance;
  const std::vector<std::string> body = lines(text.substr(std::string(kWrlHeader).size()));
  // The surface node: six points, the first five with a comma; four index lines.
  const std::string surfaceStart = start + "geometry IndexedFaceSet {\ncoord Coordinate {\npoint [\n";
  ASSERT_EQ(text.compare(std::string(kWrlHeader).size(), surfaceStart.size(), surfaceStart), 0) << text;
  // The first "point [" belongs to the surface node, since the comparison above has just shown
  // that this node comes first.
  const auto pointsAt = std::find(body.begin(), body.end(), "point [") - body.begin();
  std::vector<std::string> points(body.begin() + pointsAt + 1, body.begin() + pointsAt + 7);
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(points[k].back(), ',') << points[k];
  EXPECT_NE(points[5].back(), ',');
  // A prefix match, so the corner is found with or without a comma after it and wherever the
  // triangulation puts it among the six points.
  EXPECT_NE(std::find_if(points.begin(), points.end(),
                         [](const std::string& p) { return p.rfind("0.0012345 0.001 0", 0) == 0; }),
            points.end());
  const std::vector<std::string> rest(body.begin() + pointsAt + 7, body.begin() + pointsAt + 18);
  // The two triangles share no points: one uses 0 to 2, the other 3 to 5. Each is listed in both
  // windings, as 0 1 2 and 0 2 1, so it faces both ways. VRML reads commas as white space, so
  // their absence after the last pair is only a matter of layout.
  const std::vector<std::string> expected = {"]", "}", "coordIndex[", "0 1 2 -1,", "0 2 1 -1,", "3 4 5 -1", "3 5 4 -1",
                                             "]", "colorPerVertex TRUE", "}", "}"};
  ASSERT_EQ(rest.size(), expected.size());
  EXPECT_EQ(rest, expected);
  // The free edge: a line set of its samples, the last index closed by -1.
  const std::string lineSet = "}\n" + start + "geometry IndexedLineSet {\ncoord Coordinate {\npoint [\n"
                                              "1000.0625 0 0,\n1000.0625 2 0\n]\n}\ncoordIndex[\n0,\n1,-1\n]\n"
                                              "colorPerVertex TRUE\n}\n}\n}\n";
  // The expected tail begins with the brace that closes the surface's Transform, so a match also
  // shows that the edge node follows directly and that nothing comes after it.
  EXPECT_EQ(text.substr(text.size() - lineSet.size()), lineSet) << text;
}

// Patches of a solid are written by their solid; an edge on a patch
// boundary or a suppressed edge writes nothing.
TEST_F(VrmlScene, SolidsPatchesAndEdgesThatWriteNothing)
{
  auto* solid = new QRNSkinSolid(&skin);
  auto* held = new QRNPatch(&skin);
  // The height z = 5 marks this patch in the output; the loose face below lies at z = 0.
  auto* polygon = new QRNPolygon(&skin, {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}});
  ASSERT_TRUE(polygon->init(true));
  polygon->computeBoundingBox();
  held->surface = polygon;
  // The patch is reachable only through the solid: it is never passed to insPatch, so its node in
  // the file must come from the solid.
  solid->getPatches().push_back(held);
  skin.getSolidList().pushBack(solid);
  face({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  freeEdge(QRNReal3D(0, 0, 0), QRNReal3D(0, 0, 1))->suppressed = true;
  skin.insertNewEntitiesWithoutComputation();
  const std::string path = folder.file("solid.wrl");
  ASSERT_TRUE(QRNSkinReader(&skin).saveWRLFile(path.c_str()));
  const std::string text = readAll(path);
  const auto first = text.find("IndexedFaceSet");
  const auto second = text.find("IndexedFaceSet", first + 1);
  ASSERT_NE(second, std::string::npos);
  // Two face sets and no third: one for the solid's patch and one for the loose face, so neither
  // is missed or written twice.
  EXPECT_EQ(text.find("IndexedFaceSet", second + 1), std::string::npos);
  EXPECT_EQ(text.find("IndexedLineSet"), std::string::npos);
  // Only the last point of a node has no comma, so " 5\n" matches the end of the solid's point
  // list. If it is missing, find gives npos and the check fails.
  EXPECT_LT(text.find(" 5\n"), second) << "the solid's patch comes first";
  // The skin frees its solid's patch.
}

// gmsh reads the scene: every triangle twice, the free edge's segments,
// and the box's extent.
TEST_F(VrmlScene, BoxAndFreeEdgeReadByGmsh)
{
  box(2, 3, 4);
  // The edge lies outside the box, so the extent needs both: x = -1 and z = 6 come from the edge,
  // x = 2 and y = 3 from the box.
  freeEdge(QRNReal3D(-1, 0, 0), QRNReal3D(-1, 0, 6));
  skin.insertNewEntitiesWithoutComputation();
  const std::string path = folder.file("box.wrl");
  ASSERT_TRUE(QRNSkinReader(&skin).saveWRLFile(path.c_str()));
  const std::string text = readAll(path);
  int triangles = 0;
  for (const std::string& line : lines(text)) {
    int a, b, c, end;
    // Only triangle index lines match. A point line stops after three numbers, the line set's
    // "1,-1" stops at its comma, and a comma after the final -1 is ignored.
    if (std::sscanf(line.c_str(), "%d %d %d %d", &a, &b, &c, &end) == 4 && end == -1)
      ++triangles;
  }
  const TestSupport::ToolResult gmsh =
      runScript("gmsh_counts.py", {GPR_GMSH, path, folder.file("box.msh")});
  ASSERT_EQ(gmsh.status, 0) << gmsh.out;
  std::istringstream in(gmsh.out);
  int readTriangles = 0, readLines = 0;
  double lo[3], hi[3];
  in >> readTriangles >> readLines >> lo[0] >> lo[1] >> lo[2] >> hi[0] >> hi[1] >> hi[2];
  EXPECT_EQ(triangles, 24) << "six squares of two triangles, each written both ways";
  // The reader must keep both windings of a triangle as separate elements; merging them would give
  // 12.
  EXPECT_EQ(readTriangles, triangles);
  EXPECT_EQ(readLines, 1) << "a straight free edge samples to one segment";
  const double expectedLo[3] = {-1, 0, 0}, expectedHi[3] = {2, 3, 6};
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(lo[a], expectedLo[a], 1e-9);
    EXPECT_NEAR(hi[a], expectedHi[a], 1e-9);
  }
}

}  // namespace
