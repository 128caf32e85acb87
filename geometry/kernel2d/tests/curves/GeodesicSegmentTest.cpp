// The geodesic segment against GeodSolve, the split positions and the generic
// projection, and the curve handle's proximity members.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GenericCurveAlgorithms.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>
#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/MovingSpiralEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include "GeodesyToolRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

using namespace QRN::ShapeKernel;
namespace X = QRN::EXCEPTION;

namespace {

using E = PointEllipsoidic2D;
using G = SegmentEllipsoidic2D;

// Reads numbers up to the first token that is not one, so trailing text is dropped and an empty
// line gives an empty vector.
std::vector<double> numbers(const std::string& line)
{
  std::istringstream in(line);
  std::vector<double> v;
  for (double x; in >> x;)
    v.push_back(x);
  return v;
}

// GeodSolve -i: azimuth at the first point, at the second, distance.
std::vector<double> inverseByTool(const E& a, const E& b)
{
  std::ostringstream in;
  // Seventeen significant digits carry a double unchanged through text. This is not fixed
  // notation: a nonzero value below 0.0001 in size would be written with an exponent, while the
  // 0.0009 used below still comes out as plain decimals.
  in.precision(17);
  in << a.latitude() << ' ' << a.longitude() << ' ' << b.latitude() << ' ' << b.longitude() << '\n';
  const std::vector<std::string> out = geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-i", "-p", "12"}, in.str());
  // No output gives an empty vector, so a caller can assert the size of 3 before it indexes.
  return out.empty() ? std::vector<double>() : numbers(out[0]);
}

// Points every length / n along the geodesic from a towards b, by GeodSolve -L.
std::vector<E> samplesByTool(const E& a, const E& b, int n)
{
  // One inverse solution supplies both the start azimuth that -L takes and the total distance to
  // divide.
  const std::vector<double> inv = inverseByTool(a, b);
  std::ostringstream lineArgs, in;
  in.precision(17);
  // Both ends are included: n = 400 asks for 401 distances, from 0 at a to the full length at b.
  for (int i = 0; i <= n; ++i)
    in << inv[2] * i / n << '\n';
  std::ostringstream la, lo, az;
  la.precision(17);
  lo.precision(17);
  az.precision(17);
  la << a.latitude();
  lo << a.longitude();
  az << inv[0];
  std::vector<E> points;
  for (const std::string& line :
       geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-L", la.str(), lo.str(), az.str(), "-p", "12"}, in.str())) {
    const std::vector<double> v = numbers(line);
    // The tool prints latitude first and the point takes longitude first, hence the swap. A line
    // with fewer than two numbers is skipped, so fewer than n + 1 points can come back.
    if (v.size() >= 2)
      points.emplace_back(v[1], v[0]);
  }
  return points;
}

// The segment's azimuths are in radians, while the tool and the line constructor work in degrees.
double degrees(double radians)
{
  return radians * 180.0 / M_PI;
}

}  // namespace

TEST(GeodesicSegment, LengthAndAzimuthsMatchGeodSolve)
{
  // Besides ordinary pairs these hold a very short meridian piece, a pair across the 180th
  // meridian and two pairs on opposite meridians, whose geodesic runs over the pole.
  const std::vector<std::pair<E, E>> cases = {
    {E(0, 0), E(0, 0.0009)},    {E(0, 10), E(90, 10)},    {E(0, 80), E(180, 80)},
    {E(170, 0), E(-170, 0)},    {E(-75, 40), E(12, -33)}, {E(2.35, 48.85), E(-0.13, 51.5)},
    {E(10, 89.5), E(-170, 88)},
  };
  for (const auto& c : cases) {
    const G s(c.first, c.second);
    const std::vector<double> tool = inverseByTool(c.first, c.second);
    ASSERT_EQ(tool.size(), 3u);
    EXPECT_NEAR(s.length(), tool[2], 1e-6);
    // The remainder folds the difference into -180 to 180, so that azimuths of 180 and -180, which
    // are one direction, compare as 0 and not as 360.
    EXPECT_NEAR(std::remainder(degrees(s.startAzimuth()) - tool[0], 360.0), 0.0, 1e-9);
    EXPECT_NEAR(std::remainder(degrees(s.endAzimuth()) - tool[1], 360.0), 0.0, 1e-9);
  }
  EXPECT_NEAR(G(E(0, 0), E(0, 0.0009)).length(), 99.51684823951692, 1e-9);
  const G byDefault;
  // Exact equality here, unlike the built segment above with its 1e-9 m: the default segment must
  // report this very double.
  EXPECT_EQ(byDefault.length(), 99.51684823951692);
  EXPECT_EQ(byDefault.startAzimuth(), 0.0);
  const E middle = byDefault.evaluateAt(0.5);
  EXPECT_NEAR(middle.longitude(), 0.0, 1e-12);
  EXPECT_NEAR(middle.latitude(), 0.00045, 1e-9);
}

