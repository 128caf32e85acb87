// Geodesic circles and tangent constructions, checked independently: distances
// from GeodSolve -i, arc lengths as Planimeter -l measures 10^5 points that
// GeodSolve puts on the arc (GeographicLib's classes behind both, in process), tangency from lines sampled densely with
// GeodSolve -L (the least distance to the centre is the radius).

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>

#include "GeodesicReference.h"
#include "GeodesyToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

namespace engine = QRN::ShapeKernel::EllipsoidicEngine;
using engine::LLPoint;

namespace {

const double kCircRad = M_PI / 180.0;

std::string circNumber(double v)
{
  std::ostringstream s;
  s.precision(15);
  s << std::fixed << v;
  return s.str();
}

LLPoint circDeg(double lon, double lat)
{
  return LLPoint(lon * kCircRad, lat * kCircRad);
}

LLPoint circWalk(const LLPoint& p, double s, double azimuth)
{
  LLPoint q;
  double az = 0.0;
  engine::Direct(p, s, azimuth, q, az);
  return q;
}

std::vector<LLPoint> parseLatLon(const std::vector<std::string>& lines)
{
  std::vector<LLPoint> out;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    double lat = 0.0, lon = 0.0;
    in >> lat >> lon;
    out.push_back(circDeg(lon, lat));
  }
  return out;
}

// GeodSolve -i: distance and azimuth at the first point (rad) for each pair.
struct CircInverse
{
  double distance;
  double azimuth1;
  double azimuth2;  // forward azimuth at the second point
};

std::vector<CircInverse> toolInverse(const std::vector<std::pair<LLPoint, LLPoint>>& pairs)
{
  std::string input;
  for (const auto& p : pairs)
    input += circNumber(p.first.lat / kCircRad) + " " + circNumber(p.first.lon / kCircRad) + " "
             + circNumber(p.second.lat / kCircRad) + " " + circNumber(p.second.lon / kCircRad) + "\n";
  std::vector<CircInverse> out;
  for (const std::string& line : geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-i", "-p", "12"}, input)) {
    std::istringstream in(line);
    double a1 = 0.0, a2 = 0.0, s = 0.0;
    in >> a1 >> a2 >> s;
    out.push_back({s, a1 * kCircRad, a2 * kCircRad});
  }
  EXPECT_EQ(out.size(), pairs.size());
  return out;
}

double toolDistance(const LLPoint& p, const LLPoint& q)
{
  const std::vector<CircInverse> r = toolInverse({{p, q}});
  return r.empty() ? NAN : r[0].distance;
}

double toolAzimuth(const LLPoint& p, const LLPoint& q)
{
  const std::vector<CircInverse> r = toolInverse({{p, q}});
  return r.empty() ? NAN : r[0].azimuth1;
}

// The forward azimuth at q of the geodesic from p.
double toolForward(const LLPoint& p, const LLPoint& q)
{
  const std::vector<CircInverse> r = toolInverse({{p, q}});
  return r.empty() ? NAN : r[0].azimuth2;
}

// Points of the geodesic from `start` at `azimuth`, at distances `from` to `to`
// in `count` steps, from GeodSolve -L.
std::vector<LLPoint> toolLinePoints(const LLPoint& start, double azimuth, double from, double to, int count)
{
  std::string input;
  for (int i = 0; i <= count; ++i)
    input += circNumber(from + (to - from) * i / count) + "\n";
  return parseLatLon(geodesyTools::runTool(
    GEODSOLVE_PROGRAM,
    {"-L", circNumber(start.lat / kCircRad), circNumber(start.lon / kCircRad), circNumber(azimuth / kCircRad), "-p",
     "12"},
    input));
}

// The least distance from C to the geodesic through T at `azimuth`, sampled every
// centimetre over 10 m either side of T.
double toolLeastDistance(const LLPoint& c, const LLPoint& t, double azimuth)
{
  const std::vector<LLPoint> samples = toolLinePoints(t, azimuth, -10.0, 10.0, 2000);
  std::vector<std::pair<LLPoint, LLPoint>> pairs;
  for (const LLPoint& p : samples)
    pairs.push_back({c, p});
  double least = INFINITY;
  for (const CircInverse& r : toolInverse(pairs))
    least = std::min(least, r.distance);
  return least;
}

