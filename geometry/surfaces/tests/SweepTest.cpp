// Sweep surfaces: the anchor test, a segment along a segment, a circle along
// a helix, and the frames' rotations and products against SciPy's Rotation.
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/Rotations.h>
#include <SurfKit/SweepFrames.h>

#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>

namespace sweep_test {

// The verdict depends on the anchor's distance from the path, measured in units of the record's
// own tolerance, so the cases keep their meaning if that tolerance changes.
TEST(SweepTest, TheAnchorMustLieOnThePath)
{
  QRNSkinParameters record;
  const double t = record.tolerance;
  QRNSegment path(&record, QRNReal3D(0, 0, 0), QRNReal3D(4, 0, 0));
  QRNSegment profile(&record, QRNReal3D(2, 0, -1), QRNReal3D(2, 0, 1));
  ASSERT_TRUE(path.init(true));
  ASSERT_TRUE(profile.init(true));
  const QRNReal3D centre(2, 0, 0);
  struct Case
  {
    // Distance of the anchor from the path in multiples of the tolerance. The path runs along the
    // x axis, so moving the anchor in y by offset * t puts it exactly that far off: 5 t still
    // builds and 20 t is refused, which leaves the limit itself somewhere between the two.
    double offset;
    bool builds;
  } cases[] = {{0.0, true}, {5.0, true}, {20.0, false}};
  for (const Case& c : cases) {
    // A refused sweep comes back as a null pointer. A surface that is built belongs to the caller,
    // hence the unique_ptr around the raw result.
    std::unique_ptr<QRNNUBSSurface> surface(
        QRNNUBSSurface::sweep(&path, &profile, QRNReal3D(2, c.offset * t, 0), centre));
    EXPECT_EQ(surface != nullptr, c.builds) << c.offset << " tolerances off";
  }
  // The anchor (2, 0, 0) lies exactly on this path, so distance cannot explain the null result.
  // What differs is the path itself: it carries no record and init is not called on it.
  QRNSegment unrecorded(nullptr, QRNReal3D(0, 0, 0), QRNReal3D(4, 0, 0));
  EXPECT_EQ(QRNNUBSSurface::sweep(&unrecorded, &profile, QRNReal3D(2, 0, 0), centre), nullptr);
}

TEST(SweepTest, ASegmentAlongASegmentIsThePlaneThroughTheProfile)
{
  QRNSkinParameters record;
  QRNSegment path(&record, QRNReal3D(0, 0, 0), QRNReal3D(4, 2, 0));
  QRNSegment profile(&record, QRNReal3D(3, 1, -1), QRNReal3D(1, 3, 2));
  ASSERT_TRUE(path.init(true));
  ASSERT_TRUE(profile.init(true));
  // The anchor is the middle of the path and the centre the middle of the profile, (3+1)/2,
  // (1+3)/2, (-1+2)/2. They are (0, 1, 0.5) apart, so the checks at u = 0.5 also show that the
  // sweep does not pull the centre onto the anchor.
  const QRNReal3D anchor(2, 1, 0), centre(2, 2, 0.5);
  std::unique_ptr<QRNNUBSSurface> surface(QRNNUBSSurface::sweep(&path, &profile, anchor, centre));
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->getUDegree(), 1);
  EXPECT_EQ(surface->getVDegree(), 1);
  // At the anchor (u = 1/2) the profile keeps its place; elsewhere it is
  // shifted by the path's displacement, so the surface is the plane of the
  // profile and the path direction.
  const QRNReal3D normal = QRNReal3D(4, 2, 0).cross(QRNReal3D(-2, 2, 3)).versor();
  for (double v : {0.0, 0.3, 1.0}) {
    // For v = 0.3 this is (2.4, 1.6, -0.1). At u = 0.7 the surface must then be 0.2 * (4, 2, 0)
    // further on, at (3.2, 2.0, -0.1).
    const QRNReal3D expected = QRNReal3D(3, 1, -1) + v * QRNReal3D(-2, 2, 3);
    const QRNReal3D p = surface->evaluateAt(0.5, v);
    EXPECT_NEAR((p - expected).norm(), 0.0, 1e-12) << v;
    for (double u : {0.0, 0.7, 1.0}) {
      const QRNReal3D q = surface->evaluateAt(u, v);
      // A point that slid within the plane would still pass here; the next check also fixes how
      // far it has moved along the path.
      EXPECT_NEAR((q - expected).dot(normal), 0.0, 1e-12) << u << ", " << v;
      EXPECT_NEAR(((q - expected) - (u - 0.5) * QRNReal3D(4, 2, 0)).norm(), 0.0, 1e-12) << u << ", " << v;
    }
  }
}

