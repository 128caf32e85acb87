/*
 * Checks the tile files behind the raster driver by writing through one driver object and reading
 * back with GDAL, command-line tools or a second object, so that a wrong write is not hidden by an
 * equally wrong read. Other cases cover refused and shortened files, tiles dropped because they
 * hold only the default pixel, and threads sharing one object. The tests work in temporary
 * folders. The library's error callback is set through a static call, so the test that installs it
 * also takes it out again.
 */
#include "GbrTestSupport.h"

#include "Tiff.h"

#include <PixStore/PixStore.h>
#include <TestSupport/AddressSpaceLimit.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <tiffio.h>

using namespace gbrtest;

namespace {

// The callback is a bare function pointer with no room for a test's own state, so its messages
// gather here; a test clears the list before provoking an error.
std::vector<std::string> g_errors;
std::mutex g_errorsLock;

void collectError(const char* text)
{
    std::lock_guard<std::mutex> guard(g_errorsLock);
    // Building a std::string from a null pointer is undefined, so a null text is kept as an empty
    // message.
    g_errors.emplace_back(text ? text : "");
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// A tile file that is a tiled TIFF naming 65536 x 65536 pixels a tile: refused
// before a buffer of that size is asked for (16 GB for four bytes a pixel).
TEST(GbrTiles, TileFilesOfHugeInternalTilesAreRefused)
{
    TestSupport::TempFolder folder("gbr-huge-tile");
    const std::string path = folder.file("tile.tif");
    TIFF* out = TIFFOpen(path.c_str(), "w");
    ASSERT_TRUE(out);
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, 16u);
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, 16u);
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // The image is 16 x 16 while its single tile claims 65536 x 65536. At four bytes a pixel that
    // is 2^34 bytes, a product that wraps to 0 in 32 bits, so a size check done in 32-bit
    // arithmetic would let it through.
    TIFFSetField(out, TIFFTAG_TILEWIDTH, 65536u);
    TIFFSetField(out, TIFFTAG_TILELENGTH, 65536u);
    TIFFSetField(out, TIFFTAG_EXTRASAMPLES, 1, std::vector<std::uint16_t>{EXTRASAMPLE_ASSOCALPHA}.data());
    const char raw[16] = {};
    // The raw call stores the bytes as given, so making the fixture needs no buffer of the
    // declared tile size.
    TIFFWriteRawTile(out, 0, const_cast<char*>(raw), sizeof raw);  // a tile of 16 bytes in the file
    TIFFWriteDirectory(out);
    TIFFClose(out);

    // Created after the fixture is written, so that only the reads below run under it.
    const TestSupport::AddressSpaceLimit limit;
    std::vector<unsigned char> pixels(16 * 16 * 4);
    CTiff tile;
    tile.fileName = path;
    EXPECT_FALSE(tile.ReadTileFile(pixels.data(), 16 * 4, 16));
    EXPECT_FALSE(tile.ReadHeaderFile());
}

