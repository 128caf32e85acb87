// The tile-array remap: for each destination tile the source positions of
// its pixels, the source tiles they fall into, and a remap from each of
// those tiles (with a kernel margin) straight into the destination tile.
#include <MapImage/GeoPixImage.h>

#include "RemapInterpolation.h"

#include <PixStore/ImageSupport.h>
#include <PixStore/ImageTilizer.h>
#include <PixStore/IppImage.h>
#include <PixStore/TileBuffer.h>
#include <PixStore/TileBufferMgr.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Marks a map entry that has no source position. It is found again by exact comparison, so it has
// to be stored unchanged.
constexpr float kTileRemapNoSource = FLT_MAX;

// Pixels added on each side of a source tile, so that the kernel finds its neighbours for
// positions near the tile's edge. Interpolation values other than 0 and 1 all get 3.
int tileRemapMargin(pxs::EInterpolation interpolation)
{
    switch (static_cast<int>(interpolation)) {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return 3;
    }
}

// The stride counts bytes, so the row is found on the byte pointer and only then taken as floats;
// the image must hold 32-bit float pixels.
float* tileRemapRow(CPixImage* image, int y)
{
    int stride = 0;
    SImageSupport::GetImageBufferSize(image, &stride);
    return reinterpret_cast<float*>(SImageSupport::GetImageBufferPtr(image) + static_cast<std::size_t>(y) * stride);
}

int tileRemapStride(const CPixImage* image)
{
    int stride = 0;
    SImageSupport::GetImageBufferSize(image, &stride);
    return stride;
}

// Owns the support images added to it and destroys them when it goes out of scope, on early
// returns and exceptions too.
struct TileRemapImages {
    std::vector<CPixImage*> images;
    ~TileRemapImages()
    {
        for (CPixImage* image : images)
            SImageSupport::DestroySupportImage(image);
    }
    // A failed creation becomes std::bad_alloc, which TileRemapWalk turns into ePxsNoMemory, so
    // callers can use the returned pointer untested.
    CPixImage* Add(CPixImage* image)
    {
        images.push_back(image);
        if (!image)
            throw std::bad_alloc();
        return image;
    }
};

}  // namespace