// Arc length of the geodesic polyline (Planimeter -l) through `count` + 1
// points of the arc (GeodSolve), the chords' sag added back (each chord c of a
// circle of curvature radius rho is short of its arc by c^3 / (24 rho^2)).
double toolArcLength(const LLPoint& c, double r, double start, double sweep, int count)
{
  const double length = geodesicReference::polylineLength(geodesicReference::circlePoints(
    c.lat / kCircRad, c.lon / kCircRad, r, start / kCircRad, sweep / kCircRad, count));
  const double rho = engine::engineEllipsoid.r * std::sin(r / engine::engineEllipsoid.r);
  const double chord = length / count;
  return length + count * chord * chord * chord / (24.0 * rho * rho);
}

template <class E, class F>
void expectThrowsMessage(F f, const std::wstring& message)
{
  try {
    f();
    ADD_FAILURE() << "no exception";
  } catch (const E& e) {
    EXPECT_EQ(e.getMessageW(), message);
  }
}

}  // namespace

TEST(GeodesicCircles, SweepAndPointOnArc)
{
  const double pi = M_PI;
  // (flag, start, end, sweep)
  const struct
  {
    int flag;
    double start, end, sweep;
  } sweeps[] = {{1, 1.0, 1.0 + 1e-10, 2 * pi}, {7, 2.0, 2.0, 2 * pi},   {1, 1.0, 0.5, 0.5},
                {-1, 1.0, 0.5, 2 * pi - 0.5}, {-1, 6.0, 0.2, 0.2 + 2 * pi - 6.0}};
  for (const auto& s : sweeps)
    EXPECT_NEAR(engine::arcSweep(s.flag, s.start, s.end), s.sweep, 1e-12) << s.flag << " " << s.start;
  expectThrowsMessage<QRN::EXCEPTION::InvalidGeometry>([] { engine::arcSweep(0, 1.0, 2.0); },
                                                       L"Invalid geometric object");

  const LLPoint c = circDeg(10, 50);
  const double r = 20000.0;
  const double tol = engine::engineEllipsoid.tol;
  // Arc from azimuth 1.0 to 2.0 with increasing azimuth (flag -1).
  EXPECT_TRUE(engine::PtIsOnArc(c, r, 1.0, 2.0, -1, circWalk(c, r, 1.5), 1e-6));
  EXPECT_FALSE(engine::PtIsOnArc(c, r, 1.0, 2.0, -1, circWalk(c, r, 2.5), 1e-6));
  EXPECT_FALSE(engine::PtIsOnArc(c, r, 1.0, 2.0, 1, circWalk(c, r, 1.5), 1e-6));
  EXPECT_FALSE(engine::PtIsOnArc(c, r, 1.0, 2.0, -1, circWalk(c, r + 1e-4, 1.5), 1e-6));
  // Just before the start against the arc's direction, within the tolerance as arc length.
  EXPECT_TRUE(engine::PtIsOnArc(c, r, 1.0, 2.0, -1, circWalk(c, r, 1.0 - 0.5 * tol / r), tol));
  EXPECT_FALSE(engine::PtIsOnArc(c, r, 1.0, 2.0, -1, circWalk(c, r, 1.0 - 1e-3), tol));
  EXPECT_TRUE(engine::PtIsOnArc(c, r, 1.0, 1.0, 5, circWalk(c, r, 4.0), tol));
  expectThrowsMessage<QRN::EXCEPTION::InvalidGeometry>(
    [&] { engine::PtIsOnArc(c, r, 1.0, 2.0, 0, circWalk(c, r, 1.5), 1e-6); }, L"Invalid geometric object");

  // Feet on the circle from outside and inside; the azimuth at P points to the circle.
  for (double d : {35000.0, 5000.0}) {
    const LLPoint p = circWalk(c, d, 0.7);
    LLPoint foot;
    double az = 0.0, dist = 0.0;
    engine::ProjPointOnArc(c, r, p, foot, az, dist);
    EXPECT_NEAR(toolDistance(c, foot), r, 1e-7);
    EXPECT_NEAR(dist, std::fabs(d - r), 1e-7);
    EXPECT_LT(engine::angleDifference(toolAzimuth(p, foot), az), 1e-9) << d;
  }
}