// Each layout is checked three ways: GDAL must see the bytes written, a fresh object must read the
// same bytes, and a tile that was not written must come back filled with the default pixel.
TEST(GbrTiles, EveryLayoutReadsBackThroughGdal)
{
    TestSupport::TempFolder temp;
    CTileDriver driver;
    const int tile = 1024;
    for (const Layout& layout : Layouts()) {
        // Channels and bytes per channel keep the names apart in the shared folder: 1_1, 1_2, 1_4,
        // 3_1 and 4_1.
        const std::string name = temp.path() + "/" + std::to_string(layout.channels) + "_" +
                                 std::to_string(static_cast<int>(layout.depth)) + ".gbr";
        auto obj = MakeRaster(driver, name, layout, 5000, 3000, tile);
        ASSERT_NE(obj, nullptr) << layout.name;
        const int bpp = layout.channels * static_cast<int>(layout.depth);
        const int stride = tile * bpp;
        // The first tile and the corner tile, of which only 904 x 952 pixels lie in the raster.
        const struct {
            // Column and row of the tile; rect is the same tile in pixels, clipped to the raster.
            // Column 4 starts at 4 * 1024 = 4096 and ends at 5000 instead of 5120.
            long x, y;
            TmplRect<int> rect;
        } tiles[] = {{0, 0, {0, 0, 1024, 1024}}, {4, 2, {4096, 2048, 5000, 3000}}};
        unsigned seed = 1;
        for (const auto& t : tiles) {
            // A full tile of pixels even for the clipped corner. The comparisons below cover the
            // whole buffer, so the part outside the raster has to be stored and returned as well.
            const auto pixels = Pixels(layout, tile, tile, seed++);
            ASSERT_EQ(obj->WriteTile(&t.rect, pixels.data(), stride), pxs::ePxsOk) << layout.name;
            int bands = 0;
            const auto read = ReadWithGdal(obj->GetTilePath(t.x, t.y), layout, bands);
            EXPECT_EQ(bands, layout.channels) << layout.name;
            EXPECT_TRUE(read == pixels) << layout.name << " tile " << t.x << "," << t.y;

            // And through the driver, by a fresh object.
            CTileDriverObj reader(&driver, nullptr);
            ASSERT_EQ(reader.Open(name.c_str()), pxs::ePxsOk);
            std::vector<std::uint8_t> back(pixels.size(), 0);
            ASSERT_EQ(reader.ReadTile(&t.rect, back.data(), stride), pxs::ePxsOk) << layout.name;
            EXPECT_TRUE(back == pixels) << layout.name;
        }
        // An absent tile reads as the default pixel.
        CTileDriverObj reader(&driver, nullptr);
        ASSERT_EQ(reader.Open(name.c_str()), pxs::ePxsOk);
        // The value goes in through the member that fits the depth. In the 8-bit layouts each
        // channel is expected to hold the low byte 0x34; the 16-bit one shows both bytes, low byte
        // first.
        pxs::DefaultPixel fill;
        if (layout.depth == pxs::ePixelDepth32F)
            fill.f = 2.5f;
        else
            fill.i = 0x1234;
        reader.SetDefaultPixelValue(fill);
        // 0xEE occurs in none of the fill values, so a byte the driver leaves untouched fails the
        // check.
        std::vector<std::uint8_t> absent(static_cast<std::size_t>(stride) * tile, 0xEE);
        // Tile (1, 0): inside the raster, but not one of the two written above.
        const TmplRect<int> rect(1024, 0, 2048, 1024);
        ASSERT_EQ(reader.ReadTile(&rect, absent.data(), stride), pxs::ePxsOk);
        const int depth = static_cast<int>(layout.depth);
        for (std::size_t i = 0; i < absent.size(); i += depth) {
            if (depth == 1)
                ASSERT_EQ(absent[i], 0x34);
            else if (depth == 2)
                ASSERT_EQ(absent[i] | (absent[i + 1] << 8), 0x1234);
            else
                ASSERT_EQ(std::memcmp(&absent[i], &fill.f, 4), 0);
        }
    }
}

