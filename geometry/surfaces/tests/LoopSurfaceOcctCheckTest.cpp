// The Coons patch built from a loop of curves, checked against Open CASCADE:
// its four boundary iso-curves lie on the input curves (projection by
// GeomAPI_ProjectPointOnCurve) and, where the sides keep their input
// parametrisation, its interior equals the bilinear Coons formula evaluated
// from OCCT's copies of the sides.

#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNSurface.h>

#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// OCCT's copy of a kit curve, through the kit's exact B-spline form.
Handle(Geom_BSplineCurve) toOcct(QRNLine& line)
{
  // The unique_ptr frees the kit's B-spline on return. The OCCT curve is built from copied
  // numbers, so nothing in it points back to the kit curve.
  std::unique_ptr<QRNNUBSCurve> c(line.toNURBS());
  c->init(false);
  std::vector<double> values;
  std::vector<int> mults;
  // Folds the repeated knots into distinct values with multiplicities, the form OCCT takes:
  // {0,0,0,0,1,1,1,1} becomes values {0,1} and mults {4,4}. The comparison is exact, so two knots
  // that differ only by rounding stay two knots.
  for (double x : c->getKnots()) {
    if (!values.empty() && x == values.back())
      ++mults.back();
    else {
      values.push_back(x);
      mults.push_back(1);
    }
  }
  const auto& p = c->getControlPoints();
  // The OCCT arrays are indexed from 1, hence the k + 1 in the SetValue calls below.
  TColgp_Array1OfPnt poles(1, static_cast<int>(p.size()));
  TColStd_Array1OfReal w(1, static_cast<int>(p.size()));
  const bool rational = c->getType() == QRNGeometricalObject::NURBS_CURVE;
  for (size_t k = 0; k < p.size(); ++k) {
    poles.SetValue(static_cast<int>(k) + 1, gp_Pnt(p[k].x, p[k].y, p[k].z));
    // The cast to QRNNURBSCurve is valid only for a curve of that type, so the flag is tested
    // first. Other curves get unit weights, which leave their shape unchanged.
    w.SetValue(static_cast<int>(k) + 1, rational ? static_cast<QRNNURBSCurve&>(*c).getWeights()[k] : 1.0);
  }
  TColStd_Array1OfReal kv(1, static_cast<int>(values.size()));
  TColStd_Array1OfInteger km(1, static_cast<int>(values.size()));
  for (size_t k = 0; k < values.size(); ++k) {
    kv.SetValue(static_cast<int>(k) + 1, values[k]);
    km.SetValue(static_cast<int>(k) + 1, mults[k]);
  }
  // OCCT requires the multiplicities to sum to poles + degree + 1 and throws otherwise. A cubic of
  // four points meets this with 4 + 4 = 4 + 3 + 1. The returned handle owns the new curve by
  // reference count.
  return new Geom_BSplineCurve(poles, w, kv, km, c->getDegree());
}

// The distance from p to the nearest point on any of the curves. With an empty list the result
// stays at 1e300, which fails every tolerance used here.
double distanceToCurves(const QRNReal3D& p, const std::vector<Handle(Geom_BSplineCurve)>& curves)
{
  double best = 1e300;
  const gp_Pnt q(p.x, p.y, p.z);
  for (const auto& c : curves) {
    best = std::min(best, q.Distance(c->Value(c->FirstParameter())));
    best = std::min(best, q.Distance(c->Value(c->LastParameter())));
    // Projection finds only the points where the line to q is perpendicular to the curve, so the
    // two ends are measured separately above. When there is no such point, LowerDistance() would
    // throw, hence the count test.
    GeomAPI_ProjectPointOnCurve projection(q, c);
    if (projection.NbPoints() > 0)
      best = std::min(best, projection.LowerDistance());
  }
  return best;
}

// Maps t in [0, 1] linearly onto the curve's own parameter range, from the far end when forward is
// false: t = 0.25 backwards reads the curve at 0.75 of its range.
QRNReal3D at(const Handle(Geom_BSplineCurve)& c, double t, bool forward)
{
  const double s = forward ? t : 1 - t;
  const gp_Pnt p = c->Value(c->FirstParameter() + s * (c->LastParameter() - c->FirstParameter()));
  return QRNReal3D(p.X(), p.Y(), p.Z());
}

