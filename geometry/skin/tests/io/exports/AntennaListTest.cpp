// The antenna list and equipment list files: entry numbering, the main
// model and harness entries, the antennas' axis angles beside NumPy, the
// quoted equipment model name, and the facade's flag text.

#include "ExportTestSupport.h"

#include <SkinForge/QRNMeshRef.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using namespace ExportTest;

namespace {

// The skin makes the real references; the test places its own.
struct PlacedRef : QRNMeshRef
{
  // The angles a, b and c are in degrees: the whip placed with a = -90 prints 90.000000 as its
  // last angle.
  PlacedRef(QRNSkinParameters* parameters, const QRNReal3D& origin, double a, double b, double c)
      : QRNMeshRef(parameters, MESH_REF, origin, a, b, c)
  {
  }
};

// Each test gets its own fixture object, so every test starts with an empty skin and its entry
// numbers do not depend on tests run before it.
class AntennaLists : public ::testing::Test
{
protected:
  // The attributes are set before the reference joins the skin's list. The test never deletes the
  // reference; the returned pointer lets a test change it between two writes, as with the whip's
  // second point.
  PlacedRef* place(const QRNReal3D& origin, double a, std::vector<std::pair<const char*, const char*>> attributes)
  {
    auto* reference = new PlacedRef(&skin, origin, a, 0, 0);
    for (const auto& [key, value] : attributes)
      reference->attributeSet().setAttribute(key, value);
    // List order is file order: the exports number the references as they were pushed here, so a
    // test that places them in another order expects other numbers.
    skin.getMeshRefList().pushBack(reference);
    return reference;
  }
  PlacedRef* antenna(const char* name, const QRNReal3D& origin, double a)
  {
    const std::string base(name);
    // The names are kept in a member because the attributes are passed as bare char pointers: a
    // local vector would take the text away on return. When the outer vector grows, it moves the
    // inner vectors, whose strings stay where they are, so pointers taken for an earlier antenna
    // hold through the test body.
    files.push_back({base + ".ant", base + ".sgm", base + ".srf", base + ".pts", base + ".ntw", base + ".lds"});
    const std::vector<std::string>& f = files.back();
    return place(origin, a,
                 {{"ANTENNA", ""}, {"ANTENNA_NAME", name}, {"ANTENNA_FILE_NAME", f[0].c_str()},
                  {"ANTENNA_MODEL_SGM", f[1].c_str()}, {"ANTENNA_MODEL_SRF", f[2].c_str()},
                  {"ANTENNA_MODEL_PTS", f[3].c_str()}, {"ANTENNA_MODEL_NTW", f[4].c_str()},
                  {"ANTENNA_MODEL_LDS", f[5].c_str()}});
  }
  // The flags are five letters, Y or N, copied into the main model's "#M" entry. With harness set,
  // an entry for "ship[H]" follows the antennas; with force set, the main entry is written even if
  // all five letters are N. Each call overwrites the same file, so the result shows the skin as it
  // is at that call.
  std::vector<std::string> afl(const char* flags, bool harness, bool force)
  {
    const std::string path = folder.file("list.Afl");
    EXPECT_TRUE(QRNSkinReader(&skin).saveAFLFile(path.c_str(), "ship", flags, harness, force));
    return lines(readAll(path));
  }

