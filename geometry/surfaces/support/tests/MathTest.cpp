// Scalar helpers and the binomial table.
#include <SurfKit/QRNMath.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Scalar functions, small geometry helpers and a precomputed table are checked against values
// worked out by hand. Many cases pin what happens at the borders of the input: zero vectors, NaN,
// infinities, empty lists, overflow and boxes that just touch. Outputs are filled with a
// recognisable value before some calls, so a call that must not write is caught.
const double kPi = 3.141592653589793;
const double kInf = std::numeric_limits<double>::infinity();

TEST(QRNMathTest, BinomialTableIsFilledAtLoad)
{
  // The test reads the table without any set-up call, so it has to be filled before the tests
  // start. Row r holds the coefficients for r - 1, padded with zeros, and row 0 is all zeros: row
  // 5 is 1 4 6 4 1.
  const QRNMatrix& t = QRNMath::m_binomial;
  ASSERT_EQ(t.getRowCount(), 20);
  ASSERT_EQ(t.getColumnCount(), 20);
  const double row5[] = {1, 4, 6, 4, 1};
  for (int c = 0; c < 20; ++c) {
    EXPECT_EQ(t(0, c), 0.0);
    EXPECT_EQ(t(1, c), c == 0 ? 1.0 : 0.0);
    EXPECT_EQ(t(5, c), c < 5 ? row5[c] : 0.0);
  }
  EXPECT_EQ(t(19, 9), 48620.0);  // C(18, 9)
}

TEST(QRNMathTest, ScalarHelpers)
{
  // Angles count from 0 up to 2 pi, so straight down is 3 pi / 2 and not -pi / 2.
  EXPECT_DOUBLE_EQ(polarAngle(0, -1), 3 * kPi / 2);
  EXPECT_EQ(polarAngle(1, 0), 0.0);
  EXPECT_DOUBLE_EQ(polarAngle(QRNReal2D(-1, 0)), kPi);
  EXPECT_EQ(factorial(0), 1);
  EXPECT_EQ(factorial(-3), 1);
  EXPECT_EQ(factorial(5), 120);
  // The largest factorial that fits a 32-bit int; 13! = 6227020800 does not.
  EXPECT_EQ(factorial(12), 479001600);
  EXPECT_EQ(factorial(13), 0);  // would overflow
  EXPECT_EQ(sign(-0.0), 0);
  EXPECT_EQ(sign(2.5), 1);
  EXPECT_EQ(sign(-1e-300), -1);
  // NaN is neither zero nor positive, and the result for it is pinned as -1.
  EXPECT_EQ(sign(std::nan("")), -1);
}

