// Intersections, feet and fixed-angle points of geodesic and rhumb lines, checked
// independently: GeodSolve or RhumbSolve from each start to the answer gives the
// line's azimuth (or its reverse) and the signed distance; at a foot the line
// and the way to the point meet at a right angle; geodesic intersections also
// against the gnomonic construction on GeographicLib's Gnomonic.

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>

#include "GeodesyToolRun.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Gnomonic.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>

namespace engine = QRN::ShapeKernel::EllipsoidicEngine;
using engine::LLPoint;

namespace {

const double kLinesRad = M_PI / 180.0;

std::string linesNumber(double v)
{
  std::ostringstream s;
  s.precision(15);
  s << std::fixed << v;
  return s.str();
}

// Angle between two azimuths (radians), folded into [0, pi].
double linesGap(double a, double b)
{
  return engine::angleDifference(a, b);
}

// Azimuth at the first point (rad), azimuth of arrival (rad) and distance (m),
// from GeodSolve -i or RhumbSolve -i, one answer per pair of points.
struct ToolInverse
{
  double azimuth1;
  double azimuth2;
  double distance;
};

std::vector<ToolInverse> toolInverse(bool rhumb, const std::vector<std::pair<LLPoint, LLPoint>>& pairs)
{
  std::string input;
  for (const auto& p : pairs)
    input += linesNumber(p.first.lat / kLinesRad) + " " + linesNumber(p.first.lon / kLinesRad) + " "
             + linesNumber(p.second.lat / kLinesRad) + " " + linesNumber(p.second.lon / kLinesRad) + "\n";
  const std::vector<std::string> lines =
    geodesyTools::runTool(rhumb ? RHUMBSOLVE_PROGRAM : GEODSOLVE_PROGRAM, {"-i", "-p", "12"}, input);
  std::vector<ToolInverse> out;
  for (const std::string& line : lines) {
    ToolInverse t{};
    std::istringstream in(line);
    if (rhumb) {
      in >> t.azimuth1 >> t.distance;
      t.azimuth2 = t.azimuth1;
    } else {
      in >> t.azimuth1 >> t.azimuth2 >> t.distance;
    }
    t.azimuth1 *= kLinesRad;
    t.azimuth2 *= kLinesRad;
    out.push_back(t);
  }
  return out;
}

// The point lies on the line from `start` with `azimuth` at signed `distance`:
// the tool's azimuth from the start is the line's (or its reverse behind it).
void expectOnLine(const ToolInverse& t, double azimuth, double distance, const char* name, const char* which)
{
  EXPECT_NEAR(t.distance, std::fabs(distance), 1e-5) << name << " " << which;
  if (t.distance > 1e-3) {
    const double expected = distance >= 0.0 ? azimuth : azimuth + M_PI;
    EXPECT_LT(linesGap(t.azimuth1, expected) * t.distance, 2e-5) << name << " " << which;
  }
}

// Karney's construction: intersect the straight images of the two geodesics in
// the gnomonic projection about the current estimate, and repeat.
LLPoint gnomonicIntersection(const LLPoint& a1, const LLPoint& a2, const LLPoint& b1, const LLPoint& b2,
                             LLPoint start)
{
  const GeographicLib::Geodesic geodesic(engine::engineEllipsoid.a, engine::engineEllipsoid.f);
  const GeographicLib::Gnomonic gnomonic(geodesic);
  double lat0 = start.lat / kLinesRad, lon0 = start.lon / kLinesRad;
  for (int i = 0; i < 20; ++i) {
    double x[4], y[4];
    const LLPoint* pts[4] = {&a1, &a2, &b1, &b2};
    for (int k = 0; k < 4; ++k)
      gnomonic.Forward(lat0, lon0, pts[k]->lat / kLinesRad, pts[k]->lon / kLinesRad, x[k], y[k]);
    // Homogeneous lines through each pair, and their meeting point.
    const double la[3] = {y[0] - y[1], x[1] - x[0], x[0] * y[1] - x[1] * y[0]};
    const double lb[3] = {y[2] - y[3], x[3] - x[2], x[2] * y[3] - x[3] * y[2]};
    const double px = la[1] * lb[2] - la[2] * lb[1];
    const double py = la[2] * lb[0] - la[0] * lb[2];
    const double pz = la[0] * lb[1] - la[1] * lb[0];
    gnomonic.Reverse(lat0, lon0, px / pz, py / pz, lat0, lon0);
  }
  return LLPoint(lon0 * kLinesRad, lat0 * kLinesRad);
}

struct LinesCase
{
  const char* name;
  LLPoint a;
  double azA;
  LLPoint b;
  double azB;
};

LLPoint linesDeg(double lon, double lat)
{
  return LLPoint(lon * kLinesRad, lat * kLinesRad);
}

// Line B through a point X at `along` (m) on line A, crossing it there at `turn`
// (rad), with B's start `back` metres before X.
LinesCase linesThrough(const char* name, const LLPoint& a, double azA, double along, double turn, double back)
{
  LLPoint x, b;
  double azX = 0, azB = 0;
  engine::Direct(a, along, azA, x, azX);
  engine::Direct(x, -back, azX + turn, b, azB);
  return LinesCase{name, a, azA, b, azB};
}

std::vector<LinesCase> geodesicCases()
{
  return {
    {"general", linesDeg(2, 45), 60 * kLinesRad, linesDeg(8, 44), 330 * kLinesRad},
    linesThrough("within-1852-m-of-A", linesDeg(-3, 50), 1.2, 1000.0, 1.0, 400000.0),
    linesThrough("within-1852-m-of-both", linesDeg(-3, 50), 1.2, 900.0, 1.0, 1500.0),
    linesThrough("behind-A", linesDeg(20, -30), 2.0, -300000.0, 0.7, 250000.0),
    linesThrough("behind-both", linesDeg(20, -30), 2.0, -300000.0, 0.7, -250000.0),
    linesThrough("near-parallel", linesDeg(0, 0), M_PI / 4, 800000.0, 0.0008, 700000.0),
    {"across-180", linesDeg(179.5, 10), 100 * kLinesRad, linesDeg(-179.5, 12), 200 * kLinesRad},
    linesThrough("near-a-pole", linesDeg(30, 89.7), 1.0, 50000.0, 1.4, 60000.0),
    linesThrough("over-a-pole", linesDeg(30, 89.9), 0.1, 30000.0, 1.9, 25000.0),
    linesThrough("far", linesDeg(-70, -20), 0.9, 7.0e6, 1.2, 6.0e6),
  };
}

}  // namespace

