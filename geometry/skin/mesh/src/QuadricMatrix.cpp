/*
 * Resets and adds 16-value matrices element by element, and compares edge iterators.
 */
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

bool EdgeIterator::operator==(const EdgeIterator& other) const
{
  // Both positions are dereferenced before they are compared, so each must refer to an edge.
  if (position->mesh != other.position->mesh)
    return false;
  return position == other.position;
}
