// Wind and moving spirals of the geodesy engine: spiral points recomputed with
// GeodSolve, turn angles, tangents, containment, projection, superposition, and
// every intersection checked on the spiral by that chain and on the other curve
// by GeodSolve or RhumbSolve.

#include <ShapeKernel/EllipsoidicSpirals.h>
#include <ShapeKernel/GeometricException.h>

#include "CurveSeeds.h"
#include "KernelOutcome.h"
#include "LociTestSupport.h"
#include "SpiralTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace spiralTests;
using lociTests::arcLocusToolResidual;
using lociTests::geoLocusToolResidual;
namespace X = QRN::EXCEPTION;

namespace {

// Longitude comes first, then latitude, both in degrees. The fixtures below sit at this point or a
// fixed walk away from it.
const LLPoint kCentre = lociDeg(8.0, 47.0);

// A positive turn range, here 0 to 270 degrees, runs clockwise. The last argument is the delay
// angle of 20 degrees. TurnAngleOfAPoint repeats that value to work out R sin phi, so the two must
// change together.
engine::WindSpiral clockwiseWind()
{
  return windSpiral(kCentre, 30.0 * kRad, 2000.0, 0.0, 270.0 * kRad, 20.0 * kRad);
}

// The centre lies 3000 m south of kCentre. With base radii of 2000 m and 1500 m the base circles
// cross, because 3000 is less than their sum 3500 and more than their difference 500.
// SpiralIntersectionsLieOnBothSpirals needs such an overlap for its two crossings.
engine::WindSpiral counterWind()
{
  return windSpiral(lociWalk(kCentre, 3000.0, M_PI), 200.0 * kRad, 1500.0, 0.0, -300.0 * kRad, 25.0 * kRad);
}

// The range ends at 300 degrees, short of the one turn that bounds a moving spiral.
MovingFixture clockwiseMoving()
{
  return movingSpiral(kCentre, 60.0 * kRad, 1500.0, 300.0, 0.0, 300.0 * kRad);
}

// The walk of 2500 m north is less than 2700 m, the sum of the radii 1500 and 1200, so this spiral
// reaches clockwiseMoving and the two can intersect.
MovingFixture counterMoving()
{
  return movingSpiral(lociWalk(kCentre, 2500.0, 0.0), 10.0 * kRad, 1200.0, 250.0, 0.0, -320.0 * kRad);
}

// The number of times dense spiral points change sides of the geodesic (P, az).
template <class PointAt>
int sideChanges(const PointAt& pointAt, double theta0, double theta1, const LLPoint& P, double az)
{
  // The count uses bearings alone and so serves as a check on the intersection solvers. Sampling
  // sets its resolution: a range of 270 degrees is cut into steps of 0.09 degrees, about 3 m on a
  // 2000 m radius, and two crossings within one step would cancel out.
  int changes = 0;
  double previous = 0.0;
  for (int i = 0; i <= 3000; ++i) {
    // Wrapping to (-pi, pi] makes the sign tell the side of the whole geodesic, behind P as well
    // as ahead. A curve crossing behind P takes the offset from near pi to near -pi, which flips
    // the sign just as a crossing ahead does.
    const double side = engine::wrapToPi(bearing(P, pointAt(theta0 + (theta1 - theta0) * i / 3000.0)) - az);
    // The first sample has no predecessor, and the initial 0.0 must not count as a side.
    if (i > 0 && (side > 0.0) != (previous > 0.0))
      ++changes;
    previous = side;
  }
  return changes;
}

// Each point on the geodesic (or rhumb line) through P in az: the tool's
// azimuth from P towards it is az or az + pi.
void expectOnLine(const std::string& tool, const LLPoint& P, double az, const std::vector<LLPoint>& points)
{
  // The pairs go to the tool in one call. An empty point list passes this check, so callers test
  // the number of points themselves.
  std::vector<std::pair<LLPoint, LLPoint>> pairs;
  for (const LLPoint& x : points)
    pairs.emplace_back(P, x);
  const std::vector<InverseAnswer> answers = toolInverse(tool, pairs);
  for (const InverseAnswer& a : answers) {
    // A point behind P is seen at az + pi, so the smaller of the two differences counts.
    const double off = std::fmin(engine::angleDifference(a.azimuth1, az), engine::angleDifference(a.azimuth1, az + M_PI));
    // Angle times distance approximates the sideways offset from the line. At 5000 m the bound
    // allows 2e-11 rad, while close to P, where the azimuth is poorly determined, it allows
    // proportionally more.
    EXPECT_LT(off * a.distance, 1e-7) << a.distance;
  }
}

}  // namespace