TEST(GeodesicSegment, BoxesHoldDenseGeodSolveSamples)
{
  struct Row
  {
    E a, b;
    bool allLongitudes;
    // Zero switches this check off; a positive value is the latitude the top of the box must
    // reach.
    double reachesLatitude;
  };
  std::vector<Row> rows = {
    {E(0, 10), E(90, 10), false, 0.0},
    {E(0, 80), E(180, 80), true, 90.0},
    // Across the 180th meridian the short way: the box crosses it too.
    {E(170, 0), E(-170, 0), false, 0.0},
  };
  // The fixed seed repeats the same segments from run to run, so a failing row can be reproduced.
  // Latitudes stay within 80 degrees of the equator.
  std::mt19937 random(17);
  std::uniform_real_distribution<double> lon(-180.0, 180.0), lat(-80.0, 80.0);
  for (int i = 0; i < 6; ++i)
    rows.push_back({E(lon(random), lat(random)), E(lon(random), lat(random)), false, 0.0});
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.a.longitude()) + " " + std::to_string(row.a.latitude()));
    const G s(row.a, row.b);
    const BoxEllipsoidic2D box = s.getBoundingBox();
    double highest = -90;
    for (const E& p : samplesByTool(row.a, row.b, 400)) {
      EXPECT_TRUE(box.contains(p, -1.0)) << p.longitude() << " " << p.latitude();
      highest = std::max(highest, p.latitude());
    }
    EXPECT_GE(box.maxCoord().latitude(), highest);
    if (row.allLongitudes) {
      // The sweep is a half width, as the last check of this test shows with 10 for a span of 20
      // degrees; 180 therefore means the full circle.
      EXPECT_GE(box.getSweeps().x, 180.0);
    }
    if (row.reachesLatitude > 0) {
      EXPECT_GE(box.maxCoord().latitude(), row.reachesLatitude);
    }
  }
  // The vertex of (0, 10)-(90, 10) lies well above 10 degrees.
  EXPECT_GT(G(E(0, 10), E(90, 10)).getBoundingBox().maxCoord().latitude(), 14.0);
  // 20 degrees of longitude across the 180th meridian, not every longitude:
  // read without the wrap, the segment heading east to a smaller longitude
  // looked like the long way round.
  for (const auto& ends : {std::make_pair(E(170, 0), E(-170, 0)), std::make_pair(E(-170, 0), E(170, 0))})
    EXPECT_NEAR(G(ends.first, ends.second).getBoundingBox().getSweeps().x, 10.0, 1e-3);
}

