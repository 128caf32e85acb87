// 10^6 'P' triangles: read with SRF_GetRecord + SRF_GetTriangle and written
// with SRF_SetTriangle + SRF_WriteRecord, beside a plain stdio frame walk of
// the same file (fread of L, header, values, trailer) and an fwrite of the
// same frames, in the same run.
#include <FacetFile/FacetFile.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kTriangles = 1000000;

std::string scratch(const char* name)
{
    static const std::string folder = [] {
        std::string pattern = "/tmp/srf-bench-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return folder + "/" + name;
}

void triangle(int i, float* v)
{
    for (int k = 0; k < 9; ++k)
        v[k] = float(i) + float(k) * 0.125f;
}

void writeTriangles(const std::string& path)
{
    SRF_File* f = SRF_OpenWriteFile(path.c_str());
    float v[9];
    for (int i = 0; i < kTriangles; ++i) {
        triangle(i, v);
        SRF_SetTriangle(f, v);
        SRF_WriteRecord(f);
    }
    SRF_CloseFile(f);
}

// The file every read reads, written once by the library.
const std::string& triangleFile()
{
    static const std::string path = [] {
        const std::string p = scratch("triangles.srf");
        writeTriangles(p);
        return p;
    }();
    return path;
}

void BM_SrfReadTriangles(benchmark::State& state)
{
    const std::string& path = triangleFile();
    for (auto _ : state) {
        SRF_File* f = SRF_OpenReadFile(path.c_str());
        float v[9];
        double sum = 0;
        int records = 0;
        while (SRF_GetRecord(f)) {
            if (SRF_GetTriangle(f, v))
                sum += v[8];
            ++records;
        }
        SRF_CloseFile(f);
        if (records != kTriangles)
            state.SkipWithError("wrong record count");
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTriangles);
}

void BM_FreadFrameWalk(benchmark::State& state)
{
    const std::string& path = triangleFile();
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::uint32_t cells[64];
        double sum = 0;
        int records = 0;
        for (;;) {
            std::int32_t length = 0, trailer = 0;
            unsigned char header[4];
            if (std::fread(&length, 4, 1, f) != 1 || std::fread(header, 4, 1, f) != 1 || length < 4 ||
                length - 4 > int(sizeof cells) || std::fread(cells, 1, std::size_t(length - 4), f) != std::size_t(length - 4) ||
                std::fread(&trailer, 4, 1, f) != 1 || trailer != length)
                break;
            float v[9];
            std::memcpy(v, cells, sizeof v);
            sum += v[8];
            ++records;
        }
        std::fclose(f);
        if (records != kTriangles)
            state.SkipWithError("wrong record count");
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTriangles);
}

void BM_SrfWriteTriangles(benchmark::State& state)
{
    const std::string path = scratch("written.srf");
    for (auto _ : state)
        writeTriangles(path);
    state.SetItemsProcessed(state.iterations() * kTriangles);
}

void BM_FwriteFrames(benchmark::State& state)
{
    const std::string path = scratch("fwritten.srf");
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        float v[9];
        const std::int32_t length = 4 + 36;
        const unsigned char header[4] = {'P', 9, 0, 0};
        for (int i = 0; i < kTriangles; ++i) {
            triangle(i, v);
            std::fwrite(&length, 4, 1, f);
            std::fwrite(header, 4, 1, f);
            std::fwrite(v, 4, 9, f);
            std::fwrite(&length, 4, 1, f);
        }
        std::fclose(f);
    }
    state.SetItemsProcessed(state.iterations() * kTriangles);
}

BENCHMARK(BM_SrfReadTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadFrameWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SrfWriteTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FwriteFrames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(triangleFile().c_str());
    std::remove(scratch("written.srf").c_str());
    std::remove(scratch("fwritten.srf").c_str());
    ::rmdir(scratch("").c_str());
    return 0;
}
