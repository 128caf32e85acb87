#include "PlaneSweep.h"

#include <boost/sort/spreadsort/integer_sort.hpp>

#include <algorithm>

namespace QRN {
namespace ShapeKernel {
namespace details {

namespace {

bool keyLess(const SweepKey& a, const SweepKey& b)
{
  return a.x0 < b.x0 || (a.x0 == b.x0 && a.index < b.index);
}

}  // namespace

void sortDistinctKeys(std::vector<std::uint64_t>& keys, std::uint64_t bound)
{
  // Where there are at least as many keys as 64-bit words below the bound
  // (lists of a few curves each, all meeting each other), a bit a key read in
  // order; a key found twice goes to the sort, which keeps both.
  if (bound / 64 <= keys.size()) {
    std::vector<std::uint64_t> bits((bound + 63) / 64, 0);
    bool twice = false;
    for (const std::uint64_t k : keys) {
      std::uint64_t& word = bits[k / 64];
      const std::uint64_t bit = std::uint64_t(1) << (k % 64);
      twice = twice || (word & bit) != 0;
      word |= bit;
    }
    if (!twice) {
      std::size_t at = 0;
      for (std::size_t w = 0; w < bits.size(); ++w)
        for (std::uint64_t word = bits[w]; word != 0; word &= word - 1)
          keys[at++] = w * 64 + static_cast<std::uint64_t>(__builtin_ctzll(word));
      return;
    }
  }
  // Boost's integer sort gives std::sort's order.
  boost::sort::spreadsort::integer_sort(keys.begin(), keys.end());
}

void sortSweepKeys(std::vector<SweepKey>& keys)
{
  // The boundaries of a shape come in runs along which the left sides grow or
  // shrink: the runs, ascending, merged pairwise. Every key is distinct (the
  // indices are), so this is the one order std::sort would give.
  const std::size_t n = keys.size();
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < n;) {
    starts.push_back(i);
    std::size_t j = i + 1;
    if (j < n && keyLess(keys[j], keys[i])) {
      while (j < n && keyLess(keys[j], keys[j - 1]))
        ++j;
      std::reverse(keys.begin() + static_cast<std::ptrdiff_t>(i), keys.begin() + static_cast<std::ptrdiff_t>(j));
    } else {
      while (j < n && !keyLess(keys[j], keys[j - 1]))
        ++j;
    }
    i = j;
    if (starts.size() > n / 16 + 1) {
      std::sort(keys.begin(), keys.end(), keyLess);
      return;
    }
  }
  std::vector<SweepKey> buffer(n);
  while (starts.size() > 1) {
    std::vector<std::size_t> merged;
    for (std::size_t r = 0; r < starts.size(); r += 2) {
      const std::size_t from = starts[r];
      const std::size_t middle = r + 1 < starts.size() ? starts[r + 1] : n;
      const std::size_t to = r + 2 < starts.size() ? starts[r + 2] : n;
      std::merge(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.begin() + static_cast<std::ptrdiff_t>(middle),
                 keys.begin() + static_cast<std::ptrdiff_t>(middle), keys.begin() + static_cast<std::ptrdiff_t>(to),
                 buffer.begin() + static_cast<std::ptrdiff_t>(from), keyLess);
      merged.push_back(from);
    }
    keys.swap(buffer);
    starts.swap(merged);
  }
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> overlappingPairs(const std::vector<PlaneBox>& boxes, double margin,
                                                                      const std::vector<std::uint32_t>* groups)
{
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  // Neighbours along a boundary touch: about two pairs a box.
  pairs.reserve(2 * boxes.size());
  visitOverlappingPairs(
    boxes.size(), [&](std::size_t i) -> const PlaneBox& { return boxes[i]; }, margin,
    [&](std::uint32_t i, std::uint32_t j) {
      if (!groups || (*groups)[i] != (*groups)[j])
        pairs.emplace_back(i, j);
      return true;
    });
  return pairs;
}

namespace {

// The boxes of [from, to) sorted by their left sides, with their indices.
void sortedGroup(const std::vector<PlaneBox>& boxes, std::uint32_t from, std::uint32_t to, std::vector<PlaneBox>& sorted,
                 std::vector<std::uint32_t>& indices)
{
  std::vector<SweepKey> keys(to - from);
  for (std::uint32_t i = from; i < to; ++i)
    keys[i - from] = {boxes[i].x0, i};
  sortSweepKeys(keys);
  sorted.resize(keys.size());
  indices.resize(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    sorted[k] = boxes[keys[k].index];
    indices[k] = keys[k].index;
  }
}

// The cross pairs by one sweep over every box of each group against the other's.
std::vector<std::pair<std::uint32_t, std::uint32_t>> sweptCrossPairs(const std::vector<PlaneBox>& boxes,
                                                                     std::uint32_t split, double margin)
{
  std::vector<PlaneBox> a, b;
  std::vector<std::uint32_t> ia, ib;
  sortedGroup(boxes, 0, split, a, ia);
  sortedGroup(boxes, split, static_cast<std::uint32_t>(boxes.size()), b, ib);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  // The first of a pair in the sweep's order is the one with the lower left
  // side, on a tie the first group's (its index is the lower): that one's reach
  // is asked, as the sweep asks it.
  const auto sweep = [&](const std::vector<PlaneBox>& firsts, const std::vector<std::uint32_t>& firstIndices,
                         const std::vector<PlaneBox>& seconds, const std::vector<std::uint32_t>& secondIndices,
                         bool tieFirst) {
    std::size_t from = 0;
    for (std::size_t k = 0; k < firsts.size(); ++k) {
      const PlaneBox& f = firsts[k];
      while (from < seconds.size() && (tieFirst ? seconds[from].x0 < f.x0 : seconds[from].x0 <= f.x0))
        ++from;
      const double reach = f.x1 + margin;
      for (std::size_t m = from; m < seconds.size(); ++m) {
        const PlaneBox& s = seconds[m];
        if (s.x0 > reach)
          break;
        if (s.y0 > f.y1 + margin || f.y0 > s.y1 + margin)
          continue;
        const std::uint32_t i = firstIndices[k], j = secondIndices[m];
        pairs.emplace_back(std::min(i, j), std::max(i, j));
      }
    }
  };
  sweep(a, ia, b, ib, true);
  sweep(b, ib, a, ia, false);
  return pairs;
}

}  // namespace

std::vector<std::pair<std::uint32_t, std::uint32_t>> crossPairs(const std::vector<PlaneBox>& boxes, std::uint32_t split,
                                                                double margin)
{
  // The runs' boxes swept first, then the boxes of each pair of runs near each
  // other tested one against one: the same pairs where every box has its sides
  // in order (see everyNearPairPasses), else the sweep of every box.
  const std::uint32_t n = static_cast<std::uint32_t>(boxes.size());
  std::vector<PlaneBox> runs;
  runs.reserve(n / kSweepRun + 2);
  const auto boxOf = [&boxes](std::size_t i) { return boxes[i]; };
  const auto keep = [](std::size_t, const PlaneBox&) {};
  const bool ordered = addRunBoxes(0, split, boxOf, keep, runs) && addRunBoxes(split, n, boxOf, keep, runs);
  // Run r of the first group holds boxes from r kSweepRun, of the second from
  // split + (r - runSplit) kSweepRun, up to kSweepRun of them within the group.
  const std::uint32_t run = static_cast<std::uint32_t>(kSweepRun);
  const std::uint32_t runSplit = (split + run - 1) / run;
  const auto runStart = [&](std::uint32_t r) { return r < runSplit ? r * run : split + (r - runSplit) * run; };
  const auto runEnd = [&](std::uint32_t r) { return std::min(r < runSplit ? split : n, runStart(r) + run); };
  if (!ordered)
    return sweptCrossPairs(boxes, split, margin);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  for (const auto& [p, q] : sweptCrossPairs(runs, runSplit, margin))
    for (std::uint32_t i = runStart(p); i < runEnd(p); ++i)
      for (std::uint32_t j = runStart(q); j < runEnd(q); ++j)
        if (sweptPair(boxes[i], boxes[j], margin))
          pairs.emplace_back(i, j);
  return pairs;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
