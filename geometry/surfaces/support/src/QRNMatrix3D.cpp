/*
 * Implements the fixed 3 by 3 matrix: determinant, inverse, eigenvectors of a symmetric matrix,
 * conversion to and from angles, and products. Elements sit row by row in a plain array of nine.
 * The two angle functions are not a pair: rotationAngles returns yaw, pitch and roll in degrees,
 * while rotationFromAngles expects three Euler angles in radians. Most operations return new
 * values, so operands may also be the target of the assignment.
 */
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNMatrix3D.h>

#include <cmath>

namespace {

const double kDegreesPerRadian = 180.0 / 3.141592653589793;
// Each rotation at least halves the remaining off-diagonal mass in practice; a
// hundred rotations are far beyond what any finite matrix needs.
const int kMaxJacobiRotations = 100;

}  // namespace

double QRNMatrix3D::determinant() const
{
  const QRNMatrix3D& a = *this;
  return a(0, 0) * a(1, 1) * a(2, 2) + a(0, 1) * a(1, 2) * a(2, 0) + a(0, 2) * a(1, 0) * a(2, 1) -
         a(0, 0) * a(1, 2) * a(2, 1) - a(0, 1) * a(1, 0) * a(2, 2) - a(0, 2) * a(1, 1) * a(2, 0);
}

// Divides the transposed cofactors by the determinant. The determinant must not be zero, since
// nothing tests it and the reciprocal would make the elements infinite or NaN.
QRNMatrix3D QRNMatrix3D::inverse() const
{
  const QRNMatrix3D& a = *this;
  const double f = 1.0 / determinant();
  return QRNMatrix3D((a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) * f, (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) * f,
                     (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * f, (a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2)) * f,
                     (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * f, (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) * f,
                     (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0)) * f, (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) * f,
                     (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) * f);
}

QRNMatrix3D QRNMatrix3D::transposed() const
{
  return QRNMatrix3D(m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]);
}

// Applies Jacobi rotations, each zeroing one off-diagonal element, and accumulates them in v,
// whose columns become the eigenvectors. Only the diagonal and the upper triangle are read, so the
// matrix has to be symmetric. The eigenvalues that build up in d are not returned, and the columns
// are in no sorted order. Non-finite input or a matrix that is already diagonal returns v as
// constructed.
QRNMatrix3D QRNMatrix3D::eigenVectors() const
{
  QRNMatrix3D v;
  const QRNMatrix3D& a = *this;
  double d[3] = {a(0, 0), a(1, 1), a(2, 2)};
  // o[k] is the off-diagonal element that does not involve index k.
  double o[3] = {a(1, 2), a(0, 2), a(0, 1)};
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(d[i]) || !std::isfinite(o[i]))
      return v;
  const double epsilon =
      1e-16 * (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + 2.0 * (o[0] * o[0] + o[1] * o[1] + o[2] * o[2]));

  // Starts with the largest off-diagonal element. p and q are then the other two indices, which
  // are the row and column of o[k].
  int k = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(o[i]) > std::fabs(o[k]))
      k = i;
  if (std::fabs(o[k]) == 0.0)
    return v;
  int p = (k + 1) % 3;
  int q = (k + 2) % 3;

  double off = o[0] * o[0] + o[1] * o[1] + o[2] * o[2];
  // Guarantees at least one rotation, even when the off-diagonal part is already below epsilon.
  bool forced = true;
  for (int rotation = 0; rotation < kMaxJacobiRotations; ++rotation) {
    if (off <= epsilon && !forced)
      break;
    if (o[k] != 0.0) {
      const double theta = (d[q] - d[p]) / (2.0 * o[k]);
      const double root = std::sqrt(theta * theta + 1.0);
      // Picks the smaller of the two possible tangents, so the rotation never exceeds 45 degrees.
      // Splitting by the sign of theta adds magnitudes and avoids cancellation. With both
      // diagonals 2 and o[k] = 1, theta is 0 and t is 1, and the diagonals become 1 and 3.
      const double t = theta >= 0.0 ? 1.0 / (theta + root) : -1.0 / (root - theta);
      const double c = 1.0 / std::sqrt(t * t + 1.0);
      const double s = t * c;
      // The old values are saved because the updates below read them after some have been
      // overwritten.
      const double dp = d[p], dq = d[q], ok = o[k], op = o[p], oq = o[q];
      d[p] = c * c * dp + s * s * dq - 2.0 * c * s * ok;
      d[q] = c * c * dq + s * s * dp + 2.0 * c * s * ok;
      o[k] = 0.0;
      o[p] = s * oq + c * op;
      o[q] = c * oq - s * op;
      for (int r = 0; r < 3; ++r) {
        const double vp = v(r, p), vq = v(r, q);
        v(r, p) = c * vp - s * vq;
        v(r, q) = s * vp + c * vq;
      }
    }
    // The rotation keeps this sum unchanged, so clearing the largest element leaves at most two
    // thirds: magnitudes 3, 2, 1 go from 14 to 5.
    const double next = o[p] * o[p] + o[q] * o[q];
    // The larger remaining element becomes the next o[k]. Both branches shift the three indices
    // cyclically, which keeps the sign conventions of the rotation valid.
    if (o[p] * o[p] > o[q] * o[q]) {
      const int oldP = p;
      p = q;
      q = k;
      k = oldP;
    } else {
      const int oldP = p;
      p = k;
      k = q;
      q = oldP;
    }
    // The epsilon test can end the loop only after a rotation that failed to bring the sum below
    // 0.67 of its former value.
    forced = next != 0.0 && next < 0.67 * off;
    off = next;
    if (off == 0.0)
      break;
  }
  return v;
}

