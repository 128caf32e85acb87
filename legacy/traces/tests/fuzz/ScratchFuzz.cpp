// The reader of "TARVO_SCRATCH.DAT" on untrusted bytes, in a folder of its
// own. The file names the trace file it makes: inputs naming a path
// outside the folder are left out, so that the fuzzer writes nowhere else.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TraceMath/TraceMath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/tracemath-scratch-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "");
    }();
    for (std::size_t i = 0; i < size; ++i)
        if (data[i] == '/' || data[i] == '\\' || data[i] == '~' || data[i] == '$')
            return 0;
    // The file is read from the working folder: there for the call only.
    char here[4096];
    if (folder.empty() || !::getcwd(here, sizeof here) || ::chdir(folder.c_str()) != 0)
        return 0;
    if (FILE* out = std::fopen("TARVO_SCRATCH.DAT", "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    GenerateBScanF();
    if (::chdir(here) != 0)
        std::abort();
    return 0;
}
