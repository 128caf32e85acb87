// The elliptic arc: the polar-angle parametrisation, normalisation by init,
// derivatives, length, samplings, boxes, containment, the closed-form
// intersections, editing, transformations, its record and HTML.
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/Rotations.h>

#include <Basics/QRNComputation.h>

#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Points = std::vector<QRNReal3D>;

void expectNear(const QRNReal3D& a, const QRNReal3D& b, double tol = 1e-12)
{
  // With a tolerance of 0 this demands equal coordinates, which several tests use to pin the exact
  // formula. A NaN fails too, since it is not <= anything.
  EXPECT_LE((a - b).norm(), tol) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                 << ", " << b.z << ")";
}

// The reference delays reading the pointer until the intersection call in the same argument list
// has set it. A positive count hands the array over to be freed here; otherwise the result is
// empty.
Points taken(int count, QRNReal3D*& array)
{
  Points out(array, array + std::max(count, 0));
  if (count > 0)
    delete[] array;
  return out;
}

// A tilted frame: columns x, y, normal.
QRNMatrix3D tilted()
{
  return rotationMatrix(0.3, -0.4, 0.7);
}

// The ellipse x²/a² + y²/b² of a world point in the arc's frame, minus 1.
double offEllipse(const QRNArc& arc, const QRNReal3D& p)
{
  const QRNReal3D d = p - arc.getCenter();
  // Only the two in-plane coordinates are taken, so a height above the plane goes unnoticed. With
  // axes 3 and 1, the point (3, 0) gives 0 and (0, 1.1) gives 0.21.
  const double x = d.dot(arc.getOrientation().column(0)), y = d.dot(arc.getOrientation().column(1));
  const double a = arc.getMajorAxis(), b = arc.getMinorAxis();
  return x * x / (a * a) + y * y / (b * b) - 1.0;
}

struct ArcTest : ::testing::Test
{
  QRNSkinParameters record;
  QRNComputation computation;
  const QRNReal3D c{1, -2, 0.5};

  // The arc is returned before init, so a test can look at raw angles and axes. All arcs made here
  // share the centre c, and the caller owns the result.
  std::unique_ptr<QRNArc> arc(double a, double b, double start, double sweep, const QRNMatrix3D& m = tilted())
  {
    return std::make_unique<QRNArc>(&record, a, b, start, sweep, c, m);
  }
};

TEST_F(ArcTest, PointsLieOnTheRayAtTheirPolarAngle)
{
  // The polar angle, not the eccentric anomaly: the point at θ is on the ray at θ.
  auto e = arc(3, 1, 0.2, 2.5);
  ASSERT_TRUE(e->init(true));
  for (double t : {0.0, 0.1, 0.37, 0.5, 0.9, 1.0}) {
    // The angles run from 0.2 to 2.7, inside (0, π), so atan2 returns them directly with no turn
    // to add.
    const double theta = 0.2 + 2.5 * t;
    const QRNReal3D d = e->evaluateAt(t) - c;
    const QRNMatrix3D m = tilted();
    EXPECT_NEAR(std::atan2(d.dot(m.column(1)), d.dot(m.column(0))), theta, 1e-12);
    EXPECT_NEAR(d.dot(m.column(2)), 0.0, 1e-12);
    EXPECT_NEAR(offEllipse(*e, e->evaluateAt(t)), 0.0, 1e-12);
    EXPECT_NEAR(e->angle(e->evaluateAt(t)), theta, 1e-12);
  }
  double x = 0, y = 0;
  e->ellipseXY(M_PI / 4, &x, &y);
  // The polar radius ab / sqrt(b² cos² + a² sin²) at 45°: 3 / √5 = 1.342, so x = y = 0.949, and
  // x²/9 + y² = 0.1 + 0.9 = 1.
  const double r = 3.0 / std::sqrt(1.0 / 2 + 9.0 / 2);
  EXPECT_NEAR(x, r / std::sqrt(2.0), 1e-14);
  EXPECT_NEAR(y, r / std::sqrt(2.0), 1e-14);
  // Both semi-axes zero: the radius falls back to their mean.
  QRNArc point(&record, 0, 0, 0, 1, c, QRNMatrix3D());
  expectNear(point.evaluateAt(0.5), c);
}

