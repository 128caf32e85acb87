// The workspace's Draw of a 1920 x 1080 view. Vector: the grid shapefile of
// 10^5 squares drawn anew every time, beside GDALRasterizeLayers burning the same
// layer into a three-band grid of the same size and georeference. Raster:
// an RGB raster in memory on the view's own grid drawn anew (invalidated),
// beside the redraw of the unchanged view, which reuses the kept picture.
// GeoTIFF: a 20000 x 20000 RGB UTM 32N GeoTIFF of 10 m with gdaladdo
// overviews (written at the first run under /tmp), read through the build's
// GdalLink plug-in and drawn cubic into an EPSG:3857 view of 30 m pixels at
// its centre, anew and unchanged, beside GDALWarp of the same window (-r
// cubic, -dstalpha, overviews as GDAL picks them) into memory.

#include "GridShapefile.h"
#include <BurnKitTesting/MemoryRaster.h>
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <BurnKit/RasterOpener.h>
#include <BurnKit/Workspace.h>

#include <benchmark/benchmark.h>
#include <gdal_alg.h>
#include <gdal_priv.h>
#include <gdal_utils.h>
#include <ogrsf_frmts.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kWorkspaceBenchFolder = "/tmp/workspace_bench";
const int kViewW = 1920;
const int kViewH = 1080;
// 3160 m wide over 1920 pixels: one square of 8 m spans about 5 pixels.
const GeoRect kWorkspaceView(500000, 5000000, 503160, 5000000 + 3160.0 * kViewH / kViewW);

std::string GridFile() { return GridShapefile(kWorkspaceBenchFolder); }

// The view's height is 3160 * 1080 / 1920 = 1777.5 m, which makes its pixels square, about 1.646 m
// each way. ViewGridRaster and GdalRasterizeLayers derive their grids from the same rectangle, so
// a change to it moves all of them together.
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
    // North up: the origin is the upper left corner (x0, y1), and the negative row step lets y
    // fall as the rows go down.
    double gt[6] = {kWorkspaceView.x0, s, 0, kWorkspaceView.y1, 0, -s};
    grid->SetGeoTransform(gt);
    OGRLayerH layer = OGRLayer::ToHandle(source->GetLayer(0));
    int bands[3] = {1, 2, 3};
    // One value per band for the single layer, so the squares come out green. The grid is not
    // cleared between iterations; each pass burns the same values over the last.
    double burn[3] = {0, 200, 0};
    for (auto _ : state)
        GDALRasterizeLayers(grid, 3, bands, 1, &layer, nullptr, nullptr, burn, nullptr, nullptr, nullptr);
    GDALClose(grid);
    GDALClose(source);
}
BENCHMARK(GdalRasterizeLayers)->Unit(benchmark::kMillisecond);

// Same size, origin and pixel size as the view set by SetUtmView, so each raster pixel falls on
// one view pixel.
burnkit_test::MemoryRaster* ViewGridRaster()
{
    auto* raster = new burnkit_test::MemoryRaster(32632);
    const double s = kWorkspaceView.GetWidth() / kViewW;
    raster->AddLevel(kViewW, kViewH, pxs::ePixelDepth8, 3, pxs::eColorRGB, kWorkspaceView.x0, kWorkspaceView.y1, s);
    unsigned char* p = raster->Data(0);
    // The values repeat modulo 256: i = 37 gives 259, stored as 3. The cast comes first so that
    // the product of 6,220,800 bytes is computed as a long.
    for (long i = 0; i < static_cast<long>(kViewW) * kViewH * 3; ++i)
        p[i] = static_cast<unsigned char>(i * 7);
    return raster;
}

// After a first draw: every draw anew (the view's size set again drops the
// kept pictures) or the unchanged view drawn again.
void TimedDraws(benchmark::State& state, brn::CWorkspace& ws, bool invalidate)
{
    // Left out of the timing: it fills the kept pictures, without which the first unchanged redraw
    // would be a full draw. In the invalidating case the ResizeImg call is timed along with the
    // draw.
    ws.Draw();
    for (auto _ : state) {
        if (invalidate)
            ws.ResizeImg(kViewW, kViewH);
        if (ws.Draw() != brn::eNoError)
            state.SkipWithError("draw failed");
    }
}

