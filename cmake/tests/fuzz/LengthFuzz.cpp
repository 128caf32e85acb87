// The replay's own check: every corpus file reaches the entry whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each corpus file starts with its own length as one byte.
    if (size == 0 || data[0] != size)
        std::abort();
    return 0;
}
