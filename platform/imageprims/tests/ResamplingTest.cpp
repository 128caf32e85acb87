// Resize, warp and remap against values worked out here from the stated
// geometry, the nearest resize against gdal_translate, and the remap's
// B-spline and super-sampling kernels against GDAL's warper.
#include <ImagePrims/ImagePrims.h>

#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <TestSupport/GdalGridWarp.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Runs the resize, inverse affine warp, remap and affine-from-rectangle functions on small
// synthetic images and compares each result with an expected value. The expected values come from
// formulas written out in the tests, from GDAL's in-process warper, or from a gdal_translate child
// process that exchanges TIFF files with the test. Destination buffers are filled with a marker
// before a call, so a pixel that had to stay unwritten is checked as strictly as one that had to
// be computed. Calls with bad arguments must return their status and leave the marker in place.
extern char** environ;

namespace {

using namespace ImagePrims;

// Marker for byte destinations: a pixel that still holds it after a call counts as not written.
constexpr std::uint8_t kUntouched = 77;

// A pattern with no two equal neighbours.
std::vector<std::uint8_t> pattern(int w, int h, int channels = 1)
{
    // The cast comes first so that the whole product is computed in size_t and not in int.
    std::vector<std::uint8_t> v(static_cast<size_t>(w) * h * channels);
    // Stepping by 37 modulo 251 gives 11, 48, 85, 122, 159, 196, 233, 19 and so on. Horizontal
    // neighbours therefore differ clearly, and a result taken from the wrong column shows up.
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<std::uint8_t>((i * 37 + 11) % 251);
    return v;
}

// Repeats the edge for an index outside the image: column -1 of a 5 wide image reads column 0,
// column 5 reads column 4. It needs lo <= hi.
int clampTo(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// Linear or nearest resize of one channel, as the header states it: pixel i
// covers [i, i + 1), destination = factor * source + shift, edges repeat.
// -1 where the pixel's centre maps outside the region (left untouched).
std::vector<int> expectedResize(const std::vector<std::uint8_t>& s, int w, int h, Rect roi, int dw, int dh,
                                double f, double shift, int interpolation, int channels, int channel)
{
    // -1 lies outside the byte range, so it can't be confused with an expected pixel value.
    std::vector<int> out(static_cast<size_t>(dw) * dh, -1);
    // Edges repeat at the buffer's border, not at the region's, so a tap beside the region reads
    // the real neighbour. Channels are interleaved, hence the multiplication by channels before
    // the channel offset.
    auto px = [&](int x, int y) {
        return double(s[(static_cast<size_t>(clampTo(y, 0, h - 1)) * w + clampTo(x, 0, w - 1)) * channels + channel]);
    };
    for (int Y = 0; Y < dh; ++Y)
        for (int X = 0; X < dw; ++X) {
            // Inverts destination = factor * source + shift for the pixel's centre. With factor 2
            // and shift 0.25, X = 0 comes from 0.125 and X = 1 from 0.625. With factor 0.5 and the
            // same shift, X comes from 2X + 0.5.
            const double cx = (X + 0.5 - shift) / f;
            const double cy = (Y + 0.5 - shift) / f;
            // The region is half open. Scaling 5 columns by 2 with shift 0.25 puts X = 9 at 4.625,
            // which is written, and X = 10 at 5.125, which keeps its -1.
            if (cx < roi.x || cx >= roi.x + roi.width || cy < roi.y || cy >= roi.y + roi.height)
                continue;
            // Changes from coordinates where pixel i covers [i, i + 1) to ones where its centre is
            // the whole number i, which the interpolation weights need.
            const double u = cx - 0.5;
            const double v = cy - 0.5;
            double value;
            if (interpolation == InterNearest) {
                // Adding the half back makes this the floor of cx and cy, the pixel that contains
                // the mapped centre. It lies inside the region because of the check above.
                value = px(int(std::floor(u + 0.5)), int(std::floor(v + 0.5)));
            } else {
                // A cast would truncate towards zero and break the left edge: for u = -0.375 the
                // floor gives i = -1 and tx = 0.625, while truncation would give 0 and a negative
                // weight.
                const int i = int(std::floor(u));
                const int j = int(std::floor(v));
                const double tx = u - i;
                const double ty = v - j;
                value = (1 - ty) * ((1 - tx) * px(i, j) + tx * px(i + 1, j)) +
                        ty * ((1 - tx) * px(i, j + 1) + tx * px(i + 1, j + 1));
            }
            // Rounds half up, so 29.5 becomes 30.
            out[static_cast<size_t>(Y) * dw + X] = int(std::floor(value + 0.5));
        }
    return out;
}

// GDAL's warper from a north-up source of unit pixels into a grid of the
// given origin and pixel size (both without a coordinate system, so only
// the geotransforms relate them).
std::vector<std::uint8_t> gdalWarped(const std::vector<std::uint8_t>& s, int w, int h, int dw, int dh, double x0,
                                     double y0, double pixel, GDALResampleAlg algorithm)
{
    // Row numbers grow downwards while y grows upwards, so both transforms negate y. Destination
    // column X starts at source column x0 + pixel * X, and destination row Y at source row y0 +
    // pixel * Y.
    const double inGt[6] = {0, 1, 0, 0, 0, -1};
    const double outGt[6] = {x0, pixel, 0, -y0, 0, -pixel};
    return gdalGridWarp(s, w, h, inGt, dw, dh, outGt, algorithm);
}

// A smooth pattern with detail at every scale up to a few pixels.
std::vector<std::uint8_t> smooth(int w, int h)
{
    // The two waves add at most 60 each to 127.5, so values stay between 7.5 and 247.5 and the
    // conversion to a byte can't wrap.
    std::vector<std::uint8_t> v(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v[static_cast<size_t>(y) * w + x] = static_cast<std::uint8_t>(
                std::lround(127.5 + 60 * std::sin(x * 0.9) * std::cos(y * 0.7) + 60 * std::sin((x + 2 * y) * 0.21)));
    return v;
}

// Compares every channel of every destination pixel, written or not, with expectedResize. One
// factor and one shift serve both axes in these cases.
TEST(Resize, OddSizesMatchTheStatedGeometry)
{
    struct Case {
        const char* name;
        int w, h;
        Rect roi;
        int dw, dh;
        double factor, shift;
        int interpolation;
        int channels;
    };
    // In the 5x3 region case X maps to (X + 0.5) / 2, so the source columns [1, 4) reach
    // destination columns 2 to 7. Column 2 has u = 0.75 and blends columns 0 and 1, although
    // column 0 is outside the region.
    const Case cases[] = {
        // Up by 2 with a quarter-pixel shift: fractions 1/8 and 5/8.
        {"5x3 up linear", 5, 3, {0, 0, 5, 3}, 11, 7, 2.0, 0.25, InterLinear, 1},
        {"5x3 up nearest", 5, 3, {0, 0, 5, 3}, 11, 7, 2.0, 0.25, InterNearest, 1},
        {"7x7 up linear rgb", 7, 7, {0, 0, 7, 7}, 15, 15, 2.0, 0.25, InterLinear, 3},
        // Down by 2: the centre of X comes from 2X + 0.25 ... within [0, 7).
        {"7x7 down linear", 7, 7, {0, 0, 7, 7}, 5, 5, 0.5, 0.25, InterLinear, 1},
        {"7x7 down nearest", 7, 7, {0, 0, 7, 7}, 5, 5, 0.5, 0.25, InterNearest, 1},
        {"7x7 down linear rgba", 7, 7, {0, 0, 7, 7}, 5, 5, 0.5, 0.25, InterLinear, 4},
        // Only the region is the source, yet interpolation reads around it.
        {"5x3 region up linear", 5, 3, {1, 1, 3, 1}, 11, 7, 2.0, 0.0, InterLinear, 1},
        {"7x7 region down linear", 7, 7, {2, 1, 4, 5}, 5, 5, 0.5, 0.25, InterLinear, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto src = pattern(c.w, c.h, c.channels);
        std::vector<std::uint8_t> dst(static_cast<size_t>(c.dw) * c.dh * c.channels, kUntouched);
        const Layout layout{Depth::U8, c.channels};
        // The second member of a view is the row stride in bytes, here width times channels
        // because rows are packed.
        ASSERT_EQ(StsOk, resizeSqrPixel({src.data(), c.w * c.channels, {c.w, c.h}}, c.roi,
                                        {dst.data(), c.dw * c.channels, {c.dw, c.dh}}, {0, 0, c.dw, c.dh},
                                        c.factor, c.factor, c.shift, c.shift, c.interpolation, layout));
        for (int ch = 0; ch < c.channels; ++ch) {
            const auto want = expectedResize(src, c.w, c.h, c.roi, c.dw, c.dh, c.factor, c.shift,
                                             c.interpolation, c.channels, ch);
            for (int i = 0; i < c.dw * c.dh; ++i) {
                const int got = dst[static_cast<size_t>(i) * c.channels + ch];
                // Turns the reference's -1 into the marker, so a pixel written outside the
                // region's image fails just like a wrong value.
                const int expected = want[static_cast<size_t>(i)] < 0 ? kUntouched : want[static_cast<size_t>(i)];
                ASSERT_EQ(expected, got) << "pixel " << i % c.dw << "," << i / c.dw << " channel " << ch;
            }
        }
    }
}

// Float results are compared within a small tolerance, because the order of the sums may differ.
// Both kernels are separable, so the expected value is a double sum over products of row and
// column weights.
TEST(Resize, FloatBSplineAndSuperSamplingFollowTheirWeights)
{
    const int w = 7, h = 7;
    std::vector<float> src(static_cast<size_t>(w) * h);
    // Gives values from -4.5 to 11.5, exact in float, so negative samples are covered too.
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = float((i * 13) % 17) - 4.5f;
    auto px = [&](int x, int y) { return double(src[static_cast<size_t>(clampTo(y, 0, h - 1)) * w + clampTo(x, 0, w - 1)]); };

    // Super-sampling by 0.5 with shift 0.25: output X covers [2X - 0.5, 2X + 1.5):
    // a quarter of 2X - 1, half of 2X, a quarter of 2X + 1.
    std::vector<float> dst(25, 1000.0f);
    ASSERT_EQ(StsOk, resizeSqrPixel({src.data(), w * 4, {w, h}}, {0, 0, w, h}, {dst.data(), 5 * 4, {5, 5}},
                                    {0, 0, 5, 5}, 0.5, 0.5, 0.25, 0.25, InterSuper, {Depth::F32, 1}));
    const double wt[3] = {0.25, 0.5, 0.25};
    // Only four of the five columns and rows have a centre inside the source: X = 3 maps to 6.5
    // and X = 4 to 8.5, past the width of 7. At X = 0 the tap on column -1 repeats column 0.
    for (int Y = 0; Y < 4; ++Y)
        for (int X = 0; X < 4; ++X) {
            double sum = 0;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    sum += wt[j] * wt[i] * px(2 * X - 1 + i, 2 * Y - 1 + j);
            EXPECT_NEAR(sum, dst[static_cast<size_t>(Y) * 5 + X], 1e-5) << X << "," << Y;
        }
    EXPECT_EQ(1000.0f, dst[4]) << "the fifth column's centre lies outside the source";

    // B-spline up by 2, shift 0: u = X / 2 - 0.25, fractions 0.75 and 0.25.
    auto bspline = [](double t, int k) {
        // Weights of the four taps around fraction t; they add up to 1. At t = 0 they are 1/6,
        // 2/3, 1/6 and 0, so this kernel smooths even on a whole position and doesn't return the
        // pixel itself.
        switch (k) {
        case 0: return (1 - t) * (1 - t) * (1 - t) / 6;
        case 1: return (3 * t * t * t - 6 * t * t + 4) / 6;
        case 2: return (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6;
        default: return t * t * t / 6;
        }
    };
    // 14 is exactly twice 7 and the shift is 0, so all destination centres fall inside the source
    // and the loop can check the full image.
    std::vector<float> up(14 * 14, 1000.0f);
    ASSERT_EQ(StsOk, resizeSqrPixel({src.data(), w * 4, {w, h}}, {0, 0, w, h}, {up.data(), 14 * 4, {14, 14}},
                                    {0, 0, 14, 14}, 2, 2, 0, 0, InterCubicBSpline, {Depth::F32, 1}));
    for (int Y = 0; Y < 14; ++Y)
        for (int X = 0; X < 14; ++X) {
            const double u = X / 2.0 - 0.25, v = Y / 2.0 - 0.25;
            // The taps run from i0 - 1 to i0 + 2. For X = 0, u is -0.25, i0 is -1 and the fraction
            // 0.75, so columns -2 to 1 are asked for and the negative ones repeat column 0.
            const int i0 = int(std::floor(u)), j0 = int(std::floor(v));
            double sum = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    sum += bspline(v - j0, j) * bspline(u - i0, i) * px(i0 - 1 + i, j0 - 1 + j);
            EXPECT_NEAR(sum, up[static_cast<size_t>(Y) * 14 + X], 1e-5) << X << "," << Y;
        }
}

// Each call runs while the cases array is being built, so the loop only compares statuses already
// returned. The calls with a destination share one buffer, which lets a single check at the end
// cover them together.
TEST(Resize, RefusesBadInputWritingNothing)
{
    // The buffers are sized for bytes with three channels. The 16-bit and float cases describe
    // pixels that need longer rows than the strides give, so they have to be refused before any
    // pixel is read or written.
    std::vector<std::uint8_t> src(5 * 3 * 3, 1), dst(10 * 6 * 3, kUntouched);
    const SrcView s{src.data(), 15, {5, 3}};
    const DstView d{dst.data(), 30, {10, 6}};
    struct Case {
        const char* name;
        Status want;
        Status got;
    };
    const Case cases[] = {
        {"16-bit rgb", StsUnsupported, resizeSqrPixel(s, {0, 0, 5, 3}, d, {0, 0, 10, 6}, 2, 2, 0, 0, InterLinear, {Depth::S16, 3})},
        {"float rgb", StsUnsupported, resizeSqrPixel(s, {0, 0, 5, 3}, d, {0, 0, 10, 6}, 2, 2, 0, 0, InterLinear, {Depth::F32, 3})},
        {"two channels", StsUnsupported, resizeSqrPixel(s, {0, 0, 5, 3}, d, {0, 0, 10, 6}, 2, 2, 0, 0, InterLinear, {Depth::U8, 2})},
        {"null source", StsNullPtr, resizeSqrPixel({nullptr, 15, {5, 3}}, {0, 0, 5, 3}, d, {0, 0, 10, 6}, 2, 2, 0, 0, InterLinear, {Depth::U8, 3})},
        {"null destination", StsNullPtr, resizeSqrPixel(s, {0, 0, 5, 3}, {nullptr, 30, {10, 6}}, {0, 0, 10, 6}, 2, 2, 0, 0, InterLinear, {Depth::U8, 3})},
        {"zero factor", StsBadArg, resizeSqrPixel(s, {0, 0, 5, 3}, d, {0, 0, 10, 6}, 0, 2, 0, 0, InterLinear, {Depth::U8, 3})},
        {"region past the source", StsBadArg, resizeSqrPixel(s, {1, 0, 5, 3}, d, {0, 0, 10, 6}, 2, 2, 0, 0, InterLinear, {Depth::U8, 3})},
        {"region past the destination", StsBadArg, resizeSqrPixel(s, {0, 0, 5, 3}, d, {0, 0, 11, 6}, 2, 2, 0, 0, InterLinear, {Depth::U8, 3})},
        {"unknown interpolation", StsBadArg, resizeSqrPixel(s, {0, 0, 5, 3}, d, {0, 0, 10, 6}, 2, 2, 0, 0, 3, {Depth::U8, 3})},
        {"super-sampling up", StsBadArg, resizeSqrPixel(s, {0, 0, 5, 3}, d, {0, 0, 10, 6}, 2, 2, 0, 0, InterSuper, {Depth::U8, 3})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, c.got) << c.name;
    // A status alone doesn't show that nothing was written; this does, for the calls that were
    // given the shared buffer.
    EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](std::uint8_t v) { return v == kUntouched; }));
}

// gdal_translate started with an argument vector; its answer read back by GDAL.
struct GdalRaster {
    int width = 0;
    int height = 0;
    // One byte per pixel, rows packed without padding, which lets it be compared directly with a
    // destination vector.
    std::vector<std::uint8_t> pixels;
};

// Writes a single-band byte image and returns false if the driver is absent, the file can't be
// created or the pixels can't be written. Drivers must have been registered before, or the lookup
// finds none.
bool writeTiff(const std::string& path, const std::vector<std::uint8_t>& pixels, int w, int h)
{
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
    if (!driver)
        return false;
    GDALDataset* ds = driver->Create(path.c_str(), w, h, 1, GDT_Byte, nullptr);
    if (!ds)
        return false;
    // RasterIO takes a non-const buffer for both directions; with GF_Write it only reads from it,
    // so the cast doesn't let the source change.
    const CPLErr err = ds->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, w, h, const_cast<std::uint8_t*>(pixels.data()),
                                                      w, h, GDT_Byte, 0, 0);
    // Closing flushes the file, which has to happen before another process opens it. The result of
    // the transfer is kept first so that the dataset is closed on failure too.
    GDALClose(ds);
    return err == CE_None;
}

// Reads the first band in full at its own size. If the transfer fails, out already has the new
// size, so its content counts only when true is returned.
bool readTiff(const std::string& path, GdalRaster& out)
{
    GDALDataset* ds = static_cast<GDALDataset*>(GDALOpen(path.c_str(), GA_ReadOnly));
    if (!ds)
        return false;
    out.width = ds->GetRasterXSize();
    out.height = ds->GetRasterYSize();
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    const CPLErr err = ds->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, out.width, out.height, out.pixels.data(),
                                                      out.width, out.height, GDT_Byte, 0, 0);
    GDALClose(ds);
    return err == CE_None;
}

// Starts args[0], looked up in PATH, and waits for it. No shell is involved, so paths and options
// need no quoting. True means a normal exit with code 0; a failed start or a death by signal gives
// false.
bool runProgram(std::vector<std::string> args)
{
    // Holds pointers into the strings of args, which is taken by value so that they are writable.
    // The strings must not be moved or resized until the process has been started.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // The argument vector must end with a null pointer, since no count is passed.
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The result is an error number, so 0 means the process was started.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Has gdal_translate resize the same pixels and requires an identical image. The size comes from
// GDAL's own output file, since 50% of 7 columns isn't a whole number.
TEST(Resize, NearestMatchesGdalTranslate)
{
    // Must come before writeTiff and readTiff, which depend on the registered drivers.
    GDALAllRegister();
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char dirTemplate[] = "/tmp/imageprims-gdal-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dirTemplate));
    const std::filesystem::path dir(dirTemplate);
    const struct {
        int w, h;
        const char* percent;
    } cases[] = {{7, 5, "50%"}, {9, 7, "50%"}, {7, 5, "200%"}, {5, 3, "200%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.percent);
        const auto src = pattern(c.w, c.h);
        const std::string in = (dir / "in.tif").string();
        const std::string out = (dir / "out.tif").string();
        // Removes the previous case's result, so readTiff can't pick up an old image.
        std::filesystem::remove(out);
        ASSERT_TRUE(writeTiff(in, src, c.w, c.h));
        ASSERT_TRUE(runProgram({"gdal_translate", "-q", "-r", "nearest", "-outsize", c.percent, c.percent, in, out}));
        GdalRaster ref;
        ASSERT_TRUE(readTiff(out, ref));
        std::vector<std::uint8_t> dst(static_cast<size_t>(ref.width) * ref.height, kUntouched);
        // The factors are the ratios of the real sizes and not the nominal percentage, so the
        // destination spans the source exactly even when GDAL had to round a side.
        ASSERT_EQ(StsOk, resizeSqrPixel({src.data(), c.w, {c.w, c.h}}, {0, 0, c.w, c.h},
                                        {dst.data(), ref.width, {ref.width, ref.height}}, {0, 0, ref.width, ref.height},
                                        double(ref.width) / c.w, double(ref.height) / c.h, 0, 0, InterNearest,
                                        {Depth::U8, 1}));
        EXPECT_EQ(ref.pixels, dst);
    }
    std::filesystem::remove_all(dir);
}

TEST(WarpAffineBack, WritesOnlyWhatTheSourceRegionCovers)
{
    const int w = 7, h = 7;
    const auto src = pattern(w, h);
    // Has no edge handling, so it may be called only for positions inside the image; the checks
    // below test the region first.
    auto at = [&](int x, int y) { return int(src[static_cast<size_t>(y) * w + x]); };
    const Rect roi{1, 1, 5, 5};

    // Nearest, destination (x, y) from source (x + 2, y - 1).
    {
        std::vector<std::uint8_t> dst(static_cast<size_t>(w) * h, kUntouched);
        // The coefficients lead from destination to source, one row each for u and v: u = x + 2
        // and v = y - 1.
        const double c[2][3] = {{1, 0, 2}, {0, 1, -1}};
        ASSERT_EQ(StsOk, warpAffineBack({src.data(), w, {w, h}}, roi, {dst.data(), w, {w, h}}, {0, 0, w, h}, c,
                                        InterNearest, {Depth::U8, 1}));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int u = x + 2, v = y - 1;
                // The region covers columns and rows 1 to 5. Destination columns 0 to 3 and rows 2
                // to 6 are therefore written, and the rest keep the marker.
                const bool inside = u >= 1 && u < 6 && v >= 1 && v < 6;
                EXPECT_EQ(inside ? at(u, v) : kUntouched, dst[static_cast<size_t>(y) * w + x]) << x << "," << y;
            }
    }
    // Linear half a pixel to the right: the mean of two neighbours, rounded
    // half up, where both lie in the region.
    {
        std::vector<std::uint8_t> dst(static_cast<size_t>(w) * h, kUntouched);
        const double c[2][3] = {{1, 0, 0.5}, {0, 1, 0}};
        ASSERT_EQ(StsOk, warpAffineBack({src.data(), w, {w, h}}, roi, {dst.data(), w, {w, h}}, {0, 0, w, h}, c,
                                        InterLinear, {Depth::U8, 1}));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The 2 x 2 neighbourhood must lie in the region, so x stops at 4. Row 5 is left
                // out as well: its v is whole, but the neighbourhood still includes row 6.
                const bool inside = x >= 1 && x + 1 < 6 && y >= 1 && y < 5;
                // Adding 1 before halving rounds half up: 11 and 48 have the mean 29.5 and give
                // 30.
                const int want = inside ? (at(x, y) + at(x + 1, y) + 1) / 2 : kUntouched;
                EXPECT_EQ(want, dst[static_cast<size_t>(y) * w + x]) << x << "," << y;
            }
    }
    // Layouts and arguments.
    std::vector<std::uint8_t> dst(static_cast<size_t>(w) * h * 4, kUntouched);
    const double c[2][3] = {{1, 0, 0}, {0, 1, 0}};
    // The view claims 16-bit rows of 14 bytes over a source of 49 bytes in total, so the layout
    // has to be refused before pixels are read.
    EXPECT_EQ(StsUnsupported, warpAffineBack({src.data(), w * 2, {w, h}}, roi, {dst.data(), w * 2, {w, h}},
                                             {0, 0, w, h}, c, InterLinear, {Depth::S16, 1}));
    EXPECT_EQ(StsNullPtr, warpAffineBack({src.data(), w, {w, h}}, roi, {dst.data(), w, {w, h}}, {0, 0, w, h},
                                         nullptr, InterLinear, {Depth::U8, 1}));
    EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](std::uint8_t v) { return v == kUntouched; }));
}

