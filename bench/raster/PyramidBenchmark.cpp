// The pyramid of an 8192 x 8192 8-bit raster (256 x 256 tiles, the test
// plug-in's "gbr" raw-tile format, all in memory): a whole update and reads
// at factors 4 (an exact level) and 3 (resampled from level 2), beside
// GDALBuildOverviews and bilinear RasterIO reads of a MEM dataset holding
// the same pixels. Both sides read once before their timing, so that neither
// times the making of its destination.
#include <PixStore/PixImage.h>
#include <PixStore/PixStore.h>
#include <PixStore/RasterSource.h>

#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <opencv2/core.hpp>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Compares building an image pyramid and reading reduced views of it between the raster store and
// GDAL. One shared fixture writes the same pixels to both sides, builds the store's pyramid, and
// hands the reduction factors found there to GDAL, so both hold the same levels. The benchmarks
// then rebuild those levels or read the full extent into a smaller destination. The fixture is
// never deleted; main takes down the raster, the store and the temporary directory once the runs
// are over.
constexpr int kPyrSide = 8192;

struct PyramidFixture {
    // The process id in the name keeps concurrent runs out of each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pxs-pyramid-bench-" + std::to_string(getpid()));
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(static_cast<std::size_t>(kPyrSide) * kPyrSide);
    CRasterSource* source = nullptr;
    std::unique_ptr<GDALDataset> mem;
    std::vector<int> levels;

    PyramidFixture()
    {
        // A multiplicative hash gives a noisy but repeatable pattern. The cast keeps bits 24 to 31
        // of the product: i = 1 gives 0x9E = 158, i = 2 gives 0x3C = 60.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
        // Creates the parent as well, which bench.gbr needs below. The store is initialised before
        // a raster is created in it.
        std::filesystem::create_directories(dir / "cache");
        CPixStore::InitPixStore((dir / "cache").c_str(), 1024, 1024, nullptr, PXS_BENCH_PLUGIN_DIR);
        pxs::EPxsError error = pxs::ePxsOk;
        const std::string name = (dir / "bench.gbr").string();
        source = CPixStore::RasterCreate(TmplRect<int>(0, 0, kPyrSide, kPyrSide), pxs::ePixelGrey8, 256, name.c_str(),
                                         nullptr, &error);
        // On failure source stays null and levels empty; the store's benchmarks test source and
        // skip themselves.
        if (source) {
            source->SetDirectToFile(false);
            source->WriteRect(TmplRect<int>(0, 0, kPyrSide, kPyrSide), pixels.data(), kPyrSide, nullptr);
            // Built here once so that the levels can be listed, and so that the read benchmarks
            // find a pyramid even when a filter leaves the update benchmark out.
            source->UpdatePyramid(nullptr, nullptr);
            for (int i = 0; i < source->_GetPyrCount(false); ++i) {
                int f = 0;
                // Writes the level's reduction factor to f, the form in which BuildOverviews
                // expects its list.
                source->_GetPyramidImage(i, &f, nullptr);
                levels.push_back(f);
            }
        }
        GDALAllRegister();
        mem.reset(GetGDALDriverManager()->GetDriverByName("MEM")->Create("", kPyrSide, kPyrSide, 1, GDT_Byte, nullptr));
        mem->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, kPyrSide, kPyrSide, pixels.data(), kPyrSide, kPyrSide, GDT_Byte,
                                        0, 0);
        mem->BuildOverviews("AVERAGE", static_cast<int>(levels.size()), levels.data(), 0, nullptr, nullptr, nullptr);
    }
};

PyramidFixture& pyramidFixture()
{
    static PyramidFixture* shared = new PyramidFixture;
    return *shared;
}

void BM_PixStoreUpdatePyramid(benchmark::State& state)
{
    PyramidFixture& f = pyramidFixture();
    if (!f.source) {
        state.SkipWithError("no raster (plug-in missing?)");
        return;
    }
    for (auto _ : state)
        if (f.source->UpdatePyramid(nullptr, nullptr) != pxs::ePxsOk)
            state.SkipWithError("update failed");
    // Reports how many levels one update covers, as context for the time.
    state.counters["levels"] = static_cast<double>(f.levels.size());
}

