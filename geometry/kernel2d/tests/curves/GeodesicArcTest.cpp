// The arc on the ellipsoid against GeographicLib's tools: points at the radius
// by GeodSolve -i, lengths by Planimeter -l, boxes holding dense GeodSolve
// samples; the radius check and the sweep normalisation as tables.

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/Settings.h>

#include "GeodesicReference.h"
#include "GeodesyToolRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace QRN::ShapeKernel;
namespace X = QRN::EXCEPTION;

namespace {

using G = PointEllipsoidic2D;

// Distance and azimuth at the first point, by GeodSolve -i, per pair.
std::vector<std::pair<double, double>> toolInverse(const G& centre, const std::vector<G>& points)
{
  std::string input;
  for (const G& p : points)
    input += geodesyTools::toolNumber(centre.coord().y) + " " + geodesyTools::toolNumber(centre.coord().x) + " " +
             geodesyTools::toolNumber(p.coord().y) + " " + geodesyTools::toolNumber(p.coord().x) + "\n";
  std::vector<std::pair<double, double>> out;
  for (const std::string& line : geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-i", "-p", "12"}, input)) {
    std::istringstream in(line);
    double azi1 = 0.0, azi2 = 0.0, s12 = 0.0;
    in >> azi1 >> azi2 >> s12;
    out.emplace_back(s12, azi1);
  }
  return out;
}

struct Case
{
  const char* name;
  G centre;
  double radius;
  double startDeg;
  double sweepDeg;
};

// Across the 180th meridian, round a pole, over the northernmost vertex, small
// and counter-clockwise.
const std::vector<Case> kGeoArcCases = {
  {"across 180", G(179.5, 10), 150000, 0, 180},
  {"round the pole", G(30, 88), 400000, 10, 300},
  {"over the vertex", G(5, 60), 900000, 300, 120},
  {"counter-clockwise", G(-70, -35), 25000, 200, -250},
};

std::string outcomeOf(const std::function<void()>& f)
{
  try {
    f();
  } catch (const X::GreaterThanDistMax& e) {
    return "GreaterThanDistMax " + e.getMessage();
  } catch (const X::DegenerateGeometry& e) {
    return "DegenerateGeometry " + e.getMessage();
  } catch (const X::InvalidGeometry& e) {
    return "InvalidGeometry " + e.getMessage();
  }
  return "ok";
}

}  // namespace

TEST(GeodesicArc, PointsLieAtTheRadiusAndAzimuthByGeodSolve)
{
  for (const Case& c : kGeoArcCases) {
    SCOPED_TRACE(c.name);
    const ArcEllipsoidic2D arc(LineEllipsoidic2D(c.centre, c.startDeg), c.radius, c.sweepDeg);
    std::vector<G> points;
    std::vector<double> ts;
    for (int i = -2; i <= 22; ++i) {
      ts.push_back(i / 20.0);
      points.push_back(arc.evaluateAt(i / 20.0));
    }
    const auto measured = toolInverse(c.centre, points);
    ASSERT_EQ(measured.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(measured[i].first, c.radius, 1e-6);
      EXPECT_LT(geodesyTools::azimuthGap(measured[i].second, c.startDeg + c.sweepDeg * ts[i]), 1e-9);
      EXPECT_GE(points[i].coord().x, -180.0);
      EXPECT_LE(points[i].coord().x, 180.0);
      // Inside the arc the parameter comes back.
      if (ts[i] > 0.01 && ts[i] < 0.99) {
        EXPECT_NEAR(arc.parameterAt(points[i]), ts[i], 1e-9);
        EXPECT_TRUE(arc.contains(points[i]));
      }
    }
    EXPECT_EQ(arc.clockWise(), c.sweepDeg > 0);
    EXPECT_NEAR(arc.sweepAngle(), c.sweepDeg, 1e-12);
  }
}

