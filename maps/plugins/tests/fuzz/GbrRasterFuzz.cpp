// Fuzz target of the GBR driver's readers: any bytes as the header TIFF of
// a raster (byte 0 = 0), as a TIFF tile (1) or as a JPEG tile (2) of a
// raster made at start. Whatever opens is read tile by tile (the first
// few, of a bounded size); a TIFF tile that reads is written to a new
// raster and read back to the same pixels.
//
// GBR_FUZZ_SEEDS=<folder> also writes the seed inputs there.
#include "TileDriver.h"

#include <TestSupport/FuzzCheck.h>
#include <TestSupport/TempFolder.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTile = 32;
// 16 MiB. readBack gives up on larger tiles, since the tile size comes from the fuzzed header and
// decides how much memory is allocated.
constexpr std::size_t kLargestTile = 16u << 20;

TestSupport::TempFolder& folder()
{
    // Made on the first call and kept for the whole run, so the rasters made at start are there
    // for each input.
    static TestSupport::TempFolder folder("gbr-fuzz");
    return folder;
}

CTileDriver& driver()
{
    static CTileDriver driver;
    return driver;
}

pxs::SImageInfo info(pxs::EPixelChannelDepth depth, int channels, pxs::EColorModel model)
{
    pxs::SImageInfo info;
    // 64 x 37 pixels: two tiles across, and a second row of tiles of which only 5 pixel rows
    // belong to the raster.
    info.rect = TmplRect<int>(0, 0, 2 * kTile, kTile + 5);
    info.depth = depth;
    info.channels = channels;
    info.colorModel = model;
    return info;
}

// A raster of two tiles wide with its first tile written.
void make(const std::string& name, const pxs::SImageInfo& layout, int format)
{
    CTileDriverObj obj(&driver(), nullptr);
    int tile = kTile;
    obj.Open(name.c_str());
    // The tile format is chosen after Open and before Create, so the raster is created with it.
    obj.SetTileFormat(format);
    obj.Create(&layout, nullptr, &tile, &tile);
    // The depth's numeric value serves as the bytes of one channel, so this is the size of a pixel
    // in bytes.
    const int pixel = layout.channels * static_cast<int>(layout.depth);
    std::vector<uint8_t> pixels(static_cast<std::size_t>(kTile) * kTile * pixel);
    // A ramp that wraps at 256. With 3 bytes a pixel, the first four bytes are 0, 2, 4 and 7.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7 / pixel);
    const TmplRect<int> rect(0, 0, kTile, kTile);
    obj.WriteTile(&rect, pixels.data(), kTile * pixel);
}

std::string tilePath(const std::string& name)
{
    CTileDriverObj obj(&driver(), nullptr);
    obj.Open(name.c_str());
    return obj.GetTilePath(0, 0);
}

// Opens the raster and reads its first tiles; the first tile's pixels.
std::vector<uint8_t> readBack(const std::string& name, pxs::SImageInfo& layout, int& tileWidth, int& tileHeight)
{
    CTileDriverObj obj(&driver(), nullptr);
    if (obj.Open(name.c_str()) != pxs::ePxsOk || obj.GetImageInfo(&layout, &tileWidth, &tileHeight) != pxs::ePxsOk)
        return {};
    // The level results are thrown away; the calls are there to run the level reader on whatever
    // the header claims, for at most four levels.
    int levels = 0;
    if (obj.GetStoredPyramidCount(&levels, nullptr) == pxs::ePxsOk)
        for (int level = 0; level < levels && level < 4; ++level) {
            double factor = 0;
            TmplRect<int> rect;
            int w = 0, h = 0;
            obj.GetStoredPyramidLevelInfo(level, &factor, &rect, &w, &h);
        }
    // This has to precede the size calculation: a negative number would turn into a huge one when
    // converted to size_t.
    if (tileWidth <= 0 || tileHeight <= 0 || layout.channels <= 0 || static_cast<int>(layout.depth) <= 0)
        return {};
    const std::size_t pixel = static_cast<std::size_t>(layout.channels) * static_cast<int>(layout.depth);
    const std::size_t bytes = static_cast<std::size_t>(tileWidth) * tileHeight * pixel;
    if (bytes > kLargestTile)
        return {};
    std::vector<uint8_t> first;
    // Three tiles of the top row are read. The rasters made at start are two tiles wide, so with
    // an intact header the third lies outside. Only the first tile's pixels are kept, and an empty
    // result means it could not be read.
    for (int t = 0; t < 3; ++t) {
        const TmplRect<int> rect(t * tileWidth, 0, (t + 1) * tileWidth, tileHeight);
        std::vector<uint8_t> pixels(bytes);
        const pxs::EPxsError error = obj.ReadTile(&rect, pixels.data(), static_cast<int>(tileWidth * pixel));
        if (t == 0 && error == pxs::ePxsOk)
            first = std::move(pixels);
    }
    return first;
}

}  // namespace

