// The workspace's Draw of a 1920 x 1080 view. Vector: the grid shapefile of
// 10^5 squares drawn anew every time, beside GDALRasterizeLayers burning the same
// layer into a three-band grid of the same size and georeference. Raster:
// an RGB raster in memory on the view's own grid drawn anew (invalidated),
// beside the redraw of the unchanged view, which reuses the kept picture.

#include "GridShapefile.h"
#include "MemoryRaster.h"

#include <BurnKit/RasterOpener.h>
#include <BurnKit/Workspace.h>

#include <benchmark/benchmark.h>
#include <gdal_alg.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <filesystem>
#include <string>

namespace {

const char* const kWorkspaceBenchFolder = "/tmp/workspace_bench";
const int kViewW = 1920;
const int kViewH = 1080;
// 3160 m wide over 1920 pixels: one square of 8 m spans about 5 pixels.
const GeoRect kWorkspaceView(500000, 5000000, 503160, 5000000 + 3160.0 * kViewH / kViewW);

std::string GridFile() { return GridShapefile(kWorkspaceBenchFolder); }

void SetUtmView(brn::CWorkspace& ws)
{
    ws.ResizeImg(kViewW, kViewH);
    ws.SetProjectionCode(32632);
    ws.SetBounds(kWorkspaceView);
}

void VectorLayerDraw(benchmark::State& state)
{
    brn::CWorkspace ws;
    std::string id;
    if (ws.CreateLayer(GridFile().c_str(), id) != brn::eNoError) {
        state.SkipWithError("cannot open the grid");
        return;
    }
    SetUtmView(ws);
    brn::SVectorStyle style;
    for (auto _ : state) {
        ws.SetVectorLayerStyle(id, style);  // renders anew
        if (ws.Draw() != brn::eNoError)
            state.SkipWithError("draw failed");
    }
}
BENCHMARK(VectorLayerDraw)->Unit(benchmark::kMillisecond);

void GdalRasterizeLayers(benchmark::State& state)
{
    GDALAllRegister();
    GDALDataset* source = static_cast<GDALDataset*>(GDALOpenEx(GridFile().c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr));
    GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("MEM");
    GDALDataset* grid = mem->Create("", kViewW, kViewH, 3, GDT_Byte, nullptr);
    const double s = kWorkspaceView.GetWidth() / kViewW;
    double gt[6] = {kWorkspaceView.x0, s, 0, kWorkspaceView.y1, 0, -s};
    grid->SetGeoTransform(gt);
    OGRLayerH layer = OGRLayer::ToHandle(source->GetLayer(0));
    int bands[3] = {1, 2, 3};
    double burn[3] = {0, 200, 0};
    for (auto _ : state)
        GDALRasterizeLayers(grid, 3, bands, 1, &layer, nullptr, nullptr, burn, nullptr, nullptr, nullptr);
    GDALClose(grid);
    GDALClose(source);
}
BENCHMARK(GdalRasterizeLayers)->Unit(benchmark::kMillisecond);

burnkit_test::MemoryRaster* ViewGridRaster()
{
    auto* raster = new burnkit_test::MemoryRaster(32632);
    const double s = kWorkspaceView.GetWidth() / kViewW;
    raster->AddLevel(kViewW, kViewH, pxs::ePixelDepth8, 3, pxs::eColorRGB, kWorkspaceView.x0, kWorkspaceView.y1, s);
    unsigned char* p = raster->Data(0);
    for (long i = 0; i < static_cast<long>(kViewW) * kViewH * 3; ++i)
        p[i] = static_cast<unsigned char>(i * 7);
    return raster;
}

void RasterDraw(benchmark::State& state, bool invalidate)
{
    burnkit_test::MemoryRasters()["view-grid"] = &ViewGridRaster;
    const brn::RasterOpener previous = brn::SetRasterOpener(&burnkit_test::OpenMemoryRaster);
    {
        brn::CWorkspace ws;
        std::string id;
        if (ws.CreateLayer("mem:view-grid", id) != brn::eNoError) {
            state.SkipWithError("cannot open the raster");
        } else {
            SetUtmView(ws);
            ws.Draw();
            for (auto _ : state) {
                if (invalidate)
                    ws.ResizeImg(kViewW, kViewH);
                if (ws.Draw() != brn::eNoError)
                    state.SkipWithError("draw failed");
            }
        }
    }
    brn::SetRasterOpener(previous);
}

void RasterLayerDrawAnew(benchmark::State& state) { RasterDraw(state, true); }
void RasterLayerRedrawUnchanged(benchmark::State& state) { RasterDraw(state, false); }
BENCHMARK(RasterLayerDrawAnew)->Unit(benchmark::kMillisecond);
BENCHMARK(RasterLayerRedrawUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
