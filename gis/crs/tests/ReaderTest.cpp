// Coordinate text readers and dataset projection files.
#include "ToolRunner.h"

#include <GeoFrame/CoordReader.h>
#include <GeoFrame/DatasetProjection.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

using namespace QRN::GeoFrame;

namespace {

// SetUp runs before each test, while initTables does its work once per process, so the tests here
// share one set of tables.
class ReaderTest : public ::testing::Test
{
protected:
  void SetUp() override { GeoFrameTest::initTables(); }

  // Opens in binary mode so that line ends such as "\r\n" reach the loaders as given. The returned
  // path widens the name char by char, which suits plain ASCII paths.
  std::wstring writeFile(const std::string& name, const std::string& content)
  {
    const std::string path = ::testing::TempDir() + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
    return std::wstring(path.begin(), path.end());
  }
};

}  // namespace

TEST_F(ReaderTest, AnglesAndIntegers)
{
  DegMinSecReader dms;
  DecDegReader dec;
  struct Case
  {
    // The degree reader takes three fields from the given index on, the decimal reader one. "N45",
    // "30", "36" is 45 + 30/60 + 36/3600 = 45.51; S and w turn the sign; without a hemisphere
    // letter, or without a number, the answer is 0.
    std::vector<std::string> fields;
    bool dmsReader;
    double expected;
  } cases[] = {
    {{"N45", "30", "36"}, true, 45.51}, {{"S45", "30", "0"}, true, -45.5}, {{"45", "30", "0"}, true, 0.0},
    {{"w7", "0", "36"}, true, -7.01},   {{"12.5E"}, false, 12.5},          {{"abc"}, false, 0.0},
    {{"-3e2"}, false, -300.0},
  };
  for (auto& c : cases) {
    const double value = c.dmsReader ? dms.stringToCoord(c.fields, 0) : dec.stringToCoord(c.fields, 0);
    EXPECT_NEAR(value, c.expected, 1e-12) << c.fields[0];
  }
  // What the C library's atof takes, in the C locale.
  const double inf = std::numeric_limits<double>::infinity();
  const struct
  {
    std::string text;
    double expected;
  } atofCases[] = {
    {"0x10", 16.0}, {"-0x1.8p1", -3.0}, {"inf", inf}, {" -Infinity", -inf}, {"1,5", 1.0}, {"  .5e1x", 5.0},
  };
  // Compared exactly, since each expected value has an exact double: "-0x1.8p1" is -(1.5 * 2) =
  // -3, and "1,5" stops at the comma and gives 1.
  for (const auto& c : atofCases) {
    std::vector<std::string> fields{c.text};
    EXPECT_EQ(dec.stringToCoord(fields, 0), c.expected) << c.text;
  }
  // NaN is unequal even to itself, so it cannot sit in the table above.
  std::vector<std::string> notANumber{"nan"};
  EXPECT_TRUE(std::isnan(dec.stringToCoord(notANumber, 0)));
  int value = 0;
  EXPECT_TRUE(CoordReader::tryParseInt(std::string(" 12abc"), value));
  EXPECT_EQ(value, 12);
  EXPECT_FALSE(CoordReader::tryParseInt(std::string(""), value));
  EXPECT_FALSE(CoordReader::tryParseInt(std::string("x1"), value));
  // 99999999999 does not fit a 32-bit int, whose largest value is 2147483647, and is refused
  // rather than cut.
  EXPECT_FALSE(CoordReader::tryParseInt(std::string("99999999999"), value));
}

TEST_F(ReaderTest, ProjectionFiles)
{
  SpatialReferenceSystem srs;
  EXPECT_TRUE(DatasetProjection::loadFromPrj(writeFile("two.prj", "EPSG:\n4326\n"), srs));
  EXPECT_TRUE(srs == SpatialReferenceSystem::FromEPSG(4326));
  EXPECT_TRUE(DatasetProjection::loadFromPrj(writeFile("aixm.prj", "AIXM:WGE"), srs));
  EXPECT_TRUE(srs.isGeographic());
  EXPECT_EQ(srs.getVerticalDatum()->code(), "ELL");
  // A marker value: the refused files below must leave the caller's system as it was.
  SpatialReferenceSystem untouched = SpatialReferenceSystem::FromEPSG(32632);
  for (const char* content : {"AIXM:wge", "EPSG:0", "EPSG:x", ""})
    EXPECT_FALSE(DatasetProjection::loadFromPrj(writeFile("bad.prj", content), untouched)) << content;
  EXPECT_TRUE(untouched == SpatialReferenceSystem::FromEPSG(32632));
  EXPECT_FALSE(DatasetProjection::loadFromPrj(L"/nonexistent/file.prj", untouched));
  EXPECT_TRUE(DatasetProjection::loadFromPrj(
    writeFile("wkt.prj", SpatialReferenceSystem::FromEPSG(32633).getHorizontalWKT()), srs));
  // A plain WKT names no vertical system: heights above mean sea level.
  EXPECT_TRUE(srs.horizontalEquals(SpatialReferenceSystem::FromEPSG(32633)));
  EXPECT_TRUE(srs.getVerticalDatum()->isMeanSeaLevel());

  // With the empty field dropped and counting from zero, the header reads ID, X, Y, 4312, so index
  // 3 is the code. Were the empty field counted, index 3 would be Y.
  EXPECT_TRUE(DatasetProjection::loadFromCsv(writeFile("grid.csv", "ID;X;;Y;4312\r\n1;2;3;4\n"), ';', 3, srs));
  EXPECT_TRUE(srs == SpatialReferenceSystem::FromEPSG(4312));
  // Three fields end at index 2, so index 3 finds nothing; a negative index is refused too.
  EXPECT_FALSE(DatasetProjection::loadFromCsv(writeFile("grid2.csv", "ID;X;Y\n"), ';', 3, srs));
  EXPECT_FALSE(DatasetProjection::loadFromCsv(writeFile("grid3.csv", "ID;X;Y;4312\n"), ';', -1, srs));

  EXPECT_EQ(DatasetProjection::changeFileExtension(L"C:/a.b/grid", L".prj"), L"C:/a.prj");
  // The new extension may come with or without its dot, and an empty one takes the old dot away as
  // well.
  EXPECT_EQ(DatasetProjection::changeFileExtension(L"grid.csv", L"prj"), L"grid.prj");
  EXPECT_EQ(DatasetProjection::changeFileExtension(L"grid", L".prj"), L"grid.prj");
  EXPECT_EQ(DatasetProjection::changeFileExtension(L"grid.csv", L""), L"grid");
}
