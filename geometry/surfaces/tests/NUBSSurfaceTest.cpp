// The B-spline surface classes: initialisation and its refusals, copies,
// comparison, HTML, transforms, drawing hooks, the sample grid and the
// agreement of the five evaluations, plain and rational.
#include "SurfaceNets.h"

#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <sstream>

namespace {

using SurfaceNets::clamped;
using SurfaceNets::makeSurface;
using SurfaceNets::randomNet;

using SurfaceNets::kNubs;

// EXPECT_NEAR with a tolerance of 0.0 passes only when the coordinates are equal, and the copy and
// clamping tests below rely on that to demand identical results.
void expectNear(const QRNReal3D& a, const QRNReal3D& b, double tol)
{
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// A net of nu x nv points spread over a cube of the given size.
QRNTensor<QRNReal3D, 2> cubeNet(int nu, int nv, double size)
{
  QRNTensor<QRNReal3D, 2> net(nu, nv);
  // The divisor is held at 1 or more, so a single row or column lands on coordinate 0 instead of
  // dividing zero by zero. With four rows and size 1, x runs 0, 1/3, 2/3, 1, while z alternates
  // between 0 and size like a chessboard. A count of 0 leaves the net empty.
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j)
      net(i, j) = QRNReal3D(size * i / std::max(1, nu - 1), size * j / std::max(1, nv - 1),
                            size * ((i + j) % 2));
  return net;
}

// No degree is passed in: init works it out as knots minus points minus one and needs at least
// degree + 1 points. Seven knots with 4 points give 7 - 4 - 1 = 2, which is accepted; with 3
// points they give 3, which would need 4 points. Two knots with 3 points give -2, and an empty v
// direction gives -1.
TEST(NUBSSurfaceTest, InitDerivesDegreesAndRefusesBadCounts)
{
  struct Case
  {
    const char* name;
    std::vector<double> u;
    int nu;
    std::vector<double> v;
    int nv;
    bool ok;
    // Compared only when ok is true, so the value in a refused row has no effect on the outcome.
    int p;
  };
  const std::vector<double> seven = {0, 0, 0, 0.5, 1, 1, 1};
  const Case cases[] = {
      {"7 knots, 4 points: degree 2", seven, 4, clamped(1, {}), 2, true, 2},
      {"7 knots, 3 points: degree 3, too few points", seven, 3, clamped(1, {}), 2, false, 3},
      {"degree 0: one point, knots (0, 1)", {0, 1}, 1, clamped(1, {}), 2, true, 0},
      {"more points than knots: negative degree", {0, 1}, 3, clamped(1, {}), 2, false, 0},
      {"empty v knots and no v points", clamped(1, {}), 2, {}, 0, false, 0},
  };
  QRNSkinParameters record;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QRNNUBSSurface s(&record, c.u, c.v, cubeNet(c.nu, c.nv, 1.0), kNubs);
    EXPECT_EQ(c.ok, s.init(true));
    if (c.ok) {
      EXPECT_EQ(c.p, s.getUDegree());
      // A finite point inside the domain shows that an accepted degree can also be evaluated,
      // including degree 0 with its single control point.
      EXPECT_TRUE(std::isfinite(s.evaluateAt(0.3, 0.7).x));
    }
  }
  // The record-only forms have no knots at all.
  QRNNUBSSurface empty(&record, kNubs);
  EXPECT_FALSE(empty.init(true));
  EXPECT_FALSE(empty.init(false));
  QRNNURBSSurface rationalEmpty(&record);
  EXPECT_FALSE(rationalEmpty.init(false));
}

// The first and last degree + 1 knots are overwritten with 0 and 1, and the interior ones are kept
// as given, not rescaled. In u the degree is 7 - 4 - 1 = 2, so three knots at each end change and
// 0.4 stays; in v it is 4 - 2 - 1 = 1, so two at each end change.
TEST(NUBSSurfaceTest, InitClampsEndKnotsOnly)
{
  QRNSkinParameters record;
  QRNNUBSSurface s(&record, {2, 2, 2, 0.4, 5, 5, 5}, {-1, -1, 3, 3}, cubeNet(4, 2, 1.0), kNubs);
  ASSERT_TRUE(s.init(true));
  EXPECT_EQ((std::vector<double>{0, 0, 0, 0.4, 1, 1, 1}), s.getUKnots());
  EXPECT_EQ((std::vector<double>{0, 0, 1, 1}), s.getVKnots());
}

