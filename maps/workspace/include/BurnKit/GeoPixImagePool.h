#pragma once
// brn::CGeoPixImagePool: makes the working buffers of the layers. Buffers
// are made anew on every request; the caller owns one until it gives it
// back (RestoreGeoPixImage) or hands it on.

#include <BurnKit/BurnKitExport.h>
#include <MapImage/GeoPixImage.h>

class CGeoImgBuffer;
class CPixCoordTransform;

namespace mrc {
class CProjection;
}

namespace brn {

class BURNKIT_EXPORT CGeoPixImagePool {
public:
    virtual ~CGeoPixImagePool();
    // The model's pixel format, raster type, projection and transform
    // (copied); null when the model has no georeference or memory fails.
    CGeoImgBuffer* GetGeoPixImage(int width, int height, const CGeoPixImage* model);
    CGeoImgBuffer* GetGeoPixImage(int width, int height, pxs::EPixelChannelDepth depth, int channels,
                                  pxs::EColorModel model, pxs::ERasterPixType type,
                                  const mrc::CProjection* projection, const CPixCoordTransform* transform);
    // Null is ignored.
    void RestoreGeoPixImage(CGeoImgBuffer* buffer);
};

}  // namespace brn
