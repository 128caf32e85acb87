// Resize by 0.5 and 2 and an affine warp of a 4096 x 4096 image through the
// primitives, each beside the OpenCV call on the same buffers. Both run on
// one thread, as the raster library sets the primitives at its start.
#include <ImagePrims/ImagePrims.h>

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>

namespace {

// Measures resizing and affine warping through the ImagePrims calls and through OpenCV, one
// benchmark per side and operation. Every run builds its own source and destination matrices
// before the loop, and the ImagePrims side sees them as raw views, so both sides work on the same
// memory layout. The two benchmarks of a pair share one argument list and report destination
// pixels per second, which makes their rows directly comparable.
constexpr int kSide = 4096;

struct Buffers {
    cv::Mat src;
    cv::Mat dst;

    // The destination is factor times the source side: 2048 for 0.5, 8192 for 2. Filling it with
    // zeros touches its memory before the timing starts.
    Buffers(int channels, double factor)
        : src(kSide, kSide, CV_8UC(channels)),
          dst(int(kSide * factor), int(kSide * factor), CV_8UC(channels), cv::Scalar::all(0))
    {
        cv::randu(src, cv::Scalar::all(0), cv::Scalar::all(255));
        // This setting holds for the whole process, not just for this object.
        cv::setNumThreads(1);
    }

    // The views borrow the matrices' memory, so they are valid while this object lives and neither
    // matrix is reallocated. Steps are in bytes.
    ImagePrims::SrcView in() const { return {src.data, int(src.step), {src.cols, src.rows}}; }
    ImagePrims::DstView out() { return {dst.data, int(dst.step), {dst.cols, dst.rows}}; }
};

int interpolationOf(int64_t code) { return code == 0 ? ImagePrims::InterNearest : ImagePrims::InterLinear; }
int cvInterpolationOf(int64_t code) { return code == 0 ? cv::INTER_NEAREST : cv::INTER_LINEAR; }

void BM_PrimsResize(benchmark::State& state)
{
    const double factor = state.range(0) / 100.0;
    Buffers b(int(state.range(2)), factor);
    for (auto _ : state) {
        const int status = ImagePrims::resizeSqrPixel(b.in(), {0, 0, kSide, kSide}, b.out(), {0, 0, b.dst.cols, b.dst.rows},
                                                      factor, factor, 0, 0, interpolationOf(state.range(1)),
                                                      {ImagePrims::Depth::U8, int(state.range(2))});
        benchmark::DoNotOptimize(status);
    }
    // total() counts pixels, not channel values, so a 4-channel case reports the same items per
    // iteration as a 1-channel one.
    state.SetItemsProcessed(state.iterations() * int64_t(b.dst.total()));
}

void BM_CvResize(benchmark::State& state)
{
    const double factor = state.range(0) / 100.0;
    Buffers b(int(state.range(2)), factor);
    for (auto _ : state) {
        // With both factors 0 OpenCV derives the scale from the two sizes. The size and type
        // already match, so the destination is not reallocated.
        cv::resize(b.src, b.dst, b.dst.size(), 0, 0, cvInterpolationOf(state.range(1)));
        benchmark::DoNotOptimize(b.dst.data);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(b.dst.total()));
}

// A turn by 10 degrees about the centre with a scale of 0.9.
cv::Matx23d warpToSource()
{
    // The matrix maps destination to source, hence the inverse scale 1/0.9. The last column keeps
    // the centre (2048, 2048) in place. Destination (0, 0) lands at about (202.2, -588.1), above
    // the source, so the corners have no source pixel.
    const double a = 10 * 3.14159265358979323846 / 180;
    const double s = 1 / 0.9;
    const double c = kSide / 2.0;
    return {s * std::cos(a), -s * std::sin(a), c - s * (std::cos(a) * c - std::sin(a) * c),
            s * std::sin(a), s * std::cos(a), c - s * (std::sin(a) * c + std::cos(a) * c)};
}

void BM_PrimsWarpAffine(benchmark::State& state)
{
    Buffers b(int(state.range(1)), 1.0);
    const cv::Matx23d m = warpToSource();
    const double coeffs[2][3] = {{m(0, 0), m(0, 1), m(0, 2)}, {m(1, 0), m(1, 1), m(1, 2)}};
    for (auto _ : state) {
        const int status = ImagePrims::warpAffineBack(b.in(), {0, 0, kSide, kSide}, b.out(), {0, 0, kSide, kSide}, coeffs,
                                                      interpolationOf(state.range(0)),
                                                      {ImagePrims::Depth::U8, int(state.range(1))});
        benchmark::DoNotOptimize(status);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(b.dst.total()));
}

void BM_CvWarpAffine(benchmark::State& state)
{
    Buffers b(int(state.range(1)), 1.0);
    const cv::Matx23d m = warpToSource();
    for (auto _ : state) {
        // WARP_INVERSE_MAP tells OpenCV that the matrix already goes from destination to source;
        // without it the matrix would be inverted first. BORDER_TRANSPARENT leaves destination
        // pixels that map outside the source untouched.
        cv::warpAffine(b.src, b.dst, m, b.dst.size(), cvInterpolationOf(state.range(0)) | cv::WARP_INVERSE_MAP,
                       cv::BORDER_TRANSPARENT);
        benchmark::DoNotOptimize(b.dst.data);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(b.dst.total()));
}

// {factor in percent, 0 nearest / 1 linear, channels}
void resizeArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"percent", "linear", "channels"});
    for (int percent : {50, 200})
        for (int linear : {0, 1})
            b->Args({percent, linear, 1});
    // Four channels run for linear halving alone, which gives five cases in total.
    b->Args({50, 1, 4});
    b->Unit(benchmark::kMillisecond);
}

void warpArgs(benchmark::internal::Benchmark* b)
{
    // The order differs from the resize cases: interpolation is range(0) here and channels
    // range(1).
    b->ArgNames({"linear", "channels"});
    b->Args({0, 1})->Args({1, 1})->Args({1, 4});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_PrimsResize)->Apply(resizeArgs);
BENCHMARK(BM_CvResize)->Apply(resizeArgs);
BENCHMARK(BM_PrimsWarpAffine)->Apply(warpArgs);
BENCHMARK(BM_CvWarpAffine)->Apply(warpArgs);

BENCHMARK_MAIN();
