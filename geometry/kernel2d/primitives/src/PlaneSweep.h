#pragma once
// Pairs of plane boxes that come within a margin of each other, found by one
// sweep along x over the boxes sorted by their left sides: the candidates of the
// curve pair tests, in place of every curve against every curve.

#include <ShapeKernel/QRNReal2D.h>
#include <ShapeKernel/ShapeKernelExport.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
class Curve2D;
class SegmentEuclidean2D;
namespace details {

struct PlaneBox
{
  double x0, y0, x1, y1;
};

// The box of the side from a to b.
inline PlaneBox sideBox(const QRNReal2D& a, const QRNReal2D& b)
{
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A box's left side and its index; sorted by both (distinct keys: one order).
struct SweepKey
{
  double x0;
  std::uint32_t index;
};
SHAPEKERNEL_EXPORT void sortSweepKeys(std::vector<SweepKey>& keys);

// Keys below `bound` in ascending order (std::sort's), as the pairs found are
// sorted once written as numbers.
SHAPEKERNEL_EXPORT void sortDistinctKeys(std::vector<std::uint64_t>& keys, std::uint64_t bound);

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

// Whether boxes a and b, a the one of lower index, make a pair as the sweep
// asks it: the one with the lower left side first (on a tie a), its reach in x,
// then both ways in y.
inline bool sweptPair(const PlaneBox& a, const PlaneBox& b, double margin)
{
  const bool aFirst = !(b.x0 < a.x0);
  const PlaneBox& f = aFirst ? a : b;
  const PlaneBox& s = aFirst ? b : a;
  return !(s.x0 > f.x1 + margin) && !(s.y0 > f.y1 + margin || f.y0 > s.y1 + margin);
}

// Boxes in runs of this many neighbours, each run's box holding theirs: runs
// apart hold no pair, and along a boundary most runs lie apart from most.
constexpr std::size_t kSweepRun = 16;

// Appends the box of each run of kSweepRun neighbours among boxes from .. to - 1
// (boxOf(i), each asked once and handed to keep(i, box)); whether every box has
// its sides in order (no NaN, none turned round).
template <class BoxOf, class Keep>
bool addRunBoxes(std::size_t from, std::size_t to, const BoxOf& boxOf, const Keep& keep, std::vector<PlaneBox>& runs)
{
  bool ordered = true;
  for (std::size_t r = from; r < to; r += kSweepRun) {
    PlaneBox u = boxOf(r);
    for (std::size_t i = r; i < std::min(to, r + kSweepRun); ++i) {
      const PlaneBox b = i == r ? u : boxOf(i);
      keep(i, b);
      ordered = ordered && b.x0 <= b.x1 && b.y0 <= b.y1;
      u = {std::min(u.x0, b.x0), std::min(u.y0, b.y0), std::max(u.x1, b.x1), std::max(u.y1, b.y1)};
    }
    runs.push_back(u);
  }
  return ordered;
}

// Where the curves of a loop come from: code[i] is 0, or for curve i being
// curve k of checked loop l (1 or 2), the very curve that loop's check passed
// and taken the same way round, l << 30 | k; sizes[l] is loop l's number of
// curves. Where loop l is kept as plane segments, handles[l] and segments[l]
// are its curves' handles and those segments (else null). Where given, apart[i]
// says that curve i (one with a code) lies beyond the pair search's margin of
// every curve of the other loop, and separation[l] is loop l's
// Shape2DImpl::vertexSeparation (0 where not known).
struct LoopOrigins
{
  static constexpr std::uint32_t kShift = 30, kIndex = (1u << kShift) - 1;
  static std::uint32_t codeOf(std::uint32_t loop, std::uint32_t index) { return loop << kShift | index; }
  std::vector<std::uint32_t> code;
  std::array<std::uint32_t, 3> sizes{};
  std::array<const std::vector<Curve2D>*, 3> handles{};
  std::array<const std::vector<SegmentEuclidean2D>*, 3> segments{};
  std::vector<char> apart;
  std::array<double, 3> separation{};
};

// Per run of kSweepRun neighbours among n curves: whether it is a stretch of one
// checked loop (of more than two runs' curves), curve after curve as there.
inline std::vector<char> checkedStretches(const LoopOrigins& o, std::size_t n)
{
  std::vector<char> stretch((n + kSweepRun - 1) / kSweepRun, 0);
  for (std::size_t r = 0; r < stretch.size(); ++r) {
    const std::size_t from = r * kSweepRun, to = std::min(n, from + kSweepRun);
    const std::uint32_t first = o.code[from], l = first >> LoopOrigins::kShift;
    bool along = l != 0 && o.sizes[l] > 2 * kSweepRun;
    for (std::size_t i = from + 1; along && i < to; ++i)
      along = o.code[i] == first + (i - from);
    stretch[r] = along;
  }
  return stretch;
}

// Whether every pair of curves from runs p <= q (the same run where p == q) is
// known to pass: both runs are stretches of one checked loop, and each pair of
// them is one that loop's check passed, with the same curve first and
// neighbours here where neighbours there (the closing pair of that loop apart).
// A pair test depends on the two curves, their order and whether they are
// neighbours, so it passes again.
inline bool runsKnownToPass(const LoopOrigins& o, const std::vector<char>& stretch, std::size_t n, std::size_t p,
                            std::size_t q)
{
  if (n <= 2 * kSweepRun || !stretch[p] || !stretch[q])
    return false;
  if (p == q)
    return true;
  const std::uint32_t firstP = o.code[p * kSweepRun], firstQ = o.code[q * kSweepRun];
  const std::uint32_t lastP = o.code[std::min(n, (p + 1) * kSweepRun) - 1];
  const std::uint32_t lastQ = o.code[std::min(n, (q + 1) * kSweepRun) - 1];
  const std::uint32_t l = firstP >> LoopOrigins::kShift;
  return p < q && (firstQ >> LoopOrigins::kShift) == l && lastP < firstQ &&
         !((firstP & LoopOrigins::kIndex) == 0 && (lastQ & LoopOrigins::kIndex) == o.sizes[l] - 1) &&
         (firstQ != lastP + 1 || q == p + 1);
}

// Whether visit(i, j) returns true for every pair of visitOverlappingPairs, the
// pairs found through runs of neighbouring boxes and visited in another order. A
// pair of boxes within the margin lies in runs whose boxes are within it (each
// side of a run's box lies beyond its boxes' sides, and the reach rounds the
// same way), so where every box has its sides in order these are the same
// pairs. False where one is not (a NaN, a turned box), where a visit returns
// false and where it throws: the sweep's order then decides the outcome.
// The pairs of runs p <= q of which known(p, q) says every pair passes are
// not visited.
template <class BoxOf, class Visit, class Known>
bool everyNearPairPassesBut(std::size_t n, const BoxOf& boxOf, double margin, const Visit& visit, const Known& known)
{
  std::vector<PlaneBox> boxes(n), runs;
  runs.reserve(n / kSweepRun + 1);
  if (!addRunBoxes(0, n, boxOf, [&](std::size_t i, const PlaneBox& b) { boxes[i] = b; }, runs))
    return false;
  const auto runEnd = [n](std::size_t p) { return std::min(n, (p + 1) * kSweepRun); };
  // A box apart from the box of several others is apart from each of them.
  try {
    std::array<PlaneBox, kSweepRun> tail;
    for (std::size_t p = 0; p < runs.size(); ++p) {
      if (known(p, p))
        continue;
      const std::size_t from = p * kSweepRun, to = runEnd(p);
      // tail[k]: the box of boxes from + k .. to - 1.
      for (std::size_t i = to; i-- > from;) {
        PlaneBox& t = tail[i - from];
        t = boxes[i];
        if (i + 1 < to) {
          const PlaneBox& u = tail[i + 1 - from];
          t = {std::min(t.x0, u.x0), std::min(t.y0, u.y0), std::max(t.x1, u.x1), std::max(t.y1, u.y1)};
        }
      }
      for (std::size_t i = from; i + 1 < to; ++i) {
        if (sweptPair(boxes[i], boxes[i + 1], margin) && !visit(i, i + 1))
          return false;
        if (i + 2 < to && sweptPair(boxes[i], tail[i + 2 - from], margin))
          for (std::size_t j = i + 2; j < to; ++j)
            if (sweptPair(boxes[i], boxes[j], margin) && !visit(i, j))
              return false;
      }
    }
    // One run makes no pair of runs.
    if (runs.size() < 2)
      return true;
    for (const auto& [p, q] : overlappingPairs(runs, margin)) {
      if (known(p, q))
        continue;
      for (std::size_t i = p * kSweepRun; i < runEnd(p); ++i) {
        if (!sweptPair(boxes[i], runs[q], margin))
          continue;
        for (std::size_t j = q * kSweepRun; j < runEnd(q); ++j)
          if (sweptPair(boxes[i], boxes[j], margin) && !visit(i, j))
            return false;
      }
    }
  } catch (...) {
    return false;
  }
  return true;
}

// The same where, with origins, the pairs known to pass are not visited.
template <class BoxOf, class Visit>
bool everyNearPairPasses(std::size_t n, const BoxOf& boxOf, double margin, const Visit& visit,
                         const LoopOrigins* origins = nullptr)
{
  const std::vector<char> stretch = origins ? checkedStretches(*origins, n) : std::vector<char>();
  return everyNearPairPassesBut(n, boxOf, margin, visit, [&](std::size_t p, std::size_t q) {
    return origins && runsKnownToPass(*origins, stretch, n, p, q);
  });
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