  TestSupport::TempFolder folder{"skin-afl"};
  QRNSkin skin;
  std::vector<std::vector<std::string>> files;
};

const char* const kHeader = ".FILE_VERSION: 02.00.000";
// The "#C" line stands in every list, even one without any "#M" entry, and takes no part in the
// "#M" numbering.
const char* const kMain = "#C 1 ship 0 0 0 0 0 0 0 0 90 0 ship";
const char* const kEnd = ".END_OF_FILE";

TEST_F(AntennaLists, EntriesCountOverTheWrittenModelRecords)
{
  // Five times N and no force leaves out the main entry, so an empty skin gives no "#M" line at
  // all.
  EXPECT_EQ(afl("NNNNN", false, false), (std::vector<std::string>{kHeader, kMain, kEnd}));
  EXPECT_EQ(afl("NNNNN", false, true),
            (std::vector<std::string>{kHeader, kMain, "#M 1 ship 0 0 0 0 0 0 0 0 90 0 ship N N N N N", kEnd}));

  antenna("dipole", QRNReal3D(1, 2, 3), 0);
  PlacedRef* turned = antenna("whip", QRNReal3D(-1, 0, 0.5), -90);
  // The second point is printed first, before the origin: the whip's line starts with 4 5 6 and
  // goes on with -1 0 0.5. The dipole, whose second point is left alone, prints zeros there.
  turned->secondPoint = QRNReal3D(4, 5, 6);
  // This reference has no ANTENNA attribute, so it gets no line and uses up no number: the whip is
  // 3 and the harness entry right after it is 4.
  place(QRNReal3D(9, 9, 9), 0, {{"EQUIPMENT", "1"}});
  const std::vector<std::string> full = {
      kHeader,
      kMain,
      "#M 1 ship 0 0 0 0 0 0 0 0 90 0 ship Y N N N N",
      "#M 2 dipole 0.000000 0.000000 0.000000 1.000000 2.000000 3.000000 0.000000 0.000000 90.000000 0.000000 "
      "dipole.ant dipole.sgm dipole.srf dipole.pts dipole.ntw dipole.lds",
      "#M 3 whip 4.000000 5.000000 6.000000 -1.000000 0.000000 0.500000 0.000000 0.000000 90.000000 90.000000 "
      "whip.ant whip.sgm whip.srf whip.pts whip.ntw whip.lds",
      "#M 4 ship[H] 0 0 0 0 0 0 0 0 90 0 ship[H] Y N N N N",
      kEnd,
  };
  // One Y is enough for the main entry without force. It takes number 1 and moves the dipole to 2,
  // the whip to 3 and the harness to 4.
  EXPECT_EQ(afl("YNNNN", true, false), full);

  // Without the main entry the first antenna is entry 1; a missing file
  // attribute leaves an empty field.
  turned->attributeSet().removeAttribute("ANTENNA_MODEL_NTW");
  const std::vector<std::string> noMain = afl("NNNNN", true, false);
  // Six lines are the header, the "#C" line, two antennas, the harness and the end mark. The
  // assert stops the test before the indexing below could run past a shorter list.
  ASSERT_EQ(noMain.size(), 6u);
  EXPECT_EQ(noMain[2].substr(0, 10), "#M 1 dipol");
  // The two blanks are the ones on either side of the empty field; the fields after it keep their
  // position in the line.
  EXPECT_NE(noMain[3].find("whip.pts  whip.lds"), std::string::npos) << noMain[3];
  EXPECT_EQ(noMain[4], "#M 3 ship[H] 0 0 0 0 0 0 0 0 90 0 ship[H] Y N N N N");
}

// The printed angles are the spherical angles of the rotation's z and x
// columns as NumPy computes them.
TEST_F(AntennaLists, AxisAnglesMatchNumPy)
{
  // The rows are no turn, a turn about one axis, and turns that combine two or three angles, so
  // the columns also leave the coordinate planes.
  const double placements[][3] = {{0, 0, 0}, {-90, 0, 0}, {30, 20, 10}, {-120, 45, -60}, {10, 80, 0}};
  for (const auto& p : placements) {
    PlacedRef reference(&skin, QRNReal3D(0, 0, 0), p[0], p[1], p[2]);
    double angles[4];
    // The order is polar angle and azimuth of the z column, then the same of the x column. Without
    // a turn, z gives 0 and 0 and x gives 90 and 0, which is the "0 0 90 0" of the main entry.
    reference.rotAntennaFromMatrix(angles[0], angles[1], angles[2], angles[3]);
    std::vector<std::string> args;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        char number[40];
        // Seventeen significant digits bring a double back exactly, so the script works on the
        // same matrix, passed as nine arguments row by row.
        std::snprintf(number, sizeof number, "%.17g", reference.rotation[i][j]);
        args.push_back(number);
      }
    const TestSupport::ToolResult numpy = runScript("axis_angles.py", args);
    ASSERT_EQ(numpy.status, 0) << numpy.out;
    std::istringstream in(numpy.out);
    for (double angle : angles) {
      double expected = 0;
      in >> expected;
      // The angles are compared as returned, not as printed, so the tolerance can be finer than
      // the six decimals of the list file.
      EXPECT_NEAR(angle, expected, 1e-7) << p[0] << " " << p[1] << " " << p[2];
    }
  }
}

