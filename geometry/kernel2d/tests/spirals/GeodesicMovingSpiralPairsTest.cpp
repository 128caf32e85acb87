// The moving spiral's tangencies and intersections on the ellipsoid: every point
// found is checked on the spiral by the chained GeodSolve problems and on the
// other curve by GeodSolve -i or RhumbSolve -i.

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/EllipsoidicSpirals.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>

#include "SpiralTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

namespace X = QRN::EXCEPTION;
namespace engine = QRN::ShapeKernel::EllipsoidicEngine;
using namespace QRN::ShapeKernel;
using spiralTests::kRad;
using spiralTests::LLPoint;

// Asks the moving spiral for tangencies, crossings and nearest points, then checks each answer by
// a route that does not use the solver under test. Points are turned into LLPoint and handed in
// batches to the external geodesic and rhumb tools, or with the spiral's engine structure to the
// chained residual. Most tests share one constant spiral, built on first use. Distances are in
// metres; the public classes take degrees, while the tool answers and engine tangents are in
// radians, hence the conversions by kRad.
LLPoint ll(const PointEllipsoidic2D& p)
{
  return LLPoint(p.coord());
}

std::vector<LLPoint> lls(const std::vector<PointEllipsoidic2D>& points)
{
  // Keeps the order of the points, so that answers from the tool can be matched to them by index.
  std::vector<LLPoint> out;
  for (const PointEllipsoidic2D& p : points)
    out.push_back(ll(p));
  return out;
}

// The largest distance from the points to the spiral, by the tool's chain.
double spiralResidual(const MovingSpiralEllipsoidic2D& s, const std::vector<PointEllipsoidic2D>& points)
{
  // No points give 0, which would pass any bound, so a test must first make sure that its list is
  // not empty.
  if (points.empty())
    return 0.0;
  engine::MovingSpiral M;
  s.fm_fillStructure(&M, 0);
  return spiralTests::movingChainResidual(M, lls(points));
}

// Degrees between two directions, taken as undirected lines.
double lineAngle(double a, double b)
{
  // The wrapped difference lies in 0..180 and is folded to 0..90. For 350 and 172 the difference
  // is 178, so the lines are 2 degrees apart.
  const double d = std::fabs(engine::wrapTo180(a - b));
  return std::fmin(d, 180.0 - d);
}

const MovingSpiralEllipsoidic2D& spiral()
{
  // Centred at longitude 2, latitude 48 with a start radius of 1000, running from 0 to 300
  // degrees. The tests take it by constant reference and cannot change it for each other.
  static const MovingSpiralEllipsoidic2D s(LineEllipsoidic2D(PointEllipsoidic2D(2.0, 48.0), 0.0), 1000.0, 5.0, 0.0,
                                           300.0);
  return s;
}

}  // namespace

TEST(GeodesicMovingSpiralPairs, TangentsThroughAPointTouchTheFullTurn)
{
  // The same spiral stopped after 90 degrees. It must still give at least two tangent points, so
  // some may lie beyond its own end.
  const MovingSpiralEllipsoidic2D quarter(LineEllipsoidic2D(PointEllipsoidic2D(2.0, 48.0), 0.0), 1000.0, 5.0, 0.0,
                                          90.0);
  const PointEllipsoidic2D p = LineEllipsoidic2D(PointEllipsoidic2D(2.0, 48.0), 250.0).pointFromOrigin(5000.0);
  for (const MovingSpiralEllipsoidic2D* s : {&spiral(), &quarter}) {
    const std::vector<PointEllipsoidic2D> points = s->tangentTowardsPoint(p);
    ASSERT_GE(points.size(), 2u);
    // Measured against the extended spiral, since a tangent point past the end of the bounded one
    // would fail there although it is right.
    EXPECT_LT(spiralResidual(makeExtendedMovingSpiral(*s), points), 1e-6);
    std::vector<std::pair<LLPoint, LLPoint>> towards;
    for (const PointEllipsoidic2D& q : points)
      towards.push_back({ll(q), ll(p)});
    // One batch for all points: each answer's first azimuth is the direction in which the geodesic
    // leaves the touching point for p.
    const auto answers = spiralTests::toolInverse(GEODSOLVE_PROGRAM, towards);
    engine::MovingSpiral E;
    const MovingSpiralEllipsoidic2D extended = makeExtendedMovingSpiral(*s);
    extended.fm_fillStructure(&E, 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
      // The engine's tangent needs a parameter, so the point is first located on the extended
      // spiral, the one that holds all the answers.
      const double t = engine::movingSpiralParameterAt(E, ll(points[i]));
      // The geodesic to p may leave along the travel or against it, so the two directions are
      // compared as undirected lines.
      EXPECT_LT(lineAngle(answers[i].azimuth1 / kRad, engine::movingSpiralTangent(t, E) / kRad), 1e-6) << i;
      // Comparing with the earlier points covers each pair once and shows that no tangency is
      // reported twice.
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_FALSE(points[i].equals(points[j]));
    }
  }
}

