// CGeoRasterSource::Copy of an 8192 x 8192 grey geogbr raster with its
// pyramid (levels 2 to 32) into a 1024 x 1024 raster of 6 m pixels over
// 6144 x 6144 source pixels (nearest; the destination's pyramid locked, so
// the copy alone is timed), beside GDAL RasterIO of the same pixels into a
// 1024 x 1024 buffer from a tiled GTiff of the same values with gdaladdo
// overviews 2 to 32. Both read level 4. The rasters are written at the
// first run under /tmp; tiles stay in each library's memory between
// iterations.
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <MapImage/GeoRasterSource.h>
#include <MapImage/MapImage.h>

#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kCopySide = 8192;
constexpr int kCopyView = 1024;
// Source pixels per view pixel along each axis. 6 lies between the levels 4 and 8, so level 4
// still leaves a step of 1.5 to resample.
constexpr double kCopyFactor = 6;
const fs::path kCopyFolder = "/tmp/georaster_copy_bench";

// The one formula behind both source files, which keeps their pixels equal. The cast keeps the low
// eight bits: (300, 100) gives (100 + 20) * 7 = 840, stored as 72.
unsigned char CopyValue(int x, int y) { return static_cast<unsigned char>((x / 3 + y / 5) * 7); }

// The map stack over the build's plug-ins, started once.
bool CopyStack()
{
    // The outcome is kept for the whole process, so a failed start is not tried again by later
    // calls.
    static const bool started = [] {
        // Both folders exist before InitMapImage receives their paths; the first call creates the
        // parent as well.
        fs::create_directories(kCopyFolder / "nad");
        fs::create_directories(kCopyFolder / "cache");
        ::chmod(kCopyFolder.c_str(), 0700);
        // BENCH_DRIVER_DIR has to be defined by the build. The null entry ends the list.
        const char* folders[] = {BENCH_DRIVER_DIR, nullptr};
        return CMapImage::InitMapImage((kCopyFolder / "nad").c_str(), (kCopyFolder / "cache").c_str(), 512, 256,
                                       nullptr, folders) == pxs::ePxsOk;
    }();
    return started;
}

// Three triples: a map position, the pixel it belongs to, and the pixel size. Pixel (0, 0) is at
// (500000, 5400000) with 1 m pixels, matching the geotransform in CopyTiffFile.
const double kCopyNine[9] = {500000, 5400000, 0, 0, 0, 0, 1, 1, 1};
// An EPSG code, held in a named constant because RasterCreate takes its address.
const int kCopyUtm = 32632;

// Returns the path of the raster, writing it if it is absent, or an empty string if it cannot be
// created.
std::string CopySourceFile()
{
    const std::string file = (kCopyFolder / "source.gbr").string();
    // An existing file is used as it is, so a change to CopyValue, the size or the georeference
    // takes effect only after the file is deleted.
    if (fs::exists(file))
        return file;
    pxs::EPxsError error = pxs::ePxsOk;
    CGeoRasterSource* made = CMapImage::RasterCreate(TmplRect<int>(0, 0, kCopySide, kCopySide), pxs::ePixelGrey8,
                                                     pxs::eRasterPixelIsArea, &kCopyUtm, kCopyNine, 256,
                                                     file.c_str(), nullptr, &error);
    if (!made)
        return std::string();
    // One strip of 256 rows takes 2 MiB, and 32 strips fill the raster. Each strip is written at
    // full height, so kCopySide has to stay a multiple of 256.
    std::vector<unsigned char> strip(static_cast<std::size_t>(kCopySide) * 256);
    for (int y0 = 0; y0 < kCopySide; y0 += 256) {
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < kCopySide; ++x)
                strip[static_cast<std::size_t>(y) * kCopySide + x] = CopyValue(x, y0 + y);
        made->_GetImage()->WriteRect(TmplRect<int>(0, y0, kCopySide, y0 + 256), strip.data(), kCopySide, nullptr);
    }
    // The pyramid is derived from the base pixels, so it is updated after the last strip and
    // before the save. The cast gives the null a GeoRect pointer type for overload resolution.
    made->UpdatePyramid(static_cast<const GeoRect*>(nullptr), nullptr);
    made->Save(nullptr);
    CMapImage::RasterClose(made, nullptr);
    return file;
}

