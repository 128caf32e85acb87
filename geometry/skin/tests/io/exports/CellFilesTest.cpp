// The periodic cell's files: the cell-port text file from the skin's
// attribute sections, and the scatterer file read back by the SRF struct
// reader of the record library's tests.

#include "ExportTestSupport.h"
#include "SrfRecords.h"

#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace ExportTest;

namespace {

// Each case fills a fresh skin through its setUp function and compares the whole file, so a line
// too many fails as well as a wrong one.
TEST(CellFiles, CellPortFile)
{
  struct Case
  {
    const char* label;
    std::function<void(QRNSkin&)> setUp;
    std::vector<std::string> content;
  };
  const Case cases[] = {
      {"no attribute sections", [](QRNSkin&) {}, {"0 0", "0.0 0.0 0.0 0.05"}},
      {"ports in key order, points with any separators, the origin",
       [](QRNSkin& s) {
         // p2 is added first but written second. The text of p1 has other brackets and separators
         // and no closing bracket, yet gives the same three numbers. The second number of the
         // file's first line is the count of ports, here 2.
         s.addAttribute("CELL_PORTS", "p2", "(1.5, 2, -3)");
         s.addAttribute("CELL_PORTS", "p1", "[1.5;2;-3");
         s.addAttribute("CELL", "ORIGIN", "(0.25,0.5,-1)");
       },
       {"0 2", "p1 0.005 0.005 0.005 1.500000 2.000000 -3.000000 0.0",
        "p2 0.005 0.005 0.005 1.500000 2.000000 -3.000000 0.0", "0.250000 0.500000 -1.000000 0.05"}},
      {"a point that does not read gives 0 from where it stops; a cell without origin",
       [](QRNSkin& s) {
         // Reading takes the 1 and stops at the x, so y and z are written as 0; the port is still
         // listed and counted.
         s.addAttribute("CELL_PORTS", "bad", "(1, x");
         // The CELL section exists here but has no ORIGIN, and the last line is the same as for a
         // skin without any sections.
         s.addAttribute("CELL", "SPHERE_RADIUS", "2");
       },
       {"0 1", "bad 0.005 0.005 0.005 1.000000 0.000000 0.000000 0.0", "0.0 0.0 0.0 0.05"}},
  };
  TestSupport::TempFolder folder("skin-cell");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QRNSkin skin;
    c.setUp(skin);
    const std::string path = folder.file("cell.shp");
    ASSERT_TRUE(QRNSkinReader(&skin).saveSHPFile(path.c_str()));
    EXPECT_EQ(lines(readAll(path)), c.content);
  }
  // The recorder is created only now, so it holds just the message of this failing write into a
  // folder that does not exist.
  QRNSkin skin;
  Messages messages;
  EXPECT_FALSE(QRNSkinReader(&skin).saveSHPFile(folder.file("no/cell.shp").c_str()));
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"2:Error: Unable to correctly write the .shp file!"});
}

TEST(CellFiles, ScattererFile)
{
  struct Case
  {
    const char* label;
    const char* radius;    // null: no "SPHERE_RADIUS"
    const char* database;  // null: TESSARO_MATERIAL_DB unset
    float expectedRadius;
    const char* material;
  };
  // The radius is 1 both when it is missing and when its text is no number: "wide" does not become
  // 0, as an unreadable port coordinate does.
  const Case cases[] = {
      {"no cell section", nullptr, nullptr, 1.0f, "QRN_MAT_DB:/Conductor"},
      {"the sphere radius", "0.25", nullptr, 0.25f, "QRN_MAT_DB:/Conductor"},
      {"a radius that does not read", "wide", nullptr, 1.0f, "QRN_MAT_DB:/Conductor"},
      {"the material folder between colon and slash", "0.5", "/opt/mat", 0.5f, "QRN_MAT_DB:/opt/mat/Conductor"},
  };
  TestSupport::TempFolder folder("skin-scat");
  const char* saved = std::getenv("TESSARO_MATERIAL_DB");
  // The value is copied because a later setenv or unsetenv may invalidate the pointer from getenv.
  // The pointer itself is afterwards only tested for null, to tell an unset variable from an empty
  // one.
  const std::string previous = saved ? saved : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QRNSkin skin;
    if (c.radius)
      skin.addAttribute("CELL", "SPHERE_RADIUS", c.radius);
    // The variable is set or cleared for every case, so neither the caller's environment nor the
    // case before decides the material path.
    if (c.database)
      ::setenv("TESSARO_MATERIAL_DB", c.database, 1);
    else
      ::unsetenv("TESSARO_MATERIAL_DB");
    const std::string path = folder.file("scat.srf");
    ASSERT_TRUE(QRNSkinReader(&skin).saveScatFile(path.c_str()));
    // After a successful write the part file must be gone, with only the finished file left under
    // its name.
    EXPECT_FALSE(exists(path + ".part"));
    const std::vector<Record> records = readSrf(path);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].letter, 'R');
    EXPECT_EQ(records[0].group, 1);
    // The fourth float is the sphere radius. Exact comparison works because 0.25, 0.5 and 1 have
    // exact float values.
    EXPECT_EQ(records[0].floats, (std::vector<float>{0, 0, 0, c.expectedRadius, 2.0f}));
    EXPECT_EQ(records[1].letter, 'M');
    EXPECT_EQ(records[1].group, 1);
    // With "/opt/mat" the path becomes "QRN_MAT_DB:/opt/mat/Conductor"; without a folder the slash
    // follows the colon directly.
    EXPECT_EQ(records[1].text(), c.material);
  }
  // The variable belongs to the whole process, so it is put back for the tests that run later, and
  // unset again if it was unset before.
  if (saved)
    ::setenv("TESSARO_MATERIAL_DB", previous.c_str(), 1);
  else
    ::unsetenv("TESSARO_MATERIAL_DB");
  QRNSkin skin;
  EXPECT_FALSE(QRNSkinReader(&skin).saveScatFile(folder.file("no/scat.srf").c_str()));
}

}  // namespace
