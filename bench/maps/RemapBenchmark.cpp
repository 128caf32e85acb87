// A UTM 32N raster of 4096 x 4096 pixels of 30 m drawn into a 2048 x 2048
// EPSG:4326 image over its footprint: the georeferenced image's copy (a
// reprojecting remap, nearest and bilinear) beside GDAL's warper
// (GDALCreateGenImgProjTransformer2 and GDALWarpOperation, exact
// transformer) on the same pixels in memory. The source is one block of
// memory on both sides.
#include <MapImage/GeoImageSupport.h>
#include <MapImage/GeoPixImage.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/Projection.h>

#include <benchmark/benchmark.h>
#include <gdal_alg.h>
#include <gdal_priv.h>
#include <gdalwarper.h>
#include <ogr_spatialref.h>

#include <memory>
#include <vector>

namespace {

constexpr int kSource = 4096;
constexpr int kTarget = 2048;
// The source spans 4096 * 30 = 122,880 m each way, and its left edge, easting 500000, is the 9
// degree meridian. The box starts at 8.98, so roughly the first 24 target columns lie west of the
// source.
constexpr double kLon0 = 8.98, kLat0 = 47.9, kLon1 = 10.7, kLat1 = 48.77;

// Made once and shared by both benchmarks. Values run from 1 to 250, so 0 never occurs in the
// source: x = 249 in row 0 gives 250, and x = 250 starts again at 1.
std::vector<unsigned char>& remapPixels()
{
    static std::vector<unsigned char> pixels = [] {
        std::vector<unsigned char> p(static_cast<std::size_t>(kSource) * kSource);
        for (int y = 0; y < kSource; ++y)
            for (int x = 0; x < kSource; ++x)
                p[static_cast<std::size_t>(y) * kSource + x] = static_cast<unsigned char>(1 + (x + 3 * y) % 250);
        return p;
    }();
    return pixels;
}

// The source and target images with their projections. The projections are members declared first,
// so they exist when the constructor passes them on, and they are released after the destructor
// body has destroyed both images.
struct RemapImages {
    std::unique_ptr<mrc::CProjection> utm{mrc::CProjection::CreateFromEpsgCode(32632)};
    std::unique_ptr<mrc::CProjection> wgs{mrc::CProjection::CreateFromEpsgCode(4326)};
    CGeoPixImage* source = nullptr;
    CGeoPixImage* target = nullptr;
    RemapImages()
    {
        // Map position, pixel position and pixel size, three numbers each, handed to
        // CLinearTransform as three pointers into the array.
        const double tie[9] = {500000, 5400000, 0, 0, 0, 0, 30, 30, 1};
        source = SGeoImageSupport::CreateSupportGeoImage(kSource, kSource, pxs::ePixelDepth8, 1, pxs::eColorGrey,
                                                         pxs::eRasterPixelIsArea, *utm,
                                                         CLinearTransform(tie, tie + 3, tie + 6));
        source->WriteRect(source->GetImageRect(), remapPixels().data(), kSource, nullptr);
        // Anchored at the north-west corner, hence kLon0 with kLat1. Pixels are about 0.00084 by
        // 0.00042 degrees; both sizes are positive here, while the geotransform in BM_GdalWarp has
        // a negative height.
        const double lonLat[9] = {kLon0, kLat1, 0, 0, 0, 0, (kLon1 - kLon0) / kTarget, (kLat1 - kLat0) / kTarget, 1};
        target = SGeoImageSupport::CreateSupportGeoImage(kTarget, kTarget, pxs::ePixelDepth8, 1, pxs::eColorGrey,
                                                         pxs::eRasterPixelIsArea, *wgs,
                                                         CLinearTransform(lonLat, lonLat + 3, lonLat + 6));
    }
    ~RemapImages()
    {
        SGeoImageSupport::DestroySupportGeoImage(source);
        SGeoImageSupport::DestroySupportGeoImage(target);
    }
};

void BM_CopyByPixelRemap(benchmark::State& state)
{
    RemapImages images;
    // The argument is cast straight to the enum, so 0 and 1 have to keep meaning the same methods
    // as the resampling choice in BM_GdalWarp.
    const auto interpolation = static_cast<pxs::EInterpolation>(state.range(0));
    for (auto _ : state)
        images.source->CopyByPixel(images.target, nullptr, interpolation, 0.1, nullptr, nullptr, nullptr);
}
BENCHMARK(BM_CopyByPixelRemap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GdalWarp(benchmark::State& state)
{
    GDALAllRegister();
    GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("MEM");
    GDALDataset* in = mem->Create("", kSource, kSource, 1, GDT_Byte, nullptr);
    double gt[6] = {500000, 30, 0, 5400000, 0, -30};
    in->SetGeoTransform(gt);
    OGRSpatialReference utm, wgs;
    utm.importFromEPSG(32632);
    wgs.importFromEPSG(4326);
    // Puts longitude first, as the geotransform below does. By default GDAL 3 follows the EPSG
    // axis order, which is latitude first for 4326; UTM already has easting first.
    wgs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    in->SetSpatialRef(&utm);
    in->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, kSource, kSource, remapPixels().data(), kSource, kSource,
                                   GDT_Byte, 0, 0);
    GDALDataset* out = mem->Create("", kTarget, kTarget, 1, GDT_Byte, nullptr);
    double ot[6] = {kLon0, (kLon1 - kLon0) / kTarget, 0, kLat1, 0, -(kLat1 - kLat0) / kTarget};
    out->SetGeoTransform(ot);
    out->SetSpatialRef(&wgs);
    // Takes the geotransforms and reference systems from the two datasets, so they have to be set
    // before this call. It is used without an approximating wrapper, so every point is projected
    // exactly.
    void* transformer = GDALCreateGenImgProjTransformer2(in, out, nullptr);
    GDALWarpOptions* options = GDALCreateWarpOptions();
    options->hSrcDS = in;
    options->hDstDS = out;
    options->nBandCount = 1;
    // GDALDestroyWarpOptions releases the band lists with CPLFree, so they have to come from
    // CPLMalloc.
    options->panSrcBands = static_cast<int*>(CPLMalloc(sizeof(int)));
    options->panSrcBands[0] = 1;
    options->panDstBands = static_cast<int*>(CPLMalloc(sizeof(int)));
    options->panDstBands[0] = 1;
    options->pfnTransformer = GDALGenImgProjTransform;
    options->pTransformerArg = transformer;
    options->eResampleAlg = state.range(0) == 0 ? GRA_NearestNeighbour : GRA_Bilinear;
    GDALWarpOperation operation;
    // Initialize keeps its own copy of the options, so every field has to be filled in before it.
    operation.Initialize(options);
    // Warps the whole target in each iteration, in several chunks if the warp memory limit
    // requires it.
    for (auto _ : state)
        operation.ChunkAndWarpImage(0, 0, kTarget, kTarget);
    // The options do not own the transformer, so it is destroyed separately, while the datasets it
    // was made from are still open.
    GDALDestroyGenImgProjTransformer(transformer);
    GDALDestroyWarpOptions(options);
    GDALClose(out);
    GDALClose(in);
}
BENCHMARK(BM_GdalWarp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
