// The engine's rhumb-line problems against RhumbSolve and GeographicLib's Rhumb:
// unwrapped longitudes, the short way round, poles, the branches along a parallel.

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>

#include "GeodesyToolRun.h"
#include "RhumbPrimitives.h"

#include <GeographicLib/Rhumb.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace engine = QRN::ShapeKernel::EllipsoidicEngine;

namespace {

const double kRhumbRad = M_PI / 180.0;

// Fixed notation with 15 decimals keeps the tiny offsets of the cases through the text handed to
// the tool: latitudes 1e-14 rad apart differ by about 5.7e-13 degrees, which still leaves three
// digits.
std::string rhumbNumber(double v)
{
  std::ostringstream s;
  s.precision(15);
  s << std::fixed << v;
  return s.str();
}

// East-west gap in metres between two longitudes (degrees) on a parallel.
double rhumbLongitudeGap(double lon1, double lon2, double latDegrees)
{
  // Whole turns drop out, so 180.3 and -179.7 count as the same meridian.
  double d = std::fmod(std::fabs(lon1 - lon2), 360.0);
  // A remainder above half a turn is measured the other way round: 359.9 becomes 0.1.
  if (d > 180.0)
    d = 360.0 - d;
  return d * kRhumbRad * 6378137.0 * std::cos(latDegrees * kRhumbRad);
}

const GeographicLib::Rhumb& wgs84Rhumb()
{
  // Built once, from the a and f that the engine record holds at the first call; a later change of
  // that record does not reach this object.
  static const GeographicLib::Rhumb rhumb(engine::engineEllipsoid.a, engine::engineEllipsoid.f);
  return rhumb;
}

}  // namespace

TEST(RhumbLines, DirectMatchesRhumbSolve)
{
  // Angles are in radians and distances in metres; a negative distance runs against the azimuth.
  struct DirectCase
  {
    const char* name;
    double lonRad, latRad, azimuth, distance;
  };
  // The acos entries set the cosine of the azimuth, which is the northing per metre: over 100 km,
  // 5e-10 gives 5e-5 m and 2e-9 gives 2e-4 m. The two polar cases stop short of the pole, by
  // roughly 54 km in the north and 400 km in the south.
  const DirectCase cases[] = {
    {"300-km-east-from-3.1", 3.1, 0.0, M_PI / 2, 300000.0},
    {"north-east", 0.2, 0.7, M_PI / 4, 1.0e6},
    {"minus-three-quarters", -1.0, -0.3, -3 * M_PI / 4, 2.5e6},
    {"south-west-backwards", 2.0, 0.4, 0.3, -800000.0},
    {"due-north", 0.5, 0.0, 0.0, 10000.0},
    {"due-west", 0.5, 1.2, 3 * M_PI / 2, 40000.0},
    {"east-west-branch-inside", 0.1, 0.7, std::acos(5e-10), 100000.0},
    {"east-west-branch-just-outside", 0.1, 0.7, std::acos(2e-9), 100000.0},
    {"nearly-east", 0.1, 0.7, std::acos(1e-7), 100000.0},
    {"to-near-the-pole", 0.0, 1.5, 0.01, 4.0e5},
    {"south-to-near-the-pole", 0.3, 0.3, M_PI, 1.15e7},
  };
  std::string input;
  // The tool reads latitude before longitude, in degrees, while the struct and LLPoint put
  // longitude first.
  for (const DirectCase& c : cases)
    input += rhumbNumber(c.latRad / kRhumbRad) + " " + rhumbNumber(c.lonRad / kRhumbRad) + " "
             + rhumbNumber(c.azimuth / kRhumbRad) + " " + rhumbNumber(c.distance) + "\n";
  const std::vector<std::string> lines = geodesyTools::runTool(RHUMBSOLVE_PROGRAM, {"-p", "12"}, input);
  // Results are matched to cases by index, so a missing or extra output line has to end the test
  // here.
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const DirectCase& c = cases[i];
    double lat2, lon2;
    std::istringstream(lines[i]) >> lat2 >> lon2;
    engine::LLPoint end;
    EXPECT_EQ(engine::DirectRhumbLine(engine::LLPoint(c.lonRad, c.latRad), c.distance, c.azimuth, end), 0) << c.name;
    // Along a parallel the latitude is kept: at most distance x 1e-9 off.
    EXPECT_NEAR(end.lat / kRhumbRad * 111132.0, lat2 * 111132.0, 1e-6 + 1e-9 * std::fabs(c.distance)) << c.name;
    // Compared modulo a full turn because the engine does not wrap: the first case ends at 3.147
    // rad, about 180.31 degrees, where the tool gives the equivalent negative longitude.
    EXPECT_LT(rhumbLongitudeGap(end.lon / kRhumbRad, lon2, lat2), 1e-6) << c.name;
  }
  // The end longitude is left unwrapped beyond pi.
  engine::LLPoint end;
  engine::DirectRhumbLine(engine::LLPoint(3.1, 0.0), 300000.0, M_PI / 2, end);
  // On the equator the parallel's radius is the semi-major axis, so the longitude grows by
  // distance / a, here 0.047 rad.
  EXPECT_NEAR(end.lon, 3.1 + 300000.0 / 6378137.0, 1e-12);
  EXPECT_GT(end.lon, M_PI);
  EXPECT_EQ(end.lat, 0.0);
}

