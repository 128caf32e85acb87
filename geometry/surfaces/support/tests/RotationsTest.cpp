// Rotations, frames, eigenvectors, reflection and quaternions: the listed cases.
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNQuaternion.h>
#include <SurfKit/Rotations.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double kPi = 3.141592653589793;

// Compares component by component, with an absolute tolerance meant for values of moderate size.
void expectNear(const QRNReal3D& a, const QRNReal3D& b, double tol = 1e-12)
{
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(RotationsTest, AnglesAndMatrices)
{
  // A quarter turn by the first angle is about z and counterclockwise: it takes the x axis to the
  // y axis.
  expectNear(rotationMatrix(kPi / 2, 0, 0) * QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0));
  double yaw, pitch, roll;
  // Angles go in as radians and come back in degrees, hence the factor 180 / kPi: 0.3 returns as
  // about 17.19.
  ASSERT_TRUE(rotationMatrix(0.3, -0.4, 2.5).rotationAngles(yaw, pitch, roll));
  EXPECT_NEAR(yaw, 0.3 * 180 / kPi, 1e-10);
  EXPECT_NEAR(pitch, -0.4 * 180 / kPi, 1e-10);
  EXPECT_NEAR(roll, 2.5 * 180 / kPi, 1e-10);
  // At a pitch of 90 degrees yaw and roll turn about the same axis, so only their difference can
  // be recovered. Roll is set to 0 and yaw takes 0.7 - 0.2 = 0.5 radian, about 28.65 degrees. The
  // tolerance is wider because the sine is flat there and rounding in it moves the angle far more.
  ASSERT_TRUE(rotationMatrix(0.7, kPi / 2, 0.2).rotationAngles(yaw, pitch, roll));
  EXPECT_NEAR(pitch, 90.0, 1e-6);
  EXPECT_EQ(roll, 0.0);
  EXPECT_NEAR(yaw, (0.7 - 0.2) * 180 / kPi, 1e-6);

  // The middle argument alone turns about z, as entry (2,2) staying 1 shows; the positive sine at
  // (0,1) fixes the direction of the turn.
  const QRNMatrix3D z = QRNMatrix3D::rotationFromAngles(0, 0.4, 0);
  EXPECT_NEAR(z(0, 0), std::cos(0.4), 1e-15);
  EXPECT_NEAR(z(0, 1), std::sin(0.4), 1e-15);
  EXPECT_NEAR(z(0, 2), 0.0, 1e-15);
  EXPECT_NEAR(z(2, 2), 1.0, 1e-15);
  // z-x-z is a rotation: orthonormal with determinant 1.
  const QRNMatrix3D zxz = QRNMatrix3D::rotationFromAngles(0.3, 1.1, -0.8);
  EXPECT_TRUE(QRNMatrix(zxz * zxz.transposed()).isOrthonormal());
  // A determinant of +1, not -1, rules out a mirrored frame.
  EXPECT_NEAR(zxz.determinant(), 1.0, 1e-14);
}

TEST(RotationsTest, Frames)
{
  // The normal has length 2 and must come back as a unit vector in the third column. The first
  // column crossed with the second gives the third, so the frame is right-handed.
  const QRNMatrix3D f = frameFromNormal(QRNReal3D(0, 0, 2));
  expectNear(f.column(0), QRNReal3D(0, -1, 0));
  expectNear(f.column(1), QRNReal3D(1, 0, 0));
  expectNear(f.column(2), QRNReal3D(0, 0, 1));
  // A zero or non-finite normal has no direction to build on, and the answer is the identity.
  EXPECT_EQ(frameFromNormal(QRNReal3D()), QRNMatrix3D());
  EXPECT_EQ(frameFromNormal(QRNReal3D(std::nan(""), 0, 1)), QRNMatrix3D());
  EXPECT_EQ(horizontalFrameFromNormal(QRNReal3D(std::numeric_limits<double>::infinity(), 0, 0)), QRNMatrix3D());
  expectNear(horizontalFrameFromNormal(QRNReal3D(1, 0, 0)).column(0), QRNReal3D(0, 1, 0));
  const QRNMatrix3D h = horizontalFrameFromNormal(QRNReal3D(0.3, -0.5, 0.8));
  // The first column must stay level, with z = 0, however the normal is tilted.
  EXPECT_NEAR(h.column(0).z, 0.0, 1e-15);
  // The normals differ in length from 5 down to 1e-3, so the result must depend on direction
  // alone.
  for (const QRNReal3D& n : {QRNReal3D(1, 2, 3), QRNReal3D(-0.2, 0.1, -5), QRNReal3D(0, 1e-3, 0)}) {
    const QRNMatrix3D m = frameFromNormal(n);
    EXPECT_TRUE(QRNMatrix(m).isOrthonormal());
    EXPECT_NEAR(m.determinant(), 1.0, 1e-14);
    expectNear(m.column(2), n.versor());
  }
}

