// The B-spline curve against Open CASCADE's Geom_BSplineCurve: evaluation and
// derivatives, length, projection, knot insertion, degree elevation, pieces
// and joins, and the minimal sampling beside its tangential deflection.
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNSkinParameters.h>

#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using Points = std::vector<QRNReal3D>;

QRNReal3D fromOcct(const gp_XYZ& p) { return QRNReal3D(p.X(), p.Y(), p.Z()); }

// The OCCT curve of a clamped knot vector and control points.
Handle(Geom_BSplineCurve) toOcct(const QRNNUBSCurve& c)
{
  // The flat knots must be non-decreasing, because only neighbours are compared. For example {0,
  // 0, 0, 0.4, 0.4, 1, 1, 1} becomes the values {0, 0.4, 1} with multiplicities {3, 2, 3}.
  const std::vector<double>& flat = c.getKnots();
  std::vector<double> values;
  std::vector<int> counts;
  for (const double k : flat) {
    // The comparison is exact on purpose of use: a repeated knot here is a copy of the same
    // double. Two knots that differ in the last bit would become two separate OCCT knots.
    if (!values.empty() && k == values.back())
      ++counts.back();
    else {
      values.push_back(k);
      counts.push_back(1);
    }
  }
  // OCCT arrays carry their own bounds and are used from 1 here, hence the + 1 on each index
  // below.
  TColStd_Array1OfReal knots(1, static_cast<int>(values.size()));
  TColStd_Array1OfInteger mults(1, static_cast<int>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) {
    knots(static_cast<int>(i) + 1) = values[i];
    mults(static_cast<int>(i) + 1) = counts[i];
  }
  const Points& p = c.getControlPoints();
  TColgp_Array1OfPnt poles(1, static_cast<int>(p.size()));
  for (std::size_t i = 0; i < p.size(); ++i)
    poles(static_cast<int>(i) + 1) = gp_Pnt(p[i].x, p[i].y, p[i].z);
  // The constructor throws unless the multiplicities add up to poles + degree + 1, so a curve with
  // inconsistent arrays fails here and not in a later comparison. The returned handle takes over
  // the new object by reference counting.
  return new Geom_BSplineCurve(poles, knots, mults, c.getDegree());
}

struct OcctNUBSCheck : ::testing::Test
{
  // Each curve from randomCurve gets a pointer to this record. As a fixture member it outlives the
  // curves, which are locals of the test bodies.
  QRNSkinParameters record;
  // GoogleTest builds a new fixture for each test, so each one starts from the same seed and its
  // curves do not depend on which tests ran before. Adding a draw inside a test changes the curves
  // that follow it in that test.
  std::mt19937 random{20261218};

  double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); }

  // Degree 1-5, interior knots with some doubled (never above the degree).
  // Wild curves have control points anywhere in a cube; smooth ones advance
  // along x with a little scatter, so that the nearest point is unambiguous.
  std::unique_ptr<QRNNUBSCurve> randomCurve(int degree, bool smooth = false)
  {
    // Interior knots are drawn first, then the clamped ends are put around them, and the number of
    // control points follows from the finished knot vector.
    std::vector<double> interior;
    const int distinct = std::uniform_int_distribution<int>(1, 6)(random);
    for (int i = 0; i < distinct; ++i)
      interior.push_back(uniform(0.05, 0.95));
    std::sort(interior.begin(), interior.end());
    // std::unique compares with the last value it kept, so after sorting the surviving knots are
    // at least 0.02 apart. The first value is never removed, which leaves at least one interior
    // knot.
    interior.erase(std::unique(interior.begin(), interior.end(),
                               [](double a, double b) { return b - a < 0.02; }),
                   interior.end());
    std::vector<double> knots(degree + 1, 0.0);
    // The values at even positions are doubled from degree 2 on. At degree 2 a double knot already
    // has full multiplicity, so the curve is only continuous there and its derivative may jump.
    for (std::size_t i = 0; i < interior.size(); ++i) {
      knots.push_back(interior[i]);
      if (degree >= 2 && i % 2 == 0)
        knots.push_back(interior[i]);
    }
    knots.insert(knots.end(), degree + 1, 1.0);
    Points points;
    // The loop runs knots.size() - degree - 1 times, the count a B-spline needs. Degree 3 with
    // interior values 0.3 and 0.7 gives 4 + 3 + 4 = 11 knots, as 0.3 is doubled, and so 7 points.
    for (std::size_t i = 0; i + degree + 1 < knots.size(); ++i) {
      if (smooth)
        points.emplace_back(3.0 * i + uniform(-0.5, 0.5), uniform(-1, 1), uniform(-1, 1));
      else
        points.emplace_back(uniform(-10, 10), uniform(-10, 10), uniform(-10, 10));
    }
    auto c = std::make_unique<QRNNUBSCurve>(&record, knots, points, QRNGeometricalObject::NUBS_CURVE);
    // An ASSERT macro needs a function returning void, so a failed init is only recorded here and
    // the curve is still returned to the test.
    EXPECT_TRUE(c->init(true));
    return c;
  }
};

