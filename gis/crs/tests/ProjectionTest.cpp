// Projection kinds: texts, checks, equality, application against cs2cs, and
// the own UTM conversion against GeoConvert.
#include "ErrorCode.h"
#include "ToolRunner.h"

#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/ProjectionKinds.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace QRN::GeoFrame;
using QRN::EXCEPTION::GeoFrameException;

namespace {

// GoogleTest builds a fresh fixture for every TEST_F, so the tables are set up before each body
// and a test can also be run alone through a filter.
class ProjectionTest : public ::testing::Test
{
protected:
  void SetUp() override { GeoFrameTest::initTables(); }
};

}  // namespace

TEST_F(ProjectionTest, TextsAndChecks)
{
  // Both outcomes share this table. toString gives a normal form, not the input back: keywords in
  // capitals, words after the last parameter dropped, and a longitude brought into range, as 190 -
  // 360 = -170 for the second TM line.
  struct Case
  {
    const char* text;
    const char* written;  // empty: refused with code 5
  } cases[] = {
    {"utm 32 n", "UTM 32 N"},
    {"UTM 33 s", "UTM 33 S"},
    {"UTM 61 N", ""},
    {"UTM 33 X", ""},
    {"UTM 32.5 N", ""},
    {"TM 9 0 0.9996 500000 0 trailing words", "TM 9 0 0.9996 500000 0"},
    {"tm 190 0 1 0 0", "TM -170 0 1 0 0"},
    {"TM 9 0 0.9996 500000", ""},
    {"TMX 0 0 1 0 0", ""},
    {"TM 9 0 3.0001 0 0", ""},
    {"TM 9 0 x 0 0", ""},
    {"LAMBERT2 49 77 -95 49 0 0", "LAMBERT2 49 77 -95 49 0 0"},
    {"LAMBERT2 45 45 0 0 0 0", ""},
    {"VDG 140 0 0", ""},  // not recognised by FromString
    {"Gomonic 12 45 0 0", ""},
    {"", ""},
  };
  for (const auto& c : cases) {
    if (*c.written) {
      // FromString hands over a raw pointer that the caller owns, so it goes into a unique_ptr at
      // once.
      std::unique_ptr<Projection> p(Projection::FromString(std::string(c.text)));
      EXPECT_EQ(p->toString(), c.written) << c.text;
    } else {
      // The delete matters only when a text is accepted against expectation: the check then fails
      // without also leaking the object.
      EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { delete Projection::FromString(std::string(c.text)); }), 5) << c.text;
    }
  }
  EXPECT_EQ(TransverseMercator().toString(), "TM 0 0 0.9996 500000 0");
  EXPECT_EQ(LambertConformalConic().toString(), "LAMBERT2 49 77 -95 49 0 0");
  EXPECT_EQ(VanDerGrinten(190, 0, 0).toString(), "VDG -170 0 0");
  // The constructor of this kind reads its own text, in lower case too, although FromString
  // refuses the VDG keyword.
  EXPECT_EQ(VanDerGrinten(std::string("vdg 10 1.5 2")).toString(), "VDG 10 1.5 2");
  EXPECT_EQ(Gnomonic(12, 45, 0, 0).toString(), "Gomonic 12 45 0 0");
  EXPECT_EQ(UniversalTransverseMercator().toString(), "UTM 1 N");
  EXPECT_EQ(Gnomonic().name(), "Gomonic");

  TransverseMercator tm;
  // set returns 0 when it accepts and throws code 5 when it refuses. The upper scale limit is
  // inclusive: 3.0 passes here, while 3.0001 is refused in the table above.
  EXPECT_EQ(tm.set(0, 0, 3.0, 0, 0), 0);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { tm.set(0, 0, 0.2999, 0, 0); }), 5);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { tm.set(0, 90.1, 1, 0, 0); }), 5);
  LambertConformalConic lcc;
  // With parallels at 30 and -30 the Lambert cone opens into a cylinder; its cone constant is 0
  // and the formulas would divide by it.
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { lcc.set(30, -30, 0, 0, 0, 0); }), 5);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { lcc.set(90, 45, 0, 0, 0, 0); }), 5);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { lcc.set(0, 0, 0, 0, 0, 0); }), 5);
  // A parallel may come close to the pole but not sit on it: 89.99973 passes where 90 was refused.
  EXPECT_EQ(lcc.set(89.99973, 45, 0, 0, 0, 0), 0);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { UniversalTransverseMercator u(0, true); }), 5);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { TransverseMercator t(61, true); }), 5);
}

