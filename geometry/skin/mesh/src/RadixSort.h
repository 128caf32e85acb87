#pragma once
// Ascending sort of 64-bit keys (freed block addresses): the keys are split
// by 256 MB windows (the heap and mapped memory lie far apart), and each
// window is sorted by marking a bitmap where its keys lie densely (the
// blocks of one pool chunk) or else by 16-bit digits over the bits in which
// its keys differ. A few linear passes where a comparison sort would take
// twenty-odd over millions of keys.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace RadixSort {

namespace detail {

// [first, last) ascending; `scratch` holds at least as many keys.
inline void sortWindow(std::uint64_t* first, std::uint64_t* last, std::uint64_t* scratch)
{
  const std::size_t n = static_cast<std::size_t>(last - first);
  if (n < 2)
    return;
  const auto [low, high] = std::minmax_element(first, last);
  const std::uint64_t base = *low, range = *high - *low;
  // Bits below the lowest one in which any key differs from the least are
  // the same in every key (block alignment): they take no digit.
  std::uint64_t differ = 0;
  for (const std::uint64_t* k = first; k != last; ++k)
    differ |= *k - base;
  const unsigned shift = differ ? static_cast<unsigned>(__builtin_ctzll(differ)) : 0u;
  const std::uint64_t top = range >> shift;
  if (top / 64 < n) {
    // At most a word of marks a key. A repeated key falls to the digits.
    std::vector<std::uint64_t> marks(static_cast<std::size_t>(top / 64) + 1);
    bool repeated = false;
    for (const std::uint64_t* k = first; k != last; ++k) {
      const std::uint64_t at = (*k - base) >> shift;
      std::uint64_t& word = marks[static_cast<std::size_t>(at / 64)];
      const std::uint64_t bit = std::uint64_t(1) << (at % 64);
      repeated = repeated || (word & bit) != 0;
      word |= bit;
    }
    if (!repeated) {
      std::uint64_t* out = first;
      for (std::size_t w = 0; w < marks.size(); ++w)
        for (std::uint64_t word = marks[w]; word; word &= word - 1)
          *out++ = base + ((std::uint64_t(w) * 64 + static_cast<unsigned>(__builtin_ctzll(word))) << shift);
      return;
    }
  }
  std::vector<std::size_t> count(std::size_t(1) << 16);
  std::uint64_t* from = first;
  std::uint64_t* to = scratch;
  for (unsigned digit = 0; digit < 64 && (top >> digit) != 0; digit += 16) {
    std::fill(count.begin(), count.end(), 0);
    for (const std::uint64_t* k = from; k != from + n; ++k)
      ++count[(((*k - base) >> shift) >> digit) & 0xffff];
    std::size_t at = 0;
    for (std::size_t& c : count) {
      const std::size_t m = c;
      c = at;
      at += m;
    }
    for (const std::uint64_t* k = from; k != from + n; ++k)
      to[count[(((*k - base) >> shift) >> digit) & 0xffff]++] = *k;
    std::swap(from, to);
  }
  if (from != first)
    std::copy(from, from + n, first);
}

}  // namespace detail

inline void sortKeys(std::vector<std::uint64_t>& keys)
{
  if (keys.size() < 2)
    return;
  constexpr unsigned kWindowBits = 28;
  constexpr std::size_t kMostWindows = 16;
  std::uint64_t windows[kMostWindows];
  std::size_t sizes[kMostWindows] = {};
  std::size_t windowCount = 0, last = 0;
  auto windowOf = [&](std::uint64_t key) -> std::size_t {
    const std::uint64_t w = key >> kWindowBits;
    if (windowCount && windows[last] == w)
      return last;
    for (std::size_t i = 0; i < windowCount; ++i)
      if (windows[i] == w)
        return last = i;
    if (windowCount == kMostWindows)
      return kMostWindows;
    windows[windowCount] = w;
    return last = windowCount++;
  };
  std::vector<std::uint64_t> scratch(keys.size());
  for (std::uint64_t k : keys) {
    const std::size_t i = windowOf(k);
    if (i == kMostWindows) {
      // Scattered over many windows: one sort over the whole range.
      detail::sortWindow(keys.data(), keys.data() + keys.size(), scratch.data());
      return;
    }
    ++sizes[i];
  }
  // The windows ascending, and each one's first place.
  std::size_t order[kMostWindows];
  for (std::size_t i = 0; i < windowCount; ++i)
    order[i] = i;
  std::sort(order, order + windowCount, [&](std::size_t a, std::size_t b) { return windows[a] < windows[b]; });
  std::size_t start[kMostWindows], at = 0;
  for (std::size_t r = 0; r < windowCount; ++r) {
    start[order[r]] = at;
    at += sizes[order[r]];
  }
  if (windowCount > 1) {
    std::size_t next[kMostWindows];
    std::copy(start, start + windowCount, next);
    for (std::uint64_t k : keys)
      scratch[next[windowOf(k)]++] = k;
    keys.swap(scratch);
  }
  for (std::size_t i = 0; i < windowCount; ++i)
    detail::sortWindow(keys.data() + start[i], keys.data() + start[i] + sizes[i], scratch.data());
}

}  // namespace RadixSort
