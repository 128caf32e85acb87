/*
 * Names itself, so following the entries must stop at known modules.
 */
#include "Table.h"

VM_TABLE = {{L"Shared", L"1", L"basics_vm_shared", VM_RUNTIME}, {L"X", L"3", L"", VM_RUNTIME}, VM_END};
