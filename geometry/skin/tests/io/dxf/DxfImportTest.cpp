// DXF import of files written by ezdxf, against ezdxf's own world points;
// record skipping, line ends and hostile files.

#include "DxfTestSupport.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SurfKit/QRNDisk.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNPolygon.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace DxfTest;

namespace {


// The fixture written by ezdxf and ezdxf's expectations.
std::vector<std::string> fixture(const std::string& scenario, const std::string& path)
{
  const auto run = runScript("make_fixture.py", {scenario, path});
  EXPECT_EQ(run.status, 0) << run.out;
  return lines(run.out);
}

std::vector<QRNPatch*> patches(QRNSkin& skin)
{
  std::vector<QRNPatch*> out;
  skin.getPatchList().forEach([&](QRNPatch* p) {
    if (p)
      out.push_back(p);
  });
  return out;
}

std::vector<QRNEdge*> edges(QRNSkin& skin)
{
  std::vector<QRNEdge*> out;
  skin.getEdgeList().forEach([&](QRNEdge* e) {
    if (e && e->getLine())
      out.push_back(e);
  });
  return out;
}

bool near(const QRNReal3D& a, const QRNReal3D& b)
{
  return distance(a, b) < 1e-9;
}

// Each expected point is a vertex of some polygon patch or a disk centre.
bool pointInSkin(QRNSkin& skin, const QRNReal3D& p)
{
  for (QRNPatch* patch : patches(skin)) {
    QRNSurface* s = patch->surface;
    if (s && s->getType() == QRNGeometricalObject::POLYGON) {
      for (const QRNReal3D& v : static_cast<QRNPolygon*>(s)->getVertices())
        if (near(v, p))
          return true;
    } else if (s && s->getType() == QRNGeometricalObject::DISK && near(static_cast<QRNDisk*>(s)->center, p)) {
      return true;
    }
  }
  return false;
}

bool curveWithEnds(QRNSkin& skin, const QRNReal3D& a, const QRNReal3D& b)
{
  for (QRNEdge* e : edges(skin)) {
    const QRNReal3D s = e->getLine()->evaluateAt(0.0), t = e->getLine()->evaluateAt(1.0);
    if ((near(s, a) && near(t, b)) || (near(s, b) && near(t, a)))
      return true;
  }
  return false;
}

}  // namespace

TEST(DxfImport, AgreesWithEzdxfWorldPoints)
{
  struct Case
  {
    const char* scenario;
    int patchCount;  // -1: not checked
    const char* readMessage;
  };
  const std::vector<Case> cases = {
      {"thick_line", 1, "6:Read LINE from DXF File"},
      {"circle_ocs", 1, "6:Read CIRCLE from DXF File"},
      {"arc_wrap", 0, "6:Read ARC from DXF File"},
      {"arc_ocs", 0, "6:Read ARC from DXF File"},
      {"ellipse_arc", 0, "6:Read ELLIPSE from DXF File"},
      {"lwpoly_repeat", 1, "6:Read LWPOLYLINE from DXF File"},
      {"lwpoly_plain", 1, "6:Read LWPOLYLINE from DXF File"},
      {"lwpoly_ocs", 1, "6:Read LWPOLYLINE from DXF File"},
      {"insert_array", 0, "6:Read INSERT from DXF File"},
  };
  TestSupport::TempFolder folder("dxf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    const std::string path = folder.path() + "/" + c.scenario + ".dxf";
    const auto expected = fixture(c.scenario, path);
    // The same drawing with CRLF line ends reads the same.
    const std::string crlf = folder.path() + "/crlf.dxf";
    std::string text;
    for (const std::string& line : lines(readAll(path)))
      text += (line.empty() || line.back() != '\r' ? line : line.substr(0, line.size() - 1)) + "\r\n";
    writeAll(crlf, text);
    for (const std::string& file : {path, crlf}) {
      Messages messages;
      QRNSkin skin;
      QRNSkinReader reader(&skin);
      ASSERT_TRUE(reader.loadDXFModel(file.c_str(), 1)) << file;
      EXPECT_TRUE(messages.has(c.readMessage));
      if (c.patchCount >= 0) {
        EXPECT_EQ(static_cast<int>(patches(skin).size()), c.patchCount);
      }
      std::size_t points = 0;
      for (const std::string& line : expected) {
        const auto w = words(line);
        if (w.empty())
          continue;
        if (w[0] == "PT") {
          ++points;
          EXPECT_TRUE(pointInSkin(skin, pointAt(w, 1))) << line;
        } else {
          EXPECT_TRUE(curveWithEnds(skin, pointAt(w, 1), pointAt(w, 4))) << line;
        }
      }
      // A polygon has exactly the corners ezdxf sees: no lost or extra one.
      if (std::string(c.scenario).rfind("lwpoly", 0) == 0) {
        ASSERT_EQ(patches(skin).size(), 1u);
        EXPECT_EQ(static_cast<QRNPolygon*>(patches(skin)[0]->surface)->getVertices().size(), points);
      }
      if (std::string(c.scenario) == "insert_array") {
        EXPECT_EQ(edges(skin).size(), 6u);
      }
    }
  }
}

