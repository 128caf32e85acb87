// The B-spline curve: init and its knot checks, evaluation, inversion,
// editing, fitting, the shape builders, sampling, its record and the curve
// operations that convert to it.
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include "FunctionCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<QRNReal3D>;
using Knots = std::vector<double>;

// Compares by the length of the difference vector, not per coordinate. The tolerance is absolute,
// so 1e-12 suits coordinates of a few units. A NaN coordinate makes the norm NaN, which fails the
// comparison, so NaN cannot pass as near.
void expectNear(const QRNReal3D& a, const QRNReal3D& b, double tol = 1e-12)
{
  EXPECT_LE((a - b).norm(), tol) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                 << ", " << b.z << ")";
}

// ASSERT_EQ leaves just this helper when the sizes differ: it keeps the loop from indexing past
// the shorter vector, but the calling test carries on after the recorded failure.
void expectKnots(const Knots& a, const Knots& b, double tol = 1e-12)
{
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    EXPECT_NEAR(a[i], b[i], tol) << "knot " << i;
}

void expectPoints(const Points& a, const Points& b, double tol = 1e-12)
{
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    expectNear(a[i], b[i], tol);
}

// The curves hold the address of `record`, so it has to outlive them. That works because the tests
// keep their curves in locals, which die before the fixture object. GoogleTest builds a new
// fixture per test, so a change to the record does not leak into the next one.
struct NUBSCurveTest : ::testing::Test
{
  QRNSkinParameters record;

  // A failed init is recorded but not fatal, and the curve is returned either way. Tests that
  // expect a refusal therefore build the curve directly instead of calling this helper.
  std::unique_ptr<QRNNUBSCurve> curve(Knots k, Points p, bool check = true)
  {
    auto c = std::make_unique<QRNNUBSCurve>(&record, std::move(k), std::move(p), QRNGeometricalObject::NUBS_CURVE);
    EXPECT_TRUE(c->init(check));
    return c;
  }
  // With these knots the point at t is a + t (b - a), so parameter and arc length are
  // proportional. Many expected values below rest on that: on a line from x = 0 to 4, t = 0.25 is
  // x = 1.
  std::unique_ptr<QRNNUBSCurve> line(const QRNReal3D& a, const QRNReal3D& b) { return curve({0, 0, 1, 1}, {a, b}); }
  // A planar cubic with an interior double knot.
  std::unique_ptr<QRNNUBSCurve> cubic()
  {
    // 11 knots - 7 points - 1 gives degree 3. Between the clamped ends lie four spans, [0, 0.3],
    // [0.3, 0.6], [0.6, 0.6] and [0.6, 1], and the third has zero width.
    return curve({0, 0, 0, 0, 0.3, 0.6, 0.6, 1, 1, 1, 1},
                 {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}, {6, -1, 1}, {7, 2, 0}, {9, 3, 0}});
  }
};

// The protected walks, reachable for their own tests.
struct Walks : QRNNUBSCurve
{
  using QRNNUBSCurve::QRNNUBSCurve;
  using QRNNUBSCurve::coarseSampling;
  using QRNNUBSCurve::fineSampling;
};

// Logs one letter per call, in call order, so a test can check both which painter was reached and
// the sequence. The settings argument is ignored.
struct RecordingPainter : QRNPainter
{
  std::vector<char> calls;
  void draw(QRNPaintSetting*) override { calls.push_back('d'); }
  void basicDraw(QRNPaintSetting*) override { calls.push_back('b'); }
};

// The degree is not passed in; it follows from knots - points - 1. The case with 7 knots and 2
// points gives degree 4, which needs 5 points and is refused. Clamping overwrites the end knots
// and does not rescale: 0.7 between ends 0.2 and 0.9 stays 0.7, where a rescaling would give about
// 0.714.
TEST_F(NUBSCurveTest, InitSetsTheDegreeClampsTheEndsAndChecksTheKnots)
{
  struct Case
  {
    const char* name;
    Knots knots;
    int points;
    bool accepted;
    Knots after;
  };
  // NaN makes ordered comparisons false, so a check that merely looks for a knot below its
  // predecessor or above 1 would miss it. The case makes sure it is caught.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases = {
      {"degree 1", {0, 0, 1, 1}, 2, true, {0, 0, 1, 1}},
      {"degree 0", {0, 0.5, 1}, 2, false, {}},
      {"ends clamped", {0.2, 0.2, 0.7, 0.9, 0.9}, 3, true, {0, 0, 0.7, 1, 1}},
      {"too few control points for the degree", {0, 0, 0, 1, 1, 1, 1}, 2, false, {}},
      {"decreasing interior knots", {0, 0, 0.6, 0.4, 1, 1}, 4, false, {}},
      {"interior knot above 1", {0, 0, 1.5, 1, 1}, 3, false, {}},
      {"interior knot below 0", {0, 0, -0.5, 1, 1}, 3, false, {}},
      {"interior knot not a number", {0, 0, nan, 1, 1}, 3, false, {}},
      {"one control point", {0, 1}, 1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The points (i, i * i, 0) are distinct and at least one unit apart, so a refusal in the table
    // comes from the knots or the counts and not from a degenerate polygon.
    Points p;
    for (int i = 0; i < c.points; ++i)
      p.emplace_back(i, i * i, 0);
    QRNNUBSCurve u(&record, c.knots, p, QRNGeometricalObject::NUBS_CURVE);
    EXPECT_EQ(u.init(true), c.accepted);
    if (c.accepted) {
      expectKnots(u.getKnots(), c.after);
      EXPECT_EQ(u.getDegree(), static_cast<int>(c.knots.size()) - c.points - 1);
    }
  }
  // A control polygon smaller than the tolerance is rejected only when checked.
  QRNNUBSCurve tiny(&record, {0, 0, 1, 1}, {{0, 0, 0}, {0.0003, 0.0003, 0.0003}}, QRNGeometricalObject::NUBS_CURVE);
  // The two points are about 0.00052 apart (0.0003 times the square root of 3). The same object is
  // initialised twice, so a refused init must leave the curve in a state from which init can run
  // again.
  EXPECT_FALSE(tiny.init(true));
  EXPECT_TRUE(tiny.init(false));
}

TEST_F(NUBSCurveTest, StraightCurveEvaluatesDerivesAndConverts)
{
  auto c = line({0, 0, 0}, {4, 0, 0});
  EXPECT_EQ(c->getDegree(), 1);
  // A quarter of the way along 4 units is x = 1.
  expectNear(c->evaluateAt(0.25), {1, 0, 0});
  // The list includes parameters outside [0, 1]: derivatives there must be the finite end values,
  // not zero or an extrapolation. For a line the first derivative is the whole vector from start
  // to end.
  for (const double t : {-1.0, 0.0, 0.3, 1.0, 2.0}) {
    expectNear(c->derivativeAt(t), {4, 0, 0});
    expectNear(c->secondDerivativeAt(t), {0, 0, 0});
  }
  // Outside the range the result is the end point itself, hence the exact comparison. Parameters
  // slightly past 1, as rounding produces them, give the same end without error.
  EXPECT_EQ(c->evaluateAt(-3), QRNReal3D(0, 0, 0));
  EXPECT_EQ(c->evaluateAt(1.000000001), QRNReal3D(4, 0, 0));
  EXPECT_TRUE(c->isLinear());
  // The caller owns the new segment. A null result is the normal answer for a curve that is not
  // straight, so callers have to test for it.
  std::unique_ptr<QRNSegment> s(c->convertToSegment());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getStart(), QRNReal3D(0, 0, 0));
  EXPECT_EQ(s->getEnd(), QRNReal3D(4, 0, 0));
  EXPECT_NEAR(c->getLength(), 4, 1e-12);

  // Collinear but going back: not linear, no segment.
  auto back = curve({0, 0, 0.5, 1, 1}, {{0, 0, 0}, {5, 0, 0}, {4, 0, 0}});
  // The control points run from x = 0 to 5 and back to 4. A segment from 0 to 4 would lose the
  // stretch between 4 and 5, so being collinear is not enough: the points must also advance in one
  // direction.
  EXPECT_FALSE(back->isLinear());
  EXPECT_EQ(back->convertToSegment(), nullptr);
  auto bent = curve({0, 0, 0.5, 1, 1}, {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}});
  EXPECT_FALSE(bent->isLinear());
}

