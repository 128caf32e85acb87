#pragma once
// An axis-aligned box in space: minimum corner, then maximum corner. The
// default box is empty (the minimum at the largest double, the maximum at its
// negative), so that the first point added sets both corners.

#include <SurfKit/QRNReal3D.h>

#include <limits>

struct QRNBox
{
  QRNReal3D min{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                std::numeric_limits<double>::max()};
  QRNReal3D max{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                -std::numeric_limits<double>::max()};

  QRNBox() = default;
  QRNBox(const QRNReal3D& minimum, const QRNReal3D& maximum) : min(minimum), max(maximum) {}

  // All six bounds neither infinite nor NaN.
  bool isFinite() const { return min.isFinite() && max.isFinite(); }
  // Some axis has its minimum above its maximum; a NaN compares as not above.
  bool isEmpty() const
  {
    for (int axis = 0; axis < 3; ++axis) {
      if (min[axis] > max[axis])
        return true;
    }
    return false;
  }
};
