// Bearings, directions and domains of reference systems.
#include "ToolRunner.h"

#include <GeoFrame/Datum.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/GeodesicHelpers.h>
#include <GeoFrame/ProjectionKinds.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace QRN::GeoFrame;
using QRN::EXCEPTION::GeoFrameException;

namespace {

// The fixture prepares the library's tables before each test, so no test relies on another having
// run.
class BearingTest : public ::testing::Test
{
protected:
  void SetUp() override { GeoFrameTest::initTables(); }
};

// Opens the protected spherical helpers for their own checks.
class ProbedSystem : public SpatialReferenceSystem
{
public:
  // The using declarations below make the two protected helpers public in this class, so the tests
  // call the inherited code itself and not a copy.
  explicit ProbedSystem(int epsg) : SpatialReferenceSystem(epsg) {}
  using SpatialReferenceSystem::getBearingOnSphere;
  using SpatialReferenceSystem::throwPointOnSphere;
};

}  // namespace

TEST_F(BearingTest, BearingsMatchGeodSolve)
{
  const SpatialReferenceSystem utm = SpatialReferenceSystem::FromEPSG(32632);
  const SpatialReferenceSystem wgs84 = SpatialReferenceSystem::FromEPSG(4326);
  // Steps start on the central meridian (easting 500000), on both sides of it and near the
  // equator, so that grid north and true north agree in some cases and differ in others.
  struct Case
  {
    double x, y, dx, dy;
  } cases[] = {
    {500000, 5000000, 0, 1000}, {500000, 5000000, 1000, 0}, {300000, 4500000, -2000, 500},
    {700000, 6000000, 100, -100}, {450000, 100000, 0, -50000},
  };
  for (const auto& c : cases) {
    std::vector<double> ends{c.x, c.y, 0, c.x + c.dx, c.y + c.dy, 0};
    ASSERT_EQ(utm.transformPointsTo(wgs84, ends), 0);
    char input[160];
    // GeodSolve reads latitude before longitude, while the transformed points hold longitude
    // first; hence the swapped indices.
    std::snprintf(input, sizeof input, "%.12f %.12f %.12f %.12f\n", ends[1], ends[0], ends[4], ends[3]);
    const auto reply = GeoFrameTest::parseNumbers(GeoFrameTest::runTool({"GeodSolve", "-i", "-p", "9"}, input));
    ASSERT_EQ(reply.size(), 3u);
    double bearing = -1;
    ASSERT_EQ(utm.getBearing(c.x, c.y, c.dx, c.dy, bearing), 0);
    // GeodSolve reports azimuths from -180 to 180, so a westward step such as (-2000, 500) comes
    // back negative, near -76, and has to be normalised to about 284 before comparing.
    EXPECT_NEAR(bearing, normalizeAzimuth(reply[0]), 1e-7) << c.x << " " << c.dx;
  }
  // On the central meridian grid and true directions coincide, so north must give 0 and east 90
  // without help from a tool.
  double bearing = 0;
  utm.getBearing(500000, 5000000, 0, 1, bearing);
  EXPECT_NEAR(bearing, 0.0, 1e-6);
  utm.getBearing(500000, 5000000, 1, 0, bearing);
  EXPECT_NEAR(bearing, 90.0, 1e-6);

  double ux = 0, uy = 0;
  ASSERT_EQ(utm.getDirectionAtPoint(500000, 5000000, 90, ux, uy), 0);
  EXPECT_NEAR(ux, 1.0, 1e-6);
  EXPECT_NEAR(uy, 0.0, 1e-4);
  // Away from the central meridian only the unit length is checked.
  ASSERT_EQ(utm.getDirectionAtPoint(300000, 5000000, 33, ux, uy), 0);
  EXPECT_NEAR(std::hypot(ux, uy), 1.0, 1e-12);
  // A system without a definition must throw code 1. If nothing is thrown the lambda returns 0 and
  // the comparison fails.
  EXPECT_EQ([&] {
    try {
      SpatialReferenceSystem().getBearing(0, 0, 1, 1, bearing);
    } catch (const GeoFrameException& e) {
      return e.getCode();
    }
    return 0;
  }(), 1);

  UniversalTransverseMercator projection(32, true);
  double pux = 0, puy = 0;
  ASSERT_EQ(projection.getDirectionFromGeoPoint(GeodeticDatum("WGE"), 9, 45, 90, pux, puy), 0);
  EXPECT_NEAR(pux, 1.0, 1e-6);
}

