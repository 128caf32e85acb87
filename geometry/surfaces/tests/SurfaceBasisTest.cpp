/*
 * Checks the static SurfaceBasis functions on knot vectors and nets small enough to work out by
 * hand: span search, points and derivatives, knot insertion, degree elevation, grid interpolation
 * and binomials. Axis gathers what one parameter direction needs, and the evaluation calls take
 * its dir member, one for u and one for v, next to the control net. Insertion and elevation change
 * the caller's knots and net in place, so later checks in those tests build on earlier edits.
 */
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/SurfaceBasis.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Axis
{
  // Members are initialised in declaration order: knots and n must come before blending, whose
  // size calls degree(), and dir must stay last because it is built from all the others.
  std::vector<double> knots;
  int n;
  QRNTensor<double, 2> blending;
  std::vector<double> prime, second;
  SurfaceBasis::Direction dir;

  Axis(std::vector<double> k, int count)
      : knots(std::move(k)), n(count), blending(static_cast<int>(knots.size()) - 1, degree() + 1),
        prime(knots.size() - 1), second(knots.size() - 1), dir{knots, n, degree(), blending, prime, second}
  {
  }
  // Solves knots = n + degree + 1: 4 knots over 2 control points give 1, 3 knots give 0.
  int degree() const { return static_cast<int>(knots.size()) - n - 1; }
};

void expectNear(const QRNReal3D& expected, const QRNReal3D& got)
{
  EXPECT_NEAR(expected.x, got.x, 1e-14);
  EXPECT_NEAR(expected.y, got.y, 1e-14);
  EXPECT_NEAR(expected.z, got.z, 1e-14);
}

TEST(SurfaceBasisTest, SpanSearch)
{
  // Spans are named by the index of their left knot. At t = 0.5 that is 4, since knots 3 and 4
  // coincide and span 3 is empty; t = 1 belongs to the last non-empty span, also 4.
  const std::vector<double> doubleKnot = {0, 0, 0, 0.5, 0.5, 1, 1, 1};  // p = 2, n = 5
  // Knots 2 and 3 are 1e-10 apart and count as one, so t = 0.3 and even the midpoint between them
  // give span 3.
  const std::vector<double> tiny = {0, 0, 0.3, 0.3 + 1e-10, 0.6, 1, 1};  // p = 1, n = 5
  struct Case
  {
    const std::vector<double>* knots;
    int n;
    double t;
    int span;
  };
  const Case cases[] = {
      {&doubleKnot, 5, 0.0, 2},   {&doubleKnot, 5, 0.25, 2}, {&doubleKnot, 5, 0.5, 4},
      {&doubleKnot, 5, 0.75, 4},  {&doubleKnot, 5, 1.0, 4},  {&doubleKnot, 5, 1 - 1e-9, 4},
      {&tiny, 5, 0.3, 3},         {&tiny, 5, 0.3 + 5e-11, 3}, {&tiny, 5, 0.29, 1},
      {&tiny, 5, 0.0, 1},         {&tiny, 5, 0.7, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t);
    EXPECT_EQ(c.span, SurfaceBasis::tract(*c.knots, c.n, c.t));
  }
  // The zero-length span is never returned.
  for (int k = 0; k <= 1000; ++k)
    EXPECT_NE(2, SurfaceBasis::tract(tiny, 5, k / 1000.0));
  // Multiplicity also matches within a tolerance: 0.5 + 1e-9 finds both knots at 0.5, and 0.3 in
  // tiny counts its close neighbour.
  EXPECT_EQ(2, SurfaceBasis::multiplicity(doubleKnot, 0.5 + 1e-9));
  EXPECT_EQ(3, SurfaceBasis::multiplicity(doubleKnot, 1.0));
  EXPECT_EQ(0, SurfaceBasis::multiplicity(doubleKnot, 0.4));
  EXPECT_EQ(2, SurfaceBasis::multiplicity(tiny, 0.3));
}

