// Lines, planes, segments and triangles in space: the listed cases.
#include <SurfKit/QRNMath.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tolerance applies to each component separately, not to the distance between the points.
void expectNear(const QRNReal3D& a, const QRNReal3D& b, double tol = 1e-12)
{
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// A right triangle in the plane z = 0 with its normal along +z. Its slanted edge is x + y = 1,
// which decides the inside and outside cases below.
const QRNReal3D kTriangle[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

TEST(SpaceHelpersTest, PlanesAndLines)
{
  QRNReal3D point(9, 9, 9), direction;
  ASSERT_TRUE(intersectPlanes(QRNReal3D(0, 0, 0), QRNReal3D(0, 0, 1), QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), point,
                              direction));
  // The planes z = 0 and x = 0 meet in the y axis. Any y is a valid answer, so only x and z are
  // checked.
  EXPECT_NEAR(point.x, 0.0, 1e-15);
  EXPECT_NEAR(point.z, 0.0, 1e-15);
  // The direction is the first normal crossed with the second, (0,0,1) x (1,0,0) = (0,1,0), so
  // swapping the planes would turn it round.
  expectNear(direction, QRNReal3D(0, 1, 0));
  // Plane z = 2 and x = 3 (normals not unit): the point satisfies both.
  ASSERT_TRUE(intersectPlanes(QRNReal3D(5, 5, 2), QRNReal3D(0, 0, 4), QRNReal3D(3, -1, 7), QRNReal3D(2, 0, 0), point,
                              direction));
  EXPECT_NEAR(point.x, 3.0, 1e-12);
  EXPECT_NEAR(point.z, 2.0, 1e-12);
  // Parallel planes have no common line; the preset value shows that point is not written in that
  // case.
  point = QRNReal3D(9, 9, 9);
  EXPECT_FALSE(intersectPlanes(QRNReal3D(0, 0, 0), QRNReal3D(0, 0, 1), QRNReal3D(0, 0, 1), QRNReal3D(0, 0, 2), point,
                               direction));
  EXPECT_EQ(point, QRNReal3D(9, 9, 9));

  double t1 = 7, t2 = 7;
  // The lines pass each other at a distance of 0.5, so a tolerance of 1 accepts them and 0.1 does
  // not. The parameters belong to the closest points.
  EXPECT_EQ(intersectLines(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(0, 0, 0.5), QRNReal3D(0, 1, 0), t1, t2, 1),
            1);
  EXPECT_NEAR(t1, 0.0, 1e-15);
  EXPECT_NEAR(t2, 0.0, 1e-15);
  EXPECT_EQ(
      intersectLines(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(0, 0, 0.5), QRNReal3D(0, 1, 0), t1, t2, 0.1), 0);
  // Parallel lines have no single pair of closest points, and so no result.
  EXPECT_EQ(intersectLines(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0), QRNReal3D(2, 0, 0), t1, t2, 1),
            0);
  ASSERT_EQ(intersectLines(QRNReal3D(0, 0, 0), QRNReal3D(2, 0, 0), QRNReal3D(3, -1, 0), QRNReal3D(0, 1, 0), t1, t2, 1e-9),
            1);
  // Parameters count in lengths of the given direction: x = 3 is 1.5 times (2,0,0), and the second
  // line climbs from y = -1 to 0 in one step.
  EXPECT_NEAR(t1, 1.5, 1e-12);
  EXPECT_NEAR(t2, 1.0, 1e-12);

  expectNear(QRNMath::linePlaneIntersection(QRNReal3D(1, 1, 5), QRNReal3D(0, 0, -1), QRNReal3D(), QRNReal3D(0, 0, 1)),
             QRNReal3D(1, 1, 0));
  // A line parallel to the plane never reaches it, and the answer is its own starting point.
  EXPECT_EQ(QRNMath::linePlaneIntersection(QRNReal3D(1, 1, 5), QRNReal3D(1, 0, 0), QRNReal3D(), QRNReal3D(0, 0, 1)),
            QRNReal3D(1, 1, 5));
}

