#include <SkinForge/Edge.h>
#include <SkinForge/QuadricMatrix.h>

#include <cmath>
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
  int exponent = 0;
  const double mantissa = std::frexp(cost, &exponent);
  return std::ldexp(std::round(std::ldexp(mantissa, 26)), exponent - 26);
}

bool Edge::operator<(Edge other) const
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
