#include <SkinForge/QRNPoolAlloc.h>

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
std::vector<std::uintptr_t>* heldBack = nullptr;

// Ascending, by 16-bit digits over the bits in which the addresses differ.
void sortAddresses(std::vector<std::uintptr_t>& a)
{
  if (a.size() < 2)
    return;
  std::uintptr_t low = a.front(), high = a.front();
  for (std::uintptr_t x : a) {
    low = x < low ? x : low;
    high = x > high ? x : high;
  }
  std::vector<std::uintptr_t> other(a.size());
  std::vector<std::size_t> count(1u << 16);
  for (unsigned shift = 0; shift < 64 && ((high - low) >> shift) != 0; shift += 16) {
    std::fill(count.begin(), count.end(), 0);
    for (std::uintptr_t x : a)
      ++count[((x - low) >> shift) & 0xffff];
    std::size_t at = 0;
    for (std::size_t& c : count) {
      const std::size_t n = c;
      c = at;
      at += n;
    }
    for (std::uintptr_t x : a)
      other[count[((x - low) >> shift) & 0xffff]++] = x;
    a.swap(other);
  }
}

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
  held = new std::vector<std::uintptr_t>();
  heldBack = held;
}

LinkRecordBatch::~LinkRecordBatch()
{
  if (!held)
    return;
  heldBack = nullptr;
  sortAddresses(*held);
  // The lowest address freed last, at the head of the free blocks.
  for (auto it = held->rbegin(); it != held->rend(); ++it)
    LinkRecordPool::free(reinterpret_cast<void*>(*it));
  delete held;
}