TEST(NUBSSurfaceTest, DegenerateNetRefusedOnlyWithCheck)
{
  QRNSkinParameters record;  // tolerance 0.001
  // Both cubes have sides below the tolerance of 0.001, so a test on single sides would refuse
  // both. Their diagonals, size times the square root of 3, are about 0.00087 and 0.00156 and fall
  // on either side of it.
  for (const auto& [size, ok] : {std::pair{0.0005, false}, std::pair{0.0009, true}}) {
    SCOPED_TRACE(size);
    QRNTensor<QRNReal3D, 2> net(2, 2);
    net(0, 0) = QRNReal3D(0, 0, 0);
    net(1, 1) = QRNReal3D(size, size, size);
    // The other two points sit at the centre, so the two corners alone set the extent of the net.
    net(0, 1) = net(1, 0) = QRNReal3D(size / 2, size / 2, size / 2);
    QRNNUBSSurface s(&record, clamped(1, {}), clamped(1, {}), net, kNubs);
    EXPECT_EQ(ok, s.init(true));
    // With false the size of the net is not tested, so even the smaller one is accepted.
    EXPECT_TRUE(s.init(false));
  }
}

// copy() and operator= make different promises. A surface from copy() has the right type and data
// but no degrees or samples until init runs, whereas assignment also brings over what init has
// computed.
TEST(NUBSSurfaceTest, CopiesNeedInitAndAssignmentCarriesEverything)
{
  QRNSkinParameters record;
  for (bool rational : {false, true}) {
    SCOPED_TRACE(rational ? "rational" : "plain");
    auto s = makeSurface(&record, clamped(3, {0.3, 0.6}), 3, clamped(2, {0.5}), 2, rational);
    ASSERT_TRUE(s);
    // The caller owns what copy() returns, so it goes straight into a unique_ptr.
    std::unique_ptr<QRNNUBSSurface> c(s->copy());
    EXPECT_EQ(s->getType(), c->getType());
    // Degree 0 and an empty sample grid mark the state before init. The source has degree 3 here,
    // so the two cannot be confused.
    EXPECT_EQ(0, c->getUDegree());
    EXPECT_EQ(0, c->getSamples().count());
    ASSERT_TRUE(c->init(true));
    EXPECT_TRUE(c->equals(*s, 1e-12, false));
    for (double u : {0.0, 0.31, 0.6, 1.0})
      for (double v : {0.0, 0.5, 0.77, 1.0}) {
        // After init the copy must repeat the source's arithmetic exactly, hence EXPECT_EQ on
        // doubles. The parameters include both ends, the knots 0.5 and 0.6, and values between
        // knots.
        const QRNReal3D a = s->evaluateAt(u, v), b = c->evaluateAt(u, v);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.z, b.z);
      }
  }
  // Assignment copies degrees and tables: the target evaluates without init.
  auto s = makeSurface(&record, clamped(2, {0.5}), 2, clamped(3, {}), 3, true);
  QRNNURBSSurface target(&record);
  // The cast exposes the rational type, so the assignment operator of QRNNURBSSurface is used, not
  // the one of the base class that s is handled through.
  target = static_cast<const QRNNURBSSurface&>(*s);
  EXPECT_EQ(s->getUDegree(), target.getUDegree());
  EXPECT_EQ(s->getSamples().count(), target.getSamples().count());
  expectNear(s->evaluateAt(0.4, 0.2), target.evaluateAt(0.4, 0.2), 0.0);
}

