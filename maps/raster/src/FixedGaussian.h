#pragma once
// OpenCV's 8-bit Gaussian blur is bit-exact: taps of 8 fractional bits (the
// double kernel rounded with each tap's error carried to the next, the centre
// taking what makes them sum to 256), an exact integer pass along rows, an
// exact one down columns and one rounding from 16 fractional bits. These are
// its two passes over rows the caller holds, so a tiled image's output rows
// go straight into its tiles. Internal to the library.

#include <cstddef>
#include <cstdint>
#include <vector>

class CFixedGaussian8u {
public:
    // Wider kernels keep OpenCV's blur: the probe grows with them.
    static constexpr int kMaxRadius = 16;

    // Taps for 2 radius + 1 pixels. Valid() is false when they do not give
    // cv::GaussianBlur's bytes on a probe image; the caller then keeps OpenCV.
    CFixedGaussian8u(int radius, double sigma);

    bool Valid() const { return m_valid; }
    int Radius() const { return static_cast<int>(m_taps.size() / 2); }

    // Row pass: out[b] = sum of taps[i] * in[b + i * channels], b < count.
    void Row(const std::uint8_t* in, int count, int channels, std::uint16_t* out) const;
    // The row pass of rows rows, row k at in + k inStride into out + k outStride.
    void Rows(const std::uint8_t* in, std::ptrdiff_t inStride, int count, int rows, int channels, std::uint16_t* out,
              std::ptrdiff_t outStride) const;
    // Column pass over 2 radius + 1 row-pass rows, count values each.
    void Column(const std::uint16_t* const* rows, int count, std::uint8_t* out) const;
    // The column pass of rows output rows: output row y at out + y outStride
    // over input rows y .. y + 2 radius, first + k rowStride being row k.
    void Columns(const std::uint16_t* first, std::ptrdiff_t rowStride, int count, int rows, std::uint8_t* out,
                 std::ptrdiff_t outStride) const;

private:
    bool MatchesOpenCv(double sigma) const;
    // The row pass from value b on, without the AVX2 groups.
    void RowFrom(int b, const std::uint8_t* in, int count, int channels, std::uint16_t* out) const;
    // The column pass from value b on, without the AVX2 groups.
    void ColumnFrom(int b, const std::uint16_t* const* rows, int count, std::uint8_t* out) const;

    std::vector<std::uint16_t> m_taps;
    bool m_valid = false;
};
