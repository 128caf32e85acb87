// The image toolkit: tile and cell walks, support images and their OpenCV
// headers, the wrappers' copy table and masks, composition, the data
// exchange, the plain copy and the image buffer.
#include <PixStoreTesting/FakeTileDriver.h>

#include <PixStore/BufferMemoryMgr.h>
#include <PixStore/ImageSupport.h>
#include <PixStore/ImageTilizer.h>
#include <PixStore/ImgBuffer.h>
#include <PixStore/IppImage.h>
#include <PixStore/PixImage.h>
#include <PixStore/PixStore.h>
#include <PixStore/TileBufferMgr.h>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string rectText(const TmplRect<int>& r)
{
    return "(" + std::to_string(r.x0) + "," + std::to_string(r.y0) + ")-(" + std::to_string(r.x1) + "," +
           std::to_string(r.y1) + ")";
}

TEST(ImageTilizer, RowOrderRegionsAndProgress)
{
    CPixImage image(TmplRect<int>(0, 0, 1000, 600), nullptr, 256, 256);
    CImageTilizer all(&image, nullptr);
    std::vector<std::string> seen;
    TmplPoint<long> pos;
    TmplRect<int> r;
    ASSERT_TRUE(all.GetNextTile(pos, r));
    EXPECT_DOUBLE_EQ(all.GetProgress(), 100.0 / 12.0);
    seen.push_back(std::to_string(pos.x) + "," + std::to_string(pos.y) + " " + rectText(r));
    while (all.GetNextTile(pos, r))
        seen.push_back(std::to_string(pos.x) + "," + std::to_string(pos.y) + " " + rectText(r));
    ASSERT_EQ(seen.size(), 12u);
    EXPECT_EQ(seen[0], "0,0 (0,0)-(256,256)");
    EXPECT_EQ(seen[1], "1,0 (256,0)-(512,256)");
    EXPECT_EQ(seen[4], "0,1 (0,256)-(256,512)");
    EXPECT_EQ(seen[11], "3,2 (768,512)-(1000,600)");
    EXPECT_DOUBLE_EQ(all.GetProgress(), 100.0);

    const TmplRect<int> region(300, 10, 310, 20);
    CImageTilizer one(&image, &region);
    ASSERT_TRUE(one.GetNextTile(pos, r));
    EXPECT_EQ(pos.x, 1);
    EXPECT_EQ(pos.y, 0);
    EXPECT_EQ(rectText(r), "(300,10)-(310,20)");
    EXPECT_FALSE(one.GetNextTile(pos, r));

    const TmplRect<int> outside(2000, 0, 2100, 10);
    CImageTilizer none(&image, &outside);
    EXPECT_FALSE(none.GetNextTile(pos, r));
    CPixImage untiled(TmplRect<int>(0, 0, 10, 10), pxs::ePixelDepth8, 1, pxs::eColorGrey);
    CImageTilizer noTiles(&untiled, nullptr);
    EXPECT_FALSE(noTiles.Init(&untiled, nullptr));
    EXPECT_FALSE(noTiles.GetNextTile(pos, r));

    CPixImage big(TmplRect<int>(0, 0, 1500, 700), nullptr, 512, 512);
    CImageRectizer cells(&big, nullptr, 0, 0);
    EXPECT_EQ(cells.m_tileWidth, 512);
    EXPECT_EQ(cells.m_tiles.x1, 3);
    EXPECT_EQ(cells.m_tiles.y1, 2);
    CImageRectizer noCells(&untiled, nullptr, 0, 0);
    EXPECT_FALSE(noCells.Init(&untiled, nullptr, 0, 0));
    EXPECT_TRUE(noCells.Init(&untiled, nullptr, 4, 4));
}

