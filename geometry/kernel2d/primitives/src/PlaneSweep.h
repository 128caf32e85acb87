#pragma once
// Pairs of plane boxes that come within a margin of each other, found by one
// sweep along x over the boxes sorted by their left sides: the candidates of the
// curve pair tests, in place of every curve against every curve.

#include <ShapeKernel/ShapeKernelExport.h>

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

// The same pairs as overlappingPairs with two groups, the boxes before `split`
// and those from it, in no particular order: each group swept against the
// other alone (the boxes of one group near each other are never looked at).
SHAPEKERNEL_EXPORT std::vector<std::pair<std::uint32_t, std::uint32_t>> crossPairs(const std::vector<PlaneBox>& boxes,
                                                                                   std::uint32_t split, double margin);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
