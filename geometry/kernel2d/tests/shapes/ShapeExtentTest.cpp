// The extent queries of Shape2D against brute force over dense boundary samples.
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Shape2D.h>

#include "ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ShapeTestSupport;
namespace X = QRN::EXCEPTION;

namespace {

// Three straight sides and an arc run counter-clockwise. The arc has centre (5, 10) and radius 5,
// so the shape spans x 0 to 10 and peaks at (5, 15).
Shape2D archedSquare()
{
  return Shape2D({seg(0, 10, 0, 0), seg(0, 0, 10, 0), seg(10, 0, 10, 10),
                  Curve2D(makeArc(pt(10, 10), pt(5, 15), pt(0, 10)))},
                 true, false);
}

// Samples of all sides go into one list. The caller takes only minima and maxima of it, so order
// and repeated joints do not matter.
std::vector<Point2D> dense(const Shape2D& s)
{
  std::vector<Point2D> out;
  for (const Curve2D& c : s.getBoundary()) {
    const std::vector<Point2D> p = c.approxByPoints(1e-5);
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

}  // namespace

TEST(ShapeExtent, FurthestIntersectionAlongLines)
{
  const Shape2D shape = archedSquare();
  for (const double x : {1.0, 2.5, 5.0, 9.0}) {
    const Line2D line = makeLine(pt(x, -5), pt(x, 20));
    std::pair<Point2D, Point2D> ends;
    // A fatal check, because the ends are worth comparing only when an intersection was reported.
    ASSERT_TRUE(shape.furthestIntersectionPoint(line, ends)) << x;
    // Height of the arc above x: at x = 1 the root is sqrt(25 - 16) = 3, giving 13; at x = 5 it
    // gives the peak, 15.
    const double lo = 0.0, hi = 10 + std::sqrt(25 - (x - 5) * (x - 5));
    // The pair follows the direction of the line, which runs upwards here, so the lower end comes
    // first.
    EXPECT_NEAR(ends.first.coord().y, lo, 1e-9) << x;
    EXPECT_NEAR(ends.second.coord().y, hi, 1e-9) << x;
  }
  // Along the bottom side: its ends; missing the shape: no extent.
  std::pair<Point2D, Point2D> ends;
  EXPECT_TRUE(shape.furthestIntersectionPoint(makeLine(pt(-1, 0), pt(20, 0)), ends));
  EXPECT_TRUE(ends.first.equals(pt(0, 0)));
  EXPECT_TRUE(ends.second.equals(pt(10, 0)));
  EXPECT_FALSE(shape.furthestIntersectionPoint(makeLine(pt(50, 0), pt(50, 1)), ends));
}

TEST(ShapeExtent, OutCornersAndStraightStretches)
{
  const Shape2D big(points(square(0, 0, 10)), true, false);
  // Only (8, 8) lies within the big square; the corners with a coordinate of 12 are out.
  EXPECT_EQ(big.numberOfOutCorners(Shape2D(points(square(8, 8, 4)), true, false)), 3);
  EXPECT_EQ(big.numberOfOutCorners(Shape2D(points(square(1, 1, 2)), true, false)), 0);

  // The side through the projection, continued over collinear corners.
  const Shape2D step(points({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}), true, false);
  // The point projects to (2, 0). The stretch must not stop at the collinear corner (5, 0) but run
  // on to (10, 0).
  const std::pair<Point2D, Point2D> far = step.getFarestPointsAlongSingleDirectionFromGivenPoint(pt(2, -1));
  EXPECT_TRUE(far.first.equals(pt(10, 0)));
  EXPECT_TRUE(far.second.equals(pt(0, 0)));
  // Here the nearest place is the corner (10, 10), where two sides meet, and the far end of each
  // is returned.
  const std::pair<Point2D, Point2D> corner = step.getFarestPointsAlongSingleDirectionFromGivenPoint(pt(10.5, 10.5));
  EXPECT_TRUE(corner.first.equals(pt(0, 10)));
  EXPECT_TRUE(corner.second.equals(pt(10, 0)));
}

TEST(ShapeExtent, MinimalConeHoldsTheBoundary)
{
  const Shape2D shape(points({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}), true, false);
  const std::vector<Point2D> cone = shape.minimalCone(pt(30, 5));
  ASSERT_EQ(cone.size(), 2u);
  // Every sample lies between the two bounding rays seen from the apex.
  // Angles from the apex measured from the -x direction, which the shape faces.
  const double a = std::atan2(cone[0].coord().y - 5, 30 - cone[0].coord().x);
  const double b = std::atan2(cone[1].coord().y - 5, 30 - cone[1].coord().x);
  // The order of the two cone points is left open, so the angles are sorted first.
  const double lo = std::min(a, b), hi = std::max(a, b);
  // Both seeds lie outside the range of atan2, so the first sample replaces them.
  double seenLo = 10, seenHi = -10;
  for (const Point2D& p : dense(shape)) {
    const double t = std::atan2(p.coord().y - 5, 30 - p.coord().x);
    seenLo = std::min(seenLo, t);
    seenHi = std::max(seenHi, t);
  }
  // The extremes are at corners: (10, 0) gives atan2(-5, 20), about -0.245, and (5, 10) gives
  // atan2(5, 25), about 0.197.
  EXPECT_NEAR(lo, seenLo, 1e-3);
  EXPECT_NEAR(hi, seenHi, 1e-3);
  // The band across a horizontal line: the lowest and the highest points.
  const std::vector<Point2D> band = shape.minimalCone(makeLine(pt(0, -3), pt(1, -3)));
  ASSERT_EQ(band.size(), 2u);
  EXPECT_NEAR(band[0].coord().y, 0.0, 1e-12);
  EXPECT_NEAR(band[1].coord().y, 10.0, 1e-12);
  // An empty shape throws, whereas a line that misses a valid shape just returns false.
  EXPECT_THROW(Shape2D().minimalCone(pt(0, 0)), X::InvalidGeometry);
  EXPECT_THROW(Shape2D().numberOfOutCorners(shape), X::InvalidGeometry);
  std::pair<Point2D, Point2D> ends;
  EXPECT_THROW(Shape2D().furthestIntersectionPoint(makeLine(pt(0, 0), pt(1, 0)), ends), X::InvalidGeometry);
}
