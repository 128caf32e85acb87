// The rational curve: evaluation by the quotient rules, homogeneous knot
// insertion and degree elevation, splits, sub-curves, reversal and joins, the
// exact ellipse and arc forms, its record, HTML and render record.
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/Rotations.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Points = std::vector<QRNReal3D>;
using Doubles = std::vector<double>;

// The distance is Euclidean and the bound inclusive, so a tolerance of 0 asks for equal
// coordinates. A NaN coordinate makes the norm NaN, and the comparison then fails.
void expectNear(const QRNReal3D& a, const QRNReal3D& b, double tol = 1e-12)
{
  EXPECT_LE((a - b).norm(), tol) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                 << ", " << b.z << ")";
}

// GoogleTest builds a new fixture for each test, so no curve or record carries over. The record is
// a member and therefore outlives the curves a test body creates with its address.
struct NURBSCurveTest : ::testing::Test
{
  QRNSkinParameters record;

  // A cubic with two interior knots and uneven weights.
  std::unique_ptr<QRNNURBSCurve> cubic()
  {
    // Six points and degree 3 need 6 + 3 + 1 = 10 knots, with the end knots repeated four times so
    // that the curve starts and ends on its end points. Later tests rely on these counts and on
    // 0.3 being a knot.
    auto c = std::make_unique<QRNNURBSCurve>(
        &record, Doubles{0, 0, 0, 0, 0.3, 0.6, 1, 1, 1, 1}, Doubles{1, 0.5, 2, 0.8, 1.5, 1},
        Points{{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 3, 0}, {4, 0, -1}, {5, 1, 0}});
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function with
    // a result cannot do.
    EXPECT_TRUE(c->init(true));
    return c;
  }

