// The elevation renderer's colour ramp and its drawing of a height buffer,
// and a whole tile against a NumPy script of the formulas.
#include <BurnKit/DemRenderer.h>

#include <MapImage/GeoImgBuffer.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/Projection.h>
#include <PixStore/ImageSupport.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// Each height is looked up from several starting hints, because the hint may only speed up the
// search and must not change the colour. At 0.25 the exact mean is (74.5, 115, 160.5), which
// rounds up to (75, 115, 161). Heights beyond either end of the ramp take the colour of the end
// entry.
TEST(DemRenderer, DefaultRampColours)
{
    brn::CDemRenderer dem;
    const struct {
        float height;
        int r, g, b;
    } cases[] = {
        {0.25f, 75, 115, 161},  // halfway from (0, 0, 150) to (149, 230, 171)
        {50, 0, 200, 100},      // on an entry
        {-300, 0, 0, 0},        // below the first entry
        {-200, 0, 0, 0},
        {5000, 240, 253, 255},  // above the last
        {3000, 240, 253, 255},
        {425, 128, 203, 78},    // halfway from (0, 151, 0) to (255, 255, 155), halves rounded up
        {-55, 0, 0, 75},
    };
    // The default ramp has 11 steps between 12 entries, so 0 and 11 are the outermost hints tried.
    // Each case starts from a fresh copy of the hint, since the call may change it.
    for (int startHint : {0, 1, 5, 11}) {
        for (const auto& c : cases) {
            int hint = startHint, r = -1, g = -1, b = -1, channels = 4;
            const int packed = dem.Height2Color(hint, c.height, r, g, b, channels);
            EXPECT_EQ(r, c.r) << c.height << " hint " << startHint;
            EXPECT_EQ(g, c.g) << c.height << " hint " << startHint;
            EXPECT_EQ(b, c.b) << c.height << " hint " << startHint;
            // With four channels the packed colour has red in the lowest byte, then green, blue
            // and an alpha of 255. Height 50 gives 0xFF000000 + 200 * 256 + 100 * 65536 =
            // 0xFF64C800.
            EXPECT_EQ(static_cast<std::uint32_t>(packed),
                      0xFF000000u + static_cast<std::uint32_t>(c.r + 256 * c.g + 65536 * c.b));
            // The hint written back has to remain a valid entry index, as a caller passes it on to
            // the next lookup.
            EXPECT_GE(hint, 0);
            EXPECT_LT(hint, 12);
        }
    }
    // With three channels the alpha byte stays 0, so the same height gives 0x0064C800. The null
    // pixel also depends on the channel count: transparent white for four, an opaque-looking grey
    // for three.
    int hint = 0, r, g, b, channels = 3;
    EXPECT_EQ(dem.Height2Color(hint, 50, r, g, b, channels), 200 * 256 + 100 * 65536);
    EXPECT_EQ(dem.GetNullPixel(4), 0x00FFFFFF);
    EXPECT_EQ(dem.GetNullPixel(3), 0x555555);
    EXPECT_EQ(dem.GetMargin(), 4);
}

// The step count is one less than the number of entries, so 5 entries give 4 steps and 3 entries
// give 2. Setting a shorter ramp after a longer one shows that no old entries remain in use.
TEST(DemRenderer, HeightMapReplacesTheRamp)
{
    brn::CDemRenderer dem;
    EXPECT_EQ(dem.GetStepCount(), 11u);
    const float h5[] = {0, 1, 2, 3, 4};
    const int c5[] = {0, 10, 20, 30, 40};
    ASSERT_EQ(dem.SetHeightMap(h5, c5, 5), brn::eNoError);
    EXPECT_EQ(dem.GetStepCount(), 4u);
    const float h3[] = {0, 100, 200};
    const int c3[] = {0, 200, 0};
    ASSERT_EQ(dem.SetHeightMap(h3, c3, 3), brn::eNoError);
    EXPECT_EQ(dem.GetStepCount(), 2u);
    // The new ramp ends at index 2, so a lookup that trusted the hint of 4 would read outside it.
    // Height 150 lies halfway between red 200 at 100 and red 0 at 200, hence 100.
    int hint = 4, r, g, b, channels = 4;  // a hint past the new ramp
    dem.Height2Color(hint, 150, r, g, b, channels);
    EXPECT_EQ(r, 100);
}

// A float height buffer of w x h with pixels of the given size, all heights given.
struct Heights {
    std::unique_ptr<mrc::CProjection> projection{mrc::CProjection::CreateFromEpsgCode(32632)};
    std::unique_ptr<CGeoImgBuffer> buffer;
    Heights(int w, int h, float value, double pixel = 10)
    {
        // The tie holds a map point, the image point it belongs to and the pixel size. Image point
        // (0, 0), the upper-left corner, lies at (500000, 5000000) and y falls as rows go down.
        const double tie[9] = {500000, 5000000, 0, 0, 0, 0, pixel, pixel, 1};
        const CLinearTransform t(tie, tie + 3, tie + 6);
        buffer = std::make_unique<CGeoImgBuffer>(pxs::ePixelDepth32F, 1, pxs::eColorGrey, pxs::eRasterPixelIsArea, w,
                                                 h, *projection, t, false);
        SImageSupport::FastImageSet(buffer->GetGeoImage(), &value, nullptr, pxs::eChannelAll, nullptr);
    }
    void Set(int x, int y, float v) { buffer->GetGeoImage()->SetPixel(x, y, &v); }
};

