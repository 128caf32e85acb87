// The SRF import: build mode from files made by the record library and by
// the export, match mode against the skin that wrote them, the number maps,
// the letter from the extension, and files that are cut or carry records
// the reader cannot use.

#include <FacetFile/FacetFile.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshCanonicalCone.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <TestSupport/TempFolder.h>

#include <GeometryTestSupport/ExportTestSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using ExportTest::Messages;

namespace {

// Writes records through the library: each step fills one record.
void writeSrf(const std::string& path, const std::vector<std::function<void(SRF_File*)>>& steps)
{
  SRF_File* file = SRF_OpenWriteFile(path.c_str());
  ASSERT_NE(file, nullptr);
  for (const auto& step : steps) {
    step(file);
    ASSERT_TRUE(SRF_WriteRecord(file));
  }
  ASSERT_TRUE(SRF_CloseFile(file));
}

std::function<void(SRF_File*)> tri(int group, std::vector<float> corners)
{
  return [=](SRF_File* f) {
    SRF_SetTriangleVertices(f, corners.data());
    SRF_SetGroup(f, group);
  };
}

std::function<void(SRF_File*)> seg(int group, float z, float radius)
{
  return [=](SRF_File* f) {
    const float a[3] = {0, 0, z}, b[3] = {0, 0, z + 1};
    SRF_SetGroup(f, group);
    SRF_SetSegmentVertex(f, 0, a);
    SRF_SetSegmentVertex(f, 1, b);
    SRF_SetSegmentRadius(f, radius);
  };
}

std::function<void(SRF_File*)> material(int group, const char* text)
{
  return [=](SRF_File* f) {
    SRF_SetGroup(f, group);
    SRF_SetGroupMaterialName(f, text);
  };
}

int elementCount(QRNSkin& skin)
{
  int n = 0;
  skin.getGroupList().forEach([&](QRNGroup* g) {
    for (QRNMeshElem* e = g->getSurfaceMesh()->firstElement; e; e = e->next)
      ++n;
  });
  return n;
}

std::vector<char> bytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<char>& data)
{
  std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
}

class SrfImport : public ::testing::Test
{
protected:
  TestSupport::TempFolder folder{"skin-srf-in"};
};

// The letter a blank solver takes from the last extension of the name.
TEST_F(SrfImport, LetterFromTheExtension)
{
  struct Case
  {
    const char* name;
    char letter;
  };
  const Case cases[] = {{"a.posrf", 'P'}, {"a.SBRSRF", 'S'}, {"a.gtdsrf", 'G'}, {"a.irsrf", 'I'},
                        {"a.srf", 'M'},   {"plain", 'M'},    {"dir.posrf/plain", 'M'}};
  for (const Case& c : cases)
    EXPECT_EQ(QRNSkinReader::solverLetterOf(c.name), c.letter) << c.name;

  std::filesystem::create_directories(folder.file("dir.posrf"));
  const std::string path = folder.file("dir.posrf/model.gtdsrf");
  writeSrf(path, {tri(4, {0, 0, 0, 1, 0, 0, 0, 1, 0})});
  QRNSkin skin;
  ASSERT_TRUE(QRNSkinReader(&skin).loadMeshSRF(path.c_str(), ' ', false, false));
  EXPECT_EQ(skin.getGroupType(4), 'G');
}