TEST(WindSpiralEngine, PointsAreTheBaseCirclePointsPushedAlongTheDelayedRadial)
{
  for (const engine::WindSpiral& W : {clockwiseWind(), counterWind()}) {
    const double span = W.theta1;
    // The last angle lies past the end of the range: 351 degrees for the clockwise spiral and -390
    // for the other. The point function must therefore neither clip at theta1 nor reduce by whole
    // turns.
    const std::vector<double> angles = {0.0, 0.1 * span, 0.5 * span, span, 1.3 * span};
    std::vector<LLPoint> ours;
    for (double t : angles)
      ours.push_back(engine::windSpiralPointAt(W, t));
    const std::vector<LLPoint> chain = toolWindPoints(W, angles);
    for (std::size_t i = 0; i < angles.size(); ++i)
      EXPECT_LT(gap(ours[i], chain[i]), 1e-7) << angles[i];
    // At turn angle 0 there is no push: the base-circle point in the centre direction.
    EXPECT_LT(gap(ours[0], lociWalk(W.center, W.radius, W.centerDir)), 1e-8);
  }
  // Without drift every point lies on the base circle.
  engine::WindSpiral still = clockwiseWind();
  // A zero ratio removes the push, whatever the delay angle is. The change is made on a copy.
  still.windEffectRatio = 0.0;
  std::vector<std::pair<LLPoint, LLPoint>> pairs;
  // The angles -1.0 and 8.0 lie outside the range of 0 to 4.71, yet must still give points on the
  // circle.
  for (double t : {0.3, 2.0, 4.5, -1.0, 8.0})
    pairs.emplace_back(still.center, engine::windSpiralPointAt(still, t));
  for (const InverseAnswer& a : toolInverse(GEODSOLVE_PROGRAM, pairs))
    EXPECT_NEAR(a.distance, still.radius, 1e-8);
}

TEST(MovingSpiralEngine, PointsComeFromTheDriftedCentreAtTheGrownRadius)
{
  for (const MovingFixture& f : {clockwiseMoving(), counterMoving()}) {
    const engine::MovingSpiral& M = f.M;
    const double span = M.theta1;
    // The angles stay within the range, hence within one turn; the reduction of larger angles is
    // checked separately below.
    const std::vector<double> angles = {0.0, 0.2 * span, 0.7 * span, span};
    std::vector<LLPoint> ours;
    for (double t : angles)
      ours.push_back(engine::movingSpiralPointAt(M, t));
    const std::vector<LLPoint> chain = toolMovingPoints(M, angles);
    for (std::size_t i = 0; i < angles.size(); ++i)
      EXPECT_LT(gap(ours[i], chain[i]), 1e-7) << angles[i];
    // At turn angle 0 neither drift nor growth has set in, so the point has to be the touch point
    // itself.
    EXPECT_LT(gap(ours[0], M.touchPoint), 1e-8);
    // One turn at most: a turn angle beyond it is reduced by whole turns.
    const double sg = span > 0.0 ? 1.0 : -1.0;
    // The sign keeps both angles in the spiral's own sense: 0.5 against 0.5 + 2 pi when clockwise,
    // -0.5 against -0.5 - 2 pi when counter-clockwise.
    EXPECT_LT(gap(engine::movingSpiralPointAt(M, 0.5 * sg + sg * 2.0 * M_PI), engine::movingSpiralPointAt(M, 0.5 * sg)),
              1e-9);
  }
  // Without drift the spiral is the geodesic circle of radius R about the centre.
  MovingFixture f = clockwiseMoving();
  f.M.windEffectRatio = 0.0;
  std::vector<std::pair<LLPoint, LLPoint>> pairs;
  for (double t : {0.0, 0.4, 2.0, 3.5, 6.0})
    pairs.emplace_back(f.M.center, engine::movingSpiralPointAt(f.M, t));
  for (const InverseAnswer& a : toolInverse(GEODSOLVE_PROGRAM, pairs))
    EXPECT_NEAR(a.distance, f.M.radius, 1e-8);
}

