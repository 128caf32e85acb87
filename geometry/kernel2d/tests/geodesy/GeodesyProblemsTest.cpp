// The geodesic direct and inverse problems and the spherical arc against GeodSolve,
// a point that is not a number, the meridian arc against GeodSolve and the
// isometric latitude against PROJ's Mercator projection.

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PointEllipsoidic2D.h>

#include "GeodesyToolRun.h"
#include "RhumbPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

using namespace QRN::ShapeKernel;
namespace engine = QRN::ShapeKernel::EllipsoidicEngine;

namespace {

// Checks the ellipsoidic engine against external command-line tools. Inputs are degrees written as
// text, one case per line; a tool answers one line per case, and that line is parsed and compared
// with the engine's result for the same case. The engine works in radians and takes longitude
// before latitude, while GeodSolve reads latitude first, so the two orders must not be mixed. The
// remaining tests need no tool: they pin what the engine does with NaN and with latitudes or arcs
// beyond a pole.
const double kProblemsRad = M_PI / 180.0;

std::string problemsNumber(double v)
{
  // Fixed notation with 15 decimals keeps the smallest step used here: 1e-7 / 111132 degrees is
  // about 9e-13, which the stream's default six significant digits would drop, turning that case
  // into a zero distance.
  std::ostringstream s;
  s.precision(15);
  s << std::fixed << v;
  return s.str();
}

// The angle between two azimuths in degrees, folded into [0, 180].
double problemsAzimuthGap(double a, double b)
{
  // Handles azimuths on either side of north: 359.9999 and 0.0001 differ by 359.9998, which folds
  // to 0.0002. A NaN stays NaN, so the EXPECT_LT on the result fails.
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

}  // namespace

TEST(GeodesyProblems, InverseAndArcMatchGeodSolve)
{
  struct InverseCase
  {
    const char* name;
    double lat1, lon1, lat2, lon2;
  };
  // Near-antipodal pairs are the hard ones, since simple iteration on the longitude converges
  // slowly or not at all there. Longitudes 539 and -541 are both 179 after whole turns, so that
  // pair is one degree of latitude along a single meridian.
  const InverseCase cases[] = {
    {"antipodal-equator", 0.0, 0.0, 0.0, 180.0},
    {"antipodal-general", 40.0, 30.0, -40.0, -150.0},
    {"near-antipodal", 0.0, 0.0, 0.5, 179.7},
    {"near-antipodal-meridional", 10.0, 0.0, -10.0000001, 179.9999},
    {"pole-to-pole", 90.0, 10.0, -90.0, -170.0},
    {"from-north-pole", 90.0, 0.0, 60.0, 45.0},
    {"across-180", -16.0, 179.5, -17.5, -179.2},
    {"across-180-far-longitudes", 5.0, 539.0, 6.0, -541.0},
    {"meridian-0.0009-deg", 0.0, 0.0, 0.0009, 0.0},
    {"equator-0.0009-deg", 0.0, 0.0, 0.0, 0.0009},
    {"zero", 12.0, -33.0, 12.0, -33.0},
    {"tenth-micrometre", 45.0, 7.0, 45.0 + 1e-7 / 111132.0 / 1.0, 7.0},
  };
  std::string input;
  for (const InverseCase& c : cases)
    input += problemsNumber(c.lat1) + " " + problemsNumber(c.lon1) + " " + problemsNumber(c.lat2) + " "
             + problemsNumber(c.lon2) + "\n";
  const std::vector<std::string> lines = geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-i", "-f", "-p", "12"}, input);
  // The loop pairs line i with case i, so a failed or short tool run has to end the test here.
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const InverseCase& c = cases[i];
    double lat1, lon1, azi1, lat2, lon2, azi2, s12, a12;
    // With -f the arc length a12, in degrees, follows the distance; further fields on the line are
    // ignored.
    std::istringstream(lines[i]) >> lat1 >> lon1 >> azi1 >> lat2 >> lon2 >> azi2 >> s12 >> a12;
    const engine::LLPoint p(c.lon1 * kProblemsRad, c.lat1 * kProblemsRad), q(c.lon2 * kProblemsRad, c.lat2 * kProblemsRad);
    double s = 0, az1 = 0, az2 = 0;
    EXPECT_EQ(engine::Inverse(p, q, s, az1, az2), 0) << c.name;
    EXPECT_NEAR(s, s12, 1e-8) << c.name;
    // Azimuths are undefined for coincident points, poorly determined over a tenth of a
    // micrometre, and a matter of convention at a pole, so those cases check distances only.
    if (s12 > 1e-3 && std::fabs(c.lat1) < 90.0 && std::fabs(c.lat2) < 90.0) {
      EXPECT_LT(problemsAzimuthGap(az1 / kProblemsRad, azi1), 1e-10) << c.name;
      EXPECT_LT(problemsAzimuthGap(az2 / kProblemsRad, azi2), 1e-10) << c.name;
    }
    EXPECT_NEAR(engine::Spherical_Distance(p, q), a12 * kProblemsRad * engine::engineEllipsoid.r, 1e-8) << c.name;
  }
  // The figure of the equatorial and meridional short cases, as GeodSolve prints it.
  double s = 0, a1 = 0, a2 = 0;
  // Longitude comes first, so this is the meridional pair: 0.0009 degrees at roughly 110574 m per
  // degree.
  engine::Inverse(engine::LLPoint(0, 0), engine::LLPoint(0, 0.0009 * kProblemsRad), s, a1, a2);
  EXPECT_NEAR(s, 99.516848239, 1e-9);
}

