// SGM files: wires with their radius, the material texts with and without
// the database folder read back to the bare name, wires shared by edges
// written once, polygons counted as ignored, the tolerance record.

#include <FacetFile/FacetFile.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <TestSupport/TempFolder.h>

#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using ExportTest::Messages;

namespace {

// Each wire runs from y = 0 to y = 1 at its own z, so wires made with different z values share no
// position.
QRNMeshWire* wire(QRNGroup* g, double z)
{
  QRNMesh1D* mesh = g->getWireMesh();
  return mesh->insWire(mesh->insVert(QRNReal3D(0, 0, z), false), mesh->insVert(QRNReal3D(0, 1, z), false));
}

// Collects the material records in file order. Trailing blanks are padding and are cut off; for a
// text of blanks only, find_last_not_of gives npos, npos + 1 wraps to 0 and the result is an empty
// string.
std::vector<std::string> materialTexts(const std::string& path)
{
  std::vector<std::string> out;
  SRF_File* f = SRF_OpenReadFile(path.c_str());
  char text[256];
  while (f && SRF_GetRecord(f))
    if (SRF_GetRecordType(f) == 'M' && SRF_GetMaterialNameN(f, text, sizeof text)) {
      std::string t = text;
      out.push_back(t.substr(0, t.find_last_not_of(' ') + 1));
    }
  SRF_CloseFile(f);
  return out;
}

TEST(SgmFiles, CopperRoundTripWithAndWithoutTheDatabase)
{
  TestSupport::TempFolder folder("skin-sgm");
  const char* saved = std::getenv("TESSARO_MATERIAL_DB");
  // The value is copied because later setenv and unsetenv calls may invalidate the pointer getenv
  // returned.
  const std::string previous = saved ? saved : "";
  struct Case
  {
    const char* database;
    const char* text;
  };
  // A null database means the variable is unset, which leaves nothing between the prefix and
  // "/Copper".
  const Case cases[] = {{nullptr, "QRN_MAT_DB:/Copper"}, {"/opt/mat", "QRN_MAT_DB:/opt/mat/Copper"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.database)
      ::setenv("TESSARO_MATERIAL_DB", c.database, 1);
    else
      ::unsetenv("TESSARO_MATERIAL_DB");
    QRNSkin source;
    QRNGroup* g = source.insGroup(3);
    source.setGroupMaterial(3, "Copper", "CONDUCTOR");
    source.setGroupWireRadius(3, 0.25);
    QRNMeshWire* first = wire(g, 0);
    QRNMeshWire* second = wire(g, 1);
    QRNGroup* other = source.insGroup(4);
    source.setGroupType(4, 'P');
    wire(other, 2);
    const std::string path = folder.file("wires.sgm");
    ASSERT_TRUE(QRNSkinReader(&source).saveMeshSGM(path.c_str(), "", true, false));
    // No partial file may remain beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    EXPECT_EQ(materialTexts(path), std::vector<std::string>{c.text});
    // Saving numbers the wires in the skin itself. The sum allows either order, and the map below
    // asks for wires by these numbers.
    EXPECT_EQ(first->number + second->number, 3) << "wires numbered 1 and 2";

    QRNSkin copy;
    // The keys are the wire numbers to look up. The file has wires 1 and 2, so key 2 is filled,
    // key 3 stays null, and no key is added for wire 1.
    std::map<int, QRNMeshWire*> wires{{2, nullptr}, {3, nullptr}};
    Messages messages;
    ASSERT_TRUE(QRNSkinReader(&copy).loadMeshSGM(path.c_str(), wires, false));
    EXPECT_TRUE(messages.texts().empty());
    ASSERT_NE(copy.getGroup(3), nullptr);
    EXPECT_STREQ(copy.getGroup(3)->getMaterial(), "Copper");
    EXPECT_DOUBLE_EQ(copy.getGroup(3)->getWireRadius(), 0.25);
    EXPECT_EQ(copy.getGroup(4), nullptr) << "a group of type P is not written";
    ASSERT_NE(wires[2], nullptr);
    EXPECT_EQ(wires[3], nullptr);
    EXPECT_EQ(wires.size(), 2u);
    // The file keeps the tolerance in single precision, so the expected value takes the same
    // detour through float.
    EXPECT_DOUBLE_EQ(copy.getMeshTolerance(), static_cast<double>(static_cast<float>(source.getMeshTolerance())));
  }
  if (saved)
    ::setenv("TESSARO_MATERIAL_DB", previous.c_str(), 1);
  else
    ::unsetenv("TESSARO_MATERIAL_DB");
}

TEST(SgmFiles, OnlyWiresOfOtherLettersOrPolygons)
{
  TestSupport::TempFolder folder("skin-sgm");
  QRNSkin source;
  source.insGroup(4);
  source.setGroupType(4, 'P');
  wire(source.getGroup(4), 0);
  const std::string path = folder.file("none.sgm");
  // With nothing to write the save reports failure and must not leave an empty file behind.
  EXPECT_FALSE(QRNSkinReader(&source).saveMeshSGM(path.c_str(), "", true, false));
  EXPECT_FALSE(std::filesystem::exists(path));

  // Polygons in an SGM file are counted once and the wires still read.
  SRF_File* f = SRF_OpenWriteFile(path.c_str());
  // The path is still unused, so the file is now written record by record with triangles, which
  // the wire reader has to pass over.
  ASSERT_NE(f, nullptr);
  const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  for (int i = 0; i < 2; ++i) {
    SRF_SetTriangleVertices(f, corners);
    ASSERT_TRUE(SRF_WriteRecord(f));
  }
  const float a[3] = {0, 0, 0}, b[3] = {0, 0, 1};
  SRF_SetGroup(f, 2);
  SRF_SetSegmentVertex(f, 0, a);
  SRF_SetSegmentVertex(f, 1, b);
  ASSERT_TRUE(SRF_WriteRecord(f));
  // The file is closed before it is loaded, so that all its records are on disk.
  ASSERT_TRUE(SRF_CloseFile(f));
  QRNSkin copy;
  Messages messages;
  ASSERT_TRUE(copy.loadMeshSGM(path.c_str(), false));
  // Two triangles give one message with the count 2, not one message each.
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"6:Warning: 2 SRF records ignored when reading " + path + "."});
  ASSERT_NE(copy.getGroup(2), nullptr);
  EXPECT_NE(copy.getGroup(2)->getWireMesh()->firstWire, nullptr);
}

}  // namespace
