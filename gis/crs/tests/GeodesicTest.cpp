// Geodesic helpers against GeographicLib's GeodSolve.
#include "ToolRunner.h"

#include <GeoFrame/GeodesicHelpers.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace QRN::GeoFrame;

// GeodSolve first solves the inverse problem for all cases in one run, and its azimuths and
// distances then feed the direct problem. Output is matched to cases by position alone: each case
// writes one input line and owns the numbers from 3 * i to 3 * i + 2.
TEST(Geodesic, InverseAndDirectMatchGeodSolve)
{
  struct Case
  {
    const char* name;
    double lat1, lon1, lat2, lon2;
  } cases[] = {
    {"short", 45.46, 9.19, 45.4601, 9.1902},
    {"continental", 40.64, -73.78, 1.36, 103.99},
    {"antimeridian", -10.0, 179.5, -10.5, -179.5},
    {"meridian south", 10.0, 20.0, -10.0, 20.0},  // azimuth 180
    {"westwards", 0.0, 10.0, 0.0, 5.0},           // azimuth 270
    {"nearly antipodal", 0.0, 0.0, 0.5, 179.7},
  };
  std::string input;
  for (const auto& c : cases) {
    char line[160];
    std::snprintf(line, sizeof line, "%.10f %.10f %.10f %.10f\n", c.lat1, c.lon1, c.lat2, c.lon2);
    input += line;
  }
  const auto inverse = GeoFrameTest::parseNumbers(GeoFrameTest::runTool({"GeodSolve", "-i", "-p", "9"}, input));
  ASSERT_EQ(inverse.size(), 3 * std::size(cases));  // azi1 azi2 s12
  std::string directInput;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    double s = 0, a1 = 0, a2 = 0;
    // The second argument is the inverse flattening, not the flattening.
    ASSERT_EQ(geodesicInverse(6378137.0, 298.257223563, c.lat1, c.lon1, c.lat2, c.lon2, s, a1, a2), 0);
    EXPECT_NEAR(s, inverse[3 * i + 2], 1e-6) << c.name;
    // GeodSolve reports westward azimuths as negative, so its values are brought into [0, 360)
    // first: -90 becomes 270.
    EXPECT_NEAR(a1, normalizeAzimuth(inverse[3 * i]), 1e-9) << c.name;
    EXPECT_NEAR(a2, normalizeAzimuth(inverse[3 * i + 1]), 1e-9) << c.name;
    EXPECT_GE(a1, 0.0);
    EXPECT_LT(a1, 360.0);
    char line[160];
    // The tool gets the distance computed here, while geodesicDirect() below gets GeodSolve's own.
    // They agree within 1e-6 m, about 1e-11 degrees, far below the 1e-9 tolerance on positions.
    std::snprintf(line, sizeof line, "%.10f %.10f %.12f %.9f\n", c.lat1, c.lon1, inverse[3 * i], s);
    directInput += line;
  }
  const auto direct = GeoFrameTest::parseNumbers(GeoFrameTest::runTool({"GeodSolve", "-p", "9"}, directInput));
  ASSERT_EQ(direct.size(), 3 * std::size(cases));  // lat2 lon2 azi2
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    double lat2 = 0, lon2 = 0, a2 = 0;
    ASSERT_EQ(geodesicDirect(6378137.0, 298.257223563, c.lat1, c.lon1, inverse[3 * i], inverse[3 * i + 2], lat2, lon2,
                             a2),
              0);
    EXPECT_NEAR(lat2, direct[3 * i], 1e-9) << c.name;
    // Longitudes are compared as they come, so both sides must use the same range; the
    // antimeridian case ends near -179.5.
    EXPECT_NEAR(lon2, direct[3 * i + 1], 1e-9) << c.name;
    EXPECT_NEAR(a2, normalizeAzimuth(direct[3 * i + 2]), 1e-9) << c.name;
  }
}

TEST(Geodesic, SphereAndBadEllipsoid)
{
  double s = 0, a1 = 0, a2 = 0;
  // An inverse flattening of 0 selects a sphere. A quarter of the equator is then 6371000 x pi /
  // 2, about 10007543.4 m.
  ASSERT_EQ(geodesicInverse(6371000.0, 0.0, 0, 0, 0, 90, s, a1, a2), 0);
  EXPECT_NEAR(s, 6371000.0 * std::acos(-1.0) / 2, 1e-6);
  EXPECT_EQ(geodesicInverse(-1.0, 298.0, 0, 0, 1, 1, s, a1, a2), 8);
  double lat = 0, lon = 0;
  // An inverse flattening of 0.5 means a flattening of 2 and so a negative polar axis, which is
  // refused with 8 like the negative radius above.
  EXPECT_EQ(geodesicDirect(6378137.0, 0.5, 0, 0, 0, 1000, lat, lon, a2), 8);
  EXPECT_EQ(normalizeAzimuth(-90.0), 270.0);
  // Whole turns are removed and the upper end is excluded, so 720 gives 0 and not 360.
  EXPECT_EQ(normalizeAzimuth(720.0), 0.0);
}
