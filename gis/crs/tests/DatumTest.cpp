// Geodetic datums and their EPSG/AIXM codes, the datum pair, the NAD83 shift.
#include "ErrorCode.h"
#include "ToolRunner.h"

#include <GeoFrame/DataFolder.h>
#include <GeoFrame/Datum.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/GeodeticDatum.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <cstdio>
#include <fstream>
#include <regex>

using namespace QRN::GeoFrame;
using QRN::EXCEPTION::GeoFrameException;

namespace {

// Every test here starts from SetUp(), which loads the definition tables before the body runs, so
// lookups by AIXM code can succeed. Expected values come either from literals in the tests or from
// projinfo and cs2cs, run as separate tools and parsed from their output. Failures are compared as
// numbers through errorCodeOf(), where 0 would mean that nothing was thrown. The effective time is
// shared state outside the fixture, so a test that changes it has to put it back itself.
class DatumTest : public ::testing::Test
{
protected:
  void SetUp() override { GeoFrameTest::initTables(); }
};

}  // namespace

TEST_F(DatumTest, EpsgAndAixmLookupsAsATable)
{
  struct Case
  {
    int epsg;
    const char* aixm;  // code of FromEPSG
    // Differs from epsg where the import ends at another system: 4922 and 4923 both report 4740.
    int reportedEpsg;
  } cases[] = {
    {4326, "WGE", 4326}, {4322, "WGC", 4322}, {4267, "NAS", 4267}, {4269, "NAW", 4269},
    {4230, "EUR", 4230}, {4277, "OGB", 4277}, {4301, "TOY", 4301},
    {4258, "UNKNOWNDATUM", 4258},  // no AIXM code: the GEOGCS authority answers
    {4312, "UNKNOWNDATUM", 4312},
    // PZ-90 with its shifts: the code of the geographic system imported (not its datum's 6740).
    {4922, "UNKNOWNDATUM", 4740}, {4923, "UNKNOWNDATUM", 4740},
  };
  for (const auto& c : cases) {
    const GeodeticDatum datum = GeodeticDatum::FromEPSG(c.epsg);
    EXPECT_EQ(datum.code(), c.aixm) << c.epsg;
    EXPECT_EQ(datum.getEPSG(), c.reportedEpsg) << c.epsg;
    // Only rows with a real code can be looked up in reverse. Four rows share UNKNOWNDATUM, so
    // that text could not lead back to one EPSG number.
    if (std::string(c.aixm) != "UNKNOWNDATUM") {
      const GeodeticDatum byCode(c.aixm);
      EXPECT_EQ(byCode.getEPSG(), c.epsg) << c.aixm;
      EXPECT_TRUE(byCode == datum) << c.aixm;
    }
  }
  // Whole vectors are compared, so order counts. It follows the EPSG numbers and not the alphabet:
  // OGB (4277) stands before TOY (4301), and WGC (4322) before WGE (4326).
  EXPECT_EQ(getGeodeticDatumList(),
            (std::vector<std::string>{"EUR", "NAS", "NAW", "OGB", "GDA94", "TOY", "WGC", "WGE"}));
  // Codes are case-sensitive: "wge" fails although "WGE" was found above.
  for (const char* bad : {"wge", "XYZ", ""})
    EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { GeodeticDatum d(bad); }), 5) << bad;
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { GeodeticDatum::FromEPSG(999999); }), 5);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { GeodeticDatum::FromWKT(std::string()); }), 5);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { GeodeticDatum::FromWKT(std::string("not wkt")); }), 5);
  // Making a datum without arguments is allowed; it is the question for its EPSG code that throws.
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { GeodeticDatum().getEPSG(); }), 5);
}