TEST(SweepTest, ACircleSweptAlongAHelixKeepsItsRadius)
{
  QRNSkinParameters record;
  QRNReal3D origin(0, 0, 0);
  QRNMatrix3D frame;
  std::unique_ptr<QRNNUBSCurve> path(QRNNUBSCurve::createHelix(3.0, 3.0, 1.5, 2.0, 0.0, origin, frame, &record));
  ASSERT_NE(path, nullptr);
  const QRNReal3D start = path->evaluateAt(0.0);
  const QRNReal3D tangent = path->derivativeAt(0.0).versor();
  const double r = 0.4;
  // A full circle about the helix's start, in the plane normal to the tangent there. Since start
  // is also both anchor and centre, the tube's axis is the path itself, and distances can be
  // measured from path->evaluateAt(u).
  QRNArc profile(&record, r, r, 0.0, 6.283185307179586, start, frameFromNormal(tangent));
  ASSERT_TRUE(profile.init(true));
  std::unique_ptr<QRNNUBSSurface> surface(QRNNUBSSurface::sweep(path.get(), &profile, start, start));
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->getVDegree(), 2);
  // The grid rows and columns lie at uniform parameters: there the profile
  // keeps its radius exactly and stays normal to the path.
  const int rows = static_cast<int>(path->minSample(record.tolerance).size());
  const int columns = static_cast<int>(profile.minSample(record.tolerance).size());
  // A single row would make i / (rows - 1) a division of zero by zero and pass NaN as the
  // parameter.
  ASSERT_GE(rows, 2);
  for (int i = 0; i < rows; i += 3)
    for (int j = 0; j < columns; j += 2) {
      const double u = static_cast<double>(i) / (rows - 1), v = static_cast<double>(j) / (columns - 1);
      // The spoke runs from the path to the surface at the same u. Its length checks the radius,
      // and its product with the unit tangent checks that the profile has not tilted.
      const QRNReal3D spoke = surface->evaluateAt(u, v) - path->evaluateAt(u);
      EXPECT_NEAR(spoke.norm(), r, 1e-7) << u << ", " << v;
      EXPECT_NEAR(spoke.dot(path->derivativeAt(u).versor()), 0.0, 1e-7) << u << ", " << v;
    }
  // Between the rows the tube stays round within a small share of its radius.
  for (double u = 0.013; u < 1.0; u += 0.091)
    for (double v = 0.02; v < 1.0; v += 0.13)
      EXPECT_NEAR((surface->evaluateAt(u, v) - path->evaluateAt(u)).norm(), r, 0.02 * r) << u << ", " << v;
}