void RasterDraw(benchmark::State& state, bool invalidate)
{
    // The key is the name that follows "mem:" in the path given to CreateLayer below.
    burnkit_test::MemoryRasters()["view-grid"] = &ViewGridRaster;
    // The opener is set for the whole process, so the previous one is kept and put back at the
    // end. The inner block destroys the workspace before that happens, and the failure branch uses
    // else instead of a return so that the restore runs on both paths.
    const brn::RasterOpener previous = brn::SetRasterOpener(&burnkit_test::OpenMemoryRaster);
    {
        brn::CWorkspace ws;
        std::string id;
        if (ws.CreateLayer("mem:view-grid", id) != brn::eNoError) {
            state.SkipWithError("cannot open the raster");
        } else {
            SetUtmView(ws);
            TimedDraws(state, ws, invalidate);
        }
    }
    brn::SetRasterOpener(previous);
}

void RasterLayerDrawAnew(benchmark::State& state) { RasterDraw(state, true); }
void RasterLayerRedrawUnchanged(benchmark::State& state) { RasterDraw(state, false); }
BENCHMARK(RasterLayerDrawAnew)->Unit(benchmark::kMillisecond);
BENCHMARK(RasterLayerRedrawUnchanged)->Unit(benchmark::kMillisecond);

// 20000 pixels of 10 m make a square of 200 km: x from 400000 to 600000, y from 5100000 down to
// 4900000.
constexpr int kOrthoSide = 20000;
constexpr double kOrthoPixel = 10, kOrthoX = 400000, kOrthoY = 5100000;
constexpr double kMercatorPixel = 30;

// The cast wraps modulo 256, also below zero: band 1 at x = 0, y = 5 gives -1 * 3 = -3, stored as
// 253.
unsigned char OrthoValue(int x, int y, int band)
{
    return static_cast<unsigned char>((band == 0 ? x / 7 + y / 11 : band == 1 ? x / 13 - y / 5 : (x + y) / 17) * 3);
}

std::string OrthoFile()
{
    // Runs once per process. An empty string stands for failure and is kept as well, so later
    // callers do not try again.
    static const std::string file = [] {
        const std::string name = std::string(kWorkspaceBenchFolder) + "/ortho20000.tif";
        // An existing file is taken as it is: after a change to OrthoValue, the size or the
        // options, delete it or the old picture is still used.
        if (std::filesystem::exists(name))
            return name;
        std::filesystem::create_directories(kWorkspaceBenchFolder);
        GDALAllRegister();
        // The final name appears only by the rename after the overviews are built, so an
        // interrupted run cannot leave a half-written file that the check above would accept.
        const std::string partial = name + ".part";
        const char* options[] = {"TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=256", "BIGTIFF=YES", nullptr};
        GDALDataset* ds = GetGDALDriverManager()->GetDriverByName("GTiff")->Create(
            partial.c_str(), kOrthoSide, kOrthoSide, 3, GDT_Byte, const_cast<char**>(options));
        if (!ds)
            return std::string();
        double gt[6] = {kOrthoX, kOrthoPixel, 0, kOrthoY, 0, -kOrthoPixel};
        ds->SetGeoTransform(gt);
        OGRSpatialReference srs;
        srs.importFromEPSG(32632);
        ds->SetSpatialRef(&srs);
        // Equal to the tile height, so each write covers whole rows of tiles. There are 79 strips;
        // the last has 20000 - 78 * 256 = 32 rows.
        const int rows = 256;
        std::vector<unsigned char> strip(static_cast<std::size_t>(kOrthoSide) * rows * 3);
        int bands[3] = {1, 2, 3};
        for (int y0 = 0; y0 < kOrthoSide; y0 += rows) {
            const int n = std::min(rows, kOrthoSide - y0);
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < kOrthoSide; ++x)
                    for (int b = 0; b < 3; ++b)
                        strip[(static_cast<std::size_t>(y) * kOrthoSide + x) * 3 + b] = OrthoValue(x, y0 + y, b);
            // The spacings describe interleaved RGB: 3 bytes to the next pixel, 60000 to the next
            // row, 1 to the next band.
            if (ds->RasterIO(GF_Write, 0, y0, kOrthoSide, n, strip.data(), kOrthoSide, n, GDT_Byte, 3, bands, 3,
                             static_cast<GSpacing>(kOrthoSide) * 3, 1, nullptr) != CE_None) {
                GDALClose(ds);
                return std::string();
            }
        }
        // Closing flushes the file to disk, which must happen before gdaladdo opens it by name in
        // another process.
        GDALClose(ds);
        const std::vector<std::string> overviews = {"gdaladdo", "-q", "-r", "average", partial, "2", "4", "8", "16",
                                                    "32", "64"};
        if (TestSupport::RunTool(overviews).status != 0)
            return std::string();
        std::filesystem::rename(partial, name);
        return name;
    }();
    return file;
}