TEST(SpaceHelpersTest, TrianglePlanePoints)
{
  QRNReal3D out[2];
  const double inPlane[3] = {0, 0, 0};
  // With all three distances zero the triangle lies in the plane, and no edge has a definite
  // crossing.
  EXPECT_FALSE(QRNMath::trianglePlanePoints(kTriangle, inPlane, out));
  // T0 alone on its side: edges T0T1 and T0T2.
  const double d[3] = {1, -1, -1};
  ASSERT_TRUE(QRNMath::trianglePlanePoints(kTriangle, d, out));
  expectNear(out[0], QRNReal3D(0.5, 0, 0));
  expectNear(out[1], QRNReal3D(0, 0.5, 0));
  // Now T2 is the lone corner. The crossings are 3 / (3 + 1) = 0.75 of the way from it, which
  // leaves y = 0.25 on both edges.
  const double d2[3] = {-1, -1, 3};
  ASSERT_TRUE(QRNMath::trianglePlanePoints(kTriangle, d2, out));
  expectNear(out[0], QRNReal3D(0, 0.25, 0));
  expectNear(out[1], QRNReal3D(0.75, 0.25, 0));
}

TEST(SpaceHelpersTest, SegmentRayAndLineThroughTriangle)
{
  QRNReal3D point;
  const QRNReal3D through[2] = {{0.2, 0.2, -1}, {0.2, 0.2, 1}};
  ASSERT_TRUE(QRNMath::segmentIntersection(kTriangle, through, point, 1e-9));
  expectNear(point, QRNReal3D(0.2, 0.2, 0));
  // This segment crosses the plane at (0.8,0.8), where x + y = 1.6 is beyond the slanted edge.
  const QRNReal3D outside[2] = {{0.8, 0.8, -1}, {0.8, 0.8, 1}};
  EXPECT_FALSE(QRNMath::segmentIntersection(kTriangle, outside, point, 1e-9));
  // Ending exactly on the plane, for either orientation of the triangle.
  const QRNReal3D ending[2] = {{0.2, 0.2, 1}, {0.2, 0.2, 0}};
  // Swapping two corners turns the normal to -z, so the end on the plane is approached from the
  // other side.
  const QRNReal3D flipped[3] = {kTriangle[0], kTriangle[2], kTriangle[1]};
  EXPECT_TRUE(QRNMath::segmentIntersection(kTriangle, ending, point, 1e-9));
  EXPECT_TRUE(QRNMath::segmentIntersection(flipped, ending, point, 1e-9));
  // Both ends have the same height above the plane, so there is no crossing to compute.
  const QRNReal3D parallel[2] = {{0.2, 0.2, 0.5}, {0.3, 0.2, 0.5}};
  EXPECT_FALSE(QRNMath::segmentIntersection(kTriangle, parallel, point, 1e-9));

  // Behind the origin: the ray misses, the line finds the point.
  EXPECT_FALSE(QRNMath::rayIntersection(kTriangle, QRNReal3D(0.2, 0.2, 1), QRNReal3D(0, 0, 1), point));
  ASSERT_TRUE(QRNMath::lineIntersection(kTriangle, QRNReal3D(0.2, 0.2, 1), QRNReal3D(0, 0, 1), point));
  expectNear(point, QRNReal3D(0.2, 0.2, 0));
  // A direction of length 2 finds the same point; it need not be a unit vector.
  ASSERT_TRUE(QRNMath::rayIntersection(kTriangle, QRNReal3D(0.2, 0.2, 1), QRNReal3D(0, 0, -2), point));
  expectNear(point, QRNReal3D(0.2, 0.2, 0));
  // A miss still leaves the plane point.
  EXPECT_FALSE(QRNMath::rayIntersection(kTriangle, QRNReal3D(2, 2, 1), QRNReal3D(0, 0, -1), point));
  expectNear(point, QRNReal3D(2, 2, 0));
  EXPECT_FALSE(QRNMath::lineIntersection(kTriangle, QRNReal3D(0, 0, 1), QRNReal3D(1, 0, 0), point));
}