// Build mode: groups by the absolute group byte (0 into 1), double faces,
// shared corners, a degenerate triangle that takes no number, number maps
// that gain no keys, radii and trimmed materials.
TEST_F(SrfImport, BuildMode)
{
  const std::string path = folder.file("build.srf");
  writeSrf(path, {
                     [](SRF_File* f) { SRF_SetTolerance(f, 1e-4f); },
                     tri(-5, {0, 0, 0, 1, 0, 0, 0, 1, 0}),
                     tri(0, {1, 0, 0, 1, 1, 0, 0, 1, 0}),
                     tri(1, {2, 0, 0, 2, 0, 0, 3, 1, 0}),  // two equal corners
                     tri(1, {5, 0, 0, 6, 0, 0, 5, 1, 0}),
                     seg(7, 0, 0.1f),
                     seg(7, 3, 0.2f),
                     material(5, "QRN_MAT_DB:/db/Copper "),
                     material(1, "/"),
                 });
  QRNSkin skin;
  std::map<int, QRNMeshElem*> elements{{3, nullptr}, {9, nullptr}};
  std::map<int, QRNMeshWire*> wires{{2, nullptr}};
  Messages messages;
  ASSERT_TRUE(skin.loadMeshSRF(path.c_str(), 'M', elements, wires, false, false));
  EXPECT_TRUE(messages.texts().empty());
  EXPECT_DOUBLE_EQ(skin.getMeshTolerance(), static_cast<double>(1e-4f));

  EXPECT_EQ(elementCount(skin), 3);
  ASSERT_EQ(elements.size(), 2u);
  ASSERT_NE(elements[3], nullptr);
  EXPECT_EQ(elements[3]->verts[0]->coord(), QRNReal3D(5, 0, 0)) << "the skipped triangle took no number";
  EXPECT_EQ(elements[9], nullptr);
  ASSERT_EQ(wires.size(), 1u);
  ASSERT_NE(wires[2], nullptr);
  EXPECT_EQ(wires[2]->verts[0]->coord(), QRNReal3D(0, 0, 3));

  const QRNMeshElem* first = skin.getGroup(5)->getSurfaceMesh()->firstElement;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isDoubleFace());
  auto cornerAt = [](const QRNMeshElem* e, const QRNReal3D& p) -> const QRNMeshVert* {
    for (int k = 0; k < e->numVerts; ++k)
      if (e->verts[k]->coord() == p)
        return e->verts[k];
    return nullptr;
  };
  const QRNMeshElem* second = skin.getGroup(1)->getSurfaceMesh()->firstElement;
  while (second && !cornerAt(second, QRNReal3D(1, 1, 0)))
    second = second->next;
  ASSERT_NE(second, nullptr) << "group 0 goes into group 1";
  EXPECT_FALSE(second->isDoubleFace());
  for (const QRNReal3D& shared : {QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0)}) {
    ASSERT_NE(cornerAt(first, shared), nullptr);
    EXPECT_EQ(cornerAt(first, shared), cornerAt(second, shared)) << "corners at one position share a vertex";
  }

  EXPECT_DOUBLE_EQ(skin.getGroup(7)->getWireRadius(), static_cast<double>(0.2f));
  EXPECT_STREQ(skin.getGroup(5)->getMaterial(), "Copper");
  EXPECT_STREQ(skin.getGroup(1)->getMaterial(), "Conductor");
  EXPECT_EQ(skin.getGroupType(7), 'M');
}

// Each polygon kind brings what it carries and nothing else: volumes from
// 'p', the orientation and the first thickness from 'A', triangles and
// quadrilaterals alike. The prescan's cell size counts the sides of each
// kind and of a segment.
TEST_F(SrfImport, PolygonKindsAndTheCellSize)
{
  struct Case
  {
    const char* name;
    bool quad;
    bool volumes, orientation, thickness;
  };
  const Case cases[] = {
      {"P triangle", false, false, false, false},    {"p triangle", false, true, false, false},
      {"A triangle oriented", false, false, true, false}, {"A triangle with thicknesses", false, false, false, true},
      {"P quadrilateral", true, false, false, false}, {"p quadrilateral", true, true, false, false},
      {"A quadrilateral with both", true, false, true, true},
  };
  const std::vector<float> triangle = {0, 0, 0, 3, 0, 0, 0, 4, 0};  // sides 3, 5, 4
  const std::vector<float> square = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  for (const Case& c : cases) {
    const std::string path = folder.file("kinds.srf");
    writeSrf(path, {[&](SRF_File* f) {
                      if (c.quad)
                        SRF_SetQuadVertices(f, square.data());
                      else
                        SRF_SetTriangleVertices(f, triangle.data());
                      SRF_SetGroup(f, 1);
                      if (c.volumes)
                        SRF_SetPolygonVolumes(f, 3, 4);
                      const float orientation[3] = {0, 1, 0}, thickness[2] = {0.25f, 0.5f};
                      if (c.orientation)
                        SRF_SetPolygonFSSorientation(f, orientation);
                      if (c.thickness)
                        SRF_SetPolygonThickness(f, 2, thickness);
                    },
                    seg(2, 5, 0.1f)});
    QRNSkin skin;
    ASSERT_TRUE(QRNSkinReader(&skin).loadMeshSRF(path.c_str(), 'M', false, false)) << c.name;
    const QRNMeshElem* e = skin.getGroup(1)->getSurfaceMesh()->firstElement;
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_EQ(e->numVerts, c.quad ? 4 : 3) << c.name;
    EXPECT_EQ(e->frontVolume, c.volumes ? 3 : 0) << c.name;
    EXPECT_EQ(e->backVolume, c.volumes ? 4 : 0) << c.name;
    EXPECT_EQ(e->fssOrientation != nullptr, c.orientation) << c.name;
    if (c.orientation && e->fssOrientation)
      EXPECT_EQ(*e->fssOrientation, QRNReal3D(0, 1, 0)) << c.name;
    double thickness = 0;
    EXPECT_EQ(e->attributeSet().getAttribute("THICKNESS", thickness), c.thickness) << c.name;
    if (c.thickness)
      EXPECT_DOUBLE_EQ(thickness, 0.25) << c.name;
    // Squared sides: 9 + 25 + 16 or 4 x 1, and the segment's 1.
    const double sum = (c.quad ? 4.0 : 50.0) + 1.0;
    const double sides = (c.quad ? 4.0 : 3.0) + 1.0;
    EXPECT_DOUBLE_EQ(skin.getUSSCellSize(), std::sqrt(sum / (sides + 1.0)) / 40.0) << c.name;
  }
}