TEST_F(ProjectionTest, UtmAndTransverseMercatorEquality)
{
  const TransverseMercator tm32(32, true);
  double lon0 = 0, lat0 = 0, k = 0, fe = 0, fn = 0;
  tm32.get(lon0, lat0, k, fe, fn);
  // The central meridian of a zone is 6 * zone - 183, so zone 32 gives 192 - 183 = 9.
  EXPECT_EQ(lon0, 9.0);
  int zone = 0;
  bool north = false;
  tm32.getUTM(zone, north);
  EXPECT_EQ(zone, 32);
  EXPECT_TRUE(north);
  const UniversalTransverseMercator utm32(32, true);
  // Equality goes by parameters and not by class, and must hold with either type on the left.
  EXPECT_TRUE(tm32 == utm32);
  EXPECT_TRUE(utm32 == tm32);
  EXPECT_TRUE(UniversalTransverseMercator(32, true) == utm32);
  EXPECT_TRUE(TransverseMercator(9, 0, 0.9996, 500000, 10000000) == UniversalTransverseMercator(32, false));
  // Equality has a tolerance: 1e-8 degrees and 5 mm of false easting still count as the same
  // projection, 0.001 degrees on the next line does not.
  EXPECT_TRUE(TransverseMercator(9.00000001, 0, 0.9996, 500000.005, 0) == utm32);
  EXPECT_TRUE(TransverseMercator(9.001, 0, 0.9996, 500000, 0) != utm32);
  EXPECT_TRUE(VanDerGrinten() != TransverseMercator());
  // A default TransverseMercator has its meridian at 0. Zone meridians are odd multiples of 3,
  // such as -3 and 3, so no zone fits and getUTM throws.
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] {
              int z = 0;
              bool n = false;
              TransverseMercator().getUTM(z, n);
            }),
            2);
  OGRSpatialReference gnomonic;
  gnomonic.SetWellKnownGeogCS("WGS84");
  // Origin latitude 45 and meridian 12 differ on purpose of the check: swapped parameters would
  // show when read back by their OGR names.
  Gnomonic(12, 45, 0, 0).copyToSpatialReference(&gnomonic);
  EXPECT_DOUBLE_EQ(gnomonic.GetNormProjParm(SRS_PP_LATITUDE_OF_ORIGIN), 45.0);
  EXPECT_DOUBLE_EQ(gnomonic.GetNormProjParm(SRS_PP_CENTRAL_MERIDIAN), 12.0);
}

TEST_F(ProjectionTest, KindsMatchCs2cs)
{
  struct Case
  {
    std::shared_ptr<Projection> projection;
    std::vector<std::string> proj;  // the same projection for cs2cs
    // Points lie flat as longitude, latitude, longitude, latitude, the layout that project takes.
    std::vector<double> lonLat;
  } cases[] = {
    {std::make_shared<TransverseMercator>(12.5, 40, 0.9999, 1000, 2000),
     {"+proj=tmerc", "+lon_0=12.5", "+lat_0=40", "+k=0.9999", "+x_0=1000", "+y_0=2000"},
     {12.5, 40, 14, 41.5, 10, 38}},
    {std::make_shared<UniversalTransverseMercator>(33, false),
     {"+proj=utm", "+zone=33", "+south"},
     {15, -10, 12.1, -45, 17.9, -0.5}},
    {std::make_shared<LambertConformalConic>(44, 49, 3, 46.5, 700000, 6600000),
     {"+proj=lcc", "+lat_1=44", "+lat_2=49", "+lon_0=3", "+lat_0=46.5", "+x_0=700000", "+y_0=6600000"},
     {2.35, 48.85, -4.5, 48.4, 7.7, 43.7}},
    {std::make_shared<VanDerGrinten>(140, 0, 0), {"+proj=vandg", "+lon_0=140"}, {140, 0, 151.2, -33.9, -120, 60}},
    {std::make_shared<Gnomonic>(12, 45, 0, 0), {"+proj=gnom", "+lon_0=12", "+lat_0=45"}, {12, 45, 20, 50, 0, 30}},
  };
  const GeodeticDatum wgs84("WGE");
  for (const auto& c : cases) {
    std::string input;
    for (std::size_t i = 0; i < c.lonLat.size(); i += 2) {
      char line[64];
      // Ten decimals of a degree are about 0.01 mm on the ground, well below the 1 mm allowed in
      // the comparison.
      std::snprintf(line, sizeof line, "%.10f %.10f\n", c.lonLat[i], c.lonLat[i + 1]);
      input += line;
    }
    std::vector<std::string> arguments{"cs2cs", "-f", "%.6f", "+proj=longlat", "+datum=WGS84", "+to"};
    arguments.insert(arguments.end(), c.proj.begin(), c.proj.end());
    // The target gets the same datum as the source, so no datum shift enters the expected values.
    arguments.push_back("+datum=WGS84");
    const auto expected = GeoFrameTest::parseNumbers(GeoFrameTest::runTool(arguments, input));
    // project and unProject overwrite the vector they are given. The copy keeps c.lonLat intact
    // for the round trip check below.
    std::vector<double> points = c.lonLat;
    ASSERT_EQ(c.projection->project(wgs84, points), 0) << c.projection->toString();
    // cs2cs prints x, y and a height for each point, so its numbers advance by three while ours
    // advance by two: point 1 compares points[2] with expected[3].
    ASSERT_EQ(expected.size(), points.size() / 2 * 3);
    for (std::size_t i = 0; i < points.size() / 2; ++i) {
      EXPECT_NEAR(points[2 * i], expected[3 * i], 1e-3) << c.projection->toString() << " point " << i;
      EXPECT_NEAR(points[2 * i + 1], expected[3 * i + 1], 1e-3) << c.projection->toString() << " point " << i;
    }
    ASSERT_EQ(c.projection->unProject(wgs84, points), 0);
    for (std::size_t i = 0; i < points.size(); ++i)
      EXPECT_NEAR(points[i], c.lonLat[i], 1e-8) << c.projection->toString();
  }
}

