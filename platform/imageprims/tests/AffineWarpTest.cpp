// The backward affine warp against the implementation it replaced, kept here
// as the reference: each position worked out whole per pixel, rounded once
// to 1/32 pixel (or to the nearest pixel) and handed to OpenCV's remap.
#include "ReferencePositions.h"

#include <ImagePrims/ImagePrims.h>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace ImagePrims;

// Both destinations start filled with this, so a pixel that one warp writes and the other leaves
// shows up as a difference in the final comparison.
constexpr std::uint8_t kUntouched = 77;

// Works in two stages: a position map is built for dstRoi alone, then remap samples the source
// region through it. The caller must size dst to dw * dh * cn and fill it beforehand, because
// pixels whose position falls outside the source region keep what they held.
template <class T>
void referenceWarp(const std::vector<T>& src, int w, int h, int cn, Rect roi, std::vector<T>& dst,
                   int dw, int dh, Rect dstRoi, const double c[2][3], int interpolation)
{
    const int type = CV_MAKETYPE(cv::DataType<T>::depth, cn);
    const cv::Mat whole(h, w, type, const_cast<T*>(src.data()));
    // A view without a copy. remap takes the view's edges as the image's edges, so source pixels
    // around roi are not sampled even though they exist in the buffer.
    const cv::Mat in = whole(cv::Rect(roi.x, roi.y, roi.width, roi.height));
    // Also a view: the map has the same size and the type matches, so remap writes straight into
    // dst instead of allocating a new image.
    cv::Mat out = cv::Mat(dh, dw, type, dst.data())(cv::Rect(dstRoi.x, dstRoi.y, dstRoi.width, dstRoi.height));
    const bool nearest = interpolation == InterNearest;
    cv::Mat xy(out.rows, out.cols, CV_16SC2);
    cv::Mat fractions(out.rows, out.cols, CV_16UC1);
    for (int j = 0; j < out.rows; ++j)
        for (int i = 0; i < out.cols; ++i) {
            // Positions are worked out from coordinates in the whole destination, not in the tile,
            // so a tile gets the same values as a full warp would. For the tile edge piece at i =
            // j = 0, x = 5 and y = 3, giving u = 2.5 + 0.03 + 7.3 - 8 = 1.83 and v = 0.1 + 1.5 +
            // 6.1 - 8 = -0.3.
            const double x = double(dstRoi.x) + i;
            const double y = double(dstRoi.y) + j;
            const double u = c[0][0] * x + c[0][1] * y + c[0][2] - roi.x;
            const double v = c[1][0] * x + c[1][1] * y + c[1][2] - roi.y;
            if (nearest) {
                xy.at<cv::Vec2s>(j, i) = cv::Vec2s(static_cast<short>(ReferencePositions::nearest(u)),
                                                   static_cast<short>(ReferencePositions::nearest(v)));
                continue;
            }
            // Positions in 1/32 pixel: u = 1.83 becomes 59 and v = -0.3 becomes -10. The shift
            // then rounds down, also below zero, to whole pixels 1 and -1, and the mask leaves the
            // matching non-negative remainders 27 and 22, as -1 + 22/32 = -0.3125.
            const int fx = ReferencePositions::fixed(u);
            const int fy = ReferencePositions::fixed(v);
            xy.at<cv::Vec2s>(j, i) = cv::Vec2s(static_cast<short>(fx >> cv::INTER_BITS),
                                               static_cast<short>(fy >> cv::INTER_BITS));
            // remap expects both fractions in one table index, the vertical one counting rows of
            // 32: 22 * 32 + 27 = 731. Swapping fx and fy would exchange the weights of the two
            // axes.
            fractions.at<std::uint16_t>(j, i) = static_cast<std::uint16_t>(
                (fy & (cv::INTER_TAB_SIZE - 1)) * cv::INTER_TAB_SIZE + (fx & (cv::INTER_TAB_SIZE - 1)));
        }
    const int flag = nearest ? cv::INTER_NEAREST : interpolation == InterLinear ? cv::INTER_LINEAR : cv::INTER_CUBIC;
    if (nearest)
        cv::remap(in, out, xy, cv::noArray(), flag, cv::BORDER_TRANSPARENT);
    else
        cv::remap(in, out, xy, fractions, flag, cv::BORDER_TRANSPARENT);
}

