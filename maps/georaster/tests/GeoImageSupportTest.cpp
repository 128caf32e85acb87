/*
 * Checks the helpers that blend or replace tiles and those that create georeferenced images from
 * scratch or after a reference. The blending part fills small images with constant pixels,
 * prepares the scratch images, blends and compares single pixels; scratch must be prepared for the
 * same alpha and destination that the blend then gets, and released afterwards. The creation part
 * follows one base image through a resized copy and two tiled ones, looking at what each takes
 * over. Support images go back through their own destroy calls, while the tiled images are
 * deleted.
 */
#include <MapImage/GeoImageSupport.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/Projection.h>
#include <PixStore/ImageSupport.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Support images are returned through SImageSupport rather than by delete, so the smart pointer
// needs this deleter to free them on early exits from an ASSERT too.
struct SupportDeleter {
    void operator()(CPixImage* image) const { SImageSupport::DestroySupportImage(image); }
};
using SupportPtr = std::unique_ptr<CPixImage, SupportDeleter>;

// The colour type follows from the channel count: one channel is grey, other counts are taken as
// RGB.
SupportPtr supportImage(int w, int h, pxs::EPixelChannelDepth depth, int channels)
{
    return SupportPtr(SImageSupport::CreateSupportImage(w, h, depth, channels,
                                                        channels == 1 ? pxs::eColorGrey : pxs::eColorRGB, nullptr));
}

// Writes the value to every channel of every pixel. T must have the size of one channel of the
// image, as nothing checks it. Rows are reached by the stride, which may exceed the pixel bytes,
// and memcpy avoids any demand on alignment.
template <class T>
void fill(CPixImage* image, T value)
{
    int stride = 0;
    SImageSupport::GetImageBufferSize(image, &stride);
    char* base = SImageSupport::GetImageBufferPtr(image);
    const int n = image->GetWidth() * image->GetChannelCount();
    for (int y = 0; y < image->GetHeight(); ++y)
        for (int i = 0; i < n; ++i)
            std::memcpy(base + static_cast<std::size_t>(y) * stride + i * sizeof(T), &value, sizeof(T));
}

// Reads one channel with the same addressing as fill. Channels are interleaved, so x is multiplied
// by the channel count before c is added: in an RGB image, x 5 and c 2 give element 17 of the row.
template <class T>
T at(const CPixImage* image, int x, int y, int c = 0)
{
    int stride = 0;
    SImageSupport::GetImageBufferSize(image, &stride);
    const char* base = SImageSupport::GetImageBufferPtr(image);
    T v;
    std::memcpy(&v, base + static_cast<std::size_t>(y) * stride + (x * image->GetChannelCount() + c) * sizeof(T),
                sizeof(T));
    return v;
}

}  // namespace