// A SPLINE is the curve of its control points and knots over its domain,
// whatever the knots' range (ezdxf writes 0 to the span count): SciPy's
// B-spline on the same values gives the points the edge must pass through,
// with the ends where ezdxf puts them. Knots outside [0, 1] once gave a
// piece of the curve only.
TEST(DxfImport, SplinesAgreeWithSciPy)
{
  TestSupport::TempFolder folder("dxf");
  for (const char* scenario : {"open_spline", "clamped_spline", "rational_spline"}) {
    SCOPED_TRACE(scenario);
    const std::string path = folder.path() + "/" + scenario + ".dxf";
    const auto expected = fixture(scenario, path);
    QRNSkin skin;
    ASSERT_TRUE(QRNSkinReader(&skin).loadDXFModel(path.c_str(), 1));
    ASSERT_EQ(edges(skin).size(), 1u);
    QRNLine* curve = edges(skin)[0]->getLine();
    std::vector<QRNReal3D> on;
    for (const std::string& line : expected)
      if (words(line).size() == 4 && words(line)[0] == "ON")
        on.push_back(pointAt(words(line), 1));
    ASSERT_EQ(on.size(), 41u);
    EXPECT_LT(distance(curve->evaluateAt(0.0), on.front()), 1e-9);
    EXPECT_LT(distance(curve->evaluateAt(1.0), on.back()), 1e-9);
    for (const QRNReal3D& p : on)
      EXPECT_LT(distance(curve->evaluateAt(curve->parameterAt(p)), p), 1e-6) << p.x << " " << p.y << " " << p.z;
  }
}

// Values never start records: a TEXT reading "LINE" and a solid HATCH
// build nothing.
TEST(DxfImport, SkippedRecordsAreSkippedWhole)
{
  TestSupport::TempFolder folder("dxf");
  const std::string path = folder.path() + "/text.dxf";
  fixture("text_line", path);
  Messages messages;
  QRNSkin skin;
  QRNSkinReader reader(&skin);
  ASSERT_TRUE(reader.loadDXFModel(path.c_str(), 1));
  EXPECT_TRUE(messages.has("6:Skipped TEXT from DXF File"));
  EXPECT_TRUE(messages.has("6:Skipped HATCH from DXF File"));
  EXPECT_FALSE(messages.has("6:Read LINE from DXF File"));
  EXPECT_FALSE(messages.has("6:Read SOLID from DXF File"));
  EXPECT_TRUE(patches(skin).empty());
  EXPECT_TRUE(edges(skin).empty());
}

