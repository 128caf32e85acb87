#include <SkinForge/CandidateSet.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <functional>
#include <type_traits>

namespace {

// A run spans 40 cache lines; a full one splits in two. An erased
// candidate leaves its key in place, marked (no candidate), so that the run
// stays sorted and a later insertion nearby fills the gap instead of moving
// the run's tail. Runs are also made with such gaps, a marked copy of the
// key before (which keeps the run sorted), so that an insertion finds one
// within a few keys instead of moving half the run and re-placing each key
// it moves.
constexpr std::uint32_t kRunCapacity = 64;
// Runs built by appending: a gap after every third key, 48 candidates a run.
constexpr std::uint32_t kAppendStride = 4;
// The halves of a split: each spread over three quarters of a run.
constexpr std::uint32_t kSplitSlots = 48;
// An insertion whose nearest gap lies further than this lays its run out
// afresh, gaps spread evenly, when that leaves this many gaps at least.
constexpr std::uint32_t kFarGap = 8;
constexpr std::size_t kBlock = 4096;

}  // namespace

struct CandidateSet::Run
{
  std::uint32_t size = 0;
  // The keys that name a candidate; a run left with none stays, empty,
  // until the directory sheds its empty runs at once.
  std::uint32_t live = 0;
  Key keys[kRunCapacity];
};

// The candidate first: a handle is the address of both. A run stays at its
// address while the directory moves (shedding empty runs moves only the
// pointers), so a slot names it directly.
struct CandidateSet::Slot
{
  Edge edge;
  Run* run = nullptr;
  std::uint32_t index = 0;
};

static_assert(std::is_standard_layout_v<Edge>, "a slot's address is its candidate's");

namespace {

template <typename K>
K keyOf(const Edge& edge, Edge* where)
{
  const double rank = Edge::rank(edge.cost);
  std::uint64_t bits = 0;
  std::memcpy(&bits, &rank, sizeof bits);
  K key;
  key.primary = bits | (edge.flag ? std::uint64_t(1) << 63 : 0);
  key.length = edge.length;
  key.first = edge.first;
  key.second = edge.second;
  key.edge = where;
  return key;
}

// Edge::operator< on the compact keys (an object, so that the searches
// compare inline).
struct Before
{
  template <typename K>
  bool operator()(const K& a, const K& b) const
  {
    if (a.primary != b.primary)
      return a.primary < b.primary;
    if (a.length != b.length)
      return a.length < b.length;
    const std::less<const QRNMeshVert*> earlier;
    if (a.first != b.first)
      return earlier(a.first, b.first);
    return earlier(a.second, b.second);
  }
};
constexpr Before before;

}  // namespace

CandidateSet::CandidateSet() = default;
CandidateSet::~CandidateSet() = default;

CandidateSet::const_iterator& CandidateSet::const_iterator::operator++()
{
  at = set->next(at);
  return *this;
}

const Edge* CandidateSet::const_iterator::get() const
{
  return set->at(at);
}

CandidateSet::Cursor CandidateSet::liveFrom(Cursor c) const
{
  for (; c.run < runs.size(); ++c.run, c.index = 0) {
    const Run& run = *runs[c.run];
    for (; c.index < run.size; ++c.index)
      if (run.keys[c.index].edge)
        return c;
  }
  return past();
}

CandidateSet::Cursor CandidateSet::first() const
{
  const Cursor c = liveFrom(Cursor{front, 0});
  front = c.run;
  return c;
}

CandidateSet::Cursor CandidateSet::next(Cursor c) const
{
  ++c.index;
  return liveFrom(c);
}

const Edge* CandidateSet::at(const Cursor& c) const
{
  return runs[c.run]->keys[c.index].edge;
}

std::size_t CandidateSet::runFor(const Key& key) const
{
  const auto after = std::upper_bound(firsts.begin(), firsts.end(), key, before);
  return after == firsts.begin() ? 0 : static_cast<std::size_t>(after - firsts.begin()) - 1;
}

CandidateSet::Slot& CandidateSet::slotOf(const Edge* edge)
{
  static_assert(std::is_standard_layout_v<Slot> && offsetof(Slot, edge) == 0, "a slot starts with its candidate");
  return *reinterpret_cast<Slot*>(const_cast<Edge*>(edge));
}