std::string CopyTiffFile()
{
    const std::string file = (kCopyFolder / "source.tif").string();
    if (fs::exists(file))
        return file;
    GDALAllRegister();
    const char* options[] = {"TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=256", nullptr};
    GDALDataset* ds = GetGDALDriverManager()->GetDriverByName("GTiff")->Create(file.c_str(), kCopySide, kCopySide, 1,
                                                                               GDT_Byte, const_cast<char**>(options));
    // North-up: the negative height puts row y at 5400000 - y.
    double gt[6] = {500000, 1, 0, 5400000, 0, -1};
    ds->SetGeoTransform(gt);
    OGRSpatialReference srs;
    srs.importFromEPSG(32632);
    ds->SetSpatialRef(&srs);
    std::vector<unsigned char> row(kCopySide);
    for (int y = 0; y < kCopySide; ++y) {
        for (int x = 0; x < kCopySide; ++x)
            row[x] = CopyValue(x, y);
        if (ds->GetRasterBand(1)->RasterIO(GF_Write, 0, y, kCopySide, 1, row.data(), kCopySide, 1, GDT_Byte, 0, 0) !=
            CE_None)
            break;
    }
    // gdaladdo opens the file by itself, so the dataset has to be flushed and closed first.
    GDALClose(ds);
    TestSupport::RunTool({"gdaladdo", "-q", "-r", "nearest", file, "2", "4", "8", "16", "32"});
    return file;
}

void GeoRasterSourceCopy(benchmark::State& state)
{
    if (!CopyStack()) {
        state.SkipWithError("map stack did not start");
        return;
    }
    const std::string file = CopySourceFile();
    pxs::EPxsError error = pxs::ePxsOk;
    CGeoRasterSource* source = CMapImage::RasterOpen(file.c_str(), nullptr, &error, nullptr);
    // Same origin as the source but 6 m pixels, so the 1024 x 1024 view covers the 6144 x 6144
    // pixels at its top left.
    const double nine[9] = {500000, 5400000, 0, 0, 0, 0, kCopyFactor, kCopyFactor, 1};
    const std::string into = (kCopyFolder / "view.gbr").string();
    // The benchmark library may call this function several times, and the view's files outlast a
    // run, so old ones are removed before the raster is created again.
    CMapImage::DestroyRasterFiles(into.c_str(), nullptr);
    CGeoRasterSource* view = CMapImage::RasterCreate(TmplRect<int>(0, 0, kCopyView, kCopyView), pxs::ePixelGrey8,
                                                     pxs::eRasterPixelIsArea, &kCopyUtm, nine, 256, into.c_str(),
                                                     nullptr, &error);
    if (!source || !view) {
        state.SkipWithError("rasters not opened");
    } else {
        view->LockPyramid();
        // The copy's diagnostic line after each base copy is not timed output.
        const int saved = ::dup(2);
        // Swapping descriptor 2 itself catches the output whichever stream it is written through.
        // The saved copy is put back after the loop, before the spare descriptors are closed.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        for (auto _ : state)
            if (source->Copy(view, nullptr, pxs::eInterNearest, nullptr, nullptr, nullptr) != pxs::ePxsOk)
                state.SkipWithError("copy failed");
        ::dup2(saved, 2);
        ::close(saved);
        ::close(null);
    }
    // Each pointer is tested by itself, since one raster may have opened when the other failed.
    if (view)
        CMapImage::RasterClose(view, nullptr);
    if (source)
        CMapImage::RasterClose(source, nullptr);
}
BENCHMARK(GeoRasterSourceCopy)->Unit(benchmark::kMillisecond);

void GdalRasterIoOverview(benchmark::State& state)
{
    // Needed even though CopyTiffFile registers the drivers too: it returns early when the file
    // exists.
    GDALAllRegister();
    GDALDataset* ds = static_cast<GDALDataset*>(GDALOpen(CopyTiffFile().c_str(), GA_ReadOnly));
    if (!ds) {
        state.SkipWithError("cannot open the GeoTIFF");
        return;
    }
    // 1024 * 6 = 6144 source pixels on a side. Asking RasterIO for this window in a smaller buffer
    // is what lets GDAL read from an overview.
    const int span = static_cast<int>(kCopyView * kCopyFactor);
    std::vector<unsigned char> view(static_cast<std::size_t>(kCopyView) * kCopyView);
    for (auto _ : state)
        if (ds->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, span, span, view.data(), kCopyView, kCopyView, GDT_Byte, 0,
                                           0) != CE_None)
            state.SkipWithError("read failed");
    GDALClose(ds);
}
BENCHMARK(GdalRasterIoOverview)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