TEST(LineSolvers, GeodesicIntersections)
{
  std::vector<std::pair<LLPoint, LLPoint>> queries;
  std::vector<double> expected;  // per query: line azimuth, signed distance
  std::vector<const char*> names;
  struct Found
  {
    LLPoint x;
    double azToA, dA, azToB, dB;
  };
  std::vector<Found> found;
  for (const LinesCase& c : geodesicCases()) {
    Found f{};
    ASSERT_TRUE(engine::GeodesicIntersectionPoint(c.a, c.azA, c.b, c.azB, f.x, f.azToA, f.dA, f.azToB, f.dB))
      << c.name;
    found.push_back(f);
    queries.push_back({c.a, f.x});
    queries.push_back({c.b, f.x});
    names.push_back(c.name);
  }
  const std::vector<ToolInverse> answers = toolInverse(false, queries);
  ASSERT_EQ(answers.size(), queries.size());
  const std::vector<LinesCase> cases = geodesicCases();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const LinesCase& c = cases[i];
    const Found& f = found[i];
    const ToolInverse& fromA = answers[2 * i];
    const ToolInverse& fromB = answers[2 * i + 1];
    expectOnLine(fromA, c.azA, f.dA, c.name, "A");
    expectOnLine(fromB, c.azB, f.dB, c.name, "B");
    // The azimuths at X point back towards each start.
    if (std::fabs(f.dA) > 1e-3)
      EXPECT_LT(linesGap(f.azToA, fromA.azimuth2 + M_PI), 1e-8) << c.name;
    if (std::fabs(f.dB) > 1e-3)
      EXPECT_LT(linesGap(f.azToB, fromB.azimuth2 + M_PI), 1e-8) << c.name;
    // The gnomonic construction from the midpoint of the starts.
    LLPoint a2, b2, mid;
    double az = 0, s = 0, a1 = 0, az2 = 0;
    // Second points of each line beyond X.
    engine::Direct(c.a, f.dA >= 0 ? f.dA + 1.0e5 : f.dA - 1.0e5, c.azA, a2, az);
    engine::Direct(c.b, f.dB >= 0 ? f.dB + 1.0e5 : f.dB - 1.0e5, c.azB, b2, az);
    engine::Inverse(c.a, c.b, s, a1, az2);
    engine::Direct(c.a, s / 2, a1, mid, az);
    if (std::string(c.name) == "far")
      mid = f.x;  // beyond the hemisphere the construction needs
    const LLPoint g = gnomonicIntersection(c.a, a2, c.b, b2, mid);
    double gap = 0;
    engine::Inverse(g, f.x, gap, a1, az2);
    const double allowed = std::string(c.name) == "near-parallel" ? 0.02 : 1e-5;
    EXPECT_LT(gap, allowed) << c.name;
  }
  // Within 1852 m the shift is added back: about 1 km, not 1853 m more.
  EXPECT_NEAR(found[1].dA, 1000.0, 1e-5);
  EXPECT_NEAR(found[2].dA, 900.0, 1e-5);
  EXPECT_NEAR(found[2].dB, 1500.0, 1e-5);
  EXPECT_NEAR(found[3].dA, -300000.0, 1e-5);
  EXPECT_NEAR(found[4].dB, -250000.0, 1e-5);
}

