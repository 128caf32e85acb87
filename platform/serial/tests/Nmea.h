#pragma once
// Builds NMEA sentences with their checksum for the tests.

#include <cstdio>
#include <string>

namespace SerialTest {

inline std::string withChecksum(const std::string& body)
{
    unsigned char sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    return "$" + body + "*" + hex;
}

}  // namespace SerialTest
