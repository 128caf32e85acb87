/*
 * Reprojects a georeferenced raster into another reference system and reports two corners of the
 * result. Both public overloads end in warpGeoRefImageUnguarded, which copies the file unchanged
 * when the systems match and otherwise sizes, creates and fills a GeoTIFF through GDAL. GDAL
 * handles sit in owning pointers and the target file in a guard, so each early return releases
 * them and leaves no partial output. The order of declarations matters, because the target dataset
 * has to close before the guard may delete its file.
 */
#include "EpsgImport.h"

#include <Basics/Log.h>
#include <Basics/Utility.h>
#include <GeoFrame/Conversions.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/GeoRefImageWarp.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <gdal_alg.h>
#include <gdal_priv.h>
#include <gdalwarper.h>
#include <ogr_spatialref.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>

namespace QRN {
namespace GeoFrame {

namespace {

const std::int32_t kWarpFailed = EXCEPTION::GeoFrameException::InitialisationFailed;

struct WarpDatasetCloser
{
  void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using WarpDataset = std::unique_ptr<GDALDataset, WarpDatasetCloser>;

struct WarpTransformerReleaser
{
  void operator()(void* transformer) const { GDALDestroyGenImgProjTransformer(transformer); }
};
using WarpTransformer = std::unique_ptr<void, WarpTransformerReleaser>;

struct WarpOptionsReleaser
{
  void operator()(GDALWarpOptions* options) const { GDALDestroyWarpOptions(options); }
};

// Removes a target file unless the warp got through.
class WarpTargetGuard
{
public:
  explicit WarpTargetGuard(std::string path) : path(std::move(path)) {}
  ~WarpTargetGuard()
  {
    if (!kept)
      std::remove(path.c_str());
  }
  void keep() { kept = true; }

private:
  std::string path;
  bool kept = false;
};

// Gives the lower left and upper right corners of a north-up raster, from the affine geotransform.
// With origin (100, 500), pixels of 10 by -10 and a size of 20 by 30, x1 = 100, y1 = 500 - 300 =
// 200, x2 = 100 + 200 = 300 and y2 = 500. The outputs stay untouched when the dataset has no
// geotransform.
bool warpCornersOf(GDALDataset& dataset, double& x1, double& y1, double& x2, double& y2)
{
  double g[6];
  if (dataset.GetGeoTransform(g) != CE_None)
    return false;
  const int width = dataset.GetRasterXSize(), height = dataset.GetRasterYSize();
  x1 = g[0] + height * g[2];
  y1 = g[3] + height * g[5];
  x2 = g[0] + width * g[1];
  y2 = g[3] + width * g[4];
  return true;
}

// Decides whether a plain file copy will do. A missing definition on either side counts as
// different, which sends the image through the warp.
bool sameWarpSystem(const SpatialReferenceSystem& a, const SpatialReferenceSystem& b)
{
  // A vertical datum that is not ellipsoidal on either side calls for the full comparison;
  // otherwise only the horizontal definitions are compared, so differences elsewhere do not force
  // a warp.
  const bool vertical = (a.getVerticalDatum() && !a.getVerticalDatum()->isEllipsoidal()) ||
                        (b.getVerticalDatum() && !b.getVerticalDatum()->isEllipsoidal());
  if (vertical)
    return a == b;
  const OGRSpatialReference* da = a.getOGRSpatialReference();
  const OGRSpatialReference* db = b.getOGRSpatialReference();
  return da && db && (da == db || da->IsSame(db));
}

// The WKT GDAL's transformers are made from: the system's own, with the
// TOWGS84 it names applied (cloneForTransformation).
std::string transformationWkt(const SpatialReferenceSystem& srs)
{
  if (srs.isLocal() || !srs.getOGRSpatialReference())
    return srs.getHorizontalWKT();
  OGRSpatialReference* clone = cloneForTransformation(srs.getOGRSpatialReference());
  char* wkt = nullptr;
  const bool ok = clone->exportToWkt(&wkt) == OGRERR_NONE;
  const std::string text = ok && wkt ? wkt : "";
  // The text is already copied, so the buffer GDAL allocated and the clone are both released
  // before the throw below can leave the function.
  CPLFree(wkt);
  clone->Release();
  if (!ok)
    throw EXCEPTION::GeoFrameException(EXCEPTION::GeoFrameException::BadDefinition);
  return text;
}

// Copies byte for byte and overwrites the target. The flush comes before the state check so that a
// write error still held in the buffer, such as a full disk, is seen. An empty source also fails,
// since inserting no characters sets the stream's fail bit.
bool copyWarpFile(const std::string& source, const std::string& target)
{
  std::ifstream in(source, std::ios::binary);
  if (!in)
    return false;
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
  out.flush();
  return static_cast<bool>(out) && !in.bad();
}

std::int32_t warpGeoRefImageUnguarded(const std::wstring& source, const std::wstring& target,
                                      const SpatialReferenceSystem& targetSrs, double& x1, double& y1, double& x2,
                                      double& y2)
{
  GDALAllRegister();
  const std::string sourcePath = toGDalFormat(source);
  const std::string targetPath = toGDalFormat(target);
  WarpDataset src(static_cast<GDALDataset*>(GDALOpen(sourcePath.c_str(), GA_ReadOnly)));
  if (!src || src->GetRasterCount() < 1)
    return kWarpFailed;
  const int bands = src->GetRasterCount();
  // The first band's type is used for all the target's bands.
  const GDALDataType type = src->GetRasterBand(1)->GetRasterDataType();
  const std::string sourceWkt = src->GetProjectionRef();
  // Without a projection in the source there is nothing to transform from, so the image is
  // refused.
  if (sourceWkt.empty())
    return kWarpFailed;
  const SpatialReferenceSystem sourceSrs(sourceWkt);

  if (sameWarpSystem(sourceSrs, targetSrs)) {
    // Set up before the copy, so that a failed copy or a source without a geotransform removes the
    // target again.
    WarpTargetGuard guard(targetPath);
    if (!copyWarpFile(sourcePath, targetPath) || !warpCornersOf(*src, x1, y1, x2, y2))
      return kWarpFailed;
    guard.keep();
    return 0;
  }

  const std::string sourceHorizontal = transformationWkt(sourceSrs);
  const std::string targetHorizontal = transformationWkt(targetSrs);
  const std::string targetWkt = targetSrs.getHorizontalWKT();
  double geoTransform[6];
  int width = 0, height = 0;
  {
    // With no target dataset, this transformer leads from source pixels to target coordinates.
    // GDAL derives from it the size and geotransform that cover the whole image. It is needed only
    // for that and ends with the block.
    WarpTransformer suggest(GDALCreateGenImgProjTransformer(src.get(), sourceHorizontal.c_str(), nullptr,
                                                            targetHorizontal.c_str(), FALSE, 0.0, 1));
    if (!suggest || GDALSuggestedWarpOutput(src.get(), GDALGenImgProjTransform, suggest.get(), geoTransform, &width,
                                            &height) != CE_None)
      return kWarpFailed;
  }

  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
  if (!driver)
    return kWarpFailed;
  // Declared outside the block that owns dst, so on an early return the dataset closes first and
  // the file is deleted afterwards. From here on a failure removes whatever lies at the target
  // path.
  WarpTargetGuard guard(targetPath);
  std::int32_t result = kWarpFailed;
  {
    WarpDataset dst(driver->Create(targetPath.c_str(), width, height, bands, type, nullptr));
    if (!dst)
      return kWarpFailed;
    // The file records the system's own WKT, while the transformers use the text from
    // transformationWkt.
    dst->SetProjection(targetWkt.c_str());
    dst->SetGeoTransform(geoTransform);
    if (GDALColorTable* colours = src->GetRasterBand(1)->GetColorTable())
      dst->GetRasterBand(1)->SetColorTable(colours);
    for (int band = 1; band <= bands; ++band)
      dst->GetRasterBand(band)->SetColorInterpretation(src->GetRasterBand(band)->GetColorInterpretation());

    std::unique_ptr<GDALWarpOptions, WarpOptionsReleaser> options(GDALCreateWarpOptions());
    options->hSrcDS = src.get();
    options->hDstDS = dst.get();
    options->nBandCount = bands;
    // GDALDestroyWarpOptions frees both band lists with CPLFree, so they must come from CPLMalloc
    // and not from new.
    options->panSrcBands = static_cast<int*>(CPLMalloc(sizeof(int) * bands));
    options->panDstBands = static_cast<int*>(CPLMalloc(sizeof(int) * bands));
    // GDAL counts bands from 1, so index 0 holds band 1, and each source band goes to the target
    // band of the same number.
    for (int band = 0; band < bands; ++band)
      options->panSrcBands[band] = options->panDstBands[band] = band + 1;
    options->eResampleAlg = GRA_NearestNeighbour;
    // INIT_DEST makes GDAL start from a set value instead of reading the target's pixels, which
    // matters where no source pixel lands.
    options->papszWarpOptions = CSLSetNameValue(options->papszWarpOptions, "INIT_DEST", "-1");
    options->pfnProgress = GDALTermProgress;
    // This second transformer leads from source pixels to target pixels. It reads the geotransform
    // of dst, so it can only be made after SetGeoTransform.
    WarpTransformer transformer(GDALCreateGenImgProjTransformer(src.get(), sourceHorizontal.c_str(), dst.get(),
                                                                targetHorizontal.c_str(), FALSE, 0.0, 1));
    if (!transformer)
      return kWarpFailed;
    options->pfnTransformer = GDALGenImgProjTransform;
    options->pTransformerArg = transformer.get();

    GDALWarpOperation operation;
    if (operation.Initialize(options.get()) != CE_None)
      return kWarpFailed;
    const auto start = std::chrono::steady_clock::now();
    // Clears older errors, so that the check after FlushCache reacts only to what was raised from
    // here on.
    CPLErrorReset();
    const CPLErr warped = operation.ChunkAndWarpImage(0, 0, width, height);
    const double seconds = static_cast<double>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
    char message[1024];
    std::snprintf(message, sizeof message, "Warp: %.6lf sec", seconds);
    Lumeno::Log::getInstance().info("GeoFrame", message);
    // The transformer has its own holder and is destroyed before the options, which therefore give
    // up their borrowed pointer.
    options->pTransformerArg = nullptr;
    if (warped != CE_None)
      return kWarpFailed;
    // Writes cached blocks out now, because a write failure may show only here and not in the
    // result of ChunkAndWarpImage.
    dst->FlushCache();
    if (CPLGetLastErrorType() == CE_Failure || !warpCornersOf(*dst, x1, y1, x2, y2))
      return kWarpFailed;
    result = 0;
  }
  // Reached only after dst has closed at the end of the block, so the file is complete when it is
  // marked to stay.
  guard.keep();
  return result;
}

}  // namespace

// Returns 0 on success. Anything thrown on the way, such as BadDefinition from transformationWkt,
// becomes kWarpFailed. The corners are written as the last step that can fail, so a failed call
// leaves them as they were.
std::int32_t warpGeoRefImage(std::wstring source, std::wstring target, const SpatialReferenceSystem& targetSrs,
                             double& x1, double& y1, double& x2, double& y2)
{
  try {
    return warpGeoRefImageUnguarded(source, target, targetSrs, x1, y1, x2, y2);
  } catch (...) {
    return kWarpFailed;
  }
}

std::int32_t warpGeoRefImage(std::string source, std::string target, const SpatialReferenceSystem& targetSrs,
                             double& x1, double& y1, double& x2, double& y2)
{
  return warpGeoRefImage(Utility::stringToWString(source), Utility::stringToWString(target), targetSrs, x1, y1, x2,
                         y2);
}

}  // namespace GeoFrame
}  // namespace QRN
