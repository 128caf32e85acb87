/*
 * Reduces an image window to grey levels, counts how often pairs of levels occur at one
 * displacement, and condenses that matrix into distance statistics. Glcm expects the levels
 * Quantize leaves, floats in 0..nQ-1, and DistGlcm can take the normalised matrix that Glcm leaves
 * in G; the caller carries the arrays from one step to the next. FoulingVotes stands apart and
 * classes rows of a feature table by a majority of three votes. No state is kept between calls.
 */
#include "TextureMeasures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace TraceMath {

namespace {

// For example at(2, 3, 10) is 1 + 2 * 10 = 21. The operands are widened before the multiplication,
// so a large matrix does not overflow 32 bits.
std::size_t at(int32_t i, int32_t j, int32_t rows)  // 1-based, column-major
{
    return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(rows);
}

// The grey level as a 1-based matrix index, 0 when it has none.
int32_t levelIndex(float v, int32_t nQ)
{
    // Written as a negation so that a NaN also returns 0. With nQ = 8 the open range -0.5..7.5 is
    // accepted, which rounds to 0..7 and gives indices 1..8.
    if (!(v > -0.5f && v < static_cast<float>(nQ) - 0.5f))
        return 0;
    return static_cast<int32_t>(std::lround(v)) + 1;
}

// highIsOne sets the direction: when true, a value above the upper bound votes 1 and one below the
// lower bound votes 5; when false the two are swapped.
int32_t vote(float f, float low, float high, bool highIsOne)
{
    if (f > high)
        return highIsOne ? 1 : 5;
    if (f < low)
        return highIsOne ? 5 : 1;
    return 3;  // between the bounds, on them, or not a number
}

}  // namespace

// Maps vMin..vMax linearly onto the levels 0..nQ-1, in place. With nQ = 8, vMin = 0 and vMax = 14
// the scale is 0.5, so 5 becomes 2.5 and is cut to 2, 14 becomes 7, and 16 reaches 8 and is held
// at 7.
void Quantize(float* image, int32_t nRows, int32_t nCols, int32_t nQ, float vMin, float vMax)
{
    if (nRows <= 0 || nCols <= 0)
        return;
    const std::size_t n = static_cast<std::size_t>(nRows) * static_cast<std::size_t>(nCols);
    const long double scale = static_cast<long double>(nQ - 1) / (static_cast<long double>(vMax) - vMin);
    for (std::size_t k = 0; k < n; ++k) {
        const long double q = (static_cast<long double>(image[k]) - vMin) * scale;
        // A NaN pixel stays NaN; levelIndex later turns it into 0, and Glcm leaves its pairs out.
        if (std::isnan(q))
            image[k] = std::numeric_limits<float>::quiet_NaN();
        else if (q < 0.0L)
            image[k] = 0.0f;
        else if (q >= nQ)
            image[k] = static_cast<float>(nQ - 1);
        else
            image[k] = static_cast<float>(std::trunc(q));
    }
}

void Glcm(const float* image, int32_t nRows, int32_t nCols, float* G, int32_t nQ, int32_t teta, int32_t delta,
          int32_t& maxCount, int32_t& total)
{
    // Set before the nQ check, so both outputs are defined on the early return too; G is not
    // touched in that case.
    maxCount = 0;
    total = 0;
    if (nQ <= 0)
        return;
    const std::size_t cells = static_cast<std::size_t>(nQ) * static_cast<std::size_t>(nQ);
    std::fill(G, G + cells, 0.0f);
    // The offsets of A and B in rows and columns.
    int32_t ai = 0, aj = 0, bi = 0, bj = 0, dr = 0, dc = 0;
    // With delta = 1, teta 45 pairs (i, j) with (i+1, j+1), and 135 pairs (i+1, j) with (i, j+1).
    // Offsets are kept non-negative, so both loops can start at 1 and only their upper ends
    // shrink, by dr and dc. An unknown teta sets dr to nRows, which leaves no rows to visit.
    switch (teta) {
    case 0: bj = delta; dc = delta; break;
    case 45: bi = delta; bj = delta; dr = delta; dc = delta; break;
    case 90: bi = delta; dr = delta; break;
    case 135: ai = delta; bj = delta; dr = delta; dc = delta; break;
    default: dr = nRows; break;
    }
    // A negative delta would index before the image, so it gives empty loops instead.
    const int32_t rows = delta < 0 ? 0 : nRows - dr;
    const int32_t cols = delta < 0 ? 0 : nCols - dc;
    double sum = 0.0;
    for (int32_t j = 1; j <= cols; ++j)
        for (int32_t i = 1; i <= rows; ++i) {
            const int32_t a = levelIndex(image[at(i + ai, j + aj, nRows)], nQ);
            const int32_t b = levelIndex(image[at(i + bi, j + bj, nRows)], nQ);
            if (a == 0 || b == 0)
                continue;
            // The pair is counted in one direction only, A as row and B as column, so G need not
            // be symmetric.
            G[at(a, b, nQ)] += 1.0f;
            sum += 1.0;
        }
    float largest = 0.0f;
    for (std::size_t k = 0; k < cells; ++k)
        largest = std::max(largest, G[k]);
    // Taken before the division below, so it is a raw count and not a share.
    maxCount = static_cast<int32_t>(std::lround(largest));
    total = static_cast<int32_t>(std::llround(std::min(sum, 2147483647.0)));
    const float t = static_cast<float>(total);
    // From here G holds shares: 5 pairs out of 20 become 0.25.
    for (std::size_t k = 0; k < cells; ++k)
        G[k] /= t;
}