TEST(RhumbLines, DirectLimits)
{
  // A start longitude beyond pi shows that it is handed back as 4.0 and not wrapped to -2.28.
  const engine::LLPoint start(4.0, 0.5);
  engine::LLPoint end;
  // Half a micrometre counts as no movement: the call returns 1 and the end is the start, bit for
  // bit. Two micrometres already make a normal run returning 0.
  EXPECT_EQ(engine::DirectRhumbLine(start, 5e-7, 1.0, end), 1);
  EXPECT_EQ(end.lon, 4.0);
  EXPECT_EQ(end.lat, 0.5);
  EXPECT_EQ(engine::DirectRhumbLine(start, 2e-6, 1.0, end), 0);
  // Along a parallel both ways, and a negative distance eastwards goes west.
  engine::LLPoint east, west, back;
  engine::DirectRhumbLine(start, 50000.0, M_PI / 2, east);
  engine::DirectRhumbLine(start, 50000.0, -M_PI / 2, west);
  engine::DirectRhumbLine(start, -50000.0, M_PI / 2, back);
  EXPECT_EQ(east.lat, 0.5);
  EXPECT_NEAR(east.lon - 4.0, 4.0 - west.lon, 1e-15);
  EXPECT_EQ(back.lon, west.lon);
  // A rhumb line that would pass the pole.
  EXPECT_THROW(engine::DirectRhumbLine(engine::LLPoint(0.0, 89.9 * kRhumbRad), 100000.0, 0.0, end),
               QRN::EXCEPTION::OutofRange);
}