TEST(SupportImage, LayoutResizeTypeChangeAndOpenCvHeader)
{
    int size = 0, stride = 0;
    SImageSupport::CalcBufferSize(3, 2, pxs::ePixelDepth8, 3, &size, &stride);
    EXPECT_EQ(stride, 12);
    EXPECT_EQ(size, 24);
    SImageSupport::CalcBufferSize(5, 1, pxs::ePixelDepth8, 1, &size, &stride);
    EXPECT_EQ(stride, 8);

    CPixImage* grey = SImageSupport::CreateSupportImage(100, 100, pxs::ePixelGrey8, &size);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(size, 10000);
    EXPECT_EQ(SImageSupport::ResizeSupportImage(grey, 50, 200, &stride), pxs::ePxsBadParameter);
    EXPECT_EQ(stride, 52);
    EXPECT_EQ(grey->GetWidth(), 100);
    EXPECT_EQ(SImageSupport::ResizeSupportImage(grey, 50, 190, &stride), pxs::ePxsOk);
    EXPECT_EQ(grey->GetWidth(), 50);
    EXPECT_EQ(grey->GetHeight(), 190);
    EXPECT_EQ(SImageSupport::GetImageWidthBytes(grey), 52);
    EXPECT_EQ(SImageSupport::CreateSupportImage(4, 4, static_cast<pxs::EPixelType>(7), nullptr), nullptr);

    CPixImage tiled(TmplRect<int>(0, 0, 8, 8), nullptr, 8, 8);
    EXPECT_EQ(SImageSupport::ResizeSupportImage(&tiled, 4, 4, nullptr), pxs::ePxsNotApplicable);
    EXPECT_EQ(SImageSupport::TypeChangeSupportImage(&tiled, grey, nullptr, nullptr), pxs::ePxsNotApplicable);

    // To float: rows keep their 52 bytes, so 13 pixels a row, 192 rows.
    CPixImage floats(TmplRect<int>(0, 0, 400, 400), pxs::ePixelDepth32F, 1, pxs::eColorGrey);
    int w = 0, h = 0;
    EXPECT_EQ(SImageSupport::TypeChangeSupportImage(grey, &floats, &w, &h), pxs::ePxsOk);
    EXPECT_EQ(w, 13);
    EXPECT_EQ(h, 192);
    EXPECT_EQ(grey->GetDepth(), pxs::ePixelDepth32F);
    EXPECT_EQ(grey->GetDefaultPixel().f, -32767.0f);
    SImageSupport::DestroySupportImage(grey);
    SImageSupport::DestroySupportImage(nullptr);

    // OpenCV works on the header: a rectangle drawn through it lands in the image.
    CPixImage* rgb = SImageSupport::CreateSupportImage(5, 3, pxs::ePixelRGB8, nullptr);
    IplImage header;
    SImageSupport::PixImageToIplImage(rgb, &header);
    EXPECT_EQ(header.widthStep, 16);
    EXPECT_EQ(std::string(header.channelSeq, 3), "RGB");
    cv::Mat view = cv::cvarrToMat(&header);
    view.setTo(cv::Scalar(1, 2, 3));
    std::uint8_t px[3] = {};
    ASSERT_EQ(rgb->GetPixel(4, 2, px), pxs::ePxsOk);
    EXPECT_EQ(px[0], 1);
    EXPECT_EQ(px[2], 3);
    CPixImage* clone = SImageSupport::CloneSupportImage(rgb);
    ASSERT_NE(clone, nullptr);
    std::uint8_t cp[3] = {};
    ASSERT_EQ(clone->GetPixel(4, 2, cp), pxs::ePxsOk);
    EXPECT_EQ(std::memcmp(px, cp, 3), 0);
    IplImage other;
    SImageSupport::PixImageToIplImage(clone, &other);
    EXPECT_TRUE(SImageSupport::AreCompatibleImages(&header, &other));
    SImageSupport::PixImageToIplImage(&tiled, &other);
    EXPECT_EQ(other.imageData, nullptr);
    EXPECT_FALSE(SImageSupport::AreCompatibleImages(&header, &other));
    SImageSupport::DestroySupportImage(clone);
    SImageSupport::DestroySupportImage(rgb);
}

// 3 x 2 buffers with strides that are not the row length.
struct Buffer {
    int channels;
    int stride;
    std::vector<std::uint8_t> bytes;
    Buffer(int ch, int pad) : channels(ch), stride(3 * ch + pad), bytes(static_cast<size_t>(stride) * 2, 0xEE) {}
    std::uint8_t& at(int x, int y, int c) { return bytes[static_cast<size_t>(y) * stride + x * channels + c]; }
    char* data() { return reinterpret_cast<char*>(bytes.data()); }
};

std::uint8_t srcValue(int x, int y, int c) { return static_cast<std::uint8_t>(10 * (y * 3 + x) + c + 1); }

