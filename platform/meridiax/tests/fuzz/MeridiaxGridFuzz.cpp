// Geoid grid files of the national geoid stand-in, of any content: loaded
// through the module's entry points as GeoFrame loads them, then asked for
// undulations at the corner the header names, inside and outside the grid.
// A file that cannot be a grid is refused; nothing else may happen.
#include "../MeridiaxModule.h"

#include <TestSupport/TempFolder.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

const TestSupport::TempFolder& folder()
{
    static const TestSupport::TempFolder folder("meridiax-fuzz");
    return folder;
}

const MeridiaxModule& module()
{
    static const MeridiaxModule module;
    return module;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Loaded before the first input, so that its coverage counts.
    if (!module().ready() || module().setPath(folder().path().c_str()) != 1)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    folder().write("meridiax.grid", text);
    if (module().load() != 1)
        return 0;
    char* end = nullptr;
    const double south = std::strtod(text.c_str(), &end);
    const double west = std::strtod(end, nullptr);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double points[][2] = {{south, west}, {south + 0.5, west + 0.5}, {south, west + 1e6}, {0, 0}, {nan, 1}, {1, nan}};
    for (const auto& p : points) {
        double n = 0.0;
        module().height(p[0], p[1], 0.0, 0, 0, &n);
    }
    return 0;
}
