/*
 * Needs X 1.0 and leads to a module that needs X 1.1.
 */
#include "Table.h"

VM_TABLE = {
  {L"X", L"1.0", L"", VM_RUNTIME},
  {L"LibB", L"2", L"libbasics_vm_conflict_b.so", VM_RUNTIME},
  VM_END};