TEST(WindSpiralEngine, TurnAngleOfAPoint)
{
  const engine::WindSpiral W = clockwiseWind();
  const engine::WindSpiral V = counterWind();
  double beta = 0.0;
  // A base-circle point is the start of the push ray for its direction, so it belongs to turn
  // angle 1.2 although the spiral itself passes farther along that ray.
  const LLPoint onBase = lociWalk(W.center, W.radius, engine::wrapTo2Pi(W.centerDir + 1.2), &beta);
  // A full turn: its end is one turn away from its start on the base circle.
  engine::WindSpiral full = clockwiseWind();
  // The rays of angles 0 and 2 pi coincide, so direction alone cannot separate them. The unpushed
  // point must give 0 and the pushed one 2 pi.
  full.theta1 = 2.0 * M_PI;
  // The row inside |R sin phi| stands at 0.9 * 2000 * sin 20 degrees, about 616 m from the centre,
  // where the limit is about 684 m. No push ray reaches that close to the centre; the expected
  // result is angle 0 without an exception.
  struct Case
  {
    const char* name;
    engine::WindSpiral spiral;
    LLPoint point;
    double angle;  // expected, or NAN for a throw
    std::string outcome;
  } cases[] = {
    {"centre", W, W.center, NAN, "InvalidGeometry"},
    {"inside |R sin phi|", W, lociWalk(W.center, 0.9 * W.radius * std::sin(20.0 * kRad), 2.0), 0.0, "ok"},
    {"on the base circle", W, onBase, 1.2, "ok"},
    {"clockwise spiral point", W, engine::windSpiralPointAt(W, 2.5), 2.5, "ok"},
    {"clockwise spiral end", W, engine::windSpiralPointAt(W, W.theta1), W.theta1, "ok"},
    {"counter-clockwise spiral point", V, engine::windSpiralPointAt(V, -4.0), -4.0, "ok"},
    // Beyond one turn the push ray of the angle within the turn passes there.
    {"beyond one turn", W, engine::windSpiralPointAt(W, 2.0 * M_PI + 0.5), 0.5, "ok"},
    {"start of a full turn", full, engine::windSpiralPointAt(full, 0.0), 0.0, "ok"},
    {"end of a full turn", full, engine::windSpiralPointAt(full, 2.0 * M_PI), 2.0 * M_PI, "ok"},
  };
  for (const Case& c : cases) {
    // NAN remains if the call throws, so a stale angle from an earlier row cannot pass for a
    // result.
    double t = NAN;
    EXPECT_EQ(kernelTests::outcomeOfCall([&] { t = engine::windSpiralAngleOfPoint(c.spiral, c.point); }), c.outcome)
      << c.name;
    // The angle is compared just for rows that should succeed, because EXPECT_NEAR fails on NAN.
    if (c.outcome == "ok")
      EXPECT_NEAR(t, c.angle, 1e-9) << c.name;
  }
  // The parameter maps the turn onto [0, 1].
  EXPECT_NEAR(engine::windSpiralParameterAt(engine::windSpiralPointAt(W, 0.25 * W.theta1), W), 0.25, 1e-9);
  // The residual is zero on the spiral and measures along the push ray off it.
  const LLPoint p = engine::windSpiralPointAt(W, 3.0);
  EXPECT_NEAR(engine::windSpiralResidual(p, W), 0.0, 1e-7);
  // The push ray is square to the tangent, which gives its azimuth without recomputing the delay.
  // The sign of the residual depends on the side the walk takes, so the check uses its absolute
  // value.
  const double push = engine::wrapTo2Pi(engine::windSpiralTangent(3.0, W) + M_PI / 2.0);
  EXPECT_NEAR(std::fabs(engine::windSpiralResidual(lociWalk(p, 5.0, push), W)), 5.0, 1e-3);
}

