// Start time, shifts and resampling. The start-time search is the family's
// shared one (positive-peak mode), its result held inside the trace.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "Kernel.h"
#include "LegacyShared/StartTime.h"
#include "TraceEngine/TraceEngine.h"

using namespace TraceEngine;

namespace {

constexpr int32_t kMeanTraceSize = 10011;
constexpr int32_t kLargestOversampling = 32;

// The mean trace of IdStartTime and the weights of OverSampling.
std::array<float, kMeanTraceSize> meanTrace {};
std::array<std::pair<float, float>, kLargestOversampling> oversamplingWeights {};

// Two samples past the sign change after the largest positive sample of
// x(start..end), at most end (the search gives end + 2 when the sign never
// changes, which would index past the trace).
int32_t startSearch(int32_t start, int32_t end, const float* x)
{
    return std::min(Legacy::findStartSample("POS", start, end, x, end), end);
}

// a(1 .. n - s + 1) = a(s .. n), the moves upward.
void moveUp(int32_t n, int32_t s, float* a)
{
    std::memmove(a, a + (s - 1), static_cast<std::size_t>(n - s + 1) * sizeof(float));
}

}  // namespace

extern "C" {

void ZeroCross(int32_t* start, const int32_t* end, const float* x)
{
    if (*end < 1)
        return;
    *start = startSearch(*start, *end, x);
}

int32_t IdStartTime(const int32_t* nTraces, const int32_t* nSamples, const float* data)
{
    // Without a trace that the mean buffer holds, sample 1: a shift by it
    // moves nothing.
    const int32_t nt = *nTraces;
    const int32_t ns = *nSamples;
    if (nt < 1 || ns < 1 || ns > kMeanTraceSize)
        return 1;
    for (int32_t j = 0; j < ns; ++j) {
        double s = 0.0;
        for (int32_t k = 0; k < nt; ++k)
            s += data[static_cast<std::ptrdiff_t>(k) * ns + j];
        meanTrace[static_cast<std::size_t>(j)] = static_cast<float>(s / nt);
    }
    return startSearch(1, ns, meanTrace.data());
}

void ShiftDataUp(const int32_t* nTraces, const int32_t* nSamples, const int32_t* s, float* data)
{
    const int32_t ns = *nSamples;
    if (*s < 1 || *s > ns)
        return;
    for (int32_t k = 0; k < *nTraces; ++k)
        moveUp(ns, *s, data + static_cast<std::ptrdiff_t>(k) * ns);
}

void ShiftDataUp1(const int32_t* nTraces, const int32_t* nSamples, const int32_t* s, float* data)
{
    const int32_t ns = *nSamples;
    for (int32_t k = 0; k < *nTraces; ++k) {
        const int32_t sk = s[k];
        if (sk <= 1 || sk > ns)
            continue;
        float* trace = data + static_cast<std::ptrdiff_t>(k) * ns;
        moveUp(ns, sk, trace);
        std::fill(trace + (ns - sk + 1), trace + ns, 0.0f);
    }
}

void ShiftSweepUp(const int32_t* n, const int32_t* s, float* a)
{
    if (*s < 1 || *s > *n)
        return;
    moveUp(*n, *s, a);
}

void ShiftSoilcalibration(const int32_t* n, const int32_t* s, float* a)
{
    if (*n < 1 || *s < 1)
        return;
    // Past the trace only zeros: s > n clears it.
    const int32_t kept = *s <= *n ? *n - *s + 1 : 0;
    if (kept > 0)
        moveUp(*n, *s, a);
    std::fill(a + kept, a + *n, 0.0f);
}

void OverSampling(const int32_t* nIn, const int32_t* nOut, const float* in, float* out)
{
    const int32_t ni = *nIn;
    const int32_t no = *nOut;
    if (ni < 1 || no < 1)
        return;
    const int32_t m = no / ni;
    if (m > kLargestOversampling)
        return;
    for (int32_t c = 1; c <= m; ++c) {
        const float w = static_cast<float>(c) / static_cast<float>(m);
        oversamplingWeights[static_cast<std::size_t>(c - 1)] = {w, 1.0f - w};
    }
    out[0] = in[0];
    int32_t i = 1;
    for (int32_t k = 1; k <= ni - 1; ++k) {
        for (int32_t c = 1; c <= m; ++c) {
            ++i;
            const auto [w, u] = oversamplingWeights[static_cast<std::size_t>(c - 1)];
            if (i <= no)
                out[i - 1] = static_cast<float>(static_cast<double>(w) * in[k] + static_cast<double>(u) * in[k - 1]);
        }
    }
    for (int32_t j = i + 1; j <= no; ++j)
        out[j - 1] = in[ni - 1];
}

void SubSampling(const int32_t* nIn, const int32_t* nOut, const float* src, float* dst)
{
    const int32_t ni = *nIn;
    const int32_t no = *nOut;
    if (ni < 1 || no < 1)
        return;
    const int64_t step = std::max(ni / no, 1);
    const int64_t count = (static_cast<int64_t>(ni) + step - 1) / step;
    // At most nOut values: dst holds no more (the original wrote count).
    const int64_t written = std::min<int64_t>(count, no);
    for (int64_t j = 1; j <= written; ++j)
        std::memcpy(dst + (j - 1), src + (j - 1) * step, sizeof(float));
    std::memcpy(dst + (no - 1), src + (ni - 1), sizeof(float));
}

}  // extern "C"
