#pragma once
// A dense rows x columns matrix of doubles, row-major (element (r, c) at
// r x columns + c), with deep copies. Operations on mismatched sizes never
// throw: they answer a copy of the left operand (or of the vector), or false.

#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNVector.h>

#include <cstdint>

class QRNMatrix
{
public:
  // 0 x 0, holding no elements (nothing allocated).
  QRNMatrix();
  // The n x n identity.
  explicit QRNMatrix(int n);
  // rows x columns zeros.
  QRNMatrix(int rows, int columns);
  QRNMatrix(const QRNMatrix& other);
  // Takes the elements over; the source is left 0 x 0.
  QRNMatrix(QRNMatrix&& other) noexcept;
  // 3 x 3 with the nine elements in the same order.
  explicit QRNMatrix(const QRNMatrix3D& other);
  ~QRNMatrix();

  // Reallocates only when the element counts differ.
  QRNMatrix& operator=(const QRNMatrix& other);
  // Swaps the elements.
  QRNMatrix& operator=(QRNMatrix&& other) noexcept;
  QRNMatrix& operator=(const QRNMatrix3D& other);

  // Indices are not checked.
  double& operator()(int row, int column) { return m_elements[row * m_columns + column]; }
  double operator()(int row, int column) const { return m_elements[row * m_columns + column]; }
  int getRowCount() const { return m_rows; }
  int getColumnCount() const { return m_columns; }

  double squaredNorm() const;
  // Frobenius norm.
  double norm() const;
  static QRNMatrix transposed(const QRNMatrix& m);
  // Gauss-Jordan with partial pivoting: 1 and the inverse in `inverse` (which
  // must already be n x n); 0 and `inverse` untouched when not square, wrongly
  // sized or a pivot is below 1e-16.
  int invert(QRNMatrix& inverse) const;
  // Square, unit rows, mutually orthogonal rows, each within 1e-8.
  bool isOrthonormal() const;
  // what 0 removes row `index`, what 1 column `index`; anything else changes nothing.
  void remove(int what, int index);

private:
  void swapRows(int a, int b);

  double* m_elements;
  std::int32_t m_rows;
  std::int32_t m_columns;
};

bool operator==(const QRNMatrix& a, const QRNMatrix& b);
bool operator!=(const QRNMatrix& a, const QRNMatrix& b);
QRNMatrix operator+(const QRNMatrix& a, const QRNMatrix& b);
QRNMatrix operator-(const QRNMatrix& a, const QRNMatrix& b);
QRNMatrix operator*(const QRNMatrix& a, const QRNMatrix& b);
QRNMatrix operator*(const QRNMatrix& m, double s);
QRNMatrix operator*(const QRNMatrix& m, float s);
QRNMatrix operator*(const QRNMatrix& m, int s);
QRNMatrix operator*(double s, const QRNMatrix& m);
QRNMatrix operator*(float s, const QRNMatrix& m);
QRNMatrix operator*(int s, const QRNMatrix& m);
QRNMatrix operator/(const QRNMatrix& m, double s);
QRNMatrix operator/(const QRNMatrix& m, float s);
QRNMatrix operator/(const QRNMatrix& m, int s);
// Row vector times matrix (v.size() == m rows), else a copy of v.
QRNVector operator*(const QRNVector& v, const QRNMatrix& m);
// Matrix times column vector (v.size() == m columns), else a copy of v.
QRNVector operator*(const QRNMatrix& m, const QRNVector& v);
