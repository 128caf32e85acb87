#pragma once
// How raster layers open their files: CMapImage::RasterOpen (no default
// EPSG code) unless another opener is installed, as the tests do for
// rasters held in memory. Every source an opener gives is closed with
// CMapImage::RasterClose.

#include <BurnKit/BurnKitExport.h>
#include <PixStore/PxsTypes.h>

class CGeoRasterSource;

namespace brn {

// Null and the raster library's code in *error when the file does not open.
using RasterOpener = CGeoRasterSource* (*)(const char* file, pxs::EPxsError* error);
// Returns the previous opener; null brings back CMapImage::RasterOpen.
BURNKIT_EXPORT RasterOpener SetRasterOpener(RasterOpener opener);

}  // namespace brn
