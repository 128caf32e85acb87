// The canonical rational builders: the nets and weights the shapes are made
// of, their implicit equations over a 60 x 60 parameter grid, the trimming
// rectangles of partial shapes (the sector kept is the one asked for), the
// refusals, and the angles forms against their matrix forms.
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/Rotations.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Surface = std::unique_ptr<QRNNURBSSurface>;
using Implicit = std::function<double(const QRNReal3D&)>;

// The cosine of 45 degrees, which is the weight of the middle control point when a quarter circle
// is written as a rational quadratic arc.
const double kS = std::sqrt(2.0) * 0.5;
// Comparisons with NaN are false, so a check written as "refuse if r <= 0" would let it through.
// The refusal cases use it for that reason.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

// Compares each coordinate by itself. A tolerance of 0 demands equal values, which many net checks
// below use on purpose.
void expectPoint(const QRNReal3D& a, const QRNReal3D& b, double tol, const std::string& what)
{
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

// The largest |f| over 60 x 60 samples of the parameter square, and whether
// every weight is positive.
double worstResidual(QRNNURBSSurface& s, const Implicit& f)
{
  double worst = 0.0;
  // Dividing by 59 makes the samples include both 0 and 1, so the seams, poles and rims are tested
  // as well as the interior.
  for (int i = 0; i < 60; ++i)
    for (int j = 0; j < 60; ++j)
      worst = std::max(worst, std::fabs(f(s.evaluateAt(i / 59.0, j / 59.0))));
  return worst;
}

// Positive weights keep the denominator of the rational surface away from zero. The negated
// comparison also rejects a NaN weight.
bool weightsPositive(const QRNNURBSSurface& s)
{
  const QRNMatrix& w = s.getWeights();
  for (int i = 0; i < w.getRowCount(); ++i)
    for (int j = 0; j < w.getColumnCount(); ++j)
      if (!(w(i, j) > 0.0))
        return false;
  return true;
}

// The local point of a placed one: the transpose of a rotation undoes it.
QRNReal3D local(const QRNReal3D& p, const QRNMatrix3D& m, const QRNReal3D& origin)
{
  // The origin must be subtracted before turning back, since placing a point rotates first and
  // then shifts.
  return m.transposed() * (p - origin);
}

// Each case pairs a surface with a function that is zero exactly on the wanted shape, so a builder
// is judged by its points and not by its choice of net. Placed shapes are first taken back to
// their own frame with local().
TEST(CanonicalBuilders, ImplicitEquationsHoldEverywhere)
{
  QRNSkinParameters record;
  // The same angles also go directly to the half tube torus below, which therefore has to agree
  // with rotationMatrix on their order and sign.
  const QRNMatrix3D M = rotationMatrix(0.4, -0.7, 1.1);
  const QRNReal3D c(1.0, -2.0, 0.5);
  struct Case
  {
    const char* name;
    Surface surface;
    Implicit f;
  };
  std::vector<Case> cases;
  // The function is the squared distance from the centre minus the squared radius, here 2 * 2 = 4.
  cases.push_back({"sphere", Surface(QRNNURBSSurface::createSphere(QRNReal3D(1, 2, 3), 2.0, &record)),
                   [](const QRNReal3D& p) { return (p - QRNReal3D(1, 2, 3)).squaredNorm() - 4.0; }});
  // The pole angle only moves the degenerate points; whatever its value, all samples must lie on
  // the sphere of radius 1.5, hence 2.25. Which half is covered is checked in the net test.
  for (const bool half : {false, true})
    for (const double a : {0.2, 0.6283185307179586, 1.5, 2.9})
      cases.push_back({half ? "half-sphere, upper" : "half-sphere, lower",
                       Surface(QRNNURBSSurface::createHalfSphere(QRNReal3D(-1, 0, 2), 1.5, half, &record, a)),
                       [](const QRNReal3D& p) { return (p - QRNReal3D(-1, 0, 2)).squaredNorm() - 2.25; }});
  // The first length is the inner radius, not that of the tube's centre line. With 2.0 and a tube
  // of 0.5 the centre line has radius 2.5, and d is the distance from it in the plane.
  cases.push_back({"whole torus", Surface(QRNNURBSSurface::createWholeTorus(c, 2.0, 0.5, M, &record)),
                   [&](const QRNReal3D& p) {
                     const QRNReal3D q = local(p, M, c);
                     const double d = std::hypot(q.x, q.y) - 2.5;
                     return d * d + q.z * q.z - 0.25;
                   }});
  // The centre line lies at 1.0 + 0.75 = 1.75. A point below the plane adds 1 to the residual, so
  // a surface that covers the lower half cannot pass; the 1e-12 leaves room for rounding.
  cases.push_back({"half tube torus", Surface(QRNNURBSSurface::createTorus(c, 1.0, 0.75, 0, kTwoPi, 0, kPi, 0.4,
                                                                            -0.7, 1.1, &record)),
                   [&](const QRNReal3D& p) {
                     const QRNReal3D q = local(p, M, c);
                     const double d = std::hypot(q.x, q.y) - 1.75;
                     return d * d + q.z * q.z - 0.5625 + (q.z < -1e-12 ? 1.0 : 0.0);  // upper half only
                   }});
  // Height 3, bottom radius 2, top radius 0.5: the radius falls by 1.5 over 3 units, which is the
  // slope 0.5 in the function.
  cases.push_back({"cone", Surface(QRNNURBSSurface::createCone(c, M, 3.0, 2.0, 0.5, &record)),
                   [&](const QRNReal3D& p) {
                     const QRNReal3D q = local(p, M, c);
                     const double r = 2.0 - 0.5 * q.z;
                     return q.x * q.x + q.y * q.y - r * r;
                   }});
  // The radius grows from 1 to 3 over height 2, so r = 1 + z. The penalty of 1 rejects points on
  // the wrong side of y = 0. The flag is captured by value, because the function is called after
  // this loop has ended.
  for (const bool positive : {true, false})
    cases.push_back({"half cone", Surface(QRNNURBSSurface::createHalfCone(c, M, 2.0, 1.0, 3.0, positive, &record)),
                     [&, positive](const QRNReal3D& p) {
                       const QRNReal3D q = local(p, M, c);
                       const double r = 1.0 + q.z;
                       return q.x * q.x + q.y * q.y - r * r + ((positive ? q.y : -q.y) < -1e-12 ? 1.0 : 0.0);
                     }});
  // With focal length f the shape is z = r * r / (4 f), so f = 0.5 gives the factor 0.5 in the
  // function.
  cases.push_back({"paraboloid", Surface(QRNNURBSSurface::createParaboloid(c, 0.5, 3.0, 0, kTwoPi, 0, M, &record)),
                   [&](const QRNReal3D& p) {
                     const QRNReal3D q = local(p, M, c);
                     return q.z - 0.5 * (q.x * q.x + q.y * q.y);
                   }});
  // Here the two lengths are the semi-axes of the section at z = 1, and their squares 2.25 and
  // 0.25 are the divisors.
  cases.push_back({"elliptic paraboloid",
                   Surface(QRNNURBSSurface::createEllParaboloid(c, 1.5, 0.5, 2.0, 0, kTwoPi, 0, M, &record)),
                   [&](const QRNReal3D& p) {
                     const QRNReal3D q = local(p, M, c);
                     return q.x * q.x / 2.25 + q.y * q.y / 0.25 - q.z;
                   }});
  // The local origin is the lowest point and the centre lies 1.5 above it. An upper height of 1.5
  // therefore stops at the equator and gives the lower half.
  cases.push_back({"half ellipsoid",
                   Surface(QRNNURBSSurface::createEllipsoid(c, 3.0, 2.0, 1.5, 0, kTwoPi, 1.5, 0, M, &record)),
                   [&](const QRNReal3D& p) {
                     const QRNReal3D q = local(p, M, c);
                     return q.x * q.x / 9.0 + q.y * q.y / 4.0 + (q.z - 1.5) * (q.z - 1.5) / 2.25 - 1.0;
                   }});
  {
    // Untilted similar ends: the ruled surface is the elliptic cone itself.
    QRNSkinParameters* r = &record;
    // The lengths are the height, then both semi-axes of the base, then both of the top. From (2,
    // 1) to (1, 0.5) over height 2 the axes shrink by 0.5 and 0.25 per unit.
    cases.push_back({"elliptical cone",
                     Surface(QRNNURBSSurface::createEllipticalCone(c, M, 2.0, 2.0, 1.0, 1.0, 0.5, 0, 0, 0, kTwoPi, r)),
                     [&](const QRNReal3D& p) {
                       const QRNReal3D q = local(p, M, c);
                       const double a = 2.0 - 0.5 * q.z, b = 1.0 - 0.25 * q.z;
                       return q.x * q.x / (a * a) + q.y * q.y / (b * b) - 1.0;
                     }});
  }
  // All cases go around fully and keep their whole height, so none of them may carry a trimming
  // loop.
  for (Case& k : cases) {
    ASSERT_TRUE(k.surface) << k.name;
    EXPECT_LT(worstResidual(*k.surface, k.f), 1e-12) << k.name;
    EXPECT_TRUE(weightsPositive(*k.surface)) << k.name;
    EXPECT_TRUE(k.surface->boundaryLoops.empty()) << k.name;
  }
}

TEST(CanonicalBuilders, HyperboloidsMeetTheirHyperbolaAtBothEnds)
{
  // The meridian is a quadratic arc with unit weights: it meets the hyperbola
  // at the vertex and the rim, tangent to it there; every section is a
  // circle (or the elliptic rim shape).
  QRNSkinParameters record;
  // F is the distance between the foci and A the semi-axis along the axis of rotation. With 5 and
  // 1.5 the other semi-axis is sqrt(6.25 - 2.25) = 2.
  const double F = 5.0, A = 1.5, H = 2.0;
  const double beta = std::sqrt(F * F / 4.0 - A * A);
  Surface round(QRNNURBSSurface::createHyperboloid(QRNReal3D(0, 0, 0), F, A, H, 0, kTwoPi, 0, QRNMatrix3D(), &record));
  Surface elliptic(QRNNURBSSurface::createEllipticalHyperboloid(QRNReal3D(0, 0, 0), 2.0, 0.5, A, H, 0, kTwoPi, 0,
                                                                QRNMatrix3D(), &record));
  ASSERT_TRUE(round && elliptic);
  for (int j = 0; j < 60; ++j) {
    const double v = j / 59.0;
    // Only the two ends in u are compared with the hyperbola: u = 0 is the vertex and u = 1 the
    // rim.
    for (const double u : {0.0, 1.0}) {
      const QRNReal3D p = round->evaluateAt(u, v);
      // Heights count from the vertex, so z + A is the height over the centre of the hyperbola. At
      // the vertex q is 1 and the radius 0; at the rim q is 3.5 / 1.5 and the radius about 4.216.
      const double q = (p.z + A) / A;
      EXPECT_NEAR(q * q - (p.x * p.x + p.y * p.y) / (beta * beta), 1.0, 1e-12) << u << " " << v;
      const QRNReal3D e = elliptic->evaluateAt(u, v);
      // The elliptical form takes its cross semi-axes directly, 2.0 and 0.5, which gives the
      // divisors 4 and 0.25.
      const double qe = (e.z + A) / A;
      EXPECT_NEAR(qe * qe - e.x * e.x / 4.0 - e.y * e.y / 0.25, 1.0, 1e-12) << u << " " << v;
    }
    // Halfway up, the arc need not lie on the hyperbola, so only roundness is checked: each radius
    // must equal the one at v = 0, where y is 0.
    const QRNReal3D mid = round->evaluateAt(0.5, v);
    EXPECT_NEAR(std::hypot(mid.x, mid.y), std::hypot(round->evaluateAt(0.5, 0.0).x, 0.0), 1e-12);
  }
  // The rim lies at the hyperbola's radius at the top height.
  EXPECT_NEAR(round->evaluateAt(1.0, 0.0).x, beta * std::sqrt(A * 2 * H + H * H) / A, 1e-12);
  // The vertex semi-axis exactly half the focal span is accepted by the checks.
  Surface onAxis(QRNNURBSSurface::createHyperboloid(QRNReal3D(0, 0, 0), 3.0, 1.5, H, 0, kTwoPi, 0, QRNMatrix3D(),
                                                     &record));
  // Now the cross semi-axis is sqrt(2.25 - 2.25) = 0 and the shape shrinks to its axis. The test
  // accepts a null result, but a surface that is returned must have its points at x = 0.
  if (onAxis) {
    EXPECT_NEAR(onAxis->evaluateAt(0.7, 0.3).x, 0.0, 1e-12);
  }
}

// Checks the control points themselves, because other code may rely on which row or column holds a
// pole or an axis point, and sampling the surface cannot show that.
TEST(CanonicalBuilders, SphereAndHalfSphereNets)
{
  QRNSkinParameters record;
  Surface sphere(QRNNURBSSurface::createSphere(QRNReal3D(1, 2, 3), 2.0, &record));
  ASSERT_TRUE(sphere);
  const QRNTensor<QRNReal3D, 2>& net = sphere->getControlPoints();
  // Two quarter arcs from pole to pole share an end and give 5 rows; four quarter arcs around give
  // 9 columns, the last repeating the first.
  ASSERT_EQ(net.size(0), 5);
  ASSERT_EQ(net.size(1), 9);
  // Each pole row is nine copies of one point, at z = 3 - 2 = 1 and z = 3 + 2 = 5.
  for (int j = 0; j < 9; ++j) {
    expectPoint(net(0, j), QRNReal3D(1, 2, 1), 0.0, "south pole row");
    expectPoint(net(4, j), QRNReal3D(1, 2, 5), 0.0, "north pole row");
  }
  expectPoint(net(2, 0), QRNReal3D(3, 2, 3), 0.0, "(2, 0)");
  expectPoint(net(2, 2), QRNReal3D(1, 4, 3), 0.0, "(2, 2)");
  // Entry (1, 1) is the middle point of an arc in both directions, so its weight is the product of
  // two middle weights. Entry (2, 2) is an arc end in both and has weight 1.
  EXPECT_EQ(sphere->getWeights()(1, 1), kS * kS);
  EXPECT_EQ(sphere->getWeights()(2, 2), 1.0);
  EXPECT_EQ(sphere->getUDegree(), 2);
  EXPECT_EQ(sphere->getVDegree(), 2);

  for (const bool half : {false, true})
    for (const double a : {0.3, 0.6283185307179586, 2.0}) {
      Surface h(QRNNURBSSurface::createHalfSphere(QRNReal3D(1, 2, 3), 2.0, half, &record, a));
      ASSERT_TRUE(h);
      // The sign of the side where the degenerate points are placed: up when the lower half is
      // wanted, down when the upper one is.
      const double zs = half ? -1.0 : 1.0;
      // Both end rows collapse to a point at the angle a from that side's pole, one towards -x and
      // one towards +x. For a = 0.3 and zs = 1 the first lies at about (-0.591, 0, 1.911) from the
      // centre.
      const QRNReal3D first = QRNReal3D(1, 2, 3) + 2.0 * QRNReal3D(-std::sin(a), 0, zs * std::cos(a));
      const QRNReal3D last = QRNReal3D(1, 2, 3) + 2.0 * QRNReal3D(std::sin(a), 0, zs * std::cos(a));
      for (int j = 0; j < 9; ++j) {
        expectPoint(h->getControlPoints()(0, j), first, 1e-12, "row u = 0");
        expectPoint(h->getControlPoints()(4, j), last, 1e-12, "row u = 1");
      }
      // The corner weight depends on the pole angle: 1 / (3 sin a) is about 1.128 for a = 0.3.
      EXPECT_NEAR(h->getWeights()(0, 0), 1.0 / std::sin(a) / 3.0, 1e-15);
      // The old equator passes through the pole of the wanted half's opposite.
      expectPoint(h->evaluateAt(0.5, 0.0), QRNReal3D(1, 2, 3) + QRNReal3D(0, 0, 2.0 * zs), 1e-12, "u = 0.5");
      // Below a right angle both degenerate points lie in the unwanted half.
      if (a < kPi / 2) {
        // The factor zs folds both halves into one test. For a = 2.0 the cosine is negative and
        // the points change sides, so that angle is left out.
        EXPECT_GT(zs * (first.z - 3.0), 0.0);
        EXPECT_GT(zs * (last.z - 3.0), 0.0);
      }
    }
}

TEST(CanonicalBuilders, ConeAndTorusNets)
{
  QRNSkinParameters record;
  // Equal radii turn the cone into a cylinder.
  Surface cylinder(QRNNURBSSurface::createCone(QRNReal3D(0, 0, 0), QRNMatrix3D(), 4.0, 1.5, 1.5, &record));
  ASSERT_TRUE(cylinder);
  // The control polygon of a unit circle: a square around it, whose side midpoints lie on the
  // circle and whose corners carry the weight kS. The ninth entry closes it by repeating the
  // first.
  const double c9[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  const double wc9[9] = {1, kS, 1, kS, 1, kS, 1, kS, 1};
  ASSERT_EQ(cylinder->getControlPoints().size(0), 9);
  for (int i = 0; i < 9; ++i) {
    // The tolerance is 0: with the identity orientation and these lengths no rounding may creep
    // into the net.
    expectPoint(cylinder->getControlPoints()(i, 0), QRNReal3D(1.5 * c9[i][0], 1.5 * c9[i][1], 0), 0, "base");
    expectPoint(cylinder->getControlPoints()(i, 1), QRNReal3D(1.5 * c9[i][0], 1.5 * c9[i][1], 4), 0, "top");
    EXPECT_EQ(cylinder->getWeights()(i, 0), wc9[i]);
    EXPECT_EQ(cylinder->getWeights()(i, 1), wc9[i]);
  }
  // In the full cone u runs around the axis in quadratic arcs and v climbs straight from base to
  // top.
  EXPECT_EQ(cylinder->getUDegree(), 2);
  EXPECT_EQ(cylinder->getVDegree(), 1);

  // The half cone has its directions the other way round from the full cone: row 0 is the base,
  // row 1 the top, and the columns run around.
  for (const bool positive : {true, false}) {
    Surface half(QRNNURBSSurface::createHalfCone(QRNReal3D(0, 0, 0), QRNMatrix3D(), 2.0, 1.0, 0.5, positive, &record));
    ASSERT_TRUE(half);
    // Changing the sign of both x and y is a half turn about the axis, so the negative half starts
    // at -x and still runs counter-clockwise.
    const double e = positive ? 1.0 : -1.0;
    const QRNReal3D row0[5] = {QRNReal3D(e, 0, 0), QRNReal3D(e, e, 0), QRNReal3D(0, e, 0), QRNReal3D(-e, e, 0),
                               QRNReal3D(-e, 0, 0)};
    for (int j = 0; j < 5; ++j) {
      expectPoint(half->getControlPoints()(0, j), row0[j], 0, "half cone row 0");
      // The top radius is 0.5 against a base radius of 1.0, so the top row is the base row halved
      // and lifted by the height 2.
      expectPoint(half->getControlPoints()(1, j), 0.5 * row0[j] + QRNReal3D(0, 0, 2), 0, "half cone row 1");
    }
  }

  // Inner radius 0: the innermost rows lie on the axis.
  Surface pinched(QRNNURBSSurface::createWholeTorus(QRNReal3D(0, 0, 0), 0.0, 1.0, QRNMatrix3D(), &record));
  // With a tube radius of 1 the centre line also has radius 1, so the tube touches the axis, and
  // row 0, the innermost one, becomes nine copies of the origin.
  ASSERT_TRUE(pinched);
  for (int j = 0; j < 9; ++j)
    expectPoint(pinched->getControlPoints()(0, j), QRNReal3D(0, 0, 0), 0, "axis row");
  // The angles forms with all angles 0 use the identity.
  Surface zero(QRNNURBSSurface::createWholeTorus(QRNReal3D(0, 0, 0), 0.0, 1.0, 0.0, 0.0, 0.0, &record));
  ASSERT_TRUE(zero);
  // Compared without tolerance: passing three zero angles must give the very net that the identity
  // matrix gives.
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j)
      expectPoint(zero->getControlPoints()(i, j), pinched->getControlPoints()(i, j), 0, "identity");
}

// Whether the trimming loop keeps the surface point at polar angle t of the
// row u. The columns run clockwise: the angle falls from 2 pi to 0 along v.
bool keeps(QRNNURBSSurface& s, double t, double u)
{
  // Finds v by halving an interval. The angle falls as v grows, so a midpoint angle above t means
  // v is still too small and lo moves up. Sixty halvings bring the interval down to rounding
  // level. The target t must lie strictly between 0 and 2 pi.
  double lo = 0.0, hi = 1.0;
  for (int k = 0; k < 60; ++k) {
    const double mid = 0.5 * (lo + hi);
    const QRNReal3D p = s.evaluateAt(u, mid);
    (polarAngle(p.x, p.y) > t ? lo : hi) = mid;
  }
  // Confirms that the search really ended at angle t; without it, a wrong v could make the
  // containment answer meaningless.
  const QRNReal3D p = s.evaluateAt(u, lo);
  EXPECT_NEAR(polarAngle(p.x, p.y), t, 1e-9);
  return s.contains(u, lo);
}

TEST(CanonicalBuilders, PartialQuadricsKeepTheSectorAskedFor)
{
  // The columns run clockwise; the loop must keep the angles from..to
  // (counter-clockwise from the local +x axis), not their mirror image.
  QRNSkinParameters record;
  const QRNMatrix3D I;
  const QRNReal3D o(0, 0, 0);
  // Neither bound is a multiple of pi/4, so the trimming bounds fall inside the quarter arcs,
  // where v is not proportional to the angle.
  const double from = 0.5, to = 2.0;
  struct Case
  {
    const char* name;
    Surface surface;
  };
  Case cases[] = {
      {"paraboloid", Surface(QRNNURBSSurface::createParaboloid(o, 1.0, 4.0, from, to, 0.0, I, &record))},
      {"elliptic paraboloid",
       Surface(QRNNURBSSurface::createEllParaboloid(o, 1.0, 2.0, 4.0, from, to, 0.0, I, &record))},
      {"ellipsoid", Surface(QRNNURBSSurface::createEllipsoid(o, 2.0, 1.0, 1.5, from, to, 1.5, 0.0, I, &record))},
      {"hyperboloid", Surface(QRNNURBSSurface::createHyperboloid(o, 5.0, 1.5, 2.0, from, to, 0.0, I, &record))},
      {"elliptical hyperboloid",
       Surface(QRNNURBSSurface::createEllipticalHyperboloid(o, 2.0, 1.0, 1.5, 2.0, from, to, 0.0, I, &record))},
  };
  for (Case& c : cases) {
    ASSERT_TRUE(c.surface) << c.name;
    ASSERT_EQ(c.surface->boundaryLoops.size(), 1u) << c.name;
    // The row u = 0.6 stays clear of the apex, where all columns meet and the angle has no
    // meaning.
    for (const double t : {0.7, 1.2, 1.9})
      EXPECT_TRUE(keeps(*c.surface, t, 0.6)) << c.name << " at " << t;
    // The value 2 pi - 1.2 is the mirror image of the kept angle 1.2. A loop built as if the
    // columns ran counter-clockwise would keep it and fail here.
    for (const double t : {0.2, 2.3, kTwoPi - 1.2, 4.0})
      EXPECT_FALSE(keeps(*c.surface, t, 0.6)) << c.name << " at " << t;
  }
  // At multiples of pi/4 the cut falls on the angle exactly.
  Surface p(QRNNURBSSurface::createParaboloid(o, 1.0, 4.0, kPi / 4, kPi / 2, 0.0, I, &record));
  ASSERT_TRUE(p);
  // With clockwise columns v is 1 - angle / (2 pi) at these angles, so pi/2 maps to 0.75 and pi/4
  // to 0.875. The start angle gives the upper bound.
  QRNReal2D lo, hi;
  p->getExternalBoundaryBox(lo, hi);
  EXPECT_NEAR(lo.y, 0.75, 1e-15);
  EXPECT_NEAR(hi.y, 0.875, 1e-15);
}

TEST(CanonicalBuilders, ParaboloidNetAndHeightCut)
{
  QRNSkinParameters record;
  Surface whole(QRNNURBSSurface::createParaboloid(QRNReal3D(0, 0, 0), 1.0, 4.0, 0, kTwoPi, 0, QRNMatrix3D(), &record));
  ASSERT_TRUE(whole);
  EXPECT_TRUE(whole->boundaryLoops.empty());
  // The unit circle polygon again, but clockwise: the y values have the opposite sign to those of
  // the cone.
  const double c9m[9][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}};
  // Focal length 1 gives z = r * r / 4, so the rim at height 4 has radius 4. Row 1 lies where the
  // end tangents of the meridian meet: the rim tangent has slope 2 and reaches height 0 at radius
  // 2.
  for (int j = 0; j < 9; ++j) {
    expectPoint(whole->getControlPoints()(0, j), QRNReal3D(0, 0, 0), 0, "apex");
    expectPoint(whole->getControlPoints()(1, j), QRNReal3D(2 * c9m[j][0], 2 * c9m[j][1], 0), 0, "row 1");
    expectPoint(whole->getControlPoints()(2, j), QRNReal3D(4 * c9m[j][0], 4 * c9m[j][1], 4), 0, "row 2");
  }
  Surface cut(QRNNURBSSurface::createParaboloid(QRNReal3D(0, 0, 0), 1.0, 4.0, 0, kTwoPi, 1.0, QRNMatrix3D(), &record));
  ASSERT_TRUE(cut);
  // The radius is 4u and the height 4u * u, so the bottom height 1 is reached at u = 0.5. Going
  // around fully, the loop still covers v from 0 to 1, and it is needed only for the height cut.
  ASSERT_EQ(cut->boundaryLoops.size(), 1u);
  QRNReal2D lo, hi;
  cut->getExternalBoundaryBox(lo, hi);
  EXPECT_NEAR(lo.x, 0.5, 1e-9);
  EXPECT_EQ(hi.x, 1.0);
  EXPECT_NEAR(lo.y, 0.0, 1e-15);
  EXPECT_NEAR(hi.y, 1.0, 1e-15);

  // A bottom below the apex (or the pole) keeps the shape from there: u from
  // 0, never a loop of parameters that are not numbers.
  Surface below(QRNNURBSSurface::createParaboloid(QRNReal3D(0, 0, 0), 1.0, 4.0, 0, kPi, -1.0, QRNMatrix3D(), &record));
  Surface ellBelow(
      QRNNURBSSurface::createEllipsoid(QRNReal3D(0, 0, 0), 2, 1, 1.5, 0, kPi, 1.0, -0.5, QRNMatrix3D(), &record));
  Surface hypBelow(
      QRNNURBSSurface::createHyperboloid(QRNReal3D(0, 0, 0), 5, 1.5, 2, 0, kPi, -1.0, QRNMatrix3D(), &record));
  // The three shapes share one expectation. Angles 0 to pi land on v from 0.5 to 1 because the
  // columns run clockwise.
  for (QRNNURBSSurface* s : {below.get(), ellBelow.get(), hypBelow.get()}) {
    ASSERT_TRUE(s);
    ASSERT_EQ(s->boundaryLoops.size(), 1u);
    s->getExternalBoundaryBox(lo, hi);
    EXPECT_EQ(lo.x, 0.0);
    EXPECT_NEAR(lo.y, 0.5, 1e-15);
    EXPECT_NEAR(hi.y, 1.0, 1e-15);
  }

  // The whole lower half ellipsoid needs no loop; above the equator is refused.
  Surface ell(
      QRNNURBSSurface::createEllipsoid(QRNReal3D(0, 0, 0), 2, 1, 1.5, 0, kTwoPi, 1.5, 0, QRNMatrix3D(), &record));
  // Bottom 0, top at the equator height 1.5 and a full turn leave nothing to trim. A top of 1.6
  // would pass the equator and is refused.
  ASSERT_TRUE(ell);
  EXPECT_TRUE(ell->boundaryLoops.empty());
  EXPECT_FALSE(Surface(
      QRNNURBSSurface::createEllipsoid(QRNReal3D(0, 0, 0), 2, 1, 1.5, 0, kTwoPi, 1.6, 0, QRNMatrix3D(), &record)));
  // Cut between two heights: the loop's u bounds invert the meridian points.
  Surface band(
      QRNNURBSSurface::createEllipsoid(QRNReal3D(0, 0, 0), 2, 1, 1.5, 0, kTwoPi, 1.2, 0.3, QRNMatrix3D(), &record));
  // The bounds in u are checked by evaluating the surface there, which must give back the two
  // heights 0.3 and 1.2, so the test does not depend on the formula used for the inversion.
  ASSERT_TRUE(band);
  band->getExternalBoundaryBox(lo, hi);
  EXPECT_NEAR(band->evaluateAt(lo.x, 0.0).z, 0.3, 1e-9);
  EXPECT_NEAR(band->evaluateAt(hi.x, 0.0).z, 1.2, 1e-9);
}