// Equality looks at the control points, and at the trimming loops unless told to ignore them.
// Knots, degrees and weights may differ.
TEST(NUBSSurfaceTest, Equals)
{
  QRNSkinParameters record;
  const QRNTensor<QRNReal3D, 2> net = randomNet(4, 3, 5);
  QRNNUBSSurface a(&record, clamped(3, {}), clamped(2, {}), net, kNubs);
  // The same 4 x 3 net under other u knots: 8 knots make a cubic in a, 7 make a quadratic here.
  // The two surfaces have different shapes and still compare equal.
  QRNNUBSSurface b(&record, clamped(2, {0.5}), clamped(2, {}), net, kNubs);
  ASSERT_TRUE(a.init(true));
  ASSERT_TRUE(b.init(true));
  EXPECT_TRUE(a.equals(b, 1e-9, true));
  // Same net as a rational surface: weights are not compared.
  QRNNURBSSurface r(&record, clamped(3, {}), clamped(2, {}), net);
  ASSERT_TRUE(r.init(true));
  EXPECT_TRUE(a.equals(r, 1e-9, false));
  // Passing the argument as QRNSurface& checks that the comparison also works through the general
  // base type, and with the rational surface on the left.
  EXPECT_TRUE(r.equals(static_cast<QRNSurface&>(a), 1e-9, false));

  // One point 0.25 off: the squared distance must stay below tol², so a
  // tolerance of exactly 0.25 is not enough.
  QRNTensor<QRNReal3D, 2> cube = cubeNet(4, 3, 1.0), moved = cube;
  // 0.25 and its square 0.0625 are exact in binary, so the tolerance of 0.25 meets the limit with
  // no rounding and the strict comparison decides.
  moved(2, 1) += QRNReal3D(0, 0, 0.25);
  QRNNUBSSurface d(&record, clamped(3, {}), clamped(2, {}), cube, kNubs);
  QRNNUBSSurface c(&record, clamped(3, {}), clamped(2, {}), moved, kNubs);
  ASSERT_TRUE(c.init(true));
  ASSERT_TRUE(d.init(true));
  EXPECT_FALSE(d.equals(c, 0.2, true));
  EXPECT_FALSE(d.equals(c, 0.25, true));
  EXPECT_TRUE(d.equals(c, 0.2500001, true));

  QRNNUBSSurface fewer(&record, clamped(2, {}), clamped(2, {}), randomNet(3, 3, 5), kNubs);
  ASSERT_TRUE(fewer.init(true));
  // Nets of 4 x 3 and 3 x 3 points have no point-by-point match, so no tolerance, however large,
  // makes them equal.
  EXPECT_FALSE(a.equals(fewer, 100.0, true));

  // A trimming loop: counted unless ignored.
  QRNNUBSSurface trimmed(a);
  // The copy constructor too is followed by init before the surface is used, here before a loop is
  // added.
  ASSERT_TRUE(trimmed.init(true));
  ASSERT_TRUE(trimmed.insBoundaryLoop({{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}}, true));
  EXPECT_FALSE(a.equals(trimmed, 1e-9, false));
  EXPECT_TRUE(a.equals(trimmed, 1e-9, true));
}

// Neither surface is initialised, so the report has to come from the constructor data alone. The
// counts fit linear directions: 2 + 1 + 1 = 4 knots in u and 3 + 1 + 1 = 5 in v.
TEST(NUBSSurfaceTest, HtmlListsCountsInOrderAndTheWeights)
{
  QRNSkinParameters record;
  const QRNTensor<QRNReal3D, 2> net = cubeNet(2, 3, 1.0);
  // 2 x 3 points with 4 u knots and 5 v knots.
  QRNNURBSSurface r(&record, clamped(1, {}), clamped(1, {0.5}), net);
  QRNNUBSSurface s(&record, clamped(1, {}), clamped(1, {0.5}), net, kNubs);
  for (const QRNNUBSSurface* surface : {static_cast<const QRNNUBSSurface*>(&s), static_cast<const QRNNUBSSurface*>(&r)}) {
    std::ostringstream out;
    surface->getHTMLInfo(out);
    const std::string html = out.str();
    const bool rational = surface == &r;
    SCOPED_TRACE(html);
    // Position 0 means that the heading opens the output, with nothing written before it.
    EXPECT_EQ(0u, html.find(rational ? "<h3>NURBS Surface</h3>" : "<h3>NUBS Surface</h3>"));
    // Points are listed row by row, u first: the first row is (0, 0, 0), (0, 0.5, 1), (0, 1, 0),
    // and the second starts at (1, 0, 1).
    const std::size_t counts =
        html.find("<b>N. U control points: </b>2<br /><b>N. V control points: </b>3<br />"
                  "<b>N. U knots: </b>4<br /><b>N. V knots: </b>5<br /><b>Control points:</b><br />"
                  "<table border=\"1\"><tr><td>0 0 0</td><td>0 0.5 1</td><td>0 1 0</td></tr><tr><td>1 0 1</td>");
    EXPECT_NE(std::string::npos, counts);
    const std::size_t weights = html.find("<b>Weights:</b><br /><table border=\"1\"><tr><td>1</td><td>1</td>");
    const std::size_t knots = html.find("<b>U knots:</b><br />0<br />0<br />1<br />1<br /><b>V knots:</b><br />0<br />");
    EXPECT_NE(std::string::npos, knots);
    if (rational) {
      EXPECT_LT(counts, weights);
      // A missing weights table gives npos, the largest size_t, which passes the comparison above
      // but fails this one because knots was found.
      EXPECT_LT(weights, knots);
    } else {
      EXPECT_EQ(std::string::npos, html.find("Weights"));
    }
  }
}