TEST_F(ArcTest, InitNormalisesAndKeepsThePointsInOrder)
{
  struct Case
  {
    const char* what;
    double a, b, start, sweep;
    double wantA, wantB, wantStart, wantSweep;
  };
  const double pi = M_PI;
  // Swapping the axes turns the frame by a quarter, hence start + π/2. A negative sweep is
  // mirrored as θ' = π - θ: 0.3 down to -0.7 becomes π - 0.3 up to π + 0.7. The last row chains
  // both and then adds 2π, because π - 6.571 is negative.
  const Case cases[] = {
      {"minor above major", 1, 2, 0.3, 1.0, 2, 1, 0.3 + pi / 2, 1.0},
      {"negative sweep", 2, 1, 0.3, -1.0, 2, 1, pi - 0.3, 1.0},
      {"negative start", 2, 1, -0.5, 1.0, 2, 1, 2 * pi - 0.5, 1.0},
      {"start of several turns", 2, 1, 0.5 + 6 * pi, 1.0, 2, 1, 0.5, 1.0},
      {"whole ellipse", 2, 1, 0.0, 2 * pi, 2, 1, 0.0, 2 * pi},
      {"circle, both", 1, 1.5, 5.0, -2.0, 1.5, 1, pi - (5.0 + pi / 2) + 2 * pi, 2.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto e = arc(k.a, k.b, k.start, k.sweep);
    // Sampled before init, which therefore may change the numbers and the frame but neither the
    // points nor their direction of travel.
    Points before;
    for (int i = 0; i <= 10; ++i)
      before.push_back(e->evaluateAt(i / 10.0));
    ASSERT_TRUE(e->init(true));
    // The axes are compared exactly, since init may exchange them but not recompute them.
    EXPECT_EQ(e->getMajorAxis(), k.wantA);
    EXPECT_EQ(e->getMinorAxis(), k.wantB);
    EXPECT_NEAR(e->getStartAngle(), k.wantStart, 1e-12);
    EXPECT_NEAR(e->getSweepAngle(), k.wantSweep, 1e-12);
    for (int i = 0; i <= 10; ++i)
      expectNear(e->evaluateAt(i / 10.0), before[i]);
  }
  // Above a whole turn the surplus goes; huge or non-finite angles end.
  auto over = arc(2, 1, 0, 2 * pi + 0.1);
  ASSERT_TRUE(over->init(true));
  EXPECT_NEAR(over->getSweepAngle(), 0.1, 1e-12);
  auto huge = arc(2, 1, 1e300, 1e300);
  // The result of init is ignored, as angles this large carry no meaningful remainder. What
  // matters is that the call returns and the ranges hold.
  huge->init(false);
  EXPECT_GE(huge->getStartAngle(), 0.0);
  EXPECT_LE(huge->getSweepAngle(), 2 * pi);
  // Just below 0 the turn added rounds to 2π: the start is 0, and a second init keeps it.
  auto almost = arc(2, 1, -1e-17, 1.0);
  ASSERT_TRUE(almost->init(true));
  EXPECT_EQ(almost->getStartAngle(), 0.0);
  auto endless = arc(2, 1, INFINITY, 1.0);
  EXPECT_FALSE(endless->init(true));
}

TEST_F(ArcTest, InitRejectsArcsBelowTheTolerance)
{
  EXPECT_FALSE(arc(0.0005, 0.0001, 0, 1)->init(true));
  // The same tiny arc passes with false, so the argument decides whether the size is checked.
  EXPECT_TRUE(arc(0.0005, 0.0001, 0, 1)->init(false));
  // No sweep: the circum-polygon is the whole ellipse, but the arc is a point.
  auto still = arc(2, 1, 0.5, 0.0);
  EXPECT_FALSE(still->init(true));
  EXPECT_TRUE(still->init(false));
  EXPECT_GE(still->computeOptimalNumSteps(), 1);
  // With a sweep of 0 a division by it would give no usable parameter; the answer has to be
  // exactly 0, even for a point far away.
  EXPECT_EQ(still->parameterAt(c + QRNReal3D(5, 5, 5)), 0.0);
  // The ellipse is about 1.92 long per radian here, so the two sweeps give lengths of some 0.0008
  // and 0.0019, on either side of the limit.
  EXPECT_FALSE(arc(2, 1, 0.5, 0.0004)->init(true));
  EXPECT_TRUE(arc(2, 1, 0.5, 0.001)->init(true));
}

TEST_F(ArcTest, DerivativesExactForCirclesAndByDifferencesOtherwise)
{
  auto circle = arc(2, 2, 0.4, 2.0);
  ASSERT_TRUE(circle->init(true));
  const QRNMatrix3D m = tilted();
  for (double t : {0.0, 0.3, 1.0}) {
    const double theta = 0.4 + 2.0 * t;
    // The last factor is the sweep, dθ/dt, by the chain rule. The second derivative further down
    // carries its square, 4.
    const QRNReal3D exact = m * QRNReal3D(-2 * std::sin(theta), 2 * std::cos(theta), 0) * 2.0;
    expectNear(circle->derivativeAt(t), exact, 1e-14);
    QRNReal3D p, d1, d2;
    ASSERT_TRUE(circle->derivativesAt(t, p, d1, d2));
    expectNear(p, circle->evaluateAt(t), 0);
    // A central difference with step 0.001, so the divisor 0.002 becomes the factor 500. At t = 0
    // and t = 1 it needs evaluateAt to continue beyond the ends.
    expectNear(d1, (circle->evaluateAt(t + 0.001) - circle->evaluateAt(t - 0.001)) * 500.0, 0);
    // Pins that derivativesAt uses differences even for a circle, where derivativeAt is exact. The
    // difference is off by about h²/6 · 2 · 2³ = 2.7e-6, inside the 1e-5 allowed next.
    EXPECT_GT((d1 - exact).norm(), 0.0);
    expectNear(d1, exact, 1e-5);
    const QRNReal3D second = m * QRNReal3D(-2 * std::cos(theta), -2 * std::sin(theta), 0) * 4.0;
    expectNear(d2, second, 1e-4);
  }
  auto e = arc(3, 1, 0.4, 2.0);
  ASSERT_TRUE(e->init(true));
  // For an ellipse derivativeAt itself is the central difference, equal to the last bit.
  expectNear(e->derivativeAt(0.5), (e->evaluateAt(0.501) - e->evaluateAt(0.499)) * 500.0, 0);
}

TEST_F(ArcTest, LengthOfCirclesExactlyAndOfEllipsesBy50Chords)
{
  auto circle = arc(2, 2, 0.4, 2.5);
  ASSERT_TRUE(circle->init(true));
  EXPECT_EQ(circle->getLength(), 2.5 * 2);
  // The elliptic arc length from SciPy's incomplete elliptic integral of the
  // second kind, over the eccentric anomalies of the ends.
  const double a = 3, b = 1, start = 0.2, sweep = 2.5;
  auto e = arc(a, b, start, sweep);
  ASSERT_TRUE(e->init(true));
  // No correction for turns is needed: both ends, 0.2 and 2.7, lie between 0 and π, where atan2 is
  // continuous.
  const auto eccentric = [&](double theta) { return std::atan2(a * std::sin(theta), b * std::cos(theta)); };
  std::ostringstream script;
  // 17 significant digits carry a double through text unchanged, so Python works with the same
  // ends.
  script.precision(17);
  script << "from scipy.special import ellipeinc\nimport math\n"
         << "a, b, e0, e1 = " << a << ", " << b << ", " << eccentric(start) << ", " << eccentric(start + sweep)
         << "\n"
         << "m = 1 - (b / a) ** 2\n"
         << "# E measured from the minor axis: s = a (E(pi/2 - e0) - E(pi/2 - e1))\n"
         << "print(repr(a * (ellipeinc(math.pi / 2 - e0, m) - ellipeinc(math.pi / 2 - e1, m))))\n";
  const TestSupport::ToolResult r = TestSupport::RunTool({"/usr/bin/python3", "-c", script.str()});
  ASSERT_EQ(r.status, 0) << r.out;
  const double exact = std::stod(r.out);
  // Chords between points of a curve can't be longer than the curve, so the sum must fall short of
  // the exact length, here by less than 0.1 %.
  EXPECT_LT(e->getLength(), exact);
  EXPECT_GT(e->getLength(), exact * (1 - 1e-3));
}

TEST_F(ArcTest, SampleByCountAndByChord)
{
  auto e = arc(3, 1, 0.2, 4.0);
  ASSERT_TRUE(e->init(true));
  // A count of 0 still yields both ends; otherwise n steps give n + 1 points.
  EXPECT_EQ(e->sample(0).size(), 2u);
  const Points even = e->sample(12);
  ASSERT_EQ(even.size(), 13u);
  expectNear(even.front(), e->evaluateAt(0));
  expectNear(even.back(), e->evaluateAt(1));
  // Relaxed chords are more even than those of equal angles.
  const auto spread = [](const Points& p) {
    double shortest = 1e300, longest = 0;
    for (size_t i = 1; i < p.size(); ++i) {
      shortest = std::min(shortest, (p[i] - p[i - 1]).norm());
      longest = std::max(longest, (p[i] - p[i - 1]).norm());
    }
    return longest / shortest;
  };
  Points equalAngles;
  for (int i = 0; i <= 12; ++i) {
    QRNArc piece(&record, 3, 1, 0.2, 4.0 * i / 12.0, c, tilted());
    // The end of a piece with sweep 4i/12 is the point at angle 0.2 + 4i/12. The pieces skip init,
    // which would reject the one without sweep.
    equalAngles.push_back(piece.evaluateAt(1));
  }
  EXPECT_LT(spread(even), 0.5 * spread(equalAngles));

  // A chord length that is zero or negative can't be divided into the length, so only the two ends
  // come back.
  for (double chord : {0.0, -1.0}) {
    const Points ends = e->sample(chord, 0.0);
    ASSERT_EQ(ends.size(), 2u);
    expectNear(ends[1], e->evaluateAt(1));
  }
  // Chords about the asked length; a fine chord on a long arc ends promptly
  // (the step count grows with length over chord, not over chord squared).
  auto big = arc(4, 1.5, 0.0, 2 * M_PI);
  ASSERT_TRUE(big->init(true));
  for (double chord : {0.5, 0.01}) {
    const auto begin = std::chrono::steady_clock::now();
    const Points pts = big->sample(chord, 0.0);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
    // The number of steps should be near length / chord. The 5 % covers chords that are not quite
    // even, the 2 covers rounding when there are few steps.
    EXPECT_NEAR(static_cast<double>(pts.size() - 1), big->getLength() / chord, 0.05 * big->getLength() / chord + 2);
    // The loop stops before the last chord, which is not held to this limit.
    for (size_t i = 1; i + 1 < pts.size(); ++i)
      EXPECT_LT((pts[i] - pts[i - 1]).norm(), 1.2 * chord);
  }
  // A circle: chords at most the asked one.
  auto circle = arc(2, 2, 0, M_PI);
  ASSERT_TRUE(circle->init(true));
  const Points cp = circle->sample(0.3, 0.0);
  for (size_t i = 1; i < cp.size(); ++i)
    EXPECT_LE((cp[i] - cp[i - 1]).norm(), 0.3 + 1e-12);
}

TEST_F(ArcTest, MinSampleOfCirclesKeepsItsFloors)
{
  struct Case
  {
    double sweep;
    size_t atLeast;
  };
  // The tolerance of 10 exceeds the radius, so deviation alone would ask for hardly any steps and
  // only the floor by sweep remains. Without one, a whole circle could shrink to its coinciding
  // ends.
  for (const Case& k : {Case{1.0, 2}, Case{M_PI, 3}, Case{1.5 * M_PI, 4}, Case{2 * M_PI, 4}}) {
    auto circle = arc(2, 2, 0.3, k.sweep);
    ASSERT_TRUE(circle->init(true));
    const Points pts = circle->minSample(10.0);
    EXPECT_GE(pts.size(), k.atLeast) << k.sweep;
    expectNear(pts.back(), circle->evaluateAt(1), 1e-12);
  }
  auto circle = arc(2, 2, 0.3, 2.0);
  ASSERT_TRUE(circle->init(true));
  const Points fine = circle->minSample(1e-4);
  // Chord deviation r (1 - cos(h/2)) within the tolerance, with one step fewer above it.
  const double h = 2.0 / (fine.size() - 1);
  EXPECT_LE(2 * (1 - std::cos(h / 2)), 1e-4);
  EXPECT_GT(2 * (1 - std::cos(2.0 / (fine.size() - 2) / 2)), 1e-4);
  // The second argument caps the chord length and takes over here, as a tolerance of 1 alone would
  // allow longer chords.
  const Points limited = circle->minSample(1.0, 0.5);
  for (size_t i = 1; i < limited.size(); ++i)
    EXPECT_LE((limited[i] - limited[i - 1]).norm(), 0.5 + 1e-12);
}

TEST_F(ArcTest, MinSampleOfEllipsesKeepsChordsAndEnds)
{
  auto e = arc(3, 1, 0.2, 5.0);
  ASSERT_TRUE(e->init(true));
  const Points pts = e->minSample(0.01, 0.8);
  ASSERT_GE(pts.size(), 3u);
  expectNear(pts.front(), e->evaluateAt(0));
  expectNear(pts.back(), e->evaluateAt(1));
  // For ellipses the cap is approximate, so a chord may exceed 0.8 by up to 0.1.
  for (size_t i = 1; i < pts.size(); ++i)
    EXPECT_LE((pts[i] - pts[i - 1]).norm(), 0.8 + 0.1);
  for (const QRNReal3D& p : pts)
    EXPECT_NEAR(offEllipse(*e, p), 0.0, 1e-12);
}

TEST_F(ArcTest, BoxesEncloseTheArcAndHugTheWholeEllipse)
{
  auto whole = arc(3, 1, 0.0, 2 * M_PI, QRNMatrix3D());
  ASSERT_TRUE(whole->init(true));
  // In the identity frame the extremes are the semi-axes themselves, and the box has no thickness
  // along z.
  expectNear(whole->getBoundingBox().min, c + QRNReal3D(-3, -1, 0), 1e-12);
  expectNear(whole->getBoundingBox().max, c + QRNReal3D(3, 1, 0), 1e-12);
  // Small, large and wrapping arcs: every point inside the box and the oriented box.
  struct Case
  {
    double start, sweep;
  };
  // The second case runs from 5.9 to 6.9 and so passes 2π, the last from 3.0 to 9.2, nearly a full
  // turn. Axis extremes beyond 2π have to be included as well.
  for (const Case& k : {Case{0.1, 0.3}, Case{5.9, 1.0}, Case{1.0, 4.9}, Case{3.0, 6.2}}) {
    auto e = arc(3, 1, k.start, k.sweep);
    ASSERT_TRUE(e->init(true));
    const QRNBox& box = e->getBoundingBox();
    const QRNOrientedBox oriented = e->getOrientedBox();
    for (int i = 0; i <= 200; ++i) {
      const QRNReal3D p = e->evaluateAt(i / 200.0);
      for (int j = 0; j < 3; ++j) {
        EXPECT_GE(p[j], box.min[j] - 1e-12);
        EXPECT_LE(p[j], box.max[j] + 1e-12);
      }
      EXPECT_TRUE(oriented.contains(p, 1e-9)) << k.start << " " << k.sweep << " " << i;
    }
  }
  double* xy = nullptr;
  auto e = arc(3, 1, 0.2, M_PI);
  ASSERT_TRUE(e->init(true));
  const int n = e->computeXYShadow(xy);
  ASSERT_EQ(n, 8);
  // The buffer holds x, y pairs, so point 7 sits at 14 and 15. The last point must be the arc's
  // end exactly. The caller frees the buffer.
  EXPECT_EQ(xy[2 * 7], e->evaluateAt(1).x);
  EXPECT_EQ(xy[2 * 7 + 1], e->evaluateAt(1).y);
  delete[] xy;
}

TEST_F(ArcTest, ParameterAtAndContains)
{
  auto e = arc(3, 1, 0.2, 4.0);
  ASSERT_TRUE(e->init(true));
  const QRNReal3D normal = tilted().column(2);
  for (double t : {0.0, 0.15, 0.5, 0.83, 1.0}) {
    EXPECT_NEAR(e->parameterAt(e->evaluateAt(t)), t, 1e-9);
    // Off the plane and slightly off the curve: still the nearest parameter region.
    double found = -1;
    EXPECT_TRUE(e->contains(e->evaluateAt(t) + normal * 1e-4, found, 1e-3));
    EXPECT_NEAR(found, t, 1e-3);
  }
  // Ellipse points outside the sweep: the end nearer along the window centred on the arc.
  EXPECT_EQ(e->parameterAt(e->evaluateAt(1.1)), 1.0);
  EXPECT_EQ(e->parameterAt(e->evaluateAt(-0.15)), 0.0);
  double t = -1;
  EXPECT_FALSE(e->contains(c, t, 1e-3));
  // The factor scales about the world origin and moves the point by more than 0.01, well over the
  // tolerance of 0.001.
  EXPECT_FALSE(e->contains(e->evaluateAt(0.5) * 1.01, t, 1e-3));
  // Close to an end: that end's parameter exactly.
  EXPECT_TRUE(e->contains(e->evaluateAt(1e-6), t, 1e-3));
  EXPECT_EQ(t, 0.0);
}

TEST_F(ArcTest, StraightLinesMeetTheEllipticCylinder)
{
  auto e = arc(3, 1, 0.0, M_PI, QRNMatrix3D());
  ASSERT_TRUE(e->init(true));
  // The stale 42 checks that the list is replaced and not appended to.
  std::vector<double> s{42};
  // Along x through the centre: ±3 on the whole ellipse, both on the upper half's ends.
  EXPECT_EQ(e->intersectsStraightLine(c + QRNReal3D(-5, 0, 7), QRNReal3D(2, 0, 0), 1e-6, s, true), 2);
  EXPECT_NEAR(std::min(s[0], s[1]), 2.0, 1e-12);
  EXPECT_NEAR(std::max(s[0], s[1]), 8.0, 1e-12);
  // Along y: only the upper crossing is on the arc.
  EXPECT_EQ(e->intersectsStraightLine(c + QRNReal3D(1, -4, 0), QRNReal3D(0, 1, 0), 1e-6, s, false), 1);
  // At x = 1 the ellipse has y = ±√8/3 = ±0.943, and the line starts 4 below the centre, so the
  // upper crossing is at 4.943.
  EXPECT_NEAR(s[0], 4.0 + std::sqrt(8.0) / 3.0, 1e-12);
  EXPECT_EQ(e->intersectsStraightLine(c + QRNReal3D(1, -4, 0), QRNReal3D(0, 1, 0), 1e-6, s, true), 2);
  // No direction, a miss, and a line along the normal.
  EXPECT_EQ(e->intersectsStraightLine(c, QRNReal3D(), 1e-6, s, true), 0);
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(e->intersectsStraightLine(c + QRNReal3D(0, 5, 0), QRNReal3D(1, 0, 0), 1e-6, s, true), 0);
  // This line lies on the cylinder along its whole length, so there is no single crossing and the
  // count is 0.
  EXPECT_EQ(e->intersectsStraightLine(c + QRNReal3D(3, 0, 0), QRNReal3D(0, 0, 1), 1e-6, s, true), 0);
}

TEST_F(ArcTest, PlanesInTheirFourCases)
{
  const double tol = 1e-6;
  auto e = arc(3, 1, 0.0, M_PI, QRNMatrix3D());
  ASSERT_TRUE(e->init(true));
  struct Case
  {
    const char* what;
    QRNReal3D point, normal;
    std::vector<QRNReal3D> want;
  };
  // From x²/9 + y² = 1 at x = 1. In the same way y = 0.5 gives x = ±√6.75 = ±2.598.
  const double yAt1 = std::sqrt(8.0) / 3.0;
  const Case cases[] = {
      {"parallel", c + QRNReal3D(0, 0, 1), QRNReal3D(0, 0, 2), {}},
      {"across x, on the arc", c + QRNReal3D(1, 0, 0), QRNReal3D(1, 0, 0), {c + QRNReal3D(1, yAt1, 0)}},
      {"across x, beyond the ellipse", c + QRNReal3D(4, 0, 0), QRNReal3D(1, 0, 0), {}},
      {"across y, both", c + QRNReal3D(0, 0.5, 0), QRNReal3D(0, 1, 0),
       {c + QRNReal3D(-std::sqrt(6.75), 0.5, 0), c + QRNReal3D(std::sqrt(6.75), 0.5, 0)}},
      {"tangent at the top", c + QRNReal3D(0, 1, 0), QRNReal3D(0, 1, 0), {c + QRNReal3D(0, 1, 0)}},
      {"across y, below the arc", c + QRNReal3D(0, -0.5, 0), QRNReal3D(0, 1, 0), {}},
      {"oblique, one", c, QRNReal3D(1, -1, 0), {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    QRNReal3D* found = nullptr;
    const Points got = taken(e->intersectsPlane(k.point, k.normal, tol, found), found);
    if (std::string(k.what) == "oblique, one") {
      // The plane x = y meets the upper half once.
      ASSERT_EQ(got.size(), 1u);
      EXPECT_NEAR(got[0].x - c.x, got[0].y - c.y, 1e-12);
      EXPECT_NEAR(offEllipse(*e, got[0]), 0.0, 1e-12);
      continue;
    }
    ASSERT_EQ(got.size(), k.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      bool matched = false;
      // The order of the points is left open, so each is looked up among those wanted.
      for (const QRNReal3D& w : k.want)
        matched = matched || (got[i] - w).norm() < 1e-6;
      EXPECT_TRUE(matched) << got[i].x << " " << got[i].y;
    }
  }
}

TEST_F(ArcTest, CurveIntersectionsDispatchAndSkipOneEllipse)
{
  const double tol = 1e-6;
  struct Case
  {
    const char* what;
    double a1, b1, s1, w1;
    double a2, b2, s2, w2;
    QRNReal3D offset;
    int want;
  };
  // Two arcs of one ellipse have no isolated crossings to report, so the answer is 0 even where
  // they share an end. The offset circles meet at x = 1, y = ±√3, of which the half arcs contain
  // the upper. The last pair meets where x² = y² = 0.9, in all four quadrants.
  const Case cases[] = {
      {"one circle, overlapping", 2, 2, 0.0, 2.0, 2, 2, 1.0, 2.0, {}, 0},
      {"one circle, touching ends", 2, 2, 0.0, 1.0, 2, 2, 1.0, 1.0, {}, 0},
      {"one ellipse", 3, 1, 0.0, 2.0, 3, 1, 1.0, 2.0, {}, 0},
      {"two circles crossing", 2, 2, 0.0, M_PI, 2, 2, 0.0, M_PI, {2, 0, 0}, 1},
      {"ellipses crossing twice", 3, 1, 0.0, 2 * M_PI, 1, 3, 0.0, 2 * M_PI, {}, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    QRNArc a(&record, k.a1, k.b1, k.s1, k.w1, c, QRNMatrix3D());
    QRNArc b(&record, k.a2, k.b2, k.s2, k.w2, c + k.offset, QRNMatrix3D());
    ASSERT_TRUE(a.init(true));
    ASSERT_TRUE(b.init(true));
    QRNReal3D* found = nullptr;
    // The cast selects the overload for a general curve, which must find out for itself that it
    // was given an arc.
    const Points got = taken(a.intersects(static_cast<QRNLine*>(&b), tol, found, computation), found);
    ASSERT_EQ(static_cast<int>(got.size()), k.want);
    for (const QRNReal3D& p : got) {
      EXPECT_NEAR(offEllipse(a, p), 0.0, 1e-6);
      EXPECT_NEAR(offEllipse(b, p), 0.0, 1e-6);
    }
  }
  QRNArc a(&record, 2, 2, 0.0, M_PI, c, QRNMatrix3D());
  ASSERT_TRUE(a.init(true));
  QRNReal3D* found = nullptr;
  // Null is answered with 0 by either overload, so found is not touched by taken here.
  EXPECT_EQ(a.intersects(static_cast<QRNLine*>(nullptr), tol, found, computation), 0);
  EXPECT_EQ(a.intersects(static_cast<QRNArc*>(nullptr), tol, found, computation), 0);
  // A segment through the top of the half circle, from either side.
  QRNSegment s(&record, c + QRNReal3D(0.5, -1, 0), c + QRNReal3D(0.5, 3, 0));
  ASSERT_TRUE(s.init(true));
  const Points viaArc = taken(a.intersects(static_cast<QRNLine*>(&s), tol, found, computation), found);
  ASSERT_EQ(viaArc.size(), 1u);
  expectNear(viaArc[0], c + QRNReal3D(0.5, std::sqrt(3.75), 0), 1e-6);
  const Points viaSegment = taken(s.intersects(&a, tol, found, computation), found);
  ASSERT_EQ(viaSegment.size(), 1u);
  expectNear(viaSegment[0], viaArc[0], 1e-6);
}

TEST_F(ArcTest, InverseStretchAndSplits)
{
  auto e = arc(3, 1, 0.2, 4.0);
  ASSERT_TRUE(e->init(true));
  std::unique_ptr<QRNLine> back(e->inverse());
  const auto& b = static_cast<QRNArc&>(*back);
  // Before init the reversed arc starts at the old end, 0.2 + 4, with a negative sweep. After init
  // the sweep is positive, and the points still have to run backwards.
  EXPECT_EQ(b.getStartAngle(), 4.2);
  EXPECT_EQ(b.getSweepAngle(), -4.0);
  for (double t : {0.0, 0.3, 1.0})
    expectNear(back->evaluateAt(t), e->evaluateAt(1 - t));
  ASSERT_TRUE(back->init(true));
  for (double t : {0.0, 0.3, 1.0})
    expectNear(back->evaluateAt(t), e->evaluateAt(1 - t));

  // With false the end moves to the point, with true the start. The original stays as it is and
  // the caller owns the new curve.
  std::unique_ptr<QRNLine> longer(e->stretchTo(e->evaluateAt(0.5) * 1.0, false));
  ASSERT_TRUE(longer);
  expectNear(longer->evaluateAt(1), e->evaluateAt(0.5));
  expectNear(longer->evaluateAt(0), e->evaluateAt(0));
  std::unique_ptr<QRNLine> later(e->stretchTo(e->evaluateAt(0.25), true));
  ASSERT_TRUE(later);
  expectNear(later->evaluateAt(0), e->evaluateAt(0.25));
  expectNear(later->evaluateAt(1), e->evaluateAt(1));
  // Moving the end onto the start leaves no arc, so null is returned.
  EXPECT_FALSE(e->stretchTo(e->evaluateAt(0), false));

  QRNLine* first = nullptr;
  QRNLine* second = nullptr;
  // Parameters this close to an end, 5e-9 away from it, count as the end itself and leave nothing
  // to split.
  for (double t : {0.0, 5e-9, 0.999999995, 1.0}) {
    EXPECT_FALSE(e->splitCurve(t, first, second, true));
    EXPECT_EQ(first, nullptr);
  }
  ASSERT_TRUE(e->splitCurve(0.3, first, second, true));
  // The raw pointers are used again for the next split, so the first two pieces need owners now.
  std::unique_ptr<QRNLine> p1(first), p2(second);
  expectNear(first->evaluateAt(1), e->evaluateAt(0.3));
  expectNear(second->evaluateAt(0), e->evaluateAt(0.3));
  expectNear(second->evaluateAt(1), e->evaluateAt(1));
  // A piece below the tolerance is dropped and reported.
  EXPECT_FALSE(e->splitCurve(1e-7, first, second, true));
  EXPECT_EQ(first, nullptr);

  // The list already holds a curve, which shows that pieces are appended. It lives on the stack,
  // so only entries 1 and 2 are deleted below.
  QRNSegment keep(&record, QRNReal3D(), QRNReal3D(1, 0, 0));
  std::vector<QRNLine*> pieces{&keep};
  // The ends 0 and 1 add no cut, so one real parameter gives two pieces. With the ends alone, as
  // further down, the call returns false.
  ASSERT_TRUE(e->splitCurve({0.5, 0.0, 1.0}, pieces));
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0], &keep);
  expectNear(pieces[1]->evaluateAt(0), e->evaluateAt(0));
  expectNear(pieces[1]->evaluateAt(1), e->evaluateAt(0.5));
  expectNear(pieces[2]->evaluateAt(1), e->evaluateAt(1));
  delete pieces[1];
  delete pieces[2];
  pieces.clear();
  EXPECT_FALSE(e->splitCurve({0.0, 1.0}, pieces));
  ASSERT_TRUE(e->splitCurve({0.25, 0.5, 0.75}, pieces));
  EXPECT_EQ(pieces.size(), 4u);
  for (QRNLine* p : pieces)
    delete p;
}

TEST_F(ArcTest, ArcsThroughThreePoints)
{
  // Points on one line, or two that coincide, determine no circle, so null is returned.
  EXPECT_EQ(QRNArc::createArcByPoints(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1), QRNReal3D(3, 3, 3), &record), nullptr);
  EXPECT_EQ(QRNArc::createArcByPoints(QRNReal3D(1, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0), &record), nullptr);
  const QRNMatrix3D m = tilted();
  const QRNReal3D o(2, 1, -1);
  const double r = 1.5;
  const auto on = [&](double theta) { return o + m * QRNReal3D(r * std::cos(theta), r * std::sin(theta), 0); };
  struct Case
  {
    double a1, a2, a3;
  };
  // Short, beyond half a turn, and clockwise (the arc runs from the third point).
  for (const Case& k : {Case{0.0, 0.5, 1.0}, Case{0.0, 2.0, 4.5}, Case{3.0, 2.0, 0.5}}) {
    std::unique_ptr<QRNArc> a(QRNArc::createArcByPoints(on(k.a1), on(k.a2), on(k.a3), &record));
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->getMajorAxis(), r, 1e-12);
    expectNear(a->getCenter(), o, 1e-12);
    // The arc starts at the third point and ends at the first in all three cases, whichever way
    // round the points were given.
    expectNear(a->evaluateAt(0), on(k.a3), 1e-12);
    expectNear(a->evaluateAt(1), on(k.a1), 1e-12);
    ASSERT_TRUE(a->init(true));
    double t = -1;
    // The ends fit two arcs of the same circle; only the right one has the second point inside.
    // For 0, 2 and 4.5 the short way round from 4.5 to 2π would miss it.
    EXPECT_TRUE(a->contains(on(k.a2), t, 1e-9));
    EXPECT_GT(t, 0.0);
    EXPECT_LT(t, 1.0);
  }
}

