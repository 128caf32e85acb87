// The command-line reader on untrusted lines: keywords, fixed argument
// columns, names and numbers. Lines that would run steps or load files are
// left out, so the target touches no file.
#include <cstdint>
#include <string_view>

#include "CommandInterpreter.h"

namespace {

bool touchesFiles(std::string_view line)
{
    return line.substr(0, 3) == "EXE" || line.substr(0, 14) == "MIGR_2_5_D_ADD";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!touchesFiles(line))
            TraceMath::ProcessCommand(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return 0;
}
