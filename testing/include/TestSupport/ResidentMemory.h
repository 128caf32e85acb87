#pragma once
// This process's resident anonymous memory (the heaps, the driver's
// buffers), as the kernel counts it; header only.

#include <fstream>
#include <string>

namespace TestSupport {

// In KiB; -1 where /proc/self/smaps_rollup is missing.
inline long anonymousKiB()
{
    std::ifstream in("/proc/self/smaps_rollup");
    const std::string key = "Anonymous:";
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, key.size(), key) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

}  // namespace TestSupport
