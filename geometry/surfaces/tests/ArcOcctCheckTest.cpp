// The elliptic arc against Open CASCADE: points on Geom_Ellipse and
// Geom_Circle in the same frame, line and plane crossings by GeomAPI_IntCS,
// curve crossings by GeomAPI_ExtremaCurveCurve and the chords of minSample by
// GeomAPI_ProjectPointOnCurve.
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/Rotations.h>

#include <Basics/QRNComputation.h>

#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <GeomAPI_IntCS.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using Points = std::vector<QRNReal3D>;

gp_Pnt pnt(const QRNReal3D& p)
{
  return gp_Pnt(p.x, p.y, p.z);
}

// gp_Dir scales its input to unit length, so callers may pass any length, but a zero vector makes
// OCCT throw.
gp_Dir dir(const QRNReal3D& v)
{
  return gp_Dir(v.x, v.y, v.z);
}

QRNReal3D real(const gp_Pnt& p)
{
  return QRNReal3D(p.X(), p.Y(), p.Z());
}

// The arc's frame as an OCCT placement: normal, then x axis.
gp_Ax2 frame(const QRNArc& arc)
{
  // OCCT derives the y axis as normal × x, which agrees with the arc's column 1 only while the
  // orientation is right-handed.
  return gp_Ax2(pnt(arc.getCenter()), dir(arc.getOrientation().column(2)), dir(arc.getOrientation().column(0)));
}

Handle(Geom_Curve) conic(const QRNArc& arc)
{
  // Exact comparison suffices because randomArc copies a into b for a circle. Geom_Ellipse demands
  // major >= minor, so axes given the other way round must first be swapped by init.
  if (arc.getMajorAxis() == arc.getMinorAxis())
    return new Geom_Circle(frame(arc), arc.getMajorAxis());
  return new Geom_Ellipse(frame(arc), arc.getMajorAxis(), arc.getMinorAxis());
}

// OCCT's parameter (the eccentric anomaly) of polar angle θ: tan E = (a/b) tan θ, same turn.
double eccentric(double theta, double a, double b)
{
  // The arguments keep the signs of sine and cosine, so E lies in theta's quadrant and, whole
  // turns aside, differs from it by less than π/2.
  const double e = std::atan2(a * std::sin(theta), b * std::cos(theta));
  // atan2 loses whole turns and the rounded difference restores them. For theta = 5 and a = b, e
  // is -1.283, (5 + 1.283) / 2π rounds to 1 and the result is 5 again.
  return e + 2 * M_PI * std::round((theta - e) / (2 * M_PI));
}

// The arc as an OCCT curve over its own extent.
Handle(Geom_Curve) trimmed(const QRNArc& arc)
{
  const double a = arc.getMajorAxis(), b = arc.getMinorAxis();
  const double e0 = eccentric(arc.getStartAngle(), a, b);
  const double e1 = eccentric(arc.getStartAngle() + arc.getSweepAngle(), a, b);
  // The mapping rises with the angle and keeps its turn, so a positive sweep, as init leaves it,
  // gives e0 < e1 even when the arc passes 2π.
  return new Geom_TrimmedCurve(conic(arc), e0, e1);
}

// The pointer comes by reference so that it is read in the body, after the intersection call in
// the same argument list has set it. By value, the old pointer might be passed.
Points taken(int count, QRNReal3D*& array)
{
  Points out(array, array + std::max(count, 0));
  // With a positive count the caller owns the array, and it is freed here. The pointer is not
  // reset, so it must not be read afterwards.
  if (count > 0)
    delete[] array;
  return out;
}