TEST(GbrTiles, JpegTilesDropAlpha)
{
    TestSupport::TempFolder temp;
    CTileDriver driver;
    const Layout& rgba = Layouts()[4];
    const int tile = 256;
    auto obj = MakeRaster(driver, temp.path() + "/photo.gbr", rgba, 600, 300, tile, 1);
    ASSERT_NE(obj, nullptr);
    // Smooth pixels, so that the lossy codec stays close.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(tile) * tile * 4);
    for (int y = 0; y < tile; ++y)
        for (int x = 0; x < tile; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * tile + x) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>((x + y) / 2);
            // Differs from the 255 expected on reading, so an alpha that survived the file would
            // show.
            p[3] = 17;
        }
    const TmplRect<int> rect(0, 0, tile, tile);
    ASSERT_EQ(obj->WriteTile(&rect, pixels.data(), tile * 4), pxs::ePxsOk);
    const std::string path = obj->GetTilePath(0, 0);
    EXPECT_EQ(path.substr(path.size() - 4), ".jpg");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    const auto info = TestSupport::RunTool({"gdalinfo", path});
    // gdalinfo lists the bands by number, so Band 3 without Band 4 means the file holds exactly
    // three.
    EXPECT_NE(info.out.find("Band 3"), std::string::npos) << info.out;
    EXPECT_EQ(info.out.find("Band 4"), std::string::npos) << info.out;

    CTileDriverObj reader(&driver, nullptr);
    ASSERT_EQ(reader.Open((temp.path() + "/photo.gbr").c_str()), pxs::ePxsOk);
    std::vector<std::uint8_t> back(pixels.size(), 0);
    ASSERT_EQ(reader.ReadTile(&rect, back.data(), tile * 4), pxs::ePxsOk);
    double error = 0;
    for (std::size_t i = 0; i < back.size(); i += 4) {
        for (int c = 0; c < 3; ++c)
            error += std::abs(back[i + c] - pixels[i + c]);
        ASSERT_EQ(back[i + 3], 255);
    }
    // Mean error per colour sample, with alpha left out: 256 * 256 * 3 = 196608 samples.
    EXPECT_LT(error / (back.size() / 4 * 3), 2.0);

    // A tile cut short is an error, told to the library's error callback.
    const std::string whole = readBytes(path);
    // The temporary stream closes at the end of the statement, so the shortened file is complete
    // on disk before it is read.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(whole.data(), whole.size() / 2);
    g_errors.clear();
    CPixStore::SetErrorCallback(collectError);
    std::vector<std::uint8_t> cut(pixels.size(), 0);
    EXPECT_EQ(reader.ReadTile(&rect, cut.data(), tile * 4), pxs::ePxsCannotRead);
    CPixStore::SetErrorCallback(nullptr);
    // One failed read must give exactly one message; asserting the count first also keeps
    // g_errors[0] valid.
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(g_errors[0], "Failed to read: " + path);
    // Opening with trunc and closing at once leaves a file of zero bytes, which must give the same
    // answer as the half file.
    std::ofstream(path, std::ios::trunc).close();
    EXPECT_EQ(reader.ReadTile(&rect, cut.data(), tile * 4), pxs::ePxsCannotRead);
}

// The steps build on each other: the second write needs the first tile in place, and the deletion
// checks need a tile that was really stored.
TEST(GbrTiles, SubFoldersReplacementAndDefaultTiles)
{
    TestSupport::TempFolder temp;
    CTileDriver driver;
    const Layout& grey = Layouts()[0];
    const int tile = 16;
    auto obj = MakeRaster(driver, temp.path() + "/wide.gbr", grey, 4100, 200, tile);
    ASSERT_NE(obj, nullptr);
    const auto pixels = Pixels(grey, tile, tile, 5);
    // Tile (250, 7) covers x 4000 to 4016 and y 112 to 128, which lies wholly inside the 4100 x
    // 200 raster.
    const TmplRect<int> far(250 * tile, 7 * tile, 251 * tile, 8 * tile);
    ASSERT_EQ(obj->WriteTile(&far, pixels.data(), tile), pxs::ePxsOk);
    const auto found = TestSupport::RunTool({"find", obj->GetTileFolder(), "-type", "f"});
    // Column 250 is filed under 200 and row 7 under 0. Matching the whole output also proves that
    // the write left no other file in the tile folder.
    EXPECT_EQ(found.out, obj->GetTileFolder() + "imgTile_200_0/imgTile_250_7.tif\n");

    // Rewriting goes through ".tmp" and leaves none.
    const std::string path = obj->GetTilePath(250, 7);
    // Another seed gives other pixels, so reading back the old tile would fail the comparison.
    const auto second = Pixels(grey, tile, tile, 6);
    ASSERT_EQ(obj->WriteTile(&far, second.data(), tile), pxs::ePxsOk);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    std::vector<std::uint8_t> back(second.size());
    ASSERT_EQ(obj->ReadTile(&far, back.data(), tile), pxs::ePxsOk);
    EXPECT_EQ(back, second);

    // A folder in the way of the ".tmp" file: 9, the old tile unchanged.
    const std::string before = readBytes(path);
    // A directory cannot be opened as a file for writing, whatever the user's rights, so this
    // makes the write fail even for root, whom permission bits would not stop.
    std::filesystem::create_directory(path + ".tmp");
    EXPECT_EQ(obj->WriteTile(&far, pixels.data(), tile), pxs::ePxsNotWritten);
    EXPECT_EQ(readBytes(path), before);
    std::filesystem::remove(path + ".tmp");

    // RGB tiles holding only the default pixel are not kept.
    const Layout& rgb = Layouts()[3];
    auto colour = MakeRaster(driver, temp.path() + "/colour.gbr", rgb, 40, 40, tile);
    // After the header is read, which sets the default pixel it holds.
    ASSERT_EQ(colour->GetImageInfo(nullptr, nullptr, nullptr), pxs::ePxsOk);
    pxs::DefaultPixel fill;
    // Channels are packed from the low byte up: 0x0A is red, 0x0B green and 0x0C blue, the order
    // in which plain is filled below.
    fill.i = 0x0C0B0A;
    colour->SetDefaultPixelValue(fill);
    const TmplRect<int> first(0, 0, tile, tile);
    const auto data = Pixels(rgb, tile, tile, 7);
    // Pixels other than the default come first, so that the plain write has an existing file to
    // delete and not just a write to skip.
    ASSERT_EQ(colour->WriteTile(&first, data.data(), tile * 3), pxs::ePxsOk);
    const std::string colourTile = colour->GetTilePath(0, 0);
    ASSERT_TRUE(std::filesystem::exists(colourTile));
    std::vector<std::uint8_t> plain(static_cast<std::size_t>(tile) * tile * 3);
    for (std::size_t i = 0; i < plain.size(); i += 3) {
        plain[i] = 0x0A;
        plain[i + 1] = 0x0B;
        plain[i + 2] = 0x0C;
    }
    ASSERT_EQ(colour->WriteTile(&first, plain.data(), tile * 3), pxs::ePxsOk);
    EXPECT_FALSE(std::filesystem::exists(colourTile));
    EXPECT_FALSE(colour->DoesTileExist(TmplPoint<long>(0, 0)));
    // The last tile column's part outside the raster does not count.
    const TmplRect<int> edge(32, 0, 40, tile);
    std::vector<std::uint8_t> edgeTile = plain;
    for (int y = 0; y < tile; ++y)
        edgeTile[(static_cast<std::size_t>(y) * tile + 12) * 3] = 0x99;  // column 44: outside
    ASSERT_EQ(colour->WriteTile(&edge, edgeTile.data(), tile * 3), pxs::ePxsOk);
    EXPECT_FALSE(std::filesystem::exists(colour->GetTilePath(2, 0)));

    // Destroying a region deletes its tiles.
    ASSERT_EQ(colour->WriteTile(&first, data.data(), tile * 3), pxs::ePxsOk);
    EXPECT_TRUE(colour->DoesTileExist(TmplPoint<long>(0, 0)));
    // The 5 x 5 region touches only a corner of tile (0, 0), yet the whole tile file goes.
    EXPECT_EQ(colour->DestroyRegionOnFile(TmplRect<int>(0, 0, 5, 5)), pxs::ePxsOk);
    EXPECT_FALSE(std::filesystem::exists(colourTile));
}

