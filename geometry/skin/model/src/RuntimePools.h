#pragma once
// The runtime object's two node pools, for the files that take and free
// nodes on the hot paths (ListNodePool.cpp, QRNPoolAlloc.cpp): they reach
// the pools inline, once through `runtimePools()`.

#include <SkinForge/SkinForgeRuntime.h>

#include <boost/pool/pool.hpp>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The link records' pool: boost::pool<> (its chunks, their growth, its
// free list and chunk list), with fresh blocks on top. When the pool is all
// free (`freeAll`) its chunks are listed in address order and their blocks
// become fresh: not written, handed out from a cursor in address order,
// chunk by chunk along the chunk list. A take pops the free list while it
// holds a block, else steps the cursor, else lets boost::pool<> grow (a new
// chunk is segregated onto the free list as always). A block freed goes to
// the free list's head, so the blocks come out in the order one list holding
// both would give them; a fresh block is written only when taken, or when a
// walk down the free list asks for it chained first (`chainedAhead`).
//
// The cursor is held in boost::pool<>'s start_size and max_size, which are
// fixed here (32 blocks, no maximum) and read only when the pool grows (max
// size) or hands its memory back (start size, in its destructor): the
// pool's size stays boost::pool<>'s (see the pools' note below). While
// blocks are fresh, [start_size, max_size) are the current chunk's fresh
// ones; the pool grows only once none is left, after both are set back.
// Inherited privately: no call of boost::pool<>'s own can meet the cursor.
class LinkRecordPool : private boost::pool<>
{
public:
  static constexpr std::size_t blockSize = 2 * sizeof(void*);
  static constexpr size_type firstGrowth = 32;

  LinkRecordPool() : boost::pool<>(blockSize, firstGrowth, noMaximum) { assert(alloc_size() == blockSize); }
  ~LinkRecordPool() { endSweep(); }

  // `refused` is called, and must throw, when the heap refuses a new chunk.
  template <typename Refused>
  void* take(Refused refused)
  {
    if (!store().empty()) {
      void* const block = (store().malloc)();
      // The next take finds its block in the cache however scattered the
      // free list is.
      __builtin_prefetch(first);
      return block;
    }
    if (start_size < max_size)
      return stepFresh();
    return takeAfterFresh(refused);
  }

  void give(void* block) { (store().free)(block); }

  // Blocks in all chunks, free or not.
  std::size_t blocks() const
  {
    std::size_t n = 0;
    for (boost::details::PODptr<size_type> c = list; c.valid(); c = c.next())
      n += c.element_size() / alloc_size();
    return n;
  }

  // The free block the next take hands out, or null; the `steps` blocks
  // taken after it are on the free list too, as far as the pool has them
  // free without growing.
  const void* chainedAhead(std::size_t steps)
  {
    if (!sweeping())
      return first;
    void** link = &first;
    std::size_t chained = 0;
    for (; *link && chained <= steps; ++chained)
      link = &nextof(*link);
    if (chained > steps)
      return first;
    for (; chained <= steps && (start_size < max_size || nextChunk()); ++chained) {
      void* const block = stepFresh();
      *link = block;
      link = &nextof(block);
    }
    *link = nullptr;
    return first;
  }

  // Only when no block is in use: every block of every chunk becomes fresh,
  // in address order, the chunks listed in that order for the cursor to
  // follow. Nothing is written to the blocks.
  void freeAll()
  {
    std::vector<boost::details::PODptr<size_type>> chunks;
    for (boost::details::PODptr<size_type> c = list; c.valid(); c = c.next())
      chunks.push_back(c);
    std::sort(chunks.begin(), chunks.end(), [](const auto& a, const auto& b) {
      return std::less<const char*>()(a.begin(), b.begin());
    });
    list.invalidate();
    for (auto c = chunks.rbegin(); c != chunks.rend(); ++c) {
      c->next(list);
      list = *c;
    }
    first = nullptr;
    endSweep();
    if (list.valid())
      sweepFrom(list);
  }

private:
  static constexpr size_type noMaximum = 0;

  bool sweeping() const { return max_size != noMaximum; }
  char* freshEnd() const { return reinterpret_cast<char*>(max_size); }

  void* stepFresh()
  {
    void* const block = reinterpret_cast<void*>(start_size);
    start_size += blockSize;
    return block;
  }

  void sweepFrom(const boost::details::PODptr<size_type>& chunk)
  {
    start_size = reinterpret_cast<size_type>(chunk.begin());
    max_size = reinterpret_cast<size_type>(chunk.end());
  }

  // The growth and purge settings back as boost::pool<> reads them.
  void endSweep()
  {
    start_size = firstGrowth;
    max_size = noMaximum;
  }