TEST(SpiralEngine, TangentsFollowTheCurve)
{
  // The tangent azimuth against the chord of two nearby spiral points (in the
  // direction from theta0 to theta1).
  const auto chord = [](const std::function<LLPoint(double)>& at, double t, double dir) {
    // A central difference over 2e-6 rad, about 4 mm on a 2000 m radius. Multiplying by dir orders
    // the two points along the direction of travel; without it the chord of a counter-clockwise
    // spiral would point backwards.
    return bearing(at(t - dir * 1e-6), at(t + dir * 1e-6));
  };
  for (const engine::WindSpiral& W : {clockwiseWind(), counterWind()}) {
    const double dir = W.theta1 > W.theta0 ? 1.0 : -1.0;
    const auto at = [&](double t) { return engine::windSpiralPointAt(W, t); };
    for (double f : {0.0, 0.3, 0.9}) {
      const double t = f * W.theta1;
      // At the start the chord is moved 2e-6 into the range, so that its ends lie at 1e-6 and 3e-6
      // instead of either side of 0. The tolerance of 1e-5 absorbs the small turn of the tangent
      // over that shift.
      EXPECT_NEAR(engine::angleDifference(engine::windSpiralTangent(t, W), chord(at, t + (f == 0.0 ? dir * 2e-6 : 0.0), dir)),
                  0.0, 1e-5)
        << t;
    }
  }
  for (const MovingFixture& f : {clockwiseMoving(), counterMoving()}) {
    const engine::MovingSpiral& M = f.M;
    const double dir = M.theta1 > M.theta0 ? 1.0 : -1.0;
    const auto at = [&](double t) { return engine::movingSpiralPointAt(M, t); };
    for (double u : {0.0, 0.3, 0.9}) {
      // Here the start angle itself is moved, so tangent and chord are taken at the same place.
      const double t = u * M.theta1 + (u == 0.0 ? dir * 2e-6 : 0.0);
      EXPECT_NEAR(engine::angleDifference(engine::movingSpiralTangent(t, M), chord(at, t, dir)), 0.0, 1e-5) << t;
    }
    // Run from the larger to the smaller turn angle, the tangent turns round.
    engine::MovingSpiral back = M;
    // Exchanging the limits leaves the points as they are and reverses the direction of travel
    // alone, hence the added pi below.
    back.theta0 = M.theta1;
    back.theta1 = 0.0;
    EXPECT_NEAR(engine::angleDifference(engine::movingSpiralTangent(2.0 * dir, back),
                                        engine::movingSpiralTangent(2.0 * dir, M) + M_PI),
                0.0, 1e-12);
  }
}

TEST(SpiralEngine, ContainmentByExtent)
{
  const engine::WindSpiral W = clockwiseWind();
  const MovingFixture F = clockwiseMoving();
  const double tol = engine::engineEllipsoid.tol;
  // Each row hides the type of its spiral behind two functions, so one loop serves both kinds. The
  // contains functions set the extent on a copy and leave the shared fixture unchanged.
  struct Case
  {
    const char* name;
    std::function<LLPoint(double)> at;
    std::function<bool(const LLPoint&, int)> contains;
    double theta1;
  } kinds[] = {
    {"wind", [&](double t) { return engine::windSpiralPointAt(W, t); },
     [&](const LLPoint& p, int extent) {
       engine::WindSpiral w = W;
       w.extent = extent;
       return engine::windSpiralContains(w, p, tol);
     },
     W.theta1},
    {"moving", [&](double t) { return engine::movingSpiralPointAt(F.M, t); },
     [&](const LLPoint& p, int extent) {
       engine::MovingSpiral m = F.M;
       m.extent = extent;
       return engine::movingSpiralContains(m, p, tol);
     },
     F.M.theta1},
  };
  for (const Case& k : kinds) {
    const LLPoint inside = k.at(0.4 * k.theta1);
    // 0.1 rad past the end is far more than the tolerance, so the answer depends on the extent and
    // not on rounding.
    const LLPoint beyond = k.at(k.theta1 + 0.1);
    const LLPoint end = k.at(k.theta1);
    // The step must leave the curve by more than tol across it; a step along the curve would still
    // be contained.
    const LLPoint off = lociWalk(inside, 10.0 * tol, 0.3);
    for (int extent : {0, 1}) {
      EXPECT_TRUE(k.contains(inside, extent)) << k.name << extent;
      EXPECT_TRUE(k.contains(end, extent)) << k.name << extent;
      // Extent 0 limits the curve to its turn range, while extent 1 also accepts points beyond the
      // end.
      EXPECT_EQ(k.contains(beyond, extent), extent != 0) << k.name << extent;
      EXPECT_FALSE(k.contains(off, extent)) << k.name << extent;
    }
  }
  // The centre has no turn angle: false, no exception.
  EXPECT_FALSE(engine::windSpiralContains(W, W.center, tol));
}

