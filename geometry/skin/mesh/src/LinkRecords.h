#pragma once
// The link records of vertices and elements (QRNMeshVert.h): singly linked,
// each a block of the runtime's record pool, taken and freed here inline for
// the files that build and drop them by the hundred thousand.

#include "RuntimePools.h"

#include <SkinForge/QRNPoolAlloc.h>

#include <cstddef>
#include <new>
#include <type_traits>

namespace LinkRecords {

// Each inline wherever used, however often: a few instructions on the
// hottest paths.
template <typename Record, typename Pointer>
[[gnu::always_inline]] inline void pushRecord(Record*& head, Pointer Record::*field, Pointer value)
{
  // The pool's block as operator new would take it, without the call.
  Record* record = ::new (takeLinkRecord()) Record;
  record->*field = value;
  record->next = head;
  head = record;
}

template <typename Record, typename Pointer, typename Value>
[[gnu::always_inline]] inline bool holds(const Record* head, Pointer Record::*field, Value value)
{
  for (const Record* r = head; r; r = r->next)
    if (r->*field == value)
      return true;
  return false;
}

template <typename Record, typename Pointer>
bool dropRecord(Record*& head, Pointer Record::*field, Pointer value)
{
  for (Record** link = &head; *link; link = &(*link)->next) {
    if ((*link)->*field == value) {
      Record* found = *link;
      *link = found->next;
      delete found;
      return true;
    }
  }
  return false;
}

// A list freed in one call to the pool: the records are plain (nothing to
// destroy), their next record in their second word.
template <typename Record>
[[gnu::always_inline]] inline std::size_t dropAll(Record*& head)
{
  static_assert(std::is_trivially_destructible_v<Record> && std::is_standard_layout_v<Record>);
  static_assert(offsetof(Record, next) == sizeof(void*) && sizeof(Record) == kLinkRecordBlock);
  if (!head)
    return 0;
  const std::size_t n = giveLinkRecordList(head);
  head = nullptr;
  return n;
}

}  // namespace LinkRecords
