// The wind spiral on the ellipsoid: construction and validation, points against
// chained GeodSolve problems, length against GeodSolve -i over the polyline, the
// box, projections, the derived spirals and the full-turn extension.

#include <ShapeKernel/EllipsoidicSpirals.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include "KernelOutcome.h"
#include "SpiralTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace X = QRN::EXCEPTION;
namespace engine = QRN::ShapeKernel::EllipsoidicEngine;
using namespace QRN::ShapeKernel;
using kernelTests::outcomeOfCall;
using spiralTests::gap;
using spiralTests::kRad;
using spiralTests::LLPoint;

// LLPoint holds radians, while latitude() and longitude() give degrees; that is why comparisons
// below divide by kRad.
LLPoint ll(const PointEllipsoidic2D& p)
{
  return LLPoint(p.coord());
}

// Turn angles are in degrees from the line's azimuth, positive when clockwise. The delay is passed
// unsigned and the constructor gives it a sign.
WindSpiralEllipsoidic2D windAt(double lon, double lat, double azimuth, double t0, double t1, double R, double delay)
{
  return WindSpiralEllipsoidic2D(LineEllipsoidic2D(PointEllipsoidic2D(lon, lat), azimuth), t0, t1, R, delay);
}

std::vector<WindSpiralEllipsoidic2D> sampleSpirals()
{
  // The samples cover a clockwise turn, a counter-clockwise one with negative angles, and one with
  // positive angles running down from 350 to 20. The last starts 1500 m east of longitude 179.99,
  // where the antimeridian is only about 1100 m away.
  return {windAt(2.0, 48.0, 30.0, 0.0, 270.0, 800.0, 10.0), windAt(-70.0, -33.0, 200.0, -10.0, -300.0, 1500.0, 25.0),
          windAt(10.0, 60.0, 0.0, 350.0, 20.0, 300.0, 5.0),
          // Across the antimeridian.
          windAt(179.99, 10.0, 90.0, 0.0, 360.0, 1500.0, 20.0)};
}

}  // namespace

TEST(GeodesicWindSpiral, PointsFollowTheChainedGeodesicProblems)
{
  for (const WindSpiralEllipsoidic2D& s : sampleSpirals()) {
    SCOPED_TRACE(s.theta1());
    engine::WindSpiral W;
    // The engine structure must be filled before toolWindPoints reads it, so that the chained
    // problems describe the same spiral as evaluateAt.
    s.fm_fillStructure(&W, 0, false);
    std::vector<double> ts;
    std::vector<double> angles;
    for (int i = 0; i <= 20; ++i) {
      ts.push_back(i / 20.0);
      // The parameter is linear in the stored angle, so i = 5 pairs t = 0.25 with a quarter of the
      // stored sweep. Both vectors grow together, which keeps chain[i] matched to ts[i].
      angles.push_back(s.storedTheta0() + (s.storedTheta1() - s.storedTheta0()) * i / 20.0);
    }
    const std::vector<LLPoint> chain = spiralTests::toolWindPoints(W, angles);
    for (std::size_t i = 0; i < ts.size(); ++i) {
      const PointEllipsoidic2D p = s.evaluateAt(ts[i]);
      EXPECT_NEAR(p.latitude(), chain[i].lat / kRad, 1e-9) << ts[i];
      // Longitudes are compared by their wrapped difference: 179.999 and -179.999 are 359.998
      // apart as plain numbers but only 0.002 once wrapped.
      EXPECT_NEAR(engine::wrapTo180(p.longitude() - chain[i].lon / kRad), 0.0, 1e-9) << ts[i];
    }
  }
}

TEST(GeodesicWindSpiral, LengthBoxAndApproximationFitThePolyline)
{
  for (const WindSpiralEllipsoidic2D& s : sampleSpirals()) {
    const std::vector<PointEllipsoidic2D> v = s.getApproximation().getPoints();
    // The chord test keeps the antimeridian spiral as small as the others.
    EXPECT_LT(v.size(), 20000u);
    std::vector<std::pair<LLPoint, LLPoint>> pairs;
    // Writing the bound as i + 1 < size keeps an empty vector from wrapping the unsigned count.
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
      pairs.push_back({ll(v[i]), ll(v[i + 1])});
    double sum = 0.0;
    for (const auto& a : spiralTests::toolInverse(GEODSOLVE_PROGRAM, pairs))
      sum += a.distance;
    // The length is checked to a micrometre against the sum of the chords between approximation
    // vertices, so length() and getApproximation() must keep using the same subdivision.
    EXPECT_NEAR(s.length(), sum, 1e-6);
    for (const PointEllipsoidic2D& p : v)
      EXPECT_TRUE(s.getBoundingBox().contains(p, 0.0));
    const std::vector<QRNReal2D> approx = s.approxBySegment(0.05);
    ASSERT_GE(approx.size(), 2u);
    EXPECT_TRUE(PointEllipsoidic2D(approx.front()).equals(s.startPoint()));
    EXPECT_TRUE(PointEllipsoidic2D(approx.back()).equals(s.endPoint()));
    // Neighbours that compare equal would make zero-length segments, which have no direction.
    for (std::size_t i = 0; i + 1 < approx.size(); ++i)
      EXPECT_FALSE(PointEllipsoidic2D(approx[i]).equals(PointEllipsoidic2D(approx[i + 1])));
  }
  EXPECT_EQ(windAt(5.0, 45.0, 0.0, 0.0, 1.0, 0.01, 5.0).getChordApproximationError(100), ellipsoid.tol);
}