TEST(CanonicalBuilders, TorusTrimming)
{
  QRNSkinParameters record;
  const QRNReal3D o(0, 0, 0);
  Surface upper(QRNNURBSSurface::createTorus(o, 2, 1, 0, kTwoPi, 0, kPi, 0, 0, 0, &record));
  // Going around fully with tube angles 0 to pi is exactly the untrimmed surface, so no loop is
  // made.
  ASSERT_TRUE(upper);
  EXPECT_TRUE(upper->boundaryLoops.empty());
  Surface part(QRNNURBSSurface::createTorus(o, 2, 1, kPi / 2, kPi, kPi / 4, kPi / 2, 0, 0, 0, &record));
  ASSERT_TRUE(part);
  QRNReal2D lo, hi;
  part->getExternalBoundaryBox(lo, hi);
  // Here u covers the tube angle from 0 to pi and v the turn from 0 to 2 pi. Tube angles pi/4 to
  // pi/2 give u from 0.25 to 0.5, and the turn from pi/2 to pi gives v from 0.25 to 0.5.
  EXPECT_NEAR(lo.x, 0.25, 1e-15);
  EXPECT_NEAR(hi.x, 0.5, 1e-15);
  EXPECT_NEAR(lo.y, 0.25, 1e-15);
  EXPECT_NEAR(hi.y, 0.5, 1e-15);
  // The kept sector is the one asked for (the columns run counter-clockwise).
  const QRNReal3D kept = part->evaluateAt(0.4, 0.375);
  // The sample at v = 0.375 is the middle of the kept range and must lie between the two angles
  // asked for. On a mirrored torus it would fall below the x axis.
  EXPECT_GT(polarAngle(kept.x, kept.y), kPi / 2 - 1e-9);
  EXPECT_LT(polarAngle(kept.x, kept.y), kPi + 1e-9);
}