// Export, then import into an empty skin (counts and positions) and back
// into the skin that wrote the file (every element found).
TEST_F(SrfImport, RoundTripBuildAndMatch)
{
  QRNSkin source;
  QRNMesh2D* mesh = source.insGroup(2)->getSurfaceMesh();
  std::vector<QRNMeshElem*> made;
  for (int i = 0; i < 4; ++i) {
    auto v = [&](double x, double y) { return mesh->insVert(QRNReal3D(x, y, 0.5 * i), true); };
    made.push_back(mesh->insTri(v(i, 0), v(i + 1, 0), v(i, 1)));
    made.push_back(mesh->insQuad(v(i + 1, 0), v(i + 2, 0), v(i + 2, 1), v(i + 1, 1)));
  }
  source.addMeshCanonicalObject(new QRNMeshCanonicalCone(&source, 0.5, 0.5, 0.25, 0.25, QRNReal3D(1, 2, 3), 4.0,
                                                          QRNMatrix3D(), 0, 0, 2));
  source.setGroupType(2, 'G');
  const std::string path = folder.file("round.gtdsrf");
  ASSERT_TRUE(QRNSkinReader(&source).saveMeshSRF(path.c_str(), 'G', "", true, false));

  QRNSkin copy;
  ASSERT_TRUE(copy.loadMeshSRF(path.c_str(), ' ', false, false));
  ASSERT_EQ(elementCount(copy), 8);
  const QRNMeshElem* e = copy.getGroup(2)->getSurfaceMesh()->firstElement;
  for (const QRNMeshElem* m : made) {
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->numVerts, m->numVerts);
    for (int k = 0; k < m->numVerts; ++k)
      for (int d = 0; d < 3; ++d)
        EXPECT_NEAR(e->verts[k]->coord()[d], m->verts[k]->coord()[d], 1e-6);
    e = e->next;
  }
  int cones = 0;
  copy.getCanonicalObjList().forEach(
      [&](QRN::CompGeom::Utility::Object* o) { cones += dynamic_cast<QRNMeshCanonicalCone*>(o) ? 1 : 0; });
  EXPECT_EQ(cones, 1);

  // The export numbers elements in mesh order.
  made.clear();
  for (QRNMeshElem* m = source.getGroup(2)->getSurfaceMesh()->firstElement; m; m = m->next)
    made.push_back(m);
  std::map<int, QRNMeshElem*> found;
  for (int k = 1; k <= 8; ++k)
    found[k] = nullptr;
  std::map<int, QRNMeshWire*> wires;
  Messages messages;
  ASSERT_TRUE(source.loadMeshSRF(path.c_str(), 'G', found, wires, true, false));
  for (int k = 1; k <= 8; ++k)
    EXPECT_EQ(found[k], made[static_cast<std::size_t>(k - 1)]) << k;
  EXPECT_EQ(elementCount(source), 8) << "match mode adds no element";
}

