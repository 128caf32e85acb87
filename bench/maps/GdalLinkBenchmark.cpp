// Every 256 x 256 tile of a 4096 x 4096 RGB GeoTIFF (tiled 256, no
// compression) read through CGdalLinkObj::ReadTile, which opens the dataset
// read-only for each tile and closes it again, beside GDAL RasterIO of the
// same tiles on one dataset opened once per pass. The file is written at the
// first run under /tmp and stays in the page cache for both.
#include "GdalLink.h"

#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 4096;
constexpr int kTile = 256;

const std::string& GdalLinkBenchFile()
{
    static const std::string file = [] {
        const std::string name = "/tmp/gdallink_bench_" + std::to_string(kSide) + ".tif";
        if (!std::filesystem::exists(name)) {
            GDALAllRegister();
            const char* options[] = {"TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=256", "INTERLEAVE=PIXEL", nullptr};
            GDALDataset* ds = GetGDALDriverManager()->GetDriverByName("GTiff")->Create(
                name.c_str(), kSide, kSide, 3, GDT_Byte, const_cast<char**>(options));
            double gt[6] = {500000, 1, 0, 5400000, 0, -1};
            ds->SetGeoTransform(gt);
            OGRSpatialReference srs;
            srs.importFromEPSG(32632);
            ds->SetSpatialRef(&srs);
            std::vector<unsigned char> row(static_cast<std::size_t>(kSide) * 3);
            int bands[3] = {1, 2, 3};
            for (int y = 0; y < kSide; ++y) {
                for (std::size_t i = 0; i < row.size(); ++i)
                    row[i] = static_cast<unsigned char>(i * 7 + y * 3);
                if (ds->RasterIO(GF_Write, 0, y, kSide, 1, row.data(), kSide, 1, GDT_Byte, 3, bands, 3, 0, 1,
                                 nullptr) != CE_None)
                    break;
            }
            GDALClose(ds);
        }
        return name;
    }();
    return file;
}

void GdalLinkReadTiles(benchmark::State& state)
{
    GDALAllRegister();
    CGdalLink driver;
    CGdalLinkObj obj(&driver, nullptr);
    if (obj.Open(GdalLinkBenchFile().c_str()) != pxs::ePxsOk) {
        state.SkipWithError("cannot open the GeoTIFF");
        return;
    }
    std::vector<unsigned char> tile(static_cast<std::size_t>(kTile) * kTile * 3);
    for (auto _ : state) {
        for (int y = 0; y < kSide; y += kTile)
            for (int x = 0; x < kSide; x += kTile) {
                const TmplRect<int> r(x, y, x + kTile, y + kTile);
                if (obj.ReadTile(&r, tile.data(), kTile * 3) != pxs::ePxsOk)
                    state.SkipWithError("tile not read");
            }
        benchmark::DoNotOptimize(tile.data());
    }
    state.SetItemsProcessed(state.iterations() * (kSide / kTile) * (kSide / kTile));
}
BENCHMARK(GdalLinkReadTiles)->Unit(benchmark::kMillisecond);

// Argument 1: GDAL's block cache held at 1 MB during the passes. The kept
// dataset otherwise caches every block it decodes (48 MB here), and filling
// the cache costs more than the decoding.
void GdalRasterIoTiles(benchmark::State& state)
{
    GDALAllRegister();
    const GIntBig cache = GDALGetCacheMax64();
    if (state.range(0) == 1)
        GDALSetCacheMax64(1 << 20);
    std::vector<unsigned char> tile(static_cast<std::size_t>(kTile) * kTile * 3);
    for (auto _ : state) {
        // One dataset for the whole pass, so that each pass decodes the file
        // again instead of copying out of GDAL's block cache.
        GDALDataset* ds = static_cast<GDALDataset*>(GDALOpen(GdalLinkBenchFile().c_str(), GA_ReadOnly));
        if (!ds) {
            state.SkipWithError("cannot open the GeoTIFF");
            break;
        }
        // Band by band into the interleaved tile, as the driver reads.
        for (int y = 0; y < kSide; y += kTile)
            for (int x = 0; x < kSide; x += kTile)
                for (int b = 0; b < 3; ++b)
                    if (ds->GetRasterBand(b + 1)->RasterIO(GF_Read, x, y, kTile, kTile, tile.data() + b, kTile, kTile,
                                                           GDT_Byte, 3, kTile * 3, nullptr) != CE_None)
                        state.SkipWithError("tile not read");
        benchmark::DoNotOptimize(tile.data());
        GDALClose(ds);
    }
    GDALSetCacheMax64(cache);
    state.SetItemsProcessed(state.iterations() * (kSide / kTile) * (kSide / kTile));
}
BENCHMARK(GdalRasterIoTiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
