/*
 * Implements a heap-backed matrix of run-time size with value semantics, elimination-based
 * inversion and arithmetic with scalars and QRNVector. Each matrix owns one buffer in which rows
 * lie one after another; row swaps and row removal work directly on that layout. Size mismatches
 * do not throw: arithmetic hands back its left operand, comparison reports inequality and invert
 * returns 0. Callers therefore have to check sizes themselves where a mismatch matters.
 */
#include <SurfKit/QRNMatrix.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

double* newZeros(long long count)
{
  // The parentheses zero the elements, which the accumulating products below depend on. An empty
  // matrix still gets one element, so its buffer is not null.
  return new double[count > 0 ? count : 1]();
}

}  // namespace

// The 0 by 0 state with a null buffer is also what a move constructor leaves behind. Destroying it
// or assigning to it is valid.
QRNMatrix::QRNMatrix() : m_elements(nullptr), m_rows(0), m_columns(0) {}

// One argument builds an identity matrix while two build zeros: QRNMatrix(3) has ones on the
// diagonal, QRNMatrix(3, 3) has none. Negative sizes become 0.
QRNMatrix::QRNMatrix(int n) : m_elements(nullptr), m_rows(n > 0 ? n : 0), m_columns(n > 0 ? n : 0)
{
  m_elements = newZeros(static_cast<long long>(m_rows) * m_columns);
  for (int i = 0; i < m_rows; ++i)
    (*this)(i, i) = 1.0;
}

QRNMatrix::QRNMatrix(int rows, int columns)
    : m_elements(nullptr), m_rows(rows > 0 ? rows : 0), m_columns(columns > 0 ? columns : 0)
{
  m_elements = newZeros(static_cast<long long>(m_rows) * m_columns);
}

QRNMatrix::QRNMatrix(const QRNMatrix& other)
    : m_elements(newZeros(static_cast<long long>(other.m_rows) * other.m_columns)), m_rows(other.m_rows),
      m_columns(other.m_columns)
{
  std::copy(other.m_elements, other.m_elements + m_rows * m_columns, m_elements);
}

QRNMatrix::QRNMatrix(QRNMatrix&& other) noexcept
    : m_elements(std::exchange(other.m_elements, nullptr)), m_rows(std::exchange(other.m_rows, 0)),
      m_columns(std::exchange(other.m_columns, 0))
{
}

QRNMatrix::QRNMatrix(const QRNMatrix3D& other) : m_elements(newZeros(9)), m_rows(3), m_columns(3)
{
  std::copy(other.m, other.m + 9, m_elements);
}

QRNMatrix::~QRNMatrix()
{
  delete[] m_elements;
}

QRNMatrix& QRNMatrix::operator=(const QRNMatrix& other)
{
  if (this == &other)
    return *this;
  const long long count = static_cast<long long>(other.m_rows) * other.m_columns;
  // The buffer is reused when the element count matches, so a 2 by 6 matrix can take a 3 by 4 one
  // without allocating. Otherwise the new buffer is allocated before the old one is freed, so a
  // failed allocation leaves this matrix intact.
  if (static_cast<long long>(m_rows) * m_columns != count) {
    double* elements = newZeros(count);
    delete[] m_elements;
    m_elements = elements;
  }
  m_rows = other.m_rows;
  m_columns = other.m_columns;
  std::copy(other.m_elements, other.m_elements + count, m_elements);
  return *this;
}

QRNMatrix& QRNMatrix::operator=(QRNMatrix&& other) noexcept
{
  // Swapping passes the old buffer to the other matrix, whose destructor frees it. Self-assignment
  // changes nothing.
  std::swap(m_elements, other.m_elements);
  std::swap(m_rows, other.m_rows);
  std::swap(m_columns, other.m_columns);
  return *this;
}

QRNMatrix& QRNMatrix::operator=(const QRNMatrix3D& other)
{
  if (static_cast<long long>(m_rows) * m_columns != 9) {
    double* elements = newZeros(9);
    delete[] m_elements;
    m_elements = elements;
  }
  m_rows = 3;
  m_columns = 3;
  std::copy(other.m, other.m + 9, m_elements);
  return *this;
}

double QRNMatrix::squaredNorm() const
{
  // The sum runs over the elements as one flat array, which gives the squared Frobenius norm.
  double sum = 0.0;
  for (int i = 0; i < m_rows * m_columns; ++i)
    sum += m_elements[i] * m_elements[i];
  return sum;
}

double QRNMatrix::norm() const
{
  return std::sqrt(squaredNorm());
}