TEST(SpaceHelpersTest, CoplanarTests)
{
  const QRNReal3D n(0, 0, 1);
  // The nearest corner is at x = 2 while kTriangle ends at x = 1, so an edge with a clear gap
  // exists.
  const QRNReal3D far[3] = {{2, 0, 0}, {3, 0, 0}, {2, 1, 0}};
  const QRNReal3D overlapping[3] = {{0.2, 0.2, 0}, {2, 0.2, 0}, {0.2, 2, 0}};
  EXPECT_TRUE(QRNMath::coplanarTrianglesSeparated(n, kTriangle, far, 1e-9));
  EXPECT_FALSE(QRNMath::coplanarTrianglesSeparated(n, kTriangle, overlapping, 1e-9));
  // The answer must be the same whichever triangle comes first.
  EXPECT_FALSE(QRNMath::coplanarTrianglesSeparated(n, overlapping, kTriangle, 1e-9));

  // One end lies inside, which is enough although the other is far away.
  const QRNReal3D inside[2] = {{0.1, 0.1, 0}, {5, 5, 0}};
  // Both ends lie outside, so only the edge crossings at y = 0.3 can find this one.
  const QRNReal3D crossing[2] = {{-1, 0.3, 0}, {2, 0.3, 0}};
  // This segment passes beyond the slanted edge. At x = 1 it is at y = 0.75, a sum of 1.75, so
  // overlapping extents alone must not count as a hit.
  const QRNReal3D away[2] = {{-1, 3, 0}, {3, -1.5, 0}};
  // Seen from above it lies inside the triangle, but it is 0.5 out of the plane.
  const QRNReal3D lifted[2] = {{0.1, 0.1, 0.5}, {0.2, 0.2, 0.5}};
  // It runs along the slanted edge from corner to corner, and touching counts as meeting.
  const QRNReal3D onVertices[2] = {{1, 0, 0}, {0, 1, 0}};
  EXPECT_TRUE(QRNMath::coplanarSegmentIntersection(kTriangle, inside, 1e-9));
  EXPECT_TRUE(QRNMath::coplanarSegmentIntersection(kTriangle, crossing, 1e-9));
  EXPECT_FALSE(QRNMath::coplanarSegmentIntersection(kTriangle, away, 1e-9));
  EXPECT_FALSE(QRNMath::coplanarSegmentIntersection(kTriangle, lifted, 1e-9));
  EXPECT_TRUE(QRNMath::coplanarSegmentIntersection(kTriangle, onVertices, 1e-9));
}

TEST(SpaceHelpersTest, Distances)
{
  QRNReal3D nearest;
  // The projection falls at 1.5 times the segment and is held to 1, the end (2,0,0).
  EXPECT_DOUBLE_EQ(pointSegmentDistance(QRNReal3D(3, 1, 0), QRNReal3D(), QRNReal3D(2, 0, 0), &nearest), std::sqrt(2.0));
  EXPECT_EQ(nearest, QRNReal3D(2, 0, 0));
  EXPECT_DOUBLE_EQ(pointSegmentDistance(QRNReal3D(1, 2, 0), QRNReal3D(), QRNReal3D(2, 0, 0), &nearest), 2.0);
  EXPECT_EQ(nearest, QRNReal3D(1, 0, 0));
  // Both ends coincide, so the distance is taken to that one point.
  EXPECT_DOUBLE_EQ(pointSegmentDistance(QRNReal3D(1, 1, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 0, 0), &nearest), 1.0);
  EXPECT_EQ(nearest, QRNReal3D(1, 0, 0));

  EXPECT_DOUBLE_EQ(QRNMath::pointTriangleDistance(QRNReal3D(0.2, 0.2, 3), kTriangle, &nearest), 3.0);
  expectNear(nearest, QRNReal3D(0.2, 0.2, 0));
  // The point projects outside the triangle, so the nearest edge decides.
  EXPECT_DOUBLE_EQ(QRNMath::pointTriangleDistance(QRNReal3D(0.5, -2, 0), kTriangle, &nearest), 2.0);
  expectNear(nearest, QRNReal3D(0.5, 0, 0));
  const QRNReal3D line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  // A triangle collapsed to a line has no normal, yet the distance to it is still found. The
  // nearest point may be left out by passing null.
  EXPECT_DOUBLE_EQ(QRNMath::pointTriangleDistance(QRNReal3D(1, 1, 0), line, nullptr), 1.0);

  QRNReal3D na, nb;
  // Seen from above the segments cross at the origin, so the gap is their difference in height, 1.
  EXPECT_DOUBLE_EQ(QRNMath::segmentSegmentDistance(QRNReal3D(-1, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(0, -1, 1),
                                                   QRNReal3D(0, 1, 1), &na, &nb),
                   1.0);
  expectNear(na, QRNReal3D(0, 0, 0));
  expectNear(nb, QRNReal3D(0, 0, 1));
  // Over x from 1 to 2 the segments stay 1 apart, so the pair returned depends on the order of the
  // end tests. a0 is sqrt(2) away from b, and a1 is 1 away.
  EXPECT_DOUBLE_EQ(QRNMath::segmentSegmentDistance(QRNReal3D(0, 0, 0), QRNReal3D(2, 0, 0), QRNReal3D(1, 1, 0),
                                                   QRNReal3D(3, 1, 0), &na, &nb),
                   1.0);
  // a1 against b wins over the farther a0; b0 against a ties and keeps it.
  EXPECT_EQ(na, QRNReal3D(2, 0, 0));
  EXPECT_EQ(nb, QRNReal3D(2, 1, 0));

  const QRNReal3D a[2] = {{-1, 0, 0}, {1, 0, 0}};
  const QRNReal3D b[2] = {{0, -1, 0.1}, {0, 1, 0.1}};
  QRNReal3D point;
  ASSERT_TRUE(QRNMath::intersectsCylinder(a, b, point, 0.2));
  // The point is midway between the closest points at heights 0 and 0.1. The gap is 0.1, so a
  // limit of 0.1 is no longer enough.
  expectNear(point, QRNReal3D(0, 0, 0.05));
  EXPECT_FALSE(QRNMath::intersectsCylinder(a, b, point, 0.1));

  // The box has no thickness in z, but a point 1e-10 above it must still pass with a tolerance of
  // 1e-8.
  QRNBox box(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 0));
  EXPECT_TRUE(QRNMath::pointOnTriangle(box, QRNReal3D(0.3, 0.3, 1e-10), kTriangle, 1e-8));
  EXPECT_FALSE(QRNMath::pointOnTriangle(box, QRNReal3D(1, 0, 0), kTriangle, 1e-8));  // a vertex
  EXPECT_FALSE(QRNMath::pointOnTriangle(box, QRNReal3D(0.3, 0.3, 0.1), kTriangle, 1e-8));
}

