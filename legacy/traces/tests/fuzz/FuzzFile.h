#pragma once
// The fuzz targets hand their input to the library as a file: the first
// byte chooses the kind of name (0 ".DZT", 1 ".DT", 2 ".XYZ"), the rest is
// the file's bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace FuzzFile {

inline std::string write(const uint8_t* data, std::size_t size)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/tracemath-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    static const char* const endings[] = {"T0001234.DZT", "T0001234.DT", "T0001234.XYZ"};
    const int kind = size > 0 ? data[0] % 3 : 0;
    const std::string path = folder + "/" + endings[kind];
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        if (size > 1)
            std::fwrite(data + 1, 1, size - 1, out);
        std::fclose(out);
    }
    return path;
}

}  // namespace FuzzFile