void CandidateSet::placeKeys(Run& run, std::uint32_t from, std::uint32_t to)
{
  for (std::uint32_t k = from; k < to; ++k)
    if (Edge* edge = run.keys[k].edge) {
      Slot& slot = slotOf(edge);
      slot.run = &run;
      slot.index = k;
    }
}

CandidateSet::Cursor CandidateSet::find(const Edge* edge) const
{
  // The run's place in the directory by a search; the key's place in the
  // run as its slot holds it.
  const Slot& slot = slotOf(edge);
  const std::size_t r = runFor(keyOf<Key>(*edge, nullptr));
  assert(runs[r].get() == slot.run && slot.index < slot.run->size && slot.run->keys[slot.index].edge == edge);
  return Cursor{r, slot.index};
}

CandidateSet::Slot* CandidateSet::make(const Edge& edge)
{
  Slot* made = nullptr;
  if (!freed.empty()) {
    made = freed.back();
    freed.pop_back();
  } else {
    if (blocks.empty() || usedInLastBlock == kBlock) {
      blocks.emplace_back(new Slot[kBlock]);
      usedInLastBlock = 0;
    }
    made = &blocks.back()[usedInLastBlock++];
  }
  made->edge = edge;
  ++count;
  return made;
}

void CandidateSet::refreshFirst(std::size_t run)
{
  firsts[run] = runs[run]->keys[0];
}

void CandidateSet::insertAt(std::size_t r, std::uint32_t index, const Key& key)
{
  if (runs[r]->live == 0)
    --emptyRuns;
  front = std::min(front, r);
  {
    // Into the nearest gap, or at the end of a run with room, whichever
    // moves fewer keys; a gap at the place or just before it moves none.
    Run& run = *runs[r];
    std::uint32_t best = kRunCapacity + 1;
    std::uint32_t gap = 0;
    bool right = true;
    if (run.size < kRunCapacity) {
      best = run.size - index;
      gap = run.size;
    }
    for (std::uint32_t k = index; k < run.size && k - index < best; ++k)
      if (!run.keys[k].edge) {
        best = k - index;
        gap = k;
      }
    for (std::uint32_t k = index; k > 0 && index - k < best; --k)
      if (!run.keys[k - 1].edge) {
        best = index - k;
        gap = k - 1;
        right = false;
      }
    if (best > kFarGap && run.live + 1 + kFarGap <= kRunCapacity) {
      Key all[kRunCapacity];
      std::uint32_t n = 0;
      for (std::uint32_t k = 0; k < run.size; ++k) {
        if (k == index)
          all[n++] = key;
        if (run.keys[k].edge)
          all[n++] = run.keys[k];
      }
      if (index == run.size)
        all[n++] = key;
      fillSpread(run, all, n, kRunCapacity);
      placeKeys(run, 0, run.size);
      refreshFirst(r);
      return;
    }
    if (best <= kRunCapacity) {
      if (right) {
        if (gap == run.size)
          ++run.size;
        std::copy_backward(run.keys + index, run.keys + gap, run.keys + gap + 1);
        run.keys[index] = key;
        placeKeys(run, index, gap + 1);
      } else {
        std::copy(run.keys + gap + 1, run.keys + index, run.keys + gap);
        run.keys[index - 1] = key;
        placeKeys(run, gap, index);
      }
      ++run.live;
      refreshFirst(r);
      return;
    }
  }
  {
    // A full run of candidates, the new one among them: the lower half
    // stays, the upper half goes into a new run after it, both with gaps.
    Key all[kRunCapacity + 1];
    Run& lower = *runs[r];
    std::copy(lower.keys, lower.keys + index, all);
    all[index] = key;
    std::copy(lower.keys + index, lower.keys + kRunCapacity, all + index + 1);
    const std::uint32_t half = (kRunCapacity + 1) / 2 + 1;
    std::unique_ptr<Run> upper = freshRun();
    fillSpread(lower, all, half, kSplitSlots);
    fillSpread(*upper, all + half, kRunCapacity + 1 - half, kSplitSlots);
    placeKeys(lower, 0, lower.size);
    placeKeys(*upper, 0, upper->size);
    runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(r) + 1, std::move(upper));
    firsts.insert(firsts.begin() + static_cast<std::ptrdiff_t>(r) + 1, runs[r + 1]->keys[0]);
    refreshFirst(r);
  }
}