TEST(LineSolvers, DegenerateGeodesicIntersections)
{
  LLPoint x;
  double azA = 0, dA = 0, azB = 0, dB = 0;
  // Same start.
  const LLPoint a = linesDeg(10, 20);
  ASSERT_TRUE(engine::GeodesicIntersectionPoint(a, 0.3, a, 1.3, x, azA, dA, azB, dB));
  EXPECT_TRUE(x == a);
  EXPECT_EQ(dA, 0.0);
  EXPECT_EQ(dB, 0.0);
  // B's start lies on line A behind A.
  LLPoint b;
  double az = 0;
  engine::Direct(a, -50000.0, 0.3, b, az);
  ASSERT_TRUE(engine::GeodesicIntersectionPoint(a, 0.3, b, 1.5, x, azA, dA, azB, dB));
  EXPECT_TRUE(x == b);
  EXPECT_NEAR(dA, -50000.0, 1e-6);
  EXPECT_EQ(dB, 0.0);
  // Lines lying on each other, for both kinds.
  EXPECT_FALSE(engine::GeodesicIntersectionPoint(a, 0.3, b, az, x, azA, dA, azB, dB));
  EXPECT_FALSE(engine::GeodesicIntersectionPoint(linesDeg(0, 0), M_PI / 2, linesDeg(10, 0), M_PI / 2, x, azA, dA,
                                                 azB, dB));
  EXPECT_FALSE(engine::RhumbLineIntersectionPoint(linesDeg(0, 30), M_PI / 2, linesDeg(10, 30), 3 * M_PI / 2, x,
                                                  azA, dA, azB, dB));
  LLPoint r;
  engine::DirectRhumbLine(a, 70000.0, 0.8, r);
  EXPECT_FALSE(engine::RhumbLineIntersectionPoint(a, 0.8, r, 0.8, x, azA, dA, azB, dB));
}

TEST(LineSolvers, RhumbIntersections)
{
  // Rhumb line B through a point X at `along` on rhumb line A.
  auto through = [](const char* name, const LLPoint& a, double azA, double along, double azB, double back) {
    LLPoint x, b;
    engine::DirectRhumbLine(a, along, azA, x);
    engine::DirectRhumbLine(x, -back, azB, b);
    b.lon = engine::wrapToPi(b.lon);
    return LinesCase{name, a, azA, b, azB};
  };
  const std::vector<LinesCase> cases = {
    through("general", linesDeg(5, 40), 0.4, 500000.0, 2.0, 300000.0),
    through("1-km-ahead-of-both", linesDeg(5, 40), 0.4, 1000.0, 2.0, 1000.0),
    through("behind-A", linesDeg(-40, -10), 4.0, -200000.0, 1.0, 150000.0),
    through("near-parallel", linesDeg(0, 10), 1.0, 600000.0, 1.0008, 500000.0),
    through("across-180", linesDeg(179.0, -5), 1.4, 300000.0, 0.3, 200000.0),
    through("near-a-pole", linesDeg(0, 88.5), 0.2, 100000.0, 2.5, 80000.0),
  };
  std::vector<std::pair<LLPoint, LLPoint>> queries;
  std::vector<std::array<double, 4>> outputs;
  for (const LinesCase& c : cases) {
    LLPoint x;
    double azA = 0, dA = 0, azB = 0, dB = 0;
    ASSERT_TRUE(engine::RhumbLineIntersectionPoint(c.a, c.azA, c.b, c.azB, x, azA, dA, azB, dB)) << c.name;
    x.lon = engine::wrapToPi(x.lon);
    queries.push_back({c.a, x});
    queries.push_back({c.b, x});
    outputs.push_back({azA, dA, azB, dB});
  }
  const std::vector<ToolInverse> answers = toolInverse(true, queries);
  ASSERT_EQ(answers.size(), queries.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const LinesCase& c = cases[i];
    expectOnLine(answers[2 * i], c.azA, outputs[i][1], c.name, "A");
    expectOnLine(answers[2 * i + 1], c.azB, outputs[i][3], c.name, "B");
    // On a rhumb line the azimuth back to the start is the line's, reversed ahead.
    EXPECT_LT(linesGap(outputs[i][0], outputs[i][1] >= 0 ? c.azA + M_PI : c.azA), 1e-9) << c.name;
  }
  EXPECT_NEAR(outputs[1][1], 1000.0, 1e-5);
  EXPECT_NEAR(outputs[1][3], 1000.0, 1e-5);
  EXPECT_NEAR(outputs[2][1], -200000.0, 1e-5);
}