TEST_F(ProjectionTest, ApplicationEdgesAndTheCache)
{
  const GeodeticDatum wgs84("WGE");
  TransverseMercator tm(32, true);
  std::vector<double> empty;
  EXPECT_EQ(tm.project(wgs84, empty), 0);
  std::vector<double> odd{1, 2, 3};
  // An odd count cannot be split into pairs. The call throws before it changes a value, which the
  // next check confirms.
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { tm.project(wgs84, odd); }), 2);
  EXPECT_EQ(odd, (std::vector<double>{1, 2, 3}));

  double x = 0, y = 0;
  tm.project(wgs84, 9, 45, x, y);
  EXPECT_NEAR(x, 500000.0, 1e-6);
  // A parameter change drops the cached transformation.
  tm.setUTM(33, true);
  double x33 = 0, y33 = 0;
  tm.project(wgs84, 9, 45, x33, y33);
  // Longitude 9 lies six degrees west of zone 33's meridian at 15, about 473 km at this latitude,
  // leaving an easting near 27 km. A stale zone 32 transformation would still give 500000.
  EXPECT_LT(x33, 100000.0);

  double xMin = 8, yMin = 44, xMax = 10, yMax = 46;
  UniversalTransverseMercator utm(32, true);
  EXPECT_EQ(utm.projectBBox(wgs84, xMin, yMin, xMax, yMax), 0);
  EXPECT_LT(xMin, 500000.0);
  EXPECT_GT(xMax, 500000.0);
  EXPECT_EQ(utm.unProjectBBox(wgs84, xMin, yMin, xMax, yMax), 0);
  // Meridians and parallels curve in the projection, so the box around a projected box does not
  // return exactly to the first one. Hence the wide tolerance.
  EXPECT_NEAR(yMin, 44.0, 0.05);
  double a = 0, b = 0, c = 1, d = 1;
  // An unusable datum is reported through the return value here, not by an exception, and the box
  // keeps its values.
  EXPECT_EQ(utm.projectBBox(GeodeticDatum(), a, b, c, d), 2);
  EXPECT_EQ(c, 1.0);
}

