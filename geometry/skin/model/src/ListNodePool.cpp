#include <SkinForge/ListNodePool.h>

#include <boost/pool/pool_alloc.hpp>

namespace QRN {
namespace CompGeom {
namespace Utility {

namespace {

// One pool for every list of the process: the allocator's singleton pool is
// keyed by the block size, and only this file instantiates it.
using NodeAllocator = boost::fast_pool_allocator<ListNodeBlock, boost::default_user_allocator_new_delete,
                                                 boost::details::pool::null_mutex, 32>;

}  // namespace

ListNodeBlock* allocateListNode()
{
  return NodeAllocator::allocate();
}

void freeListNode(ListNodeBlock* block)
{
  NodeAllocator::deallocate(block);
}

}  // namespace Utility
}  // namespace CompGeom
}  // namespace QRN
