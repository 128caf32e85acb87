// The inside tests, equality, distances, projections and line intersections of
// Shape2D, against Boost.Geometry on dense grids and on the tolerance band.
#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>

#include "PreparedLoop.h"
#include "RegionLocator.h"
#include "ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

using namespace ShapeTestSupport;
namespace X = QRN::EXCEPTION;

namespace {

const double tol = QRN::ShapeKernel::tolerance;

// A square 0..10 whose top side is the half circle through (5, 15).
Shape2D archedSquare()
{
  std::vector<Curve2D> curves = {seg(0, 10, 0, 0), seg(0, 0, 10, 0), seg(10, 0, 10, 10),
                                 Curve2D(makeArc(pt(10, 10), pt(5, 15), pt(0, 10)))};
  return Shape2D(curves, true, false);
}

std::vector<XY> archedSquareReference()
{
  std::vector<XY> corners = {{0, 0}, {10, 0}};
  for (int i = 0; i <= 180; ++i) {
    const double a = i * M_PI / 180.0;
    corners.push_back({5 + 5 * std::cos(a), 10 + 5 * std::sin(a)});
  }
  return corners;
}

struct GridCase
{
  std::string name;
  Shape2D shape;
  BgPolygon reference;
  double skip;  // the reference's own distance from the true boundary
};

std::vector<GridCase> gridCases()
{
  const std::vector<XY> l = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
  const std::vector<XY> u = {{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}};
  const std::vector<XY> comb = {{0, 0}, {10, 0}, {10, 10}, {9, 10}, {8, 2}, {7, 10}, {5, 10},
                                {5, 2}, {4, 2}, {4, 10}, {2, 10}, {1, 1}, {0, 10}};
  return {{"square", Shape2D(points(square(0, 0, 10)), true, false), bgPolygon(square(0, 0, 10)), 1e-5},
          {"L", Shape2D(points(l), true, false), bgPolygon(l), 1e-5},
          {"U", Shape2D(points(u), true, false), bgPolygon(u), 1e-5},
          {"comb", Shape2D(points(comb), true, false), bgPolygon(comb), 1e-5},
          {"arched", archedSquare(), bgPolygon(archedSquareReference()), 1e-3}};
}

// The outline as a line string: the distance to a ring is 0 inside it.
bg::model::linestring<BgPoint> outline(const BgPolygon& polygon)
{
  return bg::model::linestring<BgPoint>(polygon.outer().begin(), polygon.outer().end());
}

}  // namespace

TEST(ShapeContainment, GridAgainstCoveredBy)
{
  for (const GridCase& c : gridCases()) {
    const Box2D box = c.shape.getBoundingBox();
    const QRNReal2D lo = box.minCoord().coord(), hi = box.maxCoord().coord();
    const auto line = outline(c.reference);
    int compared = 0;
    for (int i = 0; i < 200; ++i)
      for (int j = 0; j < 200; ++j) {
        const double x = lo.x - 1 + (hi.x - lo.x + 2) * (i + 0.5) / 200.0;
        const double y = lo.y - 1 + (hi.y - lo.y + 2) * (j + 0.5) / 200.0;
        const BgPoint q(x, y);
        if (bg::distance(q, line) < c.skip)
          continue;
        const bool expected = bg::covered_by(q, c.reference);
        ASSERT_EQ(c.shape.contains(pt(x, y)), expected) << c.name << " at " << x << ", " << y;
        ASSERT_EQ(c.shape.containsDumb(pt(x, y)), expected) << c.name << " at " << x << ", " << y;
        ++compared;
      }
    EXPECT_GT(compared, 39000) << c.name;
  }
}

