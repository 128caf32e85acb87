// Tangencies, fillets and nearest points of the arc on the ellipsoid against
// GeographicLib's GeodSolve: a tangent geodesic, sampled densely with -L, comes
// no nearer to the centre than the radius and reaches it at the touch point; two
// touching circles meet at their radii with opposite (outside) or equal (inside)
// directions towards their centres. The fixed orders of the lists as a table.

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>

#include "GeodesyToolRun.h"
#include "KernelOutcome.h"

#include <gtest/gtest.h>

#include <algorithm>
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
using geodesyTools::azimuthGap;
using geodesyTools::toolNumber;

// Point coordinates hold the longitude in x and the latitude in y, while GeodSolve reads the
// latitude first. For kCentre, G(2, 48), the text is therefore the number 48 followed by 2.
std::string latLon(const G& p)
{
  return toolNumber(p.coord().y) + " " + toolNumber(p.coord().x);
}

// One solved inverse problem: azimuths in degrees, length in metres. Both azimuths point forwards
// along the geodesic from the first point to the second, so azi2 is the direction of travel on
// arrival, not the direction back. The checks below rely on that to carry a direction to a touch
// point.
struct Inverse
{
  double azi1;
  double azi2;
  double s12;
};

// GeodSolve -i for each pair.
std::vector<Inverse> toolInverse(const std::vector<std::pair<G, G>>& pairs)
{
  std::string input;
  for (const auto& pq : pairs)
    input += latLon(pq.first) + " " + latLon(pq.second) + "\n";
  // An output line that does not hold exactly three numbers is dropped, so the result can be
  // shorter than the input and later entries would move up. Callers that index the result
  // therefore compare its size first.
  std::vector<Inverse> out;
  // The precision option asks for far more digits than the tool prints by default; otherwise
  // rounding in the text would swamp tolerances of 1e-7 m and 1e-8 degrees.
  for (const std::string& line : geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-i", "-p", "12"}, input)) {
    const std::vector<double> v = geodesyTools::toolNumbers(line);
    if (v.size() == 3)
      out.push_back({v[0], v[1], v[2]});
  }
  return out;
}

Inverse toolInverse(const G& a, const G& b)
{
  const std::vector<Inverse> r = toolInverse({{a, b}});
  // Without an answer the distance is NaN, which fails each EXPECT_NEAR on it, so a tool that did
  // not run cannot look like a match.
  return r.empty() ? Inverse{NAN, NAN, NAN} : r.front();
}

// The points of the geodesic from `origin` along `azimuth` at the distances, by GeodSolve -L.
std::vector<G> toolLine(const G& origin, double azimuth, const std::vector<double>& distances)
{
  // With -L the start and azimuth are given once as arguments and each input line is one distance
  // in metres; a negative distance gives a point behind the start.
  std::string input;
  for (const double s : distances)
    input += toolNumber(s) + "\n";
  std::vector<G> out;
  const std::vector<std::string> arguments = {"-L", toolNumber(origin.coord().y), toolNumber(origin.coord().x),
                                              toolNumber(azimuth), "-p", "12"};
  for (const std::string& line : geodesyTools::runTool(GEODSOLVE_PROGRAM, arguments, input)) {
    const std::vector<double> v = geodesyTools::toolNumbers(line);
    // The tool prints latitude, longitude and azimuth; the first two are swapped to build a point,
    // and the azimuth is not used.
    if (v.size() == 3)
      out.emplace_back(v[1], v[0]);
  }
  return out;
}

// The geodesic through `touch` along `azimuth` touches the circle (centre,
// radius) there: sampled every 2 mm within 1 m of the touch and every 25 m
// within 2.5 km, it comes no nearer than the radius and reaches it.
void expectTangentGeodesic(const G& centre, double radius, const G& touch, double azimuth)
{
  // The two spacings catch different errors. On a 5000 m circle a direction wrong by 0.01 rad
  // comes closest about 50 m from the touch, which the 25 m steps reach. An error of 6e-6 rad dips
  // only about 1e-7 m, some 3 cm away, which needs the 2 mm steps. Both loops include 0, so the
  // touch point itself is sampled.
  std::vector<double> along;
  for (int k = -500; k <= 500; ++k)
    along.push_back(k * 0.002);
  for (int k = -100; k <= 100; ++k)
    along.push_back(k * 25.0);
  const std::vector<G> samples = toolLine(touch, azimuth, along);
  // A failed ASSERT returns from this helper alone; the calling test goes on with its next check.
  ASSERT_EQ(samples.size(), along.size());
  std::vector<std::pair<G, G>> pairs;
  for (const G& s : samples)
    pairs.push_back({centre, s});
  const std::vector<Inverse> d = toolInverse(pairs);
  ASSERT_EQ(d.size(), samples.size());
  double nearest = 1e300;
  for (const Inverse& x : d)
    nearest = std::min(nearest, x.s12);
  // The tolerance works both ways: a smaller minimum means that the geodesic enters the circle, a
  // larger one that it misses it. The touch being itself a sample, the minimum cannot exceed its
  // distance from the centre.
  EXPECT_NEAR(nearest, radius, 1e-7);
}