TEST(GeodesicArc, LengthAgreesWithPlanimeterAndTheBoxHoldsDenseSamples)
{
  for (const Case& c : kGeoArcCases) {
    SCOPED_TRACE(c.name);
    const ArcEllipsoidic2D arc(LineEllipsoidic2D(c.centre, c.startDeg), c.radius, c.sweepDeg);
    const int count = 100000;
    // The dense points as GeodSolve puts them, their polyline as Planimeter -l
    // measures it (GeographicLib's classes behind both, in process).
    const std::vector<std::pair<double, double>> latLon = geodesicReference::circlePoints(
      c.centre.coord().y, c.centre.coord().x, c.radius, c.startDeg, c.sweepDeg, count);
    std::vector<G> dense;
    for (const auto& p : latLon)
      dense.emplace_back(p.second, p.first);
    ASSERT_EQ(dense.size(), static_cast<std::size_t>(count + 1));
    const double polyline = geodesicReference::polylineLength(latLon);
    // Chords fall short of the arc by c^3 / (24 rho^2) each.
    const double rho = 6371008.8 * std::sin(c.radius / 6371008.8);
    const double chord = polyline / count;
    const double expected = polyline + count * chord * chord * chord / (24.0 * rho * rho);
    EXPECT_NEAR(arc.length(), expected, 1e-3 + 1e-9 * expected);
    const BoxEllipsoidic2D box = arc.getBoundingBox();
    int outside = 0;
    for (int i = 0; i <= count; i += 10)
      outside += box.contains(dense[i], 1e-9) ? 0 : 1;
    EXPECT_EQ(outside, 0);
  }
}

TEST(GeodesicArc, RadiusCheckAndSweepNormalisation)
{
  const LineEllipsoidic2D north(G(10, 45), 0.0);
  struct Row
  {
    double radius;
    double sweep;
    std::string outcome;
    double storedSweep;
  };
  const std::vector<Row> rows = {
    {-1.0, 90, "InvalidGeometry Invalid geometric object: arc radius is negative", 0},
    {0.0, 90, "DegenerateGeometry Arc radius is shorter than the minimum allowed", 0},
    {1e-7, 90, "DegenerateGeometry Arc radius is shorter than the minimum allowed", 0},
    {EllipsoidicEngine::DIST_MAX() * 1.01, 90,
     "GreaterThanDistMax Arc radius is longer than the maximum allowed by the geodesic model", 0},
    {1000, 0, "DegenerateGeometry Geometric object is degenerate", 0},
    {1000, 720, "ok", 360},
    {1000, 400, "ok", 40},
    {1000, -360, "ok", -360},
    {1000, -370, "ok", -10},
    {1000, 360, "ok", 360},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.radius) + " " + std::to_string(row.sweep));
    EXPECT_EQ(outcomeOf([&] {
                const ArcEllipsoidic2D arc(north, row.radius, row.sweep);
                EXPECT_NEAR(arc.sweepAngle(), row.storedSweep, 1e-12);
              }),
              row.outcome);
  }
  EXPECT_EQ(outcomeOf([] { ArcEllipsoidic2D(G(0, 0), -5.0, true); }),
            "InvalidGeometry Invalid geometric object: arc radius is negative");
}

