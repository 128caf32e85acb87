/*
 * Checks a window of pixels that is placed over a larger georeferenced reference image, filled
 * from it, drawn on and written back. Placing the window snaps the requested map rectangle to the
 * pixel grid, reuses the memory block if it is large enough, and may then copy the reference's
 * pixels, depending on the update action set beforehand. A moving window also needs the auxiliary
 * image: pixels still in view are kept, those leaving are composed into the reference, and
 * stopping the movement composes the rest. Most tests use pixels of one map unit with the top at y
 * 1000, so a map point (x, y) falls on column x and row 1000 - y.
 */
#include <MapImage/GeoImageSupport.h>
#include <MapImage/GeoImgBuffer.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/Projection.h>
#include <PixStore/ImageSupport.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A reference image of size x size pixels of 1 map unit, its upper-left
// corner at (0, 1000).
struct Reference {
    std::unique_ptr<mrc::CProjection> projection{mrc::CProjection::CreateFromEpsgCode(32632)};
    // Owned by this struct. The destructor's body runs before the members are destroyed, so the
    // image goes before the projection it was made with.
    CGeoPixImage* image = nullptr;

    // The default size covers x 0 to 1000 and y 0 to 1000. A smaller one keeps the top at y 1000,
    // so 20 pixels reach down to y 980.
    Reference(pxs::EPixelChannelDepth depth, int channels, int size = 1000)
    {
        const double tie[9] = {0, 1000, 0, 0, 0, 0, 1, 1, 1};
        const CLinearTransform transform(tie, tie + 3, tie + 6);
        image = SGeoImageSupport::CreateSupportGeoImage(size, size, depth, channels,
                                                        channels == 1 ? pxs::eColorGrey : pxs::eColorRGB,
                                                        pxs::eRasterPixelIsArea, *projection, transform);
    }
    ~Reference() { SGeoImageSupport::DestroySupportGeoImage(image); }
};

// For one-channel float images: 4 bytes a pixel, rows reached by widthStep. The const header does
// not protect the pixels, as imageData points to non-const memory.
void putFloat(const IplImage* header, int x, int y, float v)
{
    std::memcpy(header->imageData + static_cast<std::size_t>(y) * header->widthStep + 4 * x, &v, 4);
}

}  // namespace

TEST(GeoImgBuffer, SetRectResizesInPlace)
{
    Reference ref(pxs::ePixelDepth32F, 1);
    CGeoImgBuffer buffer(ref.image, 100, 100, true);
    ASSERT_NE(buffer.GetGeoImage(), nullptr);
    // 50 x 80 is 4000 pixels and fits the block made for 100 x 100, so the size must stay the same
    // although width and height change.
    const int block = buffer.GetBufferSize();
    EXPECT_EQ(buffer.SetRect(GeoRect(100, 500, 150, 580), false), CGeoImgBuffer::eNoError);
    EXPECT_EQ(buffer.Width(), 50);
    EXPECT_EQ(buffer.Height(), 80);
    EXPECT_EQ(buffer.GetBufferSize(), block);
    EXPECT_EQ(buffer.GetImage()->width, 50);
    EXPECT_EQ(buffer.GetImage()->height, 80);
    // The auxiliary image has to follow the new size, or copies and exchanges between the two
    // would not match.
    EXPECT_EQ(buffer.GetAuxPixImage()->GetWidth(), 50);
    GeoRect bounds;
    buffer.GetBounds(bounds);
    EXPECT_EQ(bounds, GeoRect(100, 500, 150, 580));

    CGeoImgBuffer fixed(ref.image, 100, 100, true);
    // 200 x 200 needs four times the block, and false forbids a new one. The call fails and the
    // size stays at 100 x 100.
    EXPECT_EQ(fixed.SetRect(GeoRect(300, 300, 500, 500), false), CGeoImgBuffer::eCannotResize);
    EXPECT_EQ(fixed.Width(), 100);
    EXPECT_EQ(fixed.Height(), 100);
    fixed.GetBounds(bounds);
    EXPECT_EQ(bounds.x0, 300);  // the tie point moved all the same
    EXPECT_EQ(bounds.y1, 500);
    // The same rectangle with leave to allocate: the buffer and its auxiliary image both grow.
    EXPECT_EQ(fixed.SetRect(GeoRect(300, 300, 500, 500), true), CGeoImgBuffer::eNoError);
    EXPECT_EQ(fixed.Width(), 200);
    EXPECT_EQ(fixed.GetImage()->width, 200);
    ASSERT_NE(fixed.GetAuxPixImage(), nullptr);
    EXPECT_EQ(fixed.GetAuxPixImage()->GetWidth(), 200);
    EXPECT_GT(fixed.GetBufferSize(), block);
}