struct ArcOcctCheck : ::testing::Test
{
  QRNSkinParameters record;
  QRNComputation computation;
  // GoogleTest builds a new fixture for each test, so each starts from this seed. An extra draw
  // inside a test changes the arcs that follow it.
  std::mt19937 random{20261218};

  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); }

  QRNArc randomArc(bool circle)
  {
    const double a = uniform(0.5, 5);
    // The factor stays below 1, so conic sees an ellipse, and at or above 0.1, so the arc does not
    // become nearly flat.
    const double b = circle ? a : uniform(0.1, 0.95) * a;
    QRNArc arc(&record, a, b, uniform(0, 2 * M_PI), uniform(0.1, 2 * M_PI),
               QRNReal3D(uniform(-3, 3), uniform(-3, 3), uniform(-3, 3)),
               rotationMatrix(uniform(-3, 3), uniform(-1.5, 1.5), uniform(-3, 3)));
    // EXPECT rather than ASSERT, which can't be used in a function that returns a value.
    EXPECT_TRUE(arc.init(true));
    return arc;
  }
};

TEST_F(ArcOcctCheck, PointsMatchTheConicAtTheEccentricAnomaly)
{
  for (int n = 0; n < 40; ++n) {
    QRNArc arc = randomArc(n % 4 == 0);
    Handle(Geom_Curve) c = conic(arc);
    for (int i = 0; i <= 16; ++i) {
      const double t = i / 16.0;
      const double theta = arc.getStartAngle() + arc.getSweepAngle() * t;
      // The arc is even in the polar angle, whereas OCCT expects the eccentric anomaly. Passing
      // theta directly would be right for circles but not for ellipses in general.
      const QRNReal3D want = real(c->Value(eccentric(theta, arc.getMajorAxis(), arc.getMinorAxis())));
      EXPECT_LE((arc.evaluateAt(t) - want).norm(), 1e-12) << n << " " << t;
    }
  }
}

TEST_F(ArcOcctCheck, PlaneCrossingsMatchIntCS)
{
  int checked = 0;
  for (int n = 0; n < 60; ++n) {
    QRNArc arc = randomArc(n % 3 == 0);
    // Starting from a point of the arc and shifting it by at most 0.2 keeps the plane near the
    // arc, so that there are crossings to compare.
    const QRNReal3D through = arc.evaluateAt(uniform(0, 1)) + QRNReal3D(uniform(-0.2, 0.2), 0, 0);
    const QRNReal3D normal = QRNReal3D(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)).versor();
    QRNReal3D* found = nullptr;
    const Points ours = taken(arc.intersectsPlane(through, normal, 1e-9, found), found);
    GeomAPI_IntCS occt(trimmed(arc), new Geom_Plane(pnt(through), dir(normal)));
    ASSERT_TRUE(occt.IsDone());
    // Crossings near the arc's ends count on either side within the tolerance.
    Points theirs;
    for (int i = 1; i <= occt.NbPoints(); ++i)
      theirs.push_back(real(occt.Point(i)));
    const auto nearEnd = [&](const QRNReal3D& p) {
      return (p - arc.evaluateAt(0)).norm() < 1e-6 || (p - arc.evaluateAt(1)).norm() < 1e-6;
    };
    size_t expected = 0;
    for (const QRNReal3D& p : theirs) {
      bool matched = false;
      for (const QRNReal3D& q : ours)
        matched = matched || (p - q).norm() < 1e-8;
      EXPECT_TRUE(matched || nearEnd(p)) << n;
      // Only crossings found by both sides count, so those excused by nearEnd don't help to reach
      // the minimum below.
      expected += matched ? 1 : 0;
    }
    // The reverse pass catches extra points of ours, which the first pass would not notice.
    for (const QRNReal3D& q : ours) {
      bool matched = false;
      for (const QRNReal3D& p : theirs)
        matched = matched || (p - q).norm() < 1e-8;
      EXPECT_TRUE(matched || nearEnd(q)) << n;
    }
    checked += static_cast<int>(expected);
  }
  EXPECT_GT(checked, 20);
}