// Fills xMap and yMap with the source position of every pixel in tileRect and lists in needed the
// source tiles those positions fall into. xs and ys are working arrays of at least stride times
// the height, with row j starting at j * stride. The positions are in the source image's pixel
// coordinates; TileArrayRemap later shifts them for each source tile.
pxs::EPxsError CGeoPixImage::ComputeTransformation(const CGeoPixImage* source, const CGeoPixImage* destination,
                                                   const TmplRect<int>& tileRect, CPixImage* xMap, CPixImage* yMap,
                                                   double* xs, double* ys, int stride, NeededTiles& needed,
                                                   ERemapMode mode)
{
    if (!source || !destination || !xMap || !yMap || !xs || !ys)
        return pxs::ePxsBadParameter;
    const int W = tileRect.GetWidth(), H = tileRect.GetHeight();
    const int x0 = tileRect.x0, y0 = std::min(tileRect.y0, tileRect.y1);
    if (W <= 0 || H <= 0 || W > stride)
        return pxs::ePxsBadParameter;
    // Only the four corners are converted here and the pixels between them interpolated. That
    // takes one call with four points, but follows a curved transformation only roughly.
    if (mode == eRemapApproxCorners) {
        double cx[4] = {double(x0), double(x0 + W), double(x0 + W), double(x0)};
        double cy[4] = {double(y0), double(y0), double(y0 + H), double(y0 + H)};
        const pxs::EPxsError r = destination->PixelToPixel(source, 4, cx, cy, 1);
        if (r != pxs::ePxsOk)
            return r;
        const double area = double(W) * H;
        for (int j = 0; j < H; ++j)
            for (int i = 0; i < W; ++i) {
                // Each weight is the area of the part of the tile opposite its corner, and the
                // four add up to W * H. With W = 4, H = 2 and i = j = 1 they are 3, 1, 1 and 3,
                // together 8. The far corners lie at x0 + W and y0 + H, one past the last pixel,
                // so pixel (0, 0) falls on the first corner and no pixel on the others.
                const double w0 = double(W - i) * (H - j), w1 = double(i) * (H - j), w2 = double(i) * j,
                             w3 = double(W - i) * j;
                xs[j * stride + i] = (w0 * cx[0] + w1 * cx[1] + w2 * cx[2] + w3 * cx[3]) / area;
                ys[j * stride + i] = (w0 * cy[0] + w1 * cy[1] + w2 * cy[2] + w3 * cy[3]) / area;
            }
    } else {
        for (int j = 0; j < H; ++j)
            for (int i = 0; i < W; ++i) {
                xs[j * stride + i] = x0 + i;
                ys[j * stride + i] = y0 + j;
            }
        // With no gap between the rows the whole tile is converted in one call. A narrower tile
        // leaves unset entries at the end of each row, which must not be converted, so it goes row
        // by row.
        if (W == stride) {
            const pxs::EPxsError r = destination->PixelToPixel(source, W * H, xs, ys, 1);
            if (r != pxs::ePxsOk)
                return r;
        } else {
            for (int j = 0; j < H; ++j) {
                const pxs::EPxsError r = destination->PixelToPixel(source, W, xs + j * stride, ys + j * stride, 1);
                if (r != pxs::ePxsOk)
                    return r;
            }
        }
    }

    needed.clear();
    const int tw = source->GetTileWidth() > 0 ? source->GetTileWidth() : source->GetWidth();
    const int th = source->GetTileHeight() > 0 ? source->GetTileHeight() : source->GetHeight();
    const TmplRect<int>& s = source->GetImageRect();
    // Range of the tile indices that hold image pixels, with the upper ends excluded and rounded
    // up: for tw = 256 and s.x1 = 600, (599 + 256) / 256 gives 3, so column 2 is the last valid
    // one.
    const long tx0 = s.x0 / tw, ty0 = std::min(s.y0, s.y1) / th;
    const long tx1 = (s.x1 - 1 + tw) / tw, ty1 = (std::max(s.y0, s.y1) - 1 + th) / th;
    bool havePrevious = false;
    TmplPoint<long> previous;
    for (int j = 0; j < H; ++j) {
        float* xr = tileRemapRow(xMap, j);
        float* yr = tileRemapRow(yMap, j);
        for (int i = 0; i < W; ++i) {
            const double x = xs[j * stride + i], y = ys[j * stride + i];
            // A position that did not convert, or one far beyond any tile.
            if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e9 || std::fabs(y) > 1e9) {
                // Leaving these out also keeps the casts to long below in range, since 1e9 fits in
                // 32 bits.
                xr[i] = yr[i] = kTileRemapNoSource;
                continue;
            }
            xr[i] = static_cast<float>(x);
            yr[i] = static_cast<float>(y);
            const TmplPoint<long> tile(static_cast<long>(x) / tw, static_cast<long>(y) / th);
            // A run of pixels in one tile touches the map only once. A tile met again later just
            // sets the same entry again.
            if (havePrevious && tile == previous)
                continue;
            previous = tile;
            havePrevious = true;
            if (tile.x >= tx0 && tile.x < tx1 && tile.y >= ty0 && tile.y < ty1)
                needed[tile] = 1;
        }
    }
    return pxs::ePxsOk;
}

