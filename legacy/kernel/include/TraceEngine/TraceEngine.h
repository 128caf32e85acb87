#pragma once
// TraceEngine: the processing kernel of the older family, numeric routines
// that an outside host applies to traces and blocks of traces it holds
// itself. The library has no files, no text and no messages.
//
// Calling style: every argument by address (32-bit integers, 32-bit reals,
// 64-bit reals where stated), arrays by their first element, indices from
// 1. A block of traces is nSamples x nTraces values stored trace after
// trace: sample j of trace k is element (k - 1) * nSamples + j. A text is
// the address of its characters followed by its length as a plain 32-bit
// value.
//
// Errors: no routine reports one. Lengths of 0 or less do nothing; a size
// beyond a routine's fixed storage, or a zero divisor the routine needs,
// leaves its outputs unchanged (each routine says which). Arrays shorter
// than their stated lengths are not detected.
//
// State: set-up values (array configuration, migration parameters and
// delay table, user filter) and fixed work buffers are process-wide and
// zero at load; the routines that use them serve one caller thread at a
// time. The array routines of the first group keep no state.
#include <cstdint>

#include "TraceEngine/TraceEngineExport.h"

extern "C" {

// --- Array and statistics routines ----------------------------------------

// The sum of a(1..n); mode 1: divided by max(n, 1). 0 when n <= 0.
TRACEENGINE_EXPORT float ArraySum(const int32_t* mode, const int32_t* n, const float* a);
// The largest |a(i)|; 0 when n <= 0.
TRACEENGINE_EXPORT float MaxArray(const int32_t* n, const float* a);
// sqrt(sum a(i)^2 / (n - 1)), no mean removed; 0 when n <= 1.
TRACEENGINE_EXPORT float SigmaArray(const int32_t* n, const float* a);
// The smallest |ia(i) - v|, at most 1000000; 1000000 when n <= 1.
TRACEENGINE_EXPORT int32_t MinRange(const int32_t* v, const int32_t* n, const int32_t* ia);
// Running mean after trace k (k >= 1, n >= 2): with w = (k - 1) / k,
// m(i) = (1 - w) a(i) + w m(i); p(i) likewise with a(i)^2.
TRACEENGINE_EXPORT void MeanArray(const int32_t* k, const int32_t* n, const float* a, float* m);
TRACEENGINE_EXPORT void MeanPowerArray(const int32_t* k, const int32_t* n, const float* a, float* p);
// m(k) = the largest a(j)^2 of the k-th run of layerLength elements (0 for
// an empty run).
TRACEENGINE_EXPORT void MaxForLayers(const int32_t* nLayers, const int32_t* layerLength, const float* a, float* m);
// a(i) = 1 when a(i) >= t(i), else 0.
TRACEENGINE_EXPORT void ApplyThreshold(const int32_t* n, const float* t, float* a);
// dst(i) = src(i) when src(i) > dst(i), signed bytes.
TRACEENGINE_EXPORT void MaxBytes(const int32_t* n, const int8_t* src, int8_t* dst);
// b = a copied bit for bit when |f - 1| <= 1e-6, else b = f a.
TRACEENGINE_EXPORT void CopyArray(const int32_t* n, const float* f, const float* a, float* b);
// a(i) = a(i) - b(i).
TRACEENGINE_EXPORT void BCKGRemoval(const int32_t* n, float* a, const float* b);
// a(i) = a(i) g(i); ComputeSTC is the same.
TRACEENGINE_EXPORT void ApplySTC(const int32_t* n, float* a, const float* g);
TRACEENGINE_EXPORT void ComputeSTC(const int32_t* n, float* a, const float* g);
// a(i) = a(i) - mean of a(1..n).
TRACEENGINE_EXPORT void Dewow(const int32_t* n, float* a);
// w >= n: the plain mean off every sample; else with h = w / 2 the mean of
// 2h + 1 samples around each, the window held inside 1..n, all means taken
// first. A negative w does nothing.
TRACEENGINE_EXPORT void ClearArray(const int32_t* n, const int32_t* w, float* a);
// p(iStart..iEnd) into decibels, then g(j) = 10^(-m / 20) for j = jStart..
// jEnd, m the mean of p(j - half .. j + half) held inside iStart..iEnd.
// iStart or jStart below 1 does nothing.
TRACEENGINE_EXPORT void SmoothArray(const int32_t* iEnd, const int32_t* iStart, const int32_t* jStart,
                                    const int32_t* jEnd, const int32_t* half, float* p, float* g);

// --- Start time, shifts and resampling -------------------------------------

// start := two samples past the sign change that follows the first largest
// positive value of x(start..end) (start itself when none is positive), at
// most end. end < 1 leaves start as it is.
TRACEENGINE_EXPORT void ZeroCross(int32_t* start, const int32_t* end, const float* x);
// The same search on the mean trace of the block, from 1 to nSamples; 1 for
// a block without traces or samples or with more than 10011 samples.
TRACEENGINE_EXPORT int32_t IdStartTime(const int32_t* nTraces, const int32_t* nSamples, const float* data);
// Every trace: data(1 .. nSamples - s + 1) = data(s .. nSamples), the last
// s - 1 samples kept; s outside 1..nSamples does nothing.
TRACEENGINE_EXPORT void ShiftDataUp(const int32_t* nTraces, const int32_t* nSamples, const int32_t* s, float* data);
// The same with s(k) for trace k, the vacated samples set to 0; s(k) outside
// 2..nSamples leaves the trace as it is.
TRACEENGINE_EXPORT void ShiftDataUp1(const int32_t* nTraces, const int32_t* nSamples, const int32_t* s, float* data);
// a(1 .. n - s + 1) = a(s .. n), the rest kept; s outside 1..n does nothing.
TRACEENGINE_EXPORT void ShiftSweepUp(const int32_t* n, const int32_t* s, float* a);
// a(i) = a(i + s - 1) for i <= n - s + 1, else 0; s < 1 does nothing.
TRACEENGINE_EXPORT void ShiftSoilcalibration(const int32_t* n, const int32_t* s, float* a);
// Linear interpolation by m = nOut / nIn (at most 32, else nothing): out(1)
// = in(1), m samples per interval, the remaining ones in(nIn).
TRACEENGINE_EXPORT void OverSampling(const int32_t* nIn, const int32_t* nOut, const float* in, float* out);
// Every step-th sample, step = max(nIn / nOut, 1), bit for bit: at most nOut
// values, dst(nOut) = src(nIn).
TRACEENGINE_EXPORT void SubSampling(const int32_t* nIn, const int32_t* nOut, const float* src, float* dst);

// --- Trace filters ----------------------------------------------------------
// dt in seconds, frequencies in hertz (only f dt matters); one trace in place.

// Band-pass of two running means. High-pass at fLow: L1 = NINT(0.7535 /
// (fLow dt)), acting for 2 <= L1 < n, each sample minus the mean of the
// 2h - 1 samples around it (h = L1 / 2 + 1), the trace continued past its
// end by a(n - L1 .. n - 1) and preceded by zeros. Then low-pass at fHigh:
// L2 = NINT(0.45 / (fHigh dt)), acting for L2 >= 2, each sample the sum of
// the 2h + 1 samples around it (h = L2 / 2 + 1, samples past either end 0)
// divided by L2. dt = 0 or a trace beyond the work storage (n > 20000, or
// n + L1 + 1 > 20513 when the high-pass acts) leaves the trace as it is.
TRACEENGINE_EXPORT void FilterFir(const float* dt, const float* fLow, const float* fHigh, const int32_t* n, float* a);
// The same on the trace followed by its last 128 samples in reverse order;
// n outside 128..8064 or dt = 0 leaves the trace as it is.
TRACEENGINE_EXPORT void FilterFirA(const float* dt, const float* fLow, const float* fHigh, const int32_t* n, float* a);
// a(i) = the largest |a(k)| for k within half of i (the window cut at the
// ends), from the trace as it was; half < 0 does nothing.
TRACEENGINE_EXPORT void FilterMax(const int32_t* half, const int32_t* n, float* a);
// The magnitude of the analytic-signal estimate: an N-point transform (N =
// 512 .. 8192, the least with 2n <= N, else 8192), elements N/2 .. N
// (1-based) zeroed, transformed back. n above 8192 does nothing.
TRACEENGINE_EXPORT void FilterHilbert(const int32_t* n, float* a);
// The family's notch filter (bins of an 8192-point spectrum zeroed).
TRACEENGINE_EXPORT void FilterNotch(const float* fLow, const float* fHigh, const float* dt, const int32_t* n,
                                    float* a);
// Loads the 17 coefficients C(-8..8) of the user filter in free format; a
// text with fewer keeps the loaded filter.
TRACEENGINE_EXPORT void FilterUDinit(const char* text, int32_t length);
// Applies the loaded user filter: sum of C(k) a(i + k) over the trace
// divided by the sum of |C(k)|; nothing before a filter is loaded.
TRACEENGINE_EXPORT void FilterUD(const int32_t* n, float* a);
// a(k) = |A(k)| / sqrt(n), A the transform of a; n above 8192 does nothing.
TRACEENGINE_EXPORT void GetSpectrum(const int32_t* n, float* a);

// --- Gain curves ------------------------------------------------------------
// i0: the first sample below the ground; dt: depth (or time) per sample in
// the unit of the fit band 0.4 .. 1.2 below i0, the slope in dB per unit.

// The linear gain curve of the power profile p(1..n), n <= 2048: the profile
// in dB below its maximum Pmax, the attenuation fit of the trace library's
// STC_LIN, g(j) = 10^(-(G(j) + 10 log10 Pmax) / 20) with G the fitted line
// counted from the top of the trace down to the knee and the floor below.
// g is left as it is for n > 2048, Pmax = 0, dt = 0 or a profile the fit
// refuses (fewer than 31 samples, the band outside 1..n).
TRACEENGINE_EXPORT void StcLinCoeff(const int32_t* n, const int32_t* i0, const float* dt, const float* p, float* g);
// The same fit of the block's summed power (nSamples <= 10000), applied to
// every trace with the norm (1 / rms of the block before the gain) / 3; the
// block is left as it is where StcLinCoeff leaves g.
TRACEENGINE_EXPORT void StcLinMat(const int32_t* nTraces, const int32_t* nSamples, const int32_t* i0, const float* dt,
                                  float* data);
// p(i0..n) into dB in place; g(j) = 10^((-m(j) - R) / 20) for j = i0..n,
// at most 10000, m the mean of the 17 values p(j - 8 .. j + 8) with indices
// held in 1..n and R = 4 sum(g + p over n/2 .. n/2 + n/4) / n; past 7.8 n / 8
// each gain is 0.9 times the one before. i0 outside 1..n does nothing.
TRACEENGINE_EXPORT void StcSmoothCoeff(const int32_t* n, const int32_t* i0, float* p, float* g);
// Every trace through the trace library's smoothed gain with the power of
// the whole block (window <= 0.1) or of a window of 2h + 1 traces, h =
// NINT(min(window, nTraces dx / 2) / dx) held in 1..nTraces, as STC_SMOOTH
// (a block of fewer than 2h + 1 traces takes the mean power of all); x0 and
// x1 are not used. dx = 0 in windowed mode does nothing.
TRACEENGINE_EXPORT void StcSmoothMat(const float* window, const float* x0, const float* x1, const float* dx,
                                     const int32_t* nTraces, const int32_t* nSamples, const int32_t* i0, float* data);
// a(i) = g(i) a(i) k.
TRACEENGINE_EXPORT void computeStcEvi(const int32_t* n, float* a, const float* g, const float* k);
// Does nothing.
TRACEENGINE_EXPORT void computeStcEvi2(const void* unused);

// --- Time-domain migration --------------------------------------------------
// Metres, seconds, metres per second. A delay table of rows j = 1..1024,
// each with an aperture and the sample index(m), m = -256..256, at which the
// reflector of output sample j lies in the trace m positions away.

// Stores the antenna's height above the ground and the ground's relative
// permittivity (its square root the refractive index).
TRACEENGINE_EXPORT void SetMigrParameters(const float* antennaHeight, const float* permittivity);
// The two-way time to a point z below the ground and x across from an
// antenna h above it: for h or x below 0.0001 the straight path 2 sqrt(x^2 +
// z^2) / v; else the refracted path, its sine in the air refined by the
// factors 1.01, 1.001 and 1.0001 (each pass until the path reaches x, then
// one step back), 2 ((z / cos tg) / v + (h / cos ta - h) / 3e8).
TRACEENGINE_EXPORT float DelayUnderground(const float* h, const float* v, const float* permittivity, const float* x,
                                          const float* z);
// Stores dx and builds rows jFirst..jLast for K offsets: row jFirst has
// aperture 0 and index(0) = jFirst; a deeper row at z = (j - jFirst) dt v /
// 2 has index(+-k) = jFirst + NINT(DelayUnderground(height, v, permittivity,
// k dx, z) / dt) and the aperture the largest k with index(k) <= jLast.
// Rows outside 1..1024, K above 256, or dx, dt or v of 0 leave the table
// and dx as they were. The arguments in 4th, 7th and 9th to 12th place are
// not used.
TRACEENGINE_EXPORT void ComputeMask(const int32_t* K, const int32_t* jFirst, const int32_t* jLast, const void* unused4,
                                    const float* v, const float* dx, const void* unused7, const float* dt,
                                    const void* unused9, const void* unused10, const void* unused11,
                                    const void* unused12);
// out(k) = index(k) of row j, k = 1..n; j outside 1..1024 or n above 256
// leaves out as it is.
TRACEENGINE_EXPORT void GetMask(const int32_t* j, const int32_t* n, int32_t* out);
// Trace i of the block, samples j = jFirst..ns: out(j, i) = (out(j, i) + the
// sum of in(min(index(m), ns), i + m) over |m| <= aperture with i + m in
// 1..nTraces) / their count (at least 1). ns above 1024, jFirst below 1 or
// i outside 1..nTraces does nothing. The first and sixth arguments are not
// used.
TRACEENGINE_EXPORT void MigrationTD(const void* unused1, const int32_t* jFirst, const int32_t* i,
                                    const int32_t* nTraces, const int32_t* ns, const void* unused6, const float* in,
                                    float* out);
// Adds one input trace at the given distance: m = NINT(distance / dx); for
// j = jFirst..jLast, out(j) += in(index(m)) where index(m) < ns (sample ns is
// never used). |m| above 256, rows outside 1..1024 or dx = 0 do nothing.
TRACEENGINE_EXPORT void MigrationTDStep(const int32_t* ns, const int32_t* jFirst, const int32_t* jLast,
                                        const float* distance, const float* in, float* out);
// out(1..ns) = 0, then for every input trace t, m = NINT(|xOut - xs(t)| /
// dx): out(j) += in(index(m), t) for j = jFirst..min(jLast, ns) where m <=
// aperture and index(m) <= ns; no division. Rows outside 1..1024 or dx = 0
// do nothing.
TRACEENGINE_EXPORT void MigrationTDAll(const int32_t* nTraces, const int32_t* ns, const int32_t* jFirst,
                                       const int32_t* jLast, const float* xOut, const float* xs, const float* in,
                                       float* out);

// --- Antenna array configuration and trajectory positions -------------------

// channelCount = n (at most 128, else nothing) and each channel's offsets
// from the cart's reference point, metres along the direction of travel and
// across it (positive to the left), copied unchanged.
TRACEENGINE_EXPORT void SetArrayConfig(const int32_t* n, const float* along, const float* across);
// 64-bit reals but n and channel. The reference point moves from (x0, y0)
// at t0 to (x1, y1) at t1; query i gives channel(i)'s position at time(i):
// its offsets turned onto the direction of travel, interpolated (and
// extrapolated) along the segment. A segment of zero length, t1 = t0 or a
// channel outside 1..channelCount leaves the outputs as they are.
TRACEENGINE_EXPORT void TrjGetUTM(const double* t0, const double* x0, const double* y0, const double* t1,
                                  const double* x1, const double* y1, const int32_t* n, const int32_t* channel,
                                  const double* time, double* xOut, double* yOut);

}  // extern "C"
