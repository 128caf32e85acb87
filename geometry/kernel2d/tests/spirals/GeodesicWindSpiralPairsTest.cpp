// The wind spiral's tangencies and intersections on the ellipsoid: every point
// found is checked on the spiral by the chained GeodSolve problems and on the
// other curve by GeodSolve -i or RhumbSolve -i.

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/EllipsoidicSpirals.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include "SpiralTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace X = QRN::EXCEPTION;
namespace engine = QRN::ShapeKernel::EllipsoidicEngine;
using namespace QRN::ShapeKernel;
using spiralTests::kRad;
using spiralTests::LLPoint;

// Puts one shared wind spiral through tangency, intersection and nearest-point calls, then tests
// each answer against both curves involved. Membership of the spiral goes through windResidual,
// which fills the engine structure and hands the points to the chain. Membership of the other
// curve is computed from distances and azimuths given by the inverse tools, whose azimuths are
// radians while the kernel's are degrees. The last test compares a nearest pair with dense
// sampling and pins which projection names itself as not implemented.
LLPoint ll(const PointEllipsoidic2D& p)
{
  return LLPoint(p.coord());
}

// Gives one number for the whole list, so a single stray point fails the check. An empty list
// gives 0 and would pass any limit, so callers that need results must first assert that there are
// some.
double windResidual(const WindSpiralEllipsoidic2D& s, const std::vector<PointEllipsoidic2D>& points)
{
  if (points.empty())
    return 0.0;
  engine::WindSpiral W;
  s.fm_fillStructure(&W, 0, false);
  std::vector<LLPoint> v;
  for (const PointEllipsoidic2D& p : points)
    v.push_back(ll(p));
  return spiralTests::windChainResidual(W, v);
}

// Angle between two directions taken as undirected lines, from 0 to 90 degrees: 10 and 190 give 0,
// and 350 and 20 wrap to -30 and give 30. Use it where a tangent may point either way.
double lineAngle(double a, double b)
{
  const double d = std::fabs(engine::wrapTo180(a - b));
  return std::fmin(d, 180.0 - d);
}

// Built once and shared as const. Its turn stops at 300 degrees, so bounded and extended results
// can differ.
const WindSpiralEllipsoidic2D& wind()
{
  static const WindSpiralEllipsoidic2D s(LineEllipsoidic2D(PointEllipsoidic2D(2.0, 48.0), 0.0), 0.0, 300.0, 1000.0,
                                         15.0);
  return s;
}

}  // namespace

TEST(GeodesicWindSpiralPairs, TangentsThroughAPointAndParallels)
{
  const PointEllipsoidic2D p = LineEllipsoidic2D(PointEllipsoidic2D(2.0, 48.0), 250.0).pointFromOrigin(5000.0);
  const std::vector<PointEllipsoidic2D> points = wind().tangentTowardsPoint(p);
  ASSERT_GE(points.size(), 2u);
  // Tangencies are checked on the extended spiral, so one lying past the 300 degree end also
  // counts.
  const WindSpiralEllipsoidic2D extended = makeExtendedWindSpiral(wind());
  EXPECT_LT(windResidual(extended, points), 1e-6);
  std::vector<std::pair<LLPoint, LLPoint>> towards;
  for (const PointEllipsoidic2D& q : points)
    towards.push_back({ll(q), ll(p)});
  const auto answers = spiralTests::toolInverse(GEODSOLVE_PROGRAM, towards);
  for (std::size_t i = 0; i < points.size(); ++i) {
    // A tangent may face towards the point or away from it, so only the undirected angle is
    // compared.
    EXPECT_LT(lineAngle(answers[i].azimuth1 / kRad, extended.tangent(points[i]).azimuth()), 1e-6) << i;
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_FALSE(points[i].equals(points[j]));
  }

  const LineEllipsoidic2D line(PointEllipsoidic2D(2.1, 48.1), 200.0);
  const std::vector<PointEllipsoidic2D> parallel = wind().tangencyPointsOfParallel(line);
  ASSERT_FALSE(parallel.empty());
  EXPECT_LT(windResidual(wind(), parallel), 1e-6);
  for (const PointEllipsoidic2D& q : parallel) {
    // Parallel means near 0 or near 180 either way round, so the angle is folded: both 180 and
    // -180 give 0.
    const double a = wind().tangent(q).angleBetween(line);
    EXPECT_LT(std::fmin(std::fabs(a), 180.0 - std::fabs(a)), 1e-6);
  }
  // The folded check above cannot tell direction. This one can: a line running the opposite way
  // would read near 180 and fail.
  EXPECT_LT(std::fabs(wind().tangencyLineOfParallel(line).angleBetween(line)), 15.0);
  // The parallel listed first runs in the line's direction.
  EXPECT_GT(std::fabs(wind().tangent(parallel.front()).angleBetween(line.rotate(180.0))), 165.0);
}