TEST(SurfaceBasisTest, EndsClampingAndDoubleKnot)
{
  Axis u({0, 0, 0, 0.5, 0.5, 1, 1, 1}, 5), v({0, 0, 1, 1}, 2);
  QRNTensor<QRNReal3D, 2> net(5, 2);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 2; ++j)
      net(i, j) = QRNReal3D(i * i, 3.0 * j + i, j - 2.0 * i);
  expectNear(net(0, 0), SurfaceBasis::point(net, u.dir, v.dir, 0, 0));
  expectNear(net(4, 1), SurfaceBasis::point(net, u.dir, v.dir, 1, 1));
  expectNear(net(0, 1), SurfaceBasis::point(net, u.dir, v.dir, 0, 1));
  // The multiplicity of 0.5 equals the degree, so of the rows 2 to 4 active in span 4, row 2 alone
  // has a non-zero weight.
  expectNear(net(2, 0), SurfaceBasis::point(net, u.dir, v.dir, 0.5, 0));  // through control row 2
  expectNear(SurfaceBasis::point(net, u.dir, v.dir, 0, 0.3), SurfaceBasis::point(net, u.dir, v.dir, -0.5, 0.3));
  expectNear(SurfaceBasis::point(net, u.dir, v.dir, 1, 0.3), SurfaceBasis::point(net, u.dir, v.dir, 1.0000001, 0.3));
  EXPECT_EQ(0.0, SurfaceBasis::clampParameter(5e-9));
  EXPECT_EQ(1.0, SurfaceBasis::clampParameter(1 - 5e-9));
  EXPECT_EQ(0.25, SurfaceBasis::clampParameter(0.25));
}

TEST(SurfaceBasisTest, LowDegreeDerivatives)
{
  // Bilinear: no second derivatives along the axes, the twist of the net.
  Axis u({0, 0, 1, 1}, 2), v({0, 0, 1, 1}, 2);
  QRNTensor<QRNReal3D, 2> net(2, 2);
  net(0, 0) = QRNReal3D(0, 0, 1);
  net(0, 1) = QRNReal3D(0, 2, -1);
  net(1, 0) = QRNReal3D(3, 0, 2);
  net(1, 1) = QRNReal3D(4, 5, 7);
  // Shared by all the calls below. After the bilinear one Sv and Suv are non-zero, so the zero
  // checks that follow also show that the degree-0 case writes them.
  QRNReal3D S, Su, Sv, Suu, Svv, Suv;
  SurfaceBasis::derivatives(net, u.dir, v.dir, 0.3, 0.6, S, Su, Sv, Suu, Svv, Suv);
  expectNear(QRNReal3D(0, 0, 0), Suu);
  expectNear(QRNReal3D(0, 0, 0), Svv);
  expectNear(net(1, 1) - net(1, 0) - net(0, 1) + net(0, 0), Suv);

  // Degree 0 in v (two constant pieces): no v derivatives at all.
  Axis w({0, 0.5, 1}, 2);
  // v = 0.7 lies in the second piece and selects column 1; u = 0.3 blends its rows 0.7 to 0.3. The
  // later v = 0.2 selects column 0.
  SurfaceBasis::derivatives(net, u.dir, w.dir, 0.3, 0.7, S, Su, Sv, Suu, Svv, Suv);
  expectNear(net(0, 1) * 0.7 + net(1, 1) * 0.3, S);
  expectNear(net(1, 1) - net(0, 1), Su);
  expectNear(QRNReal3D(0, 0, 0), Sv);
  expectNear(QRNReal3D(0, 0, 0), Svv);
  expectNear(QRNReal3D(0, 0, 0), Suv);
  SurfaceBasis::derivatives(net, u.dir, w.dir, 0.3, 0.2, S, Su, Sv, Suu, Svv, Suv);
  expectNear(net(0, 0) * 0.7 + net(1, 0) * 0.3, S);

  // The rational form over the degree-0 direction: a rational line in u.
  QRNMatrix weights(2, 2);
  weights(0, 0) = 2.0;
  weights(1, 0) = 0.5;
  weights(0, 1) = 1.0;
  weights(1, 1) = 3.0;
  SurfaceBasis::rationalDerivatives(net, weights, u.dir, w.dir, 0.3, 0.2, S, Su, Sv, Suu, Svv, Suv);
  // W = 1.55 and Wu = -1.5 are the weight sum and its u derivative; A and Au are the same for the
  // weighted points. Both are linear in u, so their second derivatives drop out of the quotient
  // rule for Suu.
  const double W = 2.0 * 0.7 + 0.5 * 0.3, Wu = 0.5 - 2.0;
  const QRNReal3D A = net(0, 0) * (2.0 * 0.7) + net(1, 0) * (0.5 * 0.3), Au = net(1, 0) * 0.5 - net(0, 0) * 2.0;
  expectNear(A * (1.0 / W), S);
  expectNear(A * (1.0 / W), SurfaceBasis::rationalPoint(net, weights, u.dir, w.dir, 0.3, 0.2));
  expectNear((Au * W - A * Wu) * (1.0 / (W * W)), Su);
  expectNear((A * (2.0 * Wu * Wu) - Au * (2.0 * W * Wu)) * (1.0 / (W * W * W)), Suu);
  expectNear(QRNReal3D(0, 0, 0), Sv);
  expectNear(QRNReal3D(0, 0, 0), Svv);
  expectNear(QRNReal3D(0, 0, 0), Suv);
}