// The bound is relative for large vectors and has a floor for small ones, where a purely relative
// bound would ask for the impossible. With scale 10 and relative 1e-12, a zero reference allows
// 1e-11 and a reference of length 500 allows 5e-10.
void expectRelative(const QRNReal3D& ours, const gp_XYZ& theirs, double scale, double relative)
{
  const QRNReal3D t = fromOcct(theirs);
  EXPECT_LE((ours - t).norm(), relative * std::max(scale, t.norm()))
      << "(" << ours.x << ", " << ours.y << ", " << ours.z << ") vs (" << t.x << ", " << t.y << ", " << t.z << ")";
}

TEST_F(OcctNUBSCheck, EvaluationAndDerivativesMatch)
{
  for (int degree = 1; degree <= 5; ++degree) {
    for (int trial = 0; trial < 20; ++trial) {
      SCOPED_TRACE(::testing::Message() << "degree " << degree << " trial " << trial);
      auto c = randomCurve(degree);
      Handle(Geom_BSplineCurve) o = toOcct(*c);
      for (int k = 0; k < 25; ++k) {
        // The first two samples are pinned to the ends. At 1 a lookup by half-open knot spans
        // finds no span of its own and has to use the last one.
        const double t = k == 0 ? 0.0 : (k == 1 ? 1.0 : uniform(0, 1));
        gp_Pnt p;
        gp_Vec d1, d2;
        o->D2(t, p, d1, d2);
        QRNReal3D q, e1, e2;
        // The combined call and the single-value calls are each compared with OCCT, so a change to
        // one route cannot hide behind the other. For degree 1 the second derivative is zero and
        // the floor in expectRelative decides.
        ASSERT_TRUE(c->derivativesAt(t, q, e1, e2));
        expectRelative(c->evaluateAt(t), p.XYZ(), 10, 1e-12);
        expectRelative(q, p.XYZ(), 10, 1e-12);
        expectRelative(c->derivativeAt(t), d1.XYZ(), 10, 1e-12);
        expectRelative(e1, d1.XYZ(), 10, 1e-12);
        expectRelative(c->secondDerivativeAt(t), d2.XYZ(), 10, 1e-12);
        expectRelative(e2, d2.XYZ(), 10, 1e-12);
      }
    }
  }
}

