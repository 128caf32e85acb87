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
};
