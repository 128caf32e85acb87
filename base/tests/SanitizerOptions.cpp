// log4cxx 1.0 deletes a rolling policy through the wrong type when a rolling
// appender is destroyed. AddressSanitizer would stop every test that reconfigures
// the logger on that fault of the back end, so this one check is turned off.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
  return "new_delete_type_mismatch=0";
}
#endif
