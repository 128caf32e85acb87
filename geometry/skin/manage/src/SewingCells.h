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

  // Cells inside the box kept in a plain array, row by row, beside the
  // table: an index whose cells lie close together reads neighbouring
  // memory. Set before anything is added; the cells' lists are the same.
  void window(const long long lo[3], const long long hi[3])
  {
    std::size_t count = 1;
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = lo[axis];
      extent[axis] = hi[axis] - lo[axis] + 1;
      count *= static_cast<std::size_t>(extent[axis]);
    }
    dense.assign(count, Ends{});
  }

  // The cell at (x, y, z) whose code is `code`: its first entry, -1 when
  // nothing was placed in it.
  int first(long long x, long long y, long long z, std::uint64_t code) const
  {
    const long long at = denseAt(x, y, z);
    return at >= 0 ? dense[static_cast<std::size_t>(at)].head : first(code);
  }
  void add(long long x, long long y, long long z, std::uint64_t code, int group)
  {
    const long long at = denseAt(x, y, z);
    if (at < 0) {
      add(code, group);
      return;
    }
    Ends& ends = dense[static_cast<std::size_t>(at)];
    append(ends.head, ends.tail, group);
  }

  // The cell's first entry, -1 when nothing was placed in it.
  int first(std::uint64_t code) const
  {
    if (slots.empty())
      return -1;
    // Most cells asked for are empty: the mark answers them from a small
    // array where the probe would miss the cache on the slots.
    const std::size_t mark = markOf(code);
    if (!(marks[mark >> 6] >> (mark & 63) & 1))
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
    slot.code = code;
    append(slot.head, slot.tail, group);
    const std::size_t mark = markOf(code);
    marks[mark >> 6] |= std::uint64_t(1) << (mark & 63);
  }

  // Room for `cells` cells and as many entries without growing (with a
  // window, for the entries only).
  void reserve(std::size_t cells)
  {
    entries.reserve(cells);
    if (!dense.empty())
      return;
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

  // The group at the end of the list from head to tail (both -1: a cell
  // placed in for the first time).
  void append(int& head, int& tail, int group)
  {
    const int at = static_cast<int>(entries.size());
    entries.push_back({group, -1});
    if (head < 0) {
      head = at;
      ++used;
    } else {
      entries[static_cast<std::size_t>(tail)].next = at;
    }
    tail = at;
  }

  // The slot of the code, or the empty one where it would go.
  std::size_t find(std::uint64_t code) const
  {
    // The product's high bits: codes of neighbouring cells differ in
    // patterns their low bits keep.
    const std::size_t mask = slots.size() - 1;
    std::size_t at = static_cast<std::size_t>((code * kMultiplier) >> shift);
    while (slots[at].head >= 0 && slots[at].code != code)
      at = (at + 1) & mask;
    return at;
  }

  void grow() { rehash(slots.empty() ? 64 : 2 * slots.size()); }

  // The code's mark among eight a slot: the product's high bits again,
  // three more of them.
  std::size_t markOf(std::uint64_t code) const { return static_cast<std::size_t>((code * kMultiplier) >> (shift - 3)); }

  void rehash(std::size_t count)
  {
    std::vector<Slot> old(count);
    old.swap(slots);
    shift = 64 - static_cast<unsigned>(__builtin_ctzll(slots.size()));
    marks.assign(slots.size() / 8, 0);
    for (const Slot& s : old)
      if (s.head >= 0) {
        slots[find(s.code)] = s;
        const std::size_t mark = markOf(s.code);
        marks[mark >> 6] |= std::uint64_t(1) << (mark & 63);
      }
  }

  struct Ends
  {
    int head = -1;
    int tail = -1;
  };

  // The place of (x, y, z) in the window, -1 outside it.
  long long denseAt(long long x, long long y, long long z) const
  {
    if (dense.empty())
      return -1;
    const long long dx = x - low[0], dy = y - low[1], dz = z - low[2];
    if (dx < 0 || dy < 0 || dz < 0 || dx >= extent[0] || dy >= extent[1] || dz >= extent[2])
      return -1;
    return (dz * extent[1] + dy) * extent[0] + dx;
  }

  std::vector<Ends> dense;  // the window's cells, x fastest
  long long low[3] = {0, 0, 0};
  long long extent[3] = {0, 0, 0};
  static constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

  std::vector<Slot> slots;  // a power of two (64 or more), at most half full
  unsigned shift = 64;      // 64 less the slots' bits
  // Eight bits a slot, each set when a cell whose code it marks is added:
  // a clear bit means the cell holds nothing.
  std::vector<std::uint64_t> marks;
  std::vector<Entry> entries;
  std::size_t used = 0;
};

}  // namespace SkinSewing
