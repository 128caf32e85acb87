// The tile-wise composition of a source into a destination, optionally
// through an alpha image: each destination tile is resampled from the
// source and from the destination into two scratch tiles and blended.
#include <MapImage/GeoImageSupport.h>
#include <MapImage/GeoPixImage.h>

#include <PixStore/ImageSupport.h>
#include <PixStore/ImageTilizer.h>
#include <PixStore/PixCoordTransform.h>

#include <vector>

namespace {

// The support images of one composition, released on every way out.
struct ComposeImages {
    CGeoPixImage* source = nullptr;
    CGeoPixImage* destination = nullptr;
    CGeoPixImage* alpha = nullptr;
    std::vector<CPixImage*> scratch;
    ~ComposeImages()
    {
        SGeoImageSupport::DestroySupportGeoImage(source);
        SGeoImageSupport::DestroySupportGeoImage(destination);
        SGeoImageSupport::DestroySupportGeoImage(alpha);
        SGeoImageSupport::ReleaseBlendScratch(scratch);
    }
};

}  // namespace

// Fills two or three tile-sized support images with CopyByPixel, blends them and copies the result
// back, one destination tile at a time. The first error ends the loop, and tiles composed before
// it stay written in the destination.
pxs::EPxsError CGeoPixImage::CopyCompose(CGeoPixImage* destination, const TmplRect<int>* rect,
                                         pxs::EComposeMethod method, const CGeoPixImage* alpha,
                                         pxs::EInterpolation interpolation, double tolerance,
                                         pxs::ProgressCallback /*progress*/) const
{
    if (!destination || destination == this || static_cast<int>(method) != 0)
        return pxs::ePxsBadParameter;
    // The two alpha blends exist for 8-bit and 32-bit float pixels only. Without alpha the tile is
    // replaced, and no depth is refused here.
    if (alpha && destination->GetDepth() != pxs::ePixelDepth8 && destination->GetDepth() != pxs::ePixelDepth32F)
        return pxs::ePxsBadParameter;
    using Blend = pxs::EPxsError (*)(CPixImage*, CPixImage*, CPixImage*, const TmplRect<int>&,
                                     std::vector<CPixImage*>&);
    const Blend blend = !alpha ? &SGeoImageSupport::ReplaceTile
                        : destination->GetDepth() == pxs::ePixelDepth32F ? &SGeoImageSupport::AlphaBlendTile32F
                                                                         : &SGeoImageSupport::AlphaBlendTile8U;

    // A destination without a tile size is given support images of its full width or height.
    const int tw = destination->GetTileWidth() > 0 ? destination->GetTileWidth() : destination->GetWidth();
    const int th = destination->GetTileHeight() > 0 ? destination->GetTileHeight() : destination->GetHeight();
    ComposeImages images;
    images.source = SGeoImageSupport::CreateSupportGeoImage(destination, tw, th);
    images.destination = SGeoImageSupport::CreateSupportGeoImage(destination, tw, th);
    if (!images.source || !images.destination)
        return pxs::ePxsNoMemory;
    if (alpha) {
        images.alpha = SGeoImageSupport::CreateSupportGeoImage(alpha, tw, th);
        if (!images.alpha)
            return pxs::ePxsNoMemory;
        // The alpha support is made from the alpha image but takes the destination's transform, so
        // all three tiles lie on one grid and blend pixel by pixel. The copy must be set before
        // the loop moves the tie point for each tile.
        images.alpha->SetTransform(images.destination->GetTransform()->CreateCopy());
        const pxs::EPxsError prepared = SGeoImageSupport::PrepareBlendScratch(images.scratch, alpha, destination);
        if (prepared != pxs::ePxsOk)
            return prepared;
    }

    CImageTilizer tiles(destination, rect);
    TmplPoint<long> position;
    TmplRect<int> tile;
    while (tiles.GetNextTile(position, tile)) {
        if (tile.IsEmpty())
            continue;
        const TmplRect<int> r(0, 0, tile.GetWidth(), tile.GetHeight());
        for (CGeoPixImage* image : {images.source, images.destination, images.alpha})
            if (image) {
                // Tiles can differ in size, so the supports are fitted to each one before anything
                // is copied into them.
                SImageSupport::ResizeSupportImage(image, r.x1, r.y1, nullptr);
                // Puts the tile's corner on support pixel (0, 0): a tile starting at (512, 256)
                // gets the tie point (-512, -256).
                image->SetBitmapTiePoint(-tile.x0, -tile.y0);
            }
        pxs::EPxsError e = CopyByPixel(images.source, nullptr, interpolation, tolerance, nullptr, nullptr, nullptr);
        if (e == pxs::ePxsOk)
            e = destination->CopyByPixel(images.destination, nullptr, interpolation, tolerance, nullptr, nullptr,
                                         nullptr);
        if (e == pxs::ePxsOk && alpha) {
            int zero = 0;
            // The alpha copy writes only where the alpha image reaches. Without the clearing, the
            // rest of the tile would keep the alpha of the tile before it.
            e = SImageSupport::ImageSet(images.alpha, &zero, pxs::eChannelAll, nullptr, nullptr, nullptr);
            if (e == pxs::ePxsOk)
                e = alpha->CopyByPixel(images.alpha, nullptr, interpolation, tolerance, nullptr, nullptr, nullptr);
        }
        if (e == pxs::ePxsOk)
            e = blend(images.source, images.alpha, images.destination, r, images.scratch);
        if (e == pxs::ePxsOk) {
            const TmplPoint<long> at(tile.x0, tile.y0);
            // The blend leaves its result in the destination's support image. The rectangle r
            // counts from the tile's corner, while the position is in destination pixels.
            e = images.destination->Copy(&r, destination, &at, nullptr);
        }
        if (e != pxs::ePxsOk)
            return e;
    }
    return pxs::ePxsOk;
}
