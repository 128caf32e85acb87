// The curve split helpers, the free forms, the nearest boundary point against
// Boost.Geometry, the tangent point construction and the shared shape bodies.

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "PlanarCurves.h"
#include "ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

using namespace ShapeTestSupport;
namespace X = QRN::EXCEPTION;

namespace {

// Drops the points to plain coordinate pairs, so that EXPECT_EQ on two lists compares them exactly
// and in order. Point2D's own equals would allow a tolerance, and a changed order of results must
// show up as a failure.
std::vector<XY> xy(const std::vector<Point2D>& points)
{
  std::vector<XY> out;
  for (const Point2D& p : points)
    out.emplace_back(p.coord().x, p.coord().y);
  return out;
}

}  // namespace

// The curve runs from x = 0 to x = 4, so a cut at x has the parameter x / 4: 1 gives 0.25 and 3
// gives 0.75. These quarters are exact in binary, which is why whole lists of doubles can be
// compared without a tolerance.
TEST(CurveSplitHelpers, ItemsFromPoints)
{
  const Curve2D c = seg(0, 0, 4, 0);
  struct Case
  {
    const char* name;
    std::vector<XY> cuts;
    std::vector<double> expected;
  };
  // Whatever the cuts, the list starts with 0, ends with 1 and rises strictly between them. Cuts
  // are sorted, repeats collapse to one, and a cut 1e-9 from an end merges with that end, so no
  // sliver piece arises.
  const std::vector<Case> cases = {
    {"none", {}, {0, 1}},
    {"start and end dropped", {{0, 0}, {4, 0}}, {0, 1}},
    {"one inside", {{1, 0}}, {0, 0.25, 1}},
    {"repeated inside", {{3, 0}, {1, 0}, {3, 0}}, {0, 0.25, 0.75, 1}},
    {"next to the start", {{1e-9, 0}}, {0, 1}},
    {"next to the end", {{4 - 1e-9, 0}}, {0, 1}},
  };
  for (const Case& k : cases) {
    std::vector<double> got;
    for (const SplitPosition& s : details::itemsFromPoints(points(k.cuts), c))
      got.push_back(s.t);
    EXPECT_EQ(got, k.expected) << k.name;
  }
  // A point off the curve is an error. It is neither dropped nor projected onto the curve.
  EXPECT_THROW(details::itemsFromPoints(points({{1, 1}}), c), X::InvalidGeometry);
}

TEST(CurveSplitHelpers, MeetingsAndPieces)
{
  // An L meets only end to end; an X once; collinear overlap gives the ends on the other.
  EXPECT_TRUE(details::curveIntersectionPoints(seg(0, 0, 1, 0), seg(1, 0, 1, 1)).empty());
  EXPECT_EQ(xy(details::curveIntersectionPoints(seg(0, 0, 2, 2), seg(0, 2, 2, 0))), (std::vector<XY>{{1, 1}}));
  // The order is part of the expectation: first the end of the first segment that lies on the
  // second, (2, 0), then the end of the second that lies on the first, (1, 0).
  EXPECT_EQ(xy(details::curveIntersectionPoints(seg(0, 0, 2, 0), seg(1, 0, 3, 0))),
            (std::vector<XY>{{2, 0}, {1, 0}}));
  EXPECT_EQ(details::splitAtMutualIntersections({seg(0, 0, 2, 2), seg(0, 2, 2, 0)}).size(), 4u);
  // A line along a side: the side's ends.
  const Line2D bottom = pt(-1, 0).lineTo(pt(0, 0));
  EXPECT_EQ(xy(details::lineIntersectionPoints(seg(0, 0, 2, 0), bottom)), (std::vector<XY>{{0, 0}, {2, 0}}));
  // The line x = 1 cuts the bottom and the top side in two and misses the upright ones, so four
  // sides become 2 + 1 + 2 + 1 = 6.
  EXPECT_EQ(details::splitLoopAtLine(sides(square(0, 0, 2)), pt(1, -1).lineTo(pt(1, 0))).size(), 6u);
  // A segment through a square: three pieces, the middle one inside.
  const Shape2D s(points(square(0, 0, 2)), true, true);
  // The points come in the order of the shape's sides, not along the segment: the right side is
  // second in the boundary and the left side fourth, so (2, 1) precedes (0, 1).
  EXPECT_EQ(xy(details::shapeIntersectionPoints(s, seg(-1, 1, 3, 1))), (std::vector<XY>{{2, 1}, {0, 1}}));
  EXPECT_EQ(details::splitCurvesAtShape({seg(-1, 1, 3, 1)}, s).size(), 3u);
  // A piece shorter than 8 x the tolerance leaves the record alone.
  details::ExtremePoint record{pt(0, 0), pt(0, 0), 0.25};
  details::refineExtremePoint(seg(0, 0, 10, 0), seg(0, 0, 1e-6, 0), true, record);
  EXPECT_EQ(record.parameter, 0.25);
}

