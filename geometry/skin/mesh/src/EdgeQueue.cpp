/*
 * Keeps a set of distinct candidates in a heap from which entries can be taken, set aside and
 * later put back. A candidate lives in a slot, `members` finds it by content, and heap and `taken`
 * entries name the slot with the stamp it had when they were made. Erasing leaves those entries
 * where they are; `settle` drops outdated ones once they reach the top, and `restore` puts the
 * current taken ones back and sweeps the heap when it has grown too long.
 */
#include <SkinForge/EdgeQueue.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <type_traits>

static_assert(std::is_standard_layout_v<Edge>, "a slot is found from its candidate's address");

EdgeQueue::Slot* EdgeQueue::slotOf(const Edge* edge)
{
  // The candidate is a slot's first member.
  return reinterpret_cast<Slot*>(const_cast<Edge*>(edge));
}

std::size_t EdgeQueue::Hash::operator()(const Edge* e) const
{
  // Cost and length stay out of the hash: the two vertices and the flag alone choose the bucket.
  const std::size_t a = std::hash<const void*>()(e->first), b = std::hash<const void*>()(e->second);
  return (a * 0x9E3779B97F4A7C15ull) ^ (b + 0x7F4A7C15ull + (a << 6) + (a >> 2)) ^ static_cast<std::size_t>(e->flag);
}

std::pair<const Edge*, bool> EdgeQueue::insert(const Edge& edge, bool aside)
{
  auto found = members.find(&edge);
  if (found != members.end())
    return {*found, false};
  Slot* slot;
  if (spare.empty()) {
    // Heap entries and `members` hold addresses into `slots`, so growing it must not move existing
    // slots.
    slots.emplace_back();
    slot = &slots.back();
  } else {
    slot = spare.back();
    spare.pop_back();
  }
  slot->edge = edge;
  slot->stamp = ++stamps;
  slot->live = true;
  ++live;
  members.insert(&slot->edge);
  // A candidate put aside enters the heap only at the next `restore`.
  if (aside)
    taken.push_back({slot, slot->stamp});
  else
    push(slot);
  return {&slot->edge, true};
}

void EdgeQueue::push(Slot* slot)
{
  heap.push_back({slot, slot->stamp});
  std::push_heap(heap.begin(), heap.end(), Later());
}

void EdgeQueue::erase(const Edge* edge)
{
  Slot* slot = slotOf(edge);
  if (!slot->live)
    return;
  members.erase(edge);
  slot->live = false;
  --live;
  // Entries left behind still order the heap by the slot's candidate: the
  // slot is used again only once they are gone.
  retired.push_back(slot);
}

void EdgeQueue::clear()
{
  slots.clear();
  spare.clear();
  retired.clear();
  heap.clear();
  taken.clear();
  members.clear();
  live = 0;
}

void EdgeQueue::settle()
{
  while (!heap.empty() && !current(heap.front())) {
    std::pop_heap(heap.begin(), heap.end(), Later());
    heap.pop_back();
  }
}

const Edge* EdgeQueue::peek()
{
  settle();
  return heap.empty() ? nullptr : &heap.front().slot->edge;
}

const Edge* EdgeQueue::take()
{
  settle();
  if (heap.empty())
    return nullptr;
  std::pop_heap(heap.begin(), heap.end(), Later());
  taken.push_back(heap.back());
  heap.pop_back();
  return &taken.back().slot->edge;
}

void EdgeQueue::restore()
{
  for (const Entry& e : taken)
    if (current(e)) {
      heap.push_back(e);
      std::push_heap(heap.begin(), heap.end(), Later());
    }
  taken.clear();
  // Erased entries left behind are dropped once they outnumber the
  // candidates; then no entry names an erased slot.
  if (heap.size() > 2 * live + 64) {
    // With 10 live candidates the sweep waits until the heap holds more than 84 entries. `taken`
    // is already empty here, so the retired slots can be handed out again.
    heap.erase(std::remove_if(heap.begin(), heap.end(), [&](const Entry& e) { return !current(e); }), heap.end());
    std::make_heap(heap.begin(), heap.end(), Later());
    spare.insert(spare.end(), retired.begin(), retired.end());
    retired.clear();
  }
}

std::vector<const Edge*> EdgeQueue::all() const
{
  std::vector<const Edge*> out;
  for (const Slot& s : slots)
    if (s.live)
      out.push_back(&s.edge);
  return out;
}
