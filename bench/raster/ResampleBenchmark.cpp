// ImageCopyResize of an 8192 x 8192 8-bit tiled image (256 x 256 tiles, all
// in memory) to 50 % and 200 % with linear and bicubic interpolation, beside GDAL's
// bilinear RasterIO from a MEM dataset and cv::resize on one buffer holding
// the same pixels; the block Gaussian beside cv::GaussianBlur. Every side runs
// once before its timing, so that none times the making of its destination.
#include <PixStore/BufferMemoryMgr.h>
#include <PixStore/ImageSupport.h>
#include <PixStore/PixImage.h>

#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 8192;
constexpr int kBlurSide = 4096;

std::vector<std::uint8_t> benchPixels(int side)
{
    std::vector<std::uint8_t> p(static_cast<std::size_t>(side) * side);
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
    return p;
}

// The source once, as a tiled image, a buffer and a GDAL MEM dataset.
struct ResampleSource {
    std::vector<std::uint8_t> pixels = benchPixels(kSide);
    std::unique_ptr<CPixImage> image;
    std::unique_ptr<GDALDataset> mem;

    ResampleSource()
    {
        // Source and the 200 % destination stay in memory.
        CBufferMemoryMgr::Instance()->SetMemorySize(1024);
        image = std::make_unique<CPixImage>(TmplRect<int>(0, 0, kSide, kSide), nullptr, 256, 256);
        image->WriteRect(image->GetImageRect(), pixels.data(), kSide, nullptr);
        GDALAllRegister();
        GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("MEM");
        mem.reset(driver->Create("", kSide, kSide, 1, GDT_Byte, nullptr));
        if (mem->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, kSide, kSide, pixels.data(), kSide, kSide, GDT_Byte, 0, 0) !=
            CE_None)
            mem.reset();
    }
};

ResampleSource& resampleSource()
{
    static ResampleSource* shared = new ResampleSource;
    return *shared;
}

int outSide(const benchmark::State& state) { return static_cast<int>(kSide * state.range(0) / 100); }

void imageCopyResize(benchmark::State& state, pxs::EInterpolation interpolation)
{
    ResampleSource& s = resampleSource();
    const int side = outSide(state);
    CPixImage dst(TmplRect<int>(0, 0, side, side), nullptr, 256, 256);
    // One resize before the timing, as on the other sides: the destination's
    // tiles exist and hold pixels.
    if (SImageSupport::ImageCopyResize(s.image.get(), nullptr, &dst, nullptr, interpolation, nullptr, nullptr,
                                       nullptr) != pxs::ePxsOk) {
        state.SkipWithError("resize failed");
        return;
    }
    for (auto _ : state) {
        if (SImageSupport::ImageCopyResize(s.image.get(), nullptr, &dst, nullptr, interpolation, nullptr, nullptr,
                                           nullptr) != pxs::ePxsOk)
            state.SkipWithError("resize failed");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * side * side);
}

void BM_ImageCopyResizeLinear(benchmark::State& state) { imageCopyResize(state, pxs::eInterLinear); }
void BM_ImageCopyResizeCubic(benchmark::State& state) { imageCopyResize(state, pxs::eInterCubic); }

void BM_GdalRasterIOBilinear(benchmark::State& state)
{
    ResampleSource& s = resampleSource();
    if (!s.mem) {
        state.SkipWithError("no MEM dataset");
        return;
    }
    const int side = outSide(state);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(side) * side);
    GDALRasterIOExtraArg extra;
    INIT_RASTERIO_EXTRA_ARG(extra);
    extra.eResampleAlg = GRIORA_Bilinear;
    // One read before the timing, as on the other sides.
    if (s.mem->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, kSide, kSide, out.data(), side, side, GDT_Byte, 0, 0, &extra) !=
        CE_None) {
        state.SkipWithError("RasterIO failed");
        return;
    }
    for (auto _ : state) {
        if (s.mem->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, kSide, kSide, out.data(), side, side, GDT_Byte, 0, 0,
                                              &extra) != CE_None)
            state.SkipWithError("RasterIO failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * side * side);
}

