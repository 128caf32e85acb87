#pragma once
// The attenuation fit of the family's linear gain (STC_LIN and TraceEngine's
// linear gain curves): a straight line in decibels per depth unit fitted to
// a decibel profile below the ground, and the depth where it meets the
// noise floor. Indices are 1-based; D holds n values.
#include <cstdint>

namespace Legacy {

struct Attenuation {
    float slope;      // dB per depth unit, 0 .. 100 in steps of 0.1
    float kneeDepth;  // (K - i0) dt, K the sample where the line meets the floor
    float floor;      // mean of D(n - 30) .. D(n - 10)
};

// i0: the first sample below the ground; dt: depth per sample. The floor
// is the mean of D(n - 30 .. n - 10); the fit band J1 = i0 + NINT(0.4 / dt)
// .. J2 = i0 + NINT(1.2 / dt); the slope the best of s = 0, 0.1, .. 100
// (ties to the larger) for the line PM + (JM - j) s dt, PM the band's mean
// and JM its middle; the knee the first k from 1 where the line is at or
// below the floor, at most n - 10. Sums are accumulated in single
// precision, the profile's values added one by one. False, fit unchanged,
// for fewer than 31 samples, a zero or non-finite dt or a band that leaves
// 1..n.
bool FitAttenuation(int32_t n, int32_t i0, float dt, const double* D, Attenuation& fit);

}  // namespace Legacy