TEST(NUBSSurfaceTest, TransformsMoveTheNetAndLeaveBoxAndSamplesStale)
{
  QRNSkinParameters record;
  for (bool rational : {false, true}) {
    SCOPED_TRACE(rational ? "rational" : "plain");
    auto s = makeSurface(&record, clamped(3, {0.5}), 3, clamped(2, {}), 2, rational);
    ASSERT_TRUE(s);
    const QRNReal3D before = s->evaluateAt(0.3, 0.6);
    // The box and the sample are held by value, since init below rebuilds both inside the surface.
    const QRNBox box = s->getBoundingBox();
    const QRNReal3D sample = s->getSamples()(1, 1);
    // A quarter turn about the z axis.
    const QRNMatrix3D quarter(0, -1, 0, 1, 0, 0, 0, 0, 1);
    s->rotate(quarter);
    s->scale(2.0);
    s->move(QRNReal3D(1, 2, 3));
    // The operations apply in call order: rotate, then double, then shift. Moving before scaling
    // would double the shift as well.
    expectNear(s->evaluateAt(0.3, 0.6), 2.0 * (quarter * before) + QRNReal3D(1, 2, 3), 1e-12);
    EXPECT_EQ(box.min.x, s->getBoundingBox().min.x);
    EXPECT_EQ(sample.x, s->getSamples()(1, 1).x);
    // Only a new init brings the box and the sample grid back in line with the moved net, so code
    // that transforms a surface must call it before reading either.
    ASSERT_TRUE(s->init(true));
    EXPECT_NE(box.min.x, s->getBoundingBox().min.x);
    expectNear(s->getSamples()(1, 1), 2.0 * (quarter * sample) + QRNReal3D(1, 2, 3), 1e-12);
  }
}

// Counts the two kinds of call separately and keeps the last object, so a test can tell which
// painter was reached and with which surface.
class CountingPainter : public QRNPainter
{
public:
  void draw(QRNPaintSetting* object) override
  {
    ++draws;
    last = object;
  }
  void basicDraw(QRNPaintSetting* object) override
  {
    ++basics;
    last = object;
  }
  int draws = 0, basics = 0;
  QRNPaintSetting* last = nullptr;
};

TEST(NUBSSurfaceTest, EachClassDrawsThroughItsOwnPainter)
{
  QRNSkinParameters record;
  QRNNUBSSurface s(&record, kNubs);
  QRNNURBSSurface r(&record);
  s.draw();  // no painter: nothing
  CountingPainter plain, rational;
  // painter is a static member, and each class has its own. The rational surface is drawn twice
  // and the plain one once, so a shared pointer would show up in the counts.
  QRNNUBSSurface::painter = &plain;
  QRNNURBSSurface::painter = &rational;
  s.draw();
  s.basicDraw();
  r.draw();
  r.draw();
  r.basicDraw();
  // The painters are locals of this test. Left in place, the static pointers would outlive them
  // and dangle for any later draw.
  QRNNUBSSurface::painter = nullptr;
  QRNNURBSSurface::painter = nullptr;
  EXPECT_EQ(1, plain.draws);
  EXPECT_EQ(1, plain.basics);
  EXPECT_EQ(&s, plain.last);
  EXPECT_EQ(2, rational.draws);
  EXPECT_EQ(1, rational.basics);
  EXPECT_EQ(&r, rational.last);
}