TEST(GeodesicSegment, PointsOnAndBesideTheSegment)
{
  const G s(E(0, 0), E(1, 1));
  double t = 0;
  // nearestPoint stops at the segment's ends, so a point beyond the end gives the end itself and a
  // parameter of exactly 1. projectPoint goes on along the geodesic, and its parameter leaves the
  // range 0 to 1 on either side.
  EXPECT_EQ(s.nearestPoint(E(2, 2), t).longitude(), 1.0);
  EXPECT_EQ(t, 1.0);
  s.projectPoint(E(2, 2), t);
  EXPECT_GT(t, 1.0);
  s.projectPoint(E(-1, -1), t);
  EXPECT_LT(t, 0.0);
  EXPECT_FALSE(s.contains(E(-0.5, -0.5)));
  // The end moved 0.5e-6 m further is still on the segment.
  const LineEllipsoidic2D ahead(s.endPoint(), degrees(s.endAzimuth()));
  EXPECT_TRUE(s.contains(ahead.pointFromOrigin(0.5e-6)));
  // Ten times the distance accepted above is refused, which brackets the tolerance at the end
  // between 0.5e-6 and 5e-6 m.
  EXPECT_FALSE(s.contains(ahead.pointFromOrigin(5e-6)));
  EXPECT_THROW(makeSegmentByLength(5e-7, E(0, 0), E(1, 1)), X::DegenerateGeometry);
  // An offset this small yields a plain segment and not a segment locus.
  EXPECT_TRUE(s.parallel(0.0000005).isSegment());
  // The tangent turned by a right angle leads off the segment sideways; one metre along it is no
  // valid start for a drift.
  const LineEllipsoidic2D across = s.tangent(0.5).rotate(90.0);
  EXPECT_THROW(s.driftTo(across.pointFromOrigin(1.0), 5.0), X::InvalidGeometry);
  // A line and a negative length give the segment running back, of positive length.
  const G back(LineEllipsoidic2D(E(0, 0), 90.0), -1000.0);
  EXPECT_NEAR(back.length(), 1000.0, 1e-9);
  EXPECT_LT(back.endPoint().longitude(), 0.0);
  EXPECT_NEAR(back.evaluateAt(1.0).longitude(), back.endPoint().longitude(), 1e-12);
  // Split positions: off the curve, merged, lengths adding up.
  EXPECT_THROW(s.split({E(0.5, 0.6)}), X::InvalidGeometry);
  const E m = s.evaluateAt(0.3);
  // The repeated m counts as one cut, so two distinct cuts give three pieces and none of zero
  // length.
  const std::vector<G> pieces = s.split({m, m, s.evaluateAt(0.8)});
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_NEAR(pieces[0].length() + pieces[1].length() + pieces[2].length(), s.length(), 1e-6);
  // An empty list still gives two entries, so this size is no count of pieces: an uncut curve
  // would be one.
  EXPECT_EQ(splitAtPointsEllipsoidic(Curve2D(s), {}).size(), 2u);
}

TEST(GeodesicSegment, IntersectionsNearThePoles)
{
  const G a(E(-10, 60), E(10, 60));
  // This segment starts at the pole and follows meridian 0, about which a is symmetric, so the
  // crossing must lie at longitude 0. Its latitude is not known beforehand and is only compared
  // with that of the reversed segment, which ends at the pole.
  const G fromPole(E(0, 90), E(0, 50));
  const std::vector<E> x = a.intersectSegment(fromPole, false);
  ASSERT_EQ(x.size(), 1u);
  EXPECT_NEAR(x[0].longitude(), 0.0, 1e-9);
  const std::vector<E> y = a.intersectSegment(fromPole.inverse(), false);
  ASSERT_EQ(y.size(), 1u);
  EXPECT_NEAR(y[0].latitude(), x[0].latitude(), 1e-9);
  // Pole to pole: no reversal without end.
  const G meridian(E(0, 90), E(0, -90));
  const G equator(E(-10, 0), E(10, 0));
  const std::vector<E> z = equator.intersectSegment(meridian, false);
  ASSERT_EQ(z.size(), 1u);
  EXPECT_NEAR(z[0].longitude(), 0.0, 1e-6);
  // The same geodesic run backwards shares all its points with a, which is reported by an
  // exception and not by an empty result.
  EXPECT_THROW(a.intersectSegment(G(E(10, 60), E(-10, 60)), false), X::Superposition);
}