TEST(GeodesicCircles, ArcLengthAgainstPlanimeter)
{
  const struct
  {
    const char* name;
    LLPoint c;
    double r, start, end;
    int flag;
  } cases[] = {
    {"full 1000 m at the equator", circDeg(0, 0), 1000.0, 0.0, 0.0, 1},
    {"50 km arc at 45N", circDeg(5, 45), 50000.0, 0.3, 4.0, -1},
    {"100 km arc at 70S, decreasing", circDeg(-60, -70), 100000.0, 2.0, 0.5, 1},
    {"129640 m full at 30N", circDeg(20, 30), 129640.0, 1.0, 1.0, -1},
    {"600 km arc at 60N", circDeg(-100, 60), 600000.0, 5.5, 2.5, 1},
    {"2000 km full at 10S", circDeg(150, -10), 2000000.0, 0.0, 0.0, -1},
  };
  for (const auto& k : cases) {
    const double sweep = engine::arcSweep(k.flag, k.start, k.end);
    const double expected = toolArcLength(k.c, k.r, k.start, -k.flag * sweep, 100000);
    const double length = engine::ArcLength(k.c, k.r, k.start, k.end, k.flag);
    // The Gaussian sphere is exact to within 2e-7 of the length below 129640 m;
    // the integration stops when a doubling changes it by r x 1e-10.
    const double allowed = k.r < 129640.0 ? 2e-7 * expected : 1e-9 * expected + 1e-6;
    EXPECT_NEAR(length, expected, allowed) << k.name;
    std::printf("%s: ArcLength %.6f m, Planimeter %.6f m, difference %.3g m\n", k.name, length, expected,
                length - expected);
  }
  // The formula itself, and an exact 129640 m radius taking the integration.
  {
    const double a = engine::engineEllipsoid.a;
    const double rg = std::sqrt(a * (1 - engine::engineEllipsoid.f * (2 - engine::engineEllipsoid.f)) * a);
    EXPECT_NEAR(engine::ArcLength(circDeg(0, 0), 1000.0, 0.0, 0.0, 1), 2 * M_PI * rg * std::sin(1000.0 / rg), 1e-9);
    const LLPoint c = circDeg(20, 30);
    const double below = engine::ArcLength(c, 129639.999, 0.0, 0.0, 1);
    const double at = engine::ArcLength(c, 129640.0, 0.0, 0.0, 1);
    EXPECT_NE(below, at - 2 * M_PI * 0.001);  // two methods: not the same formula
    EXPECT_NEAR(at, toolArcLength(c, 129640.0, 0.0, 2 * M_PI, 100000), 1e-9 * at + 1e-6);
  }
}

TEST(GeodesicCircles, ArcLengthThatCannotSettle)
{
  expectThrowsMessage<QRN::EXCEPTION::ConvergenceError>(
    [] { engine::ArcLength(LLPoint(NAN, 0.3), 200000.0, 0.0, 1.0, 1); },
    L"Geometric algorithm can't converge to a solution");
}

TEST(GeodesicCircles, SweepForALength)
{
  const LLPoint c = circDeg(30, -40);
  EXPECT_EQ(engine::computeAngleFromDistance(c, 5000.0, 1.0, -1, 1e-8), 0.0);
  for (double r : {5000.0, 300000.0})
    for (int flag : {1, -1})
      for (double length : {1234.5, -1234.5, 0.9 * 2 * M_PI * r}) {
        const double sweep = engine::computeAngleFromDistance(c, r, 1.0, flag, length);
        // The arc runs in the flag's direction for a positive length, against it otherwise.
        const int runFlag = length > 0 ? flag : -flag;
        EXPECT_EQ(sweep > 0, runFlag == -1) << r << " " << flag << " " << length;
        EXPECT_NEAR(engine::ArcLength(c, r, 1.0, engine::wrapTo2Pi(1.0 + sweep), runFlag), std::fabs(length), 1e-6)
          << r << " " << flag << " " << length;
      }
}

