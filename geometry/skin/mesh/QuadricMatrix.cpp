#include <SkinForge/Edge.h>
#include <SkinForge/QuadricMatrix.h>

#include <cmath>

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

bool Edge::operator<(Edge other) const
{
  if (flag != other.flag)
    return !flag;
  if ((cost < 1e-8 && other.cost < 1e-8) || std::fabs(cost - other.cost) / cost < 1e-8)
    return length < other.length;
  return cost < other.cost;
}

bool EdgeIterator::operator==(const EdgeIterator& other) const
{
  if (position->mesh != other.position->mesh)
    return false;
  return position == other.position;
}
