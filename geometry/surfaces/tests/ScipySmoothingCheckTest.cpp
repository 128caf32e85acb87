// The equidistant point against SciPy's minimize of the same sum of eighth
// powers, on random point sets.
#include "AnalyticSurfaces.h"

#include <SurfKit/QRNSkinParameters.h>

#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

namespace {

// One point set a line ("x y z x y z ..."); prints the minimiser of each.
const char* kScript = R"(
import sys
import numpy as np
from scipy.optimize import minimize
for line in sys.stdin.read().split('\n'):
    if not line.strip():
        continue
    p = np.array([float(v) for v in line.split()]).reshape(-1, 3)
    f = lambda x: np.sum(np.sum((x - p) ** 2, axis=1) ** 4)
    g = lambda x: 8 * np.sum((np.sum((x - p) ** 2, axis=1) ** 3)[:, None] * (x - p), axis=0)
    r = minimize(f, p.mean(axis=0), jac=g, method='BFGS', options={'gtol': 1e-14, 'maxiter': 10000})
    print('%.17g %.17g %.17g' % tuple(r.x))
)";

TEST(ScipySmoothingCheck, EquidistantPointMatchesMinimize)
{
  QRNSkinParameters record;
  record.meshTolerance = 1e-7;
  Paraboloid plane(&record, 0, 0);
  std::mt19937 random(404);
  std::uniform_real_distribution<double> coordinate(-1, 1);
  std::vector<std::vector<QRNReal3D>> sets;
  std::ostringstream in;
  in.precision(17);
  for (int s = 0; s < 20; ++s)
  {
    std::vector<QRNReal3D> points(3 + s % 6);
    for (QRNReal3D& p : points)
    {
      p = QRNReal3D(coordinate(random), coordinate(random), coordinate(random));
      in << p.x << " " << p.y << " " << p.z << " ";
    }
    in << "\n";
    sets.push_back(points);
  }
  const TestSupport::ToolResult result = TestSupport::RunTool({"/usr/bin/python3", "-c", kScript}, in.str());
  ASSERT_EQ(result.status, 0) << result.out;
  std::istringstream read(result.out);
  for (const std::vector<QRNReal3D>& points : sets)
  {
    QRNReal3D expected;
    ASSERT_TRUE(read >> expected.x >> expected.y >> expected.z);
    QRNReal3D out;
    double u = 0, v = 0;
    ASSERT_TRUE(plane.equidistantPoint(points, out, u, v, 0, false));
    // The search stops once a step is within tau = 1e-5: a few tau from the minimum.
    EXPECT_LT((out - expected).norm(), 2e-4) << points.size() << " points";
  }
}

} // namespace
