#include <SkinForge/QRNPoolAlloc.h>

#include "RadixSort.h"

#include <boost/pool/singleton_pool.hpp>

#include <cstdint>
#include <vector>

namespace {

struct LinkRecordTag
{
};
// Growth starts at 32 blocks and doubles, with no maximum.
using LinkRecordPool = boost::singleton_pool<LinkRecordTag, kLinkRecordBlock, boost::default_user_allocator_new_delete,
                                             boost::details::pool::null_mutex, 32, 0>;

// The blocks a batch holds back until it ends; null outside one.
std::vector<std::uint64_t>* heldBack = nullptr;
static_assert(sizeof(std::uintptr_t) <= sizeof(std::uint64_t), "an address fits a key");

}  // namespace

const char* QRNBadAllocation::what() const noexcept
{
  return "bad allocation";
}

void* allocateLinkRecord()
{
  void* block = LinkRecordPool::malloc();
  if (!block)
    throw QRNBadAllocation();
  // A free block starts with the address of the next one: the next
  // allocation finds it in the cache however scattered the free blocks are.
  __builtin_prefetch(*static_cast<void* const*>(block));
  return block;
}

void freeLinkRecord(void* block)
{
  if (!block)
    return;
  if (heldBack)
    heldBack->push_back(reinterpret_cast<std::uintptr_t>(block));
  else
    LinkRecordPool::free(block);
}

LinkRecordBatch::LinkRecordBatch()
{
  if (heldBack)
    return;
  held = new std::vector<std::uint64_t>();
  heldBack = held;
}

LinkRecordBatch::~LinkRecordBatch()
{
  if (!held)
    return;
  heldBack = nullptr;
  RadixSort::sortKeys(*held);
  // The lowest address freed last, at the head of the free blocks.
  for (auto it = held->rbegin(); it != held->rend(); ++it)
    LinkRecordPool::free(reinterpret_cast<void*>(static_cast<std::uintptr_t>(*it)));
  delete held;
}