TEST(GeodesicArc, PointConstructorsProjectionsAndSplit)
{
  const G centre(2, 48);
  const ArcEllipsoidic2D quarter(LineEllipsoidic2D(centre, 0.0), 5000, 90);
  const G start = quarter.startPoint(), mid = quarter.midPoint(), end = quarter.endPoint();
  // About the centre in both senses, and through three points.
  const ArcEllipsoidic2D cw(centre, start, end, true);
  EXPECT_NEAR(cw.sweepAngle(), 90.0, 1e-7);
  const ArcEllipsoidic2D ccw(centre, start, end, false);
  EXPECT_NEAR(ccw.sweepAngle(), -270.0, 1e-7);
  const ArcEllipsoidic2D through(start, mid, end);
  EXPECT_NEAR(through.radius(), 5000, 1e-4);
  EXPECT_NEAR(through.sweepAngle(), 90.0, 1e-5);
  EXPECT_LT(through.centerPoint().distance(centre), 1e-4);
  EXPECT_THROW(ArcEllipsoidic2D(centre, start, G(2, 48.2), true), X::InvalidGeometry);
  EXPECT_THROW(ArcEllipsoidic2D(start, start, end), X::DegenerateGeometry);

  // The foot of a far point, and the nearer end outside the arc.
  double t = 0.0;
  const G outside = LineEllipsoidic2D(centre, 45.0).pointFromOrigin(20000);
  const G foot = quarter.nearestPoint(outside, t);
  EXPECT_NEAR(t, 0.5, 1e-9);
  EXPECT_LT(foot.distance(mid), 1e-6);
  quarter.nearestPoint(LineEllipsoidic2D(centre, 100.0).pointFromOrigin(9000), t);
  EXPECT_EQ(t, 1.0);
  EXPECT_THROW(quarter.parameterAt(centre), X::InvalidGeometry);
  // Travel clockwise: east at the northern start.
  EXPECT_NEAR(quarter.tangent(0.0).azimuth(), 90.0, 1e-3);
  EXPECT_NEAR(quarter.inverse().tangent(1.0).azimuth(), 270.0, 1e-3);

  // A circle reopened at the first point and split there and opposite.
  const ArcEllipsoidic2D circle(centre, 5000, true);
  const G east = circle.startPoint();
  const G west = circle.evaluateAt(0.5);
  const std::vector<ArcEllipsoidic2D> halves = circle.split({east, west});
  ASSERT_EQ(halves.size(), 2u);
  EXPECT_LT(halves[0].startPoint().distance(east), 1e-6);
  EXPECT_LT(halves[0].endPoint().distance(west), 1e-6);
  EXPECT_LT(halves[1].endPoint().distance(east), 1e-6);
  EXPECT_NEAR(halves[0].length() + halves[1].length(), circle.length(), 1e-6);
  // Its ends and middle lie on the geodesic through the start and the centre;
  // the circle does not.
  ASSERT_TRUE(east.lineTo(centre).contains(west));
  EXPECT_FALSE(circle.isLyingOn(east.lineTo(centre)));
  EXPECT_THROW(quarter.split({G(50, 50)}), X::InvalidGeometry);
  // A positive drift turns clockwise from a point on the arc.
  EXPECT_LT(quarter.angleDriftTo(start, 45.0).distance(mid), 1e-6);
  EXPECT_THROW(quarter.angleDriftTo(G(50, 50), 1.0), X::InvalidGeometry);
}

