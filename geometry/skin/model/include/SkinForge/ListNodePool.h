#pragma once
// The one process-wide pool of list nodes: fixed blocks of three pointers,
// a first chunk of 32 blocks, freed blocks kept on the pool's free list and
// never handed back to the system. Unlocked: one thread at a time.

#include <SkinForge/SkinForgeExport.h>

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

}  // namespace Utility
}  // namespace CompGeom
}  // namespace QRN
