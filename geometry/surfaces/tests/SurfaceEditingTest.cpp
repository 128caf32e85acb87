// Editing the B-spline surface classes: knot insertion, degree elevation,
// reversal and rotation of the parameters (with their trimming loops),
// iso-parametric curves and interpolation through a grid.
#include "SurfaceNets.h"

#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>

namespace {

using SurfaceNets::clamped;
using SurfaceNets::makeSurface;
using SurfaceNets::randomNet;

using SurfaceNets::kNubs;

// 20 x 20 parameters over the square, the ends included.
std::vector<std::pair<double, double>> grid400()
{
  std::vector<std::pair<double, double>> params;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j)
      params.emplace_back(i / 19.0, j / 19.0);
  return params;
}

// The largest gap between `after` at (u, v) and `before` at map(u, v) over 400 samples.
double shapeGap(QRNNUBSSurface& before, QRNNUBSSurface& after,
                const std::function<std::pair<double, double>(double, double)>& map)
{
  double worst = 0.0;
  for (const auto& [u, v] : grid400()) {
    // map goes backwards, from the parameters after the edit to those before it: for a reversal in
    // u, the new (0.2, v) is compared with the old (0.8, v).
    const auto [a, b] = map(u, v);
    worst = std::max(worst, (after.evaluateAt(u, v) - before.evaluateAt(a, b)).norm());
  }
  return worst;
}

// Insertion and elevation keep every surface point at its parameters, so their comparison uses the
// identity.
std::pair<double, double> same(double u, double v)
{
  return {u, v};
}

