/*
 * Implements a vector of run-time size on top of std::vector, with the binary operators built on
 * the compound ones. Size mismatches are handled quietly and not uniformly: addition and
 * subtraction use the common leading part, dot returns 0 and comparison returns false.
 */
#include <SurfKit/QRNVector.h>

#include <algorithm>
#include <cmath>

// A negative size gives an empty vector; elements start at zero.
QRNVector::QRNVector(int n) : m_values(n > 0 ? n : 0, 0.0) {}

QRNVector::QRNVector(const QRNVector& other) : m_values(other.m_values) {}

QRNVector::~QRNVector() = default;

QRNVector& QRNVector::operator=(const QRNReal3D& p)
{
  // Replaces the whole content, so the size becomes 3 whatever it was before.
  m_values.assign({p.x, p.y, p.z});
  return *this;
}

QRNVector& QRNVector::operator+=(const QRNVector& o)
{
  // The size of this vector does not change: adding two elements to three leaves the third as it
  // was.
  const std::size_t n = std::min(m_values.size(), o.m_values.size());
  for (std::size_t i = 0; i < n; ++i)
    m_values[i] += o.m_values[i];
  return *this;
}

QRNVector& QRNVector::operator-=(const QRNVector& o)
{
  const std::size_t n = std::min(m_values.size(), o.m_values.size());
  for (std::size_t i = 0; i < n; ++i)
    m_values[i] -= o.m_values[i];
  return *this;
}

QRNVector& QRNVector::operator*=(double f)
{
  for (double& v : m_values)
    v *= f;
  return *this;
}

// Returns a copy, unlike the other compound operators, so a chained call would act on that copy
// and not on this vector.
QRNVector QRNVector::operator/=(double f)
{
  *this *= 1.0 / f;
  return *this;
}

QRNVector QRNVector::operator+(const QRNVector& o) const
{
  QRNVector result(*this);
  // The result has the size of the left operand, so with unequal sizes a + b and b + a differ.
  result += o;
  return result;
}

QRNVector QRNVector::operator-(const QRNVector& o) const
{
  QRNVector result(*this);
  result -= o;
  return result;
}

QRNVector QRNVector::operator-() const
{
  QRNVector result(*this);
  for (double& v : result.m_values)
    v = -v;
  return result;
}

QRNVector QRNVector::operator*(double f) const
{
  QRNVector result(*this);
  result *= f;
  return result;
}

QRNVector QRNVector::operator/(double f) const
{
  return *this * (1.0 / f);
}

double QRNVector::dot(const QRNVector& o) const
{
  // A return of 0 can therefore mean unequal sizes as well as perpendicular vectors.
  if (m_values.size() != o.m_values.size())
    return 0.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < m_values.size(); ++i)
    sum += m_values[i] * o.m_values[i];
  return sum;
}

double QRNVector::squaredNorm() const
{
  double sum = 0.0;
  for (double v : m_values)
    sum += v * v;
  return sum;
}

double QRNVector::norm() const
{
  return std::sqrt(squaredNorm());
}

double QRNVector::maxAbs() const
{
  // Starting from 0 gives an empty vector the result 0.
  double best = 0.0;
  for (double v : m_values)
    best = std::max(best, std::fabs(v));
  return best;
}

QRNVector QRNVector::normalized() const
{
  const double n = norm();
  // Too short to have a usable direction, so a zero vector of the same size is returned and
  // callers should expect a norm of 0.
  if (n < 1e-16)
    return QRNVector(size());
  return *this / n;
}

bool QRNVector::operator==(const QRNVector& o) const
{
  if (m_values.size() != o.m_values.size())
    return false;
  for (std::size_t i = 0; i < m_values.size(); ++i)
    if (!(std::fabs(m_values[i] - o.m_values[i]) <= 1e-8))
      return false;
  return true;
}

bool QRNVector::operator==(const QRNReal3D& p) const
{
  // The size test comes first, so shorter vectors are not read past their end.
  return m_values.size() == 3 && std::fabs(m_values[0] - p.x) <= 1e-8 && std::fabs(m_values[1] - p.y) <= 1e-8 &&
         std::fabs(m_values[2] - p.z) <= 1e-8;
}
