// The reader of "SECOND_SOIL_SAMPLE.DAT" on untrusted bytes: every line read
// until the first that does not hold two integers.
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzFile.h"
#include "SecondSoilFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // FuzzFile takes the first byte for the name's kind; keep every byte.
    std::string bytes(1, '\0');
    bytes.append(reinterpret_cast<const char*>(data), size);
    const std::string path = FuzzFile::write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    TraceMath::TextFile file(path, "r");
    int32_t trace = 0, index = 0;
    for (int lines = 0; lines < 100000 && TraceMath::readSecondSoilLine(file, trace, index); ++lines) {
    }
    std::remove(path.c_str());
    return 0;
}
