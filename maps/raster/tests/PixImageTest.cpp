// The tiled image over a raw file with an ENVI header: written, saved,
// reopened and read back, checked against GDAL; its boundaries, default
// pixels, tile rounding, single-tile images and shared copies.
#include <PixStoreTesting/FakeTileDriver.h>
#include "SpawnTool.h"

#include <PixStore/DriverMgr.h>
#include <PixStore/ImageSupport.h>
#include <PixStore/PixImage.h>
#include <PixStore/PixStore.h>
#include <PixStore/TileBuffer.h>
#include <PixStore/TileBufferMgr.h>

#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives CPixImage through one fake raw-file driver that is registered once and shared by the
// tests. Each test gets a fresh temporary folder; SetUp puts the driver's switches back and routes
// library errors into the message list, and TearDown undoes both. File-backed tests first create a
// raw file through the driver, load it as an image, then compare pixels, sizes, error codes and
// modified-tile flags. Other tests build images in memory with no file.
std::vector<std::string> g_imageMessages;
void collectImageMessage(const char* text) { g_imageMessages.push_back(text ? text : ""); }

// The local static runs the registration at the first call; later calls return the same object, so
// a setting changed by one test stays until it is put back.
pxs_test::FakeTileDriver& rawDriver()
{
    static pxs_test::FakeTileDriver* driver = [] {
        auto* d = new pxs_test::FakeTileDriver(pxs_test::rawTileFormat());
        // The handle is a plain number cast to a pointer, not the address of a loaded module, so
        // it must not be dereferenced.
        CDriverMgr::GetInstance()->RegisterDriver(reinterpret_cast<void*>(0x4a5), d);
        return d;
    }();
    return *driver;
}

using pxs_test::runTool;

// A value per pixel that differs from its neighbours and from the default.
std::int16_t pattern16(int x, int y) { return static_cast<std::int16_t>((x * 7 + y * 131) % 30000 - 15000); }

class PixImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rawDriver();
        // No tile starts at -1, so this disarms the write failure that a test may have set at a
        // tile's origin.
        rawDriver().fail.writeX0 = -1;
        rawDriver().fail.writeY0 = -1;
        // TileSizeOfALoadedFile changes the reported size; the other file tests count on 256 to
        // know where their tiles begin.
        rawDriver().Format().reportedTileWidth = 256;
        rawDriver().Format().reportedTileHeight = 256;
        rawDriver().calls.writesPastImage = 0;
        g_imageMessages.clear();
        CPixStore::SetErrorCallback(collectImageMessage);
        // mkdtemp writes the folder's real name over the X's, so this must be a writable array and
        // not a pointer to a literal.
        char folder[] = "/tmp/pixstore-image-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir = folder;
    }
    void TearDown() override
    {
        // The images are locals of the test bodies and are gone by now, so their files can be
        // deleted with the folder.
        CPixStore::SetErrorCallback(nullptr);
        std::filesystem::remove_all(dir);
    }

    // A new 16-bit raw file of w x h, written through the library.
    std::unique_ptr<CPixImage> newRaw16(const std::string& name, int w, int h)
    {
        const std::string file = dir + "/" + name;
        // The driver object creates the file, then the image is loaded from it, so callers get the
        // image by the same path as any existing file.
        pxs_test::FakeTileDriverObj maker(&rawDriver(), nullptr);
        maker.Open(file.c_str());
        pxs::SImageInfo info;
        info.rect = TmplRect<int>(0, 0, w, h);
        info.depth = pxs::ePixelDepth16;
        info.channels = 1;
        info.colorModel = pxs::eColorGrey;
        // EXPECT, because ASSERT cannot be used in a function that returns a value; callers check
        // the returned pointer themselves.
        EXPECT_EQ(maker.Create(&info, nullptr, nullptr, nullptr), pxs::ePxsOk);
        // Starts as an error, so a load that leaves it untouched fails the check below.
        pxs::EPxsError error = pxs::ePxsNotFound;
        std::unique_ptr<CPixImage> image(CPixImage::LoadPixImage(file.c_str(), &error, nullptr));
        EXPECT_EQ(error, pxs::ePxsOk);
        return image;
    }

    std::string dir;
};