TEST(GeoImageSupport, BlendingTable)
{
    const int w = 8, h = 8;
    const TmplRect<int> r(0, 0, w, h);
    struct FloatCase {
        float alpha, source, destination, expected;
    };
    // The result is alpha * source + (1 - alpha) * destination: 0.5 * 10 + 0.5 * 2 = 6, and the
    // ends 1 and 0 give pure source and pure destination.
    for (const FloatCase c : {FloatCase{1.0f, 10.0f, 2.0f, 10.0f}, FloatCase{0.0f, 10.0f, 2.0f, 2.0f},
                              FloatCase{0.5f, 10.0f, 2.0f, 6.0f}}) {
        auto s = supportImage(w, h, pxs::ePixelDepth32F, 1), d = supportImage(w, h, pxs::ePixelDepth32F, 1);
        auto a = supportImage(w, h, pxs::ePixelDepth32F, 1);
        fill(s.get(), c.source);
        fill(d.get(), c.destination);
        fill(a.get(), c.alpha);
        std::vector<CPixImage*> scratch;
        ASSERT_EQ(SGeoImageSupport::PrepareBlendScratch(scratch, a.get(), d.get()), pxs::ePxsOk);
        // With float alpha and float destination no scratch images are needed, so there is nothing
        // to release in this loop.
        EXPECT_TRUE(scratch.empty());
        ASSERT_EQ(SGeoImageSupport::AlphaBlendTile32F(s.get(), a.get(), d.get(), r, scratch), pxs::ePxsOk);
        EXPECT_FLOAT_EQ(at<float>(d.get(), 3, 4), c.expected) << "alpha " << c.alpha;
        EXPECT_FLOAT_EQ(at<float>(a.get(), 3, 4), c.alpha) << "the float alpha comes back";
    }

    struct ByteCase {
        std::uint8_t alpha;
        int channels;
        std::uint8_t expected;
    };
    // A byte alpha spans 0 to 255, and both ends must be exact: 255 gives the source's 200 and 0
    // leaves the destination's 40, with no rounding loss.
    for (const ByteCase c : {ByteCase{255, 1, 200}, ByteCase{0, 1, 40}, ByteCase{255, 3, 200}, ByteCase{0, 3, 40}}) {
        auto s = supportImage(w, h, pxs::ePixelDepth8, c.channels), d = supportImage(w, h, pxs::ePixelDepth8, c.channels);
        auto a = supportImage(w, h, pxs::ePixelDepth8, 1);
        fill<std::uint8_t>(s.get(), 200);
        fill<std::uint8_t>(d.get(), 40);
        fill(a.get(), c.alpha);
        std::vector<CPixImage*> scratch;
        ASSERT_EQ(SGeoImageSupport::PrepareBlendScratch(scratch, a.get(), d.get()), pxs::ePxsOk);
        // A byte blend needs three scratch images for one channel and five for several.
        EXPECT_EQ(scratch.size(), c.channels > 1 ? 5u : 3u);
        ASSERT_EQ(SGeoImageSupport::AlphaBlendTile8U(s.get(), a.get(), d.get(), r, scratch), pxs::ePxsOk);
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_EQ(at<std::uint8_t>(d.get(), 5, 2, ch), c.expected) << int(c.alpha) << " channel " << ch;
        // The vector holds plain pointers, so its own destructor would not free the images. They
        // must stay alive until the blend is done.
        SGeoImageSupport::ReleaseBlendScratch(scratch);
    }
    // Three channels, each with the same half alpha.
    {
        auto s = supportImage(w, h, pxs::ePixelDepth8, 3), d = supportImage(w, h, pxs::ePixelDepth8, 3);
        // A float alpha with a byte destination, which the cases above do not cover. The three
        // source channels differ, so a mix-up of channels would show.
        auto a = supportImage(w, h, pxs::ePixelDepth32F, 1);
        fill<std::uint8_t>(d.get(), 0);
        int stride = 0;
        SImageSupport::GetImageBufferSize(s.get(), &stride);
        char* base = SImageSupport::GetImageBufferPtr(s.get());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                base[y * stride + 3 * x] = 100;
                // 200 does not fit a signed char; the cast keeps the bit pattern, which is read
                // back as an unsigned byte.
                base[y * stride + 3 * x + 1] = static_cast<char>(200);
                base[y * stride + 3 * x + 2] = 50;
            }
        fill(a.get(), 0.5f);
        std::vector<CPixImage*> scratch;
        ASSERT_EQ(SGeoImageSupport::PrepareBlendScratch(scratch, a.get(), d.get()), pxs::ePxsOk);
        ASSERT_EQ(SGeoImageSupport::AlphaBlendTile8U(s.get(), a.get(), d.get(), r, scratch), pxs::ePxsOk);
        // Over a destination of 0, half alpha halves each channel: 100 to 50, 200 to 100 and 50 to
        // 25.
        EXPECT_EQ(at<std::uint8_t>(d.get(), 1, 1, 0), 50);
        EXPECT_EQ(at<std::uint8_t>(d.get(), 1, 1, 1), 100);
        EXPECT_EQ(at<std::uint8_t>(d.get(), 1, 1, 2), 25);
        SGeoImageSupport::ReleaseBlendScratch(scratch);
    }
    // A 16-bit destination has no blend.
    auto d16 = supportImage(w, h, pxs::ePixelDepth16, 1);
    auto a8 = supportImage(w, h, pxs::ePixelDepth8, 1);
    std::vector<CPixImage*> scratch;
    EXPECT_EQ(SGeoImageSupport::PrepareBlendScratch(scratch, a8.get(), d16.get()), pxs::ePxsNotSupported);
    EXPECT_TRUE(scratch.empty());
    // Without an alpha image there is nothing to blend, so the depth refused just above is
    // accepted.
    EXPECT_EQ(SGeoImageSupport::PrepareBlendScratch(scratch, nullptr, d16.get()), pxs::ePxsOk);

    // Replacing copies the rectangle.
    auto s = supportImage(w, h, pxs::ePixelDepth8, 1), d = supportImage(w, h, pxs::ePixelDepth8, 1);
    fill<std::uint8_t>(s.get(), 9);
    fill<std::uint8_t>(d.get(), 1);
    // A null alpha is allowed here, and the empty scratch is enough. Pixel (3, 3) lies in the
    // rectangle from 2 up to 4 and takes the 9, while (1, 1) lies outside and keeps its 1.
    ASSERT_EQ(SGeoImageSupport::ReplaceTile(s.get(), nullptr, d.get(), TmplRect<int>(2, 2, 4, 4), scratch), pxs::ePxsOk);
    EXPECT_EQ(at<std::uint8_t>(d.get(), 3, 3), 9);
    EXPECT_EQ(at<std::uint8_t>(d.get(), 1, 1), 1);
}

