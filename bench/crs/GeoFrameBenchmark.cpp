// GeoFrame's transformations of 10^5 points in one list, each beside PROJ
// doing the same with proj_trans_generic on one operation, in the same run:
// geographic WGS 84 into UTM 32N and back, the ED50 to WGS 84 datum shift,
// and WGS 84 ellipsoidal heights into EGM96 heights (GeoFrame's EGM96 grid
// made from PROJ's egm96_15.gtx, so that both interpolate the same values).
#include <GeoFrame/DataFolder.h>
#include <GeoFrame/GeodeticDatum.h>
#include <GeoFrame/SpatialReferenceSystem.h>
#include <GeoFrame/VerticalDatum.h>

#include <benchmark/benchmark.h>

#include <proj.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using QRN::GeoFrame::SpatialReferenceSystem;

constexpr int kSide = 316;  // 316^2 points, about 10^5

// A grid of geographic points over northern Italy (longitude, latitude, height).
std::vector<double> geographicGrid()
{
    std::vector<double> points;
    points.reserve(3 * kSide * kSide);
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j)
            points.insert(points.end(), {7.0 + 5.0 * i / kSide, 44.0 + 3.0 * j / kSide, 100.0 + (i + j) % 50});
    return points;
}

// GeoFrame's GeoTrans grid files in a folder of their own: egm96.grd from
// PROJ's egm96_15.gtx (rows north to south, longitudes 0 to 360, big-endian),
// and an EGM84 10-degree grid of zeros, which the loader wants beside it.
class GridFolder {
public:
    GridFolder()
    {
        char name[] = "/tmp/geoframe-bench-XXXXXX";
        if (!::mkdtemp(name))
            std::abort();
        folder = std::string(name) + "/";
        std::ifstream gtx("/usr/share/proj/egm96_15.gtx", std::ios::binary);
        const int rows = 721, columns = 1440;  // -90..90, -180..179.75 by 0.25 degree
        std::vector<float> values(static_cast<std::size_t>(rows) * columns);
        gtx.seekg(40);
        for (float& v : values)
            v = readBigEndian(gtx);
        if (!gtx)
            std::abort();
        std::ofstream grd(folder + "egm96.grd", std::ios::binary);
        for (float h : {-90.0f, 90.0f, 0.0f, 360.0f, 0.25f, 0.25f})
            writeBigEndian(grd, h);
        for (int r = 0; r < rows; ++r) {
            const int source = rows - 1 - r;  // north first
            for (int c = 0; c <= 1440; ++c) {
                const int lon = (c * 1 + 720) % 1440;  // longitude 0.25 c, from -180 in the source
                writeBigEndian(grd, values[static_cast<std::size_t>(source) * columns + lon]);
            }
        }
        std::ofstream egm84(folder + "egm84.grd", std::ios::binary);
        for (int k = 0; k < 703; ++k)
            writeBigEndian(egm84, 0.0f);
    }
    ~GridFolder() { std::filesystem::remove_all(folder); }

    std::string folder;

private:
    static float readBigEndian(std::ifstream& in)
    {
        unsigned char b[4] = {};
        in.read(reinterpret_cast<char*>(b), 4);
        const std::uint32_t bits = std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
        float v = 0.0f;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    static void writeBigEndian(std::ofstream& out, float v)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        const unsigned char b[4] = {static_cast<unsigned char>(bits >> 24), static_cast<unsigned char>(bits >> 16),
                                    static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits)};
        out.write(reinterpret_cast<const char*>(b), 4);
    }
};

void initGeoFrame()
{
    static const GridFolder grids;
    static const bool done = [] {
        const std::wstring tables(L"" GEOFRAME_BENCH_TABLES);
        const std::wstring data(grids.folder.begin(), grids.folder.end());
        QRN::GeoFrame::setDefaultDataFolders(tables, tables);
        QRN::GeoFrame::initEPSGCode(tables, false);
        QRN::GeoFrame::initVerticalDatum(tables, data, false);
        return true;
    }();
    (void)done;
}