void cvResize(benchmark::State& state, int interpolation)
{
    ResampleSource& s = resampleSource();
    const int side = outSide(state);
    const cv::Mat in(kSide, kSide, CV_8U, s.pixels.data());
    cv::Mat out(side, side, CV_8U);
    // One resize before the timing, as on the other sides.
    cv::resize(in, out, out.size(), 0, 0, interpolation);
    for (auto _ : state) {
        cv::resize(in, out, out.size(), 0, 0, interpolation);
        benchmark::DoNotOptimize(out.data);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * side * side);
}

void BM_CvResizeLinear(benchmark::State& state) { cvResize(state, cv::INTER_LINEAR); }
void BM_CvResizeCubic(benchmark::State& state) { cvResize(state, cv::INTER_CUBIC); }

struct BlurSource {
    std::vector<std::uint8_t> pixels = benchPixels(kBlurSide);
    std::unique_ptr<CPixImage> image;
    BlurSource()
    {
        CBufferMemoryMgr::Instance()->SetMemorySize(1024);
        image = std::make_unique<CPixImage>(TmplRect<int>(0, 0, kBlurSide, kBlurSide), nullptr, 256, 256);
        image->WriteRect(image->GetImageRect(), pixels.data(), kBlurSide, nullptr);
    }
};

BlurSource& blurSource()
{
    static BlurSource* shared = new BlurSource;
    return *shared;
}

void BM_ImageGaussianFilter(benchmark::State& state)
{
    BlurSource& s = blurSource();
    CPixImage dst(TmplRect<int>(0, 0, kBlurSide, kBlurSide), nullptr, 256, 256);
    const int radius = static_cast<int>(state.range(0));
    // One pass before the timing, as on OpenCV's side: the destination's
    // tiles exist and hold pixels, as its matrix does.
    if (SImageSupport::ImageGaussianFilter(s.image.get(), &dst, radius, radius / 2.0, nullptr, nullptr, nullptr) !=
        pxs::ePxsOk) {
        state.SkipWithError("filter failed");
        return;
    }
    for (auto _ : state) {
        if (SImageSupport::ImageGaussianFilter(s.image.get(), &dst, radius, radius / 2.0, nullptr, nullptr, nullptr) !=
            pxs::ePxsOk)
            state.SkipWithError("filter failed");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kBlurSide * kBlurSide);
}

void BM_CvGaussianBlur(benchmark::State& state)
{
    BlurSource& s = blurSource();
    const cv::Mat in(kBlurSide, kBlurSide, CV_8U, s.pixels.data());
    cv::Mat out(kBlurSide, kBlurSide, CV_8U);
    const int radius = static_cast<int>(state.range(0));
    // One pass before the timing, as on our side.
    cv::GaussianBlur(in, out, cv::Size(2 * radius + 1, 2 * radius + 1), radius / 2.0, 0, cv::BORDER_CONSTANT);
    for (auto _ : state) {
        cv::GaussianBlur(in, out, cv::Size(2 * radius + 1, 2 * radius + 1), radius / 2.0, 0, cv::BORDER_CONSTANT);
        benchmark::DoNotOptimize(out.data);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kBlurSide * kBlurSide);
}

void resampleSetup(const benchmark::State&) { cv::setNumThreads(1); }

BENCHMARK(BM_ImageCopyResizeLinear)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Setup(resampleSetup)->Iterations(2);
BENCHMARK(BM_GdalRasterIOBilinear)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Setup(resampleSetup)->Iterations(2);
BENCHMARK(BM_CvResizeLinear)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Setup(resampleSetup)->Iterations(2);
BENCHMARK(BM_ImageCopyResizeCubic)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Setup(resampleSetup)->Iterations(2);
BENCHMARK(BM_CvResizeCubic)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Setup(resampleSetup)->Iterations(2);
BENCHMARK(BM_ImageGaussianFilter)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond)->Setup(resampleSetup)->Iterations(3);
BENCHMARK(BM_CvGaussianBlur)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond)->Setup(resampleSetup)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