// One row of the test table: how to make the loop's curves, and what the patch through them must
// satisfy.
struct Loop {
  std::string name;
  // A function rather than ready curves, so that the curves are made on the record of the test
  // that runs, not while the table is filled.
  std::function<std::vector<std::shared_ptr<QRNLine>>(QRNSkinParameters*)> curves;
  // One flag per curve. False marks a curve whose own direction runs against the loop.
  std::vector<bool> directions;
  // Strict upper bound on the distance from the sampled patch boundary to the nearest curve of the
  // loop.
  double boundaryTol;
  // The loop as four sides B0..B3 with their own parametrisation (empty: not checked).
  std::function<QRNReal3D(int side, double t)> side;
  // Selects the expected surface type: NURBS_SURFACE when true, NUBS_SURFACE when false.
  bool rational;
  // Above 0: the u knot count the rebuilt cubic sides stay within.
  int maxUKnots = 0;
};

// The curve is returned without init(). The parameterised test calls init(true) on each curve
// before using it.
std::shared_ptr<QRNLine> segment(QRNSkinParameters* r, QRNReal3D a, QRNReal3D b)
{
  return std::make_shared<QRNSegment>(r, a, b);
}

// The fixed eight knots describe a single cubic Bezier span, so exactly four points must be passed
// (8 = 4 + 3 + 1).
std::shared_ptr<QRNLine> cubic(QRNSkinParameters* r, std::vector<QRNReal3D> points)
{
  return std::make_shared<QRNNUBSCurve>(r, std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}, std::move(points),
                                        QRNGeometricalObject::NUBS_CURVE);
}

QRNReal3D lerp(QRNReal3D a, QRNReal3D b, double t)
{
  return a + (b - a) * t;
}

// Three curves meeting with the given turning angles at corners 0-1, 1-2, 2-0
// (arcs of a triangle-like outline: each curve a cubic bulging off its chord).
std::vector<std::shared_ptr<QRNLine>> threeCurves(QRNSkinParameters* r, double a01, double a12, double a20)
{
  // Straight chords of a triangle with exterior angles summing to 2 pi; the
  // tangents at the ends are turned by the excess so the corners turn as asked.
  const double excess = (2 * kPi - (a01 + a12 + a20)) / 6;
  // Each curve leaves its chord's heading by excess at both ends, so a corner's tangents turn by 2
  // * excess less than its chords. For 2.5, 1.0, 1.0 the excess is about 0.297: the first two
  // chords turn by about 3.094 and the tangents there by 2.5.
  const double headings[3] = {0, a01 + 2 * excess, a01 + a12 + 4 * excess};
  std::vector<QRNReal3D> corners{QRNReal3D(0, 0, 0)};
  for (int k = 0; k < 2; ++k)
    corners.push_back(corners.back() + QRNReal3D(std::cos(headings[k]), std::sin(headings[k]), 0));
  std::vector<std::shared_ptr<QRNLine>> out;
  for (int k = 0; k < 3; ++k) {
    const QRNReal3D a = corners[k];
    const QRNReal3D b = corners[(k + 1) % 3];
    const QRNReal3D d = b - a;
    const double h = std::atan2(d.y, d.x);
    // A cubic Bezier's end derivative is three times its first leg, so legs of a third of the
    // chord give an end speed equal to the chord's length.
    const double l = d.norm() / 3;
    // The start tangent is turned by -excess and the end tangent by +excess, which bends the curve
    // to one side of its chord. A negative excess would bend it to the other side.
    const QRNReal3D t0(std::cos(h - excess), std::sin(h - excess), 0);
    const QRNReal3D t1(std::cos(h + excess), std::sin(h + excess), 0);
    out.push_back(cubic(r, {a, a + t0 * l, b - t1 * l, b}));
  }
  return out;
}

class LoopSurface : public ::testing::TestWithParam<int>
{
protected:
  // The fixture owns the record, so it outlives the curves and the patch that a test body builds
  // on it.
  QRNSkinParameters record;
};