TEST_F(BearingTest, SphericalHelpers)
{
  const ProbedSystem wgs84(4326);
  double azimuth = -1, distance = -1;
  // Coinciding points have no direction; both outputs must be set to 0, and starting them at -1
  // shows that they were written.
  ASSERT_EQ(wgs84.getBearingOnSphere(9, 45, 9, 45, azimuth, distance), 0);
  EXPECT_EQ(azimuth, 0.0);
  EXPECT_EQ(distance, 0.0);
  ASSERT_EQ(wgs84.getBearingOnSphere(9, 45, 9.01, 45.01, azimuth, distance), 0);
  double s = 0, a1 = 0, a2 = 0;
  // geodesicInverse takes latitude before longitude, the reverse of getBearingOnSphere.
  geodesicInverse(6378137, 298.257223563, 45, 9, 45.01, 9.01, s, a1, a2);
  // One pass of Vincenty's formulas, without iterating: good to about the flattening.
  EXPECT_NEAR(azimuth, a1, 1e-3);
  EXPECT_NEAR(distance, s, s * 1e-3);

  double lon2 = 7, lat2 = 7;
  // A zero distance returns code 7 and must leave both outputs as they were, which is why they
  // start at 7.
  EXPECT_EQ(wgs84.throwPointOnSphere(0, 0, 0, 45, lon2, lat2), 7);
  EXPECT_EQ(lon2, 7.0);
  // A negative distance goes backwards along the azimuth: 1000 m against north from the equator
  // ends at latitude -0.00904.
  ASSERT_EQ(wgs84.throwPointOnSphere(0, 0, -1000, 0, lon2, lat2), 0);
  EXPECT_NEAR(lon2, 0.0, 1e-9);
  EXPECT_NEAR(lat2, -1000.0 / 110574.3885, 1e-6);
}

TEST_F(BearingTest, DomainEdgesHoldTheRoundTrip)
{
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  SpatialReferenceSystem::FromEPSG(4326).getDomain(xMin, yMin, xMax, yMax);
  EXPECT_EQ(xMin, -180.0);
  EXPECT_EQ(yMax, 90.0);

  const SpatialReferenceSystem tm = SpatialReferenceSystem::SetTM(Datum("WGE"), 9, 0, 0.9996, 500000, 0);
  ASSERT_EQ(tm.getDomain(xMin, yMin, xMax, yMax), 0);
  EXPECT_LT(xMin, 9.0);
  EXPECT_GT(xMax, 9.0);
  const SpatialReferenceSystem geographic = tm.copyGeogCS();
  // Each edge of the domain, taken forward and back, stays within 100 m.
  const double edges[][2] = {{xMin, 0.0}, {xMax, 0.0}, {9.0, yMin}, {9.0, yMax}};
  // The domain is in degrees, so each edge goes from geographic to projected and back. The point
  // is converted in place, while edge keeps the starting position for the distance in metres.
  for (const auto& edge : edges) {
    std::vector<double> point{edge[0], edge[1], 0};
    ASSERT_EQ(geographic.transformPointsTo(tm, point), 0);
    ASSERT_EQ(tm.transformPointsTo(geographic, point), 0);
    double s = 0, a1 = 0, a2 = 0;
    geodesicInverse(6378137, 298.257223563, edge[1], edge[0], point[1], point[0], s, a1, a2);
    EXPECT_LT(s, 100.0) << edge[0] << " " << edge[1];
  }
  double lonCentre = 0, latCentre = 0, halfWidth = 0, halfHeight = 0;
  ASSERT_EQ(tm.getCenterDomain(lonCentre, latCentre, halfWidth, halfHeight), 0);
  EXPECT_GT(halfWidth, 0.0);
  EXPECT_LE(halfWidth, 180.0);
  EXPECT_LE(halfHeight, 90.0);
}
