// Geodetic/ECEF and ENU conversions against GeographicLib's CartConvert and
// PROJ's cct, path joining, longitude normalisation and text recoding.
#include "ToolRunner.h"

#include <GeoFrame/Conversions.h>
#include <GeoFrame/DataFolder.h>
#include <GeoFrame/Datum.h>
#include <GeoFrame/GeoFrameException.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace QRN::GeoFrame;
using QRN::EXCEPTION::GeoFrameException;
using GeoFrameTest::parseNumbers;
using GeoFrameTest::runTool;

namespace {

// Longitude comes before latitude, as in the library's own calls; CartConvert wants them the other
// way round.
struct GeodeticCase
{
  const char* name;
  double lon, lat, h;
};

// Surface, ground-penetrating radar heights, aircraft and GNSS-satellite
// heights; both hemispheres, both sides of the antimeridian, near the poles.
const GeodeticCase geodeticCases[] = {
  {"equator", 0.0, 0.0, 0.0},
  {"milan", 9.19, 45.46, 120.0},
  {"below the ellipsoid", -70.5, -33.4, -45.0},
  {"high latitude", 25.0, 89.5, 300.0},
  {"southern pole cap", -150.0, -89.99, 2800.0},
  {"antimeridian", 179.999, -12.0, 10.0},
  {"aircraft", -122.3, 47.6, 11000.0},
  {"gnss satellite", 135.0, 55.0, 20200000.0},
  {"geostationary", -75.0, 0.5, 35786000.0},
  {"67.5 degrees", 10.0, 67.5, 1000.0},
};

std::string formatLine(double a, double b, double c)
{
  // Twelve decimals keep degrees far below the test tolerances. The third number gets six, a
  // micrometre for heights and for ECEF z.
  char text[128];
  std::snprintf(text, sizeof text, "%.12f %.12f %.6f\n", a, b, c);
  return text;
}

}  // namespace

TEST(Conversions, ECEFRoundTripMatchesCartConvertAndCct)
{
  std::string geodeticInput;  // CartConvert: lat lon h
  std::string cctInput;       // cct: lon lat h
  for (const auto& c : geodeticCases) {
    geodeticInput += formatLine(c.lat, c.lon, c.h);
    cctInput += formatLine(c.lon, c.lat, c.h);
  }
  const auto cartConvert = parseNumbers(runTool({"CartConvert", "-p", "9"}, geodeticInput));
  const auto cct = parseNumbers(runTool({"cct", "-d", "9", "+proj=cart", "+ellps=WGS84"}, cctInput));
  // The sizes are asserted before indexing, since a tool that fails or prints extra numbers would
  // shift the later comparisons. The strides below follow from them: 3 per point here and 4 for
  // cct.
  ASSERT_EQ(cartConvert.size(), 3 * std::size(geodeticCases));
  ASSERT_EQ(cct.size(), 4 * std::size(geodeticCases));  // cct adds a time column

  std::string ecefInput;
  for (std::size_t i = 0; i < std::size(geodeticCases); ++i) {
    const auto& c = geodeticCases[i];
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(fromWGS84ToECEF(c.lon, c.lat, c.h, x, y, z), 0);
    EXPECT_NEAR(x, cartConvert[3 * i], 1e-6) << c.name;
    EXPECT_NEAR(y, cartConvert[3 * i + 1], 1e-6) << c.name;
    EXPECT_NEAR(z, cartConvert[3 * i + 2], 1e-6) << c.name;
    EXPECT_NEAR(x, cct[4 * i], 1e-6) << c.name;
    EXPECT_NEAR(y, cct[4 * i + 1], 1e-6) << c.name;
    EXPECT_NEAR(z, cct[4 * i + 2], 1e-6) << c.name;
    // Built from the tool's coordinates and not from x, y and z, so an error in the forward
    // conversion cannot cancel out in the reverse check.
    ecefInput += formatLine(cartConvert[3 * i], cartConvert[3 * i + 1], cartConvert[3 * i + 2]);
  }

  // Back from the tools' ECEF: GeographicLib's reverse is exact to nanometres,
  // so a one-step latitude (5 mm at the surface, 0.18 m at GNSS heights) shows.
  const auto reverse = parseNumbers(runTool({"CartConvert", "-r", "-p", "12"}, ecefInput));
  ASSERT_EQ(reverse.size(), 3 * std::size(geodeticCases));
  for (std::size_t i = 0; i < std::size(geodeticCases); ++i) {
    double lon = 0, lat = 0, h = 0;
    ASSERT_EQ(fromECEFToWGS84(cartConvert[3 * i], cartConvert[3 * i + 1], cartConvert[3 * i + 2], lon, lat, h), 0);
    const char* name = geodeticCases[i].name;
    // 1e-10 degrees is about 11 micrometres on the ground.
    EXPECT_NEAR(lat, reverse[3 * i], 1e-10) << name;
    EXPECT_NEAR(lon, reverse[3 * i + 1], 1e-10) << name;
    EXPECT_NEAR(h, reverse[3 * i + 2], 1e-4) << name;
    // Also compared with the starting values, which ties the reverse result to the input and not
    // only to the tool.
    EXPECT_NEAR(lat, geodeticCases[i].lat, 1e-9) << name;
    EXPECT_NEAR(h, geodeticCases[i].h, 1e-4) << name;
  }
}