// The touch point lies on the geodesic through `origin` along `azimuth`, and that
// geodesic touches the circle there.
void expectTangentLine(const G& centre, double radius, const G& origin, double azimuth, const G& touch)
{
  // The azimuth of a geodesic changes along its way, so the value at the origin cannot be reused
  // at a distant touch point. Within 1 mm of the origin the inverse azimuth would be mostly
  // rounding noise, and the given azimuth is kept.
  double atTouch = azimuth;
  if (origin.distance(touch) > 1e-3) {
    const Inverse o = toolInverse(origin, touch);
    // The touch point may lie behind the origin, where the tool's azimuth is 180 degrees off the
    // line's. Then azi2 also points the other way, which does no harm because the samples are
    // taken symmetrically about the touch.
    EXPECT_LT(std::min(azimuthGap(o.azi1, azimuth), azimuthGap(o.azi1, azimuth + 180.0)), 1e-8);
    atTouch = o.azi2;
  }
  expectTangentGeodesic(centre, radius, touch, atTouch);
}

// Two circles touch at t: t at each radius, the directions from t towards the
// centres opposite (outside) or equal (one inside the other).
void expectCirclesTouch(const G& c1, double r1, const G& c2, double r2, const G& t, bool outside)
{
  // Both problems start at t, so the two azi1 values are directions at the same point and can be
  // compared directly.
  const std::vector<Inverse> d = toolInverse({{t, c1}, {t, c2}});
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NEAR(d[0].s12, r1, 1e-7);
  EXPECT_NEAR(d[1].s12, r2, 1e-7);
  EXPECT_LT(azimuthGap(d[0].azi1, d[1].azi1 + (outside ? 180.0 : 0.0)), 1e-7);
}

// Serves for trace messages and also for comparing lists as text. Nine significant digits leave
// seven decimals on a latitude near 48, so equal text means agreement to about a centimetre, not
// bit for bit.
std::string points(const std::vector<G>& ps)
{
  std::ostringstream out;
  out.precision(9);
  for (const G& p : ps)
    out << "(" << p.coord().x << " " << p.coord().y << ")";
  return out.str();
}

const G kCentre(2, 48);

// 5 km about kCentre from azimuth 10 through 200 degrees either way.
ArcEllipsoidic2D clockwiseArc()
{
  // The sign of the sweep sets the sense. This arc runs from azimuth 10 up to 210 with its middle
  // at 110; with -200 the counter-clockwise one runs from 10 down through 270 to 170.
  return ArcEllipsoidic2D(LineEllipsoidic2D(kCentre, 10.0), 5000.0, 200.0);
}
ArcEllipsoidic2D counterArc()
{
  return ArcEllipsoidic2D(LineEllipsoidic2D(kCentre, 10.0), 5000.0, -200.0);
}

}  // namespace