TEST(GeodesicMovingSpiralPairs, ParallelTangentsAndTheirLine)
{
  // The turn's travel runs from east round to 30 degrees: heading 225 is met once.
  const LineEllipsoidic2D line(PointEllipsoidic2D(2.1, 48.1), 225.0);
  const std::vector<PointEllipsoidic2D> points = spiral().tangencyPointsOfParallel(line);
  ASSERT_FALSE(points.empty());
  EXPECT_LT(spiralResidual(spiral(), points), 1e-6);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double a = spiral().tangent(points[i]).angleBetween(line);
    // Angles near 0 and near 180 both pass, so the sense of travel is not checked for the points.
    // tangencyLineOfParallel is the one that must respect the heading.
    EXPECT_LT(std::fmin(std::fabs(a), 180.0 - std::fabs(a)), 1e-6);
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_FALSE(points[i].equals(points[j]));
  }
  const LineEllipsoidic2D t = spiral().tangencyLineOfParallel(line);
  // A wide bound is enough here: it only has to tell the wanted heading from its reverse, which
  // would be 180 degrees off.
  EXPECT_LT(std::fabs(t.angleBetween(line)), 15.0);
  // Heading 45 comes only after the turn's end.
  EXPECT_THROW(spiral().tangencyLineOfParallel(line.rotate(180.0)), X::InvalidGeometry);
  // North-pointing tangents are kept.
  const LineEllipsoidic2D north(PointEllipsoidic2D(2.1, 48.1), 0.0);
  // A heading just short of north may read as 359.9; wrapping makes that -0.1, so it is not taken
  // for a large error.
  EXPECT_LT(std::fabs(engine::wrapTo180(spiral().tangencyLineOfParallel(north).azimuth())), 15.0);
  // A quarter turn whose travel runs from east to south has no tangent heading
  // north-west.
  const MovingSpiralEllipsoidic2D quarter(LineEllipsoidic2D(PointEllipsoidic2D(2.0, 48.0), 0.0), 1000.0, 5.0, 0.0,
                                          90.0);
  // The quarter does pass heading 135, the exact reverse of 315. The tangent there is parallel but
  // points the wrong way, so the call must throw.
  EXPECT_THROW(quarter.tangencyLineOfParallel(LineEllipsoidic2D(PointEllipsoidic2D(2.0, 48.0), 315.0)),
               X::InvalidGeometry);
}

TEST(GeodesicMovingSpiralPairs, SegmentsTangentToTwoSpirals)
{
  // About 6 km east of the shared spiral, with a smaller start radius and slower growth, so the
  // two turns differ in size.
  const MovingSpiralEllipsoidic2D other(LineEllipsoidic2D(PointEllipsoidic2D(2.08, 48.0), 0.0), 800.0, 4.0, 0.0,
                                        300.0);
  const std::vector<SegmentEllipsoidic2D> segments = spiral().tangencySegmentsTowardsMovingSpiral(other);
  EXPECT_LE(segments.size(), 2u);
  for (const SegmentEllipsoidic2D& s : segments) {
    // A segment may leave either spiral. The one holding its start is taken as a and the other as
    // b, and each end is then checked against its own curve.
    const bool fromThis = spiral().contains(s.startPoint());
    const MovingSpiralEllipsoidic2D& a = fromThis ? spiral() : other;
    const MovingSpiralEllipsoidic2D& b = fromThis ? other : spiral();
    EXPECT_TRUE(b.contains(s.endPoint()));
    EXPECT_LT(spiralResidual(a, {s.startPoint()}), 1e-6);
    EXPECT_LT(spiralResidual(b, {s.endPoint()}), 1e-6);
    // A geodesic's azimuth changes along its way, so each end is compared with the spiral's
    // tangent at that same end and not with one common direction.
    EXPECT_LT(lineAngle(s.tangent(0.0).azimuth(), a.tangent(s.startPoint()).azimuth()), 1e-5);
    EXPECT_LT(lineAngle(s.tangent(1.0).azimuth(), b.tangent(s.endPoint()).azimuth()), 1e-5);
  }
}

