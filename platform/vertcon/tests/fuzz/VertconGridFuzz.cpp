// Height-shift grid files of any content, read by INITIALIZE and asked for
// shifts at the corners, inside and outside the grid their header names.
// A file that cannot be a grid is refused; nothing else may happen.
#include <Vertcon/Vertcon.h>

#include <TestSupport/TempFolder.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

const TestSupport::TempFolder& folder()
{
    static const TestSupport::TempFolder folder("vertcon-fuzz");
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    folder().write("vertcon.grid", text);
    std::string path = folder().path();
    if (INITIALIZE(path.data(), static_cast<int>(path.size())) != 0)
        return 0;
    // The corner the header names, a step beyond it and far away.
    char* end = nullptr;
    const double south = std::strtod(text.c_str(), &end);
    const double west = std::strtod(end, nullptr);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double points[][2] = {{west, south}, {west + 0.5, south + 0.5}, {west + 1e6, south}, {0, 0}, {nan, 1}, {1, nan}};
    for (const auto& p : points) {
        double lon = p[0], lat = p[1], shift = 0.0;
        VERTCON(&lon, &lat, &shift);
    }
    return 0;
}