// tract gives the index i of the knot that starts the span containing t. A basis evaluation
// divides by knot differences, so a parameter must land in a span of positive width. Here indices
// 3 and 4 both hold 0.5, and the span [k3, k4] is empty.
TEST_F(NUBSCurveTest, SpanSearchSkipsZeroWidthSpans)
{
  auto c = curve({0, 0, 0, 0.5, 0.5, 1, 1, 1}, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}});
  EXPECT_EQ(c->tract(0.5), 4);  // the span that starts at the second 0.5
  EXPECT_EQ(c->tract(0.25), 2);
  EXPECT_EQ(c->tract(0.0), 2);
  // No span of positive width starts at 1, so the end belongs to the last real span, [0.5, 1], at
  // index 4. Parameters below 0 are likewise given the first real span, index 2.
  EXPECT_EQ(c->tract(1.0), 4);
  EXPECT_EQ(c->tract(-5.0), 2);
  // The degree is 2 and 0.5 occurs twice, so the curve passes through a control point there: index
  // 4 - 2 = 2, which is (2, 0, 0).
  expectNear(c->evaluateAt(0.5), {2, 0, 0});
}

// parameterAt and contains both go from a point to a parameter, but parameterAt gives the closest
// parameter for a point off the curve, while contains also decides whether the point is within a
// tolerance. equals reports 1 for the same direction, 2 for the opposite one and 0 for different
// curves.
TEST_F(NUBSCurveTest, InversionContainmentAndInverse)
{
  auto c = cubic();
  EXPECT_NEAR(c->parameterAt(c->evaluateAt(0.3)), 0.3, 1e-8);
  EXPECT_NEAR(c->parameterAt(c->evaluateAt(0.77)), 0.77, 1e-8);
  // Points beyond the ends map to exactly 0 or 1, so callers may compare with the ends directly.
  // The curve runs from (0, 0, 0) to (9, 3, 0).
  EXPECT_EQ(c->parameterAt(QRNReal3D(-5, -5, 0)), 0.0);
  EXPECT_EQ(c->parameterAt(QRNReal3D(20, 5, 0)), 1.0);

  // Starts in the middle so that the check for 0.0 below shows that contains wrote the parameter.
  double t = 0.5;
  // The point is 0.0005 from the start, within the tolerance 0.001, and the parameter comes back
  // as exactly 0 and not as a small positive number.
  EXPECT_TRUE(c->contains(QRNReal3D(0.0005, 0, 0), t, 0.001));
  EXPECT_EQ(t, 0.0);
  EXPECT_TRUE(c->contains(c->evaluateAt(0.4), t, 1e-6));
  EXPECT_NEAR(t, 0.4, 1e-7);
  EXPECT_FALSE(c->contains(c->evaluateAt(0.4) + QRNReal3D(0, 0, 0.1), t, 1e-3));

  // inverse returns a new curve through the base type, owned by the caller. init runs on it before
  // the first evaluation. The parameter s of the source corresponds to 1 - s here.
  std::unique_ptr<QRNNUBSCurve> r(static_cast<QRNNUBSCurve*>(c->inverse()));
  ASSERT_TRUE(r->init(true));
  for (const double s : {0.0, 0.1, 0.3, 0.6, 0.95})
    expectNear(r->evaluateAt(1 - s), c->evaluateAt(s), 1e-12);
  EXPECT_EQ(c->equals(*r, 1e-6), 2);
  std::unique_ptr<QRNNUBSCurve> copy(c->copy());
  EXPECT_EQ(c->equals(*copy, 1e-6), 1);
}

TEST_F(NUBSCurveTest, TransformsAndPlanes)
{
  auto c = cubic();
  // A copy, not a reference: the box inside the curve changes when init runs again, and the
  // comparisons below need the old values.
  const QRNBox before = c->getBoundingBox();
  const QRNReal3D p = c->evaluateAt(0.4);
  c->move({1, 2, 3});
  expectNear(c->evaluateAt(0.4), p + QRNReal3D(1, 2, 3));
  EXPECT_EQ(c->getBoundingBox().min, before.min);  // until init runs
  ASSERT_TRUE(c->init(true));
  EXPECT_EQ(c->getBoundingBox().min, before.min + QRNReal3D(1, 2, 3));

  auto flat = curve({0, 0, 0.5, 1, 1}, {{0, 0, 2}, {2, 1, 2}, {4, 0, 2}});
  EXPECT_TRUE(flat->liesOnPlaneOrthogonalTo({0, 0, 1}, 1e-9));
  EXPECT_FALSE(c->liesOnPlaneOrthogonalTo({0, 0, 1}, 1e-9));
  // Changes the curve in place. Its z values differed before, so the preceding check is false;
  // after projection along z they all become equal and the same check turns true.
  ASSERT_TRUE(c->projectOnPlane({0, 0, 5}, {0, 0, 1}));
  EXPECT_TRUE(c->liesOnPlaneOrthogonalTo({0, 0, 1}, 1e-9));

  // computeXYShadow allocates the array, fills it with x, y pairs and returns the number of
  // points, so 3 points make 6 doubles. The caller releases it with delete[].
  double* xy = nullptr;
  ASSERT_EQ(flat->computeXYShadow(xy), 3);
  EXPECT_EQ(std::vector<double>(xy, xy + 6), (std::vector<double>{0, 0, 2, 1, 4, 0}));
  delete[] xy;

  // The display form holds floats, three per control point, which is the stride. The exact
  // comparison works because values such as 0.5 and the small integers have exact float forms.
  ASSERT_TRUE(flat->buildNURBSRep());
  EXPECT_EQ(flat->getNURBSRep().stride, 3);
  EXPECT_EQ(flat->getNURBSRep().knots, (std::vector<float>{0, 0, 0.5f, 1, 1}));
  EXPECT_EQ(flat->getNURBSRep().controlPoints, (std::vector<float>{0, 0, 2, 2, 1, 2, 4, 0, 2}));
}

// table(i, l, r) is the coefficient of t to the power l in basis function i on span r. The sizes
// are 7 control points, degree + 1 = 4 powers and 4 spans. The zero-width span keeps its slot, so
// r can be derived from the knot index without skipping.
TEST_F(NUBSCurveTest, PowerBasisTableMatchesTheRecursion)
{
  auto c = cubic();
  const QRNTensor<double, 3> table = QRNNUBSCurve::computeBlending(c->getKnots(), c->getNumControlPoints());
  ASSERT_EQ(table.size(0), 7);
  ASSERT_EQ(table.size(1), 4);
  ASSERT_EQ(table.size(2), 4);  // including the zero-width span at 0.6
  // Sum of N(i, t) P(i) through the table equals the evaluation, span by span.
  const Knots& k = c->getKnots();
  // None of these values is a knot, so the span is unambiguous. No value falls in span 2, which is
  // [0.6, 0.6].
  for (const double t : {0.1, 0.29, 0.45, 0.8, 0.99}) {
    // Span r ends at knot r + 4. For t = 0.8 the ends 0.3, 0.6 and 0.6 are all passed and r stops
    // at 3; for t = 0.45 it stops at 1. The bound r < 3 keeps the index on the last span.
    int r = 0;
    while (r < 3 && t > k[r + 4])
      ++r;
    QRNReal3D sum;
    for (int i = 0; i < 7; ++i) {
      double n = 0;
      // Horner's scheme from the highest power down. The powers are of the curve parameter t
      // itself, not of a value measured from the start of the span.
      for (int l = 3; l >= 0; --l)
        n = n * t + table(i, l, r);
      sum += c->getControlPoints()[i] * n;
    }
    expectNear(sum, c->evaluateAt(t), 1e-12);
  }
}