TEST(CanonicalBuilders, RuledSurfaces)
{
  QRNSkinParameters record;
  // Makes a clamped quadratic curve with one interior knot. Seven knots fit four points, as points
  // + degree + 1, so callers must pass four points and four weights.
  const auto curve = [&](double mid, std::vector<QRNReal3D> points, std::vector<double> w) {
    return std::make_unique<QRNNURBSCurve>(&record, std::vector<double>{0, 0, 0, mid, 1, 1, 1}, w, points);
  };
  const std::vector<QRNReal3D> four = {QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(2, 1, 0), QRNReal3D(3, 0, 0)};
  const std::vector<QRNReal3D> fourUp = {QRNReal3D(0, 0, 1), QRNReal3D(1, 2, 1), QRNReal3D(2, 2, 1),
                                         QRNReal3D(3, 0, 1)};
  const std::vector<double> w4 = {1, 0.5, 2, 1};
  auto a = curve(0.5, four, w4);
  // The interior knots may differ a little between the two curves: 5e-9 is accepted, while 2e-8 is
  // refused with a null result.
  auto far = curve(0.5 + 2e-8, fourUp, w4);
  auto near = curve(0.5 + 5e-9, fourUp, {1, 0.8, 0.9, 1});
  EXPECT_FALSE(Surface(QRNNURBSSurface::buildRuledSurface(a.get(), far.get())));
  Surface ruled(QRNNURBSSurface::buildRuledSurface(a.get(), near.get()));
  ASSERT_TRUE(ruled);
  // The u direction is linear from the first curve at u = 0 to the second at u = 1. The v knots
  // come from the first curve, so the interior knot is exactly 0.5 and not the slightly shifted
  // one.
  EXPECT_EQ(ruled->getUKnots(), (std::vector<double>{0, 0, 1, 1}));
  EXPECT_EQ(ruled->getVKnots()[3], 0.5);
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(ruled->getWeights()(0, j), w4[j]);
    expectPoint(ruled->getControlPoints()(1, j), fourUp[j], 0, "row 1");
  }
  // Each row keeps the weights of its own curve; this one belongs to the second.
  EXPECT_EQ(ruled->getWeights()(1, 1), 0.8);
  // Point counts that differ, or a missing curve: null.
  auto three = std::make_unique<QRNNURBSCurve>(
      &record, std::vector<double>{0, 0, 0, 1, 1, 1}, std::vector<double>{1, 1, 1},
      std::vector<QRNReal3D>{QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0)});
  EXPECT_FALSE(Surface(QRNNURBSSurface::buildRuledSurface(three.get(), a.get())));
  EXPECT_FALSE(Surface(QRNNURBSSurface::buildRuledSurface(nullptr, a.get())));
  // The curves are left as they were.
  EXPECT_EQ(a->getKnots()[3], 0.5);
  // The builder only reads its input curves, so a caller can go on using them and still owns them.
  EXPECT_EQ(a->getControlPoints().size(), 4u);
}