TEST_F(ArcOcctCheck, LineCrossingsOfTheEllipticCylinderMatchIntCS)
{
  int checked = 0;
  for (int n = 0; n < 60; ++n) {
    QRNArc arc = randomArc(n % 3 == 0);
    const QRNReal3D origin = arc.getCenter() + QRNReal3D(uniform(-2, 2), uniform(-2, 2), uniform(-2, 2));
    const QRNReal3D direction = QRNReal3D(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)).versor();
    std::vector<double> ours;
    // With true the roots are those of the whole elliptic cylinder, whatever the sweep, which is
    // why the surface below extrudes the untrimmed conic.
    arc.intersectsStraightLine(origin, direction, 1e-9, ours, true);
    Handle(Geom_Surface) cylinder =
        new Geom_SurfaceOfLinearExtrusion(conic(arc), dir(arc.getOrientation().column(2)));
    GeomAPI_IntCS occt(new Geom_Line(pnt(origin), dir(direction)), cylinder);
    ASSERT_TRUE(occt.IsDone());
    std::vector<double> theirs;
    for (int i = 1; i <= occt.NbPoints(); ++i)
      theirs.push_back((real(occt.Point(i)) - origin).dot(direction));
    // Fatal, because the loop below indexes both lists by the size of one. The sorting is needed
    // since neither side's order is relied on.
    ASSERT_EQ(ours.size(), theirs.size()) << n;
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    for (size_t i = 0; i < ours.size(); ++i)
      EXPECT_NEAR(ours[i], theirs[i], 1e-9);
    checked += static_cast<int>(ours.size());
    // On the arc only: the roots whose points the arc contains.
    std::vector<double> onArc;
    arc.intersectsStraightLine(origin, direction, 1e-9, onArc, false);
    for (double s : onArc) {
      GeomAPI_ProjectPointOnCurve projection(pnt(origin + direction * s), trimmed(arc));
      ASSERT_GT(projection.NbPoints(), 0);
      // With false a root counts only if its point lies on the arc itself, not merely on the
      // cylinder through it, hence the distance to the trimmed curve.
      EXPECT_LT(projection.LowerDistance(), 1e-8);
    }
  }
  EXPECT_GT(checked, 40);
}

// The interior crossings of two curves: OCCT's extrema at zero distance.
Points zeroDistancePairs(const Handle(Geom_Curve)& a, const Handle(Geom_Curve)& b)
{
  Points out;
  GeomAPI_ExtremaCurveCurve extrema(a, b);
  for (int i = 1; i <= extrema.NbExtrema(); ++i)
    if (extrema.Distance(i) < 1e-7) {
      gp_Pnt p, q;
      extrema.Points(i, p, q);
      // The two feet may lie up to 1e-7 apart, so their midpoint stands for the crossing.
      out.push_back((real(p) + real(q)) * 0.5);
    }
  return out;
}

void expectSamePoints(const Points& ours, const Points& theirs)
{
  // A failure here returns from this helper only, and the calling test goes on. Equal counts also
  // ensure that theirs is not empty when the loop runs.
  ASSERT_EQ(ours.size(), theirs.size());
  for (const QRNReal3D& q : ours) {
    double best = 1e300;
    for (const QRNReal3D& p : theirs)
      best = std::min(best, (p - q).norm());
    EXPECT_LT(best, 1e-6);
  }
}