TEST(GeoImgBuffer, RoundingModes)
{
    Reference ref(pxs::ePixelDepth8, 1);
    // The request is x 10.3 to 30.7, y 20.6 to 40.2. Nearest rounds each edge by itself to 10, 31,
    // 21, 40; inside raises the lower edges and cuts the upper ones; outside does the reverse. The
    // sizes become 21 x 19, 19 x 19 and 21 x 21.
    const struct {
        CGeoImgBuffer::ERectRoundingMode mode;
        GeoRect fitted;
    } cases[] = {
        {CGeoImgBuffer::eRoundNearest, GeoRect(10, 21, 31, 40)},
        {CGeoImgBuffer::eRoundInside, GeoRect(11, 21, 30, 40)},
        {CGeoImgBuffer::eRoundOutside, GeoRect(10, 20, 31, 41)},
    };
    for (const auto& c : cases) {
        CGeoImgBuffer buffer(ref.image, 64, 64, false);
        buffer.SetRectRoundingMode(c.mode);
        GeoRect request(10.3, 20.6, 30.7, 40.2);
        int w = 0, h = 0;
        EXPECT_TRUE(buffer.IsCapableOf(request, &w, &h));
        // IsCapableOf writes the fitted rectangle back into its argument, so a caller who needs
        // the original request must keep a copy.
        EXPECT_EQ(request, c.fitted) << "mode " << c.mode;
        EXPECT_EQ(w, static_cast<int>(c.fitted.x1 - c.fitted.x0));
        EXPECT_EQ(h, static_cast<int>(c.fitted.y1 - c.fitted.y0));
    }
}

