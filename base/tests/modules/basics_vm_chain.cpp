/*
 * Names two other modules whose entries repeat its own in equal versions.
 */
#include "Table.h"

VM_TABLE = {{L"Core", L"1", L"libbasics_vm_cycle.so", VM_RUNTIME},
            {L"X", L"3", L"", VM_RUNTIME},
            {L"Shared", L"1", L"basics_vm_shared", VM_RUNTIME},
            VM_END};