TEST_F(PixImageTest, WrittenSavedReopenedAndReadByGdal)
{
    // With 256-pixel tiles this gives 4 x 3 tiles, the last column with 232 pixels inside the
    // image (768 to 1000) and the last row with 88 (512 to 600), so both edges have partial tiles.
    const int w = 1000, h = 600;
    std::unique_ptr<CPixImage> image = newRaw16("a.raw", w, h);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetTileWidth(), 256);
    ASSERT_TRUE(image->SetDirectToFile(false));  // keep modified tiles until the save

    std::vector<std::int16_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] = pattern16(x, y);
    ASSERT_EQ(image->WriteRect(image->GetImageRect(), pixels.data(), w * 2, nullptr), pxs::ePxsOk);
    ASSERT_EQ(image->SaveToDisk(nullptr, nullptr), pxs::ePxsOk);
    EXPECT_EQ(rawDriver().calls.writesPastImage, 0);
    // 1000 * 600 * 2 = 1200000 bytes: whole edge tiles written out would make the file longer.
    EXPECT_EQ(std::filesystem::file_size(dir + "/a.raw"), static_cast<std::uintmax_t>(w) * h * 2);
    // Ends the first image, so the pixels read below must come from the file and not from tiles
    // still in memory.
    image.reset();

    pxs::EPxsError error = pxs::ePxsNotFound;
    std::unique_ptr<CPixImage> again(CPixImage::LoadPixImage((dir + "/a.raw").c_str(), &error, nullptr));
    ASSERT_EQ(error, pxs::ePxsOk);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetDepth(), pxs::ePixelDepth16);
    std::vector<std::int16_t> back(pixels.size(), 0);
    ASSERT_EQ(again->ReadRect(again->GetImageRect(), back.data(), w * 2, nullptr), pxs::ePxsOk);
    EXPECT_EQ(back, pixels);

    // GDAL reads the raw file through its ENVI header; gdal_translate's copy has the same pixels.
    GDALAllRegister();
    const std::string tif = dir + "/a.tif";
    // The tool runs on the saved file and writes a GeoTIFF, so the comparison below does not go
    // through the library's own reading code.
    ASSERT_TRUE(runTool({"gdal_translate", "-q", "-of", "GTiff", dir + "/a.raw", tif}));
    GDALDataset* ds = static_cast<GDALDataset*>(GDALOpen(tif.c_str(), GA_ReadOnly));
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(ds->GetRasterXSize(), w);
    EXPECT_EQ(ds->GetRasterYSize(), h);
    EXPECT_EQ(ds->GetRasterBand(1)->GetRasterDataType(), GDT_Int16);
    std::vector<std::int16_t> gdal(pixels.size(), 0);
    // The two zero spacings mean tightly packed pixels and rows, which matches the layout of the
    // vector.
    ASSERT_EQ(ds->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, w, h, gdal.data(), w, h, GDT_Int16, 0, 0), CE_None);
    GDALClose(ds);
    EXPECT_EQ(gdal, pixels);
}

TEST_F(PixImageTest, EdgeTilesWrittenOneByOneStayInsideTheImage)
{
    std::unique_ptr<CPixImage> image = newRaw16("edge.raw", 300, 300);
    ASSERT_TRUE(image);
    // Tile (1, 1) covers 256..512 but the image ends at 300.
    TmplPoint<long> tile{1, 1};
    CTileBuffer* buffer = nullptr;
    ASSERT_EQ(image->GetTileBuffer(tile, &buffer, eGetTileWrite), pxs::ePxsOk);
    // Fills the whole tile, including the part beyond the image; of its 256 x 256 pixels just 44 x
    // 44 (256 to 300 each way) may reach the file.
    std::memset(buffer->GetData(), 0x11, buffer->GetSize());
    // Saved while the buffer is still held; the pointer must not be used after the release.
    EXPECT_EQ(image->SaveTileToDisk(buffer, nullptr), pxs::ePxsOk);
    image->ReleaseTileBuffer(buffer);
    EXPECT_EQ(rawDriver().calls.writesPastImage, 0);
    EXPECT_EQ(std::filesystem::file_size(dir + "/edge.raw"), 300u * 300u * 2u);
    std::int16_t v = 0;
    ASSERT_EQ(image->GetPixel(299, 299, &v), pxs::ePxsOk);
    // Both bytes are 0x11, so the expected value is the same in either byte order.
    EXPECT_EQ(v, 0x1111);
}

