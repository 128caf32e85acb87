/*
 * Needs X 1.1, which clashes with the module that names it.
 */
#include "Table.h"

VM_TABLE = {{L"X", L"1.1", L"", VM_RUNTIME}, VM_END};