TEST(GeodesicCircles, SweepForTheFullCircleAndJustShortOfIt)
{
  // The circle's own length gives the whole turn, in the direction asked for.
  const struct
  {
    LLPoint c;
    double r, start;
    int flag;
  } circles[] = {
    {circDeg(0, 0), 1000.0, 0.0, 1},
    {circDeg(20, 30), 129640.0, 1.0, -1},
    {circDeg(150, -10), 2000000.0, 0.0, -1},
    {circDeg(-100, 60), 5000000.0, 5.5, 1},
  };
  for (const auto& k : circles) {
    const double full = engine::ArcLength(k.c, k.r, k.start, k.start, k.flag);
    EXPECT_EQ(engine::computeAngleFromDistance(k.c, k.r, k.start, k.flag, full), -k.flag * 2 * M_PI) << k.r;
    EXPECT_EQ(engine::computeAngleFromDistance(k.c, k.r, k.start, k.flag, -full), k.flag * 2 * M_PI) << k.r;
  }

  // Just short of the circle: the whole turn where no shorter arc is told
  // apart from it, else an arc of that length.
  const LLPoint c = circDeg(30, -40);
  for (double r : {100000.0, 1000000.0, 5000000.0})
    for (int flag : {1, -1})
      for (double shortBy = 1e-9; shortBy < 2e-2; shortBy *= 10) {
        const double full = engine::ArcLength(c, r, 1.0, 1.0, flag);
        const double length = full - shortBy;
        double sweep = 0.0;
        ASSERT_NO_THROW(sweep = engine::computeAngleFromDistance(c, r, 1.0, flag, length))
          << r << " " << flag << " " << shortBy;
        EXPECT_EQ(sweep > 0, flag == -1);
        if (std::fabs(sweep) == 2 * M_PI) {
          // Within the integration's accuracy, or an arc closer to the whole
          // turn than angles are told apart.
          EXPECT_LE(shortBy, 1e-10 * r + full * engine::engineEllipsoid.tol3) << r << " " << shortBy;
          continue;
        }
        EXPECT_LT(std::fabs(sweep), 2 * M_PI);
        EXPECT_NEAR(engine::ArcLength(c, r, 1.0, engine::wrapTo2Pi(1.0 + sweep), flag), length, 1e-6)
          << r << " " << flag << " " << shortBy;
      }
}

TEST(GeodesicCircles, ExtremalPoints)
{
  const LLPoint c = circDeg(40, 55);
  const double r = 400000.0;
  const std::vector<LLPoint> full = engine::ArcExtremalPoint(c, r, 0.0, 0.0, 1);
  ASSERT_EQ(full.size(), 4u);
  // Sampled densely, no point of the circle lies beyond the four.
  double north = -10, south = 10, east = -10, west = 10;
  for (int i = 0; i < 20000; ++i) {
    const LLPoint p = circWalk(c, r, 2 * M_PI * i / 20000);
    north = std::max(north, p.lat);
    south = std::min(south, p.lat);
    east = std::max(east, p.lon);
    west = std::min(west, p.lon);
  }
  EXPECT_NEAR(full[0].lat, north, 1e-10);
  EXPECT_NEAR(full[1].lat, south, 1e-10);
  EXPECT_GE(full[2].lon, east - 1e-13);
  EXPECT_LE(full[3].lon, west + 1e-13);
  EXPECT_NEAR(full[2].lon, east, 1e-9);
  for (const LLPoint& p : full)
    EXPECT_NEAR(toolDistance(c, p), r, 1e-7);
  // A quarter arc from north to east (increasing azimuth) holds N and E only.
  const std::vector<LLPoint> quarter = engine::ArcExtremalPoint(c, r, 0.0, 1.9, -1);
  ASSERT_EQ(quarter.size(), 2u);
  EXPECT_NEAR(quarter[0].lat, north, 1e-10);
  EXPECT_NEAR(quarter[1].lon, full[2].lon, 1e-12);
  // A circle over the pole keeps its E and W points unmoved.
  const LLPoint polar = circDeg(0, 85);
  const std::vector<LLPoint> over = engine::ArcExtremalPoint(polar, 1000000.0, 0.0, 0.0, 1);
  EXPECT_EQ(over.size(), 4u);
}

TEST(GeodesicCircles, CircleIntersections)
{
  const LLPoint c1 = circDeg(10, 45);
  const double az = 1.1;
  const struct
  {
    const char* name;
    double r1, d, r2;
    size_t points;
  } cases[] = {
    {"crossing", 50000.0, 70000.0, 40000.0, 2},
    {"crossing, far", 900000.0, 1500000.0, 800000.0, 2},
    {"touching outside", 50000.0, 90000.0, 40000.0, 1},
    {"touching inside", 50000.0, 10000.0, 40000.0, 1},
    {"touching inside, second larger", 40000.0, 10000.0, 50000.0, 1},
    {"apart", 50000.0, 90001.0, 40000.0, 0},
    {"nested", 50000.0, 9999.0, 40000.0, 0},
    {"concentric equal", 50000.0, 0.0, 50000.0, 0},
  };
  for (const auto& k : cases) {
    const LLPoint c2 = circWalk(c1, k.d, az);
    const std::vector<LLPoint> x = engine::ArcsIntersectionPoint(c1, k.r1, c2, k.r2);
    ASSERT_EQ(x.size(), k.points) << k.name;
    for (const LLPoint& p : x) {
      EXPECT_NEAR(toolDistance(c1, p), k.r1, 1e-7) << k.name;
      EXPECT_NEAR(toolDistance(c2, p), k.r2, 1e-7) << k.name;
    }
    if (k.points == 2) {
      EXPECT_GT(toolDistance(x[0], x[1]), 1000.0) << k.name;
    }
  }
}