TEST(Remap, PositionsWithoutSourceLeaveTheirPixel)
{
    const int w = 5, h = 3;
    const auto src = pattern(w, h, 3);
    const int dw = 4, dh = 2;
    // The maps hold one source position per destination pixel, and their strides are passed in
    // bytes, 4 per float.
    std::vector<float> xm(static_cast<size_t>(dw) * dh), ym(xm.size());
    // (x, y) from (4 - x, 2 - y), but (1, 0) has no source and (2, 1) lies outside.
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            xm[static_cast<size_t>(y) * dw + x] = float(4 - x);
            ym[static_cast<size_t>(y) * dw + x] = float(2 - y);
        }
    // A missing x is enough to leave the pixel alone; its y stays valid here.
    xm[1] = RemapNoSource;
    // Index 4 + 2 is pixel (2, 1), and row 9 is past the 3 rows of the source.
    ym[static_cast<size_t>(dw) + 2] = 9.0f;
    std::vector<std::uint8_t> dst(static_cast<size_t>(dw) * dh * 3, kUntouched);
    ASSERT_EQ(StsOk, remap({src.data(), w * 3, {w, h}}, {0, 0, w, h}, xm.data(), dw * 4, ym.data(), dw * 4,
                           {dst.data(), dw * 3, {dw, dh}}, {0, 0, dw, dh}, InterNearest, {Depth::U8, 3}));
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                const bool none = (x == 1 && y == 0) || (x == 2 && y == 1);
                const int want = none ? kUntouched : src[(static_cast<size_t>(2 - y) * w + (4 - x)) * 3 + ch];
                EXPECT_EQ(want, dst[(static_cast<size_t>(y) * dw + x) * 3 + ch]) << x << "," << y;
            }
    // Linear reads a 2 x 2 neighbourhood that must lie in the region: a
    // quarter and a half of the way between pixels, float.
    std::vector<float> fs = {0, 4, 8, 12, 16, 4, 8, 12, 16, 20};
    float fx[2] = {0.25f, 2.75f}, fy[2] = {0.5f, 0.5f};
    float out[2] = {-1, -1};
    ASSERT_EQ(StsOk, remap({fs.data(), 20, {5, 2}}, {0, 0, 5, 2}, fx, 8, fy, 8, {out, 8, {2, 1}}, {0, 0, 2, 1},
                           InterLinear, {Depth::F32, 1}));
    // The samples equal 4x + 4y, which linear interpolation reproduces: 4 * 0.25 + 4 * 0.5 = 3 and
    // 4 * 2.75 + 4 * 0.5 = 13.
    EXPECT_FLOAT_EQ(3.0f, out[0]);
    EXPECT_FLOAT_EQ(13.0f, out[1]);
    EXPECT_EQ(StsNullPtr, remap({fs.data(), 20, {5, 2}}, {0, 0, 5, 2}, nullptr, 8, fy, 8, {out, 8, {2, 1}},
                                {0, 0, 2, 1}, InterLinear, {Depth::F32, 1}));
    EXPECT_EQ(StsUnsupported, remap({fs.data(), 20, {5, 2}}, {0, 0, 5, 2}, fx, 8, fy, 8, {out, 8, {2, 1}},
                                    {0, 0, 2, 1}, InterLinear, {Depth::F32, 3}));
}