TEST(DxfImport, ExportReadsBackAsTheSameSkin)
{
  TestSupport::TempFolder folder("dxf");
  const std::string path = folder.path() + "/round.dxf";
  QRNSkin source;
  const std::vector<QRNReal3D> square = {{0, 0, 3}, {0, 1, 3}, {1, 1, 3}, {1, 0, 3}};
  source.insPolygon(square, 1);
  source.insArc(2, 2, 0.3, 1.0, {5, 5, 5}, QRNMatrix3D(1, 0, 0, 0, -1, 0, 0, 0, -1), 1);
  source.insArc(4, 2, 0.7, 2.0, {-5, 0, 0}, QRNMatrix3D(), 1);
  const std::vector<double> knots = {0, 0, 0, 0, 1, 1, 1, 1};
  source.insNURBSCurve(knots, {{0, 0, 9}, {1, 2, 9}, {3, 2, 9}, {4, 0, 9}}, 1);
  source.insNURBSCurve(knots, {1, 0.5, 0.5, 1}, {{0, 0, -9}, {1, 2, -9}, {3, 2, -9}, {4, 0, -9}}, 1);
  source.insertNewEntitiesWithoutComputation();
  ASSERT_TRUE(QRNSkinReader(&source).saveDXFModel(path.c_str()));
  // ezdxf sees both splines whole: degree, knots, control points, weights.
  const auto run = runScript("dxf_entities.py", {path});
  ASSERT_EQ(run.status, 0) << run.out;
  const auto seen = lines(run.out);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "SPLINE 3 8 4 0"), seen.end()) << run.out;
  EXPECT_NE(std::find(seen.begin(), seen.end(), "SPLINE 3 8 4 4"), seen.end()) << run.out;
  QRNSkin copy;
  ASSERT_TRUE(QRNSkinReader(&copy).loadDXFModel(path.c_str(), 1));
  ASSERT_EQ(patches(copy).size(), 1u);
  const auto& vertices = static_cast<QRNPolygon*>(patches(copy)[0]->surface)->getVertices();
  EXPECT_EQ(vertices.size(), 4u);
  for (const QRNReal3D& corner : square)
    EXPECT_TRUE(pointInSkin(copy, corner));
  for (QRNEdge* e : edges(source))
    if (e->getTopologicalType() == 0) {
      EXPECT_TRUE(curveWithEnds(copy, e->getLine()->evaluateAt(0.0), e->getLine()->evaluateAt(1.0)));
    }
}

// Cut, oversized and malformed files end the import without a crash; a bad
// value is told with its line number and keeps what came before it.
TEST(DxfImport, HostileFiles)
{
  TestSupport::TempFolder folder("dxf");
  const std::string good = folder.path() + "/good.dxf";
  fixture("insert_array", good);
  const auto all = lines(readAll(good));
  const std::string cut = folder.path() + "/cut.dxf";
  for (std::size_t n = 0; n < all.size(); n += 7) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
      text += all[i] + "\n";
    writeAll(cut, text);
    Messages messages;
    QRNSkin skin;
    QRNSkinReader(&skin).loadDXFModel(cut.c_str(), 1);
  }
  const std::string entities = "  0\nSECTION\n  2\nENTITIES\n";
  const std::string oneLine = "  0\nLINE\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n";
  struct Case
  {
    const char* name;
    std::string body;
    bool result;
    std::size_t edgeCount;
    const char* message;
  };
  const std::vector<Case> cases = {
      // A file that fails leaves the skin as it was: not even the line
      // before the failure.
      {"bad number after a line", oneLine + "  0\nLINE\n 10\n1x\n  0\nENDSEC\n  0\nEOF\n", false, 0,
       "2:Bad value at line 22 of DXF File"},
      {"bad group code", oneLine + "  X\nLINE\n", false, 0, "2:Bad group code at line 19 of DXF File"},
      {"count 10^9", "  0\nLWPOLYLINE\n 90\n1000000000\n 10\n0\n 20\n0\n 10\n1\n 20\n0\n  0\nENDSEC\n", true, 0,
       "6:Skipped LWPOLYLINE at line 6 of DXF File: 2 vertices where its count (group 90) says 1000000000"},
      {"array of 10^9 copies", "  0\nINSERT\n  2\nX\n 70\n1000000000\n 71\n1\n  0\nENDSEC\n", true, 0,
       "6:Skipped INSERT at line 6 of DXF File: an array of 1 x 1000000000 copies"},
      {"count -1", "  0\nSPLINE\n 73\n-1\n 10\n0\n 20\n0\n  0\nENDSEC\n", true, 0,
       "2:DXF File: 1 entity not read (1 SPLINE)"},
      {"1 MB line", oneLine + "  0\nTEXT\n  1\n" + std::string(1 << 20, 'x') + "\n  0\nENDSEC\n", true, 1,
       "6:Skipped TEXT from DXF File"},
  };
  const std::string path = folder.path() + "/hostile.dxf";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeAll(path, entities + c.body);
    Messages messages;
    QRNSkin skin;
    EXPECT_EQ(QRNSkinReader(&skin).loadDXFModel(path.c_str(), 1), c.result);
    EXPECT_EQ(edges(skin).size(), c.edgeCount);
    if (c.message) {
      EXPECT_TRUE(messages.has(c.message)) << messages.all();
    }
  }
  QRNSkin skin;
  EXPECT_FALSE(QRNSkinReader(&skin).loadDXFModel((folder.path() + "/none.dxf").c_str(), 1));
}

