#pragma once
// The older family's 16-bit sample coding: volts = (code - offset) x 10 / 32768.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Legacy::SampleCoding {

// Volts of one count.
constexpr double kVoltsPerCount = 10.0 / 32768.0;
// Codes are limited to this magnitude (-32768 is never written).
constexpr int32_t kLargestCode = 32767;

inline float toVolts(int32_t code, int32_t offset)
{
    return static_cast<float>((static_cast<double>(code) - offset) * kVoltsPerCount);
}

// Rounds half away from zero; a value beyond int32 saturates, NaN gives 0.
inline int64_t nearest(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9.0e18)
        return INT64_C(9000000000000000000);
    if (value <= -9.0e18)
        return -INT64_C(9000000000000000000);
    return static_cast<int64_t>(std::round(value));
}

// The code of `volts`: the counts rounded half away from zero, plus the
// offset (cut toward zero), limited to -32767 .. 32767.
inline int16_t toCode(float volts, double voltsPerCount, double offset)
{
    const double code = std::trunc(static_cast<double>(nearest(volts / voltsPerCount)) + offset);
    if (!(code > -kLargestCode))
        return static_cast<int16_t>(-kLargestCode);
    if (code > kLargestCode)
        return static_cast<int16_t>(kLargestCode);
    return static_cast<int16_t>(code);
}

// The A/D offset word of a main header (bytes 45 to 48): one writer of the
// family stores an int32, another a real32. The word is an int32 when it
// lies in -32768..32767, else the real32 it holds (not a number gives 0).
inline float adOffsetValue(const unsigned char* bytes)
{
    int32_t word;
    std::memcpy(&word, bytes, 4);
    if (word >= -32768 && word <= 32767)
        return static_cast<float>(word);
    float real;
    std::memcpy(&real, bytes, 4);
    return std::isfinite(real) ? real : 0.0f;
}

// The same as a whole number of counts, limited to -32768..32767.
inline int32_t adOffsetFromWord(const unsigned char* bytes)
{
    const double value = adOffsetValue(bytes);
    return static_cast<int32_t>(std::clamp(std::round(value), -32768.0, 32767.0));
}

}  // namespace Legacy::SampleCoding