TEST(SurfaceEditingTest, InsertionAndElevationCases)
{
  struct Case
  {
    const char* name;
    std::vector<double> u;
    int p;
    std::function<bool(QRNNUBSSurface&)> edit;
    bool result;
    std::vector<double> knots;  // the u knots after, when the edit succeeds
  };
  // clamped(p, interior) sets p + 1 zeros before and p + 1 ones after the interior knots, so
  // clamped(2, {0.5}) is {0, 0, 0, 0.5, 1, 1, 1}. Insertion adds one knot; elevation to degree q
  // leaves each distinct knot q + 1 times, as in the step from 2 to 5, where 4 distinct knots make
  // 24. Refused edits list no knots.
  const Case cases[] = {
      {"0.5 into a quadratic Bezier", clamped(2, {}), 2, [](QRNNUBSSurface& s) { return s.insertKnot('u', 0.5); },
       true, {0, 0, 0, 0.5, 1, 1, 1}},
      {"an existing knot goes after its equals", clamped(2, {0.3, 0.6}), 2,
       [](QRNNUBSSurface& s) { return s.insertKnot('u', 0.6); }, true, {0, 0, 0, 0.3, 0.6, 0.6, 1, 1, 1}},
      {"t = 0 is accepted", clamped(2, {0.5}), 2, [](QRNNUBSSurface& s) { return s.insertKnot('u', 0.0); }, true,
       {0, 0, 0, 0, 0.5, 1, 1, 1}},
      {"t = 1 is accepted", clamped(2, {0.5}), 2, [](QRNNUBSSurface& s) { return s.insertKnot('u', 1.0); }, true,
       {0, 0, 0, 0.5, 1, 1, 1, 1}},
      {"t = -0.01 is refused", clamped(2, {0.5}), 2, [](QRNNUBSSurface& s) { return s.insertKnot('u', -0.01); },
       false, {}},
      {"t = 1.01 is refused", clamped(2, {0.5}), 2, [](QRNNUBSSurface& s) { return s.insertKnot('u', 1.01); },
       false, {}},
      {"NaN is refused", clamped(2, {0.5}), 2, [](QRNNUBSSurface& s) { return s.insertKnot('u', std::nan("")); },
       false, {}},
      {"direction x is refused", clamped(2, {0.5}), 2, [](QRNNUBSSurface& s) { return s.insertKnot('x', 0.5); },
       false, {}},
      {"bilinear to degree 2", clamped(1, {}), 1, [](QRNNUBSSurface& s) { return s.degreeElevation('u', 2); }, true,
       {0, 0, 0, 1, 1, 1}},
      {"one interior knot, degree 2 to 3", clamped(2, {0.5}), 2,
       [](QRNNUBSSurface& s) { return s.degreeElevation('u', 3); }, true, {0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1}},
      {"degree 2 to 5 over two knots", clamped(2, {0.3, 0.7}), 2,
       [](QRNNUBSSurface& s) { return s.degreeElevation('u', 5); }, true,
       {0, 0, 0, 0, 0, 0, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 1, 1, 1, 1, 1, 1}},
      {"cubic Bezier to degree 14, past the 32-bit factorials", clamped(3, {}), 3,
       [](QRNNUBSSurface& s) { return s.degreeElevation('u', 14); }, true, clamped(14, {})},
      {"elevation to the same degree is refused", clamped(2, {0.5}), 2,
       [](QRNNUBSSurface& s) { return s.degreeElevation('u', 2); }, false, {}},
      {"elevation in direction w is refused", clamped(2, {0.5}), 2,
       [](QRNNUBSSurface& s) { return s.degreeElevation('w', 4); }, false, {}},
  };
  QRNSkinParameters record;
  for (const Case& c : cases) {
    for (bool rational : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (rational ? ", rational" : ""));
      auto s = makeSurface(&record, c.u, c.p, clamped(2, {0.4}), 2, rational);
      ASSERT_TRUE(s);
      std::unique_ptr<QRNNUBSSurface> before(s->copy());
      ASSERT_TRUE(before->init(true));
      EXPECT_EQ(c.result, c.edit(*s));
      if (!c.result) {
        // A refused edit must leave the surface as it was. The continue is needed too: the
        // expected knot list is empty here, and front() below would have nothing to read.
        EXPECT_EQ(before->getUKnots(), s->getUKnots());
        EXPECT_TRUE(before->equals(*s, 1e-15, true));
        continue;
      }
      EXPECT_EQ(c.knots, s->getUKnots());
      // Read after the edit, so for an elevation this is the raised degree: 24 knots at degree 5
      // mean 24 - 5 - 1 = 18 rows.
      const int p = s->getUDegree();
      EXPECT_EQ(static_cast<int>(c.knots.size()) - p - 1, s->getNumUControlPoints());
      EXPECT_EQ(s->getNumUControlPoints(), s->getControlPoints().size(0));
      if (rational) {
        // The cast relies on makeSurface having been asked for a rational surface. The weights
        // must grow with the net, one per control point.
        const QRNMatrix& w = static_cast<QRNNURBSSurface&>(*s).getWeights();
        EXPECT_EQ(s->getNumUControlPoints(), w.getRowCount());
        EXPECT_EQ(s->getNumVControlPoints(), w.getColumnCount());
      }
      // A knot inserted at an end repeats it beyond the clamped
      // multiplicity: that end's iso line degenerates until repaired.
      if (c.knots.front() == c.knots[p + 1] || c.knots.back() == c.knots[c.knots.size() - p - 2])
        continue;
      // Reached with intact end knots only: {0, 0, 0, 0, 0.5, 1, 1, 1} at p = 2 has knots[3] == 0
      // and was skipped above.
      EXPECT_LT(shapeGap(*before, *s, same), 1e-11);
    }
  }
}

TEST(SurfaceEditingTest, ElevatedBilinearRowIsTheMean)
{
  QRNSkinParameters record;
  const QRNTensor<QRNReal3D, 2> net = randomNet(2, 2, 4);
  QRNNUBSSurface s(&record, clamped(1, {}), clamped(1, {}), net, kNubs);
  ASSERT_TRUE(s.init(true));
  ASSERT_TRUE(s.degreeElevation('u', 2));
  ASSERT_EQ(3, s.getNumUControlPoints());
  for (int j = 0; j < 2; ++j) {
    // Raising degree 1 to 2 weighs the two old neighbours of the new middle row 1/2 each. net
    // still holds the rows from before the edit.
    const QRNReal3D mean = 0.5 * (net(0, j) + net(1, j));
    EXPECT_NEAR(0.0, (s.getControlPoints()(1, j) - mean).norm(), 1e-14);
  }
  // The v direction of the same surface likewise.
  ASSERT_TRUE(s.degreeElevation('v', 3));
  // Two degrees in one call: one cubic segment has 4 columns and 4 + 3 + 1 = 8 knots.
  EXPECT_EQ(4, s.getNumVControlPoints());
  EXPECT_EQ((std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}), s.getVKnots());
}

