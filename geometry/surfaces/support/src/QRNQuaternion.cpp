/*
 * Implements quaternion rotation of vectors and conversion to and from axis-angle form and
 * matrices. Vectors are rotated by two Hamilton products with the true inverse, so those paths
 * accept quaternions of any non-zero length. The 16-element conversions store matrices column by
 * column, and toMatrix assumes unit length.
 */
#include <SurfKit/QRNQuaternion.h>

#include <cmath>

namespace {

const double kTwoPi = 6.283185307179586;

// The product does not commute. The order of the factors is what separates rotating from rotating
// back.
QRNQuaternion hamilton(const QRNQuaternion& a, const QRNQuaternion& b)
{
  return QRNQuaternion(a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                       a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w);
}

// The zero quaternion for a zero norm.
QRNQuaternion inverseOf(const QRNQuaternion& q)
{
  const double n2 = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
  if (n2 == 0.0)
    return QRNQuaternion(0.0, 0.0, 0.0, 0.0);
  return QRNQuaternion(q.w / n2, -q.x / n2, -q.y / n2, -q.z / n2);
}

}  // namespace

void QRNQuaternion::setAxisAngle(double angle, double ax, double ay, double az)
{
  const double length = std::sqrt(ax * ax + ay * ay + az * az);
  // A zero or NaN axis has no direction, so the quaternion falls back to its default value.
  if (!(length > 0.0)) {
    *this = QRNQuaternion();
    return;
  }
  // Dividing by the length here normalises the axis in the same step. A half turn about (0, 0, 2)
  // gives s = 0.5, hence z = 1 and w close to 0.
  const double s = std::sin(angle / 2.0) / length;
  w = std::cos(angle / 2.0);
  x = ax * s;
  y = ay * s;
  z = az * s;
}

void QRNQuaternion::getAxisAngle(double& angle, double& ax, double& ay, double& az) const
{
  const double m = std::sqrt(w * w + x * x + y * y + z * z);
  // These zeros are what the caller receives for a zero quaternion or one without a vector part.
  angle = ax = ay = az = 0.0;
  if (m == 0.0)
    return;
  const QRNReal3D v(x / m, y / m, z / m);
  const double sigma = v.norm();
  if (sigma == 0.0)
    return;
  ax = v.x / sigma;
  ay = v.y / sigma;
  az = v.z / sigma;
  const double omega = w / m;
  // omega and sigma are the cosine and sine of the half angle, and the double-angle formulas give
  // the full one. With omega = -0.5 and sigma = 0.866, atan2 returns -120 degrees, which becomes
  // 240.
  angle = std::atan2(2.0 * omega * sigma, 2.0 * omega * omega - 1.0);
  if (angle < 0.0)
    angle += kTwoPi;
}

QRNQuaternion QRNQuaternion::operator/(double s) const
{
  return QRNQuaternion(w / s, x / s, y / s, z / s);
}

QRNReal3D QRNQuaternion::operator*(const QRNReal3D& v) const
{
  // Using the inverse rather than the conjugate cancels the quaternion's length, so v is not
  // scaled. A zero quaternion gives the zero vector for finite v.
  const QRNQuaternion r = hamilton(hamilton(*this, QRNQuaternion(0.0, v.x, v.y, v.z)), inverseOf(*this));
  return QRNReal3D(r.x, r.y, r.z);
}

QRNReal3D QRNQuaternion::rotateInverse(const QRNReal3D& v) const
{
  const QRNQuaternion r = hamilton(hamilton(inverseOf(*this), QRNQuaternion(0.0, v.x, v.y, v.z)), *this);
  return QRNReal3D(r.x, r.y, r.z);
}

QRNMatrix3D QRNQuaternion::toMatrix3D() const
{
  // Built from the rotated unit axes, so unlike toMatrix it does not need unit length.
  return QRNMatrix3D(*this * QRNReal3D(1, 0, 0), *this * QRNReal3D(0, 1, 0), *this * QRNReal3D(0, 0, 1));
}

void QRNQuaternion::toMatrix(double matrix[16]) const
{
  const double r[3][3] = {{1.0 - 2.0 * (y * y + z * z), 2.0 * (x * y - w * z), 2.0 * (x * z + w * y)},
                          {2.0 * (x * y + w * z), 1.0 - 2.0 * (x * x + z * z), 2.0 * (y * z - w * x)},
                          {2.0 * (x * z - w * y), 2.0 * (y * z + w * x), 1.0 - 2.0 * (x * x + y * y)}};
  for (int i = 0; i < 16; ++i)
    matrix[i] = 0.0;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      matrix[4 * col + row] = r[row][col];
  matrix[15] = 1.0;
}

void QRNQuaternion::setFromMatrix(const double matrix[16])
{
  const auto R = [matrix](int row, int col) { return matrix[4 * col + row]; };
  // For a rotation matrix, t equals 4*w*w, so the identity gives t = 4 and w = 1. It is 0 for a
  // half turn, where w cannot serve as divisor.
  const double t = 1.0 + R(0, 0) + R(1, 1) + R(2, 2);
  if (t != 0.0) {
    const double g = 0.5 / std::sqrt(t);
    w = 0.25 / g;
    x = (R(2, 1) - R(1, 2)) * g;
    y = (R(0, 2) - R(2, 0)) * g;
    z = (R(1, 0) - R(0, 1)) * g;
  } else if (R(0, 0) > R(1, 1) && R(0, 0) > R(2, 2)) {
    const double g = 0.5 / std::sqrt(1.0 + R(0, 0) - R(1, 1) - R(2, 2));
    x = 0.25 / g;
    y = (R(0, 1) + R(1, 0)) * g;
    z = (R(0, 2) + R(2, 0)) * g;
    w = (R(2, 1) - R(1, 2)) * g;
  } else if (R(1, 1) > R(2, 2)) {
    const double g = 0.5 / std::sqrt(1.0 + R(1, 1) - R(0, 0) - R(2, 2));
    y = 0.25 / g;
    x = (R(0, 1) + R(1, 0)) * g;
    z = (R(1, 2) + R(2, 1)) * g;
    w = (R(0, 2) - R(2, 0)) * g;
  } else {
    const double g = 0.5 / std::sqrt(1.0 + R(2, 2) - R(0, 0) - R(1, 1));
    z = 0.25 / g;
    x = (R(0, 2) + R(2, 0)) * g;
    y = (R(1, 2) + R(2, 1)) * g;
    w = (R(1, 0) - R(0, 1)) * g;
  }
}
