// Reader::readFile of a shapefile of 100,000 three-point lines with one text
// field in UTM 32N into a workspace in EPSG:4326, beside the baseline: a
// plain GDAL loop (GDALOpenEx, OGR_L_GetNextFeature, OCTTransform on the
// vertices) reading the same file into points and texts in the same run;
// and that loop with as many positions a line through OCTTransform as the
// converter's sampling asks of PROJ, the share of the time that sampling
// fixes.
#include <LayerPort/Reader.h>
#include <LayerPort/Workspace.h>

#include "LinesFixture.h"

#include <benchmark/benchmark.h>

#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using LinesFixture::kLines;

// The fixture's lines as a shapefile, written once by GDAL into a folder
// removed at exit.
const std::string& utmLines()
{
    static const struct File {
        std::string folder, path;
        File()
        {
            char name[] = "/tmp/layerport-read-bench-XXXXXX";
            if (!::mkdtemp(name))
                std::abort();
            folder = name;
            path = folder + "/lines.shp";
            GDALAllRegister();
            OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
            OSRImportFromEPSG(srs, 32632);
            if (!LinesFixture::writePlainShapefile(GDALGetDriverByName("ESRI Shapefile"), path, srs))
                std::abort();
            OSRDestroySpatialReference(srs);
        }
        ~File() { std::filesystem::remove_all(folder); }
    } file;
    return file.path;
}

void BM_ReaderShapefile(benchmark::State& state)
{
    const std::string& path = utmLines();
    LayerPort::initialize(L"/tmp", L"/tmp", L"/tmp", L"");
    const std::wstring wide(path.begin(), path.end());
    std::size_t entities = 0, points = 0;
    for (auto _ : state) {
        LayerPort::Workspace workspace;
        int discarded = 0;
        if (LayerPort::Reader::readFile(wide, workspace, 4326, &discarded) != LayerPort::Success || discarded != 0)
            state.SkipWithError("readFile failed");
        const std::vector<LayerPort::Entity*> read = workspace.getEntities();
        entities = read.size();
        points = 0;
        for (const LayerPort::Entity* e : read)
            points += e->points.size();
    }
    if (entities != static_cast<std::size_t>(kLines))
        state.SkipWithError("not every line was read");
    // ShapeBridge's samples: the file has 3 vertices a line.
    state.counters["points_per_line"] = static_cast<double>(points) / kLines;
    state.SetItemsProcessed(state.iterations() * kLines);
}

struct PlainLine {
    std::vector<double> x, y, z;
    std::string name;
};

// The plain loop: every line's vertices read and transformed, or with
// `positions` above 0, that many points spread over its segments (the
// vertices among them) transformed in their place.
void plainRead(benchmark::State& state, int positions)
{
    const std::string& path = utmLines();
    OGRSpatialReferenceH wgs84 = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(wgs84, 4326);
    OSRSetAxisMappingStrategy(wgs84, OAMS_TRADITIONAL_GIS_ORDER);
    std::vector<double> x(positions), y(positions), z(positions);
    std::size_t read = 0;
    for (auto _ : state) {
        std::vector<PlainLine> lines;
        GDALDatasetH dataset = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
        if (!dataset) {
            state.SkipWithError("GDALOpenEx failed");
            break;
        }
        for (int l = 0; l < GDALDatasetGetLayerCount(dataset); ++l) {
            OGRLayerH layer = GDALDatasetGetLayer(dataset, l);
            OGRCoordinateTransformationH transform =
                OCTNewCoordinateTransformation(OGR_L_GetSpatialRef(layer), wgs84);
            OGR_L_ResetReading(layer);
            while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
                if (OGRGeometryH geometry = OGR_F_GetGeometryRef(feature)) {
                    PlainLine line;
                    const int n = OGR_G_GetPointCount(geometry);
                    line.x.resize(n);
                    line.y.resize(n);
                    line.z.resize(n);
                    for (int i = 0; i < n; ++i)
                        OGR_G_GetPoint(geometry, i, &line.x[i], &line.y[i], &line.z[i]);
                    bool transformed = false;
                    if (positions == 0 || n < 2) {
                        transformed = OCTTransform(transform, n, line.x.data(), line.y.data(), line.z.data());
                    } else {
                        for (int k = 0; k < positions; ++k) {
                            const double t = static_cast<double>(k) * (n - 1) / (positions - 1);
                            const int i = std::min(static_cast<int>(t), n - 2);
                            const double f = t - i;
                            x[k] = line.x[i] + f * (line.x[i + 1] - line.x[i]);
                            y[k] = line.y[i] + f * (line.y[i + 1] - line.y[i]);
                            z[k] = line.z[i] + f * (line.z[i + 1] - line.z[i]);
                        }
                        transformed = OCTTransform(transform, positions, x.data(), y.data(), z.data());
                        line.x.assign(x.begin(), x.begin() + n);
                        line.y.assign(y.begin(), y.begin() + n);
                        line.z.assign(z.begin(), z.begin() + n);
                    }
                    if (!transformed)
                        state.SkipWithError("OCTTransform failed");
                    line.name = OGR_F_GetFieldAsString(feature, 0);
                    lines.push_back(std::move(line));
                }
                OGR_F_Destroy(feature);
            }
            OCTDestroyCoordinateTransformation(transform);
        }
        GDALClose(dataset);
        read = lines.size();
    }
    if (read != static_cast<std::size_t>(kLines))
        state.SkipWithError("not every line was read");
    OSRDestroySpatialReference(wgs84);
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_PlainGdalRead(benchmark::State& state) { plainRead(state, 0); }

// The plain loop with each line's transformation asked for as many
// positions as the converter's sampling asks of PROJ for such a line (19:
// its ends and 17 midpoints, see the counter of BM_ReaderShapefile). What
// the sampling's conversions alone cost beside the plain read.
void BM_PlainGdalReadSampled(benchmark::State& state) { plainRead(state, static_cast<int>(state.range(0))); }

// One read per repetition; the median of the repetitions is the figure.
BENCHMARK(BM_PlainGdalRead)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_PlainGdalReadSampled)->Arg(19)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ReaderShapefile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace
