#pragma once
// NMEA sentences as a receiver sends them, for the tests that play one on a
// pseudo-terminal. Written here apart from the serial library, so that a
// fault in its checksum or field reading is not repeated by the tests.

#include <cmath>
#include <cstdio>
#include <string>

namespace TestSupport {

// "$" + body + "*" + the two hex digits of the XOR of the body's characters.
inline std::string withChecksum(const std::string& body)
{
    unsigned char sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    return "$" + body + "*" + hex;
}

// ddmm.mmmmmmm (degreeDigits 2) or dddmm.mmmmmmm (3) of the absolute value.
inline std::string nmeaDegreesMinutes(double value, int degreeDigits)
{
    const double a = std::fabs(value);
    const int d = static_cast<int>(a);
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%010.7f", degreeDigits, d, (a - d) * 60.0);
    return text;
}

// A GPGGA fix at 10:15:00 UTC, 120 m above the geoid (48 m separation);
// latitude and longitude in degrees, north and east positive.
inline std::string ggaSentence(double lat, double lon, int quality = 4, int satellites = 9, double hdop = 0.8)
{
    char tail[64];
    std::snprintf(tail, sizeof tail, ",%d,%02d,%.1f,120.0,M,48.0,M,,", quality, satellites, hdop);
    return withChecksum("GPGGA,101500.00," + nmeaDegreesMinutes(lat, 2) + (lat < 0 ? ",S," : ",N,") +
                        nmeaDegreesMinutes(lon, 3) + (lon < 0 ? ",W" : ",E") + tail);
}

}  // namespace TestSupport