TEST(GeodesicArcTangency, TangentsTouchTheCircleByGeodSolve)
{
  const ArcEllipsoidic2D clockwise = clockwiseArc(), counter = counterArc();
  // From an outside point, parallel to a line, at a fixed angle to a line.
  const G outside = LineEllipsoidic2D(kCentre, 70.0).pointFromOrigin(12000.0);
  const std::vector<G> fromPoint = clockwise.tangentTowardsPoint(outside);
  // Tangent points are expected on the whole circle, not just on the swept part. Seen from the
  // centre they lie acos(5/12), about 65.4 degrees, either side of azimuth 70, so near 4.6 and
  // 135.4, and the first is outside the sweep from 10 to 210.
  ASSERT_EQ(fromPoint.size(), 2u);
  for (const G& t : fromPoint) {
    SCOPED_TRACE("from a point " + points({t}));
    expectTangentLine(kCentre, 5000.0, outside, toolInverse(outside, t).azi1, t);
  }
  // From a point on the circle the two tangent points merge into that point, listed once; from a
  // point inside the circle there are none.
  EXPECT_EQ(points(clockwise.tangentTowardsPoint(clockwise.midPoint())), points({clockwise.midPoint()}));
  EXPECT_TRUE(clockwise.tangentTowardsPoint(LineEllipsoidic2D(kCentre, 5.0).pointFromOrigin(100.0)).empty());

  const LineEllipsoidic2D direction(G(2.3, 47.9), 35.0);
  for (const ArcEllipsoidic2D& arc : {clockwise, counter}) {
    SCOPED_TRACE(arc.clockWise() ? "clockwise" : "counter-clockwise");
    const std::vector<G> parallel = arc.tangencyPointsOfParallel(direction);
    ASSERT_EQ(parallel.size(), 2u);
    // Parallel means having the line's azimuth at the touch point itself. Passing t as both origin
    // and touch makes the helper use 35 degrees there unchanged.
    for (const G& t : parallel)
      expectTangentLine(kCentre, 5000.0, t, 35.0, t);
    const LineEllipsoidic2D along = arc.tangencyLineOfParallel(direction);
    EXPECT_LT(azimuthGap(along.azimuth(), 35.0), 1e-6);
    // The returned line starts at its touch point, so its origin serves as both arguments.
    expectTangentLine(kCentre, 5000.0, along.origin(), along.azimuth(), along.origin());

    const LineEllipsoidic2D meeting(G(2.2, 48.1), 120.0);
    const SegmentEllipsoidic2D atAngle = arc.tangencySegmentAtFixedAngle(meeting, 60.0);
    // The segment starts at the touch point on the arc and ends on the line.
    const G a = atAngle.startPoint(), b = atAngle.endPoint();
    const Inverse ab = toolInverse(a, b);
    expectTangentLine(kCentre, 5000.0, a, ab.azi1, a);
    // It leaves the arc forwards and ends on the line, meeting it under 60 degrees.
    EXPECT_LT(azimuthGap(ab.azi1, arc.tangent(a).azimuth()), 1e-6);
    const Inverse onLine = toolInverse(meeting.origin(), b);
    // The end may lie on either side of the line's origin, so both 120 and the opposite 300 count
    // as being on the line.
    EXPECT_LT(std::min(azimuthGap(onLine.azi1, 120.0), azimuthGap(onLine.azi1, 300.0)), 1e-7);
    // Both geodesics arrive at b, so their azi2 values give the angle between them there.
    // Depending on the directions this is 60 or 120 degrees, and the minimum below folds 120 back
    // to 60.
    const double meet = azimuthGap(ab.azi2, onLine.azi2);
    EXPECT_NEAR(std::min(meet, 180.0 - meet), 60.0, 1e-6);
  }

  // Between two circles: every segment touches both.
  const ArcEllipsoidic2D other(G(2.2, 48.05), 3000.0, true);
  for (const ArcEllipsoidic2D& arc : {clockwise, counter}) {
    SCOPED_TRACE(arc.clockWise() ? "clockwise" : "counter-clockwise");
    const std::vector<SegmentEllipsoidic2D> between = arc.tangencySegmentsTowardsArc(other);
    // The centres are about 15.9 km apart, more than the radii 5000 and 3000 together, so the
    // circles are separate and tangents between them exist.
    ASSERT_EQ(between.size(), 2u);
    for (const SegmentEllipsoidic2D& s : between) {
      const Inverse se = toolInverse(s.startPoint(), s.endPoint());
      // A segment may run from either circle to the other. The distance of its start from kCentre
      // tells which end has to be the touch point on which circle.
      const bool fromThis = std::fabs(toolInverse(kCentre, s.startPoint()).s12 - 5000.0) < 1e-6;
      expectTangentLine(kCentre, 5000.0, s.startPoint(), se.azi1, fromThis ? s.startPoint() : s.endPoint());
      expectTangentLine(other.centerPoint(), 3000.0, s.startPoint(), se.azi1,
                        fromThis ? s.endPoint() : s.startPoint());
    }
  }
}

TEST(GeodesicArcTangency, TouchingArcsByGeodSolve)
{
  const ArcEllipsoidic2D clockwise = clockwiseArc();
  const ArcEllipsoidic2D other(G(2.2, 48.05), 3000.0, true);
  const std::vector<ArcEllipsoidic2D> touching = clockwise.tangencyArcsTowardsArc(other, 4000.0);
  // A touching circle has its centre 9000 m from one centre and 7000 m from the other. Together
  // that is 16000 m, just over the distance of about 15.9 km, so two such centres exist, each with
  // an arc in both senses. A radius below about 3960 m would leave none.
  ASSERT_EQ(touching.size(), 4u);
  for (const ArcEllipsoidic2D& k : touching) {
    SCOPED_TRACE(points({k.centerPoint()}));
    EXPECT_NEAR(k.radius(), 4000.0, 1e-6);
    expectCirclesTouch(kCentre, 5000.0, k.centerPoint(), 4000.0, k.startPoint(), true);
    expectCirclesTouch(other.centerPoint(), 3000.0, k.centerPoint(), 4000.0, k.endPoint(), true);
  }
  // The touch points must lie on the arcs: full circles here.
  const std::vector<ArcEllipsoidic2D> enclosing =
    ArcEllipsoidic2D(kCentre, 5000.0, true).externalArcsTowardsArc(other, 20000.0);
  // The enclosing centres lie 15000 m and 17000 m from the two given ones, about 67 degrees either
  // side of the line joining those. The touch points on the 5 km circle are opposite them, near
  // azimuths 183 and 316; the second is not on the arc from 10 to 210, hence the full circle.
  ASSERT_EQ(enclosing.size(), 4u);
  for (const ArcEllipsoidic2D& k : enclosing) {
    SCOPED_TRACE(points({k.centerPoint()}));
    EXPECT_NEAR(k.radius(), 20000.0, 1e-6);
    expectCirclesTouch(kCentre, 5000.0, k.centerPoint(), 20000.0, k.startPoint(), false);
    expectCirclesTouch(other.centerPoint(), 3000.0, k.centerPoint(), 20000.0, k.endPoint(), false);
  }

  // Through a point: each touch point has, 3 km outwards, a centre 3 km from p.
  const G p = LineEllipsoidic2D(kCentre, 100.0).pointFromOrigin(9000.0);
  const std::vector<G> through = clockwise.arcTangentTowardsPoint(p, 3000.0);
  ASSERT_EQ(through.size(), 2u);
  for (const G& t : through) {
    SCOPED_TRACE(points({t}));
    const Inverse out = toolInverse(kCentre, t);
    EXPECT_NEAR(out.s12, 5000.0, 1e-6);
    // The centre of the touching circle continues the ray from kCentre through t: 5000 + 3000 =
    // 8000 m.
    const G k = LineEllipsoidic2D(kCentre, out.azi1).pointFromOrigin(8000.0);
    EXPECT_NEAR(toolInverse(k, p).s12, 3000.0, 1e-5);
  }
  // A point on the circle: one solution, one entry.
  EXPECT_EQ(clockwise.arcTangentTowardsPoint(clockwise.midPoint(), 3000.0).size(), 1u);
  // A circle of radius 3000 touching from outside reaches at most 5000 + 2 * 3000 = 11000 m from
  // kCentre, so a point at 20000 m has no solution.
  EXPECT_TRUE(clockwise.arcTangentTowardsPoint(LineEllipsoidic2D(kCentre, 100.0).pointFromOrigin(20000.0), 3000.0)
                .empty());
}