TEST(IppImageCopy, Table)
{
    const TmplRect<int> r(0, 0, 3, 2);
    struct Case {
        int srcCh, sel, dstCh;
        bool masked;
        int status;
        // destination channel d of pixel: source channel, -1 untouched
        std::vector<int> from;
    };
    const Case cases[] = {
        {1, 0, 1, false, 0, {0}},
        {1, 0, 1, true, 0, {0}},
        {1, 0, 3, false, 0, {0, -1, -1}},
        {1, 2, 4, false, 0, {-1, 0, -1, -1}},
        {3, 0, 3, false, 0, {0, 1, 2}},
        {3, 0, 3, true, 0, {0, 1, 2}},
        {3, 0, 4, false, 0, {0, 1, 2, -1}},
        {3, 2, 1, false, 0, {1}},
        {3, 3, 3, false, 0, {-1, -1, 2}},
        {4, 0, 4, true, 0, {0, 1, 2, 3}},
        {4, 4, 1, false, 0, {3}},
        {4, 1, 4, false, 0, {0, -1, -1, -1}},
        {3, 2, 1, true, -5, {}},
        {4, 0, 3, false, -9999, {}},
        {3, 4, 1, false, -5, {}},
        {4, 0, 1, false, -9999, {}},
    };
    for (const Case& c : cases) {
        Buffer src(c.srcCh, 3), dst(c.dstCh, 1), mask(1, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                for (int k = 0; k < c.srcCh; ++k)
                    src.at(x, y, k) = srcValue(x, y, k);
                mask.at(x, y, 0) = (x + y) % 2 ? 0 : 1;
            }
        const IppStatus s = IppImageCopy(src.data(), src.stride, c.srcCh, pxs::ePixelDepth8, &r, dst.data(),
                                         dst.stride, c.dstCh, pxs::ePixelDepth8, &r,
                                         static_cast<pxs::EChannelSelection>(c.sel), c.masked ? mask.data() : nullptr,
                                         mask.stride, &r);
        const std::string what = std::to_string(c.srcCh) + " sel " + std::to_string(c.sel) + " -> " +
                                 std::to_string(c.dstCh) + (c.masked ? " masked" : "");
        ASSERT_EQ(s, c.status) << what;
        if (s != 0) {
            EXPECT_EQ(dst.bytes, std::vector<std::uint8_t>(dst.bytes.size(), 0xEE)) << what;
            continue;
        }
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                for (int d = 0; d < c.dstCh; ++d) {
                    const bool on = !c.masked || mask.at(x, y, 0);
                    const int k = c.from[d];
                    const int want = (k < 0 || !on) ? 0xEE : srcValue(x, y, k);
                    EXPECT_EQ(dst.at(x, y, d), want) << what << " at " << x << "," << y << " channel " << d;
                }
        // The padding after each row is never written.
        for (int y = 0; y < 2; ++y)
            EXPECT_EQ(dst.bytes[static_cast<size_t>(y) * dst.stride + 3 * c.dstCh], 0xEE) << what;
    }
    // Rectangles of different sizes, depths that differ, null pointers.
    Buffer a(1, 1), b(1, 1);
    const TmplRect<int> small(0, 0, 2, 2);
    EXPECT_EQ(IppImageCopy(a.data(), a.stride, 1, pxs::ePixelDepth8, &r, b.data(), b.stride, 1, pxs::ePixelDepth8,
                           &small, pxs::eChannelAll, nullptr, 0, nullptr),
              -5);
    EXPECT_EQ(IppImageCopy(a.data(), a.stride, 1, pxs::ePixelDepth8, &r, b.data(), b.stride, 1, pxs::ePixelDepth16, &r,
                           pxs::eChannelAll, nullptr, 0, nullptr),
              -5);
    EXPECT_EQ(IppImageCopy(nullptr, a.stride, 1, pxs::ePixelDepth8, &r, b.data(), b.stride, 1, pxs::ePixelDepth8, &r,
                           pxs::eChannelAll, nullptr, 0, nullptr),
              -8);
    EXPECT_EQ(IppImageCopy(a.data(), a.stride, 1, pxs::ePixelDepth8, nullptr, b.data(), b.stride, 1,
                           pxs::ePixelDepth8, &r, pxs::eChannelAll, nullptr, 0, nullptr),
              -5);
}

