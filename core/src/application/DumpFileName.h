#pragma once
// Formatting of crash report names, usable inside a signal handler: no
// allocation, no locale, no time-zone data.

#include <cstddef>
#include <cstdint>
#include <string>

namespace CoreRT {
namespace CrashDump {

// Longest suffix that fillSuffix writes, terminating zero included.
constexpr std::size_t maxSuffixSize = 48;

// The report's path before its time suffix: the executable's path with an
// ending ".exe" cut off when present.
std::string pathStem(const std::string& executable);

// Writes "_%4d%02d%02d_%02d%02d%02d.dmp" for the UTC calendar time of
// `secondsSinceEpoch` into `out` (at least maxSuffixSize bytes), zero
// terminated; returns the length written. Async-signal-safe.
std::size_t fillSuffix(char* out, std::int64_t secondsSinceEpoch);

// pathStem(executable) + the suffix, for callers outside a signal handler.
std::string fileName(const std::string& executable, std::int64_t secondsSinceEpoch);

// UTC calendar fields of a time, proleptic Gregorian.
struct CivilTime {
    std::int64_t year;
    int month, day, hour, minute, second;
};
CivilTime civilTime(std::int64_t secondsSinceEpoch);

}  // namespace CrashDump
}  // namespace CoreRT