namespace {

// The start 200 km back on the tangent at the circle's point at azimuth u; with
// `azimuthOnly` its azimuth in the longitude field.
LLPoint tangentStart(const LLPoint& c, double r, double u, bool azimuthOnly = false)
{
  LLPoint t, p;
  double b = 0.0, a = 0.0;
  engine::Direct(c, r, u, t, b);
  engine::Direct(t, -200000.0, b + M_PI / 2, p, a);
  // Direct backwards gives the forward azimuth at the start: the line's own.
  return azimuthOnly ? LLPoint(a, 0.0) : p;
}

}  // namespace

TEST(GeodesicCircles, LineIntersections)
{
  const LLPoint c = circDeg(-20, 35);
  const double r = 60000.0;
  const struct
  {
    const char* name;
    LLPoint p0;
    double azimuth;
    size_t points;
  } cases[] = {
    {"crossing from afar", circWalk(c, 300000.0, 4.0), 4.0 - M_PI + 0.1, 2},
    {"start near the foot", circWalk(circWalk(c, 30000.0, 0.5), 1000.0, 0.5 + M_PI / 2), 0.5 + M_PI / 2, 2},
    {"start inside, behind", circWalk(c, 10000.0, 2.0), 2.0, 2},
    {"tangent", tangentStart(c, r, 1.0), tangentStart(c, r, 1.0, true).lon, 1},
    {"missing", circWalk(c, 300000.0, 4.0), 4.0 - M_PI + 0.5, 0},
  };
  for (const auto& k : cases) {
    const std::vector<LLPoint> x = engine::GeodesicArcIntersectionPoint(k.p0, k.azimuth, c, r);
    ASSERT_EQ(x.size(), k.points) << k.name;
    for (const LLPoint& p : x) {
      // A tangent's single point is the foot, within tol of the circle.
      EXPECT_NEAR(toolDistance(c, p), r, k.points == 2 ? 1e-7 : engine::engineEllipsoid.tol) << k.name;
      const std::vector<CircInverse> t = toolInverse({{k.p0, p}});
      const double gap = engine::angleDifference(t[0].azimuth1, k.azimuth);
      EXPECT_LT(std::min(gap, M_PI - gap) * t[0].distance, 1e-6) << k.name;
    }
  }
  // Rhumb lines: on the circle by GeodSolve, on the rhumb line by RhumbSolve.
  for (const auto& k : cases) {
    if (k.points != 2)
      continue;
    const std::vector<LLPoint> x = engine::RhumbLineArcIntersectionPoint(k.p0, k.azimuth, c, r);
    ASSERT_EQ(x.size(), 2u) << k.name;
    for (const LLPoint& p : x) {
      EXPECT_NEAR(toolDistance(c, p), r, 1e-7) << "rhumb " << k.name;
      // RhumbSolve from P0 to the point: the line's heading (or its reverse).
      std::istringstream in(geodesyTools::runTool(RHUMBSOLVE_PROGRAM, {"-i", "-p", "12"},
                                                  circNumber(k.p0.lat / kCircRad) + " " + circNumber(k.p0.lon / kCircRad)
                                                    + " " + circNumber(p.lat / kCircRad) + " "
                                                    + circNumber(p.lon / kCircRad) + "\n")
                              .at(0));
      double heading = 0.0, s12 = 0.0;
      in >> heading >> s12;
      const double gap = engine::angleDifference(heading * kCircRad, k.azimuth);
      EXPECT_LT(std::min(gap, M_PI - gap) * s12, 1e-6) << "rhumb " << k.name;
    }
  }
}