TEST(GeoImageSupport, SupportAndTiledImages)
{
    std::unique_ptr<mrc::CProjection> utm(mrc::CProjection::CreateFromEpsgCode(32632));
    // Three triples: the map position of the tie point, its pixel position, and the pixel size.
    // Pixel (0, 0) sits at (500000, 5000000) and pixels are 2 units wide and high.
    const double tie[9] = {500000, 5000000, 0, 0, 0, 0, 2, 2, 1};
    const CLinearTransform transform(tie, tie + 3, tie + 6);
    CGeoPixImage* base = SGeoImageSupport::CreateSupportGeoImage(
        100, 50, pxs::ePixelDepth16, 1, pxs::eColorGrey, pxs::eRasterPixelIsPoint, *utm, transform);
    ASSERT_NE(base, nullptr);
    // A value no fresh image is expected to have, so that its presence below means it was taken
    // over from the base.
    base->SetDefaultPixelInt(-32767);
    // For a point raster the bounds run from first to last pixel centre, one pixel less than the
    // size: 99 * 2 = 198 across and 49 * 2 = 98 down.
    EXPECT_EQ(base->GetBounds(), GeoRect(500000, 5000000 - 98, 500000 + 198, 5000000));

    CGeoPixImage* like = SGeoImageSupport::CreateSupportGeoImage(base, 10, 20);
    ASSERT_NE(like, nullptr);
    EXPECT_EQ(like->GetDepth(), pxs::ePixelDepth16);
    EXPECT_EQ(like->GetRasterType(), pxs::eRasterPixelIsPoint);
    EXPECT_EQ(like->GetDefaultPixel().i, -32767);
    EXPECT_TRUE(like->GetProjection()->IsTheSame(utm.get()));
    // Equal but at another address: the new image has a projection of its own, so either image can
    // be destroyed first.
    EXPECT_NE(like->GetProjection(), base->GetProjection());
    // Same tie point and pixel size with 10 x 20 pixels: 9 * 2 = 18 across and 19 * 2 = 38 down.
    EXPECT_EQ(like->GetBounds(), GeoRect(500000, 5000000 - 38, 500000 + 18, 5000000));

    // Tiled: the reference's tiles (none here: 1024), its own default
    // pixel for another pixel format.
    CGeoPixImage* tiled = SGeoImageSupport::CreateTiledGeoImage(base, pxs::ePixelDepth8, 3, pxs::eColorRGB);
    ASSERT_NE(tiled, nullptr);
    EXPECT_EQ(tiled->GetImageRect(), base->GetImageRect());
    EXPECT_EQ(tiled->GetChannelCount(), 3);
    // A default pixel set for one 16-bit channel is not carried over to three 8-bit ones; with the
    // format kept, as in the second tiled image, it is.
    EXPECT_NE(tiled->GetDefaultPixel().i, -32767);
    EXPECT_EQ(tiled->GetBounds(), base->GetBounds());
    // A support image is one tile of its own size, so the tiled image takes its tiles.
    EXPECT_EQ(tiled->GetTileWidth(), base->GetTileWidth() == 0 ? 1024 : base->GetTileWidth());
    CGeoPixImage* same = SGeoImageSupport::CreateTiledGeoImage(base, pxs::ePixelDepth16, 1, pxs::eColorGrey);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->GetDefaultPixel().i, -32767);
    delete tiled;
    delete same;
    SGeoImageSupport::DestroySupportGeoImage(like);
    SGeoImageSupport::DestroySupportGeoImage(base);
    // Destroying null must be accepted.
    SGeoImageSupport::DestroySupportGeoImage(nullptr);
}