TEST(GeodesicWindSpiralPairs, SegmentsTangentToTwoSpirals)
{
  const WindSpiralEllipsoidic2D other(LineEllipsoidic2D(PointEllipsoidic2D(2.08, 48.0), 0.0), 0.0, 300.0, 800.0,
                                      10.0);
  const std::vector<SegmentEllipsoidic2D> segments = wind().tangencySegmentsTowardsWindSpiral(other);
  // Two is the upper bound, and the loop judges each segment that comes back.
  EXPECT_LE(segments.size(), 2u);
  for (const SegmentEllipsoidic2D& s : segments) {
    // A segment may start on either spiral, so the start decides which spiral each end is tested
    // against. Fixing the roles would test half the valid segments against the wrong curve.
    const bool fromThis = wind().contains(s.startPoint());
    const WindSpiralEllipsoidic2D& a = fromThis ? wind() : other;
    const WindSpiralEllipsoidic2D& b = fromThis ? other : wind();
    EXPECT_TRUE(b.contains(s.endPoint()));
    EXPECT_LT(windResidual(a, {s.startPoint()}), 1e-6);
    EXPECT_LT(windResidual(b, {s.endPoint()}), 1e-6);
    EXPECT_LT(lineAngle(s.tangent(0.0).azimuth(), a.tangent(s.startPoint()).azimuth()), 1e-5);
    EXPECT_LT(lineAngle(s.tangent(1.0).azimuth(), b.tangent(s.endPoint()).azimuth()), 1e-5);
  }
}