// The position in this list is the test's parameter. Inserting an entry in the middle therefore
// renumbers the tests after it.
std::vector<Loop> loops()
{
  const QRNReal3D p00(0, 0, 0), p10(2, 0, 0.5), p11(2, 1, 1), p01(0, 1.5, 0);
  std::vector<Loop> l;
  l.push_back({"four segments",
               [=](QRNSkinParameters* r) {
                 return std::vector<std::shared_ptr<QRNLine>>{segment(r, p00, p10), segment(r, p10, p11),
                                                              segment(r, p11, p01), segment(r, p01, p00)};
               },
               {true, true, true, true}, 1e-9,
               [=](int s, double t) {
                 // The first corner is repeated at the end, so side 3 can read c[3] and c[4]
                 // without wrapping the index.
                 const QRNReal3D c[5] = {p00, p10, p11, p01, p00};
                 return lerp(c[s], c[s + 1], t);
               },
               false});
  // Four cubics, the second given backwards.
  const std::vector<QRNReal3D> q0{p00, QRNReal3D(0.7, -0.3, 0.1), QRNReal3D(1.3, 0.2, 0.3), p10};
  // Runs from p11 to p10, against the loop, and so is paired with the false in the directions
  // below.
  const std::vector<QRNReal3D> q1{p11, QRNReal3D(2.2, 0.6, 0.8), QRNReal3D(1.9, 0.3, 0.6), p10};
  const std::vector<QRNReal3D> q2{p11, QRNReal3D(1.3, 1.4, 0.7), QRNReal3D(0.6, 1.2, 0.2), p01};
  const std::vector<QRNReal3D> q3{p01, QRNReal3D(-0.2, 1.0, 0.1), QRNReal3D(0.1, 0.4, -0.1), p00};
  l.push_back({"four cubics, one reversed",
               [=](QRNSkinParameters* r) {
                 return std::vector<std::shared_ptr<QRNLine>>{cubic(r, q0), cubic(r, q1), cubic(r, q2),
                                                              cubic(r, q3)};
               },
               {true, false, true, true}, 1e-9,
               [=](int s, double t) {
                 // The record is static so that it outlives every call. The curve itself is a
                 // temporary that lives to the end of its statement, by which time toOcct() has
                 // copied its numbers.
                 static QRNSkinParameters rec;
                 std::vector<QRNReal3D> q[4] = {q0, q1, q2, q3};
                 auto c = toOcct(*cubic(&rec, q[s]));
                 // Side 1 is read backwards to undo the reversed input, so all four sides run
                 // along the loop.
                 return at(c, t, s != 1);
               },
               false});
  // Two cubics: the sides are their halves.
  const std::vector<QRNReal3D> h0{p00, QRNReal3D(1, -1, 0.2), QRNReal3D(2, 0, 0.4), p11};
  const std::vector<QRNReal3D> h1{p11, QRNReal3D(1.5, 2, 0.3), QRNReal3D(-0.5, 1, 0.1), p00};
  l.push_back({"two cubics",
               [=](QRNSkinParameters* r) {
                 return std::vector<std::shared_ptr<QRNLine>>{cubic(r, h0), cubic(r, h1)};
               },
               {true, true}, 1e-9,
               [=](int s, double t) {
                 static QRNSkinParameters rec;
                 auto c = toOcct(*cubic(&rec, s < 2 ? h0 : h1));
                 // Sides 0 and 1 are the halves of h0, sides 2 and 3 those of h1. For s = 3 and t
                 // = 0.5 this reads h1 at 0.5 + 0.25 = 0.75.
                 return at(c, 0.5 * (s % 2) + 0.5 * t, true);
               },
               false});
  l.push_back({"one closed curve",
               [=](QRNSkinParameters* r) {
                 std::vector<QRNReal3D> ring;
                 for (int k = 0; k < 8; ++k)
                   ring.emplace_back(std::cos(k * kPi / 4), std::sin(k * kPi / 4), 0.1 * (k % 2));
                 // Repeating the first point closes the curve: nine points to interpolate, of
                 // which the first and last coincide.
                 ring.push_back(ring.front());
                 std::shared_ptr<QRNLine> c(QRNNUBSCurve::interpolate(ring, 3, r));
                 return std::vector<std::shared_ptr<QRNLine>>{c};
               },
               {true}, 1e-9, nullptr, false});
  l.push_back({"three curves, a distinct corner",
               [](QRNSkinParameters* r) { return threeCurves(r, 2.5, 1.0, 1.0); }, {true, true, true}, 1e-9, nullptr,
               false});
  l.push_back({"three curves, lengths decide",
               [](QRNSkinParameters* r) { return threeCurves(r, 1.2, 1.0, 1.1); }, {true, true, true}, 1e-9, nullptr,
               false});
  // A rectangle with an extra smooth joint on the bottom and top sides.
  l.push_back({"six curves",
               [](QRNSkinParameters* r) {
                 // The directions agree at the joints m and n and turn by a right angle at a, b, c
                 // and d, so the four corners of the patch are unambiguous.
                 const QRNReal3D a(0, 0, 0), m(1.5, 0, 0), b(3, 0, 0), c(3, 1, 0), n(1.5, 1, 0), d(0, 1, 0);
                 return std::vector<std::shared_ptr<QRNLine>>{segment(r, a, m), segment(r, m, b), segment(r, b, c),
                                                              segment(r, c, n), segment(r, n, d), segment(r, d, a)};
               },
               {true, true, true, true, true, true}, 1e-9, nullptr, false});
  // Half a unit circle closed by its diameter.
  l.push_back({"an arc and a segment",
               [](QRNSkinParameters* r) {
                 return std::vector<std::shared_ptr<QRNLine>>{
                     std::make_shared<QRNArc>(r, 1, 1, 0.0, kPi, QRNReal3D(0, 0, 0), QRNMatrix3D()),
                     segment(r, QRNReal3D(-1, 0, 0), QRNReal3D(1, 0, 0))};
               },
               {true, true}, 1e-9, nullptr, true});
  // A wavy bottom side of more than 100 knots: the pair is rebuilt as cubics
  // through about 83 samples, which bounds how close the boundary stays.
  l.push_back({"a side of more than 100 knots",
               [](QRNSkinParameters* r) {
                 // 111 points over x from 0 to 1. The sine's argument reaches 10 pi at k = 110, so
                 // there are five full waves and the side ends at height zero, up to rounding,
                 // where the next segment starts.
                 std::vector<QRNReal3D> wave;
                 for (int k = 0; k <= 110; ++k)
                   wave.emplace_back(k / 110.0, 0.05 * std::sin(k * kPi / 11), 0);
                 std::vector<double> t = QRNNUBSCurve::chooseParametersForInterpolation(wave, 1);
                 std::shared_ptr<QRNLine> bottom(QRNNUBSCurve::interpolate(wave, t, 3, r));
                 return std::vector<std::shared_ptr<QRNLine>>{bottom,
                                                              segment(r, QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0)),
                                                              segment(r, QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)),
                                                              segment(r, QRNReal3D(0, 1, 0), QRNReal3D(0, 0, 0))};
               },
               {true, true, true, true}, 1e-3, nullptr, false, 100});
  return l;
}

