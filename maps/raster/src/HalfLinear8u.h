#pragma once
// The linear resize by exactly one half, 8-bit grey, at positions on the
// half-pixel grid: each output's taps are then two whole source columns and
// two whole rows, each weighed 16/32, so the fixed-point kernel's
// ((16 H0 + 16 H1 + 512) >> 10) with H = 16 a + 16 b is (a + b + c + d + 2)
// >> 2. Internal to the library.

#include <cstdint>

// out[i] = (r0[2i] + r0[2i + 1] + r1[2i] + r1[2i + 1] + 2) >> 2, i < count.
void HalfLinear8uRow(const std::uint8_t* r0, const std::uint8_t* r1, int count, std::uint8_t* out);
