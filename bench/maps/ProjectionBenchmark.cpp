// Converting 10^6 UTM 32N points into WGS 84 longitude and latitude: the
// projection library's ProjToProj on interleaved x, y (the remap's layout),
// beside OGR's OCTTransform on one cached transformation of the same points
// in two arrays. Each iteration starts from a fresh copy of the points.
#include <Mercaton/Projection.h>

#include <benchmark/benchmark.h>
#include <ogr_spatialref.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kPoints = 1000000;

const std::vector<double>& utmPoints()
{
    static const std::vector<double> points = [] {
        std::vector<double> xy(2 * kPoints);
        std::mt19937 random(32632);
        std::uniform_real_distribution<double> east(300000, 700000), north(4500000, 5500000);
        for (int i = 0; i < kPoints; ++i) {
            xy[2 * i] = east(random);
            xy[2 * i + 1] = north(random);
        }
        return xy;
    }();
    return points;
}

void BM_MercatonProjToProj(benchmark::State& state)
{
    std::unique_ptr<mrc::CProjection> utm(mrc::CProjection::CreateFromEpsgCode(32632));
    std::unique_ptr<mrc::CProjection> wgs84(mrc::CProjection::CreateFromEpsgCode(4326));
    // The transformation is made once and cached, as OGR's side makes its own outside the loop.
    double warm[2] = {500000, 5000000};
    utm->ProjToProj(*wgs84, warm, warm + 1, 1, 1);
    std::vector<double> xy;
    for (auto _ : state) {
        xy = utmPoints();
        const bool ok = utm->ProjToProj(*wgs84, xy.data(), xy.data() + 1, kPoints, 2);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(xy.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_MercatonProjToProj)->Unit(benchmark::kMillisecond);

void BM_OgrOCTTransform(benchmark::State& state)
{
    OGRSpatialReference utm, wgs84;
    utm.importFromEPSG(32632);
    wgs84.importFromEPSG(4326);
    utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRCoordinateTransformationH transform = OCTNewCoordinateTransformation(&utm, &wgs84);
    const std::vector<double>& points = utmPoints();
    std::vector<double> x(kPoints), y(kPoints);
    std::vector<int> success(kPoints);
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            x[i] = points[2 * i];
            y[i] = points[2 * i + 1];
        }
        const int ok = OCTTransformEx(transform, kPoints, x.data(), y.data(), nullptr, success.data());
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(x.data());
    }
    OCTDestroyCoordinateTransformation(transform);
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_OgrOCTTransform)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