// Eight threads use one driver object without a lock of their own. The raster has 1024 / 64 = 16
// tiles a side, 256 in all, and thread t takes t, t + 8, t + 16 and so on, 32 tiles each, so no
// tile is shared between threads.
TEST(GbrTiles, ThreadsWriteAndReadTheirTiles)
{
    TestSupport::TempFolder temp;
    CTileDriver driver;
    const Layout& rgb = Layouts()[3];
    const int tile = 64, side = 1024, tilesPerRow = side / tile;
    auto obj = MakeRaster(driver, temp.path() + "/cache", rgb, side, side, tile);
    ASSERT_NE(obj, nullptr);
    // The threads only count failures; the single check follows after the joins, when no thread
    // can still add to the count.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            // The second round overwrites tiles that exist by then, so replacing a file is
            // exercised under threads too.
            for (int round = 0; round < 2; ++round) {
                for (int index = t; index < tilesPerRow * tilesPerRow; index += 8) {
                    const int x = index % tilesPerRow, y = index / tilesPerRow;
                    const TmplRect<int> rect(x * tile, y * tile, (x + 1) * tile, (y + 1) * tile);
                    // The seed differs for each tile and round: tile 3 uses 21, then 22. A read
                    // that returns a neighbour's tile or the previous round's therefore shows as a
                    // mismatch.
                    const auto pixels = Pixels(rgb, tile, tile, static_cast<unsigned>(index * 7 + round));
                    if (obj->WriteTile(&rect, pixels.data(), tile * 3) != pxs::ePxsOk)
                        ++failures;
                    std::vector<std::uint8_t> back(pixels.size());
                    if (obj->ReadTile(&rect, back.data(), tile * 3) != pxs::ePxsOk || back != pixels)
                        ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}