TEST(GeoImgBuffer, FillResetSwapAndSampling)
{
    Reference floats(pxs::ePixelDepth32F, 1);
    CGeoImgBuffer f(floats.image, 8, 8, true);
    const unsigned char bytes[3] = {1, 2, 3};
    // Byte values per channel do not apply to a float buffer, which takes its fill value as a
    // float.
    EXPECT_EQ(f.SetFillValue(bytes), CGeoImgBuffer::eNotSupported);

    Reference rgb(pxs::ePixelDepth8, 3);
    CGeoImgBuffer colour(rgb.image, 8, 8, false);
    EXPECT_EQ(colour.SetFillValue(bytes), CGeoImgBuffer::eNoError);
    colour.Reset();
    const IplImage* h = colour.GetImage();
    // Pixel 5 of the first row, first and third channel: the three bytes repeat in channel order.
    EXPECT_EQ(static_cast<unsigned char>(h->imageData[3 * 5]), 1);
    EXPECT_EQ(static_cast<unsigned char>(h->imageData[3 * 5 + 2]), 3);

    Reference shorts(pxs::ePixelDepth16, 1);
    CGeoImgBuffer sixteen(shorts.image, 8, 8, false);
    // 16 bytes are the first row, 8 pixels of 2 bytes. The marks must survive Reset, which does
    // not fill a 16-bit buffer even after a fill value was set.
    std::memset(sixteen.GetImage()->imageData, 0x5A, 16);
    sixteen.SetFillValue(1.0f);
    sixteen.Reset();
    EXPECT_EQ(static_cast<unsigned char>(sixteen.GetImage()->imageData[7]), 0x5A);

    // Sampling: values at nodes, bilinear between, -32767 as no data.
    f.SetFillValue(10.0f);
    f.Reset();
    // Puts the 8 x 8 window at the top left of the reference, so that the map points below
    // translate directly into pixels. No update action is set, and the filled 10s stay.
    ASSERT_EQ(f.SetRect(GeoRect(0, 992, 8, 1000), false), CGeoImgBuffer::eNoError);
    const IplImage* fh = f.GetImage();
    putFloat(fh, 2, 2, 20.0f);
    putFloat(fh, 5, 5, -32767.0f);
    // Map (x, y) is pixel (x, 1000 - y).
    EXPECT_EQ(f.GetPixel32F(TmplPoint<double>(2, 998)), 20.0f);
    // Halfway between the 20 at column 2 and the 10 at column 3: 15. Half a row further down, four
    // nodes count equally: (20 + 10 + 10 + 10) / 4 = 12.5.
    EXPECT_EQ(f.GetPixel32F(TmplPoint<double>(2.5, 998)), 15.0f);
    EXPECT_EQ(f.GetPixel32F(TmplPoint<double>(2.5, 997.5)), 12.5f);
    // Exactly on the no-data node its value comes back as stored. Between nodes, one no-data
    // neighbour makes the whole result -FLT_MAX, so -32767 is never mixed into an average.
    EXPECT_EQ(f.GetPixel32F(TmplPoint<double>(5, 995)), -32767.0f);
    EXPECT_EQ(f.GetPixel32F(TmplPoint<double>(4.5, 995)), -FLT_MAX);
    EXPECT_EQ(f.GetPixel32F(TmplPoint<double>(9, 995)), -FLT_MAX);
    // Column 7 is the last, and interpolating at 7.5 would need column 8, although the point is
    // still within the bounds.
    EXPECT_EQ(f.GetPixel32F(TmplPoint<double>(7.5, 995)), -FLT_MAX);  // past the last node

    // The auxiliary image: a copy, then an exchange of pixels.
    f.CopyToAuxImage();
    const IplImage* aux = f.GetAuxImage();
    ASSERT_NE(aux, nullptr);
    float v = 0;
    // Row 2, column 2: two row strides plus 2 * 4 bytes.
    std::memcpy(&v, aux->imageData + 2 * aux->widthStep + 8, 4);
    EXPECT_EQ(v, 20.0f);
    // The buffer now has 30 where the auxiliary image has 20, so reading 20 after the exchange
    // proves that the pixels changed places.
    putFloat(fh, 2, 2, 30.0f);
    EXPECT_EQ(f.SwapImages(), CGeoImgBuffer::eNoError);
    EXPECT_EQ(f.GetPixel32F(TmplPoint<double>(2, 998)), 20.0f);
    CGeoImgBuffer noAux(floats.image, 8, 8, false);
    EXPECT_EQ(noAux.SwapImages(), CGeoImgBuffer::eNoAuxImage);
    EXPECT_EQ(noAux.GetAuxImage(), nullptr);
}

