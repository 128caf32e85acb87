#pragma once
// The cells of a grid of the skin's entities (the sewing index, the
// insertion batch): an open-addressed table of cell codes, each with the
// list of the groups placed in it in the order they came, every list's
// entries in one array. An index of ten thousand edges fills some thirty
// thousand cells; a hash node and a vector a cell made building and freeing
// the index the larger part of a sewing step.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace SkinSewing {

class CellTable
{
public:
  struct Entry
  {
    int group;
    int next;  // the next entry of the cell, -1 at its end
  };

  // The cell's first entry, -1 when nothing was placed in it.
  int first(std::uint64_t code) const
  {
    if (slots.empty())
      return -1;
    const Slot& slot = slots[find(code)];
    return slot.head;
  }
  const Entry& entry(int at) const { return entries[static_cast<std::size_t>(at)]; }

  // The group at the end of the cell's list.
  void add(std::uint64_t code, int group)
  {
    if (2 * (used + 1) > slots.size())
      grow();
    Slot& slot = slots[find(code)];
    const int at = static_cast<int>(entries.size());
    entries.push_back({group, -1});
    if (slot.head < 0) {
      slot = {code, at, at};
      ++used;
    } else {
      entries[static_cast<std::size_t>(slot.tail)].next = at;
      slot.tail = at;
    }
  }

  // Room for `cells` cells and as many entries without growing.
  void reserve(std::size_t cells)
  {
    entries.reserve(cells);
    std::size_t want = 64;
    while (want < 2 * cells)
      want *= 2;
    if (want > slots.size())
      rehash(want);
  }

  // Cells that hold something.
  std::size_t size() const { return used; }

private:
  struct Slot
  {
    std::uint64_t code = 0;
    int head = -1;  // -1: an empty slot
    int tail = -1;
  };

  // The slot of the code, or the empty one where it would go.
  std::size_t find(std::uint64_t code) const
  {
    // The product's high bits: codes of neighbouring cells differ in
    // patterns their low bits keep.
    const std::size_t mask = slots.size() - 1;
    std::size_t at = static_cast<std::size_t>((code * 0x9E3779B97F4A7C15ull) >> shift);
    while (slots[at].head >= 0 && slots[at].code != code)
      at = (at + 1) & mask;
    return at;
  }

  void grow() { rehash(slots.empty() ? 64 : 2 * slots.size()); }

  void rehash(std::size_t count)
  {
    std::vector<Slot> old(count);
    old.swap(slots);
    shift = 64 - static_cast<unsigned>(__builtin_ctzll(slots.size()));
    for (const Slot& s : old)
      if (s.head >= 0)
        slots[find(s.code)] = s;
  }

  std::vector<Slot> slots;  // a power of two, at most half full
  unsigned shift = 64;      // 64 less the slots' bits
  std::vector<Entry> entries;
  std::size_t used = 0;
};

}  // namespace SkinSewing
