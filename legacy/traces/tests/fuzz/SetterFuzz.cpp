// The header setters, the mirror, the text exports, the 16-bit copies, the
// measurements at a pick and the view table on untrusted trace files.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "TraceMath/TraceMath.h"

namespace {

// Passes the string as a pointer and an explicit 32-bit length, the form that the export routines
// and ViewTable share.
void text(void (*routine)(const char*, int32_t), const std::string& value)
{
    routine(value.data(), static_cast<int32_t>(value.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The first input byte picks the kind of file name, so the trace content starts at the second
    // byte.
    const std::string path = FuzzFile::write(data, size);
    // Everything before the last slash, so the exports, the bitmap and the colour scale land
    // beside the input file.
    const std::string folder = path.substr(0, path.rfind('/'));
    const auto length = static_cast<int32_t>(path.size());
    // Zero-filled, so a header read that fails still hands the setters below a defined record.
    std::vector<unsigned char> rec(4212);
    // GetHeader takes no path, so the file has to be named first.
    SetFileName(path.data(), length);
    GetHeader(rec.data());
    // MARKER_STEP 0: the positions go into the marker traces too.
    const float zero = 0.0f;
    std::memcpy(rec.data() + 100, &zero, 4);
    SetHeader(rec.data());
    NewSetHeader(rec.data(), path.data(), length);
    const float x = 0.25f;
    SetXStart(&x, path.data(), length);
    SetXCell(&x, path.data(), length);
    SetPropVel(&x, path.data(), length);
    OpenFile(path.data(), length);
    Mirror();
    text(WriteASCII, folder + "/out.asc");
    text(WriteGSWork, folder + "/out.work");
    text(WriteVTK, folder + "/out.vtk");
    ConvertToVTK();
    ConvToVTK();
    OpenFile(path.data(), length);
    const int32_t first = 1, last = 3;
    float result = 0.0f, px = 0.3f, pt = 2.0e-9f, power = 0.0f, velocity = 1.0e8f, energy = 0.0f;
    int32_t count = 0;
    GroundExtim(&first, &last, &result, nullptr, nullptr);
    ComputeMaxPower(&px, &pt, &power, &velocity, &count);
    ComputeEnergy(&px, &pt, &energy);
    CloseFile();
    const std::string scale = folder + "/scale.txt";
    if (FILE* out = std::fopen(scale.c_str(), "w")) {
        std::fputs("0 0 0\n255 255 255\n", out);
        std::fclose(out);
    }
    // The section is the fuzzed file itself, by now changed by the setters above.
    const std::vector<std::string> table = {"DIM 6 5", "MODE 0", "Z_CLIP -1 1", "FILE_BMP " + folder + "/out.bmp",
                                            "COLOR_SCALE " + scale, "SECTION " + path, "CLIP 0 7 0 6 -1 2 -1 100",
                                            "WRITE"};
    // One call per line, in table order: the settings, scale and section must come before WRITE.
    for (const std::string& line : table)
        text(ViewTable, line);
    return 0;
}