// A value is read whole, with the spaces and tabs around it and nothing
// else; a group code likewise.
TEST(DxfImport, ValuesAreReadWhole)
{
  struct Case
  {
    const char* code;
    const char* value;
    bool read;
    double x;  // of the line's first end when read
  };
  const Case cases[] = {
      {" 10", "1.5", true, 1.5},       {" 10", "   1.5", true, 1.5},   {" 10", "1.5  \t", true, 1.5},
      {" 10", "\t-2e-1 ", true, -0.2}, {"10  ", "3", true, 3.0},       {" 10", "1 5", false, 0},
      {" 10", "1e", false, 0},         {" 10", "+", false, 0},         {" 10", "  ", false, 0},
      {" 10", "1e400", false, 0},      {" 10", "nan", false, 0},       {"1 0", "1", false, 0},
  };
  TestSupport::TempFolder folder("dxf");
  const std::string path = folder.path() + "/value.dxf";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " / " + c.value);
    writeAll(path, std::string("  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n") + c.code + "\n" + c.value +
                       "\n 20\n0\n 30\n0\n 11\n9\n 21\n0\n 31\n0\n  0\nENDSEC\n  0\nEOF\n");
    Messages messages;
    QRNSkin skin;
    EXPECT_EQ(QRNSkinReader(&skin).loadDXFModel(path.c_str(), 1), c.read) << messages.all();
    const std::vector<QRNEdge*> read = edges(skin);
    ASSERT_EQ(read.size(), c.read ? 1u : 0u);
    if (c.read) {
      const double a = read[0]->getLine()->evaluateAt(0.0).x, b = read[0]->getLine()->evaluateAt(1.0).x;
      EXPECT_DOUBLE_EQ(std::min(a, b), c.x);
    }
  }
}

// Small records as other tools write them, each against what it must build.
TEST(DxfImport, RecordsOfEveryKind)
{
  struct Case
  {
    const char* name;
    std::string records;
    std::size_t patchCount, edgeCount;
    std::vector<QRNReal3D> corners;  // of the one polygon patch, when given
    const char* message;
  };
  const std::string v = "  0\nVERTEX\n  8\n0\n";
  const std::vector<Case> cases = {
      {"3DFACE of three corners", "  0\n3DFACE\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n 12\n0\n 22\n1\n 32\n0\n",
       1, 3, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, "6:Read 3DFACE from DXF File"},
      {"SOLID in its corner order", "  0\nSOLID\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n 12\n0\n 22\n1\n 13\n1\n 23\n1\n", 1, 4,
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, "6:Read SOLID from DXF File"},
      {"full ELLIPSE", "  0\nELLIPSE\n 10\n0\n 20\n0\n 30\n0\n 11\n2\n 21\n0\n 31\n0\n 40\n0.5\n 41\n0\n 42\n6.283185307179586\n",
       1, 1, {}, "6:Read ELLIPSE from DXF File"},
      {"POINT", "  0\nPOINT\n 10\n1\n 20\n2\n 30\n3\n", 0, 0, {}, "6:Read POINT from DXF File"},
      {"polyface mesh", "  0\nPOLYLINE\n 66\n1\n 70\n64\n" + v + " 10\n0\n 20\n0\n 30\n0\n 70\n192\n" + v +
           " 10\n1\n 20\n0\n 30\n0\n 70\n192\n" + v + " 10\n1\n 20\n1\n 30\n0\n 70\n192\n" + v +
           " 10\n0\n 20\n1\n 30\n1\n 70\n192\n" + v + " 70\n128\n 71\n1\n 72\n2\n 73\n3\n" + v +
           " 70\n128\n 71\n1\n 72\n-3\n 73\n4\n  0\nSEQEND\n",
       2, 5, {}, "6:Read POLYLINE from DXF File"},
      {"thick ARC", "  0\nARC\n 10\n0\n 20\n0\n 30\n0\n 39\n2\n 40\n1\n 50\n0\n 51\n90\n", 1, 4, {},
       "6:Read ARC from DXF File"},
      {"INSERT of an unknown block", "  0\nINSERT\n  2\nNOPE\n 10\n0\n 20\n0\n 30\n0\n", 0, 0, {},
       "6:Error loading a INSERT from DXF File"},
  };
  TestSupport::TempFolder folder("dxf");
  const std::string path = folder.path() + "/records.dxf";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeAll(path, "  0\nSECTION\n  2\nENTITIES\n" + c.records + "  0\nENDSEC\n  0\nEOF\n");
    Messages messages;
    QRNSkin skin;
    ASSERT_TRUE(QRNSkinReader(&skin).loadDXFModel(path.c_str(), 1)) << messages.all();
    EXPECT_TRUE(messages.has(c.message)) << messages.all();
    EXPECT_EQ(patches(skin).size(), c.patchCount);
    EXPECT_EQ(edges(skin).size(), c.edgeCount);
    if (!c.corners.empty() && patches(skin).size() == 1) {
      const auto& got = static_cast<QRNPolygon*>(patches(skin)[0]->surface)->getVertices();
      EXPECT_EQ(got.size(), c.corners.size());
      for (const QRNReal3D& corner : c.corners)
        EXPECT_TRUE(pointInSkin(skin, corner));
    }
  }
}

