#include <SkinForge/Edge.h>
#include <SkinForge/QuadricMatrix.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

void QuadricMatrix::setZero()
{
  for (double& value : values)
    value = 0.0;
}

QuadricMatrix QuadricMatrix::operator+(const QuadricMatrix& other) const
{
  QuadricMatrix sum;
  for (int i = 0; i < 16; ++i)
    sum.values[i] = values[i] + other.values[i];
  return sum;
}

double Edge::rank(double cost)
{
  if (std::isnan(cost))
    return std::numeric_limits<double>::infinity();
  if (cost < 1e-8)
    return 0.0;
  if (std::isinf(cost))
    return cost;
  // Round the 52 stored mantissa bits to the upper 26 (a carry moves into
  // the exponent, which keeps the order).
  std::uint64_t bits = 0;
  std::memcpy(&bits, &cost, sizeof bits);
  constexpr std::uint64_t dropped = (std::uint64_t(1) << 26) - 1;
  bits = (bits + (std::uint64_t(1) << 25)) & ~dropped;
  double rounded = 0.0;
  std::memcpy(&rounded, &bits, sizeof rounded);
  return rounded;
}

bool Edge::operator<(const Edge& other) const
{
  if (flag != other.flag)
    return !flag;
  const double mine = rank(cost), theirs = rank(other.cost);
  if (mine != theirs)
    return mine < theirs;
  if (length != other.length)
    return length < other.length;
  std::less<const QRNMeshVert*> before;
  if (first != other.first)
    return before(first, other.first);
  return before(second, other.second);
}

bool EdgeIterator::operator==(const EdgeIterator& other) const
{
  if (position->mesh != other.position->mesh)
    return false;
  return position == other.position;
}