// libFuzzer calls this once, before the first input. The three rasters made here are the ones
// LLVMFuzzerTestOneInput picks from.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    make(folder().file("header.gbr"), info(pxs::ePixelDepth16, 1, pxs::eColorGrey), 0);
    make(folder().file("tiff.gbr"), info(pxs::ePixelDepth8, 3, pxs::eColorRGB), 0);
    make(folder().file("jpeg.gbr"), info(pxs::ePixelDepth8, 3, pxs::eColorRGB), 1);
    if (const char* seeds = std::getenv("GBR_FUZZ_SEEDS")) {
        const std::filesystem::path out(seeds);
        // A seed is the selecting byte followed by the file's content, the form
        // LLVMFuzzerTestOneInput takes apart. The target folder must already exist, as copy_file
        // does not create it; seeds from an earlier run are overwritten.
        const auto seed = [&](const char* file, char kind, const std::string& from) {
            folder().write("seed", std::string(1, kind) + TestSupport::readAll(from));
            std::filesystem::copy_file(folder().dir() / "seed", out / file,
                                       std::filesystem::copy_options::overwrite_existing);
        };
        seed("header-grey16.bin", 0, folder().file("header.gbr"));
        // A header of each other layout the driver writes.
        const struct {
            const char* file;
            pxs::SImageInfo layout;
        } headers[] = {{"header-grey8.bin", info(pxs::ePixelDepth8, 1, pxs::eColorGrey)},
                       {"header-float.bin", info(pxs::ePixelDepth32F, 1, pxs::eColorGrey)},
                       {"header-rgb.bin", info(pxs::ePixelDepth8, 3, pxs::eColorRGB)},
                       {"header-rgba.bin", info(pxs::ePixelDepth8, 4, pxs::eColorRGBA)}};
        for (const auto& header : headers) {
            make(folder().file("layout.gbr"), header.layout, 0);
            seed(header.file, 0, folder().file("layout.gbr"));
        }
        seed("tile-rgb.bin", 1, tilePath(folder().file("tiff.gbr")));
        seed("tile-rgb-jpeg.bin", 2, tilePath(folder().file("jpeg.gbr")));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Everything after the selecting byte. An input of one byte gives an empty file, which is a
    // valid case to try.
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string name;
    std::string replaced;
    // The remainder gives each byte value a target: 7 selects the TIFF tile, as 1 does.
    switch (data[0] % 3) {
    case 0: name = folder().file("header.gbr"); replaced = name; break;
    case 1: name = folder().file("tiff.gbr"); replaced = tilePath(name); break;
    default: name = folder().file("jpeg.gbr"); replaced = tilePath(name); break;
    }
    // The intact file is read before it is overwritten and put back right after readBack, ahead of
    // any return. Otherwise one input would change the raster that the next one starts from.
    const std::string kept = TestSupport::readAll(replaced);
    // The folder's write takes a path relative to the folder, while replaced is a full one.
    folder().write(std::filesystem::path(replaced).lexically_relative(folder().dir()).string(), bytes);
    pxs::SImageInfo layout;
    int tileWidth = 0, tileHeight = 0;
    const std::vector<uint8_t> pixels = readBack(name, layout, tileWidth, tileHeight);
    folder().write(std::filesystem::path(replaced).lexically_relative(folder().dir()).string(), kept);
    // JPEG is lossy and a fuzzed header brings no new tile, so only a TIFF tile that could be read
    // goes on to the comparison.
    if (pixels.empty() || data[0] % 3 != 1)
        return 0;

    // A TIFF tile is lossless: written to a raster of the same layout, it
    // reads back the same.
    const std::string copy = folder().file("copy.gbr");
    {
        // The block ends this object's life before readBack opens the copy, so the comparison
        // reads through a new object.
        CTileDriverObj obj(&driver(), nullptr);
        GPR_FUZZ_CHECK(obj.Open(copy.c_str()) == pxs::ePxsOk);
        obj.SetTileFormat(0);
        GPR_FUZZ_CHECK(obj.Create(&layout, nullptr, &tileWidth, &tileHeight) == pxs::ePxsOk);
        const int pixel = layout.channels * static_cast<int>(layout.depth);
        const TmplRect<int> rect(0, 0, tileWidth, tileHeight);
        GPR_FUZZ_CHECK(obj.WriteTile(&rect, pixels.data(), tileWidth * pixel) == pxs::ePxsOk);
    }
    pxs::SImageInfo again;
    int w = 0, h = 0;
    // A copy that cannot be read gives an empty vector, which differs from pixels, known not to be
    // empty here, and so fails the check too.
    GPR_FUZZ_CHECK(readBack(copy, again, w, h) == pixels);
    // The copy is removed so that the next input can create it afresh, perhaps with another
    // layout.
    CTileDriverObj cleanup(&driver(), nullptr);
    if (cleanup.Open(copy.c_str()) == pxs::ePxsOk)
        cleanup.RemoveFiles();
    return 0;
}
