/*
 * Gives two different libraries different runtimes, a conflict within one table.
 */
#include "Table.h"

VM_TABLE = {{L"X", L"1", L"", L"libc++.so.1"}, {L"Y", L"7", L"", VM_RUNTIME}, VM_END};