TEST(RotationsTest, EigenvectorsOrthonormalizeAndReflect)
{
  // An already diagonal matrix needs no rotation. The columns also keep their places: 3, 1, 2 is
  // not sorted.
  EXPECT_EQ(QRNMatrix3D(3, 0, 0, 0, 1, 0, 0, 0, 2).eigenVectors(), QRNMatrix3D());
  // One off-diagonal pair: one plane rotation, by 45 degrees for equal diagonals.
  const QRNMatrix3D v = QRNMatrix3D(2, 1, 0, 1, 2, 0, 0, 0, 5).eigenVectors();
  // An eigenvector's sign is arbitrary, so magnitudes are compared. The upper block has
  // eigenvalues 3 and 1, with directions (1,1) and (1,-1) over sqrt(2).
  EXPECT_NEAR(std::fabs(v(0, 0)), std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(std::fabs(v(1, 0)), std::sqrt(0.5), 1e-15);
  EXPECT_EQ(v(2, 2), 1.0);
  EXPECT_EQ(v(2, 0), 0.0);
  // Non-finite input would never settle: identity.
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(QRNMatrix3D(1, inf, 0, inf, 1, 0, 0, 0, 1).eigenVectors(), QRNMatrix3D());
  EXPECT_EQ(QRNMatrix3D(1, std::nan(""), 2, 0, 1, 3, 0, 0, 1).eigenVectors(), QRNMatrix3D());

  // The second column equals the first, so its projection leaves nothing and it becomes zero. The
  // third loses 3 * (0,0,1) and ends as (1,0,0).
  QRNMatrix3D twins(QRNReal3D(0, 0, 2), QRNReal3D(0, 0, 2), QRNReal3D(1, 0, 3));
  orthonormalize(twins);
  EXPECT_EQ(twins.column(0), QRNReal3D(0, 0, 1));
  EXPECT_EQ(twins.column(1), QRNReal3D());
  EXPECT_EQ(twins.column(2), QRNReal3D(1, 0, 0));
  QRNMatrix3D skew(QRNReal3D(1, 0.1, 0), QRNReal3D(0.2, 1, 0.3), QRNReal3D(0.1, 0.1, 1));
  orthonormalize(skew);
  EXPECT_TRUE(QRNMatrix(skew).isOrthonormal());
  // A third column in the plane of the first two keeps only rounding after
  // the projections: zero. A result orthonormalises to itself bit for bit.
  QRNMatrix3D flat(QRNReal3D(5, 0, 1), QRNReal3D(0, 0, 1), QRNReal3D(1, 0, 0));
  orthonormalize(flat);
  EXPECT_EQ(flat.column(2), QRNReal3D());
  EXPECT_NEAR(flat.column(0).dot(flat.column(1)), 0.0, 1e-16);
  // Both matrices have been orthonormalised above. flat carries a zero column, so the repeat must
  // leave that unchanged too.
  for (const QRNMatrix3D& frame : {flat, skew}) {
    QRNMatrix3D again = frame;
    orthonormalize(again);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(again.column(i), frame.column(i)) << i;
  }

  // The normal has length 2; without scaling it to 1 the mirrored z would not be -1. A normal of
  // length 1e-11 counts as none, and the point is returned as it was.
  expectNear(reflectAcrossPlane(QRNReal3D(1, 1, 1), QRNReal3D(), QRNReal3D(0, 0, 2)), QRNReal3D(1, 1, -1));
  expectNear(reflectAcrossPlane(QRNReal3D(1, 1, 1), QRNReal3D(), QRNReal3D(0, 0, 1e-11)), QRNReal3D(1, 1, 1));
  // The plane point is not added back.
  expectNear(reflectAcrossPlane(QRNReal3D(1, 1, 3), QRNReal3D(0, 0, 1), QRNReal3D(0, 0, 1)), QRNReal3D(1, 1, -2));
}

TEST(QuaternionTest, AxisAngleAndRotation)
{
  QRNQuaternion q;
  // The half angle is 135 degrees, whose cosine is negative. The angle must still come back as 270
  // degrees about +z and not as 90 about -z.
  q.setAxisAngle(3 * kPi / 2, 0, 0, 1);
  double angle, x, y, z;
  q.getAxisAngle(angle, x, y, z);
  EXPECT_NEAR(angle, 3 * kPi / 2, 1e-14);
  EXPECT_NEAR(z, 1.0, 1e-15);
  expectNear(q * QRNReal3D(1, 0, 0), QRNReal3D(0, -1, 0));
  const QRNReal3D v(0.3, -2, 5);
  QRNQuaternion r;
  // The axis has length sqrt(6), so the round trips also cover an axis that is not a unit vector.
  r.setAxisAngle(0.9, 1, 2, -1);
  expectNear(r.rotateInverse(r * v), v);
  expectNear(r * r.rotateInverse(v), v);
  // A zero quaternion has no rotation to apply; the results are zero vectors and a zero angle.
  const QRNQuaternion zero(0, 0, 0, 0);
  EXPECT_EQ(zero * v, QRNReal3D());
  EXPECT_EQ(zero.rotateInverse(v), QRNReal3D());
  zero.getAxisAngle(angle, x, y, z);
  EXPECT_EQ(angle, 0.0);
  EXPECT_EQ(x, 0.0);
  // A zero axis is the identity rotation rather than a division by zero.
  QRNQuaternion none(0.1, 0.2, 0.3, 0.4);
  // The quaternion starts with other values, so w = 1 shows that they were overwritten.
  none.setAxisAngle(1.0, 0, 0, 0);
  EXPECT_EQ(none.w, 1.0);
  EXPECT_EQ(none * v, v);
  const QRNQuaternion half = QRNQuaternion(2, 4, 6, 8) / 2;
  // z is the fourth argument: 8 / 2 = 4.
  EXPECT_EQ(half.z, 4.0);
  // The matrix's columns are the images of the axes.
  const QRNMatrix3D m = r.toMatrix3D();
  expectNear(m * v, r * v);
}

}  // namespace
