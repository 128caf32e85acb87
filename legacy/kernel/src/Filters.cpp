// The trace filters: the kernel's own band-pass of two running means (on
// the trace or on the trace with a mirrored end), the running maximum and
// the envelope, and the family's shared notch, user filter and spectrum.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <string_view>
#include <vector>

#include "Kernel.h"
#include "LegacyShared/Fft.h"
#include "LegacyShared/TraceFilters.h"
#include "TraceEngine/TraceEngine.h"

using namespace TraceEngine;

namespace {

// The work storage, whose sizes bound the trace lengths.
constexpr int32_t kRunningSums = 20513;
constexpr int32_t kLowPassCopy = 20000;
constexpr int32_t kMirror = 128;
constexpr int32_t kPaddedTrace = 8192;

std::array<double, kRunningSums> runningSums {};
std::array<float, kLowPassCopy> lowPassCopy {};
std::array<float, kPaddedTrace> paddedTrace {};
std::array<Legacy::Complex, Legacy::kFftSize> hilbertIn {};
std::array<Legacy::Complex, Legacy::kFftSize> hilbertOut {};

// The running-mean length for cut-off f: NINT(c / (f dt + 1e-16)) in single
// precision, as the shared kernels form it; 0 when f <= 0.
int64_t meanLength(float c, float f, float dt)
{
    if (!(f > 0.0f))
        return 0;
    const float v = c / (f * dt + 1e-16f);
    if (std::isnan(v))
        return 0;
    if (!(std::fabs(v) < 9.0e18f))
        return v > 0 ? INT64_MAX : INT64_MIN;
    return std::llround(v);
}

struct BandPass {
    int64_t L1;  // high-pass length; acts when 2 <= L1 < n
    int64_t L2;  // low-pass length; acts when L2 >= 2
    int32_t n;
    bool highPass() const { return L1 >= 2 && L1 < n; }
    bool lowPass() const { return L2 >= 2; }
    // Whether the work storage holds the trace.
    bool fits() const
    {
        return n <= kLowPassCopy && (!highPass() || static_cast<int64_t>(n) + L1 + 1 <= kRunningSums);
    }
};

BandPass bandPass(float dt, float fLow, float fHigh, int32_t n)
{
    return {meanLength(0.7535f, fLow, dt), meanLength(0.45f, fHigh, dt), n};
}

// x(i) minus the mean of the 2h - 1 samples around it, the trace continued
// past its end by x(n - L1 .. n - 1) and preceded by zeros.
void highPassContinued(int64_t L1, int32_t n, float* x)
{
    const int64_t h = L1 / 2 + 1;
    double* S = runningSums.data();
    S[0] = 0.0;
    for (int64_t k = 1; k <= n; ++k)
        S[k] = S[k - 1] + x[k - 1];
    for (int64_t k = 1; k <= L1; ++k)
        S[n + k] = S[n + k - 1] + x[n - L1 + k - 2];
    const double width = static_cast<double>(2 * h - 1);
    for (int64_t i = 1; i <= n; ++i) {
        const double before = i - h >= 0 ? S[i - h] : 0.0;
        x[i - 1] = static_cast<float>(x[i - 1] - (S[i + h - 1] - before) / width);
    }
}

// x(i) = the sum of the 2h + 1 samples around it divided by L2, samples
// before and past the trace counted as 0.
void lowPassWide(int64_t L2, int32_t n, float* x)
{
    const int64_t h = L2 / 2 + 1;
    std::copy(x, x + n, lowPassCopy.begin());
    double* S = runningSums.data();
    S[0] = 0.0;
    for (int32_t k = 1; k <= n; ++k)
        S[k] = S[k - 1] + lowPassCopy[static_cast<std::size_t>(k - 1)];
    const double divisor = static_cast<double>(L2);
    for (int64_t i = 1; i <= n; ++i) {
        const int64_t lo = std::max<int64_t>(i - h, 1);
        const int64_t hi = std::min<int64_t>(i + h, n);
        x[i - 1] = static_cast<float>((S[hi] - S[lo - 1]) / divisor);
    }
}

void applyBandPass(const BandPass& b, float* x)
{
    if (b.highPass())
        highPassContinued(b.L1, b.n, x);
    if (b.lowPass())
        lowPassWide(b.L2, b.n, x);
}

}  // namespace