TEST(GeodesyProblems, DirectMatchesGeodSolve)
{
  struct DirectCase
  {
    const char* name;
    double lat, lon, azimuth, distance;
  };
  const DirectCase cases[] = {
    {"over-the-north-pole", 80.0, 0.0, 0.0, 3.0e6},
    {"from-the-south-pole", -90.0, 0.0, 30.0, 1000.0},
    {"across-180-east", 10.0, 179.0, 90.0, 500000.0},
    {"across-180-west", -40.0, -179.9, 280.0, 120000.0},
    {"to-the-antipode", 0.0, 0.0, 90.0, 20003931.4586},
    {"nearly-round", 30.0, 20.0, 123.0, 19.9e6},
    {"backwards", -20.0, 10.0, 200.0, -750000.0},
    {"zero", 33.0, -12.0, 77.0, 0.0},
    {"tenth-micrometre", 33.0, -12.0, 77.0, 1e-7},
  };
  std::string input;
  for (const DirectCase& c : cases)
    input += problemsNumber(c.lat) + " " + problemsNumber(c.lon) + " " + problemsNumber(c.azimuth) + " "
             + problemsNumber(c.distance) + "\n";
  const std::vector<std::string> lines = geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-f", "-p", "12"}, input);
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const DirectCase& c = cases[i];
    double lat1, lon1, azi1, lat2, lon2, azi2;
    std::istringstream(lines[i]) >> lat1 >> lon1 >> azi1 >> lat2 >> lon2 >> azi2;
    engine::LLPoint end;
    double az = 0;
    EXPECT_EQ(engine::Direct(engine::LLPoint(c.lon * kProblemsRad, c.lat * kProblemsRad), c.distance,
                             c.azimuth * kProblemsRad, end, az),
              0)
      << c.name;
    EXPECT_NEAR(end.lat / kProblemsRad, lat2, 1e-11) << c.name;
    // Meridians converge towards the poles, so the longitude gap is scaled by the cosine of the
    // latitude. The folding also lets -180 match 180.
    EXPECT_LT(problemsAzimuthGap(end.lon / kProblemsRad, lon2) * std::cos(lat2 * kProblemsRad), 1e-11) << c.name;
    if (std::fabs(lat2) < 90.0 - 1e-9)
      EXPECT_LT(problemsAzimuthGap(az / kProblemsRad, azi2), 1e-10) << c.name;
    // Both ends of the range are allowed, as a result on the 180 meridian may carry either sign.
    EXPECT_GE(end.lon, -M_PI) << c.name;
    EXPECT_LE(end.lon, M_PI) << c.name;
    EXPECT_GE(az, 0.0) << c.name;
    EXPECT_LE(az, 2 * M_PI) << c.name;
  }
}