TEST(SurfaceBasisTest, SampleIntervals)
{
  // Arguments are the control point count, the knot count and the degree p; the spans number count
  // - p. Ten spans are still multiplied by p + 1 while eleven are kept, which fixes where the rule
  // switches.
  EXPECT_EQ(4, SurfaceBasis::sampleIntervals(4, 8, 3));    // one span, times p + 1
  EXPECT_EQ(30, SurfaceBasis::sampleIntervals(40, 44, 3));  // at most 30
  EXPECT_EQ(11, SurfaceBasis::sampleIntervals(12, 14, 1));  // 11 spans, kept
  EXPECT_EQ(14, SurfaceBasis::sampleIntervals(8, 10, 1));   // 7 spans, times 2
  EXPECT_EQ(30, SurfaceBasis::sampleIntervals(12, 15, 2));  // 10 spans, times 3, at most 30
  EXPECT_EQ(2, SurfaceBasis::sampleIntervals(2, 4, 1));
}

TEST(SurfaceBasisTest, KnotInsertionLimits)
{
  QRNTensor<QRNReal3D, 2> net(3, 2);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      net(i, j) = QRNReal3D(i, j, i * j);
  std::vector<double> knots = {0, 0, 0, 1, 1, 1};
  // NaN fails every ordered comparison, so a test of the form t < 0 || t > 1 would let it pass. A
  // refused call leaves the sizes of knots and net unchanged.
  for (double t : {-0.01, 1.01, std::nan("")}) {
    EXPECT_FALSE(SurfaceBasis::insertKnot(knots, 2, true, t, net, nullptr));
    EXPECT_EQ(6u, knots.size());
    EXPECT_EQ(3, net.size(0));
  }
  // Counts that do not match the knots, and weights of another size.
  EXPECT_FALSE(SurfaceBasis::insertKnot(knots, 2, false, 0.5, net, nullptr));
  // Six knots of degree 2 need 3 points: the false flag counts the net's 2 columns, and small has
  // only 2 rows.
  QRNMatrix small(2, 2);
  EXPECT_FALSE(SurfaceBasis::insertKnot(knots, 2, true, 0.5, net, &small));
  ASSERT_TRUE(SurfaceBasis::insertKnot(knots, 2, true, 0.5, net, nullptr));
  EXPECT_EQ((std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}), knots);
  EXPECT_EQ(4, net.size(0));
  EXPECT_TRUE(SurfaceBasis::insertKnot(knots, 2, true, 0.0, net, nullptr));
  EXPECT_TRUE(SurfaceBasis::insertKnot(knots, 2, true, 1.0, net, nullptr));
  EXPECT_EQ(9u, knots.size());
  EXPECT_EQ(6, net.size(0));
}

TEST(SurfaceBasisTest, DegreeElevationShapes)
{
  // Bilinear to degree 2 in u: the middle row is the mean of the old rows.
  QRNTensor<QRNReal3D, 2> net(2, 2);
  net(0, 0) = QRNReal3D(0, 0, 1);
  net(0, 1) = QRNReal3D(0, 2, -1);
  net(1, 0) = QRNReal3D(3, 0, 2);
  net(1, 1) = QRNReal3D(4, 5, 7);
  std::vector<double> knots = {0, 0, 1, 1};
  ASSERT_TRUE(SurfaceBasis::elevateSegments(knots, 1, 2, true, net, nullptr));
  EXPECT_EQ((std::vector<double>{0, 0, 0, 1, 1, 1}), knots);
  ASSERT_EQ(3, net.size(0));
  for (int j = 0; j < 2; ++j)
    expectNear((net(0, j) + net(2, j)) * 0.5, net(1, j));
  expectNear(QRNReal3D(0, 0, 1), net(0, 0));
  expectNear(QRNReal3D(4, 5, 7), net(2, 1));

  // Degree 2 with one interior knot 0.5 to degree 3: 0.5 inserted twice, 8 rows.
  QRNTensor<QRNReal3D, 2> quad(4, 2);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 2; ++j)
      quad(i, j) = QRNReal3D(i, j, i * i - j);
  std::vector<double> u = {0, 0, 0, 0.5, 1, 1, 1};
  // Raises each distinct knot to multiplicity 3, the degree plus one, so that the net falls into
  // separate segments of 3 rows. At k = 3, u[5] = 1 exceeds 0.5 until 0.5 has been inserted twice;
  // a refused insertion leaves the test instead of looping forever.
  for (int k = 0; k + 2 < static_cast<int>(u.size()); k += 3)
    while (u[k + 2] > u[k])
      ASSERT_TRUE(SurfaceBasis::insertKnot(u, 2, true, u[k], quad, nullptr));
  ASSERT_TRUE(SurfaceBasis::elevateSegments(u, 2, 3, true, quad, nullptr));
  EXPECT_EQ((std::vector<double>{0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1}), u);
  EXPECT_EQ(8, quad.size(0));
}