TEST(SpiralEngine, Projections)
{
  const engine::WindSpiral W = clockwiseWind();
  LLPoint foot;
  // Starting from -1 shows that the call really writes the zeros expected below.
  double azimuth = -1.0, distance = -1.0;
  const LLPoint on = engine::windSpiralPointAt(W, 1.7);
  engine::windSpiralProjectPoint(W, on, foot, azimuth, distance);
  // Exact equality is intended: a point already on the spiral has to come back as given, not as a
  // recomputed foot that differs in the last digits.
  EXPECT_EQ(foot.lon, on.lon);
  EXPECT_EQ(foot.lat, on.lat);
  EXPECT_EQ(azimuth, 0.0);
  EXPECT_EQ(distance, 0.0);
  // Off the spiral along the push ray: the foot is the spiral point of that ray.
  const LLPoint away = lociWalk(on, 40.0, engine::wrapTo2Pi(engine::windSpiralTangent(1.7, W) + M_PI / 2.0));
  engine::windSpiralProjectPoint(W, away, foot, azimuth, distance);
  EXPECT_LT(gap(foot, on), 1e-6);
  EXPECT_NEAR(distance, 40.0, 1e-6);

  // A moving spiral's foot: the way from the point to it is square to the tangent.
  const MovingFixture F = clockwiseMoving();
  const double t = 2.2;
  const LLPoint m = engine::movingSpiralPointAt(F.M, t);
  // The offset of 1.4 rad is deliberately not a right angle. The point lies about 20 m along the
  // tangent from m and 118 m to the side, so its foot is not m, and the checks below use the
  // returned angle instead of t.
  const LLPoint p = lociWalk(m, 120.0, engine::wrapTo2Pi(engine::movingSpiralTangent(t, F.M) + 1.4));
  double angle = 0.0;
  engine::movingSpiralProjectPoint(F.M, p, foot, azimuth, distance, angle);
  // The inverse runs from the foot to the point because the right angle holds at the foot. A
  // geodesic's azimuth changes along its length, so the azimuth at p would not serve.
  const InverseAnswer back = toolInverse(GEODSOLVE_PROGRAM, {{foot, p}}).at(0);
  EXPECT_NEAR(distance, back.distance, 1e-8);
  EXPECT_NEAR(engine::angleDifference(back.azimuth1, engine::movingSpiralTangent(angle, F.M)), M_PI / 2.0, 1e-6);
  EXPECT_NEAR(engine::angleDifference(azimuth, bearing(p, foot)), 0.0, 1e-9);
  // For a moving spiral the parameter is the turn angle in radians, here 2.2, whereas
  // windSpiralParameterAt returns a fraction of the range. The argument order differs too.
  EXPECT_NEAR(engine::movingSpiralParameterAt(F.M, m), t, 1e-9);
}

TEST(SpiralEngine, SuperpositionComparesEveryDefiningValue)
{
  const engine::WindSpiral W = clockwiseWind();
  const MovingFixture F = clockwiseMoving();
  const double tol = engine::engineEllipsoid.tol;
  // Each row alters one property of a second copy, separately for each kind of spiral, since their
  // expected answers can differ. The ranges row needs different starts: 5.0 lies past the wind
  // range's end at 4.71 but inside the moving range, which ends at 5.24, so the moving row starts
  // at 5.5.
  struct Case
  {
    const char* name;
    std::function<void(engine::WindSpiral&)> wind;
    std::function<void(engine::MovingSpiral&)> moving;
    bool wind_superposed;
    bool moving_superposed;
  } cases[] = {
    {"equal", [](engine::WindSpiral&) {}, [](engine::MovingSpiral&) {}, true, true},
    {"drift ratio beyond tol", [&](engine::WindSpiral& w) { w.windEffectRatio += 10.0 * tol; },
     [&](engine::MovingSpiral& m) { m.windEffectRatio += 10.0 * tol; }, false, false},
    {"drift ratio within tol", [&](engine::WindSpiral& w) { w.windEffectRatio += 0.5 * tol; },
     [&](engine::MovingSpiral& m) { m.windEffectRatio += 0.5 * tol; }, true, true},
    // A moving spiral has no delay angle.
    {"delay angle beyond tol3", [&](engine::WindSpiral& w) { w.delayAngle += 1e-6; }, [](engine::MovingSpiral&) {},
     false, true},
    {"direction 0 against 2 pi - 1e-12", [](engine::WindSpiral& w) { w.centerDir = 2.0 * M_PI - 1e-12; },
     [](engine::MovingSpiral& m) { m.centerDir = 2.0 * M_PI - 1e-12; }, true, true},
    {"other direction", [](engine::WindSpiral& w) { w.centerDir += 0.01; },
     [](engine::MovingSpiral& m) { m.centerDir += 0.01; }, false, false},
    {"ranges apart", [](engine::WindSpiral& w) { w.theta0 = 5.0; w.theta1 = 6.0; },
     [](engine::MovingSpiral& m) { m.theta0 = 5.5; m.theta1 = 6.0; }, false, false},
    {"other radius", [](engine::WindSpiral& w) { w.radius += 1.0; }, [](engine::MovingSpiral& m) { m.radius += 1.0; },
     false, false},
  };
  for (const Case& c : cases) {
    engine::WindSpiral w1 = W, w2 = W;
    // Both directions are set to 0 before the row's change is applied. That puts the direction row
    // across north, where 0 and 2 pi - 1e-12 must count as equal, and resetting afterwards would
    // erase the change.
    w1.centerDir = 0.0;
    w2.centerDir = 0.0;
    c.wind(w2);
    EXPECT_EQ(engine::windSpiralsSuperpose(w1, w2), c.wind_superposed) << c.name;
    engine::MovingSpiral m1 = F.M, m2 = F.M;
    m1.centerDir = 0.0;
    m2.centerDir = 0.0;
    c.moving(m2);
    EXPECT_EQ(engine::movingSpiralsSuperpose(m1, m2), c.moving_superposed) << c.name;
  }
}