TEST_F(PixImageTest, Boundaries)
{
    // 40 x 30 in tiles of 16 leaves partial tiles on both edges, so the limits tested are the
    // image's and not those of its tiles.
    CPixImage image(TmplRect<int>(0, 0, 40, 30), nullptr, 16, 16);
    std::uint8_t v = 0;
    // 42 * 32 = 1344 bytes, more than the largest request below (40 * 31 = 1240), so a rectangle
    // wrongly accepted would fail a check and not overrun the buffer.
    std::vector<std::uint8_t> rows(42 * 32);
    struct Case {
        const char* what;
        pxs::EPxsError expected;
        pxs::EPxsError got;
    };
    const TmplRect<int> whole = image.GetImageRect();
    // The calls run here, in list order, while the array is filled; the loop afterwards just
    // compares, and names each case that differs.
    const Case cases[] = {
        {"pixel (x1-1, y1-1)", pxs::ePxsOk, image.GetPixel(39, 29, &v)},
        {"pixel x = x1", pxs::ePxsOutside, image.GetPixel(40, 0, &v)},
        {"pixel y = y1", pxs::ePxsOutside, image.GetPixel(0, 30, &v)},
        {"pixel x = -1", pxs::ePxsOutside, image.GetPixel(-1, 0, &v)},
        {"the image rectangle", pxs::ePxsOk, image.ReadRect(whole, rows.data(), 40, nullptr)},
        {"one more on the right", pxs::ePxsOutside, image.ReadRect(TmplRect<int>(0, 0, 41, 30), rows.data(), 41, nullptr)},
        {"one more at the bottom", pxs::ePxsOutside, image.ReadRect(TmplRect<int>(0, 0, 40, 31), rows.data(), 40, nullptr)},
        {"one more on the left", pxs::ePxsOutside, image.ReadRect(TmplRect<int>(-1, 0, 40, 30), rows.data(), 41, nullptr)},
        {"one more at the top", pxs::ePxsOutside, image.WriteRect(TmplRect<int>(0, -1, 40, 30), rows.data(), 40, nullptr)},
        {"rows that overlap", pxs::ePxsBadParameter, image.ReadRect(whole, rows.data(), 39, nullptr)},
        {"no buffer", pxs::ePxsBadParameter, image.ReadRect(whole, nullptr, 40, nullptr)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(PixImageTest, DefaultPixelsByDepth)
{
    const TmplRect<int> r(0, 0, 20, 10);
    CPixImage grey16(r, pxs::ePixelDepth16, 1, pxs::eColorGrey, true);
    // The manager is given the image's address, so the image has to be built first.
    grey16.SetTileManager(new CTileBufferMgr(&grey16, 16, 16));
    CPixImage grey32(r, pxs::ePixelDepth32F, 1, pxs::eColorGrey, true);
    grey32.SetTileManager(new CTileBufferMgr(&grey32, 16, 16));
    CPixImage grey8(r, pxs::ePixelDepth8, 1, pxs::eColorGrey, true);
    grey8.SetTileManager(new CTileBufferMgr(&grey8, 16, 16));
    std::vector<std::int16_t> a(200);
    std::vector<float> b(200);
    // Starts at 9 so that the expected zeros must have been written by the read.
    std::vector<std::uint8_t> c(200, 9);
    ASSERT_EQ(grey16.ReadRect(r, a.data(), 40, nullptr), pxs::ePxsOk);
    ASSERT_EQ(grey32.ReadRect(r, b.data(), 80, nullptr), pxs::ePxsOk);
    ASSERT_EQ(grey8.ReadRect(r, c.data(), 20, nullptr), pxs::ePxsOk);
    EXPECT_EQ(a, std::vector<std::int16_t>(200, -32767));
    EXPECT_EQ(b, std::vector<float>(200, -32767.0f));
    EXPECT_EQ(c, std::vector<std::uint8_t>(200, 0));
}

TEST_F(PixImageTest, TileSizeOfALoadedFile)
{
    std::unique_ptr<CPixImage> made = newRaw16("t.raw", 64, 64);
    // Closes the image that made the file; each case below loads the file anew.
    made.reset();
    // The size goes up to a power of two and is held within 64 to 8192: 100 gives 128, 32 is
    // raised to 64, and 10000, whose next power is 16384, gives 8192. A reported 0 gives 1024.
    const struct {
        int reported;
        int expected;
    } cases[] = {{100, 128}, {10000, 8192}, {32, 64}, {0, 1024}, {256, 256}, {8192, 8192}};
    for (const auto& c : cases) {
        // Set before the load, since the image takes its tile size from the driver at that point.
        rawDriver().Format().reportedTileWidth = c.reported;
        rawDriver().Format().reportedTileHeight = c.reported;
        pxs::EPxsError error = pxs::ePxsNotFound;
        std::unique_ptr<CPixImage> image(CPixImage::LoadPixImage((dir + "/t.raw").c_str(), &error, nullptr));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetTileWidth(), c.expected) << c.reported;
        EXPECT_EQ(image->GetTileHeight(), c.expected) << c.reported;
    }
    // Starts as success, so the failed load has to set it. A missing file with a known extension
    // gets as far as its driver; an unknown extension finds none.
    pxs::EPxsError error = pxs::ePxsOk;
    EXPECT_EQ(CPixImage::LoadPixImage((dir + "/missing.raw").c_str(), &error, nullptr), nullptr);
    EXPECT_EQ(error, pxs::ePxsBadImageInfo);
    EXPECT_EQ(CPixImage::LoadPixImage((dir + "/x.unknown").c_str(), &error, nullptr), nullptr);
    EXPECT_EQ(error, pxs::ePxsNoDriver);
}

TEST_F(PixImageTest, DirectToFileAndFileNames)
{
    std::unique_ptr<CPixImage> filed = newRaw16("d.raw", 64, 64);
    CPixImage free(TmplRect<int>(0, 0, 64, 64), nullptr, 64, 64);
    // The return value tells whether the request was accepted, not the current state: switching
    // off is accepted for an image with a file, switching on is refused even before that.
    EXPECT_FALSE(filed->SetDirectToFile(true));
    EXPECT_TRUE(filed->SetDirectToFile(false));
    EXPECT_FALSE(filed->IsDirectToFile());
    EXPECT_FALSE(filed->SetDirectToFile(true));  // never back on
    EXPECT_FALSE(filed->IsDirectToFile());
    EXPECT_FALSE(free.SetDirectToFile(false));
    EXPECT_FALSE(free.SetDirectToFile(true));

    // Copied into a string, so the comparison after the refused rename does not depend on the
    // pointer returned earlier.
    const std::string old = filed->GetFileName();
    EXPECT_EQ(filed->SetFileName((dir + "/other.raw").c_str()), pxs::ePxsNotApplicable);
    EXPECT_EQ(old, filed->GetFileName());
    EXPECT_EQ(free.GetFileName(), nullptr);
    EXPECT_EQ(free.SetFileName((dir + "/x.unknown").c_str()), pxs::ePxsNoDriver);
    // The prefix picks the driver by name and is not kept: the file name read back is the bare
    // path.
    const std::string typed = "type=RAWTILE;" + dir + "/f.raw";
    EXPECT_EQ(free.SetFileName(typed.c_str()), pxs::ePxsOk);
    EXPECT_EQ(std::string(free.GetFileName()), dir + "/f.raw");
    double scale = 0;
    // Works now that the image has been given a file name; the image without one below reports
    // ePxsNoFile.
    EXPECT_EQ(free.GetImageScale(scale), pxs::ePxsOk);
    CPixImage none(TmplRect<int>(0, 0, 4, 4), nullptr, 4, 4);
    EXPECT_EQ(none.GetImageScale(scale), pxs::ePxsNoFile);
    EXPECT_EQ(none.SaveToDisk(nullptr, nullptr), pxs::ePxsNotWritten);
}

TEST_F(PixImageTest, SingleTileImages)
{
    // Three bytes more than 10 rows of 37. The stride is the whole number 373 / 10 = 37, so the
    // spare bytes do not widen the rows.
    std::vector<char> block(37 * 10 + 3);
    CPixImage single(TmplRect<int>(0, 0, 37, 10), pxs::ePixelDepth8, 1, pxs::eColorGrey, block.data(),
                     static_cast<int>(block.size()));
    ASSERT_TRUE(single.IsSingleTile());
    int stride = 0;
    EXPECT_EQ(single.GetRowDataPtr(&stride), block.data());
    EXPECT_EQ(stride, static_cast<int>(block.size()) / 10);
    CPixImage tiled(TmplRect<int>(0, 0, 37, 10), nullptr, 16, 16);
    // An odd starting value shows that a tiled image leaves the stride alone when it returns null.
    stride = -5;
    EXPECT_EQ(tiled.GetRowDataPtr(&stride), nullptr);
    EXPECT_EQ(stride, -5);

    TmplPoint<long> other{1, 0};
    // A non-null marker that is not dereferenced; the call must replace it with null.
    CTileBuffer* buffer = reinterpret_cast<CTileBuffer*>(1);
    // A tile that does not exist still returns ePxsOk here, so callers have to check the buffer as
    // well as the code.
    EXPECT_EQ(single.GetTileBuffer(other, &buffer, eGetTileRead), pxs::ePxsOk);
    EXPECT_EQ(buffer, nullptr);
    ASSERT_FALSE(g_imageMessages.empty());
    EXPECT_EQ(g_imageMessages.back(), "CSingleTileBufferMgr: only (0,0) exists!");
    EXPECT_TRUE(single.SetDirty(true));
    EXPECT_FALSE(tiled.SetDirty(true));

    // A block smaller than its rows gets no tile manager, and says so.
    g_imageMessages.clear();
    // 333 bytes where 370 are needed; 333 / 10 would give rows of 33 bytes for 37 pixels.
    std::vector<char> small(37 * 9);
    CPixImage tooSmall(TmplRect<int>(0, 0, 37, 10), pxs::ePixelDepth8, 1, pxs::eColorGrey, small.data(),
                       static_cast<int>(small.size()));
    EXPECT_FALSE(tooSmall.IsSingleTile());
    EXPECT_EQ(tooSmall.GetTileMgr(), nullptr);
    TmplPoint<long> first{0, 0};
    EXPECT_EQ(tooSmall.GetTileBuffer(first, &buffer, eGetTileRead), pxs::ePxsNotInitialised);
    std::uint8_t v = 0;
    EXPECT_NE(tooSmall.GetPixel(0, 0, &v), pxs::ePxsOk);
    // One message in all, for the construction and both refused accesses together.
    EXPECT_EQ(g_imageMessages.size(), 1u);
}

TEST_F(PixImageTest, ASaveFailingAtOneTileKeepsTheRestModified)
{
    // 600 x 300 gives 3 x 2 tiles of 256.
    std::unique_ptr<CPixImage> image = newRaw16("f.raw", 600, 300);
    ASSERT_TRUE(image->SetDirectToFile(false));
    std::vector<std::int16_t> pixels(600 * 300, 5);
    ASSERT_EQ(image->WriteRect(image->GetImageRect(), pixels.data(), 1200, nullptr), pxs::ePxsOk);
    // The failure is set by pixel origin: (256, 0) is where tile (1, 0) starts.
    rawDriver().fail.writeX0 = 256;
    rawDriver().fail.writeY0 = 0;
    EXPECT_EQ(image->SaveToDisk(nullptr, nullptr), pxs::ePxsCannotWrite);
    CTileBufferMgr* mgr = image->GetTileMgr();
    // Tile (0, 0) was written before the failure and is clean. The save stops at the failing tile,
    // so those after it, in the same row and the next, stay modified and can be saved again.
    EXPECT_FALSE(mgr->IsTileDirty(0, 0));
    EXPECT_TRUE(mgr->IsTileDirty(1, 0));
    EXPECT_TRUE(mgr->IsTileDirty(2, 0));
    EXPECT_TRUE(mgr->IsTileDirty(0, 1));
    // Clearing x is enough, as no tile starts at x = -1. The second save then writes what was
    // left, through to the last tile (2, 1).
    rawDriver().fail.writeX0 = -1;
    EXPECT_EQ(image->SaveToDisk(nullptr, nullptr), pxs::ePxsOk);
    EXPECT_FALSE(mgr->IsTileDirty(2, 1));
}

TEST_F(PixImageTest, CopiesShareTheirPartsAndTheLastEndsThem)
{
    std::unique_ptr<CPixImage> image = newRaw16("s.raw", 64, 64);
    std::int16_t v = 1234;
    ASSERT_EQ(image->SetPixel(3, 4, &v), pxs::ePxsOk);
    // The copy holds the same tile manager and driver object, not duplicates, so a pixel set
    // through one image is seen through the other.
    auto copy = std::make_unique<CPixImage>(*image);
    EXPECT_EQ(copy->GetTileMgr(), image->GetTileMgr());
    EXPECT_EQ(copy->GetDriverObj(), image->GetDriverObj());
    image.reset();  // the copy goes on with the tile manager and driver object
    std::int16_t back = 0;
    ASSERT_EQ(copy->GetPixel(3, 4, &back), pxs::ePxsOk);
    EXPECT_EQ(back, 1234);
    // Both shared parts point back to an image. Once the first is gone they must name the
    // surviving copy, or they would be left with a dangling pointer.
    EXPECT_EQ(copy->GetTileMgr()->GetImage(), copy.get());
    EXPECT_EQ(copy->GetDriverObj()->GetOwner(), copy.get());
    EXPECT_EQ(copy->SaveToDisk(nullptr, nullptr), pxs::ePxsOk);
    // The last holder goes here, ending the shared parts; a second release of either would show at
    // this point.
    copy.reset();
}

}  // namespace
