// Defaults for sanitizer builds; unused otherwise.
//
// Qt 5.15 is not built with the sanitizers. Its offscreen platform plugin
// never frees its screen objects (a leak that is not ours), and its mutexes
// and semaphores are futex-based, so ThreadSanitizer sees none of the
// synchronisation of QThread::wait, the posted-event queue or a blocking
// queued call. Qt's own calls are therefore not judged, and the arguments
// that a blocking queued connection hands over by pointer are not either;
// every access of our code outside those hand-overs still is.

// Options a test program adds to the AddressSanitizer defaults (see
// gpr_add_test's ASAN_OPTIONS), each led by ':'.
#ifndef GPR_ASAN_EXTRA_OPTIONS
#define GPR_ASAN_EXTRA_OPTIONS ""
#endif

extern "C" {

__attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0" GPR_ASAN_EXTRA_OPTIONS;
}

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
