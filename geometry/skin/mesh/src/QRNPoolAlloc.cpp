#include <SkinForge/QRNPoolAlloc.h>

#include "RuntimePools.h"
#include "RadixSort.h"

#include <cstdint>
#include <vector>

namespace {

// The pool and the blocks a batch holds back are the runtime object's.
static_assert(kLinkRecordBlock == LinkRecordPool::blockSize, "the runtime's record pool holds blocks of two pointers");
static_assert(sizeof(std::uintptr_t) <= sizeof(std::uint64_t), "an address fits a key");

}  // namespace

const char* QRNBadAllocation::what() const noexcept
{
  return "bad allocation";
}

void refuseLinkRecord()
{
  throw QRNBadAllocation();
}

void* allocateLinkRecord()
{
  return takeLinkRecord();
}

const void* nextFreeLinkRecord()
{
  return runtimePools().linkRecords.chainedAhead(kLinkRecordReadAhead);
}

void freeLinkRecord(void* block)
{
  if (!block)
    return;
  SkinForgeRuntime::Pools& pools = runtimePools();
  --pools.linkRecordsOut;
  if (pools.heldBack)
    pools.heldBack->push(reinterpret_cast<std::uintptr_t>(block));
  else
    pools.linkRecords.give(block);
}

std::size_t freeLinkRecordList(void* head)
{
  return giveLinkRecordList(head);
}

LinkRecordBatch::LinkRecordBatch()
{
  HeldRecords*& heldBack = runtimePools().heldBack;
  if (heldBack)
    return;
  held = new HeldRecords();
  heldBack = held;
}

LinkRecordBatch::~LinkRecordBatch()
{
  if (!held)
    return;
  SkinForgeRuntime::Pools& pools = runtimePools();
  pools.heldBack = nullptr;
  if (pools.linkRecordsOut == 0 && 2 * held->size() >= pools.linkRecords.blocks()) {
    // Nothing in use (the last skin gone) and most of the pool freed here:
    // every block fresh again, in address order, instead of the sort.
    pools.linkRecords.freeAll();
    delete held;
    return;
  }
  std::vector<std::uint64_t> freed = held->gather();
  delete held;
  RadixSort::sortKeys(freed);
  // The lowest address freed last, at the head of the free blocks.
  for (auto it = freed.rbegin(); it != freed.rend(); ++it)
    pools.linkRecords.give(reinterpret_cast<void*>(static_cast<std::uintptr_t>(*it)));
}