// A polyline of many sides whose box holds many curves is paired through runs
// of its sides: a curve near a side in the middle of the chain, within the
// tolerance of it or crossing it, still cuts it there (and a second long
// polyline likewise); the short segments between its sides cut nothing.
TEST(CurveSplitHelpers, LongPolylineMeetsThroughItsSides)
{
  // Forty sides between y = 0 at even x and y = 0.2 at odd x, so the height at any x is easy to
  // work out: at 20.5 it is 0.1, and at 31.9 it is 0.2 * 0.1 = 0.02.
  std::vector<XY> zigzag;
  for (int i = 0; i <= 40; ++i)
    zigzag.emplace_back(i, (i % 2) * 0.2);
  const Curve2D chain(makePolyLine(points(zigzag)));
  std::vector<XY> upright;
  for (int j = 0; j <= 20; ++j)
    upright.emplace_back(30.5 + (j % 2) * 0.1, j - 10.0);
  struct Case
  {
    const char* name;
    Curve2D other;
    std::size_t pieces;
    XY cut;  // where the chain's first piece ends
  };
  // A crossing cuts both curves, giving 2 + 2 pieces. The segment that stops just below the vertex
  // (24, 0) cuts the chain but stays whole, giving 2 + 1. In the last case the chain's y = 0.2 *
  // (x - 30) meets the upright's x = 30.5 + 0.1 * y, hence y = 0.1 / 0.98 and x = 30.5 + 0.01 /
  // 0.98.
  const Case cases[] = {
    {"crossing a middle side", seg(20.5, -1, 20.5, 1), 4, {20.5, 0.1}},
    {"crossing the last side of a run of sides", seg(31.9, -1, 31.9, 1), 4, {31.9, 0.02}},
    {"ending half a tolerance below a vertex", seg(24, -1, 24, -0.5 * tolerance), 3, {24, 0}},
    {"a long polyline crossing a late side", Curve2D(makePolyLine(points(upright))), 4,
     {30.5 + 0.01 / 0.98, 0.1 / 0.98}},
  };
  // Ten short segments at height 0.18, where the chain is only between 0.09 and 0.11 high. They
  // lie in the chain's box without touching it, so each one adds exactly one uncut piece to the
  // count.
  std::vector<Curve2D> bystanders;
  for (int i = 0; i < 20; i += 2)
    bystanders.push_back(seg(i + 0.45, 0.18, i + 0.55, 0.18));
  for (const Case& k : cases) {
    // The chain has to stay first: the checks below take pieces.front() to be its first piece.
    std::vector<Curve2D> curves = {chain, k.other};
    curves.insert(curves.end(), bystanders.begin(), bystanders.end());
    const std::vector<Curve2D> pieces = details::splitAtMutualIntersections(curves);
    ASSERT_EQ(pieces.size(), k.pieces + bystanders.size()) << k.name;
    EXPECT_NEAR(pieces.front().endPoint().coord().x, k.cut.first, tolerance) << k.name;
    EXPECT_NEAR(pieces.front().endPoint().coord().y, k.cut.second, tolerance) << k.name;
  }
}

