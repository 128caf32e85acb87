#pragma once
// A set of pointers in one flat table (open addressing, linear probing),
// for the whole-skin walks that ask it millions of times: no node per entry.

#include <cstddef>
#include <cstdint>
#include <vector>

class PointerSet
{
public:
  explicit PointerSet(std::size_t expected = 0)
  {
    std::size_t capacity = 16;
    while (capacity < 2 * expected)
      capacity *= 2;
    slots.assign(capacity, 0);
  }

  // False when it was there already; null is never held.
  bool insert(const void* p)
  {
    if (!p)
      return false;
    if (2 * (count + 1) > slots.size())
      grow();
    return place(reinterpret_cast<std::uintptr_t>(p));
  }
  bool contains(const void* p) const
  {
    if (!p)
      return false;
    const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(p);
    for (std::size_t i = home(key);; i = (i + 1) & (slots.size() - 1)) {
      if (slots[i] == key)
        return true;
      if (slots[i] == 0)
        return false;
    }
  }
  std::size_t size() const { return count; }

private:
  std::size_t home(std::uintptr_t key) const
  {
    return static_cast<std::size_t>((key >> 3) * 0x9E3779B97F4A7C15ull >> 20) & (slots.size() - 1);
  }
  bool place(std::uintptr_t key)
  {
    for (std::size_t i = home(key);; i = (i + 1) & (slots.size() - 1)) {
      if (slots[i] == key)
        return false;
      if (slots[i] == 0) {
        slots[i] = key;
        ++count;
        return true;
      }
    }
  }
  void grow()
  {
    std::vector<std::uintptr_t> old(slots.size() * 2, 0);
    old.swap(slots);
    count = 0;
    for (std::uintptr_t key : old)
      if (key)
        place(key);
  }

  std::vector<std::uintptr_t> slots;
  std::size_t count = 0;
};
