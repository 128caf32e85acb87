// Oriented boxes: the fitted boxes of the listed point sets, the corner order,
// containment and both overlap tests on hand-made cases, and the principal
// axes of random clouds against numpy.linalg.eigh.
#include <SurfKit/QRNOrientedBox.h>

#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Compares directions only up to sign and length: both vectors are normalised and the absolute dot
// product must be 1. The tolerance applies to the cosine, which falls off as half the square of
// the angle, so 1e-9 still admits about 4.5e-5 radians.
void expectParallel(const QRNReal3D& a, const QRNReal3D& b, double tol = 1e-9)
{
  EXPECT_NEAR(std::fabs(a.versor().dot(b.versor())), 1.0, tol) << a.x << " " << a.y << " " << a.z;
}

// The three low bits of i choose the corner: bit 0 takes x, bit 1 takes y, bit 2 takes z, so i = 5
// gives (x, 0, z). One corner is always the origin, which puts the centre at half the sizes.
std::vector<QRNReal3D> cuboid(double x, double y, double z)
{
  std::vector<QRNReal3D> corners;
  for (int i = 0; i < 8; ++i)
    corners.emplace_back(i & 1 ? x : 0, i & 2 ? y : 0, i & 4 ? z : 0);
  return corners;
}

TEST(OrientedBoxTest, FittedBoxesOfTheListedPointSets)
{
  // The braces matter: with parentheses the line would declare a function. An empty set must give
  // a box that is linear and planar at any of the tolerances, with all its corners at the origin.
  const QRNOrientedBox empty{std::vector<QRNReal3D>()};
  for (const double t : {1e-12, 1.0})
    EXPECT_TRUE(empty.isLinear(t) && empty.isPlanar(t));
  for (const QRNReal3D& c : empty.getExtremes())
    EXPECT_EQ(c, QRNReal3D());

  const std::vector<QRNReal3D> two = {QRNReal3D(1, 1, 1), QRNReal3D(3, 5, 1)};
  const QRNOrientedBox line(two);
  // The points differ by (2, 4, 0), of length sqrt(20), and the longest half-extent is half of
  // that. The fitted line must then pass through their midpoint (2, 3, 1).
  EXPECT_NEAR(line.halfExtents.x, std::sqrt(20.0) / 2, 1e-12);
  EXPECT_NEAR(line.halfExtents.y, 0, 1e-12);
  EXPECT_NEAR(line.halfExtents.z, 0, 1e-12);
  QRNReal3D point, direction;
  line.getBestFittingLine(point, direction);
  EXPECT_NEAR((point - QRNReal3D(2, 3, 1)).norm(), 0, 1e-12);
  expectParallel(direction, QRNReal3D(2, 4, 0));

  // Sizes 4, 2 and 1 are already in descending order and give three different variances, so the
  // axes are unique up to sign and can be compared one by one.
  const QRNOrientedBox box(cuboid(4, 2, 1));
  EXPECT_NEAR((box.halfExtents - QRNReal3D(2, 1, 0.5)).norm(), 0, 1e-12);
  expectParallel(box.axes.column(0), QRNReal3D(1, 0, 0));
  expectParallel(box.axes.column(1), QRNReal3D(0, 1, 0));
  QRNReal3D normal;
  box.getBestFittingPlane(point, normal);
  expectParallel(normal, QRNReal3D(0, 0, 1));
  EXPECT_NEAR((point - QRNReal3D(2, 1, 0.5)).norm(), 0, 1e-12);

  // A hexagon in a tilted plane.
  const QRNReal3D u = QRNReal3D(1, 1, 0).versor(), v = QRNReal3D(-1, 1, 2).versor();
  // u and v are orthogonal unit vectors, so the six points lie on an ellipse with radii 3 and 2 in
  // the plane through (5, -2, 3).
  std::vector<QRNReal3D> hexagon;
  for (int k = 0; k < 6; ++k)
    hexagon.push_back(QRNReal3D(5, -2, 3) + u * (3 * std::cos(k * M_PI / 3)) + v * (2 * std::sin(k * M_PI / 3)));
  const QRNOrientedBox flat(hexagon);
  EXPECT_TRUE(flat.isPlanar(1e-9));
  // Along v the points reach 2 sin 60 = 1.73 to either side, which is too wide for a tolerance of
  // 1.0.
  EXPECT_FALSE(flat.isLinear(1.0));
  flat.getBestFittingPlane(point, normal);
  expectParallel(normal, u.cross(v));

  QRNOrientedBox aligned;
  // Sizes 1, 3, 2 along x, y, z must come back longest first: the axes become y, z, x with
  // half-extents 1.5, 1, 0.5. That order is also right-handed, as y cross z is x. All values are
  // exact in binary, hence EXPECT_EQ.
  aligned.setAxisAligned(QRNReal3D(0, 0, 0), QRNReal3D(1, 3, 2));
  EXPECT_EQ(aligned.halfExtents, QRNReal3D(1.5, 1, 0.5));
  EXPECT_EQ(aligned.axes.column(0), QRNReal3D(0, 1, 0));
  EXPECT_EQ(aligned.axes.column(1), QRNReal3D(0, 0, 1));
  EXPECT_EQ(aligned.axes.column(2), QRNReal3D(1, 0, 0));
  EXPECT_EQ(aligned.center, QRNReal3D(0.5, 1.5, 1));

  // P0 + E0, P0 + E0 + E1, P0 + E0 + E1 + E2, P0 + E0 + E2, P0 + E2, P0 + E1 + E2, P0 + E1, P0
  // with E0 = 3y, E1 = 2z, E2 = x.
  const std::vector<QRNReal3D> corners = {QRNReal3D(0, 3, 0), QRNReal3D(0, 3, 2), QRNReal3D(1, 3, 2),
                                          QRNReal3D(1, 3, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 0, 2),
                                          QRNReal3D(0, 0, 2), QRNReal3D(0, 0, 0)};
  // The comparison is by position, so a change in the corner order fails here even if the same
  // eight points come back.
  EXPECT_EQ(aligned.getExtremes(), corners);
}