TEST(GeodesicArc, TwoPointArcsMovesOffsetsAndChords)
{
  const G a(0, 45), b(0.1, 45);
  const double half = a.distance(b) / 2.0;
  // A positive radius puts the centre right of a -> b (south here); clockwise
  // with it is the short way, counter-clockwise the long way.
  const ArcEllipsoidic2D shortArc(a, b, 6000.0, true);
  EXPECT_LT(shortArc.centerPoint().coord().y, 45.0);
  EXPECT_NEAR(shortArc.radius(), 6000.0, 1e-9);
  EXPECT_NEAR(shortArc.centerPoint().distance(a), 6000.0, 1e-6);
  EXPECT_LT(shortArc.length(), M_PI * 6000.0);
  const ArcEllipsoidic2D longArc(a, b, 6000.0, false);
  EXPECT_GT(longArc.length(), M_PI * 6000.0);
  EXPECT_GT(ArcEllipsoidic2D(a, b, -6000.0, true).centerPoint().coord().y, 45.0);
  EXPECT_THROW(ArcEllipsoidic2D(a, b, half * 0.9, true), X::InvalidGeometry);

  // Motions keep radius and sense.
  const G centre(2, 48);
  const ArcEllipsoidic2D quarter(LineEllipsoidic2D(centre, 0.0), 5000, 90);
  const ArcEllipsoidic2D turned = quarter.rotate(centre, 30.0);
  EXPECT_NEAR(turned.radius(), 5000, 1e-6);
  EXPECT_TRUE(turned.clockWise());
  EXPECT_LT(turned.startPoint().distance(quarter.startPoint().rotate(centre, 30.0)), 1e-6);
  const ArcEllipsoidic2D moved = quarter.translate(LineEllipsoidic2D(centre, 0.0), 1000.0);
  EXPECT_NEAR(moved.centerPoint().distance(centre), 1000.0, 1e-3);
  EXPECT_NEAR(moved.radius(), 5000, 1e-6);
  const ArcEllipsoidic2D circle(centre, 5000, true);
  EXPECT_TRUE(circle.rotate(G(3, 48), 20.0).isCircle());

  // Offsets to the right of travel: a clockwise arc or circle shrinks for a
  // positive distance, a counter-clockwise one grows.
  struct Row
  {
    const char* what;
    ArcEllipsoidic2D arc;
    double d;
    double radius;
  };
  const std::vector<Row> rows = {
    {"cw arc", quarter, 1000.0, 4000.0},
    {"ccw arc", quarter.inverse(), 1000.0, 6000.0},
    {"cw circle", circle, 1000.0, 4000.0},
    {"ccw circle", ArcEllipsoidic2D(centre, 5000, false), 1000.0, 6000.0},
    {"cw circle outward", circle, -1000.0, 6000.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Curve2D offset = row.arc.parallel(row.d);
    const ArcEllipsoidic2D& got = offset.toArc().toEllipsoidic();
    EXPECT_NEAR(got.radius(), row.radius, 1e-3);
    EXPECT_EQ(got.isCircle(), row.arc.isCircle());
    EXPECT_EQ(got.clockWise(), row.arc.clockWise());
  }
  EXPECT_THROW(circle.parallel(6000.0), X::InvalidGeometry);

  // Chords across the 180th meridian: the chord's middle is taken on the
  // geodesic, so a tolerant bound keeps start, middle and end.
  const ArcEllipsoidic2D across(LineEllipsoidic2D(G(179.99, 0), 315.0), 20000, 180);
  ASSERT_GT(across.startPoint().coord().x, 0.0);
  ASSERT_LT(across.midPoint().coord().x, 0.0);
  EXPECT_EQ(across.approxBySegment(6000.0).size(), 3u);
  const std::vector<QRNReal2D> fine = across.approxBySegment(10.0);
  const std::vector<SegmentEllipsoidic2D> pieces = across.segmentize(10.0);
  ASSERT_EQ(pieces.size(), fine.size() - 1);
  for (const SegmentEllipsoidic2D& s : pieces) {
    double t = 0.0;
    const G m = s.evaluateAt(0.5);
    EXPECT_LE(m.distance(across.projectPoint(m, t)), 10.0 + 1e-6);
  }
  EXPECT_LT(fine.size(), 200u);
  EXPECT_EQ(ArcEllipsoidic2D(LineEllipsoidic2D(centre, 0.0), 1.0, 0.001).getChordApproximationError(4),
            ellipsoid.tol);
}

TEST(GeodesicArcConstructions, SweepsLengthsAndTangentStarts)
{
  const G centre(2, 48);
  const G start = LineEllipsoidic2D(centre, 30.0).pointFromOrigin(5000);
  // Sweeps beyond a full turn come back into range.
  EXPECT_NEAR(makeArc(centre, start, 400.0).sweepAngle(), 40.0, 1e-9);
  EXPECT_NEAR(makeArc(centre, start, -370.0).sweepAngle(), -10.0, 1e-9);
  EXPECT_NEAR(makeArc(centre, start, 90.0).startAngle(), 30.0, 1e-7);

  // Lengths: clockwise for a positive length, counter-clockwise for a negative
  // one, the full circle for its circumference.
  const double circumference = ArcEllipsoidic2D(centre, 5000, true).length();
  struct Row
  {
    double length;
    double sweep;
    bool circle;
  };
  for (const Row& row : std::vector<Row>{{circumference / 4, 90, false},
                                         {-circumference / 4, -90, false},
                                         {circumference * 3 / 4, 270, false},
                                         {circumference, 360, true},
                                         {-circumference, -360, true}}) {
    SCOPED_TRACE(row.length);
    const ArcEllipsoidic2D arc = makeArcByLength(centre, start, row.length);
    EXPECT_EQ(arc.isCircle(), row.circle);
    EXPECT_EQ(arc.clockWise(), row.sweep > 0);
    if (!row.circle) {
      EXPECT_NEAR(arc.sweepAngle(), row.sweep, 1e-6);
      EXPECT_NEAR(arc.length(), std::fabs(row.length), 1e-5);
      EXPECT_LT(arc.startPoint().distance(start), 1e-6);
    }
  }

  // Tangent starts: the arc leaves the line's origin along the line.
  const LineEllipsoidic2D north(G(10, 45), 0.0);
  const ArcEllipsoidic2D atTangent = makeArcAtTangent(north, 5000, 90);
  EXPECT_LT(atTangent.startPoint().distance(north.origin()), 1e-6);
  EXPECT_LT(geodesyTools::azimuthGap(atTangent.tangent(0.0).azimuth(), 0.0), 1e-6);
  EXPECT_TRUE(atTangent.clockWise());
  const G end = LineEllipsoidic2D(G(10, 45), 60.0).pointFromOrigin(3000);
  const ArcEllipsoidic2D toEnd = makeArc(north, end);
  EXPECT_LT(toEnd.startPoint().distance(north.origin()), 1e-6);
  EXPECT_LT(toEnd.endPoint().distance(end), 1e-6);
  EXPECT_LT(geodesyTools::azimuthGap(toEnd.tangent(0.0).azimuth(), 0.0), 1e-6);
  EXPECT_TRUE(toEnd.clockWise());
  EXPECT_THROW(makeArc(north, north.pointFromOrigin(2000)), X::DegenerateGeometry);
}

TEST(GeodesicArc, CrossingsLieAtBothRadiiByGeodSolve)
{
  struct Row
  {
    const char* what;
    ArcEllipsoidic2D a;
    ArcEllipsoidic2D b;
    std::size_t count;
  };
  const std::vector<Row> rows = {
    {"two circles", ArcEllipsoidic2D(G(2, 48), 30000, true), ArcEllipsoidic2D(G(2.5, 48.1), 25000, false), 2},
    {"across 180", ArcEllipsoidic2D(G(179.8, -10), 40000, true), ArcEllipsoidic2D(G(-179.7, -10.2), 35000, true), 2},
    {"one crossing on the arcs", ArcEllipsoidic2D(LineEllipsoidic2D(G(2, 48), 0.0), 30000, 90),
     ArcEllipsoidic2D(G(2.5, 48.1), 25000, false), 1},
    {"apart", ArcEllipsoidic2D(G(2, 48), 3000, true), ArcEllipsoidic2D(G(3, 48), 3000, true), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::vector<G> points = row.a.intersectArc(row.b, false);
    ASSERT_EQ(points.size(), row.count);
    const auto fromA = toolInverse(row.a.centerPoint(), points);
    const auto fromB = toolInverse(row.b.centerPoint(), points);
    ASSERT_EQ(fromA.size(), points.size());
    ASSERT_EQ(fromB.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(fromA[i].first, row.a.radius(), 1e-6);
      EXPECT_NEAR(fromB[i].first, row.b.radius(), 1e-6);
    }
    EXPECT_EQ(Curve2D(row.b).intersect(Curve2D(row.a), false).size(), row.count);
  }

  // A geodesic through the centre meets the circle twice; the ray from the
  // centre once; a segment through the arc through both handles.
  const ArcEllipsoidic2D circle(G(2, 48), 30000, true);
  const LineEllipsoidic2D through(G(2, 48), 70.0);
  const std::vector<G> onLine = circle.intersectLine(through);
  ASSERT_EQ(onLine.size(), 2u);
  for (const auto& m : toolInverse(G(2, 48), onLine))
    EXPECT_NEAR(m.first, 30000, 1e-6);
  EXPECT_EQ(circle.intersectRay(through), 1);
  const SegmentEllipsoidic2D chord(through.pointFromOrigin(-50000), through.pointFromOrigin(10000));
  EXPECT_EQ(Curve2D(circle).intersect(Curve2D(chord), false).size(), 1u);
  EXPECT_EQ(Curve2D(chord).intersect(Curve2D(circle), false).size(), 1u);
}
