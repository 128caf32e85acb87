#pragma once
// The filter kernels that the processing steps apply to one trace (or one
// row of a profile), in place, 0-based arrays of n samples. Frequencies in
// Hz with d, dt in seconds along time; per unit of distance with d the trace
// spacing along a row.
#include <cstdint>
#include <string_view>

namespace Legacy {

// Centred moving means whose divisor never shrinks near the end (2m - 1
// with m the largest half-width met so far).
void LowPassMean(float f, float d, int32_t n, float* x);
void HighPassMean(float f, float d, int32_t n, float* x);
// The row's trailing zeros take its last non-zero value first; a row
// without any sample of magnitude 1e-9 is left as it is.
void HighPassMeanPadded(float f, float d, int32_t n, float* x);
// Nothing unless f1 < f2.
void BandPassTime(float f1, float f2, float d, int32_t n, float* x);
void BandPassSpace(float f1, float f2, float d, int32_t n, float* x);

// Bins zeroed in an 8192-point spectrum; a trace longer than 8192 samples
// is left as it is.
void BandPassFreq(float f1, float f2, float dt, int32_t n, float* x);
void NotchFreq(float f1, float f2, float dt, int32_t n, float* x);
// Magnitude of the positive half-spectrum signal (half the envelope).
void EnvelopeFreq(int32_t n, float* x);

// Reads the 17 coefficients C(-8..8) in free format; false (the loaded
// filter kept) when the text holds fewer.
bool LoadUserFilter(std::string_view text);
// The loaded coefficients divided by the sum of their magnitudes; all zero
// coefficients leave the trace as it is.
void UserFilter(int32_t n, float* x);

// h = 0: the trace mean off every sample; h > 0: from sample s0 (1-based)
// on, the mean of the h samples either side (the sample itself excluded,
// samples before s0 or past n not counted), from the trace as it was.
void RemoveTraceMean(int32_t h, int32_t s0, int32_t n, float* x);
// Subtracts from x(j1..j2) (1-based) the mean of traces i-h..i+h (i
// itself excluded) of the ring w, which holds trace t in row MOD(t, nring) + 1
// of nring rows by ns samples, column by column.
void SubtractNeighbourMean(int32_t i, int32_t h, int32_t nring, int32_t ns, int32_t j1, int32_t j2, const float* w,
                           float* x);

}  // namespace Legacy
