#include "LegacyShared/Fft.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Legacy {

namespace {

constexpr float kTwoPi = 6.283185f;
constexpr float kDegrees = 57.29578f;

// The size exponent, or -1 when n is no power of two (or below 2).
int exponentOf(int32_t n)
{
    int m = 1;
    while ((int64_t {1} << m) < n)
        ++m;
    return (int64_t {1} << m) == n ? m : -1;
}

// What a transform of one size and direction needs besides the data: the
// twiddles of each span (twiddle j of span `half` is W(j n / (2 half))), laid
// end to end from the first span (n/2) down, and the bit-reversal pairs.
// The twiddles are those the family builds, by repeated multiplication; they
// do not change, so they are built once per size, direction and thread.
struct Plan {
    std::vector<Complex> spans;
    std::vector<std::pair<int32_t, int32_t>> swaps;
};

const Plan& planOf(int32_t n, int m, float direction)
{
    thread_local std::array<std::array<std::unique_ptr<Plan>, 2>, 31> plans;
    std::unique_ptr<Plan>& slot = plans[static_cast<std::size_t>(m)][direction > 0.0f ? 1 : 0];
    if (slot)
        return *slot;
    auto plan = std::make_unique<Plan>();
    // Twiddles by repeated multiplication, as the family builds them.
    std::vector<Complex> w(static_cast<std::size_t>(n));
    const Complex step(std::cos(kTwoPi / static_cast<float>(n)), direction * std::sin(kTwoPi / static_cast<float>(n)));
    w[0] = Complex(1.0f, 0.0f);
    for (int32_t k = 1; k < n; ++k)
        w[static_cast<std::size_t>(k)] = w[static_cast<std::size_t>(k - 1)] * step;
    plan->spans.reserve(static_cast<std::size_t>(n));
    for (int32_t half = n / 2, stride = 1; half >= 1; half /= 2, stride *= 2)
        for (int32_t j = 0; j < half; ++j)
            plan->spans.push_back(w[static_cast<std::size_t>(j) * static_cast<std::size_t>(stride)]);
    for (int32_t i = 0, j = 0; i < n; ++i) {
        if (i < j)
            plan->swaps.emplace_back(i, j);
        int32_t bit = n >> 1;
        while (bit >= 1 && (j & bit)) {
            j ^= bit;
            bit >>= 1;
        }
        j |= bit;
    }
    slot = std::move(plan);
    return *slot;
}

// One span's butterflies, j = from .. half - 1 of every group: a(g + j) :=
// u + v and a(g + j + half) := (u - v) W, u and v the pair's values.
void butterflies(Complex* a, int32_t n, int32_t half, const Complex* twiddles, int32_t from)
{
    for (int32_t g = 0; g < n; g += 2 * half)
        for (int32_t j = from; j < half; ++j) {
            const Complex u = a[g + j];
            const Complex v = a[g + j + half];
            a[g + j] = u + v;
            a[g + j + half] = (u - v) * twiddles[j];
        }
}

#if defined(__GNUC__) && defined(__x86_64__)
bool haveAvx()
{
    static const bool have = __builtin_cpu_supports("avx");
    return have;
}

// The same four pairs at a time. The product is the complex product's own
// arithmetic, re = a c - b d and im = a d + b c, each product and sum rounded
// as there (no fused operations); where one comes out not a number, the four
// pairs are worked out one at a time by the complex product itself, which
// then recovers infinities as it does.
__attribute__((target("avx"))) void butterfliesAvx(Complex* a, int32_t n, int32_t half, const Complex* twiddles)
{
    float* f = reinterpret_cast<float*>(a);
    const float* t = reinterpret_cast<const float*>(twiddles);
    for (int32_t g = 0; g < n; g += 2 * half) {
        for (int32_t j = 0; j < half; j += 4) {
            float* p = f + 2 * (g + j);
            float* q = f + 2 * (g + j + half);
            const __m256 u = _mm256_loadu_ps(p);
            const __m256 v = _mm256_loadu_ps(q);
            const __m256 z = _mm256_sub_ps(u, v);
            const __m256 w = _mm256_loadu_ps(t + 2 * j);
            const __m256 real = _mm256_moveldup_ps(w);
            const __m256 imag = _mm256_movehdup_ps(w);
            const __m256 product =
                _mm256_addsub_ps(_mm256_mul_ps(z, real), _mm256_mul_ps(_mm256_permute_ps(z, 0xB1), imag));
            _mm256_storeu_ps(p, _mm256_add_ps(u, v));
            if (_mm256_movemask_ps(_mm256_cmp_ps(product, product, _CMP_UNORD_Q)) == 0) {
                _mm256_storeu_ps(q, product);
                continue;
            }
            alignas(32) float us[8], vs[8];
            _mm256_store_ps(us, u);
            _mm256_store_ps(vs, v);
            for (int32_t k = 0; k < 4; ++k) {
                const Complex uk(us[2 * k], us[2 * k + 1]);
                const Complex vk(vs[2 * k], vs[2 * k + 1]);
                a[g + j + half + k] = (uk - vk) * twiddles[j + k];
            }
        }
    }
}
#endif

void transform(int32_t n, Complex* a, Complex* b, float direction)
{
    if (n < 1)
        return;
    const int m = exponentOf(n);
    if (m > 0) {
        const Plan& plan = planOf(n, m, direction);
        // Decimation in frequency on data in natural order.
        const Complex* twiddles = plan.spans.data();
        for (int32_t half = n / 2; half >= 1; twiddles += half, half /= 2) {
#if defined(__GNUC__) && defined(__x86_64__)
            if (half >= 4 && haveAvx()) {
                butterfliesAvx(a, n, half, twiddles);
                continue;
            }
#endif
            butterflies(a, n, half, twiddles, 0);
        }
        for (const auto& [i, j] : plan.swaps)
            std::swap(a[i], a[j]);
    }
    if (direction > 0.0f) {
        const float scale = 1.0f / static_cast<float>(n);
        for (int32_t k = 0; k < n; ++k)
            a[k] *= scale;
    }
    std::copy(a, a + n, b);
}

// The positive half of the 8192-point spectrum of x, transformed back.
std::vector<Complex> analytic(int32_t n, const float* x)
{
    std::vector<Complex> a(kFftSize), b(kFftSize);
    for (int32_t i = 0; i < n; ++i)
        a[static_cast<std::size_t>(i)] = Complex(x[i], 0.0f);
    FftForward(kFftSize, a.data(), b.data());
    for (int32_t k = 4095; k < kFftSize; ++k)
        b[static_cast<std::size_t>(k)] = Complex(0.0f, 0.0f);
    FftInverse(kFftSize, b.data(), a.data());
    return a;
}

}  // namespace