QRNMatrix QRNMatrix::transposed(const QRNMatrix& m)
{
  QRNMatrix result(m.m_columns, m.m_rows);
  for (int i = 0; i < m.m_columns; ++i)
    for (int j = 0; j < m.m_rows; ++j)
      result(i, j) = m(j, i);
  return result;
}

void QRNMatrix::swapRows(int a, int b)
{
  // Indices are not checked here. The two rows must exist and differ, which invert ensures by
  // swapping only with a row below the pivot.
  std::swap_ranges(m_elements + a * m_columns, m_elements + (a + 1) * m_columns, m_elements + b * m_columns);
}

// Runs Gauss-Jordan elimination on a working copy while applying the same row operations to an
// identity matrix, which thereby becomes the inverse. The output must already have the same square
// size. It is written only on success, so it may be this very matrix, and after a return of 0 it
// keeps its old content. For rows (0, 2) and (1, 0), the rows swap and the second is halved,
// giving (0, 1) and (0.5, 0).
int QRNMatrix::invert(QRNMatrix& inverse) const
{
  const int n = m_rows;
  if (m_rows != m_columns || inverse.m_rows != n || inverse.m_columns != n)
    return 0;
  QRNMatrix w(*this);
  QRNMatrix identity(n);
  const auto addRow = [n](QRNMatrix& m, int to, int from, double f) {
    for (int c = 0; c < n; ++c)
      m(to, c) += f * m(from, c);
  };
  for (int p = 0; p < n; ++p) {
    // Strictly larger magnitudes win, measured against the pivot after each swap.
    for (int r = p + 1; r < n; ++r)
      if (std::fabs(w(r, p)) > std::fabs(w(p, p))) {
        // Both matrices need the same swap, or the result would be the inverse of a matrix with
        // reordered rows.
        w.swapRows(p, r);
        identity.swapRows(p, r);
      }
    const double pivot = w(p, p);
    // The limit is absolute, not relative to the size of the elements. The negated form also stops
    // on a NaN pivot.
    if (!(std::fabs(pivot) >= 1e-16))
      return 0;
    // The pivot was copied beforehand because the first division that reaches column p overwrites
    // w(p, p).
    for (int c = 0; c < n; ++c) {
      w(p, c) /= pivot;
      identity(p, c) /= pivot;
    }
    for (int r = p + 1; r < n; ++r) {
      // The pivot row now has 1 in column p, so adding it -w(r, p) times clears that element. The
      // factor is saved first because addRow changes w(r, p).
      const double f = -w(r, p);
      if (f != 0.0) {
        addRow(w, r, p, f);
        addRow(identity, r, p, f);
      }
    }
  }
  // The diagonal is now 1 with zeros below. Going from the last column to the first clears what
  // lies above without disturbing columns already finished.
  for (int p = n - 1; p >= 1; --p)
    for (int r = p - 1; r >= 0; --r) {
      const double f = -w(r, p);
      if (f != 0.0) {
        addRow(w, r, p, f);
        addRow(identity, r, p, f);
      }
    }
  inverse = identity;
  return 1;
}

// Checks that rows have unit length and are mutually perpendicular, within 1e-8. For a square
// matrix this carries over to the columns. The determinant's sign is not tested, so reflections
// pass as well as rotations.
bool QRNMatrix::isOrthonormal() const
{
  if (m_rows != m_columns)
    return false;
  for (int r = 0; r < m_rows; ++r) {
    double sum = 0.0;
    for (int c = 0; c < m_columns; ++c)
      sum += (*this)(r, c) * (*this)(r, c);
    if (std::fabs(sum - 1.0) > 1e-8)
      return false;
  }
  for (int a = 0; a < m_rows; ++a)
    for (int b = a + 1; b < m_rows; ++b) {
      double sum = 0.0;
      for (int c = 0; c < m_columns; ++c)
        sum += (*this)(a, c) * (*this)(b, c);
      if (std::fabs(sum) > 1e-8)
        return false;
    }
  return true;
}

// A what of 0 removes a row and 1 removes a column; other values and indices out of range do
// nothing.
void QRNMatrix::remove(int what, int index)
{
  if (what == 0) {
    if (index < 0 || index >= m_rows)
      return;
    // Later rows move up over the removed one: dropping row 1 of a 3 by 3 matrix copies elements 6
    // to 8 onto 3 to 5. The buffer keeps its size, so it may be larger than rows times columns
    // afterwards.
    std::copy(m_elements + (index + 1) * m_columns, m_elements + m_rows * m_columns, m_elements + index * m_columns);
    --m_rows;
  } else if (what == 1) {
    if (index < 0 || index >= m_columns)
      return;
    // Columns are not contiguous, so the column is removed as a row of the transpose, at the cost
    // of temporary matrices.
    QRNMatrix t = transposed(*this);
    t.remove(0, index);
    *this = transposed(t);
  }
}

