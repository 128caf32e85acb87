// The moving spiral on the ellipsoid: construction and validation, points against
// chained GeodSolve problems, length against GeodSolve -i over the polyline, the
// box, projections and the derived spirals.

#include <ShapeKernel/EllipsoidicSpirals.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>

#include "KernelOutcome.h"
#include "SpiralTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace X = QRN::EXCEPTION;
using namespace QRN::ShapeKernel;
namespace engine = QRN::ShapeKernel::EllipsoidicEngine;
using spiralTests::gap;
using spiralTests::kRad;
using spiralTests::LLPoint;

// Builds moving spirals on the ellipsoid and compares what they return with answers worked out
// independently. Two tests run over the same list of sample factories: one passes the spiral's
// filled engine structure and turn angles to the chain of geodesic problems, the other passes the
// approximation's vertices to the inverse tool. The other tests use fixed spirals to pin limits
// and exceptions, and to check that evaluation, projection, tangents and derived spirals agree
// with each other. Kernel points give degrees and LLPoint holds radians, so comparisons divide by
// kRad.
LLPoint ll(const PointEllipsoidic2D& p)
{
  return LLPoint(p.coord());
}

// Angles are in degrees and may be negative or decreasing. The azimuth fixes the direction of turn
// angle zero, so the same t0 and t1 start elsewhere when it changes.
MovingSpiralEllipsoidic2D spiralAt(double lon, double lat, double azimuth, double R, double ratio, double t0,
                                   double t1)
{
  return MovingSpiralEllipsoidic2D(LineEllipsoidic2D(PointEllipsoidic2D(lon, lat), azimuth), R, ratio, t0, t1);
}

// Kernel points against the tool's chain at the same turn angles, in degrees.
void expectToolPoints(const MovingSpiralEllipsoidic2D& s)
{
  engine::MovingSpiral M;
  // The chain gets its parameters from the spiral itself, so this helper tests evaluation along
  // the curve, not how the constructor treated its arguments.
  s.fm_fillStructure(&M, 0);
  std::vector<double> ts;
  std::vector<double> angles;
  for (int i = 0; i <= 20; ++i) {
    ts.push_back(i / 20.0);
    // The parameter runs linearly between the stored angles, which are radians: on a 0 to 270
    // degree spiral, i = 5 gives t = 0.25 and the radian value of 67.5 degrees. Both lists must
    // use the same i to stay paired.
    angles.push_back(s.storedTheta0() + (s.storedTheta1() - s.storedTheta0()) * i / 20.0);
  }
  const std::vector<LLPoint> chain = spiralTests::toolMovingPoints(M, angles);
  for (std::size_t i = 0; i < ts.size(); ++i) {
    const PointEllipsoidic2D p = s.evaluateAt(ts[i]);
    EXPECT_NEAR(p.latitude(), chain[i].lat / kRad, 1e-9) << ts[i];
    // Near the antimeridian one side may give 180.001 and the other -179.999; wrapping turns that
    // difference of 360 into 0. The 1e-9 degree limit is about a tenth of a millimetre on the
    // ground.
    EXPECT_NEAR(engine::wrapTo180(p.longitude() - chain[i].lon / kRad), 0.0, 1e-9) << ts[i];
  }
}

// The list is built once but holds factories, so each test constructs its own spirals. The samples
// cover both signs of turn, a falling interval that does not start at zero, and a full turn.
const std::vector<std::function<MovingSpiralEllipsoidic2D()>>& sampleSpirals()
{
  static const std::vector<std::function<MovingSpiralEllipsoidic2D()>> spirals = {
    [] { return spiralAt(2.0, 48.0, 30.0, 500.0, 2.0, 0.0, 270.0); },
    [] { return spiralAt(-70.0, -33.0, 200.0, 1200.0, 5.0, -10.0, -300.0); },
    [] { return spiralAt(10.0, 60.0, 0.0, 300.0, 1.0, 350.0, 20.0); },
    // Across the antimeridian.
    [] { return spiralAt(179.99, 10.0, 90.0, 1500.0, 3.0, 0.0, 360.0); },
  };
  return spirals;
}

}  // namespace

TEST(GeodesicMovingSpiral, PointsFollowTheChainedGeodesicProblems)
{
  for (const auto& make : sampleSpirals()) {
    const MovingSpiralEllipsoidic2D s = make();
    SCOPED_TRACE(s.theta1());
    expectToolPoints(s);
    // The touch point lies at turn angle zero, so it is the start only when theta0 is zero. The
    // second operand lets through the samples starting at -10 and 350 degrees.
    EXPECT_TRUE(s.evaluateAt(0.0).equals(s.touchPoint()) || s.storedTheta0() != 0.0);
  }
}