TEST_F(NUBSCurveTest, KnotInsertionAndDegreeElevationExamples)
{
  auto c = line({0, 0, 0}, {2, 0, 0});
  // Inserting 0.5 into a line adds the curve's own midpoint as a control point, (1, 0, 0), and
  // leaves the shape alone.
  ASSERT_TRUE(c->insertKnot(0.5, true));
  expectKnots(c->getKnots(), {0, 0, 0.5, 1, 1});
  expectPoints(c->getControlPoints(), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});

  // Outside [0, 1]: refused, nothing changed.
  for (const double u : {-0.1, 1.5, std::numeric_limits<double>::quiet_NaN()}) {
    // A range test written as "u < 0 or u > 1" is false for NaN and would let it in, which is why
    // NaN stands beside the two ordinary values. The knots are compared afterwards to show that a
    // refusal has no partial effect.
    EXPECT_FALSE(c->insertKnot(u, true));
    EXPECT_EQ(c->getNumKnots(), 5);
    expectKnots(c->getKnots(), {0, 0, 0.5, 1, 1});
  }

  // Up to full multiplicity the point stays.
  auto q = curve({0, 0, 0, 0.5, 1, 1, 1}, {{0, 0, 0}, {1, 2, 0}, {2, 2, 1}, {3, 0, 0}});
  const QRNReal3D at = q->evaluateAt(0.5);
  // The knot 0.5 is there once and the degree is 2, so two more insertions reach degree + 1 = 3
  // copies. The result has 9 - 2 - 1 = 6 control points, and number 3 begins the right half, so it
  // must lie on the curve.
  ASSERT_TRUE(q->insertKnot(0.5, true));
  ASSERT_TRUE(q->insertKnot(0.5, true));
  expectKnots(q->getKnots(), {0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1});
  expectNear(q->evaluateAt(0.5), at);
  expectNear(q->getControlPoints()[3], at);

  auto s = line({0, 0, 0}, {2, 0, 0});
  // The argument is the target degree, not an increment. Asking a degree 1 curve for degree 1 is
  // refused; asking for 2 adds the midpoint.
  EXPECT_FALSE(s->degreeElevation(1));
  ASSERT_TRUE(s->degreeElevation(2));
  expectKnots(s->getKnots(), {0, 0, 0, 1, 1, 1});
  expectPoints(s->getControlPoints(), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});

  auto d = curve({0, 0, 0, 0.5, 1, 1, 1}, {{0, 0, 0}, {1, 2, 0}, {2, 2, 1}, {3, 0, 0}});
  // Elevation rewrites the curve in place, so a copy is kept to compare the shape with.
  std::unique_ptr<QRNNUBSCurve> original(d->copy());
  ASSERT_TRUE(d->degreeElevation(3));
  // The interior knot ends up degree + 1 = 4 times, which leaves two cubic pieces of 4 control
  // points each, 8 in all. Extra copies of the knot are not removed afterwards.
  expectKnots(d->getKnots(), {0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1});
  EXPECT_EQ(d->getNumControlPoints(), 8);
  for (int i = 0; i <= 20; ++i)
    expectNear(d->evaluateAt(i / 20.0), original->evaluateAt(i / 20.0), 1e-12);

  // A curve init refused (a knot below 0) is refused too, rather than trying
  // the refused insertion again and again.
  QRNNUBSCurve refused(&record, {0, 0, 0, -0.5, 1, 1, 1}, {{0, 0, 0}, {1, 2, 0}, {2, 2, 1}, {3, 0, 0}},
                       QRNGeometricalObject::NUBS_CURVE);
  EXPECT_FALSE(refused.init(true));
  EXPECT_FALSE(refused.degreeElevation(3));

  // Past degree 12 the 32-bit factorials would overflow; the shape still stays.
  auto high = cubic();
  std::unique_ptr<QRNNUBSCurve> reference(high->copy());
  // 12! = 479001600 fits in 32 bits, while 13! = 6227020800 does not. Going from degree 3 to 16
  // needs factorials beyond that limit. The tolerance below is wider than elsewhere because the
  // longer sums gather more rounding.
  ASSERT_TRUE(high->degreeElevation(16));
  EXPECT_EQ(high->getDegree(), 16);
  for (int i = 0; i <= 50; ++i)
    expectNear(high->evaluateAt(i / 50.0), reference->evaluateAt(i / 50.0), 1e-9);
}

// A polyline's points come without the basis table; they are the table's to
// the bit (derivativesAt's point), over seeded knots with repeats and spans
// of zero width.
TEST_F(NUBSCurveTest, PolylinePointsMatchTheBasisTable)
{
  // The fixed seed makes a failure repeatable on the same standard library. The distributions may
  // give other numbers with another library, so the test must not depend on particular values.
  std::mt19937 random(17);
  std::uniform_real_distribution<double> coordinate(-1e6, 1e6), unit(0.0, 1.0);
  for (int c = 0; c < 40; ++c) {
    // Between 2 and 10 points. With degree 1 that means n - 2 interior knots, from none to 8.
    const int n = 2 + c % 9;
    Points points;
    for (int i = 0; i < n; ++i)
      points.push_back({coordinate(random), coordinate(random), coordinate(random) * 1e-3});
    Knots interior;
    // In each third curve all interior knots repeat the first one, which produces runs of
    // zero-width spans; the other curves draw each knot separately.
    for (int i = 0; i < n - 2; ++i)
      interior.push_back(c % 3 == 0 && i > 0 ? interior.back() : unit(random));
    std::sort(interior.begin(), interior.end());
    Knots knots{0, 0};
    knots.insert(knots.end(), interior.begin(), interior.end());
    knots.insert(knots.end(), {1, 1});
    // `this->` is required: the new local `curve` is already in scope in its own initialiser and
    // hides the fixture's method.
    auto curve = this->curve(knots, points);
    // Besides random values this covers the ends, points a few billionths inside them and, through
    // the insertion below, the knots themselves, where the choice of span matters.
    std::vector<double> ts{0.0, 5e-9, 1.0 - 5e-9, 1.0};
    ts.insert(ts.end(), interior.begin(), interior.end());
    for (int i = 0; i < 200; ++i)
      ts.push_back(unit(random));
    for (const double t : ts) {
      QRNReal3D p, d1, d2;
      curve->derivativesAt(t, p, d1, d2);
      const QRNReal3D e = curve->evaluateAt(t);
      // memcmp is stricter than ==: it tells -0.0 from 0.0. The polyline shortcut therefore has to
      // do arithmetic that rounds the same way as the table does.
      EXPECT_TRUE(std::memcmp(&e.x, &p.x, sizeof(double)) == 0 && std::memcmp(&e.y, &p.y, sizeof(double)) == 0 &&
                  std::memcmp(&e.z, &p.z, sizeof(double)) == 0)
          << "curve " << c << ", t = " << t;
    }
  }
}

// The work tables follow the knots and the degree: a curve evaluated before an
// edit answers after it exactly as a fresh curve of the edited knots and points.
TEST_F(NUBSCurveTest, EvaluationAfterEditsMatchesAFreshCurve)
{
  // The edits are lambdas without captures, so they convert to plain function pointers. They
  // return the result of the edit, and the test stops if one is refused.
  struct Edit
  {
    const char* name;
    bool (*apply)(QRNNUBSCurve&);
  };
  const Edit edits[] = {
      {"knot inserted", [](QRNNUBSCurve& c) { return c.insertKnot(0.45, true); }},
      {"knot inserted twice", [](QRNNUBSCurve& c) { return c.insertKnot(0.2, true) && c.insertKnot(0.2, true); }},
      {"degree raised", [](QRNNUBSCurve& c) { return c.degreeElevation(5); }},
      {"nothing", [](QRNNUBSCurve&) { return true; }},
  };
  // Compares the combined evaluation and the three single ones, exactly and not within a
  // tolerance: both curves have equal knots and points, so a difference can only come from the
  // state they carry. A NaN makes the result false.
  const auto sameAt = [](QRNNUBSCurve& a, QRNNUBSCurve& b, double t) {
    QRNReal3D pa, da, sa, pb, db, sb;
    a.derivativesAt(t, pa, da, sa);
    b.derivativesAt(t, pb, db, sb);
    const QRNReal3D ea = a.evaluateAt(t), eb = b.evaluateAt(t), fa = a.derivativeAt(t), fb = b.derivativeAt(t);
    const QRNReal3D ga = a.secondDerivativeAt(t), gb = b.secondDerivativeAt(t);
    for (const auto& [x, y] : {std::pair{pa, pb}, std::pair{da, db}, std::pair{sa, sb}, std::pair{ea, eb},
                               std::pair{fa, fb}, std::pair{ga, gb}})
      if (!(x.x == y.x && x.y == y.y && x.z == y.z))
        return false;
    return true;
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    // With true, the evaluation at 0.7 lets the curve set up its work tables before the edit, so
    // stale tables would show. With false, the edit comes before any evaluation by the test.
    for (const bool evaluatedFirst : {true, false}) {
      auto c = cubic();
      if (evaluatedFirst) {
        QRNReal3D p, d, s2;
        c->derivativesAt(0.7, p, d, s2);
      }
      ASSERT_TRUE(edit.apply(*c));
      // Copied right after the edit and before the source is evaluated again, so tables from
      // before the edit would be noticed in the copy too.
      std::unique_ptr<QRNNUBSCurve> copied(c->copy());
      auto fresh = curve(c->getKnots(), c->getControlPoints());
      for (int i = 0; i <= 40; ++i) {
        EXPECT_TRUE(sameAt(*c, *fresh, i / 40.0)) << "t = " << i / 40.0;
        EXPECT_TRUE(sameAt(*copied, *fresh, i / 40.0)) << "copy, t = " << i / 40.0;
      }
    }
  }
}