TEST(SpiralEngine, LineAndCircleIntersectionsLieOnBothCurves)
{
  const engine::WindSpiral W = clockwiseWind();
  const MovingFixture F = clockwiseMoving();
  using Points = std::vector<LLPoint>;
  // One row per kind of spiral, with its intersection functions and an independent residual, so
  // that both kinds go through the same checks.
  struct Kind
  {
    const char* name;
    LLPoint centre;
    double theta0, theta1;
    std::function<LLPoint(double)> at;
    std::function<Points(const LLPoint&, double)> geodesic, rhumb;
    std::function<Points(const LLPoint&, double)> circle;
    std::function<double(const Points&)> onSpiral;
    // A line across the turns; one whose centre foot lies near the line's start.
    LLPoint across;
    double acrossAz;
    LLPoint nearFoot;
    double nearFootAz;
  };
  // The start is shifted along the line away from the centre's foot, which then lies behind the
  // start.
  const auto nearFootOf = [](const LLPoint& foot, double az, double shift) { return lociWalk(foot, shift, az); };
  // The line's azimuth of 60 degrees is square to 150, so this point is the centre's foot. On the
  // undrifted 2000 m circle the crossings lie about 872 m either side of it. From a start shifted
  // by 500 m that is 372 m ahead and 1372 m behind, so a solver looking forward alone would miss
  // one.
  const LLPoint windFoot = lociWalk(W.center, 1800.0, 150.0 * kRad);
  const LLPoint movingFoot = lociWalk(F.M.center, 1500.0, 200.0 * kRad);
  const Kind kinds[] = {
    {"wind", W.center, W.theta0, W.theta1, [&](double t) { return engine::windSpiralPointAt(W, t); },
     [&](const LLPoint& P, double az) { return engine::windSpiralIntersectGeodesic(P, az, W); },
     [&](const LLPoint& P, double az) { return engine::windSpiralIntersectRhumbLine(P, az, W); },
     [&](const LLPoint& C, double rc) { return engine::windSpiralIntersectArc(W, C, rc); },
     [&](const Points& p) { return windChainResidual(W, p); }, lociWalk(W.center, 6000.0, 260.0 * kRad), 80.0 * kRad,
     nearFootOf(windFoot, 60.0 * kRad, 500.0), 60.0 * kRad},
    {"moving", F.M.center, F.M.theta0, F.M.theta1, [&](double t) { return engine::movingSpiralPointAt(F.M, t); },
     [&](const LLPoint& P, double az) { return engine::movingSpiralIntersectGeodesic(P, az, F.M); },
     [&](const LLPoint& P, double az) { return engine::movingSpiralIntersectRhumbLine(P, az, F.M); },
     [&](const LLPoint& C, double rc) { return engine::movingSpiralIntersectArc(F.M, C, rc); },
     [&](const Points& p) { return movingChainResidual(F.M, p); }, lociWalk(F.M.center, 5000.0, 250.0 * kRad),
     70.0 * kRad, nearFootOf(movingFoot, 110.0 * kRad, 300.0), 110.0 * kRad},
  };
  for (const Kind& k : kinds) {
    const double nearAz = engine::wrapTo2Pi(bearing(k.nearFoot, lociWalk(k.nearFoot, 100.0, k.nearFootAz)));
    for (const auto& line : {std::make_pair(k.across, k.acrossAz), std::make_pair(k.nearFoot, nearAz)}) {
      const Points points = k.geodesic(line.first, line.second);
      // Every crossing of the exact curves, each once.
      EXPECT_EQ(static_cast<int>(points.size()), sideChanges(k.at, k.theta0, k.theta1, line.first, line.second))
        << k.name;
      // Without this bound the comparison above would also accept a line that misses the spiral,
      // with zero on both sides.
      EXPECT_GE(points.size(), 2u) << k.name;
      EXPECT_LT(k.onSpiral(points), 1e-7) << k.name;
      expectOnLine(GEODSOLVE_PROGRAM, line.first, line.second, points);
      // Points closer together than tol would be the same crossing reported twice.
      EXPECT_GT(closestPair(points), engine::engineEllipsoid.tol) << k.name;
    }
    // The count is not compared with sideChanges here, because that function judges sides by
    // geodesic bearings and a rhumb line is a different curve.
    const Points rhumb = k.rhumb(k.across, k.acrossAz);
    EXPECT_GE(rhumb.size(), 2u) << k.name;
    EXPECT_LT(k.onSpiral(rhumb), 1e-7) << k.name;
    expectOnLine(RHUMBSOLVE_PROGRAM, k.across, k.acrossAz, rhumb);
    EXPECT_GT(closestPair(rhumb), engine::engineEllipsoid.tol) << k.name;
    // Circle: every point at rc from its centre.
    const LLPoint C = lociWalk(k.centre, 2000.0, M_PI / 2.0);
    // On the undrifted wind circle, 2000 m in radius, this circle 2000 m to the east cuts at 29
    // degrees either side of east. Azimuths 61 and 119 both fall within the turn range of 30 to
    // 300, hence two points.
    const Points circle = k.circle(C, 1000.0);
    EXPECT_EQ(circle.size(), 2u) << k.name;
    EXPECT_LT(k.onSpiral(circle), 1e-7) << k.name;
    std::vector<std::pair<LLPoint, LLPoint>> pairs;
    for (const LLPoint& x : circle)
      pairs.emplace_back(C, x);
    for (const InverseAnswer& a : toolInverse(GEODSOLVE_PROGRAM, pairs))
      EXPECT_NEAR(a.distance, 1000.0, 1e-7) << k.name;
  }
}

