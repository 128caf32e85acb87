#include "LegacyShared/Fft.h"

#include <cmath>
#include <vector>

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

void transform(int32_t n, Complex* a, Complex* b, float direction)
{
    if (n < 1)
        return;
    const int m = exponentOf(n);
    if (m > 0) {
        // Twiddles by repeated multiplication, as the family builds them.
        std::vector<Complex> w(static_cast<std::size_t>(n));
        const Complex step(std::cos(kTwoPi / static_cast<float>(n)), direction * std::sin(kTwoPi / static_cast<float>(n)));
        w[0] = Complex(1.0f, 0.0f);
        for (int32_t k = 1; k < n; ++k)
            w[static_cast<std::size_t>(k)] = w[static_cast<std::size_t>(k - 1)] * step;
        // Decimation in frequency on data in natural order.
        for (int32_t half = n / 2, stride = 1; half >= 1; half /= 2, stride *= 2) {
            for (int32_t g = 0; g < n; g += 2 * half) {
                for (int32_t j = 0; j < half; ++j) {
                    const Complex u = a[g + j];
                    const Complex v = a[g + j + half];
                    a[g + j] = u + v;
                    a[g + j + half] = (u - v) * w[static_cast<std::size_t>(j) * static_cast<std::size_t>(stride)];
                }
            }
        }
        for (int32_t i = 0, j = 0; i < n; ++i) {
            if (i < j)
                std::swap(a[i], a[j]);
            int32_t bit = n >> 1;
            while (bit >= 1 && (j & bit)) {
                j ^= bit;
                bit >>= 1;
            }
            j |= bit;
        }
    }
    if (direction > 0.0f) {
        const float scale = 1.0f / static_cast<float>(n);
        for (int32_t k = 0; k < n; ++k)
            a[k] *= scale;
    }
    for (int32_t k = 0; k < n; ++k)
        b[k] = a[k];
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
