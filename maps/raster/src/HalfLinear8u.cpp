/*
 * Averages each 2 by 2 square of two 8-bit rows with rounding, sixteen outputs at a time under
 * SSE2 and the rest singly, to the same bytes.
 */
#include "HalfLinear8u.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void HalfLinear8uRow(const std::uint8_t* r0, const std::uint8_t* r1, int count, std::uint8_t* out)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi16(0x00FF);
    const __m128i two = _mm_set1_epi16(2);
    // Sixteen outputs from 32 bytes of each row: the byte pairs summed in
    // 16-bit lanes, the two rows added, rounded and narrowed.
    auto pairs = [&](const std::uint8_t* p) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // The mask keeps each pair's even byte and the shift brings down the odd one, so a lane
        // holds at most 510.
        return _mm_add_epi16(_mm_and_si128(v, low), _mm_srli_epi16(v, 8));
    };
    for (; i + 16 <= count; i += 16) {
        const std::uint8_t* a = r0 + 2 * i;
        const std::uint8_t* b = r1 + 2 * i;
        const __m128i first = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(pairs(a), pairs(b)), two), 2);
        const __m128i second = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(pairs(a + 16), pairs(b + 16)), two), 2);
        // Four 255s give (1020 + 2) >> 2 = 255, so the saturating pack never clips.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(first, second));
    }
#endif
    for (; i < count; ++i)
        out[i] = static_cast<std::uint8_t>((r0[2 * i] + r0[2 * i + 1] + r1[2 * i] + r1[2 * i + 1] + 2) >> 2);
}