TEST(GeodesicArcTangency, PinnedOrders)
{
  const ArcEllipsoidic2D clockwise = clockwiseArc(), counter = counterArc();
  const ArcEllipsoidic2D sameWay(G(2.2, 48.05), 3000.0, true);
  const ArcEllipsoidic2D otherWay(G(2.2, 48.05), 3000.0, false);
  // Runs from centre to centre; the rows below use it to tell the solutions apart, with side 1 for
  // left and -1 for right.
  const LineEllipsoidic2D axis(kCentre, sameWay.centerPoint());
  const G outside = LineEllipsoidic2D(kCentre, 70.0).pointFromOrigin(12000.0);
  const G through = LineEllipsoidic2D(kCentre, 100.0).pointFromOrigin(9000.0);
  // Which side of the segment's own direction a point lies on.
  const auto sideOf = [](const SegmentEllipsoidic2D& s, const G& p) {
    return LineEllipsoidic2D(s.startPoint(), s.endPoint()).getPointSide(p);
  };
  const auto onCircle = [](const G& p, const ArcEllipsoidic2D& arc) {
    // Tests the full circle, regardless of the arc's sweep.
    return std::fabs(p.distance(arc.centerPoint()) - arc.radius()) < 1e-6;
  };
  struct Row
  {
    const char* name;
    std::function<bool()> holds;
  };
  // Callers may depend on these list orders, so each row pins one. Where a row checks a size, that
  // check comes first in its condition, so a shorter list fails the row before an element is read.
  const std::vector<Row> rows = {
    {"tangent points: a clockwise arc reverses the counter-clockwise order",
     [&] {
       std::vector<G> cw = clockwise.tangentTowardsPoint(outside), ccw = counter.tangentTowardsPoint(outside);
       std::reverse(cw.begin(), cw.end());
       return cw.size() == 2 && points(cw) == points(ccw);
     }},
    {"tangent points: travel at the first points towards p on a clockwise arc",
     [&] {
       const G t = clockwise.tangentTowardsPoint(outside).front();
       // Clockwise travel runs at the azimuth from the centre plus 90 degrees. At about 4.6 that
       // is 94.6, towards the outside point; at about 135.4 it would be 225.4, away from it.
       return azimuthGap(clockwise.tangent(t).azimuth(), t.lineTo(outside).azimuth()) < 1e-3;
     }},
    {"parallel tangent: runs with the line, on either sense",
     [&] {
       const LineEllipsoidic2D d(G(2.3, 47.9), 200.0);
       return azimuthGap(clockwise.tangencyLineOfParallel(d).azimuth(), 200.0) < 1e-6 &&
              azimuthGap(counter.tangencyLineOfParallel(d).azimuth(), 200.0) < 1e-6;
     }},
    {"segments, same senses: this -> other first, then other -> this, outer tangents",
     [&] {
       const auto s = clockwise.tangencySegmentsTowardsArc(sameWay);
       // The circles are apart, so the circle holding a segment's start also gives its direction.
       // Both centres on one side of the segment make it an outer tangent.
       return s.size() == 2 && onCircle(s[0].startPoint(), clockwise) && onCircle(s[1].startPoint(), sameWay) &&
              sideOf(s[0], kCentre) == sideOf(s[0], sameWay.centerPoint()) &&
              sideOf(s[1], kCentre) == sideOf(s[1], sameWay.centerPoint());
     }},
    {"segments, opposite senses: inner tangents, this -> other first",
     [&] {
       const auto s = clockwise.tangencySegmentsTowardsArc(otherWay);
       // Opposite signs put the centres on different sides, so the segment crosses between the
       // circles as an inner tangent.
       return s.size() == 2 && onCircle(s[0].startPoint(), clockwise) && onCircle(s[1].startPoint(), otherWay) &&
              sideOf(s[0], kCentre) == -sideOf(s[0], otherWay.centerPoint()) &&
              sideOf(s[1], kCentre) == -sideOf(s[1], otherWay.centerPoint());
     }},
    {"touching arcs: the solution left of centre -> centre first, clockwise then counter-clockwise",
     [&] {
       const auto k = clockwise.tangencyArcsTowardsArc(sameWay, 4000.0);
       // Entries 0 and 1 share the left centre and differ in sense; entries 2 and 3 do the same on
       // the right.
       return k.size() == 4 && axis.getPointSide(k[0].centerPoint()) == 1 &&
              k[0].centerPoint().equals(k[1].centerPoint()) && axis.getPointSide(k[2].centerPoint()) == -1 &&
              k[0].clockWise() && !k[1].clockWise() && k[2].clockWise() && !k[3].clockWise();
     }},
    {"enclosing arcs: the solution left of centre -> centre first, clockwise then counter-clockwise",
     [&] {
       const auto k = ArcEllipsoidic2D(kCentre, 5000.0, true).externalArcsTowardsArc(sameWay, 20000.0);
       return k.size() == 4 && axis.getPointSide(k[0].centerPoint()) == 1 &&
              axis.getPointSide(k[2].centerPoint()) == -1 && k[0].clockWise() && !k[1].clockWise();
     }},
    {"arcs through a point: the two senses exchange the entries",
     [&] {
       const auto cw = clockwise.arcTangentTowardsPoint(through, 3000.0);
       const auto ccw = counter.arcTangentTowardsPoint(through, 3000.0);
       // Reversing the arc leaves the two touch points where they are and swaps their places in
       // the list.
       return cw.size() == 2 && ccw.size() == 2 && cw[0].equals(ccw[1]) && cw[1].equals(ccw[0]);
     }},
  };
  for (const Row& row : rows)
    EXPECT_TRUE(row.holds()) << row.name;
}