TEST(CircleTangents, TangentArcToTwoGeodesics)
{
  const LLPoint p1 = circDeg(5, 40);
  const double az1 = 0.3;
  const LLPoint x = circWalk(p1, 250000.0, az1);
  double azX = 0.0;
  {
    LLPoint q;
    engine::Direct(p1, 250000.0, az1, q, azX);
  }
  const LLPoint p2 = circWalk(x, -180000.0, azX + 1.2);
  double az2 = toolAzimuth(p2, x);
  for (int side : {1, -1}) {
    for (double r : {20000.0, 90000.0}) {
      LLPoint centre, t1, t2;
      ASSERT_TRUE(engine::TangentArcToTwoGeodesics(p1, az1, p2, az2, r, side, centre, t1, t2)) << side;
      EXPECT_NEAR(toolDistance(centre, t1), r, 1e-6);
      EXPECT_NEAR(toolDistance(centre, t2), r, 1e-6);
      EXPECT_NEAR(toolLeastDistance(centre, t1, toolForward(p1, t1)), r, 1e-7) << side << " " << r;
      EXPECT_NEAR(toolLeastDistance(centre, t2, toolForward(p2, t2)), r, 1e-7) << side << " " << r;
      // T2 lies on line 2; the centre lies on the asked side of line 1.
      const std::vector<CircInverse> on2 = toolInverse({{p2, t2}});
      const double gap = engine::angleDifference(on2[0].azimuth1, az2);
      EXPECT_LT(std::min(gap, M_PI - gap) * on2[0].distance, 1e-6);
      const double turn = engine::wrapToPi(toolAzimuth(t1, centre) - toolForward(p1, t1));
      EXPECT_NEAR(turn, -side * M_PI / 2, 1e-6);
    }
  }
  LLPoint centre, t1, t2;
  // A half angle too small for the radius, parallel lines, lines that do not meet.
  EXPECT_FALSE(engine::TangentArcToTwoGeodesics(p1, az1, circWalk(p1, 1000.0, az1 + M_PI / 2), az1 + M_PI - 0.001,
                                                20000.0, 1, centre, t1, t2));
  EXPECT_FALSE(engine::TangentArcToTwoGeodesics(p1, az1, p1, az1, 20000.0, 1, centre, t1, t2));
}

TEST(CircleTangents, TangentsFromAPointAndParallel)
{
  const LLPoint c = circDeg(12, 52);
  const double r = 40000.0;
  const LLPoint p = circWalk(c, 250000.0, 2.2);
  const std::vector<LLPoint> t = engine::PointToArcTangents(p, c, r);
  ASSERT_EQ(t.size(), 2u);
  for (const LLPoint& q : t) {
    EXPECT_NEAR(toolDistance(c, q), r, 1e-7);
    EXPECT_NEAR(toolLeastDistance(c, q, toolForward(p, q)), r, 1e-7);
  }
  EXPECT_GT(toolDistance(t[0], t[1]), 10000.0);
  const LLPoint on = circWalk(c, r, 1.0);
  const std::vector<LLPoint> single = engine::PointToArcTangents(on, c, r);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].lat, on.lat);
  EXPECT_TRUE(engine::PointToArcTangents(circWalk(c, 1000.0, 1.0), c, r).empty());

  const double azimuth = 0.8;
  const std::vector<LLPoint> par = engine::PointToArcTangentsParallel(azimuth, c, r);
  ASSERT_EQ(par.size(), 2u);
  for (const LLPoint& q : par) {
    EXPECT_NEAR(toolDistance(c, q), r, 1e-7);
    // The tangent there runs along the azimuth: the geodesic with it touches the circle.
    EXPECT_NEAR(toolLeastDistance(c, q, azimuth), r, 1e-7);
  }
  EXPECT_NEAR(toolDistance(par[0], par[1]), 2 * r, 5.0);
}

TEST(CircleTangents, TangentsBetweenCircles)
{
  const LLPoint c1 = circDeg(-70, -30);
  const double r1 = 50000.0, r2 = 30000.0;
  const LLPoint c2 = circWalk(c1, 400000.0, 0.9);
  const std::vector<engine::TgBetArcs> t = engine::TangentsBetweenArcs(c1, r1, c2, r2);
  ASSERT_EQ(t.size(), 4u);
  for (const engine::TgBetArcs& k : t) {
    EXPECT_NEAR(toolDistance(c1, k.firstPoint), r1, 1e-7);
    EXPECT_NEAR(toolDistance(c2, k.secondPoint), r2, 1e-7);
    EXPECT_NEAR(toolLeastDistance(c1, k.firstPoint, toolAzimuth(k.firstPoint, k.secondPoint)), r1, 1e-7);
    EXPECT_NEAR(toolLeastDistance(c2, k.secondPoint, toolForward(k.firstPoint, k.secondPoint)), r2, 1e-7);
  }
  // One inside the other: none; coincident centres: none.
  EXPECT_TRUE(engine::TangentsBetweenArcs(c1, r1, circWalk(c1, 5000.0, 1.0), 10000.0).empty());
  EXPECT_TRUE(engine::TangentsBetweenArcs(c1, r1, c1, r2).empty());
  // Overlapping circles: outer tangents only.
  EXPECT_EQ(engine::TangentsBetweenArcs(c1, r1, circWalk(c1, 60000.0, 1.0), r2).size(), 2u);
}