TEST(QRNMathTest, SolveQuadraticCases)
{
  const struct
  {
    double a, b, c;
    int roots;
    // 99 means the output was left alone, as it must be without real roots. The roots are not
    // sorted: x^2 - 4 gives 2, then -2. With a = 0 the equation 2x - 4 = 0 still reports two
    // roots, the second one infinite.
    double x1, x2;
  } cases[] = {
      {1, -3, 2, 2, 1, 2},  {1, 2, 1, 1, -1, -1}, {1, 0, -4, 2, 2, -2}, {1, 0, 4, 0, 99, 99},
      {1, 1, 1, 0, 99, 99}, {0, 2, -4, 2, 2, -kInf}, {2, 0, 0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    double x1 = 99, x2 = 99;
    EXPECT_EQ(solveQuadratic(c.a, c.b, c.c, x1, x2), c.roots) << c.a << " " << c.b << " " << c.c;
    EXPECT_DOUBLE_EQ(x1, c.x1);
    // Only infinity itself is required here; its sign is not compared.
    if (std::isinf(c.x2))
      EXPECT_TRUE(std::isinf(x2));
    else
      EXPECT_DOUBLE_EQ(x2, c.x2);
  }
}

TEST(QRNMathTest, RoundToSignificant)
{
  const struct
  {
    double x;
    // Mode 0 rounds to nearest, 1 upwards and -1 downwards, so -1234.5 becomes -1200 with 1 and
    // -1300 with -1. The other modes used here, 7 and 5, cut towards zero: 1299 gives 1200 and
    // -1299 gives -1200.
    int digits, mode;
    double expected;
  } cases[] = {
      {1234.5, 2, 0, 1200}, {1234.5, 2, 1, 1300},  {-1234.5, 2, 1, -1200}, {-1234.5, 2, -1, -1300},
      {1299, 2, 7, 1200},   {-1299, 2, 5, -1200},  {0.012345, 3, 0, 0.0123}, {98765, 1, 0, 100000},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(QRNMath::roundToSignificant(c.x, c.digits, c.mode), c.expected, std::fabs(c.expected) * 1e-12)
        << c.x << " " << c.digits << " " << c.mode;
  // These never end the scaling loops: they come back as they are.
  EXPECT_EQ(QRNMath::roundToSignificant(0.0, 3, 0), 0.0);
  EXPECT_EQ(QRNMath::roundToSignificant(kInf, 3, 0), kInf);
  EXPECT_EQ(QRNMath::roundToSignificant(-kInf, 3, 1), -kInf);
  EXPECT_TRUE(std::isnan(QRNMath::roundToSignificant(std::nan(""), 3, 1)));
}

TEST(QRNMathTest, Angles)
{
  EXPECT_EQ(angleBetween(QRNReal3D(), QRNReal3D(1, 0, 0)), 0.0);
  // The result must be exactly pi. A cosine rounded to just below -1 would turn an acos into NaN.
  EXPECT_EQ(angleBetween(QRNReal3D(1, 2, 3), QRNReal3D(-1, -2, -3)), kPi);
  EXPECT_DOUBLE_EQ(angleBetween(QRNReal3D(1, 0, 0), QRNReal3D(0, 5, 0)), kPi / 2);
  EXPECT_EQ(QRNMath::signedAngle2D(QRNReal2D(1, 0), QRNReal2D(-1, 0)), kPi);
  EXPECT_DOUBLE_EQ(QRNMath::signedAngle2D(QRNReal2D(0, 1), QRNReal2D(1, 0)), -kPi / 2);
  const QRNReal3D z(0, 0, 1);
  // The arguments are the normal and the directions of the incoming and outgoing edge. Going
  // straight on gives pi, a left turn of 90 degrees pi / 2, a right turn 3 pi / 2, and turning
  // back 2 pi.
  EXPECT_DOUBLE_EQ(QRNMath::interiorAngle(z, QRNReal3D(1, 0, 0), QRNReal3D(1, 0, 0)), kPi);
  EXPECT_DOUBLE_EQ(QRNMath::interiorAngle(z, QRNReal3D(1, 0, 0), QRNReal3D(-1, 0, 0)), 2 * kPi);
  EXPECT_DOUBLE_EQ(QRNMath::interiorAngle(z, QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0)), kPi / 2);
  EXPECT_DOUBLE_EQ(QRNMath::interiorAngle(z, QRNReal3D(1, 0, 0), QRNReal3D(0, -1, 0)), 3 * kPi / 2);
}

TEST(QRNMathTest, AreaGrowthBoxesAndNearest)
{
  const std::vector<QRNReal2D> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  EXPECT_EQ(QRNMath::signedArea2D(square), 1.0);
  EXPECT_EQ(QRNMath::signedArea2D({{0, 1}, {1, 1}, {1, 0}, {0, 0}}), -1.0);
  EXPECT_EQ(QRNMath::signedArea2D({}), 0.0);

  const QRNReal2D points[] = {{0, 0}, {2, 0}, {1, 0}};
  QRNReal2D* moved = nullptr;
  // The centroid is (1, 0) and the outer points move away from it by 1, which matches 1.0 * tan(pi
  // / 4). The returned array belongs to the caller.
  ASSERT_EQ(QRNMath::expandFromCentroid(3, points, 1.0, kPi / 4, moved), 3);
  EXPECT_NEAR(moved[0].x, -1.0, 1e-15);
  EXPECT_NEAR(moved[1].x, 3.0, 1e-15);
  EXPECT_EQ(moved[2].x, 1.0);  // on the centroid: stays
  delete[] moved;
  QRNReal2D marker;
  // Points at a local object so that any assignment to the pointer shows. Angles of pi / 2 and
  // below zero are rejected with 0 and must leave it as it is.
  QRNReal2D* untouched = &marker;
  EXPECT_EQ(QRNMath::expandFromCentroid(3, points, 1.0, kPi / 2, untouched), 0);
  EXPECT_EQ(QRNMath::expandFromCentroid(3, points, 1.0, -0.1, untouched), 0);
  EXPECT_EQ(untouched, &marker);

  // The first two boxes share only the face x = 1, which counts as overlap; min3 opens a gap of
  // 0.1.
  const double min1[] = {0, 0, 0}, max1[] = {1, 1, 1}, min2[] = {1, 0, 0}, max2[] = {2, 1, 1};
  const double min3[] = {1.1, 0, 0}, max3[] = {2, 1, 1};
  EXPECT_TRUE(QRNMath::boxesOverlap3D(min1, max1, min2, max2));
  EXPECT_FALSE(QRNMath::boxesOverlap3D(min1, max1, min3, max3));
  EXPECT_TRUE(QRNMath::boxesOverlap2D(min1, max1, min2, max2));
  EXPECT_FALSE(QRNMath::boxesOverlap2D(min3, max3, min1, max1));

  EXPECT_EQ(QRNMath::nearestPointOfList(QRNReal3D(1, 1, 1), {}), QRNReal3D());
  // The last two points are equally far from the origin, and the earlier one wins.
  const std::vector<QRNReal3D> list{{5, 0, 0}, {1, 0, 0}, {-1, 0, 0}};
  EXPECT_EQ(QRNMath::nearestPointOfList(QRNReal3D(0, 0, 0), list), QRNReal3D(1, 0, 0));
  const std::vector<double> values{3, 1, 2};
  // Compares the values at two positions, not the positions: values[1] = 1 is less than values[2]
  // = 2, but values[0] = 3 is not.
  EXPECT_TRUE(QRNMath::IndexLess(values)(1, 2));
  EXPECT_FALSE(QRNMath::IndexLess(values)(0, 2));
}

}  // namespace
