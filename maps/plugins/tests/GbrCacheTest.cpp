#include "GbrTestSupport.h"

#include <PixStore/BufferMemoryMgr.h>
#include <PixStore/PixImage.h>
#include <PixStore/PixStore.h>
#include <PixStore/TileBufferMgr.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {

struct CacheExposed : CPixImage {
    using CPixImage::SetCache;
};

}  // namespace

// The raster library's disk cache on the plain GBR driver: a tiled image
// with a budget of half its tiles pushes its tiles out to a GBR scratch raster
// while eight threads write and read their own tiles.
TEST(GbrCache, TiledImageSpillsToGbrTiles)
{
    TestSupport::TempFolder temp;
    CTileDriver driver;
    CBufferMemoryMgr* memory = CBufferMemoryMgr::Instance();
    ASSERT_TRUE(memory->SetCacheFolder(temp.path().c_str()));
    // Room for 16 of the 32 tiles: eight threads each hold one at a time.
    const std::uint64_t before = memory->SetMemorySize(3);
    CPixStore::SetCacheDriver(&driver);

    const int tile = 256, columns = 8, rows = 4;
    const CPixImage model(TmplRect<int>(0, 0, 1, 1), pxs::ePixelDepth8, 3, pxs::eColorRGB, true);
    CPixImage image(TmplRect<int>(0, 0, columns * tile, rows * tile), &model, tile, tile);
    ASSERT_EQ((image.*(&CacheExposed::SetCache))(nullptr), pxs::ePxsOk);
    // An image without a file of its own keeps what it cannot hold in the cache.
    image.GetTileManager()->SetWriteThrough(false);

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 2; ++round)
                for (int index = t; index < columns * rows; index += 8) {
                    const TmplRect<int> rect((index % columns) * tile, (index / columns) * tile,
                                             (index % columns + 1) * tile, (index / columns + 1) * tile);
                    auto pixels = gbrtest::Pixels(gbrtest::Layouts()[3], tile, tile,
                                                  static_cast<unsigned>(index * 5 + round));
                    const auto w = image.WriteRect(rect, pixels.data(), tile * 3, nullptr);
                    if (w != pxs::ePxsOk) {
                        std::fprintf(stderr, "write %d: %d\n", index, w);
                        ++failures;
                    }
                    std::vector<std::uint8_t> back(pixels.size());
                    const auto r = image.ReadRect(rect, back.data(), tile * 3, nullptr);
                    if (r != pxs::ePxsOk || back != pixels) {
                        std::fprintf(stderr, "read %d: %d %d\n", index, r, int(back == pixels));
                        ++failures;
                    }
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    // Every tile again, after all the others went through the cache.
    for (int index = 0; index < columns * rows; ++index) {
        const TmplRect<int> rect((index % columns) * tile, (index / columns) * tile, (index % columns + 1) * tile,
                                 (index / columns + 1) * tile);
        const auto pixels =
            gbrtest::Pixels(gbrtest::Layouts()[3], tile, tile, static_cast<unsigned>(index * 5 + 1));
        std::vector<std::uint8_t> back(pixels.size());
        ASSERT_EQ(image.ReadRect(rect, back.data(), tile * 3, nullptr), pxs::ePxsOk);
        EXPECT_TRUE(back == pixels) << "tile " << index;
    }
    // The scratch raster is a GBR raster: a header and tile files.
    const auto found = TestSupport::RunTool({"find", memory->GetCacheFolder(), "-name", "imgTile_*.tif"});
    EXPECT_NE(found.out, "");
    CPixStore::SetCacheDriver(nullptr);
    memory->SetMemorySize(before);
}