  // A quadratic with two simple interior knots.
  std::unique_ptr<QRNNURBSCurve> quadratic()
  {
    // Five points and degree 2 give 5 + 2 + 1 = 8 knots.
    auto c = std::make_unique<QRNNURBSCurve>(&record, Doubles{0, 0, 0, 0.4, 0.7, 1, 1, 1}, Doubles{1, 2, 0.5, 1, 3},
                                             Points{{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {4, 0, 0}});
    EXPECT_TRUE(c->init(true));
    return c;
  }

  static void expectSameCurve(QRNLine& a, QRNLine& b, double tol = 1e-12)
  {
    // Both curves are sampled at the same parameter, so a curve with the right shape but a shifted
    // parameterization fails too. The 41 samples include 0 and 1 exactly.
    for (int i = 0; i <= 40; ++i)
      expectNear(a.evaluateAt(i / 40.0), b.evaluateAt(i / 40.0), tol);
  }

  // `piece` runs over [from, to] of `whole`, whose parameter is a's.
  static void expectPiece(QRNLine& piece, QRNLine& whole, double from, double to)
  {
    // The piece has its own range 0 to 1, mapped linearly onto the part of the whole. With from
    // 0.3 and to 1, the piece at 0.5 is compared with the whole at 0.3 + 0.7 * 0.5 = 0.65.
    for (int i = 0; i <= 20; ++i)
      expectNear(piece.evaluateAt(i / 20.0), whole.evaluateAt(from + (to - from) * i / 20.0));
  }
};

TEST_F(NURBSCurveTest, UnitWeightsEvaluateLikeTheBSplineCurve)
{
  // Four points and seven knots make a quadratic. The parameter 0.5 sampled below is its interior
  // knot, so evaluation exactly on a knot is covered as well.
  const Doubles k{0, 0, 0, 0.5, 1, 1, 1};
  const Points p{{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}};
  QRNNURBSCurve rational(&record, k, p);
  QRNNUBSCurve plain(&record, k, p, QRNGeometricalObject::NUBS_CURVE);
  ASSERT_TRUE(rational.init(true));
  ASSERT_TRUE(plain.init(true));
  EXPECT_EQ(rational.getWeights(), Doubles(4, 1.0));
  EXPECT_EQ(rational.getType(), QRNGeometricalObject::NURBS_CURVE);
  for (double t : {0.0, 0.2, 0.5, 0.77, 1.0}) {
    expectNear(rational.evaluateAt(t), plain.evaluateAt(t), 1e-14);
    expectNear(rational.derivativeAt(t), plain.derivativeAt(t), 1e-12);
    expectNear(rational.secondDerivativeAt(t), plain.secondDerivativeAt(t), 1e-11);
  }
  // The converted curve is evaluated without an init of its own, so the conversion has to carry
  // over everything evaluation needs besides adding the unit weights.
  QRNNURBSCurve converted(plain);
  EXPECT_EQ(converted.getType(), QRNGeometricalObject::NURBS_CURVE);
  EXPECT_EQ(converted.getWeights(), Doubles(4, 1.0));
  expectNear(converted.evaluateAt(0.3), plain.evaluateAt(0.3), 1e-14);
  // The ends are the end control points exactly.
  auto c = cubic();
  EXPECT_EQ(c->evaluateAt(0), QRNReal3D(0, 0, 0));
  EXPECT_EQ(c->evaluateAt(1), QRNReal3D(5, 1, 0));
  QRNReal3D point, first, second;
  // A parameter of 1e-9 is treated as the end itself. The derivative at 0 is 3 / 0.3 * 0.5 / 1 *
  // (1, 2, 0) = (5, 10, 0), so an unsnapped evaluation would give a point about 1e-8 away and miss
  // the exact comparison.
  ASSERT_TRUE(c->derivativesAt(1e-9, point, first, second));
  EXPECT_EQ(point, QRNReal3D(0, 0, 0));
  expectNear(first, c->derivativeAt(0), 1e-12);
}

TEST_F(NURBSCurveTest, DerivativesAgreeWithDifferences)
{
  auto c = cubic();
  // One parameter from each of the three knot spans, far enough inside that t - h and t + h stay
  // on the same rational piece.
  for (double t : {0.1, 0.45, 0.8}) {
    const double h = 1e-5;
    const QRNReal3D d1 = (c->evaluateAt(t + h) - c->evaluateAt(t - h)) / (2 * h);
    // Rounding in the second difference is divided by h * h = 1e-10, which magnifies an error of
    // 1e-16 to about 1e-6. That is why its relative tolerance is 1e-3, against 1e-6 for the first
    // derivative.
    const QRNReal3D d2 = (c->evaluateAt(t + h) - c->evaluateAt(t) * 2.0 + c->evaluateAt(t - h)) / (h * h);
    expectNear(c->derivativeAt(t), d1, 1e-6 * d1.norm());
    QRNReal3D p, f, s;
    ASSERT_TRUE(c->derivativesAt(t, p, f, s));
    expectNear(p, c->evaluateAt(t), 1e-14);
    expectNear(f, c->derivativeAt(t), 1e-12);
    expectNear(s, d2, 1e-3 * d2.norm());
    // With tolerance 0 the single call must give the same numbers as the combined one, not merely
    // close ones.
    expectNear(c->secondDerivativeAt(t), s, 0);
  }
}

TEST_F(NURBSCurveTest, InitRejectsWeightsThatDoNotFitThePoints)
{
  // Knots and points form a valid quadratic, so the weights alone decide whether a case is
  // accepted.
  const Doubles k{0, 0, 0, 1, 1, 1};
  const Points p{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  const struct
  {
    const char* what;
    Doubles weights;
    bool valid;
  } cases[] = {
      {"one per point", {1, 2, 1}, true},
      {"too few", {1, 2}, false},
      {"too many", {1, 2, 1, 1}, false},
      {"none", {}, false},
      {"not a number", {1, std::nan(""), 1}, false},
      {"infinite", {1, HUGE_VAL, 1}, false},
      {"of both signs", {1, -1, 1}, false},
      {"zero inside", {1, 0, 1}, true},
      {"huge", {1, 1, 1e150}, false},
      {"large", {1, 1, 1e100}, true},
  };
  // A zero weight between positive ones is accepted while a change of sign is not, and the two
  // large cases place the limit on magnitude somewhere between 1e100 and 1e150.
  for (const auto& k2 : cases) {
    QRNNURBSCurve c(&record, k, k2.weights, p);
    EXPECT_EQ(c.init(true), k2.valid) << k2.what;
    // The flag does not relax the weight rules: both modes must give the same answer.
    EXPECT_EQ(c.init(false), k2.valid) << k2.what;
  }
}

TEST_F(NURBSCurveTest, KnotInsertionKeepsTheCurveAndCarriesTheWeights)
{
  auto c = cubic();
  // Insertion changes the curve in place, so the reference has to be copied first.
  auto before = std::unique_ptr<QRNNURBSCurve>(c->copy());
  ASSERT_TRUE(c->insertKnot(0.5, true));
  // One insertion adds one knot, one point and one weight: 10 to 11 knots, 6 to 7 points.
  EXPECT_EQ(c->getNumKnots(), 11);
  EXPECT_EQ(c->getNumControlPoints(), 7);
  EXPECT_EQ(c->getWeights().size(), 7u);
  expectSameCurve(*c, *before);
  // Inserting an existing knot and one at an end keeps the shape too.
  ASSERT_TRUE(c->insertKnot(0.3, true));
  // The end knot already has its full multiplicity of four here, which makes this the extreme case
  // for the insertion formula.
  ASSERT_TRUE(c->insertKnot(0.0, true));
  expectSameCurve(*c, *before);
  EXPECT_FALSE(c->insertKnot(1.5, true));
  // Fewer points than the order (never accepted by init): nothing to index.
  QRNNURBSCurve shortOne(&record, Doubles{0, 0, 0, 0, 1, 1}, Doubles{1, 1}, Points{{0, 0, 0}, {1, 0, 0}});
  // Six knots and two points imply degree 6 - 2 - 1 = 3, which needs at least four points.
  // Insertion and splitting must refuse the curve themselves, since they are called although init
  // has failed.
  EXPECT_FALSE(shortOne.init(true));
  EXPECT_FALSE(shortOne.insertKnot(0.5, true));
  QRNLine* first = nullptr;
  QRNLine* second = nullptr;
  EXPECT_FALSE(shortOne.splitCurve(0.5, first, second, true));

  // A new weight of 0 leaves its point homogeneous instead of dividing by it.
  QRNNURBSCurve zero(&record, Doubles{0, 0, 0, 0, 1, 1, 1, 1}, Doubles{1, 0, 0, 1},
                     Points{{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}});
  ASSERT_TRUE(zero.init(true));
  ASSERT_TRUE(zero.insertKnot(0.5, true));
  // At 0.5 the middle new point is the mean of old points 1 and 2 in homogeneous form. Both
  // weights are 0, so the new weight is 0 and the weighted coordinates are (0, 0, 0), which are
  // stored as they are.
  EXPECT_EQ(zero.getWeights()[2], 0.0);
  EXPECT_EQ(zero.getControlPoints()[2], QRNReal3D(0, 0, 0));

  // The result is init's: a curve below the tolerance is refused after insertion.
  QRNNURBSCurve tiny(&record, Doubles{0, 0, 1, 1}, Doubles{1, 1}, Points{{0, 0, 0}, {1e-5, 0, 0}});
  EXPECT_FALSE(tiny.init(true));
  // Unlike the weight rules, the length check depends on the flag: the 1e-5 long line is refused
  // with true and accepted with false. insertKnot takes the same flag and answers in the same way.
  ASSERT_TRUE(tiny.init(false));
  EXPECT_FALSE(tiny.insertKnot(0.5, true));
  EXPECT_TRUE(tiny.insertKnot(0.5, false));
}

TEST_F(NURBSCurveTest, DegreeElevationStaysInBezierForm)
{
  auto c = quadratic();
  auto before = std::unique_ptr<QRNNURBSCurve>(c->copy());
  // The argument is the degree to reach, not the number of steps. The present degree 2 and the
  // lower 1 are refused, and the knot count shows the curve untouched.
  EXPECT_FALSE(c->degreeElevation(2));
  EXPECT_FALSE(c->degreeElevation(1));
  EXPECT_EQ(c->getNumKnots(), 8);
  ASSERT_TRUE(c->degreeElevation(4));
  EXPECT_EQ(c->getDegree(), 4);
  // Three Bezier pieces of five points, every knot repeated five times.
  EXPECT_EQ(c->getNumControlPoints(), 15);
  // The count agrees with the points: 15 + 4 + 1 = 20 knots. Interior knots repeated degree + 1
  // times mean that neighbouring pieces each keep their own copy of the shared end point.
  const Doubles want{0, 0, 0, 0, 0, 0.4, 0.4, 0.4, 0.4, 0.4, 0.7, 0.7, 0.7, 0.7, 0.7, 1, 1, 1, 1, 1};
  ASSERT_EQ(c->getKnots().size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(c->getKnots()[i], want[i], 1e-15);
  expectSameCurve(*c, *before);
}

TEST_F(NURBSCurveTest, SplittingAtOneParameter)
{
  auto c = cubic();
  auto whole = std::unique_ptr<QRNNURBSCurve>(c->copy());
  QRNLine* first = nullptr;
  QRNLine* second = nullptr;
  // Parameters at an end, or within 1e-9 of it, would leave an empty piece. NaN is listed because
  // ordering comparisons with it are false, so it needs rejecting too. A refused split must not
  // have inserted any knots.
  for (double t : {1e-9, 0.0, 1.0, 1 - 1e-9, std::nan("")}) {
    EXPECT_FALSE(c->splitCurve(t, first, second, true));
    EXPECT_EQ(c->getNumKnots(), 10);
  }
  ASSERT_TRUE(c->splitCurve(0.5, first, second, true));
  // The caller owns both pieces. The raw pointers stay usable below as long as these two owners
  // keep them.
  std::unique_ptr<QRNLine> a(first), b(second);
  // Splitting raises the knot to multiplicity four, the order of a cubic, in the curve itself and
  // not in a copy. This is why the comparisons use the copy made beforehand.
  EXPECT_EQ(std::count(c->getKnots().begin(), c->getKnots().end(), 0.5), 4);
  for (QRNLine* piece : {first, second}) {
    auto& n = static_cast<QRNNURBSCurve&>(*piece);
    EXPECT_EQ(n.getType(), QRNGeometricalObject::NURBS_CURVE);
    // Each piece is rescaled to run from 0 to 1, as expectPiece assumes.
    EXPECT_EQ(n.getKnots().front(), 0.0);
    EXPECT_EQ(n.getKnots().back(), 1.0);
    EXPECT_EQ(n.getWeights().size(), n.getControlPoints().size());
  }
  expectPiece(*first, *whole, 0.0, 0.5);
  expectPiece(*second, *whole, 0.5, 1.0);
  // At an existing knot.
  auto d = cubic();
  ASSERT_TRUE(d->splitCurve(0.3, first, second, true));
  // The second split has overwritten the raw pointers, but the owners still hold the first pair.
  // Resetting them frees that pair and takes over the new one.
  a.reset(first);
  b.reset(second);
  expectPiece(*first, *whole, 0.0, 0.3);
  expectPiece(*second, *whole, 0.3, 1.0);
}

TEST_F(NURBSCurveTest, SplittingAtSeveralParametersFiltersThem)
{
  auto whole = cubic();
  struct Case
  {
    const char* what;
    Doubles given;
    Doubles cuts;
  };
  const Case cases[] = {
      {"ascending", {0.25, 0.5}, {0.25, 0.5}},
      {"unsorted with ends and repeats", {0.5, 0.0, 1.0, 0.25, 0.5 + 1e-10, std::nan("")}, {0.25, 0.5}},
      {"at a knot", {0.3}, {0.3}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto c = cubic();
    // A curve already in the list shows that results are appended and earlier entries kept.
    QRNNURBSCurve other(&record);
    std::vector<QRNLine*> pieces{&other};
    ASSERT_TRUE(c->splitCurve(k.given, pieces));
    // n cuts give n + 1 pieces, plus the entry that was there before: cuts 0.25 and 0.5 give three
    // pieces and a list of four.
    ASSERT_EQ(pieces.size(), k.cuts.size() + 2);
    EXPECT_EQ(pieces[0], &other);
    Doubles ends{0.0};
    ends.insert(ends.end(), k.cuts.begin(), k.cuts.end());
    ends.push_back(1.0);
    // Starting at 1 skips the curve on the stack, which must not be deleted. Piece i runs from
    // ends[i - 1] to ends[i], so with ends 0, 0.25, 0.5, 1 the second piece covers 0.25 to 0.5.
    for (size_t i = 1; i < pieces.size(); ++i) {
      expectPiece(*pieces[i], *whole, ends[i - 1], ends[i]);
      delete pieces[i];
    }
  }
  std::vector<QRNLine*> none;
  auto c = cubic();
  // When filtering leaves no cut, the call reports failure and appends nothing, not even a copy of
  // the whole curve.
  EXPECT_FALSE(c->splitCurve(Doubles{0.0, 1.0}, none));
  EXPECT_FALSE(c->splitCurve(Doubles{}, none));
  EXPECT_TRUE(none.empty());
}

TEST_F(NURBSCurveTest, SubCurvesInverseAndJoin)
{
  auto whole = cubic();
  struct Case
  {
    double t1, t2, from, to;
  };
  // Besides the plain ranges, the list has a reversed pair, which gives the same forward piece as
  // the ordered one, and limits outside the curve, which are cut back to 0 and 1.
  for (const Case& k : {Case{0, 1, 0, 1}, Case{0.2, 1, 0.2, 1}, Case{0, 0.7, 0, 0.7}, Case{0.2, 0.7, 0.2, 0.7},
                        Case{0.7, 0.2, 0.2, 0.7}, Case{-1, 2, 0, 1}}) {
    auto c = cubic();
    std::unique_ptr<QRNNURBSCurve> sub(c->extractSubCurve(k.t1, k.t2));
    ASSERT_TRUE(sub);
    // Even the full range must return a new object: the result is owned separately, and handing
    // back the curve itself would lead to its being deleted twice.
    EXPECT_NE(sub.get(), c.get());
    expectPiece(*sub, *whole, k.from, k.to);
  }
  // A split that fails falls back to a copy of the whole curve.
  auto c = cubic();
  std::unique_ptr<QRNNURBSCurve> same(c->extractSubCurve(0.5, 0.5 + 1e-12));
  ASSERT_TRUE(same);
  EXPECT_NE(same.get(), c.get());

  std::unique_ptr<QRNLine> back(whole->inverse());
  ASSERT_TRUE(back->init(true));
  for (double t : {0.0, 0.1, 0.45, 1.0})
    expectNear(back->evaluateAt(t), whole->evaluateAt(1 - t));

  // Degrees 2 and 3: a cubic whose junction knot is the first curve's share of the length.
  auto q = quadratic();
  // move takes a displacement. The quadratic ends at (4, 0, 0) and the cubic starts at the origin,
  // so it shifts by (-4, 0, 0) and the two ends meet. init then runs again on the moved points.
  q->move(whole->evaluateAt(0) - q->evaluateAt(1));
  ASSERT_TRUE(q->init(true));
  QRNNURBSCurve* joined = nullptr;
  ASSERT_TRUE(QRNNURBSCurve::join(q.get(), true, whole.get(), true, joined));
  std::unique_ptr<QRNNURBSCurve> j(joined);
  EXPECT_EQ(j->getDegree(), 3);
  // The junction: the interior knot of multiplicity 4, at the share of the
  // length (each length by the curve's own quadrature).
  const Doubles& jk = j->getKnots();
  // The value -1 stays if no junction is found, and the comparison with the length ratio then
  // fails.
  double r = -1;
  // The bounds leave out the four repeated knots at each end. As knots ascend, equal values at i
  // and i + 3 mean four equal knots. Later matches replace earlier ones, so the run nearest the
  // end wins over any the raised quadratic brings before the junction; the cubic's own interior
  // knots are simple.
  for (size_t i = 4; i + 3 < jk.size() - 4; ++i)
    if (jk[i] == jk[i + 3])
      r = jk[i];
  EXPECT_NEAR(r, q->getLength() / (q->getLength() + whole->getLength()), 1e-5);
  for (int i = 0; i <= 20; ++i) {
    // The first curve fills 0 to r and the second r to 1, each with its parameter scaled linearly.
    expectNear(j->evaluateAt(r * i / 20.0), q->evaluateAt(i / 20.0));
    expectNear(j->evaluateAt(r + (1 - r) * i / 20.0), whole->evaluateAt(i / 20.0));
  }
  // Reversed, and a plain B-spline curve counted with weights 1.
  QRNNUBSCurve plain(&record, Doubles{0, 0, 1, 1}, Points{whole->evaluateAt(0), {-2, 0, 0}},
                     QRNGeometricalObject::NUBS_CURVE);
  ASSERT_TRUE(plain.init(true));
  // The line starts at the cubic's start and leads away from it. Passing false turns it round, so
  // the joined curve begins at (-2, 0, 0) and reaches the cubic from there.
  ASSERT_TRUE(QRNNURBSCurve::join(&plain, false, whole.get(), true, joined));
  j.reset(joined);
  EXPECT_EQ(j->getWeights().size(), j->getControlPoints().size());
  expectNear(j->evaluateAt(0), QRNReal3D(-2, 0, 0));
  expectNear(j->evaluateAt(1), whole->evaluateAt(1));
  QRNNURBSCurve tiny(&record, Doubles{0, 0, 1, 1}, Points{{0, 0, 0}, {1e-6, 0, 0}});
  EXPECT_FALSE(QRNNURBSCurve::join(&tiny, true, whole.get(), true, joined));
  // Before the call this pointer still named the curve owned by j. A failed join sets it to null,
  // so a caller cannot take the old curve for a result.
  EXPECT_EQ(joined, nullptr);
}

// x²/a² + y²/b² − 1 of a world point in the arc's frame.
double offEllipse(const QRNArc& arc, const QRNReal3D& p)
{
  // The component along the third axis is ignored, so a point off the plane can still give 0; the
  // arc test checks the plane separately. With axes 3 and 2, the local point (3, 0) gives 9 / 9 +
  // 0 - 1 = 0.
  const QRNReal3D d = p - arc.getCenter();
  const double x = d.dot(arc.getOrientation().column(0)), y = d.dot(arc.getOrientation().column(1));
  return x * x / (arc.getMajorAxis() * arc.getMajorAxis()) + y * y / (arc.getMinorAxis() * arc.getMinorAxis()) - 1;
}

TEST_F(NURBSCurveTest, ArcsConvertExactly)
{
  const QRNMatrix3D m = rotationMatrix(0.3, -0.4, 0.7);
  const QRNReal3D c(1, -2, 0.5);
  struct Case
  {
    double start, sweep;
  };
  // The cases cover a whole turn, one exact quadrant, an arc inside a quadrant, a very short one,
  // a nearly whole turn, and arcs that pass the angle zero: 5.5 + 2.0 = 7.5 exceeds 2 pi.
  for (const Case& k : {Case{0.0, 2 * M_PI}, Case{M_PI / 2, M_PI / 2}, Case{0.3, 1.0}, Case{5.5, 2.0},
                        Case{1.0, 6.0}, Case{4.0, 0.01}, Case{3 * M_PI / 2, M_PI}}) {
    SCOPED_TRACE(testing::Message() << k.start << " " << k.sweep);
    QRNArc arc(&record, 3, 1.25, k.start, k.sweep, c, m);
    ASSERT_TRUE(arc.init(true));
    std::unique_ptr<QRNNUBSCurve> converted(arc.toNURBS());
    ASSERT_TRUE(converted);
    ASSERT_EQ(converted->getType(), QRNGeometricalObject::NURBS_CURVE);
    // Only the ends are compared at equal parameters. A rational quadratic does not run at
    // constant angle, so points in between are tested against the ellipse and its plane instead.
    expectNear(converted->evaluateAt(0), arc.evaluateAt(0), 1e-12);
    expectNear(converted->evaluateAt(1), arc.evaluateAt(1), 1e-12);
    for (int i = 0; i <= 50; ++i) {
      const QRNReal3D p = converted->evaluateAt(i / 50.0);
      EXPECT_NEAR(offEllipse(arc, p), 0.0, 1e-12);
      EXPECT_NEAR((p - c).dot(m.column(2)), 0.0, 1e-12);
    }
    // In order along the arc (a whole turn's last point is its first).
    double last = -1;
    for (int i = 0; i < 50; ++i) {
      const double t = arc.parameterAt(converted->evaluateAt(i / 50.0));
      EXPECT_GE(t, last - 1e-9);
      last = t;
    }
  }
  QRNArc whole(&record, 3, 1.25, 0.0, 2 * M_PI, c, m);
  ASSERT_TRUE(whole.init(true));
  std::unique_ptr<QRNNUBSCurve> w(whole.toNURBS());
  // Four quadrants of three points each, sharing their joints, give 4 * 2 + 1 = 9 points and 9 + 3
  // = 12 knots, the inner ones doubled.
  EXPECT_EQ(w->getNumControlPoints(), 9);
  const Doubles want{0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
  ASSERT_EQ(w->getKnots().size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(w->getKnots()[i], want[i], 1e-12);
  QRNArc quarter(&record, 3, 1.25, M_PI / 2, M_PI / 2, c, m);
  ASSERT_TRUE(quarter.init(true));
  std::unique_ptr<QRNNUBSCurve> q(quarter.toNURBS());
  // An arc that starts and ends exactly on quadrant limits must not gain an empty extra piece:
  // three points and six knots are a single one.
  EXPECT_EQ(q->getNumControlPoints(), 3);
  ASSERT_EQ(q->getNumKnots(), 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(q->getKnots()[i], i < 3 ? 0.0 : 1.0, 1e-12);

  // The render record: the converted curve's homogeneous floats, stride 4.
  QRNArc arc(&record, 3, 1.25, 0.3, 1.0, c, m);
  ASSERT_TRUE(arc.init(true));
  ASSERT_TRUE(arc.buildNURBSRep());
  std::unique_ptr<QRNNUBSCurve> n(arc.toNURBS());
  auto& rational = static_cast<QRNNURBSCurve&>(*n);
  const QRNNURBSCurveRep& rep = arc.getNURBSRep();
  EXPECT_EQ(rep.stride, 4);
  ASSERT_EQ(rep.controlPoints.size(), 4 * rational.getControlPoints().size());
  for (size_t i = 0; i < rational.getControlPoints().size(); ++i) {
    const double wi = rational.getWeights()[i];
    const QRNReal3D& p = rational.getControlPoints()[i];
    // Exact equality holds only if the product is formed in double and rounded to float once, as
    // here. Rounding the factors first could change the last bit.
    EXPECT_EQ(rep.controlPoints[4 * i], static_cast<float>(p.x * wi));
    EXPECT_EQ(rep.controlPoints[4 * i + 1], static_cast<float>(p.y * wi));
    EXPECT_EQ(rep.controlPoints[4 * i + 2], static_cast<float>(p.z * wi));
    EXPECT_EQ(rep.controlPoints[4 * i + 3], static_cast<float>(wi));
  }
  std::vector<float> knots(rational.getKnots().begin(), rational.getKnots().end());
  // Knots minus points is the order, degree + 1. The expected knots go through the same
  // adjustment, after conversion to float.
  QRNNURBSCurveRep::adjustNodes(rational.getNumKnots() - rational.getNumControlPoints(), knots);
  EXPECT_EQ(rep.knots, knots);
}

TEST_F(NURBSCurveTest, WholeAndHalfEllipses)
{
  const QRNReal3D c(1, 2, 3);
  const QRNMatrix3D m = rotationMatrix(0.2, 0.1, -0.5);
  std::unique_ptr<QRNNURBSCurve> upper(QRNNURBSCurve::createHalfEllipseNURBS(QRNReal3D(), 3, 2, QRNMatrix3D(), true,
                                                                              &record));
  ASSERT_TRUE(upper->init(true));
  // Both halves run from the positive to the negative end of the major axis; the flag chooses
  // whether they pass through +2 or -2 on the minor axis.
  expectNear(upper->evaluateAt(0), QRNReal3D(3, 0, 0), 0);
  expectNear(upper->evaluateAt(0.5), QRNReal3D(0, 2, 0), 1e-15);
  expectNear(upper->evaluateAt(1), QRNReal3D(-3, 0, 0), 0);
  std::unique_ptr<QRNNURBSCurve> lower(QRNNURBSCurve::createHalfEllipseNURBS(c, 3, 2, m, false, &record));
  ASSERT_TRUE(lower->init(true));
  expectNear(lower->evaluateAt(0.5), c + m * QRNReal3D(0, -2, 0), 1e-14);
  std::unique_ptr<QRNNURBSCurve> whole(QRNNURBSCurve::createEllipticalNURBS(c, 3, 2, m, &record));
  EXPECT_EQ(whole->getNumControlPoints(), 9);
  ASSERT_TRUE(whole->init(true));
  // This arc is not evaluated. It only supplies the centre, axes and orientation for offEllipse.
  QRNArc arc(&record, 3, 2, 0, 2 * M_PI, c, m);
  for (int i = 0; i <= 40; ++i) {
    EXPECT_NEAR(offEllipse(arc, whole->evaluateAt(i / 40.0)), 0.0, 1e-14);
    EXPECT_NEAR(offEllipse(arc, lower->evaluateAt(i / 40.0)), 0.0, 1e-14);
  }
  expectNear(whole->evaluateAt(0.25), c + m * QRNReal3D(0, 2, 0), 1e-14);
}

TEST_F(NURBSCurveTest, RecordRoundTripsThroughTheDispatcher)
{
  auto c = cubic();
  std::FILE* f = std::tmpfile();
  ASSERT_TRUE(c->saveGeometry(f));
  std::rewind(f);
  // The buffer starts as zeros and at most 4095 bytes are read, so the text stays terminated.
  char text[4096] = {};
  std::fread(text, 1, sizeof text - 1, f);
  EXPECT_EQ(std::string(text).substr(0, 12), "\tNURBS\n\t6 10");
  std::rewind(f);
  char keyword[16];
  // The keyword is consumed here because readGeometry receives it as an argument and continues in
  // the file right after it. The width 15 leaves room for the terminator.
  ASSERT_EQ(std::fscanf(f, "\t%15s", keyword), 1);
  std::unique_ptr<QRNLine> back(QRNLine::readGeometry(f, keyword, &record));
  std::fclose(f);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->getType(), QRNGeometricalObject::NURBS_CURVE);
  const auto& b = static_cast<QRNNURBSCurve&>(*back);
  // Values such as 0.3 and 0.8 have no exact binary form, so equality demands that enough digits
  // are written to restore each double.
  EXPECT_EQ(b.getKnots(), c->getKnots());
  EXPECT_EQ(b.getWeights(), c->getWeights());
  EXPECT_EQ(b.getControlPoints(), c->getControlPoints());

  // The bodies start after the keyword: counts, points, weights, knots. Taken as a plain stream of
  // numbers, a missing weight line lets the first two knots pass as weights, and the record then
  // runs out two knots early.
  const struct
  {
    const char* what;
    const char* body;
  } bad[] = {
      {"weights missing", "\t2 4\n\t(0,0,0) (1,0,0) \n\t0 0 1 1 \n"},
      {"one weight short", "\t2 4\n\t(0,0,0) (1,0,0) \n\t1 \n\t0 0 1 1 \n"},
      {"negative count", "\t-2 4\n\t(0,0,0) (1,0,0) \n\t1 1 \n\t0 0 1 1 \n"},
      {"absurd count", "\t2000000000 4\n\t(0,0,0) (1,0,0) \n\t1 1 \n\t0 0 1 1 \n"},
      {"counts missing", "\t2\n"},
  };
  for (const auto& r : bad) {
    std::FILE* in = std::tmpfile();
    std::fputs(r.body, in);
    std::rewind(in);
    std::unique_ptr<QRNLine> read(QRNLine::readGeometry(in, "NURBS", &record));
    std::fclose(in);
    EXPECT_FALSE(read) << r.what;
  }
}

struct CountingPainter : QRNPainter
{
  int draws = 0, basics = 0;
  void draw(QRNPaintSetting*) override { ++draws; }
  void basicDraw(QRNPaintSetting*) override { ++basics; }
};

TEST_F(NURBSCurveTest, HtmlRenderRecordAndItsOwnPainter)
{
  auto c = quadratic();
  std::ostringstream out;
  c->getHTMLInfo(out);
  const std::string html = out.str();
  // Each search starts where the previous piece was found, so the order of the sections is checked
  // along with their presence.
  size_t at = 0;
  for (const char* piece : {"<h3>NURBS Curve</h3>", "<b>N. of control points: </b>5<br />",
                            "<b>N. of knots: </b>8<br />", "<b>Control points:</b><br />", "<b>Weights:</b><br />",
                            "<b>Knots:</b><br />"}) {
    const size_t found = html.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece;
    at = found;
  }
  ASSERT_TRUE(c->buildNURBSRep());
  const QRNNURBSCurveRep& rep = c->getNURBSRep();
  EXPECT_EQ(rep.stride, 4);
  // Each group is the point times its weight, then the weight: (1, 1, 0) with weight 2 becomes 2,
  // 2, 0, 2, and (4, 0, 0) with weight 3 becomes 12, 0, 0, 3.
  EXPECT_EQ(rep.controlPoints, (std::vector<float>{0, 0, 0, 1, 2, 2, 0, 2, 1, 0, 0.5f, 0.5f, 3, 1, 1, 1, 12, 0, 0, 3}));
  EXPECT_EQ(rep.knots, (std::vector<float>{0, 0, 0, 0.4f, 0.7f, 1, 1, 1}));
  CountingPainter mine, plain;
  // The painters are static pointers, one per class. Were they a single shared one, the second
  // assignment would replace the first and the calls would be counted in `plain`.
  QRNNURBSCurve::painter = &mine;
  QRNNUBSCurve::painter = &plain;
  c->draw();
  c->basicDraw();
  // Both pointers are cleared before the local painters go out of scope, otherwise later tests
  // would draw through dangling pointers.
  QRNNURBSCurve::painter = nullptr;
  QRNNUBSCurve::painter = nullptr;
  EXPECT_EQ(mine.draws + mine.basics, 2);
  EXPECT_EQ(plain.draws + plain.basics, 0);
  std::unique_ptr<QRNNUBSCurve> copy(c->toNURBS());
  EXPECT_EQ(copy->getType(), QRNGeometricalObject::NURBS_CURVE);
  QRNNURBSCurve assigned(&record);
  assigned = static_cast<QRNNURBSCurve&>(*copy);
  EXPECT_EQ(assigned.getWeights(), c->getWeights());
}

}  // namespace