void BM_GdalBuildOverviews(benchmark::State& state)
{
    PyramidFixture& f = pyramidFixture();
    // The fixture has already built these levels, so this loop measures building them again, as
    // the store's update does.
    for (auto _ : state)
        if (f.mem->BuildOverviews("AVERAGE", static_cast<int>(f.levels.size()), f.levels.data(), 0, nullptr, nullptr,
                                  nullptr) != CE_None)
            state.SkipWithError("overviews failed");
}

void BM_PixStoreReadAtFactor(benchmark::State& state)
{
    PyramidFixture& f = pyramidFixture();
    if (!f.source) {
        state.SkipWithError("no raster");
        return;
    }
    // Integer division: factor 4 gives 2048, factor 3 gives 2730, so the true ratio there is about
    // 3.0007. The GDAL side computes the same size.
    const int side = kPyrSide / static_cast<int>(state.range(0));
    CPixImage dst(TmplRect<int>(0, 0, side, side), nullptr, 256, 256);
    const TmplRect<double> from(0, 0, kPyrSide, kPyrSide);
    const TmplRect<int> to(0, 0, side, side);
    // One read before the timing, as on GDAL's side: the destination's tiles
    // exist and hold pixels, as its buffer does.
    if (f.source->_Copy(&dst, &from, &to, pxs::eInterLinear, nullptr, nullptr, nullptr) != pxs::ePxsOk) {
        state.SkipWithError("read failed");
        return;
    }
    for (auto _ : state)
        if (f.source->_Copy(&dst, &from, &to, pxs::eInterLinear, nullptr, nullptr, nullptr) != pxs::ePxsOk)
            state.SkipWithError("read failed");
}

void BM_GdalReadAtFactor(benchmark::State& state)
{
    PyramidFixture& f = pyramidFixture();
    const int side = kPyrSide / static_cast<int>(state.range(0));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(side) * side);
    GDALRasterIOExtraArg extra;
    // Must come before the algorithm is chosen, since it resets the structure to its defaults,
    // nearest neighbour included.
    INIT_RASTERIO_EXTRA_ARG(extra);
    extra.eResampleAlg = GRIORA_Bilinear;
    // One read before the timing, as on our side.
    if (f.mem->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, kPyrSide, kPyrSide, out.data(), side, side, GDT_Byte, 0, 0,
                                          &extra) != CE_None) {
        state.SkipWithError("RasterIO failed");
        return;
    }
    for (auto _ : state) {
        // The request covers the full extent with a smaller output, so GDAL may read from a
        // suitable overview. The two zero spacings mean tightly packed output.
        if (f.mem->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, kPyrSide, kPyrSide, out.data(), side, side, GDT_Byte, 0, 0,
                                              &extra) != CE_None)
            state.SkipWithError("RasterIO failed");
        benchmark::DoNotOptimize(out.data());
    }
}

// Runs ahead of the benchmark function and outside its timing.
void pyramidSetup(const benchmark::State&) { cv::setNumThreads(1); }

// A fixed iteration count replaces the library's own search for one, so both sides do the same
// number of passes.
BENCHMARK(BM_PixStoreUpdatePyramid)->Unit(benchmark::kMillisecond)->Setup(pyramidSetup)->Iterations(2);
BENCHMARK(BM_GdalBuildOverviews)->Unit(benchmark::kMillisecond)->Setup(pyramidSetup)->Iterations(2);
BENCHMARK(BM_PixStoreReadAtFactor)->Arg(4)->Arg(3)->Unit(benchmark::kMillisecond)->Setup(pyramidSetup)->Iterations(50);
BENCHMARK(BM_GdalReadAtFactor)->Arg(4)->Arg(3)->Unit(benchmark::kMillisecond)->Setup(pyramidSetup)->Iterations(50);

}  // namespace

// Written out instead of BENCHMARK_MAIN because cleanup must follow the last run. The raster goes
// while the store is still up, and the store shuts down before the directory with its cache and
// raster file is removed.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Returns the fixture the benchmarks used, or builds it now if none of them ran.
    PyramidFixture& f = pyramidFixture();
    CPixStore::RasterDestroy(f.source, true);
    CPixStore::ShutdownPixStore();
    std::filesystem::remove_all(f.dir);
    return 0;
}
