// Sanitizer defaults of the drawing tests; unused otherwise.
//
// Unlike the other test programs these keep the fast unwinder on malloc:
// Mesa's llvmpipe registers the frames of its JIT code under the unwinder's
// lock, and a slow unwind from inside that registration deadlocks. Leaks
// are not checked here: Mesa's JIT code keeps allocations that no unwinder
// can name (the other scene tests check ours). Qt 5.15
// is not built with the sanitizers: its offscreen platform (the fallback
// without a display) never frees its screen objects, and its futex-based
// synchronisation is invisible to ThreadSanitizer.

// Options a test program adds to the AddressSanitizer defaults (see
// gpr_add_test's ASAN_OPTIONS), each led by ':'.
#ifndef GPR_ASAN_EXTRA_OPTIONS
#define GPR_ASAN_EXTRA_OPTIONS ""
#endif

extern "C" {

__attribute__((visibility("default"), used)) const char* __asan_default_options() { return "detect_leaks=0" GPR_ASAN_EXTRA_OPTIONS; }

__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n";
}

__attribute__((visibility("default"), used)) const char* __tsan_default_options()
{
    return "ignore_noninstrumented_modules=1";
}

__attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:qt5/QtCore/qobjectdefs_impl.h\n";
}

}
