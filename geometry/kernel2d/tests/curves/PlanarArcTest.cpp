// The planar arc and its constructions: intersections against CGAL's exact
// circular kernel, tangencies checked by exact distances and right angles, and
// the fixed orders of the tangency lists as tables.

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>

#include <GeometryTestSupport/Tolerance.h>

#include <CGAL/Exact_circular_kernel_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>

#include <gtest/gtest.h>

#include "ArrangementPieces.h"
#include "CurveSupport.h"
#include "PlanarCurves.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace QRN::ShapeKernel;
namespace X = QRN::EXCEPTION;
using CK = CGAL::Exact_circular_kernel_2;
using Exact = CGAL::Exact_predicates_exact_constructions_kernel;

namespace {

using P = PointEuclidean2D;

// A double converts to the kernel's number type without rounding, so CGAL computes on exactly the
// coordinates the tested class reports.
CK::Point_2 ck(const P& p)
{
  return CK::Point_2(p.x(), p.y());
}

// The same conversion for the kernel used for distances to lines, orientations and right angles,
// where no circular arc is involved.
Exact::Point_2 ex(const P& p)
{
  return Exact::Point_2(p.x(), p.y());
}

// CGAL's arc through our arc's start, middle and end points; CGAL's arcs run
// counter-clockwise, so a clockwise arc is given from its end.
CK::Circular_arc_2 ckArc(const ArcEuclidean2D& a)
{
  // Swapping the ends keeps the set of points and turns the sense round, so the intersections stay
  // the same. The circle passes through three rounded points, so its centre and radius can differ
  // from the arc's own in the last digits, which is why comparisons with CGAL carry a tolerance.
  if (a.clockWise())
    return CK::Circular_arc_2(ck(a.endPoint()), ck(a.midPoint()), ck(a.startPoint()));
  return CK::Circular_arc_2(ck(a.startPoint()), ck(a.midPoint()), ck(a.endPoint()));
}

// Builds the arc from raw points without going through the tested class. The orientation of the
// three points gives the sense: (5, 0), (3, 4), (0, 5) turn left and are taken as they stand,
// while the reverse order turns right and is swapped. The points must not be collinear.
CK::Circular_arc_2 ckArc(const P points[3])
{
  if (CGAL::orientation(ck(points[0]), ck(points[1]), ck(points[2])) == CGAL::RIGHT_TURN)
    return CK::Circular_arc_2(ck(points[2]), ck(points[1]), ck(points[0]));
  return CK::Circular_arc_2(ck(points[0]), ck(points[1]), ck(points[2]));
}

// The points of a CGAL intersection list; `overlap` when a piece is shared.
template <class Result>
std::vector<P> ckPoints(const std::vector<Result>& found, bool& overlap)
{
  std::vector<P> points;
  // The flag is reset on entry, so what the caller had in it does not matter.
  overlap = false;
  for (const Result& r : found) {
    // A single crossing arrives as a point with its multiplicity. The multiplicity is dropped, so
    // a touch counts as one point, as it does on the side being tested. The other alternative is a
    // shared piece, which adds no point and is reported through the flag.
    if (const auto* p = boost::get<std::pair<CK::Circular_arc_point_2, unsigned>>(&r))
      points.emplace_back(CGAL::to_double(p->first.x()), CGAL::to_double(p->first.y()));
    else
      overlap = true;
  }
  return points;
}

// The reference for two arcs. The caller gets the flag as well, because arcs of one circle can
// share a stretch and the points alone would not show it.
std::vector<P> ckArcArc(const ArcEuclidean2D& a, const ArcEuclidean2D& b, bool& overlap)
{
  using R = CGAL::CK2_Intersection_traits<CK, CK::Circular_arc_2, CK::Circular_arc_2>::type;
  std::vector<R> found;
  CGAL::intersection(ckArc(a), ckArc(b), std::back_inserter(found));
  return ckPoints(found, overlap);
}

// The segment becomes a bounded line arc, so crossings beyond its ends are not reported. A
// straight piece and an arc cannot share a stretch, so the overlap flag stays local.
std::vector<P> ckArcSegment(const ArcEuclidean2D& a, const SegmentEuclidean2D& s)
{
  using R = CGAL::CK2_Intersection_traits<CK, CK::Circular_arc_2, CK::Line_arc_2>::type;
  std::vector<R> found;
  CGAL::intersection(ckArc(a), CK::Line_arc_2(CK::Segment_2(ck(s.startPoint()), ck(s.endPoint()))),
                     std::back_inserter(found));
  bool overlap = false;
  return ckPoints(found, overlap);
}

std::vector<P> ckArcLine(const ArcEuclidean2D& a, const LineEuclidean2D& l)
{
  using R = CGAL::CK2_Intersection_traits<CK, CK::Line_2, CK::Circular_arc_2>::type;
  std::vector<R> found;
  // The unbounded line is rebuilt from two points, its origin and the origin moved by its
  // direction. The line comes first in the call below because the result type above is declared in
  // that order.
  const P o = l.origin();
  const P far(o.coord() + l.direction());
  CGAL::intersection(CK::Line_2(ck(o), ck(far)), ckArc(a), std::back_inserter(found));
  bool overlap = false;
  return ckPoints(found, overlap);
}

// Each expected point has a match, and the counts agree.
void expectSamePoints(const std::vector<P>& ours, const std::vector<P>& theirs, double tol)
{
  // A differing count ends this helper at once but not the calling test. With equal counts,
  // matching each expected point is enough as long as the expected points lie further apart than
  // twice the tolerance, since one point could not then serve for two.
  ASSERT_EQ(ours.size(), theirs.size());
  for (const P& t : theirs) {
    bool matched = false;
    for (const P& o : ours)
      matched = matched || o.distance(t) < tol;
    EXPECT_TRUE(matched) << t.x() << " " << t.y();
  }
}

void expectNear(const P& a, const P& b, double tol = 1e-9)
{
  EXPECT_TRUE(GeometryTestSupport::near(a, b, tol));
}

// True when p lies within `gap` of an end of either arc: a crossing there is
// decided by the tolerance, not by geometry.
bool nearAnEnd(const P& p, const ArcEuclidean2D& a, double gap)
{
  return p.distance(a.startPoint()) < gap || p.distance(a.endPoint()) < gap;
}

// A centre within 5 of the origin on both axes, a radius from 0.5 to 5 and a sweep from 10 to 350
// degrees, so neither an empty nor a full turn comes up. A positive sweep is clockwise, a negative
// one counter-clockwise.
ArcEuclidean2D randomArc(std::mt19937& random)
{
  std::uniform_real_distribution<double> coord(-5.0, 5.0), radius(0.5, 5.0), azimuth(0.0, 360.0),
    sweep(10.0, 350.0);
  std::bernoulli_distribution clockwise(0.5);
  const double s = sweep(random);
  return ArcEuclidean2D(LineEuclidean2D(P(coord(random), coord(random)), azimuth(random)), radius(random),
                        clockwise(random) ? s : -s);
}

// Turns a call into a text that tables can hold. Handlers are tried in order, so the general
// GeometricException stands last and a more specific type keeps its own name. Exceptions of other
// kinds pass through and fail the test.
std::string outcomeOf(const std::function<void()>& f)
{
  try {
    f();
  } catch (const X::Superposition& e) {
    // The carried value becomes part of the text, so a row expecting "Superposition -1" checks the
    // value as well as the type.
    return "Superposition " + std::to_string(e.value());
  } catch (const X::DegenerateGeometry&) {
    return "DegenerateGeometry";
  } catch (const X::IncompatibleGeometry&) {
    return "IncompatibleGeometry";
  } catch (const X::NotImplemented& e) {
    return "NotImplemented " + e.getMessage();
  } catch (const X::InvalidGeometry&) {
    return "InvalidGeometry";
  } catch (const X::GeometricException&) {
    return "GeometricException";
  }
  return "ok";
}

// Point p of a canonical frame (C1 at the origin, C2 on +x) placed with C1 at
// `origin` and the line of centres at polar angle `angle` degrees.
P placed(const P& origin, double angleDegrees, double x, double y)
{
  // For example, x = 10, y = 0 and an angle of 90 degrees give the point 10 north of the origin.
  // Expected results can thus be written once for a horizontal line of centres and checked at
  // several angles.
  const QRNReal2D r = rotateVector(QRNReal2D(x, y), angleDegrees * M_PI / 180.0);
  return P(origin.coord() + r);
}

// Travel direction of a circle at one of its points.
QRNReal2D travelAt(const ArcEuclidean2D& arc, const P& p)
{
  return arc.tangent(p).direction();
}

double dot(const QRNReal2D& a, const QRNReal2D& b)
{
  return a.x * b.x + a.y * b.y;
}

// The segment touches the circle: exact distance from the centre to its line is
// the radius, and the radius to its touching end is perpendicular to it.
void expectTangentAt(const SegmentEuclidean2D& s, const P& touching, const ArcEuclidean2D& circle)
{
  // The distance check alone would accept a segment whose line touches the circle somewhere other
  // than at the given end; the right angle at that end rules this out. The scalar product is
  // divided by both lengths, so the bound is on the cosine and does not grow with the figure.
  const Exact::Line_2 line(ex(s.startPoint()), ex(s.endPoint()));
  const double d = std::sqrt(CGAL::to_double(CGAL::squared_distance(line, ex(circle.centerPoint()))));
  EXPECT_NEAR(d, circle.radius(), 1e-9);
  const Exact::Vector_2 radial = ex(touching) - ex(circle.centerPoint());
  const Exact::Vector_2 along = ex(s.endPoint()) - ex(s.startPoint());
  const double cosine = CGAL::to_double(radial * along) / (circle.radius() * s.length());
  EXPECT_NEAR(cosine, 0.0, 1e-9);
}

}  // namespace

