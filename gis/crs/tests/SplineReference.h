#pragma once
// The natural cubic spline through equally spaced values, solved here as a
// dense system for its second derivatives (independent of the library's
// tridiagonal elimination), evaluated inside [0, n - 1].

#include <cmath>
#include <utility>
#include <vector>

namespace GeoFrameTest {

inline double referenceNaturalSpline(const std::vector<double>& y, double t)
{
  const int n = static_cast<int>(y.size());
  // Rows: M0 = 0, M(i-1) + 4 M(i) + M(i+1) = 6 (y(i+1) - 2 y(i) + y(i-1)), M(n-1) = 0.
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
  a[0][0] = 1.0;
  a[n - 1][n - 1] = 1.0;
  for (int i = 1; i < n - 1; ++i) {
    a[i][i - 1] = 1.0;
    a[i][i] = 4.0;
    a[i][i + 1] = 1.0;
    a[i][n] = 6.0 * (y[i + 1] - 2.0 * y[i] + y[i - 1]);
  }
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int row = col + 1; row < n; ++row)
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col]))
        pivot = row;
    std::swap(a[col], a[pivot]);
    for (int row = 0; row < n; ++row) {
      if (row == col)
        continue;
      const double factor = a[row][col] / a[col][col];
      for (int k = col; k <= n; ++k)
        a[row][k] -= factor * a[col][k];
    }
  }
  std::vector<double> m(n);
  for (int i = 0; i < n; ++i)
    m[i] = a[i][n] / a[i][i];
  int i = static_cast<int>(std::floor(t));
  if (i >= n - 1)
    i = n - 2;
  const double d = t - i, e = 1.0 - d;
  return e * y[i] + d * y[i + 1] + ((e * e * e - e) * m[i] + (d * d * d - d) * m[i + 1]) / 6.0;
}

// The spline over a square window: each row (south to north) at `column`,
// then the row results at `row`.
inline double referenceBicubic(const std::vector<std::vector<double>>& window, double row, double column)
{
  std::vector<double> results;
  for (const auto& values : window)
    results.push_back(referenceNaturalSpline(values, column));
  return referenceNaturalSpline(results, row);
}

}  // namespace GeoFrameTest