// A net smaller than the tolerance passes init(false) only: the closing
// init(true) of an elevation refuses it, and both classes say so.
TEST(SurfaceEditingTest, ElevationReportsTheClosingInit)
{
  QRNSkinParameters record;
  QRNTensor<QRNReal3D, 2> tiny(2, 2);
  tiny(1, 1) = QRNReal3D(2e-4, 2e-4, 2e-4);
  tiny(0, 1) = QRNReal3D(1e-4, 0, 0);
  QRNNUBSSurface plain(&record, clamped(1, {}), clamped(1, {}), tiny, kNubs);
  QRNNURBSSurface rational(&record, clamped(1, {}), clamped(1, {}), tiny, SurfaceNets::randomWeights(2, 2, 3));
  for (QRNNUBSSurface* s : {static_cast<QRNNUBSSurface*>(&plain), static_cast<QRNNUBSSurface*>(&rational)}) {
    ASSERT_TRUE(s->init(false));
    // False does not mean that nothing happened, as it does for a refused request: the u direction
    // already has the 4 rows of degree 3 when the closing check fails.
    EXPECT_FALSE(s->degreeElevation('u', 3));
    EXPECT_EQ(4, s->getNumUControlPoints());  // the net changed all the same
  }
}

// Shoelace formula, positive for a counter-clockwise loop: the unit square gives 0.5 * (0 + 1 + 1
// + 0) = 1. The modulo joins the last point to the first, so open loops work, and a repeated end
// point adds only zero.
double signedArea(const std::vector<QRNReal2D>& p)
{
  double a = 0.0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const QRNReal2D& q = p[i];
    const QRNReal2D& r = p[(i + 1) % p.size()];
    a += q.x * r.y - r.x * q.y;
  }
  return 0.5 * a;
}

TEST(SurfaceEditingTest, ReversalAndRotationMoveShapeAndLoops)
{
  QRNSkinParameters record;
  struct Case
  {
    const char* name;
    std::function<bool(QRNNUBSSurface&)> edit;
    // Old parameters of the new (u, v).
    std::function<std::pair<double, double>(double, double)> old;
  };
  // The rotation is a quarter turn: new (0, 0) is old (1, 0), and the new u runs along the old v.
  const Case cases[] = {
      {"reverse u", [](QRNNUBSSurface& s) { return s.reverseParametrization('u'); },
       [](double u, double v) { return std::pair{1 - u, v}; }},
      {"reverse v", [](QRNNUBSSurface& s) { return s.reverseParametrization('v'); },
       [](double u, double v) { return std::pair{u, 1 - v}; }},
      {"rotate", [](QRNNUBSSurface& s) { return s.rotateParametrization(); },
       [](double u, double v) { return std::pair{1 - v, u}; }},
  };
  for (const Case& c : cases)
    for (bool rational : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (rational ? ", rational" : ""));
      // Unequal degrees and unsymmetric knots make a mix-up of u and v, or knots left unreversed,
      // show as a gap.
      auto s = makeSurface(&record, clamped(3, {0.3, 0.3, 0.8}), 3, clamped(2, {0.6}), 2, rational);
      ASSERT_TRUE(s);
      // An outer loop in the lower-left corner with a hole in it.
      ASSERT_TRUE(s->insBoundaryLoop({{0.05, 0.05}, {0.6, 0.05}, {0.6, 0.4}, {0.05, 0.4}}, true));
      ASSERT_TRUE(s->insBoundaryLoop({{0.2, 0.1}, {0.3, 0.1}, {0.3, 0.3}, {0.2, 0.3}}, false));
      std::unique_ptr<QRNNUBSSurface> before(s->copy());
      ASSERT_TRUE(before->init(true));
      ASSERT_TRUE(c.edit(*s));
      EXPECT_LT(shapeGap(*before, *s, c.old), 1e-11);
      // Reversal mirrors the parameter plane and turns the sense of each loop around, so its
      // points must be put in the opposite order too; a rotation keeps the sense. Either way outer
      // loops end up counter-clockwise and holes do not.
      for (const QRNBoundaryLoop& loop : s->boundaryLoops)
        EXPECT_EQ(loop.external, signedArea(loop.points) > 0.0);
      // The trimmed region is the same part of the surface.
      for (const auto& [u, v] : grid400()) {
        // The samples are multiples of 1/19 and the loop edges multiples of 0.05, which meet only
        // at 0 and 1, so no sample lies on an edge, where the answer could go either way.
        const auto [a, b] = c.old(u, v);
        ASSERT_EQ(before->contains(a, b), s->contains(u, v)) << u << " " << v;
      }
    }
  EXPECT_FALSE(makeSurface(&record, clamped(1, {}), 1, clamped(1, {}), 1, false)->reverseParametrization('w'));
}