TEST(OrientedBoxTest, ContainmentAndOverlapAtTheTolerance)
{
  const double tol = 1e-3;
  QRNOrientedBox unit;
  unit.setAxisAligned(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1));
  const auto shifted = [](const QRNReal3D& lo, const QRNReal3D& hi) {
    QRNOrientedBox b;
    b.setAxisAligned(lo, hi);
    return b;
  };
  // A cube turned 45 degrees about x, then about z: edges cross at a skew angle.
  const auto turned = [](const QRNReal3D& centre) {
    // Serves as both sine and cosine of 45 degrees. The cube is centred on the origin before it is
    // turned and moved to its centre afterwards, so the turn does not shift the centre.
    const double c = std::sqrt(0.5);
    const QRNMatrix3D rx(1, 0, 0, 0, c, -c, 0, c, c), rz(c, -c, 0, c, c, 0, 0, 0, 1);
    std::vector<QRNReal3D> pts;
    for (const QRNReal3D& p : cuboid(1, 1, 1))
      pts.push_back(rz * (rx * (p - QRNReal3D(0.5, 0.5, 0.5))) + centre);
    return QRNOrientedBox(pts);
  };
  // The result is computed while the table is being built, so the loop below only compares and
  // uses the name to tell which case failed.
  struct Case
  {
    const char* name;
    bool result;
    bool expected;
  };
  // The turned cube's reach along x from its centre: c (0.5 + c) with c = sqrt(1/2).
  const double reach = 0.5 + 0.5 * std::sqrt(0.5);
  // The turned cube near the edge is decided along the diagonal (1, 1, 0), where the reaches are
  // 0.707 for the unit box and 0.5 for the cube, 1.207 together. A centre at 1.6 lies 1.1 *
  // sqrt(2) = 1.556 away and is separate; one at 1.3 lies 1.131 away and overlaps. The segment on
  // y = x + 1.2 overlaps the box in x and in y, and only the direction across it separates them:
  // 1.2 / sqrt(2) = 0.849 from the centre against 0.707.
  const std::vector<Case> cases = {
      {"point half a tolerance outside a face", unit.contains(QRNReal3D(1 + tol / 2, 0.5, 0.5), tol), true},
      {"point two tolerances outside a face", unit.contains(QRNReal3D(1 + 2 * tol, 0.5, 0.5), tol), false},
      {"point on a corner", unit.contains(QRNReal3D(1, 1, 1), 0), true},
      {"boxes face to face", unit.intersects(shifted(QRNReal3D(1, 0, 0), QRNReal3D(2, 1, 1)), tol), true},
      {"boxes two tolerances apart",
       unit.intersects(shifted(QRNReal3D(1 + 2 * tol, 0, 0), QRNReal3D(2, 1, 1)), tol), false},
      {"box inside box", unit.intersects(shifted(QRNReal3D(0.4, 0.4, 0.4), QRNReal3D(0.6, 0.6, 0.6)), tol), true},
      {"turned cube touching a face along x", unit.intersects(turned(QRNReal3D(1 + reach, 0.5, 0.5)), tol), true},
      {"turned cube off the face along x",
       unit.intersects(turned(QRNReal3D(1 + reach + 2 * tol, 0.5, 0.5)), tol), false},
      {"turned cube beyond the edge", unit.intersects(turned(QRNReal3D(1.6, 1.6, 0.5)), tol), false},
      {"turned cube over the edge", unit.intersects(turned(QRNReal3D(1.3, 1.3, 0.5)), tol), true},
      {"segment through the box", unit.intersectsSegment(QRNReal3D(-1, 0.5, 0.5), QRNReal3D(2, 0.5, 0.5), tol), true},
      {"segment ending half a tolerance short",
       unit.intersectsSegment(QRNReal3D(-1, 0.5, 0.5), QRNReal3D(-tol / 2, 0.5, 0.5), tol), true},
      {"segment beside a face", unit.intersectsSegment(QRNReal3D(-1, 0.5, 0.5), QRNReal3D(-2 * tol, 0.5, 0.5), tol),
       false},
      // Ends on opposite sides of the box, the line passing its corner in the xy plane.
      {"segment whose line misses in the plane of two axes",
       unit.intersectsSegment(QRNReal3D(-0.5, 0.7, 0.5), QRNReal3D(1.5, 2.7, 0.5), tol), false},
      {"segment crossing a corner region",
       unit.intersectsSegment(QRNReal3D(-0.5, 1.2, 0.5), QRNReal3D(1.2, -0.5, 0.5), tol), true},
      {"degenerate segment inside", unit.intersectsSegment(QRNReal3D(0.5, 0.5, 0.5), QRNReal3D(0.5, 0.5, 0.5), tol),
       true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.result, c.expected) << c.name;
}

