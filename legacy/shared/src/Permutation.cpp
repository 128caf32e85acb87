#include "LegacyShared/Permutation.h"

#include <cmath>
#include <utility>
#include <vector>

namespace Legacy {

namespace {

// The scrambler's constants: four cosines of linear functions of t, whose
// summed magnitude (at most 4) is scaled by kFraction into 0..1.
constexpr double kMultiplier[4] = {3.1, 7.3, 13.7, 29.1};
constexpr double kAddend[4] = {0.7, 1.9, 0.3, 2.3};
constexpr double kFraction = 0.25;

// The scrambler's own generator (a 31-bit linear congruential one with a
// fixed seed), so keys do not depend on the C library.
uint32_t generatorState = 20011;

double uniform()
{
    generatorState = static_cast<uint32_t>((static_cast<uint64_t>(generatorState) * 48271u) % 2147483647u);
    return static_cast<double>(generatorState - 1) / 2147483646.0;
}

}  // namespace

void MakePermutation(int32_t key, int32_t n, int32_t* perm)
{
    if (n <= 0)
        return;
    for (int32_t i = 1; i <= n; ++i)
        perm[i - 1] = i;
    for (int32_t i = 1; i <= n; ++i) {
        const double t = static_cast<double>(static_cast<float>(static_cast<double>(key + i) / n));
        double sum = 0.0;
        for (int k = 0; k < 4; ++k)
            sum += std::cos(kMultiplier[k] * t + kAddend[k]);
        double scaled = std::fabs(sum) * kFraction * n;
        int32_t j = scaled >= n ? n : static_cast<int32_t>(scaled);
        if (j < 1)
            j = 1;
        std::swap(perm[i - 1], perm[j - 1]);
    }
}

void ScrambleTrace(int32_t& key, int32_t n, float* samples)
{
    key = 1 + static_cast<int32_t>(uniform() * kLargestKey);
    if (key > kLargestKey)
        key = kLargestKey;
    if (n <= 0)
        return;
    std::vector<int32_t> perm(static_cast<std::size_t>(n));
    MakePermutation(key, n, perm.data());
    const std::vector<float> x(samples, samples + n);
    for (int32_t i = 0; i < n; ++i)
        samples[i] = x[static_cast<std::size_t>(perm[i] - 1)];
}

void UnscrambleTrace(int32_t key, int32_t n, float* samples)
{
    if (n <= 0)
        return;
    std::vector<int32_t> perm(static_cast<std::size_t>(n));
    MakePermutation(key, n, perm.data());
    const std::vector<float> y(samples, samples + n);
    for (int32_t i = 0; i < n; ++i)
        samples[perm[i] - 1] = y[static_cast<std::size_t>(i)];
}

}  // namespace Legacy
