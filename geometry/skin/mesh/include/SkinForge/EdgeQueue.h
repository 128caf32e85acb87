#pragma once
// A patch mesh's collapse candidates in the order of Edge::operator<. Each
// candidate stays at one address until erased (a vertex's list names it by
// address); equivalent candidates are one, as in a std::set. The simplifier
// walks them from the least: take() hands out the least not yet taken,
// restore() puts every taken one that is still there back into the walk.
// A binary heap with erased entries left behind (each entry carries its
// candidate's stamp) instead of a tree, so an insertion or erasure costs no
// rebalancing.

#include <SkinForge/Edge.h>
#include <SkinForge/SkinForgeExport.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_set>
#include <utility>
#include <vector>

class SKINFORGE_EXPORT EdgeQueue
{
public:
  EdgeQueue() = default;
  EdgeQueue(const EdgeQueue&) = delete;
  EdgeQueue& operator=(const EdgeQueue&) = delete;

  // The candidate, and whether it is new (false: the equivalent one). An
  // `aside` candidate counts as taken already.
  std::pair<const Edge*, bool> insert(const Edge& edge, bool aside = false);
  void erase(const Edge* edge);
  void clear();
  std::size_t size() const { return live; }
  bool empty() const { return live == 0; }

  // The least candidate not taken (null when none), taken out of the walk.
  const Edge* take();
  // The one take() would hand out, left in place.
  const Edge* peek();
  void restore();
  // Every candidate, in no particular order.
  std::vector<const Edge*> all() const;

private:
  struct Slot
  {
    Edge edge;
    std::uint64_t stamp = 0;
    bool live = false;
  };
  struct Entry
  {
    Slot* slot;
    std::uint64_t stamp;
  };
  struct Later
  {
    bool operator()(const Entry& a, const Entry& b) const { return b.slot->edge < a.slot->edge; }
  };
  // Equivalent candidates share their vertices and flag.
  struct Same
  {
    bool operator()(const Edge* a, const Edge* b) const { return !(*a < *b) && !(*b < *a); }
  };
  struct Hash
  {
    std::size_t operator()(const Edge* e) const;
  };
  static Slot* slotOf(const Edge* edge);
  bool current(const Entry& entry) const { return entry.slot->live && entry.slot->stamp == entry.stamp; }
  void push(Slot* slot);
  void settle();

  std::deque<Slot> slots;
  // Slots free to use, and erased ones that entries may still name.
  std::vector<Slot*> spare, retired;
  std::vector<Entry> heap;
  std::vector<Entry> taken;
  std::unordered_set<const Edge*, Hash, Same> members;
  std::size_t live = 0;
  std::uint64_t stamps = 0;
};