void CandidateSet::fillSpread(Run& run, const Key* keys, std::uint32_t count, std::uint32_t slots)
{
  std::uint32_t k = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    // The first key at the start, none past the last.
    for (const std::uint32_t at = i * slots / count; k < at; ++k) {
      run.keys[k] = keys[i - 1];
      run.keys[k].edge = nullptr;
    }
    run.keys[k++] = keys[i];
  }
  run.size = k;
  run.live = count;
}

std::pair<const Edge*, bool> CandidateSet::insert(const Edge& edge)
{
  Key key = keyOf<Key>(edge, nullptr);
  if (runs.empty()) {
    runs.push_back(freshRun());
    firsts.emplace_back();
    ++emptyRuns;
  }
  const std::size_t r = runFor(key);
  const Run& run = *runs[r];
  const Key* where = std::lower_bound(run.keys, run.keys + run.size, key, before);
  if (where != run.keys + run.size && where->edge && !before(key, *where))
    return {where->edge, false};
  key.edge = &make(edge)->edge;
  insertAt(r, static_cast<std::uint32_t>(where - run.keys), key);
  return {key.edge, true};
}

std::pair<const Edge*, bool> CandidateSet::append(const Edge& edge)
{
  Key key = keyOf<Key>(edge, nullptr);
  if (!runs.empty()) {
    const Run& last = *runs.back();
    if (last.size == 0 || !before(last.keys[last.size - 1], key))
      return insert(edge);
  }
  // A new run when the gap and the key would not both fit.
  if (runs.empty() || runs.back()->size + 1 >= kRunCapacity) {
    runs.push_back(freshRun());
    firsts.emplace_back();
    ++emptyRuns;
  }
  Run& last = *runs.back();
  if (last.size % kAppendStride == kAppendStride - 1) {
    last.keys[last.size] = last.keys[last.size - 1];
    last.keys[last.size].edge = nullptr;
    ++last.size;
  }
  key.edge = &make(edge)->edge;
  insertAt(runs.size() - 1, last.size, key);
  return {key.edge, true};
}

void CandidateSet::erase(const Edge* edge)
{
  Slot& slot = slotOf(edge);
  Run& run = *slot.run;
  assert(slot.index < run.size && run.keys[slot.index].edge == edge);
  run.keys[slot.index].edge = nullptr;
  if (--run.live == 0) {
    // Its first key stays in the directory, still below every key of the
    // runs after it: a candidate may come into the run again.
    run.size = 0;
    if (++emptyRuns * 2 > runs.size())
      shedEmptyRuns();
  } else {
    while (!run.keys[run.size - 1].edge)
      --run.size;
  }
  freed.push_back(&slot);
  --count;
}

std::vector<std::uint32_t> CandidateSet::sortedOrder(const std::vector<Edge>& edges)
{
  struct Indexed
  {
    Key key;
    std::uint32_t index;
  };
  std::vector<Indexed> keys(edges.size());
  for (std::size_t k = 0; k < edges.size(); ++k)
    keys[k] = Indexed{keyOf<Key>(edges[k], nullptr), static_cast<std::uint32_t>(k)};
  std::stable_sort(keys.begin(), keys.end(), [](const Indexed& a, const Indexed& b) { return before(a.key, b.key); });
  std::vector<std::uint32_t> order(edges.size());
  for (std::size_t k = 0; k < keys.size(); ++k)
    order[k] = keys[k].index;
  return order;
}

std::unique_ptr<CandidateSet::Run> CandidateSet::freshRun()
{
  if (spare.empty())
    return std::make_unique<Run>();
  std::unique_ptr<Run> run = std::move(spare.back());
  spare.pop_back();
  run->size = 0;
  run->live = 0;
  return run;
}

void CandidateSet::shedEmptyRuns()
{
  std::size_t kept = 0;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    if (runs[r]->live == 0) {
      spare.push_back(std::move(runs[r]));
      continue;
    }
    if (kept != r) {
      runs[kept] = std::move(runs[r]);
      firsts[kept] = firsts[r];
    }
    ++kept;
  }
  runs.resize(kept);
  firsts.resize(kept);
  emptyRuns = 0;
  front = 0;
}

void CandidateSet::clear()
{
  front = 0;
  emptyRuns = 0;
  runs.clear();
  spare.clear();
  firsts.clear();
  blocks.clear();
  freed.clear();
  usedInLastBlock = 0;
  count = 0;
}