TEST_F(DatumTest, EllipsoidsMatchProjinfo)
{
  for (int epsg : {4326, 4322, 4267, 4269, 4230, 4277, 4301, 4258, 4312, 4283}) {
    const std::string wkt =
      GeoFrameTest::runTool({"projinfo", "-q", "-o", "WKT1_GDAL", "--single-line", "EPSG:" + std::to_string(epsg)});
    // The two groups capture the semi-major axis and the inverse flattening. The match keeps
    // iterators into wkt, so that string must outlive m.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(wkt, m, std::regex("SPHEROID\\[\"[^\"]*\",([0-9.]+),([0-9.]+)"))) << wkt;
    const double a = std::stod(m[1]);
    const double inverseFlattening = std::stod(m[2]);
    const GeodeticDatum datum = GeodeticDatum::FromEPSG(epsg);
    EXPECT_NEAR(datum.getSemiMajorAxis(), a, 1e-6) << epsg;
    // The WKT holds the inverse, the datum returns the flattening itself: 298.257223563 becomes
    // about 0.00335281.
    EXPECT_NEAR(datum.getFlattening(), 1.0 / inverseFlattening, 1e-15) << epsg;
    // b = a(1 - f): for WGS 84, 6378137 gives about 6356752.314. The sphere radius expected below
    // is the plain mean of both axes, about 6367444.657.
    const double b = a * (1.0 - 1.0 / inverseFlattening);
    EXPECT_NEAR(datum.getSemiMinorAxis(), b, 1e-4) << epsg;
    EXPECT_NEAR(datum.getSphereRadius(), (a + b) / 2.0, 1e-4) << epsg;
    std::smatch name;
    ASSERT_TRUE(std::regex_search(wkt, name, std::regex("DATUM\\[\"([^\"]*)\"")));
    EXPECT_NE(datum.getWKT().find(name[1].str()), std::string::npos) << epsg << " " << name[1];
  }
}

