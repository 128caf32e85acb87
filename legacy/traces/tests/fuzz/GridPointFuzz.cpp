// Readers of grid files, XYZ point files and colour scales on untrusted
// bytes: the input is each of them in turn.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "TraceMath/TraceMath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string path = FuzzFile::write(data, size);
    const std::string folder = path.substr(0, path.rfind('/'));
    const auto length = static_cast<int32_t>(path.size());
    std::vector<unsigned char> rec(4212);
    SetFileName(path.data(), length);
    GetHeaderG3D(rec.data());
    SetFileNameG3D(path.data(), length);
    float rms = 0.0f;
    std::vector<float> block(64);
    const int32_t one = 1, traces = 8, samples = 8, n = static_cast<int32_t>(block.size());
    GetDataFromFileG3D(&one, &traces, &one, &one, &samples, &one, &rms, &n, block.data());

    SetFileNameXYZ(path.data(), length);
    int32_t count = 0, perColumn = 0;
    ReadHeaderXYZ(&count, &perColumn);
    // The caller's arrays must hold the count the file gives.
    if (count >= 0 && count <= 4096) {
        std::vector<float> x(static_cast<std::size_t>(count) + 1), y(x.size()), z(x.size());
        ReadFileXYZ(&count, x.data(), y.data(), z.data());
    }

    const std::string out = "FILE_BMP " + folder + "/scale.bmp";
    const std::string scale = "COLOR_SCALE " + path;
    const std::vector<std::string> table = {"DIM 3 2", out, scale, "WRITE"};
    for (const std::string& line : table)
        ViewTable(line.data(), static_cast<int32_t>(line.size()));
    return 0;
}
