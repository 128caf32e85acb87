#pragma once
// Ascending sort of 64-bit keys by 16-bit digits over the bits in which the
// keys differ: a few linear passes where a comparison sort would take
// twenty-odd over millions of keys.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace RadixSort {

inline void sortKeys(std::vector<std::uint64_t>& keys)
{
  if (keys.size() < 2)
    return;
  const auto [low, high] = std::minmax_element(keys.begin(), keys.end());
  const std::uint64_t base = *low, range = *high - *low;
  std::vector<std::uint64_t> other(keys.size());
  std::vector<std::size_t> count(std::size_t(1) << 16);
  for (unsigned shift = 0; shift < 64 && (range >> shift) != 0; shift += 16) {
    std::fill(count.begin(), count.end(), 0);
    for (std::uint64_t k : keys)
      ++count[((k - base) >> shift) & 0xffff];
    std::size_t at = 0;
    for (std::size_t& c : count) {
      const std::size_t n = c;
      c = at;
      at += n;
    }
    for (std::uint64_t k : keys)
      other[count[((k - base) >> shift) & 0xffff]++] = k;
    keys.swap(other);
  }
}

}  // namespace RadixSort
