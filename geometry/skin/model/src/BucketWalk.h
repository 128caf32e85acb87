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
  if (v >= 0 && v < n)
    return v;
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

// The linear index of the bucket a triple names, each index wrapped as
// Walk::visit wraps it.
inline std::size_t bucketIndex(const QRNUSSGrid& grid, int i, int j, int k)
{
  const int a = wrap(i, grid.count[0]), b = wrap(j, grid.count[1]), c = wrap(k, grid.count[2]);
  return (static_cast<std::size_t>(a) * static_cast<std::size_t>(grid.count[1]) + static_cast<std::size_t>(b)) *
             static_cast<std::size_t>(grid.count[2]) +
         static_cast<std::size_t>(c);
}

// The distinct buckets of the cells listed as index triples (those a Walk
// over them acts on), appended to `out` in no fixed order.
template <typename Index>
void distinctBuckets(const QRNUSSGrid& grid, const std::vector<std::int32_t>& celles, std::vector<Index>& out)
{
  const std::size_t first = out.size();
  // The 27 triples of QRNNode::getCelles (i, then j, then k around one
  // bucket): their distinct buckets are those of each axis's distinct indices.
  if (celles.size() == 81) {
    const std::int32_t* c = celles.data();
    bool product = true;
    for (int n = 0; n < 27 && product; ++n)
      product = c[3 * n] == c[3 * (9 * (n / 9))] && c[3 * n + 1] == c[3 * (3 * ((n / 3) % 3)) + 1] &&
                c[3 * n + 2] == c[3 * (n % 3) + 2];
    if (product) {
      int axes[3][3], counts[3] = {0, 0, 0};
      for (int axis = 0; axis < 3; ++axis)
        for (int m = 0; m < 3; ++m) {
          const int stride = axis == 0 ? 9 : (axis == 1 ? 3 : 1);
          const int v = wrap(c[3 * (stride * m) + axis], grid.count[axis]);
          if (std::find(axes[axis], axes[axis] + counts[axis], v) == axes[axis] + counts[axis])
            axes[axis][counts[axis]++] = v;
        }
      // The axis indices are wrapped already.
      const std::size_t ny = static_cast<std::size_t>(grid.count[1]), nz = static_cast<std::size_t>(grid.count[2]);
      for (int a = 0; a < counts[0]; ++a)
        for (int b = 0; b < counts[1]; ++b)
          for (int k = 0; k < counts[2]; ++k)
            out.push_back(static_cast<Index>((static_cast<std::size_t>(axes[0][a]) * ny + static_cast<std::size_t>(axes[1][b])) * nz +
                                             static_cast<std::size_t>(axes[2][k])));
      return;
    }
  }
  for (std::size_t n = 0; n + 2 < celles.size(); n += 3) {
    const Index b = static_cast<Index>(bucketIndex(grid, celles[n], celles[n + 1], celles[n + 2]));
    if (std::find(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), b) == out.end())
      out.push_back(b);
  }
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