TEST(GenericProjection, SegmentOntoSegmentHasPerpendicularFeetAndBracketedEnds)
{
  const G target(E(0, 0), E(2, 0.2));
  const G curve(E(0.3, 0.4), E(1.5, 0.7));
  Point2D a, b, first, second;
  // a and b receive the feet on the target, first and second the curve points they belong to, in
  // that order. Here the extreme feet come from the curve's own ends.
  projectOnSegmentGeneric(Curve2D(curve), Curve2D(target), a, b, first, second);
  EXPECT_LT(first.distance(Point2D(curve.startPoint())), 8e-6);
  EXPECT_LT(second.distance(Point2D(curve.endPoint())), 8e-6);
  for (const auto& pair : {std::make_pair(a, first), std::make_pair(b, second)}) {
    const E foot = pair.first.toEllipsoidic();
    const std::vector<double> towardsCurve = inverseByTool(foot, pair.second.toEllipsoidic());
    const std::vector<double> alongTarget = inverseByTool(foot, target.endPoint());
    ASSERT_EQ(towardsCurve.size(), 3u);
    // Both azimuths are taken at the foot, so their difference is the angle between perpendicular
    // and target. The curve lies left of the target, roughly -6 - 84 = -90 degrees; the absolute
    // value accepts either side.
    EXPECT_NEAR(std::fabs(std::remainder(towardsCurve[0] - alongTarget[0], 360.0)), 90.0, 1e-5);
  }
}

TEST(CurveProximity, StepsDistancesAndExtremalPoints)
{
  const Curve2D ten(G(LineEllipsoidic2D(E(5, 5), 45.0), 10.0));
  const std::vector<Point2D> points = ten.approxByPointsGivenStep(1.0);
  // Ten metres in steps of one make ten intervals and so eleven points, both ends included.
  ASSERT_EQ(points.size(), 11u);
  for (std::size_t i = 1; i < points.size(); ++i)
    EXPECT_NEAR(points[i].distance(points[i - 1]), 1.0, 1e-6);
  EXPECT_TRUE(points.back().equals(ten.endPoint()));
  EXPECT_THROW(ten.approxByPointsGivenStep(0.0), X::InvalidGeometry);
  EXPECT_THROW(ten.approxByPointsDumb(0.0), X::InvalidGeometry);
  EXPECT_THROW(ten.approxByPointsDumb(-1.0), X::InvalidGeometry);
  EXPECT_THROW(ten.approxByPointsDumb(10.5), X::InvalidGeometry);
  EXPECT_EQ(ten.approxByPointsDumb(ten.length()).size(), 2u);
  // The step is 4 m on 10 m: 2.5 steps fit, and three points mean two intervals, so the half step
  // adds no point.
  EXPECT_EQ(ten.approxByPointsDumb(ten.length() / 2.5).size(), 3u);

  const Curve2D planar(SegmentEuclidean2D(PointEuclidean2D(0, 0), PointEuclidean2D(2, 0)));
  const Curve2D above(SegmentEuclidean2D(PointEuclidean2D(-1, 1), PointEuclidean2D(3, 1)));
  Point2D q;
  const Point2D p = planar.nearestExtremalPoint(above, q);
  EXPECT_EQ(p.coord().x, 0.0);  // start and end are equally near: the start
  EXPECT_EQ(q.coord().y, 1.0);
  const Curve2D crossing(SegmentEuclidean2D(PointEuclidean2D(1, -1), PointEuclidean2D(1, 1)));
  // Where the curves cross, the crossing at x = 1 wins over planar's ends, which are each 1 away
  // from the other curve.
  EXPECT_EQ(planar.nearestExtremalPoint(crossing, q).coord().x, 1.0);
  EXPECT_EQ(q.coord().x, 1.0);
  // The tolerance is inclusive: curves exactly 0.5 apart pass with 0.5 and fail with 0.49.
  EXPECT_TRUE(planar.quasiEquals(Curve2D(SegmentEuclidean2D(PointEuclidean2D(0, 0.5), PointEuclidean2D(2, 0.5))), 0.5));
  EXPECT_FALSE(
    planar.quasiEquals(Curve2D(SegmentEuclidean2D(PointEuclidean2D(0, 0.5), PointEuclidean2D(2, 0.5))), 0.49));
  // Parameters in descending order give an invalid curve, neither an exception nor a reversed
  // piece.
  EXPECT_FALSE(planar.subCurve(0.8, 0.2).isValid());
  EXPECT_NEAR(planar.subCurve(0.25, 0.75).length(), 1.0, 1e-12);
  Point2D onPlanar;
  EXPECT_NEAR(planar.distance(above, onPlanar, q), 1.0, 1e-12);
  // A projection without computation reports so, instead of an end point's.
  EXPECT_THROW(Curve2D(WindSpiralEllipsoidic2D()).projectOnCurve(Curve2D(MovingSpiralEllipsoidic2D()), onPlanar, q),
               X::NotImplemented);
  // The perpendicular of two parallel segments is found at once.
  Point2D P(PointEuclidean2D(0.5, 0));
  EXPECT_TRUE(planar.refineNearestPoint(P, above));
  EXPECT_NEAR(P.coord().y, 0.0, 1e-12);
}