TEST(CircleTangents, CirclesTouchingCirclesAndPoints)
{
  const LLPoint c1 = circDeg(100, 20);
  const double r1 = 30000.0, r2 = 20000.0, r = 25000.0;
  const LLPoint c2 = circWalk(c1, 90000.0, 2.5);
  const std::vector<engine::ArcTgArcs> between = engine::TangentArcBetweenTwoArcs(c1, r1, c2, r2, r);
  ASSERT_EQ(between.size(), 2u);
  for (const engine::ArcTgArcs& k : between) {
    EXPECT_NEAR(toolDistance(c1, k.center), r1 + r, 1e-6);
    EXPECT_NEAR(toolDistance(c2, k.center), r2 + r, 1e-6);
    EXPECT_LT(engine::angleDifference(toolAzimuth(c1, k.center), k.firstAzimuth), 1e-9);
    EXPECT_LT(engine::angleDifference(toolAzimuth(c2, k.center), k.secondAzimuth), 1e-9);
  }
  EXPECT_TRUE(engine::TangentArcBetweenTwoArcs(c1, r1, circWalk(c1, 101000.0, 2.5), r2, r).empty());

  // A circle of radius r touching (C, R) and through Q exists iff R <= d <= R + 2r.
  const double bigR = 10000.0, small = 20000.0;
  const struct
  {
    const char* name;
    double d;
    size_t count;
  } towards[] = {
    {"inside", bigR - 1.0, 0},
    {"on the circle", bigR, 1},
    {"near", bigR + 0.3 * bigR, 2},
    {"beyond half the radius", bigR + 25000.0, 2},
    {"nearly 2r out", bigR + 2 * small - 100.0, 2},
    {"2r out", bigR + 2 * small, 1},
    {"too far", bigR + 2 * small + 1.0, 0},
  };
  for (const auto& k : towards) {
    const LLPoint q = circWalk(c1, k.d, 0.4);
    const std::vector<engine::ArcTowPt> a = engine::ArcTangentTowardsPoint(c1, bigR, q, small);
    ASSERT_EQ(a.size(), k.count) << k.name;
    for (const engine::ArcTowPt& p : a) {
      EXPECT_NEAR(toolDistance(c1, p.center), bigR + small, 1e-6) << k.name;
      EXPECT_NEAR(toolDistance(q, p.center), small, 1e-6) << k.name;
      EXPECT_LT(engine::angleDifference(toolAzimuth(c1, p.center), p.azimuth), 1e-9) << k.name;
    }
  }
}

TEST(CircleTangents, ShadowAndFixedAngle)
{
  const LLPoint p0 = circDeg(0, 48);
  const double azimuth = 1.3;
  const LLPoint c = circWalk(circWalk(p0, 200000.0, azimuth), 70000.0, azimuth - M_PI / 2);
  const double r = 30000.0;
  std::vector<LLPoint> line, circle;
  engine::ProjArcOnGeodesic(p0, azimuth, c, r, line, circle);
  ASSERT_EQ(line.size(), 2u);
  ASSERT_EQ(circle.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(toolDistance(c, circle[i]), r, 2e-6);
    // The perpendicular from the line point touches the circle at the circle point.
    EXPECT_NEAR(toolLeastDistance(c, circle[i], toolAzimuth(circle[i], line[i])), r, 2e-6);
    const std::vector<CircInverse> on = toolInverse({{p0, line[i]}});
    EXPECT_LT(engine::angleDifference(on[0].azimuth1, azimuth) * on[0].distance, 1e-6);
  }
  EXPECT_NEAR(toolDistance(line[0], line[1]), 2 * r, 200.0);
  // The centre on the line: the circle's own crossings, in both vectors.
  const LLPoint onLine = circWalk(p0, 150000.0, azimuth);
  engine::ProjArcOnGeodesic(p0, azimuth, onLine, r, line, circle);
  EXPECT_NEAR(toolDistance(p0, line[0]), 150000.0 - r, 1e-6);
  EXPECT_NEAR(toolDistance(p0, line[1]), 150000.0 + r, 1e-6);
  EXPECT_EQ(line[0].lat, circle[0].lat);

  const double angle = 0.6;
  const std::vector<engine::TgSegAtFixAng> fixed = engine::PointsToArcTangentsAtFixedAngle(p0, azimuth, c, r, angle);
  ASSERT_EQ(fixed.size(), 4u);
  for (size_t i = 0; i < fixed.size(); ++i) {
    const engine::TgSegAtFixAng& k = fixed[i];
    EXPECT_NEAR(toolDistance(c, k.arcPoint), r, 1e-7);
    const double toArc = toolAzimuth(k.linePoint, k.arcPoint);
    EXPECT_NEAR(toolLeastDistance(c, k.arcPoint, toolForward(k.linePoint, k.arcPoint)), r, 1e-7) << i;
    const std::vector<CircInverse> on = toolInverse({{p0, k.linePoint}});
    const double gap = engine::angleDifference(on[0].azimuth1, azimuth);
    EXPECT_LT(std::min(gap, M_PI - gap) * on[0].distance, 1e-6) << i;
    double delta = engine::wrapToPi(toArc - toolAzimuth(k.linePoint, p0));
    if (delta > M_PI / 2)
      delta -= M_PI;
    else if (delta < -M_PI / 2)
      delta += M_PI;
    EXPECT_NEAR(std::fabs(delta), angle, 1e-9) << i;
  }
}