TEST(SurfaceEditingTest, ReversingTwiceAndRotatingFourTimesRestore)
{
  QRNSkinParameters record;
  for (bool rational : {false, true}) {
    SCOPED_TRACE(rational ? "rational" : "plain");
    auto s = makeSurface(&record, clamped(3, {0.1, 0.35, 0.35}), 3, clamped(2, {0.6}), 2, rational);
    ASSERT_TRUE(s);
    std::unique_ptr<QRNNUBSSurface> start(s->copy());
    ASSERT_TRUE(start->init(true));
    // Control points and weights only change places, so they must return exactly. Reversing takes
    // a knot to 1 minus itself, which may round: 1 - (1 - 0.1) is not quite 0.1.
    auto expectRestored = [&] {
      ASSERT_EQ(start->getNumUControlPoints(), s->getNumUControlPoints());
      for (int i = 0; i < s->getNumUControlPoints(); ++i)
        for (int j = 0; j < s->getNumVControlPoints(); ++j)
          EXPECT_EQ(0.0, (start->getControlPoints()(i, j) - s->getControlPoints()(i, j)).norm());
      for (int k = 0; k < s->getNumUKnots(); ++k)
        EXPECT_NEAR(start->getUKnots()[k], s->getUKnots()[k], 1e-15);
      if (rational)
        EXPECT_EQ(static_cast<QRNNURBSSurface&>(*start).getWeights(), static_cast<QRNNURBSSurface&>(*s).getWeights());
    };
    s->reverseParametrization('u');
    s->reverseParametrization('u');
    expectRestored();
    // Applying (u, v) -> (1 - v, u) twice gives (1 - u, 1 - v), and four times gives (u, v) back.
    // After an odd number of turns the u and v counts are swapped, so net and knots must trade
    // places together.
    for (int k = 0; k < 4; ++k)
      EXPECT_TRUE(s->rotateParametrization());
    expectRestored();
  }
}

