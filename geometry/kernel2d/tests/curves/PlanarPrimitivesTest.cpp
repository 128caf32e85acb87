// The planar primitives shared by the planar curve classes, against CGAL's exact
// predicates and constructions.

#include <ShapeKernel/CurveFunctions.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/intersections.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace QRN::ShapeKernel;
using Exact = CGAL::Exact_predicates_exact_constructions_kernel;

namespace {

// Converting a double to the exact kernel loses nothing, so the reference is computed from the
// very coordinates the tested functions took or gave back; rounding returns only with to_double.
Exact::Point_2 exact(const QRNReal2D& p)
{
  return Exact::Point_2(p.x, p.y);
}

// Takes the angle in radians, counter-clockwise from +x. The intersection functions must report
// their circle angles in this convention for the comparisons below to hold, whereas line azimuths
// are given in degrees.
QRNReal2D onCircle(const PointEuclidean2D& c, double r, double angle)
{
  return QRNReal2D(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
}

// Exact |p - c|^2 compared with r^2 shifted by the tolerance band.
double exactCentreDistance(const QRNReal2D& p, const PointEuclidean2D& c)
{
  // Only the squared distance is exact. The conversion and the root round, so callers compare the
  // result with r through EXPECT_NEAR.
  return std::sqrt(CGAL::to_double(CGAL::squared_distance(exact(p), exact(c.coord()))));
}

}  // namespace

TEST(PlanarPrimitives, LinesMeetWhereCgalPutsTheirIntersection)
{
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coord(-100.0, 100.0);
  for (int i = 0; i < 500; ++i) {
    // The order in which the two arguments of one constructor are drawn is unspecified, so another
    // compiler may swap x and y. No check may therefore rely on a particular drawn value.
    const QRNReal2D o1(coord(random), coord(random)), d1(coord(random), coord(random));
    const QRNReal2D o2(coord(random), coord(random)), d2(coord(random), coord(random));
    double t1 = 0.0, t2 = 0.0;
    QRNReal2D x;
    const int n = intersectLinesEuclidean(o1, d1, o2, d2, t1, t2, x);
    // The second point is added up in double before it becomes exact, so this line can differ by
    // rounding from the one given by o1 and d1; the 1e-7 bounds have to absorb that.
    const Exact::Line_2 l1(exact(o1), exact(o1 + d1));
    const Exact::Line_2 l2(exact(o2), exact(o2 + d2));
    const auto cut = CGAL::intersection(l1, l2);
    ASSERT_TRUE(cut);
    // CGAL returns a point or a whole line in the same result. A null pointer here would mean
    // coincident lines, which random draws are not expected to produce.
    const Exact::Point_2* p = boost::get<Exact::Point_2>(&*cut);
    ASSERT_TRUE(p);
    ASSERT_EQ(n, 1);
    EXPECT_NEAR(x.x, CGAL::to_double(p->x()), 1e-7);
    EXPECT_NEAR(x.y, CGAL::to_double(p->y()), 1e-7);
    // Parameters in units of each direction vector, on the first line first.
    EXPECT_NEAR(o1.x + t1 * d1.x, x.x, 1e-7);
    EXPECT_NEAR(o2.y + t2 * d2.y, x.y, 1e-7);
  }
  // Parallel and coincident lines give nothing.
  double t1 = 0.0, t2 = 0.0;
  QRNReal2D x;
  // The directions (1, 1) and (2, 2) have cross product 1*2 - 1*2 = 0. In the next call (3, 3)
  // also lies on the first line, and the answer must still be 0 rather than an error.
  EXPECT_EQ(intersectLinesEuclidean(QRNReal2D(0, 0), QRNReal2D(1, 1), QRNReal2D(0, 1), QRNReal2D(2, 2), t1, t2, x), 0);
  EXPECT_EQ(intersectLinesEuclidean(QRNReal2D(0, 0), QRNReal2D(1, 1), QRNReal2D(3, 3), QRNReal2D(-1, -1), t1, t2, x),
            0);
  PointEuclidean2D meet;
  const LineEuclidean2D a(PointEuclidean2D(0, 0), PointEuclidean2D(2, 0));
  const LineEuclidean2D b(PointEuclidean2D(5, -3), PointEuclidean2D(5, 3));
  ASSERT_EQ(intersectLinesEuclidean(a, b, t1, t2, meet), 1);
  // The defining points of a are 2 apart, yet the parameter is 5 and not 2.5: on line objects it
  // measures length from the origin. On b, going from y = -3 up to y = 0 gives 3.
  EXPECT_DOUBLE_EQ(t1, 5.0);
  EXPECT_DOUBLE_EQ(t2, 3.0);
  EXPECT_TRUE(intersect(a, LineEuclidean2D(PointEuclidean2D(0, 1), PointEuclidean2D(1, 1))).empty());
}

TEST(PlanarPrimitives, PointOnLineWithinTheTolerance)
{
  const LineEuclidean2D xAxis(PointEuclidean2D(0, 0), PointEuclidean2D(1, 0));
  double s = 0.0;
  // The band is inclusive: an offset of exactly the tolerance counts as on the line, 1.01 times it
  // does not. The parameter is signed, so a point behind the origin gives -4.
  EXPECT_TRUE(isOnLineEuclidean(xAxis, PointEuclidean2D(-4, tolerance), s));
  EXPECT_DOUBLE_EQ(s, -4.0);
  EXPECT_FALSE(isOnLineEuclidean(xAxis, PointEuclidean2D(-4, tolerance * 1.01), s));
  // The last argument is a zero direction, as no other reading of these three pairs puts a point
  // on a line. The call must then answer true with parameter 0 instead of dividing by a zero
  // length.
  EXPECT_TRUE(isOnLineEuclidean(QRNReal2D(3, 9), QRNReal2D(1, 1), QRNReal2D(0, 0), s));
  EXPECT_DOUBLE_EQ(s, 0.0);
  QRNReal2D scaled;
  EXPECT_EQ(scale(scaled, 2.0, QRNReal2D(1.5, -2)).y, -4.0);
  EXPECT_DOUBLE_EQ(norm(QRNReal2D(3, 4)), 5.0);
  // A vector this short yields zero rather than the unit vector (1, 0), so callers cannot count on
  // a result of length 1.
  EXPECT_EQ(normalized(QRNReal2D(1e-17, 0)).x, 0.0);
}

TEST(PlanarPrimitives, LineAndCircleAgreeWithExactDistances)
{
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coord(-50.0, 50.0);
  std::uniform_real_distribution<double> radius(0.5, 30.0);
  std::uniform_real_distribution<double> turn(0.0, 2.0 * M_PI);
  for (int i = 0; i < 400; ++i) {
    const PointEuclidean2D c(coord(random), coord(random));
    const double r = radius(random);
    const double az = turn(random) * 180.0 / M_PI;
    // Every fourth line is placed near the tangent: r - tol/2, r + tol/2, r + 2 tol.
    PointEuclidean2D origin(coord(random), coord(random));
    // Needed only for its direction: the origin chosen below depends on d. The final line is built
    // with the same azimuth, so d stays valid for it.
    const LineEuclidean2D probe(origin, az);
    const QRNReal2D d = probe.direction();
    const QRNReal2D normal(-d.y, d.x);
    const double offsets[3] = {r - tolerance / 2, r + tolerance / 2, r + 2 * tolerance};
    const int kind = i % 4;
    // Kinds 0 to 2, 300 of the 400 lines, get a new origin, while kind 3 keeps its random one. The
    // random slide along d leaves the distance to the centre unchanged, so the offset alone
    // decides the case.
    if (kind < 3)
      origin = PointEuclidean2D(c.coord() + normal * offsets[kind] + d * coord(random));
    const LineEuclidean2D line(origin, az);
    double params[2] = {0, 0};
    double angles[2] = {0, 0};
    const int n = intersectLineCircleEuclidean(line, c, r, params, angles);

    const Exact::Line_2 exactLine(exact(origin.coord()), exact(origin.coord() + d));
    const double h = std::sqrt(CGAL::to_double(CGAL::squared_distance(exactLine, exact(c.coord()))));
    if (h > r + tolerance) {
      // Beyond the outer edge of the band there is no contact; from there down to r - tolerance
      // the line counts as touching, and deeper lines cross twice.
      EXPECT_EQ(n, 0);
    } else if (h >= r || std::fabs(h - r) < tolerance) {
      ASSERT_EQ(n, 1) << h - r;
      // A touching line reports the foot of the perpendicular from the centre, even when it cuts
      // slightly inside. At h = r - tolerance / 2 the true crossings lie about 2 * sqrt(r *
      // tolerance) apart, but one point is expected.
      const Exact::Point_2 foot = exactLine.projection(exact(c.coord()));
      EXPECT_NEAR(origin.x() + params[0] * d.x, CGAL::to_double(foot.x()), 1e-9);
      EXPECT_NEAR(origin.y() + params[0] * d.y, CGAL::to_double(foot.y()), 1e-9);
    } else {
      ASSERT_EQ(n, 2);
      EXPECT_LT(params[0], params[1]);
      for (int k = 0; k < 2; ++k) {
        const QRNReal2D p = origin.coord() + d * params[k];
        EXPECT_NEAR(exactCentreDistance(p, c), r, 1e-8);
        // Entry k of angles must describe the same point as entry k of params, so sorting one
        // array without the other would fail here.
        const QRNReal2D byAngle = onCircle(c, r, angles[k]);
        EXPECT_NEAR(byAngle.x, p.x, 1e-8);
        EXPECT_NEAR(byAngle.y, p.y, 1e-8);
      }
    }
    // These counts follow from how the line was placed and do not use h, so they hold the function
    // to the band even if the measured distance were to land in another branch.
    if (kind == 0) {
      EXPECT_EQ(n, 1);
    }
    if (kind == 1) {
      EXPECT_EQ(n, 1);
    }
    if (kind == 2) {
      EXPECT_EQ(n, 0);
    }
  }
}

TEST(PlanarPrimitives, TwoCirclesAgreeWithExactPredicates)
{
  std::mt19937 random(5);
  std::uniform_real_distribution<double> coord(-20.0, 20.0);
  std::uniform_real_distribution<double> radius(0.5, 25.0);
  for (int i = 0; i < 500; ++i) {
    const PointEuclidean2D c1(coord(random), coord(random)), c2(coord(random), coord(random));
    const double r1 = radius(random), r2 = radius(random);
    double a1[2] = {0, 0}, a2[2] = {0, 0};
    const int n = intersectCirclesEuclidean(c1, r1, c2, r2, a1, a2);
    const double d = std::sqrt(CGAL::to_double(CGAL::squared_distance(exact(c1.coord()), exact(c2.coord()))));
    // The circles miss each other when too far apart or when one lies inside the other. With radii
    // 10 and 4, d = 15 and d = 5 give nothing, while d = 8 gives two points.
    if (d > r1 + r2 + tolerance || d < std::fabs(r1 - r2) - tolerance) {
      EXPECT_EQ(n, 0);
      continue;
    }
    // Expecting two points assumes that no draw falls into the narrow contact band, where one is
    // returned. A new seed or range must keep this true.
    ASSERT_EQ(n, 2);
    for (int k = 0; k < 2; ++k) {
      // Each array holds angles about its own circle's centre, so equal indices must lead to the
      // same point by two routes.
      const QRNReal2D p = onCircle(c1, r1, a1[k]);
      const QRNReal2D q = onCircle(c2, r2, a2[k]);
      EXPECT_NEAR(p.x, q.x, 1e-7);
      EXPECT_NEAR(p.y, q.y, 1e-7);
      EXPECT_NEAR(exactCentreDistance(p, c2), r2, 1e-7);
    }
    // The first point lies left of c1 -> c2.
    EXPECT_EQ(CGAL::orientation(exact(c1.coord()), exact(c2.coord()), exact(onCircle(c1, r1, a1[0]))), CGAL::LEFT_TURN);
  }
}

TEST(PlanarPrimitives, TouchingAndCoincidentCircles)
{
  double a1[2] = {0, 0}, a2[2] = {0, 0};
  // Outer contact: angles differ by pi.
  ASSERT_EQ(intersectCirclesEuclidean(PointEuclidean2D(0, 0), 1, PointEuclidean2D(0, 3), 2, a1, a2), 1);
  // The contact is (0, 1): straight up from the first centre, straight down from the second. The
  // downward angle is expected as 3 pi / 2, not as -pi / 2.
  EXPECT_NEAR(a1[0], M_PI / 2, 1e-12);
  EXPECT_NEAR(a2[0], 3 * M_PI / 2, 1e-12);
  // Inner contact from the larger circle's side, then from the smaller's.
  ASSERT_EQ(intersectCirclesEuclidean(PointEuclidean2D(0, 0), 3, PointEuclidean2D(1, 0), 2, a1, a2), 1);
  // The circles touch at (3, 0), since 1 + 2 = 3. Both centres see that point along +x, so both
  // angles are 0.
  EXPECT_NEAR(a1[0], 0.0, 1e-12);
  EXPECT_NEAR(a2[0], 0.0, 1e-12);
  ASSERT_EQ(intersectCirclesEuclidean(PointEuclidean2D(1, 0), 2, PointEuclidean2D(0, 0), 3, a1, a2), 1);
  EXPECT_NEAR(a1[0], 0.0, 1e-12);
  try {
    intersectCirclesEuclidean(PointEuclidean2D(4, 4), 2, PointEuclidean2D(4, 4), 2, a1, a2);
    // Reached only if the call returns normally. Identical circles share infinitely many points,
    // so a count cannot answer and the exception is required; its value and text are pinned as
    // well.
    FAIL();
  } catch (const QRN::EXCEPTION::Superposition& e) {
    EXPECT_EQ(e.value(), -1);
    EXPECT_STREQ(e.what(), "Intersection between overlying objects requested");
  }
}