// Match mode: a polygon with no element on the skin gives one notice each
// time and takes no number; the next polygon found takes number 1.
TEST_F(SrfImport, MatchModeReportsPolygonsNotFound)
{
  QRNSkin source;
  QRNMesh2D* mesh = source.insGroup(1)->getSurfaceMesh();
  auto v = [&](QRNMesh2D* m, double x, double y) { return m->insVert(QRNReal3D(x, y, 0), true); };
  mesh->insTri(v(mesh, 0, 0), v(mesh, 1, 0), v(mesh, 0, 1));
  mesh->insTri(v(mesh, 5, 0), v(mesh, 6, 0), v(mesh, 5, 1));
  const std::string path = folder.file("match.srf");
  ASSERT_TRUE(QRNSkinReader(&source).saveMeshSRF(path.c_str(), 'M', "", false, false));

  QRNSkin partial;
  QRNMesh2D* kept = partial.insGroup(1)->getSurfaceMesh();
  QRNMeshElem* second = kept->insTri(v(kept, 5, 0), v(kept, 6, 0), v(kept, 5, 1));
  std::map<int, QRNMeshElem*> found{{1, nullptr}, {2, nullptr}};
  std::map<int, QRNMeshWire*> wires;
  Messages messages;
  ASSERT_TRUE(partial.loadMeshSRF(path.c_str(), 'M', found, wires, true, false));
  EXPECT_EQ(messages.texts(), (std::vector<std::string>{"4:Corresponding element on the skin not found."}));
  EXPECT_EQ(found[1], second);
  EXPECT_EQ(found[2], nullptr);
  EXPECT_EQ(elementCount(partial), 1);
}

// A cut file fails with the count of records read before anything is built,
// the skin left as it was; a record the reader cannot use is counted once at
// the end.
TEST_F(SrfImport, CutFilesAndIgnoredRecords)
{
  const std::string path = folder.file("whole.srf");
  writeSrf(path, {tri(1, {0, 0, 0, 1, 0, 0, 0, 1, 0}), tri(1, {2, 0, 0, 3, 0, 0, 2, 1, 0})});
  const std::vector<char> whole = bytes(path);
  const std::string cutPath = folder.file("cut.srf");
  for (std::size_t size = 1; size < whole.size(); ++size) {
    writeBytes(cutPath, std::vector<char>(whole.begin(), whole.begin() + static_cast<long>(size)));
    QRNSkin skin;
    Messages messages;
    const bool loaded = skin.loadMeshSRF(cutPath.c_str(), 'M', false, false);
    const bool atFrame = size == whole.size() / 2;
    EXPECT_EQ(loaded, atFrame) << size;
    if (!atFrame) {
      ASSERT_EQ(messages.texts().size(), 1u) << size;
      EXPECT_NE(messages.texts()[0].find(size < whole.size() / 2 ? "after 0 records" : "after 1 records"),
                std::string::npos)
          << messages.texts()[0];
    }
    EXPECT_EQ(elementCount(skin), atFrame ? 1 : 0) << size;
  }

  // A record of a letter the reader does not know, beside a macro group.
  std::vector<char> data = whole;
  const std::vector<char> unknown = {8, 0, 0, 0, 'Q', 1, 1, 0, 0, 0, 0, 0, 8, 0, 0, 0};
  data.insert(data.end(), unknown.begin(), unknown.end());
  const std::string mixed = folder.file("mixed.srf");
  writeBytes(mixed, data);
  {
    SRF_File* f = SRF_OpenAppendFile(mixed.c_str());
    ASSERT_NE(f, nullptr);
    const int groups[2] = {1, 3};
    SRF_SetMacroGroupGroups(f, 2, groups);
    SRF_SetMacroGroupName(f, "Ant");
    ASSERT_TRUE(SRF_WriteRecord(f));
    ASSERT_TRUE(SRF_CloseFile(f));
  }
  QRNSkin skin;
  Messages messages;
  ASSERT_TRUE(skin.loadMeshSRF(mixed.c_str(), 'M', false, false));
  EXPECT_EQ(messages.texts(),
            std::vector<std::string>{"6:Warning: 1 SRF records ignored when reading " + mixed + "."});
  ASSERT_NE(skin.getGroup(3), nullptr);
}

}  // namespace

