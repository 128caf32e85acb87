// The leak suppressions of the test programs (TestSanitizerOptions.cpp) for
// the libFuzzer programs, whose other sanitizer options libFuzzer sets: Qt's
// offscreen platform plugin never frees its screen objects, a leak that is
// not ours and would end every run of a target that starts a Qt application.
extern "C" {

__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n";
}

}
