/*
 * Filters traces in place, by running means, in the frequency domain, by a loaded 17-point filter,
 * or by subtracting means of neighbouring samples or traces. The public mean filters all lead to
 * movingMean, and the band-pass and notch filters to frequencyFilter. Parameters that rule a
 * filter out leave the trace unchanged instead of reporting an error. The only state kept between
 * calls is the user filter, which LoadUserFilter sets and UserFilter reads.
 */
#include "LegacyShared/TraceFilters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "LegacyShared/Fft.h"
#include "LegacyShared/FreeFormat.h"

namespace Legacy {

namespace {

// Nearest integer, halves away from zero; saturated, NaN gives 0.
int64_t nint(float v)
{
    // The negated test also catches NaN, so llround only sees values that fit its result.
    if (!(std::fabs(v) < 9.0e18f))
        return std::isnan(v) ? 0 : (v > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min());
    return std::llround(v);
}

enum class Pass { Low, High };

// Takes the mean over a window of about c / (f * d) samples from prefix sums, so the cost does not
// grow with the window. Low keeps the mean, High subtracts it. With c 0.45, f 25 and d 0.002 the
// length is 9 and h is 5, giving samples i-4..i+4; an even length of 8 also gives 9.
void movingMean(Pass pass, float c, float f, float d, int32_t n, float* x)
{
    if (!(f > 0.0f) || n < 1)
        return;
    const int64_t length = nint(c / (f * d + 1e-16f));
    if (length < 2 || (pass == Pass::High && length >= n))
        return;
    const int64_t h = length / 2 + 1;
    // The sums are complete before x is overwritten, which is what allows filtering in place.
    std::vector<double> s(static_cast<std::size_t>(n) + 1, 0.0);
    for (int32_t i = 1; i <= n; ++i)
        s[static_cast<std::size_t>(i)] = s[static_cast<std::size_t>(i - 1)] + x[i - 1];
    int64_t m = 0;
    for (int64_t i = 1; i <= n; ++i) {
        // The half width shrinks near both ends so that the window stays centred and inside the
        // trace.
        const int64_t b = std::min({i, h, n - i + 1});
        // m never decreases: the divisor grows with the window at the start, but keeps its widest
        // value while the window shrinks at the end.
        m = std::max(m, b);
        const double mean = (s[static_cast<std::size_t>(i + b - 1)] - s[static_cast<std::size_t>(i - b)])
                            / static_cast<double>(2 * m - 1);
        float& v = x[i - 1];
        v = pass == Pass::Low ? static_cast<float>(mean) : static_cast<float>(v - mean);
    }
}

// D is the sum of the absolute values in C; 0 means no usable filter is loaded.
struct UserFilterState {
    std::array<float, 17> C {};  // C(-8..8)
    float D = 0.0f;
};

UserFilterState& userFilter()
{
    static UserFilterState state;
    return state;
}

// Zeroes bins lo..hi (1-based) of the spectrum, inside 1..8192 only.
void zeroBins(std::vector<Complex>& b, int64_t lo, int64_t hi)
{
    lo = std::max<int64_t>(lo, 1);
    hi = std::min<int64_t>(hi, kFftSize);
    for (int64_t k = lo; k <= hi; ++k)
        b[static_cast<std::size_t>(k - 1)] = Complex(0.0f, 0.0f);
}

enum class Band { Pass, Stop };

// Zero-pads the trace to kFftSize, clears bins and keeps the real part of the inverse. With dt
// 0.002, f1 10 and f2 60, k1 is 164 and k2 is 983: Pass keeps bins 165..983 and 7210..8028, Stop
// clears 164..983 and 7210..8029.
void frequencyFilter(Band band, float f1, float f2, float dt, int32_t n, float* x)
{
    if (n < 1 || n > kFftSize)
        return;
    constexpr float N = static_cast<float>(kFftSize);
    std::vector<Complex> a(kFftSize), b(kFftSize);
    for (int32_t i = 0; i < n; ++i)
        a[static_cast<std::size_t>(i)] = Complex(x[i], 0.0f);
    const int64_t k1 = std::min<int64_t>(4095, nint(f1 * dt * N));
    const int64_t k2 = std::min<int64_t>(4096, std::max(k1, nint(f2 * dt * N)));
    FftForward(kFftSize, a.data(), b.data());
    if (band == Band::Pass) {
        // A lower edge that rounds to 0 or 1 removes no low bins, so the trace keeps its mean.
        if (k1 > 1) {
            zeroBins(b, 1, k1);
            zeroBins(b, kFftSize + 1 - k1, kFftSize);
        }
        if (k2 > k1)
            zeroBins(b, k2 + 1, kFftSize - k2);
    } else {
        zeroBins(b, k1, k2);
        zeroBins(b, kFftSize + 1 - k2, kFftSize + 1 - k1);
    }
    FftInverse(kFftSize, b.data(), a.data());
    for (int32_t i = 0; i < n; ++i)
        x[i] = a[static_cast<std::size_t>(i)].real();
}

}  // namespace

void LowPassMean(float f, float d, int32_t n, float* x)
{
    movingMean(Pass::Low, 0.45f, f, d, n, x);
}

void HighPassMean(float f, float d, int32_t n, float* x)
{
    movingMean(Pass::High, 0.7535f, f, d, n, x);
}

void HighPassMeanPadded(float f, float d, int32_t n, float* x)
{
    if (!(f > 0.0f) || n < 1)
        return;
    // k counts the non-zero samples and then serves as the length of the data: 3, 5, 4, 0, 0 gives
    // k = 3 and becomes 3, 5, 4, 4, 4. This avoids a step down to zero that the running mean would
    // smear back into the data.
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i)
        if (std::fabs(x[i]) >= 1e-9f)
            ++k;
    // Without a non-zero sample there is no value to pad with.
    if (k == 0)
        return;
    for (int32_t i = k; i < n; ++i)
        x[i] = x[k - 1];
    HighPassMean(f, d, n, x);
}

