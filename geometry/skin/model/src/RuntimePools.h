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
  std::vector<std::uint64_t>* heldBack = nullptr;
};

// The pools, with the debug builds' check of the skins' thread.
inline SkinForgeRuntime::Pools& runtimePools()
{
  static SkinForgeRuntime::Pools& pools = skinForgeRuntime().pools();
  if constexpr (OwnerThread::checked)
    skinForgeRuntime().checkThread();
  return pools;
}