void DistGlcm(const float* G, float* D, int32_t nR, int32_t nC, float* stats, float dTh, float aTh)
{
    std::fill(stats, stats + kDistStats, 0.0f);
    if (nR <= 0 || nC <= 0)
        return;
    std::fill(D, D + static_cast<std::size_t>(nR) * static_cast<std::size_t>(nC), 0.0f);
    long double sumPD = 0.0L, sumD = 0.0L;
    float n = 0, nLow = 0, nHigh = 0, nBoth = 0;
    float lowPD = 0, highPD = 0, lowD = 0, lowP = 0, highD = 0, highP = 0, highMaxD = 0, bothPD = 0;
    float sumD2 = 0, sumP2 = 0, lowD2 = 0, lowP2 = 0, maxD = 0;
    for (int32_t j = 1; j <= nC; ++j)
        for (int32_t i = 1; i <= nR; ++i) {
            const float p = G[at(i, j, nR)];
            // Zero entries keep a distance of 0 in D and do not count in n. A NaN entry is not
            // equal to zero and does enter the sums.
            if (p == 0.0f)
                continue;
            // Distance in grey levels from the (0, 0) level pair: entry (4, 5) lies at sqrt(9 +
            // 16) = 5.
            const float d = std::sqrt(static_cast<float>((i - 1) * (i - 1) + (j - 1) * (j - 1)));
            D[at(i, j, nR)] = d;
            maxD = std::max(maxD, d);
            n += 1;
            sumPD += static_cast<long double>(p) * d;
            sumD += d;
            sumD2 += d * d;
            sumP2 += p * p;
            // Both tests are strict, and an entry may fall in both classes, in one or in neither.
            const bool low = d < dTh;
            const bool high = p > aTh;
            if (low) {
                nLow += 1;
                lowPD += p * d;
                lowD += d;
                lowP += p;
                lowD2 += d * d;
                lowP2 += p * p;
            }
            if (high) {
                nHigh += 1;
                highPD += p * d;
                highD += d;
                highP += p;
                highMaxD = std::max(highMaxD, d);
            }
            if (low && high) {
                nBoth += 1;
                bothPD += p * d;
            }
        }
    // Consumers read these by position, so the order is part of the interface, and the list must
    // keep kDistStats entries. A mean over an empty class is 0/0 and comes out as NaN.
    const float values[kDistStats] = {
        maxD,
        static_cast<float>(sumPD / n),
        static_cast<float>(sumD / n),
        lowPD / nLow,
        highPD / nHigh,
        lowD / nLow,
        lowP / nLow,
        highD / nHigh,
        highP / nHigh,
        lowP,
        highP,
        n,
        nLow,
        nHigh,
        highMaxD,
        bothPD / nBoth,
        nBoth,
        std::sqrt(sumD2) / nLow,
        std::sqrt(sumP2) / nLow,
        std::sqrt(lowD2) / nLow,
        std::sqrt(lowP2) / nLow,
    };
    std::copy(values, values + kDistStats, stats);
}

// features is column-major with n rows; the votes use its first, third and fourth columns, so it
// must hold at least 4 * n values.
void FoulingVotes(const float* features, int32_t n, int32_t* votes)
{
    if (n <= 0)
        return;
    const std::size_t rows = static_cast<std::size_t>(n);
    for (std::size_t k = 0; k < rows; ++k) {
        const int32_t v[3] = {
            vote(features[k], 0.020791f, 0.034692f, true),
            vote(features[k + 2 * rows], 8.665181f, 11.21002f, false),
            vote(features[k + 3 * rows], 0.001937f, 0.003078f, true),
        };
        // Stays 0 when the three votes all differ. Only one candidate can reach two of three
        // votes, so the order of the candidates does not affect the result: 5, 3, 5 gives 5.
        int32_t majority = 0;
        for (int32_t candidate : {5, 3, 1})
            if (std::count(v, v + 3, candidate) >= 2) {
                majority = candidate;
                break;
            }
        for (int c = 0; c < 3; ++c)
            votes[k + c * rows] = v[c];
        votes[k + 3 * rows] = majority;
    }
}

}  // namespace TraceMath