// Builds the loop, keeps an OCCT copy of every input curve, and measures the kit's patch against
// those copies. The type and boundary checks run for each loop; the knot and interior checks run
// only where the table asks for them.
TEST_P(LoopSurface, BoundaryOnTheLoopAndInteriorTheCoonsFormula)
{
  // Copied by value, since the vector that loops() returns is gone at the end of this statement.
  const Loop loop = loops()[GetParam()];
  SCOPED_TRACE(loop.name);
  // The shared pointers keep the curves alive for the whole test. The builder is given only the
  // raw pointers.
  std::vector<std::shared_ptr<QRNLine>> owned = loop.curves(&record);
  std::vector<QRNLine*> curves;
  std::vector<Handle(Geom_BSplineCurve)> occt;
  for (auto& c : owned) {
    ASSERT_TRUE(c->init(true));
    curves.push_back(c.get());
    occt.push_back(toOcct(*c));
  }
  std::unique_ptr<QRNSurface> s(QRNSurface::createBSplineSurfaceFromLoop(curves, loop.directions));
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->init(true));
  EXPECT_EQ(s->getType(), loop.rational ? QRNGeometricalObject::NURBS_SURFACE : QRNGeometricalObject::NUBS_SURFACE);

  double worst = 0;
  for (int k = 0; k <= 200; ++k) {
    const double t = k / 200.0;
    // The four iso-curves v = 0, u = 1, v = 1 and u = 0, each at 201 parameters. A boundary point
    // may lie on any curve of the loop, so a side that has shrunk to a corner passes as well.
    for (const QRNReal3D& p : {s->evaluateAt(t, 0), s->evaluateAt(1, t), s->evaluateAt(t, 1), s->evaluateAt(0, t)})
      worst = std::max(worst, distanceToCurves(p, occt));
  }
  EXPECT_LT(worst, loop.boundaryTol);
  if (loop.maxUKnots > 0) {
    auto& b = static_cast<QRNNUBSSurface&>(*s);
    EXPECT_EQ(b.getUDegree(), 3);
    EXPECT_LE(b.getNumUKnots(), loop.maxUKnots);
  }

  // An empty function tests false, which skips the loops whose sides have no simple
  // parametrisation to compare with.
  if (loop.side) {
    double off = 0;
    for (int i = 0; i <= 10; ++i) {
      for (int j = 0; j <= 10; ++j) {
        const double u = i / 10.0, v = j / 10.0;
        // Each corner is the start of one side, taken in loop order.
        const QRNReal3D c00 = loop.side(0, 0), c10 = loop.side(1, 0), c11 = loop.side(2, 0),
                        c01 = loop.side(3, 0);
        // Sides 2 and 3 run against u and v as the loop goes round, hence 1 - u and 1 - v. Both
        // blended pairs contain the bilinear patch of the corners, so it is subtracted once: at u
        // = v = 0 the sum is c00 + c00 - c00.
        const QRNReal3D coons = (1 - v) * loop.side(0, u) + v * loop.side(2, 1 - u) +
                                (1 - u) * loop.side(3, 1 - v) + u * loop.side(1, v) -
                                ((1 - u) * (1 - v) * c00 + u * (1 - v) * c10 + u * v * c11 + (1 - u) * v * c01);
        off = std::max(off, (s->evaluateAt(u, v) - coons).norm());
      }
    }
    EXPECT_LT(off, 1e-9);
  }
}

