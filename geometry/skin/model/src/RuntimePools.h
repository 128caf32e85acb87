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
#include <vector>

// The link records' pool, which can chain all of its blocks afresh.
class LinkRecordPool : public boost::pool<>
{
public:
  using boost::pool<>::pool;

  // Blocks in all chunks, free or not.
  std::size_t blocks() const
  {
    std::size_t n = 0;
    for (boost::details::PODptr<size_type> c = list; c.valid(); c = c.next())
      n += c.element_size() / alloc_size();
    return n;
  }

  // The free block the next take hands out, or null.
  const void* firstFree() const { return first; }

  // Only when no block is in use: the free list becomes every block of every
  // chunk in address order, one pass over the chunks instead of a sort of
  // the blocks freed.
  void chainAllInOrder()
  {
    std::vector<boost::details::PODptr<size_type>> chunks;
    for (boost::details::PODptr<size_type> c = list; c.valid(); c = c.next())
      chunks.push_back(c);
    std::sort(chunks.begin(), chunks.end(), [](const auto& a, const auto& b) {
      return std::less<const char*>()(a.begin(), b.begin());
    });
    const size_type partition = alloc_size();
    void* head = nullptr;
    for (auto c = chunks.rbegin(); c != chunks.rend(); ++c)
      head = segregate(c->begin(), c->element_size(), partition, head);
    first = head;
  }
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

struct SkinForgeRuntime::Pools
{
  // Each pool grows by 32 blocks when first empty, then by twice its last
  // growth, with no maximum. Unlocked: one thread at a time.
  static constexpr std::size_t firstGrowth = 32;
  boost::pool<> listNodes{3 * sizeof(void*), firstGrowth, 0};
  LinkRecordPool linkRecords{2 * sizeof(void*), firstGrowth, 0};
  // Link records taken and not yet freed, held-back ones counted as freed.
  std::size_t linkRecordsOut = 0;
  // The link records a batch holds back until it ends; null outside one.
  HeldRecords* heldBack = nullptr;
};

// The pools, with the debug builds' check of the skins' thread.
inline SkinForgeRuntime::Pools& runtimePools()
{
  static SkinForgeRuntime::Pools& pools = skinForgeRuntime().pools();
  if constexpr (OwnerThread::checked)
    skinForgeRuntime().checkThread();
  return pools;
}