// The view: 1920 x 1080 pixels of 30 m in EPSG:3857 around the raster's centre.
GeoRect MercatorView()
{
    OGRSpatialReference utm, mercator;
    utm.importFromEPSG(32632);
    mercator.importFromEPSG(3857);
    // Keeps x as easting and y as northing on both sides, whatever axis order the EPSG definitions
    // state.
    utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    mercator.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRCoordinateTransformation* ct = OGRCreateCoordinateTransformation(&utm, &mercator);
    // The centre is (500000, 5000000), on the zone's central meridian at about 45 degrees north.
    // Mercator stretches lengths there, so a view pixel of 30 m covers about 21 m of ground,
    // roughly two raster pixels.
    double x = kOrthoX + kOrthoSide * kOrthoPixel / 2, y = kOrthoY - kOrthoSide * kOrthoPixel / 2;
    ct->Transform(1, &x, &y);
    OGRCoordinateTransformation::DestroyCT(ct);
    // Half the view: 28800 m across and 16200 m up.
    const double hw = kViewW * kMercatorPixel / 2, hh = kViewH * kMercatorPixel / 2;
    return GeoRect(x - hw, y - hh, x + hw, y + hh);
}

bool OrthoStack()
{
    // The library is started once per process and the result is kept for both GeoTIFF benchmarks.
    // The directories are made first, since chmod and InitBurnKit work on their paths.
    static const bool started = [] {
        const std::filesystem::path root = std::string(kWorkspaceBenchFolder) + "/stack";
        std::filesystem::create_directories(root / "nad");
        std::filesystem::create_directories(root / "cache");
        ::chmod(root.c_str(), 0700);
        const char* drivers[] = {BENCH_DRIVER_DIR, nullptr};
        return brn::InitBurnKit((root / "nad").c_str(), (root / "cache").c_str(), 1024, 512, drivers) ==
               brn::eNoError;
    }();
    return started;
}

void GeoTiffDraw(benchmark::State& state, bool invalidate)
{
    const std::string file = OrthoFile();
    // A missing file ends the test before the stack is started. Writing the file and starting the
    // stack both happen outside the timed loop.
    if (file.empty() || !OrthoStack()) {
        state.SkipWithError("no GeoTIFF or no map stack");
        return;
    }
    brn::CWorkspace ws;
    std::string id;
    ws.ResizeImg(kViewW, kViewH);
    ws.SetProjectionCode(3857);
    ws.SetBounds(MercatorView());
    if (ws.CreateLayer(file.c_str(), id) != brn::eNoError) {
        state.SkipWithError("cannot open the GeoTIFF");
        return;
    }
    TimedDraws(state, ws, invalidate);
}

void GeoTiffLayerDrawAnew(benchmark::State& state) { GeoTiffDraw(state, true); }
void GeoTiffLayerRedrawUnchanged(benchmark::State& state) { GeoTiffDraw(state, false); }
BENCHMARK(GeoTiffLayerDrawAnew)->Unit(benchmark::kMillisecond);
BENCHMARK(GeoTiffLayerRedrawUnchanged)->Unit(benchmark::kMillisecond);

void GdalWarpCubicView(benchmark::State& state)
{
    const std::string file = OrthoFile();
    // Needed here because OrthoFile returns before its own registration when the file already
    // exists.
    GDALAllRegister();
    GDALDatasetH in = file.empty() ? nullptr : GDALOpen(file.c_str(), GA_ReadOnly);
    if (!in) {
        state.SkipWithError("no GeoTIFF");
        return;
    }
    const GeoRect v = MercatorView();
    // Named arrays, because argv holds bare pointers into these strings. The order is the one -te
    // expects: xmin, ymin, xmax, ymax.
    const std::string te[4] = {std::to_string(v.x0), std::to_string(v.y0), std::to_string(v.x1),
                               std::to_string(v.y1)};
    const std::string ts[2] = {std::to_string(kViewW), std::to_string(kViewH)};
    const char* argv[] = {"-t_srs", "EPSG:3857", "-te", te[0].c_str(), te[1].c_str(), te[2].c_str(),
                          te[3].c_str(), "-ts", ts[0].c_str(), ts[1].c_str(), "-r", "cubic", "-dstalpha", "-of",
                          "MEM", "-q", nullptr};
    // Options and input are set up once and reused, so an iteration times the warp and the release
    // of its result. Later iterations may find source blocks in GDAL's block cache.
    GDALWarpAppOptions* options = GDALWarpAppOptionsNew(const_cast<char**>(argv), nullptr);
    for (auto _ : state) {
        int usageError = 0;
        GDALDatasetH out = GDALWarp("", nullptr, 1, &in, options, &usageError);
        if (!out)
            state.SkipWithError("warp failed");
        else
            GDALClose(out);
    }
    GDALWarpAppOptionsFree(options);
    GDALClose(in);
}
BENCHMARK(GdalWarpCubicView)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