TEST_F(OcctNUBSCheck, LengthAndProjection)
{
  for (int trial = 0; trial < 25; ++trial) {
    const int degree = 1 + trial % 5;
    SCOPED_TRACE(::testing::Message() << "degree " << degree << " trial " << trial);
    auto c = randomCurve(degree, true);
    Handle(Geom_BSplineCurve) o = toOcct(*c);
    GeomAdaptor_Curve adaptor(o);
    const double length = GCPnts_AbscissaPoint::Length(adaptor);
    // The midpoint rule over about 100 samples a span: smooth pieces converge
    // fast; a kink of the speed |C'| at a knot costs up to h times its jump.
    const double h = 1.0 / (100 * c->computeOptimalNumSteps());
    double kinks = 0;
    // The index range leaves out the degree + 1 knots at either end. The offsets of 1e-9 stay far
    // below the knot spacing of 0.02, so they read the speed just beside one knot. A doubled knot
    // is visited twice, which only widens the bound.
    for (int i = degree + 1; i < c->getNumKnots() - degree - 1; ++i) {
      const double k = c->getKnots()[i];
      kinks += std::fabs(c->derivativeAt(k + 1e-9).norm() - c->derivativeAt(k - 1e-9).norm());
    }
    // The second term pays for the jumps in speed: with h = 0.0025 and jumps adding up to 6 it
    // allows 2 * 0.0025 * 6 = 0.03.
    EXPECT_NEAR(c->getLength(), length, 1e-4 * length + 2 * h * kinks);
    // The same rule over OCCT's first derivatives gives the same sum.
    double rule = 0;
    for (int i = 0; i < 100 * c->computeOptimalNumSteps(); ++i) {
      gp_Pnt p;
      gp_Vec d1;
      o->D1((i + 0.5) * h, p, d1);
      rule += d1.Magnitude() * h;
    }
    // Much tighter than the bound above, since only rounding may differ. A different quadrature in
    // getLength would fail here even if it were more accurate.
    EXPECT_NEAR(c->getLength(), rule, 1e-12 * length);
    for (int k = 0; k < 30; ++k) {
      const double t = uniform(0, 1);
      // The offset is at most about 0.087 long, small beside the advance of roughly 3 per control
      // point, so the nearest point stays near t.
      const QRNReal3D offset(uniform(-0.05, 0.05), uniform(-0.05, 0.05), uniform(-0.05, 0.05));
      const QRNReal3D p = c->evaluateAt(t) + offset;
      GeomAPI_ProjectPointOnCurve projection(gp_Pnt(p.x, p.y, p.z), o);
      // OCCT lists interior extrema only: the ends count too.
      double reference = std::min((c->evaluateAt(0) - p).norm(), (c->evaluateAt(1) - p).norm());
      if (projection.NbPoints() > 0)
        reference = std::min(reference, projection.LowerDistance());
      // Distances are compared and not parameters, and only from above: a point nearer than the
      // reference passes as well.
      const double ours = (c->evaluateAt(c->parameterAt(p)) - p).norm();
      EXPECT_LE(ours, reference + 1e-9) << "t " << t;
    }
  }
}

TEST_F(OcctNUBSCheck, KnotInsertionMatches)
{
  for (int degree = 1; degree <= 5; ++degree) {
    for (int trial = 0; trial < 10; ++trial) {
      SCOPED_TRACE(::testing::Message() << "degree " << degree << " trial " << trial);
      auto c = randomCurve(degree);
      Handle(Geom_BSplineCurve) o = toOcct(*c);
      // A new value, or one already present (but below full multiplicity).
      double u = uniform(0.01, 0.99);
      // Index degree + 1 is the first interior knot, which randomCurve has doubled. Inserting it
      // again makes it triple, which is still allowed from degree 3 on. It has to be read before
      // either curve is changed.
      if (trial % 3 == 0 && degree >= 3 && c->getNumKnots() > 2 * degree + 2)
        u = c->getKnots()[degree + 1];
      // The default Add flag makes OCCT raise the multiplicity of a knot that is already there by
      // 1, and the zero tolerance lets only an exactly equal value count as that knot.
      o->InsertKnot(u, 1, 0.0);
      ASSERT_TRUE(c->insertKnot(u, true));
      // The array must have exactly the length of the new sequence, so the pole count is read
      // after the insertion.
      TColStd_Array1OfReal flat(1, o->NbPoles() + degree + 1);
      o->KnotSequence(flat);
      ASSERT_EQ(c->getNumKnots(), flat.Length());
      for (int i = 0; i < flat.Length(); ++i)
        EXPECT_NEAR(c->getKnots()[i], flat(i + 1), 1e-12);
      ASSERT_EQ(c->getNumControlPoints(), o->NbPoles());
      for (int i = 0; i < o->NbPoles(); ++i)
        expectRelative(c->getControlPoints()[i], o->Pole(i + 1).XYZ(), 10, 1e-12);
    }
  }
}

