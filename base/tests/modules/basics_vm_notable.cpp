// Exports no table, but depends on a module that does.
extern "C" int basics_vm_empty_marker();

extern "C" __attribute__((visibility("default"))) int basics_vm_notable_marker()
{
  return basics_vm_empty_marker() + 1;
}
