// Triangulation, hull, convex intersection and centroid against Boost.Geometry.
#include <SurfKit/PolygonHelpers2D.h>
#include <SurfKit/QRNMath.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace bg = boost::geometry;

namespace {

using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using Points = std::vector<QRNReal2D>;

// Random and hand-made outlines go through the SurfKit polygon routines, and the results are
// compared with what Boost.Geometry computes from the same points. The generators return plain
// point lists, toBoost turns such a list into a Boost polygon, and checkTriangulation holds the
// checks that the outline variants of the first test share. The random engines have fixed seeds,
// so a trial number in a failure message names the same input on repeated runs of one build.
// Adding or removing a draw shifts the inputs that follow it.
const double kPi = 3.141592653589793;

BPolygon toBoost(const Points& outline)
{
  BPolygon polygon;
  for (const QRNReal2D& p : outline)
    bg::append(polygon.outer(), BPoint(p.x, p.y));
  // Closes the ring and turns it to the clockwise order that this polygon type expects. Without it
  // a counter-clockwise outline would have a negative bg::area.
  bg::correct(polygon);
  return polygon;
}

// A star-shaped outline: every ray from the origin crosses it once, so it is simple.
Points star(std::mt19937& random, int n, double inner, double outer)
{
  std::uniform_real_distribution<double> radius(inner, outer);
  Points outline;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    // Even vertices lie on the outer circle and odd ones at a random radius. An odd vertex is
    // reflex only when it falls below the chord between its neighbours: with n = 6 and outer = 1
    // they are 120 degrees apart, so the limit is cos(60) = 0.5.
    const double r = i % 2 == 0 ? outer : radius(random);
    outline.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return outline;
}

// Takes each three consecutive points of the result as one triangle. Winding, containment and area
// work together: a gap alone would lower the sum, an overlap alone would raise it, and a triangle
// outside the outline is caught by its corners or centroid.
void checkTriangulation(const Points& outline)
{
  const Points tris = triangulatePolygon2D(outline);
  // The loop below reads t + 1 and t + 2, so a size that is no multiple of three must stop here.
  // The assertion leaves only this helper; the calling test goes on.
  ASSERT_EQ(tris.size() % 3, 0u);
  const BPolygon polygon = toBoost(outline);
  double area = 0.0;
  for (std::size_t t = 0; t < tris.size(); t += 3) {
    const QRNReal2D& a = tris[t];
    const QRNReal2D& b = tris[t + 1];
    const QRNReal2D& c = tris[t + 2];
    const double twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    EXPECT_GT(twice, 0.0) << "triangle " << t / 3 << " is not counter-clockwise";
    area += twice * 0.5;
    const BPoint inside((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3);
    // covered_by also accepts points on the boundary, which the corner checks below need because
    // triangle corners are outline vertices.
    EXPECT_TRUE(bg::covered_by(inside, polygon));
    for (const QRNReal2D* corner : {&a, &b, &c})
      EXPECT_TRUE(bg::covered_by(BPoint(corner->x, corner->y), polygon));
  }
  // The tolerance is absolute up to an area of 1 and relative above it.
  EXPECT_NEAR(area, bg::area(polygon), 1e-9 * std::max(1.0, bg::area(polygon)));
}

TEST(BoostGeometryCheckTest, TriangulationCoversTheOutline)
{
  std::mt19937 random(17);
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE(trial);
    // The outlines grow from 6 vertices at trial 0 to 123 at trial 39.
    Points outline = star(random, 6 + trial * 3, 0.2, 1.0);
    checkTriangulation(outline);
    // Clockwise input must still give counter-clockwise triangles, since the helper demands a
    // positive area of each one.
    Points clockwise(outline.rbegin(), outline.rend());
    checkTriangulation(clockwise);
    // Repeated vertices and a closing repeat of the first.
    Points repeated;
    for (std::size_t i = 0; i < outline.size(); ++i) {
      repeated.push_back(outline[i]);
      if (i % 3 == 0)
        repeated.push_back(outline[i]);
    }
    repeated.push_back(outline.front());
    checkTriangulation(repeated);
    // Collinear vertices along the edges (straight corners).
    Points straight;
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const QRNReal2D& a = outline[i];
      // The modulo gives the closing edge, from the last vertex to the first, its midpoint too.
      const QRNReal2D& b = outline[(i + 1) % outline.size()];
      straight.push_back(a);
      straight.push_back((a + b) * 0.5);
    }
    checkTriangulation(straight);
  }
  // An L shape and a comb (many reflex corners).
  checkTriangulation({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
  // Nine V-shaped notches are cut from a 10 by 3 rectangle, from right to left to stay
  // counter-clockwise. Each is 0.5 wide and 2 deep, so the area is 30 - 9 * 0.5 = 25.5.
  Points comb{{0, 0}, {10, 0}, {10, 3}};
  for (int k = 9; k >= 1; --k) {
    comb.emplace_back(k + 0.5, 3);
    comb.emplace_back(k + 0.25, 1);
    comb.emplace_back(k, 3);
  }
  comb.emplace_back(0, 3);
  checkTriangulation(comb);
}

TEST(BoostGeometryCheckTest, ConvexHull)
{
  std::mt19937 random(23);
  std::uniform_real_distribution<double> coordinate(-10, 10);
  for (int trial = 0; trial < 30; ++trial) {
    Points points;
    for (int i = 0; i < 5 + trial * 4; ++i)
      points.emplace_back(coordinate(random), coordinate(random));
    // The cloud starts with at least five points, so the first five can be repeated at any trial.
    if (trial % 3 == 0)
      for (int i = 0; i < 5; ++i)
        points.push_back(points[i]);  // repeated points
    // The random points have y >= -10, so this row at -10.5 forms the bottom edge of the hull.
    // Only its ends, x = -10 and x = 6, may appear as hull vertices; the three between them would
    // break the count check.
    if (trial % 5 == 0)
      for (int i = 0; i < 5; ++i)
        points.emplace_back(-10 + 4.0 * i, -10.5);  // collinear on the lowest row
    bg::model::multi_point<BPoint> cloud;
    for (const QRNReal2D& p : points)
      bg::append(cloud, BPoint(p.x, p.y));
    BPolygon expected;
    bg::convex_hull(cloud, expected);

    // The call hands back an array that the caller owns. It is copied before delete[] because the
    // checks below still need the points.
    QRNReal2D* hull = nullptr;
    double size = 0.0;
    const int n = convexHull2D(static_cast<int>(points.size()), points.data(), hull, size);
    const Points got(hull, hull + n);
    delete[] hull;
    // Boost's ring repeats its first point at the end, so a triangular hull has n = 3 and a ring
    // of 4.
    EXPECT_EQ(n + 1, static_cast<int>(expected.outer().size())) << trial;
    // bg::area is positive for Boost's own ring, so this also requires the SurfKit hull to be
    // counter-clockwise.
    EXPECT_NEAR(QRNMath::signedArea2D(got), bg::area(expected), 1e-9);
    for (const QRNReal2D& p : got) {
      const auto& ring = expected.outer();
      // Exact comparison works because hull vertices are chosen from the input, not computed.
      EXPECT_TRUE(std::any_of(ring.begin(), ring.end(),
                              [&](const BPoint& q) { return q.x() == p.x && q.y() == p.y; }));
    }
  }
}

// Vertices run counter-clockwise around (cx, cy); phase is the angle of the first one in radians.
Points regular(int n, double radius, double cx, double cy, double phase)
{
  Points p;
  for (int i = 0; i < n; ++i)
    p.emplace_back(cx + radius * std::cos(phase + 2 * kPi * i / n), cy + radius * std::sin(phase + 2 * kPi * i / n));
  return p;
}

TEST(BoostGeometryCheckTest, ConvexIntersectionAndCentroid)
{
  std::mt19937 random(29);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int trial = 0; trial < 60; ++trial) {
    const Points p = regular(3 + trial % 7, 1 + unit(random), unit(random), unit(random), unit(random));
    // The vertex count of q changes only after p has gone through its seven sizes, so the first 42
    // trials pair every size of p (3 to 9) with every size of q (3 to 8).
    const Points q = regular(3 + (trial / 7) % 6, 0.5 + unit(random), 2 * unit(random) - 0.5, unit(random), unit(random));
    std::vector<BPolygon> expected;
    bg::intersection(toBoost(p), toBoost(q), expected);
    double expectedArea = 0.0;
    for (const BPolygon& piece : expected)
      expectedArea += bg::area(piece);
    // Two convex polygons with m and n sides meet in at most m + n vertices, so the buffer is made
    // that large and cut to the returned count afterwards.
    Points out(p.size() + q.size());
    const int n = QRNMath::convexPolygonIntersection(p.data(), static_cast<int>(p.size()), q.data(),
                                                     static_cast<int>(q.size()), out.data());
    out.resize(n);
    // Boost.Geometry 1.74 places crossing points only to about 1e-7 (checked
    // against exact rationals), so the areas agree to that; the vertex counts exactly.
    EXPECT_NEAR(QRNMath::signedArea2D(out), expectedArea, 1e-6) << trial;
    // Convex polygons overlap in one piece or none. The closed Boost ring again has one point more
    // than n.
    if (expected.size() == 1)
      EXPECT_EQ(n + 1, static_cast<int>(expected.front().outer().size())) << trial;
    else
      EXPECT_EQ(n, 0) << trial;

    BPoint centroid;
    bg::centroid(toBoost(p), centroid);
    const QRNReal2D got = QRNMath::centroid2D(p);
    EXPECT_NEAR(got.x, centroid.x(), 1e-12);
    EXPECT_NEAR(got.y, centroid.y(), 1e-12);
    // Reversing the order flips the sign of both the area and the moments, so their quotient, the
    // centroid, must stay the same.
    const Points reversed(p.rbegin(), p.rend());
    const QRNReal2D back = QRNMath::centroid2D(reversed);
    EXPECT_NEAR(back.x, centroid.x(), 1e-12);
    EXPECT_NEAR(back.y, centroid.y(), 1e-12);
  }
  // Touching along an edge (opposite directions) or at a corner: no area.
  const Points a{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Points b{{1, 0}, {2, 0}, {2, 1}, {1, 1}};
  const Points c{{1, 1}, {2, 1}, {2, 2}, {1, 2}};
  for (const Points* other : {&b, &c}) {
    // Only the area is pinned here, not the count, so a result without area may still hold some
    // points. Eight is the 4 + 4 bound.
    Points out(8);
    const int n = QRNMath::convexPolygonIntersection(a.data(), 4, other->data(), 4, out.data());
    out.resize(n);
    EXPECT_NEAR(QRNMath::signedArea2D(out), 0.0, 1e-12);
  }
  // Star-shaped outlines: the centroid of a non-convex polygon too.
  std::mt19937 starRandom(31);
  for (int trial = 0; trial < 10; ++trial) {
    const Points s = star(starRandom, 20 + trial, 0.3, 1.0);
    BPoint centroid;
    bg::centroid(toBoost(s), centroid);
    const QRNReal2D got = QRNMath::centroid2D(s);
    EXPECT_NEAR(got.x, centroid.x(), 1e-12);
    EXPECT_NEAR(got.y, centroid.y(), 1e-12);
  }
}

}  // namespace
