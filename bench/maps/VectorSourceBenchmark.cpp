// GetGeometries of one view rectangle over 10^5 polygons against a plain
// OGR loop over the same file and rectangle. The shapefile is written once
// into /tmp by OGR (a 316 x 316 grid of squares of 10 m in UTM 32N).

#include "GridShapefile.h"

#include <FeatureBase/VectorSource.h>

#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <filesystem>
#include <string>

namespace {

const char* const kFolder = "/tmp/vector_source_bench";
const GeoRect kView(500000 + 1000, 5000000 + 1000, 500000 + 1600, 5000000 + 1600);

std::string benchFile() { return GridShapefile(kFolder); }

void GetGeometries(benchmark::State& state)
{
    const std::string path = benchFile();
    CVectorSourceArray sources;
    if (UCreateUtils::CreateFromFile(path.c_str(), sources) != vgs::eNoError) {
        state.SkipWithError("cannot open the grid");
        return;
    }
    std::size_t count = 0;
    for (auto _ : state) {
        vgs::CGeometryArray out;
        sources[0]->GetGeometries(kView, out);
        count = out.size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["features"] = static_cast<double>(count);
    UCreateUtils::DestroyVectorSource(sources[0]);
}

// The baseline: open, spatial filter, GetNextFeature and a read of each
// exterior ring's points, close: the same work per call as the source's.
void PlainOgrLoop(benchmark::State& state)
{
    const std::string path = benchFile();
    std::size_t count = 0;
    for (auto _ : state) {
        GDALDataset* ds = GDALDataset::FromHandle(
            GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
        OGRLayer* layer = ds->GetLayer(0);
        layer->SetSpatialFilterRect(kView.x0, kView.y0, kView.x1, kView.y1);
        count = 0;
        double sum = 0;
        while (OGRFeature* feature = layer->GetNextFeature()) {
            if (const OGRGeometry* g = feature->GetGeometryRef()) {
                const OGRLinearRing* ring = g->toPolygon()->getExteriorRing();
                for (int i = 0; i < ring->getNumPoints(); ++i)
                    sum += ring->getX(i) + ring->getY(i);
                ++count;
            }
            OGRFeature::DestroyFeature(feature);
        }
        benchmark::DoNotOptimize(sum);
        GDALClose(ds);
    }
    state.counters["features"] = static_cast<double>(count);
}

}  // namespace

BENCHMARK(PlainOgrLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(GetGeometries)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
