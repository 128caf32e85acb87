#include <SkinForge/Edge.h>
#include <SkinForge/QuadricMatrix.h>

#include <cmath>
#include <functional>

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
  if (rank != other.rank)
    return rank < other.rank;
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