TEST(SurfaceBasisTest, Interpolation)
{
  // The interior knot is the mean of the inner parameters 0.25, 0.5 and 0.75; three points at
  // degree 2 leave room for none.
  EXPECT_EQ((std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}), SurfaceBasis::averagedKnots(5, 3));
  EXPECT_EQ((std::vector<double>{0, 0, 0, 1, 1, 1}), SurfaceBasis::averagedKnots(3, 2));
  QRNSkinParameters record;
  struct Case
  {
    int m, n, p, q;
  };
  for (const Case& c : {Case{2, 2, 1, 1}, Case{5, 4, 3, 2}, Case{7, 6, 2, 3}, Case{4, 9, 3, 1}}) {
    SCOPED_TRACE(testing::Message() << c.m << " x " << c.n << " degrees " << c.p << ',' << c.q);
    QRNTensor<QRNReal3D, 2> grid(c.m, c.n);
    for (int i = 0; i < c.m; ++i)
      for (int j = 0; j < c.n; ++j)
        grid(i, j) = QRNReal3D(i + 0.1 * j, j - 0.2 * i, std::sin(1.0 * i) * std::cos(0.7 * j));
    std::vector<double> U, V;
    QRNTensor<QRNReal3D, 2> net;
    ASSERT_TRUE(SurfaceBasis::interpolateNet(grid, c.p, c.q, &record, U, V, net));
    // Axis derives its degree from the knot count, so the two assertions check the lengths of U
    // and V.
    Axis u(U, c.m), v(V, c.n);
    ASSERT_EQ(c.p, u.degree());
    ASSERT_EQ(c.q, v.degree());
    for (int i = 0; i < c.m; ++i)
      for (int j = 0; j < c.n; ++j) {
        const QRNReal3D S = SurfaceBasis::point(net, u.dir, v.dir, i / (c.m - 1.0), j / (c.n - 1.0));
        EXPECT_NEAR(grid(i, j).x, S.x, 1e-12);
        EXPECT_NEAR(grid(i, j).y, S.y, 1e-12);
        EXPECT_NEAR(grid(i, j).z, S.z, 1e-12);
      }
    if (c.m == 2 && c.n == 2)
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
          expectNear(grid(i, j), net(i, j));
  }
  // Degrees below 1 or above what the points carry.
  QRNTensor<QRNReal3D, 2> grid(3, 3);
  // The single entry shows that a refused call does not resize U.
  std::vector<double> U = {7}, V;
  QRNTensor<QRNReal3D, 2> net;
  for (const Case& c : {Case{3, 3, 0, 1}, Case{3, 3, 1, 0}, Case{3, 3, 3, 1}, Case{3, 3, 1, -2}}) {
    EXPECT_FALSE(SurfaceBasis::interpolateNet(grid, c.p, c.q, &record, U, V, net));
    EXPECT_EQ(1u, U.size());
  }
}

TEST(SurfaceBasisTest, Binomials)
{
  // Whole numbers below 2^53 are exact in a double, so plain equality holds for all these values.
  EXPECT_EQ(1.0, SurfaceBasis::binomial(0, 0));
  EXPECT_EQ(10.0, SurfaceBasis::binomial(5, 2));
  EXPECT_EQ(924.0, SurfaceBasis::binomial(12, 6));
  // Beyond the 32-bit factorials.
  EXPECT_EQ(184756.0, SurfaceBasis::binomial(20, 10));
  EXPECT_EQ(155117520.0, SurfaceBasis::binomial(30, 15));
  EXPECT_EQ(0.0, SurfaceBasis::binomial(5, 6));
  EXPECT_EQ(0.0, SurfaceBasis::binomial(5, -1));
}

}  // namespace