TEST(Conversions, ECEFSpecialPointsAndLongitudes)
{
  double x = 0, y = 0, z = 0;
  fromWGS84ToECEF(0, 0, 0, x, y, z);
  EXPECT_DOUBLE_EQ(x, 6378137.0);
  EXPECT_NEAR(y, 0.0, 1e-9);
  EXPECT_NEAR(z, 0.0, 1e-9);

  double lon = 1, lat = 1, h = 1;
  // At the Earth's centre neither angle is defined. The convention checked here is latitude 90,
  // longitude 0 and a height of minus the polar radius.
  fromECEFToWGS84(0, 0, 0, lon, lat, h);
  EXPECT_EQ(lat, 90.0);
  EXPECT_EQ(lon, 0.0);
  EXPECT_DOUBLE_EQ(h, -6356752.314245179);
  // This point lies 100 m beyond the south pole on the axis, where a height formula that divides
  // by the cosine of the latitude would break down.
  fromECEFToWGS84(0, 0, -6356852.314245179, lon, lat, h);
  EXPECT_EQ(lat, -90.0);
  EXPECT_NEAR(h, 100.0, 1e-6);
  fromECEFToWGS84(0, 5000000, 0, lon, lat, h);
  EXPECT_DOUBLE_EQ(lon, 90.0);
  // With y this small the angle rounds to exactly -180, which must be reported as 180 to stay
  // inside the half-open range.
  fromECEFToWGS84(-6378137, -1e-9, 0, lon, lat, h);
  EXPECT_GT(lon, -180.0);  // (-180, 180]

  double x2 = 0, y2 = 0, z2 = 0;
  // 190 and -170 name the same meridian, so the ECEF results must agree.
  fromWGS84ToECEF(190, 10, 0, x, y, z);
  fromWGS84ToECEF(-170, 10, 0, x2, y2, z2);
  EXPECT_DOUBLE_EQ(x, x2);
  EXPECT_DOUBLE_EQ(y, y2);
  EXPECT_EQ(normalizeLongitude(190.0), -170.0);
  // The lower end is excluded, so -180 becomes 180, and 540 also ends there after one full turn is
  // taken off.
  EXPECT_EQ(normalizeLongitude(-180.0), 180.0);
  EXPECT_EQ(normalizeLongitude(540.0), 180.0);
  EXPECT_EQ(normalizeLongitude(1e300 - 1e300), 0.0);

  // Values just outside the range and far outside it must all throw. ADD_FAILURE records a missing
  // exception and lets the loop go on to the next latitude.
  for (double badLatitude : {90.0001, -90.5, 1e300}) {
    try {
      fromWGS84ToECEF(0, badLatitude, 0, x, y, z);
      ADD_FAILURE() << badLatitude;
    } catch (const GeoFrameException& e) {
      EXPECT_EQ(e.getCode(), 1);
    }
  }
}

TEST(Conversions, ENUMatchesCartConvertAndProjTopocentric)
{
  const double lon0 = 9.19, lat0 = 45.46, h0 = 120.0;
  const GeodeticCase points[] = {
    {"origin", lon0, lat0, h0},
    {"100 m east", 9.19128, 45.46, 120.0},
    {"north and up", 9.19, 45.47, 450.0},
    {"far away", 12.5, 41.9, 20.0},
  };
  std::string geodeticInput;
  std::string cctInput;
  std::vector<double> ecef;
  // The tools start from different inputs: CartConvert takes geodetic points and applies the local
  // origin itself, while cct's topocentric step takes ECEF. The ECEF values come from
  // fromWGS84ToECEF, checked against both tools above.
  for (const auto& p : points) {
    geodeticInput += formatLine(p.lat, p.lon, p.h);
    double x = 0, y = 0, z = 0;
    fromWGS84ToECEF(p.lon, p.lat, p.h, x, y, z);
    ecef.insert(ecef.end(), {x, y, z});
    cctInput += formatLine(x, y, z);
  }
  char origin[96];
  std::snprintf(origin, sizeof origin, "%.12f %.12f %.6f", lat0, lon0, h0);
  // std::to_string writes six decimals, enough for these origins; an origin with finer digits
  // would be rounded for the tool but not for the library.
  const auto cartConvert = parseNumbers(
    runTool({"CartConvert", "-p", "9", "-l", std::to_string(lat0), std::to_string(lon0), std::to_string(h0)},
            geodeticInput));
  const auto cct = parseNumbers(runTool({"cct", "-d", "9", "+proj=topocentric", "+ellps=WGS84", "+lon_0=9.19",
                                         "+lat_0=45.46", "+h_0=120"},
                                        cctInput));
  ASSERT_EQ(cartConvert.size(), 3 * std::size(points));
  ASSERT_EQ(cct.size(), 4 * std::size(points));

  // The list form converts in place, so a copy is passed and ecef remains as the reference for the
  // way back.
  std::vector<double> enu = ecef;
  ASSERT_EQ(fromECEFToENU(lon0, lat0, h0, enu), 0);
  for (std::size_t i = 0; i < std::size(points); ++i) {
    // Both tools and the library give east, north, up in that order, so one axis index serves all
    // three.
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(enu[3 * i + k], cartConvert[3 * i + k], 1e-5) << points[i].name << " axis " << k;
      EXPECT_NEAR(enu[3 * i + k], cct[4 * i + k], 1e-5) << points[i].name << " axis " << k;
    }
  }
  std::vector<double> back = enu;
  ASSERT_EQ(fromENUToECEF(lon0, lat0, h0, back), 0);
  for (std::size_t i = 0; i < back.size(); ++i)
    EXPECT_NEAR(back[i], ecef[i], 1e-6);

  double e = 0, n = 0, u = 0;
  // The origin at longitude 0, latitude 0 has its east axis along ECEF y, so moving 1 m in y must
  // give exactly one metre east and nothing else.
  fromECEFToENU(6378137, 1, 0, 0, 0, 0, e, n, u);
  EXPECT_NEAR(e, 1.0, 1e-9);
  EXPECT_NEAR(n, 0.0, 1e-9);
  EXPECT_NEAR(u, 0.0, 1e-9);
}

