#pragma once
// Record bytes as text for test messages: "00 1A FF", upper-case hex
// separated by blanks.

#include <cstdio>
#include <string>

namespace ProjectTest {

inline std::string hex(const std::string& bytes)
{
    std::string out;
    char buffer[4];
    for (unsigned char c : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X ", c);
        out += buffer;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

}  // namespace ProjectTest
