// Trace access on untrusted bytes: open, samples, statistics, GPS records.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzFile.h"
#include "TraceMath/TraceMath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string path = FuzzFile::write(data, size);
    const auto length = static_cast<int32_t>(path.size());
    SetFileName(path.data(), length);
    OpenFile(path.data(), length);
    // A header read that fails leaves the record as filled here.
    std::vector<unsigned char> rec(4212, 0xFF);
    // The counts the library will use, as a host would ask for them.
    SetFileName(path.data(), length);
    GetHeader(rec.data());
    OpenFile(path.data(), length);
    int32_t nSweeps = 0;
    int32_t nSamples = 0;
    std::memcpy(&nSweeps, rec.data() + 56, 4);
    std::memcpy(&nSamples, rec.data() + 60, 4);
    const int32_t traces = std::clamp(nSweeps, 0, 64);
    const int32_t samples = std::clamp(nSamples, 0, 64);
    for (int32_t t = 0; t <= traces + 1; ++t) {
        for (int32_t s = 0; s <= samples + 1; s += 7) {
            float value = 0.0f;
            GetValueFromFile(&t, &nSweeps, &s, &value);
        }
    }
    const int32_t n = 256;
    std::vector<float> out(n);
    const float xMin = -1.0e6f;
    const float xMax = 1.0e6f;
    // The position range visits every trace the header promises: a host
    // asks it of files whose counts it has seen.
    if (nSweeps >= 0 && nSweeps <= 4096)
        GetPowerFromFile(&xMin, &xMax, out.data(), &n);
    const int32_t first = 0;
    const int32_t last = traces;
    GetPowerFromFile1(&first, &last, out.data(), &n);
    GetMeanSweepFromFile(&first, &last, out.data(), &n);
    const int32_t one = 1;
    const int32_t four = 4;
    const int32_t eight = 8;
    float rms = 0.0f;
    GetDataFromFile(&one, &eight, &one, &one, &eight, &one, &rms, &n, out.data());
    GetLayerFromFile(&one, &eight, &one, &one, &four, nullptr, &rms, &n, out.data());
    // The GPS list has room for one entry per record the file can hold.
    int32_t count = 0;
    std::vector<int32_t> sweeps(size / 4 + 8);
    GetGPSSweep(&count, sweeps.data());
    CloseFile();
    return 0;
}