TEST(Remap, BSplineAndSuperSamplingMatchGdalsWarper)
{
    // Enlarging by 1 / 0.6 (GDAL's cubic spline is the same B-spline
    // there) and reducing by 2.5 (GDAL's average weighs partial pixels by
    // their area), each from a fractional origin.
    const int w = 64, h = 56;
    const auto src = smooth(w, h);
    struct Case {
        const char* name;
        int interpolation;
        GDALResampleAlg algorithm;
        double x0, y0, pixel;
        int dw, dh;
        int rim;  // destination pixels next to the source's edges left out of the comparison
    };
    // Both grids end inside the source: 0.37 + 0.6 * 100 = 60.37 of 64 columns, and 0.3 + 2.5 * 25
    // = 62.8. The rim keeps away from the edges, where the two libraries may treat missing samples
    // differently.
    const Case cases[] = {
        {"bspline", InterCubicBSpline, GRA_CubicSpline, 0.37, 0.21, 0.6, 100, 88, 5},
        {"super", InterSuper, GRA_Average, 0.3, 0.4, 2.5, 25, 22, 1},
    };
    for (const Case& c : cases) {
        const auto want = gdalWarped(src, w, h, c.dw, c.dh, c.x0, c.y0, c.pixel, c.algorithm);
        std::vector<float> xm(static_cast<size_t>(c.dw) * c.dh), ym(xm.size());
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x) {
                // Centre of destination pixel (x, y) in source pixels, centres on whole numbers.
                xm[static_cast<size_t>(y) * c.dw + x] = float(c.x0 + c.pixel * (x + 0.5) - 0.5);
                ym[static_cast<size_t>(y) * c.dw + x] = float(c.y0 + c.pixel * (y + 0.5) - 0.5);
            }
        std::vector<std::uint8_t> got(xm.size(), kUntouched);
        ASSERT_EQ(StsOk, remap({src.data(), w, {w, h}}, {0, 0, w, h}, xm.data(), c.dw * 4, ym.data(), c.dw * 4,
                               {got.data(), c.dw, {c.dw, c.dh}}, {0, 0, c.dw, c.dh}, c.interpolation,
                               {Depth::U8, 1}))
            << c.name;
        int compared = 0, worst = 0;
        for (int y = c.rim; y < c.dh - c.rim; ++y)
            for (int x = c.rim; x < c.dw - c.rim; ++x) {
                const size_t i = static_cast<size_t>(y) * c.dw + x;
                if (xm[i] > w - 1 - 2 || ym[i] > h - 1 - 2)
                    continue;
                ++compared;
                // Keeps the largest difference so that one check judges the whole image. A
                // difference of one grey level is accepted, as rounding may differ between the
                // implementations.
                worst = std::max(worst, std::abs(int(got[i]) - int(want[i])));
            }
        // Guards against passing on too few pixels. The rim leaves 90 x 78 of 100 x 88 pixels for
        // the B-spline, and 23 x 20 of 25 x 22 for super-sampling.
        EXPECT_GT(compared, c.dw * c.dh / 2) << c.name;
        EXPECT_LE(worst, 1) << c.name;
    }
}