// The range follows the size of the table, so a new loop gets its test without a change here.
// loops() runs during static initialisation and so must not rely on objects set up dynamically in
// other source files.
INSTANTIATE_TEST_SUITE_P(Loops, LoopSurface, ::testing::Range(0, static_cast<int>(loops().size())));

TEST(LoopSurfaceShape, ArcLoopOnTheCircleAndSidesInLoopOrder)
{
  QRNSkinParameters record;
  QRNArc arc(&record, 1, 1, 0.0, kPi, QRNReal3D(0, 0, 0), QRNMatrix3D());
  QRNSegment diameter(&record, QRNReal3D(-1, 0, 0), QRNReal3D(1, 0, 0));
  ASSERT_TRUE(arc.init(true));
  ASSERT_TRUE(diameter.init(true));
  std::unique_ptr<QRNSurface> s(QRNSurface::createBSplineSurfaceFromLoop({&arc, &diameter}, {true, true}));
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->init(true));
  // S(u, 0) = first half of the arc, S(1, v) its second half.
  const QRNReal3D start = s->evaluateAt(0, 0), quarter = s->evaluateAt(1, 0), end = s->evaluateAt(1, 1);
  EXPECT_LT((start - arc.evaluateAt(0)).norm(), 1e-12);
  EXPECT_LT((quarter - arc.evaluateAt(0.5)).norm(), 1e-12);
  EXPECT_LT((end - arc.evaluateAt(1)).norm(), 1e-12);
  double worst = 0;
  for (int k = 0; k <= 200; ++k) {
    const double t = k / 200.0;
    // Only these two sides come from the arc. The other two follow the diameter and are not at
    // distance 1 from the centre.
    for (const QRNReal3D& p : {s->evaluateAt(t, 0), s->evaluateAt(1, t)})
      worst = std::max(worst, std::fabs(p.norm() - 1));
  }
  EXPECT_LT(worst, 1e-12);
}

// The corner between curves 0 and 1 turns by 2.5 against 1.0 at the others, so the fourth side is
// placed there with no length.
TEST(LoopSurfaceShape, DistinctCornerCollapsesToAPointSide)
{
  QRNSkinParameters record;
  auto owned = threeCurves(&record, 2.5, 1.0, 1.0);
  std::vector<QRNLine*> curves;
  for (auto& c : owned) {
    ASSERT_TRUE(c->init(true));
    curves.push_back(c.get());
  }
  std::unique_ptr<QRNSurface> s(QRNSurface::createBSplineSurfaceFromLoop(curves, {true, true, true}));
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->init(false));
  // Sides: curve 0, the zero-length side, curve 1, curve 2: S(1, v) is one point.
  const QRNReal3D corner = curves[0]->evaluateAt(1);
  // With the side collapsed, S(1, v) must not depend on v. The values include both ends and two
  // uneven parameters between them.
  for (double v : {0.0, 0.3, 0.7, 1.0})
    EXPECT_LT((s->evaluateAt(1, v) - corner).norm(), 1e-9) << v;
}

// Covers an empty loop, too few and too many directions, and a null curve among valid ones.
TEST(LoopSurfaceShape, BadLoopsGiveNull)
{
  QRNSkinParameters record;
  QRNSegment a(&record, QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0));
  QRNSegment b(&record, QRNReal3D(1, 0, 0), QRNReal3D(0, 0, 0));
  ASSERT_TRUE(a.init(true));
  ASSERT_TRUE(b.init(true));
  EXPECT_EQ(QRNSurface::createBSplineSurfaceFromLoop({}, {}), nullptr);
  EXPECT_EQ(QRNSurface::createBSplineSurfaceFromLoop({&a, &b}, {true}), nullptr);
  EXPECT_EQ(QRNSurface::createBSplineSurfaceFromLoop({&a}, {true, false}), nullptr);
  EXPECT_EQ(QRNSurface::createBSplineSurfaceFromLoop({&a, nullptr}, {true, true}), nullptr);
  // The caller's curves are untouched.
  EXPECT_LT((a.evaluateAt(1) - QRNReal3D(1, 0, 0)).norm(), 1e-15);
}

}  // namespace