TEST(GeodesicMovingSpiralPairs, CrossingsLieOnBothBoundedCurves)
{
  const MovingSpiralEllipsoidic2D& s = spiral();
  const PointEllipsoidic2D c = s.centerPoint();
  // A straight run through the centre, 3000 m to either side, long enough to cross the turn.
  const SegmentEllipsoidic2D segment(LineEllipsoidic2D(c, 100.0).pointFromOrigin(-3000.0),
                                     LineEllipsoidic2D(c, 100.0).pointFromOrigin(3000.0));
  const std::vector<PointEllipsoidic2D> onSegment = s.intersectSegment(segment, false);
  ASSERT_FALSE(onSegment.empty());
  EXPECT_LT(spiralResidual(s, onSegment), 1e-6);
  std::vector<std::pair<LLPoint, LLPoint>> fromStart;
  for (const PointEllipsoidic2D& p : onSegment)
    fromStart.push_back({ll(segment.startPoint()), ll(p)});
  // In radians, like the tool's azimuths it is subtracted from below.
  const double az = spiralTests::bearing(ll(segment.startPoint()), ll(segment.endPoint()));
  // Distance times the small angle off the segment's bearing is the sideways offset in metres. At
  // 4000 m the bound of 1e-6 allows only 2.5e-10 radians. Wrapping guards against a jump of a full
  // turn between the two azimuths.
  for (const auto& a : spiralTests::toolInverse(GEODSOLVE_PROGRAM, fromStart))
    EXPECT_LT(a.distance * std::fabs(engine::wrapToPi(a.azimuth1 - az)), 1e-6);
  // The whole geodesic meets more than the segment's stretch of it.
  const SegmentEllipsoidic2D half(c, LineEllipsoidic2D(c, 100.0).pointFromOrigin(500.0));
  EXPECT_LT(s.intersectSegment(half, false).size(), s.intersectLine(half.tangent(0.0)).size());
  EXPECT_EQ(static_cast<std::size_t>(s.intersectRay(half.tangent(0.0))), onSegment.size());
  EXPECT_EQ(s.intersectRay(half.tangent(0.0).rotate(180.0)), 0);
  // A segment far away: nothing.
  EXPECT_TRUE(s.intersectSegment(SegmentEllipsoidic2D(PointEllipsoidic2D(10.0, 10.0), PointEllipsoidic2D(10.1, 10.0)),
                                 false)
                .empty());

  // Wider than the start radius of 1000, so the growing spiral begins inside this circle and has
  // to pass through it.
  const ArcEllipsoidic2D circle(c, 1800.0, true);
  const std::vector<PointEllipsoidic2D> onCircle = s.intersectArc(circle, false);
  ASSERT_FALSE(onCircle.empty());
  EXPECT_LT(spiralResidual(s, onCircle), 1e-6);
  std::vector<std::pair<LLPoint, LLPoint>> fromCentre;
  for (const PointEllipsoidic2D& p : onCircle)
    fromCentre.push_back({ll(c), ll(p)});
  // A point is on the circle exactly when its geodesic distance from the centre is the radius, so
  // no second curve is needed for the check.
  for (const auto& a : spiralTests::toolInverse(GEODSOLVE_PROGRAM, fromCentre))
    EXPECT_NEAR(a.distance, 1800.0, 1e-6);

  // Both ends are laid out from the centre by geodesics, but the curve between them is a rhumb
  // line, so it need not pass exactly through the centre.
  const RhumbLineEllipsoidic2D rhumb(LineEllipsoidic2D(c, 200.0).pointFromOrigin(-3000.0),
                                     LineEllipsoidic2D(c, 200.0).pointFromOrigin(3000.0));
  const std::vector<PointEllipsoidic2D> onRhumb = s.intersectRhumbLine(rhumb, false);
  ASSERT_FALSE(onRhumb.empty());
  EXPECT_LT(spiralResidual(s, onRhumb), 1e-6);
  std::vector<std::pair<LLPoint, LLPoint>> alongRhumb;
  for (const PointEllipsoidic2D& p : onRhumb)
    alongRhumb.push_back({ll(rhumb.startPoint()), ll(p)});
  // A rhumb line keeps one azimuth, so the direction to its far end serves for every point on it.
  // The rhumb tool is needed: a geodesic azimuth between the same points would differ.
  const double rhumbAz = spiralTests::toolInverse(RHUMBSOLVE_PROGRAM, {{ll(rhumb.startPoint()), ll(rhumb.endPoint())}})
                           .front()
                           .azimuth1;
  for (const auto& a : spiralTests::toolInverse(RHUMBSOLVE_PROGRAM, alongRhumb))
    EXPECT_LT(a.distance * std::fabs(engine::wrapToPi(a.azimuth1 - rhumbAz)), 1e-6);

  // A spiral laid on itself has endless common points and no list to return. Reversing its
  // direction changes nothing about that, so both calls throw.
  EXPECT_THROW(s.intersectMovingSpiral(s, false), X::Superposition);
  EXPECT_THROW(s.intersectMovingSpiral(s.inverse(), false), X::Superposition);
  // The centre is only about 1.5 km from the shared one and the start direction is turned by 90
  // degrees, so the two curves overlap without coinciding.
  const MovingSpiralEllipsoidic2D other(LineEllipsoidic2D(PointEllipsoidic2D(2.02, 48.0), 90.0), 900.0, 3.0, 0.0,
                                        300.0);
  const std::vector<PointEllipsoidic2D> both = s.intersectMovingSpiral(other, false);
  ASSERT_FALSE(both.empty());
  EXPECT_LT(spiralResidual(s, both), 1e-6);
  EXPECT_LT(spiralResidual(other, both), 1e-6);
}