TEST(RhumbLines, InverseMatchesRhumbSolve)
{
  struct InverseCase
  {
    const char* name;
    double lon1, lat1, lon2, lat2;  // radians
  };
  // The first pair differs by 6.2 rad one way and 0.083 rad across the 180th meridian. The three
  // pairs with nearly equal latitudes step towards the parallel, where the quotient of meridian
  // arc and isometric latitude in the rhumb formulas tends to 0/0.
  const InverseCase cases[] = {
    {"3.1-to-minus-3.1-short-way", 3.1, 0.3, -3.1, 0.3},
    {"minus-3.1-to-3.1-short-way", -3.1, -0.6, 3.1, -0.6},
    {"general", 0.1, 0.2, 0.9, 0.95},
    {"across-180-diagonal", 3.0, -0.5, -2.9, -0.2},
    {"latitudes-a-hair-apart", 0.1, 0.7, 0.1157, 0.7 + 1e-14},
    {"latitudes-1e-9-apart", 0.1, 0.7, 0.1157, 0.7 + 1e-9},
    {"latitudes-2e-5-apart", 0.1, 0.7, 0.1157, 0.7 + 2e-5},
    {"south-west", 0.0, 0.5, -0.4, 0.1},
    {"due-south", 0.3, 0.5, 0.3, -0.4},
  };
  std::string input;
  for (const InverseCase& c : cases)
    input += rhumbNumber(c.lat1 / kRhumbRad) + " " + rhumbNumber(c.lon1 / kRhumbRad) + " "
             + rhumbNumber(c.lat2 / kRhumbRad) + " " + rhumbNumber(c.lon2 / kRhumbRad) + "\n";
  const std::vector<std::string> lines = geodesyTools::runTool(RHUMBSOLVE_PROGRAM, {"-i", "-p", "12"}, input);
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const InverseCase& c = cases[i];
    double azi12, s12;
    // In inverse mode the azimuth comes first and the distance second.
    std::istringstream(lines[i]) >> azi12 >> s12;
    double s = 0, az = 0;
    EXPECT_EQ(engine::InverseRhumbLine(engine::LLPoint(c.lon1, c.lat1), engine::LLPoint(c.lon2, c.lat2), s, az), 0)
      << c.name;
    EXPECT_NEAR(s, s12, 1e-6) << c.name;
    EXPECT_NEAR(az / kRhumbRad, azi12, 1e-9) << c.name;
    // The range is open at -pi and closed at pi, so the due-south case has to come out as +pi.
    EXPECT_GT(az, -M_PI) << c.name;
    EXPECT_LE(az, M_PI) << c.name;
  }
}

TEST(RhumbLines, InverseLimits)
{
  // Starting from 1 makes the zero distance below proof that the call wrote it.
  double s = 1, az = 1;
  const engine::LLPoint p(0.4, -0.2);
  // Coinciding points have no direction: the return value is -1 and the distance is set to zero.
  EXPECT_EQ(engine::InverseRhumbLine(p, p, s, az), -1);
  EXPECT_EQ(s, 0.0);
  // At a pole the rhumb line degenerates: the geodesic answer.
  const engine::LLPoint pole(1.0, M_PI / 2);
  double gs = 0, ga1 = 0, ga2 = 0;
  engine::Inverse(p, pole, gs, ga1, ga2);
  EXPECT_EQ(engine::InverseRhumbLine(p, pole, s, az), 0);
  // Exact equality: distance and azimuth must be the geodesic's own values, not merely close to
  // them.
  EXPECT_EQ(s, gs);
  EXPECT_EQ(az, ga1);
  // Longitude and isometric latitude smaller by the same amount: -3pi/4, not 5pi/4.
  const engine::LLPoint from(0.0, 0.5);
  engine::LLPoint to;
  engine::DirectRhumbLine(from, 300000.0, 5 * M_PI / 4, to);
  engine::InverseRhumbLine(from, to, s, az);
  EXPECT_NEAR(az, -3 * M_PI / 4, 1e-12);
  EXPECT_NEAR(s, 300000.0, 1e-6);
  // Due north from the equator and back.
  engine::DirectRhumbLine(engine::LLPoint(0.2, 0.0), 10000.0, 0.0, to);
  EXPECT_EQ(to.lon, 0.2);
  engine::InverseRhumbLine(engine::LLPoint(0.2, 0.0), to, s, az);
  EXPECT_NEAR(s, 10000.0, 1e-7);
  EXPECT_NEAR(az, 0.0, 1e-15);
}

