#pragma once
// A skin's uniform grid: origin, count and cell size per axis, and the
// cells, cell (i, j, k) at index (i * ny + j) * nz + k. The cell array keeps
// its own dimensions (zero once freed, while the counts stay), and the wrap
// count and step fold coordinates onto the grid (QRNSkin::reduce).

#include <SkinForge/QRNUSSCell.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal3D.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

class SKINFORGE_EXPORT QRNUSSGrid
{
public:
  // Sets the layout and builds the cells with their boxes (counts below 1 count as 1).
  void allocate(const QRNReal3D& origin, const std::int32_t counts[3], const double sizes[3]);
  QRNUSSCell& cell(int i, int j, int k) { return cells[(i * count[1] + j) * count[2] + k]; }
  // Builds the cells from the counts and sizes, with boxes from `corner`.
  void buildCells(const QRNReal3D& corner);
  // Frees the cells and zeroes the array's dimensions.
  void freeCells();
  // Null outside the cell array.
  QRNUSSCell* cellAt(int i, int j, int k);
  // Every (i, j, k) whose cell meets the cube of half side `radius` around p:
  // per axis trunc((p -/+ radius - origin) / size), limited to 0..count - 1.
  std::vector<std::array<int, 3>> cellRange(const QRNReal3D& p, double radius) const;

  // One coordinate folded by the wrap count and step: its cell and, when it
  // lies less than `boundary` steps above a cell boundary, the cell below
  // too (QRNSkin::reduce and reduceOnBoundary). Cell 0 when nothing folds.
  struct Fold
  {
    int cell = 0;
    int below = 0;
    bool onBoundary = false;
  };
  // Inline: every vertex a reader places asks for three or six.
  Fold fold(double x, double boundary) const;
  // The vertex grid's boundary band, in steps.
  static constexpr double kVertexBoundary = 1e-8;

  QRNReal3D origin;
  std::int32_t count[3] = {0, 0, 0};
  double size[3] = {0.0, 0.0, 0.0};
  std::vector<QRNUSSCell> cells;
  std::int32_t cellCount[3] = {0, 0, 0};
  std::int32_t wrapCount = 0;
  double wrapStep = 0.0;

private:
  int index(double coordinate, int axis) const;
  // k mod n for k >= 0, n - 1 - ((-k) mod n) below; k is a whole number.
  static int wrapIndex(double k, int n);
};

inline int QRNUSSGrid::wrapIndex(double k, int n)
{
  // k is whole: below 2^53 its remainder is the integer one, without fmod.
  constexpr double kExact = 9007199254740992.0;
  if (k > -kExact && k < kExact) {
    const long long whole = static_cast<long long>(k);
    return whole >= 0 ? static_cast<int>(whole % n) : n - 1 - static_cast<int>(-whole % n);
  }
  if (k >= 0.0)
    return static_cast<int>(std::fmod(k, n));
  return n - 1 - static_cast<int>(std::fmod(-k, n));
}

inline QRNUSSGrid::Fold QRNUSSGrid::fold(double x, double boundary) const
{
  Fold out;
  const int n = wrapCount;
  const double w = wrapStep;
  // A grid not sized (or freed) has nothing to fold onto.
  if (n < 1 || !(w > 0.0))
    return out;
  const double q = x / w;
  const double k = std::trunc(q);
  if (!std::isfinite(k))
    return out;
  out.cell = wrapIndex(k, n);
  if (std::fabs(q - k) < boundary) {
    out.onBoundary = true;
    out.below = wrapIndex(k - 1.0, n);
  }
  return out;
}