namespace {

// The crossing with the shared ends left out through the ends' point handles,
// as the plane kinds were once answered: the reference for their coordinates.
std::vector<Point2D> crossingsBesideEndsByHandles(const Curve2D& c1, const Curve2D& c2)
{
  std::vector<Point2D> points;
  bool overlapping = false;
  // Two segments are crossed directly through their plane forms, with the second as the receiver.
  // Any other pair goes through Curve2D::intersect, where an overlap arrives as a Superposition
  // exception and is turned into the same flag. Other exceptions pass on to the caller, which
  // expects the tested function to throw as well.
  const details::PlanarCurve v1 = details::planarCurveOf(c1), v2 = details::planarCurveOf(c2);
  if (v1.segment && v2.segment) {
    for (const PointEuclidean2D& p : v2.segment->crossingsOrOverlap(*v1.segment, overlapping))
      points.emplace_back(p);
  } else {
    try {
      points = c1.intersect(c2, false);
    } catch (const X::Superposition&) {
      overlapping = true;
    }
  }
  // An overlap is answered by curveIntersectionPoints itself, so this reference is independent
  // only for pairs that truly cross.
  if (overlapping || points.empty())
    return overlapping ? details::curveIntersectionPoints(c1, c2) : points;
  // Both ends of a matching pair are kept, since equality within a tolerance is not transitive: a
  // crossing may be close enough to one of the two ends and yet too far from the other.
  std::vector<Point2D> shared;
  for (const Point2D& a : {c1.startPoint(), c1.endPoint()})
    for (const Point2D& b : {c2.startPoint(), c2.endPoint()})
      if (a.equals(b)) {
        shared.push_back(a);
        shared.push_back(b);
      }
  // remove_if keeps the order of the remaining points, which the test relies on when it compares
  // them index by index.
  points.erase(std::remove_if(points.begin(), points.end(),
                              [&](const Point2D& p) {
    return std::any_of(shared.begin(), shared.end(), [&](const Point2D& q) { return q.equals(p); });
  }),
               points.end());
  return points;
}

}  // namespace

TEST(CurveSplitHelpers, CrossingsBesideSharedEndsAsThroughTheirPoints)
{
  // Segments, arcs and polylines leaving one corner (their starts up to 1.5
  // tolerances apart, either way round), at small angles so that their own
  // crossing lands near the corner, within the tolerance of one end or beyond.
  std::mt19937 rng(156);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double t = QRN::ShapeKernel::tolerance;
  // Builds a segment, an arc or a two-sided polyline over the same chord. The middle point sits a
  // tenth of the length to the left of the chord, so the arc and the polyline leave the corner at
  // a different angle from the segment.
  const auto curve = [&](int kind, const XY& from, double angle, double length) {
    const XY to{from.first + length * std::cos(angle), from.second + length * std::sin(angle)};
    const XY mid{(from.first + to.first) / 2 - 0.1 * length * std::sin(angle),
                 (from.second + to.second) / 2 + 0.1 * length * std::cos(angle)};
    if (kind == 0)
      return seg(from.first, from.second, to.first, to.second);
    if (kind == 1)
      return Curve2D(makeArc(pt(from.first, from.second), pt(mid.first, mid.second), pt(to.first, to.second)));
    return Curve2D(makePolyLine(points({from, mid, to})));
  };
  int filtered = 0;
  for (int k = 0; k < 600; ++k) {
    // Nine successive values of k run through all nine ordered pairs of kinds; k = 5, for example,
    // sets a polyline against an arc.
    const int kind1 = k % 3, kind2 = (k / 3) % 3;
    const XY a{0.0, 0.0};
    const double r = 1.5 * t * u(rng), phi = 2 * M_PI * u(rng);
    const XY b{r * std::cos(phi), r * std::sin(phi)};
    // Even k turns the second curve by up to 0.25 radians, odd k by at most 5e-7, which makes the
    // two nearly parallel.
    const double angle = 2 * M_PI * u(rng), turn = (u(rng) - 0.5) * (k % 2 ? 1e-6 : 0.5);
    const Curve2D c1 = curve(kind1, a, angle, 1 + 10 * u(rng));
    Curve2D c2 = curve(kind2, b, angle + turn, 1 + 10 * u(rng));
    // Reversal follows k % 4 and the small angle follows k % 2, so both angle ranges occur with
    // the shared corner at the start and at the end of the second curve.
    if (k % 4 >= 2)
      c2 = c2.inverse();
    std::vector<Point2D> expected;
    bool threw = false;
    try {
      expected = crossingsBesideEndsByHandles(c1, c2);
    } catch (const X::GeometricException&) {
      threw = true;
    }
    if (threw) {
      EXPECT_THROW(details::curveIntersectionPoints(c1, c2), X::GeometricException) << k;
      continue;
    }
    // The crossings before any filtering. After a Superposition the list stays empty, so an
    // overlapping pair is never counted as filtered.
    std::vector<Point2D> raw;
    try {
      raw = c1.intersect(c2, false);
    } catch (const X::Superposition&) {
    }
    filtered += raw.size() > expected.size() ? 1 : 0;
    const std::vector<Point2D> got = details::curveIntersectionPoints(c1, c2);
    ASSERT_EQ(got.size(), expected.size()) << k;
    for (std::size_t i = 0; i < got.size(); ++i) {
      // Compared without a tolerance: the tested path must reproduce the very same doubles as the
      // reference.
      EXPECT_EQ(got[i].coord().x, expected[i].coord().x) << k;
      EXPECT_EQ(got[i].coord().y, expected[i].coord().y) << k;
    }
  }
  // The table reaches the shared-end filter.
  EXPECT_GT(filtered, 20);
}