TEST(Conversions, ENUListsConvertWholeTriplesOnly)
{
  double x = 0, y = 0, z = 0;
  fromWGS84ToECEF(0, 0, 1, x, y, z);
  // Two whole triples and one spare number. The second triple is 1 m above the origin, so its up
  // value is at index 5, and the spare 42 must come through unchanged.
  std::vector<double> list{6378137, 0, 0, x, y, z, 42.0};
  fromECEFToENU(0, 0, 0, list);
  EXPECT_NEAR(list[0], 0.0, 1e-9);
  EXPECT_NEAR(list[5], 1.0, 1e-9);
  EXPECT_EQ(list[6], 42.0);

  std::vector<double> empty;
  EXPECT_EQ(fromECEFToENU(0, 0, 0, empty), 0);
  EXPECT_TRUE(empty.empty());

  // The latitude of 91 has to be refused before the first element is written, so that a caller who
  // catches the exception still has the original list.
  std::vector<double> untouched{1, 2, 3};
  try {
    fromENUToECEF(0, 91, 0, untouched);
    ADD_FAILURE();
  } catch (const GeoFrameException& error) {
    EXPECT_EQ(error.getCode(), 1);
  }
  EXPECT_EQ(untouched, (std::vector<double>{1, 2, 3}));
}

TEST(DataFolders, JoiningAndTable)
{
  // A separator is added only when neither side brings one, a trailing backslash counts as one,
  // and an empty side adds nothing. A trailing slash on the second part is kept.
  struct Case
  {
    const wchar_t* base;
    const wchar_t* part;
    const wchar_t* expected;
  } cases[] = {
    {L"C:/data", L"geotrans", L"C:/data/geotrans"},
    {L"C:/data/", L"geotrans", L"C:/data/geotrans"},
    {L"C:\\data\\", L"geotrans", L"C:\\data\\geotrans"},
    {L"", L"geotrans", L"geotrans"},
    {L"/data", L"", L"/data"},
    {L"/data", L"/ngs", L"/data/ngs"},
    {L"/data", L"ngs/", L"/data/ngs/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(joinPath(c.base, c.part), c.expected) << std::wstring(c.base).size();

  // An identifier outside the table gives an empty path and not an exception.
  EXPECT_EQ(getDataFolder(4711), L"");
  // The two roots are process-wide state, and the expectations that follow depend on this call.
  // Plugins and binaries come from the second root, the data sets from the first.
  setDefaultDataFolders(L"/geo/data", L"/geo/bin");
  EXPECT_EQ(getDataFolder(GdalPlugins), L"/geo/bin/gdal/plugins");
  // This entry keeps its trailing slash, so a name can be appended to it directly.
  EXPECT_EQ(getDataFolder(Ngs), L"/geo/data/ngs/");
  EXPECT_EQ(getDataFolder(Binaries), L"/geo/bin");
  EXPECT_EQ(getAGM08File(), L"/geo/data/agm08geo/GEOID_GRS80_Oesterreich.csv");
  EXPECT_EQ(getGHAFile(), L"/geo/data/agm08geo/GV_HoehenGrid_V1.csv");
}

TEST(Conversions, GdalRecodingKeepsEveryCodePoint)
{
  // The text needs UTF-8 sequences of one to four bytes. Where wchar_t has 16 bits the last
  // character is a surrogate pair, which must become a single four-byte sequence and return as the
  // same pair.
  const std::wstring text = L"Gau\u00df-Kr\u00fcger \u65e5\u672c \U0001F30D";
  const std::string utf8 = toGDalFormat(text);
  EXPECT_EQ(utf8, "Gau\xc3\x9f-Kr\xc3\xbcger \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8c\x8d");
  EXPECT_EQ(fromGDalFormat(utf8), text);
  EXPECT_EQ(toGDalFormat(L""), "");
}
