// The 8-bit linear and bicubic resize kernels and the nearest resize against
// the implementation they replaced, kept here as the reference: positions
// rounded once to 1/32 pixel (or to the nearest pixel) and handed to
// OpenCV's remap with replicated edges.
#include "ReferencePositions.h"

#include <ImagePrims/ImagePrims.h>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace ImagePrims;

// Runs resizeSqrPixel and an OpenCV-based reference on the same random pixels and requires
// identical bytes, with no tolerance. The reference first finds which destination columns and rows
// have their centre in the source region, then builds a position map for just that block and lets
// cv::remap fill it. Both destinations start out filled with the constant below, so the comparison
// also covers which pixels were written. A shared table of geometries feeds the linear and bicubic
// test and the nearest test.
constexpr std::uint8_t kUntouched = 77;

// A half-open range of destination columns or rows: last is one past the end, and first == last
// means empty.
struct Span {
    int first;
    int last;
};

// Tests each index of one axis and returns the range whose centres map into [roiBegin, roiEnd).
// With a positive factor the mapped centres increase, so the hits are contiguous and the first and
// last of them describe the whole range.
Span referenceSpan(int dstBegin, int dstCount, double factor, double shift, int roiBegin, int roiEnd)
{
    Span span{dstBegin, dstBegin};
    bool found = false;
    for (int i = dstBegin; i < dstBegin + dstCount; ++i) {
        // The small offset settles centres that fall on a border despite rounding error. For 17
        // columns at factor 0.5 and shift 0, i = 8 maps to 17 and is left out, so the range is [0,
        // 8) of 9 columns.
        const double u = (i + 0.5 - shift) / factor + 1e-9;
        if (u >= roiBegin && u < roiEnd) {
            if (!found)
                span.first = i;
            found = true;
            span.last = i + 1;
        }
    }
    return span;
}

// The replaced nearest resize, for any layout (cvType).
void referenceNearestResize(const std::vector<std::uint8_t>& src, int w, int h, int cvType, Rect roi,
                            std::vector<std::uint8_t>& dst, int dw, int dh, Rect dstRoi, double fx, double fy,
                            double sx, double sy)
{
    const Span xs = referenceSpan(dstRoi.x, dstRoi.width, fx, sx, roi.x, roi.x + roi.width);
    const Span ys = referenceSpan(dstRoi.y, dstRoi.height, fy, sy, roi.y, roi.y + roi.height);
    // No centre maps into the region, so the destination keeps its fill.
    if (xs.first == xs.last || ys.first == ys.last)
        return;
    // Both matrices wrap the vectors without copying. The cast is needed because the constructor
    // takes a non-const pointer; the source is only read. The whole image is passed, not the
    // region, so taps can use pixels around the region.
    const cv::Mat in(h, w, cvType, const_cast<std::uint8_t*>(src.data()));
    cv::Mat out(dh, dw, cvType, dst.data());
    // A view into dst. Its size and type match what remap produces, so the result lands in place
    // and pixels outside the block stay as they were.
    cv::Mat part = out(cv::Rect(xs.first, ys.first, xs.last - xs.first, ys.last - ys.first));
    // Positions are stored as 16-bit integers, which is why the rounding helpers hold them within
    // 30000 pixels of zero.
    cv::Mat xy(part.rows, part.cols, CV_16SC2);
    for (int j = 0; j < part.rows; ++j)
        for (int i = 0; i < part.cols; ++i)
            xy.at<cv::Vec2s>(j, i) =
                cv::Vec2s(static_cast<short>(ReferencePositions::nearest((xs.first + i + 0.5 - sx) / fx - 0.5)),
                          static_cast<short>(ReferencePositions::nearest((ys.first + j + 0.5 - sy) / fy - 0.5)));
    cv::remap(in, part, xy, cv::noArray(), cv::INTER_NEAREST, cv::BORDER_REPLICATE);
}

