#pragma once
// The plain coordinate pair at the kernel's interfaces: (x, y) in the plane or
// (longitude, latitude) in degrees on the ellipsoid. Copied by value.

#include <cmath>

struct QRNReal2D
{
  double x = 0.0;
  double y = 0.0;

  QRNReal2D() = default;
  QRNReal2D(double first, double second) : x(first), y(second) {}

  double norm() const { return std::sqrt(x * x + y * y); }
  // The unit vector; the zero pair when the length is not above 1e-16.
  QRNReal2D normalized() const
  {
    const double n = norm();
    return n > 1e-16 ? QRNReal2D(x / n, y / n) : QRNReal2D(0.0, 0.0);
  }
};

inline QRNReal2D operator-(const QRNReal2D& a, const QRNReal2D& b) { return QRNReal2D(a.x - b.x, a.y - b.y); }
inline QRNReal2D operator+(const QRNReal2D& a, const QRNReal2D& b) { return QRNReal2D(a.x + b.x, a.y + b.y); }
inline QRNReal2D operator*(const QRNReal2D& a, double s) { return QRNReal2D(a.x * s, a.y * s); }
// Multiplication by 1/s: a division by zero gives infinities, not an error.
inline QRNReal2D operator/(const QRNReal2D& a, double s)
{
  const double inverse = 1.0 / s;
  return QRNReal2D(a.x * inverse, a.y * inverse);
}