namespace {

// Older models: only base.posrf is there; ports and loads on numbers that
// the file made keep exactly those objects, the others go (two in a row
// too), and one without numbers stays.
TEST_F(SrfImport, OldModelResolvesPortsByNumber)
{
  std::vector<std::function<void(SRF_File*)>> steps;
  for (int i = 0; i < 8; ++i)
    steps.push_back(tri(2, {float(i), 0, 0, float(i) + 1, 0, 0, float(i), 1, 0}));
  const std::string base = folder.file("old");
  writeSrf(base + ".posrf", steps);

  QRNSkin skin;
  auto port = [&](const char* name, int kind, std::vector<int> numbers) {
    QRNPort p;
    p.name = name;
    p.kind = kind;
    p.extra = numbers;
    skin.getPortList().push_back(p);
  };
  port("kept", 1, {3, 8});
  port("beyond", 1, {3, 9});
  port("wires", 0, {1});
  port("network", 2, {1});
  port("plain", 2, {});
  QRNLoad load;
  load.kind = 1;
  load.extra = {2};
  skin.getLoadList().push_back(load);

  EXPECT_FALSE(QRNSkinReader(&skin).loadOldModel(folder.file("missing").c_str()));
  ASSERT_EQ(skin.getPortList().size(), 5u) << "nothing read, nothing resolved";

  ASSERT_TRUE(QRNSkinReader(&skin).loadOldModel(base.c_str()));
  EXPECT_EQ(skin.getGroupType(2), 'P');
  std::vector<std::string> names;
  for (const QRNPort& p : skin.getPortList())
    names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "plain"}));
  const QRNPort& kept = skin.getPortList().front();
  ASSERT_EQ(kept.meshObjects.size(), 2u);
  EXPECT_TRUE(kept.extra.empty());
  const auto* third = dynamic_cast<const QRNMeshElem*>(kept.meshObjects[0]);
  const auto* eighth = dynamic_cast<const QRNMeshElem*>(kept.meshObjects[1]);
  ASSERT_TRUE(third && eighth);
  EXPECT_EQ(third->verts[0]->coord()[0] + eighth->verts[0]->coord()[0], 2.0 + 7.0);
  ASSERT_EQ(skin.getLoadList().size(), 1u);
  EXPECT_EQ(skin.getLoadList()[0].meshObjects.size(), 1u);
}

}  // namespace

namespace {

// One frame as the file format lays it out, values given as raw 32-bit words.
std::vector<char> frame(char letter, const std::vector<std::int32_t>& values)
{
  const std::int32_t length = static_cast<std::int32_t>(4 + 4 * values.size());
  std::vector<char> out(reinterpret_cast<const char*>(&length), reinterpret_cast<const char*>(&length) + 4);
  out.push_back(letter);
  out.push_back(static_cast<char>(values.size() > 255 ? 255 : values.size()));
  out.push_back(1);
  out.push_back(0);
  const char* v = reinterpret_cast<const char*>(values.data());
  out.insert(out.end(), v, v + 4 * values.size());
  out.insert(out.end(), reinterpret_cast<const char*>(&length), reinterpret_cast<const char*>(&length) + 4);
  return out;
}

std::int32_t word(float f)
{
  std::int32_t w = 0;
  std::memcpy(&w, &f, 4);
  return w;
}

// Writes `data` to `path` and loads it into `skin`: the load passes and its
// one message counts `ignored` records.
void loadCountingIgnored(QRNSkin& skin, const std::string& path, const std::vector<char>& data, int ignored)
{
  writeBytes(path, data);
  Messages messages;
  ASSERT_TRUE(skin.loadMeshSRF(path.c_str(), 'M', false, false));
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"6:Warning: " + std::to_string(ignored) +
                                                       " SRF records ignored when reading " + path + "."});
}

// NURBS sizes of 10^9 and -1 and a 4 kB material text are refused record by
// record, counted once, and allocate nothing on the way.
TEST_F(SrfImport, HostileRecordsAreCountedNotTrusted)
{
  std::vector<char> data;
  for (float size : {1e9f, -1.0f}) {
    std::vector<std::int32_t> values(8, word(size));
    values[0] = word(0);
    const std::vector<char> f = frame('N', values);
    data.insert(data.end(), f.begin(), f.end());
  }
  const std::vector<char> text = frame('M', std::vector<std::int32_t>(1024, 0x41414141));
  data.insert(data.end(), text.begin(), text.end());
  QRNSkin skin;
  ASSERT_NO_FATAL_FAILURE(loadCountingIgnored(skin, folder.file("hostile.srf"), data, 3));
  EXPECT_STREQ(skin.getGroup(1) ? skin.getGroup(1)->getMaterial() : "Conductor", "Conductor");
}

// An 'A' record of layout 1 reads as a triangle whatever its length: one
// holding a corner and a bit places that corner, then is counted ignored,
// as the corner-by-corner reading does.
TEST_F(SrfImport, ShortTriangleRecordPlacesTheCornersItHolds)
{
  std::vector<char> data = frame('A', {word(1), word(2), word(3), word(4)});
  data[7] = 1;  // the layout: a triangle with thicknesses
  QRNSkin skin;
  ASSERT_NO_FATAL_FAILURE(loadCountingIgnored(skin, folder.file("short.srf"), data, 1));
  EXPECT_EQ(elementCount(skin), 0);
  const QRNMeshVert* v = skin.getGlobalMesh()->getFirstVertex();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->position, QRNReal3D(1, 2, 3));
  EXPECT_EQ(v->next, nullptr);
}

}  // namespace