TEST_F(DatumTest, Nad83ShiftDependsOnTheEffectiveTime)
{
  double shift[7] = {};
  GeodeticDatum plain = GeodeticDatum::FromEPSG(4269);
  // A datum made before the effective time is set to 2010 carries no seven parameters, so GDAL
  // reports an error here.
  EXPECT_NE(plain.getOGRSpatialReference()->GetTOWGS84(shift), OGRERR_NONE);

  setEffectiveTime(2010.0);
  const GeodeticDatum shifted = GeodeticDatum::FromEPSG(4269);
  // Keeps its own reference to the system that is current while 2010 is set, so the checks below
  // do not depend on what the global points to later.
  const std::shared_ptr<SpatialReferenceSystem> nad83At2010 = builtinNAD83System;
  // Set back before the parameters are read, which shows that a datum keeps the shift it was made
  // with. It also comes before the first ASSERT, because a failed ASSERT leaves the function and
  // 2010 would stay set for later tests.
  setEffectiveTime(1986.0);
  ASSERT_EQ(shifted.getOGRSpatialReference()->GetTOWGS84(shift), OGRERR_NONE);
  // TOWGS84 order: three translations in metres, three rotations in arc seconds, then the scale in
  // parts per million. The cs2cs call below repeats these numbers as text, so both must change
  // together.
  const double expected[7] = {-1.0047, 1.9104, 0.515, 0.026786, -0.000415, 0.010936, 0.00172};
  for (int i = 0; i < 7; ++i)
    EXPECT_NEAR(shift[i], expected[i], 1e-12) << i;
  EXPECT_EQ(shifted.code(), "NAW");
  EXPECT_EQ(shifted.getEPSG(), 4269);

  // The shift is applied, not lost to the EPSG code's own operation, and
  // moves heights too: compare with cs2cs in three dimensions given the same
  // seven parameters ((-100, 40, 0) gives -0.968 m).
  const double rows[][3] = {{-100, 40, 0}, {-75.5, 35.25, 120}, {-122.3, 47.6, -30}, {-150, 61, 2500}};
  std::string input;
  for (const auto& row : rows)
    input += std::to_string(row[0]) + " " + std::to_string(row[1]) + " " + std::to_string(row[2]) + "\n";
  const auto reference = GeoFrameTest::parseNumbers(GeoFrameTest::runTool(
    {"cs2cs", "--3d", "-f", "%.10f", "+proj=longlat", "+ellps=GRS80",
     "+towgs84=-1.0047,1.9104,0.515,0.026786,-0.000415,0.010936,0.00172", "+to", "+proj=longlat", "+datum=WGS84"},
    input));
  // Four rows of three numbers; the indexes up to 3 * 3 + 2 = 11 below rely on it.
  ASSERT_EQ(reference.size(), 12u);
  EXPECT_NEAR(reference[2], -0.968, 5e-4);
  OGRSpatialReference wgs84;
  wgs84.SetWellKnownGeogCS("WGS84");
  // Makes x the longitude and y the latitude, as in rows. With the authority's axis order GDAL
  // would take latitude first for WGS 84.
  wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  for (int i = 0; i < 4; ++i) {
    // Fresh copies for each row, since the call overwrites its coordinates in place.
    double x = rows[i][0], y = rows[i][1], z = rows[i][2];
    ASSERT_EQ(nad83At2010->transform2DPointTo(&wgs84, x, y, z), 0) << i;
    EXPECT_NEAR(x, reference[3 * i], 1e-9) << i;
    EXPECT_NEAR(y, reference[3 * i + 1], 1e-9) << i;
    EXPECT_NEAR(z, reference[3 * i + 2], 1e-4) << i;
    // The same into the built-in WGS 84 system, both ellipsoidal.
    std::vector<double> point{rows[i][0], rows[i][1], rows[i][2]};
    // Coordinates travel as a flat x, y, z list that is also overwritten. The way back below
    // therefore starts from this result and must reach the original row.
    ASSERT_EQ(nad83At2010->transformPointsTo(*builtinWGS84System, point), 0) << i;
    EXPECT_NEAR(point[0], reference[3 * i], 1e-9) << i;
    EXPECT_NEAR(point[2], reference[3 * i + 2], 1e-4) << i;
    // And back.
    ASSERT_EQ(builtinWGS84System->transformPointsTo(*nad83At2010, point), 0) << i;
    EXPECT_NEAR(point[0], rows[i][0], 1e-9) << i;
    EXPECT_NEAR(point[2], rows[i][2], 1e-4) << i;
  }
  double x = -100, y = 40, z = 0;
  ASSERT_EQ(nad83At2010->transform2DPointTo(&wgs84, x, y, z), 0);
  // At 40 degrees north 5e-6 degrees of longitude is roughly 0.43 m, so a transformation that left
  // the point where it was would fail.
  EXPECT_GT(std::abs(x + 100.0), 5e-6);  // about a metre
}

// The PZ-90 systems keep the EPSG code of the system they import and still
// move by their own seven parameters (not by PROJ's operation for that code):
// compared with cs2cs given the same parameters.
TEST_F(DatumTest, PZ90SystemsApplyTheirOwnShift)
{
  struct Case
  {
    int epsg;
    const char* towgs84;
  } cases[] = {{4922, "+towgs84=-0.36,0.08,0.18,0,0,0,0"},
               {4923, "+towgs84=-0.013,0.106,0.022,-2.3,3.54,4.21,-0.008"}};
  for (const Case& c : cases) {
    const SpatialReferenceSystem pz90(c.epsg);
    EXPECT_NE(pz90.getWKT().find("AUTHORITY[\"EPSG\",\"4740\"]]"), std::string::npos) << c.epsg;
    const auto reference = GeoFrameTest::parseNumbers(GeoFrameTest::runTool(
      {"cs2cs", "-f", "%.10f", "+proj=longlat", "+a=6378136", "+rf=298.257839303", c.towgs84, "+to", "+proj=longlat",
       "+datum=WGS84"},
      "30 50\n-120.5 -33.25\n"));
    // cs2cs prints a height for each point even though the input has two columns, hence 2 x 3
    // numbers.
    ASSERT_EQ(reference.size(), 6u);
    std::vector<double> points{30, 50, 0, -120.5, -33.25, 0};
    ASSERT_EQ(pz90.transformPointsTo(*builtinWGS84System, points), 0) << c.epsg;
    // Only longitude and latitude are compared; the heights at 3 * i + 2 are left out.
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(points[3 * i], reference[3 * i], 1e-9) << c.epsg << " " << i;
      EXPECT_NEAR(points[3 * i + 1], reference[3 * i + 1], 1e-9) << c.epsg << " " << i;
    }
  }
}

