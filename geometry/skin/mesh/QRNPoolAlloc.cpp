#include <SkinForge/QRNPoolAlloc.h>

#include <boost/pool/singleton_pool.hpp>

namespace {

struct LinkRecordTag
{
};
// Growth capped at 32 blocks a time.
using LinkRecordPool = boost::singleton_pool<LinkRecordTag, kLinkRecordBlock, boost::default_user_allocator_new_delete,
                                             boost::details::pool::null_mutex, 32, 32>;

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
  return block;
}

void freeLinkRecord(void* block)
{
  if (block)
    LinkRecordPool::free(block);
}
