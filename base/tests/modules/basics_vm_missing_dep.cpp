/*
 * Requires a module that is not loaded, so the check must ask.
 */
#include "Table.h"

VM_TABLE = {{L"Z", L"1", L"libbasics_vm_not_there.so", VM_RUNTIME}, VM_END};
