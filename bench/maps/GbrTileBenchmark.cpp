// One 1024 x 1024 RGB tile, LZW-compressed: written and read through the
// GBR driver object (one TIFF file per tile), beside GDAL writing and
// reading the same pixels as the one 1024 x 1024 block of a tiled GTiff.
// Both sides open and close their file every iteration, as a tile cache
// does. The pixels are a gradient with noise, so LZW has work to do.
#include "TileDriver.h"

#include <benchmark/benchmark.h>
#include <gdal_priv.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kTile = 1024;
// Bytes in one row of interleaved RGB, 1024 * 3 = 3072. Every tile and block call below passes it
// as the row step.
constexpr int kStride = kTile * 3;

// Builds the 3,145,728 bytes once, on the first call, and then hands out the same vector. The
// fixed seed gives the same pixels in every run, so timings can be compared and the read
// benchmarks have an exact reference.
const std::vector<std::uint8_t>& tilePixels()
{
    static const std::vector<std::uint8_t> pixels = [] {
        std::vector<std::uint8_t> p(static_cast<std::size_t>(kStride) * kTile);
        std::mt19937 random(1024);
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x) {
                std::uint8_t* px = &p[static_cast<std::size_t>(y) * kStride + 3 * x];
                // The sum may pass 255 and wrap in the cast: at x = 1023 it is 255 plus 0 to 3, so
                // 258 is stored as 2.
                px[0] = static_cast<std::uint8_t>(x / 4 + random() % 4);
                px[1] = static_cast<std::uint8_t>(y / 4 + random() % 4);
                // No noise here, and no wrap: the largest sum is (1023 + 1023) / 8 = 255.
                px[2] = static_cast<std::uint8_t>((x + y) / 8);
            }
        return p;
    }();
    return pixels;
}

struct BenchFolder {
    std::string path;
    BenchFolder()
    {
        // mkdtemp fills in the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/gbrbenchXXXXXX";
        path = ::mkdtemp(name) ? name : "/tmp";
    }
    ~BenchFolder()
    {
        // With an error_code, file system errors are reported in ec and not thrown; an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

BenchFolder& benchFolder()
{
    // Made on first use and destroyed at program exit, so the folder outlives the rasters, which
    // are locals of the benchmark functions.
    static BenchFolder folder;
    return folder;
}

// A single-tile raster with its tile already written. The driver is declared before the object
// that takes its address, so it is constructed first and destroyed last.
struct GbrRaster {
    CTileDriver driver;
    CTileDriverObj obj{&driver, nullptr};
    TmplRect<int> rect{0, 0, kTile, kTile};

    GbrRaster()
    {
        const std::string name = benchFolder().path + "/bench.gbr";
        // Open comes first because it alone receives the path; Create gets just the layout and the
        // tile size.
        obj.Open(name.c_str());
        pxs::SImageInfo info;
        info.rect = TmplRect<int>(0, 0, kTile, kTile);
        info.depth = pxs::ePixelDepth8;
        info.channels = 3;
        info.colorModel = pxs::eColorRGB;
        int tile = kTile;
        obj.Create(&info, nullptr, &tile, &tile);
        // Gives BM_GbrReadTile something to read, and generates the pixels before either timed
        // loop starts.
        obj.WriteTile(&rect, tilePixels().data(), kStride);
    }
};

void BM_GbrWriteTile(benchmark::State& state)
{
    GbrRaster raster;
    for (auto _ : state)
        benchmark::DoNotOptimize(raster.obj.WriteTile(&raster.rect, tilePixels().data(), kStride));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(tilePixels().size()));
}
BENCHMARK(BM_GbrWriteTile)->Unit(benchmark::kMillisecond);

void BM_GdalWriteBlock(benchmark::State& state)
{
    GDALAllRegister();
    GDALDriver* gtiff = GetGDALDriverManager()->GetDriverByName("GTiff");
    const std::string name = benchFolder().path + "/gdal_write.tif";
    // The block is as large as the image, so the file holds a single tile, like the GBR side. The
    // null entry ends the list.
    const char* options[] = {"TILED=YES", "BLOCKXSIZE=1024", "BLOCKYSIZE=1024", "COMPRESS=LZW", nullptr};
    for (auto _ : state) {
        GDALDataset* ds = gtiff->Create(name.c_str(), kTile, kTile, 3, GDT_Byte, const_cast<char**>(options));
        // A null band list means bands 1 to 3 in order. The steps 3, kStride and 1 describe
        // interleaved RGB: band 3 of pixel (2, 1) is at 3072 + 6 + 2 = 3080.
        const CPLErr err = ds->RasterIO(GF_Write, 0, 0, kTile, kTile, const_cast<std::uint8_t*>(tilePixels().data()),
                                        kTile, kTile, GDT_Byte, 3, nullptr, 3, kStride, 1);
        // Closing flushes blocks still in the cache, so it belongs inside the timed loop.
        GDALClose(ds);
        benchmark::DoNotOptimize(err);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(tilePixels().size()));
}
BENCHMARK(BM_GdalWriteBlock)->Unit(benchmark::kMillisecond);

void BM_GbrReadTile(benchmark::State& state)
{
    GbrRaster raster;
    std::vector<std::uint8_t> buffer(tilePixels().size());
    for (auto _ : state)
        benchmark::DoNotOptimize(raster.obj.ReadTile(&raster.rect, buffer.data(), kStride));
    // Compared once after the loop, outside the timing. LZW is lossless, so the bytes must match
    // exactly.
    if (buffer != tilePixels())
        state.SkipWithError("the tile read back differs");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(tilePixels().size()));
}
BENCHMARK(BM_GbrReadTile)->Unit(benchmark::kMillisecond);

void BM_GdalReadBlock(benchmark::State& state)
{
    GDALAllRegister();
    GDALDriver* gtiff = GetGDALDriverManager()->GetDriverByName("GTiff");
    const std::string name = benchFolder().path + "/gdal_read.tif";
    const char* options[] = {"TILED=YES", "BLOCKXSIZE=1024", "BLOCKYSIZE=1024", "COMPRESS=LZW", nullptr};
    {
        GDALDataset* ds = gtiff->Create(name.c_str(), kTile, kTile, 3, GDT_Byte, const_cast<char**>(options));
        const CPLErr err = ds->RasterIO(GF_Write, 0, 0, kTile, kTile, const_cast<std::uint8_t*>(tilePixels().data()),
                                        kTile, kTile, GDT_Byte, 3, nullptr, 3, kStride, 1);
        // The file has to be flushed and closed before the loop opens it for reading.
        GDALClose(ds);
        if (err != CE_None)
            state.SkipWithError("the block could not be written");
    }
    std::vector<std::uint8_t> buffer(tilePixels().size());
    for (auto _ : state) {
        // Cached blocks go with the dataset when it is closed, so opening anew makes each
        // iteration decode the block again.
        GDALDataset* ds = static_cast<GDALDataset*>(GDALOpen(name.c_str(), GA_ReadOnly));
        const CPLErr err =
            ds->RasterIO(GF_Read, 0, 0, kTile, kTile, buffer.data(), kTile, kTile, GDT_Byte, 3, nullptr, 3, kStride, 1);
        GDALClose(ds);
        benchmark::DoNotOptimize(err);
    }
    if (buffer != tilePixels())
        state.SkipWithError("the block read back differs");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(tilePixels().size()));
}
BENCHMARK(BM_GdalReadBlock)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