TEST_F(AntennaLists, EquipmentListKeepsBlanksInsideTheQuotes)
{
  PlacedRef* box = place(QRNReal3D(1, 2, 3), 0,
                         {{"EQUIPMENT", ""}, {"EQUIPMENT_UNIQUEID", "E17"}, {"EQUIPMENT_TYPE", "radio"},
                          {"EQUIPMENT_MODEL_NAME", "Radio box Mk 2"}});
  // The three angles set here come back unchanged after the origin in the "#E" line, unlike the
  // antenna list, which prints axis angles worked out from the matrix.
  box->setRotationMatrix(10, 20, 30);
  place(QRNReal3D(0, 0, 0), 0, {{"ANTENNA", ""}, {"ANTENNA_NAME", "only-antenna"}});
  // A reference with both attributes belongs in both lists; the one before it is an antenna only
  // and must not show up among the equipment.
  place(QRNReal3D(5, 0, 0), 0,
        {{"ANTENNA", ""}, {"ANTENNA_NAME", "both"}, {"EQUIPMENT", ""}, {"EQUIPMENT_UNIQUEID", "E18"},
         {"EQUIPMENT_TYPE", "mast"}, {"EQUIPMENT_MODEL_NAME", "M"}});
  const std::string path = folder.file("list.Efl");
  ASSERT_TRUE(QRNSkinReader(&skin).saveEquipmentEFLFile(path.c_str()));
  const std::vector<std::string> expected = {
      ".FILE_VERSION: 01.00.000",
      "#E E17 radio 1.000000 2.000000 3.000000 10.000000 20.000000 30.000000 \"Radio box Mk 2\"",
      "#E E18 mast 5.000000 0.000000 0.000000 0.000000 0.000000 0.000000 \"M\"",
      ".END_OF_FILE",
  };
  EXPECT_EQ(lines(readAll(path)), expected);
  const std::vector<std::string> antennas = afl("NNNNN", false, false);
  // Header, "#C" line, two antennas and end mark make five. The radio box is missing here, so the
  // antenna placed after it is still entry 1.
  ASSERT_EQ(antennas.size(), 5u);
  EXPECT_EQ(antennas[2].substr(0, 17), "#M 1 only-antenna");
  EXPECT_EQ(antennas[3].substr(0, 9), "#M 2 both");
}

// The facade's seven truth values: "Y" for each of the first five, then
// the harness entry and the forced main entry.
TEST_F(AntennaLists, FacadeBuildsTheFlagText)
{
  struct Case
  {
    // The values stand in the order of the facade's arguments. In the second case the second and
    // fifth are true, which gives "N Y N N Y".
    bool f[7];
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {{false, false, false, false, false, false, false}, {}},
      {{false, true, false, false, true, false, false}, {"#M 1 ship 0 0 0 0 0 0 0 0 90 0 ship N Y N N Y"}},
      {{true, true, true, true, true, true, false},
       {"#M 1 ship 0 0 0 0 0 0 0 0 90 0 ship Y Y Y Y Y", "#M 2 ship[H] 0 0 0 0 0 0 0 0 90 0 ship[H] Y N N N N"}},
      {{false, false, false, false, false, false, true}, {"#M 1 ship 0 0 0 0 0 0 0 0 90 0 ship N N N N N"}},
  };
  const std::string path = folder.file("facade.Afl");
  for (const Case& c : cases) {
    // The skin holds no references, so the "#M" records can only come from the main entry and the
    // harness entry.
    ASSERT_TRUE(skin.saveAFLFile(path.c_str(), "ship", c.f[0], c.f[1], c.f[2], c.f[3], c.f[4], c.f[5], c.f[6]));
    std::vector<std::string> expected = {kHeader, kMain};
    expected.insert(expected.end(), c.records.begin(), c.records.end());
    expected.push_back(kEnd);
    EXPECT_EQ(lines(readAll(path)), expected);
  }
}

TEST_F(AntennaLists, UnopenableFilesAreTold)
{
  Messages messages;
  // The folder "missing" is never created, so neither file can be opened. Each export must return
  // false and send one message, in the order of the calls.
  const std::string path = folder.file("missing/list");
  EXPECT_FALSE(QRNSkinReader(&skin).saveAFLFile(path.c_str(), "ship", "YYYYY", true, true));
  EXPECT_FALSE(QRNSkinReader(&skin).saveEquipmentEFLFile(path.c_str()));
  const std::vector<std::string> expected = {"2:Error: Unable to correctly write the .Afl file !",
                                             "2:Error: Unable to correctly write the .Efl file !"};
  EXPECT_EQ(messages.texts(), expected);
}

}  // namespace
