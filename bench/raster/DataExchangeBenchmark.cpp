// ImageDataExchange reading a whole 4096 x 4096 RGBA tiled image (256 x 256
// tiles, all in memory) into one buffer, beside a memcpy of the same bytes.
#include <PixStore/BufferMemoryMgr.h>
#include <PixStore/ImageSupport.h>
#include <PixStore/PixImage.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Times a whole-image read out of a tiled image and sets a plain memory copy of the same 64 MiB
// beside it as the floor. Both benchmarks take their pixels from one shared object, built on first
// use and before the timed loop. Its constructor writes a byte pattern into the tiles through the
// same exchange call that is later timed for reading, so the pattern buffer doubles as the
// expected result.
constexpr int kSide = 4096;
constexpr std::size_t kBytes = static_cast<std::size_t>(kSide) * kSide * 4;

struct ExchangeImage {
    CPixImage model{TmplRect<int>(0, 0, 1, 1), pxs::ePixelDepth8, 4, pxs::eColorRGBA};
    CPixImage* image = nullptr;
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(kBytes);

    ExchangeImage()
    {
        // The budget is set before the tiles are filled: the pixels take 4096 * 4096 * 4 bytes =
        // 64 MiB, well under 256.
        CBufferMemoryMgr::Instance()->SetMemorySize(256);
        image = new CPixImage(TmplRect<int>(0, 0, kSide, kSide), &model, 256, 256);
        for (std::size_t i = 0; i < kBytes; ++i)
            buffer[i] = static_cast<std::uint8_t>(i * 31);
        SImageSupport::ImageDataExchange(image, nullptr, buffer.data(), kSide * 4, SImageSupport::eDataWrite, nullptr,
                                         nullptr, nullptr);
    }
    ~ExchangeImage() { delete image; }
};

ExchangeImage& exchangeImage()
{
    // Never deleted, so its destructor does not run during static teardown at exit.
    static ExchangeImage* shared = new ExchangeImage;
    return *shared;
}

void BM_ImageDataExchangeRead(benchmark::State& state)
{
    ExchangeImage& e = exchangeImage();
    std::vector<std::uint8_t> out(kBytes);
    for (auto _ : state) {
        const pxs::EPxsError error = SImageSupport::ImageDataExchange(
            e.image, nullptr, out.data(), kSide * 4, SImageSupport::eDataRead, nullptr, nullptr, nullptr);
        if (error != pxs::ePxsOk)
            state.SkipWithError("exchange failed");
        benchmark::DoNotOptimize(out.data());
    }
    // Compared after the loop, so the check costs no measured time; it sees the last read.
    if (out != e.buffer)
        state.SkipWithError("pixels differ");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
}

void BM_MemcpyBaseline(benchmark::State& state)
{
    ExchangeImage& e = exchangeImage();
    std::vector<std::uint8_t> out(kBytes);
    for (auto _ : state) {
        std::memcpy(out.data(), e.buffer.data(), kBytes);
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler assume the copied bytes are read, so the memcpy cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
}

BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImageDataExchangeRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
