#pragma once
// Bilinear value of a global grid whose rows run from 90N southwards and
// whose columns run from 0E eastwards through 360E, `spacing` degrees apart
// (the EGM96 15-minute and EGM84 30-minute grids). Angles are radians and
// already checked: latitude within +-pi/2, longitude within -pi .. 2pi.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace QRN {
namespace GeoFrame {

template <class T>
double globalGridBilinear(const std::vector<T>& grid, double spacing, double latitude, double longitude)
{
  const int columns = static_cast<int>(std::lround(360.0 / spacing)) + 1;
  const int rows = static_cast<int>(std::lround(180.0 / spacing)) + 1;
  const double lat = latitude * 180.0 / M_PI;
  double lon = longitude * 180.0 / M_PI;
  if (lon < 0)
    lon += 360.0;
  // The last cell serves 360E and 90S.
  const int column = std::min(static_cast<int>(lon / spacing), columns - 2);
  const int row = std::min(static_cast<int>((90.0 - lat) / spacing + 1e-11), rows - 2);
  const long index = column + static_cast<long>(columns) * row;
  auto value = [&grid](long k) -> double {
    if (k < 0)
      return grid.front();
    if (k >= static_cast<long>(grid.size()))
      return grid.back();
    return grid[static_cast<std::size_t>(k)];
  };
  const double ul = value(index), ur = value(index + 1), ll = value(index + columns), lr = value(index + columns + 1);
  const double fy = (lat - (90.0 - spacing * row - spacing)) / spacing;  // from the cell's southern row
  const double fx = (lon - spacing * column) / spacing;
  return ll * (1 - fx) * (1 - fy) + lr * fx * (1 - fy) + ur * fx * fy + ul * fy * (1 - fx);
}

}  // namespace GeoFrame
}  // namespace QRN
