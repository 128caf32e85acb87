// The SRF export read back by the record library's independent Python
// reader: record letters per solver letter, group bytes, placed values,
// element numbers, canonical records and material texts.

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNFSSMaterial.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshCanonicalCone.h>
#include <SkinForge/QRNMeshCanonicalEllipse.h>
#include <SkinForge/QRNMeshCanonicalSphere.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshRef.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWedge.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SurfKit/QRNLine.h>
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include "ExportTestSupport.h"
#include "../exports/SrfRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using ExportTest::Record;
using ExportTest::readSrf;

namespace {

std::string letters(const std::vector<Record>& records)
{
  std::string out;
  for (const Record& r : records)
    out += r.letter;
  return out;
}

std::vector<int> groups(const std::vector<Record>& records, char letter)
{
  std::vector<int> out;
  for (const Record& r : records)
    if (r.letter == letter)
      out.push_back(r.group);
  return out;
}

QRNMeshElem* triangle(QRNMesh2D* mesh, double x)
{
  return mesh->insTri(mesh->insVert(QRNReal3D(x, 0, 0), false), mesh->insVert(QRNReal3D(x + 1, 0, 0), false),
                      mesh->insVert(QRNReal3D(x, 1, 0), false));
}

QRNGroup* group(QRNSkin& skin, int number, char type)
{
  QRNGroup* g = skin.insGroup(number);
  skin.setGroupType(number, type);
  return g;
}

struct PlacedRef : QRNMeshRef
{
  PlacedRef(QRNSkinParameters* parameters, const QRNReal3D& origin, double a)
      : QRNMeshRef(parameters, MESH_REF, origin, a, 0, 0)
  {
  }
};

class SrfExport : public ::testing::Test
{
protected:
  // Exports and reads back; false (and no records) when the export fails.
  bool save(char letter, std::vector<Record>& records, const char* name = "", bool volumes = true)
  {
    path = folder.file("mesh.srf");
    std::filesystem::remove(path);
    if (!QRNSkinReader(&skin).saveMeshSRF(path.c_str(), letter, name, volumes, false))
      return false;
    records = readSrf(path);
    return true;
  }
  bool exists(const std::string& p) const { return std::filesystem::exists(p); }

