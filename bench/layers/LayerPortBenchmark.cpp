// Writer::writeFile of 100,000 three-point 3D lines with one text field to a
// shapefile, beside the baseline: the same features written by a plain GDAL
// loop (GDALCreate, OGR_L_CreateFeature) in the same run.
#include <LayerPort/Workspace.h>
#include <LayerPort/Writer.h>

#include <benchmark/benchmark.h>

#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kLines = 100000;

const LayerPort::Workspace& lines()
{
    static const LayerPort::Workspace workspace = [] {
        LayerPort::initialize(L"/tmp", L"/tmp", L"/tmp", L"");
        LayerPort::Workspace w;
        w.setEpsg(32632);
        for (int i = 0; i < kLines; ++i) {
            LayerPort::Entity* e = w.addEntity(LayerPort::Entity::Line);
            const double x = 500000.0 + (i % 1000) * 10.0, y = 5000000.0 + (i / 1000) * 10.0;
            e->points = {{x, y, 1.0}, {x + 3.0, y + 4.0, 1.5}, {x + 6.0, y + 1.0, 2.0}};
            e->attributes["name"] = L"pipe " + std::to_wstring(i);
        }
        return w;
    }();
    return workspace;
}

std::string scratch(const char* name)
{
    char folder[] = "/tmp/layerport-bench-XXXXXX";
    if (!::mkdtemp(folder))
        std::abort();
    return std::string(folder) + "/" + name;
}

void BM_WriterShapefile(benchmark::State& state)
{
    const LayerPort::Workspace& w = lines();
    for (auto _ : state) {
        const std::string path = scratch("export");
        const LayerPort::ErrorCode code =
            LayerPort::Writer::writeFile(std::wstring(path.begin(), path.end()), w, LayerPort::Writer::FmtShapefile,
                                         false);
        if (code != LayerPort::Success)
            state.SkipWithError("writeFile failed");
        state.PauseTiming();
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_PlainGdalShapefile(benchmark::State& state)
{
    const LayerPort::Workspace& w = lines();
    GDALAllRegister();
    GDALDriverH driver = GDALGetDriverByName("ESRI Shapefile");
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(srs, 32632);
    const char* layerOptions[] = {"ENCODING=UTF-8", nullptr};
    for (auto _ : state) {
        const std::string path = scratch("export");
        std::filesystem::create_directory(path);
        GDALDatasetH dataset = GDALCreate(driver, path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
        OGRLayerH layer = GDALDatasetCreateLayer(dataset, "lines", srs, wkbLineString25D,
                                                 const_cast<char**>(layerOptions));
        OGRFieldDefnH field = OGR_Fld_Create("name", OFTString);
        OGR_L_CreateField(layer, field, TRUE);
        OGR_Fld_Destroy(field);
        for (const LayerPort::Entity* e : w.getEntities()) {
            OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
            const std::wstring& name = e->attributes.at("name");
            OGR_F_SetFieldString(feature, 0, std::string(name.begin(), name.end()).c_str());
            OGRGeometryH line = OGR_G_CreateGeometry(wkbLineString25D);
            for (const LayerPort::Point3d& p : e->points)
                OGR_G_AddPoint(line, p.x, p.y, p.z);
            OGR_F_SetGeometryDirectly(feature, line);
            if (OGR_L_CreateFeature(layer, feature) != OGRERR_NONE)
                state.SkipWithError("OGR_L_CreateFeature failed");
            OGR_F_Destroy(feature);
        }
        GDALClose(dataset);
        state.PauseTiming();
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
        state.ResumeTiming();
    }
    OSRDestroySpatialReference(srs);
    state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK(BM_PlainGdalShapefile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriterShapefile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