TEST_F(DatumTest, EqualityCopiesAndTexts)
{
  const GeodeticDatum unknown;
  EXPECT_TRUE(unknown == GeodeticDatum());
  EXPECT_TRUE(unknown != GeodeticDatum("WGE"));
  EXPECT_EQ(unknown.getWKT(), "");
  EXPECT_EQ(unknown.code(), "UNKNOWNDATUM");

  GeodeticDatum a("WGE");
  GeodeticDatum b = a;
  // Copies share one OGR object, so a change made through one of them would show in the other.
  EXPECT_EQ(a.getOGRSpatialReference(), b.getOGRSpatialReference());
  // Self-assignment must not release the shared object before taking it again.
  b = b;
  EXPECT_EQ(b.code(), "WGE");
  // Assigning to b replaces only what b refers to; a remains WGE.
  b = GeodeticDatum("NAS");
  EXPECT_TRUE(a != b);

  // 32632 - 28306 is 4326, so this is WGS 84 sent through its own WKT. The result equals WGE but
  // has no AIXM code: equality does not depend on the code, and WKT does not bring one back.
  const GeodeticDatum fromWkt = GeodeticDatum::FromWKT(GeodeticDatum::FromEPSG(32632 - 28306).getWKTW());
  EXPECT_TRUE(fromWkt == GeodeticDatum("WGE"));
  EXPECT_EQ(fromWkt.code(), "UNKNOWNDATUM");
  // The geographic part of a projected system.
  const SpatialReferenceSystem utm(32632);
  // The text describes UTM zone 32N, yet the datum made from it must be geographic, with the
  // projection dropped.
  const GeodeticDatum fromProjected = GeodeticDatum::FromWKT(utm.getHorizontalWKTW());
  EXPECT_TRUE(fromProjected.getOGRSpatialReference()->IsGeographic());
  EXPECT_TRUE(fromProjected == GeodeticDatum("WGE"));

  const GeodeticDatum esri = GeodeticDatum::FromESRI(std::string(
    "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,298.257223563]],"
    "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]"));
  EXPECT_NEAR(esri.getFlattening(), 1 / 298.257223563, 1e-15);
}

TEST_F(DatumTest, DatumPairs)
{
  const Datum wge("WGE");
  // One code is enough: the vertical part then becomes ELL, whereas a Datum without arguments has
  // an unknown one.
  EXPECT_EQ(wge.geodeticCode(), "WGE");
  EXPECT_EQ(wge.verticalCode(), "ELL");
  const Datum copy = wge;
  EXPECT_TRUE(copy == wge);
  EXPECT_TRUE(Datum("WGE", "ELL") != Datum("WGE", "ELL"));  // two vertical datum objects
  EXPECT_EQ(Datum().verticalCode(), "UNKNOWNVERTICALDATUM");
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { Datum d("NOPE"); }), 5);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { Datum d("WGE", "NOPE"); }), 5);

  // Exactly zero for WGE with ellipsoidal heights. The same question to a Datum made from NAS
  // throws 4, so callers must be ready for an exception.
  EXPECT_EQ(wge.getOndulation(9, 45), 0.0);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { Datum("NAS").getOndulation(-100, 40); }), 4);
  EXPECT_NE(wge.getWKT().find("GEOGCS[\"WGS 84\""), std::string::npos);
}