TEST(Remap, OwnKernelsEdgesAndLayouts)
{
    // A ramp in x: B-spline keeps linear functions, so between and on
    // pixels it gives the ramp's value; taps past the region's edge leave
    // the pixel alone. Super-sampling over a footprint of 1 x 1 pixels at a
    // whole position gives that pixel; at the region's last pixel the box is
    // cut to the region.
    const int w = 8, h = 6;
    std::vector<float> ramp(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ramp[static_cast<size_t>(y) * w + x] = float(10 * x);
    struct Case {
        const char* name;
        int interpolation;
        float u, v;
        float want;  // -1: untouched
    };
    // B-spline taps reach from floor - 1 to floor + 2, so 0.5 needs column -1 and 6.5 needs column
    // 8. For super-sampling the last pixel spans 6.5 to 7.5: a box around 7.25 is cut there and
    // still gives 70, while 7.6 is already outside.
    const Case cases[] = {
        {"bspline between", InterCubicBSpline, 2.25f, 2.5f, 22.5f},
        {"bspline on a pixel", InterCubicBSpline, 4.0f, 3.0f, 40.0f},
        {"bspline left taps out", InterCubicBSpline, 0.5f, 2.0f, -1},
        {"bspline right taps out", InterCubicBSpline, 6.5f, 2.0f, -1},
        {"bspline no source", InterCubicBSpline, RemapNoSource, 2.0f, -1},
        {"super whole position", InterSuper, 3.0f, 2.0f, 30.0f},
        {"super half way", InterSuper, 3.5f, 2.0f, 35.0f},
        {"super last pixel cut", InterSuper, 7.25f, 2.0f, 70.0f},
        {"super past the region", InterSuper, 7.6f, 2.0f, -1},
    };
    for (const Case& c : cases) {
        // One destination pixel alone: its footprint is one pixel.
        float xm = c.u, ym = c.v, out = -1;
        ASSERT_EQ(StsOk, remap({ramp.data(), w * 4, {w, h}}, {0, 0, w, h}, &xm, 4, &ym, 4, {&out, 4, {1, 1}},
                               {0, 0, 1, 1}, c.interpolation, {Depth::F32, 1}))
            << c.name;
        // out starts at -1 and the ramp has no negative values, so -1 can only mean that the pixel
        // wasn't written.
        EXPECT_NEAR(c.want, out, 1e-4) << c.name;
    }
    // A 2 x 1 destination whose maps step 3 pixels: the footprint is 3 wide.
    float xm[2] = {2, 5}, ym[2] = {2, 2}, out[2] = {-1, -1};
    ASSERT_EQ(StsOk, remap({ramp.data(), w * 4, {w, h}}, {0, 0, w, h}, xm, 8, ym, 8, {out, 8, {2, 1}}, {0, 0, 2, 1},
                           InterSuper, {Depth::F32, 1}));
    // The boxes span 0.5 to 3.5 and 3.5 to 6.5, so the results are the means of columns 1 to 3 and
    // 4 to 6.
    EXPECT_FLOAT_EQ(20.0f, out[0]);
    EXPECT_FLOAT_EQ(50.0f, out[1]);
    // Colour and 16-bit layouts run the same kernels per channel; positions
    // are buffer positions, and the taps must lie in the region.
    std::vector<std::uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    // Each sample is ten times its column plus its channel number, so swapped channels would show
    // in the last digit.
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<std::uint8_t>(((i / 3) % w) * 10 + (i % 3));
    // The taps cover columns 1 to 4 and rows 1 to 4, which just fit the region of columns 1 to 6
    // and rows 1 to 4. The value halfway between columns 2 and 3 is 25 plus the channel.
    float cx = 2.5f, cy = 2.0f;
    std::uint8_t px[3] = {kUntouched, kUntouched, kUntouched};
    ASSERT_EQ(StsOk, remap({rgb.data(), w * 3, {w, h}}, {1, 1, 6, 4}, &cx, 4, &cy, 4, {px, 3, {1, 1}}, {0, 0, 1, 1},
                           InterCubicBSpline, {Depth::U8, 3}));
    EXPECT_EQ(25, px[0]);
    EXPECT_EQ(26, px[1]);
    EXPECT_EQ(27, px[2]);
    // Column 1.5 would need column 0, outside the region.
    cx = 1.5f;
    std::uint8_t edge[3] = {kUntouched, kUntouched, kUntouched};
    ASSERT_EQ(StsOk, remap({rgb.data(), w * 3, {w, h}}, {1, 1, 6, 4}, &cx, 4, &cy, 4, {edge, 3, {1, 1}},
                           {0, 0, 1, 1}, InterCubicBSpline, {Depth::U8, 3}));
    EXPECT_EQ(kUntouched, edge[0]);
    // A constant image keeps its value under any averaging. -300 doesn't fit in 8 bits and is
    // negative, so narrowing or clamping on the way would be noticed.
    std::vector<std::int16_t> s16(static_cast<size_t>(w) * h, -300);
    std::int16_t so = 0;
    float sx = 3.0f, sy = 3.0f;
    ASSERT_EQ(StsOk, remap({s16.data(), w * 2, {w, h}}, {0, 0, w, h}, &sx, 4, &sy, 4, {&so, 2, {1, 1}}, {0, 0, 1, 1},
                           InterSuper, {Depth::S16, 1}));
    EXPECT_EQ(-300, so);
}

TEST(AffineFromRectangle, LastPixelLandsOnTheFarEdge)
{
    // The corners follow the rectangle's top left, top right, bottom right and bottom left. An 11
    // wide rectangle has its last pixel at 10, so this quad must give the identity.
    const double quad[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    double c[2][3] = {};
    ASSERT_EQ(StsOk, getAffineTransform({0, 0, 11, 11}, quad, c));
    EXPECT_DOUBLE_EQ(1, c[0][0]);
    EXPECT_DOUBLE_EQ(0, c[0][1]);
    EXPECT_DOUBLE_EQ(1, c[1][1]);
    EXPECT_DOUBLE_EQ(10, c[0][0] * 10 + c[0][1] * 10 + c[0][2]);
    // A shifted, rotated target: (2, 3) -> (5, 5), (6, 3) -> (5, 13), (6, 5) -> (1, 13).
    const double rotated[4][2] = {{5, 5}, {5, 13}, {1, 13}, {1, 5}};
    ASSERT_EQ(StsOk, getAffineTransform({2, 3, 5, 3}, rotated, c));
    // r selects the row of coefficients: 0 for the target's x, 1 for its y.
    auto map = [&](double x, double y, int r) { return c[r][0] * x + c[r][1] * y + c[r][2]; };
    EXPECT_DOUBLE_EQ(5, map(2, 3, 0));
    EXPECT_DOUBLE_EQ(5, map(2, 3, 1));
    EXPECT_DOUBLE_EQ(13, map(6, 3, 1));
    EXPECT_DOUBLE_EQ(1, map(6, 5, 0));
    // A negative origin is refused. So is a side of one pixel, where the first and last pixel
    // coincide and no scale can be derived from them.
    double untouched[2][3] = {{7, 7, 7}, {7, 7, 7}};
    for (Rect bad : {Rect{-1, 0, 5, 5}, Rect{0, -1, 5, 5}, Rect{0, 0, 1, 5}, Rect{0, 0, 5, 1}})
        EXPECT_EQ(StsBadArg, getAffineTransform(bad, quad, untouched));
    EXPECT_EQ(7, untouched[0][0]);
    EXPECT_EQ(StsNullPtr, getAffineTransform({0, 0, 5, 5}, nullptr, c));
}

}  // namespace