TEST_F(ArcTest, TransformsKeepTheSense)
{
  auto e = arc(3, 1, 0.2, 2.0, QRNMatrix3D());
  ASSERT_TRUE(e->init(true));
  const QRNMatrix3D mirror(1, 0, 0, 0, 1, 0, 0, 0, -1);
  const QRNMatrix3D turn = rotationMatrix(0.5, 0.2, -0.3);
  // The last two matrices are reflections. The points must follow them, but the frame must stay
  // right-handed; for a planar curve this can be done by reversing the normal.
  for (const QRNMatrix3D& m : {turn, mirror * turn, QRNMatrix3D(-1, 0, 0, 0, 1, 0, 0, 0, 1)}) {
    auto r = arc(3, 1, 0.2, 2.0, QRNMatrix3D());
    ASSERT_EQ(r->rotate(m), 0);
    r->init(true);
    for (double t : {0.0, 0.4, 1.0})
      expectNear(r->evaluateAt(t), m * e->evaluateAt(t), 1e-12);
    EXPECT_GT(r->getOrientation().determinant(), 0.0);
  }
  auto moved = arc(3, 1, 0.2, 2.0, QRNMatrix3D());
  moved->move(QRNReal3D(1, 2, 3));
  moved->scale(2.0);
  // Scaling is about the world origin, so the shift made before it is doubled too.
  expectNear(moved->evaluateAt(0.5), (e->evaluateAt(0.5) + QRNReal3D(1, 2, 3)) * 2.0, 1e-12);
  // The sense of the normal does not matter, as -z is accepted for an arc in the xy plane.
  EXPECT_TRUE(e->liesOnPlaneOrthogonalTo(QRNReal3D(0, 0, -1), 1e-9));
  EXPECT_FALSE(e->liesOnPlaneOrthogonalTo(QRNReal3D(0, 1, 0), 1e-9));
  EXPECT_FALSE(e->isLinear());
  // A tilted circle seen along z becomes an ellipse of the shorter y axis.
  auto tiltedCircle = arc(2, 2, 0.0, M_PI, rotationMatrix(0, 0, M_PI / 3));
  ASSERT_TRUE(tiltedCircle->projectOnPlane(QRNReal3D(0, 0, 5), QRNReal3D(0, 0, 1)));
  EXPECT_NEAR(tiltedCircle->getMajorAxis(), 2.0, 1e-12);
  EXPECT_NEAR(tiltedCircle->getMinorAxis(), 1.0, 1e-12);
  EXPECT_NEAR(tiltedCircle->getCenter().z, 5.0, 1e-12);
  EXPECT_NEAR(tiltedCircle->evaluateAt(0.5).z, 5.0, 1e-12);
  EXPECT_NEAR(tiltedCircle->evaluateAt(0).x, c.x + 2.0, 1e-12);
}