TEST(SurfaceEditingTest, IsoParametricCurves)
{
  QRNSkinParameters record;
  for (bool rational : {false, true}) {
    SCOPED_TRACE(rational ? "rational" : "plain");
    auto s = makeSurface(&record, clamped(3, {0.3, 0.6}), 3, clamped(2, {0.25, 0.7}), 2, rational);
    ASSERT_TRUE(s);
    const QRNTensor<QRNReal3D, 2>& net = s->getControlPoints();
    // With clamped knots the line u = 0 is the first control row, so the curve takes that row and
    // the v knots unchanged. The caller owns the curve.
    std::unique_ptr<QRNNUBSCurve> first(s->extractIsoParametricCurveAtU(0.0, true));
    ASSERT_TRUE(first);
    EXPECT_EQ(rational ? QRNGeometricalObject::NURBS_CURVE : QRNGeometricalObject::NUBS_CURVE, first->getType());
    EXPECT_EQ(s->getVKnots(), first->getKnots());
    for (int j = 0; j < s->getNumVControlPoints(); ++j)
      EXPECT_EQ(0.0, (first->getControlPoints()[j] - net(0, j)).norm());
    for (double t : {0.0, 0.13, 0.3, 0.5, 0.92, 1.0}) {
      std::unique_ptr<QRNNUBSCurve> cu(s->extractIsoParametricCurveAtU(t, true));
      std::unique_ptr<QRNNUBSCurve> cv(s->extractIsoParametricCurveAtV(t, true));
      ASSERT_TRUE(cu && cv);
      EXPECT_EQ(s->getUKnots(), cv->getKnots());
      for (double r : {0.0, 0.2, 0.5, 0.77, 1.0}) {
        // cu fixes u = t and runs along v, while cv fixes v = t and runs along u, so t and r
        // change places between the two lines.
        EXPECT_LT((cu->evaluateAt(r) - s->evaluateAt(t, r)).norm(), 1e-11);
        EXPECT_LT((cv->evaluateAt(r) - s->evaluateAt(r, t)).norm(), 1e-11);
      }
    }
    // Outside [0, 1] no curve is made and null comes back; the parameter is not clamped to the
    // nearer end.
    EXPECT_FALSE(s->extractIsoParametricCurveAtU(-0.01, true));
    EXPECT_FALSE(s->extractIsoParametricCurveAtV(1.01, true));
  }
}

TEST(SurfaceEditingTest, InterpolationThroughAGrid)
{
  QRNSkinParameters record;
  struct Case
  {
    int m, n, p, q;
    bool ok;
    std::vector<double> u;  // expected u knots
  };
  // An empty knot list on an accepted case means the knots are not compared. Degree 3 needs 4
  // points, so 4 x 3 with degree 3 in u just fits without interior knots and 3 x 4 fails; 4 x 2
  // fails on its 2 columns for degree 2.
  const Case cases[] = {
      {2, 2, 1, 1, true, {0, 0, 1, 1}},
      {4, 3, 3, 2, true, {0, 0, 0, 0, 1, 1, 1, 1}},
      {5, 4, 3, 2, true, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}},
      {7, 6, 2, 3, true, {}},
      {3, 4, 3, 2, false, {}},
      {4, 2, 2, 2, false, {}},
      {4, 4, 0, 2, false, {}},
      {4, 4, 2, -1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m << " x " << c.n << ", degrees " << c.p << " " << c.q);
    QRNTensor<QRNReal3D, 2> grid(c.m, c.n);
    for (int i = 0; i < c.m; ++i)
      for (int j = 0; j < c.n; ++j)
        grid(i, j) = QRNReal3D(i, j, std::sin(1.0 + i) * std::cos(0.5 * j));
    std::unique_ptr<QRNNUBSSurface> s(QRNNUBSSurface::interpolate(grid, c.p, c.q, &record));
    ASSERT_EQ(c.ok, s != nullptr);
    if (!s)
      continue;
    EXPECT_EQ(QRNGeometricalObject::NUBS_SURFACE, s->getType());
    if (!c.u.empty())
      EXPECT_EQ(c.u, s->getUKnots());
    for (int i = 0; i < c.m; ++i)
      for (int j = 0; j < c.n; ++j)
        EXPECT_LT((s->evaluateAt(static_cast<double>(i) / (c.m - 1), static_cast<double>(j) / (c.n - 1)) -
                   grid(i, j)).norm(),
                  1e-12);
    if (c.m == 2 && c.n == 2)
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
          EXPECT_EQ(0.0, (s->getControlPoints()(i, j) - grid(i, j)).norm());
  }
  // A grid smaller than the tolerance fails the closing init.
  QRNTensor<QRNReal3D, 2> tiny(3, 3);
  // Degree 2 over 3 points is valid, so the extent of only 2e-4 is what makes this return null.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      tiny(i, j) = QRNReal3D(1e-4 * i, 1e-4 * j, 0);
  EXPECT_FALSE(QRNNUBSSurface::interpolate(tiny, 2, 2, &record));
}

}  // namespace
