// The header reader on untrusted bytes: every export that reads a header.
#include <cstdint>
#include <vector>

#include "FuzzFile.h"
#include "TraceMath/TraceMath.h"

// Writes the input to a file once and runs the exports on it in a fixed order. Their results are
// not checked, so an input fails only by a crash or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string path = FuzzFile::write(data, size);
    const auto length = static_cast<int32_t>(path.size());
    std::vector<unsigned char> rec(4212);
    SetFileName(path.data(), length);
    GetHeader(rec.data());
    GetHeader1(rec.data());
    int32_t ints[3];
    float reals[6];
    GetPath(&ints[0], &ints[1], &ints[2], &reals[0], &reals[1], &reals[2], &reals[3], &reals[4], &reals[5]);
    ConnectToFile(path.data(), length);
    float value = 0.0f;
    // The 9 is the number of letters in the name, without its terminator.
    GetHeaderData(&value, "N_SAMPLES", 9);
    char line[100];
    for (int i = 0; i < 3; ++i)
        GetComment(line, sizeof line);
    // Covers a negative number and zero as well as the first three markers.
    for (int32_t k = -1; k <= 3; ++k) {
        int32_t key = 0;
        Marker2Sweep(&k);
        Marker2SweepKey(&k, &key);
    }
    PolarizationId();
    PathInverted();
    return 0;
}