TEST(GeoImgBuffer, FreeBufferAndReferenceChange)
{
    std::unique_ptr<mrc::CProjection> wgs84(mrc::CProjection::CreateFromEpsgCode(4326));
    // Pixels of 0.01 degrees: 20 columns reach from 5 to 5.2 and 10 rows from 45 down to 44.9. As
    // 0.01 has no exact binary form, the bounds are compared with a tolerance.
    const double tie[9] = {5, 45, 0, 0, 0, 0, 0.01, 0.01, 1};
    const CLinearTransform transform(tie, tie + 3, tie + 6);
    CGeoImgBuffer free(pxs::ePixelDepth8, 4, pxs::eColorRGBA, pxs::eRasterPixelIsArea, 20, 10, *wgs84, transform,
                       false);
    ASSERT_NE(free.GetGeoImage(), nullptr);
    EXPECT_EQ(free.GetRefImage(), nullptr);
    EXPECT_EQ(free.GetImage()->nChannels, 4);
    GeoRect bounds;
    free.GetBounds(bounds);
    EXPECT_NEAR(bounds.x1, 5.2, 1e-12);
    EXPECT_NEAR(bounds.y0, 44.9, 1e-12);
    // A buffer built without a reference cannot be reallocated until it is given one.
    EXPECT_EQ(free.ReallocateBuffer(5, 5), CGeoImgBuffer::eNoRefImage);

    Reference ref(pxs::ePixelDepth8, 4, 64);
    // Attaching a reference also replaces the buffer's projection: it was geographic and becomes
    // the reference's UTM.
    free.SetRefImage(ref.image);
    EXPECT_EQ(free.GetRefImage(), ref.image);
    EXPECT_TRUE(free.GetGeoImage()->GetProjection()->IsTheSame(ref.image->GetProjection()));
    EXPECT_EQ(free.ReallocateBuffer(30, 30), CGeoImgBuffer::eNoError);
    EXPECT_EQ(free.Width(), 30);
    // Places pixel (0, 0) at the map point, snapped to the reference's grid: 10.4 becomes 10 and
    // 20.6 becomes 21.
    EXPECT_TRUE(free.SetPosition(10.4, 20.6, 0, 0, true));
    free.GetBounds(bounds);
    EXPECT_EQ(bounds.x0, 10);
    EXPECT_EQ(bounds.y1, 21);
}

TEST(GeoImgBuffer, CopyFromAndComposeWithReference)
{
    Reference ref(pxs::ePixelDepth8, 1);
    // Wraps at 256, but neighbouring pixels differ by 3 across and 5 down, so a shift by one row
    // or column is noticed.
    auto pattern = [](int c, int r) { return static_cast<unsigned char>(c * 3 + r * 5); };
    std::vector<unsigned char> pixels(1000 * 1000);
    for (int r = 0; r < 1000; ++r)
        for (int c = 0; c < 1000; ++c)
            pixels[static_cast<std::size_t>(r) * 1000 + c] = pattern(c, r);
    ASSERT_EQ(ref.image->WriteRect(ref.image->GetImageRect(), pixels.data(), 1000, nullptr), pxs::ePxsOk);

    // Placing the window fills it from the reference: map x 100..150,
    // y 500..580 are columns 100..149, rows 420..499.
    CGeoImgBuffer buffer(ref.image, 100, 100, true);
    // Must come before SetRect, since the action is carried out when the window is placed.
    buffer.SetUpdRectAction(CGeoImgBuffer::eUpdCopyFromRef);
    ASSERT_EQ(buffer.SetRect(GeoRect(100, 500, 150, 580), false), CGeoImgBuffer::eNoError);
    const IplImage* header = buffer.GetImage();
    for (int r = 0; r < 80; ++r)
        for (int c = 0; c < 50; ++c)
            ASSERT_EQ(static_cast<unsigned char>(header->imageData[r * header->widthStep + c]), pattern(100 + c, 420 + r))
                << c << "," << r;
    EXPECT_EQ(buffer.GetGeoImage()->GetRasterType(), pxs::eRasterPixelIsArea);
    EXPECT_TRUE(buffer.GetGeoImage()->IsCopyOneToOne(ref.image));

    // Composing columns 10..19 of the buffer writes exactly reference
    // columns 110..119 of those rows.
    for (int r = 0; r < 80; ++r)
        std::memset(header->imageData + r * header->widthStep, 255, 50);
    // In buffer pixels, with the right and lower edges excluded. The whole buffer holds 255, so
    // writing beyond the strip would show in the reference.
    const TmplRect<int> strip(10, 0, 20, 80);
    EXPECT_EQ(buffer.ComposeWithRefImage(CGeoImgBuffer::eComposeCopy, &strip), CGeoImgBuffer::eNoError);
    ASSERT_EQ(ref.image->ReadRect(ref.image->GetImageRect(), pixels.data(), 1000, nullptr), pxs::ePxsOk);
    // The pattern itself can be 255 at some pixels, where a write cannot be seen. The count makes
    // sure that at least one pixel of the strip really changed.
    int changed = 0;
    for (int r = 0; r < 1000; ++r)
        for (int c = 0; c < 1000; ++c) {
            const bool inside = c >= 110 && c < 120 && r >= 420 && r < 500;
            const unsigned char got = pixels[static_cast<std::size_t>(r) * 1000 + c];
            if (inside)
                ASSERT_EQ(got, 255) << c << "," << r;
            else
                ASSERT_EQ(got, pattern(c, r)) << c << "," << r;
            changed += got != pattern(c, r);
        }
    EXPECT_GT(changed, 0);

    // The buffer is 50 columns wide, so a rectangle starting at 60 is cut down to nothing; that
    // counts as success, not as an error.
    const TmplRect<int> outside(60, 0, 90, 80);  // beyond the buffer: nothing written
    EXPECT_EQ(buffer.ComposeWithRefImage(CGeoImgBuffer::eComposeCopy, &outside), CGeoImgBuffer::eNoError);
    EXPECT_EQ(buffer.ComposeWithRefImage(static_cast<CGeoImgBuffer::EComposeMode>(1), nullptr),
              CGeoImgBuffer::eNotSupported);
    // The same mode without an auxiliary image gives another error: the missing image is reported
    // before the unsupported mode. A missing reference has its own code, even for a plain copy.
    CGeoImgBuffer noAux(ref.image, 10, 10, false);
    EXPECT_EQ(noAux.ComposeWithRefImage(static_cast<CGeoImgBuffer::EComposeMode>(1), nullptr),
              CGeoImgBuffer::eNoAuxImage);
    noAux.SetRefImage(nullptr);
    EXPECT_EQ(noAux.ComposeWithRefImage(CGeoImgBuffer::eComposeCopy, nullptr), CGeoImgBuffer::eNoRefImage);
}