TEST(ShapeContainment, ToleranceBand)
{
  const Shape2D unit(points(square(0, 0, 1)), true, false);
  const Shape2D ell(points({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), true, false);
  const Shape2D disc({Curve2D(makeCircle(pt(0, 0), 10.0, true))}, true, false);
  const Shape2D clockwise(points({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), false, false);
  const Shape2D oriented(points({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), true, false);
  const double d = 1.0 / std::sqrt(2.0);
  struct Case
  {
    const char* name;
    const Shape2D& shape;
    Point2D p;
    bool inside;
  } cases[] = {
    {"centre", unit, pt(0.5, 0.5), true},
    {"outside the box", unit, pt(1.5, 1.5), false},
    {"corner within the box margin", unit, pt(1 + 1e-7, 1 + 1e-7), true},
    {"side +0.5 tol", unit, pt(1 + 0.5 * tol, 0.5), true},
    {"side +2 tol", unit, pt(1 + 2 * tol, 0.5), false},
    {"corner +0.5 tol", unit, pt(1 + 0.5 * tol * d, 1 + 0.5 * tol * d), true},
    {"corner +2 tol", unit, pt(1 + 2 * tol * d, 1 + 2 * tol * d), false},
    {"reflex bisector inside", ell, pt(0.9, 0.9), true},
    {"reflex bisector outside", ell, pt(1.1, 1.1), false},
    {"reflex corner itself", ell, pt(1, 1), true},
    {"circle 10 - tol", disc, pt(10 - tol, 0), true},
    {"circle 10 + 0.5 tol", disc, pt(10 + 0.5 * tol, 0), true},
    {"circle 10 + 2 tol", disc, pt(0, 10 + 2 * tol), false},
    {"orient false answers the complement", clockwise, pt(0.5, 0.5), false},
    {"the same loop oriented", oriented, pt(0.5, 0.5), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.shape.contains(c.p), c.inside) << c.name;
}

TEST(ShapeContainment, BrokenShapePaths)
{
  Shape2D arched = archedSquare();
  const Shape2D exact = arched;
  arched.breakShape(1.0);
  // Far points by the polygon, near ones by the exact arc the segment came from.
  const XY probes[] = {{5, 20}, {5, 7}, {-5, 5}, {15, 5}, {5, 15.5}, {5, 14.5}, {8.9, 13.9}, {-0.5, 5}, {0.5, 5}};
  for (const XY& xy : probes)
    EXPECT_EQ(arched.contains(pt(xy.first, xy.second)), exact.contains(pt(xy.first, xy.second)))
      << xy.first << ", " << xy.second;
  EXPECT_TRUE(arched.contains(pt(5, 14.5)));
  EXPECT_FALSE(arched.contains(pt(5, 15.5)));
  // Attached to this handle only; a close tolerance keeps the polygon.
  arched.breakShape(1.0 + 1e-9);
  double dist = 0.0;
  EXPECT_TRUE(arched.projectPoint(pt(5, 20), dist).equals(pt(5, 15)));
  EXPECT_NEAR(dist, 5.0, 1e-9);
}

// Off an obtuse corner: a point more than the tolerance off a side, whose
// foot there lies within the tolerance of the corner, is on that side's side
// of it; a point whose nearest point is the corner itself lies in its wedge.
// Asked of a broken shape's polygon, of the nearest-point test on the exact
// sides (projectPoint asks it) and of the prepared boundary; the loop given
// as sides and as one closed polyline.
TEST(ShapeContainment, NearestPointTestsNearObtuseCorners)
{
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  // At the origin a left turn of 30 degrees (convex), a right one (concave).
  const std::vector<XY> convexCorners = {{-4, 0}, {0, 0}, {4 * c, 4 * s}, {-4, 4}};
  const std::vector<XY> concaveCorners = {{-4, 0}, {0, 0}, {4 * c, -4 * s}, {4, 4}, {-4, 4}};
  const auto closed = [](const std::vector<XY>& corners) {
    std::vector<Point2D> run;
    for (const XY& xy : corners)
      run.push_back(pt(xy.first, xy.second));
    run.push_back(run.front());
    return Shape2D({Curve2D(makePolyLine(run))}, true, false);
  };
  const Shape2D shapes[2][2] = {{Shape2D(points(convexCorners), true, false), closed(convexCorners)},
                                {Shape2D(points(concaveCorners), true, false), closed(concaveCorners)}};
  struct Case
  {
    const char* name;
    bool concave;
    XY at;  // in tolerances
    bool inside;
  } cases[] = {
    {"inside off the side near a convex corner", false, {-0.9, 1.5}, true},
    {"outside off the side near a concave corner", true, {-0.9, -1.5}, false},
    {"in a convex corner's outer wedge", false, {0.5, -2.0}, false},
    {"in a concave corner's inner wedge", true, {0.5, 2.0}, true},
    {"outside off the side near a convex corner", false, {-0.9, -1.5}, false},
    {"inside off the side near a concave corner", true, {-0.9, 1.5}, true},
  };
  for (const Case& k : cases)
    for (const Shape2D& shape : shapes[k.concave ? 1 : 0]) {
      SCOPED_TRACE(std::string(k.name) + (shape.getBoundary().size() == 1 ? ", polyline" : ", sides"));
      const Point2D p = pt(k.at.first * tol, k.at.second * tol);
      Shape2D broken = shape;
      broken.breakShape(1e-9);
      EXPECT_EQ(broken.contains(p), k.inside) << "broken";
      double distance = 0.0;
      shape.projectPoint(p, distance);
      EXPECT_EQ(distance == 0.0, k.inside) << "nearest point";
      EXPECT_EQ(shape.contains(p), k.inside) << "prepared";
    }
}

TEST(ShapeContainment, RayTestTurnsAtVertices)
{
  // The first ray from (5, 5) aims at the last curve's start, a corner.
  const Shape2D diamond(points({{5, 0}, {10, 5}, {5, 10}, {0, 5}}), true, false);
  EXPECT_TRUE(diamond.containsDumb(pt(5, 5)));
  EXPECT_TRUE(diamond.containsDumb(pt(5, 1)));
  EXPECT_FALSE(diamond.containsDumb(pt(1, 1)));
  EXPECT_TRUE(diamond.containsDumb(pt(5, 0)));
}

TEST(ShapeContainment, ShapeInShapeAndEquality)
{
  const Shape2D unit(points(square(0, 0, 1)), true, false);
  const Shape2D other(points({{1, 1}, {0, 1}, {0, 0}, {1, 0}}), true, false);
  std::vector<Point2D> eight;
  for (const XY& c : std::vector<XY>{{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}})
    eight.push_back(pt(c.first, c.second));
  const Shape2D split(eight, true, false);
  const Shape2D big(points(square(-1, -1, 3)), true, false);
  const Shape2D ell(points({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), true, false);
  const Shape2D moved(points(square(0.5 * tol, 0, 1)), true, false);
  const Shape2D shifted(points(square(1.0, 0, 1)), true, false);

  EXPECT_TRUE(unit.contains(unit));
  EXPECT_TRUE(big.contains(unit));
  EXPECT_FALSE(unit.contains(big));
  EXPECT_TRUE(ell.contains(unit));
  EXPECT_FALSE(ell.contains(Shape2D(points(square(0.5, 0.5, 1)), true, false)));
  // A polyline side is sampled segment by segment.
  const Shape2D bar(points({{0, 0}, {2, 0}, {2, 0.5}, {0, 0.5}}), true, false);
  EXPECT_TRUE(ell.contains(bar));

  EXPECT_TRUE(unit.equals(other));
  EXPECT_TRUE(unit.equals(moved));
  EXPECT_FALSE(unit.equals(shifted));
  EXPECT_FALSE(unit.equals(split));
  EXPECT_TRUE(unit.equalsForTest(other));
  EXPECT_TRUE(unit.equalsForTest(split) == false);
  const Shape2D reversed(points({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), false, false);
  EXPECT_TRUE(unit.equals(reversed));
  // The shared bodies on top: a curve in the L, superposition.
  EXPECT_TRUE(ell.contains(seg(0.5, 0.5, 0.5, 1.5)));
  EXPECT_FALSE(ell.contains(seg(0.5, 1.5, 1.5, 1.5)));
  EXPECT_TRUE(ell.superpose(unit));
  EXPECT_FALSE(ell.superpose(Shape2D(points(square(5, 5, 1)), true, false)));
}

TEST(ShapeContainment, InvalidShapes)
{
  const Shape2D empty;
  const Shape2D unit(points(square(0, 0, 1)), true, false);
  Point2D a, b;
  double d = 0.0;
  int i = 0;
  EXPECT_THROW(empty.contains(pt(0, 0)), X::InvalidGeometry);
  EXPECT_THROW(empty.containsDumb(pt(0, 0)), X::InvalidGeometry);
  EXPECT_THROW(empty.contains(unit), X::InvalidGeometry);
  EXPECT_THROW(unit.contains(empty), X::InvalidGeometry);
  EXPECT_THROW(empty.equals(unit), X::InvalidGeometry);
  EXPECT_THROW(empty.equalsForTest(unit), X::InvalidGeometry);
  EXPECT_THROW(empty.distance(pt(0, 0), a), X::InvalidGeometry);
  EXPECT_THROW(empty.distance(seg(0, 0, 1, 1), a, b), X::InvalidGeometry);
  EXPECT_THROW(empty.projectPoint(pt(0, 0), d), X::InvalidGeometry);
  EXPECT_THROW(empty.projectPointOnBoundary(pt(0, 0), d, i, d), X::InvalidGeometry);
  EXPECT_THROW(empty.projectOnCurve(seg(0, 0, 1, 1), a, b), X::InvalidGeometry);
  EXPECT_THROW(empty.nearestPoint(seg(0, 0, 1, 1), b), X::InvalidGeometry);
  EXPECT_THROW(empty.intersect(makeLine(pt(0, 0), pt(1, 1))), X::InvalidGeometry);
  EXPECT_THROW(empty.intersect(seg(0, 0, 1, 1)), X::InvalidGeometry);
  EXPECT_THROW(Shape2D(empty).breakShape(1.0), X::InvalidGeometry);
  EXPECT_TRUE(empty.specialPoints().empty());
}

TEST(ShapeDistances, PointsAgainstBoostDistance)
{
  const std::vector<XY> l = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
  const Shape2D shape(points(l), true, false);
  const BgPolygon reference = bgPolygon(l);
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 40; ++j) {
      const double x = -3 + 16.0 * (i + 0.5) / 40.0, y = -3 + 16.0 * (j + 0.5) / 40.0;
      Point2D nearest;
      const double d = shape.distance(pt(x, y), nearest);
      ASSERT_NEAR(d, bg::distance(BgPoint(x, y), reference), 1e-9) << x << ", " << y;
      ASSERT_NEAR(nearest.distance(pt(x, y)), d, 1e-9);
      double boundaryDistance = 0.0, parameter = 0.0;
      int index = -1;
      const Point2D q = shape.projectPointOnBoundary(pt(x, y), boundaryDistance, index, parameter);
      ASSERT_NEAR(boundaryDistance, bg::distance(BgPoint(x, y), outline(reference)), 1e-9);
      ASSERT_TRUE(shape.getBoundary()[index].evaluateAt(parameter).equals(q));
      double regionDistance = -1.0;
      shape.projectPoint(pt(x, y), regionDistance);
      ASSERT_NEAR(regionDistance, d, 1e-9);
    }
}

TEST(ShapeDistances, CurvesAndShapes)
{
  const Shape2D unit(points(square(0, 0, 1)), true, false);
  Point2D a, b;
  // Cutting twice: the last intersection in boundary order.
  EXPECT_EQ(unit.distance(seg(-1, 0.5, 2, 0.5), a, b), 0.0);
  EXPECT_TRUE(a.equals(pt(0, 0.5)));
  EXPECT_TRUE(b.equals(a));
  EXPECT_EQ(unit.distance(seg(0.2, 0.2, 0.8, 0.7), a, b), 0.0);
  EXPECT_TRUE(a.equals(pt(0.2, 0.2)));
  EXPECT_NEAR(unit.distance(seg(3, -1, 3, 2), a, b), 2.0, 1e-12);
  EXPECT_TRUE(a.equals(pt(1, a.coord().y)));
  EXPECT_NEAR(b.coord().x, 3.0, 1e-12);
  const Curve2D slanted = seg(2, 3, 4, 1);
  EXPECT_NEAR(unit.distance(slanted, a, b), bg::distance(BgPoint(1, 1), bg::model::segment<BgPoint>({2, 3}, {4, 1})),
              1e-9);
  // Boundary to boundary, a shape inside the other included.
  const Shape2D big(points(square(-2, -2, 5)), true, false);
  EXPECT_NEAR(unit.distance(big, a, b), 2.0, 1e-12);
  EXPECT_NEAR(a.distance(b), 2.0, 1e-12);

  // The square projected onto the x axis, once segments project onto segments.
  try {
    Point2D s, t;
    seg(-5, 0, 5, 0).projectCurve(seg(0, 0, 1, 0), s, t);
  } catch (const X::NotImplemented&) {
    GTEST_SKIP() << "segment onto segment projection is not built";
  }
  const auto span = unit.projectOnCurve(seg(-5, 0, 5, 0), a, b);
  EXPECT_TRUE(span.first.equals(pt(0, 0)));
  EXPECT_TRUE(span.second.equals(pt(1, 0)));
  EXPECT_NEAR(a.coord().x, 0.0, 1e-12);
  EXPECT_NEAR(b.coord().x, 1.0, 1e-12);
  EXPECT_TRUE(unit.contains(a) && unit.contains(b));
}

TEST(ShapeIntersections, LinesRaysAndCurves)
{
  const Shape2D unit(points(square(0, 0, 1)), true, false);
  const std::vector<Point2D> across = unit.intersect(makeLine(pt(0.5, 0.5), pt(2, 0.5)));
  ASSERT_EQ(across.size(), 2u);
  EXPECT_TRUE(across[0].equals(pt(1, 0.5)));
  EXPECT_TRUE(across[1].equals(pt(0, 0.5)));
  const std::vector<Point2D> ahead = unit.rayIntersect(makeLine(pt(0.5, 0.5), pt(2, 0.5)));
  ASSERT_EQ(ahead.size(), 1u);
  EXPECT_TRUE(ahead[0].equals(pt(1, 0.5)));
  // Through a corner the point is met once.
  EXPECT_EQ(unit.intersect(makeLine(pt(0, 0), pt(1, 1))).size(), 2u);
  try {
    unit.intersect(makeLine(pt(-1, 0), pt(2, 0)));
    FAIL();
  } catch (const X::Superposition& e) {
    EXPECT_EQ(e.value(), 0);
  }
  EXPECT_TRUE(unit.intersect(seg(5, 5, 6, 6)).empty());
  EXPECT_EQ(unit.intersect(seg(-1, 0.5, 0.5, 0.5)).size(), 1u);
  EXPECT_THROW(unit.intersect(seg(-1, 0, 2, 0)), X::Superposition);
}

TEST(ShapeContainment, SharedBodiesOnTheL)
{
  const Shape2D ell(points({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), true, false);
  // A line across the notch: inside, outside over the notch, inside again.
  const std::vector<Curve2D> across = {seg(-1, 1.5, 3, 1.5)};
  double inside = 0.0, outside = 0.0;
  for (const Curve2D& c : ell.getInternalCurve(across))
    inside += c.length();
  for (const Curve2D& c : ell.getExternalCurve(across))
    outside += c.length();
  EXPECT_NEAR(inside, 1.0, 1e-12);
  EXPECT_NEAR(outside, 3.0, 1e-12);
  // The notch's far corner to the unit square beyond it.
  const Shape2D beyond(points(square(3, 3, 1)), true, false);
  const std::pair<Point2D, Point2D> near = ell.nearestPoint(beyond);
  EXPECT_TRUE(near.first.equals(pt(1, 2)) || near.first.equals(pt(2, 1)));
  EXPECT_TRUE(near.second.equals(pt(3, 3)));
  EXPECT_NEAR(ell.distance(beyond), std::sqrt(5.0), 1e-12);
}

TEST(ShapeContainment, ManySidesAgainstBoostGeometry)
{
  // Enough sides for the boxes' grid: deep waves with reflex corners, and a
  // square of 160 short sides whose boxes tie in their distances.
  std::vector<XY> wavy, stairs;
  for (int i = 0; i < 500; ++i) {
    const double a = 2 * M_PI * i / 500, r = 10 + 3 * std::sin(23 * a);
    wavy.push_back({r * std::cos(a), r * std::sin(a)});
  }
  for (int side = 0; side < 4; ++side)
    for (int i = 0; i < 40; ++i) {
      const double s = i * 0.25;
      const XY corners[4] = {{s, 0}, {10, s}, {10 - s, 10}, {0, 10 - s}};
      stairs.push_back(corners[side]);
    }
  std::mt19937 random(5);
  for (const std::vector<XY>& corners : {wavy, stairs}) {
    const Shape2D shape(points(corners), true, false);
    const BgPolygon reference = bgPolygon(corners);
    const auto line = outline(reference);
    std::vector<XY> queries;
    std::uniform_real_distribution<double> c(-30, 30);
    for (int i = 0; i < 4000; ++i)
      queries.push_back({c(random), c(random)});
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const XY a = corners[i], b = corners[(i + 1) % corners.size()];
      queries.push_back(a);
      queries.push_back({(a.first + b.first) / 2 + 1e-3, (a.second + b.second) / 2 - 1e-3});
    }
    for (const XY& xy : queries) {
      const BgPoint q(xy.first, xy.second);
      const double toOutline = bg::distance(q, line);
      double d = 0.0, parameter = 0.0;
      int index = -1;
      const Point2D nearest = shape.projectPointOnBoundary(pt(xy.first, xy.second), d, index, parameter);
      ASSERT_NEAR(d, toOutline, 1e-9) << xy.first << ", " << xy.second;
      ASSERT_TRUE(shape.getBoundary()[static_cast<std::size_t>(index)].contains(nearest));
      if (toOutline > 1e-5)
        ASSERT_EQ(shape.contains(pt(xy.first, xy.second)), bg::covered_by(q, reference))
          << xy.first << ", " << xy.second;
      else
        ASSERT_TRUE(shape.contains(pt(xy.first, xy.second))) << xy.first << ", " << xy.second;
    }
  }
}

// The prepared boundary (bands of the loop's sides and chords) against the
// nearest-point test, which a broken shape of a tiny chord tolerance still
// answers for every point: long spikes over many bands, points on an arc's
// chord and at the vertices' heights, a loop run clockwise, a polyline loop;
// loops of three edges or fewer (asked edge by edge, without bands); and the
// boundary read for a single question against the prepared one.
TEST(ShapeContainment, PreparedBoundaryAgreesWithTheNearestPointTest)
{
  std::vector<XY> spikes;
  for (int i = 0; i < 60; ++i) {
    const double a = 2 * M_PI * i / 60, r = i % 2 ? 1.0 : 9.0;
    spikes.push_back({r * std::cos(a), r * std::sin(a)});
  }
  std::vector<Point2D> run;
  for (const XY& xy : spikes)
    run.push_back(pt(xy.first, xy.second));
  run.push_back(run.front());
  struct Case
  {
    const char* name;
    Shape2D shape;
  };
  const std::vector<Case> cases = {
    {"spiky star", Shape2D(points(spikes), true, false)},
    {"arched square", archedSquare()},
    {"clockwise square", Shape2D(points({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), false, false)},
    {"closed polyline", Shape2D({Curve2D(makePolyLine(run))}, true, false)},
    {"sector", Shape2D({Curve2D(makeArc(pt(2, 1), pt(12, 1), pt(2, 11), false)), seg(2, 11, 2, 1), seg(2, 1, 12, 1)},
                       true, false)},
    {"triangle", Shape2D(points({{-8, -9}, {15, -2}, {1, 14}}), true, false)},
    {"half disc", Shape2D({Curve2D(makeArc(pt(3, 3), pt(-5, 3), pt(11, 3), false)), seg(11, 3, -5, 3)}, true, false)},
    {"whole circle", Shape2D({Curve2D(makeCircle(pt(3, 3), 7.0, true))}, true, false)},
  };
  std::mt19937 random(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shape2D reference = c.shape;
    reference.breakShape(1e-9);
    std::vector<Point2D> probes;
    std::uniform_real_distribution<double> u(-10, 16);
    for (int i = 0; i < 3000; ++i)
      probes.push_back(pt(u(random), u(random)));
    // On the sides' vertices' heights, and across each side a little off it.
    for (const Curve2D& side : c.shape.getBoundary())
      for (const Point2D& v : side.approxByPoints(1e-3)) {
        probes.push_back(pt(u(random), v.coord().y));
        for (const double off : {-2.0 * tol, -0.5 * tol, 0.5 * tol, 2.0 * tol})
          probes.push_back(pt(v.coord().x + off, v.coord().y + 3 * off));
      }
    // The arc's chord, from (10, 10) to (0, 10).
    for (int i = 1; i < 20; ++i)
      probes.push_back(pt(i * 0.5, 10));
    // The boundary read for one question answers as the prepared one.
    for (const Point2D& p : probes) {
      ASSERT_EQ(c.shape.contains(p), reference.contains(p)) << p.coord().x << ", " << p.coord().y;
      ASSERT_EQ(QRN::ShapeKernel::details::containsOnce(c.shape, p), c.shape.contains(p))
        << "asked once " << p.coord().x << ", " << p.coord().y;
    }
  }
}

// A shape asked whether it holds another with its first point question read
// off the boundary answers as the prepared one, the flag set once a point was
// asked: nested, the same loop, a first point outside, a vertex of a closed
// polyline outside, a loop run clockwise, an arched side, boxes apart.
TEST(ShapeContainment, ShapeInShapeAskedOnceAsPrepared)
{
  const auto square_ = [](double x, double y, double size) { return Shape2D(points(square(x, y, size)), true, false); };
  const auto ell = [] { return Shape2D(points({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), true, false); };
  const auto notch = [] {
    return Shape2D({Curve2D(makePolyLine({pt(0, 0), pt(1.5, 0.5), pt(1.5, 1.5), pt(0.5, 1), pt(0, 0)}))}, true, false);
  };
  struct Case
  {
    const char* name;
    std::function<Shape2D()> outer, inner;
    bool holds, asks;
  };
  const std::vector<Case> cases = {
    {"nested", [&] { return square_(-1, -1, 3); }, [&] { return square_(0, 0, 1); }, true, true},
    {"the same loop", [&] { return square_(0, 0, 1); }, [&] { return square_(0, 0, 1); }, true, true},
    {"first point outside", [&] { return square_(0, 0, 1); }, [&] { return square_(-1, -1, 3); }, false, true},
    {"polyline vertex outside", ell, notch, false, true},
    {"clockwise", [] { return Shape2D(points({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), false, false); },
     [&] { return square_(4, 4, 1); }, false, true},
    {"under the arch", archedSquare, [&] { return square_(4, 9, 2); }, true, true},
    {"boxes apart", [&] { return square_(0, 0, 1); }, [&] { return square_(5, 5, 1); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool asked = false;
    EXPECT_EQ(QRN::ShapeKernel::details::containsOnce(c.outer(), c.inner(), asked), c.holds);
    EXPECT_EQ(asked, c.asks);
    EXPECT_EQ(c.outer().contains(c.inner()), c.holds);
    // Asked again, the prepared boundary answers.
    const Shape2D outer = c.outer();
    EXPECT_EQ(QRN::ShapeKernel::details::containsOnce(outer, c.inner(), asked), c.holds);
  }
}

// A piece's status against a shape's locator is its middle's, else that of the
// first of its twentieths from the middle off the boundary: pieces along a side
// (of a loop asked edge by edge and of a banded one), a hair off it, along a
// side and round its corner, along an arc's chord (no boundary there), and
// across a side.
TEST(ShapeContainment, PieceStatusIsThatOfItsFirstPointOffTheBoundary)
{
  namespace SKD = QRN::ShapeKernel::details;
  using Status = SKD::RegionLocator::Status;
  const auto firstOff = [](const SKD::RegionLocator& locator, const Curve2D& piece) {
    const Status middle = locator.status(piece.evaluateAt(0.5).coord());
    if (middle != SKD::RegionLocator::Undecided)
      return middle;
    for (const int i : {10, 11, 9, 12, 8, 13, 7, 14, 6, 15, 5, 16, 4, 17, 3, 18, 2, 19, 1, 20}) {
      const Status s = locator.status(piece.evaluateAt(i / 21.0).coord());
      if (s != SKD::RegionLocator::Undecided)
        return s;
    }
    return SKD::RegionLocator::Undecided;
  };
  struct Case
  {
    const char* name;
    Shape2D shape;
    Curve2D piece;
    Status expected;
  };
  // A band of six sides about (0, 0)-(10, 0), half-width 5, and the sector at
  // its end from its half cap a few degrees round.
  const Shape2D band(points({{0, -5}, {10, -5}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}), true, false);
  const double turned = 95.0 * M_PI / 180.0;
  const Point2D tip = pt(10 + 5 * std::cos(turned), 5 * std::sin(turned));
  const Shape2D sector({Curve2D(makeArc(pt(10, 0), pt(10, 5), tip, false)), Curve2D(makeSegment(tip, pt(10, 0))),
                        seg(10, 0, 10, 5)},
                       true, false);
  const Status in = SKD::RegionLocator::Inside, out = SKD::RegionLocator::Outside,
               open = SKD::RegionLocator::Undecided;
  const std::vector<Case> cases = {
    {"a half cap, the whole side", band, seg(10, 5, 10, 0), open},
    {"a stretch of a long side, run back", band, seg(8, -5, 2, -5), open},
    {"a long side 0.4 tol outside", band, seg(2, -5 - 0.4 * tol, 8, -5 - 0.4 * tol), open},
    {"a long side 0.6 tol inside", band, seg(2, -5 + 0.6 * tol, 8, -5 + 0.6 * tol), open},
    {"along a side to just past its corner", band, seg(10, -4, 10, -5 - 0.4 * tol), open},
    {"from a side to 1.8 tol inside", band, seg(2, -5, 8, -5 + 1.8 * tol), in},
    {"along a side and on beyond its corner", band, seg(9, -5, 11, -5), out},
    {"across a side at its middle", band, seg(5, -6, 5, -4), out},
    {"the sector's radius", sector, seg(10, 0, 10, 5), open},
    {"along the sector's radius and on past the centre", sector, seg(10, 4, 10, -1), out},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SKD::RegionLocator locator(c.shape);
    EXPECT_EQ(firstOff(locator, c.piece), c.expected);
    EXPECT_EQ(locator.pieceStatus(c.piece), c.expected);
  }
}

TEST(ShapeContainment, AreaAloneAsThePreparedLoopSumsIt)
{
  // Sectors of every sweep either way round, rings of arcs and segments, a
  // whole circle alone and a lens of two arcs: the area asked alone is the one
  // the prepared loop sums with its arcs' records, to the last bit.
  std::mt19937 rng(156);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const auto at = [](double cx, double cy, double r, double a) { return pt(cx + r * std::cos(a), cy + r * std::sin(a)); };
  std::vector<std::vector<Curve2D>> loops;
  for (int k = 0; k < 60; ++k) {
    const double cx = 100 * u(rng), cy = 100 * u(rng), r = 0.01 + 10 * u(rng);
    const double a0 = 2 * M_PI * u(rng), sweep = (0.05 + 6 * u(rng)) * (k % 2 ? 1 : -1);
    const Point2D c = pt(cx, cy), p = at(cx, cy, r, a0), q = at(cx, cy, r, a0 + sweep);
    const Curve2D arc(makeArc(p, at(cx, cy, r, a0 + sweep / 2), q));
    loops.push_back({arc, Curve2D(makeSegment(q, c)), Curve2D(makeSegment(c, p))});
    loops.push_back({arc, Curve2D(makeSegment(q, p))});
    loops.push_back({arc, Curve2D(makeArc(q, at(cx, cy, r, a0 + sweep / 2 + M_PI), p))});
  }
  loops.push_back({Curve2D(makeCircle(pt(0, 0), 2.0, false))});
  loops.push_back({Curve2D(makeCircle(pt(5, 1), 0.5, true))});
  for (std::size_t k = 0; k < loops.size(); ++k) {
    const std::unique_ptr<const details::PreparedLoop> prepared = details::PreparedLoop::prepare(loops[k]);
    ASSERT_TRUE(prepared) << k;
    double area = 0.0;
    ASSERT_TRUE(details::PreparedLoop::signedAreaOf(loops[k], area)) << k;
    EXPECT_EQ(area, prepared->signedArea()) << k;
  }
}

TEST(ShapeContainment, SegmentLoopPreparedFromItsSides)
{
  // A loop kept as segments is prepared from them, without its handles: the
  // same area to the last bit, the same box, and every point placed alike as
  // by the loop prepared from the handles. Stars of short sides and long
  // spikes (over many bands), a square, a triangle (no bands), either way round.
  namespace SKD = QRN::ShapeKernel::details;
  using QRN::ShapeKernel::PointEuclidean2D;
  using QRN::ShapeKernel::SegmentEuclidean2D;
  std::mt19937 rng(255);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<std::vector<XY>> rings = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {4, 1}, {1, 3}}};
  for (int k = 0; k < 6; ++k) {
    std::vector<XY> star;
    const int n = 8 + 20 * k;
    for (int i = 0; i < n; ++i) {
      const double r = i % 7 == 0 ? 40.0 + 20.0 * u(rng) : 2.0 + u(rng);
      const double a = 2.0 * M_PI * (i + 0.3 * u(rng)) / n;
      star.push_back({100.0 * u(rng) * (k == 0) + r * std::cos(a), r * std::sin(a)});
    }
    rings.push_back(star);
  }
  for (std::size_t k = 0, count = rings.size(); k < count; ++k)
    rings.push_back(std::vector<XY>(rings[k].rbegin(), rings[k].rend()));
  for (std::size_t k = 0; k < rings.size(); ++k) {
    SCOPED_TRACE(k);
    const std::vector<XY>& ring = rings[k];
    std::vector<SegmentEuclidean2D> sides;
    std::vector<Curve2D> handles;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const XY& a = ring[i];
      const XY& b = ring[(i + 1) % ring.size()];
      sides.emplace_back(pt(a.first, a.second).toEuclidean(), pt(b.first, b.second).toEuclidean());
      handles.emplace_back(sides.back());
    }
    const std::unique_ptr<const SKD::PreparedLoop> fromSides = SKD::PreparedLoop::prepare(sides);
    const std::unique_ptr<const SKD::PreparedLoop> fromHandles = SKD::PreparedLoop::prepare(handles);
    ASSERT_TRUE(fromSides);
    ASSERT_TRUE(fromHandles);
    EXPECT_EQ(fromSides->signedArea(), fromHandles->signedArea());
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(fromSides->box()[i], fromHandles->box()[i]);
    std::vector<QRNReal2D> points;
    const double* box = fromHandles->box();
    for (int i = 0; i < 400; ++i)
      points.push_back({box[0] - 1.0 + (box[2] - box[0] + 2.0) * u(rng), box[1] - 1.0 + (box[3] - box[1] + 2.0) * u(rng)});
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const XY& a = ring[i];
      const XY& b = ring[(i + 1) % ring.size()];
      for (const double off : {0.0, 0.5 * tol, -0.5 * tol, 2.0 * tol, -2.0 * tol})
        points.push_back({0.5 * (a.first + b.first) + off, 0.5 * (a.second + b.second) - off});
      points.push_back({a.first, a.second});
    }
    for (const QRNReal2D& p : points)
      for (const double near : {tol, 8.0 * tol})
        EXPECT_EQ(fromSides->locate(p, near), fromHandles->locate(p, near)) << p.x << " " << p.y << " " << near;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const XY& a = ring[i];
      const XY& b = ring[(i + 1) % ring.size()];
      EXPECT_EQ(fromSides->straightEdgeAlong({a.first, a.second}, {b.first, b.second}, 0.5 * tol),
                fromHandles->straightEdgeAlong({a.first, a.second}, {b.first, b.second}, 0.5 * tol));
    }
  }
}