TEST_F(ArcOcctCheck, CurveCrossingsMatchZeroDistanceExtrema)
{
  // Coplanar pairs that cross away from their ends.
  const QRNMatrix3D m = rotationMatrix(0.4, 0.3, -0.2);
  const QRNReal3D c(1, 2, -1);
  struct Case
  {
    double a1, b1, s1, w1, a2, b2, s2, w2;
    QRNReal3D offset;
  };
  // The offsets have z = 0 and are turned by m, which keeps both arcs in one plane. The first pair
  // gives its second arc axes 1.2 and 2.5, so init must swap them before trimmed is called.
  for (const Case& k : {Case{3, 1, 0.1, 6.0, 1.2, 2.5, 0.3, 5.5, {0.1, 0.2, 0}},
                        Case{2, 2, 0.3, 6.0, 2, 2, 0.2, 6.0, {1.5, 0.5, 0}},
                        Case{3, 1.5, 0.2, 3.0, 2, 1, 2.0, 3.5, {0.5, 1.0, 0}}}) {
    QRNArc a(&record, k.a1, k.b1, k.s1, k.w1, c, m);
    QRNArc b(&record, k.a2, k.b2, k.s2, k.w2, c + m * k.offset, m);
    ASSERT_TRUE(a.init(true));
    ASSERT_TRUE(b.init(true));
    QRNReal3D* found = nullptr;
    const Points ours = taken(a.intersects(static_cast<QRNLine*>(&b), 1e-8, found, computation), found);
    expectSamePoints(ours, zeroDistancePairs(trimmed(a), trimmed(b)));
    // Two empty lists would compare as equal, so at least one crossing is required.
    EXPECT_GE(ours.size(), 1u);

    // The arc against a rational curve: the other arc's exact form.
    std::unique_ptr<QRNNUBSCurve> rational(b.toNURBS());
    ASSERT_TRUE(rational->init(true));
    const Points viaNurbs = taken(a.intersects(rational.get(), 1e-8, found, computation), found);
    expectSamePoints(viaNurbs, ours);
  }
}

TEST_F(ArcOcctCheck, MinSampleChordsStayWithinTheTolerance)
{
  for (int n = 0; n < 12; ++n) {
    QRNArc arc = randomArc(n % 4 == 0);
    Handle(Geom_Curve) c = trimmed(arc);
    for (double tol : {1e-2, 1e-3}) {
      const Points pts = arc.minSample(tol);
      ASSERT_GE(pts.size(), 2u);
      double worst = 0;
      for (size_t i = 1; i < pts.size(); ++i)
        for (int j = 1; j < 8; ++j) {
          const QRNReal3D q = pts[i - 1] + (pts[i] - pts[i - 1]) * (j / 8.0);
          GeomAPI_ProjectPointOnCurve projection(pnt(q), c);
          // Without a perpendicular foot on the trimmed curve LowerDistance has no result and
          // would throw, so such probes are skipped.
          if (projection.NbPoints() > 0)
            worst = std::max(worst, projection.LowerDistance());
        }
      // The probes sit at fixed fractions of each chord: a little over between them.
      EXPECT_LT(worst, 1.3 * tol) << n << " " << tol;
    }
  }
}

// The rational curve against OCCT's rational B-spline: distinct knots with multiplicities.
Handle(Geom_BSplineCurve) occtCurve(const QRNNURBSCurve& c)
{
  const auto& k = c.getKnots();
  std::vector<double> values;
  std::vector<int> counts;
  for (double v : k) {
    // Equal knots are adjacent, so comparing with the last value is enough: {0, 0, 0, 0.4, 1, 1,
    // 1} becomes values {0, 0.4, 1} with counts {3, 1, 3}.
    if (!values.empty() && v == values.back())
      ++counts.back();
    else {
      values.push_back(v);
      counts.push_back(1);
    }
  }
  TColgp_Array1OfPnt poles(1, static_cast<int>(c.getControlPoints().size()));
  TColStd_Array1OfReal weights(1, poles.Length());
  for (int i = 0; i < poles.Length(); ++i) {
    // The OCCT arrays are declared with bounds from 1, the vectors start at 0.
    poles(i + 1) = pnt(c.getControlPoints()[i]);
    weights(i + 1) = c.getWeights()[i];
  }
  TColStd_Array1OfReal knots(1, static_cast<int>(values.size()));
  TColStd_Array1OfInteger mults(1, knots.Length());
  for (int i = 0; i < knots.Length(); ++i) {
    knots(i + 1) = values[i];
    mults(i + 1) = counts[i];
  }
  return new Geom_BSplineCurve(poles, weights, knots, mults, c.getDegree());
}

