#pragma once
// A set of objects by address: one bit per 8 bytes of address space, in
// pages of bits made as addresses come. Objects a walk meets one after the
// other lie near one another, so their bits share a page and the question
// costs a bit test where a hash table would miss the cache. Addresses off
// the 8-byte grid (never an object's own) are kept aside, so the set stays
// exact for any pointer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>

class AddressSet
{
public:
  // False when it was there already; null is never held.
  bool insert(const void* p)
  {
    if (!p)
      return false;
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(p);
    if (a & 7) {
      const bool fresh = odd.insert(a).second;
      count += fresh;
      return fresh;
    }
    std::uint64_t* bits = make(a >> kPageShift);
    const std::uintptr_t bit = (a & kPageMask) >> 3;
    std::uint64_t& word = bits[bit >> 6];
    const std::uint64_t mask = std::uint64_t(1) << (bit & 63);
    if (word & mask)
      return false;
    word |= mask;
    ++count;
    return true;
  }
  bool contains(const void* p) const
  {
    if (!p)
      return false;
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(p);
    if (a & 7)
      return odd.count(a) != 0;
    const std::uint64_t* bits = find(a >> kPageShift);
    const std::uintptr_t bit = (a & kPageMask) >> 3;
    return bits && (bits[bit >> 6] >> (bit & 63) & 1);
  }
  std::size_t size() const { return count; }

private:
  static constexpr unsigned kPageShift = 20;
  static constexpr std::uintptr_t kPageMask = (std::uintptr_t(1) << kPageShift) - 1;
  static constexpr std::size_t kWords = (std::size_t(1) << (kPageShift - 3)) / 64;

  // The page of the last question is kept: walks stay in one for long.
  std::uint64_t* find(std::uintptr_t number) const
  {
    if (number == lastNumber && lastBits)
      return lastBits;
    const auto found = pages.find(number);
    if (found == pages.end())
      return nullptr;
    lastNumber = number;
    lastBits = found->second.get();
    return lastBits;
  }
  std::uint64_t* make(std::uintptr_t number)
  {
    if (std::uint64_t* bits = find(number))
      return bits;
    lastNumber = number;
    lastBits = pages.emplace(number, std::make_unique<std::uint64_t[]>(kWords)).first->second.get();
    return lastBits;
  }

  std::unordered_map<std::uintptr_t, std::unique_ptr<std::uint64_t[]>> pages;
  mutable std::uintptr_t lastNumber = ~std::uintptr_t(0);
  mutable std::uint64_t* lastBits = nullptr;
  std::unordered_set<std::uintptr_t> odd;
  std::size_t count = 0;
};
