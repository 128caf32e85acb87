// Interpolation and least squares against SciPy: make_interp_spline with the
// same knots, and NumPy's lstsq on BSpline.design_matrix with the ends fixed.
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNSkinParameters.h>

#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

namespace {

using Points = std::vector<QRNReal3D>;

// Reads "degree", the knots, the parameters and the points; prints one control point a line.
const char* kScript = R"(
import sys
import numpy as np
from scipy.interpolate import BSpline, make_interp_spline
lines = sys.stdin.read().split('\n')
mode, k = lines[0].split()
k = int(k)
t = np.array([float(v) for v in lines[1].split()])
u = np.array([float(v) for v in lines[2].split()])
q = np.array([[float(v) for v in line.split()] for line in lines[3:] if line.strip()])
if mode == 'interpolate':
    c = make_interp_spline(u, q, k=k, t=t).c
else:
    n = len(t) - k - 1
    N = BSpline.design_matrix(u, t, k).toarray()
    r = q[1:-1] - np.outer(N[1:-1, 0], q[0]) - np.outer(N[1:-1, n - 1], q[-1])
    inner = np.linalg.lstsq(N[1:-1, 1:n - 1], r, rcond=None)[0]
    c = np.vstack([q[0], inner, q[-1]])
for p in c:
    print('%.17g %.17g %.17g' % tuple(p))
)";

// Runs the script once, with the mode and degree, the knots and the parameters on a line each and
// then one point a line, as the script indexes them. A failed run is reported by EXPECT, since a
// function that returns a value can't use ASSERT; the short list it then returns is caught by the
// size check in expectSame.
Points scipy(const std::string& mode, int degree, const std::vector<double>& knots, const std::vector<double>& u,
             const Points& q)
{
  std::ostringstream in;
  // 17 significant digits bring a double back unchanged. The default of 6 would lose far more than
  // the tolerances of 1e-9 and 1e-10 allow.
  in.precision(17);
  in << mode << " " << degree << "\n";
  for (const double v : knots)
    in << v << " ";
  in << "\n";
  for (const double v : u)
    in << v << " ";
  in << "\n";
  for (const QRNReal3D& p : q)
    in << p.x << " " << p.y << " " << p.z << "\n";
  const TestSupport::ToolResult result = TestSupport::RunTool({"/usr/bin/python3", "-c", kScript}, in.str());
  EXPECT_EQ(result.status, 0) << result.out;
  Points out;
  std::istringstream read(result.out);
  QRNReal3D p;
  // Stops at the end of the output or at the first text that isn't a number.
  while (read >> p.x >> p.y >> p.z)
    out.push_back(p);
  return out;
}

// The tolerance is absolute up to a norm of 1 and relative above it: with tol 1e-10, a control
// point 50 from the origin may be off by 5e-9. The sizes are asserted first so that the index is
// valid in both lists.
void expectSame(const Points& ours, const Points& theirs, double tol)
{
  ASSERT_EQ(ours.size(), theirs.size());
  for (std::size_t i = 0; i < ours.size(); ++i)
    EXPECT_LE((ours[i] - theirs[i]).norm(), tol * std::max(1.0, theirs[i].norm())) << "control point " << i;
}

TEST(ScipyNUBSCheck, InterpolationControlPointsMatchMakeInterpSpline)
{
  QRNSkinParameters record;
  // The seed is fixed, so a failure comes back with the same points on the next run.
  std::mt19937 random(88);
  std::uniform_real_distribution<double> coordinate(-5, 5);
  for (int degree = 1; degree <= 5; ++degree) {
    // The smallest count, degree + 1, leaves no interior knots; for degree 5 the counts are 6, 9
    // and 25.
    for (const int n : {degree + 1, degree + 4, 25}) {
      SCOPED_TRACE(::testing::Message() << "degree " << degree << " points " << n);
      Points points;
      for (int i = 0; i < n; ++i)
        points.emplace_back(coordinate(random) + 3 * i, coordinate(random), coordinate(random));
      // SciPy gets these same parameters and the curve's own knots, so only the solution for the
      // control points is compared, not the choice of either.
      const std::vector<double> u = QRNNUBSCurve::chooseParametersForInterpolation(points, 0.5);
      std::unique_ptr<QRNNUBSCurve> c(QRNNUBSCurve::interpolate(points, u, degree, &record));
      ASSERT_NE(c, nullptr);
      // The collocation goes through power-basis coefficients, whose
      // cancellation grows with the degree: quintics on 25 points keep 1e-7.
      const double tol = degree < 5 ? 1e-10 : 1e-7;
      expectSame(c->getControlPoints(), scipy("interpolate", degree, c->getKnots(), u, points), tol);
    }
  }
}

TEST(ScipyNUBSCheck, ApproximationMatchesLeastSquaresWithFixedEnds)
{
  QRNSkinParameters record;
  std::mt19937 random(1218);
  std::uniform_real_distribution<double> noise(-0.2, 0.2);
  struct Case
  {
    int degree, controlPoints, points;
  };
  // {3, 4, 4} has as many control points as points: the two inner unknowns meet two inner
  // equations, so the fit passes through the points.
  for (const Case& k : std::vector<Case>{{1, 3, 10}, {2, 5, 40}, {3, 8, 100}, {3, 4, 4}, {4, 12, 60}}) {
    SCOPED_TRACE(::testing::Message() << k.degree << " " << k.controlPoints << " " << k.points);
    Points points;
    for (int i = 0; i < k.points; ++i) {
      // Runs from 0 at the first point to 3 at the last, along a helix of radius 4 with a little
      // noise on each coordinate.
      const double a = 3.0 * i / (k.points - 1);
      points.emplace_back(4 * std::cos(a) + noise(random), 4 * std::sin(a) + noise(random), a + noise(random));
    }
    std::unique_ptr<QRNNUBSCurve> c(QRNNUBSCurve::approximate(points, k.degree, k.controlPoints, &record));
    ASSERT_NE(c, nullptr);
    // The parameters: accumulated squared distances.
    std::vector<double> u(points.size(), 0.0);
    double total = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
      total += (points[i] - points[i - 1]).squaredNorm();
    // The second pass divides by the full sum, so u runs from 0 to 1. Squared chords weigh long
    // steps more: steps of 1 and 2 put the middle point at 1/5, not 1/3.
    double run = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
      run += (points[i] - points[i - 1]).squaredNorm();
      u[i] = run / total;
    }
    // Holds the last parameter to the end of the knot range, since design_matrix rejects a value
    // even slightly beyond it.
    u.back() = 1.0;
    expectSame(c->getControlPoints(), scipy("approximate", k.degree, c->getKnots(), u, points), 1e-9);
  }
}

}  // namespace