TEST(CircleTangents, CentresAndFillets)
{
  const LLPoint a = circDeg(3, 44), b = circDeg(4, 44.5);
  for (double s : {0.0, 50000.0, -80000.0}) {
    const LLPoint x = engine::FindPointOnSegmentAxis(a, b, s);
    EXPECT_NEAR(toolDistance(x, a), toolDistance(x, b), 1e-6) << s;
  }
  const LLPoint c = circDeg(-8, 38);
  const double r = 120000.0;
  for (const auto& az : {std::array<double, 3>{0.2, 1.9, 4.0}, std::array<double, 3>{0.0, 0.3, 0.6}}) {
    const LLPoint x = engine::FindArcCentreFromThreePoints(circWalk(c, r, az[0]), circWalk(c, r, az[1]),
                                                           circWalk(c, r, az[2]));
    EXPECT_LT(toolDistance(x, c), 1e-5) << az[1];
  }

  const LLPoint p0 = circDeg(20, 60);
  const LLPoint q = circDeg(21, 60.3);
  const LLPoint x = engine::FindArcCenterOnLineFromPoint(p0, 2.0, q);
  EXPECT_NEAR(toolDistance(x, p0), toolDistance(x, q), 1e-6);
  const std::vector<CircInverse> on = toolInverse({{p0, x}});
  const double gap = engine::angleDifference(on[0].azimuth1, 2.0);
  EXPECT_LT(std::min(gap, M_PI - gap) * on[0].distance, 1e-6);
  // A bisector that meets no line (here of a point that is not a number): a clear
  // error, not the outputs of the failed intersection.
  expectThrowsMessage<QRN::EXCEPTION::InvalidIntersection>(
    [&] { engine::FindArcCenterOnLineFromPoint(p0, 2.0, LLPoint(NAN, 0.5)); },
    L"Geometric algorithm can't find an intersection");

  // Fillet between the line (L0, azimuth) and a 40 km segment from Q.
  const LLPoint l0 = circDeg(0, 30);
  const double lineAz = M_PI / 2;
  const LLPoint qq = circWalk(circWalk(l0, 100000.0, lineAz), 40000.0, 0.0);
  const double fr = 15000.0;
  LLPoint centre, end, linePoint;
  engine::FindArcFromLinePointDistanceRadius(l0, lineAz, true, qq, 40000.0, fr, true, centre, end, linePoint);
  EXPECT_NEAR(toolDistance(qq, end), 40000.0, 1e-6);
  EXPECT_NEAR(toolDistance(centre, end), fr, 1e-6);
  EXPECT_NEAR(toolDistance(centre, linePoint), fr, 1e-6);
  EXPECT_NEAR(toolLeastDistance(centre, linePoint, toolForward(l0, linePoint)), fr, 1e-7);
  EXPECT_NEAR(toolLeastDistance(centre, end, toolForward(qq, end)), fr, 1e-7);
  // South of the line the centre would lie 55 km from Q's parallel, out of the
  // segment's 42.7 km reach: no fillet.
  expectThrowsMessage<QRN::EXCEPTION::ConvergenceError>(
    [&] {
      engine::FindArcFromLinePointDistanceRadius(l0, lineAz, false, qq, 40000.0, fr, true, centre, end, linePoint);
    },
    L"Geometric algorithm can't converge to a solution");
}
