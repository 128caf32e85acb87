#pragma once
// Storage of the small link records of mesh vertices: fixed blocks of two
// pointers from one process-wide pool shared by every record type, which
// grows by 32 blocks when first empty, then by twice its last growth, and
// never hands memory back. The pool is the runtime object's
// (SkinForgeRuntime.h). Unlocked: one thread at a time.

#include <SkinForge/SkinForgeExport.h>

#include <cstddef>
#include <cstdint>
#include <vector>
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
// Frees a list of records, each with the address of the next one in its
// second word (null at the end), as freeLinkRecord on each from the head
// does; the number freed.
SKINFORGE_EXPORT std::size_t freeLinkRecordList(void* head);
// How far a walk down the free blocks may read ahead.
constexpr std::size_t kLinkRecordReadAhead = 64;
// The free block the next allocation takes, for a walk that reads ahead;
// null when none is free. It and the next kLinkRecordReadAhead blocks the
// allocations hand out (as many as are free without growing the pool) each
// start with the address of the next one.
SKINFORGE_EXPORT const void* nextFreeLinkRecord();

class HeldRecords;

// While one lives, freed records are held back; when the first one goes
// they return to the pool in address order, so that the records taken next
// lie side by side whatever order a large teardown freed them in. Nested
// batches join the outermost.
class SKINFORGE_EXPORT LinkRecordBatch
{
public:
  LinkRecordBatch();
  ~LinkRecordBatch();
  LinkRecordBatch(const LinkRecordBatch&) = delete;
  LinkRecordBatch& operator=(const LinkRecordBatch&) = delete;

private:
  HeldRecords* held = nullptr;
};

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
