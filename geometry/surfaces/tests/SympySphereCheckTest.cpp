// The half-sphere's and the ellipsoid's first and second derivatives against
// SymPy's differentiation of the same inverse stereographic maps.
#include <SurfKit/QRNEllipsoid.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNSphere.h>

#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

namespace SympySphere {

// Reads "cx cy cz R s" then lines "u v"; prints the five derivatives per line.
const char* kScript = R"(
import sys
import sympy as sp
u, v = sp.symbols('u v')
lines = sys.stdin.read().split('\n')
cx, cy, cz, R, s = (sp.Float(t, 30) for t in lines[0].split())
q = u**2 + v**2
P = sp.Matrix([cx + 2*R**2*u/(q + R**2), cy + 2*R**2*v/(q + R**2), cz + s*R*(R**2 - q)/(q + R**2)])
parts = [P.diff(u), P.diff(v), P.diff(u, 2), P.diff(v, 2), P.diff(u, v)]
funcs = [sp.lambdify((u, v), d, 'mpmath') for d in parts]
for line in lines[1:]:
    if not line.strip():
        continue
    a, b = (sp.Float(t, 30) for t in line.split())
    print(' '.join('%.17g' % float(x) for f in funcs for x in f(a, b)))
)";

// The sphere and the script get the same parameters, and the five derivatives are compared vector
// by vector. The sign s in the script selects the half: at u = v = 0 the point is the centre moved
// by s * R along z.
TEST(SympySphereCheck, DerivativesMatchSymbolicDifferentiation)
{
  QRNSkinParameters record;
  for (bool upper : {true, false}) {
    SCOPED_TRACE(upper ? "upper" : "lower");
    // Centre and radius are repeated as text in the script's first line below, so the two places
    // must be changed together.
    QRNSphere sphere(&record, QRNReal3D(0.5, -1.5, 2.0), 1.7, upper);
    // Seeding inside the loop gives both halves the same parameter pairs.
    std::mt19937 random(113);
    // The range reaches past the circle u² + v² = R² with R = 1.7, where the map crosses the
    // equator, so points beyond the half are tested too.
    std::uniform_real_distribution<double> in(-2.0, 2.0);
    std::vector<std::pair<double, double>> uv;
    std::ostringstream text;
    text.precision(17);
    text << "0.5 -1.5 2.0 1.7 " << (upper ? 1 : -1) << '\n';
    for (int i = 0; i < 200; ++i) {
      // The order in which the two draws are evaluated is unspecified. Writing the text from the
      // stored pair ensures that both sides see the same u and v.
      uv.emplace_back(in(random), in(random));
      text << uv.back().first << ' ' << uv.back().second << '\n';
    }
    // One run handles all 200 points, so the symbolic differentiation is done once for each half.
    const TestSupport::ToolResult result = TestSupport::RunTool({"/usr/bin/python3", "-c", kScript}, text.str());
    ASSERT_EQ(result.status, 0) << result.out;
    std::istringstream read(result.out);
    for (const auto& [u, v] : uv) {
      QRNReal3D p, d[5];
      // The order of d must match parts in the script: by u, by v, twice by u, twice by v, then
      // mixed.
      ASSERT_TRUE(sphere.derivativesAt(u, v, p, d[0], d[1], d[2], d[3], d[4]));
      for (int k = 0; k < 5; ++k) {
        QRNReal3D expected;
        // Each point takes fifteen numbers from the stream in the order the points were sent.
        // Output that is too short stops the test here.
        ASSERT_TRUE(static_cast<bool>(read >> expected.x >> expected.y >> expected.z));
        // The bound is relative for long vectors and absolute for short ones: a norm of 4 allows
        // 4e-12, a norm of 0.01 still allows 1e-12.
        EXPECT_LE((d[k] - expected).norm(), 1e-12 * std::max(1.0, expected.norm())) << k << " at " << u << ',' << v;
      }
    }
  }
}

// Reads "cx cy cz" and the nine entries of T row by row, then lines "u v".
const char* kEllipsoidScript = R"(
import sys
import sympy as sp
u, v = sp.symbols('u v')
lines = sys.stdin.read().split('\n')
c = sp.Matrix([sp.Float(t, 30) for t in lines[0].split()])
T = sp.Matrix(3, 3, [sp.Float(t, 30) for t in lines[1].split()])
s = 1 + u**2 + v**2
P = c + T * sp.Matrix([2*u/s, 2*v/s, (u**2 + v**2 - 1)/s])
parts = [P.diff(u), P.diff(v), P.diff(u, 2), P.diff(v, 2), P.diff(u, v)]
funcs = [sp.lambdify((u, v), d, 'mpmath') for d in parts]
for line in lines[2:]:
    if not line.strip():
        continue
    a, b = (sp.Float(t, 30) for t in line.split())
    print(' '.join('%.17g' % float(x) for f in funcs for x in f(a, b)))
)";

TEST(SympySphereCheck, EllipsoidDerivativesMatchSymbolicDifferentiation)
{
  QRNSkinParameters record;
  const QRNReal3D centre(0.5, 1.0, -2.0), axes(3.0, 2.0, 1.5);
  const QRNMatrix3D frame = QRNMatrix3D::rotationFromAngles(0.7, 0.4, -1.1);
  QRNEllipsoid e(&record, centre, axes, frame, QRNReal3D(1.0, 2.0, 3.0));
  // Read from the right: a point of the unit sphere is turned by the projection's orientation,
  // stretched by the half axes, then turned by the frame. The orientation comes from the ellipsoid
  // itself, so the test covers the derivatives for that orientation, not how it was chosen.
  const QRNMatrix3D T = frame * QRNMatrix3D(axes.x, 0, 0, 0, axes.y, 0, 0, 0, axes.z) * e.projectionOrientation;
  std::ostringstream text;
  text.precision(17);
  text << centre.x << ' ' << centre.y << ' ' << centre.z << '\n';
  // SymPy fills a 3 by 3 matrix from a list row by row, so r must be the outer loop. The trailing
  // space does not matter to split().
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      text << T(r, k) << ' ';
  text << '\n';
  std::mt19937 random(108);
  std::uniform_real_distribution<double> in(-2.0, 2.0);
  std::vector<std::pair<double, double>> uv;
  for (int i = 0; i < 200; ++i) {
    uv.emplace_back(in(random), in(random));
    text << uv.back().first << ' ' << uv.back().second << '\n';
  }
  const TestSupport::ToolResult result =
      TestSupport::RunTool({"/usr/bin/python3", "-c", kEllipsoidScript}, text.str());
  ASSERT_EQ(result.status, 0) << result.out;
  std::istringstream read(result.out);
  for (const auto& [u, v] : uv) {
    QRNReal3D p, d[5];
    ASSERT_TRUE(e.derivativesAt(u, v, p, d[0], d[1], d[2], d[3], d[4]));
    for (int k = 0; k < 5; ++k) {
      QRNReal3D expected;
      ASSERT_TRUE(static_cast<bool>(read >> expected.x >> expected.y >> expected.z));
      EXPECT_LE((d[k] - expected).norm(), 1e-12 * std::max(1.0, expected.norm())) << k << " at " << u << ',' << v;
    }
  }
}

}  // namespace SympySphere
