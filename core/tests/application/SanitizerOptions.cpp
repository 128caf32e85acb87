// Defaults for sanitizer builds; unused otherwise.
//
// Qt 5.15's offscreen platform plugin, which the tests run on, never frees
// its screen objects. Full allocation stacks let that leak be told apart
// from leaks of our own.

extern "C" {

__attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n";
}

}
