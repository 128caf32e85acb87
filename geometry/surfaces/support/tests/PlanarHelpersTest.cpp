// Planar segments, polygons, triangulation, hull and clipping: the listed cases.
#include <SurfKit/PolygonHelpers2D.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSurfaceDetails.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Points = std::vector<QRNReal2D>;

// Each coordinate is checked on its own, so tol bounds the error per axis and not the distance.
// EXPECT lets the second axis still be reported when the first fails.
void expectPoint(const QRNReal2D& p, double x, double y, double tol = 1e-12)
{
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

// Order matters: the same points starting at another vertex count as different. The triangulation
// test relies on this to compare triangle lists corner by corner.
bool samePoints(const Points& a, const Points& b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i].x - b[i].x) > 1e-12 || std::fabs(a[i].y - b[i].y) > 1e-12)
      return false;
  return true;
}

// Twice the signed area of triangle abc: positive when counterclockwise, zero when collinear. For
// (0,0), (1,0), (0,1) it is 1 * 1 - 0 * 0 = 1.
double cross3(const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c)
{
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST(PlanarSegmentsTest, Untangle)
{
  // The arguments are changed in place. The segments cross at (1,0), and the expected repair moves
  // both starts, a and c, there while b and d keep their places.
  QRNReal2D a(0, 0), b(2, 0), c(1, -1), d(1, 3);
  EXPECT_EQ(QRNMath::untangleSegments(a, b, c, d), 1);
  expectPoint(a, 1, 0);
  expectPoint(b, 2, 0);
  expectPoint(c, 1, 0);
  expectPoint(d, 1, 3);

  // Sharing an end point is not a tangle, so the result is 0 and the points stay put.
  QRNReal2D e(0, 0), f(2, 0), g(2, 0), h(3, 1);  // touching at an end point
  EXPECT_EQ(QRNMath::untangleSegments(e, f, g, h), 0);
  expectPoint(f, 2, 0);
  expectPoint(g, 2, 0);

  // The overlap runs from r = 1 to q = 2, so these two ends meet at its middle, 1.5, and the outer
  // ends stay.
  QRNReal2D p(0, 0), q(2, 0), r(1, 0), s(3, 0);  // collinear, same direction
  EXPECT_EQ(QRNMath::untangleSegments(p, q, r, s), 2);
  expectPoint(q, 1.5, 0);
  expectPoint(r, 1.5, 0);
  expectPoint(p, 0, 0);

  // With cd running backwards from 3 to 1, the overlap 1 to 2 lies between the two end points, so
  // here it is the second segment's end that moves.
  QRNReal2D p2(0, 0), q2(2, 0), r2(3, 0), s2(1, 0);  // d inside ab, opposite: b and d merge
  EXPECT_EQ(QRNMath::untangleSegments(p2, q2, r2, s2), 2);
  expectPoint(q2, 1.5, 0);
  expectPoint(s2, 1.5, 0);

  QRNReal2D k0(0, 0), k1(1, 0), k2(0, 1), k3(1, 1);  // parallel, apart
  EXPECT_EQ(QRNMath::untangleSegments(k0, k1, k2, k3), 0);
}

TEST(PlanarSegmentsTest, ConvexPolygonIntersection)
{
  // The corners run counterclockwise from the lower left, which makes the signed area of the
  // square positive.
  const auto square = [](double x0, double y0, double size) {
    return Points{{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
  };
  const struct
  {
    // The first pair overlaps in the square from 0.5 to 1 on both axes, hence four corners and an
    // area of 0.5 * 0.5 = 0.25. When one square contains the other no edges cross, so the result
    // has to come from a containment test.
    Points p, q;
    int count;
    double area;
  } cases[] = {
      {square(0, 0, 1), square(0.5, 0.5, 1), 4, 0.25},
      {square(0, 0, 4), square(1, 1, 1), 4, 1.0},   // q inside p
      {square(1, 1, 1), square(0, 0, 10), 4, 1.0},  // p inside q: the second centroid test
      {square(0, 0, 1), square(3, 3, 1), 0, 0.0},
  };
  for (const auto& c : cases) {
    // The function gets only a raw pointer, so the room must exist before the call. Two convex
    // polygons meet in at most as many corners as they have together.
    std::vector<QRNReal2D> out(c.p.size() + c.q.size());
    const int n = QRNMath::convexPolygonIntersection(c.p.data(), static_cast<int>(c.p.size()), c.q.data(),
                                                     static_cast<int>(c.q.size()), out.data());
    EXPECT_EQ(n, c.count);
    // Cut the buffer to the corners reported, or the unused default points would enter the area
    // sum. A count of 0 leaves an empty list with area 0.
    out.resize(n);
    EXPECT_NEAR(QRNMath::signedArea2D(out), c.area, 1e-12);
  }
}

TEST(PlanarSegmentsTest, Distances)
{
  QRNReal2D na, nb;
  // The diagonals cross at (1,1), so both nearest points must be the crossing itself and the
  // distance exactly 0.
  EXPECT_EQ(QRNMath::segmentSegmentDistance2D(QRNReal2D(0, 0), QRNReal2D(2, 2), QRNReal2D(0, 2), QRNReal2D(2, 0), &na,
                                              &nb),
            0.0);
  expectPoint(na, 1, 1);
  expectPoint(nb, 1, 1);
  // Parallel segments with equal extent are 1 apart along their whole length, so many pairs tie.
  // The expected pair is the two starts.
  EXPECT_EQ(QRNMath::segmentSegmentDistance2D(QRNReal2D(0, 0), QRNReal2D(2, 0), QRNReal2D(0, 1), QRNReal2D(2, 1), &na,
                                              &nb),
            1.0);
  expectPoint(na, 0, 0);
  expectPoint(nb, 0, 1);
  EXPECT_EQ(QRNMath::segmentSegmentDistance2D(QRNReal2D(0, 0), QRNReal2D(1, 0), QRNReal2D(1, 0), QRNReal2D(2, 1), &na,
                                              &nb),
            0.0);
  expectPoint(na, 1, 0);
  expectPoint(nb, 1, 0);
  QRNReal2D nearest;
  // A segment of zero length has no direction to project on; its single point is the nearest one,
  // at distance sqrt(2).
  EXPECT_EQ(QRNMath::pointSegmentDistance2D(QRNReal2D(1, 1), QRNReal2D(0, 0), QRNReal2D(0, 0), &nearest), std::sqrt(2.0));
  expectPoint(nearest, 0, 0);
  // The foot of the perpendicular is at x = 1, within 0 to 4, so no clamping to an end takes
  // place.
  EXPECT_EQ(QRNMath::pointSegmentDistance2D(QRNReal2D(1, -3), QRNReal2D(0, 0), QRNReal2D(4, 0), &nearest), 3.0);
  expectPoint(nearest, 1, 0);
}

TEST(TriangulationTest, OutlineCases)
{
  // This outline is clockwise, yet the triangles must come out counterclockwise, which the
  // positive cross products below check.
  const Points cw{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const Points tris = triangulatePolygon2D(cw);
  // A simple outline of n corners gives n - 2 triangles of three points each: 4 corners, 2
  // triangles, 6 points. ASSERT stops here because tris[0] is read next.
  ASSERT_EQ(tris.size(), 6u);
  expectPoint(tris[0], 0, 0);  // starts from the first input vertex
  for (std::size_t t = 0; t < tris.size(); t += 3)
    EXPECT_GT(cross3(tris[t], tris[t + 1], tris[t + 2]), 0.0);

  // The doubled (0,1) and the closing copy of (0,0) must vanish before ears are cut, leaving the
  // very list that cw gives.
  const Points repeated{{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
  EXPECT_TRUE(samePoints(triangulatePolygon2D(repeated), tris));

  // Nothing to fill: no points, three points on one line, and fewer than three points each give an
  // empty list.
  EXPECT_TRUE(triangulatePolygon2D({}).empty());
  EXPECT_TRUE(triangulatePolygon2D({{0, 0}, {1, 1}, {2, 2}}).empty());
  EXPECT_TRUE(triangulatePolygon2D({{0, 0}, {1, 0}}).empty());

  // A straight corner at (1, 0) is dropped: two triangles, none degenerate.
  const Points straight{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}};
  const Points st = triangulatePolygon2D(straight);
  ASSERT_EQ(st.size(), 6u);
  // The bound is 1e-8 and not 0, so a sliver left by the straight corner would fail as well.
  for (std::size_t t = 0; t < st.size(); t += 3)
    EXPECT_GT(cross3(st[t], st[t + 1], st[t + 2]), 1e-8);

  // A vertex less than 1e-8 outside the first candidate ear's edge blocks that ear.
  const Points notch{{0, 0}, {4, 0}, {4, 4}, {2 - 3e-9, 2 + 3e-9}, {0, 4}};
  // The diagonal from (0,0) to (4,4) is the line x = y. The fourth vertex has y - x = 6e-9, so it
  // lies 6e-9 / sqrt(2), about 4.2e-9, beyond it.
  const Points nt = triangulatePolygon2D(notch);
  ASSERT_EQ(nt.size(), 9u);
  double area = 0.0;
  for (std::size_t t = 0; t < nt.size(); t += 3)
    area += 0.5 * cross3(nt[t], nt[t + 1], nt[t + 2]);
  // The triangle areas must add up to the outline's own area, about 16 - 4 = 12, so a gap or a
  // double cover would show as a difference.
  EXPECT_NEAR(area, QRNMath::signedArea2D(notch), 1e-9);
  // The first triangle must not be the blocked ear, whose long edge would pass within the
  // tolerance of the fourth vertex.
  EXPECT_FALSE(samePoints({nt[0], nt[1], nt[2]}, {{0, 0}, {4, 0}, {4, 4}}));
}

TEST(PlanarPredicatesTest, PointTests)
{
  const QRNReal2D a(0, 0), b(1, 0), c(0, 1);
  // The same point is tried with both vertex orders, since the answer must not depend on the
  // triangle's orientation.
  EXPECT_TRUE(QRNMath::isPointInTriangle(QRNReal2D(0.2, 0.2), a, b, c, 1e-8));
  EXPECT_TRUE(QRNMath::isPointInTriangle(QRNReal2D(0.2, 0.2), a, c, b, 1e-8));
  // The tolerance widens the triangle outwards: 0.05 below the lower edge passes with 0.1, while
  // 0.15 does not.
  EXPECT_TRUE(QRNMath::isPointInTriangle(QRNReal2D(0.5, -0.05), a, b, c, 0.1));
  EXPECT_FALSE(QRNMath::isPointInTriangle(QRNReal2D(0.5, -0.15), a, b, c, 0.1));
  EXPECT_FALSE(QRNMath::isPointInTriangle(QRNReal2D(2, 2), a, b, c, 0.1));

  const QRNReal2D square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Two corners enclose nothing, so the answer is false even though the point lies inside the full
  // square.
  EXPECT_FALSE(QRNReal2D(0.5, 0.5).isInPolygon(square, 2));
  EXPECT_TRUE(QRNReal2D(0.5, 0.5).isInPolygon(square, 4));
  EXPECT_FALSE(QRNReal2D(0.5, 0.0).isInPolygon(square, 4));  // lower edge: outside
  EXPECT_TRUE(QRNReal2D(0.5, 1.0).isInPolygon(square, 4));   // upper edge: inside
  EXPECT_FALSE(QRNReal2D(1.5, 0.5).isInPolygon(square, 4));

  // The tolerance works sideways only. A point 0.05 off the line passes, but (2.05, 0) fails
  // although it is just 0.05 past the end.
  EXPECT_TRUE(QRNReal2D(1, 0.05).isOnSegment(QRNReal2D(0, 0), QRNReal2D(2, 0), 0.1));
  EXPECT_FALSE(QRNReal2D(1, 0.2).isOnSegment(QRNReal2D(0, 0), QRNReal2D(2, 0), 0.1));
  EXPECT_FALSE(QRNReal2D(2.05, 0).isOnSegment(QRNReal2D(0, 0), QRNReal2D(2, 0), 0.1));
  // Shorter than the tolerance: only the distance to the start counts.
  EXPECT_TRUE(QRNReal2D(0.05, 0).isOnSegment(QRNReal2D(0, 0), QRNReal2D(0.01, 0), 0.1));
  // This point is 0.095 from the segment's end but 0.105 from its start, so it shows that the end
  // is not consulted.
  EXPECT_FALSE(QRNReal2D(0.105, 0).isOnSegment(QRNReal2D(0, 0), QRNReal2D(0.01, 0), 0.1));
  // One point makes no segment, so even the point itself is not on the polyline.
  EXPECT_FALSE(QRNReal2D(0, 0).isOnPolyline({{0, 0}}, 1.0));
  EXPECT_TRUE(QRNReal2D(2, 1).isOnPolyline({{0, 0}, {2, 0}, {2, 2}}, 1e-9));
}

TEST(PlanarPredicatesTest, SegmentPairs)
{
  QRNReal2D point(9, 9);
  const struct
  {
    // In the last case the lines cross at x = 1.6 / 1.8, about 0.89. That lies on the first
    // segment but beyond q2 at 1.5, so it is no hit.
    QRNReal2D p1, p2, q1, q2;
    int classified, intersected;
    QRNReal2D point;
  } cases[] = {
      {{0, 0}, {2, 0}, {1, -1}, {1, 1}, 1, 1, {1, 0}},
      {{0, 0}, {4, 0}, {1, 0}, {2, 0}, 2, 2, {2.5, 0}},   // inside, same direction: mid of q1 and p2
      {{0, 0}, {4, 0}, {2, 0}, {1, 0}, 2, 2, {1, 0}},     // opposite: mid of q1 and p1
      {{0, 0}, {1, 0}, {1, 0.5}, {1, -0.5}, 1, 1, {1, 0}},  // at an end: inside the widened range
      {{0, 0}, {1, 0}, {0, 1}, {1, 1}, 0, 0, {9, 9}},
      {{0, 0}, {1, 0}, {3, 0}, {4, 0}, 0, 0, {9, 9}},
      {{0, 0}, {1, 1}, {2, 0}, {1.5, 0.4}, 0, 0, {9, 9}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QRNMath::classifySegmentPair(c.p1, c.p2, c.q1, c.q2), c.classified);
    // Reset to a value no hit yields, so that the cases expecting (9,9) prove the output is left
    // alone on a miss.
    point = QRNReal2D(9, 9);
    EXPECT_EQ(QRNMath::intersectSegments(c.p1, c.p2, c.q1, c.q2, point), c.intersected);
    expectPoint(point, c.point.x, c.point.y);
  }
}

TEST(PlanarPredicatesTest, ClipSegmentToTriangle)
{
  const QRNReal2D tri[3] = {{0, 0}, {4, 0}, {0, 4}};
  const struct
  {
    // The slanted edge is x + y = 4, so a line at y = 1 enters at x = 0 and leaves at x = 3.
    QRNReal2D s0, s1;
    int count;
    QRNReal2D o0, o1;
  } cases[] = {
      {{1, 1}, {2, 1}, 2, {1, 1}, {2, 1}},     // inside
      {{-1, 1}, {5, 1}, 2, {0, 1}, {3, 1}},    // through two edges
      {{1, 1}, {1, -3}, 2, {1, 0}, {1, 1}},    // from inside out
      {{-1, 0}, {2, 0}, 2, {0, 0}, {2, 0}},    // along an edge
      {{5, 5}, {6, 6}, 0, {}, {}},             // away
  };
  for (const auto& c : cases) {
    const QRNReal2D segment[2] = {c.s0, c.s1};
    // Two places suffice: a line segment meets a triangle in a single piece, which has two ends.
    QRNReal2D out[2];
    const int n = clipSegmentToTriangle2D(tri, segment, out);
    ASSERT_EQ(n, c.count);
    if (n == 2) {
      // The order of the two ends is left open. If out[0] is not the first expected end, the pairs
      // are compared crosswise.
      const bool direct = std::fabs(out[0].x - c.o0.x) < 1e-12 && std::fabs(out[0].y - c.o0.y) < 1e-12;
      expectPoint(direct ? out[0] : out[1], c.o0.x, c.o0.y);
      expectPoint(direct ? out[1] : out[0], c.o1.x, c.o1.y);
    }
  }
}

TEST(PlanarPredicatesTest, CentroidSectorAndHull)
{
  const Points ccw{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  const Points cw{{0, 0}, {0, 2}, {2, 2}, {2, 0}};
  // Reversing the outline flips the sign of both the weighted sums and the area, so their
  // quotient, the centroid, stays the same.
  expectPoint(QRNMath::centroid2D(ccw), 1, 1);
  expectPoint(QRNMath::centroid2D(cw), 1, 1);
  expectPoint(QRNMath::centroid2D({}), 0, 0);
  // Collinear: the undivided sums, all zero here since every k is 0.
  expectPoint(QRNMath::centroid2D({{0, 0}, {1, 1}, {2, 2}}), 0, 0);

  const QRNReal2D u(1, 0), w(0, 1);
  // The sector runs counterclockwise from the first direction to the second: 2 is on a bounding
  // direction, 1 inside and 0 outside.
  EXPECT_EQ(QRNSurfaceDetails::pointBelongs(QRNReal2D(2, 0), u, w), 2);
  EXPECT_EQ(QRNSurfaceDetails::pointBelongs(QRNReal2D(0, 3), u, w), 2);
  EXPECT_EQ(QRNSurfaceDetails::pointBelongs(QRNReal2D(1, 1), u, w), 1);
  EXPECT_EQ(QRNSurfaceDetails::pointBelongs(QRNReal2D(-1, -1), u, w), 0);
  EXPECT_EQ(QRNSurfaceDetails::pointBelongs(QRNReal2D(-1, -1), w, u), 1);  // the reflex sector
  // Both directions are equal here, and the expected 1 means the sector is then taken as open all
  // round.
  EXPECT_EQ(QRNSurfaceDetails::pointBelongs(QRNReal2D(-1, 0.5), u, QRNReal2D(2, 0)), 1);

  const QRNReal2D points[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}};
  QRNReal2D* hull = nullptr;
  double size = 0.0;
  // The centre point (1,1) is no corner, so five points give four. ASSERT guards the reads of hull
  // that follow.
  ASSERT_EQ(convexHull2D(5, points, hull, size), 4);
  expectPoint(hull[0], 2, 0);
  expectPoint(hull[1], 2, 2);
  expectPoint(hull[2], 0, 2);
  expectPoint(hull[3], 0, 0);
  // For this square the value is the mean of the diagonal, sqrt(8), and the side, 2: about 2.414.
  EXPECT_DOUBLE_EQ(size, (std::sqrt(8.0) + 2.0) * 0.5);
  // The array belongs to the caller and must be released with delete[].
  delete[] hull;
  QRNReal2D marker;
  // Start from a non-null pointer so the null result proves that the function sets it. Nothing is
  // allocated for zero points, so there is nothing to free.
  hull = &marker;
  EXPECT_EQ(convexHull2D(0, points, hull, size), 0);
  EXPECT_EQ(hull, nullptr);
  EXPECT_EQ(size, 0.0);
}

}  // namespace