void FftForward(int32_t n, Complex* a, Complex* b)
{
    transform(n, a, b, -1.0f);
}

void FftInverse(int32_t n, Complex* a, Complex* b)
{
    transform(n, a, b, 1.0f);
}

void GetSpectrum(int32_t n, float* x)
{
    // The work buffer holds 8192 entries.
    if (n < 1 || n > kFftSize)
        return;
    std::vector<Complex> a(static_cast<std::size_t>(n)), b(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        a[static_cast<std::size_t>(i)] = Complex(x[i], 0.0f);
    FftForward(n, a.data(), b.data());
    const float scale = 1.0f / std::sqrt(static_cast<float>(n));
    for (int32_t k = 0; k < n; ++k) {
        const Complex c = b[static_cast<std::size_t>(k)];
        x[k] = std::sqrt(c.real() * c.real() + c.imag() * c.imag()) * scale;
    }
}

void HilbertFilter(int32_t n, const float* x, float* amp, float* phase)
{
    if (n < 1 || n > kFftSize)
        return;
    const std::vector<Complex> z = analytic(n, x);
    for (int32_t i = 0; i < n; ++i) {
        const Complex c = z[static_cast<std::size_t>(i)];
        amp[i] = std::sqrt(c.real() * c.real() + c.imag() * c.imag());
        phase[i] = std::atan2(c.imag(), c.real()) * kDegrees;
    }
}

bool AnalyticPhase(int32_t n, const float* x, float* phase)
{
    if (n < 1 || n > kFftSize)
        return false;
    const std::vector<Complex> z = analytic(n, x);
    for (int32_t i = 0; i < n; ++i)
        phase[i] = std::atan2(z[static_cast<std::size_t>(i)].imag(), z[static_cast<std::size_t>(i)].real()) * kDegrees;
    return true;
}

}  // namespace Legacy