// With few spans each one gets degree + 1 intervals; with many it gets one, up to 30 in total, and
// there is one more row than intervals. Three quadratic spans give 9 intervals and 10 rows, while
// 11 linear spans give 11 intervals and 12 rows, not 23.
TEST(NUBSSurfaceTest, SampleGridFollowsTheSpanRule)
{
  QRNSkinParameters record;
  std::vector<double> many;
  for (int k = 1; k <= 36; ++k)
    many.push_back(k / 37.0);
  struct Case
  {
    std::vector<double> u;
    int p;
    int rows;
  };
  const Case cases[] = {
      {clamped(3, {}), 3, 5},            // one span: 1 x 4 intervals
      {clamped(3, many), 3, 31},         // 40 points: 37 intervals, at most 30
      {clamped(2, {0.5, 0.5}), 2, 10},   // the double knot counts as a span: 3 x 3
      {clamped(1, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95}), 1, 12},  // 11 spans
  };
  for (const Case& c : cases) {
    for (bool rational : {false, true}) {
      auto s = makeSurface(&record, c.u, c.p, clamped(1, {}), 1, rational);
      ASSERT_TRUE(s);
      const QRNTensor<QRNReal3D, 2>& g = s->getSamples();
      EXPECT_EQ(c.rows, g.size(0));
      EXPECT_EQ(3, g.size(1));  // one linear span: 1 x 2 intervals
      // A middle row, compared exactly: the samples lie at i / (rows - 1), so for 5 rows i is 2
      // and u is 0.5. Column 1 of 3 is v = 0.5.
      const int i = c.rows / 2;
      const QRNReal3D e = s->evaluateAt(static_cast<double>(i) / (c.rows - 1), 0.5);
      EXPECT_EQ(e.x, g(i, 1).x);
      EXPECT_EQ(e.z, g(i, 1).z);
    }
  }
}

// Point, partials and second partials of the five operations agree, and the
// unit-weight rational surface is the plain one.
TEST(NUBSSurfaceTest, FiveEvaluationsAgree)
{
  QRNSkinParameters record;
  // The double knot at 0.6 lowers the smoothness of the cubic there, so the operations must also
  // agree on which span a parameter belongs to.
  const std::vector<double> u = clamped(3, {0.3, 0.6, 0.6}), v = clamped(2, {0.25, 0.7});
  for (bool rational : {false, true}) {
    SCOPED_TRACE(rational ? "rational" : "plain");
    auto s = makeSurface(&record, u, 3, v, 2, rational);
    ASSERT_TRUE(s);
    std::mt19937 rng(3);
    // The range reaches past both ends of [0, 1] on purpose: outside parameters are clamped and
    // the calls still return true. The fixed seed repeats the same 50 pairs on each run.
    std::uniform_real_distribution<double> unit(-0.1, 1.1);
    for (int k = 0; k < 50; ++k) {
      const double a = unit(rng), b = unit(rng);
      QRNReal3D P, Su, Sv, Suu, Svv, Suv, P1, Su1, Sv1;
      EXPECT_TRUE(s->derivativesAt(a, b, P, Su, Sv, Suu, Svv, Suv));
      EXPECT_TRUE(s->firstDerivativesAt(a, b, P1, Su1, Sv1));
      expectNear(P, s->evaluateAt(a, b), 1e-12);
      expectNear(P1, P, 1e-12);
      expectNear(Su, s->uDerivativeAt(a, b), 1e-10);
      expectNear(Sv, s->vDerivativeAt(a, b), 1e-10);
      expectNear(Su1, Su, 1e-10);
      expectNear(Sv1, Sv, 1e-10);
    }
    // Clamped parameters and the corners.
    expectNear(s->evaluateAt(5e-9, 0.4), s->evaluateAt(0.0, 0.4), 0.0);
    expectNear(s->evaluateAt(-0.5, 0.4), s->evaluateAt(0.0, 0.4), 0.0);
    expectNear(s->evaluateAt(0.4, 1 - 5e-9), s->evaluateAt(0.4, 1.0), 0.0);
    expectNear(s->uDerivativeAt(1.0000001, 0.4), s->uDerivativeAt(1.0, 0.4), 0.0);
    const QRNTensor<QRNReal3D, 2>& net = s->getControlPoints();
    const int nu = net.size(0), nv = net.size(1);
    // Clamped end knots make the surface pass through its corner control points.
    expectNear(s->evaluateAt(0, 0), net(0, 0), 1e-12);
    expectNear(s->evaluateAt(1, 1), net(nu - 1, nv - 1), 1e-12);
    expectNear(s->evaluateAt(0, 1), net(0, nv - 1), 1e-12);
  }
  // The net must match the knots: a cubic with 3 inner knots has 7 points, a quadratic with 2 has
  // 5.
  const QRNTensor<QRNReal3D, 2> net = randomNet(7, 5, 11);
  QRNNUBSSurface plain(&record, u, v, net, kNubs);
  QRNNURBSSurface unit(&record, u, v, net);
  ASSERT_TRUE(plain.init(true));
  ASSERT_TRUE(unit.init(true));
  // Ends and inner knots are included, where the choice of span matters most. With unit weights
  // the denominator is 1 and its derivatives vanish, so all six vectors must match.
  for (double a : {0.0, 0.3, 0.45, 0.6, 1.0})
    for (double b : {0.0, 0.25, 0.5, 1.0}) {
      QRNReal3D p[6], r[6];
      plain.derivativesAt(a, b, p[0], p[1], p[2], p[3], p[4], p[5]);
      unit.derivativesAt(a, b, r[0], r[1], r[2], r[3], r[4], r[5]);
      for (int k = 0; k < 6; ++k)
        expectNear(p[k], r[k], 1e-10);
    }
}