namespace {

std::string dxfLine(double x0, double x1)
{
  return "  0\nLINE\n  8\n0\n 10\n" + std::to_string(x0) + "\n 20\n0\n 30\n0\n 11\n" + std::to_string(x1) +
         "\n 21\n0\n 31\n0\n";
}

std::string dxfInsert(const std::string& block, int rows, int columns)
{
  return "  0\nINSERT\n  2\n" + block + "\n 10\n0\n 20\n0\n 30\n0\n 70\n" + std::to_string(columns) + "\n 71\n" +
         std::to_string(rows) + "\n 44\n2\n 45\n2\n";
}

std::string dxfBlock(const std::string& name, const std::string& entities)
{
  return "  0\nBLOCK\n  2\n" + name + "\n 10\n0\n 20\n0\n 30\n0\n" + entities + "  0\nENDBLK\n";
}

std::string dxfFile(const std::string& blocks, const std::string& entities)
{
  return "  0\nSECTION\n  2\nBLOCKS\n" + blocks + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + entities +
         "  0\nENDSEC\n  0\nEOF\n";
}

// The text written at the path and read into the skin as a DXF file (the
// import returns true for any text): the edges made.
std::size_t importedEdges(const std::string& path, const std::string& text, QRNSkin& skin)
{
  writeAll(path, text);
  EXPECT_TRUE(QRNSkinReader(&skin).loadDXFModel(path.c_str(), 1));
  return edges(skin).size();
}

}  // namespace

