/*
 * Turns one received line into a checked sentence, and a checked sentence into typed records.
 * NmeaSentence::parse() verifies the frame and the checksum and splits the body at its commas; the
 * filter test and the two record parsers then work on the address and fields it stored. The
 * helpers take a field as a whole or refuse it. Results are built in local values first, so a
 * refused line or sentence leaves the caller's output as it was.
 */
#include <SerialCommunication/NmeaSentence.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace SerialCommunication {
namespace {

// Counted from the "$" through the checksum, after the line end has been stripped.
const std::size_t maxSentenceLength = 100;

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A whole field as a number in the C locale; empty or trailing text fails.
bool toDouble(const std::string& text, double& value)
{
    if (text.empty()) return false;
    // strtod alone would also take leading spaces, exponents, hexadecimal, "inf" and "nan"; a
    // field may hold only digits, signs and points.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+')) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // A misplaced sign or second point stops strtod early: "1.2.3" ends after "1.2", so the end
    // check refuses it.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool toInt(const std::string& text, int& value)
{
    // Nine digits give at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow.
    if (text.empty() || text.size() > 9) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

// hhmmss or hhmmss.sss
bool toUtcSeconds(const std::string& text, double& seconds)
{
    if (text.size() < 6) return false;
    int hh = 0, mm = 0;
    double ss = 0.0;
    if (!toInt(text.substr(0, 2), hh) || !toInt(text.substr(2, 2), mm) || !toDouble(text.substr(4), ss))
        return false;
    // The bound of 61 admits a leap second. "123519" gives 12 * 3600 + 35 * 60 + 19 = 45319.
    if (hh > 23 || mm > 59 || ss < 0.0 || ss >= 61.0) return false;
    seconds = hh * 3600.0 + mm * 60.0 + ss;
    return true;
}

// ddmm.mmmm (latitude, degreeDigits 2) or dddmm.mmmm (longitude, 3).
bool toDegrees(const std::string& text, const std::string& hemisphere, int degreeDigits, double limit,
               char positive, char negative, double& degrees)
{
    if (text.size() < static_cast<std::size_t>(degreeDigits) + 2 || hemisphere.size() != 1) return false;
    int d = 0;
    double m = 0.0;
    if (!toInt(text.substr(0, degreeDigits), d) || !toDouble(text.substr(degreeDigits), m)) return false;
    if (m < 0.0 || m >= 60.0) return false;
    // "4807.038" with "N" becomes 48 + 7.038 / 60 = 48.1173. The limit is tested before the sign
    // is applied, so it bounds both hemispheres alike.
    double value = d + m / 60.0;
    if (value > limit) return false;
    if (hemisphere[0] == negative)
        value = -value;
    else if (hemisphere[0] != positive)
        return false;
    degrees = value;
    return true;
}

}  // namespace

bool NmeaSentence::parse(const std::string& line, NmeaSentence& out)
{
    std::string s = line;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    // The minimum of 6 also keeps the subtraction on the next line from wrapping around.
    if (s.size() < 6 || s.size() > maxSentenceLength || s[0] != '$') return false;
    std::size_t star = s.size() - 3;
    if (s[star] != '*') return false;
    int hi = hexValue(s[star + 1]), lo = hexValue(s[star + 2]);
    if (hi < 0 || lo < 0) return false;
    unsigned char sum = 0;
    // The checksum is the XOR of the characters between "$" and "*": "$AB*03" passes because 0x41
    // ^ 0x42 is 0x03.
    for (std::size_t i = 1; i < star; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c > 0x7e || c == '$' || c == '*') return false;
        sum ^= c;
    }
    if (sum != static_cast<unsigned char>(hi * 16 + lo)) return false;

    std::vector<std::string> parts;
    std::string body = s.substr(1, star - 1);
    std::size_t start = 0;
    // Empty fields are kept, so that a field's index does not depend on its neighbours being
    // filled: "A,,B" gives "A", "" and "B".
    for (;;) {
        std::size_t comma = body.find(',', start);
        parts.push_back(body.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts[0].empty()) return false;
    for (char c : parts[0])
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;

    out._address = parts[0];
    out._fields.assign(parts.begin() + 1, parts.end());
    out._text = s;
    return true;
}

// The filter is a full address or one without its two-letter talker: "GGA" accepts "GPGGA" and
// "GNGGA". Addresses starting with "P" are proprietary, have no talker, and match only in full.
bool NmeaSentence::matchesFilter(const std::string& filter) const
{
    if (filter.empty()) return true;
    if (_address == filter) return true;
    return _address.size() == filter.size() + 2 && _address[0] != 'P' &&
           _address.compare(2, std::string::npos, filter) == 0;
}

bool parseGGA(const NmeaSentence& sentence, GgaRecord& out)
{
    const std::string& a = sentence.address();
    if (a.size() != 5 || a.compare(2, 3, "GGA") != 0 || a[0] == 'P') return false;
    const std::vector<std::string>& f = sentence.fields();
    // time, lat, N/S, lon, E/W, quality, satellites, hdop, altitude, M, separation, M, [age, station]
    if (f.size() < 12) return false;

    GgaRecord r;
    if (!toUtcSeconds(f[0], r.utcSeconds)) return false;
    if (!toInt(f[5], r.quality) || r.quality > 8) return false;
    // A receiver without a fix may leave all four position fields empty, but then the quality must
    // be 0. If just some are empty, toDegrees() refuses the sentence.
    bool noPosition = f[1].empty() && f[2].empty() && f[3].empty() && f[4].empty();
    if (noPosition) {
        if (r.quality != 0) return false;
    } else {
        if (!toDegrees(f[1], f[2], 2, 90.0, 'N', 'S', r.latitude)) return false;
        if (!toDegrees(f[3], f[4], 3, 180.0, 'E', 'W', r.longitude)) return false;
        // Coordinates sent with quality 0 are still checked and stored, but are not reported as a
        // position.
        r.hasPosition = r.quality != 0;
    }
    if (!f[6].empty() && (!toInt(f[6], r.satellites) || r.satellites > 99)) return false;
    if (!f[7].empty() && (!toDouble(f[7], r.hdop) || r.hdop < 0.0)) return false;
    if (!f[8].empty()) {
        if (!toDouble(f[8], r.altitude) || f[9] != "M") return false;
    } else if (r.hasPosition) {
        // A position must come with its altitude; without one the altitude may be missing.
        return false;
    }
    if (!f[10].empty() && (!toDouble(f[10], r.geoidSeparation) || f[11] != "M")) return false;
    out = r;
    return true;
}

bool parsePGNV(const NmeaSentence& sentence, PgnvRecord& out)
{
    if (sentence.address() != "PGNV") return false;
    const std::vector<std::string>& f = sentence.fields();
    // Further fields are allowed and ignored.
    if (f.size() < 4) return false;
    PgnvRecord r;
    if (!toUtcSeconds(f[0], r.utcSeconds) || !toDouble(f[1], r.easting) || !toDouble(f[2], r.northing) ||
        !toDouble(f[3], r.height))
        return false;
    out = r;
    return true;
}

}  // namespace SerialCommunication
