// The geodesy engine against GeographicLib's own tool GeodSolve, run as a separate
// program, and its angle helpers and point-on-geodesic tests.

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace QRN::ShapeKernel;
namespace engine = QRN::ShapeKernel::EllipsoidicEngine;

namespace {

const double kRad = M_PI / 180.0;

// Runs GeodSolve with `arguments` over the lines of `input` and returns its lines.
std::vector<std::string> geodSolve(const std::vector<std::string>& arguments, const std::string& input)
{
  char inName[] = "/tmp/geodsolve_in_XXXXXX";
  char outName[] = "/tmp/geodsolve_out_XXXXXX";
  const int inFd = mkstemp(inName);
  const int outFd = mkstemp(outName);
  if (inFd < 0 || outFd < 0)
    return {};
  if (write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
    return {};
  close(inFd);
  close(outFd);
  std::vector<std::string> args = {GEODSOLVE_PROGRAM};
  args.insert(args.end(), arguments.begin(), arguments.end());
  args.insert(args.end(), {"--input-file", inName, "--output-file", outName});
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(&a[0]);
  argv.push_back(nullptr);
  pid_t pid;
  std::vector<std::string> lines;
  if (posix_spawn(&pid, GEODSOLVE_PROGRAM, nullptr, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      std::ifstream in(outName);
      for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    }
  }
  std::remove(inName);
  std::remove(outName);
  return lines;
}

struct PairCase
{
  const char* name;
  double lon1, lat1, lon2, lat2;
};

// Pairs: ordinary, across 180, near-antipodal and exactly antipodal, polar, equatorial, coincident.
const PairCase kPairs[] = {
  {"paris-newyork", 2.35, 48.85, -74.0, 40.7},
  {"across-antimeridian", 179.5, -16.0, -179.2, -17.5},
  {"near-antipodal", 0.0, 0.0, 179.7, 0.5},
  {"antipodal-equator", 0.0, 0.0, 180.0, 0.0},
  {"antipodal-general", 30.0, 40.0, -150.0, -40.0},
  {"pole-to-pole", 10.0, 90.0, -170.0, -90.0},
  {"from-north-pole", 0.0, 90.0, 45.0, 60.0},
  {"near-south-pole", 120.0, -89.999, -60.0, -89.999},
  {"equatorial", -10.0, 0.0, 35.0, 0.0},
  {"short", 7.0, 45.0, 7.000001, 45.000001},
  {"coincident", 12.0, -33.0, 12.0, -33.0},
};

// Every digit of a double, so GeodSolve reads exactly the value the kernel gets.
std::string exact(double v)
{
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

double azimuthDifference(double a, double b)
{
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

}  // namespace

TEST(Geodesy, InverseMatchesGeodSolve)
{
  std::string input;
  for (const PairCase& c : kPairs)
    input += exact(c.lat1) + " " + exact(c.lon1) + " " + exact(c.lat2) + " " + exact(c.lon2) + "\n";
  const std::vector<std::string> lines = geodSolve({"-i", "-p", "9"}, input);
  ASSERT_EQ(lines.size(), std::size(kPairs));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PairCase& c = kPairs[i];
    double azi1 = 0, azi2 = 0, s12 = 0;
    std::istringstream(lines[i]) >> azi1 >> azi2 >> s12;
    double s = 0, a1 = 0, a2 = 0;
    engine::Inverse(engine::LLPoint(c.lon1 * kRad, c.lat1 * kRad), engine::LLPoint(c.lon2 * kRad, c.lat2 * kRad), s,
                    a1, a2);
    EXPECT_NEAR(s, s12, 1e-6) << c.name;
    // Azimuths at coincident points or at a pole depend on the meridian convention.
    if (s12 > 1.0 && std::fabs(c.lat1) < 90.0 && std::fabs(c.lat2) < 90.0) {
      EXPECT_LT(azimuthDifference(a1 / kRad, azi1), 1e-9) << c.name;
      EXPECT_LT(azimuthDifference(a2 / kRad, azi2), 1e-9) << c.name;
    }
    EXPECT_GE(a1, 0.0) << c.name;
    EXPECT_LE(a1, 2 * M_PI) << c.name;
    // The points and their distance through the kernel's point class.
    const PointEllipsoidic2D p(c.lon1, c.lat1), q(c.lon2, c.lat2);
    EXPECT_NEAR(p.distance(q), s12, 1e-6) << c.name;
    EXPECT_EQ(p.equals(q), s12 < 1e-6) << c.name;
  }
}

TEST(Geodesy, DirectMatchesGeodSolve)
{
  struct DirectCase
  {
    const char* name;
    double lon, lat, azimuth, distance;
  };
  const DirectCase cases[] = {
    {"north-east", 2.0, 48.0, 45.0, 1.0e6},
    {"over-the-pole", 0.0, 80.0, 0.0, 3.0e6},
    {"across-antimeridian", 179.0, 10.0, 90.0, 500000.0},
    {"half-way-round", 0.0, 0.0, 90.0, 20003931.4586},
    {"backwards", 10.0, -20.0, 200.0, -750000.0},
    {"from-south-pole", 0.0, -90.0, 30.0, 1000.0},
  };
  std::string input;
  for (const DirectCase& c : cases)
    input += exact(c.lat) + " " + exact(c.lon) + " " + exact(c.azimuth) + " " + exact(c.distance) + "\n";
  const std::vector<std::string> lines = geodSolve({"-p", "9"}, input);
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const DirectCase& c = cases[i];
    double lat2 = 0, lon2 = 0, azi2 = 0;
    std::istringstream(lines[i]) >> lat2 >> lon2 >> azi2;
    engine::LLPoint end;
    double az = 0;
    engine::Direct(engine::LLPoint(c.lon * kRad, c.lat * kRad), c.distance, c.azimuth * kRad, end, az);
    EXPECT_NEAR(end.lat / kRad, lat2, 1e-9) << c.name;
    EXPECT_LT(azimuthDifference(end.lon / kRad, lon2), 1e-9) << c.name;
    EXPECT_LT(azimuthDifference(az / kRad, azi2), 1e-9) << c.name;
    EXPECT_GE(end.lon, -M_PI) << c.name;
    EXPECT_LE(end.lon, M_PI) << c.name;
    // The same through a geodesic line of the kernel.
    const PointEllipsoidic2D reached = LineEllipsoidic2D(PointEllipsoidic2D(c.lon, c.lat), c.azimuth)
                                         .pointFromOrigin(c.distance);
    EXPECT_NEAR(reached.latitude(), lat2, 1e-9) << c.name;
    EXPECT_LT(azimuthDifference(reached.longitude(), lon2), 1e-9) << c.name;
  }
}

TEST(Geodesy, SpeedDistanceIsCloseToTheGeodesic)
{
  // One Vincenty pass without iteration on the longitude: within a few parts in a
  // thousand of the geodesic.
  const PointEllipsoidic2D p(2.35, 48.85), q(13.4, 52.5);
  EXPECT_NEAR(p.speedDistance(q), p.distance(q), 0.002 * p.distance(q));
  const PointEllipsoidic2D r(2.36, 48.86);
  EXPECT_NEAR(p.speedDistance(r), p.distance(r), 1.0);
  EXPECT_EQ(p.speedDistance(PointEllipsoidic2D(2.35, 48.85)), 0.0);
}

TEST(Geodesy, AngleHelpers)
{
  EXPECT_EQ(engine::wrapToRange(180, -180, 180), 180);
  EXPECT_EQ(engine::wrapToRange(-180, -180, 180), -180);
  EXPECT_EQ(engine::wrapToRange(190, -180, 180), -170);
  EXPECT_EQ(engine::wrapToRange(540, -180, 180), 180);
  EXPECT_EQ(engine::wrapToRange(1000, 0, 360), 280);
  EXPECT_EQ(engine::wrapTo2Pi(2 * M_PI), 2 * M_PI);
  EXPECT_DOUBLE_EQ(engine::wrapTo2Pi(-0.5), 2 * M_PI - 0.5);
  EXPECT_NEAR(engine::angleDifference(0.1, 2 * M_PI - 0.1), 0.2, 1e-15);
  EXPECT_EQ(engine::checkLatitude(90), 90);
  EXPECT_THROW(engine::checkLatitude(90.0000001), QRN::EXCEPTION::OutofRange);
  EXPECT_TRUE(std::isnan(engine::checkLatitude(NAN)));
  EXPECT_EQ(engine::safeAcos(1.0000001), 0.0);
  EXPECT_EQ(engine::safeAsin(-3), -M_PI / 2);
  EXPECT_NEAR(engine::DIST_MAX(), 3.1 * 6367435.679716, 1e-6);
}

TEST(Geodesy, PointEqualityAndPointOnGeodesic)
{
  const engine::LLPoint a(0.1, 0.7);
  engine::LLPoint near, far;
  double az = 0;
  engine::Direct(a, 1e-7, 1.0, near, az);
  engine::Direct(a, 2e-6, 1.0, far, az);
  EXPECT_TRUE(a == near);
  EXPECT_FALSE(a == far);

  const engine::LLPoint start(0.0, 0.0);
  engine::LLPoint ahead, beyond, behind;
  engine::Direct(start, 100000.0, 0.5, ahead, az);
  engine::Direct(start, 300000.0, 0.5, beyond, az);
  engine::Direct(start, -100000.0, 0.5, behind, az);
  const double tol = 1e-6;
  for (int mode : {0, 1, 2})
    EXPECT_TRUE(engine::PtIsOnGeodesic(start, 200000.0, 0.5, start, mode, tol)) << mode;
  EXPECT_TRUE(engine::PtIsOnGeodesic(start, 200000.0, 0.5, ahead, 0, tol));
  EXPECT_FALSE(engine::PtIsOnGeodesic(start, 200000.0, 0.5, beyond, 0, tol));
  EXPECT_TRUE(engine::PtIsOnGeodesic(start, 200000.0, 0.5, beyond, 1, tol));
  EXPECT_FALSE(engine::PtIsOnGeodesic(start, 200000.0, 0.5, behind, 1, tol));
  EXPECT_TRUE(engine::PtIsOnGeodesic(start, 200000.0, 0.5, behind, 2, tol));
  EXPECT_TRUE(engine::PtIsOnGeodesic(start, 0.5, behind, 2, tol));
}

TEST(Geodesy, GeodesicLinesIntersectAndProject)
{
  // The meridian 10E and the equator meet at (10, 0).
  const LineEllipsoidic2D meridian(PointEllipsoidic2D(10.0, 40.0), 180.0);
  const LineEllipsoidic2D equator(PointEllipsoidic2D(-30.0, 0.0), 90.0);
  const std::vector<PointEllipsoidic2D> x = meridian.intersect(equator);
  ASSERT_EQ(x.size(), 1u);
  EXPECT_NEAR(x[0].longitude(), 10.0, 1e-9);
  EXPECT_NEAR(x[0].latitude(), 0.0, 1e-9);
  // Two general geodesics: the intersection lies on both.
  const LineEllipsoidic2D l1(PointEllipsoidic2D(2.0, 45.0), 60.0);
  const LineEllipsoidic2D l2(PointEllipsoidic2D(8.0, 44.0), 330.0);
  const std::vector<PointEllipsoidic2D> y = l1.intersect(l2);
  ASSERT_EQ(y.size(), 1u);
  EXPECT_TRUE(l1.contains(y[0]));
  EXPECT_TRUE(l2.contains(y[0]));
  // A line lying on the other: no intersection.
  EXPECT_TRUE(equator.intersect(LineEllipsoidic2D(PointEllipsoidic2D(50.0, 0.0), 270.0)).empty());
  // The foot of a point on the equator is at its longitude.
  const PointEllipsoidic2D foot = equator.projectPoint(PointEllipsoidic2D(20.0, 5.0));
  EXPECT_NEAR(foot.longitude(), 20.0, 1e-7);
  EXPECT_NEAR(foot.latitude(), 0.0, 1e-9);
  // A foot behind the origin gives a negative parameter.
  EXPECT_LT(equator.parameterAt(PointEllipsoidic2D(-40.0, 3.0)), 0.0);
  EXPECT_GT(equator.parameterAt(PointEllipsoidic2D(-20.0, 3.0)), 0.0);
  // Sides: north of an eastward line is left.
  EXPECT_EQ(equator.getPointSide(PointEllipsoidic2D(0.0, 1.0)), 1);
  EXPECT_EQ(equator.getPointSide(PointEllipsoidic2D(0.0, -1.0)), -1);
  EXPECT_EQ(equator.getPointSide(PointEllipsoidic2D(0.0, 0.0)), 0);
}

TEST(Geodesy, IntersectionAndFootNearAStart)
{
  // The lines cross 1000 m from A: the start shift of 1853 m is added back.
  const engine::LLPoint a(10.0 * kRad, 45.0 * kRad);
  engine::LLPoint crossing, b;
  double az = 0.0, azBack = 0.0;
  engine::Direct(a, 1000.0, 0.3, crossing, az);
  engine::Direct(crossing, 50000.0, az + 1.2, b, azBack);
  engine::LLPoint x;
  double azToA = 0, dA = 0, azToB = 0, dB = 0;
  ASSERT_TRUE(engine::GeodesicIntersectionPoint(a, 0.3, b, engine::wrapTo2Pi(azBack + M_PI), x, azToA, dA, azToB, dB));
  double s = 0, a1 = 0, a2 = 0;
  engine::Inverse(x, crossing, s, a1, a2);
  EXPECT_LT(s, 1e-6);
  EXPECT_NEAR(dA, 1000.0, 1e-6);
  EXPECT_NEAR(std::fabs(dB), 50000.0, 1e-6);
  // Two lines through the same start meet there with both distances 0.
  ASSERT_TRUE(engine::GeodesicIntersectionPoint(a, 0.3, a, 2.0, x, azToA, dA, azToB, dB));
  EXPECT_EQ(dA, 0.0);
  EXPECT_EQ(dB, 0.0);
  // The foot of a point 500 m beside the line, 800 m from its start.
  engine::LLPoint along, beside, foot;
  engine::Direct(a, 800.0, 0.3, along, az);
  engine::Direct(along, 500.0, az + M_PI / 2, beside, azBack);
  double azimuthAtQ = 0.0, distance = 0.0;
  ASSERT_TRUE(engine::ProjPointOnGeodesic(a, 0.3, beside, foot, azimuthAtQ, distance));
  engine::Inverse(foot, along, s, a1, a2);
  EXPECT_LT(s, 1e-5);
  EXPECT_NEAR(distance, 500.0, 1e-5);
  // A point on the line is its own foot, the azimuth turned a right angle clockwise.
  ASSERT_TRUE(engine::ProjPointOnGeodesic(a, 0.3, along, foot, azimuthAtQ, distance));
  EXPECT_EQ(distance, 0.0);
  EXPECT_NEAR(azimuthAtQ, engine::wrapTo2Pi(az + M_PI / 2), 1e-9);
}