TEST(AffineWarp, MatchesThePerPixelPositionsItReplaced)
{
    // roi is in source coordinates and dstRoi in destination coordinates; c maps a destination
    // position back to the source.
    struct Case {
        const char* name;
        int w, h;
        Rect roi;
        int dw, dh;
        Rect dstRoi;
        double c[2][3];
    };
    // The grid cases aim at rounding ties. On the grid, row 0 has u = 3.25 + 0.515625 * i, so at i
    // = 1 the position is 120.5 thirty-seconds, exactly between two steps. The case just short of
    // it lands about 5e-10 lower and must round down. A sum that gathers error along the row would
    // pick the wrong side in one of them.
    const Case cases[] = {
        {"one pixel", 1, 1, {0, 0, 1, 1}, 3, 3, {0, 0, 3, 3}, {{0.3, 0, -0.2}, {0, 0.3, -0.2}}},
        {"rotation, odd sizes", 23, 17, {0, 0, 23, 17}, 29, 21, {0, 0, 29, 21}, {{0.8, 0.31, -3.1}, {-0.29, 0.77, 4.7}}},
        {"reduction by six", 61, 47, {0, 0, 61, 47}, 11, 9, {0, 0, 11, 9}, {{6, 0, 2.5}, {0, 6, 2.5}}},
        {"third-pixel steps", 31, 31, {0, 0, 31, 31}, 40, 40, {0, 0, 40, 40}, {{1.0 / 3, 0, 0.1}, {0, 0.7, -0.05}}},
        // A tile of a larger destination, from a piece of the source.
        {"tile edge piece", 40, 40, {8, 8, 16, 16}, 32, 32, {5, 3, 20, 27}, {{0.5, 0.01, 7.3}, {0.02, 0.5, 6.1}}},
        {"far outside", 9, 9, {0, 0, 9, 9}, 9, 9, {0, 0, 9, 9}, {{1e6, 0, 0}, {0, -1e7, 0}}},
        // Long rows, whose positions go eight at a time through fixed point:
        // a turn like the benchmark's, steps that land on the edges of the
        // 1/32 grid and of whole pixels (worked out whole), and positions
        // that reach past where the fixed sums are used.
        {"long rows, turned", 64, 48, {0, 0, 64, 48}, 90, 50, {3, 1, 83, 46}, {{1.09, -0.19, 4.2}, {0.19, 1.09, -7.4}}},
        {"long rows on the grid", 64, 48, {0, 0, 64, 48}, 120, 60, {0, 0, 120, 60},
         {{0.5 + 1.0 / 64, 1.0 / 128, 3.25}, {-1.0 / 64, 0.75, 1.5}}},
        {"long rows just short of the grid", 64, 48, {0, 0, 64, 48}, 120, 60, {0, 0, 120, 60},
         {{0.5 + (1 - 1e-9) / 64, 1.0 / 128, 3.25}, {-1.0 / 64, 0.75 - 1e-9, 1.5}}},
        {"long rows past the fixed reach", 29100, 2, {0, 0, 29100, 2}, 640, 2, {0, 0, 640, 2},
         {{50.0, 0.25, -2.0}, {1e-4, 0.5, 0.0}}},
        // Axis-aligned maps (no cross terms, the positions split by axis):
        // mirrored, negative zero products, a piece at a tile edge, overflow.
        {"mirrored", 19, 13, {0, 0, 19, 13}, 23, 15, {0, 0, 23, 15}, {{-0.75, -0.0, 17.2}, {-0.0, -0.8, 12.9}}},
        {"axis-aligned piece", 40, 40, {8, 8, 16, 16}, 32, 32, {5, 3, 20, 27}, {{0.5, 0, 7.3}, {0, 1.5, -2.1}}},
        {"shear, one cross term", 21, 19, {0, 0, 21, 19}, 24, 20, {0, 0, 24, 20}, {{0.9, 0.2, 1.0}, {0, 0.8, -0.5}}},
        {"axis-aligned overflow", 9, 9, {0, 0, 9, 9}, 9, 9, {0, 0, 9, 9}, {{1e308, 0, 1e308}, {0, -1e308, -1e308}}},
        // Infinite and not-a-number positions are held at the limits.
        {"overflowing", 9, 9, {0, 0, 9, 9}, 9, 9, {0, 0, 9, 9}, {{1e308, -1e308, 0}, {0, 1e308, 0}}},
    };
    for (const Case& c : cases)
        for (int cn : {1, 3, 4})
            for (int interpolation : {InterNearest, InterLinear, InterCubic}) {
                SCOPED_TRACE(::testing::Message() << c.name << " channels " << cn << " interpolation " << interpolation);
                std::vector<std::uint8_t> src(static_cast<size_t>(c.w) * c.h * cn);
                // A fixed pattern whose neighbours differ (0, 37, 74, 111, 148, 30, ...), so
                // sampling one pixel off changes the result.
                for (size_t i = 0; i < src.size(); ++i)
                    src[i] = static_cast<std::uint8_t>((i * 37 + (i / 5) * 101) % 256);
                const size_t dstSize = static_cast<size_t>(c.dw) * c.dh * cn;
                std::vector<std::uint8_t> want(dstSize, kUntouched);
                std::vector<std::uint8_t> got(dstSize, kUntouched);
                referenceWarp(src, c.w, c.h, cn, c.roi, want, c.dw, c.dh, c.dstRoi, c.c, interpolation);
                ASSERT_EQ(StsOk, warpAffineBack({src.data(), c.w * cn, {c.w, c.h}}, c.roi,
                                                {got.data(), c.dw * cn, {c.dw, c.dh}}, c.dstRoi, c.c, interpolation,
                                                {Depth::U8, cn}));
                // Compares the whole destination, not just dstRoi, so a write outside the region
                // fails as well.
                ASSERT_EQ(want, got);
            }
    // Float images, one channel.
    for (const Case& c : cases)
        for (int interpolation : {InterNearest, InterLinear, InterCubic}) {
            SCOPED_TRACE(::testing::Message() << c.name << " float, interpolation " << interpolation);
            std::vector<float> src(static_cast<size_t>(c.w) * c.h);
            // The same pattern moved to the range -20 to 74.35, which brings in negative and
            // fractional samples.
            for (size_t i = 0; i < src.size(); ++i)
                src[i] = static_cast<float>((i * 37 + (i / 5) * 101) % 256) * 0.37f - 20.0f;
            const size_t dstSize = static_cast<size_t>(c.dw) * c.dh;
            // Far below anything the interpolation can produce from these samples, even with cubic
            // overshoot, so a written pixel cannot pass for an untouched one.
            std::vector<float> want(dstSize, -1234.5f);
            std::vector<float> got(dstSize, -1234.5f);
            referenceWarp(src, c.w, c.h, 1, c.roi, want, c.dw, c.dh, c.dstRoi, c.c, interpolation);
            ASSERT_EQ(StsOk, warpAffineBack({src.data(), c.w * 4, {c.w, c.h}}, c.roi, {got.data(), c.dw * 4, {c.dw, c.dh}},
                                            c.dstRoi, c.c, interpolation, {Depth::F32, 1}));
            // A comparison of bits, with no tolerance: even 0 against -0 fails.
            ASSERT_EQ(0, std::memcmp(want.data(), got.data(), dstSize * sizeof(float)));
        }
}

}  // namespace
