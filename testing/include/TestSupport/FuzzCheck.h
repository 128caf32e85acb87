#pragma once
// For fuzz targets: a property that must hold for every input. A failure
// names the property and aborts, which libFuzzer reports as a crash and the
// corpus replay as a failed test.

#include <cstdio>
#include <cstdlib>

#define GPR_FUZZ_CHECK(condition)                                                              \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)
