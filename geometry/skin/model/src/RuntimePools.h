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
#include <vector>

// The link records' pool: blocks of two pointers in chunks taken from the
// heap as boost::pool<> takes them (32 blocks when first empty, then twice
// the last growth, no maximum; half as many once when the heap refuses).
// Its free blocks are the chained ones (each starts with the address of the
// next, the last with null), then the fresh ones: the rest of the chunks in
// address order, not written since the pool last became all free or grew,
// handed out from a cursor. A block freed goes to the chain's head, so the
// blocks come out in the order one chain holding both would give them; a
// fresh block is written only when taken, or when a walk down the chain
// asks for it chained first.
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
    for (Chunk c = list; c.valid();) {
      const Chunk next = c.next();
      delete[] c.begin();
      c = next;
    }
  }

  // Null when the heap refuses a new chunk.
  void* take()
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
    return takeAfterFresh();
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
    for (Chunk c = list; c.valid(); c = c.next())
      n += c.element_size() / blockSize;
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
  // in address order. Nothing is written to the blocks.
  void freeAll()
  {
    first = nullptr;
    chained = 0;
    fresh = freshEnd = nullptr;
    sweeping = true;
  }

private:
  using Chunk = boost::details::PODptr<std::size_t>;

  static void*& nextOf(void* block) { return *static_cast<void**>(block); }

  // Moves the cursor on to the next chunk in address order while the pool
  // is swept after freeAll; false when no fresh block is left.
  bool nextFresh()
  {
    if (!sweeping)
      return false;
    // The lowest chunk above the one used up (a pool has a few dozen).
    const std::less<const char*> below;
    const char* const done = freshEnd;
    Chunk next;
    for (Chunk c = list; c.valid(); c = c.next())
      if ((!done || below(done, c.begin())) && (!next.valid() || below(c.begin(), next.begin())))
        next = c;
    if (!next.valid()) {
      sweeping = false;
      return false;
    }
    fresh = next.begin();
    freshEnd = fresh + next.element_size();
    return true;
  }

  // Out of line: the takes above stay a few instructions.
  __attribute__((noinline)) void* takeAfterFresh()
  {
    if (!nextFresh())
      return grow();
    void* block = fresh;
    fresh += blockSize;
    return block;
  }

  // A new chunk, its first block taken and the others fresh: the sizes
  // boost::pool<>::malloc asks of the heap, at the same moments.
  void* grow()
  {
    const auto bytesFor = [](unsigned shift) { return (std::size_t(1) << shift) * blockSize + 2 * sizeof(std::size_t); };
    std::size_t bytes = bytesFor(growthShift);
    char* memory = new (std::nothrow) char[bytes];
    if (!memory && growthShift > 2) {
      --growthShift;
      bytes = bytesFor(growthShift);
      memory = new (std::nothrow) char[bytes];
    }
    if (!memory)
      return nullptr;
    const Chunk chunk(memory, bytes);
    ++growthShift;
    chunk.next(list);
    list = chunk;
    fresh = chunk.begin() + blockSize;
    freshEnd = chunk.begin() + chunk.element_size();
    return chunk.begin();
  }

  void* first = nullptr;
  std::size_t chained = 0;
  // Fresh blocks: [fresh, freshEnd), then, while sweeping, every chunk
  // above it.
  char* fresh = nullptr;
  char* freshEnd = nullptr;
  Chunk list;
  // The next growth is 2^growthShift blocks.
  std::uint8_t growthShift = firstGrowthShift;
  bool sweeping = false;
};

// The addresses of the link records a batch holds back, in blocks of
// their own: a large teardown's list grows without copying what it holds.
class HeldRecords
{
public:
  void push(std::uint64_t address)
  {
    if (room == 0)
      addBlock();
    *next++ = address;
    --room;
    ++count;
  }
  std::size_t size() const { return count; }
  // Every address held, in the order held.
  std::vector<std::uint64_t> gather() const
  {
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
  void addBlock()
  {
    blocks.emplace_back(new std::uint64_t[kBlock]);
    next = blocks.back().get();
    room = kBlock;
  }
  std::vector<std::unique_ptr<std::uint64_t[]>> blocks;
  std::uint64_t* next = nullptr;
  std::size_t room = 0;
  std::size_t count = 0;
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

// The pools, with the debug builds' check of the skins' thread.
inline SkinForgeRuntime::Pools& runtimePools()
{
  static SkinForgeRuntime::Pools& pools = skinForgeRuntime().pools();
  if constexpr (OwnerThread::checked)
    skinForgeRuntime().checkThread();
  return pools;
}