TEST_F(OcctNUBSCheck, ElevationPiecesAndJoinsFollowTheOriginal)
{
  const auto near = [](const QRNReal3D& a, const gp_Pnt& b) { return (a - fromOcct(b.XYZ())).norm(); };
  for (int degree = 1; degree <= 4; ++degree) {
    SCOPED_TRACE(degree);
    auto c = randomCurve(degree);
    Handle(Geom_BSplineCurve) o = toOcct(*c);

    // Every edit in this test works on its own copy, so c and o keep describing the original
    // curve.
    std::unique_ptr<QRNNUBSCurve> raised(c->copy());
    // Both calls take the degree to reach, not the number of steps. Points are compared instead of
    // poles, because the two results may describe the same curve with different knot
    // multiplicities.
    ASSERT_TRUE(raised->degreeElevation(degree + 2));
    Handle(Geom_BSplineCurve) oRaised = Handle(Geom_BSplineCurve)::DownCast(o->Copy());
    oRaised->IncreaseDegree(degree + 2);
    double worst = 0;
    for (int i = 0; i <= 1000; ++i)
      worst = std::max(worst, near(raised->evaluateAt(i / 1000.0), oRaised->Value(i / 1000.0)));
    EXPECT_LT(worst, 1e-10);

    const double t = uniform(0.2, 0.8);
    std::unique_ptr<QRNNUBSCurve> work(c->copy());
    QRNLine* a = nullptr;
    QRNLine* b = nullptr;
    ASSERT_TRUE(work->splitCurve(t, a, b, true));
    std::unique_ptr<QRNLine> oa(a), ob(b);
    std::vector<QRNLine*> pieces;
    std::unique_ptr<QRNNUBSCurve> work2(c->copy());
    // The margins of 0.05 around t keep t1 < t < t2 with at least 0.1 between the cuts, so no
    // piece is degenerate.
    const double t1 = uniform(0.1, t - 0.05), t2 = uniform(t + 0.05, 0.9);
    // The cuts are passed in descending order, while the pieces are expected from the start of the
    // curve to its end.
    ASSERT_TRUE(work2->splitCurve({t2, t1}, pieces));
    ASSERT_EQ(pieces.size(), 3u);
    std::vector<std::unique_ptr<QRNLine>> owned(pieces.begin(), pieces.end());
    std::unique_ptr<QRNNUBSCurve> work3(c->copy());
    std::unique_ptr<QRNNUBSCurve> sub(work3->extractSubCurve(t1, t2));
    // Both unique_ptrs delete what they hold, so the extracted curve has to be an object separate
    // from its source.
    ASSERT_NE(sub.get(), work3.get());

    // Segment trims in place, hence the copy. OCCT keeps the original parameters on the trimmed
    // curve, whereas our pieces run over [0, 1]: with t = 0.4, s = 0.5 is compared at 0.2 on the
    // first half and at 0.7 on the second.
    const auto segment = [&](double from, double to) {
      Handle(Geom_BSplineCurve) s = Handle(Geom_BSplineCurve)::DownCast(o->Copy());
      s->Segment(from, to);
      return s;
    };
    Handle(Geom_BSplineCurve) s0 = segment(0, t), s1 = segment(t, 1), m = segment(t1, t2);
    Handle(Geom_BSplineCurve) p0 = segment(0, t1), p2 = segment(t2, 1);
    double split = 0, multi = 0, extract = 0;
    for (int i = 0; i <= 1000; ++i) {
      const double s = i / 1000.0;
      split = std::max(split, near(a->evaluateAt(s), s0->Value(s * t)));
      split = std::max(split, near(b->evaluateAt(s), s1->Value(t + s * (1 - t))));
      multi = std::max(multi, near(owned[0]->evaluateAt(s), p0->Value(s * t1)));
      multi = std::max(multi, near(owned[1]->evaluateAt(s), m->Value(t1 + s * (t2 - t1))));
      multi = std::max(multi, near(owned[2]->evaluateAt(s), p2->Value(t2 + s * (1 - t2))));
      extract = std::max(extract, near(sub->evaluateAt(s), m->Value(t1 + s * (t2 - t1))));
    }
    EXPECT_LT(split, 1e-10);
    EXPECT_LT(multi, 1e-10);
    EXPECT_LT(extract, 1e-10);

    // Joining the halves back: the first runs up to the joint knot, the second after it.
    QRNNUBSCurve* joined = nullptr;
    ASSERT_TRUE(QRNNUBSCurve::join(static_cast<QRNNUBSCurve*>(a), true, static_cast<QRNNUBSCurve*>(b), true, joined));
    std::unique_ptr<QRNNUBSCurve> j(joined);
    const double la = a->getLength(), lb = b->getLength();
    // The joined curve divides [0, 1] in proportion to the lengths of the halves. Lengths 6 and 2
    // put the joint at 0.75; with t = 0.4, s = 0.375 then maps back to 0.2 and s = 0.875 to 0.7.
    const double joint = la / (la + lb);
    double worstJoin = 0;
    for (int i = 0; i <= 1000; ++i) {
      const double s = i / 1000.0;
      const double at = s <= joint ? t * (s / joint) : t + (1 - t) * (s - joint) / (1 - joint);
      worstJoin = std::max(worstJoin, near(j->evaluateAt(s), o->Value(at)));
    }
    EXPECT_LT(worstJoin, 1e-10);
  }
}

