#include "Table.h"

// Names itself and a module that the chain names too.
VM_TABLE = {
  {L"Core", L"1", L"libbasics_vm_cycle.so", VM_RUNTIME},
  {L"Shared", L"1", L"basics_vm_shared", VM_RUNTIME},
  VM_END};