TEST(CanonicalBuilders, RevolutionSurfaces)
{
  QRNSkinParameters record;
  // Makes a clamped quadratic profile for any count from three points up. Interior knots are k /
  // (n - 2): none for three points, 0.5 for four. The test k + 2 < n avoids subtracting from an
  // unsigned size.
  const auto profileOf = [&](std::vector<QRNReal3D> points) {
    std::vector<double> knots(3, 0.0);
    for (std::size_t k = 1; k + 2 < points.size(); ++k)
      knots.push_back(static_cast<double>(k) / (points.size() - 2));
    knots.insert(knots.end(), 3, 1.0);
    std::vector<double> w(points.size(), 1.0);
    w[1] = 0.8;
    return std::make_unique<QRNNURBSCurve>(&record, knots, w, points);
  };
  // The profile lies in the xz plane, which contains the z axis, with its points at distances 2, 3
  // and 2.5 from that axis.
  auto profile = profileOf({QRNReal3D(2, 0, 0), QRNReal3D(3, 0, 1), QRNReal3D(2.5, 0, 2)});
  const QRNReal3D o(0, 0, 0), z(0, 0, 1);
  Surface full(QRNNURBSSurface::createRevolutionSurface(profile.get(), o, z, 0, kTwoPi, &record));
  ASSERT_TRUE(full);
  // Column 0 lies opposite the profile, and the profile's own points appear in column 4. The
  // columns run counter-clockwise from there: -x, -y, +x, +y and back to -x.
  const QRNReal3D row0[9] = {QRNReal3D(-2, 0, 0), QRNReal3D(-2, -2, 0), QRNReal3D(0, -2, 0),
                             QRNReal3D(2, -2, 0), QRNReal3D(2, 0, 0),   QRNReal3D(2, 2, 0),
                             QRNReal3D(0, 2, 0),  QRNReal3D(-2, 2, 0),  QRNReal3D(-2, 0, 0)};
  const double wc9[9] = {1, kS, 1, kS, 1, kS, 1, kS, 1};
  for (int j = 0; j < 9; ++j) {
    expectPoint(full->getControlPoints()(0, j), row0[j], 1e-15, "row 0");
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(full->getWeights()(i, j), wc9[j]);
  }
  // The second profile point (3, 0, 1) keeps its height and distance and shows up on the opposite
  // side in column 0.
  expectPoint(full->getControlPoints()(1, 0), QRNReal3D(-3, 0, 1), 1e-15, "row 1");
  EXPECT_TRUE(full->boundaryLoops.empty());
  // Every row of samples is an exact circle about the axis.
  for (int i = 0; i < 20; ++i) {
    // The radius at v = 0 is the reference for its row, so the test needs no formula for the
    // profile.
    const double u = i / 19.0;
    const double r = std::hypot(full->evaluateAt(u, 0.0).x, full->evaluateAt(u, 0.0).y);
    for (int j = 0; j < 20; ++j) {
      const QRNReal3D p = full->evaluateAt(u, j / 19.0);
      EXPECT_NEAR(std::hypot(p.x, p.y), r, 1e-12);
    }
  }

  struct Case
  {
    double from, to;
    bool made;
    double v0, v1;  // the loop's v range; v0 > v1: no loop
  };
  // The loop maps an angle to angle / (2 pi), so 0 to pi gives v from 0 to 0.5. The range -1 to 7
  // is longer than a full turn and needs no loop. A start beyond the end is refused.
  const Case cases[] = {{1.0, kTwoPi, true, 1.0 / kTwoPi, 1.0},
                        {0.0, kPi, true, 0.0, 0.5},
                        {-1.0, 7.0, true, 1.0, 0.0},
                        {3.0, 2.0, false, 0, 0}};
  for (const Case& c : cases) {
    Surface s(QRNNURBSSurface::createRevolutionSurface(profile.get(), o, z, c.from, c.to, &record));
    ASSERT_EQ(static_cast<bool>(s), c.made) << c.from << " " << c.to;
    if (!s)
      continue;
    // The reversed range in the table marks a surface that has to come back untrimmed.
    if (c.v0 > c.v1) {
      EXPECT_TRUE(s->boundaryLoops.empty());
      continue;
    }
    ASSERT_EQ(s->boundaryLoops.size(), 1u);
    QRNReal2D lo, hi;
    s->getExternalBoundaryBox(lo, hi);
    // Only the angle is trimmed, so the loop must span the profile from end to end.
    EXPECT_EQ(lo.x, 0.0);
    EXPECT_EQ(hi.x, 1.0);
    EXPECT_NEAR(lo.y, c.v0, 1e-15);
    EXPECT_NEAR(hi.y, c.v1, 1e-15);
  }

  // The first control point on the axis: e1 from the second.
  auto fromAxis = profileOf({QRNReal3D(0, 0, 0), QRNReal3D(0, 1, 1), QRNReal3D(0, 2, 2)});
  // A point on the axis has no direction away from it. The next point, (0, 1, 1), supplies one,
  // which is +y, and so it must reappear unchanged in column 4.
  Surface cone(QRNNURBSSurface::createRevolutionSurface(fromAxis.get(), o, z, 0, kTwoPi, &record));
  ASSERT_TRUE(cone);
  for (int j = 0; j < 9; ++j)
    expectPoint(cone->getControlPoints()(0, j), o, 1e-15, "axis row");
  expectPoint(cone->getControlPoints()(1, 4), QRNReal3D(0, 1, 1), 1e-15, "first off-axis point in column 4");
  // Refusals: all on the axis, leaving the plane, a zero axis direction,
  // an axis out of the plane.
  auto onAxis = profileOf({QRNReal3D(0, 0, 0), QRNReal3D(0, 0, 1), QRNReal3D(0, 0, 2)});
  // The third point leaves the xz plane by 0.5. The planar profile below differs only in that
  // coordinate and is accepted, which shows that the refusal comes from planarity and not from the
  // point count.
  auto twisted = profileOf({QRNReal3D(2, 0, 0), QRNReal3D(3, 0, 1), QRNReal3D(2.5, 0.5, 2), QRNReal3D(2, 0, 3)});
  auto planar4 = profileOf({QRNReal3D(2, 0, 0), QRNReal3D(3, 0, 1), QRNReal3D(2.5, 0, 2), QRNReal3D(2, 0, 3)});
  EXPECT_FALSE(Surface(QRNNURBSSurface::createRevolutionSurface(onAxis.get(), o, z, 0, kTwoPi, &record)));
  EXPECT_FALSE(Surface(QRNNURBSSurface::createRevolutionSurface(twisted.get(), o, z, 0, kTwoPi, &record)));
  EXPECT_FALSE(
      Surface(QRNNURBSSurface::createRevolutionSurface(profile.get(), o, QRNReal3D(0, 0, 0), 0, kTwoPi, &record)));
  EXPECT_TRUE(Surface(QRNNURBSSurface::createRevolutionSurface(planar4.get(), o, z, 0, kTwoPi, &record)));
  EXPECT_FALSE(
      Surface(QRNNURBSSurface::createRevolutionSurface(planar4.get(), o, QRNReal3D(0, 1, 1), 0, kTwoPi, &record)));
  // A three-point profile is not tested for planarity: any axis direction goes.
  EXPECT_TRUE(
      Surface(QRNNURBSSurface::createRevolutionSurface(profile.get(), o, QRNReal3D(0, 1, 1), 0, kTwoPi, &record)));
}

