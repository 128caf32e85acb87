// Conversions between the family's sample codings.
#include "Conversions.h"

#include <cmath>
#include <cstdlib>

#include "DataMill/DataMill.h"
#include "DataState.h"

namespace DataMill {

unsigned char ByteOf(float value, int32_t mode, float lo, float hi)
{
    const double v = mode == 1 ? std::fabs(value) : value;
    if (std::isnan(v))
        return 0;
    if (v < lo)
        return 0;
    if (v > hi)
        return 255;
    // hi = lo leaves only v = lo here: the bottom of the window.
    if (!(hi > lo))
        return 0;
    const double k = 255.0 * (1.0 / (static_cast<double>(hi) - lo));
    const double b = std::trunc((v - lo) * k);
    return static_cast<unsigned char>(static_cast<int64_t>(b) & 0xFF);
}

}  // namespace DataMill

using namespace DataMill;

extern "C" {

void ConvInt2ToReal(const int32_t* n, const int16_t* codes, float* volts)
{
    for (int32_t i = 0; i < *n; ++i)
        volts[i] = static_cast<float>(codes[i] * Q);
}

void ConvRealToInt2(const int32_t* n, const float* volts, int16_t* codes)
{
    // Truncated toward zero and limited to -32767 .. 32767: a code past
    // +-10 V would wrap to the other sign.
    for (int32_t i = 0; i < *n; ++i) {
        const double c = std::trunc(static_cast<double>(volts[i]) * 3276.8);
        codes[i] = std::isnan(c) ? 0 : static_cast<int16_t>(c > 32767.0 ? 32767.0 : (c < -32767.0 ? -32767.0 : c));
    }
}

void VMaxInt2(int16_t* max, const int32_t* n, const int16_t* codes)
{
    int32_t m = 0;
    for (int32_t i = 0; i < *n; ++i) {
        const int32_t a = codes[i] == -32768 ? 32767 : std::abs(static_cast<int32_t>(codes[i]));
        if (a >= m)
            m = a;
    }
    *max = static_cast<int16_t>(m);
}

void ConvRealToByte(const int32_t* mode, const int32_t* n, const float* lo, const float* hi, const float* values,
                    unsigned char* bytes)
{
    for (int32_t i = 0; i < *n; ++i)
        bytes[i] = ByteOf(values[i], *mode, *lo, *hi);
}

}  // extern "C"