// The replaced resize, for 8-bit linear and cubic.
void referenceResize(const std::vector<std::uint8_t>& src, int w, int h, int cn, Rect roi,
                     std::vector<std::uint8_t>& dst, int dw, int dh, Rect dstRoi, double fx, double fy, double sx,
                     double sy, int interpolation)
{
    const Span xs = referenceSpan(dstRoi.x, dstRoi.width, fx, sx, roi.x, roi.x + roi.width);
    const Span ys = referenceSpan(dstRoi.y, dstRoi.height, fy, sy, roi.y, roi.y + roi.height);
    if (xs.first == xs.last || ys.first == ys.last)
        return;
    const cv::Mat in(h, w, CV_8UC(cn), const_cast<std::uint8_t*>(src.data()));
    cv::Mat out(dh, dw, CV_8UC(cn), dst.data());
    cv::Mat part = out(cv::Rect(xs.first, ys.first, xs.last - xs.first, ys.last - ys.first));
    cv::Mat xy(part.rows, part.cols, CV_16SC2);
    // Second map of OpenCV's fixed-point form: xy holds the whole part of each position and this
    // the index of its fraction.
    cv::Mat fractions(part.rows, part.cols, CV_16UC1);
    for (int j = 0; j < part.rows; ++j)
        for (int i = 0; i < part.cols; ++i) {
            // Position in units of 1/32 pixel. For factor 2, shift 0.25 and the first column it is
            // -0.375 pixel, which becomes -12.
            const int x = ReferencePositions::fixed((xs.first + i + 0.5 - sx) / fx - 0.5);
            const int y = ReferencePositions::fixed((ys.first + j + 0.5 - sy) / fy - 0.5);
            // The shift rounds down, also for negative values: -12 >> 5 is -1, and the mask below
            // leaves 20, so the position reads as -1 + 20/32 = -0.375 again.
            xy.at<cv::Vec2s>(j, i) = cv::Vec2s(static_cast<short>(x >> cv::INTER_BITS),
                                               static_cast<short>(y >> cv::INTER_BITS));
            // One number for both fractions, y * 32 + x, from 0 to 1023, the index OpenCV uses for
            // its table of weights.
            fractions.at<std::uint16_t>(j, i) = static_cast<std::uint16_t>(
                (y & (cv::INTER_TAB_SIZE - 1)) * cv::INTER_TAB_SIZE + (x & (cv::INTER_TAB_SIZE - 1)));
        }
    cv::remap(in, part, xy, fractions, interpolation == InterLinear ? cv::INTER_LINEAR : cv::INTER_CUBIC,
              cv::BORDER_REPLICATE);
}

std::vector<std::uint8_t> randomPixels(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    // Draws ints and narrows them later, because the standard distribution isn't defined for 8-bit
    // types.
    std::uniform_int_distribution<int> d(0, 255);
    std::vector<std::uint8_t> v(n);
    // Runs of 0 and 255 drive the bicubic's negative lobes into saturation.
    for (size_t i = 0; i < n; ++i)
        v[i] = (i / 3) % 7 == 0 ? static_cast<std::uint8_t>((i % 2) * 255) : static_cast<std::uint8_t>(d(gen));
    return v;
}

// roi is the part of the source that is mapped and dstRoi the part of the destination that may be
// written; either can be smaller than its image. The factors and shifts are separate for x and y.
struct ResizeCase {
    const char* name;
    int w, h;
    Rect roi;
    int dw, dh;
    Rect dstRoi;
    double fx, fy, sx, sy;
};
// In the 33/32 case the source position advances by 1 + 1/32 per pixel, so the fraction moves on
// by one step each time. Its 36 written columns and 34 written rows are enough to pass through all
// 32 steps on both axes.
const ResizeCase kResizeCases[] = {
    {"one pixel up", 1, 1, {0, 0, 1, 1}, 3, 3, {0, 0, 3, 3}, 3, 3, 0, 0},
    {"one pixel down", 1, 1, {0, 0, 1, 1}, 1, 1, {0, 0, 1, 1}, 0.5, 0.5, 0.25, 0},
    {"single row", 9, 1, {0, 0, 9, 1}, 20, 2, {0, 0, 20, 2}, 2.2, 2, 0.1, 0},
    {"single column", 1, 9, {0, 0, 1, 9}, 2, 20, {0, 0, 2, 20}, 2, 2.2, 0, 0.3},
    // 33/32: every fraction pair of the 1/32 grid in one image.
    {"all fractions", 37, 35, {0, 0, 37, 35}, 38, 36, {0, 0, 38, 36}, 32.0 / 33, 32.0 / 33, 0, 0},
    {"odd up by two", 13, 11, {0, 0, 13, 11}, 27, 23, {0, 0, 27, 23}, 2, 2, 0.25, 0.25},
    {"odd down by two", 17, 15, {0, 0, 17, 15}, 9, 8, {0, 0, 9, 8}, 0.5, 0.5, 0, 0.25},
    {"uneven factors", 23, 19, {0, 0, 23, 19}, 31, 9, {0, 0, 31, 9}, 1.37, 0.46, -0.8, 1.3},
    // A piece of a tiled image: region inside the buffer, edges read around it.
    {"tile edge piece", 20, 20, {2, 2, 16, 16}, 40, 40, {3, 5, 30, 29}, 2, 2, -3.5, -4},
    {"piece past the right edge", 18, 18, {2, 2, 16, 16}, 12, 12, {0, 0, 12, 12}, 0.5, 0.5, -1, -1},
    {"shift far outside", 8, 8, {0, 0, 8, 8}, 10, 10, {0, 0, 10, 10}, 1, 1, 5.5, -4.25},
    // Long rows: the per-call tap plans, their edges and tails.
    {"long rows down", 301, 7, {0, 0, 301, 7}, 151, 4, {0, 0, 151, 4}, 0.5, 0.5, 0.25, 0},
    {"long rows up", 133, 5, {0, 0, 133, 5}, 301, 12, {0, 0, 301, 12}, 2.26, 2.3, -0.7, 0.2},
    {"long rows, slight reduction", 211, 9, {3, 1, 205, 7}, 190, 6, {1, 0, 185, 6}, 0.9, 0.8, 1.1, 0},
};