TEST(GeodesicWindSpiralPairs, CrossingsLieOnBothBoundedCurves)
{
  const WindSpiralEllipsoidic2D& s = wind();
  const PointEllipsoidic2D c = s.centerPoint();
  // The negative distance walks backwards, so the segment is 6 km long and passes through the
  // spiral's centre.
  const SegmentEllipsoidic2D segment(LineEllipsoidic2D(c, 100.0).pointFromOrigin(-3000.0),
                                     LineEllipsoidic2D(c, 100.0).pointFromOrigin(3000.0));
  const std::vector<PointEllipsoidic2D> onSegment = s.intersectSegment(segment, false);
  ASSERT_FALSE(onSegment.empty());
  EXPECT_LT(windResidual(s, onSegment), 1e-6);
  std::vector<std::pair<LLPoint, LLPoint>> fromStart;
  for (const PointEllipsoidic2D& p : onSegment)
    fromStart.push_back({ll(segment.startPoint()), ll(p)});
  const double az = spiralTests::bearing(ll(segment.startPoint()), ll(segment.endPoint()));
  // Distance times the small bearing difference gives the sideways offset from the segment: 4000 m
  // at 1e-10 radians is 4e-7 m, within the limit. Wrapping stops bearings on either side of the
  // cut from differing by a full turn.
  for (const auto& a : spiralTests::toolInverse(GEODSOLVE_PROGRAM, fromStart))
    EXPECT_LT(a.distance * std::fabs(engine::wrapToPi(a.azimuth1 - az)), 1e-6);
  // This segment ends inside the spiral and meets nothing, yet the unbounded line along it does
  // cross.
  const SegmentEllipsoidic2D shortOne(c, LineEllipsoidic2D(c, 100.0).pointFromOrigin(300.0));
  EXPECT_TRUE(s.intersectSegment(shortOne, false).empty());
  EXPECT_FALSE(s.intersectLine(shortOne.tangent(0.0)).empty());
  // A ray call returns a count. Each crossing of the line belongs to the forward or the backward
  // ray, so with two crossings and one behind, the forward ray must report one.
  EXPECT_EQ(s.intersectRay(shortOne.tangent(0.0)), static_cast<int>(s.intersectLine(shortOne.tangent(0.0)).size()) -
                                                       s.intersectRay(shortOne.tangent(0.0).rotate(180.0)));

  const ArcEllipsoidic2D circle(c, 1500.0, true);
  const std::vector<PointEllipsoidic2D> onCircle = s.intersectArc(circle, false);
  ASSERT_FALSE(onCircle.empty());
  EXPECT_LT(windResidual(s, onCircle), 1e-6);
  std::vector<std::pair<LLPoint, LLPoint>> fromCentre;
  for (const PointEllipsoidic2D& p : onCircle)
    fromCentre.push_back({ll(c), ll(p)});
  // The circle shares the spiral's centre, so lying on it simply means being 1500 m away.
  for (const auto& a : spiralTests::toolInverse(GEODSOLVE_PROGRAM, fromCentre))
    EXPECT_NEAR(a.distance, 1500.0, 1e-6);

  const RhumbLineEllipsoidic2D rhumb(LineEllipsoidic2D(c, 200.0).pointFromOrigin(-3000.0),
                                     LineEllipsoidic2D(c, 200.0).pointFromOrigin(3000.0));
  const std::vector<PointEllipsoidic2D> onRhumb = s.intersectRhumbLine(rhumb, false);
  ASSERT_FALSE(onRhumb.empty());
  EXPECT_LT(windResidual(s, onRhumb), 1e-6);
  // A rhumb line keeps one azimuth, so each point on it must have this same azimuth from the
  // start. The geodesic tool would give a slightly different bearing, so both calls use the rhumb
  // one.
  const double rhumbAz =
    spiralTests::toolInverse(RHUMBSOLVE_PROGRAM, {{ll(rhumb.startPoint()), ll(rhumb.endPoint())}}).front().azimuth1;
  std::vector<std::pair<LLPoint, LLPoint>> alongRhumb;
  for (const PointEllipsoidic2D& p : onRhumb)
    alongRhumb.push_back({ll(rhumb.startPoint()), ll(p)});
  for (const auto& a : spiralTests::toolInverse(RHUMBSOLVE_PROGRAM, alongRhumb))
    EXPECT_LT(a.distance * std::fabs(engine::wrapToPi(a.azimuth1 - rhumbAz)), 1e-6);

  // A spiral laid on itself has a whole curve in common rather than separate crossings, and this
  // is reported as an exception.
  EXPECT_THROW(s.intersectWindSpiral(s, false), X::Superposition);
  // The second centre is about 1.5 km east, close enough for the curves to cross, and each
  // crossing must lie on both.
  const WindSpiralEllipsoidic2D other(LineEllipsoidic2D(PointEllipsoidic2D(2.02, 48.0), 90.0), 0.0, 300.0, 900.0,
                                      10.0);
  const std::vector<PointEllipsoidic2D> both = s.intersectWindSpiral(other, false);
  ASSERT_FALSE(both.empty());
  EXPECT_LT(windResidual(s, both), 1e-6);
  EXPECT_LT(windResidual(other, both), 1e-6);

  // The moving spiral computes the mixed pair for both.
  const MovingSpiralEllipsoidic2D moving(LineEllipsoidic2D(PointEllipsoidic2D(2.02, 48.0), 90.0), 900.0, 3.0, 0.0,
                                         300.0);
  const std::vector<PointEllipsoidic2D> mixed = s.intersectMovingSpiral(moving, false);
  ASSERT_FALSE(mixed.empty());
  // Asking from the other side must find the same number of crossings.
  EXPECT_EQ(mixed.size(), moving.intersectWindSpiral(s, false).size());
  EXPECT_LT(windResidual(s, mixed), 1e-6);
}