// Block inserts are bounded by the file: a block inserting itself is
// refused by name (a stack of the blocks being defined, as GDAL keeps), and
// copies past what the file's size allows are refused with their line;
// what is not read is counted in one message. Four levels of 4 x 4 inserts
// in 600 bytes once ran for minutes, a 100 x 100 array for 22 s.
TEST(DxfImport, BlockInsertsAreBoundedByTheFile)
{
  TestSupport::TempFolder folder("dxf");
  std::string nested = dxfBlock("L1", dxfLine(0, 1));
  for (int level = 2; level <= 4; ++level)
    nested += dxfBlock("L" + std::to_string(level), dxfInsert("L" + std::to_string(level - 1), 4, 4));
  const struct
  {
    const char* name;
    std::string text;
    std::size_t edgesLeft;
    const char* trace;
    const char* summary;
  } cases[] = {
      {"block inserting itself", dxfFile(dxfBlock("A", dxfLine(0, 1) + dxfInsert("A", 1, 1)), dxfInsert("A", 1, 1)),
       1, "6:Skipped INSERT at line 32 of DXF File: block \"A\" inserts itself", "2:DXF File: 1 entity not read (1 INSERT)"},
      {"array past the budget", dxfFile(dxfBlock("B", dxfLine(0, 1)), dxfInsert("B", 100, 100)), 0,
       "6:Skipped INSERT at line 40 of DXF File: 10000 copies of block \"B\" (3 entities each) exceed what the file's "
       "size allows",
       "2:DXF File: 1 entity not read (1 INSERT)"},
      {"four levels of 4 x 4", dxfFile(nested, dxfInsert("L4", 1, 1)), 0, nullptr,
       "2:DXF File: 1 entity not read (1 INSERT)"},
      {"array within the budget", dxfFile(dxfBlock("C", dxfLine(0, 1)), dxfInsert("C", 2, 3)), 6,
       "6:Read INSERT from DXF File", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Messages messages;
    QRNSkin skin;
    EXPECT_EQ(importedEdges(folder.path() + "/blocks.dxf", c.text, skin), c.edgesLeft);
    if (c.trace) {
      EXPECT_TRUE(messages.has(c.trace)) << messages.all();
    }
    if (c.summary) {
      EXPECT_TRUE(messages.has(c.summary)) << messages.all();
    }
    // The copies' group is the skin's too.
    if (c.edgesLeft > 0) {
      EXPECT_NE(skin.getGroup(1), nullptr);
      for (QRNEdge* e : edges(skin))
        EXPECT_EQ(e->getGroupId(), 1);
    }
  }
}

// Geometry that reaches no drawing is named with its line: an entity where
// none is read (a BLOCKS section whose ENDSEC is lost runs on over the
// ENTITIES header, so its insert lies outside every block), a block begun
// inside another's definition, and blocks with entities no INSERT places.
// Each once returned true with nothing made and no word. An unused block
// is no fault of the file: it is told, not counted as not read.
TEST(DxfImport, GeometryOutsideTheDrawingIsNamed)
{
  TestSupport::TempFolder folder("dxf");
  const std::string a = dxfBlock("A", dxfLine(0, 1)), b = dxfBlock("B", dxfLine(0, 1));
  std::string runOn = dxfFile(a, dxfInsert("A", 1, 1));
  runOn.replace(runOn.find("  0\nENDSEC\n  0\nSECTION\n"), 24, "  5\nENDSEC\n  0\nSECTON\n");
  std::string lostEnd = dxfFile(a + b, dxfInsert("B", 1, 1));
  lostEnd.erase(lostEnd.find("  0\nENDBLK\n"), 11);
  std::string levels = dxfBlock("L1", dxfLine(0, 1));
  for (int level = 2; level <= 6; ++level)
    levels += dxfBlock("L" + std::to_string(level), dxfInsert("L" + std::to_string(level - 1), 100, 100));
  const std::string nestedArrays = dxfFile(a + levels, dxfInsert("A", 1, 1));
  const struct
  {
    const char* name;
    std::string text;
    std::size_t edgesLeft;
    std::vector<std::string> told;
  } cases[] = {
      // Lines 1-4 open the BLOCKS section, block A is lines 5-32 (named at 6),
      // then come the 5 ENDSEC, the broken SECTION and the insert (at 40).
      {"a BLOCKS section running on",
       runOn,
       0,
       {"6:Skipped INSERT at line 40 of DXF File: in the BLOCKS section of line 2, outside every block",
        "2:DXF File: 1 entity not read (1 INSERT)",
        "6:DXF File: 1 block that no INSERT names, 1 entity not in the drawing: \"A\" at line 6 (1 entity)"}},
      // B comes after A, named at 34.
      {"a block no INSERT names",
       dxfFile(a + b, dxfInsert("A", 1, 1)),
       1,
       {"6:DXF File: 1 block that no INSERT names, 1 entity not in the drawing: \"B\" at line 34 (1 entity)"}},
      // A's ENDBLK lost: B's definition (named at 32) is read as records of A,
      // B's ENDBLK ends A and the insert's name is line 66.
      {"an ENDBLK lost",
       lostEnd,
       0,
       {"6:Skipped BLOCK at line 32 of DXF File: inside the definition of block \"A\"",
        "6:Skipped INSERT at line 66 of DXF File: no block \"B\" defined before it",
        "6:DXF File: 1 block that no INSERT names, 2 entities not in the drawing: \"A\" at line 6 (2 entities)"}},
      {"a line before every section",
       dxfLine(0, 1) + dxfFile(a, dxfInsert("A", 1, 1)),
       1,
       {"6:Skipped LINE at line 2 of DXF File: outside every section", "2:DXF File: 1 entity not read (1 LINE)"}},
      // An empty block holds nothing to lose.
      {"every block with entities placed", dxfFile(dxfBlock("E", "") + a, dxfInsert("A", 1, 1)), 1, {}},
      // U (named at 34) would place 2 x 3 copies of A and a line of its own.
      {"a block's inserts counted as their copies",
       dxfFile(a + dxfBlock("U", dxfInsert("A", 2, 3) + dxfLine(0, 1)), dxfInsert("A", 1, 1)),
       1,
       {"6:DXF File: 1 block that no INSERT names, 7 entities not in the drawing: \"U\" at line 34 (7 entities)"}},
      // Five levels of 100 x 100 copies: 10^20 lines, held at the largest count.
      {"nested arrays past any count", nestedArrays, 1,
       {"6:DXF File: 1 block that no INSERT names, 9223372036854775807 entities not in the drawing: \"L6\" at line "
        "182 (9223372036854775807 entities)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Messages messages;
    QRNSkin skin;
    EXPECT_EQ(importedEdges(folder.path() + "/outside.dxf", c.text, skin), c.edgesLeft);
    for (const std::string& text : c.told)
      EXPECT_TRUE(messages.has(text)) << text << "\n" << messages.all();
    if (c.told.empty()) {
      EXPECT_EQ(messages.all().find("not in the drawing"), std::string::npos) << messages.all();
    }
  }
}

// An LWPOLYLINE whose vertex count disagrees with its vertices is not read,
// and the import says so and counts it: two patches of area 6 once went
// without a word.
TEST(DxfImport, PolylineOfTheWrongCountIsNamed)
{
  TestSupport::TempFolder folder("dxf");
  const std::string poly = "  0\nLWPOLYLINE\n 90\n3\n 70\n1\n 10\n0\n 20\n0\n 10\n3\n 20\n0\n 10\n3\n 20\n2\n 10\n0\n 20\n2\n";
  const std::string path = folder.path() + "/count.dxf";
  writeAll(path, dxfFile("", poly + poly));
  Messages messages;
  QRNSkin skin;
  ASSERT_TRUE(QRNSkinReader(&skin).loadDXFModel(path.c_str(), 1));
  EXPECT_EQ(patches(skin).size(), 0u);
  EXPECT_TRUE(messages.has("6:Skipped LWPOLYLINE at line 12 of DXF File: 4 vertices where its count (group 90) says 3"))
      << messages.all();
  EXPECT_TRUE(messages.has("2:DXF File: 2 entities not read (2 LWPOLYLINE)")) << messages.all();
}

namespace {

// A polyface mesh (POLYLINE of flag 64): its vertices, then its faces by
// 1-based vertex number.
std::string dxfPolyface(const std::vector<QRNReal3D>& points, const std::vector<std::vector<int>>& faces)
{
  std::string text = "  0\nPOLYLINE\n  8\n0\n 66\n1\n 70\n64\n 71\n" + std::to_string(points.size()) + "\n 72\n" +
                     std::to_string(faces.size()) + "\n";
  char number[64];
  for (const QRNReal3D& p : points) {
    text += "  0\nVERTEX\n  8\n0\n";
    for (const auto& [code, value] : {std::pair<int, double>{10, p.x}, {20, p.y}, {30, p.z}}) {
      std::snprintf(number, sizeof number, "%.17g", value);
      text += " " + std::to_string(code) + "\n" + number + "\n";
    }
    text += " 70\n192\n";
  }
  for (const std::vector<int>& face : faces) {
    text += "  0\nVERTEX\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 70\n128\n";
    for (std::size_t k = 0; k < face.size(); ++k)
      text += " " + std::to_string(71 + k) + "\n" + std::to_string(face[k]) + "\n";
  }
  return text + "  0\nSEQEND\n  8\n0\n";
}

}  // namespace

// Faces the skin keeps no patch of their own for are counted and named: a
// mesh whose two halves each close with a wall on the plane between them
// (as assimp's wuson.dxf, the walls 2e-5 apart: 28 of its 3,732 faces, 1.7 %
// of its area, went without a word) comes in with one patch for both walls;
// a face whose corners lie on a line makes none.
TEST(DxfImport, FacesWithoutAPatchOfTheirOwnAreNamed)
{
  TestSupport::TempFolder folder("dxf");
  const double e = 1e-5;
  // Two walls on x = ±1e-5, the left one turned the other way, and a face
  // of the right half.
  const std::string walls = dxfPolyface(
      {{e, 0, 0}, {e, 1, 0}, {e, 1, 1}, {e, 0, 1}, {-e, 0, 0}, {-e, 1, 0}, {-e, 1, 1}, {-e, 0, 1}, {1, 0, 0}},
      {{1, 2, 3, 4}, {5, 8, 7, 6}, {1, 9, 2}});
  // A face whose corners lie on one line.
  const std::string sliver = "  0\n3DFACE\n  8\n0\n 10\n5\n 20\n0\n 30\n0\n 11\n6\n 21\n0\n 31\n0\n 12\n5.5\n 22\n"
                             "0\n 32\n0\n 13\n5.5\n 23\n0\n 33\n0\n";
  const struct
  {
    const char* name;
    std::string entities;
    std::size_t patches;
    const char* summary;
  } cases[] = {
      {"coincident walls", walls, 2,
       "2:DXF File: 1 face lies within the tolerance (0.001) of a face read before and shares its patch"},
      {"sliver", sliver, 0, "2:DXF File: 1 face makes no surface within the tolerance (0.001) and was not made"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.path() + "/faces.dxf";
    writeAll(path, dxfFile("", c.entities));
    Messages messages;
    QRNSkin skin;
    ASSERT_TRUE(QRNSkinReader(&skin).loadDXFModel(path.c_str(), 1));
    EXPECT_EQ(patches(skin).size(), c.patches);
    EXPECT_TRUE(messages.has(c.summary)) << messages.all();
  }
}

namespace {

struct Imported
{
  std::size_t patches = 0, edges = 0, nodes = 0;
  double area = 0.0;
};

// Counts and polygon area of a skin after an import.
Imported imported(QRNSkin& skin)
{
  Imported out;
  out.edges = edges(skin).size();
  skin.getNodeList().forEach([&](QRN::CompGeom::Mesher::Node* n) { out.nodes += n ? 1 : 0; });
  for (QRNPatch* p : patches(skin)) {
    ++out.patches;
    if (!p->surface || p->surface->getType() != QRNGeometricalObject::POLYGON)
      continue;
    const std::vector<QRNReal3D>& v = static_cast<QRNPolygon*>(p->surface)->getVertices();
    QRNReal3D twice(0, 0, 0);
    for (std::size_t k = 0; k < v.size(); ++k)
      twice = twice + v[k].cross(v[(k + 1) % v.size()]);
    out.area += 0.5 * twice.norm();
  }
  return out;
}

// An INSERT of a block (a triangle face, a line off one corner, a point)
// with the given array; the spacings as DXF numbers.
std::string arrayFile(int rows, int columns, const char* rowSpacing, const char* columnSpacing)
{
  const std::string block =
      dxfBlock("T", "  0\n3DFACE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n 12\n0\n 22\n1\n 32\n0\n"
                    " 13\n0\n 23\n1\n 33\n0\n" +
                        dxfLine(1, 3) + "  0\nPOINT\n  8\n0\n 10\n5\n 20\n5\n 30\n0\n");
  const std::string insert = "  0\nINSERT\n  2\nT\n 10\n0\n 20\n0\n 30\n0\n 70\n" + std::to_string(columns) +
                             "\n 71\n" + std::to_string(rows) + "\n 44\n" + columnSpacing + "\n 45\n" + rowSpacing +
                             "\n";
  return dxfFile(block, insert);
}

}  // namespace

// Copies of a block keep their own entities, also where they land on one
// another: the sewing splits and joins nothing of a copy at an earlier
// one's place, so an array comes in as that many single copies.
TEST(DxfImport, CoincidentCopiesKeepTheirOwnEntities)
{
  TestSupport::TempFolder folder("dxf");
  const std::string path = folder.path() + "/array.dxf";
  writeAll(path, arrayFile(1, 1, "0", "0"));
  QRNSkin single;
  ASSERT_TRUE(QRNSkinReader(&single).loadDXFModel(path.c_str(), 1));
  const Imported one = imported(single);
  ASSERT_EQ(one.patches, 1u);
  const struct
  {
    const char* name;
    int rows, columns;
    const char* rowSpacing;
    const char* columnSpacing;
  } cases[] = {
      {"20 x 20 at zero spacing", 20, 20, "0", "0"},
      {"rows at zero spacing", 8, 3, "0", "4"},
      {"columns at zero spacing", 3, 8, "4", "0"},
      {"copies apart", 3, 3, "4", "4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeAll(path, arrayFile(c.rows, c.columns, c.rowSpacing, c.columnSpacing));
    QRNSkin skin;
    ASSERT_TRUE(QRNSkinReader(&skin).loadDXFModel(path.c_str(), 1));
    const Imported got = imported(skin);
    const std::size_t copies = static_cast<std::size_t>(c.rows * c.columns);
    EXPECT_EQ(got.patches, copies * one.patches);
    EXPECT_EQ(got.edges, copies * one.edges);
    EXPECT_EQ(got.nodes, copies * one.nodes);
    EXPECT_NEAR(got.area, static_cast<double>(copies) * one.area, 1e-9);
  }
}
