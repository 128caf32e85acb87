#pragma once
// Geometric and numeric helpers of the skin's mesh queries.

#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNReal3D.h>

#include <array>
#include <vector>

struct SKINFORGE_EXPORT QRNSkin::details
{
  // Three ints (i, j, k) per cell of the grid that the box p - t .. p + t
  // touches, clamped to the grid; nothing for a grid without cells.
  static void ussCellPoints(const QRNUSSGrid& grid, std::vector<int>& out, const QRNReal3D& p, double t);
  // Both result vectors emptied; two ranges values (bin limits) and two
  // equal counts values per bin. bins = 0 picks 2^k bins, k = trunc(2
  // log10(n) + 1) in 1..11. With hi = lo every value goes to bin 0; a
  // negative bins leaves both vectors empty.
  static void fillHistogram(const std::vector<float>& values, double lo, double hi, std::vector<float>& ranges,
                            std::vector<float>& counts, int bins);
};
