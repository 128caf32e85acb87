#pragma once
// Three doubles x, y, z: a point or a vector in space (also a colour or a box
// corner). Copied by value.

#include <cmath>

struct QRNReal3D
{
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  QRNReal3D() = default;
  QRNReal3D(double px, double py, double pz) : x(px), y(py), z(pz) {}

  // Coordinate 0, 1 or 2; the index is not checked.
  double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  double dot(const QRNReal3D& o) const { return x * o.x + y * o.y + z * o.z; }
  QRNReal3D cross(const QRNReal3D& o) const
  {
    return QRNReal3D(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
  }
  double squaredNorm() const { return x * x + y * y + z * z; }
  double norm() const { return std::sqrt(squaredNorm()); }

  QRNReal3D& operator+=(const QRNReal3D& o)
  {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  QRNReal3D& operator-=(const QRNReal3D& o)
  {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  QRNReal3D& operator*=(double s)
  {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }

  // Unit vector of the same direction; the zero vector when the length is not above 1e-16.
  QRNReal3D versor() const;
  // False as soon as one coordinate's magnitude reaches `length`; else length² > x² + y² + z².
  bool isShorterThan(double length) const;
  // Every coordinate difference within `tolerance` and the squared distance below its square.
  bool isEqual(const QRNReal3D& other, double tolerance) const;
  bool isFinite() const;
  // Index of the coordinate of largest magnitude; ties go to the later index.
  int dominantAxis() const;
  // Inside the triangle abc within `tolerance` of its plane (false for a degenerate triangle).
  bool isInTriangle(const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c, double tolerance) const;
};

inline QRNReal3D operator+(const QRNReal3D& a, const QRNReal3D& b) { return QRNReal3D(a.x + b.x, a.y + b.y, a.z + b.z); }
inline QRNReal3D operator-(const QRNReal3D& a, const QRNReal3D& b) { return QRNReal3D(a.x - b.x, a.y - b.y, a.z - b.z); }
inline QRNReal3D operator-(const QRNReal3D& a) { return QRNReal3D(-a.x, -a.y, -a.z); }
inline QRNReal3D operator*(const QRNReal3D& a, double s) { return QRNReal3D(a.x * s, a.y * s, a.z * s); }
inline QRNReal3D operator*(double s, const QRNReal3D& a) { return QRNReal3D(a.x * s, a.y * s, a.z * s); }
// Multiplication by 1/s: a division by zero gives infinities, not an error.
inline QRNReal3D operator/(const QRNReal3D& a, double s)
{
  const double inverse = 1.0 / s;
  return QRNReal3D(a.x * inverse, a.y * inverse, a.z * inverse);
}
inline bool operator==(const QRNReal3D& a, const QRNReal3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const QRNReal3D& a, const QRNReal3D& b) { return !(a == b); }