TEST(CurveSplitHelpers, SegmentAndArcCrossingsAsTheirHandlesAnswer)
{
  // Arcs and segments in every order: crossing, tangent, missing, overlapping
  // along one circle or one line, and seeded pairs near each other.
  std::mt19937 rng(156);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  // The middle angle fixes which way round the arc goes, so a1 below a0 gives an arc in the other
  // direction. The seeded pairs below make use of that.
  const auto arc = [](double cx, double cy, double r, double a0, double a1) {
    const auto at = [&](double a) { return pt(cx + r * std::cos(a), cy + r * std::sin(a)); };
    return Curve2D(makeArc(at(a0), at((a0 + a1) / 2), at(a1)));
  };
  std::vector<std::pair<Curve2D, Curve2D>> pairs = {
    {arc(0, 0, 1, 0, 3), seg(-2, 0.5, 2, 0.5)},
    {arc(0, 0, 1, 0, 3), seg(-2, 1, 2, 1)},
    {arc(0, 0, 1, 0, 3), seg(-2, 3, 2, 3)},
    {arc(0, 0, 1, 0, 2), arc(0, 0, 1, 1, 3)},
    {arc(0, 0, 1, 0, 2), arc(1.5, 0, 1, 1, 5)},
    {arc(0, 0, 1, 0, 2), arc(3, 0, 2, 2.5, 3.8)},
    {seg(0, 0, 2, 0), seg(1, 0, 3, 0)},
  };
  // C++ leaves open the order in which the u(rng) arguments are evaluated, so the pairs may differ
  // between compilers. Nothing depends on particular pairs, because both answers are computed from
  // the same two curves.
  for (int k = 0; k < 300; ++k) {
    const Curve2D a = arc(u(rng), u(rng), 0.5 + u(rng), 6 * u(rng), 6 * u(rng) + 0.2);
    const Curve2D b = k % 2 ? arc(u(rng), u(rng), 0.5 + u(rng), 6 * u(rng), 6 * u(rng) + 0.2)
                            : seg(2 * u(rng) - 1, 2 * u(rng) - 1, 2 * u(rng), 2 * u(rng));
    pairs.emplace_back(a, b);
  }
  for (std::size_t k = 0; k < pairs.size(); ++k)
    for (const bool turn : {false, true}) {
      const Curve2D& c1 = turn ? pairs[k].second : pairs[k].first;
      const Curve2D& c2 = turn ? pairs[k].first : pairs[k].second;
      // An empty optional stands for an overlap, an optional holding an empty list for curves that
      // do not meet. The two must not be confused.
      std::optional<std::vector<Point2D>> expected;
      try {
        expected = c1.intersect(c2, false);
      } catch (const X::Superposition&) {
      }
      std::optional<std::vector<PointEuclidean2D>> got;
      try {
        got = details::segmentOrArcCrossings(details::planarCurveOf(c1), details::planarCurveOf(c2));
        // An empty result without an exception would mean that the kinds were not handled. Ruling
        // it out here leaves a Superposition as the one reason for got to be empty further down.
        ASSERT_TRUE(got.has_value()) << k;
      } catch (const X::Superposition&) {
      }
      ASSERT_EQ(got.has_value(), expected.has_value()) << k << " " << turn;
      if (!got)
        continue;
      ASSERT_EQ(got->size(), expected->size()) << k << " " << turn;
      for (std::size_t i = 0; i < got->size(); ++i) {
        EXPECT_EQ((*got)[i].x(), (*expected)[i].coord().x) << k;
        EXPECT_EQ((*got)[i].y(), (*expected)[i].coord().y) << k;
      }
    }
  // With a polyline on one side the function declines by returning an empty optional, rather than
  // an empty list that would read as "no crossing".
  EXPECT_FALSE(details::segmentOrArcCrossings(details::planarCurveOf(Curve2D(makePolyLine(points({{0, 0}, {1, 0}, {1, 1}})))),
                                              details::planarCurveOf(seg(0, 0, 1, 1))));
}