TEST(IppImageMasks, IntervalsCompareAndConversion)
{
    // 8-bit grey 5 x 1 values 9, 10, 15, 20, 21.
    std::uint8_t src[8] = {9, 10, 15, 20, 21, 0, 0, 0};
    const TmplRect<int> r(0, 0, 5, 1);
    std::uint8_t low = 10, high = 20;
    struct Case {
        EIntervalType type;
        bool useLow, useHigh;
        std::vector<int> mask;
    };
    const Case cases[] = {
        {eIntervalClosed, true, true, {0, 255, 255, 255, 0}},
        {eIntervalOpen, true, true, {0, 0, 255, 0, 0}},
        {eIntervalOpen, true, false, {0, 0, 255, 255, 255}},
        {eIntervalClosed, false, true, {255, 255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        std::uint8_t mask[8] = {7, 7, 7, 7, 7, 7, 7, 7};
        char work[8];
        ASSERT_EQ(IppImageSelectInterval(reinterpret_cast<char*>(src), 8, 1, pxs::ePixelDepth8, &r,
                                         reinterpret_cast<char*>(mask), 8, &r, c.useLow ? &low : nullptr,
                                         c.useHigh ? &high : nullptr, c.type, nullptr, work),
                  0);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(mask[i], c.mask[i]) << c.type << c.useLow << c.useHigh << " at " << i;
    }
    // Only high = 5, open: the pixels below 5.
    std::uint8_t fives[4] = {4, 5, 0, 6};
    std::uint8_t five = 5;
    std::uint8_t m4[4] = {};
    char w4[4];
    const TmplRect<int> r4(0, 0, 4, 1);
    ASSERT_EQ(IppImageSelectInterval(reinterpret_cast<char*>(fives), 4, 1, pxs::ePixelDepth8, &r4,
                                     reinterpret_cast<char*>(m4), 4, &r4, nullptr, &five, eIntervalOpen, nullptr, w4),
              0);
    EXPECT_EQ(std::vector<int>(m4, m4 + 4), (std::vector<int>{255, 0, 255, 0}));
    EXPECT_EQ(IppImageSelectInterval(reinterpret_cast<char*>(fives), 4, 1, pxs::ePixelDepth8, &r4,
                                     reinterpret_cast<char*>(m4), 4, &r4, nullptr, &five, eIntervalOpen, nullptr,
                                     nullptr),
              -8);
    EXPECT_EQ(IppImageSelectInterval(reinterpret_cast<char*>(fives), 4, 1, pxs::ePixelDepth8, &r4,
                                     reinterpret_cast<char*>(m4), 4, &r4, nullptr, &five, static_cast<EIntervalType>(2),
                                     nullptr, w4),
              -5);

    // Compare equal with 0, mask value 1, on 16-bit single-tile images.
    CPixImage* values = SImageSupport::CreateSupportImage(3, 2, pxs::ePixelDepth16, 1, pxs::eColorGrey, nullptr);
    CPixImage* mask = SImageSupport::CreateSupportImage(3, 2, pxs::ePixelGrey8, nullptr);
    const std::int16_t v16[6] = {0, 3, 0, -1, 0, 7};
    ASSERT_EQ(values->WriteRect(values->GetImageRect(), const_cast<std::int16_t*>(v16), 6, nullptr), pxs::ePxsOk);
    std::int16_t zero = 0;
    ASSERT_EQ(IppImageCompare(values, mask, &zero, eCmpEq, 1, nullptr, nullptr), 0);
    std::uint8_t got[6];
    ASSERT_EQ(mask->ReadRect(mask->GetImageRect(), got, 3, nullptr), pxs::ePxsOk);
    EXPECT_EQ(std::vector<int>(got, got + 6), (std::vector<int>{1, 0, 1, 0, 1, 0}));
    const TmplRect<int> past(0, 0, 4, 2);
    EXPECT_EQ(IppImageCompare(values, mask, &zero, eCmpEq, 1, &past, &past), -5);

    // Mask conversion: 255 -> 1.0, 0 -> 0.0, and back.
    CPixImage* floats = SImageSupport::CreateSupportImage(3, 2, pxs::ePixelGrey32F, nullptr);
    std::uint8_t m8[6] = {255, 0, 255, 0, 0, 255};
    ASSERT_EQ(mask->WriteRect(mask->GetImageRect(), m8, 3, nullptr), pxs::ePxsOk);
    ASSERT_EQ(IppImageConvertMask(mask, floats, nullptr, nullptr), 0);
    float f[6];
    ASSERT_EQ(floats->ReadRect(floats->GetImageRect(), f, 12, nullptr), pxs::ePxsOk);
    EXPECT_EQ(std::vector<float>(f, f + 6), (std::vector<float>{1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(IppImageConvertMask(mask, mask, nullptr, nullptr), -5);
    EXPECT_EQ(IppImageConvertMask(values, floats, nullptr, nullptr), -9999);
    SImageSupport::DestroySupportImage(floats);
    SImageSupport::DestroySupportImage(mask);
    SImageSupport::DestroySupportImage(values);
}

TEST(IppImageComposite, RgbaAndConstantOpacity)
{
    CPixImage* dst = SImageSupport::CreateSupportImage(2, 1, pxs::ePixelRGBA8, nullptr);
    CPixImage* src = SImageSupport::CreateSupportImage(2, 1, pxs::ePixelRGBA8, nullptr);
    std::uint8_t d[8] = {0, 0, 200, 100, 9, 8, 7, 6};
    std::uint8_t s[8] = {200, 0, 0, 255, 50, 50, 50, 0};
    ASSERT_EQ(dst->WriteRect(dst->GetImageRect(), d, 8, nullptr), pxs::ePxsOk);
    ASSERT_EQ(src->WriteRect(src->GetImageRect(), s, 8, nullptr), pxs::ePxsOk);
    ASSERT_EQ(IppImageAlphaChannelComposite(dst, nullptr, src, 1.0, nullptr), 0);
    std::uint8_t out[8];
    ASSERT_EQ(dst->ReadRect(dst->GetImageRect(), out, 8, nullptr), pxs::ePxsOk);
    EXPECT_EQ(std::vector<int>(out, out + 8), (std::vector<int>{200, 0, 0, 255, 9, 8, 7, 6}));

    // Half opacity: k = 0.5, alpha max(127.5, 100) truncated.
    ASSERT_EQ(dst->WriteRect(dst->GetImageRect(), d, 8, nullptr), pxs::ePxsOk);
    ASSERT_EQ(IppImageAlphaChannelComposite(dst, nullptr, src, 0.5, nullptr), 0);
    ASSERT_EQ(dst->ReadRect(dst->GetImageRect(), out, 8, nullptr), pxs::ePxsOk);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{100, 0, 100, 127}));

    CPixImage* grey = SImageSupport::CreateSupportImage(2, 1, pxs::ePixelGrey8, nullptr);
    EXPECT_EQ(IppImageAlphaChannelComposite(grey, nullptr, src, 1.0, nullptr), -5);
    CPixImage tiled(TmplRect<int>(0, 0, 2, 1), dst, 2, 1);
    EXPECT_EQ(IppImageAlphaComposite(&tiled, 1.0, nullptr, dst, 1.0, nullptr), -5);

    // Constant opacity on grey: a = 0.5 a + 0.5 b with alphas 127 of 255.
    CPixImage* other = SImageSupport::CreateSupportImage(2, 1, pxs::ePixelGrey8, nullptr);
    std::uint8_t ga[2] = {200, 0}, gb[2] = {100, 255};
    ASSERT_EQ(grey->WriteRect(grey->GetImageRect(), ga, 2, nullptr), pxs::ePxsOk);
    ASSERT_EQ(other->WriteRect(other->GetImageRect(), gb, 2, nullptr), pxs::ePxsOk);
    ASSERT_EQ(IppImageAlphaComposite(grey, 0.5, nullptr, other, 1.0, nullptr), 0);
    std::uint8_t g[2];
    ASSERT_EQ(grey->ReadRect(grey->GetImageRect(), g, 2, nullptr), pxs::ePxsOk);
    const double aa = 127.0 / 255.0;
    EXPECT_NEAR(g[0], aa * 200 + (1 - aa) * 100, 1.0);
    EXPECT_NEAR(g[1], (1 - aa) * 255, 1.0);
    for (CPixImage* i : {dst, src, grey, other})
        SImageSupport::DestroySupportImage(i);
}

TEST(DataExchange, TiledReadsWritesIntervalsAndCopies)
{
    CPixImage image(TmplRect<int>(0, 0, 70, 50), nullptr, 32, 32);
    std::vector<std::uint8_t> all(70 * 50);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<std::uint8_t>(i % 251);
    ASSERT_EQ(SImageSupport::ImageDataExchange(&image, nullptr, all.data(), 70, SImageSupport::eDataWrite, nullptr,
                                               nullptr, nullptr),
              pxs::ePxsOk);
    const TmplRect<int> part(10, 10, 20, 20);
    std::vector<std::uint8_t> ten(100, 0);
    ASSERT_EQ(SImageSupport::ImageDataExchange(&image, &part, ten.data(), 10, SImageSupport::eDataRead, nullptr,
                                               nullptr, nullptr),
              pxs::ePxsOk);
    EXPECT_EQ(ten[0], all[10 * 70 + 10]);
    EXPECT_EQ(ten[99], all[19 * 70 + 19]);

    // Writing with [0, 100]: buffer values above 100 leave the image as it was.
    std::vector<std::uint8_t> incoming(70 * 50);
    for (size_t i = 0; i < incoming.size(); ++i)
        incoming[i] = static_cast<std::uint8_t>((i * 37) % 256);
    std::uint8_t lo = 0, hi = 100;
    ASSERT_EQ(SImageSupport::ImageDataExchange(&image, nullptr, incoming.data(), 70, SImageSupport::eDataWrite, &lo,
                                               &hi, nullptr),
              pxs::ePxsOk);
    std::vector<std::uint8_t> now(70 * 50);
    ASSERT_EQ(image.ReadRect(image.GetImageRect(), now.data(), 70, nullptr), pxs::ePxsOk);
    for (size_t i = 0; i < now.size(); ++i)
        ASSERT_EQ(now[i], incoming[i] <= 100 ? incoming[i] : all[i]) << i;

    // Reading grey into an RGB buffer puts it in the first channel.
    std::vector<std::uint8_t> rgb(10 * 10 * 3, 1);
    ASSERT_EQ(SImageSupport::ImageDataConvertExchange(&image, &part, rgb.data(), 30, 3, pxs::ePixelDepth8,
                                                      SImageSupport::eDataRead, nullptr, nullptr, nullptr),
              pxs::ePxsOk);
    EXPECT_EQ(rgb[0], now[10 * 70 + 10]);
    EXPECT_EQ(rgb[1], 1);
    // Rows too short for the buffer's pixels; a depth other than the image's.
    EXPECT_EQ(SImageSupport::ImageDataConvertExchange(&image, &part, rgb.data(), 30, 3, pxs::ePixelDepth16,
                                                      SImageSupport::eDataRead, nullptr, nullptr, nullptr),
              pxs::ePxsBadParameter);
    std::vector<std::int16_t> wide(10 * 10 * 3, 1);
    EXPECT_EQ(SImageSupport::ImageDataConvertExchange(&image, &part, wide.data(), 60, 3, pxs::ePixelDepth16,
                                                      SImageSupport::eDataRead, nullptr, nullptr, nullptr),
              pxs::ePxsPrimitiveFailed);
    EXPECT_EQ(wide, std::vector<std::int16_t>(300, 1));

    // A plain copy to another position, with progress per tile.
    CPixImage target(TmplRect<int>(0, 0, 100, 100), &image, 16, 16);
    static std::vector<double> steps;
    steps.clear();
    const TmplPoint<long> at{40, 45};
    ASSERT_EQ(image.Copy(&part, &target, &at, [](const char* text, double p) {
        EXPECT_STREQ(text, "Copying...");
        steps.push_back(p);
        return true;
    }), pxs::ePxsOk);
    ASSERT_FALSE(steps.empty());
    EXPECT_DOUBLE_EQ(steps.back(), 100.0);
    std::vector<std::uint8_t> moved(100);
    const TmplRect<int> there(40, 45, 50, 55);
    ASSERT_EQ(target.ReadRect(there, moved.data(), 10, nullptr), pxs::ePxsOk);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(moved[y * 10 + x], now[(10 + y) * 70 + 10 + x]);
    std::uint8_t untouched = 1;
    ASSERT_EQ(target.GetPixel(39, 45, &untouched), pxs::ePxsOk);
    EXPECT_EQ(untouched, 0);
    CPixImage untiled(TmplRect<int>(0, 0, 10, 10), pxs::ePixelDepth8, 1, pxs::eColorGrey);
    EXPECT_EQ(image.Copy(&part, &untiled, nullptr, nullptr), pxs::ePxsNoTileIteration);
}

// The plain copy reads each destination tile's part straight from the
// source tiles; the reference is the buffer read it went through before
// (ImageDataConvertExchange into the destination's bytes), on tiles of odd
// and unequal sizes, rows short and long, whole tiles in one run, one pixel,
// rectangles partly outside both images, and every pixel type.
TEST(ImageCopy, TileReadsEqualTheBufferRead)
{
    struct Case {
        pxs::EPixelType type;
        int sw, sh, srcTile;
        int dw, dh, dstTile;  // dstTile 0: one support image
        TmplRect<int> from;
        TmplPoint<long> at;
    };
    const Case cases[] = {
        {pxs::ePixelGrey8, 300, 200, 256, 300, 200, 256, {0, 0, 300, 200}, {0, 0}},
        {pxs::ePixelGrey8, 300, 200, 7, 310, 190, 13, {5, 3, 290, 198}, {9, -4}},
        {pxs::ePixelRGBA8, 260, 90, 128, 200, 100, 96, {-20, -5, 240, 80}, {3, 2}},  // rows of 384 and 512 bytes
        {pxs::ePixelRGBA8, 700, 90, 300, 650, 100, 290, {-20, -5, 690, 80}, {3, 2}},  // rows of a kilobyte and more
        // Long rows landing at every offset from a 32-byte boundary.
        {pxs::ePixelGrey8, 1500, 40, 1100, 1540, 40, 0, {0, 0, 1500, 40}, {1, 0}},
        {pxs::ePixelGrey8, 1500, 40, 1100, 1540, 40, 0, {3, 1, 1500, 39}, {31, 1}},
        {pxs::ePixelRGB8, 1200, 9, 700, 1240, 9, 1100, {0, 0, 1200, 9}, {13, 0}},
        {pxs::ePixelRGB8, 173, 61, 100, 150, 70, 64, {1, 1, 172, 60}, {-7, 11}},
        {pxs::ePixelGrey8, 90, 70, 32, 90, 70, 0, {10, 10, 95, 75}, {0, 0}},
        {pxs::ePixelGrey32F, 90, 70, 16, 50, 40, 24, {30, 20, 90, 70}, {0, 0}},
        // Shared tile grids, each destination tile's part in one source tile,
        // partial tiles at the right and bottom edges.
        {pxs::ePixelGrey8, 200, 130, 64, 200, 130, 64, {0, 0, 200, 130}, {0, 0}},
        {pxs::ePixelRGBA8, 200, 130, 64, 300, 200, 64, {0, 0, 200, 130}, {64, 0}},
        {pxs::ePixelGrey32F, 200, 130, 64, 300, 200, 32, {0, 0, 200, 130}, {32, 32}},
        {pxs::ePixelGrey8, 200, 130, 64, 300, 200, 64, {-64, -64, 200, 130}, {0, 0}},
        {pxs::ePixelGrey8, 200, 130, 64, 300, 200, 64, {64, 64, 264, 194}, {0, 0}},
        {pxs::ePixelGrey8, 200, 130, 64, 300, 200, 64, {192, 64, 256, 128}, {64, 64}},  // one tile, past the edge
        {pxs::ePixelGrey8, 1, 1, 1, 1, 1, 1, {0, 0, 1, 1}, {0, 0}},
        {pxs::ePixelGrey8, 1, 1, 16, 3, 3, 0, {0, 0, 1, 1}, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.sw << "x" << c.sh << " tiles " << c.srcTile
                                        << "/" << c.dstTile << " from " << rectText(c.from));
        CPixImage* model = SImageSupport::CreateSupportImage(1, 1, c.type, nullptr);
        ASSERT_NE(model, nullptr);
        const int bytes = model->GetPixelByteSize();
        CPixImage src(TmplRect<int>(0, 0, c.sw, c.sh), model, c.srcTile, c.srcTile);
        std::vector<std::uint8_t> pixels(static_cast<size_t>(c.sw) * c.sh * bytes);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
        ASSERT_EQ(src.WriteRect(src.GetImageRect(), pixels.data(), c.sw * bytes, nullptr), pxs::ePxsOk);
        std::unique_ptr<CPixImage> tiled;
        CPixImage* support = nullptr;
        if (c.dstTile > 0)
            tiled = std::make_unique<CPixImage>(TmplRect<int>(0, 0, c.dw, c.dh), model, c.dstTile, c.dstTile);
        else
            support = SImageSupport::CreateSupportImage(c.dw, c.dh, c.type, nullptr);
        CPixImage* dst = tiled ? tiled.get() : support;
        ASSERT_NE(dst, nullptr);
        std::vector<std::uint8_t> before(static_cast<size_t>(c.dw) * c.dh * bytes, 0xA5);
        ASSERT_EQ(dst->WriteRect(dst->GetImageRect(), before.data(), c.dw * bytes, nullptr), pxs::ePxsOk);

        // The reference: the destination's region as it was, overwritten by
        // the buffer read of the source's pixels there.
        const int dx = static_cast<int>(c.at.x) - c.from.x0;
        const int dy = static_cast<int>(c.at.y) - c.from.y0;
        const TmplRect<int> region =
            TmplRect<int>(c.from.x0 + dx, c.from.y0 + dy, c.from.x1 + dx, c.from.y1 + dy).Intersect(dst->GetImageRect());
        std::vector<std::uint8_t> expected = before;
        if (!region.IsEmpty()) {
            const TmplRect<int> back(region.x0 - dx, region.y0 - dy, region.x1 - dx, region.y1 - dy);
            char* at = reinterpret_cast<char*>(expected.data()) +
                       (static_cast<size_t>(region.y0) * c.dw + region.x0) * bytes;
            ASSERT_EQ(SImageSupport::ImageDataConvertExchange(&src, &back, at, c.dw * bytes, model->GetChannelNum(),
                                                              model->GetDepth(), SImageSupport::eDataRead, nullptr,
                                                              nullptr, nullptr),
                      pxs::ePxsOk);
        }
        ASSERT_EQ(src.Copy(&c.from, dst, &c.at, nullptr), pxs::ePxsOk);
        std::vector<std::uint8_t> got(expected.size());
        ASSERT_EQ(dst->ReadRect(dst->GetImageRect(), got.data(), c.dw * bytes, nullptr), pxs::ePxsOk);
        EXPECT_EQ(got, expected);
        SImageSupport::DestroySupportImage(support);
        SImageSupport::DestroySupportImage(model);
    }
}

TEST(ImgBuffer, BindsComposesAndFills)
{
    CPixImage ref(TmplRect<int>(0, 0, 64, 48), nullptr, 32, 32);
    std::vector<std::uint8_t> all(64 * 48);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<std::uint8_t>(i % 253);
    ASSERT_EQ(ref.WriteRect(ref.GetImageRect(), all.data(), 64, nullptr), pxs::ePxsOk);

    CImgBuffer buffer(&ref, 16, 16, true);
    buffer.SetUpdRectAction(CImgBuffer::eUpdCopyFromRef);
    TmplRect<int> r(56, 40, 72, 56);  // partly outside
    ASSERT_EQ(buffer.SetRect(r, false), CImgBuffer::eImgBufOk);
    EXPECT_EQ(rectText(r), "(56,40)-(64,48)");
    EXPECT_EQ(buffer.Width(), 8);
    EXPECT_EQ(buffer.Height(), 8);
    EXPECT_EQ(buffer.GetIplImage()->width, 8);
    const auto* data = reinterpret_cast<const std::uint8_t*>(buffer.GetIplImage()->imageData);
    EXPECT_EQ(data[0], all[40 * 64 + 56]);

    TmplRect<int> big(0, 0, 40, 40);
    EXPECT_EQ(buffer.SetRect(big, false), CImgBuffer::eImgBufTooSmall);
    ASSERT_EQ(buffer.SetRect(big, true), CImgBuffer::eImgBufOk);
    EXPECT_EQ(buffer.Width(), 40);
    EXPECT_GE(buffer.GetBufferSize(), 40u * 40u);

    // Changes go back to the reference; a part outside the buffer gives 3.
    std::memset(buffer.GetIplImage()->imageData, 77, static_cast<size_t>(buffer.GetIplImage()->imageSize));
    const TmplRect<int> corner(0, 0, 2, 2);
    ASSERT_EQ(buffer.ComposeWithRefImage(&corner), CImgBuffer::eImgBufOk);
    std::uint8_t v = 0;
    ASSERT_EQ(ref.GetPixel(1, 1, &v), pxs::ePxsOk);
    EXPECT_EQ(v, 77);
    ASSERT_EQ(ref.GetPixel(2, 2, &v), pxs::ePxsOk);
    EXPECT_EQ(v, all[2 * 64 + 2]);
    const TmplRect<int> away(100, 100, 110, 110);
    EXPECT_EQ(buffer.ComposeWithRefImage(&away), CImgBuffer::eImgBufBadArg);

    std::uint8_t fill = 9;
    ASSERT_EQ(buffer.SetFillValue(&fill), CImgBuffer::eImgBufOk);
    buffer.Reset();
    EXPECT_EQ(static_cast<std::uint8_t>(buffer.GetIplAuxImage()->imageData[0]), 9);
    CImgBuffer copy(buffer);
    EXPECT_NE(copy.GetImage(), buffer.GetImage());
    EXPECT_EQ(static_cast<std::uint8_t>(copy.GetIplImage()->imageData[0]), 9);
    copy = buffer;
    copy.SwapImages();

    CImgBuffer floats(pxs::ePixelDepth32F, 1, pxs::eColorGrey, 4, 4, false);
    EXPECT_EQ(floats.SetFillValue(&fill), CImgBuffer::eImgBufBadArg);
    floats.SetFillValue(2.5f);
    floats.Reset();
    EXPECT_EQ(reinterpret_cast<float*>(floats.GetIplImage()->imageData)[15], 2.5f);
    EXPECT_EQ(floats.CopyFromRefImage(), CImgBuffer::eImgBufNoRefImage);
    TmplRect<int> moved(5, 5, 7, 7);
    ASSERT_EQ(floats.SetRect(moved, false), CImgBuffer::eImgBufOk);
    EXPECT_EQ(rectText(moved), "(0,0)-(2,2)");
}

// The scratch file of an image: made by mkstemp inside the cache folder, 0600.
TEST(PixImageCache, ScratchFileInTheCacheFolder)
{
    pxs_test::FakeTileDriver cache("scratch", ".scratch");
    CPixImage image(TmplRect<int>(0, 0, 64, 64), nullptr, 32, 32);
    struct Exposed : CPixImage {
        using CPixImage::SetCache;
    };
    CPixImage noTiles(TmplRect<int>(0, 0, 4, 4), pxs::ePixelDepth8, 1, pxs::eColorGrey);
    EXPECT_EQ((noTiles.*(&Exposed::SetCache))(nullptr), pxs::ePxsNotApplicable);
    CPixStore::SetCacheDriver(nullptr);
    EXPECT_EQ((image.*(&Exposed::SetCache))(nullptr), pxs::ePxsNoCacheDriver);
    CPixStore::SetCacheDriver(&cache);
    // A cache folder of its own: the one in use depends on earlier cases.
    char base[] = "/tmp/pxs-scratch-test-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    ASSERT_TRUE(CBufferMemoryMgr::Instance()->SetCacheFolder(base));
    const std::string folder = CBufferMemoryMgr::Instance()->GetCacheFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ((image.*(&Exposed::SetCache))("ignored"), pxs::ePxsOk);
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("pxs_", 0) != 0)
            continue;
        ++found;
        EXPECT_EQ(name.find('.'), std::string::npos);
        struct stat st;
        ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        std::filesystem::remove(entry.path());
    }
    EXPECT_EQ(found, 1);
    CPixStore::SetCacheDriver(nullptr);
    // A refused folder drops our own one and leaves no cache folder.
    EXPECT_FALSE(CBufferMemoryMgr::Instance()->SetCacheFolder("relative"));
    std::filesystem::remove_all(base);
}

}  // namespace