TEST(GeodesicSegment, CrossingsLieOnBothGeodesicsByGeodSolve)
{
  std::mt19937 random(23);
  std::uniform_real_distribution<double> lon(-1.0, 1.0), lat(44.0, 46.0);
  int found = 0;
  for (int i = 0; i < 40 && found < 8; ++i) {
    // a covers at least longitudes -1 to 1 and b runs from below latitude 44 to above 46, so most
    // draws should cross; a draw that does not is passed over.
    const G a(E(lon(random) - 2.0, lat(random)), E(lon(random) + 2.0, lat(random)));
    const G b(E(lon(random), lat(random) - 2.0), E(lon(random), lat(random) + 2.0));
    const std::vector<E> x = a.intersectSegment(b, false);
    if (x.empty())
      continue;
    ++found;
    for (const G* s : {&a, &b}) {
      const std::vector<double> tool = inverseByTool(s->startPoint(), x[0]);
      ASSERT_EQ(tool.size(), 3u);
      // An equal azimuth from the start puts the crossing on the geodesic, and a distance below
      // the length keeps it before the end. Both checks are needed to place it on the segment.
      EXPECT_NEAR(std::remainder(tool[0] - degrees(s->startAzimuth()), 360.0), 0.0, 1e-7);
      EXPECT_LT(tool[2], s->length());
    }
    // The ray from a's start along it meets b; the line through b lies off a.
    EXPECT_EQ(b.intersectRay(LineEllipsoidic2D(a.startPoint(), degrees(a.startAzimuth()))), 1);
    EXPECT_EQ(b.intersectLine(LineEllipsoidic2D(a.startPoint(), degrees(a.startAzimuth()))).size(), 1u);
  }
  // Without this minimum the test would pass even if no crossing were ever found.
  EXPECT_GE(found, 4);
  const G s(E(0, 0), E(1, 0));
  // The line starts three degrees west of the segment and runs along the equator through all of
  // it, so there is no single crossing to return.
  EXPECT_THROW(s.intersectLine(LineEllipsoidic2D(E(-3, 0), 90.0)), X::Superposition);
  // Collinear pieces: touching ends give the end, overlaps throw unless the flag
  // asks the full intersection for its containment points.
  const G next(E(1, 0), E(2, 0));
  const std::vector<E> touch = s.intersectSegment(next, false);
  ASSERT_EQ(touch.size(), 1u);
  EXPECT_NEAR(touch[0].longitude(), 1.0, 1e-12);
  const G overlap(E(0.5, 0), E(1.5, 0));
  EXPECT_THROW(s.intersectSegment(overlap, false), X::Superposition);
  // The pieces share longitudes 0.5 to 1. With false this call returns two points where
  // intersectSegment throws; with true it throws as well.
  EXPECT_EQ(s.getFullIntersection(overlap, false).size(), 2u);
  EXPECT_THROW(s.getFullIntersection(overlap, true), X::Superposition);
}