// Goes through each geometry with 1, 3 and 4 channels, both kernels and two seeds. The trace names
// the combination, since the failing pixel alone wouldn't identify it.
TEST(ResizeKernel, EightBitMatchesTheRemapItReplaced)
{
    for (const ResizeCase& c : kResizeCases)
        for (int cn : {1, 3, 4})
            for (int interpolation : {InterLinear, InterCubic})
                for (unsigned seed : {1u, 2u}) {
                    SCOPED_TRACE(::testing::Message() << c.name << " channels " << cn << " interpolation "
                                                      << interpolation << " seed " << seed);
                    const auto src = randomPixels(static_cast<size_t>(c.w) * c.h * cn, seed);
                    const size_t dstSize = static_cast<size_t>(c.dw) * c.dh * cn;
                    // Both buffers need the same fill: a pixel that only one side writes then
                    // differs, unless its value happens to equal the fill.
                    std::vector<std::uint8_t> want(dstSize, kUntouched);
                    std::vector<std::uint8_t> got(dstSize, kUntouched);
                    referenceResize(src, c.w, c.h, cn, c.roi, want, c.dw, c.dh, c.dstRoi, c.fx, c.fy, c.sx, c.sy,
                                    interpolation);
                    ASSERT_EQ(StsOk, resizeSqrPixel({src.data(), c.w * cn, {c.w, c.h}}, c.roi,
                                                    {got.data(), c.dw * cn, {c.dw, c.dh}}, c.dstRoi, c.fx, c.fy,
                                                    c.sx, c.sy, interpolation, {Depth::U8, cn}));
                    // Compares byte by byte to report the pixel and channel; the conversion to int
                    // prints numbers instead of characters.
                    for (size_t i = 0; i < dstSize; ++i)
                        ASSERT_EQ(int(want[i]), int(got[i])) << "pixel " << (i / cn) % c.dw << ","
                                                             << (i / cn) / c.dw << " channel " << i % cn;
                }
}

TEST(ResizeKernel, NearestMatchesTheRemapItReplaced)
{
    // Pairs a layout with the OpenCV type of the same depth and channel count. The two must agree,
    // since the same bytes are passed to both implementations.
    struct Layout8 {
        Layout layout;
        int cvType;
    };
    const Layout8 layouts[] = {{{Depth::U8, 1}, CV_8UC1},
                               {{Depth::U8, 3}, CV_8UC3},
                               {{Depth::U8, 4}, CV_8UC4},
                               {{Depth::S16, 1}, CV_16SC1},
                               {{Depth::F32, 1}, CV_32FC1}};
    for (const ResizeCase& c : kResizeCases)
        for (const Layout8& l : layouts) {
            SCOPED_TRACE(::testing::Message() << c.name << " bytes per pixel " << l.layout.pixelBytes());
            const int bytes = l.layout.pixelBytes();
            // The pixels are random bytes whatever the layout, so for float they may form NaN or
            // other unusual values. Nearest only copies pixels, so their meaning doesn't matter.
            const auto src = randomPixels(static_cast<size_t>(c.w) * c.h * bytes, 3);
            const size_t dstSize = static_cast<size_t>(c.dw) * c.dh * bytes;
            std::vector<std::uint8_t> want(dstSize, kUntouched);
            std::vector<std::uint8_t> got(dstSize, kUntouched);
            referenceNearestResize(src, c.w, c.h, l.cvType, c.roi, want, c.dw, c.dh, c.dstRoi, c.fx, c.fy, c.sx,
                                   c.sy);
            ASSERT_EQ(StsOk, resizeSqrPixel({src.data(), c.w * bytes, {c.w, c.h}}, c.roi,
                                            {got.data(), c.dw * bytes, {c.dw, c.dh}}, c.dstRoi, c.fx, c.fy, c.sx,
                                            c.sy, InterNearest, l.layout));
            // Compares raw bytes, including those not written. Comparing as floats would fail on a
            // correctly copied NaN, which isn't equal to itself.
            ASSERT_EQ(want, got);
        }
}

}  // namespace
