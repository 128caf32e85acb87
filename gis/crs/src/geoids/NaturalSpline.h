#pragma once
// The natural cubic spline (second derivatives zero at both ends) through
// equally spaced values at unit spacing, shared by the NGS and EGM2008 grid
// windows.

#include <cmath>
#include <vector>

namespace QRN {
namespace GeoFrame {

// Value at position `t` (0 at y[0]) of the spline through y[0] .. y[n - 1],
// n >= 3. Outside [0, n - 1] the end segments continue as straight lines.
inline double naturalSplineAt(const double* y, int n, double t)
{
  std::vector<double> u(static_cast<std::size_t>(n), 0.0), s(static_cast<std::size_t>(n), 0.0);
  // Forward elimination of the tridiagonal system, then back substitution.
  for (int i = 1; i < n - 1; ++i) {
    const double p = 0.5 * u[i - 1] + 2.0;
    u[i] = -0.5 / p;
    s[i] = (3.0 * (y[i + 1] - 2.0 * y[i] + y[i - 1]) - 0.5 * s[i - 1]) / p;
  }
  s[n - 1] = 0.0;
  for (int i = n - 2; i >= 1; --i)
    s[i] = u[i] * s[i + 1] + s[i];
  s[0] = 0.0;
  if (t <= 0.0)
    return y[0] + (y[1] - y[0] - s[1] / 6.0) * t;
  if (t >= n - 1)
    return y[n - 1] + (y[n - 1] - y[n - 2] + s[n - 2] / 6.0) * (t - (n - 1));
  const int i = static_cast<int>(std::floor(t));
  const double d = t - i;
  return y[i] + d * (d * (d * (s[i + 1] - s[i]) / 6.0 + s[i] / 2.0) + (y[i + 1] - y[i] - s[i] / 3.0 - s[i + 1] / 6.0));
}

}  // namespace GeoFrame
}  // namespace QRN