TEST(GeodesicMovingSpiral, LengthBoxAndPolylineAnglesFitThePolyline)
{
  for (const auto& make : sampleSpirals()) {
    const MovingSpiralEllipsoidic2D s = make();
    const std::vector<PointEllipsoidic2D> v = s.getApproximation().getPoints();
    // The last loop uses one index for vertices and angles, so unequal sizes must stop the test
    // here.
    ASSERT_EQ(v.size(), s.polylineAngles().size());
    // The chord test keeps the antimeridian spiral as small as the others.
    EXPECT_LT(v.size(), 20000u);
    std::vector<std::pair<LLPoint, LLPoint>> pairs;
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
      pairs.push_back({ll(v[i]), ll(v[i + 1])});
    double sum = 0.0;
    for (const auto& a : spiralTests::toolInverse(GEODSOLVE_PROGRAM, pairs))
      sum += a.distance;
    // The length is held to the sum of the geodesics between vertices, so a change in how the
    // polyline is refined moves both sides together.
    EXPECT_NEAR(s.length(), sum, 1e-6);
    for (std::size_t i = 0; i < v.size(); ++i) {
      EXPECT_TRUE(s.getBoundingBox().contains(v[i], 0.0)) << i;
      // Turns a vertex's angle back into a parameter. It also works for negative, falling turns:
      // from -10 to -300, the angle -155 gives -145 / -290 = 0.5.
      EXPECT_LT(gap(ll(v[i]), ll(s.evaluateAt((s.polylineAngles()[i] - s.storedTheta0()) /
                                              (s.storedTheta1() - s.storedTheta0())))),
                1e-6);
    }
  }
}

TEST(GeodesicMovingSpiral, ConstructionValidatesAndSnaps)
{
  const LineEllipsoidic2D line(PointEllipsoidic2D(5.0, 45.0), 60.0);
  struct Row
  {
    const char* name;
    double radius, ratio, t0, t1;
    const char* outcome;
  };
  // Rows come in pairs around each limit: a tiny excess is absorbed, a clear one is refused. Two
  // tiny opposite angles count as no turn, hence degenerate rather than invalid; a zero radius is
  // likewise degenerate while a negative one is invalid.
  const std::vector<Row> rows = {
    {"just above a full turn", 100.0, 1.0, 0.0, 360.0000000001, "ok"},
    {"beyond a full turn", 100.0, 1.0, 0.0, 361.0, "InvalidGeometry"},
    {"tiny opposite start", 100.0, 1.0, -0.00000001, 90.0, "ok"},
    {"opposite signs", 100.0, 1.0, -10.0, 90.0, "InvalidGeometry"},
    {"both tiny and opposite", 100.0, 1.0, -0.00000001, 0.00000001, "DegenerateGeometry"},
    {"tiny negative ratio", 100.0, -0.000000001, 0.0, 90.0, "ok"},
    {"negative ratio", 100.0, -0.00001, 0.0, 90.0, "InvalidGeometry"},
    {"negative radius", -1.0, 1.0, 0.0, 90.0, "InvalidGeometry"},
    {"zero radius", 0.0, 1.0, 0.0, 90.0, "DegenerateGeometry"},
    {"radius beyond the model", 3.0e7, 1.0, 0.0, 90.0, "GeometricException"},
    {"ratio beyond the model", 100.0, 1.0e5, 0.0, 90.0, "GeometricException"},
    {"no turn", 100.0, 1.0, 45.0, 45.0, "DegenerateGeometry"},
  };
  for (const Row& row : rows) {
    const std::string got = kernelTests::outcomeOfCall([&] { MovingSpiralEllipsoidic2D(line, row.radius, row.ratio, row.t0, row.t1); });
    EXPECT_EQ(got, row.outcome) << row.name;
  }
  // The table sees these two only as GeometricException, so the exact type is checked separately.
  EXPECT_THROW(MovingSpiralEllipsoidic2D(line, 3.0e7, 1.0, 0.0, 90.0), X::GreaterThanDistMax);
  EXPECT_THROW(MovingSpiralEllipsoidic2D(line, 100.0, 1.0e5, 0.0, 90.0), X::GreaterThanDistMax);
  // Exact equality is intended: an absorbed value must become the limit itself, not stay slightly
  // past it.
  EXPECT_EQ(MovingSpiralEllipsoidic2D(line, 100.0, 1.0, 0.0, 360.0000000001).storedTheta1(), 2.0 * M_PI);
  EXPECT_EQ(MovingSpiralEllipsoidic2D(line, 100.0, 1.0, -0.00000001, 90.0).theta0(), 0.0);
  EXPECT_EQ(MovingSpiralEllipsoidic2D(line, 100.0, -0.000000001, 0.0, 90.0).windEffectRatio(), 0.0);

  const PointEllipsoidic2D c(5.0, 45.0);
  // With centre and touch point equal, there is neither a radius nor a direction to derive,
  // whichever form of the turn is given.
  EXPECT_THROW(MovingSpiralEllipsoidic2D(c, c, 1.0, 0.0, 90.0), X::DegenerateGeometry);
  EXPECT_THROW(MovingSpiralEllipsoidic2D(c, c, 1.0, 90.0, true), X::DegenerateGeometry);
  const PointEllipsoidic2D touch = line.pointFromOrigin(250.0);
  // Radius and direction must be recovered from the two points, 250 m apart at azimuth 60. The
  // turn is given as a size and a sense, so 90 with false ends at -90.
  const MovingSpiralEllipsoidic2D fromPoints(c, touch, 1.5, 90.0, false);
  EXPECT_NEAR(fromPoints.radius(), 250.0, 1e-6);
  EXPECT_NEAR(fromPoints.centerDir().azimuth(), 60.0, 1e-9);
  EXPECT_EQ(fromPoints.theta1(), -90.0);
  EXPECT_NEAR(fromPoints.windEffectRatio(), 1.5, 1e-12);
  EXPECT_TRUE(fromPoints.evaluateAt(0.0).equals(touch));
}