TEST(LineSolvers, RhumbGeodesicIntersections)
{
  struct MixedCase
  {
    const char* name;
    LLPoint rhumbStart;
    double rhumbAz;
    LLPoint geoStart;
    double geoAz;
  };
  // A geodesic through a point `alongGeo` from its start.
  auto geodesicThrough = [](const char* name, const LLPoint& r, double azR, double alongR, double turn,
                            double alongGeo) {
    LLPoint x, g;
    double az = 0;
    engine::DirectRhumbLine(r, alongR, azR, x);
    x.lon = engine::wrapToPi(x.lon);
    engine::Direct(x, -alongGeo, azR + turn, g, az);
    return MixedCase{name, r, azR, g, az};
  };
  const std::vector<MixedCase> cases = {
    geodesicThrough("general", linesDeg(3, 42), 0.6, 400000.0, 1.1, 250000.0),
    // The meridian is searched along although the geodesic's start is nearer.
    geodesicThrough("meridian-geodesic-start-nearer", linesDeg(10, 0), 0.0, 900000.0, 1.3, 20000.0),
    geodesicThrough("1-km-ahead-of-the-geodesic", linesDeg(10, 20), 2.0, 30000.0, 0.9, 1000.0),
    geodesicThrough("behind-the-rhumb-start", linesDeg(-60, -35), 5.0, -250000.0, 0.5, 100000.0),
  };
  for (const MixedCase& c : cases) {
    LLPoint x;
    double azR = 0, dR = 0, azG = 0, dG = 0;
    ASSERT_TRUE(engine::RhumbLineGeodesicIntersectionPoint(c.rhumbStart, c.rhumbAz, c.geoStart, c.geoAz, x, azR, dR,
                                                           azG, dG))
      << c.name;
    x.lon = engine::wrapToPi(x.lon);
    const std::vector<ToolInverse> rhumb = toolInverse(true, {{c.rhumbStart, x}});
    const std::vector<ToolInverse> geo = toolInverse(false, {{c.geoStart, x}});
    ASSERT_EQ(rhumb.size(), 1u);
    ASSERT_EQ(geo.size(), 1u);
    expectOnLine(rhumb[0], c.rhumbAz, dR, c.name, "rhumb");
    expectOnLine(geo[0], c.geoAz, dG, c.name, "geodesic");
    if (std::string(c.name) == "1-km-ahead-of-the-geodesic")
      EXPECT_NEAR(dG, 1000.0, 1e-5);
    if (std::string(c.name) == "behind-the-rhumb-start")
      EXPECT_NEAR(dR, -250000.0, 1e-5);
  }
}

