#pragma once
// The runtime object's two node pools, for the files that take and free
// nodes on the hot paths (ListNodePool.cpp, QRNPoolAlloc.cpp): they reach
// the pools inline, once through `runtimePools()`.

#include <SkinForge/SkinForgeRuntime.h>

#include <boost/pool/pool.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// The link records' pool: blocks of two pointers in chunks taken from the
// heap in the sizes boost::pool<> takes them (32 blocks when first empty,
// then twice the last growth, no maximum; half as many once when the heap
// refuses). Its free blocks are the chained ones (each starts with the
// address of the next, the last with null), then the fresh ones: the rest
// of the chunks in address order, not written since the pool last became
// all free or grew, handed out from a cursor. A block freed goes to the
// chain's head, so the blocks come out in the order one chain holding both
// would give them; a fresh block is written only when taken, or when a walk
// down the chain asks for it chained first.
class LinkRecordPool
{
public:
  static constexpr std::size_t blockSize = 2 * sizeof(void*);
  static constexpr std::uint8_t firstGrowthShift = 5;

  LinkRecordPool() = default;
  LinkRecordPool(const LinkRecordPool&) = delete;
  LinkRecordPool& operator=(const LinkRecordPool&) = delete;
  ~LinkRecordPool()
  {
    for (Chunk* c = list; c;) {
      Chunk* const next = c->next;
      delete[] reinterpret_cast<char*>(c);
      c = next;
    }
  }

  // `refused` is called, and must throw, when the heap refuses a new chunk.
  template <typename Refused>
  void* take(Refused refused)
  {
    if (void* block = first) {
      first = nextOf(block);
      --chained;
      // The next take finds its block in the cache however scattered the
      // chain is.
      __builtin_prefetch(first);
      return block;
    }
    if (fresh != freshEnd) {
      void* block = fresh;
      fresh += blockSize;
      return block;
    }
    return takeAfterFresh(refused);
  }

  void give(void* block)
  {
    nextOf(block) = first;
    first = block;
    ++chained;
  }

  // Blocks in all chunks, free or not.
  std::size_t blocks() const
  {
    std::size_t n = 0;
    for (const Chunk* c = list; c; c = c->next)
      n += c->blocks;
    return n;
  }

  // The free block the next take hands out, or null; the `steps` blocks
  // taken after it are chained too, as far as the pool has them free.
  const void* chainedAhead(std::size_t steps)
  {
    if (chained > steps || (fresh == freshEnd && !nextFresh()))
      return first;
    void** link = &first;
    while (*link)
      link = &nextOf(*link);
    for (; chained <= steps && (fresh != freshEnd || nextFresh()); ++chained) {
      *link = fresh;
      link = &nextOf(fresh);
      fresh += blockSize;
    }
    *link = nullptr;
    return first;
  }

  // Only when no block is in use: every block of every chunk becomes fresh,
  // in address order, the chunks listed in that order for the cursor to
  // follow. Nothing is written to the blocks.
  void freeAll()
  {
    // The chunks with their sizes: the temporary the pool has always made
    // here, taken from the heap alike (see the pools' note below).
    std::vector<std::pair<Chunk*, std::size_t>> chunks;
    for (Chunk* c = list; c; c = c->next)
      chunks.emplace_back(c, c->blocks);
    std::sort(chunks.begin(), chunks.end(), [](const auto& x, const auto& y) {
      return std::less<const Chunk*>()(x.first, y.first);
    });
    list = nullptr;
    for (auto c = chunks.rbegin(); c != chunks.rend(); ++c) {
      c->first->next = list;
      list = c->first;
    }
    first = nullptr;
    chained = 0;
    sweepAt = list;
    fresh = freshEnd = nullptr;
    if (sweepAt) {
      fresh = blocksOf(sweepAt);
      freshEnd = fresh + sweepAt->blocks * blockSize;
    }
  }

private:
  // The head of a chunk, its blocks right after it.
  struct Chunk
  {
    Chunk* next;
    std::size_t blocks;
  };
  static_assert(sizeof(Chunk) % blockSize == 0, "blocks stay aligned");

  static void*& nextOf(void* block) { return *static_cast<void**>(block); }
  static char* blocksOf(Chunk* c) { return reinterpret_cast<char*>(c) + sizeof(Chunk); }

  // Moves the cursor on to the next chunk while the pool is swept after
  // freeAll; false when no fresh block is left.
  bool nextFresh()
  {
    if (!sweepAt || !sweepAt->next) {
      sweepAt = nullptr;
      return false;
    }
    sweepAt = sweepAt->next;
    fresh = blocksOf(sweepAt);
    freshEnd = fresh + sweepAt->blocks * blockSize;
    return true;
  }

  // Out of line: the takes above stay a few instructions.
  template <typename Refused>
  __attribute__((noinline)) void* takeAfterFresh(Refused refused)
  {
    if (!nextFresh()) {
      void* block = grow();
      if (!block)
        refused();
      return block;
    }
    void* block = fresh;
    fresh += blockSize;
    return block;
  }

  // A new chunk, its first block taken and the others fresh.
  void* grow()
  {
    const auto bytesFor = [](unsigned shift) { return sizeof(Chunk) + (std::size_t(1) << shift) * blockSize; };
    std::size_t bytes = bytesFor(growthShift);
    char* memory = new (std::nothrow) char[bytes];
    if (!memory && growthShift > 2) {
      --growthShift;
      bytes = bytesFor(growthShift);
      memory = new (std::nothrow) char[bytes];
    }
    if (!memory)
      return nullptr;
    list = new (memory) Chunk{list, std::size_t(1) << growthShift};
    ++growthShift;
    fresh = blocksOf(list) + blockSize;
    freshEnd = blocksOf(list) + list->blocks * blockSize;
    return blocksOf(list);
  }

  void* first = nullptr;
  std::size_t chained = 0;
  // Fresh blocks: [fresh, freshEnd), then, while the pool is swept, the
  // blocks of the chunks after sweepAt.
  char* fresh = nullptr;
  char* freshEnd = nullptr;
  Chunk* list = nullptr;
  Chunk* sweepAt = nullptr;
  // The next growth is 2^growthShift blocks.
  std::uint8_t growthShift = firstGrowthShift;
};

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
  static_assert(std::size_t(1) << LinkRecordPool::firstGrowthShift == firstGrowth, "both pools grow alike");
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