extern "C" {

void FilterFir(const float* dt, const float* fLow, const float* fHigh, const int32_t* n, float* a)
{
    // dt = 0 would make both means as long as 0.45 / 1e-16 samples: the
    // low-pass would divide the trace's sum by 4.5e15.
    if (*n < 1 || !(*dt != 0.0f))
        return;
    const BandPass b = bandPass(*dt, *fLow, *fHigh, *n);
    if (!b.fits())
        return;
    applyBandPass(b, a);
}

void FilterFirA(const float* dt, const float* fLow, const float* fHigh, const int32_t* n, float* a)
{
    // The mirror takes the last 128 samples; the padded trace holds 8192.
    const int32_t len = *n;
    if (len < kMirror || len > kPaddedTrace - kMirror || !(*dt != 0.0f))
        return;
    float* w = paddedTrace.data();
    std::copy(a, a + len, w);
    for (int32_t k = 1; k <= kMirror; ++k)
        w[len + k - 1] = a[len - k];
    const BandPass b = bandPass(*dt, *fLow, *fHigh, len + kMirror);
    applyBandPass(b, w);
    std::copy(w, w + len, a);
}

void FilterMax(const int32_t* half, const int32_t* n, float* a)
{
    guarded([&] {
        const int32_t len = *n;
        if (len < 1 || *half < 0)
            return;
        const int64_t h = std::min<int64_t>(*half, len);
        // The largest magnitude of a sliding window: indices of decreasing
        // magnitudes.
        std::vector<float> m(static_cast<std::size_t>(len));
        std::deque<int64_t> q;
        int64_t next = 0;
        for (int64_t i = 0; i < len; ++i) {
            for (; next < len && next <= i + h; ++next) {
                while (!q.empty() && std::fabs(a[q.back()]) <= std::fabs(a[next]))
                    q.pop_back();
                q.push_back(next);
            }
            while (q.front() < i - h)
                q.pop_front();
            m[static_cast<std::size_t>(i)] = std::fabs(a[q.front()]);
        }
        std::copy(m.begin(), m.end(), a);
    });
}

void FilterHilbert(const int32_t* n, float* a)
{
    const int32_t len = *n;
    if (len < 1 || len > Legacy::kFftSize)
        return;
    int32_t N = 512;
    while (N < Legacy::kFftSize && 2 * static_cast<int64_t>(len) > N)
        N *= 2;
    Legacy::Complex* X = hilbertIn.data();
    Legacy::Complex* Y = hilbertOut.data();
    for (int32_t i = 0; i < N; ++i)
        X[i] = Legacy::Complex(i < len ? a[i] : 0.0f, 0.0f);
    Legacy::FftForward(N, X, Y);
    // From the element before the Nyquist element (N / 2, 1-based) on.
    std::fill(Y + (N / 2 - 1), Y + N, Legacy::Complex(0.0f, 0.0f));
    Legacy::FftInverse(N, Y, X);
    for (int32_t i = 0; i < len; ++i) {
        const double re = X[i].real();
        const double im = X[i].imag();
        a[i] = static_cast<float>(std::sqrt(re * re + im * im));
    }
}

void FilterNotch(const float* fLow, const float* fHigh, const float* dt, const int32_t* n, float* a)
{
    guarded([&] { Legacy::NotchFreq(*fLow, *fHigh, *dt, *n, a); });
}

void FilterUDinit(const char* text, int32_t length)
{
    guarded([&] {
        Legacy::LoadUserFilter(std::string_view(text, static_cast<std::size_t>(std::max(length, 0))));
    });
}

void FilterUD(const int32_t* n, float* a)
{
    guarded([&] { Legacy::UserFilter(*n, a); });
}

void GetSpectrum(const int32_t* n, float* a)
{
    guarded([&] { Legacy::GetSpectrum(*n, a); });
}

}  // extern "C"
