/*
 * Builds crash report names from an executable path and a UTC time. The time is split into
 * calendar fields by integer arithmetic and written digit by digit into a caller's buffer, so the
 * suffix can be made inside a signal handler. Only the stem and the joined name use std::string; a
 * handler therefore needs its stem prepared beforehand.
 */
#include "DumpFileName.h"

namespace CoreRT {
namespace CrashDump {

namespace {

// Writes `value` in decimal, left-padded with `pad` to at least `width`
// characters; returns the number written.
std::size_t writeNumber(char* out, std::int64_t value, int width, char pad)
{
    // A 64-bit magnitude has at most 20 digits, so a sign still fits.
    char digits[24];
    std::size_t count = 0;
    const bool negative = value < 0;
    // Negating as unsigned keeps the smallest int64 value from overflowing.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (negative)
        digits[count++] = '-';
    std::size_t written = 0;
    // The sign counts towards the width; a number wider than that is written whole, never cut.
    for (int n = static_cast<int>(count); n < width; ++n)
        out[written++] = pad;
    while (count)
        out[written++] = digits[--count];
    return written;
}

}  // namespace

CivilTime civilTime(std::int64_t secondsSinceEpoch)
{
    // Days to civil date (H. Hinnant's algorithm), floor division throughout.
    std::int64_t days = secondsSinceEpoch / 86400;
    std::int64_t rest = secondsSinceEpoch % 86400;
    // C++ division truncates towards zero, so times before 1970 are moved down a day: -1 gives day
    // -1 and rest 86399, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March here, which puts the leap day at the end of the year: mp 0 is March,
    // 10 January, 11 February.
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    CivilTime t;
    t.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, hence the added 1.
    t.year = yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::string pathStem(const std::string& executable)
{
    // The ending is matched in any case: Windows names are case-blind
    // (".EXE" and ".exe" name one file).
    static const char ending[] = ".exe";
    const std::size_t length = sizeof ending - 1;
    // Shorter names must leave here, or the subtraction below would wrap around.
    if (executable.size() < length)
        return executable;
    const std::size_t from = executable.size() - length;
    for (std::size_t n = 0; n < length; ++n) {
        char c = executable[from + n];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != ending[n])
            return executable;
    }
    return executable.substr(0, from);
}

std::size_t fillSuffix(char* out, std::int64_t secondsSinceEpoch)
{
    const CivilTime t = civilTime(secondsSinceEpoch);
    std::size_t n = 0;
    out[n++] = '_';
    // The year is padded with blanks, the other fields with zeros: year 987 gives "_ 987".
    n += writeNumber(out + n, t.year, 4, ' ');
    n += writeNumber(out + n, t.month, 2, '0');
    n += writeNumber(out + n, t.day, 2, '0');
    out[n++] = '_';
    n += writeNumber(out + n, t.hour, 2, '0');
    n += writeNumber(out + n, t.minute, 2, '0');
    n += writeNumber(out + n, t.second, 2, '0');
    for (const char c : {'.', 'd', 'm', 'p'})
        out[n++] = c;
    out[n] = '\0';
    return n;
}

std::string fileName(const std::string& executable, std::int64_t secondsSinceEpoch)
{
    char suffix[maxSuffixSize];
    const std::size_t length = fillSuffix(suffix, secondsSinceEpoch);
    return pathStem(executable) + std::string(suffix, length);
}

}  // namespace CrashDump
}  // namespace CoreRT