TEST(CurveSplitHelpers, PlaneEndsLyingOnAsTheirHandlesAnswer)
{
  // Seeded segments and arcs, the second starting or ending on the first, at
  // its ends or within and beyond the tolerance off it, in both orders.
  std::mt19937 rng(156);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const auto arcThrough = [](const Point2D& a, const Point2D& m, const Point2D& b) { return Curve2D(makeArc(a, m, b)); };
  const auto near = [&](const Point2D& p, double d) {
    const double phi = 2 * M_PI * u(rng);
    return pt(p.coord().x + d * std::cos(phi), p.coord().y + d * std::sin(phi));
  };
  int held = 0, missed = 0;
  for (int k = 0; k < 400; ++k) {
    const double cx = u(rng), cy = u(rng), r = 0.5 + u(rng), a0 = 6 * u(rng), a1 = a0 + 0.2 + 5 * u(rng);
    const auto at = [&](double a) { return pt(cx + r * std::cos(a), cy + r * std::sin(a)); };
    const Curve2D first = k % 3 ? arcThrough(at(a0), at((a0 + a1) / 2), at(a1)) : seg(cx, cy, cx + 2 * u(rng), cy - u(rng));
    // Where the second curve leaves the first: an end, a point along it, either
    // moved by up to twice the tolerance.
    const double t = k % 4 == 0 ? 0.0 : k % 4 == 1 ? 1.0 : u(rng);
    // About half the draws stay exactly on the first curve; the others move off by up to two
    // tolerances, so that ends fall on both sides of the limit.
    const Point2D from = near(first.evaluateAt(t), (u(rng) < 0.5 ? 0.0 : 2.0 * u(rng)) * tolerance);
    const Point2D to = pt(2 * u(rng) - 1, 2 * u(rng) - 1);
    Curve2D second = k % 2 ? Curve2D(makeSegment(from, to))
                           : arcThrough(from, near(pt((from.coord().x + to.coord().x) / 2, (from.coord().y + to.coord().y) / 2), 0.3), to);
    if (k % 5 == 0)
      second = second.inverse();
    for (const bool turn : {false, true}) {
      const Curve2D& c1 = turn ? second : first;
      const Curve2D& c2 = turn ? first : second;
      std::vector<Point2D> expected;
      // Start before end: planeEndsLyingOn has to append its points in that same order.
      for (const Point2D& p : {c1.startPoint(), c1.endPoint()})
        if (c2.contains(p))
          expected.push_back(p);
      std::vector<PointEuclidean2D> got;
      details::planeEndsLyingOn(details::planarCurveOf(c1), details::planarCurveOf(c2), got);
      ASSERT_EQ(got.size(), expected.size()) << k << " " << turn;
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x(), expected[i].coord().x) << k;
        EXPECT_EQ(got[i].y(), expected[i].coord().y) << k;
      }
      // Two ends are tested per order of the pair, so held and missed add up to 400 * 2 * 2 =
      // 1600.
      held += static_cast<int>(expected.size());
      missed += 2 - static_cast<int>(expected.size());
    }
  }
  // Ends held and ends left out are both reached.
  EXPECT_GT(held, 200);
  EXPECT_GT(missed, 200);
}