TEST(RhumbLines, BranchesAlongAParallelMeetGeographicLib)
{
  // Directions either side of the east-west branch and latitude differences
  // around the near-parallel form: no jump against GeographicLib's Rhumb.
  const GeographicLib::Rhumb& rhumb = wgs84Rhumb();
  for (double latDeg : {-60.0, 0.0, 40.0, 80.0}) {
    // The cosine of the azimuth grows by a constant factor, so each power of ten between 1e-12 and
    // 1e-3 is sampled several times.
    for (double c = 1e-12; c < 1e-3; c *= 1.7) {
      // The negative sign turns the azimuth just past pi/2, slightly south of east.
      for (double sign : {1.0, -1.0}) {
        const double azimuth = std::acos(sign * c);
        engine::LLPoint end;
        engine::DirectRhumbLine(engine::LLPoint(0.0, latDeg * kRhumbRad), 100000.0, azimuth, end);
        double lat2, lon2;
        rhumb.Direct(latDeg, 0.0, azimuth / kRhumbRad, 100000.0, lat2, lon2);
        // The northing is 100 km times c, so keeping the latitude for cosines up to 1e-9 costs at
        // most 1e-4 m, which is this tolerance.
        EXPECT_NEAR(end.lat / kRhumbRad * 111132.0, lat2 * 111132.0, 1e-4) << latDeg << " " << c;
        EXPECT_LT(rhumbLongitudeGap(end.lon / kRhumbRad, lon2, lat2), 1e-5) << latDeg << " " << c;
      }
    }
    // At latitudes -60 and 80 neighbouring doubles lie 2.2e-16 rad apart, so the first step of
    // 1e-16 is rounded away and the exact parallel is tested too.
    for (double dLat = 1e-16; dLat < 1e-3; dLat *= 2.3) {
      const engine::LLPoint p1(0.0, latDeg * kRhumbRad), p2(0.02, latDeg * kRhumbRad + dLat);
      double s = 0, az = 0;
      engine::InverseRhumbLine(p1, p2, s, az);
      double s12, azi12;
      // The reference gets the latitude stored in p2, after rounding, so both sides solve the same
      // problem.
      rhumb.Inverse(latDeg, 0.0, p2.lat / kRhumbRad, p2.lon / kRhumbRad, s12, azi12);
      EXPECT_NEAR(s, s12, 1e-5) << latDeg << " " << dLat;
      EXPECT_NEAR(az / kRhumbRad, azi12, 1e-9) << latDeg << " " << dLat;
    }
  }
}

TEST(RhumbLines, PointOnRhumbLine)
{
  const engine::LLPoint start(0.3, 0.6);
  const double azimuth = 1.1, length = 200000.0, tol = 1e-6;
  engine::LLPoint ahead, beyond, behind;
  engine::DirectRhumbLine(start, 100000.0, azimuth, ahead);
  // One millimetre past the end is a thousand times the tolerance.
  engine::DirectRhumbLine(start, 200000.0 + 1e-3, azimuth, beyond);
  engine::DirectRhumbLine(start, -100000.0, azimuth, behind);
  // The start belongs to the line in each mode: 0 stops at the given length, 1 runs on ahead
  // without end, 2 runs both ways.
  for (int mode : {0, 1, 2})
    EXPECT_TRUE(engine::PtIsOnRhumbLine(start, length, azimuth, start, mode, tol)) << mode;
  EXPECT_TRUE(engine::PtIsOnRhumbLine(start, length, azimuth, ahead, 0, tol));
  EXPECT_FALSE(engine::PtIsOnRhumbLine(start, length, azimuth, beyond, 0, tol));
  EXPECT_TRUE(engine::PtIsOnRhumbLine(start, length, azimuth, beyond, 1, tol));
  EXPECT_FALSE(engine::PtIsOnRhumbLine(start, length, azimuth, behind, 1, tol));
  EXPECT_TRUE(engine::PtIsOnRhumbLine(start, length, azimuth, behind, 2, tol));
  // Without a length there is no far end, so even mode 0 accepts the point beyond.
  EXPECT_TRUE(engine::PtIsOnRhumbLine(start, azimuth, beyond, 0, tol));
  // Here the second point takes the place of the length: the line ends at 100 km, and the point
  // beyond passes only when mode 1 extends it.
  EXPECT_TRUE(engine::PtIsOnRhumbLine(start, ahead, beyond, 1, tol));
  EXPECT_FALSE(engine::PtIsOnRhumbLine(start, ahead, beyond, 0, tol));
  // Off the line by a millimetre.
  engine::LLPoint aside;
  double az = 0;
  engine::Direct(ahead, 1e-3, azimuth + M_PI / 2, aside, az);
  // Mode 2 rules out a refusal for lying before or after the line, so only the sideways offset can
  // cause it.
  EXPECT_FALSE(engine::PtIsOnRhumbLine(start, azimuth, aside, 2, tol));
}