TEST(GeodesicWindSpiralPairs, SegmentAtAFixedAngleToALine)
{
  const LineEllipsoidic2D line(LineEllipsoidic2D(PointEllipsoidic2D(2.0, 48.0), 90.0).pointFromOrigin(6000.0), 0.0);
  for (double angle : {60.0, 90.0}) {
    const SegmentEllipsoidic2D s = wind().tangencySegmentAtFixedAngle(line, angle);
    EXPECT_LT(windResidual(wind(), {s.startPoint()}), 1e-6);
    EXPECT_LT(lineAngle(s.tangent(0.0).azimuth(), wind().tangent(s.startPoint()).azimuth()), 1e-5);
    const auto a = spiralTests::toolInverse(GEODSOLVE_PROGRAM, {{ll(line.origin()), ll(s.endPoint())}}).front();
    // The sine makes this work on both sides of the line's origin: a point behind it has a bearing
    // difference near pi, whose sine is near zero. The plain product used for segments would
    // reject such a point.
    EXPECT_LT(a.distance * std::sin(std::fabs(engine::wrapToPi(a.azimuth1 - line.azimuth() * kRad))), 1e-6);
  }
}

TEST(GeodesicWindSpiralPairs, NearestPointAndRefusedProjections)
{
  const WindSpiralEllipsoidic2D& s = wind();
  const PointEllipsoidic2D a = LineEllipsoidic2D(s.centerPoint(), 60.0).pointFromOrigin(6000.0);
  const SegmentEllipsoidic2D segment(a, LineEllipsoidic2D(a, 150.0).pointFromOrigin(3000.0));
  PointEllipsoidic2D onOther;
  const PointEllipsoidic2D mine = s.nearestPointSegment(segment, onOther);
  const double found = spiralTests::gap(ll(mine), ll(onOther));
  // Reference distance from 10,001 spiral samples, each paired with its nearest point on the
  // segment.
  double best = INFINITY;
  for (int i = 0; i <= 10000; ++i) {
    double u = 0.0;
    const PointEllipsoidic2D p = s.evaluateAt(i / 10000.0);
    best = std::fmin(best, spiralTests::gap(ll(p), ll(segment.nearestPoint(p, u))));
  }
  EXPECT_LE(found, best + 1e-6);
  // Samples can miss the true minimum and so overestimate it. The answer may therefore fall below
  // the reference, by less than half a metre, but may exceed it only by rounding.
  EXPECT_GT(found, best - 0.5);

  // Through the handles, both orders: the projections not built name themselves.
  const Curve2D spiral(s);
  const Curve2D moving(MovingSpiralEllipsoidic2D(LineEllipsoidic2D(PointEllipsoidic2D(2.05, 48.0), 0.0), 500.0, 2.0,
                                                 0.0, 90.0));
  Point2D p, q;
  // Any other exception escapes and fails the test, and a call that succeeds gives "returned",
  // which matches none of the expected names.
  const auto what = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const X::NotImplemented& e) {
      return std::string(e.what());
    }
    return std::string("returned");
  };
  // The name reported belongs to the argument's class, not the receiver's: the handle passes the
  // call across with the roles swapped. Projecting the wind spiral on the moving one thus ends in
  // the moving spiral's projectWindSpiral, and projectCurve ends in the projectOn form.
  EXPECT_EQ(what([&] { spiral.projectOnCurve(moving, p, q); }), "MovingSpiralEllipsoidic2D::projectWindSpiral");
  EXPECT_EQ(what([&] { moving.projectOnCurve(spiral, p, q); }), "WindSpiralEllipsoidic2D::projectMovingSpiral");
  EXPECT_EQ(what([&] { spiral.projectCurve(moving, p, q); }), "MovingSpiralEllipsoidic2D::projectOnWindSpiral");
  EXPECT_EQ(what([&] { moving.projectCurve(spiral, p, q); }), "WindSpiralEllipsoidic2D::projectOnMovingSpiral");
}