  // The cursor on to the chunk after the current one; false, the sweep
  // over, when that was the last.
  bool nextChunk()
  {
    if (!sweeping())
      return false;
    for (boost::details::PODptr<size_type> c = list; c.valid(); c = c.next())
      if (c.end() == freshEnd()) {
        const boost::details::PODptr<size_type> following = c.next();
        if (!following.valid())
          break;
        sweepFrom(following);
        return true;
      }
    endSweep();
    return false;
  }

  // Out of line: the takes above stay a few instructions.
  template <typename Refused>
  __attribute__((noinline)) void* takeAfterFresh(Refused refused)
  {
    if (nextChunk())
      return stepFresh();
    void* const block = boost::pool<>::malloc();
    if (!block)
      refused();
    return block;
  }
};
static_assert(sizeof(LinkRecordPool) == sizeof(boost::pool<>), "the cursor takes no room of its own");

// The addresses of the link records a batch holds back, in blocks of
// their own: a large teardown's list grows without copying what it holds.
// What it takes from the heap, and when, moves the vertices made after it,
// as the pools' size does (below): it takes the same as it always has.
class HeldRecords
{
public:
  void push(std::uint64_t address)
  {
    if (next == end)
      addBlock();
    *next++ = address;
  }
  std::size_t size() const { return blocks.empty() ? 0 : filled + kBlock - static_cast<std::size_t>(end - next); }
  // Every address held, in the order held.
  std::vector<std::uint64_t> gather() const
  {
    const std::size_t count = size();
    std::vector<std::uint64_t> out;
    out.reserve(count);
    std::size_t left = count;
    for (const auto& block : blocks) {
      const std::size_t n = std::min(left, kBlock);
      out.insert(out.end(), block.get(), block.get() + n);
      left -= n;
    }
    return out;
  }

private:
  static constexpr std::size_t kBlock = std::size_t(1) << 16;
  // Out of line: a push stays a compare and a store.
  __attribute__((noinline)) void addBlock()
  {
    if (!blocks.empty())
      filled += kBlock;
    blocks.emplace_back(new std::uint64_t[kBlock]);
    next = blocks.back().get();
    end = next + kBlock;
  }
  std::vector<std::unique_ptr<std::uint64_t[]>> blocks;
  std::uint64_t* next = nullptr;
  std::uint64_t* end = nullptr;
  // Addresses in the blocks before the last.
  std::size_t filled = 0;
};

// The pools are one allocation on the heap, made before any vertex: its
// size decides where the vertices made later lie, and a cell of the vertex
// grid keeps its vertices in address order (which of two coinciding ones a
// search meets first). Its fields stay within the size it has always had.
struct SkinForgeRuntime::Pools
{
  // Each pool grows by 32 blocks when first empty, then by twice its last
  // growth, with no maximum. Unlocked: one thread at a time.
  static constexpr std::size_t firstGrowth = 32;
  static_assert(LinkRecordPool::firstGrowth == firstGrowth, "both pools grow alike");
  boost::pool<> listNodes{3 * sizeof(void*), firstGrowth, 0};
  LinkRecordPool linkRecords;
  // Link records taken and not yet freed, held-back ones counted as freed.
  std::size_t linkRecordsOut = 0;
  // The link records a batch holds back until it ends; null outside one.
  HeldRecords* heldBack = nullptr;
};
static_assert(sizeof(SkinForgeRuntime::Pools) <= 16 * sizeof(void*), "the pools' allocation keeps its size");
static_assert(sizeof(HeldRecords) <= 6 * sizeof(void*), "a batch's allocation keeps its size");

// The pools, with the debug builds' check of the skins' thread.
inline SkinForgeRuntime::Pools& runtimePools()
{
  static SkinForgeRuntime::Pools& pools = skinForgeRuntime().pools();
  if constexpr (OwnerThread::checked)
    skinForgeRuntime().checkThread();
  return pools;
}

// allocateLinkRecord and freeLinkRecordList (QRNPoolAlloc.h), inline for
// the files that take and free the vertices' and elements' link records.
[[noreturn]] void refuseLinkRecord();

inline void* takeLinkRecord()
{
  SkinForgeRuntime::Pools& pools = runtimePools();
  void* block = pools.linkRecords.take(refuseLinkRecord);
  ++pools.linkRecordsOut;
  return block;
}

inline std::size_t giveLinkRecordList(void* head)
{
  if (!head)
    return 0;
  SkinForgeRuntime::Pools& pools = runtimePools();
  std::size_t n = 0;
  // As freeLinkRecord on each, head first, in one loop.
  const auto following = [](void* block) { return static_cast<void**>(block)[1]; };
  if (HeldRecords* held = pools.heldBack) {
    for (void* block = head; block; block = following(block), ++n)
      held->push(reinterpret_cast<std::uintptr_t>(block));
  } else {
    for (void* block = head; block; ++n) {
      void* const next = following(block);
      pools.linkRecords.give(block);
      block = next;
    }
  }
  pools.linkRecordsOut -= n;
  return n;
}