TEST_F(ArcTest, RecordRoundTripsThroughTheDispatcher)
{
  auto e = arc(3, 1, 0.2, 4.0);
  ASSERT_TRUE(e->init(true));
  std::FILE* f = std::tmpfile();
  ASSERT_TRUE(f);
  ASSERT_TRUE(e->saveGeometry(f));
  std::rewind(f);
  char text[1024] = {};
  const size_t n = std::fread(text, 1, sizeof text - 1, f);
  EXPECT_EQ(std::string(text, 6), "\tARC\n\t");
  // One line for the keyword, then the axes, the angles, the centre and three for the frame.
  EXPECT_EQ(std::count(text, text + n, '\n'), 7);
  std::rewind(f);
  char keyword[16];
  // The caller reads the keyword to pick the type, so readGeometry goes on from the line after it.
  ASSERT_EQ(std::fscanf(f, "\t%15s", keyword), 1);
  std::unique_ptr<QRNLine> back(QRNLine::readGeometry(f, keyword, &record));
  std::fclose(f);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->getType(), QRNGeometricalObject::ARC);
  const auto& b = static_cast<QRNArc&>(*back);
  // The numbers must survive the text exactly. The frame is allowed 1e-15 because reading
  // orthonormalises it again.
  EXPECT_EQ(b.getMajorAxis(), e->getMajorAxis());
  EXPECT_EQ(b.getMinorAxis(), e->getMinorAxis());
  EXPECT_EQ(b.getStartAngle(), e->getStartAngle());
  EXPECT_EQ(b.getSweepAngle(), e->getSweepAngle());
  EXPECT_EQ(b.getCenter(), e->getCenter());
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR(b.getOrientation().m[i], e->getOrientation().m[i], 1e-15);

  // The frame read is re-orthonormalised; short lines and a point-sized arc are refused.
  const struct
  {
    const char* body;
    // In the valid record the first two vectors have lengths 2 and 3, and the frame read back must
    // be the identity. Others have a zero vector, or a third one in the plane of the first two,
    // and can't form a frame.
    bool valid;
  } records[] = {
      {"\t2,1\n\t0,1\n\t(0,0,0)\n\t2,0,0\n\t0,3,0\n\t0,0,1\n", true},
      {"\t2,1\n\t0,1\n\t(0,0,0)\n\t2,0,0\n\t0,3,0\n", false},
      {"\t2,1\n\t0\n", false},
      {"\t0.0001,0\n\t0,1\n\t(0,0,0)\n\t1,0,0\n\t0,1,0\n\t0,0,1\n", false},
      {"\t3,1\n\t0.2,4\n\t(0,1,0)\n\t1,0,-1\n\t0,0,0\n\t1,1,11\n", false},
      {"\t3,1\n\t0.2,4\n\t(0,1,0)\n\t1,0,0\n\t0,1,0\n\t2,2,0\n", false},
      {"\t3,1\n\t0.2,4\n\t(0,1,0)\n\t1,0,0\n\t0,1,0\n\t0,7106781180,1\n", false},
      // A third column of 1e-17: it orthonormalises to zero, a frame that would be written and refused.
      {"\t3,1\n\t0.2,4\n\t(0,1,0)\n\t1,0,0\n\t0,1,0\n\t5,0,-1e-17\n", false},
  };
  for (const auto& r : records) {
    std::FILE* in = std::tmpfile();
    std::fputs(r.body, in);
    std::rewind(in);
    // The keyword is passed directly, so the stream starts with the body of the record.
    std::unique_ptr<QRNLine> read(QRNLine::readGeometry(in, "ARC", &record));
    std::fclose(in);
    ASSERT_EQ(static_cast<bool>(read), r.valid) << r.body;
    if (read) {
      const auto& a = static_cast<QRNArc&>(*read);
      EXPECT_EQ(a.getOrientation(), QRNMatrix3D());
    }
  }
}