TEST(GeoImgBuffer, MoveRectKeepsPixelsAndComposesTheStrip)
{
    Reference ref(pxs::ePixelDepth8, 1);
    auto pattern = [](int c, int r) { return static_cast<unsigned char>(c * 3 + r * 5 + 1); };
    std::vector<unsigned char> pixels(1000 * 1000);
    for (int r = 0; r < 1000; ++r)
        for (int c = 0; c < 1000; ++c)
            pixels[static_cast<std::size_t>(r) * 1000 + c] = pattern(c, r);
    ASSERT_EQ(ref.image->WriteRect(ref.image->GetImageRect(), pixels.data(), 1000, nullptr), pxs::ePxsOk);

    // Moving needs the auxiliary image to carry the kept pixels over, and without it the call is
    // refused.
    CGeoImgBuffer noAux(ref.image, 10, 10, false);
    EXPECT_EQ(noAux.MoveRect(GeoRect(0, 0, 10, 10), false), CGeoImgBuffer::eNoAuxImage);

    // Columns 100..199, rows 400..499 of the reference; everything drawn as 200.
    CGeoImgBuffer buffer(ref.image, 100, 100, true);
    buffer.SetUpdRectAction(CGeoImgBuffer::eUpdCopyFromRef);
    // The first move has no earlier position to compose, so it just loads the window from the
    // reference.
    ASSERT_EQ(buffer.MoveRect(GeoRect(100, 500, 200, 600), false), CGeoImgBuffer::eNoError);
    const IplImage* header = buffer.GetImage();
    for (int r = 0; r < 100; ++r)
        std::memset(header->imageData + r * header->widthStep, 200, 100);

    // Ten pixels east: the ten columns leaving the window are composed.
    ASSERT_EQ(buffer.MoveRect(GeoRect(110, 500, 210, 600), false), CGeoImgBuffer::eNoError);
    // The header is fetched again, as the one from before the move need not describe the window's
    // pixels now.
    header = buffer.GetImage();
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 100; ++c) {
            const unsigned char got = static_cast<unsigned char>(header->imageData[r * header->widthStep + c]);
            // Columns 0 to 89 are the drawn pixels, shifted left by ten. Column 90 is new and
            // shows reference column 110 + 90 = 200, unchanged by the drawing.
            ASSERT_EQ(got, c < 90 ? 200 : pattern(110 + c, 400 + r)) << c << "," << r;
        }
    ASSERT_EQ(ref.image->ReadRect(ref.image->GetImageRect(), pixels.data(), 1000, nullptr), pxs::ePxsOk);
    for (int r = 0; r < 1000; ++r)
        for (int c = 0; c < 1000; ++c) {
            // Columns 110 to 199 were drawn on too, but they are still in the window, so the
            // reference must not have them yet.
            const bool strip = c >= 100 && c < 110 && r >= 400 && r < 500;
            ASSERT_EQ(pixels[static_cast<std::size_t>(r) * 1000 + c], strip ? 200 : pattern(c, r)) << c << "," << r;
        }

    // Stopping composes the rest.
    buffer.StopMovement();
    ASSERT_EQ(ref.image->ReadRect(ref.image->GetImageRect(), pixels.data(), 1000, nullptr), pxs::ePxsOk);
    // Columns 200 to 209 are written as well, but they came from the reference and were not drawn
    // on, so they keep the pattern.
    for (int r = 400; r < 500; ++r)
        for (int c = 100; c < 210; ++c)
            ASSERT_EQ(pixels[static_cast<std::size_t>(r) * 1000 + c], c < 200 ? 200 : pattern(c, r)) << c << "," << r;

    // A taller window at the same row stride: the saved copy's block is too
    // small to serve as the auxiliary image again, so it is cloned.
    CGeoImgBuffer tall(ref.image, 100, 100, true);
    ASSERT_EQ(tall.MoveRect(GeoRect(100, 500, 200, 600), false), CGeoImgBuffer::eNoError);
    // The width stays 100, so the row stride does too, while the height grows from 100 to 150
    // rows. Comparing strides alone would take the old block for a fit.
    ASSERT_EQ(tall.MoveRect(GeoRect(100, 450, 200, 600), true), CGeoImgBuffer::eNoError);
    ASSERT_EQ(tall.Height(), 150);
    ASSERT_NE(tall.GetAuxImage(), nullptr);
    EXPECT_EQ(tall.GetAuxImage()->height, 150);
    EXPECT_GE(tall.GetAuxImage()->imageSize, tall.GetImage()->imageSize);
    // Copies and exchanges all 150 rows, which would run past the end of a block made for 100.
    tall.CopyToAuxImage();
    EXPECT_EQ(tall.SwapImages(), CGeoImgBuffer::eNoError);
}

