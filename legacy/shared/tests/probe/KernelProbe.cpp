// The internal kernels with C names, for the tests' ctypes host only.
#include <cstdint>
#include <string_view>

#include "LegacyShared/Fft.h"
#include "LegacyShared/StartTime.h"
#include "LegacyShared/TraceFilters.h"

// C linkage keeps the names unmangled, and default visibility exports them even from a library
// built with hidden symbols, so ctypes can look them up by name.
#define PROBE extern "C" __attribute__((visibility("default")))

using namespace Legacy;

// The host passes n complex values as 2n floats, real and imaginary parts alternating, in both
// arrays. Neither array is const, so the host should not count on a keeping its input.
PROBE void probeFftForward(int32_t n, float* a, float* b)
{
    FftForward(n, reinterpret_cast<Complex*>(a), reinterpret_cast<Complex*>(b));
}
PROBE void probeFftInverse(int32_t n, float* a, float* b)
{
    FftInverse(n, reinterpret_cast<Complex*>(a), reinterpret_cast<Complex*>(b));
}
PROBE void probeGetSpectrum(int32_t n, float* x) { GetSpectrum(n, x); }
// The input is left alone here; amp and phase each need room for n floats.
PROBE void probeHilbertFilter(int32_t n, const float* x, float* amp, float* phase) { HilbertFilter(n, x, amp, phase); }
PROBE void probeLowPassMean(float f, float d, int32_t n, float* x) { LowPassMean(f, d, n, x); }
PROBE void probeHighPassMean(float f, float d, int32_t n, float* x) { HighPassMean(f, d, n, x); }
PROBE void probeHighPassMeanPadded(float f, float d, int32_t n, float* x) { HighPassMeanPadded(f, d, n, x); }
PROBE void probeBandPassTime(float f1, float f2, float d, int32_t n, float* x) { BandPassTime(f1, f2, d, n, x); }
PROBE void probeBandPassSpace(float f1, float f2, float d, int32_t n, float* x) { BandPassSpace(f1, f2, d, n, x); }
PROBE void probeBandPassFreq(float f1, float f2, float dt, int32_t n, float* x) { BandPassFreq(f1, f2, dt, n, x); }
PROBE void probeNotchFreq(float f1, float f2, float dt, int32_t n, float* x) { NotchFreq(f1, f2, dt, n, x); }
PROBE void probeEnvelopeFreq(int32_t n, float* x) { EnvelopeFreq(n, x); }
// Takes an explicit length, so the text needs no terminating zero, and returns the bool as 1 or 0
// for C callers.
PROBE int32_t probeLoadUserFilter(const char* text, int32_t length)
{
    return LoadUserFilter(std::string_view(text, static_cast<std::size_t>(length))) ? 1 : 0;
}
// Depends on an earlier successful probeLoadUserFilter in the same process; without one, x comes
// back unchanged.
PROBE void probeUserFilter(int32_t n, float* x) { UserFilter(n, x); }
PROBE void probeRemoveTraceMean(int32_t h, int32_t s0, int32_t n, float* x) { RemoveTraceMean(h, s0, n, x); }
// w holds nring values for each of the ns samples, the ring index running fastest.
PROBE void probeSubtractNeighbourMean(int32_t i, int32_t h, int32_t nring, int32_t ns, int32_t j1, int32_t j2,
                                      const float* w, float* x)
{
    SubtractNeighbourMean(i, h, nring, ns, j1, j2, w, x);
}
// mode must point to at least three characters, the number findStartSample compares; a terminating
// zero is not needed.
PROBE int32_t probeFindStartSample(const char* mode, int32_t start, int32_t end, const float* trace, int32_t n)
{
    return findStartSample(std::string_view(mode, 3), start, end, trace, n);
}
PROBE int32_t probeTrackPhaseSignChange(int32_t previous, const float* trace, int32_t n, int32_t sign, int32_t width)
{
    return trackPhaseSignChange(previous, trace, n, sign, width);
}