QRNNURBSCurve randomCurve(QRNSkinParameters* record, std::mt19937& random, int degree, int points)
{
  std::uniform_real_distribution<double> u(0, 1), w(0.2, 3), x(-5, 5);
  std::vector<double> k(degree + 1, 0.0);
  std::vector<double> interior;
  // Both ends repeat degree + 1 times, so this many interior knots bring the total to points +
  // degree + 1. For degree 2 and 7 points: 3 + 4 + 3 = 10.
  for (int i = 0; i < points - degree - 1; ++i)
    interior.push_back(u(random));
  std::sort(interior.begin(), interior.end());
  k.insert(k.end(), interior.begin(), interior.end());
  k.insert(k.end(), degree + 1, 1.0);
  std::vector<double> weights;
  std::vector<QRNReal3D> p;
  for (int i = 0; i < points; ++i) {
    weights.push_back(w(random));
    p.emplace_back(x(random), x(random), x(random));
  }
  return QRNNURBSCurve(record, k, weights, p);
}

TEST_F(ArcOcctCheck, RationalEvaluationMatchesBSplineCurveD0ToD2)
{
  for (int n = 0; n < 30; ++n) {
    QRNNURBSCurve c = randomCurve(&record, random, 1 + n % 4, 6 + n % 5);
    ASSERT_TRUE(c.init(true));
    Handle(Geom_BSplineCurve) o = occtCurve(c);
    for (int i = 0; i <= 25; ++i) {
      const double t = i / 25.0;
      gp_Pnt p;
      gp_Vec d1, d2;
      o->D2(t, p, d1, d2);
      const QRNReal3D v1(d1.X(), d1.Y(), d1.Z()), v2(d2.X(), d2.Y(), d2.Z());
      // The tolerances scale with the size of the value and widen with the order of the
      // derivative, from 1e-12 to 1e-9.
      EXPECT_LE((c.evaluateAt(t) - real(p)).norm(), 1e-12 * (1 + real(p).norm())) << n << " " << t;
      QRNReal3D q, f, s;
      ASSERT_TRUE(c.derivativesAt(t, q, f, s));
      EXPECT_LE((c.derivativeAt(t) - v1).norm(), 1e-10 * (1 + v1.norm())) << n << " " << t;
      EXPECT_LE((f - v1).norm(), 1e-10 * (1 + v1.norm())) << n << " " << t;
      // Inside a span; OCCT takes the right-hand one at a knot, as the span search does.
      EXPECT_LE((s - v2).norm(), 1e-9 * (1 + v2.norm())) << n << " " << t;
    }
  }
}

TEST_F(ArcOcctCheck, KnotInsertionMatchesInsertKnot)
{
  for (int n = 0; n < 20; ++n) {
    QRNNURBSCurve c = randomCurve(&record, random, 2 + n % 3, 7);
    ASSERT_TRUE(c.init(true));
    Handle(Geom_BSplineCurve) o = occtCurve(c);
    const double u = uniform(0.05, 0.95);
    ASSERT_TRUE(c.insertKnot(u, true));
    // Multiplicity 1 and a parametric tolerance of 0, so that OCCT does not merge u with a knot
    // close by.
    o->InsertKnot(u, 1, 0.0);
    ASSERT_EQ(o->NbPoles(), static_cast<int>(c.getControlPoints().size()));
    for (int i = 1; i <= o->NbPoles(); ++i) {
      EXPECT_LE((real(o->Pole(i)) - c.getControlPoints()[i - 1]).norm(), 1e-12) << n << " " << i;
      EXPECT_NEAR(o->Weight(i), c.getWeights()[i - 1], 1e-13) << n << " " << i;
    }
  }
}

}  // namespace