// Reads one four-byte pixel as a word, so red is the lowest byte on a little-endian machine. Rows
// are found through the stride, which need not equal width * 4, and memcpy avoids an unaligned
// read.
std::uint32_t PixelAt(CGeoImgBuffer& picture, int x, int y)
{
    int stride = 0;
    const char* rows = picture.GetGeoImage()->GetRowDataPtr(&stride);
    std::uint32_t v;
    std::memcpy(&v, rows + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4);
    return v;
}

TEST(DemRenderer, DrawsTheBufferInsideItsBorder)
{
    // The buffer is 108 wide because the renderer wants its margin of 4 on both sides of the 100
    // picture pixels. Picture column x therefore shows height column x + 4.
    Heights heights(108, 108, 50.0f);
    for (int y = 0; y < 108; ++y) {
        heights.Set(4, y, -32767.0f);    // picture column 0
        heights.Set(103, y, -40000.0f);  // picture column 99: below no-data counts too
        heights.Set(104, y, -32767.0f);  // in the border: never drawn
    }
    // The picture's corner is moved in by 40 m on both axes, which is 4 pixels of 10 m. This
    // offset is what lines the picture up with the inside of the border.
    const double tie[9] = {500040, 4999960, 0, 0, 0, 0, 10, 10, 1};
    const CLinearTransform t(tie, tie + 3, tie + 6);
    CGeoImgBuffer picture(pxs::ePixelDepth8, 4, pxs::eColorRGBA, pxs::eRasterPixelIsArea, 100, 100,
                          *heights.projection, t, false);
    // The marker differs from each expected colour, so a pixel the renderer skipped would show up.
    // No-data pixels must be written as transparent white, not left as they were.
    std::uint32_t marker = 0x11223344;
    SImageSupport::FastImageSet(picture.GetGeoImage(), &marker, nullptr, pxs::eChannelAll, nullptr);

    brn::CDemRenderer dem;
    // Drawing before SetData has to report missing data instead of touching the picture.
    EXPECT_EQ(dem.Renderer(picture), brn::eMissingData);
    ASSERT_EQ(dem.SetData(heights.buffer.get()), brn::eNoError);
    ASSERT_EQ(dem.Renderer(picture), brn::eNoError);
    // Flat ground has the shade 167, and the products are cut off, not rounded: 200 * 167 / 255 =
    // 130.98 gives 130 and 100 * 167 / 255 = 65.49 gives 65.
    const std::uint32_t flat = 0xFF000000u | 65u << 16 | 130u << 8;  // (0, 200, 100) x 167 / 255
    for (int y : {0, 50, 99}) {
        EXPECT_EQ(PixelAt(picture, 0, y), 0x00FFFFFFu) << y;
        EXPECT_EQ(PixelAt(picture, 99, y), 0x00FFFFFFu) << y;
        EXPECT_EQ(PixelAt(picture, 50, y), flat) << y;
        EXPECT_EQ(PixelAt(picture, 3, y), flat) << y;
    }
    // Column 97 is two away from the no-data column 99 and must still be shaded as flat ground.
    // The columns directly beside no-data are not checked.
    EXPECT_EQ(PixelAt(picture, 97, 50), flat);
}

TEST(DemRenderer, SlopesShadeBrighterTowardsTheLight)
{
    // Heights rising towards the upper left are lit, falling ones darker.
    Heights rising(30, 30, 0), falling(30, 30, 0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // Row numbers grow downwards, so subtracting x + y makes the ground climb to the upper
            // left. Heights run from 710 to 1290 over both buffers and stay inside the 0 to 2000
            // ramp set below.
            rising.Set(x, y, 1000.0f - 5.0f * (x + y));
            falling.Set(x, y, 1000.0f + 5.0f * (x + y));
        }
    const double tie[9] = {500040, 4999960, 0, 0, 0, 0, 10, 10, 1};
    const CLinearTransform t(tie, tie + 3, tie + 6);
    std::uint32_t values[2];
    Heights* inputs[2] = {&rising, &falling};
    for (int i = 0; i < 2; ++i) {
        // A 22-pixel picture plus the margin of 4 on each side fills the 30-pixel buffer exactly.
        CGeoImgBuffer picture(pxs::ePixelDepth8, 4, pxs::eColorRGBA, pxs::eRasterPixelIsArea, 22, 22,
                              *rising.projection, t, false);
        brn::CDemRenderer dem;
        const float h[] = {0, 2000};
        const int c[] = {0xFFFFFF, 0xFFFFFF};  // white: the pixel is the shade
        dem.SetHeightMap(h, c, 2);
        dem.SetData(inputs[i]->buffer.get());
        ASSERT_EQ(dem.Renderer(picture), brn::eNoError);
        // With a white ramp the channels are equal, so the low byte alone gives the shade to
        // compare with the flat value 167.
        values[i] = PixelAt(picture, 11, 11) & 0xFF;
    }
    EXPECT_GT(values[0], 167u);
    EXPECT_LT(values[1], 167u);
}