TEST(ShapeFunctions, Equality)
{
  const Curve2D c = seg(0, 0, 1, 0);
  EXPECT_TRUE(c == Curve2D(c));
  EXPECT_THROW((void)(Curve2D() == Curve2D()), X::InvalidGeometry);
  const Line2D l = pt(0, 0).lineTo(pt(1, 1));
  // A line's equality ignores where its origin lies along it but heeds its direction, so the
  // reversed line on the next line differs.
  EXPECT_TRUE(l == pt(2, 2).lineTo(pt(3, 3)));
  EXPECT_TRUE(l != pt(1, 1).lineTo(pt(0, 0)));
  EXPECT_TRUE(l == Line2D(LineEuclidean2D(PointEuclidean2D(0, 0), 45.0 + 1e-9)));
  EXPECT_TRUE(intersect(makeBoundingBox(pt(0, 0), pt(1, 1)), l));
  EXPECT_FALSE(intersect(makeBoundingBox(pt(5, 0), pt(6, 1)), l));
  EXPECT_TRUE(intersectNoEx(seg(0, 0, 1, 0), pt(0, 5).lineTo(pt(1, 5))).empty());
  EXPECT_EQ(QRN::ShapeKernel::EllipsoidicEngine::LLPoint(QRNReal2D(180, 90)).lon, M_PI);
}

TEST(ShapeFunctions, DistancesAgainstBoostGeometry)
{
  const std::vector<XY> shape = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
  const Shape2D s(points(shape), true, true);
  const BgPolygon polygon = bgPolygon(shape);
  // Boost measures 0 from a polygon to a point inside it. The outline as a linestring gives the
  // distance to the boundary for inner points too.
  const bg::model::linestring<BgPoint> ring(polygon.outer().begin(), polygon.outer().end());
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-2.0, 6.0);
  for (int i = 0; i < 200; ++i) {
    const double x = coordinate(random), y = coordinate(random);
    const PointOnShapeBoundary b = projectPointOnBoundary(s, pt(x, y));
    const double expected = bg::distance(BgPoint(x, y), ring);
    EXPECT_NEAR(b.distance, expected, 1e-9) << x << ", " << y;
    EXPECT_NEAR(b.point.distance(pt(x, y)), expected, 1e-9);
    EXPECT_EQ(b.loopIndex, 0);
    EXPECT_TRUE(b.curve.equals(s.getBoundary()[static_cast<std::size_t>(b.curveIndex)]));
    EXPECT_NEAR(s.projectOnBoundary(pt(x, y)).distance(pt(x, y)), expected, 1e-9);
    // Goes through the six sides in turn, so each is measured against many random points.
    const Curve2D side = sides(shape)[static_cast<std::size_t>(i) % shape.size()];
    BgPolygon::ring_type::value_type a(side.startPoint().coord().x, side.startPoint().coord().y);
    BgPolygon::ring_type::value_type e(side.endPoint().coord().x, side.endPoint().coord().y);
    const bg::model::segment<BgPoint> bgSide(a, e);
    EXPECT_NEAR(distance(pt(x, y), side), bg::distance(BgPoint(x, y), bgSide), 1e-9);
  }
  // Inside the square, the nearest side; equidistant from two sides, the earlier one.
  const Shape2D sq(points(square(0, 0, 4)), true, true);
  const PointOnShapeBoundary inside = projectPointOnBoundary(sq, pt(3, 2));
  EXPECT_EQ(inside.curveIndex, 1);
  EXPECT_TRUE(inside.point.equals(pt(4, 2)));
  EXPECT_NEAR(inside.parameter, 0.5, 1e-12);
  // (1, 1) is 1 away from both the bottom side, index 0, and the left side, index 3; the lower
  // index wins.
  EXPECT_EQ(projectPointOnBoundary(sq, pt(1, 1)).curveIndex, 0);
  EXPECT_THROW(projectPointOnBoundary(Shape2D(), pt(0, 0)), X::InvalidGeometry);
  EXPECT_NEAR(distance(seg(0, 0, 1, 0), seg(0, 2, 1, 3)), 2.0, 1e-12);
  EXPECT_NEAR(distance(pt(0, 3), pt(0, 0).lineTo(pt(1, 0))), 3.0, 1e-12);
}

