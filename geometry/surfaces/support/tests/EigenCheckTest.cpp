// Inversion, eigenvectors, rotation matrices and quaternions against Eigen.
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNQuaternion.h>
#include <SurfKit/Rotations.h>

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Random matrices, angles and quaternions go through SurfKit and Eigen side by side, and the
// results are compared by entry or by the norm of the difference. Where a result is fixed only up
// to order or sign, the test settles that first: eigenvalues are sorted and quaternions are
// brought to the same sign. Inputs near a singular case are skipped or kept out of the random
// range, because the answer there is ill-conditioned or not unique.
const double kPi = 3.141592653589793;

// Copies by row and column index, so the storage order of the two types does not matter.
Eigen::Matrix3d toEigen(const QRNMatrix3D& m)
{
  Eigen::Matrix3d e;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      e(r, c) = m(r, c);
  return e;
}

TEST(EigenCheckTest, InvertMatchesInverse)
{
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(-5.0, 5.0);
  for (int n = 1; n <= 8; ++n)
    for (int trial = 0; trial < 20; ++trial) {
      QRNMatrix m(n, n);
      Eigen::MatrixXd e(n, n);
      for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
          e(r, c) = m(r, c) = value(random);
      // Close to singular, rounding errors in both inverses grow too large for the tolerance
      // below. The entries are already drawn at this point, so skipping does not shift later
      // trials.
      if (std::fabs(e.determinant()) < 1e-3)
        continue;
      QRNMatrix inverse(n, n);
      ASSERT_EQ(m.invert(inverse), 1);
      const Eigen::MatrixXd expected = e.inverse();
      // The allowed error follows the largest entry of the inverse: an entry of 100 allows 1e-8.
      const double scale = expected.cwiseAbs().maxCoeff();
      for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
          EXPECT_NEAR(inverse(r, c), expected(r, c), 1e-10 * scale) << n << " " << trial;
    }
  // Singular (a zero column, which elimination keeps exactly zero): 0, output untouched.
  for (int n = 2; n <= 8; ++n) {
    QRNMatrix m(n, n);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        m(r, c) = c == n / 2 ? 0.0 : value(random);
    // The map reads the n * n entries as one contiguous column-major block. If they are stored by
    // rows Eigen sees the transpose, which has the same rank. Rank n - 1 confirms that the zero
    // column is the only defect.
    ASSERT_EQ(Eigen::FullPivLU<Eigen::MatrixXd>(Eigen::Map<Eigen::MatrixXd>(&m(0, 0), n, n)).rank(), n - 1);
    QRNMatrix out(n);
    EXPECT_EQ(m.invert(out), 0);
    EXPECT_EQ(out, QRNMatrix(n));
  }
}

TEST(EigenCheckTest, EigenVectorsRebuildTheMatrix)
{
  std::mt19937 random(11);
  std::uniform_real_distribution<double> value(-3.0, 3.0);
  for (int trial = 0; trial < 200; ++trial) {
    QRNMatrix3D s;
    // Only the upper triangle is drawn and each value is mirrored, which makes the matrix exactly
    // symmetric.
    for (int r = 0; r < 3; ++r)
      for (int c = r; c < 3; ++c)
        s(r, c) = s(c, r) = value(random);
    if (trial % 4 == 0)
      s(0, 1) = s(1, 0) = 0.0;  // sparser matrices take other pivot orders
    if (trial % 7 == 0)
      s(1, 1) = s(0, 0);  // repeated diagonal
    const Eigen::Matrix3d v = toEigen(s.eigenVectors());
    const Eigen::Matrix3d e = toEigen(s);
    // Orthonormal columns are required, but their signs and handedness are left open.
    EXPECT_LT((v.transpose() * v - Eigen::Matrix3d::Identity()).norm(), 1e-12) << trial;
    // Only the diagonal is kept. If the columns of v were not eigenvectors, the dropped
    // off-diagonal part would show up as an error in the rebuilt matrix.
    const Eigen::Vector3d lambda = (v.transpose() * e * v).diagonal();
    EXPECT_LT((v * lambda.asDiagonal() * v.transpose() - e).norm(), 1e-10 * e.norm()) << trial;
    // The same spectrum as Eigen's solver.
    Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(e);
    // Eigen's solver returns eigenvalues in increasing order, while the order of the SurfKit
    // columns is not prescribed.
    Eigen::Vector3d sorted = lambda;
    std::sort(sorted.data(), sorted.data() + 3);
    EXPECT_LT((sorted - solver.eigenvalues()).norm(), 1e-10 * e.norm()) << trial;
  }
}