TEST(GeodesicMovingSpiralPairs, CrossingsAcrossTheAntimeridian)
{
  // The centre is about 1.1 km short of the 180 degree meridian and the start radius is 1500 m, so
  // the turn reaches over to negative longitudes.
  const MovingSpiralEllipsoidic2D s(LineEllipsoidic2D(PointEllipsoidic2D(179.99, 10.0), 90.0), 1500.0, 3.0, 0.0,
                                    360.0);
  // The short way between these ends is 0.2 degrees across the antimeridian. Reading the
  // longitudes as plain numbers would span 359.8 degrees the other way.
  const SegmentEllipsoidic2D segment(PointEllipsoidic2D(179.9, 10.0), PointEllipsoidic2D(-179.9, 10.0));
  const std::vector<PointEllipsoidic2D> points = s.intersectSegment(segment, false);
  ASSERT_FALSE(points.empty());
  EXPECT_LT(spiralResidual(s, points), 1e-6);
  bool east = false;
  bool west = false;
  for (const PointEllipsoidic2D& p : points) {
    // Past the antimeridian longitudes turn negative. One crossing on each side is required, so
    // losing those beyond the jump fails the test.
    east = east || p.longitude() < 0.0;
    west = west || p.longitude() > 0.0;
  }
  EXPECT_TRUE(east && west);
}

TEST(GeodesicMovingSpiralPairs, SegmentAtAFixedAngleToALine)
{
  // A northward line whose origin lies 6000 m east of the spiral's centre, outside the turn.
  const LineEllipsoidic2D line(LineEllipsoidic2D(PointEllipsoidic2D(2.0, 48.0), 90.0).pointFromOrigin(6000.0), 0.0);
  for (double angle : {120.0, 135.0}) {
    const SegmentEllipsoidic2D s = spiral().tangencySegmentAtFixedAngle(line, angle);
    EXPECT_LT(spiralResidual(spiral(), {s.startPoint()}), 1e-6);
    EXPECT_LT(lineAngle(s.tangent(0.0).azimuth(), spiral().tangent(s.startPoint()).azimuth()), 1e-5);
    const auto a = spiralTests::toolInverse(GEODSOLVE_PROGRAM, {{ll(line.origin()), ll(s.endPoint())}}).front();
    // The sine makes the offset vanish for azimuths along the line and opposite to it, so an end
    // point behind the line's origin passes too. The line's azimuth is in degrees and is converted
    // first.
    EXPECT_LT(a.distance * std::sin(std::fabs(engine::wrapToPi(a.azimuth1 - line.azimuth() * kRad))), 1e-6);
    const double met = lineAngle(s.tangent(1.0).azimuth(), line.moveTo(s.endPoint()).azimuth());
    // Both sides are folded to at most 90 degrees: 120 is checked as 60 and 135 as 45. This cannot
    // tell 120 from 60; the exception expected below does.
    EXPECT_NEAR(std::fmin(met, 180.0 - met), std::fmin(angle, 180.0 - angle), 1e-3) << angle;
  }
  // The angle is taken from the line's direction: the segments leaving the turn
  // forwards meet this line at 120 degrees, not at 60.
  EXPECT_THROW(spiral().tangencySegmentAtFixedAngle(line, 60.0), X::InvalidGeometry);
}