TEST(SpiralEngine, SpiralIntersectionsLieOnBothSpirals)
{
  const engine::WindSpiral W = clockwiseWind();
  const engine::WindSpiral V = counterWind();
  const MovingFixture F = clockwiseMoving();
  const MovingFixture G = counterMoving();
  // The intersections are computed while the table is built, and each row pairs them with one
  // residual per spiral. A point has to satisfy both, since lying on one spiral proves nothing
  // about the other.
  struct Case
  {
    const char* name;
    std::vector<LLPoint> points;
    std::function<double(const std::vector<LLPoint>&)> first, second;
  } cases[] = {
    {"wind, wind", engine::windSpiralIntersectWindSpiral(W, V),
     [&](const std::vector<LLPoint>& p) { return windChainResidual(W, p); },
     [&](const std::vector<LLPoint>& p) { return windChainResidual(V, p); }},
    {"moving, moving", engine::movingSpiralIntersectMovingSpiral(F.M, G.M),
     [&](const std::vector<LLPoint>& p) { return movingChainResidual(F.M, p); },
     [&](const std::vector<LLPoint>& p) { return movingChainResidual(G.M, p); }},
    {"moving, wind", engine::movingSpiralIntersectWindSpiral(F.M, V),
     [&](const std::vector<LLPoint>& p) { return movingChainResidual(F.M, p); },
     [&](const std::vector<LLPoint>& p) { return windChainResidual(V, p); }},
  };
  for (const Case& c : cases) {
    // The exact count also keeps the residual checks below from running on an empty list.
    EXPECT_EQ(c.points.size(), 2u) << c.name;
    EXPECT_LT(c.first(c.points), 1e-7) << c.name;
    EXPECT_LT(c.second(c.points), 1e-7) << c.name;
  }
}

