#pragma once
// brn::CRasterLayerSource: what a raster layer uses of an open
// georeferenced raster: its base image and pyramid levels (CGeoPixImage,
// index 0 the base, then coarser), bounds, projection and base pixel scale.
// Deleting the source closes the raster. Rasters are opened by the opener
// installed with SetRasterOpener; without one every open answers 5 (no
// driver accepts the file).

#include <BurnKit/BurnKitExport.h>
#include <Mercaton/GeoRect.h>
#include <PixStore/PxsTypes.h>

class CGeoPixImage;

namespace mrc {
class CProjection;
}

namespace brn {

class BURNKIT_EXPORT CRasterLayerSource {
public:
    virtual ~CRasterLayerSource();
    virtual CGeoPixImage* GetGeoImage() const = 0;
    virtual GeoRect GetBounds() const = 0;
    // 30 for a raster without projection.
    virtual pxs::EPxsError GetProjectionCode(int* code) const = 0;
    // Still the source's.
    virtual const mrc::CProjection* GetProjection() const = 0;
    // Takes ownership.
    virtual void SetProjection(mrc::CProjection* projection) = 0;
    virtual bool GetBasePixelScale(double* sx, double* sy) const = 0;
    // Reduced levels stored beside the base image.
    virtual int GetPyrCount() const = 0;
    // 0 the base image, 1..count the reduced levels; null outside.
    virtual CGeoPixImage* GetPyramidImageByIndex(int index) const = 0;
};

// Null and the raster library's code in *error when the file does not open.
using RasterOpener = CRasterLayerSource* (*)(const char* file, pxs::EPxsError* error);
// Returns the previous opener.
BURNKIT_EXPORT RasterOpener SetRasterOpener(RasterOpener opener);

}  // namespace brn