TEST(LineSolvers, FeetOnGeodesics)
{
  struct FootCase
  {
    const char* name;
    LLPoint p0;
    double az;
    LLPoint q;
  };
  const FootCase cases[] = {
    {"ordinary", linesDeg(0, 40), 1.0, linesDeg(6, 44)},
    {"behind", linesDeg(0, 40), 1.0, linesDeg(-8, 36)},
    {"near-the-start", linesDeg(0, 40), 1.0, linesDeg(0.001, 40.01)},
    // More than a quarter circle away: the near foot, not the far one.
    {"far-point", linesDeg(0, 0), M_PI / 2, linesDeg(170, 10)},
    {"far-point-behind", linesDeg(0, 0), M_PI / 2, linesDeg(-165, -20)},
    {"across-180", linesDeg(178, -30), 1.3, linesDeg(-178, -32)},
    {"near-a-pole", linesDeg(0, 89.0), 0.5, linesDeg(100, 89.5)},
    // The geodesic from Q back along the line's start azimuth reaches P0 but is not the line.
    {"reached-backwards", [] {
       LLPoint p0;
       double az = 0;
       engine::Direct(linesDeg(6, 44), 300000.0, 1.0 + M_PI, p0, az);
       return p0;
     }(), 1.0, linesDeg(6, 44)},
  };
  std::vector<std::pair<LLPoint, LLPoint>> queries;
  std::vector<std::array<double, 2>> outputs;
  std::vector<LLPoint> feet;
  for (const FootCase& c : cases) {
    LLPoint foot;
    double azQ = 0, d = 0;
    ASSERT_TRUE(engine::ProjPointOnGeodesic(c.p0, c.az, c.q, foot, azQ, d)) << c.name;
    queries.push_back({c.p0, foot});
    queries.push_back({foot, c.q});
    outputs.push_back({azQ, d});
    feet.push_back(foot);
  }
  const std::vector<ToolInverse> answers = toolInverse(false, queries);
  ASSERT_EQ(answers.size(), queries.size());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const FootCase& c = cases[i];
    const ToolInverse& along = answers[2 * i];
    const ToolInverse& across = answers[2 * i + 1];
    // The foot lies on the line.
    EXPECT_LT(std::min(linesGap(along.azimuth1, c.az), linesGap(along.azimuth1, c.az + M_PI)) * along.distance, 2e-5)
      << c.name;
    // The line's azimuth at the foot and the way to Q meet at a right angle.
    const double lineAtFoot = along.azimuth2;
    EXPECT_NEAR(linesGap(lineAtFoot, across.azimuth1), M_PI / 2, 1e-9) << c.name;
    EXPECT_NEAR(outputs[i][1], across.distance, 1e-5) << c.name;
    EXPECT_LT(linesGap(outputs[i][0], across.azimuth2 + M_PI), 1e-8) << c.name;
  }
  // The foot 10 degrees south of (170, 10) on the equator: about 1106 km away.
  EXPECT_NEAR(outputs[3][1], 1105854.83, 1.0);
  EXPECT_NEAR(feet[3].lon / kLinesRad, 170.0, 1e-6);

  // A point on the line, and a point at the start.
  LLPoint on, foot;
  double az = 0, azQ = 0, d = 1;
  engine::Direct(linesDeg(0, 40), 300000.0, 1.0, on, az);
  ASSERT_TRUE(engine::ProjPointOnGeodesic(linesDeg(0, 40), 1.0, on, foot, azQ, d));
  EXPECT_EQ(d, 0.0);
  EXPECT_TRUE(foot == on);
  EXPECT_NEAR(azQ, engine::wrapTo2Pi(az + M_PI / 2), 1e-9);
  ASSERT_TRUE(engine::ProjPointOnGeodesic(linesDeg(0, 40), 1.0, linesDeg(0, 40), foot, azQ, d));
  EXPECT_TRUE(foot == linesDeg(0, 40));
  EXPECT_NEAR(azQ, 1.0 + M_PI / 2, 1e-15);
}

TEST(LineSolvers, FeetOnRhumbLines)
{
  struct FootCase
  {
    const char* name;
    LLPoint p0;
    double az;
    LLPoint q;
  };
  const FootCase cases[] = {
    {"ordinary", linesDeg(0, 40), 1.0, linesDeg(6, 44)},
    {"behind", linesDeg(0, 40), 1.0, linesDeg(-8, 36)},
    {"near-the-start", linesDeg(0, 40), 1.0, linesDeg(0.001, 40.01)},
    {"far-point", linesDeg(0, 0), M_PI / 2, linesDeg(170, 10)},
    {"across-180", linesDeg(178, -30), 1.3, linesDeg(-178, -32)},
  };
  for (const FootCase& c : cases) {
    LLPoint foot;
    double azQ = 0, d = 0;
    ASSERT_TRUE(engine::ProjPointOnRhumbLine(c.p0, c.az, c.q, foot, azQ, d)) << c.name;
    foot.lon = engine::wrapToPi(foot.lon);
    const std::vector<ToolInverse> answers = toolInverse(true, {{c.p0, foot}, {foot, c.q}});
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_LT(std::min(linesGap(answers[0].azimuth1, c.az), linesGap(answers[0].azimuth1, c.az + M_PI))
                * answers[0].distance,
              2e-5)
      << c.name;
    EXPECT_NEAR(linesGap(c.az, answers[1].azimuth1), M_PI / 2, 1e-9) << c.name;
    EXPECT_NEAR(d, answers[1].distance, 1e-5) << c.name;
    EXPECT_LT(linesGap(azQ, answers[1].azimuth1 + M_PI), 1e-9) << c.name;
  }
}