TEST(GeodesicWindSpiral, ConstructionValidatesSnapsAndSignsTheDelay)
{
  // With a centre line of azimuth 0, turn angles and azimuths from the centre coincide, so the
  // expected values can be read directly.
  const LineEllipsoidic2D north(PointEllipsoidic2D(5.0, 45.0), 0.0);
  struct Row
  {
    const char* name;
    double t0, t1, radius, delay;
    const char* outcome;
  };
  // Angles of opposite sign are refused, but -1e-10 counts as 0. A sweep of exactly one turn is
  // the limit, and a delay must stay below 90. Zero radius or zero sweep is degenerate, whereas a
  // negative radius is invalid.
  const std::vector<Row> rows = {
    {"tiny opposite start", -1e-10, 30.0, 100.0, 10.0, "ok"},
    {"opposite signs", -1.0, 30.0, 100.0, 10.0, "InvalidGeometry"},
    {"no turn", 45.0, 45.0, 100.0, 10.0, "DegenerateGeometry"},
    {"beyond a full turn", 0.0, 361.0, 100.0, 10.0, "InvalidGeometry"},
    {"square delay", 0.0, 90.0, 100.0, 90.0, "InvalidGeometry"},
    {"zero radius", 0.0, 90.0, 0.0, 10.0, "DegenerateGeometry"},
    {"negative radius", 0.0, 90.0, -5.0, 10.0, "InvalidGeometry"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(outcomeOfCall([&] { WindSpiralEllipsoidic2D(north, row.t0, row.t1, row.radius, row.delay); }),
              row.outcome)
      << row.name;
  // The snap must give exactly zero, not merely a small angle. EXPECT_EQ does not tell 0.0 from
  // -0.0, so only the value is pinned here.
  EXPECT_EQ(WindSpiralEllipsoidic2D(north, -1e-10, 30.0, 100.0, 10.0).theta0(), 0.0);

  const WindSpiralEllipsoidic2D cw(north, 0.0, 90.0, 1000.0, 10.0);
  EXPECT_TRUE(cw.clockWise());
  // The delay takes the sign opposite to the turn: 10 becomes -10 clockwise and stays 10
  // counter-clockwise.
  EXPECT_NEAR(cw.delayAngle(), -10.0, 1e-12);
  // The ratio uses the size of the delay, here 1000 * sin(10 degrees), about 173.6.
  EXPECT_NEAR(cw.windEffectRatio(), 1000.0 * std::sin(10.0 * kRad), 1e-9);
  EXPECT_TRUE(cw.startPoint().equals(cw.touchPoint()));
  // A clockwise quarter turn from north ends east of the centre, and the delay carries the end
  // farther out than the starting radius.
  EXPECT_GT(cw.endPoint().longitude(), 5.0);
  EXPECT_GT(cw.endPoint().distance(cw.centerPoint()), 1000.0);
  const WindSpiralEllipsoidic2D ccw(north, 0.0, -90.0, 1000.0, 10.0);
  EXPECT_FALSE(ccw.clockWise());
  EXPECT_NEAR(ccw.delayAngle(), 10.0, 1e-12);

  const PointEllipsoidic2D c(5.0, 45.0);
  EXPECT_THROW(WindSpiralEllipsoidic2D(c, c, 0.0, 90.0, 10.0), X::DegenerateGeometry);
  // The radius comes from the distance between centre and touch point, and the centre direction
  // from the azimuth between them, so this must match the line form with radius 700.
  const WindSpiralEllipsoidic2D fromPoints(c, north.pointFromOrigin(700.0), 0.0, 90.0, 10.0);
  EXPECT_NEAR(fromPoints.radius(), 700.0, 1e-6);
  EXPECT_LT(gap(ll(fromPoints.endPoint()), ll(windAt(5.0, 45.0, 0.0, 0.0, 90.0, 700.0, 10.0).endPoint())), 1e-6);
  // This form is refused before its points are examined: centre and touch point coincide, yet the
  // outcome is NotImplemented rather than DegenerateGeometry.
  EXPECT_EQ(outcomeOfCall([&] { makeWindSpiral(c, c, north, 10.0, true); }),
            "NotImplemented WindSpiralEllipsoidic2D::WindSpiralEllipsoidic2D outDir");

  const WindSpiralEllipsoidic2D d;
  EXPECT_EQ(d.theta0(), 0.0);
  EXPECT_DOUBLE_EQ(d.theta1(), 15.0);
  EXPECT_EQ(d.radius(), 10.0);
  // The default spiral has a positive delay although its angles increase; the constructor with
  // arguments would give such a turn a negative one.
  EXPECT_DOUBLE_EQ(d.delayAngle(), 15.0);
  EXPECT_EQ(d.centerDir().azimuth(), 180.0);
  EXPECT_TRUE(d.centerPoint().equals(PointEllipsoidic2D(0.0, 0.0)));
  EXPECT_EQ(outcomeOfCall([&] { d.curvatureAt(0.5); }), "NotImplemented WindSpiralEllipsoidic2D::curvatureAt");
  EXPECT_EQ(outcomeOfCall([&] { d.driftTo(d.midPoint(), 1.0); }), "NotImplemented WindSpiralEllipsoidic2D::driftTo");
  engine::WindSpiral W;
  EXPECT_THROW(d.fm_fillStructure(&W, 3, false), X::InvalidGeometry);
}

TEST(GeodesicWindSpiral, AzimuthFormGivesTheTurnAngles)
{
  const LineEllipsoidic2D north(PointEllipsoidic2D(5.0, 45.0), 0.0);
  // Passing false as the last argument turns clockwise and true turns counter-clockwise, the
  // reverse of the planar constructor's flag.
  const WindSpiralEllipsoidic2D s(north, 30.0, 120.0, 100.0, 10.0, false);
  EXPECT_NEAR(s.theta0(), 30.0, 1e-9);
  EXPECT_NEAR(s.theta1(), 120.0, 1e-9);
  // Clockwise from 120 to 30 would run through the centre direction and end at 390, past the full
  // turn.
  EXPECT_THROW(WindSpiralEllipsoidic2D(north, 120.0, 30.0, 100.0, 10.0, false), X::InvalidGeometry);
  // Equal azimuths mean a whole turn here, although equal turn angles are rejected as degenerate.
  const WindSpiralEllipsoidic2D full(north, 0.0, 0.0, 100.0, 10.0, false);
  EXPECT_NEAR(std::fabs(full.theta1() - full.theta0()), 360.0, 1e-9);
  // Counter-clockwise azimuths become negative turn angles: 330 - 360 = -30 and 240 - 360 = -120.
  const WindSpiralEllipsoidic2D back(north, 330.0, 240.0, 100.0, 10.0, true);
  EXPECT_NEAR(back.theta0(), -30.0, 1e-9);
  EXPECT_NEAR(back.theta1(), -120.0, 1e-9);
  EXPECT_THROW(WindSpiralEllipsoidic2D(north, 360.0, 30.0, 100.0, 10.0, false), X::InvalidGeometry);
  EXPECT_THROW(WindSpiralEllipsoidic2D(north, 0.0, 30.0, 100.0, 90.0, false), X::InvalidGeometry);
}

TEST(GeodesicWindSpiral, ProjectionContainmentAndNearestEnds)
{
  const WindSpiralEllipsoidic2D s = windAt(2.0, 48.0, 30.0, 0.0, 270.0, 800.0, 10.0);
  for (double t : {0.0, 0.2, 0.5, 0.77, 1.0}) {
    const PointEllipsoidic2D p = s.evaluateAt(t);
    EXPECT_TRUE(s.contains(p)) << t;
    EXPECT_NEAR(s.parameterAt(p), t, 1e-7) << t;
    // The start value lies outside the range, so a projectPoint that left u unset would fail the
    // check.
    double u = -1.0;
    EXPECT_LT(gap(ll(s.projectPoint(p, u)), ll(p)), 1e-6);
    EXPECT_NEAR(u, t, 1e-7);
    const LineEllipsoidic2D tl = s.tangent(t);
    // At the end there is no spiral ahead, so the neighbour is taken backwards and the tangent is
    // followed by a negative distance. That checks the tangent's sense as well as its direction.
    const double ahead = t < 1.0 ? t + 1e-4 : t - 1e-4;
    const PointEllipsoidic2D q = s.evaluateAt(ahead);
    const double step = gap(ll(p), ll(q));
    EXPECT_LT(gap(ll(tl.pointFromOrigin(t < 1.0 ? step : -step)), ll(q)), 0.01 * step) << t;
  }
  EXPECT_THROW(s.parameterAt(s.centerPoint()), X::InvalidGeometry);
  EXPECT_FALSE(s.contains(s.centerPoint()));
  // This point sits at 285 degrees on a longer copy of the same spiral, 15 degrees past the end of
  // s. projectPoint reports a parameter above 1 for it, while nearestPoint clamps to the end and
  // sets exactly 1.
  const PointEllipsoidic2D beyond = windAt(2.0, 48.0, 30.0, 0.0, 300.0, 800.0, 10.0).evaluateAt(0.95);
  double u = 0.0;
  s.projectPoint(beyond, u);
  EXPECT_GT(u, 1.0);
  EXPECT_TRUE(s.nearestPoint(beyond, u).equals(s.endPoint()));
  EXPECT_EQ(u, 1.0);
  EXPECT_FALSE(s.contains(beyond));
}

TEST(GeodesicWindSpiral, DerivedSpiralsAndExtension)
{
  const LineEllipsoidic2D line(PointEllipsoidic2D(5.0, 45.0), 60.0);
  const WindSpiralEllipsoidic2D s(line, 10.0, 100.0, 400.0, 12.0);
  const WindSpiralEllipsoidic2D inv = s.inverse();
  EXPECT_EQ(inv.theta0(), 100.0);
  EXPECT_EQ(inv.theta1(), 10.0);
  EXPECT_FALSE(inv.clockWise());
  // Reversal swaps the end angles, so parameter t on the inverse is 1 - t on the original.
  for (double t : {0.0, 0.3, 1.0})
    EXPECT_LT(gap(ll(inv.evaluateAt(t)), ll(s.evaluateAt(1.0 - t))), 1e-6) << t;

  EXPECT_EQ(s.split({}).size(), 1u);
  EXPECT_EQ(s.split({s.startPoint(), s.endPoint()}).size(), 1u);
  // The parameter 0.5 lies at 55 degrees, so the pieces run from 10 to 55 and from 55 to 100.
  // Points at the ends add no piece.
  const std::vector<WindSpiralEllipsoidic2D> pieces = s.split({s.evaluateAt(0.5)});
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_LT(gap(ll(pieces[0].endPoint()), ll(pieces[1].startPoint())), 1e-6);
  EXPECT_NEAR(pieces[0].theta0(), 10.0, 1e-9);
  EXPECT_NEAR(pieces[1].theta1(), 100.0, 1e-9);
  EXPECT_THROW(s.split({PointEllipsoidic2D(6.0, 46.0)}), X::InvalidGeometry);

  const PointEllipsoidic2D pivot(5.01, 45.01);
  // The tolerance is wider than elsewhere because turning about a pivot does not preserve
  // distances exactly on an ellipsoid.
  EXPECT_LT(gap(ll(s.rotate(pivot, 30.0).evaluateAt(0.4)), ll(s.evaluateAt(0.4).rotate(pivot, 30.0))), 1e-3);
  const WindSpiralEllipsoidic2D moved = s.translate(LineEllipsoidic2D(PointEllipsoidic2D(0, 0), 0.0), 1000.0);
  EXPECT_NEAR(gap(ll(moved.centerPoint()), ll(s.centerPoint())), 1000.0, 1e-6);

  struct Extension
  {
    double t0, t1, delay, e0, e1;
  };
  // The extension keeps the direction of travel in each row. With zero delay the clockwise turn
  // comes back as -360 to -0.0, still increasing.
  for (const Extension& e : {Extension{0, 90, 10, 0, 360}, Extension{90, 0, 10, 360, 0},
                             Extension{0, -90, 10, -0.0, -360}, Extension{-90, 0, 10, -360, -0.0},
                             Extension{0, 90, 0, -360, -0.0}}) {
    const WindSpiralEllipsoidic2D x = makeExtendedWindSpiral(WindSpiralEllipsoidic2D(line, e.t0, e.t1, 400.0, e.delay));
    EXPECT_EQ(x.theta0(), e.e0) << e.t0 << " " << e.t1 << " " << e.delay;
    EXPECT_EQ(x.theta1(), e.e1) << e.t0 << " " << e.t1 << " " << e.delay;
    // EXPECT_EQ accepts 0.0 for -0.0, so the sign of zero needs its own check.
    EXPECT_EQ(std::signbit(x.theta0()), std::signbit(e.e0));
    EXPECT_EQ(std::signbit(x.theta1()), std::signbit(e.e1));
  }
  // A zero delay is stored as a negative zero for a clockwise turn.
  EXPECT_TRUE(std::signbit(WindSpiralEllipsoidic2D(line, 0.0, 90.0, 400.0, 0.0).delayAngle()));
  const WindSpiralEllipsoidic2D whole(line, 0.0, 360.0, 400.0, 10.0);
  EXPECT_EQ(makeExtendedWindSpiral(whole).theta1(), 360.0);
}
