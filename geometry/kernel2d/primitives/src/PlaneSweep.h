#pragma once
// Pairs of plane boxes that come within a margin of each other, found by one
// sweep along x over the boxes sorted by their left sides: the candidates of the
// curve pair tests, in place of every curve against every curve.

#include <ShapeKernel/ShapeKernelExport.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

struct PlaneBox
{
  double x0, y0, x1, y1;
};

// A box's left side and its index; sorted by both (distinct keys: one order).
struct SweepKey
{
  double x0;
  std::uint32_t index;
};
SHAPEKERNEL_EXPORT void sortSweepKeys(std::vector<SweepKey>& keys);

// Every pair (i, j), i < j, of boxes within `margin` of each other, in the
// order of the sweep (the same every time). With groups, only pairs of boxes
// of different groups.
SHAPEKERNEL_EXPORT std::vector<std::pair<std::uint32_t, std::uint32_t>> overlappingPairs(const std::vector<PlaneBox>& boxes, double margin,
                                                                      const std::vector<std::uint32_t>* groups = nullptr);

// The same pairs in the same order, handed to visit(i, j) as they are found
// instead of kept in a list; visit returns false to stop the sweep. boxOf(i)
// gives box i of n (no list of boxes needed beside the sweep's own copy).
// Returns whether the sweep ran to its end.
template <class BoxOf, class Visit>
bool visitOverlappingPairs(std::size_t n, const BoxOf& boxOf, double margin, const Visit& visit)
{
  // The boxes in the order of their left sides (then of their indices: one
  // order, so the pairs come out the same way every time), copied so that the
  // sweep reads them one after the other.
  std::vector<SweepKey> keys(n);
  for (std::uint32_t i = 0; i < keys.size(); ++i)
    keys[i] = {PlaneBox(boxOf(i)).x0, i};
  sortSweepKeys(keys);
  std::vector<PlaneBox> sorted(n);
  for (std::size_t k = 0; k < keys.size(); ++k)
    sorted[k] = boxOf(keys[k].index);
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    const PlaneBox& a = sorted[k];
    const double reach = a.x1 + margin;
    for (std::size_t m = k + 1; m < sorted.size(); ++m) {
      const PlaneBox& b = sorted[m];
      if (b.x0 > reach)
        break;
      if (b.y0 > a.y1 + margin || a.y0 > b.y1 + margin)
        continue;
      const std::uint32_t i = std::min(keys[k].index, keys[m].index), j = std::max(keys[k].index, keys[m].index);
      if (!visit(i, j))
        return false;
    }
  }
  return true;
}

// The same pairs as overlappingPairs with two groups, the boxes before `split`
// and those from it, in no particular order: each group swept against the
// other alone (the boxes of one group near each other are never looked at),
// first as runs of neighbouring boxes, then box by box where two runs meet.
SHAPEKERNEL_EXPORT std::vector<std::pair<std::uint32_t, std::uint32_t>> crossPairs(const std::vector<PlaneBox>& boxes,
                                                                                   std::uint32_t split, double margin);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