TEST(DemRenderer, WholeTileMatchesTheFormulasWorkedOutInNumPy)
{
    // Hills across the whole ramp on 100 m pixels (shades both within and
    // beyond 0..255), heights exactly on ramp entries, and no-data samples.
    const int w = 108, h = 98, border = 4;
    // The pixel size appears again as the text "100" in the script's arguments, so the two have to
    // be changed together.
    const double pixel = 100;
    Heights heights(w, h, 0.0f, pixel);
    std::vector<float> values(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            values[static_cast<std::size_t>(y) * w + x] =
                static_cast<float>(1400 + 1750 * std::sin(x * 0.05) * std::cos(y * 0.04) + 3 * ((x * 7 + y * 3) % 5));
    // These overwrite column 30, rows 20 to 26, after the hills are filled in. With the border of
    // 4 taken off they show at picture column 26, rows 16 to 22.
    const float exact[] = {-200, 0, 0.5f, 50, 3000, 5000, -300};
    for (int i = 0; i < 7; ++i)
        values[static_cast<std::size_t>(20 + i) * w + 30] = exact[i];
    for (int x = 10; x < 20; ++x)
        values[static_cast<std::size_t>(60) * w + x] = -32767.0f;
    values[static_cast<std::size_t>(61) * w + 40] = -50000.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            heights.Set(x, y, values[static_cast<std::size_t>(y) * w + x]);

    const int pw = w - 2 * border, ph = h - 2 * border;
    const double tie[9] = {500000 + border * pixel, 5000000 - border * pixel, 0, 0, 0, 0, pixel, pixel, 1};
    const CLinearTransform t(tie, tie + 3, tie + 6);
    CGeoImgBuffer picture(pxs::ePixelDepth8, 4, pxs::eColorRGBA, pxs::eRasterPixelIsArea, pw, ph, *heights.projection,
                          t, false);
    brn::CDemRenderer dem;
    ASSERT_EQ(dem.SetData(heights.buffer.get()), brn::eNoError);
    ASSERT_EQ(dem.Renderer(picture), brn::eNoError);

    const auto dir = std::filesystem::temp_directory_path() / ("burnkit-dem-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string in = (dir / "heights.f32").string(), rgba = (dir / "want.rgba").string(),
                      mask = (dir / "want.mask").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the script reads it.
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * 4));
    const auto run = TestSupport::RunTool({"/usr/bin/python3", BURNKIT_TEST_SOURCE_DIR "/dem_tile.py", in,
                                       std::to_string(w), std::to_string(h), "100", std::to_string(pw), rgba, mask});
    ASSERT_EQ(run.status, 0) << "python3-numpy (scripts/setup) runs the script";
    std::ifstream wantIn(rgba, std::ios::binary), maskIn(mask, std::ios::binary);
    const std::vector<unsigned char> want{std::istreambuf_iterator<char>(wantIn), {}};
    const std::vector<unsigned char> near{std::istreambuf_iterator<char>(maskIn), {}};
    std::filesystem::remove_all(dir);
    // Both sizes are checked before the loops below index into the vectors, so a short output
    // fails here instead of being read past its end.
    ASSERT_EQ(want.size(), static_cast<std::size_t>(pw) * ph * 4);
    ASSERT_EQ(near.size(), static_cast<std::size_t>(pw) * ph);

    int stride = 0;
    const char* rows = picture.GetGeoImage()->GetRowDataPtr(&stride);
    int differing = 0, halves = 0;
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            const auto* got = reinterpret_cast<const unsigned char*>(rows + static_cast<std::ptrdiff_t>(y) * stride + x * 4);
            const unsigned char* expected = &want[(static_cast<std::size_t>(y) * pw + x) * 4];
            if (std::memcmp(got, expected, 4) == 0)
                continue;
            // A mismatch at a pixel marked in the script's mask is counted but tolerated, up to
            // the 3 allowed at the end. A mismatch anywhere else is a failure.
            if (near[static_cast<std::size_t>(y) * pw + x]) {
                ++halves;
                continue;
            }
            ++differing;
            ADD_FAILURE() << x << "," << y << ": " << int(got[0]) << " " << int(got[1]) << " " << int(got[2]) << " "
                          << int(got[3]) << " want " << int(expected[0]) << " " << int(expected[1]) << " "
                          << int(expected[2]) << " " << int(expected[3]);
            // Stops after the eleventh unexplained pixel so that a general error does not print
            // thousands of lines.
            if (differing > 10)
                return;
        }
    EXPECT_LE(halves, 3);
}

}  // namespace
