#pragma once
// Storage of the small link records of mesh vertices: fixed blocks of two
// pointers from one process-wide pool shared by every record type, which
// grows by 32 blocks when empty and never hands memory back. Unlocked.

#include <SkinForge/SkinForgeExport.h>

#include <cstddef>
#include <new>

// The pool's failure to grow.
class SKINFORGE_EXPORT QRNBadAllocation : public std::bad_alloc
{
public:
  const char* what() const noexcept override;
};

constexpr std::size_t kLinkRecordBlock = 2 * sizeof(void*);

SKINFORGE_EXPORT void* allocateLinkRecord();
SKINFORGE_EXPORT void freeLinkRecord(void* block);

template <typename T>
class QRNPoolAlloc
{
public:
  static void* operator new(std::size_t size)
  {
    static_assert(sizeof(T) <= kLinkRecordBlock, "a record fills one block");
    (void)size;
    return allocateLinkRecord();
  }
  static void operator delete(void* block) { freeLinkRecord(block); }
};