  TestSupport::TempFolder folder{"skin-srf"};
  std::string path;
  QRNSkin skin;
};

// Which groups a letter takes, the record order, the group bytes of
// double-faced elements and the element numbers left on the skin.
TEST_F(SrfExport, LettersGroupsAndNumbers)
{
  QRNMeshElem* m = triangle(group(skin, 1, 'M')->getSurfaceMesh(), 0);
  QRNMeshElem* f = triangle(group(skin, 2, 'F')->getSurfaceMesh(), 2);
  QRNMeshElem* g = triangle(group(skin, 3, 'G')->getSurfaceMesh(), 4);
  QRNGroup* wires = group(skin, 4, 'P');
  wires->getWireMesh()->insWire(wires->getWireMesh()->insVert(QRNReal3D(0, 0, 5), false),
                                wires->getWireMesh()->insVert(QRNReal3D(0, 0, 6), false));
  skin.setGroupWireRadius(4, 0.125);
  for (QRNMeshElem* e : {m, f, g})
    e->setDoubleFace(true);

  struct Case
  {
    char letter;
    const char* sequence;
    std::vector<int> polygonGroups;
  };
  const Case cases[] = {
      {'M', "GPPMM", {-1, 2}},
      {'G', "GPM", {3}},
      {'P', "GLM", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    std::vector<Record> records;
    ASSERT_TRUE(save(c.letter, records));
    EXPECT_FALSE(exists(path + ".part"));
    EXPECT_EQ(letters(records), c.sequence);
    EXPECT_EQ(groups(records, 'P'), c.polygonGroups);
  }
  EXPECT_EQ(m->number, 1);
  EXPECT_EQ(f->number, 2);

  std::vector<Record> records;
  ASSERT_TRUE(save('P', records));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_FLOAT_EQ(records[0].floats.at(0), 1e-5f);
  EXPECT_EQ(records[1].group, 4);
  EXPECT_EQ(records[1].floats, (std::vector<float>{0, 0, 5, 0, 0, 6, 0.125f}));
  EXPECT_EQ(records[2].text(), "QRN_MAT_DB:/Conductor");

  // A letter without a mesh: false and no file.
  EXPECT_FALSE(save('S', records));
  EXPECT_FALSE(exists(path));
}

// A mesh reference writes its meshes again, placed by R·p + t, with new
// numbers; the element ends with the number of the copy.
TEST_F(SrfExport, MeshReferenceCopiesArePlaced)
{
  QRNGroup* g = group(skin, 1, 'M');
  triangle(g->getSurfaceMesh(), 0);
  auto* ref = new PlacedRef(&skin, QRNReal3D(10, 0, 0), 90.0);
  auto* mesh = new QRNMesh2D(g, &skin);
  QRNMeshElem* copy = triangle(mesh, 0);
  ref->patchMeshes.pushBack(mesh);
  skin.getMeshRefList().pushBack(ref);

  std::vector<Record> records;
  ASSERT_TRUE(save('M', records));
  ASSERT_EQ(letters(records), "GPPM");
  EXPECT_EQ(copy->number, 2);
  const std::vector<float>& placed = records[2].floats;
  ASSERT_EQ(placed.size(), 9u);
  for (int corner = 0; corner < 3; ++corner) {
    const QRNReal3D p = ref->transformModelPointToSpace(copy->verts[corner]->coord());
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(placed[corner * 3 + k], p[k], 1e-5) << corner << k;
  }
}

// Volumes on with an empty volume table: plain "P" records, no "m" records.
TEST_F(SrfExport, EmptyVolumeTableWritesNoVolumes)
{
  triangle(group(skin, 1, 'M')->getSurfaceMesh(), 0)->frontVolume = 7;
  std::vector<Record> records;
  ASSERT_TRUE(save('M', records));
  EXPECT_EQ(letters(records), "GPM");
}

// A group number that does not fit the record's byte fails the export with
// a message naming it, and leaves neither the file nor its part file.
TEST_F(SrfExport, GroupNumberOutsideTheByteFails)
{
  // The skin makes no such group itself; older files can carry one.
  auto* wide = new QRNGroup(&skin, 200);
  skin.getGroupList().pushBack(wide);
  triangle(wide->getSurfaceMesh(), 0);
  QRNSkin::setMessage([](const char* text, QRNSkin::MessageType) {
    EXPECT_NE(std::string(text).find("200"), std::string::npos) << text;
    return true;
  });
  std::vector<Record> records;
  EXPECT_FALSE(save('M', records));
  QRNSkin::setMessage(nullptr);
  EXPECT_FALSE(exists(path));
  EXPECT_FALSE(exists(path + ".part"));
}

// Canonical objects by letter: "E" for a cylinder and "F" for a cone with
// "G" (no spheres, no cone base cap), "C" with its upper centre, "S" and "R"
// with "P", nothing for "M".
TEST_F(SrfExport, CanonicalRecordsByLetter)
{
  const QRNMatrix3D frame;  // x, y, z axes
  struct Case
  {
    const char* label;
    char type;
    std::function<void(QRNSkin&, int)> add;
    std::string sequence;  // letters after "G" and the polygon and before the materials
    std::vector<float> values;
  };
  auto cone = [&](double a1, double a2, double t1) {
    return [=](QRNSkin& s, int n) {
      s.addMeshCanonicalObject(
          new QRNMeshCanonicalCone(&s, a1, a1, a2, a2, QRNReal3D(1, 2, 3), 4.0, frame, t1, 0.0, n));
    };
  };
  const Case cases[] = {
      {"G cylinder", 'G', cone(0.5, 0.5, 0.25), "E", {1, 2, 3}},
      {"G cone", 'G', cone(0.5, 0.25, 0), "F", {1, 2, 3}},
      {"G sphere", 'G',
       [](QRNSkin& s, int n) { s.addMeshCanonicalObject(new QRNMeshCanonicalSphere(&s, 1, QRNReal3D(), n, false, 0)); },
       "", {}},
      {"G circle on a cone's lower base", 'G',
       [&](QRNSkin& s, int n) {
         cone(0.5, 0.25, 0)(s, n);
         s.addMeshCanonicalObject(new QRNMeshCanonicalEllipse(&s, 0.5, 0.5, QRNReal3D(1, 2, 3), frame, n));
       },
       "F", {1, 2, 3}},
      {"P cylinder", 'P', cone(0.5, 0.5, 0), "C", {1, 2, 3, 1, 2, 7, 0.5f}},
      {"P tilted cylinder", 'P', cone(0.5, 0.5, 0.25), "", {}},
      {"P scatterer", 'P',
       [](QRNSkin& s, int n) {
         s.addMeshCanonicalObject(new QRNMeshCanonicalSphere(&s, 1.5, QRNReal3D(1, 0, 0), n, true, 2.5));
       },
       "R", {1, 0, 0, 1.5f, 2.5f}},
      {"P circle", 'P',
       [&](QRNSkin& s, int n) {
         s.addMeshCanonicalObject(new QRNMeshCanonicalEllipse(&s, 0.5, 0.5, QRNReal3D(1, 2, 3), frame, n));
       },
       "D", {1, 2, 3, 0, 0, 1, 0.5f}},
      {"M cylinder of an F group", 'F', cone(0.5, 0.5, 0), "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QRNSkin fresh;
    triangle(group(fresh, 1, c.type)->getSurfaceMesh(), 0);
    c.add(fresh, 1);
    const std::string target = folder.file("canonical.srf");
    ASSERT_TRUE(QRNSkinReader(&fresh).saveMeshSRF(target.c_str(), c.type == 'F' ? 'M' : c.type, "", true, false));
    const std::vector<Record> records = readSrf(target);
    ASSERT_GE(records.size(), 2u);
    std::string middle;
    std::size_t at = 2;
    for (; at < records.size() && records[at].letter != 'M'; ++at)
      middle += records[at].letter;
    EXPECT_EQ(middle, c.sequence);
    if (!c.sequence.empty()) {
      const std::vector<float>& values = records[2].floats;
      ASSERT_GE(values.size(), c.values.size());
      for (std::size_t i = 0; i < c.values.size(); ++i)
        EXPECT_FLOAT_EQ(values[i], c.values[i]) << i;
      EXPECT_EQ(records[2].group, 1);
    }
  }
}

// Material references with and without the database folder, the FSS form,
// and macro groups named by the "MacroGroup" attribute in byte order.
TEST_F(SrfExport, MaterialsAndMacroGroups)
{
  triangle(group(skin, 1, 'M')->getSurfaceMesh(), 0);
  group(skin, 2, 'G')->attributeSet().setAttribute("MacroGroup", "b");
  skin.getGroup(1)->attributeSet().setAttribute("MacroGroup", "A");
  group(skin, 3, 'M')->attributeSet().setAttribute("MacroGroup", "a");
  group(skin, 4, 'P')->attributeSet().setAttribute("MacroGroup", "A");
  skin.setGroupMaterial(3, "Copper", "CONDUCTOR");

  const char* saved = std::getenv("TESSARO_MATERIAL_DB");
  const std::string previous = saved ? saved : "";
  struct Case
  {
    const char* database;
    std::vector<std::string> materials;
  };
  const Case cases[] = {
      {nullptr, {"QRN_MAT_DB:/Conductor", "QRN_MAT_DB:/Copper"}},
      {"D:\\db", {"QRN_MAT_DB:D:\\db/Conductor", "QRN_MAT_DB:D:\\db/Copper"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.database ? c.database : "unset");
    if (c.database)
      ::setenv("TESSARO_MATERIAL_DB", c.database, 1);
    else
      ::unsetenv("TESSARO_MATERIAL_DB");
    std::vector<Record> records;
    ASSERT_TRUE(save('M', records));
    EXPECT_EQ(letters(records), "GPMMUUU");
    std::vector<std::string> materials, macros;
    std::vector<std::vector<std::int32_t>> members;
    for (const Record& r : records) {
      if (r.letter == 'M')
        materials.push_back(r.text());
      if (r.letter == 'U') {
        ASSERT_GE(r.ints.size(), 2u);
        const std::size_t count = static_cast<std::size_t>(r.ints[0]);
        ASSERT_GE(r.ints.size(), count + 2);
        members.emplace_back(r.ints.begin() + 1, r.ints.begin() + 1 + count);
        const std::size_t bytes = static_cast<std::size_t>(r.ints[1 + count]);
        std::string name(reinterpret_cast<const char*>(r.ints.data() + 2 + count), bytes);
        macros.push_back(name.substr(0, name.find(' ')));
      }
    }
    EXPECT_EQ(materials, c.materials);
    EXPECT_EQ(groups(records, 'M'), (std::vector<int>{1, 3}));
    EXPECT_EQ(macros, (std::vector<std::string>{"A", "a", "b"}));
    EXPECT_EQ(members, (std::vector<std::vector<std::int32_t>>{{1, 4}, {3}, {2}}));
  }
  if (saved)
    ::setenv("TESSARO_MATERIAL_DB", previous.c_str(), 1);
  else
    ::unsetenv("TESSARO_MATERIAL_DB");
}

}  // namespace

namespace {

// Boundary edges and wedges: adjacency by SRF number only for "G" ("e" with
// the number twice, "w" with both, "W" when an element is missing), plain
// "W" for "P", none through the skin's own export of "M".
TEST_F(SrfExport, EdgesAndWedgesByLetter)
{
  QRNMesh2D* mesh = group(skin, 1, 'G')->getSurfaceMesh();
  QRNMeshElem* a = triangle(mesh, 0);
  QRNMeshElem* b = triangle(mesh, 2);
  auto wedge = [&](QRNMeshElem* e, QRNMeshElem* f, const QRNReal3D& right) {
    QRNMeshWedge w(&skin);
    w.first = QRNReal3D(0, 0, 0);
    w.second = QRNReal3D(1, 0, 0);
    w.normal = QRNReal3D(0, 0, 1);
    w.adjacentNormal = right;
    w.group = 1;
    w.adjacentGroup = 1;
    w.element = e;
    w.adjacentElement = f;
    return w;
  };
  skin.getBoundaryEdges().push_back(wedge(b, nullptr, QRNReal3D(0, 0, -1)));
  skin.getWedges().push_back(wedge(a, b, QRNReal3D(0, 1, 0)));
  skin.getWedges().push_back(wedge(a, nullptr, QRNReal3D(0, 1, 0)));

  std::vector<Record> records;
  ASSERT_TRUE(save('G', records));
  EXPECT_EQ(letters(records), "GPPMewW");
  const int first = records[1].letter == 'P' ? a->number : 0;
  ASSERT_GE(records[4].ints.size(), 14u);
  EXPECT_EQ(records[4].ints[12], b->number);
  EXPECT_EQ(records[4].ints[13], b->number);
  EXPECT_EQ(records[5].ints[12], first);
  EXPECT_EQ(records[5].ints[13], b->number);
  EXPECT_EQ(records[6].floats.size(), 12u);

  skin.setGroupType(1, 'P');
  ASSERT_TRUE(save('P', records));
  EXPECT_EQ(letters(records), "GPPMWWW");

  skin.setGroupType(1, 'M');
  path = folder.file("skin.srf");
  ASSERT_TRUE(skin.saveMeshSRF(path.c_str(), 'M'));
  EXPECT_EQ(letters(readSrf(path)), "GPPM");
}

}  // namespace

#include "../RichSkin.h"

namespace {

// A square patch of group 1, meshed, whose edge from (0,0,0) to (1,0,0)
// carries two wires and a junction.
struct JunctionSkin
{
  explicit JunctionSkin(QRNSkin& s) : skin(s)
  {
    patch = skin.insPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1);
    skin.insertNewEntitiesWithoutComputation();
    const QRNReal3D t1[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    const QRNReal3D t2[3] = {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    skin.addMeshTriangle(patch, t1);
    skin.addMeshTriangle(patch, t2);
    edge = RichSkin::edgeBetween(skin, {0, 0, 0}, {1, 0, 0});
    skin.addMeshWire(edge, {0, 0, 0}, {0.5, 0, 0});
    skin.addMeshWire(edge, {0.5, 0, 0}, {1, 0, 0});
    edge->attributeSet().setAttribute("JUNCTION", "1");
    edge->attributeSet().setAttribute("JUNCTION_ID", "7");
    skin.addAttribute("JUNCTION", "7", "gap7|note");
  }
  // The patch's normal along the edge, as the skin gives it.
  QRNReal3D surfaceNormal() const
  {
    QRNReal3D n;
    EXPECT_TRUE(edge->getSurfaceNormalAt(edge->curve->parameterAt(QRNReal3D(0.25, 0, 0)), n));
    return n;
  }

  QRNSkin& skin;
  QRNPatch* patch = nullptr;
  QRNEdge* edge = nullptr;
};

std::vector<Record> only(const std::vector<Record>& records, char letter)
{
  std::vector<Record> out;
  for (const Record& r : records)
    if (r.letter == letter)
      out.push_back(r);
  return out;
}

// The fields of an "H" record: padded name, type, points, groups.
struct Hinge
{
  std::string name, type;
  int points = -1;
  std::vector<float> values;
  std::vector<int> groups;
};

Hinge hinge(const Record& r)
{
  Hinge h;
  std::size_t at = 0;
  auto text = [&](std::string& out) {
    const std::size_t bytes = static_cast<std::size_t>(r.ints.at(at++));
    ASSERT_LE(at + bytes / 4, r.ints.size());
    out.assign(reinterpret_cast<const char*>(r.ints.data() + at), bytes);
    at += (bytes + 3) / 4;
  };
  text(h.name);
  text(h.type);
  h.points = r.ints.at(at++);
  for (int i = 0; i < 10 * h.points; ++i)
    h.values.push_back(r.floats.at(at++));
  const int count = r.ints.at(at++);
  for (int i = 0; i < count; ++i)
    h.groups.push_back(r.ints.at(at++));
  EXPECT_EQ(at, r.ints.size());
  return h;
}

void makeHinge(QRNGroup* g, const char* name, const char* kind, const char* axis)
{
  AttributeImpl& a = g->attributeSet();
  a.setAttribute("HINGE", "1");
  a.setAttribute("HINGE_NAME", name);
  a.setAttribute("HINGE_TYPE", kind);
  a.setAttribute("HINGE_DATI_AX", axis);
}

// Junction normals from the patch normal s and the wire direction u:
// "JUNCTION_REV" 0 reverses s first; "JUNCTION_GAP" false (or "0") writes
// s × u, true or missing writes s. An unmeshed patch, a positive edge
// group, a skin without the "JUNCTION" section or an edge without a surface
// normal give no junctions, and the export still succeeds.
TEST_F(SrfExport, JunctionNormals)
{
  struct Case
  {
    const char* label;
    const char* rev;
    const char* gap;  // null: no attribute
    double sign;      // of s
    bool crossed;
  };
  const Case cases[] = {
      {"rev 1, gap false", "1", "false", 1, true},
      {"rev 0, gap false", "0", "FALSE", -1, true},
      {"rev 1, gap missing", "1", nullptr, 1, false},
      {"rev 0, gap true", "0", "yes", -1, false},
      {"rev 1, gap 0", "1", "0", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QRNSkin fresh;
    JunctionSkin j(fresh);
    j.edge->attributeSet().setAttribute("JUNCTION_REV", c.rev);
    if (c.gap)
      j.edge->attributeSet().setAttribute("JUNCTION_GAP", c.gap);
    const QRNReal3D s = j.surfaceNormal();
    ASSERT_NEAR(std::fabs(s[2]), 1.0, 1e-9);
    const std::string target = folder.file("junction.srf");
    ASSERT_TRUE(QRNSkinReader(&fresh).saveMeshSRF(target.c_str(), 'M', "", true, false));
    const std::vector<Record> records = readSrf(target);
    EXPECT_EQ(letters(records), "GPPMOOZ");
    const std::vector<Record> junctions = only(records, 'O');
    ASSERT_EQ(junctions.size(), 2u);
    const QRNMeshWire* w = j.edge->mesh->firstWire;
    for (const Record& r : junctions) {
      ASSERT_NE(w, nullptr);
      const QRNReal3D a = w->verts[0]->coord(), b = w->verts[1]->coord();
      const QRNReal3D u = (b - a) * (1.0 / (b - a).norm());
      const QRNReal3D expected = c.crossed ? (s * c.sign).cross(u) : s * c.sign;
      EXPECT_EQ(r.group, 7);
      EXPECT_EQ(r.group2, ' ');
      ASSERT_EQ(r.floats.size(), 9u);
      for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(r.floats[k], static_cast<float>(a[k])) << k;
        EXPECT_FLOAT_EQ(r.floats[3 + k], static_cast<float>(b[k])) << k;
        EXPECT_NEAR(r.floats[6 + k], expected[k], 1e-6) << k;
      }
      w = w->next;
    }
  }

  const std::function<void(JunctionSkin&)> without[] = {
      [](JunctionSkin& j) {
        while (QRNMeshElem* e = j.patch->mesh->firstElement)
          j.patch->mesh->delElem(e);
      },
      [](JunctionSkin& j) { j.edge->group = 3; },
      [](JunctionSkin& j) { j.skin.getAttributeSections().erase("JUNCTION"); },
      // A free edge has no surface normal: its wires lose their records only.
      [](JunctionSkin& j) {
        QRNEdge* free = j.skin.insSegment({0, 0, 2}, {1, 0, 2}, 2);
        j.skin.insertNewEntitiesWithoutComputation();
        ASSERT_TRUE(j.skin.addMeshWire(free, {0, 0, 2}, {1, 0, 2}));
        ASSERT_EQ(free->mesh->numWires, 1);
        free->group = 0;
        free->attributeSet().setAttribute("JUNCTION", "1");
        j.edge->attributeSet().removeAttribute("JUNCTION");
      },
  };
  for (std::size_t i = 0; i < std::size(without); ++i) {
    SCOPED_TRACE(i);
    QRNSkin fresh;
    JunctionSkin j(fresh);
    without[i](j);
    fresh.insGroup(2);
    triangle(fresh.getGroup(2)->getSurfaceMesh(), 5);
    const std::string target = folder.file("nojunction.srf");
    ASSERT_TRUE(QRNSkinReader(&fresh).saveMeshSRF(target.c_str(), 'M', "", true, false));
    EXPECT_TRUE(only(readSrf(target), 'O').empty());
  }
}

// A junction or gap number that does not fit the record's group byte fails
// the export with a message naming it.
TEST_F(SrfExport, JunctionNumbersOutsideTheByteFail)
{
  const std::function<void(JunctionSkin&)> cases[] = {
      [](JunctionSkin& j) { j.edge->attributeSet().setAttribute("JUNCTION_ID", "300"); },
      [](JunctionSkin& j) { j.skin.addAttribute("JUNCTION", "300", "gap|x"); },
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    QRNSkin fresh;
    JunctionSkin j(fresh);
    cases[i](j);
    ExportTest::Messages messages;
    const std::string target = folder.file("wide.srf");
    EXPECT_FALSE(QRNSkinReader(&fresh).saveMeshSRF(target.c_str(), 'M', "", true, false));
    EXPECT_FALSE(exists(target));
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_NE(messages.texts()[0].find("junction number 300"), std::string::npos) << messages.texts()[0];
  }
}

// Gap names in byte order of their keys ("10" before "9"); a value that is
// not two pieces around "|" is left out, empty pieces are dropped.
TEST_F(SrfExport, JunctionGapNamesInKeyOrder)
{
  triangle(group(skin, 1, 'M')->getSurfaceMesh(), 0);
  skin.addAttribute("JUNCTION", "9", "nine|x");
  skin.addAttribute("JUNCTION", "10", "ten|y");
  skin.addAttribute("JUNCTION", "11", "nobar");
  skin.addAttribute("JUNCTION", "12", "a|b|c");
  skin.addAttribute("JUNCTION", "13", "|thirteen||z|");
  std::vector<Record> records;
  ASSERT_TRUE(save('M', records));
  const std::vector<Record> names = only(records, 'Z');
  ASSERT_EQ(names.size(), 3u);
  const std::vector<std::pair<int, std::string>> expected = {
      {10, "QRN_GAP_DB:QRN_GAP_DATABASE.DB/ten"},
      {13, "QRN_GAP_DB:QRN_GAP_DATABASE.DB/thirteen"},
      {9, "QRN_GAP_DB:QRN_GAP_DATABASE.DB/nine"}};
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i].group, expected[i].first);
    EXPECT_EQ(names[i].group2, ' ');
    EXPECT_EQ(names[i].text(), expected[i].second);
  }
}

// Junctions and hinges only for the default target and for "VIRAF" with
// "P"; a hinge of three groups is one record listing them in list order.
TEST_F(SrfExport, JunctionsAndHingesByTarget)
{
  JunctionSkin j(skin);
  for (int n : {2, 3, 4})
    makeHinge(skin.insGroup(n), "flap1", "0", "1 1 2 3 4 5 6 7 8 9 10");
  makeHinge(skin.insGroup(5), "rudder", "0", "0");
  skin.addAttribute("HINGE", "HINGE_AX_NUM_GROUPS", "4");
  struct Case
  {
    const char* name;
    char letter;
    const char* tail;  // the letters after the materials
  };
  const Case cases[] = {
      {"", 'M', "OOZHH"}, {"VIRAF", 'P', "OOZHH"}, {"VIRAF", 'G', ""}, {"OTHER", 'P', ""}, {"viraf", 'P', ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.letter);
    skin.setGroupType(1, c.letter);
    std::vector<Record> records;
    ASSERT_TRUE(save(c.letter, records, c.name));
    const std::string sequence = letters(records);
    const std::string::size_type materials = sequence.rfind('M');
    ASSERT_NE(materials, std::string::npos);
    EXPECT_EQ(sequence.substr(materials + 1), c.tail);
  }
  skin.setGroupType(1, 'M');
  std::vector<Record> records;
  ASSERT_TRUE(save('M', records));
  const std::vector<Record> hinges = only(records, 'H');
  ASSERT_EQ(hinges.size(), 2u);
  EXPECT_EQ(hinges[0].group2, 1);
  const Hinge flap = hinge(hinges[0]);
  EXPECT_EQ(flap.name, "flap1   ");
  EXPECT_EQ(flap.type, "AXIS");
  EXPECT_EQ(flap.points, 1);
  EXPECT_EQ(flap.values, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(flap.groups, (std::vector<int>{2, 3, 4}));
  const Hinge rudder = hinge(hinges[1]);
  EXPECT_EQ(rudder.name, "rudder  ");
  EXPECT_EQ(rudder.points, 0);
  EXPECT_EQ(rudder.groups, (std::vector<int>{5}));

  // Hinge attributes without the section: no hinge records.
  skin.getAttributeSections().erase("HINGE");
  ASSERT_TRUE(save('M', records));
  EXPECT_TRUE(only(records, 'H').empty());
}

// Members by kind: a kind 1 group joins only with the same "HINGE_DATI_PYR";
// a hinge of a kind other than 0 fails the export with a message naming it
// and leaves no file.
TEST_F(SrfExport, HingeKinds)
{
  triangle(group(skin, 1, 'M')->getSurfaceMesh(), 0);
  skin.addAttribute("HINGE", "HINGE_AX_NUM_GROUPS", "1");
  makeHinge(skin.insGroup(2), "h", "0", "0");
  makeHinge(skin.insGroup(3), "h", "1", "0");
  makeHinge(skin.insGroup(4), "h", "1", "0");
  skin.getGroup(4)->attributeSet().setAttribute("HINGE_DATI_PYR", "tilted");
  makeHinge(skin.insGroup(5), "other", "7", "0");
  struct Step
  {
    std::function<void()> change;
    const char* failure;  // null: the export succeeds
  };
  const Step steps[] = {
      {[] {}, "group 4 is of kind 1"},
      {[&] { skin.getGroup(4)->attributeSet().setAttribute("HINGE_DATI_PYR", ""); }, "group 5 is of kind 7"},
      {[&] { skin.getGroup(5)->attributeSet().removeAttribute("HINGE"); }, nullptr},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.failure ? step.failure : "written");
    step.change();
    ExportTest::Messages messages;
    std::vector<Record> records;
    EXPECT_EQ(save('M', records), step.failure == nullptr);
    if (step.failure) {
      EXPECT_FALSE(exists(path));
      EXPECT_FALSE(exists(path + ".part"));
      ASSERT_EQ(messages.texts().size(), 1u);
      EXPECT_NE(messages.texts()[0].find(step.failure), std::string::npos) << messages.texts()[0];
      continue;
    }
    const std::vector<Record> hinges = only(records, 'H');
    ASSERT_EQ(hinges.size(), 1u);
    EXPECT_EQ(hinge(hinges[0]).groups, (std::vector<int>{2, 3, 4}));
  }
}

// The "HINGE_DATI_AX" count comes from outside: it never reaches past the
// numbers its text holds (a partial last point is filled with zeros), a
// negative or huge count writes no points, and each held count is named in
// one warning.
TEST_F(SrfExport, HingeAxisCountsAreHeldToTheText)
{
  triangle(group(skin, 1, 'M')->getSurfaceMesh(), 0);
  skin.addAttribute("HINGE", "HINGE_AX_NUM_GROUPS", "1");
  const std::string ten = " 1 2 3 4 5 6 7 8 9 10";
  struct Case
  {
    const char* label;
    std::string text;
    int points;
    std::vector<float> first;  // leading values
    bool warned;
  };
  const std::vector<Case> cases = {
      {"whole", "2" + ten + ten, 2, {1, 2, 3}, false},
      {"count above the points", "3" + ten, 1, {1, 2}, true},
      {"partial point", "1 4 5", 1, {4, 5, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {"unreadable number", "1 x 6", 1, {0, 6, 0}, false},
      {"negative", "-1" + ten, 0, {}, true},
      {"huge", "1000000000 1", 1, {1, 0}, true},
      {"beyond int", "99999999999999", 0, {}, true},
      {"empty", "", 0, {}, false},
      {"beyond float", "1 1e300 -1e300 3", 1, {INFINITY, -INFINITY, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    makeHinge(skin.insGroup(2), "hx", "0", c.text.c_str());
    ExportTest::Messages messages;
    std::vector<Record> records;
    ASSERT_TRUE(save('M', records));
    const std::vector<Record> hinges = only(records, 'H');
    ASSERT_EQ(hinges.size(), 1u);
    const Hinge h = hinge(hinges[0]);
    EXPECT_EQ(h.points, c.points);
    ASSERT_GE(h.values.size(), c.first.size());
    for (std::size_t i = 0; i < c.first.size(); ++i)
      EXPECT_FLOAT_EQ(h.values[i], c.first[i]) << i;
    ASSERT_EQ(messages.texts().size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_NE(messages.texts()[0].find("\"hx\""), std::string::npos) << messages.texts()[0];
    }
  }
}

}  // namespace