TEST(NUBSSurfaceTest, RationalInitRefusesWeightsThatLetTheDenominatorVanish)
{
  QRNSkinParameters record;
  const std::vector<double> u = clamped(2, {}), v = clamped(1, {});
  const QRNTensor<QRNReal3D, 2> net = randomNet(3, 2, 1);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // Basis functions are never negative, so positive finite weights keep the denominator above
  // zero. NaN needs its own row because each ordered comparison with it is false, and a plain test
  // for w <= 0 would let it through.
  for (double bad : {0.0, -1.0, nan, inf}) {
    SCOPED_TRACE(bad);
    QRNMatrix w(3, 2);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 2; ++j)
        w(i, j) = 1.0;
    w(1, 0) = bad;
    QRNNURBSSurface s(&record, u, v, net, w);
    EXPECT_FALSE(s.init(true));
  }
  // A matrix that is not one weight per control point is refused outright.
  QRNNURBSSurface wrong(&record, u, v, net, QRNMatrix(2, 2));
  // Refused even with the check switched off, because 2 x 2 weights cannot be paired with 3 x 2
  // points.
  EXPECT_FALSE(wrong.init(false));
  QRNNURBSSurface good(&record, u, v, net, SurfaceNets::randomWeights(3, 2, 4));
  EXPECT_TRUE(good.init(true));
}

// Multiplicities are protected: reached through a subclass.
class MultiplicityProbe : public QRNNUBSSurface
{
public:
  using QRNNUBSSurface::QRNNUBSSurface;
  using QRNNUBSSurface::uMultiplicity;
  using QRNNUBSSurface::vMultiplicity;
};

// An end knot counts degree + 1 times, so 3 in u and 2 in v. A parameter 5e-9 away from 0.5 still
// counts as that knot, while 0.4, which is no knot, gives 0.
TEST(NUBSSurfaceTest, Multiplicities)
{
  QRNSkinParameters record;
  MultiplicityProbe s(&record, clamped(2, {0.5, 0.5}), clamped(1, {0.3}), cubeNet(5, 3, 1.0), kNubs);
  ASSERT_TRUE(s.init(true));
  EXPECT_EQ(3, s.uMultiplicity(0.0));
  EXPECT_EQ(2, s.uMultiplicity(0.5 + 5e-9));
  EXPECT_EQ(0, s.uMultiplicity(0.4));
  EXPECT_EQ(1, s.vMultiplicity(0.3));
  EXPECT_EQ(2, s.vMultiplicity(1.0));
}

}  // namespace