TEST_F(NUBSCurveTest, SplitsAndSubCurves)
{
  auto c = line({0, 0, 0}, {2, 0, 0});
  QRNLine* a = nullptr;
  QRNLine* b = nullptr;
  // On success both outputs are new curves owned by the caller, each with its own parameter range
  // [0, 1]. The curve at t = 0.5 becomes the end of the first and the start of the second.
  ASSERT_TRUE(c->splitCurve(0.5, a, b, true));
  std::unique_ptr<QRNLine> oa(a), ob(b);
  expectKnots(static_cast<QRNNUBSCurve*>(a)->getKnots(), {0, 0, 1, 1});
  expectKnots(static_cast<QRNNUBSCurve*>(b)->getKnots(), {0, 0, 1, 1});
  expectNear(a->evaluateAt(0), {0, 0, 0});
  expectNear(a->evaluateAt(1), {1, 0, 0});
  expectNear(b->evaluateAt(0), {1, 0, 0});
  expectNear(b->evaluateAt(1), {2, 0, 0});
  // Splitting also edits the source: 0.5 is inserted up to degree + 1 = 2 copies. The shape stays,
  // but knot and point counts taken before the call no longer hold.
  expectKnots(c->getKnots(), {0, 0, 0.5, 0.5, 1, 1});

  // Marker addresses that are never dereferenced. They differ from null and from each other, so
  // the checks show that a refused split leaves both outputs as they were.
  QRNLine* untouched = reinterpret_cast<QRNLine*>(0x1);
  QRNLine* alsoUntouched = reinterpret_cast<QRNLine*>(0x2);
  EXPECT_FALSE(c->splitCurve(0.0000000001, untouched, alsoUntouched, true));
  EXPECT_EQ(untouched, reinterpret_cast<QRNLine*>(0x1));
  EXPECT_EQ(alsoUntouched, reinterpret_cast<QRNLine*>(0x2));

  // Several parameters: ends and near-duplicates dropped, unsorted lists sorted.
  struct Case
  {
    const char* name;
    std::vector<double> parameters;
    bool result;
    std::vector<std::pair<double, double>> pieces;  // x of the start and end of each piece
  };
  // On this line x = 4 t. The first list reduces to 0.5 alone and cuts at x = 2; the second is
  // sorted to 0.25, 0.5, 0.75 and cuts at 1, 2 and 3. If nothing is left after dropping the ends,
  // the result is false and no piece is added.
  const std::vector<Case> cases = {
      {"duplicates and ends", {0, 0.5, 0.5000000001, 1}, true, {{0, 2}, {2, 4}}},
      {"unsorted", {0.75, 0.25, 0.5}, true, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
      {"nothing usable", {0, 1, 1e-9}, false, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto whole = line({0, 0, 0}, {4, 0, 0});
    std::vector<QRNLine*> pieces;
    EXPECT_EQ(whole->splitCurve(k.parameters, pieces), k.result);
    ASSERT_EQ(pieces.size(), k.pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      // The vector holds plain pointers, so each piece is given an owner here.
      std::unique_ptr<QRNLine> piece(pieces[i]);
      expectNear(piece->evaluateAt(0), {k.pieces[i].first, 0, 0});
      expectNear(piece->evaluateAt(1), {k.pieces[i].second, 0, 0});
      expectNear(piece->evaluateAt(0.5), {(k.pieces[i].first + k.pieces[i].second) / 2, 0, 0});
    }
  }
  auto whole = line({0, 0, 0}, {4, 0, 0});
  std::vector<QRNLine*> pieces;
  ASSERT_TRUE(whole->splitCurve({0, 0.5, 0.5000000001, 1}, pieces));
  for (QRNLine* piece : pieces)
    delete piece;
  // Just two copies of 0.5: the dropped near-duplicate must not leave a knot of its own in the
  // source.
  expectKnots(whole->getKnots(), {0, 0, 0.5, 0.5, 1, 1});

  auto e = line({0, 0, 0}, {4, 0, 0});
  // For the full range, in either order, the method returns the curve itself and not a copy. A
  // caller has to compare the pointers before deleting the result, or it would delete the source.
  EXPECT_EQ(e->extractSubCurve(0, 1), e.get());
  EXPECT_EQ(e->extractSubCurve(1, 0), e.get());
  for (const auto& range : std::vector<std::pair<double, double>>{{0.25, 0.75}, {0.75, 0.25}, {0, 0.25}, {0.75, 2}}) {
    // A new source per range, so that an extraction cannot influence the next one.
    auto f = line({0, 0, 0}, {4, 0, 0});
    std::unique_ptr<QRNNUBSCurve> sub(f->extractSubCurve(range.first, range.second));
    ASSERT_NE(sub.get(), f.get());
    // Reversed limits are swapped, not taken as a request to reverse the curve: {0.75, 0.25} still
    // runs from x = 1 to 3. A limit above 1 is cut back, so {0.75, 2} gives x = 3 to 4.
    const double lo = std::min(range.first, range.second), hi = std::min(std::max(range.first, range.second), 1.0);
    expectNear(sub->evaluateAt(0), {4 * lo, 0, 0});
    expectNear(sub->evaluateAt(1), {4 * hi, 0, 0});
  }
}

// The flags say whether each curve keeps its direction; false means it is run backwards. The first
// curve's end is then followed by the second's start.
TEST_F(NUBSCurveTest, JoinsEndToStart)
{
  struct Case
  {
    const char* name;
    QRNReal3D a0, a1, b0, b1;
    bool keep1, keep2;
  };
  const std::vector<Case> cases = {
      {"both kept", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {3, 0, 0}, true, true},
      {"second reversed", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {1, 0, 0}, true, false},
      {"first reversed", {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = line(c.a0, c.a1);
    auto b = line(c.b0, c.b1);
    QRNNUBSCurve* joined = nullptr;
    ASSERT_TRUE(QRNNUBSCurve::join(a.get(), c.keep1, b.get(), c.keep2, joined));
    std::unique_ptr<QRNNUBSCurve> j(joined);
    // The joint is placed by length: 1 and 2 units give 1 / (1 + 2) = 1/3. It occurs degree + 1 =
    // 2 times, which is why the shared point (1, 0, 0) appears twice among the control points.
    expectKnots(j->getKnots(), {0, 0, 1.0 / 3, 1.0 / 3, 1, 1});
    expectPoints(j->getControlPoints(), {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    expectNear(j->evaluateAt(1.0 / 3), {1, 0, 0});
    // The inputs are the caller's and unchanged.
    EXPECT_EQ(a->getControlPoints().front(), c.a0);
  }
  // Degrees differ: the lower one is raised; the shapes of both survive.
  auto a = line({0, 0, 0}, {1, 0, 0});
  auto b = curve({0, 0, 0, 1, 1, 1}, {{1, 0, 0}, {2, 1, 0}, {3, 0, 0}});
  QRNNUBSCurve* joined = nullptr;
  ASSERT_TRUE(QRNNUBSCurve::join(a.get(), true, b.get(), true, joined));
  std::unique_ptr<QRNNUBSCurve> j(joined);
  EXPECT_EQ(j->getDegree(), 2);
  // The first curve is 1 unit long, so m is its share of the total length and the parameter of the
  // joint. Half of m is then the middle of the first curve, and halfway from m to 1 the middle of
  // the second.
  const double m = 1.0 / (1.0 + b->getLength());
  expectNear(j->evaluateAt(m / 2), {0.5, 0, 0}, 1e-12);
  expectNear(j->evaluateAt(m + (1 - m) * 0.5), b->evaluateAt(0.5), 1e-12);
  QRNNUBSCurve* untouched = nullptr;
  // Built without the fixture's helper, which would run init and report a refusal as a test
  // failure. The join is refused and the output pointer stays null.
  auto tiny = std::make_unique<QRNNUBSCurve>(&record, Knots{0, 0, 1, 1}, Points{{0, 0, 0}, {1e-4, 0, 0}},
                                             QRNGeometricalObject::NUBS_CURVE);
  EXPECT_FALSE(QRNNUBSCurve::join(a.get(), true, tiny.get(), true, untouched));
  EXPECT_EQ(untouched, nullptr);
}

TEST_F(NUBSCurveTest, InterpolationParameters)
{
  struct Case
  {
    const char* name;
    Points points;
    double exponent;
    std::vector<double> expected;
  };
  const Points three{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
  // Each step grows with chord length raised to the exponent. Chords 1 and 2 give 1/3 at exponent
  // 1, 1 / (1 + 1.414) = 0.414 at exponent 0.5, and 0.5 at exponent 0. With 5 coincident points
  // the fallback is i / 5, except that the last value is set to 1, so the final step is 0.4 and
  // not 0.2.
  const std::vector<Case> cases = {
      {"chord length", three, 1, {0, 1.0 / 3, 1}},
      {"centripetal", three, 0.5, {0, 1 / (1 + std::sqrt(2.0)), 1}},
      {"uniform", three, 0, {0, 0.5, 1}},
      {"coincident points fall back to i / n", Points(5, QRNReal3D(1, 1, 1)), 1, {0, 0.2, 0.4, 0.6, 1}},
      {"one point", {{1, 2, 3}}, 1, {1}},
      {"no point", {}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectKnots(QRNNUBSCurve::chooseParametersForInterpolation(c.points, c.exponent), c.expected, 1e-15);
  }
}

TEST_F(NUBSCurveTest, InterpolationCases)
{
  const Points three{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
  std::unique_ptr<QRNNUBSCurve> c(QRNNUBSCurve::interpolate(three, {0, 0.5, 1}, 1, &record));
  ASSERT_NE(c, nullptr);
  expectKnots(c->getKnots(), {0, 0, 0.5, 1, 1});
  // At degree 1 each data point is its own control point, so the comparison can be exact; no
  // equation system adds rounding.
  EXPECT_EQ(c->getControlPoints(), three);
  // A long polyline at degree 1: its own points, at once.
  Points polyline;
  for (int i = 0; i < 5000; ++i)
    polyline.emplace_back(i, std::sin(i * 0.1), 0);
  std::unique_ptr<QRNNUBSCurve> long_(QRNNUBSCurve::interpolate(polyline, 1, &record));
  ASSERT_NE(long_, nullptr);
  EXPECT_EQ(long_->getControlPoints(), polyline);

  struct Failure
  {
    const char* name;
    Points points;
    std::vector<double> parameters;
    int degree;
  };
  // Degree 3 needs at least 4 points. Equal parameters ask the curve to be at two places at once,
  // which makes the equations singular. All these cases must give null, not a curve with unusable
  // points.
  const std::vector<Failure> failures = {
      {"degree 0", three, {0, 0.5, 1}, 0},
      {"too few points", three, {0, 0.5, 1}, 3},
      {"parameter count", three, {0, 1}, 1},
      {"equal parameters for different points", {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}}, {0, 0.5, 0.5, 1}, 2},
      {"not finite", {{0, 0, 0}, {NAN, 0, 0}, {3, 0, 0}}, {0, 0.5, 1}, 1},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(QRNNUBSCurve::interpolate(f.points, f.parameters, f.degree, &record), nullptr);
  }

  // The cleaning form: lowered degree, dropped repeats, too few distinct points.
  std::unique_ptr<QRNNUBSCurve> lowered(QRNNUBSCurve::interpolate(Points{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 3, &record));
  ASSERT_NE(lowered, nullptr);
  // Three points carry degree 2 at most, so the requested 3 is lowered and the call still
  // succeeds.
  EXPECT_EQ(lowered->getDegree(), 2);
  std::unique_ptr<QRNNUBSCurve> cleaned(
      QRNNUBSCurve::interpolate(Points{{0, 0, 0}, {0, 0, 0.0001}, {1, 0, 0}, {2, 1, 0}}, 2, &record));
  ASSERT_NE(cleaned, nullptr);
  // The second point is 0.0001 from the first and counts as a repeat. The 3 that remain are just
  // enough for degree 2. In the next check the same rule leaves a single point, too few for any
  // curve.
  EXPECT_EQ(cleaned->getNumControlPoints(), 3);
  expectNear(cleaned->evaluateAt(0), {0, 0, 0});
  EXPECT_EQ(QRNNUBSCurve::interpolate(Points{{0, 0, 0}, {0.0001, 0, 0}}, 1, &record), nullptr);
  EXPECT_EQ(QRNNUBSCurve::interpolate(Points{}, 1, &record), nullptr);
  EXPECT_EQ(QRNNUBSCurve::interpolate(three, 0, &record), nullptr);

  // A cubic through points of a circle passes through each of them.
  Points circle;
  for (int i = 0; i < 12; ++i)
    circle.emplace_back(std::cos(i * 0.5), std::sin(i * 0.5), 0);
  std::unique_ptr<QRNNUBSCurve> round(QRNNUBSCurve::interpolate(circle, 3, &record));
  ASSERT_NE(round, nullptr);
  // The call above was given no parameters, so the test has to derive the same ones to know where
  // each point is met. The exponent 0.5 must match the one interpolate uses, or the curve would be
  // compared at the wrong places.
  const std::vector<double> t = QRNNUBSCurve::chooseParametersForInterpolation(circle, 0.5);
  for (std::size_t i = 0; i < circle.size(); ++i)
    expectNear(round->evaluateAt(t[i]), circle[i], 1e-8);
}

TEST_F(NUBSCurveTest, ApproximationCases)
{
  std::unique_ptr<QRNNUBSCurve> c(
      QRNNUBSCurve::approximate(Points{{0, 0, 0}, {1, 5, 0}, {2, 0, 0}}, 1, 2, &record));
  ASSERT_NE(c, nullptr);
  // The ends are kept exactly, and two control points leave nothing free in between, so the middle
  // point (1, 5, 0) has no effect on the result.
  expectPoints(c->getControlPoints(), {{0, 0, 0}, {2, 0, 0}});
  const Points some{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
  // The numbers after the points are the degree and the control point count. Refused are degree 0,
  // 2 control points for degree 2 (3 are needed), 5 control points for 4 data points, and data
  // that all coincide.
  EXPECT_EQ(QRNNUBSCurve::approximate(some, 0, 2, &record), nullptr);
  EXPECT_EQ(QRNNUBSCurve::approximate(some, 2, 2, &record), nullptr);
  EXPECT_EQ(QRNNUBSCurve::approximate(some, 1, 5, &record), nullptr);
  EXPECT_EQ(QRNNUBSCurve::approximate(Points(4, QRNReal3D(1, 1, 1)), 1, 3, &record), nullptr);
}

// The expected counts agree with 12 samples per turn plus one, but no fewer than 41: one turn
// would give 13 and gets 41, five turns give 61, ten give 121. The helix rises by the turns times
// the fourth argument, and its first argument is the radius at the end, not at the start.
TEST_F(NUBSCurveTest, HelixAndSpiralSampleCounts)
{
  QRNReal3D origin(0, 0, 0);
  QRNMatrix3D identity(QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0), QRNReal3D(0, 0, 1));
  struct Case
  {
    const char* name;
    // Stored as a function so that the curve is built inside the loop, where SCOPED_TRACE names
    // the case if something fails.
    std::function<QRNNUBSCurve*()> build;
    int points;  // of the interpolation: the sample count, 0 for null
    QRNReal3D start, end;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Case> cases = {
      {"helix of one turn", [&] { return QRNNUBSCurve::createHelix(1, 1, 1, 2, 0, origin, identity, &record); }, 41,
       {1, 0, 0}, {1, 0, 2}},
      {"helix of ten turns", [&] { return QRNNUBSCurve::createHelix(1, 1, 10, 1, 0, origin, identity, &record); },
       121, {1, 0, 0}, {1, 0, 10}},
      {"helix end radius first", [&] { return QRNNUBSCurve::createHelix(3, 1, 1, 0, 0, origin, identity, &record); },
       41, {1, 0, 0}, {3, 0, 0}},
      {"helix of zero size", [&] { return QRNNUBSCurve::createHelix(0, 0, 1, 0, 0, origin, identity, &record); }, 0,
       {}, {}},
      {"helix not finite", [&] { return QRNNUBSCurve::createHelix(1, 1, inf, 1, 0, origin, identity, &record); }, 0,
       {}, {}},
      {"archimedes", [&] { return QRNNUBSCurve::createArchimedesSpiral(1, 2, 0, 360, origin, identity, &record); },
       41, {1, 0, 0}, {2, 0, 0}},
      {"archimedes long", [&] { return QRNNUBSCurve::createArchimedesSpiral(1, 2, 0, 1800, origin, identity, &record); },
       61, {1, 0, 0}, {2, 0, 0}},
      {"archimedes zero sweep",
       [&] { return QRNNUBSCurve::createArchimedesSpiral(1, 2, 30, 30, origin, identity, &record); }, 0, {}, {}},
      {"logarithmic", [&] { return QRNNUBSCurve::createLogarithmicSpiral(1, 2, 0, 360, origin, identity, &record); },
       41, {1, 0, 0}, {2, 0, 0}},
      {"logarithmic from 0", [&] { return QRNNUBSCurve::createLogarithmicSpiral(0, 2, 0, 360, origin, identity, &record); },
       0, {}, {}},
      {"logarithmic to 0", [&] { return QRNNUBSCurve::createLogarithmicSpiral(1, 0, 0, 360, origin, identity, &record); },
       0, {}, {}},
      {"logarithmic zero sweep",
       [&] { return QRNNUBSCurve::createLogarithmicSpiral(1, 2, 90, 90, origin, identity, &record); }, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QRNNUBSCurve> built(c.build());
    if (c.points == 0) {
      EXPECT_EQ(built, nullptr);
      continue;
    }
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getNumControlPoints(), c.points);
    EXPECT_EQ(built->getDegree(), 3);
    // The ends come out of the collocation solve.
    expectNear(built->evaluateAt(0), c.start, 1e-8);
    expectNear(built->evaluateAt(1), c.end, 1e-8);
  }
  // The logarithmic radius grows geometrically: halfway in angle it is sqrt(2).
  std::unique_ptr<QRNNUBSCurve> spiral(QRNNUBSCurve::createLogarithmicSpiral(1, 4, 0, 180, origin, identity, &record));
  ASSERT_NE(spiral, nullptr);
  // At 90 degrees, half of the sweep, the radius is the square root of 1 * 4, which is 2, so the
  // spiral passes (0, 2, 0). A radius growing linearly would be 2.5 there.
  EXPECT_LT(spiral->distanceFrom(QRNReal3D(0, 2, 0)), 1e-9);
}

TEST_F(NUBSCurveTest, EqualChordSampling)
{
  auto c = line({0, 0, 0}, {4, 0, 0});
  // The integer form takes the number of chords, so 4 gives 5 points. The ends are the curve's own
  // and compared exactly, while the inner points come from an iteration and get a tolerance. With
  // 0 chords the two ends are still returned.
  const Points four = c->sample(4);
  ASSERT_EQ(four.size(), 5u);
  EXPECT_EQ(four.front(), QRNReal3D(0, 0, 0));
  EXPECT_EQ(four.back(), QRNReal3D(4, 0, 0));
  for (std::size_t i = 1; i < four.size(); ++i)
    EXPECT_NEAR((four[i] - four[i - 1]).norm(), 1, 0.01);
  EXPECT_EQ(c->sample(0), (Points{{0, 0, 0}, {4, 0, 0}}));

  auto k = cubic();
  for (const int n : {1, 2, 3, 7, 25}) {
    SCOPED_TRACE(n);
    const Points p = k->sample(n);
    ASSERT_EQ(p.size(), static_cast<std::size_t>(n + 1));
    // The relaxation makes neighbouring chords equal within 1 %.
    const double mean = k->getLength() / n;
    for (std::size_t i = 1; i < p.size(); ++i) {
      EXPECT_LT(k->distanceFrom(p[i]), 1e-9);
      // Comparing two chords needs two earlier points, so this starts at the third sample. The
      // permitted difference is 1 % of the mean chord, measured along the curve.
      if (i > 1)
        EXPECT_LE(std::fabs((p[i] - p[i - 1]).norm() - (p[i - 1] - p[i - 2]).norm()), 0.01 * mean);
    }
  }

  // A closed curve: no sample at the origin, which it never reaches.
  Points ring;
  for (int i = 0; i < 8; ++i)
    ring.emplace_back(10 + std::cos(i * M_PI / 4), 5 + std::sin(i * M_PI / 4), 0);
  // Repeats the first point itself instead of computing the angle 2 pi, so the ends coincide
  // exactly.
  ring.push_back(ring.front());
  std::unique_ptr<QRNNUBSCurve> closed(QRNNUBSCurve::interpolate(ring, 3, &record));
  ASSERT_NE(closed, nullptr);
  // The ring has radius 1 around (10, 5), over 11 units from the origin. A result slot left at its
  // default (0, 0, 0) would fall below the limit of 5.
  for (const int n : {1, 2, 3, 4, 9}) {
    for (const QRNReal3D& p : closed->sample(n))
      EXPECT_GT(p.norm(), 5);
  }
}

TEST_F(NUBSCurveTest, FineSamplingFillsWhatTheWalksLeave)
{
  // Away from the origin; a chord longer than the curve lets both walks run
  // to the far end before they have stored their share.
  Walks c(&record, {0, 0, 0, 0.5, 1, 1, 1}, {{10, 10, 0}, {11, 12, 0}, {13, 12, 0}, {14, 10, 0}},
          QRNGeometricalObject::NUBS_CURVE);
  ASSERT_TRUE(c.init(true));
  for (const int count : {2, 3, 6, 11}) {
    SCOPED_TRACE(count);
    const Points p = c.fineSampling(100.0, 0.01, count, 0, 1);
    ASSERT_EQ(p.size(), static_cast<std::size_t>(count + 1));
    EXPECT_EQ(p.front(), c.evaluateAt(0));
    EXPECT_EQ(p.back(), c.evaluateAt(1));
    for (const QRNReal3D& q : p) {
      // The curve starts at (10, 10, 0), about 14 units out, so a slot that was never filled would
      // be caught here.
      EXPECT_GT(q.norm(), 10);
      EXPECT_LT(c.distanceFrom(q), 1e-9);
    }
    // Spread over the whole curve, not bunched where the slots started.
    double shortest = 1e300, longest = 0;
    for (std::size_t i = 1; i < p.size(); ++i) {
      shortest = std::min(shortest, (p[i] - p[i - 1]).norm());
      longest = std::max(longest, (p[i] - p[i - 1]).norm());
    }
    // If the remaining slots were filled close together, the shortest chord would be a small
    // fraction of the longest.
    EXPECT_GT(shortest, 0.5 * longest);
  }
  // The walk counts what a chord walk keeps and the distance left.
  Walks straight(&record, {0, 0, 1, 1}, {{0, 0, 0}, {4, 0, 0}}, QRNGeometricalObject::NUBS_CURVE);
  ASSERT_TRUE(straight.init(true));
  // A negative start value shows that the walk wrote the distance left.
  double rest = -1;
  // On a length of 4, chords of 1.5 fit twice, ending at 1.5 and 3.0, and leave 1.0. The count is
  // one more than the full chords.
  EXPECT_EQ(straight.coarseSampling(1.5, 0.01, &rest, 0, 1), 3);
  EXPECT_NEAR(rest, 1.0, 0.05);
}

// Each class has its own static painter. The calls go through a base reference, so the check also
// covers the virtual dispatch: the curve has to use its own painter although the one of QRNLine is
// set.
TEST_F(NUBSCurveTest, DrawsThroughItsOwnPainter)
{
  RecordingPainter own, general;
  QRNNUBSCurve::painter = &own;
  QRNLine::painter = &general;
  auto c = line({0, 0, 0}, {1, 0, 0});
  QRNGeometricalObject& asBase = *c;
  asBase.draw();
  asBase.basicDraw();
  // The painters are locals while the static pointers live on after the test. Without the reset,
  // later drawing would reach destroyed objects.
  QRNNUBSCurve::painter = nullptr;
  QRNLine::painter = nullptr;
  EXPECT_EQ(own.calls, (std::vector<char>{'d', 'b'}));
  EXPECT_TRUE(general.calls.empty());
}

TEST_F(NUBSCurveTest, ChordSampling)
{
  auto c = line({0, 0, 0}, {4, 0, 0});
  // The form with two doubles takes a chord length and an upper limit, unlike the integer form,
  // which takes a count. A length of 4 at chord 1 gives 4 steps and 5 points.
  const Points p = c->sample(1.0, 2.0);
  ASSERT_EQ(p.size(), 5u);
  for (std::size_t i = 1; i < p.size(); ++i)
    EXPECT_NEAR((p[i] - p[i - 1]).norm(), 1, 0.01);
  // maxChord below the chord wins.
  const Points q = c->sample(1.0, 0.5);
  for (std::size_t i = 1; i < q.size(); ++i)
    EXPECT_LE((q[i] - q[i - 1]).norm(), 0.5 + 1e-12);
  // Chord 0 is taken as 1e-8: on a curve of 2 mm that is a dense walk.
  auto small = line({0, 0, 0}, {0.002, 0, 0});
  // 0.002 / 1e-8 is 200000 steps, so about 200001 points are expected, within 1 %. Replacing 0 by
  // a small chord keeps the walk finite, but long curves would need very many points.
  const Points dense = small->sample(0.0, 0.0);
  EXPECT_NEAR(static_cast<double>(dense.size()), 0.002 / 1e-8 + 1, 0.002 / 1e-8 * 0.01);
}

TEST_F(NUBSCurveTest, MinimalSampling)
{
  auto c = line({0, 0, 0}, {4, 0, 0});
  // A chord limit of 0 means no limit, the same as leaving the argument out. A straight curve then
  // needs nothing but its ends.
  EXPECT_EQ(c->minSample(0.001, 0), (Points{{0, 0, 0}, {4, 0, 0}}));
  EXPECT_EQ(c->minSample(0.001), (Points{{0, 0, 0}, {4, 0, 0}}));
  const Points limited = c->minSample(0.001, 1.0);
  EXPECT_EQ(limited.size(), 5u);

  auto k = cubic();
  for (const double tol : {1e-1, 1e-2, 1e-3}) {
    SCOPED_TRACE(tol);
    const Points p = k->minSample(tol, 0.75);
    for (std::size_t i = 1; i < p.size(); ++i) {
      EXPECT_LE((p[i] - p[i - 1]).norm(), 0.75 + 1e-9);
      // The samples carry no parameters, so they are recovered by inversion to probe the curve
      // between neighbours.
      const double ta = k->parameterAt(p[i - 1]), tb = k->parameterAt(p[i]);
      for (int j = 1; j < 20; ++j) {
        const QRNReal3D q = k->evaluateAt(ta + (tb - ta) * j / 20.0);
        const QRNReal3D d = p[i] - p[i - 1];
        // The length of the cross product over the length of d is the distance from q to the line
        // through the two samples. It is taken at 19 inner parameters per chord, and the factor
        // 1.001 leaves room for rounding.
        EXPECT_LE((q - p[i - 1]).cross(d).norm() / d.norm(), tol * 1.001);
      }
    }
  }

  // The cap: with one record allowed, the gap filling does not run.
  QRNSkinParameters capped;
  // Set before the curve is built and initialised with this record. The same call on the same line
  // gave 5 points above; with the cap it stops at the two ends.
  capped.maxNumTriPerPatch = 1;
  QRNNUBSCurve straight(&capped, {0, 0, 1, 1}, {{0, 0, 0}, {4, 0, 0}}, QRNGeometricalObject::NUBS_CURVE);
  ASSERT_TRUE(straight.init(true));
  EXPECT_EQ(straight.minSample(0.001, 1.0).size(), 2u);
}

TEST_F(NUBSCurveTest, MinimalSamplingEndsWhenEvaluationsOverflow)
{
  // Chords, curvatures and the length of these curves overflow to inf or
  // NaN; the sampling still returns at least the two ends.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 1e300 overflows once it is squared, and the largest double already when the two opposite
  // values are subtracted. The last two cases start out not finite.
  const struct
  {
    const char* name;
    double big;
  } cases[] = {{"1e300", 1e300}, {"largest", 1.7976931348623157e308}, {"infinite", inf}, {"NaN", nan}};
  for (const auto& k : cases) {
    // Without a limit the shape tolerance drives the refinement; with 1.0 the gap filling is asked
    // to cover an enormous or undefined length as well.
    for (const double maxChord : {0.0, 1.0}) {
      SCOPED_TRACE(k.name);
      SCOPED_TRACE(maxChord);
      auto c = curve({0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0, 0}, {1, 2, k.big}, {3, 2, -k.big}, {5, 8, 0}});
      // Returning at all is the main result. Comparisons with NaN are false, so a loop that waits
      // for an error to drop below the tolerance might never end.
      const Points p = c->minSample(1e-3, maxChord);
      EXPECT_GE(p.size(), 2u);
    }
  }
}

TEST_F(NUBSCurveTest, RecordRoundTripAndBadRecords)
{
  auto c = cubic();
  std::FILE* file = std::tmpfile();
  ASSERT_TRUE(c->saveGeometry(file));
  // A stream opened for update needs repositioning between writing and reading, and the reading
  // has to start at the first byte.
  std::rewind(file);
  std::string text(4096, '\0');
  text.resize(std::fread(&text[0], 1, text.size(), file));
  EXPECT_EQ(text.substr(0, 11), "\tNUBS\n\t7 11");
  std::rewind(file);
  char keyword[16];
  // readGeometry expects the keyword to be consumed already and continues behind it. The width 15
  // leaves room for the terminator in the 16 characters.
  ASSERT_EQ(std::fscanf(file, "\t%15s", keyword), 1);
  std::unique_ptr<QRNLine> read(QRNLine::readGeometry(file, keyword, &record));
  std::fclose(file);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->getType(), QRNGeometricalObject::NUBS_CURVE);
  const auto& back = static_cast<QRNNUBSCurve&>(*read);
  ASSERT_EQ(back.getNumKnots(), 11);
  // The record is text, yet the values must return bit for bit. Knots such as 0.3 have no exact
  // binary form, so they need 17 significant digits to survive.
  EXPECT_EQ(std::memcmp(back.getKnots().data(), c->getKnots().data(), 11 * sizeof(double)), 0);
  EXPECT_EQ(std::memcmp(back.getControlPoints().data(), c->getControlPoints().data(), 7 * sizeof(QRNReal3D)), 0);

  // Each body starts after the keyword, where readGeometry takes over. The list has missing
  // counts, negative counts, a count far beyond the data, and records that end one knot or one
  // point early. The last one is complete in form and is refused for its knot 1.5.
  const std::vector<const char*> bad = {
      "",
      "\t2\n",
      "\t-2 4\n\t(0,0,0) (1,0,0) \n\t0 0 1 1 \n",
      "\t2 -4\n\t(0,0,0) (1,0,0) \n\t0 0 1 1 \n",
      "\t2000000000 4\n\t(0,0,0) (1,0,0) \n\t0 0 1 1 \n",
      "\t2 4\n\t(0,0,0) (1,0,0) \n\t0 0 1 \n",
      "\t2 4\n\t(0,0,0) \n",
      "\t3 5\n\t(0,0,0) (1,0,0) (2,0,0) \n\t0 0 1.5 1 1 \n",  // a knot outside [0, 1]
  };
  for (const char* body : bad) {
    SCOPED_TRACE(body);
    std::FILE* f = std::tmpfile();
    std::fputs(body, f);
    std::rewind(f);
    EXPECT_EQ(QRNLine::readGeometry(f, "NUBS", &record), nullptr);
    std::fclose(f);
  }

  std::ostringstream html;
  line({0, 0, 0}, {1, 0, 0})->getHTMLInfo(html);
  EXPECT_NE(html.str().find("<h3>NUBS Curve</h3><b>N. of control points: </b>2<br /><b>N. of knots: </b>4<br />"),
            std::string::npos);
}

TEST_F(NUBSCurveTest, ComparisonsAndSuperpositionOfBSplineCurves)
{
  auto k = cubic();
  // Same ends, a bulge in between.
  auto bulge = curve({0, 0, 0, 0.5, 1, 1, 1}, {{0, 0, 0}, {3, 8, 0}, {6, 8, 0}, {9, 3, 0}});
  // Both curves run from (0, 0, 0) to (9, 3, 0), so comparing the ends alone would call them
  // equal.
  EXPECT_EQ(k->equals(*bulge, 1e-6), 0);
  // Two closed curves from one start, opposite ways round.
  Points ring;
  for (int i = 0; i <= 8; ++i)
    ring.emplace_back(std::cos(i * M_PI / 4), std::sin(i * M_PI / 4), 0);
  std::unique_ptr<QRNNUBSCurve> one(QRNNUBSCurve::interpolate(ring, 3, &record));
  Points reversed(ring.rbegin(), ring.rend());
  std::unique_ptr<QRNNUBSCurve> other(QRNNUBSCurve::interpolate(reversed, 3, &record));
  ASSERT_NE(one, nullptr);
  ASSERT_NE(other, nullptr);
  // On a closed curve the start and end coincide, so they cannot tell the direction. The answer 2
  // has to come from points in between.
  EXPECT_EQ(one->equals(*other, 1e-6), 2);
  std::unique_ptr<QRNNUBSCurve> same(one->copy());
  EXPECT_EQ(one->equals(*same, 1e-6), 1);

  struct Case
  {
    const char* name;
    QRNReal3D a0, a1, b0, b1;
    bool superposed;
    QRNReal3D from, to;
  };
  // The first pair covers x from 0 to 3 and from 2 to 5, which share 2 to 3. The second pair
  // shares the single point (3, 0, 0), and that does not count as superposition.
  const std::vector<Case> cases = {
      {"partial overlap", {0, 0, 0}, {3, 0, 0}, {2, 0, 0}, {5, 0, 0}, true, {2, 0, 0}, {3, 0, 0}},
      {"meeting at an angle", {0, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 3, 0}, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = line(c.a0, c.a1);
    auto b = line(c.b0, c.b1);
    // Start values outside both curves, so outputs that were never written fail the comparison.
    QRNReal3D from(9, 9, 9), to(9, 9, 9);
    EXPECT_EQ(a->isSuperposedTo(*b, 1e-6, from, to), c.superposed);
    if (c.superposed) {
      expectNear(from, c.from, 1e-9);
      expectNear(to, c.to, 1e-9);
    }
  }
}

TEST_F(NUBSCurveTest, CurveOperationsThatConvertToBSplines)
{
  // Stretching a general curve: 21 points, degree 1, one end replaced.
  std::unique_ptr<QRNLine> arc(FunctionCurve::arc(&record, {0, 0, 0}, 1, M_PI / 2));
  ASSERT_TRUE(arc->init(true));
  std::unique_ptr<QRNLine> stretched(arc->stretchTo({2, -1, 0}, true));
  ASSERT_NE(stretched, nullptr);
  ASSERT_EQ(stretched->getType(), QRNGeometricalObject::NUBS_CURVE);
  auto& s = static_cast<QRNNUBSCurve&>(*stretched);
  EXPECT_EQ(s.getDegree(), 1);
  // 20 equal steps make 21 points. The moved end is compared exactly because it is the requested
  // point; the other end just has to stay near the source's.
  EXPECT_EQ(s.getNumControlPoints(), 21);
  EXPECT_EQ(s.evaluateAt(0), QRNReal3D(2, -1, 0));
  expectNear(s.evaluateAt(1), arc->evaluateAt(1));
  std::unique_ptr<QRNLine> atEnd(arc->stretchTo({-1, 2, 0}, false));
  ASSERT_NE(atEnd, nullptr);
  expectNear(atEnd->evaluateAt(0), arc->evaluateAt(0));
  EXPECT_EQ(atEnd->evaluateAt(1), QRNReal3D(-1, 2, 0));
  auto k = cubic();
  std::unique_ptr<QRNLine> fromCubic(k->stretchTo({-1, 0, 0}, true));
  ASSERT_NE(fromCubic, nullptr);
  EXPECT_EQ(fromCubic->evaluateAt(0), QRNReal3D(-1, 0, 0));
  expectNear(fromCubic->evaluateAt(1), k->evaluateAt(1));

  // The segment's B-spline form and its comparison with B-spline curves.
  QRNSegment seg(&record, {0, 0, 0}, {3, 0, 0});
  ASSERT_TRUE(seg.init(true));
  std::unique_ptr<QRNNUBSCurve> asCurve(seg.toNURBS());
  ASSERT_NE(asCurve, nullptr);
  EXPECT_EQ(asCurve->getType(), QRNGeometricalObject::NUBS_CURVE);
  // The knots can be read before init, while the degree is checked after it has run.
  expectKnots(asCurve->getKnots(), {0, 0, 1, 1});
  ASSERT_TRUE(asCurve->init(true));
  EXPECT_EQ(asCurve->getDegree(), 1);
  struct Case
  {
    const char* name;
    Knots knots;
    Points points;
    int expected;
  };
  // Equality is about shape, not speed. With control points at x = 0, 1 and 3 the curve is at x =
  // 1.25 for t = 0.5, where the segment is at 1.5, and they still count as equal. Moving the
  // middle point to y = 1 lifts the curve to y = 0.5 and ends that.
  const std::vector<Case> cases = {
      {"degree 1 through the ends", {0, 0, 1, 1}, {{0, 0, 0}, {3, 0, 0}}, 1},
      {"its inverse", {0, 0, 1, 1}, {{3, 0, 0}, {0, 0, 0}}, 2},
      {"collinear control points", {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, 1},
      {"a control point off the segment", {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {1, 1, 0}, {3, 0, 0}}, 0},
      {"shorter", {0, 0, 1, 1}, {{0, 0, 0}, {2, 0, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto other = curve(c.knots, c.points);
    EXPECT_EQ(seg.equals(*other, 1e-6), c.expected);
  }

  // Joining segments, general curves and B-spline curves.
  QRNSegment first(&record, {0, 0, 0}, {1, 0, 0});
  QRNSegment second(&record, {1, 0, 0}, {3, 0, 0});
  ASSERT_TRUE(first.init(true) && second.init(true));
  QRNLine* joined = nullptr;
  // The base class version accepts other curve types and converts them first. Lengths 1 and 2 put
  // the joint at 1/3, as when two B-spline lines are joined directly.
  ASSERT_TRUE(QRNLine::join(&first, true, &second, true, joined));
  std::unique_ptr<QRNLine> j(joined);
  expectKnots(static_cast<QRNNUBSCurve&>(*j).getKnots(), {0, 0, 1.0 / 3, 1.0 / 3, 1, 1});
  joined = nullptr;
  // The cubic ends at (9, 3, 0) and the reversed segment starts at (3, 0, 0), so the call succeeds
  // although the two do not touch. What is checked is the outer ends.
  ASSERT_TRUE(QRNLine::join(k.get(), true, &second, false, joined));
  std::unique_ptr<QRNLine> mixed(joined);
  expectNear(mixed->evaluateAt(0), k->evaluateAt(0));
  expectNear(mixed->evaluateAt(1), {1, 0, 0});
  // A general curve that is neither a segment, an arc nor a B-spline cannot be converted.
  joined = nullptr;
  EXPECT_FALSE(QRNLine::join(arc.get(), true, &second, true, joined));
  EXPECT_EQ(joined, nullptr);
}

}  // namespace