void BandPassTime(float f1, float f2, float d, int32_t n, float* x)
{
    if (!(f1 < f2))
        return;
    // Each stage can drop out by itself: with f1 at 0 only the low pass runs.
    HighPassMean(f1, d, n, x);
    LowPassMean(f2, d, n, x);
}

void BandPassSpace(float f1, float f2, float d, int32_t n, float* x)
{
    if (!(f1 < f2))
        return;
    HighPassMeanPadded(f1, d, n, x);
    LowPassMean(f2, d, n, x);
}

void BandPassFreq(float f1, float f2, float dt, int32_t n, float* x)
{
    frequencyFilter(Band::Pass, f1, f2, dt, n, x);
}

void NotchFreq(float f1, float f2, float dt, int32_t n, float* x)
{
    frequencyFilter(Band::Stop, f1, f2, dt, n, x);
}

void EnvelopeFreq(int32_t n, float* x)
{
    if (n < 1 || n > kFftSize)
        return;
    std::vector<float> amp(static_cast<std::size_t>(n)), phase(static_cast<std::size_t>(n));
    HilbertFilter(n, x, amp.data(), phase.data());
    std::copy(amp.begin(), amp.end(), x);
}

bool LoadUserFilter(std::string_view text)
{
    std::array<float, 17> c;
    // Values the text does not supply stay NaN and fail the check below, so a short list is
    // refused and the earlier filter stays in force.
    c.fill(std::numeric_limits<float>::quiet_NaN());
    FreeFormat::readReals(text, c.data(), 17);
    if (!std::all_of(c.begin(), c.end(), [](float v) { return std::isfinite(v); }))
        return false;
    UserFilterState& u = userFilter();
    u.C = c;
    u.D = 0.0f;
    for (float v : c)
        u.D += std::fabs(v);
    return true;
}

void UserFilter(int32_t n, float* x)
{
    const UserFilterState& u = userFilter();
    if (n < 1 || !(u.D != 0.0f))
        return;
    std::vector<float> y(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        float sum = 0.0f;
        for (int32_t k = -8; k <= 8; ++k) {
            const int32_t j = i + k;
            // Points beyond the ends are skipped, yet the sum is still divided by the full D. With
            // 17 ones, the first output is the sum of x[0..8] over 17.
            if (j >= 0 && j < n)
                sum += u.C[static_cast<std::size_t>(k + 8)] * x[j];
        }
        y[static_cast<std::size_t>(i)] = sum / u.D;
    }
    std::copy(y.begin(), y.end(), x);
}

void RemoveTraceMean(int32_t h, int32_t s0, int32_t n, float* x)
{
    if (n < 1)
        return;
    if (h <= 0) {
        float sum = 0.0f;
        for (int32_t j = 0; j < n; ++j)
            sum += x[j];
        const float mean = sum / static_cast<float>(n);
        for (int32_t j = 0; j < n; ++j)
            x[j] -= mean;
        return;
    }
    // Neighbours are read from a copy, since x changes as the loop advances.
    const std::vector<float> t(x, x + n);
    const int64_t first = std::max<int64_t>(s0, 1);
    for (int64_t j = first; j <= n; ++j) {
        float sum = 0.0f;
        int32_t count = 0;
        // The sample itself is left out of its mean, and samples before first are neither used nor
        // changed. A sample with no neighbours has sum 0 and keeps its value.
        for (int64_t k = std::max<int64_t>(j - h, first); k <= j - 1; ++k, ++count)
            sum += t[static_cast<std::size_t>(k - 1)];
        for (int64_t k = j + 1; k <= std::min<int64_t>(j + h, n); ++k, ++count)
            sum += t[static_cast<std::size_t>(k - 1)];
        x[j - 1] -= sum / static_cast<float>(std::max(count, 1));
    }
}

void SubtractNeighbourMean(int32_t i, int32_t h, int32_t nring, int32_t ns, int32_t j1, int32_t j2, const float* w,
                           float* x)
{
    // No neighbours, or samples past the ring's rows, are left alone.
    if (h <= 0 || nring < 1)
        return;
    j1 = std::max(j1, 1);
    j2 = std::min(j2, ns);
    for (int32_t j = j1; j <= j2; ++j) {
        float sum = 0.0f;
        for (int32_t k = -h; k <= h; ++k) {
            if (k == 0)
                continue;
            // Wraps around the ring in both directions: i 1, k -2 and nring 5 give slot 4. The
            // second modulo handles sums still negative after adding nring once. Slots of one
            // sample j lie next to each other in w.
            const int64_t slot = ((static_cast<int64_t>(i) + k + nring) % nring + nring) % nring;
            sum += w[slot + static_cast<int64_t>(j - 1) * nring];
        }
        x[j - 1] -= sum / static_cast<float>(2 * h);
    }
}

}  // namespace Legacy
