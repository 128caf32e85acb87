// The family's transform against the one it replaced, kept here as the
// reference: twiddles rebuilt at every call and every butterfly through the
// complex product. Results must agree to the bit (a NaN being any NaN), for
// sizes from 1 to 8192 (and sizes no power of two, which are only scaled and
// copied), data with zeros of both signs, infinities and NaNs included.
#include <LegacyShared/Fft.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using Legacy::Complex;

void referenceTransform(int32_t n, Complex* a, Complex* b, float direction)
{
    if (n < 1)
        return;
    int m = 1;
    while ((int64_t {1} << m) < n)
        ++m;
    if ((int64_t {1} << m) != n)
        m = -1;
    if (m > 0) {
        std::vector<Complex> w(static_cast<std::size_t>(n));
        const Complex step(std::cos(6.283185f / static_cast<float>(n)), direction * std::sin(6.283185f / static_cast<float>(n)));
        w[0] = Complex(1.0f, 0.0f);
        for (int32_t k = 1; k < n; ++k)
            w[static_cast<std::size_t>(k)] = w[static_cast<std::size_t>(k - 1)] * step;
        for (int32_t half = n / 2, stride = 1; half >= 1; half /= 2, stride *= 2)
            for (int32_t g = 0; g < n; g += 2 * half)
                for (int32_t j = 0; j < half; ++j) {
                    const Complex u = a[g + j];
                    const Complex v = a[g + j + half];
                    a[g + j] = u + v;
                    a[g + j + half] = (u - v) * w[static_cast<std::size_t>(j) * static_cast<std::size_t>(stride)];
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

// The same bits, a NaN counting as any NaN: which of two NaN operands an
// operation passes on is the compiler's choice of operand order.
bool sameValue(float x, float y)
{
    return (std::isnan(x) && std::isnan(y)) || std::memcmp(&x, &y, sizeof x) == 0;
}

bool sameBits(const std::vector<Complex>& x, const std::vector<Complex>& y)
{
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!sameValue(x[i].real(), y[i].real()) || !sameValue(x[i].imag(), y[i].imag()))
            return false;
    return true;
}

// Random values, some exactly zero of either sign, and, when asked, a few
// infinities and NaNs.
std::vector<Complex> data(int32_t n, unsigned seed, bool specials)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    std::uniform_int_distribution<int> pick(0, 40);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Complex> v(static_cast<std::size_t>(n));
    for (Complex& c : v) {
        float parts[2];
        for (float& p : parts) {
            const int k = pick(random);
            p = k == 0 ? 0.0f : k == 1 ? -0.0f : specials && k == 2 ? inf : specials && k == 3 ? -inf
                                                                 : specials && k == 4 ? nan : value(random);
        }
        c = Complex(parts[0], parts[1]);
    }
    return v;
}

TEST(FftReference, TransformsAsTheOneTheyReplaced)
{
    std::vector<int32_t> sizes;
    for (int32_t n = 1; n <= Legacy::kFftSize; n *= 2)
        sizes.push_back(n);
    for (int32_t n : {3, 6, 100, 1000})
        sizes.push_back(n);
    for (int32_t n : sizes)
        for (bool specials : {false, true})
            for (bool inverse : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "n " << n << (specials ? " with specials" : "")
                                                  << (inverse ? " inverse" : " forward"));
                // Twice, so that the second call uses what the first built.
                for (unsigned seed : {1u, 2u}) {
                    std::vector<Complex> a = data(n, seed + static_cast<unsigned>(n), specials), b(a.size());
                    std::vector<Complex> ra = a, rb(a.size());
                    if (inverse) {
                        Legacy::FftInverse(n, a.data(), b.data());
                        referenceTransform(n, ra.data(), rb.data(), 1.0f);
                    } else {
                        Legacy::FftForward(n, a.data(), b.data());
                        referenceTransform(n, ra.data(), rb.data(), -1.0f);
                    }
                    ASSERT_TRUE(sameBits(b, rb));
                    ASSERT_TRUE(sameBits(a, ra));
                }
            }
}

}  // namespace
