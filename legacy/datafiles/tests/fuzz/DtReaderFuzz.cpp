// The DT readers on untrusted bytes: markers, traces, shifted traces and
// the tagged header.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DataMill/DataMill.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/datamill-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    const std::string path = folder + "/T0001234.DT";
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    SetName(path.data(), static_cast<int32_t>(path.size()));
    std::vector<char> markers(64);
    LoadMarkersFromDT(markers.data(), static_cast<int32_t>(markers.size()));
    // Room for four traces of the largest sample count.
    std::vector<float> samples(4 * 8192);
    const int32_t first = 1;
    const int32_t last = 4;
    LoadDataFromDT(&first, &last, samples.data());
    LoadDataDTFromZero(&first, &last, samples.data());
    WriteHeaderDT(path.data(), static_cast<int32_t>(path.size()));
    return 0;
}
