#pragma once
// The family's radix-2 transform on pairs of real32 (real, imaginary) and
// the kernels built on it. Arrays are 0-based here; n is the entry count.
#include <complex>
#include <cstdint>

namespace Legacy {

using Complex = std::complex<float>;

// The largest length any kernel of the family transforms.
constexpr int32_t kFftSize = 8192;

// b := forward (unscaled) transform of a; a holds the same result after.
// A size that is no power of two is only reordered (which leaves it as it
// is), so b := a.
void FftForward(int32_t n, Complex* a, Complex* b);
// b := inverse transform of a divided by n; a likewise.
void FftInverse(int32_t n, Complex* a, Complex* b);

// x(k) := |X(k)| / sqrt(n). A length outside 1..8192 leaves x unchanged.
void GetSpectrum(int32_t n, float* x);
// Amplitude and phase (degrees) of the half-spectrum analytic signal of x;
// the amplitude is half the envelope. A length outside 1..8192 leaves the
// outputs unchanged.
void HilbertFilter(int32_t n, const float* x, float* amp, float* phase);
// As HilbertFilter, the phase only; false when n is outside 1..8192.
bool AnalyticPhase(int32_t n, const float* x, float* phase);

}  // namespace Legacy