TEST(CanonicalBuilders, EllipticalCones)
{
  QRNSkinParameters record;
  const QRNReal3D c(1, 1, 0);
  const QRNMatrix3D I;
  // An inconsistent top ellipse is made similar to the base: b1 = 1.5 * 3 / 1.
  Surface similar(QRNNURBSSurface::createEllipticalCone(c, I, 2.0, 1.0, 3.0, 1.5, 0.5, 0, 0, 0, kTwoPi, &record));
  ASSERT_TRUE(similar);
  EXPECT_TRUE(similar->boundaryLoops.empty());
  // Columns count quarter turns in steps of two, so column 0 holds the +x tip and column 2 the +y
  // tip. The first top semi-axis is kept at 1.5, and only the second one is replaced.
  expectPoint(similar->getControlPoints()(1, 2), c + QRNReal3D(0, 4.5, 2), 1e-12, "top ellipse's +y point");
  expectPoint(similar->getControlPoints()(1, 0), c + QRNReal3D(1.5, 0, 2), 1e-12, "top ellipse's +x point");

  // A cylinder with a tilted base: a' = a0 / cos 0.3 along the tilted trace, b' = b0.
  Surface tilted(QRNNURBSSurface::createEllipticalCone(c, I, 2.0, 1.0, 0.5, 1.0, 0.5, 0, 0.3, 0, kTwoPi, &record));
  // A tilted cut through a cylinder is longer along the tilt by 1 / cos 0.3. The tip therefore
  // lies at about (1, 0, 0.309) from the centre, still at distance 1 from the axis, while the y
  // semi-axis is unchanged.
  ASSERT_TRUE(tilted);
  const double a = 1.0467516015380856;
  EXPECT_NEAR(1.0 / std::cos(0.3), a, 1e-15);
  expectPoint(tilted->getControlPoints()(0, 0), c + a * QRNReal3D(std::cos(0.3), 0, std::sin(0.3)), 1e-12, "a'");
  expectPoint(tilted->getControlPoints()(0, 2), c + QRNReal3D(0, 0.5, 0), 1e-12, "b'");

  // A true cone with a tilted top: the top section lies on the cone and in
  // the tilted plane through the top centre.
  Surface cone(QRNNURBSSurface::createEllipticalCone(c, I, 2.0, 2.0, 1.0, 1.0, 0.5, 0.4, 0, 0, kTwoPi, &record));
  ASSERT_TRUE(cone);
  const QRNReal3D T = c + QRNReal3D(0, 0, 2);
  // The tilt lifts the +x side of the top, so its plane contains (cos 0.4, 0, sin 0.4) and the y
  // direction. This vector is perpendicular to both.
  const QRNReal3D planeNormal(-std::sin(0.4), 0, std::cos(0.4));
  for (int j = 0; j < 60; ++j) {
    const QRNReal3D p = cone->evaluateAt(1.0, j / 59.0);
    const QRNReal3D q = p - c;
    // The semi-axes of the cone at the height of the sample. Because the top is tilted, this
    // height changes along the edge and has to be taken from each point.
    const double ax = 2.0 - 0.5 * q.z, by = 1.0 - 0.25 * q.z;
    EXPECT_NEAR(q.x * q.x / (ax * ax) + q.y * q.y / (by * by), 1.0, 1e-9) << j;
    EXPECT_NEAR((p - T).dot(planeNormal), 0.0, 1e-9) << j;
  }

  // An untilted cone cut to an angle range keeps it.
  Surface sector(QRNNURBSSurface::createEllipticalCone(c, I, 2.0, 2.0, 1.0, 1.0, 0.5, 0, 0, kPi / 2, kPi, &record));
  ASSERT_TRUE(sector);
  // The angle grows with v on this shape, so pi/2 to pi gives v from 0.25 to 0.5, without the
  // reversal seen on the paraboloid.
  ASSERT_EQ(sector->boundaryLoops.size(), 1u);
  QRNReal2D lo, hi;
  sector->getExternalBoundaryBox(lo, hi);
  EXPECT_NEAR(lo.y, 0.25, 1e-8);
  EXPECT_NEAR(hi.y, 0.5, 1e-8);
  Surface toSeam(QRNNURBSSurface::createEllipticalCone(c, I, 2.0, 2.0, 1.0, 1.0, 0.5, 0, 0, kPi, kTwoPi, &record));
  // The end angle 2 pi is the same direction as 0. It has to map to v = 1 here, otherwise the
  // range would collapse or turn over.
  ASSERT_TRUE(toSeam);
  toSeam->getExternalBoundaryBox(lo, hi);
  EXPECT_NEAR(lo.y, 0.5, 1e-8);
  EXPECT_NEAR(hi.y, 1.0, 1e-8);

  // Half cones: a negative semi-axis is refused, b1 made similar.
  EXPECT_FALSE(Surface(QRNNURBSSurface::createHalfEllipticalCone(c, T, I, 1, -1, 1, 1, true, &record)));
  Surface half(QRNNURBSSurface::createHalfEllipticalCone(c, T, I, 1, 2, 0.5, 7, false, &record));
  // The top must be similar to the base: with a base of 1 by 2 and a first top semi-axis of 0.5,
  // the second becomes 1 and the 7 passed in is ignored. The false flag selects the -y side.
  ASSERT_TRUE(half);
  expectPoint(half->getControlPoints()(1, 2), T + QRNReal3D(0, -1, 0), 1e-12, "half top -y point");
}

