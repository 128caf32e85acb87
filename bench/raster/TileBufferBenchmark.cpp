// Tile hits (the tile in memory: lock, LRU move, unlock) and misses (push the
// oldest tile out, read the tile through the driver) from 1 and 4 threads,
// beside a memcpy of one tile's bytes.
#include <PixStoreTesting/FakeTileDriver.h>

#include <PixStore/BufferMemoryMgr.h>
#include <PixStore/PixImage.h>
#include <PixStore/TileBuffer.h>
#include <PixStore/TileBufferMgr.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Measures taking and releasing a tile when it is in memory and when it has to be loaded, with a
// tile-sized memcpy for scale. Thread 0 builds a global image before the loop and drops it
// afterwards; the other threads touch it inside the loop alone, where the library's start and stop
// barriers hold them together. The memory manager's budget, shared by the whole process, decides
// which of the two cases is measured.
constexpr int kTile = 256;  // 64 KiB grey tiles
constexpr int kColumns = 16;
constexpr int kRows = 8;    // 128 tiles, 8 MiB

struct BenchImage {
    // Declared before the image so that it is destroyed after it: the image holds a driver object
    // made by this driver.
    pxs_test::FakeTileDriver driver{"mem", ".m"};
    CPixImage image{TmplRect<int>(0, 0, kColumns * kTile, kRows * kTile), pxs::ePixelDepth8, 1, pxs::eColorGrey};
    CTileBufferMgr* tiles;

    BenchImage()
    {
        tiles = new CTileBufferMgr(&image, kTile, kTile);
        image.SetTileManager(tiles);
        CDriverObj* obj = driver.CreateDriverObj(&image, 0);
        obj->Open("bench.m");
        const pxs::SImageInfo info = image.GetImageInfo();
        obj->Create(&info, nullptr, nullptr, nullptr);
        image.SetDriverObj(obj);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                int error = 0;
                CTileBuffer* b = tiles->GetTile(c, r, eGetTileWrite, &error);
                std::memset(b->GetData(), c + r, b->GetSize());
                tiles->ReleaseTile(b);
                // Saved after its release, so that a later miss has stored pixels to read back.
                tiles->SaveTileToFile(c, r);
            }
    }
};

std::unique_ptr<BenchImage> g_image;

void BM_TileHit(benchmark::State& state)
{
    if (state.thread_index() == 0) {
        CBufferMemoryMgr::Instance()->SetMemorySize(64);
        g_image = std::make_unique<BenchImage>();
    }
    // Each thread takes its own tile in row 0, so threads share the manager but not a tile.
    const int c = state.thread_index();
    for (auto _ : state) {
        int error = 0;
        CTileBuffer* b = g_image->tiles->GetTile(c, 0, eGetTileRead, &error);
        benchmark::DoNotOptimize(b->GetData()[0]);
        g_image->tiles->ReleaseTile(b);
    }
    state.SetBytesProcessed(state.iterations() * kTile * kTile);
    if (state.thread_index() == 0)
        g_image.reset();
}

void BM_TileMiss(benchmark::State& state)
{
    if (state.thread_index() == 0) {
        CBufferMemoryMgr::Instance()->SetMemorySize(64);
        g_image = std::make_unique<BenchImage>();
        // Empties memory while the budget is still large, so the misses start without resident
        // tiles.
        g_image->tiles->Unload();
        CBufferMemoryMgr::Instance()->SetMemorySize(1);  // 16 tiles of 128
    }
    // Each thread walks its own quarter round and round: every take misses.
    const int first = state.thread_index() * (kColumns * kRows / 4);
    int i = 0;
    for (auto _ : state) {
        // A quarter is 32 tiles, twice what the budget holds, so the oldest-first order evicts a
        // tile before its next turn. Thread 1 starts at 32; its tile 37 is column 5, row 2.
        const int tile = first + i++ % (kColumns * kRows / 4);
        int error = 0;
        CTileBuffer* b = nullptr;
        // A null result is retried at once, and the retries count in the measured time.
        while (!(b = g_image->tiles->GetTile(tile % kColumns, tile / kColumns, eGetTileRead, &error))) {
        }
        benchmark::DoNotOptimize(b->GetData()[0]);
        g_image->tiles->ReleaseTile(b);
    }
    state.SetBytesProcessed(state.iterations() * kTile * kTile);
    if (state.thread_index() == 0) {
        g_image.reset();
        // Restores the budget for whatever runs next in this process.
        CBufferMemoryMgr::Instance()->SetMemorySize(64);
    }
}

void BM_MemcpyTile(benchmark::State& state)
{
    std::vector<char> from(kTile * kTile, 3), to(kTile * kTile);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kTile * kTile);
}

}  // namespace

BENCHMARK(BM_TileHit)->Threads(1)->Threads(4)->UseRealTime();
// Four threads is the limit for the quarters: a fifth would start at tile 128, in row 8, past the
// last row 7.
BENCHMARK(BM_TileMiss)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_MemcpyTile)->Threads(1)->Threads(4)->UseRealTime();

BENCHMARK_MAIN();
