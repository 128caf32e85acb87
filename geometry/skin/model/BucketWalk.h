#pragma once
// Visiting buckets of a skin's bucket grid once each in one search: a
// bucket's `free` mark is cleared when it is first acted on and set again
// for every touched bucket when the walk ends.

#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNUSSGrid.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace SkinBuckets {

// v mod n for v >= 0, n - 1 - ((-v) mod n) below (so -1 gives n - 2).
inline int wrap(int v, int n)
{
  if (n < 1)
    return 0;
  return v >= 0 ? v % n : n - 1 - ((-v) % n);
}

// The bucket grid of the skin behind a tolerance record; null when there is
// no skin or its grid has not been built.
inline QRNUSSGrid* bucketGrid(QRNSkinParameters* parameters)
{
  auto* skin = dynamic_cast<QRNSkin*>(parameters);
  if (!skin || skin->getBucketGrid().cells.empty())
    return nullptr;
  return &skin->getBucketGrid();
}

// R = trunc(distance / S) + 1, but no more than the largest count: offsets
// beyond it only fold onto buckets already met, and a long distance must
// not turn into billions of steps.
inline int searchRadius(double distance, const QRNUSSGrid& grid)
{
  const double size = grid.size[0];
  const int most = std::max(grid.count[0], std::max(grid.count[1], grid.count[2]));
  if (!(size > 0.0) || !(std::fabs(distance) < 1e9 * size))
    return most;
  return std::min(static_cast<int>(distance / size) + 1, most);
}

class Walk
{
public:
  explicit Walk(QRNUSSGrid& g) : grid(g) {}
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;
  ~Walk()
  {
    for (QRNUSSCell* cell : touched)
      cell->free = true;
  }

  // Wraps each index, then acts on the bucket unless it was met already.
  template <typename F>
  void visit(int i, int j, int k, F act)
  {
    QRNUSSCell& cell = grid.cell(wrap(i, grid.count[0]), wrap(j, grid.count[1]), wrap(k, grid.count[2]));
    if (!cell.free)
      return;
    cell.free = false;
    touched.push_back(&cell);
    act(cell);
  }

private:
  QRNUSSGrid& grid;
  std::vector<QRNUSSCell*> touched;
};

// Acts once on every bucket of the cells listed as index triples and, for a
// distance above 1e-8 that reaches past the next bucket, on every bucket of
// the (2R + 1)^3 cube around each.
template <typename F>
void visitAround(QRNUSSGrid& grid, const std::vector<int>& celles, double distance, F act)
{
  const int r = searchRadius(distance, grid);
  const bool wide = std::fabs(distance) > 1e-8 && r > 1;
  Walk walk(grid);
  for (std::size_t n = 0; n + 2 < celles.size(); n += 3) {
    const int i0 = celles[n], j0 = celles[n + 1], k0 = celles[n + 2];
    walk.visit(i0, j0, k0, act);
    if (!wide)
      continue;
    for (int a = -r; a <= r; ++a)
      for (int b = -r; b <= r; ++b)
        for (int c = -r; c <= r; ++c)
          walk.visit(i0 + a, j0 + b, k0 + c, act);
  }
}

}  // namespace SkinBuckets
