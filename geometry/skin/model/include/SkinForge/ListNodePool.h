#pragma once
// The one process-wide pool of list nodes: fixed blocks of three pointers,
// a first chunk of 32 blocks, freed blocks kept on the pool's free list and
// never handed back to the system. It is the runtime object's
// (SkinForgeRuntime.h). Unlocked: one thread at a time.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/OwnerThread.h>

#include <boost/pool/pool.hpp>

#include <new>

namespace QRN {
namespace CompGeom {
namespace Utility {

struct ListNodeBlock
{
  void* words[3];
};

// Throws std::bad_alloc when the pool cannot grow.
SKINFORGE_EXPORT ListNodeBlock* allocateListNode();
SKINFORGE_EXPORT void freeListNode(ListNodeBlock* block);
// The pool itself, for the lists' inline take and release below.
SKINFORGE_EXPORT boost::pool<>& listNodePool();

// The same as the two above without a call into the library on each node
// (an erasing walk spends much of its time there). Debug builds go through
// them for their thread check.
inline ListNodeBlock* takeListNode()
{
  if constexpr (OwnerThread::checked) {
    return allocateListNode();
  } else {
    static boost::pool<>& pool = listNodePool();
    void* const block = pool.malloc();
    if (!block)
      throw std::bad_alloc();
    // The block still holds the pool's link to its next free block, which
    // the next take reads: fetched now, that read finds it in the cache
    // (recycled blocks lie scattered, and the take waited on the miss).
    __builtin_prefetch(*static_cast<void* const*>(block));
    return static_cast<ListNodeBlock*>(block);
  }
}

inline void releaseListNode(ListNodeBlock* block)
{
  if constexpr (OwnerThread::checked) {
    freeListNode(block);
  } else {
    static boost::pool<>& pool = listNodePool();
    pool.free(block);
  }
}

}  // namespace Utility
}  // namespace CompGeom
}  // namespace QRN