TEST(GeodesicMovingSpiral, DefaultSensesAndRefusals)
{
  const MovingSpiralEllipsoidic2D d;
  EXPECT_EQ(d.theta0(), 0.0);
  EXPECT_DOUBLE_EQ(d.theta1(), 6.283185307179586);
  EXPECT_EQ(d.radius(), 1.0);
  EXPECT_DOUBLE_EQ(d.windEffectRatio(), 0.1);
  EXPECT_EQ(d.centerDir().azimuth(), 90.0);
  EXPECT_TRUE(d.centerPoint().equals(PointEllipsoidic2D(0.0, 0.0)));

  const LineEllipsoidic2D line(PointEllipsoidic2D(5.0, 45.0), 60.0);
  struct Sense
  {
    double t0, t1;
    bool clockWise, expansion;
  };
  // The two flags differ: clockWise follows the direction of travel, true when t1 exceeds t0,
  // while clockWiseExpansion follows the sign of the angles. Going from 90 to 0 is therefore
  // counter-clockwise travel on a clockwise expansion.
  for (const Sense& s : {Sense{0, 90, true, true}, Sense{90, 0, false, true}, Sense{0, -90, false, false},
                         Sense{-90, 0, true, false}}) {
    const MovingSpiralEllipsoidic2D m(line, 100.0, 1.0, s.t0, s.t1);
    EXPECT_EQ(m.clockWise(), s.clockWise) << s.t0 << " " << s.t1;
    EXPECT_EQ(m.clockWiseExpansion(), s.expansion) << s.t0 << " " << s.t1;
  }
  EXPECT_EQ(kernelTests::outcomeOfCall([&] { d.curvatureAt(0.5); }), "NotImplemented MovingSpiralEllipsoidic2D::curvatureAt");
  engine::MovingSpiral M;
  EXPECT_THROW(d.fm_fillStructure(&M, 3), X::InvalidGeometry);
  EXPECT_THROW(d.driftTo(PointEllipsoidic2D(1.0, 1.0), 1.0), X::InvalidGeometry);
}

TEST(GeodesicMovingSpiral, ProjectionContainmentAndNearestEnds)
{
  const MovingSpiralEllipsoidic2D s = spiralAt(2.0, 48.0, 30.0, 500.0, 2.0, 0.0, 270.0);
  for (double t : {0.0, 0.2, 0.5, 0.77, 1.0}) {
    const PointEllipsoidic2D p = s.evaluateAt(t);
    EXPECT_TRUE(s.contains(p)) << t;
    EXPECT_NEAR(s.parameterAt(p), t, 1e-7) << t;
    // Starts outside the range 0 to 1, so a projection that left it unset would fail.
    double u = -1.0;
    EXPECT_LT(gap(ll(s.projectPoint(p, u)), ll(p)), 1e-6);
    EXPECT_NEAR(u, t, 1e-7);
    // The tangent is the direction of travel: a small step along it stays near.
    const LineEllipsoidic2D tl = s.tangent(t);
    // At the end the step goes backwards to stay on the curve, and the tangent is then walked by a
    // negative distance to match. A reversed tangent would land about two steps away, far over the
    // one per cent allowed.
    const double ahead = t < 1.0 ? t + 1e-4 : t - 1e-4;
    const PointEllipsoidic2D q = s.evaluateAt(ahead);
    const double step = gap(ll(p), ll(q));
    const PointEllipsoidic2D along = tl.pointFromOrigin(t < 1.0 ? step : -step);
    EXPECT_LT(gap(ll(along), ll(q)), 0.01 * step) << t;
  }
  EXPECT_FALSE(s.contains(s.getApproximation().getPoints().front().translate(s.centerDir(), 50.0)));
  // A point past the end, near the continuation of the curve.
  const MovingSpiralEllipsoidic2D longer = spiralAt(2.0, 48.0, 30.0, 500.0, 2.0, 0.0, 300.0);
  // Parameter 0.95 of 300 degrees is 285, which is 15 past the shorter spiral's end. Projection
  // reports a parameter above 1 there, while nearestPoint is held to the end point and exactly 1.
  const PointEllipsoidic2D beyond = longer.evaluateAt(0.95);
  double u = 0.0;
  s.projectPoint(beyond, u);
  EXPECT_GT(u, 1.0);
  const PointEllipsoidic2D n = s.nearestPoint(beyond, u);
  EXPECT_EQ(u, 1.0);
  EXPECT_TRUE(n.equals(s.endPoint()));
  EXPECT_FALSE(s.contains(beyond));
}

