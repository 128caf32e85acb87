// Fuzz target of the bitmap font reader: any bytes as a ".fnt" file. The
// format has exactly one spelling of each font, so a file that reads writes
// back to the same bytes.
#include "FontFile.h"

#include <TestSupport/FuzzCheck.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fontfile = OpenGL::fontfile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    fontfile::Data font;
    std::string error;
    if (!fontfile::parse(bytes, font, &error)) {
        GPR_FUZZ_CHECK(!error.empty());
        return 0;
    }
    GPR_FUZZ_CHECK(fontfile::validate(font, &error));
    GPR_FUZZ_CHECK(font.atlas.size() == std::size_t(font.width) * font.height);
    GPR_FUZZ_CHECK(fontfile::serialize(font) == bytes);
    return 0;
}