TEST(LineSolvers, FixedAnglePoints)
{
  const LLPoint l0 = linesDeg(5, 45), p = linesDeg(7, 47);
  const double az = 1.2;
  // At a right angle: the foot, once.
  const std::vector<LLPoint> right = engine::PointsToGeodesicAtFixedAngle(l0, az, p, M_PI / 2);
  ASSERT_EQ(right.size(), 1u);
  LLPoint foot;
  double azQ = 0, d = 0;
  ASSERT_TRUE(engine::ProjPointOnGeodesic(l0, az, p, foot, azQ, d));
  EXPECT_TRUE(right[0] == foot);
  const std::vector<LLPoint> rhumbRight = engine::PointsToRhumbLineAtFixedAngle(l0, az, p, M_PI / 2);
  ASSERT_EQ(rhumbRight.size(), 1u);
  ASSERT_TRUE(engine::ProjPointOnRhumbLine(l0, az, p, foot, azQ, d));
  EXPECT_TRUE(rhumbRight[0] == foot);
  // At 50 degrees: two points, where the way to P meets the line at that angle.
  const double angle = 50 * kLinesRad;
  const std::vector<LLPoint> two = engine::PointsToGeodesicAtFixedAngle(l0, az, p, angle);
  ASSERT_EQ(two.size(), 2u);
  std::vector<std::pair<LLPoint, LLPoint>> queries;
  for (const LLPoint& f : two) {
    queries.push_back({l0, f});
    queries.push_back({f, p});
  }
  const std::vector<ToolInverse> answers = toolInverse(false, queries);
  ASSERT_EQ(answers.size(), 4u);
  for (int k = 0; k < 2; ++k) {
    const double lineAt = answers[2 * k].azimuth2;
    const double gap = linesGap(lineAt, answers[2 * k + 1].azimuth1);
    EXPECT_NEAR(std::min(gap, M_PI - gap), angle, 1e-9) << k;
  }
  const std::vector<LLPoint> rhumbTwo = engine::PointsToRhumbLineAtFixedAngle(l0, az, p, angle);
  ASSERT_EQ(rhumbTwo.size(), 2u);
  for (const LLPoint& f : rhumbTwo) {
    EXPECT_TRUE(engine::PtIsOnRhumbLine(l0, az, f, 2, 1e-5));
    double s = 0, q = 0;
    engine::InverseRhumbLine(f, p, s, q);
    const double gap = linesGap(az, q);
    EXPECT_NEAR(std::min(gap, M_PI - gap), angle, 1e-9);
  }
}

TEST(LineSolvers, CentreOnGeodesic)
{
  // A circle through p1 with its centre on the geodesic due south-east of p1,
  // touching a geodesic running north-east from p2.
  const LLPoint p1 = linesDeg(0, 45), p2 = linesDeg(2, 43);
  const double az1 = 135 * kLinesRad, az2 = 45 * kLinesRad;
  LLPoint centre, tangent;
  double radius = 0;
  ASSERT_TRUE(engine::FindCenterOnGeodesic(p1, az1, p2, az2, centre, radius, tangent));
  double s = 0, a1 = 0, a2 = 0;
  engine::Inverse(p1, centre, s, a1, a2);
  EXPECT_NEAR(s, radius, 1e-5);
  EXPECT_TRUE(engine::PtIsOnGeodesic(p1, az1, centre, 2, 1e-5));
  engine::Inverse(centre, tangent, s, a1, a2);
  EXPECT_NEAR(s, radius, 1e-5);
  EXPECT_TRUE(engine::PtIsOnGeodesic(p2, az2, tangent, 2, 1e-5));
  // p1 on the second line, and parallel azimuths: none.
  LLPoint onLine2;
  engine::Direct(p2, 50000.0, az2, onLine2, a2);
  EXPECT_FALSE(engine::FindCenterOnGeodesic(onLine2, az1, p2, az2, centre, radius, tangent));
  EXPECT_FALSE(engine::FindCenterOnGeodesic(p1, az2, p2, az2, centre, radius, tangent));
}