TEST(GeodesicMovingSpiral, DerivedSpirals)
{
  const LineEllipsoidic2D line(PointEllipsoidic2D(5.0, 45.0), 60.0);
  const MovingSpiralEllipsoidic2D s(line, 400.0, 2.0, 0.0, 90.0);
  const MovingSpiralEllipsoidic2D inv = s.inverse();
  EXPECT_EQ(inv.theta0(), 90.0);
  EXPECT_EQ(inv.theta1(), 0.0);
  // The inverse covers the same points in reverse: its 0.3 and the original's 0.7 both mean 63
  // degrees.
  for (double t : {0.0, 0.3, 1.0})
    EXPECT_LT(gap(ll(inv.evaluateAt(t)), ll(s.evaluateAt(1.0 - t))), 1e-6) << t;

  struct Extension
  {
    double t0, t1, e0, e1;
  };
  // Extension keeps both the sign of the angles and the direction of travel, so 60 to 30 becomes
  // 360 to 0.
  for (const Extension& e : {Extension{30, 60, 0, 360}, Extension{60, 30, 360, 0}, Extension{-30, -60, 0, -360},
                             Extension{-60, -30, -360, 0}}) {
    const MovingSpiralEllipsoidic2D x = makeExtendedMovingSpiral(MovingSpiralEllipsoidic2D(line, 400.0, 2.0, e.t0, e.t1));
    EXPECT_EQ(x.theta0(), e.e0) << e.t0;
    EXPECT_EQ(x.theta1(), e.e1) << e.t0;
  }

  EXPECT_EQ(s.split({}).size(), 1u);
  // Splitting at the spiral's own ends must not add empty pieces; a point off the curve is refused
  // further down.
  EXPECT_EQ(s.split({s.startPoint(), s.endPoint()}).size(), 1u);
  const std::vector<MovingSpiralEllipsoidic2D> pieces = s.split({s.evaluateAt(0.5)});
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(pieces[0].theta1(), 45.0, 1e-5);
  EXPECT_LT(gap(ll(pieces[1].endPoint()), ll(s.endPoint())), 1e-6);
  EXPECT_THROW(s.split({PointEllipsoidic2D(6.0, 46.0)}), X::InvalidGeometry);

  const PointEllipsoidic2D pivot(5.01, 45.01);
  const MovingSpiralEllipsoidic2D r = s.rotate(pivot, 30.0);
  // The looser millimetre limit is needed because turning about a point on an ellipsoid does not
  // preserve distances exactly, so rotating the spiral and rotating its points differ slightly.
  EXPECT_LT(gap(ll(r.evaluateAt(0.4)), ll(s.evaluateAt(0.4).rotate(pivot, 30.0))), 1e-3);
  const MovingSpiralEllipsoidic2D moved = s.translate(LineEllipsoidic2D(PointEllipsoidic2D(0, 0), 0.0), 1000.0);
  EXPECT_NEAR(gap(ll(moved.centerPoint()), ll(s.centerPoint())), 1000.0, 1e-6);

  const PointEllipsoidic2D p = s.evaluateAt(0.25);
  const PointEllipsoidic2D q = s.driftTo(p, 50.0);
  EXPECT_TRUE(s.contains(q));
  // A positive drift moves forward along this spiral, so the parameter must grow.
  EXPECT_GT(s.parameterAt(q), 0.25);

  const std::vector<QRNReal2D> pairs = s.approxBySegment(0.01);
  ASSERT_GE(pairs.size(), 2u);
  for (std::size_t i = 0; i + 1 < pairs.size(); ++i)
    EXPECT_FALSE(PointEllipsoidic2D(pairs[i]).equals(PointEllipsoidic2D(pairs[i + 1]))) << i;
}