bool operator==(const QRNMatrix& a, const QRNMatrix& b)
{
  if (a.getRowCount() != b.getRowCount() || a.getColumnCount() != b.getColumnCount())
    return false;
  for (int r = 0; r < a.getRowCount(); ++r)
    for (int c = 0; c < a.getColumnCount(); ++c)
      if (!(a(r, c) == b(r, c)))
        return false;
  return true;
}

bool operator!=(const QRNMatrix& a, const QRNMatrix& b)
{
  return !(a == b);
}

namespace {

template <typename Op>
QRNMatrix elementWise(const QRNMatrix& a, const QRNMatrix& b, Op op)
{
  // Starting from a copy of a means that a size mismatch returns a unchanged.
  QRNMatrix result(a);
  if (a.getRowCount() != b.getRowCount() || a.getColumnCount() != b.getColumnCount())
    return result;
  for (int r = 0; r < a.getRowCount(); ++r)
    for (int c = 0; c < a.getColumnCount(); ++c)
      result(r, c) = op(a(r, c), b(r, c));
  return result;
}

QRNMatrix scaled(const QRNMatrix& m, double s)
{
  QRNMatrix result(m);
  for (int r = 0; r < m.getRowCount(); ++r)
    for (int c = 0; c < m.getColumnCount(); ++c)
      result(r, c) *= s;
  return result;
}

}  // namespace

QRNMatrix operator+(const QRNMatrix& a, const QRNMatrix& b)
{
  return elementWise(a, b, [](double x, double y) { return x + y; });
}

QRNMatrix operator-(const QRNMatrix& a, const QRNMatrix& b)
{
  return elementWise(a, b, [](double x, double y) { return x - y; });
}

QRNMatrix operator*(const QRNMatrix& a, const QRNMatrix& b)
{
  if (a.getColumnCount() != b.getRowCount())
    return a;
  QRNMatrix result(a.getRowCount(), b.getColumnCount());
  for (int i = 0; i < a.getRowCount(); ++i)
    for (int j = 0; j < b.getColumnCount(); ++j)
      for (int k = 0; k < a.getColumnCount(); ++k)
        result(i, j) += a(i, k) * b(k, j);
  return result;
}

QRNMatrix operator*(const QRNMatrix& m, double s) { return scaled(m, s); }
QRNMatrix operator*(const QRNMatrix& m, float s) { return scaled(m, static_cast<double>(s)); }
QRNMatrix operator*(const QRNMatrix& m, int s) { return scaled(m, static_cast<double>(s)); }
QRNMatrix operator*(double s, const QRNMatrix& m) { return scaled(m, s); }
QRNMatrix operator*(float s, const QRNMatrix& m) { return scaled(m, static_cast<double>(s)); }
QRNMatrix operator*(int s, const QRNMatrix& m) { return scaled(m, static_cast<double>(s)); }
QRNMatrix operator/(const QRNMatrix& m, double s) { return scaled(m, 1.0 / s); }
QRNMatrix operator/(const QRNMatrix& m, float s) { return scaled(m, 1.0 / static_cast<double>(s)); }
// Converting before dividing avoids integer division, which would turn 1 / 2 into 0. All three
// divisions multiply by a reciprocal, so the last bit can differ from dividing each element.
QRNMatrix operator/(const QRNMatrix& m, int s) { return scaled(m, 1.0 / static_cast<double>(s)); }

// Treats v as a row vector, so its size must equal the row count; otherwise v comes back
// unchanged. The overload below takes a column vector and checks the column count.
QRNVector operator*(const QRNVector& v, const QRNMatrix& m)
{
  if (v.size() != m.getRowCount())
    return v;
  QRNVector result(m.getColumnCount());
  for (int i = 0; i < m.getColumnCount(); ++i)
    for (int j = 0; j < m.getRowCount(); ++j)
      result[i] += v[j] * m(j, i);
  return result;
}

QRNVector operator*(const QRNMatrix& m, const QRNVector& v)
{
  if (v.size() != m.getColumnCount())
    return v;
  QRNVector result(m.getRowCount());
  for (int i = 0; i < m.getRowCount(); ++i)
    for (int j = 0; j < m.getColumnCount(); ++j)
      result[i] += m(i, j) * v[j];
  return result;
}