// Two conventions meet here. The values in radians are mathematical, counted counter-clockwise
// from east, while the values in degrees are compass ones, counted clockwise from north. One arc
// therefore has a start of pi / 2 and of 0, and a sweep of -pi / 2 and of +90.
TEST(PlanarArc, ConstructorsKeepTheAngleConventions)
{
  // Azimuth 0 (north) and sweep +90: clockwise from north to east.
  const ArcEuclidean2D a(LineEuclidean2D(P(0, 0), 0.0), 1.0, 90.0);
  EXPECT_NEAR(a.startRad(), M_PI / 2, 1e-15);
  EXPECT_NEAR(a.sweepRad(), -M_PI / 2, 1e-15);
  EXPECT_TRUE(a.clockWise());
  EXPECT_NEAR(a.sweepAngle(), 90.0, 1e-12);
  EXPECT_NEAR(a.startAngle(), 0.0, 1e-12);
  expectNear(a.endPoint(), P(1, 0));
  EXPECT_FALSE(a.isCircle());

  // The construction is held as a function, so that it runs inside outcomeOf and a throwing
  // constructor does not end the building of the table.
  struct Row
  {
    const char* what;
    std::function<void()> build;
    std::string outcome;
  };
  const LineEuclidean2D north(P(0, 0), 0.0);
  // Being a circle is a property set by the constructor and not derived from the sweep: 360
  // degrees about a line is accepted but is not a circle. Among the refusals, a chord of 3 cannot
  // fit a diameter of 2, and an end at distance 2 does not lie on the circle of radius 1 set by
  // the start.
  const std::vector<Row> rows = {
    {"full turn, not a circle", [&] { EXPECT_FALSE(ArcEuclidean2D(north, 1.0, 360.0).isCircle()); }, "ok"},
    {"beyond a full turn", [&] { ArcEuclidean2D(north, 1.0, 360.0001); }, "InvalidGeometry"},
    {"zero sweep", [&] { ArcEuclidean2D(north, 1.0, 0.0); }, "DegenerateGeometry"},
    {"radius below tolerance", [&] { ArcEuclidean2D(north, 1e-7, 10.0); }, "InvalidGeometry"},
    {"circle of zero radius", [&] { ArcEuclidean2D(P(0, 0), 0.0, true); }, "DegenerateGeometry"},
    {"circle of negative radius", [&] { ArcEuclidean2D(P(0, 0), -1.0, true); }, "InvalidGeometry"},
    {"chord longer than the diameter", [&] { ArcEuclidean2D(P(0, 0), P(3, 0), 1.0, true); }, "InvalidGeometry"},
    {"end off the circle", [&] { ArcEuclidean2D(P(0, 0), P(1, 0), P(0, 2), true); }, "InvalidGeometry"},
    {"start equals end", [&] { ArcEuclidean2D(P(0, 0), P(1, 0), P(1, 0), true); }, "DegenerateGeometry"},
    {"collinear three points", [&] { ArcEuclidean2D(P(0, 0), P(1, 1), P(2, 2)); }, "DegenerateGeometry"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(outcomeOf(row.build), row.outcome) << row.what;

  // Through three points, in either turning sense.
  const ArcEuclidean2D ccw(P(1, 0), P(0, 1), P(-1, 0));
  // The middle point decides the sense. From (1, 0) to (-1, 0) by way of (0, 1) the arc runs
  // counter-clockwise over the top, and with the ends exchanged it runs clockwise through the same
  // points.
  EXPECT_FALSE(ccw.clockWise());
  EXPECT_NEAR(ccw.sweepRad(), M_PI, 1e-12);
  const ArcEuclidean2D cw(P(-1, 0), P(0, 1), P(1, 0));
  EXPECT_TRUE(cw.clockWise());
  expectNear(cw.centerPoint(), P(0, 0));
  // Chord arcs: a positive radius puts the centre right of p1 -> p2.
  expectNear(ArcEuclidean2D(P(0, 0), P(2, 0), 1.0, true).centerPoint(), P(1, 0));
  // The chord is 2 long, so a radius of sqrt 2 puts the centre sqrt(2 - 1) = 1 from its middle.
  // The sign of the radius picks the side: (1, -1) for plus, (1, 1) for minus. With radius 1, half
  // the chord, the centre falls on the chord itself.
  expectNear(ArcEuclidean2D(P(0, 0), P(2, 0), std::sqrt(2.0), true).centerPoint(), P(1, -1));
  expectNear(ArcEuclidean2D(P(0, 0), P(2, 0), -std::sqrt(2.0), true).centerPoint(), P(1, 1));
  // A circle starts due north.
  const ArcEuclidean2D circle(P(1, 1), 2.0, true);
  EXPECT_TRUE(circle.isCircle());
  expectNear(circle.startPoint(), P(1, 3));
  EXPECT_NEAR(circle.length(), 4 * M_PI, 1e-12);
}

TEST(PlanarArc, ParametersContainmentAndNearestPoints)
{
  // A counter-clockwise quarter from east to north about the origin.
  const ArcEuclidean2D quarter(P(0, 0), P(1, 0), P(0, 1), false);
  // The parameter is the turned angle divided by the sweep, and it is not clamped: west is 180
  // degrees from the start of a 90 degree arc, hence 2. The distance from the centre plays no
  // part, so (0.5, 0.5) gives 45 / 90 = 0.5 though it lies off the arc. The centre itself has no
  // direction and is refused.
  EXPECT_NEAR(quarter.parameterAt(P(-1, 0)), 2.0, 1e-12);
  EXPECT_NEAR(quarter.parameterAt(P(0.5, 0.5)), 0.5, 1e-12);
  EXPECT_THROW(quarter.parameterAt(P(0, 0)), X::InvalidGeometry);
  const ArcEuclidean2D reversed = quarter.inverse();
  EXPECT_NEAR(reversed.parameterAt(P(1, 0)), 1.0, 1e-12);
  // A circle's parameter counts from north in its own sense: counter-clockwise, west comes after
  // 90 of 360 degrees, hence 0.25.
  EXPECT_NEAR(ArcEuclidean2D(P(0, 0), 1.0, false).parameterAt(P(-1, 0)), 0.25, 1e-12);

  EXPECT_TRUE(quarter.contains(P(std::sqrt(0.5), std::sqrt(0.5))));
  // Containment needs both the distance and the direction: (0, -1) lies on the circle but outside
  // the sweep, and (0.5, 0.5) lies within the sweep but off the circle.
  EXPECT_FALSE(quarter.contains(P(0, -1)));
  EXPECT_FALSE(quarter.contains(P(0.5, 0.5)));

  // The starting value of -1 is no valid answer, so a parameter left unwritten would show.
  double t = -1.0;
  // A billionth of the sweep past the start. The nearest point has to snap to the start, with a
  // parameter of exactly 0 and the start's own coordinates, hence the comparisons without
  // tolerance.
  const P nearStart(std::cos(1e-9 * M_PI / 2), std::sin(1e-9 * M_PI / 2));
  const P n = quarter.nearestPoint(P(nearStart.coord() * 3.0), t);
  EXPECT_EQ(t, 0.0);
  EXPECT_EQ(n.x(), quarter.startPoint().x());
  EXPECT_EQ(n.y(), quarter.startPoint().y());
  // Beyond the end: the end nearer to the radial projection.
  quarter.nearestPoint(P(-1, 0.2), t);
  // The point lies at about 169 degrees, some 79 degrees past the end at north and further than
  // that from the start, so the parameter stops at exactly 1.
  EXPECT_EQ(t, 1.0);
  EXPECT_THROW(quarter.projectPoint(P(0, 0), t), X::DegenerateGeometry);
  EXPECT_THROW(quarter.tangent(P(0, 0)), X::DegenerateGeometry);

  // Travel direction at the start of both senses.
  const QRNReal2D up = quarter.tangent(0.0).direction();
  // The same point, (1, 0), is the start of one arc and the end of the other, and the travel
  // directions there are opposite.
  EXPECT_NEAR(up.y, 1.0, 1e-12);
  const QRNReal2D down = reversed.tangent(1.0).direction();
  EXPECT_NEAR(down.y, -1.0, 1e-12);
  // Positive drift moves clockwise whatever the arc's sense.
  expectNear(quarter.driftTo(P(0, 1), M_PI / 2), P(1, 0));
  // On a radius of 1 a drift of pi / 2 is a quarter turn, from north to east. The arc it is asked
  // of runs clockwise here and counter-clockwise above, with the same result.
  expectNear(reversed.driftTo(P(0, 1), M_PI / 2), P(1, 0));
}

// Random pairs are compared in three forms: arc with arc, arc with segment and arc with unbounded
// line. Pairs whose answer hangs on a tolerance are left out beforehand, so the remaining counts
// must agree exactly.
TEST(PlanarArc, IntersectionsAgreeWithCgalsCircularKernel)
{
  std::mt19937 random(11);
  int compared = 0;
  int points = 0;
  for (int i = 0; i < 600; ++i) {
    const ArcEuclidean2D a = randomArc(random);
    const ArcEuclidean2D b = randomArc(random);
    const double d = a.centerPoint().distance(b.centerPoint());
    // Circles touch from outside when the centres are as far apart as the sum of the radii, and
    // from inside when it is the difference. Close to either case a rounding step can change the
    // number of crossings from two to none.
    if (std::fabs(d - (a.radius() + b.radius())) < 1e-4 || std::fabs(d - std::fabs(a.radius() - b.radius())) < 1e-4)
      continue;
    bool overlap = false;
    const std::vector<P> theirs = ckArcArc(a, b, overlap);
    ASSERT_FALSE(overlap);
    // A crossing next to an end may be taken by one side and left by the other. One such crossing
    // drops the whole pair, since the counts could then differ.
    bool ambiguous = false;
    for (const P& p : theirs)
      ambiguous = ambiguous || nearAnEnd(p, a, 1e-5) || nearAnEnd(p, b, 1e-5);
    if (ambiguous)
      continue;
    const std::vector<P> ours = a.intersectArc(b, false);
    SCOPED_TRACE(i);
    expectSamePoints(ours, theirs, 1e-7);
    // The result's own circles are held to a tighter bound than the comparison with CGAL, whose
    // circles pass through rounded points.
    for (const P& p : ours) {
      EXPECT_NEAR(p.distance(a.centerPoint()), a.radius(), 1e-9);
      EXPECT_NEAR(p.distance(b.centerPoint()), b.radius(), 1e-9);
    }
    // Through the curve handles, in both roles.
    EXPECT_EQ(Curve2D(a).intersect(Curve2D(b), false).size(), ours.size());
    ++compared;
    points += static_cast<int>(ours.size());
  }
  // The skips above must not empty the test: of 600 pairs more than 400 have to be compared, and
  // they have to yield more than 100 crossings.
  EXPECT_GT(compared, 400);
  EXPECT_GT(points, 100);

  std::uniform_real_distribution<double> coord(-8.0, 8.0);
  int segmentPoints = 0;
  for (int i = 0; i < 600; ++i) {
    const ArcEuclidean2D a = randomArc(random);
    const SegmentEuclidean2D s(P(coord(random), coord(random)), P(coord(random), coord(random)));
    const LineEuclidean2D line(s.startPoint(), s.endPoint());
    double h[2], angles[2];
    const P foot = line.projectPoint(a.centerPoint());
    // The foot is the point of the line nearest the centre. If its distance equals the radius, the
    // line just grazes the circle and the count is again undecided.
    if (std::fabs(foot.distance(a.centerPoint()) - a.radius()) < 1e-4)
      continue;
    const std::vector<P> onSegment = ckArcSegment(a, s);
    const std::vector<P> onLine = ckArcLine(a, line);
    bool ambiguous = false;
    // The crossings of the whole line are examined, not just those of the segment: one lying just
    // beyond a segment end is missing from the segment's list and yet is as doubtful as one just
    // inside.
    for (const P& p : onLine)
      ambiguous = ambiguous || nearAnEnd(p, a, 1e-5) || p.distance(s.startPoint()) < 1e-5 ||
                  p.distance(s.endPoint()) < 1e-5;
    if (ambiguous)
      continue;
    (void)h;
    (void)angles;
    SCOPED_TRACE(i);
    const std::vector<P> ours = a.intersectSegment(s, false);
    expectSamePoints(ours, onSegment, 1e-7);
    // The segment's handle hands the pair to the arc.
    EXPECT_EQ(Curve2D(s).intersect(Curve2D(a), false).size(), ours.size());
    const std::vector<P> alongLine = a.intersectLine(line);
    expectSamePoints(alongLine, onLine, 1e-7);
    // Two crossings with a line come back in the order of travel along the line, whatever the
    // sense of the arc.
    if (alongLine.size() == 2)
      EXPECT_LT(line.parameterAt(alongLine[0]), line.parameterAt(alongLine[1]));
    segmentPoints += static_cast<int>(ours.size());
  }
  EXPECT_GT(segmentPoints, 100);
}

TEST(PlanarArc, TouchesAndArcsOfOneCircle)
{
  // Circles touching within the tolerance meet once, where CGAL's exactly
  // touching circles do.
  const ArcEuclidean2D c1(P(0, 0), 1.0, false);
  // The centres are 3 apart and the radii add up to 3 - 5e-7, so the circles strictly miss each
  // other by 5e-7. They still have to meet, and once rather than twice.
  const ArcEuclidean2D c2(P(3, 0), 2.0 - 5e-7, true);  // a gap within the tolerance
  const std::vector<P> touch = c1.intersectArc(c2, false);
  ASSERT_EQ(touch.size(), 1u);
  using CircleResult = CGAL::CK2_Intersection_traits<CK, CK::Circle_2, CK::Circle_2>::type;
  std::vector<CircleResult> exactTouch;
  // CGAL takes the squared radius, so the 4 stands for a circle of radius 2. The two circles touch
  // exactly at (1, 0).
  CGAL::intersection(CK::Circle_2(CK::Point_2(0, 0), 1), CK::Circle_2(CK::Point_2(3, 0), 4),
                     std::back_inserter(exactTouch));
  bool overlap = false;
  const std::vector<P> exact = ckPoints(exactTouch, overlap);
  ASSERT_EQ(exact.size(), 1u);
  expectNear(touch[0], exact[0], 1e-6);

  // Rays: a grazing ray counts twice, one from inside once.
  EXPECT_EQ(c1.intersectRay(LineEuclidean2D(P(-5, 1), 90.0)), 2);
  // A ray counts forwards from its origin. From the centre it leaves the circle once, and from (5,
  // 0) heading east the circle lies behind it.
  EXPECT_EQ(c1.intersectRay(LineEuclidean2D(P(0, 0), 90.0)), 1);
  EXPECT_EQ(c1.intersectRay(LineEuclidean2D(P(5, 0), 90.0)), 0);

  // Arcs of one circle (integer points of the circle of radius 5, so that
  // CGAL sees one exact circle): shared ends meet, a shared stretch overlaps.
  struct Row
  {
    // Each arc is given by its start, a point between and its end. The listed points are in the
    // order the tested call returns them, while the outcome tells a meeting from a shared stretch.
    const char* what;
    P a[3];
    P b[3];
    std::string outcome;
    std::vector<P> points;
  };
  // Arcs of one circle cannot be settled by crossing circles, only by comparing their sweeps. Ends
  // that coincide are meetings, so complementary halves give two points, the first arc's start
  // before its end. A common stretch throws, also when the second arc is the first one reversed.
  const std::vector<Row> rows = {
    {"end to start", {P(5, 0), P(3, 4), P(0, 5)}, {P(0, 5), P(-3, 4), P(-5, 0)}, "ok", {P(0, 5)}},
    {"start to end", {P(0, 5), P(-3, 4), P(-5, 0)}, {P(5, 0), P(3, 4), P(0, 5)}, "ok", {P(0, 5)}},
    {"apart", {P(5, 0), P(3, 4), P(0, 5)}, {P(-5, 0), P(-3, -4), P(0, -5)}, "ok", {}},
    {"complementary halves", {P(5, 0), P(0, 5), P(-5, 0)}, {P(-5, 0), P(0, -5), P(5, 0)}, "ok",
     {P(5, 0), P(-5, 0)}},
    {"partial overlap", {P(5, 0), P(4, 3), P(0, 5)}, {P(3, 4), P(0, 5), P(-5, 0)}, "Superposition -1", {}},
    {"one inside the other", {P(5, 0), P(0, 5), P(-5, 0)}, {P(4, 3), P(3, 4), P(0, 5)}, "Superposition -1", {}},
    {"the same arc reversed", {P(5, 0), P(3, 4), P(0, 5)}, {P(0, 5), P(3, 4), P(5, 0)}, "Superposition -1", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const ArcEuclidean2D a(row.a[0], row.a[1], row.a[2]);
    const ArcEuclidean2D b(row.b[0], row.b[1], row.b[2]);
    std::vector<P> got;
    // The call runs inside outcomeOf because overlap is signalled by throwing; the list then stays
    // empty and is not examined.
    EXPECT_EQ(outcomeOf([&] { got = a.intersectArc(b, false); }), row.outcome);
    using R = CGAL::CK2_Intersection_traits<CK, CK::Circular_arc_2, CK::Circular_arc_2>::type;
    std::vector<R> found;
    CGAL::intersection(ckArc(row.a), ckArc(row.b), std::back_inserter(found));
    bool cgalOverlap = false;
    const std::vector<P> theirs = ckPoints(found, cgalOverlap);
    // CGAL reports a shared piece in exactly the rows where the tested call has to throw, so the
    // table itself is checked as well.
    EXPECT_EQ(cgalOverlap, row.outcome != "ok");
    if (row.outcome == "ok") {
      // The loop compares by index and so fixes the order. The comparison with CGAL after it
      // disregards order and checks the points themselves.
      ASSERT_EQ(got.size(), row.points.size());
      for (std::size_t i = 0; i < got.size(); ++i)
        expectNear(got[i], row.points[i]);
      expectSamePoints(got, theirs, 1e-9);
    }
  }
}

TEST(PlanarArc, NearTangentSegmentsPastTheFoot)
{
  // A segment whose line passes within the tolerance of the radius from the
  // centre, the foot of the centre off the arc's sweep but within the
  // tolerance of its start: one meeting either way.
  const auto on = [](double r, double rad) { return P(r * std::cos(rad), r * std::sin(rad)); };
  const double deg = M_PI / 180.0;
  struct Row
  {
    std::string name;
    ArcEuclidean2D arc;
    SegmentEuclidean2D segment;
    P expected;
  };
  // The line passes at 0.564 tolerances from the centre of an arc of radius 1.1 tolerances, so the
  // two differ by less than one tolerance and the case resembles a graze. The foot (0, h) is about
  // 0.81 tolerances from the arc's start. The real crossing on the arc is at x = -sqrt(1.21 -
  // 0.318) = -0.944 tolerances.
  const double r = 1.1 * tolerance;
  const double h = 0.564 * tolerance;
  const double graze = 1.0 - 0.5 * tolerance;
  const std::vector<Row> rows = {
    // An arc a tolerance in radius (a hall way's sector), the line passing
    // within the tolerance of the centre: CGAL's crossing on the arc, not the
    // foot a tolerance off.
    {"an arc a tolerance in radius", ArcEuclidean2D(on(r, 135.0 * deg), on(r, 218.0 * deg), on(r, 301.0 * deg)),
     SegmentEuclidean2D(P(-3.0 * r, h), P(3.0 * r, h)), P(-std::sqrt(r * r - h * h), h)},
    // A unit circle grazed within the tolerance: a tangent, met at the foot
    // as circles touching within the tolerance meet once, though its true
    // crossings lie a thousand tolerances apart, one on the arc.
    {"a grazed unit circle", ArcEuclidean2D(on(1.0, 90.0 * deg - 0.6 * tolerance), P(1, 0), P(0, -1)),
     SegmentEuclidean2D(P(-0.01, graze), P(0.01, graze)), P(0.0, graze)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<P> meet = row.arc.intersectSegment(row.segment, false);
    // One point is required, not the foot and the crossing side by side. The bound of a thousandth
    // of a tolerance tells the two apart, as they lie about 0.94 tolerances from each other in the
    // first row.
    ASSERT_EQ(meet.size(), 1u);
    EXPECT_LT(meet[0].distance(row.expected), 1e-3 * tolerance);
  }
  // Only the first row is put to CGAL. In the second the expected point is the foot, which is a
  // matter of tolerance and not the exact crossing.
  const std::vector<P> exact = ckArcSegment(rows[0].arc, rows[0].segment);
  ASSERT_EQ(exact.size(), 1u);
  EXPECT_LT(exact[0].distance(rows[0].expected), 1e-3 * tolerance);
}

TEST(PlanarArc, PointSideAgreesWithCgalOrientation)
{
  std::mt19937 random(5);
  std::uniform_real_distribution<double> coord(-100.0, 100.0);
  int checked = 0;
  for (int i = 0; i < 2000; ++i) {
    const P a(coord(random), coord(random)), b(coord(random), coord(random)), p(coord(random), coord(random));
    const Exact::Line_2 exactLine(ex(a), ex(b));
    // The distance is squared, so 4 * tolerance * tolerance leaves out points within two
    // tolerances of the line, where the side may be decided by the tolerance instead of by the
    // orientation.
    if (CGAL::to_double(CGAL::squared_distance(exactLine, ex(p))) < 4 * tolerance * tolerance)
      continue;
    const CGAL::Orientation o = CGAL::orientation(ex(a), ex(b), ex(p));
    // Left of the direction from a to b is 1 and right of it is -1. With the points near the line
    // gone, a collinear result does not arise.
    EXPECT_EQ(LineEuclidean2D(a, b).getPointSide(p), o == CGAL::LEFT_TURN ? 1 : -1);
    ++checked;
  }
  EXPECT_GT(checked, 1900);
}

TEST(PlanarArc, NearestPointsBetweenArcsAndSegments)
{
  // Disjoint pairs with known nearest points: radial, interior, and end cases.
  const ArcEuclidean2D upper(P(0, 0), P(1, 0), P(-1, 0), false);
  // A half circle over the top, from (1, 0) counter-clockwise to (-1, 0). The calls return the
  // point on the arc and write the one on the other curve through the last argument.
  P other;
  P mine = upper.nearestPointSegment(SegmentEuclidean2D(P(-3, 3), P(3, 3)), other);
  expectNear(mine, P(0, 1));
  expectNear(other, P(0, 3));
  // The segment lies below the axis, where the arc has no points, so the arc's end (1, 0) answers
  // together with the segment's upper end.
  mine = upper.nearestPointSegment(SegmentEuclidean2D(P(2, -1), P(2, -3)), other);
  expectNear(mine, P(1, 0));
  expectNear(other, P(2, -1));
  const ArcEuclidean2D far(P(5, 0), P(5, -1), P(5, 1), true);  // the left half of the circle about (5, 0)
  mine = upper.nearestPointArc(far, other);
  // Nearest: this arc's end (1, 0) against the other's (4, 0).
  expectNear(mine, P(1, 0));
  expectNear(other, P(4, 0));
  const ArcEuclidean2D above(P(0, 5), P(-1, 5), P(1, 5), false);  // lower half about (0, 5)
  // Here both nearest points lie inside the arcs, on the line of centres: the top of one at (0, 1)
  // and the bottom of the other at (0, 4).
  mine = upper.nearestPointArc(above, other);
  expectNear(mine, P(0, 1));
  expectNear(other, P(0, 4));
  // Through the handles, with the roles exchanged by the segment.
  Point2D q;
  const Point2D got = Curve2D(SegmentEuclidean2D(P(-3, 3), P(3, 3))).nearestPoint(Curve2D(upper), q);
  // The caller's curve determines what is returned: asked of the segment, the result is the
  // segment's point at y = 3 and the argument receives the arc's at y = 1.
  EXPECT_NEAR(got.toEuclidean().y(), 3.0, 1e-9);
  EXPECT_NEAR(q.toEuclidean().y(), 1.0, 1e-9);
  // Projection of a segment on the arc, in the arc's order.
  P a, b;
  const auto pair = upper.projectSegment(SegmentEuclidean2D(P(-2, 2), P(2, 2)), a, b);
  // The arc starts in the east, so the projection begins with the segment's right end (2, 2),
  // although the segment itself runs from left to right.
  expectNear(pair.first, P(std::sqrt(0.5), std::sqrt(0.5)));
  expectNear(a, P(2, 2));
}

TEST(PlanarArc, SplitMovesOffsetsAndChords)
{
  // A circle split at two points: two arcs meeting there, covering the circle,
  // the first starting at the first point.
  const ArcEuclidean2D circle(P(0, 0), 2.0, true);
  const std::vector<ArcEuclidean2D> halves = circle.split({P(2, 0), P(-2, 0)});
  ASSERT_EQ(halves.size(), 2u);
  expectNear(halves[0].startPoint(), P(2, 0));
  expectNear(halves[0].endPoint(), P(-2, 0));
  expectNear(halves[1].startPoint(), P(-2, 0));
  expectNear(halves[1].endPoint(), P(2, 0));
  EXPECT_NEAR(halves[0].length() + halves[1].length(), circle.length(), 1e-12);
  // The pieces keep the sense of the circle, so the first runs from east to west by way of the
  // south. The circle's own start in the north is not a cut and lies inside the second piece.
  EXPECT_TRUE(halves[0].clockWise());
  expectNear(halves[0].midPoint(), P(0, -2));
  EXPECT_THROW(ArcEuclidean2D(P(0, 0), P(1, 0), P(0, 1), false).split({P(5, 5)}), X::InvalidGeometry);
  // The repeated cut at (0, 1) counts once and the cut at the start (1, 0) opens no piece of its
  // own, so three cuts leave two pieces.
  const std::vector<ArcEuclidean2D> pieces =
    ArcEuclidean2D(P(0, 0), P(1, 0), P(-1, 0), false).split({P(0, 1), P(0, 1), P(1, 0)});
  EXPECT_EQ(pieces.size(), 2u);

  // A rotated circle stays a circle of the same radius and sense.
  const ArcEuclidean2D turned = circle.rotate(P(5, 0), 37.0);
  EXPECT_TRUE(turned.isCircle());
  EXPECT_TRUE(turned.clockWise());
  EXPECT_NEAR(turned.radius(), 2.0, 1e-12);
  expectNear(turned.centerPoint(), P(0, 0).rotate(P(5, 0), 37.0));
  const ArcEuclidean2D quarter(P(0, 0), P(0, 1), P(1, 0), true);
  // A positive turn is clockwise, as azimuths are: the end in the east goes to the south.
  expectNear(quarter.rotate(P(0, 0), 90.0).endPoint(), P(0, -1));
  // The translation takes only the direction from the line: 3 along azimuth 90 moves (0, 1) to (3,
  // 1).
  expectNear(quarter.translate(LineEuclidean2D(P(0, 0), 90.0), 3.0).startPoint(), P(3, 1));

  // Offsets to the right of travel: outward for counter-clockwise, inward for
  // clockwise, circles included.
  struct Row
  {
    const char* what;
    ArcEuclidean2D arc;
    double d;
    double radius;
  };
  const std::vector<Row> rows = {
    {"ccw arc outward", ArcEuclidean2D(P(0, 0), P(10, 0), P(0, 10), false), 2.0, 12.0},
    {"cw arc inward", ArcEuclidean2D(P(0, 0), P(0, 10), P(10, 0), true), 2.0, 8.0},
    {"ccw circle outward", ArcEuclidean2D(P(0, 0), 10.0, false), 2.0, 12.0},
    {"cw circle inward", ArcEuclidean2D(P(0, 0), 10.0, true), 2.0, 8.0},
    {"cw circle outward", ArcEuclidean2D(P(0, 0), 10.0, true), -2.0, 12.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const ArcEuclidean2D offset = Curve2D(row.arc.parallel(row.d)).toArc().toEuclidean();
    EXPECT_NEAR(offset.radius(), row.radius, 1e-9);
    // A parallel of a circle has to remain a circle and not turn into an arc of a full turn, which
    // the constructors treat as something different.
    EXPECT_EQ(offset.isCircle(), row.arc.isCircle());
    EXPECT_EQ(offset.clockWise(), row.arc.clockWise());
  }
  // An inward offset by the whole radius would leave a radius of zero, which is refused.
  EXPECT_THROW(ArcEuclidean2D(P(0, 0), 10.0, true).parallel(10.0), X::InvalidGeometry);

  // Chords: a tolerant half circle keeps start, middle and end; a tight one
  // keeps every sagitta under the bound.
  const ArcEuclidean2D half(P(0, 0), P(1, 0), P(-1, 0), false);
  const std::vector<QRNReal2D> three = half.approxBySegment(5.0);
  ASSERT_EQ(three.size(), 3u);
  expectNear(P(three[1]), P(0, 1));
  const std::vector<QRNReal2D> fine = half.approxBySegment(1e-4);
  for (std::size_t i = 0; i + 1 < fine.size(); ++i) {
    // The middle of a chord is its point nearest the centre, so on the unit circle the sagitta is
    // 1 minus that distance. The small addition allows for rounding.
    const P m((fine[i] + fine[i + 1]) * 0.5);
    EXPECT_LE(1.0 - m.distance(P(0, 0)), 1e-4 + 1e-12);
  }
  EXPECT_EQ(half.segmentize(1e-4).size(), fine.size() - 1);
  // A sweep of 1e-4 in four chords has a sagitta of about 8e-11. The answer is the tolerance
  // itself, which acts as a lower limit on the reported error.
  EXPECT_EQ(ArcEuclidean2D(P(0, 0), P(1, 0), P(std::cos(1e-4), std::sin(1e-4)), false).getChordApproximationError(4),
            tolerance);
  // One chord across a half circle is the diameter, so the error is the whole radius, 1.
  EXPECT_NEAR(half.getChordApproximationError(1), 1.0 - std::cos(M_PI / 2), 1e-12);
  // The box holds the arc.
  const BoxEuclidean2D box = half.getBoundingBox();
  // This checks that the box is large enough, not that it is tight.
  for (int k = 0; k <= 100; ++k)
    EXPECT_TRUE(box.contains(half.evaluateAt(k / 100.0), 1e-12));
}

TEST(PlanarArcConstructions, FilletsAndTangentStarts)
{
  // Both lines pass through the origin, one heading east and one heading north. The side of travel
  // matters to the constructions, so the directions are part of the input.
  const LineEuclidean2D east(P(-20, 0), 90.0);
  const LineEuclidean2D north(P(0, -20), 0.0);
  struct Row
  {
    const char* what;
    ArcEuclidean2D arc;
    P centre, start, end;
    bool clockWise;
  };
  const std::vector<Row> rows = {
    {"fillet counter-clockwise", makeArc(east, north, 10.0, false), P(-10, 10), P(-10, 0), P(0, 10), false},
    {"fillet clockwise", makeArc(east, north, 10.0, true), P(10, -10), P(10, 0), P(0, -10), true},
    {"at tangent", makeArcAtTangent(LineEuclidean2D(P(0, 0), 0.0), 5.0, 90.0), P(5, 0), P(0, 0), P(5, 5), true},
    {"by length, half clockwise", makeArcByLength(P(0, 0), P(0, 2), 2 * M_PI), P(0, 0), P(0, 2), P(0, -2), true},
    {"by length, half counter-clockwise", makeArcByLength(P(0, 0), P(0, 2), -2 * M_PI), P(0, 0), P(0, 2),
     P(0, -2), false},
    {"from first origin", makeArcFromFirstOrigin(LineEuclidean2D(P(-10, 0), 90.0), LineEuclidean2D(P(0, 0), 0.0)),
     P(-10, 10), P(-10, 0), P(0, 10), false},
    {"to second origin", makeArcToSecondOrigin(LineEuclidean2D(P(-20, 0), 90.0), LineEuclidean2D(P(0, 10), 0.0)),
     P(-10, 10), P(-10, 0), P(0, 10), false},
    {"from first origin, anti-parallel",
     makeArcFromFirstOrigin(LineEuclidean2D(P(0, 0), 90.0), LineEuclidean2D(P(5, 10), 270.0)), P(0, 5), P(0, 0),
     P(0, 10), false},
    {"to second origin, anti-parallel",
     makeArcToSecondOrigin(LineEuclidean2D(P(7, 0), 90.0), LineEuclidean2D(P(0, 10), 270.0)), P(0, 5), P(0, 0),
     P(0, 10), false},
    {"about a centre", makeArc(east, north, P(-3, 3)), P(-3, 3), P(-3, 0), P(0, 3), false},
    {"leaving a line to a point", makeArc(LineEuclidean2D(P(0, 0), 90.0), P(2, 2)), P(0, 2), P(0, 0), P(2, 2),
     false},
    {"to a direction", makeArc(P(0, 0), P(0, 1), true, LineEuclidean2D(P(9, 9), 180.0)), P(0, 0), P(0, 1),
     P(1, 0), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    expectNear(row.arc.centerPoint(), row.centre, 1e-9);
    expectNear(row.arc.startPoint(), row.start, 1e-9);
    expectNear(row.arc.endPoint(), row.end, 1e-9);
    EXPECT_EQ(row.arc.clockWise(), row.clockWise);
  }
  // The clockwise fillet is the three-quarter loop leaving l1 heading east and
  // reaching l2 heading north.
  const ArcEuclidean2D loop = makeArc(east, north, 10.0, true);
  // Turning clockwise from an eastward to a northward heading takes 270 degrees, where the
  // counter-clockwise fillet takes 90. The tangents at both ends confirm that the loop follows the
  // lines' directions.
  EXPECT_NEAR(loop.sweepAngle(), 270.0, 1e-9);
  EXPECT_NEAR(loop.tangent(0.0).direction().x, 1.0, 1e-12);
  EXPECT_NEAR(loop.tangent(1.0).direction().y, 1.0, 1e-12);
  EXPECT_NEAR(makeArcAtTangent(LineEuclidean2D(P(0, 0), 0.0), 5.0, 90.0).sweepRad(), -M_PI / 2, 1e-12);

  // Four inputs without a solution: a target lying on the tangent line, which no finite circle
  // reaches; parallel lines for a fillet; parallel lines of the same direction from an origin; and
  // a start equal to the centre.
  EXPECT_THROW(makeArc(LineEuclidean2D(P(0, 0), 90.0), P(5, 0)), X::DegenerateGeometry);
  EXPECT_THROW(makeArc(east, LineEuclidean2D(P(0, 5), 90.0), 1.0, true), X::InvalidGeometry);
  EXPECT_THROW(makeArcFromFirstOrigin(east, LineEuclidean2D(P(0, 5), 90.0)), X::InvalidGeometry);
  EXPECT_THROW(makeArc(P(0, 0), P(0, 0), 90.0), X::InvalidGeometry);

  // Ending tangentially on a line and meeting the circle about p at right angles.
  const LineEuclidean2D base(P(0, 0), 90.0);
  const P p(0, 5);
  // The radius is passed as -2 and comes back as 2; the sign is not part of the resulting radius.
  // The arc starts on the circle of radius 3 about p and ends on the base line.
  const ArcEuclidean2D orthogonal = makeArc(base, p, 3.0, -2.0, false);
  EXPECT_NEAR(orthogonal.radius(), 2.0, 1e-9);
  EXPECT_NEAR(orthogonal.endPoint().y(), 0.0, 1e-9);
  EXPECT_NEAR(orthogonal.startPoint().distance(p), 3.0, 1e-9);
  const QRNReal2D r1 = orthogonal.startPoint().coord() - orthogonal.centerPoint().coord();
  const QRNReal2D r2 = orthogonal.startPoint().coord() - p.coord();
  // Two circles cross at right angles when their radii to the meeting point are perpendicular. The
  // vectors of length 2 and 3 put the centres sqrt 13 apart.
  EXPECT_NEAR(dot(r1, r2), 0.0, 1e-9);
}

TEST(PlanarArcConstructions, TangentSegmentsBetweenArcsInTheirFixedOrder)
{
  // Canonical frame: C1 at the origin, C2 at (10, 0); expected segments
  // [this -> other, other -> this], then placed at several centre-line angles
  // (45 and 225 put the centre line on the diagonal).
  const double q = std::sqrt(0.96);
  // With centres 10 apart, an outer tangent's normal leans by (2 - 1) / 10 = 0.1, giving sqrt(1 -
  // 0.01) on the unit circle and twice that, sqrt 3.96, on the circle of radius 2. For inner
  // tangents the lean is (1 + 1) / 10 = 0.2, hence sqrt(1 - 0.04).
  const double r = std::sqrt(0.99);
  const double s = std::sqrt(3.96);
  struct Row
  {
    const char* what;
    double r1, r2;
    bool cw1, cw2;
    P a0, b0, a1, b1;
  };
  // Circles of the same sense are joined by outer tangents and those of opposite sense by inner
  // ones, since a tangent has to follow the travel of both. Reversing both senses exchanges the
  // two sides. The second segment of a row goes back from the other circle.
  const std::vector<Row> rows = {
    {"ccw ccw equal", 1, 1, false, false, P(0, -1), P(10, -1), P(10, 1), P(0, 1)},
    {"cw cw equal", 1, 1, true, true, P(0, 1), P(10, 1), P(10, -1), P(0, -1)},
    {"ccw cw inner", 1, 1, false, true, P(0.2, -q), P(9.8, q), P(9.8, -q), P(0.2, q)},
    {"cw ccw inner", 1, 1, true, false, P(0.2, q), P(9.8, -q), P(9.8, q), P(0.2, -q)},
    {"ccw ccw outer", 1, 2, false, false, P(-0.1, -r), P(9.8, -s), P(9.8, s), P(-0.1, r)},
    {"cw cw outer", 1, 2, true, true, P(-0.1, r), P(9.8, s), P(9.8, -s), P(-0.1, -r)},
  };
  // An origin away from (0, 0) makes a mix-up of absolute and relative coordinates show, which a
  // circle about zero would conceal.
  const P origin(2, -3);
  for (double angle : {0.0, 45.0, 90.0, 225.0, 300.0}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.what) + " at " + std::to_string(angle));
      const ArcEuclidean2D c1(origin, row.r1, row.cw1);
      const ArcEuclidean2D c2(placed(origin, angle, 10, 0), row.r2, row.cw2);
      std::vector<SegmentEuclidean2D> got;
      ASSERT_EQ(outcomeOf([&] { got = c1.tangencySegmentsTowardsArc(c2); }), "ok");
      ASSERT_EQ(got.size(), 2u);
      const auto at = [&](const P& p) { return placed(origin, angle, p.x(), p.y()); };
      expectNear(got[0].startPoint(), at(row.a0), 1e-9);
      expectNear(got[0].endPoint(), at(row.b0), 1e-9);
      expectNear(got[1].startPoint(), at(row.a1), 1e-9);
      expectNear(got[1].endPoint(), at(row.b1), 1e-9);
      // Tangent at both ends, leaving and reaching each circle along its travel.
      expectTangentAt(got[0], got[0].startPoint(), c1);
      expectTangentAt(got[0], got[0].endPoint(), c2);
      expectTangentAt(got[1], got[1].startPoint(), c2);
      expectTangentAt(got[1], got[1].endPoint(), c1);
      const QRNReal2D d0 = got[0].endPoint().coord() - got[0].startPoint().coord();
      const QRNReal2D d1 = got[1].endPoint().coord() - got[1].startPoint().coord();
      // The tangency checks do not notice a segment running against a circle's travel. A positive
      // scalar product at both ends of both segments settles that.
      EXPECT_GT(dot(travelAt(c1, got[0].startPoint()), d0), 0.0);
      EXPECT_GT(dot(travelAt(c2, got[0].endPoint()), d0), 0.0);
      EXPECT_GT(dot(travelAt(c2, got[1].startPoint()), d1), 0.0);
      EXPECT_GT(dot(travelAt(c1, got[1].endPoint()), d1), 0.0);
    }
  }
  // The circles share a centre and one lies within the other, so no line can touch both.
  EXPECT_THROW(ArcEuclidean2D(P(0, 0), 1.0, false).tangencySegmentsTowardsArc(ArcEuclidean2D(P(0, 0), 2.0, false)),
               X::DegenerateGeometry);
}

TEST(PlanarArcConstructions, TangentArcsAndPointsInTheirFixedOrder)
{
  const P origin(-1, 4);
  for (double angle : {0.0, 45.0, 225.0}) {
    SCOPED_TRACE(angle);
    const auto at = [&](double x, double y) { return placed(origin, angle, x, y); };
    const ArcEuclidean2D c1(origin, 1.0, false);
    // The two circles have opposite senses, which does not affect the touching arcs' centres:
    // these follow from radii and distance alone.
    const ArcEuclidean2D c2(at(10, 0), 1.0, true);

    // Touching from outside: centres (5, +-sqrt 11), the left one first, each
    // pair [clockwise, counter-clockwise].
    const std::vector<ArcEuclidean2D> touching = c1.tangencyArcsTowardsArc(c2, 5.0);
    // Touching from outside, the centre is 5 + 1 = 6 from both circles' centres, which are 10
    // apart, so its height is sqrt(36 - 25) = sqrt 11. Two centres with two senses make four arcs.
    ASSERT_EQ(touching.size(), 4u);
    const P centres[2] = {at(5, std::sqrt(11.0)), at(5, -std::sqrt(11.0))};
    for (int i = 0; i < 4; ++i) {
      const ArcEuclidean2D& a = touching[i];
      EXPECT_EQ(a.clockWise(), i % 2 == 0) << i;
      expectNear(a.centerPoint(), centres[i / 2], 1e-9);
      EXPECT_NEAR(a.radius(), 5.0, 1e-9);
      // In both senses the arc starts on the first circle and ends on the second, so a clockwise
      // and a counter-clockwise arc of one centre together make up the full circle.
      EXPECT_NEAR(a.startPoint().distance(c1.centerPoint()), 1.0, 1e-9);
      EXPECT_NEAR(a.endPoint().distance(c2.centerPoint()), 1.0, 1e-9);
    }
    // An arc of radius 5 can bridge centres at most 1 + 10 + 1 = 12 apart. At 100 the answer is an
    // empty list and not an exception.
    EXPECT_TRUE(c1.tangencyArcsTowardsArc(ArcEuclidean2D(at(100, 0), 1.0, true), 5.0).empty());

    // Enclosing: centres (5, +-sqrt 24) at 7 from both, the left one first.
    const std::vector<ArcEuclidean2D> enclosing = c1.externalArcsTowardsArc(c2, 8.0);
    ASSERT_EQ(enclosing.size(), 4u);
    const P outer[2] = {at(5, std::sqrt(24.0)), at(5, -std::sqrt(24.0))};
    for (int i = 0; i < 4; ++i) {
      const ArcEuclidean2D& a = enclosing[i];
      EXPECT_EQ(a.clockWise(), i % 2 == 0) << i;
      expectNear(a.centerPoint(), outer[i / 2], 1e-9);
      EXPECT_NEAR(a.startPoint().distance(c1.centerPoint()), 1.0, 1e-9);
      EXPECT_NEAR(a.endPoint().distance(c2.centerPoint()), 1.0, 1e-9);
    }
    // An enclosing circle has to be larger than those it encloses. Equal to them it is degenerate,
    // smaller it is invalid, and the two cases throw different types.
    EXPECT_THROW(c1.externalArcsTowardsArc(c2, 1.0), X::DegenerateGeometry);
    EXPECT_THROW(c1.externalArcsTowardsArc(c2, 0.5), X::InvalidGeometry);

    // Tangent points towards a point: [travel points at p, backward tangent].
    const P p = at(2, 0);
    // For a point at distance 2 from a unit circle the touching points lie at 1 / 2 along the axis
    // and sqrt(1 - 0.25) to either side.
    const P up = at(0.5, std::sqrt(0.75));
    const P down = at(0.5, -std::sqrt(0.75));
    const std::vector<P> ccw = c1.tangentTowardsPoint(p);
    ASSERT_EQ(ccw.size(), 2u);
    expectNear(ccw[0], down);
    expectNear(ccw[1], up);
    const ArcEuclidean2D clockwise(origin, 1.0, true);
    const std::vector<P> cw = clockwise.tangentTowardsPoint(p);
    ASSERT_EQ(cw.size(), 2u);
    expectNear(cw[0], up);
    expectNear(cw[1], down);
    for (const ArcEuclidean2D* arc : {&c1, &clockwise}) {
      const std::vector<P> t = arc->tangentTowardsPoint(p);
      // At the first point the travel leads towards p and at the second away from it, so the order
      // of the pair follows the sense of the circle: the two circles list the same points
      // exchanged.
      EXPECT_GT(dot(travelAt(*arc, t[0]), p.coord() - t[0].coord()), 0.0);
      EXPECT_LT(dot(travelAt(*arc, t[1]), p.coord() - t[1].coord()), 0.0);
    }
    // The count falls with the distance: two points from outside, one from a point on the circle,
    // none from inside.
    EXPECT_EQ(c1.tangentTowardsPoint(at(1, 0)).size(), 1u);
    EXPECT_TRUE(c1.tangentTowardsPoint(at(0.5, 0)).empty());

    // Parallel tangents: [along the line, against it].
    const LineEuclidean2D direction(P(50, 50), 90.0 - angle);
    const std::vector<P> parallel = c1.tangencyPointsOfParallel(direction);
    ASSERT_EQ(parallel.size(), 2u);
    expectNear(parallel[0], at(0, -1));
    expectNear(parallel[1], at(0, 1));
    expectNear(c1.tangencyLineOfParallel(direction).origin(), at(0, -1));
    // The clockwise circle travels along the line at its other side, so the first point changes
    // from the bottom to the top of the frame.
    expectNear(clockwise.tangencyPointsOfParallel(direction)[0], at(0, 1));

    // A tangent segment meeting the line at 30 degrees, tangent to the circle.
    const LineEuclidean2D target(at(0, 5), 90.0 - angle);
    const SegmentEuclidean2D fixed = c1.tangencySegmentAtFixedAngle(target, 30.0);
    expectTangentAt(fixed, fixed.startPoint(), c1);
    // The end lies on the target line when it coincides with its own projection.
    EXPECT_NEAR(target.projectPoint(fixed.endPoint()).distance(fixed.endPoint()), 0.0, 1e-9);
    const QRNReal2D run = (fixed.endPoint().coord() - fixed.startPoint().coord()).normalized();
    // The absolute value leaves open whether the segment runs with or against the line; the angle
    // between the two is fixed in either case.
    EXPECT_NEAR(std::fabs(dot(run, target.direction())), std::cos(M_PI / 6), 1e-9);

    // Touching circles of radius 2 through p = (4, 0): their touching points.
    const std::vector<P> through = c1.arcTangentTowardsPoint(at(4, 0), 2.0);
    ASSERT_EQ(through.size(), 2u);
    for (const P& t : through) {
      EXPECT_NEAR(t.distance(origin), 1.0, 1e-9);
      // The centre of the touching circle lies on the ray through the touching point, at 1 + 2 = 3
      // times the unit radius. Its distance of 2 from (4, 0) shows that the circle passes through
      // that point.
      const P centre(origin.coord() + (t.coord() - origin.coord()) * 3.0);
      EXPECT_NEAR(centre.distance(at(4, 0)), 2.0, 1e-9);
    }
    // The first point lies to the left of the direction towards the given point and the second to
    // the right.
    EXPECT_GT(LineEuclidean2D(origin, at(4, 0)).getPointSide(through[0]), 0);
    EXPECT_LT(LineEuclidean2D(origin, at(4, 0)).getPointSide(through[1]), 0);
  }
}

TEST(PlanarArcConstructions, DuplicateSegmentsGoFirstOccurrenceStays)
{
  const SegmentEuclidean2D s(P(0, 0), P(1, 0));
  const SegmentEuclidean2D t(P(0, 1), P(1, 1));
  // The reversed segment counts as a duplicate too, so five entries shrink to two, in the order in
  // which they first appeared.
  std::vector<SegmentEuclidean2D> list = {s, t, s, s, s.inverse()};
  removeDuplicateSegments(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_TRUE(list[0].startPoint().equals(s.startPoint()));
  EXPECT_TRUE(list[1].startPoint().equals(t.startPoint()));
}

TEST(PlanarArcHandle, FactoriesDecideTheMetricAndBuildTheConcreteArcs)
{
  const Point2D o(P(0, 0)), a(P(0, 2)), b(P(2, 0)), c(P(-2, 0)), far(P(0, 5));
  const Line2D east(LineEuclidean2D(P(-20, 0), 90.0)), north(LineEuclidean2D(P(0, -20), 0.0));
  const Point2D g(PointEllipsoidic2D(10, 45));
  const Line2D geodesic(LineEllipsoidic2D(PointEllipsoidic2D(10, 45), 30.0));
  // Each row compares a factory called with handles to its planar counterpart, then calls it with
  // an ellipsoidic argument. The calls are held as functions because the second one may throw.
  struct Row
  {
    const char* what;
    std::function<Arc2D()> handle;
    ArcEuclidean2D concrete;
    std::function<Arc2D()> other;
    std::string otherOutcome;
  };
  // Where a factory takes several geometric arguments, mixing the metrics is refused. Where one
  // line or point is the sole such argument, the ellipsoidic arc is simply built, and the row
  // expects "ok".
  const std::string I = "IncompatibleGeometry";
  const std::string built = "ok";
  const LineEuclidean2D e = east.toEuclidean(), n = north.toEuclidean();
  const std::vector<Row> rows = {
    {"line, radius, sweep", [&] { return makeArc(east, 3.0, 45.0); }, makeArc(e, 3.0, 45.0),
     [&] { return makeArc(geodesic, 3.0, 45.0); }, built},
    {"three points", [&] { return makeArc(a, b, Point2D(P(0, -2))); }, makeArc(P(0, 2), P(2, 0), P(0, -2)),
     [&] { return makeArc(a, b, g); }, I},
    {"chord and radius", [&] { return makeArc(b, c, 2.0, true); }, makeArc(P(2, 0), P(-2, 0), 2.0, true),
     [&] { return makeArc(b, g, 2.0, true); }, I},
    {"centre, start, end", [&] { return makeArc(o, a, b, true); }, makeArc(P(0, 0), P(0, 2), P(2, 0), true),
     [&] { return makeArc(o, a, g, true); }, I},
    {"centre, start, sweep", [&] { return makeArc(o, a, 90.0); }, makeArc(P(0, 0), P(0, 2), 90.0),
     [&] { return makeArc(o, g, 90.0); }, I},
    {"line and end", [&] { return makeArc(east, a); }, makeArc(e, P(0, 2)), [&] { return makeArc(geodesic, a); }, I},
    {"circle on a line", [&] { return makeCircle(east, 2.0, true); }, makeCircle(e, 2.0, true),
     [&] { return makeCircle(geodesic, 2.0, true); }, built},
    {"circle", [&] { return makeCircle(o, 2.0, false); }, makeCircle(P(0, 0), 2.0, false),
     [&] { return makeCircle(g, 2.0, false); }, built},
    {"fillet", [&] { return makeArc(east, north, 10.0, false); }, makeArc(e, n, 10.0, false),
     [&] { return makeArc(east, geodesic, 10.0, false); }, I},
    {"about a centre", [&] { return makeArc(east, north, Point2D(P(-3, 3))); }, makeArc(e, n, P(-3, 3)),
     [&] { return makeArc(geodesic, north, Point2D(P(-3, 3))); }, I},
    {"from first origin", [&] { return makeArcFromFirstOrigin(east, north); }, makeArcFromFirstOrigin(e, n),
     [&] { return makeArcFromFirstOrigin(east, geodesic); }, I},
    {"to second origin", [&] { return makeArcToSecondOrigin(east, north); }, makeArcToSecondOrigin(e, n),
     [&] { return makeArcToSecondOrigin(east, geodesic); }, I},
    {"at tangent", [&] { return makeArcAtTangent(north, 5.0, 90.0); }, makeArcAtTangent(n, 5.0, 90.0),
     [&] { return makeArcAtTangent(geodesic, 5.0, 90.0); }, built},
    {"to a direction", [&] { return makeArc(o, a, true, Line2D(LineEuclidean2D(P(9, 9), 180.0))); },
     makeArc(P(0, 0), P(0, 2), true, LineEuclidean2D(P(9, 9), 180.0)), [&] { return makeArc(o, a, true, geodesic); }, I},
    {"orthogonal to a circle", [&] { return makeArc(Line2D(LineEuclidean2D(P(0, 0), 90.0)), far, 3.0, -2.0, false); },
     makeArc(LineEuclidean2D(P(0, 0), 90.0), P(0, 5), 3.0, -2.0, false),
     [&] { return makeArc(geodesic, far, 3.0, -2.0, false); }, I},
    {"by length", [&] { return makeArcByLength(o, a, M_PI); }, makeArcByLength(P(0, 0), P(0, 2), M_PI),
     [&] { return makeArcByLength(o, g, M_PI); }, I},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Arc2D arc = row.handle();
    ASSERT_TRUE(arc.isEuclidean());
    // The arcs are compared by centre, ends, sense and circle flag, since ends alone would not
    // separate the two arcs of one chord.
    const ArcEuclidean2D& got = arc.toEuclidean();
    expectNear(got.centerPoint(), row.concrete.centerPoint());
    expectNear(got.startPoint(), row.concrete.startPoint());
    expectNear(got.endPoint(), row.concrete.endPoint());
    EXPECT_EQ(got.clockWise(), row.concrete.clockWise());
    EXPECT_EQ(got.isCircle(), row.concrete.isCircle());
    EXPECT_NEAR(arc.sweepAngle(), row.concrete.sweepAngle(), 1e-12);
    EXPECT_NEAR(arc.startAngle(), row.concrete.startAngle(), 1e-12);
    EXPECT_EQ(outcomeOf([&] { row.other(); }), row.otherOutcome);
  }
  // An ellipsoidic deciding point refuses a planar argument too.
  EXPECT_EQ(outcomeOf([&] { makeArc(g, a, 90.0); }), I);
  // Kind operations through the handle: the tangency lists keep their order.
  const Arc2D c1 = makeCircle(o, 1.0, false);
  const Arc2D c2 = makeCircle(Point2D(P(10, 0)), 1.0, false);
  // The same two circles as in the table of tangent segments, so the first segment has to start at
  // (0, -1) here too.
  const std::vector<Segment2D> tangents = c1.tangencySegmentsTowardsArc(c2);
  ASSERT_EQ(tangents.size(), 2u);
  expectNear(tangents[0].startPoint().toEuclidean(), P(0, -1));
  EXPECT_EQ(c1.tangencyArcsTowardsArc(c2, 5.0).size(), 4u);
  EXPECT_TRUE(c1.tangencyArcsTowardsArc(c2, 5.0)[0].clockWise());
}

TEST(PlanarArc, UnlessFlattenedAsTheArcMadeThenFlattened)
{
  // The arc between two points made and then flattened where its chord error is
  // below the tolerance is the reference: the same segments to the last bit,
  // or the same arc and box, or the same refusal.
  struct Row
  {
    const char* what;
    P p1, p2;
    double radius;
    bool clockWise;
    double maxError;
  };
  // In the first row a chord of 0.3 on radius 5 turns by 0.06, and eight chords miss it by about
  // 3.5e-5, below 0.005, so it is flattened. A quarter turn on the same radius misses by about
  // 0.024, so it is kept at 0.005 and flattened at 0.5.
  std::vector<Row> rows = {
    {"small turn, flattened", P(0, 0), P(0.3, 0.01), 5.0, false, 0.005},
    {"small turn the other way", P(0, 0), P(0.3, 0.01), -5.0, true, 0.005},
    {"quarter turn, kept", P(5, 0), P(0, 5), -5.0, false, 0.005},
    {"quarter turn, flattened in many", P(5, 0), P(0, 5), -5.0, false, 0.5},
    {"long way round, kept", P(0, 0), P(1, 0), 5.0, false, 0.005},
    {"half turn", P(-5, 0), P(5, 0), 5.0, true, 0.005},
    {"ends one tolerance apart", P(0, 0), P(1e-6, 0), 5.0, false, 0.005},
    {"same ends", P(1, 1), P(1, 1), 5.0, false, 0.005},
    {"radius below half the chord", P(0, 0), P(20, 0), 5.0, false, 0.005},
  };
  std::mt19937 random(26);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int k = 0; k < 200; ++k) {
    const P c(100 * u(random), 100 * u(random));
    // Radii run from 0.5 to 20.5 and turns up to 0.8 radians either way. The sense follows the
    // sign of the turn, and the sign of the radius alternates, so the centre falls on either side
    // of the chord.
    const double r = 0.5 + 10 * (u(random) + 1), a = M_PI * u(random), turn = 0.8 * u(random);
    const bool cw = turn < 0;
    rows.push_back({"seeded", P(c.x() + r * std::cos(a), c.y() + r * std::sin(a)),
                    P(c.x() + r * std::cos(a + turn), c.y() + r * std::sin(a + turn)), k % 2 ? r : -r, cw,
                    std::max(1e-5, 0.001 * r)});
  }
  // Both coordinates are compared without tolerance, since the shortcut has to compute the same
  // numbers and not just close ones.
  const auto bits = [](const P& p) { return std::make_pair(p.x(), p.y()); };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<SegmentEuclidean2D> expected;
    std::optional<ArcEuclidean2D> expectedArc;
    // The reference path: make the arc, ask for its error with eight chords, then keep or flatten
    // it. If the constructor throws, both results stay empty and the text records the refusal. The
    // 8 has to match the count passed to the tested call.
    const std::string made = outcomeOf([&] {
      const ArcEuclidean2D arc(row.p1, row.p2, row.radius, row.clockWise);
      if (arc.getChordApproximationError(8) < row.maxError)
        expected = arc.segmentize(row.maxError);
      else
        expectedArc = arc;
    });
    std::vector<SegmentEuclidean2D> got;
    std::optional<ArcEuclidean2D> gotArc;
    ASSERT_EQ(outcomeOf([&] {
                gotArc = ArcEuclidean2D::unlessFlattened(row.p1, row.p2, row.radius, row.clockWise, 8, row.maxError, got);
              }),
              made);
    if (made != "ok")
      continue;
    // An empty optional means that the arc was flattened and its segments are in the list. Both
    // paths have to take the same branch before their contents can be compared.
    ASSERT_EQ(gotArc.has_value(), expectedArc.has_value());
    if (gotArc) {
      EXPECT_EQ(bits(gotArc->centerPoint()), bits(expectedArc->centerPoint()));
      EXPECT_EQ(gotArc->radius(), expectedArc->radius());
      EXPECT_EQ(gotArc->sweepAngle(), expectedArc->sweepAngle());
      EXPECT_EQ(gotArc->length(), expectedArc->length());
      EXPECT_EQ(bits(gotArc->getBoundingBox().minCoord()), bits(expectedArc->getBoundingBox().minCoord()));
      EXPECT_EQ(bits(gotArc->getBoundingBox().maxCoord()), bits(expectedArc->getBoundingBox().maxCoord()));
      continue;
    }
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(bits(got[i].startPoint()), bits(expected[i].startPoint())) << i;
      EXPECT_EQ(bits(got[i].endPoint()), bits(expected[i].endPoint())) << i;
    }
  }
}

TEST(PlanarArc, FirstHalfChordTakenWhereItsMiddleLiesWithin)
{
  // The approximation keeps start, half and end exactly where the point a
  // quarter along lies within the distance of the first half's chord, near
  // that distance on either side, far from the origin and for long sweeps too.
  struct Row
  {
    // The rows mix large and tiny radii, long and short sweeps in both senses, and centres far
    // from the origin, where coordinates lose their last digits to rounding.
    P centre;
    double radius, startAzimuth, sweepDegrees;
  };
  const std::vector<Row> rows = {
    {P(0, 0), 5.0, 17.0, 1.1},       {P(0, 0), 5.0, 355.0, -1.1},   {P(1e5, -3e4), 5.0, 115.0, 1.7},
    {P(0, 0), 1000.0, 57.0, 28.0},   {P(-7, 3), 1.0, 229.0, -115.0}, {P(0, 0), 1.0, 0.0, 344.0},
    {P(2e6, 1e6), 0.01, 172.0, 0.06}, {P(0, 0), 1e-3, 315.0, 223.0},
  };
  for (const Row& row : rows)
    for (const double factor : {0.5, 0.999, 1.001, 2.0, 100.0}) {
      const ArcEuclidean2D arc(LineEuclidean2D(row.centre, row.startAzimuth), row.radius, row.sweepDegrees);
      const QRNReal2D a = arc.evaluateAt(0.0).coord(), b = arc.evaluateAt(0.5).coord(), m = arc.evaluateAt(0.25).coord();
      const QRNReal2D chord = b - a;
      // The distance of the quarter point from the line through start and half: the cross product
      // divided by the chord's length.
      const double middle = std::fabs(chord.x * (m.y - a.y) - chord.y * (m.x - a.x)) / chord.norm();
      // The sagitta of half the arc is radius * (1 - cos(sweep / 4)), and dividing by 720 turns
      // degrees into a quarter of the sweep in radians. For radius 1000 and 28 degrees this is
      // 1000 * (1 - cos 7) = 7.45. The factors 0.999 and 1.001 place the limit just to either side
      // of it.
      const double maxDistance = factor * row.radius * (1.0 - std::cos(row.sweepDegrees * M_PI / 720.0));
      SCOPED_TRACE(::testing::Message() << row.radius << " " << row.sweepDegrees << " x" << factor);
      const std::vector<QRNReal2D> points = arc.approxBySegment(maxDistance);
      // The measured distance decides, not the factor, because rounding can move it across the
      // limit in the far-off rows.
      if (middle <= maxDistance) {
        ASSERT_EQ(points.size(), 3u);
        // The half point has to be the evaluated one byte for byte, not a recomputed neighbour.
        EXPECT_EQ(std::memcmp(&points[1], &b, sizeof b), 0);
      } else {
        EXPECT_GT(points.size(), 3u);
      }
    }
}

namespace {

// Equality of two plane curves asked through their handles' points, as the
// segment and arc pairs once were: the reference of their concrete answer.
// c1.equals(c2) asks c2's curve about c1's.
bool equalThroughHandles(const Curve2D& c1, const Curve2D& c2)
{
  const Curve2D& first = c2;
  const Curve2D& second = c1;
  // Equal ends do not make equal curves, since the upper and lower half of a circle share theirs.
  // Each curve therefore also has to contain the other's middle. The return below asks the same
  // with the ends crossed, so the direction of travel does not matter.
  if (second.startPoint().equals(first.startPoint()) && second.endPoint().equals(first.endPoint()) &&
      second.contains(first.midPoint()) && first.contains(second.midPoint()))
    return true;
  return second.startPoint().equals(first.endPoint()) && second.endPoint().equals(first.startPoint()) &&
         second.contains(first.midPoint()) && first.contains(second.midPoint());
}

}  // namespace

TEST(PlanarArc, EqualityWithSegmentsAndArcsAsThroughTheirHandles)
{
  // Arcs of a sagitta from none to three tolerances over their chord, against
  // the chord, a shifted chord and an arc of a slightly other bulge, with ends up
  // to 1.5 tolerances apart, either way round.
  std::mt19937 rng(156);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double t = tolerance;
  const auto point = [](double x, double y) { return Point2D(PointEuclidean2D(x, y)); };
  int equal = 0, unequal = 0;
  for (int k = 0; k < 800; ++k) {
    const double x0 = 100 * u(rng), y0 = 100 * u(rng), angle = 2 * M_PI * u(rng), length = 1e-4 + 10 * u(rng);
    const double dx = std::cos(angle), dy = std::sin(angle);
    const double x1 = x0 + length * dx, y1 = y0 + length * dy;
    // The middle point is moved off the chord's middle along the normal (-dy, dx), by a distance
    // which becomes the sagitta.
    const auto arcOf = [&](double sagitta) {
      return Curve2D(makeArc(point(x0, y0), point((x0 + x1) / 2 - sagitta * dy, (y0 + y1) / 2 + sagitta * dx),
                             point(x1, y1)));
    };
    // The small addition keeps the sagitta above zero, as three collinear points are refused as an
    // arc.
    const Curve2D arc = arcOf(3 * t * u(rng) + 1e-9);
    // Shifts of up to 1.5 tolerances fall on both sides of the limit at which two points count as
    // equal.
    const double r = 1.5 * t * u(rng), phi = 2 * M_PI * u(rng);
    const double ox = r * std::cos(phi), oy = r * std::sin(phi);
    Curve2D other;
    // A segment with both ends shifted, one with just its start shifted, or an arc over the same
    // ends with a bulge of its own.
    switch (k % 3) {
    case 0:
      other = Curve2D(makeSegment(point(x0 + ox, y0 + oy), point(x1 + ox, y1 + oy)));
      break;
    case 1:
      other = Curve2D(makeSegment(point(x0 + ox, y0 + oy), point(x1, y1)));
      break;
    default:
      other = arcOf(3 * t * u(rng) + 1e-9);
      break;
    }
    // Reversal goes by k modulo 2 and the kind by k modulo 3, so over six rounds each kind occurs
    // in both directions.
    if (k % 2)
      other = other.inverse();
    // Asked both ways round, because the points are compared by tolerance and the roles of the two
    // curves differ in the reference.
    for (const auto& pair : {std::make_pair(arc, other), std::make_pair(other, arc)}) {
      const bool expected = equalThroughHandles(pair.first, pair.second);
      EXPECT_EQ(pair.first.equals(pair.second), expected) << k;
      (expected ? equal : unequal) += 1;
    }
  }
  // Both answers are reached.
  EXPECT_GT(equal, 100);
  EXPECT_GT(unequal, 100);
}

namespace {

// The split positions as the handles gave them: every question asked of the
// curve's and the points' handles.
std::vector<SplitPosition> splitPositionsThroughHandles(const Curve2D& curve, const std::vector<Point2D>& points)
{
  std::vector<SplitPosition> items;
  for (const Point2D& p : points) {
    // One point off the curve refuses the whole list, before any position is returned.
    if (!curve.contains(p))
      throw X::InvalidGeometry();
    const double t = curve.parameterAt(p);
    // Strictly inside, so cuts at an end are dropped here; the two ends are added once below,
    // whatever the cuts were.
    if (t > 0.0 && t < 1.0)
      items.push_back({t, p});
  }
  items.push_back({0.0, curve.evaluateAt(0.0)});
  items.push_back({1.0, curve.evaluateAt(1.0)});
  // A stable sort keeps cuts with the same parameter in the order given, which settles which of
  // them survives the merging.
  std::stable_sort(items.begin(), items.end(),
                   [](const SplitPosition& a, const SplitPosition& b) { return a.t < b.t; });
  std::size_t e = 0;
  // Neighbours at equal points are merged. At the front the second goes, so the start stays;
  // elsewhere the earlier goes, so a cut beside the end gives way to the end itself. With two
  // entries left the loop stops, which keeps both ends of a circle although they coincide.
  while (items.size() >= 3 && e + 1 < items.size()) {
    if (items[e].point.equals(items[e + 1].point))
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(e == 0 ? 1 : e));
    else
      ++e;
  }
  return items;
}

// Stricter than ==, which takes 0.0 and -0.0 as equal.
bool sameBits(double a, double b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST(PlanarArc, SplitAndMeetingPiecesAsThroughTheirHandles)
{
  // Seeded arcs and circles cut at points along them, at their ends, within and
  // beyond the tolerance off the ends and off the arc, repeated, and in every
  // order: the arc's own split positions and the arrangement's arc pieces
  // against the handles' path, bit for bit, throwing alike.
  std::mt19937 rng(156);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double tol = tolerance;
  int split = 0, thrown = 0, whole = 0;
  for (int k = 0; k < 600; ++k) {
    const P c(100 * u(rng) - 50, 100 * u(rng) - 50);
    // The exponent runs evenly from -3 to 2, so radii from 0.001 to 100 are equally likely by
    // magnitude.
    const double r = std::pow(10.0, -3.0 + 5.0 * u(rng));
    // The sweep stays between 0.01 and 6.21 radians, just short of a full turn, and its sign
    // alternates from round to round.
    const double a0 = 2 * M_PI * u(rng), sweep = (k % 2 ? -1 : 1) * (0.01 + 6.2 * u(rng));
    const auto on = [&](double a, double off) {
      return P(c.coord().x + (r + off) * std::cos(a), c.coord().y + (r + off) * std::sin(a));
    };
    // Rounds ending in 9 take a circle, with the sense alternating: 9 and 29 are clockwise, 19 and
    // 39 are not. The rest are arcs through three points computed on the circle.
    const ArcEuclidean2D arc = k % 10 == 9 ? ArcEuclidean2D(c, r, k % 4 == 1)
                                           : ArcEuclidean2D(on(a0, 0), on(a0 + sweep / 2, 0), on(a0 + sweep, 0));
    std::vector<P> cuts;
    // From no cuts to five. A "repeated" draw adds nothing while the list is still empty, so the
    // list can end up shorter than n.
    const int n = static_cast<int>(u(rng) * 6);
    for (int i = 0; i < n; ++i) {
      switch (static_cast<int>(u(rng) * 6)) {
      case 0:  // on the arc
        cuts.push_back(arc.evaluateAt(u(rng)));
        break;
      case 1:  // an end
        cuts.push_back(u(rng) < 0.5 ? arc.startPoint() : arc.endPoint());
        break;
      case 2: {  // within and beyond the tolerance beside an end
        const P e = u(rng) < 0.5 ? arc.startPoint() : arc.endPoint();
        // 0.9 tolerances still counts as the end and 3 does not, though in some directions the
        // latter can lie on the arc.
        const double d = (u(rng) < 0.7 ? 0.9 : 3.0) * tol, phi = 2 * M_PI * u(rng);
        cuts.push_back(P(e.coord().x + d * std::cos(phi), e.coord().y + d * std::sin(phi)));
        break;
      }
      case 3: {  // off the arc, radially
        const P q = arc.evaluateAt(u(rng));
        // The factor scales the vector from the centre, so dividing by the radius makes the
        // displacement 0.5 or 4 tolerances whatever the size of the arc, outwards or inwards.
        const double f = (u(rng) < 0.7 ? 0.5 : 4.0) * tol / r * (u(rng) < 0.5 ? -1 : 1);
        cuts.push_back(P(c.coord().x + (q.coord().x - c.coord().x) * (1 + f),
                         c.coord().y + (q.coord().y - c.coord().y) * (1 + f)));
        break;
      }
      default:  // repeated
        if (!cuts.empty())
          cuts.push_back(cuts[static_cast<std::size_t>(u(rng) * static_cast<double>(cuts.size()))]);
        break;
      }
    }
    const Curve2D curve(arc);
    const std::vector<Point2D> handles(cuts.begin(), cuts.end());
    // The tested template fills a type of the caller's choosing; this one mirrors the parameter
    // and point of the reference's entries.
    struct Cut
    {
      double t;
      P point;
    };
    std::vector<SplitPosition> expected;
    bool expectThrow = false;
    // The reference runs first and decides whether the tested call has to throw. Just the one
    // exception type is caught, so a different failure would end the test.
    try {
      expected = splitPositionsThroughHandles(curve, handles);
    } catch (const X::InvalidGeometry&) {
      expectThrow = true;
    }
    if (expectThrow) {
      EXPECT_THROW(details::splitPositionsOn<Cut>(arc, cuts), X::InvalidGeometry) << k;
      ++thrown;
    } else {
      const std::vector<Cut> got = details::splitPositionsOn<Cut>(arc, cuts);
      ASSERT_EQ(got.size(), expected.size()) << k;
      for (std::size_t i = 0; i < got.size(); ++i) {
        const QRNReal2D p = got[i].point.coord(), q = expected[i].point.toEuclidean().coord();
        // Parameters and coordinates must agree in their bits, so both the values and the choice
        // among merged cuts have to be the same.
        EXPECT_TRUE(sameBits(got[i].t, expected[i].t) && sameBits(p.x, q.x) && sameBits(p.y, q.y)) << k << " " << i;
      }
    }
    // This part runs in the refused rounds as well: neither call may throw for cuts off the arc,
    // and both have to produce the same pieces.
    const std::vector<Curve2D> mine = details::arcPiecesAtMeetings(curve, arc, cuts);
    const std::vector<Curve2D> theirs = details::piecesAtMeetings(curve, handles);
    ASSERT_EQ(mine.size(), theirs.size()) << k;
    (mine.size() > 1 ? split : whole) += 1;
    for (std::size_t i = 0; i < mine.size(); ++i) {
      const ArcEuclidean2D* a = details::planarCurveOf(mine[i]).arc;
      const ArcEuclidean2D* b = details::planarCurveOf(theirs[i]).arc;
      // Both pointers have to be set before the arcs are read. They point at the pieces' arcs, and
      // the two lists stay alive through the loop.
      ASSERT_TRUE(a && b) << k;
      // Centre, radius, start, sweep and the circle flag are compared directly, so that pieces
      // which merely look alike within a tolerance do not pass.
      EXPECT_TRUE(sameBits(a->radius(), b->radius()) && sameBits(a->startRad(), b->startRad()) &&
                  sameBits(a->sweepRad(), b->sweepRad()) &&
                  sameBits(a->centerPoint().coord().x, b->centerPoint().coord().x) &&
                  sameBits(a->centerPoint().coord().y, b->centerPoint().coord().y) &&
                  a->isCircle() == b->isCircle())
        << k << " " << i;
    }
  }
  // Every outcome is reached.
  EXPECT_GT(split, 100);
  // Cuts are drawn at random, so these minima make sure that refused cut lists and curves left
  // whole came up often enough to be tested.
  EXPECT_GT(thrown, 50);
  EXPECT_GT(whole, 50);
}
