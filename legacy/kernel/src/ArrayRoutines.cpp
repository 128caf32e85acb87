// The array and statistics routines: no state, sums and products in double
// precision, rounded to single precision when stored.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Kernel.h"
#include "TraceEngine/TraceEngine.h"

using namespace TraceEngine;

namespace {

// The weight of the old mean after trace k.
float runningWeight(int32_t k)
{
    // k = 1 gives 0, so the first trace replaces whatever the mean held before; k = 4 gives 0.75.
    return static_cast<float>(static_cast<double>(k - 1) / static_cast<double>(k));
}

}  // namespace

extern "C" {

// Mode 1 gives the mean and every other mode the plain sum; an empty array gives 0 in both, since
// the divisor is held at 1 or more.
float ArraySum(const int32_t* mode, const int32_t* n, const float* a)
{
    double s = 0.0;
    for (int32_t i = 0; i < *n; ++i)
        s += a[i];
    if (*mode == 1)
        s /= static_cast<double>(std::max(*n, 1));
    return static_cast<float>(s);
}

// The largest magnitude, not the largest signed value; a NaN element never wins the comparison and
// is passed over.
float MaxArray(const int32_t* n, const float* a)
{
    // A single element is examined too (the original returned 0 for it).
    float m = 0.0f;
    for (int32_t i = 0; i < *n; ++i)
        m = std::max(m, std::fabs(a[i]));
    return m;
}

// The mean is not subtracted: the squares are taken about zero and divided by n - 1, so {3, 4}
// gives sqrt(25 / 1) = 5.
float SigmaArray(const int32_t* n, const float* a)
{
    if (*n <= 1)
        return 0.0f;
    double s = 0.0;
    for (int32_t i = 0; i < *n; ++i)
        s += static_cast<double>(a[i]) * a[i];
    return static_cast<float>(std::sqrt(s / static_cast<double>(*n - 1)));
}

// The distance from v to the nearest element, at most 1000000; v = 10 with {7, 14} gives 3. Fewer
// than two elements give 1000000 unexamined.
int32_t MinRange(const int32_t* v, const int32_t* n, const int32_t* ia)
{
    int64_t m = 1000000;
    if (*n <= 1)
        return static_cast<int32_t>(m);
    for (int32_t i = 0; i < *n; ++i) {
        // Formed in 64 bits, as the difference of two int32 values can overflow 32.
        const int64_t d = static_cast<int64_t>(ia[i]) - *v;
        m = std::min(m, d < 0 ? -d : d);
    }
    return static_cast<int32_t>(m);
}

// Updates m in place, so the calls for one mean must pass k = 1, 2, 3 and so on with the same m.
// With m = 4 after three traces, a = 8 at k = 4 gives 0.25 * 8 + 0.75 * 4 = 5.
void MeanArray(const int32_t* k, const int32_t* n, const float* a, float* m)
{
    // k counts the traces from 1; k = 0 would divide by zero.
    if (*n <= 1 || *k < 1)
        return;
    const float w = runningWeight(*k);
    const float u = 1.0f - w;
    for (int32_t i = 0; i < *n; ++i)
        m[i] = static_cast<float>(static_cast<double>(u) * a[i] + static_cast<double>(w) * m[i]);
}

void MeanPowerArray(const int32_t* k, const int32_t* n, const float* a, float* p)
{
    if (*n <= 1 || *k < 1)
        return;
    const float w = runningWeight(*k);
    const float u = 1.0f - w;
    for (int32_t i = 0; i < *n; ++i) {
        const double sq = static_cast<double>(a[i]) * a[i];
        p[i] = static_cast<float>(static_cast<double>(u) * sq + static_cast<double>(w) * p[i]);
    }
}

// The layers lie one after the other in a, and m receives the largest square of each, not the
// magnitude: {1, -3} gives 9. A layer without samples gives 0.
void MaxForLayers(const int32_t* nLayers, const int32_t* layerLength, const float* a, float* m)
{
    const int32_t len = std::max(*layerLength, 0);
    for (int32_t k = 0; k < *nLayers; ++k) {
        double best = 0.0;
        const float* run = a + static_cast<std::ptrdiff_t>(k) * len;
        for (int32_t j = 0; j < len; ++j)
            best = std::max(best, static_cast<double>(run[j]) * run[j]);
        m[k] = static_cast<float>(best);
    }
}

// Each element has its own threshold, and reaching it exactly counts as 1.
void ApplyThreshold(const int32_t* n, const float* t, float* a)
{
    for (int32_t i = 0; i < *n; ++i)
        a[i] = a[i] >= t[i] ? 1.0f : 0.0f;
}

// The bytes compare as signed values, and dst takes part in the comparison, so it must hold valid
// values before the first call.
void MaxBytes(const int32_t* n, const int8_t* src, int8_t* dst)
{
    for (int32_t i = 0; i < *n; ++i)
        if (src[i] > dst[i])
            dst[i] = src[i];
}

void CopyArray(const int32_t* n, const float* f, const float* a, float* b)
{
    if (*n <= 0)
        return;
    // A factor this close to 1 copies the samples bit for bit, and memmove allows a and b to
    // overlap. The scaling loop below runs forward, so there b may equal a but must not start
    // inside it further on.
    if (std::fabs(static_cast<double>(*f) - 1.0) <= 1e-6) {
        std::memmove(b, a, static_cast<std::size_t>(*n) * sizeof(float));
        return;
    }
    for (int32_t i = 0; i < *n; ++i)
        b[i] = static_cast<float>(static_cast<double>(*f) * a[i]);
}

void BCKGRemoval(const int32_t* n, float* a, const float* b)
{
    for (int32_t i = 0; i < *n; ++i)
        a[i] -= b[i];
}

void ApplySTC(const int32_t* n, float* a, const float* g)
{
    for (int32_t i = 0; i < *n; ++i)
        a[i] *= g[i];
}

void ComputeSTC(const int32_t* n, float* a, const float* g)
{
    ApplySTC(n, a, g);
}

void Dewow(const int32_t* n, float* a)
{
    if (*n <= 0)
        return;
    double s = 0.0;
    for (int32_t i = 0; i < *n; ++i)
        s += a[i];
    const float mean = static_cast<float>(s / static_cast<double>(*n));
    for (int32_t i = 0; i < *n; ++i)
        a[i] -= mean;
}

void ClearArray(const int32_t* n, const int32_t* w, float* a)
{
    guarded([&] {
        const int32_t len = *n;
        if (len <= 0 || *w < 0)
            return;
        if (*w >= len) {
            int32_t mode = 1;
            const float mean = ArraySum(&mode, n, a);
            for (int32_t i = 0; i < len; ++i)
                a[i] -= mean;
            return;
        }
        // 2h + 1 <= w + 1 <= n: every window fits in the trace.
        const int32_t h = *w / 2;
        // S[i] is the sum of the first i samples, so any window's sum is one difference, whatever
        // its width.
        std::vector<double> S(static_cast<std::size_t>(len) + 1, 0.0);
        for (int32_t i = 1; i <= len; ++i)
            S[static_cast<std::size_t>(i)] = S[static_cast<std::size_t>(i - 1)] + a[i - 1];
        std::vector<float> mean(static_cast<std::size_t>(len));
        for (int32_t i = 1; i <= len; ++i) {
            // Near the ends the window is shifted, not shortened, so the divisor stays 2h + 1.
            // With n = 10 and w = 4, h is 2: sample 1 uses 1..5 and sample 10 uses 6..10.
            const int32_t first = std::clamp(i - h, 1, len - 2 * h);
            const int32_t last = first + 2 * h;
            mean[static_cast<std::size_t>(i - 1)] = static_cast<float>(
                (S[static_cast<std::size_t>(last)] - S[static_cast<std::size_t>(first - 1)]) / (2.0 * h + 1.0));
        }
        // The trace is first written here, after both allocations, so a failed one leaves it
        // unchanged.
        for (int32_t i = 0; i < len; ++i)
            a[i] -= mean[static_cast<std::size_t>(i)];
    });
}

// The range arguments come end first for i but start first for j. The power in p is overwritten
// with decibels, so a second call on the same p would take the logarithm twice.
void SmoothArray(const int32_t* iEnd, const int32_t* iStart, const int32_t* jStart, const int32_t* jEnd,
                 const int32_t* half, float* p, float* g)
{
    const int32_t i1 = *iStart;
    const int32_t i2 = *iEnd;
    if (i1 < 1 || *jStart < 1)
        return;
    // The small term keeps the logarithm finite: zero power becomes -160 dB.
    for (int32_t i = i1; i <= i2; ++i)
        p[i - 1] = static_cast<float>(10.0 * std::log10(static_cast<double>(p[i - 1]) + 1e-16));
    for (int32_t j = *jStart; j <= *jEnd; ++j) {
        // The window stays inside the converted part.
        const int64_t lo = std::max<int64_t>(static_cast<int64_t>(j) - *half, i1);
        const int64_t hi = std::min<int64_t>(static_cast<int64_t>(j) + *half, i2);
        double s = 0.0;
        int64_t count = 0;
        for (int64_t k = lo; k <= hi; ++k, ++count)
            s += p[k - 1];
        const double m = s / static_cast<double>(std::max<int64_t>(count, 1));
        // The gain undoes the mean level as an amplitude: a steady power of 100 is 20 dB and gives
        // 0.1. A window with no converted samples has m = 0 and gives 1.
        g[j - 1] = static_cast<float>(std::pow(10.0, -m / 20.0));
    }
}

}  // extern "C"