TEST_F(OcctNUBSCheck, MinimalSamplingStaysWithinTheToleranceWithFewPoints)
{
  // Circle-like cubics: interpolations of points on circles and ellipses.
  struct Case
  {
    // Semi-axes along x and y, and the angle covered in radians.
    double a, b, sweep;
    double tol;
    // Upper limit on the distance between neighbouring samples; 0 stands for no limit.
    double maxChord;
  };
  const std::vector<Case> cases = {
      {5, 5, 1.5 * M_PI, 1e-3, 0}, {5, 5, 1.9 * M_PI, 1e-2, 0}, {8, 3, M_PI, 1e-3, 0},
      {20, 20, M_PI, 1e-4, 0},     {5, 5, 1.5 * M_PI, 1e-3, 0.5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.a << " " << k.b << " " << k.tol << " " << k.maxChord);
    Points samples;
    for (int i = 0; i <= 16; ++i) {
      const double angle = k.sweep * i / 16;
      // The centre lies far from the origin, so a sample left at its default or zero value stands
      // out in the norm check below. The rising z makes the curve non-planar.
      samples.emplace_back(100 + k.a * std::cos(angle), 50 + k.b * std::sin(angle), 0.5 * angle);
    }
    std::unique_ptr<QRNNUBSCurve> c(QRNNUBSCurve::interpolate(samples, 3, &record));
    ASSERT_NE(c, nullptr);
    Handle(Geom_BSplineCurve) o = toOcct(*c);
    const Points p = c->minSample(k.tol, k.maxChord);
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(p.front(), c->evaluateAt(0));
    EXPECT_EQ(p.back(), c->evaluateAt(1));
    double worst = 0;
    for (std::size_t i = 1; i < p.size(); ++i) {
      EXPECT_GT(p[i].norm(), 50);  // no sample at the origin
      if (k.maxChord > 0)
        EXPECT_LE((p[i] - p[i - 1]).norm(), k.maxChord * (1 + 1e-9));
      // Points along each chord are projected back onto the curve, which measures the deviation
      // between samples and not just at them.
      for (int j = 0; j <= 50; ++j) {
        const QRNReal3D q = p[i - 1] + (p[i] - p[i - 1]) * (j / 50.0);
        GeomAPI_ProjectPointOnCurve projection(gp_Pnt(q.x, q.y, q.z), o);
        ASSERT_GT(projection.NbPoints(), 0);
        worst = std::max(worst, projection.LowerDistance());
      }
    }
    EXPECT_LE(worst, k.tol * 1.01);
    if (k.maxChord == 0) {
      GeomAdaptor_Curve adaptor(o);
      // The angular limit of 1 radian is loose, leaving the chord tolerance to set the density. A
      // reference of 40 points allows up to 60 of ours. Cases with a chord limit are left out, as
      // the reference has no such limit.
      GCPnts_TangentialDeflection reference(adaptor, 1.0, k.tol);
      EXPECT_LE(static_cast<double>(p.size()), 1.5 * reference.NbPoints())
          << p.size() << " against " << reference.NbPoints();
    }
  }
  // The cap holds during refinement and gap filling.
  QRNSkinParameters capped;
  capped.maxNumTriPerPatch = 50;
  Points ring;
  for (int i = 0; i <= 12; ++i)
    ring.emplace_back(std::cos(i * 0.5), std::sin(i * 0.5), 0);
  std::unique_ptr<QRNNUBSCurve> c(QRNNUBSCurve::interpolate(ring, 3, &capped));
  ASSERT_NE(c, nullptr);
  // The ring is about 6 long, so chords of 0.01 would need some 600 points; the result must stop
  // at exactly 50.
  EXPECT_EQ(c->minSample(1e-6, 0.01).size(), 50u);
}

}  // namespace