// Reads the matrix as a yaw about z times a pitch about y times a roll about x. Pitch lies within
// -90 to 90 degrees, and the return value is always true.
bool QRNMatrix3D::rotationAngles(double& yaw, double& pitch, double& roll) const
{
  const QRNMatrix3D& a = *this;
  const double h = std::sqrt(a(2, 1) * a(2, 1) + a(2, 2) * a(2, 2));
  pitch = -std::atan2(a(2, 0), h);
  // With pitch at 90 or -90 degrees, yaw and roll turn about the same line and only their
  // combination is defined. Roll is set to 0 and yaw takes the whole turn.
  if (h < 1e-8) {
    yaw = std::atan2(-a(2, 0) * a(1, 2), -a(2, 0) * a(0, 2));
    roll = 0.0;
  } else {
    yaw = std::atan2(a(1, 0), a(0, 0));
    roll = std::atan2(a(2, 1), a(2, 2));
  }
  yaw *= kDegreesPerRadian;
  pitch *= kDegreesPerRadian;
  roll *= kDegreesPerRadian;
  return true;
}

// Theta tilts the z axis, while phi and psi turn about z before and after the tilt. With theta 0,
// the result depends only on phi + psi.
QRNMatrix3D QRNMatrix3D::rotationFromAngles(double theta, double phi, double psi)
{
  const double ct = std::cos(theta), st = std::sin(theta);
  const double cf = std::cos(phi), sf = std::sin(phi);
  const double cp = std::cos(psi), sp = std::sin(psi);
  return QRNMatrix3D(cp * cf - ct * sf * sp, cp * sf + ct * cf * sp, sp * st,  //
                     -sp * cf - ct * sf * cp, -sp * sf + ct * cf * cp, cp * st,  //
                     st * sf, -st * cf, ct);
}

QRNMatrix3D& QRNMatrix3D::operator=(const QRNMatrix& other)
{
  // Any other size leaves this matrix unchanged, without a signal to the caller.
  if (other.getRowCount() == 3 && other.getColumnCount() == 3)
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        (*this)(r, c) = other(r, c);
  return *this;
}

QRNMatrix3D operator*(const QRNMatrix3D& a, const QRNMatrix3D& b)
{
  QRNMatrix3D result(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k)
        result(r, c) += a(r, k) * b(k, c);
  return result;
}

QRNReal3D operator*(const QRNMatrix3D& a, const QRNReal3D& v)
{
  return QRNReal3D(a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
                   a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z);
}

bool operator==(const QRNMatrix3D& a, const QRNMatrix3D& b)
{
  for (int i = 0; i < 9; ++i)
    if (a.m[i] != b.m[i])
      return false;
  return true;
}
