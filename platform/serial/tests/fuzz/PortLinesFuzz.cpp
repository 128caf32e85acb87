// Fuzz target of the serial port's line reader: any bytes as they come from
// a port, cut into lines whole and in pieces of every size the input's first
// byte chooses. The lines do not depend on how the bytes arrive, hold no
// line feed and are never longer than a line may be; each is then read as a
// sentence, as the device manager reads it.
#include "LineCutter.h"

#include <SerialCommunication/NmeaSentence.h>

#include <TestSupport/FuzzCheck.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using SerialCommunication::LineCutter;

namespace {

std::vector<std::string> cut(const char* bytes, std::size_t size, std::size_t piece)
{
    std::vector<std::string> lines;
    LineCutter cutter;
    for (std::size_t at = 0; at < size; at += piece)
        cutter.feed(bytes + at, std::min(piece, size - at), [&lines](const std::string& line) { lines.push_back(line); });
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    const std::size_t length = size - 1;
    const std::vector<std::string> whole = cut(bytes, length, std::max<std::size_t>(length, 1));
    for (std::size_t piece : {std::size_t(1), std::size_t(data[0] % 64 + 1), std::size_t(1025)})
        GPR_FUZZ_CHECK(cut(bytes, length, piece) == whole);
    for (const std::string& line : whole) {
        GPR_FUZZ_CHECK(line.size() <= LineCutter::maxLineLength && line.find('\n') == std::string::npos);
        SerialCommunication::NmeaSentence sentence;
        if (SerialCommunication::NmeaSentence::parse(line, sentence))
            sentence.matchesFilter("GGA");
    }
    return 0;
}
