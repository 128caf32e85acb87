// The export that drives processing chains from a host.
#include <string_view>

#include "CommandInterpreter.h"
#include "Guarded.h"
#include "TraceMath/TraceMath.h"

using namespace TraceMath;

extern "C" {

void ProcessCommand(const char* line, int32_t length)
{
    guarded([&] {
        if (line == nullptr || length <= 0)
            return;
        ::TraceMath::ProcessCommand(std::string_view(line, static_cast<std::size_t>(length)));
    });
}

}  // extern "C"
