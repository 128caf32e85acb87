#pragma once
// The plain coordinate pair: (x, y) in the plane, (u, v) in a surface's
// parameter plane, or (longitude, latitude) in degrees in the 2D kernel.
// One type for every geometric library; copied by value.

#include <cmath>
#include <vector>

struct QRNReal2D
{
  double x = 0.0;
  double y = 0.0;

  QRNReal2D() = default;
  QRNReal2D(double first, double second) : x(first), y(second) {}

  // Both coordinates neither infinite nor NaN.
  bool isFinite() const { return std::isfinite(x) && std::isfinite(y); }
  double norm() const { return std::sqrt(x * x + y * y); }
  // The unit vector; the zero pair when the length is not above 1e-16.
  QRNReal2D normalized() const
  {
    const double n = norm();
    return n > 1e-16 ? QRNReal2D(x / n, y / n) : QRNReal2D(0.0, 0.0);
  }

  QRNReal2D& operator+=(const QRNReal2D& other)
  {
    x += other.x;
    y += other.y;
    return *this;
  }

  // Even-odd ray test against the closed polygon; false for fewer than 3 vertices.
  bool isInPolygon(const QRNReal2D* vertices, int count) const;
  // Within `tolerance` of the segment [a, b].
  bool isOnSegment(const QRNReal2D& a, const QRNReal2D& b, double tolerance) const;
  // Within `tolerance` of one of the polyline's segments; false for fewer than two points.
  bool isOnPolyline(const std::vector<QRNReal2D>& polyline, double tolerance) const;
  // |x| < length, |y| < length and x² + y² < length².
  bool isShorterThan(double length) const;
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