struct CountingPainter : QRNPainter
{
  int draws = 0, basics = 0;
  void draw(QRNPaintSetting*) override { ++draws; }
  void basicDraw(QRNPaintSetting*) override { ++basics; }
};

TEST_F(ArcTest, HtmlAndItsOwnPainter)
{
  // No init here, so the text shows the values as given to the constructor.
  auto e = arc(3, 1, 0.5, 2.0, QRNMatrix3D());
  std::ostringstream out;
  e->getHTMLInfo(out);
  const std::string html = out.str();
  for (const char* piece : {"<h3>ARC</h3>", "<b>Major axis: </b>3<br />", "<b>Minor axis: </b>1<br />",
                            "<b>Start angle: </b>0.5<br />", "<b>Sweep angle: </b>2<br />", "<b>Center: </b>",
                            "<b>Orientation:</b><br />"})
    EXPECT_NE(html.find(piece), std::string::npos) << piece;
  CountingPainter mine, lines;
  e->draw();
  // The painters are shared by all arcs and all lines and point at local objects here, so both are
  // set back to null before these go out of scope. The checks come after that, so a failure can't
  // leave them set.
  QRNArc::painter = &mine;
  QRNLine::painter = &lines;
  e->draw();
  e->basicDraw();
  QRNArc::painter = nullptr;
  QRNLine::painter = nullptr;
  EXPECT_EQ(mine.draws, 1);
  EXPECT_EQ(mine.basics, 1);
  // The arc's own painter takes the place of the one for lines, so each call is drawn once and not
  // by both.
  EXPECT_EQ(lines.draws + lines.basics, 0);
  std::unique_ptr<QRNArc> copy(e->copy());
  QRNArc assigned(&record);
  assigned = *copy;
  // The copy and the assignment have to carry over every value the evaluation uses, so the points
  // agree with a tolerance of 0.
  expectNear(assigned.evaluateAt(0.3), e->evaluateAt(0.3), 0);
}

}  // namespace