// Each line of stdin: n, then the n points; each answer line: the eigenvalues
// ascending, then the half-extents along the eigenvectors sorted descending.
const char* const eighScript = R"(
import sys
import numpy as np
for line in sys.stdin:
    v = [float(x) for x in line.split()]
    p = np.array(v[1:]).reshape(int(v[0]), 3)
    d = p - p.mean(axis=0)
    w, q = np.linalg.eigh(d.T @ d / len(p))
    proj = p @ q
    e = sorted((proj.max(axis=0) - proj.min(axis=0)) / 2, reverse=True)
    print(" ".join(repr(float(x)) for x in list(w) + list(e) + list(q.T.ravel())))
)";

// All clouds go to a single Python run and come back as one line each, in the same order, so the
// reading loop must follow the order in which they were written.
TEST(OrientedBoxTest, PrincipalAxesMatchNumpyEigh)
{
  std::mt19937 rng(85);
  std::normal_distribution<double> normal;
  // The cuboid comes first because its answer is known by hand; the check for c == 0 at the end
  // relies on that position.
  std::vector<std::vector<QRNReal3D>> clouds = {cuboid(4, 2, 1)};
  for (int k = 0; k < 40; ++k) {
    // The spreads stay within 5 to 7, 2 to 3.2 and 0.5 to 1.1. These ranges do not overlap, which
    // keeps the eigenvalues apart and the axes well defined.
    const QRNReal3D scales(5 + k % 3, 2 + (k % 5) * 0.3, 0.5 + (k % 7) * 0.1);
    const double a = 0.3 * k, b = 0.7 * k;
    const QRNMatrix3D turn = QRNMatrix3D(std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1) *
                             QRNMatrix3D(1, 0, 0, 0, std::cos(b), -std::sin(b), 0, std::sin(b), std::cos(b));
    // Clouds grow from 10 to 205 points, and the offset moves them away from the origin, so a fit
    // that did not subtract the mean would fail.
    std::vector<QRNReal3D> cloud;
    for (int i = 0; i < 10 + k * 5; ++i)
      cloud.push_back(turn * QRNReal3D(normal(rng) * scales.x, normal(rng) * scales.y, normal(rng) * scales.z) +
                      QRNReal3D(k, -2 * k, 3));
    clouds.push_back(cloud);
  }
  std::ostringstream input;
  // 17 significant digits bring a double back unchanged, so both sides work on identical points.
  input.precision(17);
  for (const auto& cloud : clouds) {
    input << cloud.size();
    for (const QRNReal3D& p : cloud)
      input << " " << p.x << " " << p.y << " " << p.z;
    input << "\n";
  }
  const TestSupport::ToolResult numpy = TestSupport::RunTool({"/usr/bin/python3", "-c", eighScript}, input.str());
  ASSERT_EQ(numpy.status, 0) << "python3 with NumPy is needed";
  std::istringstream answers(numpy.out);
  for (std::size_t c = 0; c < clouds.size(); ++c) {
    SCOPED_TRACE("cloud " + std::to_string(c));
    // The eigenvalues are read only to get past them. The nine numbers after the half-extents are
    // the eigenvectors one after another, because the script transposes numpy's column layout
    // before printing.
    double w[3], e[3];
    QRNReal3D q[3];
    for (double& x : w)
      answers >> x;
    for (double& x : e)
      answers >> x;
    for (QRNReal3D& v : q)
      answers >> v.x >> v.y >> v.z;
    ASSERT_TRUE(answers);
    const QRNOrientedBox box(clouds[c]);
    // The tolerance grows with the largest half-extent but never drops below 1e-9.
    const double scale = std::max(1.0, e[0]);
    EXPECT_NEAR(box.halfExtents.x, e[0], 1e-9 * scale);
    EXPECT_NEAR(box.halfExtents.y, e[1], 1e-9 * scale);
    EXPECT_NEAR(box.halfExtents.z, e[2], 1e-9 * scale);
    // Each box axis is one of numpy's eigenvectors (distinct eigenvalues here).
    for (int k = 0; k < 3; ++k) {
      // The box orders its axes by extent and numpy by variance, and the two orders need not agree
      // on a random cloud. The sign of an eigenvector is free as well, so each axis is matched
      // with its closest counterpart.
      double best = 0;
      for (const QRNReal3D& v : q)
        best = std::max(best, std::fabs(box.axes.column(k).dot(v)));
      EXPECT_NEAR(best, 1.0, 1e-9) << "axis " << k;
    }
    // Checks the script itself against the known cuboid, so that box and script cannot be wrong
    // together here.
    if (c == 0) {
      EXPECT_NEAR(e[0], 2, 1e-12);
      EXPECT_NEAR(e[1], 1, 1e-12);
      EXPECT_NEAR(e[2], 0.5, 1e-12);
    }
  }
}

}  // namespace