TEST(EigenCheckTest, RotationsAgainstAngleAxis)
{
  std::mt19937 random(3);
  // Starting just above -pi avoids the pair -180 and 180 degrees, which name the same rotation but
  // would fail the angle comparison.
  std::uniform_real_distribution<double> angle(-kPi + 1e-3, kPi);
  // At a pitch of +-90 degrees only a combination of yaw and roll is determined, so the range
  // stays 1e-3 away from both ends.
  std::uniform_real_distribution<double> pitch(-kPi / 2 + 1e-3, kPi / 2 - 1e-3);
  for (int trial = 0; trial < 100; ++trial) {
    const double a1 = angle(random), a2 = pitch(random), a3 = angle(random);
    const QRNMatrix3D m = rotationMatrix(a1, a2, a3);
    // The product turns a column vector about X by a3 first, then about Y by a2, then about Z by
    // a1.
    const Eigen::Matrix3d expected = (Eigen::AngleAxisd(a1, Eigen::Vector3d::UnitZ()) *
                                      Eigen::AngleAxisd(a2, Eigen::Vector3d::UnitY()) *
                                      Eigen::AngleAxisd(a3, Eigen::Vector3d::UnitX()))
                                         .toRotationMatrix();
    EXPECT_LT((toEigen(m) - expected).norm(), 1e-14);
    double yaw, p, roll;
    m.rotationAngles(yaw, p, roll);
    // rotationAngles gives degrees but rotationMatrix takes radians, hence the conversion.
    const Eigen::Matrix3d rebuilt = toEigen(rotationMatrix(yaw * kPi / 180, p * kPi / 180, roll * kPi / 180));
    EXPECT_LT((rebuilt - expected).norm(), 1e-12);
    EXPECT_NEAR(yaw, a1 * 180 / kPi, 1e-9);
    EXPECT_NEAR(p, a2 * 180 / kPi, 1e-9);
    EXPECT_NEAR(roll, a3 * 180 / kPi, 1e-9);
  }
}

TEST(EigenCheckTest, QuaternionMatrices)
{
  std::mt19937 random(5);
  std::normal_distribution<double> gauss;
  int checked = 0;
  // Counts only the quaternions that reach the round trip at the end; those with a small w still
  // go through the matrix and vector checks.
  while (checked < 200) {
    Eigen::Quaterniond e(gauss(random), gauss(random), gauss(random), gauss(random));
    e.normalize();
    const QRNQuaternion q(e.w(), e.x(), e.y(), e.z());
    double m[16];
    q.toMatrix(m);
    const Eigen::Matrix3d r = e.toRotationMatrix();
    // The 4x4 array is column-major: row 2, column 1 is m[4 * 1 + 2] = m[6].
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        EXPECT_NEAR(m[4 * col + row], r(row, col), 1e-14);
    EXPECT_EQ(m[15], 1.0);
    EXPECT_EQ(m[3], 0.0);
    EXPECT_EQ(m[12], 0.0);
    EXPECT_LT((toEigen(q.toMatrix3D()) - r).norm(), 1e-14);
    const Eigen::Vector3d v(gauss(random), gauss(random), gauss(random));
    const QRNReal3D rotated = q * QRNReal3D(v.x(), v.y(), v.z());
    EXPECT_LT((Eigen::Vector3d(rotated.x, rotated.y, rotated.z) - e * v).norm(), 1e-13);
    if (std::fabs(e.w()) < 0.1)
      continue;
    QRNQuaternion back;
    back.setFromMatrix(m);
    // q and -q describe the same rotation, so either may come back. With |w| at least 0.1 the sign
    // of w tells reliably which one it is.
    const double sign = back.w * q.w < 0 ? -1.0 : 1.0;
    EXPECT_NEAR(back.w * sign, q.w, 1e-13);
    EXPECT_NEAR(back.x * sign, q.x, 1e-13);
    EXPECT_NEAR(back.y * sign, q.y, 1e-13);
    EXPECT_NEAR(back.z * sign, q.z, 1e-13);
    ++checked;
  }
  // The branches for a zero trace (rotations by pi): back to +-q.
  for (const Eigen::Vector3d& axis : {Eigen::Vector3d(1, 0, 0), Eigen::Vector3d(0, 1, 0), Eigen::Vector3d(0, 0, 1)}) {
    QRNQuaternion q;
    q.setAxisAngle(kPi, axis.x(), axis.y(), axis.z());
    double m[16];
    q.toMatrix(m);
    QRNQuaternion back;
    back.setFromMatrix(m);
    // This is one plus the trace of the rotation part. For a half turn about X the diagonal is 1,
    // -1, -1, so t = 0. The axis checks run only when rounding leaves exactly zero, and they
    // compare magnitudes because -q is as good as q.
    const double t = 1.0 + m[0] + m[5] + m[10];
    if (t == 0.0) {
      EXPECT_NEAR(std::fabs(back.x), std::fabs(axis.x()), 1e-12);
      EXPECT_NEAR(std::fabs(back.y), std::fabs(axis.y()), 1e-12);
      EXPECT_NEAR(std::fabs(back.z), std::fabs(axis.z()), 1e-12);
    }
  }
}

}  // namespace