// Every row must give a null pointer instead of a surface or an exception. Where a builder has an
// angles form and a matrix form, a refusal is needed in each.
TEST(CanonicalBuilders, RefusedArguments)
{
  QRNSkinParameters record;
  const QRNReal3D o(0, 0, 0);
  const QRNMatrix3D I;
  // Starts as the identity, so a single NaN entry is all that is wrong with this orientation.
  QRNMatrix3D bad;
  bad(1, 2) = kNaN;
  // A valid profile, a line parallel to the z axis at distance 1, so the revolution rows that use
  // it fail because of their other arguments.
  auto profile = std::make_unique<QRNNURBSCurve>(
      &record, std::vector<double>{0, 0, 1, 1}, std::vector<double>{1, 1},
      std::vector<QRNReal3D>{QRNReal3D(1, 0, 0), QRNReal3D(1, 0, 1)});
  struct Case
  {
    const char* name;
    // The call is stored and not its result, so each builder runs inside the loop, where a failure
    // can be reported by name.
    std::function<QRNNURBSSurface*()> make;
  };
  // Each row spoils one condition and keeps the others valid. Where the top height is 0 or -1, the
  // bottom lies lower still, so the refusal cannot come from the order of the heights. The
  // hyperboloid with A = 1.6 and F = 3 is just past the limit A = F / 2. A tilt of pi/2 would
  // divide by a cosine of zero.
  const Case cases[] = {
      {"sphere radius 0", [&] { return QRNNURBSSurface::createSphere(o, 0.0, &record); }},
      {"sphere radius -1", [&] { return QRNNURBSSurface::createSphere(o, -1.0, &record); }},
      {"sphere radius NaN", [&] { return QRNNURBSSurface::createSphere(o, kNaN, &record); }},
      {"sphere centre inf", [&] { return QRNNURBSSurface::createSphere(QRNReal3D(0, HUGE_VAL, 0), 1, &record); }},
      {"half-sphere pole angle 0", [&] { return QRNNURBSSurface::createHalfSphere(o, 1, true, &record, 0.0); }},
      {"half-sphere pole angle pi", [&] { return QRNNURBSSurface::createHalfSphere(o, 1, true, &record, kPi); }},
      {"half-sphere pole angle 4", [&] { return QRNNURBSSurface::createHalfSphere(o, 1, false, &record, 4.0); }},
      {"half-sphere radius NaN", [&] { return QRNNURBSSurface::createHalfSphere(o, kNaN, false, &record, 1.0); }},
      {"cone NaN height", [&] { return QRNNURBSSurface::createCone(o, I, kNaN, 1, 1, &record); }},
      {"cone NaN orientation", [&] { return QRNNURBSSurface::createCone(o, bad, 1, 1, 1, &record); }},
      {"half cone NaN radius", [&] { return QRNNURBSSurface::createHalfCone(o, I, 1, kNaN, 1, true, &record); }},
      {"torus tube 0", [&] { return QRNNURBSSurface::createWholeTorus(o, 1, 0, I, &record); }},
      {"torus (angles) tube 0", [&] { return QRNNURBSSurface::createWholeTorus(o, 1, 0, 0, 0, 0, &record); }},
      {"torus NaN angle", [&] { return QRNNURBSSurface::createWholeTorus(o, 1, 1, kNaN, 0, 0, &record); }},
      {"partial torus v 1..1", [&] { return QRNNURBSSurface::createTorus(o, 1, 1, 1, 1, 0, kPi, 0, 0, 0, &record); }},
      {"partial torus tube 2..1", [&] { return QRNNURBSSurface::createTorus(o, 1, 1, 0, 1, 2, 1, 0, 0, 0, &record); }},
      {"partial torus tube 0", [&] { return QRNNURBSSurface::createTorus(o, 1, 0, 0, 1, 0, 1, 0, 0, 0, &record); }},
      {"partial torus NaN", [&] { return QRNNURBSSurface::createTorus(o, 1, 1, 0, kNaN, 0, 1, 0, 0, 0, &record); }},
      {"paraboloid from >= to", [&] { return QRNNURBSSurface::createParaboloid(o, 1, 4, 2, 1, 0, I, &record); }},
      {"paraboloid bottom >= top", [&] { return QRNNURBSSurface::createParaboloid(o, 1, 4, 0, 1, 4, I, &record); }},
      {"paraboloid focal 0", [&] { return QRNNURBSSurface::createParaboloid(o, 0, 4, 0, 1, 0, I, &record); }},
      {"paraboloid focal -1", [&] { return QRNNURBSSurface::createParaboloid(o, -1, 4, 0, 1, 0, I, &record); }},
      {"paraboloid top -1", [&] { return QRNNURBSSurface::createParaboloid(o, 1, -1, 0, 1, -2, I, &record); }},
      {"paraboloid NaN", [&] { return QRNNURBSSurface::createParaboloid(o, 1, 4, 0, kNaN, 0, I, &record); }},
      {"elliptic paraboloid top 0",
       [&] { return QRNNURBSSurface::createEllParaboloid(o, 1, 1, 0, 0, 1, -1, I, &record); }},
      {"elliptic paraboloid NaN",
       [&] { return QRNNURBSSurface::createEllParaboloid(o, kNaN, 1, 2, 0, 1, 0, I, &record); }},
      {"ellipsoid lower >= upper",
       [&] { return QRNNURBSSurface::createEllipsoid(o, 1, 1, 1, 0, 1, 0.5, 0.5, I, &record); }},
      {"ellipsoid from >= to", [&] { return QRNNURBSSurface::createEllipsoid(o, 1, 1, 1, 1, 1, 1, 0, I, &record); }},
      {"ellipsoid NaN", [&] { return QRNNURBSSurface::createEllipsoid(o, 1, 1, kNaN, 0, 1, 1, 0, I, &record); }},
      {"hyperboloid focal 0", [&] { return QRNNURBSSurface::createHyperboloid(o, 0, 1, 1, 0, 1, 0, I, &record); }},
      {"hyperboloid A > F/2", [&] { return QRNNURBSSurface::createHyperboloid(o, 3, 1.6, 1, 0, 1, 0, I, &record); }},
      {"hyperboloid A 0", [&] { return QRNNURBSSurface::createHyperboloid(o, 3, 0, 1, 0, 1, 0, I, &record); }},
      {"hyperboloid top 0", [&] { return QRNNURBSSurface::createHyperboloid(o, 3, 1, 0, 0, 1, -0.5, I, &record); }},
      {"elliptical hyperboloid by 0",
       [&] { return QRNNURBSSurface::createEllipticalHyperboloid(o, 1, 0, 1, 1, 0, 1, 0, I, &record); }},
      {"elliptical hyperboloid bottom >= top",
       [&] { return QRNNURBSSurface::createEllipticalHyperboloid(o, 1, 1, 1, 1, 0, 1, 1, I, &record); }},
      {"elliptical cone negative axis",
       [&] { return QRNNURBSSurface::createEllipticalCone(o, I, 1, 1, 1, -1, 1, 0, 0, 0, kTwoPi, &record); }},
      {"elliptical cone base tilt pi/2",
       [&] { return QRNNURBSSurface::createEllipticalCone(o, I, 1, 1, 1, 0.5, 0.5, 0, kPi / 2, 0, kTwoPi, &record); }},
      {"elliptical cone top tilt -2",
       [&] { return QRNNURBSSurface::createEllipticalCone(o, I, 1, 1, 1, 0.5, 0.5, -2, 0, 0, kTwoPi, &record); }},
      {"elliptical cone NaN",
       [&] { return QRNNURBSSurface::createEllipticalCone(o, I, kNaN, 1, 1, 0.5, 0.5, 0, 0, 0, kTwoPi, &record); }},
      {"half elliptical cone NaN",
       [&] {
         // Only the second base semi-axis is NaN; both centres and the other lengths are valid.
         return QRNNURBSSurface::createHalfEllipticalCone(o, QRNReal3D(0, 0, 1), I, 1, kNaN, 1, 1, true, &record);
       }},
      {"revolution NaN axis",
       [&] {
         // One NaN component makes the length of the axis direction NaN, which a plain test for
         // zero length does not catch.
         return QRNNURBSSurface::createRevolutionSurface(profile.get(), o, QRNReal3D(0, kNaN, 1), 0, 1, &record);
       }},
      {"revolution NaN angle",
       [&] {
         // A NaN start angle makes "from >= to" false, so the order check alone would accept it.
         return QRNNURBSSurface::createRevolutionSurface(profile.get(), o, QRNReal3D(0, 0, 1), kNaN, 1, &record);
       }},
      {"revolution without profile",
       [&] { return QRNNURBSSurface::createRevolutionSurface(nullptr, o, QRNReal3D(0, 0, 1), 0, 1, &record); }},
  };
  // Wrapping the result in Surface frees a surface that was built against expectation, so a
  // failing row does not leak.
  for (const Case& c : cases)
    EXPECT_FALSE(Surface(c.make())) << c.name;
}