TEST(GeodesicArcTangency, Failures)
{
  const ArcEllipsoidic2D clockwise = clockwiseArc();
  const ArcEllipsoidic2D small(G(2.2, 48.05), 3000.0, true);
  struct Row
  {
    const char* name;
    std::function<void()> call;
    // The expected text starts with the exception's type name; for NotImplemented the name of the
    // method follows.
    std::string outcome;
  };
  const RhumbLineEllipsoidic2D rhumb(G(2.1, 48.1), G(2.3, 48.2));
  // In the first row the enclosing radius 4000 is less than the arc's 5000, so the distance
  // between the centres, 4000 - 5000, would be negative.
  const std::vector<Row> rows = {
    {"enclosing radius below a radius", [&] { clockwise.externalArcsTowardsArc(small, 4000.0); },
     "InvalidGeometry"},
    {"rhumb-line nearest point", [&] { G o; clockwise.nearestPointRhumbLine(rhumb, o); },
     "NotImplemented ArcEllipsoidic2D::nearestPointRhumbLine"},
    {"rhumb line projected onto the arc", [&] { G a, b; clockwise.projectRhumbLine(rhumb, a, b); },
     "NotImplemented ArcEllipsoidic2D::projectRhumbLine"},
    {"arc projected onto a rhumb line", [&] { G a, b; clockwise.projectOnRhumbLine(rhumb, a, b); },
     "NotImplemented ArcEllipsoidic2D::projectOnRhumbLine"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(kernelTests::outcomeOfCall(row.call), row.outcome) << row.name;
  // The table compares just the type for this case, so the message is checked here. That the call
  // throws at all is already required by the first row.
  try {
    clockwise.externalArcsTowardsArc(small, 4000.0);
  } catch (const X::InvalidGeometry& e) {
    EXPECT_EQ(e.getMessage(), "Invalid geometric object: arc radius is negative");
  }
}

namespace {

// The smallest distance from the samples of `arc` to `other` (its nearest point).
template <class Other>
double sampledGap(const ArcEllipsoidic2D& arc, const Other& other, int count)
{
  // Each sample is paired with its nearest point on the other curve, so the result is a distance
  // that really occurs and bounds the true gap from above. Both ends of the arc are included,
  // since i / count runs from 0 to 1.
  double best = 1e300;
  for (int i = 0; i <= count; ++i) {
    double t = 0.0;
    const G p = arc.evaluateAt(static_cast<double>(i) / count);
    best = std::min(best, p.distance(other.nearestPoint(p, t)));
  }
  return best;
}

G at(double azimuth, double distance)
{
  return LineEllipsoidic2D(kCentre, azimuth).pointFromOrigin(distance);
}

}  // namespace

TEST(GeodesicArcNearest, SegmentsAndArcsAgainstDenseSamples)
{
  const ArcEllipsoidic2D arc = clockwiseArc();
  struct Row
  {
    const char* name;
    SegmentEllipsoidic2D segment;
    const char* partner;  // which point of the segment `out` is, if an end
  };
  // Distances from kCentre decide the cases. The first segment passes at 7000 * cos(45), about
  // 4950 m, just inside the 5000 m circle; the second at 6000 * cos(25), about 5440 m, stays
  // outside. The fourth spans azimuths 260 to 300, which the arc from 10 to 210 does not cover.
  const std::vector<Row> rows = {
    {"crossing twice", SegmentEllipsoidic2D(at(60, 7000), at(150, 7000)), "crossing"},
    {"outside, nearest inside both", SegmentEllipsoidic2D(at(80, 6000), at(130, 6000)), ""},
    {"outside, nearest at the segment's start", SegmentEllipsoidic2D(at(90, 6000), at(90, 9000)), "start"},
    {"beyond the arc's end", SegmentEllipsoidic2D(at(260, 6000), at(300, 6000)), ""},
    {"inside the circle", SegmentEllipsoidic2D(at(100, 1000), at(170, 2000)), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    G out;
    const G mine = arc.nearestPointSegment(row.segment, out);
    EXPECT_TRUE(arc.contains(mine));
    EXPECT_TRUE(row.segment.contains(out));
    const double d = mine.distance(out);
    if (std::string(row.partner) == "crossing") {
      const std::vector<G> crossings = arc.intersectSegment(row.segment, false);
      ASSERT_EQ(crossings.size(), 2u);
      // Both crossings have distance zero, so the test fixes which one is returned: the last in
      // the intersection list.
      EXPECT_TRUE(mine.equals(crossings.back()));
      EXPECT_TRUE(out.equals(crossings.back()));
      // The comparison with samples is skipped because a sample can miss a crossing by more than
      // the 5 cm allowed below.
      continue;
    }
    if (std::string(row.partner) == "start") {
      EXPECT_TRUE(out.equals(row.segment.startPoint()));
    }
    // No sample of the arc comes nearer; the answer is not worse than 5 cm.
    const double sampled = sampledGap(arc, row.segment, 4000);
    EXPECT_LE(d, sampled + 1e-6);
    EXPECT_GT(d, sampled - 0.05);
    // The segment answers the same pair through the handles, roles swapped.
    Point2D onArc;
    const Point2D onSegment = Curve2D(row.segment).nearestPoint(Curve2D(arc), onArc);
    EXPECT_NEAR(onSegment.toEllipsoidic().distance(onArc.toEllipsoidic()), d, 1e-6);
  }

  struct ArcRow
  {
    const char* name;
    ArcEllipsoidic2D other;
  };
  // The gaps follow from centres and radii: 15000 - 5000 - 4000 = 6000 m for the first, 5000 -
  // 1000 - 1500 = 2500 m for the inner one. The second arc sweeps azimuths 100 to 190 about its
  // centre while kCentre lies towards 210, so its end is nearest. The last reaches from 3000 to
  // 7000 m and crosses.
  const std::vector<ArcRow> arcs = {
    {"apart", ArcEllipsoidic2D(at(120, 15000), 4000, true)},
    {"apart, an end nearest", ArcEllipsoidic2D(LineEllipsoidic2D(at(30, 13000), 100.0), 4000, 90)},
    {"inside", ArcEllipsoidic2D(at(150, 1000), 1500, false)},
    {"crossing", ArcEllipsoidic2D(at(120, 6000), 2000, true)},
  };
  for (const ArcRow& row : arcs) {
    SCOPED_TRACE(row.name);
    G out;
    const G mine = arc.nearestPointArc(row.other, out);
    EXPECT_TRUE(arc.contains(mine));
    EXPECT_TRUE(row.other.contains(out));
    const double d = mine.distance(out);
    if (!arc.intersectArc(row.other, false).empty()) {
      EXPECT_LT(d, 1e-6);
      continue;
    }
    // Either arc may hold the awkward end, so both are sampled; each value is an upper bound and
    // the smaller is the tighter one.
    const double sampled = std::min(sampledGap(arc, row.other, 4000), sampledGap(row.other, arc, 4000));
    EXPECT_LE(d, sampled + 1e-6);
    EXPECT_GT(d, sampled - 0.05);
  }
}

TEST(GeodesicArcNearest, Projections)
{
  const ArcEllipsoidic2D arc = clockwiseArc();
  // A segment running against the arc comes back in the arc's order.
  const SegmentEllipsoidic2D against(at(150, 7000), at(60, 7000));
  G o1, o2;
  // The pair holds the points on the arc in order of its parameter, and o1 and o2 are the
  // segment's points belonging to them. The segment starts at azimuth 150 and ends at 60, so its
  // end comes out first.
  const ArcEllipsoidic2D::PointPair onArc = arc.projectSegment(against, o1, o2);
  double t1 = 0.0, t2 = 0.0;
  arc.nearestPoint(onArc.first, t1);
  arc.nearestPoint(onArc.second, t2);
  EXPECT_LT(t1, t2);
  EXPECT_TRUE(o1.equals(against.endPoint()));
  EXPECT_TRUE(o2.equals(against.startPoint()));
  // The parameter is the fraction of the sweep: azimuth 60 is 50 of 200 degrees, so 0.25. The
  // tolerance of 1e-3 is about 17 m along this arc.
  EXPECT_NEAR(t1, (60.0 - 10.0) / 200.0, 1e-3);
  // Through the handles, the arc projected onto the segment hands out the
  // segment's points.
  Point2D p, q;
  const auto onSegment = Curve2D(against).projectCurve(Curve2D(arc), p, q);
  EXPECT_TRUE(arc.contains(p.toEllipsoidic()));
  EXPECT_TRUE(against.contains(onSegment.first.toEllipsoidic()));

  // Another circle's shadow on this arc: bounded where the geodesics through this
  // centre touch it; against the projections of 4000 of its points.
  struct Row
  {
    const char* name;
    ArcEllipsoidic2D other;
  };
  const std::vector<Row> rows = {
    {"a circle outside", ArcEllipsoidic2D(at(100, 12000), 3000, true)},
    // This centre inside the other circle: no tangent point, the generic projection.
    {"an arc of a circle round this centre", ArcEllipsoidic2D(LineEllipsoidic2D(at(280, 1000), 70.0), 8000, 60)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // For the outside circle the bounding geodesics leave this centre asin(3000 / 12000), about
    // 14.5 degrees, either side of azimuth 100. The shadow thus runs from about 85.5 to 114.5, or
    // parameters 0.38 to 0.52.
    const ArcEllipsoidic2D::PointPair bounds = arc.projectArc(row.other, o1, o2);
    // Both starting values lie outside the parameter range 0 to 1, so the first sample replaces
    // them.
    double lowest = 2.0, highest = -1.0;
    for (int i = 0; i <= 4000; ++i) {
      double t = 0.0;
      arc.nearestPoint(row.other.evaluateAt(i / 4000.0), t);
      lowest = std::min(lowest, t);
      highest = std::max(highest, t);
    }
    double first = 0.0, last = 0.0;
    arc.nearestPoint(bounds.first, first);
    arc.nearestPoint(bounds.second, last);
    EXPECT_NEAR(first, lowest, 1e-4);
    EXPECT_NEAR(last, highest, 1e-4);
    EXPECT_TRUE(row.other.contains(o1));
    EXPECT_TRUE(row.other.contains(o2));
  }
}

TEST(GeodesicArcConstructions, FilletsAndTangentArcsByGeodSolve)
{
  const LineEllipsoidic2D east(G(2, 48), 90.0);
  const LineEllipsoidic2D south(G(2.2, 48.05), 180.0);

  // The fillet touches both lines at its ends.
  const ArcEllipsoidic2D fillet = makeArc(east, south, 800.0, true);
  EXPECT_NEAR(fillet.radius(), 800.0, 1e-6);
  EXPECT_TRUE(fillet.clockWise());
  expectTangentLine(fillet.centerPoint(), 800.0, east.origin(), 90.0, fillet.startPoint());
  expectTangentLine(fillet.centerPoint(), 800.0, south.origin(), 180.0, fillet.endPoint());
  // The tangent is compared with the line's azimuth at the touch point, because the azimuth of 90
  // holds at the line's origin and drifts along the geodesic.
  EXPECT_LT(azimuthGap(fillet.tangent(0.0).azimuth(), east.moveTo(fillet.startPoint()).azimuth()), 1e-6);
  // A line does not cross itself in a single corner, so there is nothing to round off.
  EXPECT_THROW(makeArc(east, east, 800.0, true), X::InvalidGeometry);

  // About the fillet's centre between the lines: the same arc.
  const ArcEllipsoidic2D about = makeArc(east, south, fillet.centerPoint());
  EXPECT_TRUE(about.startPoint().equals(fillet.startPoint()));
  EXPECT_TRUE(about.endPoint().equals(fillet.endPoint()));
  EXPECT_TRUE(about.clockWise());
  EXPECT_THROW(makeArc(east, east.rotate(180.0), G(2.1, 47.99)), X::InvalidGeometry);

  // Tangent to the first line at its origin and to the second; or to the first
  // and at the second's origin.
  const LineEllipsoidic2D towards(G(2.3, 48.01), 200.0);
  // No radius is given here: touching the first line at a fixed point and also the second line
  // determines it. The checks therefore use the radius of the result.
  const ArcEllipsoidic2D fromFirst = makeArcFromFirstOrigin(east, towards);
  EXPECT_TRUE(fromFirst.startPoint().equals(east.origin()));
  expectTangentLine(fromFirst.centerPoint(), fromFirst.radius(), east.origin(), 90.0, fromFirst.startPoint());
  expectTangentLine(fromFirst.centerPoint(), fromFirst.radius(), towards.origin(), 200.0, fromFirst.endPoint());
  const LineEllipsoidic2D back(G(2.3, 47.97), 300.0);
  // The mirrored case: the end is fixed at the second line's origin and the start is found on the
  // first line.
  const ArcEllipsoidic2D toSecond = makeArcToSecondOrigin(east, back);
  EXPECT_TRUE(toSecond.endPoint().equals(back.origin()));
  expectTangentLine(toSecond.centerPoint(), toSecond.radius(), east.origin(), 90.0, toSecond.startPoint());
  expectTangentLine(toSecond.centerPoint(), toSecond.radius(), back.origin(), 300.0, toSecond.endPoint());

  // From a start until travel runs along a direction, never against it.
  for (const bool cw : {true, false}) {
    SCOPED_TRACE(cw ? "clockwise" : "counter-clockwise");
    // Clockwise travel has azimuth 135 at 45 degrees from the centre, a sweep of 45 from the start
    // at 0. Counter-clockwise it has it at 225, a sweep of 135. The direction line starts over 100
    // km away, yet its azimuth is expected unchanged at the arc's end.
    const ArcEllipsoidic2D turn = makeArc(kCentre, at(0, 5000), cw, LineEllipsoidic2D(G(3, 47), 135.0));
    EXPECT_TRUE(turn.startPoint().equals(at(0, 5000)));
    EXPECT_LT(azimuthGap(turn.tangent(1.0).azimuth(), 135.0), 1e-6);
    EXPECT_EQ(turn.clockWise(), cw);
  }
  // With the start on the centre the radius would be zero and no direction of travel would exist.
  EXPECT_THROW(makeArc(kCentre, kCentre, true, east), X::InvalidGeometry);

  // Leaving the end of a geodesic of the distance from a point, touching the line.
  const G p(2.1, 48.02);
  for (const double d : {2000.0, -2000.0}) {
    SCOPED_TRACE(d);
    const ArcEllipsoidic2D hook = makeArc(east, p, d, 700.0, true);
    EXPECT_NEAR(hook.radius(), 700.0, 1e-6);
    const Inverse leg = toolInverse(p, hook.startPoint());
    // The sign of d chooses the side of p on which the arc starts; the length of the leg is 2000 m
    // either way.
    EXPECT_NEAR(leg.s12, 2000.0, 1e-5);
    // The arc must continue the leg smoothly, so the geodesic from p has to touch the circle at
    // the arc's start.
    expectTangentLine(hook.centerPoint(), 700.0, p, leg.azi1, hook.startPoint());
    expectTangentLine(hook.centerPoint(), 700.0, east.origin(), 90.0, hook.endPoint());
  }
}

TEST(GeodesicArcTangency, ThroughTheArcHandle)
{
  const ArcEllipsoidic2D clockwise = clockwiseArc();
  const ArcEllipsoidic2D other(G(2.2, 48.05), 3000.0, true);
  const Arc2D handle(clockwise);
  const Line2D direction(LineEllipsoidic2D(G(2.3, 47.9), 35.0));
  // The handle hands out the concrete lists in their order, in its metric.
  const std::vector<Point2D> parallel = handle.tangencyPointsOfParallel(direction);
  const std::vector<G> concrete = clockwise.tangencyPointsOfParallel(direction.toEllipsoidic());
  ASSERT_EQ(parallel.size(), concrete.size());
  // The metric is tested before the conversion, so a handle of the other metric fails the check
  // without being converted.
  for (std::size_t i = 0; i < concrete.size(); ++i)
    EXPECT_TRUE(parallel[i].isEllipsoidic() && parallel[i].toEllipsoidic().equals(concrete[i])) << i;
  const std::vector<Arc2D> touching = handle.tangencyArcsTowardsArc(Arc2D(other), 4000.0);
  ASSERT_EQ(touching.size(), 4u);
  EXPECT_TRUE(touching[0].centerPoint().toEllipsoidic().equals(
    clockwise.tangencyArcsTowardsArc(other, 4000.0)[0].centerPoint()));
  EXPECT_EQ(handle.tangencySegmentsTowardsArc(Arc2D(other)).size(), 2u);
  EXPECT_EQ(handle.arcTangentTowardsPoint(Point2D(at(100, 9000)), 3000.0).size(), 2u);
  EXPECT_LT(azimuthGap(handle.tangencyLineOfParallel(direction).azimuth(), 35.0), 1e-6);
  EXPECT_TRUE(handle.tangencySegmentAtFixedAngle(Line2D(LineEllipsoidic2D(G(2.2, 48.1), 120.0)), 60.0).isValid());
  // A partner of the other metric fails before anything is computed.
  EXPECT_THROW(handle.tangencyArcsTowardsArc(Arc2D(ArcEuclidean2D()), 4000.0), X::IncompatibleGeometry);
  EXPECT_THROW(handle.tangencyPointsOfParallel(Line2D(LineEuclidean2D(PointEuclidean2D(0, 0), 35.0))),
               X::IncompatibleGeometry);
}
