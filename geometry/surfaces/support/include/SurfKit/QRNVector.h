#pragma once
// A dense vector of doubles with deep copies: the operand of the matrix-vector
// products and a small arithmetic type of its own. Divisions by a scalar are
// multiplications by its reciprocal, so a division by 0 gives infinities.

#include <SurfKit/QRNReal3D.h>

#include <vector>

class QRNVector
{
public:
  QRNVector() = default;
  // n elements, all 0.
  explicit QRNVector(int n);
  QRNVector(const QRNVector& other);
  QRNVector(QRNVector&& other) noexcept = default;
  ~QRNVector();
  QRNVector& operator=(const QRNVector& other) = default;
  QRNVector& operator=(QRNVector&& other) noexcept = default;
  // Becomes the three elements p.x, p.y, p.z.
  QRNVector& operator=(const QRNReal3D& p);

  int size() const { return static_cast<int>(m_values.size()); }
  double& operator[](int i) { return m_values[i]; }
  double operator[](int i) const { return m_values[i]; }

  // Over the shorter of the two lengths; the rest is unchanged.
  QRNVector& operator+=(const QRNVector& o);
  QRNVector& operator-=(const QRNVector& o);
  QRNVector& operator*=(double f);
  // Returns a copy of the vector after the division.
  QRNVector operator/=(double f);

  // This vector's length; a shorter right operand adds only over its own length.
  QRNVector operator+(const QRNVector& o) const;
  QRNVector operator-(const QRNVector& o) const;
  QRNVector operator-() const;
  QRNVector operator*(double f) const;
  QRNVector operator/(double f) const;

  // 0 when the lengths differ.
  double dot(const QRNVector& o) const;
  double squaredNorm() const;
  double norm() const;
  // 0 for an empty vector.
  double maxAbs() const;
  // All zeros when the norm is below 1e-16.
  QRNVector normalized() const;

  // Equal lengths and every element within 1e-8.
  bool operator==(const QRNVector& o) const;
  bool operator!=(const QRNVector& o) const { return !(*this == o); }
  // Exactly three elements, each within 1e-8 of the point's coordinate.
  bool operator==(const QRNReal3D& p) const;
  bool operator!=(const QRNReal3D& p) const { return !(*this == p); }

private:
  std::vector<double> m_values;
};
