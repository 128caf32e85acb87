#include <SkinForge/ListNodePool.h>

#include "RuntimePools.h"

#include <new>

namespace QRN {
namespace CompGeom {
namespace Utility {

// One pool for every list of the process, the runtime object's.
ListNodeBlock* allocateListNode()
{
  static_assert(sizeof(ListNodeBlock) == 3 * sizeof(void*), "the runtime's node pool holds blocks of three pointers");
  void* const block = runtimePools().listNodes.malloc();
  if (!block)
    throw std::bad_alloc();
  return static_cast<ListNodeBlock*>(block);
}

void freeListNode(ListNodeBlock* block)
{
  if (block)
    runtimePools().listNodes.free(block);
}

boost::pool<>& listNodePool()
{
  return runtimePools().listNodes;
}

}  // namespace Utility
}  // namespace CompGeom
}  // namespace QRN