TEST(CurveSeeds, DistancesAlongTheLineAndAzimuthsFromTheCentre)
{
  using QRN::ShapeKernel::PolyLine2D;
  // A crossing behind the point gives a negative distance.
  const PolyLine2D across(polylineThrough({lociDeg(-0.01, -0.01), lociDeg(-0.01, 0.01)}));
  // The line runs east from the origin and the polyline crosses it 0.01 degrees to the west, so
  // the expected distance is about -1113 m.
  const std::vector<double> behind = QRN::ShapeKernel::curveGeodesicIntersectionPoints(across, 0.0, 0.0, M_PI / 2.0);
  // A fatal assertion, because behind[0] is read below.
  ASSERT_EQ(behind.size(), 1u);
  const InverseAnswer along = toolInverse(GEODSOLVE_PROGRAM, {{lociDeg(0.0, 0.0), lociDeg(-0.01, 0.0)}}).at(0);
  EXPECT_NEAR(behind[0], -along.distance, 1e-6);
  // A polyline touching the circle at a vertex gives that vertex's azimuth.
  const LLPoint C = lociDeg(5.0, 45.0);
  const LLPoint V = lociWalk(C, 1000.0, 45.0 * kRad);
  // The neighbours of V lie at 900 m, inside the 1000 m circle, so the polyline meets the circle
  // at the vertex and nowhere else.
  const PolyLine2D touching(polylineThrough({lociWalk(C, 900.0, 30.0 * kRad), V, lociWalk(C, 900.0, 60.0 * kRad)}));
  const std::vector<double> touch = QRN::ShapeKernel::curveCircleIntersectionPoints(touching, C.lon, C.lat, 1000.0);
  ASSERT_GE(touch.size(), 1u);
  // Two results are allowed because the vertex belongs to both segments and each may report it.
  ASSERT_LE(touch.size(), 2u);
  const double expected = toolInverse(GEODSOLVE_PROGRAM, {{C, V}}).at(0).azimuth1;
  for (double a : touch) {
    EXPECT_NEAR(a, expected, 1e-9);
    EXPECT_GE(a, 0.0);
    EXPECT_LE(a, 2.0 * M_PI);
  }
  // No crossing, no seed.
  EXPECT_TRUE(QRN::ShapeKernel::curveCircleIntersectionPoints(touching, C.lon, C.lat, 5000.0).empty());
}

TEST(SpiralEngine, LocusIntersectionsFollowTheOffsetLaw)
{
  const engine::WindSpiral W = clockwiseWind();
  const MovingFixture F = clockwiseMoving();
  // A geodesic locus across the turns, and an arc locus about a circle that cuts them.
  const engine::GeoLocus G =
    lociTests::makeGeoLocus(lociWalk(kCentre, 6000.0, 260.0 * kRad), 80.0 * kRad, 12000.0, 200.0, 800.0);
  const engine::ArcLocus L =
    lociTests::makeArcLocus(lociWalk(kCentre, 2000.0, M_PI / 2.0), 1000.0, 0.0, 2.0 * M_PI - 0.1, 50.0, 150.0);
  struct Case
  {
    const char* name;
    std::vector<LLPoint> points;
    std::function<double(const std::vector<LLPoint>&)> onSpiral;
    // The locus residual takes one point at a time, unlike the spiral residual, which takes the
    // whole list.
    std::function<double(const LLPoint&)> onLocus;
  } cases[] = {
    {"wind, geodesic locus", engine::windSpiralIntersectSegLocus(W, G),
     [&](const std::vector<LLPoint>& p) { return windChainResidual(W, p); },
     [&](const LLPoint& x) { return geoLocusToolResidual(G, x); }},
    {"wind, arc locus", engine::windSpiralIntersectArcLocus(W, L),
     [&](const std::vector<LLPoint>& p) { return windChainResidual(W, p); },
     [&](const LLPoint& x) { return arcLocusToolResidual(L, x); }},
    {"moving, geodesic locus", engine::movingSpiralIntersectSegLocus(F.M, G),
     [&](const std::vector<LLPoint>& p) { return movingChainResidual(F.M, p); },
     [&](const LLPoint& x) { return geoLocusToolResidual(G, x); }},
    {"moving, arc locus", engine::movingSpiralIntersectArcLocus(F.M, L),
     [&](const std::vector<LLPoint>& p) { return movingChainResidual(F.M, p); },
     [&](const LLPoint& x) { return arcLocusToolResidual(L, x); }},
  };
  for (const Case& c : cases) {
    // At least two points are required, so neither residual check can pass on an empty result. The
    // exact number is left open.
    EXPECT_GE(c.points.size(), 2u) << c.name;
    EXPECT_LT(c.onSpiral(c.points), 1e-7) << c.name;
    for (const LLPoint& x : c.points)
      EXPECT_NEAR(c.onLocus(x), 0.0, 1e-6) << c.name;
  }
}