TEST(GeodesyProblems, APointThatIsNotANumberEqualsNoPoint)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const engine::LLPoint p(0.2, 0.7), bad(nan, 0.7), worse(0.2, nan);
  for (const engine::LLPoint& q : {bad, worse}) {
    double s = 0, a1 = 0, a2 = 0;
    // The return code stays 0 for NaN input; only the NaN outputs tell the caller.
    EXPECT_EQ(engine::Inverse(p, q, s, a1, a2), 0);
    EXPECT_TRUE(std::isnan(s));
    EXPECT_TRUE(std::isnan(a1));
    EXPECT_TRUE(std::isnan(a2));
    EXPECT_FALSE(p == q);
    EXPECT_FALSE(q == q);
    // Nothing lies on a line at a point that is not a number, nor at its foot.
    EXPECT_FALSE(engine::PtIsOnGeodesic(p, 1000.0, 0.3, q, 0, 1e-6));
    EXPECT_FALSE(engine::PtIsOnGeodesic(p, 0.3, q, 2, 1e-6));
    engine::LLPoint foot;
    double az = 0, d = 0;
    EXPECT_FALSE(engine::ProjPointOnGeodesic(p, 0.3, q, foot, az, d));
  }
  EXPECT_FALSE(PointEllipsoidic2D(5.0, nan).equals(PointEllipsoidic2D(5.0, 40.0)));
}

TEST(GeodesyProblems, MeridianArcAndIsometricLatitudeMatchTheTools)
{
  const double latitudes[] = {-89.5, -45.0, -10.0, 0.0, 1e-6, 30.0, 45.0, 60.0, 89.9};
  std::string geodInput, projInput;
  for (double lat : latitudes) {
    geodInput += "0 0 " + problemsNumber(lat) + " 0\n";
    projInput += "0 " + problemsNumber(lat) + "\n";
  }
  const std::vector<std::string> arcs = geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-i", "-p", "12"}, geodInput);
  const std::vector<std::string> merc =
    geodesyTools::runTool(PROJ_PROGRAM, {"+proj=merc", "+ellps=WGS84", "-f", "%.9f"}, projInput);
  ASSERT_EQ(arcs.size(), std::size(latitudes));
  ASSERT_EQ(merc.size(), std::size(latitudes));
  for (std::size_t i = 0; i < std::size(latitudes); ++i) {
    const double lat = latitudes[i] * kProblemsRad;
    double azi1, azi2, s12;
    std::istringstream(arcs[i]) >> azi1 >> azi2 >> s12;
    // GeodSolve's distance is never negative, whereas the meridian arc is signed, negative south
    // of the equator.
    const double signedArc = lat < 0.0 ? -s12 : s12;
    EXPECT_NEAR(engine::meridianArcLength(lat), signedArc, 1e-6) << latitudes[i];
    // Starts from the tool's arc rather than the engine's, so an error shared by both engine
    // functions cannot cancel. 1e-13 radians is under a micrometre on the ground.
    EXPECT_NEAR(engine::latitudeFromMeridianArc(0.3, signedArc), lat, 1e-13) << latitudes[i];
    double x, y;
    std::istringstream(merc[i]) >> x >> y;
    // Mercator's northing is the semi-major axis times the isometric latitude, hence the factor a.
    EXPECT_NEAR(engine::engineEllipsoid.a * engine::isometricLatitude(lat), y, 1e-6) << latitudes[i];
  }
}

TEST(GeodesyProblems, MeridianSearchFailsCleanly)
{
  // Only about 6 mm past the pole, so the limit has no generous tolerance.
  EXPECT_THROW(engine::meridianArcLength(M_PI / 2 + 1e-9), QRN::EXCEPTION::OutofRange);
  // An arc no latitude has: the search probes beyond the pole.
  EXPECT_THROW(engine::latitudeFromMeridianArc(1.0, 2.0e7), QRN::EXCEPTION::OutofRange);
  // Steps whose extrapolation would reach beyond the pole still find a latitude near it.
  EXPECT_NEAR(engine::latitudeFromMeridianArc(0.3, engine::meridianArcLength(-1.5707)), -1.5707, 1e-13);
  // An arc that is not a number never settles: bounded, then refused.
  EXPECT_THROW(engine::latitudeFromMeridianArc(0.5, std::numeric_limits<double>::quiet_NaN()),
               QRN::EXCEPTION::ConvergenceError);
}