// Remaps every needed source tile into one destination tile buffer. The maps are read from (0, 0),
// while tileRect is in the buffer's own coordinates and gives the size of both. The shifted maps
// and margin are working images, overwritten for each source tile. The buffer is handled with the
// source's channel count and depth, so the destination tile must have the same pixel layout. With
// low or high given, only results inside the interval reach the tile.
pxs::EPxsError CGeoPixImage::TileArrayRemap(const CGeoPixImage* source, CPixImage* xMap, CPixImage* yMap,
                                            CPixImage* xShifted, CPixImage* yShifted, CPixImage* margin,
                                            CTileBuffer* tile, const TmplRect<int>& tileRect,
                                            const NeededTiles& needed, pxs::EInterpolation interpolation, void* low,
                                            void* high)
{
    if (!source || !xMap || !yMap || !xShifted || !yShifted || !margin || !tile || !source->GetTileMgr())
        return pxs::ePxsBadParameter;
    const int m = tileRemapMargin(interpolation);
    const int code = RemapInterpolationCode(interpolation);
    const int W = tileRect.GetWidth(), H = tileRect.GetHeight();
    const TmplRect<int> mapRect(0, 0, W, H);
    const bool interval = low || high;
    TileRemapImages scratch;
    CPixImage* remapped = nullptr;
    CPixImage* mask = nullptr;
    CPixImage* work = nullptr;
    if (interval) {
        remapped = scratch.Add(SImageSupport::CreateSupportImage(source, W, H, nullptr));
        mask = scratch.Add(SImageSupport::CreateSupportImage(W, H, pxs::ePixelDepth8, 1, pxs::eColorGrey, nullptr));
        work = scratch.Add(SImageSupport::CreateSupportImage(W, H, pxs::ePixelDepth8, 1, pxs::eColorGrey, nullptr));
    }
    for (const auto& entry : needed) {
        TmplRect<int> grown;
        if (!source->GetTileMgr()->GetTileRect(static_cast<int>(entry.first.x), static_cast<int>(entry.first.y),
                                               grown))
            continue;
        // Clipping to the image means that a tile at its border gets no margin on the outer side.
        grown = TmplRect<int>(grown.x0 - m, grown.y0 - m, grown.x1 + m, grown.y1 + m).Intersect(source->GetImageRect());
        const int gw = grown.GetWidth(), gh = grown.GetHeight();
        // A grown rectangle of 2 * m pixels or fewer on a side is passed over: with m = 2, 4 is
        // too small and 5 is enough.
        if (!(gw > 2 * m && gh > 2 * m))
            continue;
        // The maps into the grown rectangle's own coordinates.
        for (int j = 0; j < H; ++j) {
            const float* xr = tileRemapRow(xMap, j);
            const float* yr = tileRemapRow(yMap, j);
            float* xo = tileRemapRow(xShifted, j);
            float* yo = tileRemapRow(yShifted, j);
            for (int i = 0; i < W; ++i) {
                const bool none = xr[i] == kTileRemapNoSource || yr[i] == kTileRemapNoSource;
                // Pixel (0, 0) of margin is the corner of grown, so that corner is taken off each
                // position: with grown.x0 = 510, 515.25 becomes 5.25.
                xo[i] = none ? kTileRemapNoSource : xr[i] - static_cast<float>(grown.x0);
                yo[i] = none ? kTileRemapNoSource : yr[i] - static_cast<float>(grown.y0);
            }
        }
        int stride = 0;
        if (SImageSupport::ResizeSupportImage(margin, gw, gh, &stride) != pxs::ePxsOk)
            return pxs::ePxsPrimitiveFailed;
        const TmplPoint<long> origin(0, 0);
        const pxs::EPxsError read = source->Copy(&grown, margin, &origin, nullptr);
        if (read != pxs::ePxsOk)
            return read;
        const TmplPoint<long> size(gw, gh);
        const TmplRect<int> roi(0, 0, gw, gh);
        char* target = tile->GetData();
        int targetStride = tile->GetStride();
        TmplRect<int> targetRect = tileRect;
        // The copy is taken anew for each source tile, so that it carries what earlier ones
        // already put into the buffer.
        if (interval) {
            // Remap into a copy of the tile's pixels, then keep what lies in the interval.
            IppImageCopy(tile->GetData(), tile->GetStride(), source->GetChannelCount(), source->GetDepth(), &tileRect,
                         SImageSupport::GetImageBufferPtr(remapped), tileRemapStride(remapped),
                         source->GetChannelCount(), source->GetDepth(), &mapRect, pxs::eChannelAll, nullptr, 0,
                         nullptr);
            target = SImageSupport::GetImageBufferPtr(remapped);
            targetStride = tileRemapStride(remapped);
            targetRect = mapRect;
        }
        // This relies on the remap leaving alone the target pixels whose position lies outside
        // roi, so that the source tiles complete one another in the buffer instead of overwriting
        // it.
        const IppStatus status = IppImageRemap(
            SImageSupport::GetImageBufferPtr(margin), stride, source->GetChannelCount(), source->GetDepth(), size,
            &roi, target, targetStride, &targetRect, reinterpret_cast<char*>(tileRemapRow(xShifted, 0)),
            tileRemapStride(xShifted), reinterpret_cast<char*>(tileRemapRow(yShifted, 0)), tileRemapStride(yShifted),
            code);
        if (status != 0 && status != 1)
            return pxs::ePxsPrimitiveFailed;
        if (interval) {
            IppStatus s = IppImageSelectInterval(
                SImageSupport::GetImageBufferPtr(remapped), tileRemapStride(remapped), source->GetChannelCount(),
                source->GetDepth(), &mapRect, SImageSupport::GetImageBufferPtr(mask), tileRemapStride(mask), &mapRect,
                low, high, eIntervalClosed, nullptr, SImageSupport::GetImageBufferPtr(work));
            // The mask limits the copy back, so pixels whose result is outside the closed interval
            // keep what the tile held before.
            if (s == 0)
                s = IppImageCopy(SImageSupport::GetImageBufferPtr(remapped), tileRemapStride(remapped),
                                 source->GetChannelCount(), source->GetDepth(), &mapRect, tile->GetData(),
                                 tile->GetStride(), source->GetChannelCount(), source->GetDepth(), &tileRect,
                                 pxs::eChannelAll, SImageSupport::GetImageBufferPtr(mask), tileRemapStride(mask),
                                 &mapRect);
            if (s != 0)
                return pxs::ePxsPrimitiveFailed;
        }
    }
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoPixImage::CopyRemap(CGeoPixImage* destination, const TmplRect<int>* rect,
                                       pxs::EInterpolation interpolation, ERemapMode mode,
                                       const CGeoPixImage* companionSource, CGeoPixImage* companionDestination,
                                       pxs::ProgressCallback /*progress*/) const
{
    return TileRemapWalk(destination, rect, interpolation, mode, companionSource, companionDestination, nullptr,
                         nullptr);
}

// With both limits null this does the same as CopyRemap without companions.
pxs::EPxsError CGeoPixImage::CopyRemapInterval(CGeoPixImage* destination, const TmplRect<int>* rect, void* low,
                                               void* high, pxs::EInterpolation interpolation, ERemapMode mode,
                                               pxs::ProgressCallback /*progress*/) const
{
    return TileRemapWalk(destination, rect, interpolation, mode, nullptr, nullptr, low, high);
}

// Walks the destination's tiles within the region, computes the maps once per tile and applies
// them to the main pair and, if present, to the companion pair. An error ends the walk at once,
// and tiles already written stay changed.
pxs::EPxsError CGeoPixImage::TileRemapWalk(CGeoPixImage* destination, const TmplRect<int>* rect,
                                           pxs::EInterpolation interpolation, ERemapMode mode,
                                           const CGeoPixImage* companionSource, CGeoPixImage* companionDestination,
                                           void* low, void* high) const
{
    if (!destination || !destination->GetTileMgr() || !GetTileMgr())
        return pxs::ePxsBadParameter;
    // The companions reuse the main pair's maps, so each must be one to one with its main image.
    // If any of these conditions fails they are left out without an error.
    const bool companions = companionSource && companionDestination && companionSource->IsOneToOne(this) &&
                            companionDestination->IsOneToOne(destination) && companionSource->GetTileMgr() &&
                            companionDestination->GetTileMgr();
    TmplRect<int> region = rect ? *rect : destination->GetImageRect();
    TmplRect<int> footprint;
    // Limits the region to what this image covers in the destination. A footprint that cannot be
    // computed is treated like an empty one: nothing is copied and the answer is ePxsOk.
    if (PixelToPixel(destination, GetImageRect(), footprint) != pxs::ePxsOk)
        return pxs::ePxsOk;
    region = region.Intersect(footprint);
    if (region.IsEmpty())
        return pxs::ePxsOk;

    // Allocations of the working objects and of the needed-tile map do not
    // throw past the library: they answer 1.
    try {
        const int tw = destination->GetTileWidth() > 0 ? destination->GetTileWidth() : destination->GetWidth();
        const int th = destination->GetTileHeight() > 0 ? destination->GetTileHeight() : destination->GetHeight();
        // The largest piece a tile can need: for tiles 512 wide in an image 300 wide, 300 is
        // enough.
        const int bw = std::min(tw, destination->GetWidth()), bh = std::min(th, destination->GetHeight());
        TileRemapImages images;
        CPixImage* xMap = images.Add(SImageSupport::CreateSupportImage(bw, bh, pxs::ePixelGrey32F, nullptr));
        CPixImage* yMap = images.Add(SImageSupport::CreateSupportImage(bw, bh, pxs::ePixelGrey32F, nullptr));
        CPixImage* xShifted = images.Add(SImageSupport::CreateSupportImage(bw, bh, pxs::ePixelGrey32F, nullptr));
        CPixImage* yShifted = images.Add(SImageSupport::CreateSupportImage(bw, bh, pxs::ePixelGrey32F, nullptr));
        const int m = tileRemapMargin(interpolation);
        CPixImage* margin = images.Add(SImageSupport::CreateSupportImage(this, m, nullptr));
        CPixImage* companionMargin =
            companions ? images.Add(SImageSupport::CreateSupportImage(companionSource, m, nullptr)) : nullptr;
        std::vector<double> xs(static_cast<std::size_t>(bw) * bh), ys(xs.size());
        NeededTiles needed;

        CImageTilizer tiles(destination, &region);
        TmplPoint<long> position;
        TmplRect<int> tileRect;
        while (tiles.GetNextTile(position, tileRect)) {
            if (tileRect.IsEmpty())
                continue;
            const int w = tileRect.GetWidth(), h = tileRect.GetHeight();
            // The maps take the size of the current piece, while xs and ys keep their full size,
            // with bw as the row length.
            for (CPixImage* map : {xMap, yMap, xShifted, yShifted})
                SImageSupport::ResizeSupportImage(map, w, h, nullptr);
            pxs::EPxsError r = ComputeTransformation(this, destination, tileRect, xMap, yMap, xs.data(), ys.data(), bw,
                                                     needed, mode);
            if (r != pxs::ePxsOk)
                return r;
            // No pixel here falls into a valid source tile, so the destination tile is not even
            // fetched.
            if (needed.empty())
                continue;
            const std::pair<const CGeoPixImage*, CGeoPixImage*> pairs[2] = {{this, destination},
                                                                           {companionSource, companionDestination}};
            for (int k = 0; k < (companions ? 2 : 1); ++k) {
                CTileBuffer* buffer = nullptr;
                TmplPoint<long> at = position;
                r = pairs[k].second->GetTileBuffer(at, &buffer, eGetTileWrite);
                if (r != pxs::ePxsOk || !buffer)
                    return r != pxs::ePxsOk ? r : pxs::ePxsNoMemory;
                // Works on a copy, because tileRect must stay in image coordinates for the next
                // pair, while TileArrayRemap wants coordinates within the tile buffer.
                TmplRect<int> inTile = tileRect;
                pairs[k].second->GetTileMgr()->ImageToTileCoord(static_cast<int>(position.x),
                                                                static_cast<int>(position.y), inTile);
                r = TileArrayRemap(pairs[k].first, xMap, yMap, xShifted, yShifted, k ? companionMargin : margin,
                                   buffer, inTile, needed, interpolation, low, high);
                pairs[k].second->ReleaseTileBuffer(buffer);
                if (r != pxs::ePxsOk)
                    return r;
            }
        }
    } catch (const std::bad_alloc&) {
        return pxs::ePxsNoMemory;
    }
    return pxs::ePxsOk;
}
