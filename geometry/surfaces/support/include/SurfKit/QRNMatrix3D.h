#pragma once
// A 3x3 matrix of doubles, row-major (element (r, c) at r x 3 + c). Applied to
// a vector as to a column vector; a frame matrix holds its axes as columns.

#include <SurfKit/QRNReal3D.h>

class QRNMatrix;

struct QRNMatrix3D
{
  double m[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};

  // The identity.
  QRNMatrix3D() = default;
  QRNMatrix3D(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
              double m22)
      : m{m00, m01, m02, m10, m11, m12, m20, m21, m22}
  {
  }
  // The three vectors as columns, in order.
  QRNMatrix3D(const QRNReal3D& c0, const QRNReal3D& c1, const QRNReal3D& c2)
      : m{c0.x, c1.x, c2.x, c0.y, c1.y, c2.y, c0.z, c1.z, c2.z}
  {
  }

  double& operator()(int r, int c) { return m[r * 3 + c]; }
  double operator()(int r, int c) const { return m[r * 3 + c]; }
  QRNReal3D column(int c) const { return QRNReal3D(m[c], m[3 + c], m[6 + c]); }
  void setColumn(int c, const QRNReal3D& v)
  {
    m[c] = v.x;
    m[3 + c] = v.y;
    m[6 + c] = v.z;
  }

  // Rule of Sarrus; 0 for a singular matrix.
  double determinant() const;
  // Adjugate times 1 / determinant; the determinant is not tested (callers test it first).
  QRNMatrix3D inverse() const;
  QRNMatrix3D transposed() const;
  // Eigenvectors of the symmetric matrix (diagonal and upper triangle read) as
  // columns, by Jacobi rotations; the identity for non-finite input.
  QRNMatrix3D eigenVectors() const;
  // The angles of rotationMatrix back, in degrees; always true.
  bool rotationAngles(double& yaw, double& pitch, double& roll) const;
  // z-x-z rotation (φ about z, θ about the new x, ψ about the new z), fixed to rotated frame.
  static QRNMatrix3D rotationFromAngles(double theta, double phi, double psi);

  // Copies a 3x3 matrix; any other size leaves this matrix unchanged.
  QRNMatrix3D& operator=(const QRNMatrix& other);
  QRNMatrix3D& operator=(const QRNMatrix3D& other) = default;
  QRNMatrix3D(const QRNMatrix3D& other) = default;
};

QRNMatrix3D operator*(const QRNMatrix3D& a, const QRNMatrix3D& b);
QRNReal3D operator*(const QRNMatrix3D& a, const QRNReal3D& v);
bool operator==(const QRNMatrix3D& a, const QRNMatrix3D& b);
