// The 8-bit Gaussian's row and column passes against the plain sums they
// stand for (the scalar loops the vector paths replaced): every radius the
// passes take, one to four channels, counts around the vector widths, the
// largest values each pass can meet. A broken vector pass would not show in
// the filter's own tests: the filter checks the passes against OpenCV once
// and quietly keeps OpenCV's blur when they differ.
#include "FixedGaussian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The taps, read through the scalar path: one output of a unit impulse.
std::vector<std::uint32_t> gaussianTaps(const CFixedGaussian8u& gauss)
{
    const int n = 2 * gauss.Radius() + 1;
    std::vector<std::uint32_t> taps(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        std::vector<std::uint8_t> impulse(static_cast<size_t>(n), 0);
        impulse[static_cast<size_t>(k)] = 1;
        std::uint16_t out = 0;
        gauss.Row(impulse.data(), 1, 1, &out);
        taps[static_cast<size_t>(k)] = out;
    }
    return taps;
}

std::uint32_t noise(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

TEST(FixedGaussian8u, PassesGiveThePlainSums)
{
    const int counts[] = {1, 15, 16, 17, 31, 32, 33, 47, 255, 256, 257, 1000, 4099};
    std::uint32_t state = 12345;
    for (int radius = 0; radius <= CFixedGaussian8u::kMaxRadius; ++radius) {
        // Not valid: the passes failed the probe against OpenCV.
        const CFixedGaussian8u gauss(radius, radius / 2.0);
        ASSERT_TRUE(gauss.Valid()) << "radius " << radius;
        const std::vector<std::uint32_t> taps = gaussianTaps(gauss);
        std::uint32_t sum = 0;
        for (const std::uint32_t t : taps)
            sum += t;
        ASSERT_EQ(sum, 256u) << "radius " << radius;
        const int n = static_cast<int>(taps.size());
        for (const int channels : {1, 3, 4})
            for (const int count : counts) {
                SCOPED_TRACE(testing::Message() << "radius " << radius << " channels " << channels << " count " << count);
                // Row pass: mostly noise, runs of 255 (the largest sums).
                std::vector<std::uint8_t> in(static_cast<size_t>(count + (n - 1) * channels));
                for (size_t i = 0; i < in.size(); ++i)
                    in[i] = (i / 40) % 3 == 0 ? 255 : static_cast<std::uint8_t>(noise(state));
                std::vector<std::uint16_t> got(static_cast<size_t>(count));
                gauss.Row(in.data(), count, channels, got.data());
                for (int b = 0; b < count; ++b) {
                    std::uint32_t s = 0;
                    for (int i = 0; i < n; ++i)
                        s += taps[static_cast<size_t>(i)] * in[static_cast<size_t>(b + i * channels)];
                    ASSERT_EQ(got[static_cast<size_t>(b)], s) << "row output " << b;
                }
                // Column pass over row-pass values up to 255 * 256, the
                // largest giving 255 after rounding.
                std::vector<std::vector<std::uint16_t>> rows(static_cast<size_t>(n),
                                                             std::vector<std::uint16_t>(static_cast<size_t>(count)));
                std::vector<const std::uint16_t*> at;
                for (int i = 0; i < n; ++i) {
                    for (int b = 0; b < count; ++b)
                        rows[static_cast<size_t>(i)][static_cast<size_t>(b)] =
                            (b / 24) % 4 == 1 ? 65280 : static_cast<std::uint16_t>(noise(state) % 65281);
                    at.push_back(rows[static_cast<size_t>(i)].data());
                }
                std::vector<std::uint8_t> bytes(static_cast<size_t>(count));
                gauss.Column(at.data(), count, bytes.data());
                for (int b = 0; b < count; ++b) {
                    std::uint64_t s = 0;
                    for (int i = 0; i < n; ++i)
                        s += static_cast<std::uint64_t>(taps[static_cast<size_t>(i)]) *
                             rows[static_cast<size_t>(i)][static_cast<size_t>(b)];
                    const std::uint64_t v = (s + (1u << 15)) >> 16;
                    ASSERT_EQ(bytes[static_cast<size_t>(b)], v > 255 ? 255 : v) << "column output " << b;
                }
            }
    }
}

TEST(FixedGaussian8u, StridedPassesGiveEachRowsPass)
{
    // Several rows at strides in one call, as the passes over tiles in place
    // run them, against one call per row (checked above against the sums).
    std::uint32_t state = 777;
    for (const int radius : {0, 2, 5, 16})
        for (const int channels : {1, 3})
            for (const int count : {32, 47, 192, 257}) {
                SCOPED_TRACE(testing::Message() << "radius " << radius << " channels " << channels << " count " << count);
                const CFixedGaussian8u gauss(radius, radius / 2.0);
                const int n = 2 * radius + 1;
                const int rows = 5;
                const int inStride = count + (n - 1) * channels + 13;
                const int sumStride = count + 5;
                std::vector<std::uint8_t> in(static_cast<size_t>(inStride) * rows);
                for (std::uint8_t& v : in)
                    v = static_cast<std::uint8_t>(noise(state));
                std::vector<std::uint16_t> got(static_cast<size_t>(sumStride) * rows, 1);
                std::vector<std::uint16_t> want = got;
                gauss.Rows(in.data(), inStride, count, rows, channels, got.data(), sumStride);
                for (int k = 0; k < rows; ++k)
                    gauss.Row(in.data() + k * inStride, count, channels, want.data() + k * sumStride);
                ASSERT_EQ(got, want);

                // Output row y over input rows y .. y + n - 1.
                std::vector<std::uint16_t> sums(static_cast<size_t>(sumStride) * (rows + n - 1));
                for (std::uint16_t& v : sums)
                    v = static_cast<std::uint16_t>(noise(state) % 65281);
                const int outStride = count + 3;
                std::vector<std::uint8_t> bytes(static_cast<size_t>(outStride) * rows, 7);
                std::vector<std::uint8_t> expected = bytes;
                gauss.Columns(sums.data(), sumStride, count, rows, bytes.data(), outStride);
                std::vector<const std::uint16_t*> window(static_cast<size_t>(n));
                for (int y = 0; y < rows; ++y) {
                    for (int i = 0; i < n; ++i)
                        window[static_cast<size_t>(i)] = sums.data() + (y + i) * sumStride;
                    gauss.Column(window.data(), count, expected.data() + y * outStride);
                }
                ASSERT_EQ(bytes, expected);
            }
}

}  // namespace