// Compares two surfaces for exact equality of net and weights. The sizes are asserted before the
// loops so that no index runs past the smaller net. A failed ASSERT leaves only this helper, and
// the calling test goes on with its next pair.
void expectSameNet(QRNNURBSSurface* a, QRNNURBSSurface* b, const char* name)
{
  ASSERT_TRUE(a && b) << name;
  ASSERT_EQ(a->getControlPoints().size(0), b->getControlPoints().size(0)) << name;
  ASSERT_EQ(a->getControlPoints().size(1), b->getControlPoints().size(1)) << name;
  for (int i = 0; i < a->getControlPoints().size(0); ++i)
    for (int j = 0; j < a->getControlPoints().size(1); ++j) {
      EXPECT_EQ(a->getControlPoints()(i, j), b->getControlPoints()(i, j)) << name;
      EXPECT_EQ(a->getWeights()(i, j), b->getWeights()(i, j)) << name;
    }
  // For the trimming only the number of loops and the point count of the first one are compared,
  // not the coordinates.
  ASSERT_EQ(a->boundaryLoops.size(), b->boundaryLoops.size()) << name;
  if (!a->boundaryLoops.empty()) {
    EXPECT_EQ(a->boundaryLoops.front().points.size(), b->boundaryLoops.front().points.size()) << name;
  }
}

