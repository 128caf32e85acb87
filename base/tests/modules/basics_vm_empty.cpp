/*
 * Has a table with nothing but the end entry, which is valid.
 */
#include "Table.h"

VM_TABLE = {VM_END};

extern "C" __attribute__((visibility("default"))) int basics_vm_empty_marker()
{
  return 0;
}
