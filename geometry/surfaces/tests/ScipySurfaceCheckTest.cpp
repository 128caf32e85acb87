// The interpolated net against SciPy: make_interp_spline along u for the
// whole grid, then along v, with the same knots and uniform parameters.
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/SurfaceBasis.h>

#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <vector>

namespace {

// Reads "m n p q", the u and v knots, then m x n points (u index outer);
// prints the control points in the same order.
const char* kScript = R"(
import sys
import numpy as np
from scipy.interpolate import make_interp_spline
lines = sys.stdin.read().split('\n')
m, n, p, q = (int(v) for v in lines[0].split())
U = np.array([float(v) for v in lines[1].split()])
V = np.array([float(v) for v in lines[2].split()])
g = np.array([[float(v) for v in line.split()] for line in lines[3:] if line.strip()]).reshape(m, n, 3)
r = make_interp_spline(np.linspace(0, 1, m), g, k=p, t=U, axis=0).c
# A spline keeps its interpolation axis first: back to (m, n, 3).
c = np.moveaxis(make_interp_spline(np.linspace(0, 1, n), r, k=q, t=V, axis=1).c, 0, 1)
for row in c:
    for pt in row:
        print('%.17g %.17g %.17g' % tuple(pt))
)";

TEST(ScipySurfaceCheck, InterpolatedNetMatchesMakeInterpSpline)
{
  QRNSkinParameters record;
  std::mt19937 random(105);
  std::uniform_real_distribution<double> coordinate(-5, 5);
  struct Case
  {
    int m, n, p, q;
  };
  // Three of the grids differ in size and degree between the two directions, so swapping u and v
  // would show. The 4 x 4 bicubic one is the smallest net for its degrees.
  for (const Case& c : {Case{4, 4, 3, 3}, Case{9, 6, 3, 2}, Case{12, 10, 2, 3}, Case{5, 8, 1, 4}}) {
    SCOPED_TRACE(testing::Message() << c.m << " x " << c.n << " degrees " << c.p << ',' << c.q);
    QRNTensor<QRNReal3D, 2> grid(c.m, c.n);
    // x and y stay within 0.5 of the grid indices while z varies freely between -5 and 5.
    for (int i = 0; i < c.m; ++i)
      for (int j = 0; j < c.n; ++j)
        grid(i, j) = QRNReal3D(i + coordinate(random) * 0.1, j + coordinate(random) * 0.1, coordinate(random));
    std::vector<double> U, V;
    QRNTensor<QRNReal3D, 2> net;
    // Fills the knots as well as the net. SciPy is handed these knots, so the comparison covers
    // the solution of the net and not the knot choice.
    ASSERT_TRUE(SurfaceBasis::interpolateNet(grid, c.p, c.q, &record, U, V, net));
    std::ostringstream in;
    // Enough digits to bring each double back unchanged through the text.
    in.precision(17);
    in << c.m << ' ' << c.n << ' ' << c.p << ' ' << c.q << '\n';
    for (double v : U)
      in << v << ' ';
    in << '\n';
    for (double v : V)
      in << v << ' ';
    in << '\n';
    // j runs fastest, as the script's reshape to (m, n, 3) expects; the other order would mix up
    // the rows without any error.
    for (int i = 0; i < c.m; ++i)
      for (int j = 0; j < c.n; ++j)
        in << grid(i, j).x << ' ' << grid(i, j).y << ' ' << grid(i, j).z << '\n';
    const TestSupport::ToolResult result = TestSupport::RunTool({"/usr/bin/python3", "-c", kScript}, in.str());
    ASSERT_EQ(result.status, 0) << result.out;
    std::istringstream read(result.out);
    // Reads in the order the script prints, u index outer. The assertion ends the test at the
    // first missing number instead of comparing stale values.
    for (int i = 0; i < c.m; ++i)
      for (int j = 0; j < c.n; ++j) {
        QRNReal3D p;
        ASSERT_TRUE(static_cast<bool>(read >> p.x >> p.y >> p.z));
        // Relative for points farther than 1 from the origin: a norm of 12 allows 1.2e-8.
        EXPECT_LE((net(i, j) - p).norm(), 1e-9 * std::max(1.0, p.norm())) << i << ',' << j;
      }
  }
}

}  // namespace