// Each shape is built twice, from three angles and from the matrix of those angles. Equality
// without tolerance means both forms must compute the same rotation and then follow the same
// steps.
TEST(CanonicalBuilders, AnglesFormsEqualMatrixForms)
{
  QRNSkinParameters record;
  const QRNReal3D o(1, -1, 2);
  const double y = 0.3, p = -1.2, r = 2.1;
  const QRNMatrix3D M = rotationMatrix(y, p, r);
  // A partial turn, together with a raised bottom in each shape, makes the builders produce a
  // trimming loop, so the loops take part in the comparison too.
  const double from = 0.4, to = 4.0;
  Surface a1(QRNNURBSSurface::createParaboloid(o, 1, 4, from, to, 1, y, p, r, &record));
  Surface m1(QRNNURBSSurface::createParaboloid(o, 1, 4, from, to, 1, M, &record));
  expectSameNet(a1.get(), m1.get(), "paraboloid");
  Surface a2(QRNNURBSSurface::createEllParaboloid(o, 1, 2, 4, from, to, 1, y, p, r, &record));
  Surface m2(QRNNURBSSurface::createEllParaboloid(o, 1, 2, 4, from, to, 1, M, &record));
  expectSameNet(a2.get(), m2.get(), "elliptic paraboloid");
  Surface a3(QRNNURBSSurface::createEllipsoid(o, 2, 1, 1.5, from, to, 1.2, 0.2, y, p, r, &record));
  Surface m3(QRNNURBSSurface::createEllipsoid(o, 2, 1, 1.5, from, to, 1.2, 0.2, M, &record));
  expectSameNet(a3.get(), m3.get(), "ellipsoid");
  Surface a4(QRNNURBSSurface::createHyperboloid(o, 5, 1.5, 2, from, to, 0.5, y, p, r, &record));
  Surface m4(QRNNURBSSurface::createHyperboloid(o, 5, 1.5, 2, from, to, 0.5, M, &record));
  expectSameNet(a4.get(), m4.get(), "hyperboloid");
  Surface a5(QRNNURBSSurface::createEllipticalHyperboloid(o, 2, 1, 1.5, 2, from, to, 0.5, y, p, r, &record));
  Surface m5(QRNNURBSSurface::createEllipticalHyperboloid(o, 2, 1, 1.5, 2, from, to, 0.5, M, &record));
  expectSameNet(a5.get(), m5.get(), "elliptical hyperboloid");
  // The whole torus is paired with QRNMatrix3D::rotationFromAngles, while the shapes above are
  // paired with rotationMatrix. Keep each builder with its own function when changing either.
  Surface a6(QRNNURBSSurface::createWholeTorus(o, 2, 1, 0.5, 1.0, 1.5, &record));
  Surface m6(QRNNURBSSurface::createWholeTorus(o, 2, 1, QRNMatrix3D::rotationFromAngles(0.5, 1.0, 1.5), &record));
  expectSameNet(a6.get(), m6.get(), "whole torus");
  // With all three angles 0 the orientation is the identity.
  Surface a7(QRNNURBSSurface::createParaboloid(o, 1, 4, 0, kTwoPi, 0, 0, 0, 0, &record));
  // The default matrix is the identity. A full turn from bottom 0 leaves both surfaces without a
  // loop, so this pair compares the nets alone.
  Surface m7(QRNNURBSSurface::createParaboloid(o, 1, 4, 0, kTwoPi, 0, QRNMatrix3D(), &record));
  expectSameNet(a7.get(), m7.get(), "identity");
}

}  // namespace
