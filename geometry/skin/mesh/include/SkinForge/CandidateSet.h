#pragma once
// The ordered set of a patch mesh's collapse candidates: the same order and
// the same refusal of an equivalent candidate as a std::set<Edge>, kept as
// a directory of short sorted runs of compact keys, so that finding a place
// reads a few neighbouring cache lines instead of a tree node per level.
// The candidates themselves lie in blocks at fixed addresses: a handle
// (`const Edge*`) stays valid until that candidate is erased or the set
// cleared, as a set's iterator does. Each candidate knows where its key
// lies, so that an erasure goes straight to it.

#include <SkinForge/Edge.h>
#include <SkinForge/SkinForgeExport.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class SKINFORGE_EXPORT CandidateSet
{
  // A candidate's order: the flag above its rounded cost's bits (a rank is
  // never negative, so its bits order as it does), then its length and its
  // two vertices, as Edge::operator< orders them.
  struct Key
  {
    std::uint64_t primary = 0;
    double length = 0.0;
    const QRNMeshVert* first = nullptr;
    const QRNMeshVert* second = nullptr;
    Edge* edge = nullptr;
  };
  struct Run;
  // A candidate and the place of its key, kept as keys move.
  struct Slot;

public:
  CandidateSet();
  ~CandidateSet();
  CandidateSet(const CandidateSet&) = delete;
  CandidateSet& operator=(const CandidateSet&) = delete;

  // The candidate's place in the walk order; valid until the set changes.
  struct Cursor
  {
    std::size_t run = 0;
    std::uint32_t index = 0;
  };

  // In order, from the first candidate; invalid once the set changes.
  class SKINFORGE_EXPORT const_iterator
  {
  public:
    const Edge& operator*() const { return *get(); }
    const Edge* operator->() const { return get(); }
    const_iterator& operator++();
    bool operator==(const const_iterator& other) const
    {
      return at.run == other.at.run && at.index == other.at.index;
    }
    bool operator!=(const const_iterator& other) const { return !(*this == other); }

  private:
    friend class CandidateSet;
    const_iterator(const CandidateSet* s, Cursor c) : set(s), at(c) {}
    const Edge* get() const;
    const CandidateSet* set = nullptr;
    Cursor at;
  };

  // As std::set::insert: the candidate already held that is equivalent
  // (neither before nor after it) and false, or the new one and true.
  std::pair<const Edge*, bool> insert(const Edge& edge);
  // As an insertion at the end when the candidate comes after the last
  // (no search), as insert otherwise.
  std::pair<const Edge*, bool> append(const Edge& edge);
  void erase(const Edge* edge);
  // The order std::stable_sort by Edge::operator< gives `edges`, found on
  // their compact keys side by side in memory.
  static std::vector<std::uint32_t> sortedOrder(const std::vector<Edge>& edges);
  void clear();
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }

  const_iterator begin() const { return const_iterator(this, first()); }
  const_iterator end() const { return const_iterator(this, past()); }
  // The walk: the first place, the next one, the candidate at a place, and
  // the place of a candidate held (found again after the set changed).
  Cursor first() const;
  Cursor past() const { return Cursor{runs.size(), 0}; }
  bool atEnd(const Cursor& c) const { return c.run >= runs.size(); }
  Cursor next(Cursor c) const;
  const Edge* at(const Cursor& c) const;
  Cursor find(const Edge* edge) const;

private:
  Slot* make(const Edge& edge);
  static Slot& slotOf(const Edge* edge);
  // Records in each slot of keys [from, to) of a run where its key lies.
  static void placeKeys(Run& run, std::uint32_t from, std::uint32_t to);
  // The run a key belongs in: the last whose first key is not after it.
  std::size_t runFor(const Key& key) const;
  void insertAt(std::size_t run, std::uint32_t index, const Key& key);
  // The run holds `count` keys spread evenly over its first `slots`
  // places, each gap a marked copy of the key before.
  static void fillSpread(Run& run, const Key* keys, std::uint32_t count, std::uint32_t slots);
  void refreshFirst(std::size_t run);
  // The first place at or after c that names a candidate.
  Cursor liveFrom(Cursor c) const;
  // Takes the empty runs out of the directory in one pass, kept for the
  // runs made later.
  void shedEmptyRuns();
  std::unique_ptr<Run> freshRun();

  std::vector<std::unique_ptr<Run>> runs;
  std::vector<std::unique_ptr<Run>> spare;
  // Each run's first key, for the directory search.
  std::vector<Key> firsts;
  std::vector<std::unique_ptr<Slot[]>> blocks;
  std::size_t usedInLastBlock = 0;
  std::vector<Slot*> freed;
  std::size_t count = 0;
  // Every run before this one is empty (the walk's start, kept).
  mutable std::size_t front = 0;
  std::size_t emptyRuns = 0;
};
