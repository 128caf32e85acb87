#pragma once
// SGeoImageSupport: georeferenced images for a piece of work: support
// images of one tile over one memory block of the raster library (the
// drawing buffer's working images, the scratch tiles of copies), tiled
// images shaped like a reference image, and the per-tile blending of the
// tile-wise composition.
//
// Support images own copies of their projection and transform; their block
// is the helpers': destroy them with DestroySupportGeoImage only. Blending
// works on single-tile images over one pixel rectangle r: source S, alpha A
// (1 or 255 takes the source, 0 keeps the destination; float or 8-bit) and
// destination D, with scratch images made once by PrepareBlendScratch.
// Results are pxs::EPxsError numbers (21 a failed conversion or channel
// copy, 4 a destination neither 8-bit nor float).

#include <MapImage/GeoPixImage.h>
#include <MapImage/MapImageExport.h>

#include <vector>

namespace mrc {
class CProjection;
}
class CPixCoordTransform;

struct MAPIMAGE_EXPORT SGeoImageSupport {
    static CGeoPixImage* CreateSupportGeoImage(int width, int height, pxs::EPixelChannelDepth depth, int channels,
                                               pxs::EColorModel model, pxs::ERasterPixType type,
                                               const mrc::CProjection& projection,
                                               const CPixCoordTransform& transform);
    // The reference's pixel format, raster type, projection, transform and
    // default pixel, at the given size.
    static CGeoPixImage* CreateSupportGeoImage(const CGeoPixImage* reference, int width, int height);
    // A tiled image over the reference's pixel rectangle and tile size
    // (1024 x 1024 when it has none) in the given pixel format.
    static CGeoPixImage* CreateTiledGeoImage(const CGeoPixImage* reference, pxs::EPixelChannelDepth depth,
                                             int channels, pxs::EColorModel model);
    static void DestroySupportGeoImage(CGeoPixImage* image);

    static pxs::EPxsError PrepareBlendScratch(std::vector<CPixImage*>& scratch, const CPixImage* alpha,
                                              const CPixImage* destination);
    // Frees what PrepareBlendScratch made.
    static void ReleaseBlendScratch(std::vector<CPixImage*>& scratch);
    // D = S over r; the alpha is not used.
    static pxs::EPxsError ReplaceTile(CPixImage* source, CPixImage* alpha, CPixImage* destination,
                                      const TmplRect<int>& r, std::vector<CPixImage*>& scratch);
    // Float destination: D = S·α + D·(1 − α); S keeps S·α, a float alpha is
    // restored.
    static pxs::EPxsError AlphaBlendTile32F(CPixImage* source, CPixImage* alpha, CPixImage* destination,
                                            const TmplRect<int>& r, std::vector<CPixImage*>& scratch);
    // 8-bit destination, channel by channel with the same alpha.
    static pxs::EPxsError AlphaBlendTile8U(CPixImage* source, CPixImage* alpha, CPixImage* destination,
                                           const TmplRect<int>& r, std::vector<CPixImage*>& scratch);
};