TEST(GeodesicMovingSpiralPairs, NearestPointsProjectionsAndDerivedPoints)
{
  const MovingSpiralEllipsoidic2D& s = spiral();
  // A segment well outside the turn: no crossing, so the nearest pair is searched.
  const PointEllipsoidic2D a = LineEllipsoidic2D(s.centerPoint(), 60.0).pointFromOrigin(6000.0);
  const SegmentEllipsoidic2D segment(a, LineEllipsoidic2D(a, 150.0).pointFromOrigin(3000.0));
  PointEllipsoidic2D onOther;
  // Returns the point on the spiral and writes its partner on the segment into the second
  // argument.
  const PointEllipsoidic2D mine = s.nearestPointSegment(segment, onOther);
  EXPECT_TRUE(s.contains(mine));
  EXPECT_TRUE(segment.contains(onOther));
  const double found = spiralTests::gap(ll(mine), ll(onOther));
  // Brute force: 10^4 spiral points against the segment.
  double best = INFINITY;
  for (int i = 0; i <= 10000; ++i) {
    // Receives the parameter on the segment, which the call hands back and this loop does not
    // need.
    double u = 0.0;
    const PointEllipsoidic2D p = s.evaluateAt(i / 10000.0);
    best = std::fmin(best, spiralTests::gap(ll(p), ll(segment.nearestPoint(p, u))));
  }
  // Sampling can only find distances at or above the true minimum, so the answer may not exceed
  // the best sample. The lower bound allows for the gaps between samples.
  EXPECT_LE(found, best + 1e-6);
  EXPECT_GT(found, best - 0.5);
  // A crossing curve: the last crossing is the answer on both.
  const SegmentEllipsoidic2D through(s.centerPoint(), LineEllipsoidic2D(s.centerPoint(), 100.0).pointFromOrigin(3000.0));
  const PointEllipsoidic2D crossing = s.nearestPointSegment(through, onOther);
  // Where the curves cross the distance is zero, so both results must be the same point.
  EXPECT_TRUE(crossing.equals(onOther));
  EXPECT_TRUE(crossing.equals(s.intersectSegment(through, false).back()));

  // Projections of a segment laid against the spiral's direction swap the ends.
  const SegmentEllipsoidic2D backwards(s.evaluateAt(0.6), s.evaluateAt(0.2));
  PointEllipsoidic2D first, second;
  const auto pair = s.projectSegment(backwards, first, second);
  // The two output points follow the order along the spiral, not along the segment: the first is
  // the segment's end at 0.2, the second its start at 0.6.
  EXPECT_TRUE(first.equals(backwards.endPoint()));
  EXPECT_TRUE(second.equals(backwards.startPoint()));
  EXPECT_LT(s.parameterAt(pair.first), s.parameterAt(pair.second));

  const std::vector<SegmentEllipsoidic2D> pieces = s.segmentize(0.5);
  // One piece joins each two neighbouring points, so there is one point more than there are pieces
  // for the same argument.
  ASSERT_EQ(pieces.size() + 1, s.approxBySegment(0.5).size());
  for (std::size_t i = 1; i < pieces.size(); ++i)
    EXPECT_TRUE(pieces[i - 1].endPoint().equals(pieces[i].startPoint()));
  const std::vector<PointEllipsoidic2D> special = s.specialPoints();
  ASSERT_EQ(special.size(), 4u);
  // The last special point is the centre, which is not on the curve. Code that wants points of the
  // spiral itself has to leave it out.
  EXPECT_TRUE(special.back().equals(s.centerPoint()));
  EXPECT_FALSE(s.contains(special.back()));
  EXPECT_TRUE(special[1].equals(s.midPoint()));
}
