#pragma once
// Constant-time front for the "add or subtract a period until in range" loops:
// on a huge angle those loops take forever (and never end on an infinite one).

#include <cmath>
#include <limits>

namespace QRN {
namespace ShapeKernel {

// Returns x less whole periods, in constant time, along the values a loop
// stepping x by period towards zero would pass through: within four periods of
// zero x stays as it is; beyond, the result keeps x's sign and lies one and a
// half to two and a half periods from zero, so the loop that follows takes at
// most three steps and keeps its own conventions at the boundaries. When odd
// is given it tells whether an odd number of periods was taken off. An
// infinity gives NaN, which ends every such loop at once.
inline double dropWholeTurns(double x, double period, bool* odd = nullptr)
{
  if (odd)
    *odd = false;
  if (!(std::fabs(x) > 4.0 * period))
    return x;
  if (std::isinf(x))
    return std::numeric_limits<double>::quiet_NaN();
  int quotient = 0;
  // remquo's remainder is exact; the quotient's low bits give the parity.
  const double r = std::remquo(x, period, &quotient);
  if (odd)
    *odd = (quotient % 2) != 0;
  return r + std::copysign(2.0 * period, x);
}

}  // namespace ShapeKernel
}  // namespace QRN