TEST(ShapeFunctions, MakePoint)
{
  const Line2D axis = pt(0, 0).lineTo(pt(1, 0));
  for (const bool side : {false, true}) {
    const Point2D p = pt(0, side ? 3 : -3);
    const double radius = 1.0, length = 5.0;
    // Returns the tangent point T and the point Q where the circle touches the axis. With p at
    // height 3, radius 1 and length 5, the centre is sqrt(5 * 5 + 1 * 1) from p and 2 below it, so
    // Q lies sqrt(22) along the axis from p's foot.
    const std::pair<Point2D, Point2D> tq = makePoint(p, length, axis, radius, side);
    const Point2D T = tq.first, Q = tq.second;
    EXPECT_NEAR(Q.coord().y, 0.0, 1e-9);
    // Rebuilds the circle's centre from Q. Positive angles turn clockwise here, so -90 leads to
    // the left of the axis, where p lies when side is true.
    const Point2D C = axis.moveTo(Q).rotate(side ? -90.0 : 90.0).pointFromOrigin(radius);
    EXPECT_NEAR(C.distance(T), radius, 1e-6) << side;
    const QRNReal2D ct = {T.coord().x - C.coord().x, T.coord().y - C.coord().y};
    const QRNReal2D pt_ = {T.coord().x - p.coord().x, T.coord().y - p.coord().y};
    // The dot product divided by both lengths is the cosine of the angle at T; zero means that the
    // line from p is tangent to the circle.
    EXPECT_NEAR((ct.x * pt_.x + ct.y * pt_.y) / (radius * p.distance(T)), 0.0, 1e-6) << side;
    EXPECT_NEAR(p.distance(T), length, 1e-6);
  }
  // The centre would have to be sqrt(26), about 5.1, from p, but the nearest it can come is 19, so
  // no construction exists.
  EXPECT_THROW(makePoint(pt(0, 20), 5.0, axis, 1.0, true), X::InvalidGeometry);
}

TEST(ShapeBodies, SharedBodies)
{
  const Shape2D s(points(square(0, 0, 2)), true, true);
  EXPECT_EQ(s.getBoundaryLoops().size(), 1u);
  EXPECT_EQ(s.getBoundaryLoops()[0].size(), 4u);
  EXPECT_TRUE(s.centerPoint().equals(pt(1, 1)));
  EXPECT_TRUE(s.projectOnBoundary(pt(1, 0.5)).equals(pt(1, 0)));
  EXPECT_TRUE(s.isConnected());
  EXPECT_TRUE(s.isSimple());
  // A connected shape hands back the same implementation object, not an equal copy.
  EXPECT_EQ(s.getFirstExternalShape().implementation(), s.implementation());
  // Equality by test points: another start corner, the other direction.
  EXPECT_TRUE(s.equals(s));
  EXPECT_TRUE(s.equals(Shape2D(points({{2, 0}, {2, 2}, {0, 2}, {0, 0}}), true, true)));
  // The first flag goes with the direction of the points: false here for the clockwise list, true
  // for the counterclockwise ones.
  EXPECT_TRUE(s.equals(Shape2D(points({{0, 0}, {0, 2}, {2, 2}, {2, 0}}), false, true)));
  const double tol = QRN::ShapeKernel::tolerance;
  const Shape2D near(points(square(0.5 * tol, 0, 2)), true, true);
  const Shape2D off(points(square(1.0, 0, 2)), true, true);
  EXPECT_TRUE(s.equals(near));
  EXPECT_FALSE(s.equals(off));
  // The optional argument widens the tolerance: a shift of 1 counts as equal within 2.
  EXPECT_TRUE(s.equals(off, 2.0));
  EXPECT_TRUE(Shape2D().isEquivalentTo(Shape2D()));
  EXPECT_FALSE(s.isEquivalentTo(Shape2D()));
  EXPECT_FALSE(Shape2D().isEquivalentTo(s));
  EXPECT_TRUE(s == Shape2D(points(square(0, 0, 2)), true, true));
  // Boxes apart: no shared point, without any intersection.
  EXPECT_FALSE(s.superpose(Shape2D(points(square(5, 5, 1)), true, true)));
  EXPECT_THROW(Shape2D().superpose(std::vector<Curve2D>{seg(0, 0, 1, 1)}), X::InvalidGeometry);
  EXPECT_THROW(s.nearestPoint(static_cast<const IShape2D&>(Shape2D())), X::InvalidGeometry);
}