// The systems of each pair; the geoid pair's target carries the EGM96 model.
struct Pair {
    SpatialReferenceSystem from;
    SpatialReferenceSystem to;
    const char* projFrom;  // the same pair for PROJ, or a pipeline when projTo is null
    const char* projTo;
};

Pair pairOf(int which)
{
    initGeoFrame();
    switch (which) {
    case 0: return {SpatialReferenceSystem::FromEPSG(4326), SpatialReferenceSystem::FromEPSG(32632), "EPSG:4326", "EPSG:32632"};
    case 1: return {SpatialReferenceSystem::FromEPSG(32632), SpatialReferenceSystem::FromEPSG(4326), "EPSG:32632", "EPSG:4326"};
    case 2: return {SpatialReferenceSystem::FromEPSG(4230), SpatialReferenceSystem::FromEPSG(4326), "EPSG:4230", "EPSG:4326"};
    default: {
        const SpatialReferenceSystem wgs84 = SpatialReferenceSystem::FromEPSG(4326);
        const auto egm96 = QRN::GeoFrame::VerticalDatum::FromVerticalDatumEnumerator(QRN::GeoFrame::VD_EGM96_15);
        if (!egm96)
            std::abort();
        return {wgs84, SpatialReferenceSystem(wgs84.getOGRSpatialReference(), egm96),
                "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad "
                "+step +proj=vgridshift +grids=egm96_15.gtx +multiplier=-1 "
                "+step +proj=unitconvert +xy_in=rad +xy_out=deg",
                nullptr};
    }
    }
}

// The points in the pair's source system.
std::vector<double> sourcePoints(int which)
{
    std::vector<double> points = geographicGrid();
    if (which == 1)
        pairOf(0).from.transformPointsTo(pairOf(0).to, points);
    return points;
}

const char* const kNames[] = {"geographic_to_utm", "utm_to_geographic", "ed50_to_wgs84", "egm96_heights"};

void BM_GeoFrame(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    state.SetLabel(kNames[which]);
    const Pair pair = pairOf(which);
    const std::vector<double> source = sourcePoints(which);
    std::vector<double> points;
    for (auto _ : state) {
        points = source;
        if (pair.from.transformPointsTo(pair.to, points) != 0)
            state.SkipWithError("transformPointsTo failed");
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.size() / 3));
}

void BM_Proj(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    state.SetLabel(kNames[which]);
    const Pair pair = pairOf(which);
    const std::vector<double> source = sourcePoints(which);
    PJ_CONTEXT* context = proj_context_create();
    PJ* raw = pair.projTo ? proj_create_crs_to_crs(context, pair.projFrom, pair.projTo, nullptr)
                          : proj_create(context, pair.projFrom);
    PJ* operation = pair.projTo ? proj_normalize_for_visualization(context, raw) : raw;
    if (pair.projTo)
        proj_destroy(raw);
    if (!operation) {
        state.SkipWithError("no PROJ operation");
        proj_context_destroy(context);
        return;
    }
    const std::size_t n = source.size() / 3;
    std::vector<double> x(n), y(n), z(n);
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = source[3 * i];
            y[i] = source[3 * i + 1];
            z[i] = source[3 * i + 2];
        }
        if (proj_trans_generic(operation, PJ_FWD, x.data(), sizeof(double), n, y.data(), sizeof(double), n, z.data(),
                               sizeof(double), n, nullptr, 0, 0) != n)
            state.SkipWithError("proj_trans_generic failed");
        benchmark::DoNotOptimize(z.data());
    }
    // Both sides reach the same points: the last point's heights agree (to
    // 1e-13 m or so for the geoid, whose grids are the same values).
    std::vector<double> check = source;
    pair.from.transformPointsTo(pair.to, check);
    state.counters["height_difference"] = std::fabs(check[3 * n - 1] - z[n - 1]);
    proj_destroy(operation);
    proj_context_destroy(context);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

void pairs(benchmark::internal::Benchmark* b)
{
    b->ArgName("pair");
    for (int which = 0; which < 4; ++which)
        b->Arg(which);
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Proj)->Apply(pairs);
BENCHMARK(BM_GeoFrame)->Apply(pairs);

BENCHMARK_MAIN();