TEST(SweepTest, FramesAndProductsAgreeWithScipy)
{
  // The seed fixes the generator, but the standard leaves the algorithm of normal_distribution
  // open, so the drawn values may differ between libraries. The checks therefore compare with
  // SciPy's answer for the same input, not with stored numbers.
  std::mt19937 random(115);
  std::normal_distribution<double> normal;
  const auto vector = [&] { return QRNReal3D(normal(random), normal(random), normal(random)); };
  std::ostringstream input;
  // Seventeen significant digits carry a double through text and back unchanged.
  input.precision(17);
  std::vector<QRNReal3D> as, bs;
  std::vector<QRNQuaternion> rotations, products;
  for (int k = 0; k < 20; ++k) {
    // The first pair is exactly opposed: a half turn, whose axis the two vectors do not determine.
    // The script skips align_vectors for it, because the cross product used as second direction
    // vanishes, but still checks that a lands on b and that the angle is right.
    const QRNReal3D a = vector(), b = k == 0 ? -2.5 * a : vector();
    const QRNQuaternion q = SweepFrames::rotation(a, b);
    const QRNQuaternion p = SweepFrames::normalised(QRNQuaternion(normal(random), normal(random), normal(random),
                                                                  normal(random)));
    // The product p q turns by q first and then by p, the same order as SciPy's Rotation product.
    const QRNQuaternion pq = SweepFrames::product(p, q);
    const QRNReal3D v = vector();
    // rotation: a, b, q (x y z w); product: p, q, p q; applying p q to v.
    input << a.x << " " << a.y << " " << a.z << " " << b.x << " " << b.y << " " << b.z << " " << q.x << " " << q.y
          << " " << q.z << " " << q.w << " " << p.x << " " << p.y << " " << p.z << " " << p.w << " " << pq.x << " "
          << pq.y << " " << pq.z << " " << pq.w << " " << v.x << " " << v.y << " " << v.z;
    const QRNReal3D turned = pq * v;
    input << " " << turned.x << " " << turned.y << " " << turned.z << "\n";
    // The unit length is checked here because Rotation.from_quat normalises its input, which would
    // hide a q of the wrong length from the script.
    EXPECT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0, 1e-12);
  }
  // Each input line holds 24 numbers, and the script keeps the largest error over all lines. The
  // product is compared with both pq and -pq, since a quaternion and its negative are the same
  // rotation.
  const char* script = R"(
import sys
import numpy as np
from scipy.spatial.transform import Rotation
worst = 0.0
for line in sys.stdin.read().strip().split('\n'):
    f = np.array([float(x) for x in line.split()])
    a, b, q, p, pq, v, turned = f[0:3], f[3:6], f[6:10], f[10:14], f[14:18], f[18:21], f[21:24]
    ua, ub = a / np.linalg.norm(a), b / np.linalg.norm(b)
    r = Rotation.from_quat(q)
    # Turns a into b by the least angle.
    worst = max(worst, np.linalg.norm(r.apply(ua) - ub))
    worst = max(worst, abs(r.magnitude() - np.arccos(np.clip(ua @ ub, -1, 1))))
    if np.linalg.norm(ua + ub) > 1e-6:
        best, _ = Rotation.align_vectors([ub, np.cross(ua, ub)], [ua, np.cross(ua, ub)])
        worst = max(worst, np.linalg.norm(best.apply(ua) - r.apply(ua)), (best.inv() * r).magnitude())
    composed = Rotation.from_quat(p) * Rotation.from_quat(q)
    worst = max(worst, min(np.linalg.norm(composed.as_quat() - pq), np.linalg.norm(composed.as_quat() + pq)))
    worst = max(worst, np.linalg.norm(composed.apply(v) - turned))
print(worst)
)";
  const TestSupport::ToolResult result = TestSupport::RunTool({"/usr/bin/python3", "-c", script}, input.str());
  // The status must be checked first: std::stod throws when the output does not start with a
  // number, as after a failed script.
  ASSERT_EQ(result.status, 0) << result.out;
  EXPECT_LT(std::stod(result.out), 1e-9) << result.out;

  // Null and equal directions leave the frame alone.
  for (const auto& pair : {std::make_pair(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0)),
                           std::make_pair(QRNReal3D(1, 2, 3), QRNReal3D(2, 4, 6)),
                           std::make_pair(QRNReal3D(1, 0, 0), QRNReal3D(1e-9, 0, 0))}) {
    // In the last two pairs the vectors are parallel and differ only in length, once by a factor
    // of 1e-9. The result must be the exact identity, so the comparisons allow no tolerance.
    const QRNQuaternion q = SweepFrames::rotation(pair.first, pair.second);
    EXPECT_EQ(q.w, 1.0);
    EXPECT_EQ(q.x * q.x + q.y * q.y + q.z * q.z, 0.0);
  }
  // A zero quaternion has no length to divide by; it becomes the identity instead of NaN.
  const QRNQuaternion zero = SweepFrames::normalised(QRNQuaternion(0, 0, 0, 0));
  EXPECT_EQ(zero.w, 1.0);
}

}  // namespace sweep_test