TEST_F(ProjectionTest, OwnUtmMatchesGeoConvertAcrossZones)
{
  struct Case
  {
    double lat, lon;
    // A forced zone is a neighbour of the point's own, also across 180 degrees: 179.5 in zone 1 is
    // 3.5 degrees west of its meridian at -177. At 76 north zone 32 is not used, so 31 and 33 are
    // neighbours.
    int forcedZone;  // 0: the standard zone
  } cases[] = {
    {45.46, 9.19, 0},     {-33.9, 151.2, 0},    {0.0, -0.5, 0},      {-0.001, 3.0, 0},
    {60.0, 5.0, 0},       {75.0, 10.0, 0},      {78.2, 15.6, 0},     {83.9, -179.9, 0},
    {-79.9, 179.99, 0},   {40.0, -105.0, 0},    {10.0, -6.0, 0},     {10.0, 5.9999, 0},
    {-45.0, -171.0, 0},   {52.0, 5.9, 32},      {52.0, 12.1, 32},    {76.0, 1.0, 33},
    {76.0, 20.9, 31},     {20.0, 179.5, 1},     {20.0, -179.5, 60},  {65.0, -12.0, 28},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments{"GeoConvert", "-u", "-p", "3"};
    if (c.forcedZone) {
      arguments.push_back("-z");
      arguments.push_back(std::to_string(c.forcedZone) + (c.lat < 0 ? "s" : "n"));
    }
    char input[64];
    std::snprintf(input, sizeof input, "%.10f %.10f\n", c.lat, c.lon);
    const std::string reply = GeoFrameTest::runTool(arguments, input);
    int expectedZone = 0;
    char expectedHemisphere = 0;
    double expectedEasting = 0, expectedNorthing = 0;
    ASSERT_EQ(std::sscanf(reply.c_str(), "%d%c %lf %lf", &expectedZone, &expectedHemisphere, &expectedEasting,
                          &expectedNorthing),
              4)
      << reply;

    UTMConversion conversion;
    // The second argument is the flattening itself, not its inverse. A forced zone of 0 leaves the
    // choice to convert.
    ASSERT_EQ(conversion.setParameters(6378137.0, 1 / 298.257223563, c.forcedZone), 0);
    int zone = 0;
    char hemisphere = 0;
    double easting = 0, northing = 0;
    const int errors = conversion.convert(c.lat * M_PI / 180, c.lon * M_PI / 180, zone, hemisphere, easting,
                                          northing);
    // The two range flags are masked out because convert still fills in its results with them, and
    // those are compared below. Any other bit is a failure.
    EXPECT_EQ(errors & ~(UTMConversion::EastingOutOfRange | UTMConversion::NorthingOutOfRange), 0) << c.lat;
    EXPECT_EQ(zone, expectedZone) << c.lat << " " << c.lon;
    EXPECT_EQ(hemisphere, expectedHemisphere == 'n' ? 'N' : 'S') << c.lat << " " << c.lon;
    EXPECT_NEAR(easting, expectedEasting, 1e-3) << c.lat << " " << c.lon;
    EXPECT_NEAR(northing, expectedNorthing, 1e-3) << c.lat << " " << c.lon;
  }
}

TEST_F(ProjectionTest, OwnUtmZoneRulesAndRefusals)
{
  UTMConversion conversion;
  int zone = 0;
  char hemisphere = 0;
  double e = 0, n = 0;
  const double deg = M_PI / 180;
  EXPECT_EQ(conversion.convert(85 * deg, 0, zone, hemisphere, e, n), UTMConversion::LatitudeOutOfRange);
  // Angles are radians, latitude first: -4 is about -229 degrees, beyond -180.
  EXPECT_EQ(conversion.convert(0, -4, zone, hemisphere, e, n), UTMConversion::LongitudeOutOfRange);
  // A latitude just below the equator counts as on it.
  EXPECT_EQ(conversion.convert(-1e-10, 0.1, zone, hemisphere, e, n), 0);
  EXPECT_EQ(hemisphere, 'N');
  EXPECT_EQ(n, 0.0);
  // Plain six-degree zones would put 60 N 5 E in 31 and 75 N 10 E in 32; the Norway and Svalbard
  // exceptions give 32 and 33. Longitude 180 wraps to zone 1 instead of reaching 61, and 2.9 E
  // stays just west of the Norway exception.
  struct ZoneCase
  {
    double lat, lon;
    int zone;
  } zoneCases[] = {{60, 5, 32}, {75, 10, 33}, {0, -0.5, 30}, {0, -180, 1}, {0, 180, 1}, {56, 2.9, 31}};
  for (const auto& c : zoneCases) {
    EXPECT_EQ(conversion.convert(c.lat * deg, c.lon * deg, zone, hemisphere, e, n) & ~UTMConversion::EastingOutOfRange,
              0);
    EXPECT_EQ(zone, c.zone) << c.lat << " " << c.lon;
  }
  // Errors are bits, so one call reports both the axis and the zone; the valid flattening adds
  // none.
  EXPECT_EQ(conversion.setParameters(-1, 1 / 298.0, 61),
            UTMConversion::BadSemiMajorAxis | UTMConversion::BadForcedZone);
  EXPECT_EQ(conversion.setParameters(6378137, 1 / 200.0, 0), UTMConversion::BadInverseFlattening);
  ASSERT_EQ(conversion.setParameters(6378137, 1 / 298.257223563, 35), 0);
  // The point's own zone is 32. Zone 35 is three away, too far to be forced.
  EXPECT_EQ(conversion.convert(45 * deg, 9 * deg, zone, hemisphere, e, n), UTMConversion::BadForcedZone);

  bool north = false;
  getUTMZone(9.19, 45.46, zone, north);
  EXPECT_EQ(zone, 32);
  EXPECT_TRUE(north);
  // Unlike convert, getUTMZone takes degrees with longitude first. 190 becomes -170, and (-170 +
  // 180) / 6 rounds down to 1, which is zone 2.
  getUTMZone(190, -10, zone, north);  // -170
  EXPECT_EQ(zone, 2);
  EXPECT_FALSE(north);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { getUTMZone(0, 85, zone, north); }), 1);
}