TEST(SpaceHelpersTest, PlaneAndTriangleIntersections)
{
  QRNReal3D first, second;
  // Through vertex T0 and the opposite edge: three accepted points, the farthest pair kept.
  ASSERT_TRUE(QRNMath::planeTriangleIntersection(kTriangle, QRNReal3D(), QRNReal3D(1, -1, 0), first, second, 1e-9));
  // The cut runs from (0,0) to (0.5,0.5). Only its length is checked, which holds whichever end
  // comes first.
  EXPECT_NEAR((first - second).norm(), std::sqrt(0.5), 1e-12);
  // At x = 0.5 the triangle reaches from y = 0 to 0.5, which is the expected length.
  ASSERT_TRUE(QRNMath::planeTriangleIntersection(kTriangle, QRNReal3D(0.5, 0, 0), QRNReal3D(1, 0, 0), first, second,
                                                 1e-9));
  EXPECT_NEAR(first.x, 0.5, 1e-12);
  EXPECT_NEAR(second.x, 0.5, 1e-12);
  EXPECT_NEAR(std::fabs(first.y - second.y), 0.5, 1e-12);
  EXPECT_FALSE(QRNMath::planeTriangleIntersection(kTriangle, QRNReal3D(5, 0, 0), QRNReal3D(1, 0, 0), first, second,
                                                  1e-9));

  // This triangle stands in the plane x = 0.25 and is wider than kTriangle at z = 0. The shared
  // piece is thus bounded by kTriangle alone: y from 0 to 0.75.
  const QRNReal3D vertical[3] = {{0.25, -1, -1}, {0.25, 2, -1}, {0.25, 0.25, 2}};
  ASSERT_TRUE(QRNMath::surfaceIntersection(kTriangle, vertical, first, second));
  EXPECT_NEAR(first.x, 0.25, 1e-12);
  EXPECT_NEAR(second.x, 0.25, 1e-12);
  EXPECT_NEAR(std::fabs(second.y - first.y), 0.75, 1e-12);

  // The triangles touch in one corner only. That is a hit, with both ends of the result at the
  // same point.
  const QRNReal3D sharingVertex[3] = {{1, 0, 0}, {2, 0, 1}, {2, 0, -1}};
  ASSERT_TRUE(QRNMath::surfaceIntersection(kTriangle, sharingVertex, first, second));
  expectNear(first, QRNReal3D(1, 0, 0));
  expectNear(second, QRNReal3D(1, 0, 0));
  // Triangles in one plane give false even when they overlap, since they share an area and not a
  // single segment.
  const QRNReal3D coplanar[3] = {{0.1, 0.1, 0}, {2, 0.1, 0}, {0.1, 2, 0}};
  EXPECT_FALSE(QRNMath::surfaceIntersection(kTriangle, coplanar, first, second));
  // All its corners lie above z = 0, at heights 1 to 3, so it cannot reach the first triangle.
  const QRNReal3D above[3] = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}};
  EXPECT_FALSE(QRNMath::surfaceIntersection(kTriangle, above, first, second));
}

}  // namespace