TEST(GeoImgBuffer, ImageValueThroughAWindow)
{
    // Pixel (c, r) holds 10 c + r, and (5, 5) holds the no-data value.
    Reference ref(pxs::ePixelDepth32F, 1, 20);
    std::vector<float> values(20 * 20);
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c)
            values[static_cast<std::size_t>(r) * 20 + c] = static_cast<float>(10 * c + r);
    // Row 5, column 5: index 5 * 20 + 5 = 105.
    values[5 * 20 + 5] = -32767.0f;
    ASSERT_EQ(ref.image->WriteRect(ref.image->GetImageRect(), values.data(), 20 * 4, nullptr), pxs::ePxsOk);
    // On a node the stored value comes back: 10 * 2 + 2 = 22, and (12, 990) gives 120 + 10 = 130.
    // Between columns 2 and 3 it is (22 + 32) / 2 = 27, and half a row lower 27.5. The last three
    // are a point beside the no-data pixel, one left of the image and one above it.
    const struct {
        double x, y;
        float value;
    } cases[] = {
        {2, 998, 22.0f},   {2.5, 998, 27.0f},     {2.5, 997.5, 27.5f}, {12, 990, 130.0f},
        {5, 995, -32767},  {4.5, 995, -FLT_MAX}, {-1, 990, -FLT_MAX}, {2, 1010, -FLT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ref.image->GetPixel32F(c.x, c.y), c.value) << c.x << "," << c.y;
    // Reading values at pixel nodes must leave the image's own raster type as it was.
    EXPECT_EQ(ref.image->GetRasterType(), pxs::eRasterPixelIsArea);
}
