/*
 * Gives access to a raster image whose tiles may or may not exist yet in its driver object; a tile
 * that exists there counts as enabled. Some methods walk a rectangle tile by tile, to write its
 * tiles out or to ask which of them exist. The copying methods take another path: the attached
 * CGeoRasterSourceRvr fills a temporary image tied to the right map position, and the base class
 * copy moves those pixels to the destination. They need a source of that type and answer
 * ePxsNotInitialised without one.
 */
#include <MapImage/GeoPixImageRvr.h>

#include <MapImage/GeoImageSupport.h>
#include <MapImage/GeoRasterSourceRvr.h>
#include <PixStore/DriverObj.h>
#include <PixStore/ImageTilizer.h>
#include <PixStore/TileBuffer.h>

#include <algorithm>

CGeoPixImageRvr::CGeoPixImageRvr(const TmplRect<int>& rect, const CPixImage* model, int tileWidth, int tileHeight)
    : CGeoPixImage(rect, model, tileWidth, tileHeight)
{
}

CGeoPixImageRvr::CGeoPixImageRvr(const TmplRect<int>& rect, pxs::ERasterPixType type, pxs::EPixelChannelDepth depth,
                                 int channels, pxs::EColorModel model)
    : CGeoPixImage(rect, type, depth, channels, model)
{
}

CGeoPixImageRvr::~CGeoPixImageRvr() = default;

// Without a driver object no tile counts as enabled.
bool CGeoPixImageRvr::IsTileEnabled(const TmplPoint<long>& tile) const
{
    const CDriverObj* obj = GetDriverObj();
    return obj && obj->DoesTileExist(tile);
}

// Null when no source is set or it is of another type, so callers test the result.
CGeoRasterSourceRvr* CGeoPixImageRvr::GetRvrSource() const
{
    return dynamic_cast<CGeoRasterSourceRvr*>(GetRasterSource());
}

// Fetches each tile for writing and saves it at once, whether or not it exists already. The first
// failure ends the walk; tiles saved before it are not taken back.
pxs::EPxsError CGeoPixImageRvr::Enable(const TmplRect<int>& rect, pxs::ProgressCallback progress)
{
    CImageTilizer walk(this, &rect);
    TmplPoint<long> tile;
    TmplRect<int> part;
    while (walk.GetNextTile(tile, part)) {
        CTileBuffer* buffer = nullptr;
        pxs::EPxsError error = GetTileBuffer(tile, &buffer, eGetTileWrite);
        if (error != pxs::ePxsOk || !buffer)
            return error != pxs::ePxsOk ? error : pxs::ePxsNoMemory;
        error = SaveTileToDisk(buffer, progress);
        // Released before the save's result is tested, so a failed save leaves no buffer held.
        ReleaseTileBuffer(buffer);
        if (error != pxs::ePxsOk)
            return error;
    }
    return pxs::ePxsOk;
}

// A walk that yields no tiles gives true here, but false in HasSomethingEnabled.
bool CGeoPixImageRvr::IsFullyEnabled(const TmplRect<int>& rect) const
{
    CImageTilizer walk(this, &rect);
    TmplPoint<long> tile;
    TmplRect<int> part;
    while (walk.GetNextTile(tile, part))
        if (!IsTileEnabled(tile))
            return false;
    return true;
}

bool CGeoPixImageRvr::HasSomethingEnabled(const TmplRect<int>& rect) const
{
    CImageTilizer walk(this, &rect);
    TmplPoint<long> tile;
    TmplRect<int> part;
    while (walk.GetNextTile(tile, part))
        if (IsTileEnabled(tile))
            return true;
    return false;
}

// The result is one box round the enabled parts, so it can cover tiles that are not enabled: parts
// with x from 0 to 256 and from 512 to 600 give 0 to 600. With nothing enabled, bounds is left as
// it was.
bool CGeoPixImageRvr::GetEnabledBounds(const TmplRect<int>& rect, TmplRect<int>& bounds) const
{
    CImageTilizer walk(this, &rect);
    TmplPoint<long> tile;
    TmplRect<int> part;
    bool any = false;
    TmplRect<int> box;
    while (walk.GetNextTile(tile, part)) {
        if (part.x0 > part.x1 || part.y0 > part.y1 || !IsTileEnabled(tile))
            continue;
        if (!any) {
            box = part;
            any = true;
        } else {
            box.x0 = std::min(box.x0, part.x0);
            box.y0 = std::min(box.y0, part.y0);
            box.x1 = std::max(box.x1, part.x1);
            box.y1 = std::max(box.y1, part.y1);
        }
    }
    if (any)
        bounds = box;
    return any;
}

pxs::EPxsError CGeoPixImageRvr::Copy(const TmplRect<int>* rect, CPixImage* destination,
                                     const TmplPoint<long>* position, pxs::ProgressCallback) const
{
    CGeoRasterSourceRvr* source = GetRvrSource();
    if (!source)
        return pxs::ePxsNotInitialised;
    if (!destination)
        return pxs::ePxsNoDestination;
    const TmplRect<int> whole = rect ? *rect : GetImageRect();
    if (whole.IsEmpty())
        return pxs::ePxsOk;
    // Pieces are no larger than a tile or the area asked for: tiles of 256 by 256 and an area of
    // 600 by 100 give pieces of 256 by 100.
    const int pieceWidth = std::max(1, std::min(GetTileWidth() > 0 ? GetTileWidth() : whole.GetWidth(), whole.GetWidth()));
    const int pieceHeight =
        std::max(1, std::min(GetTileHeight() > 0 ? GetTileHeight() : whole.GetHeight(), whole.GetHeight()));
    CGeoPixImage* piece = SGeoImageSupport::CreateSupportGeoImage(this, pieceWidth, pieceHeight);
    if (!piece)
        return pxs::ePxsNoMemory;
    CImageRectizer walk(this, &whole, pieceWidth, pieceHeight);
    TmplPoint<long> cell;
    TmplRect<int> part;
    pxs::EPxsError first = pxs::ePxsOk;
    while (walk.GetNextTile(cell, part)) {
        if (part.IsEmpty())
            continue;
        // The one temporary image is moved from piece to piece by setting its tie point to the map
        // position of the part's corner.
        double x = part.x0, y = part.y0;
        pxs::EPxsError error = BitmapToProj(1, &x, &y, 1);
        if (error == pxs::ePxsOk)
            error = piece->SetTiePoint(x, y);
        const TmplPoint<long> corner(part.x0, part.y0);
        if (error == pxs::ePxsOk)
            error = source->CopyToImage(this, &corner, piece);
        if (error == pxs::ePxsOk) {
            // The last parts can be smaller than the temporary image, so only the part's own size
            // is copied out of it.
            const TmplRect<int> from(0, 0, part.GetWidth(), part.GetHeight());
            TmplPoint<long> to(part.x0 - whole.x0, part.y0 - whole.y0);
            if (position) {
                to.x += position->x;
                to.y += position->y;
            }
            error = piece->CGeoPixImage::Copy(&from, destination, &to, nullptr);
        }
        // Every piece is still done; the first failure is the answer.
        if (first == pxs::ePxsOk)
            first = error;
    }
    SGeoImageSupport::DestroySupportGeoImage(piece);
    return first;
}

// Unlike Copy, this needs a rectangle and fetches it as a single piece, so the temporary image is
// as large as rect.
pxs::EPxsError CGeoPixImageRvr::CopyInterval(const TmplRect<int>* rect, CPixImage* destination, void* low,
                                             void* high, const TmplPoint<long>* position,
                                             pxs::ProgressCallback progress) const
{
    if (!rect)
        return pxs::ePxsBadParameter;
    CGeoRasterSourceRvr* source = GetRvrSource();
    if (!source)
        return pxs::ePxsNotInitialised;
    if (rect->IsEmpty())
        return pxs::ePxsOk;
    CGeoPixImage* piece = SGeoImageSupport::CreateSupportGeoImage(this, rect->GetWidth(), rect->GetHeight());
    if (!piece)
        return pxs::ePxsNoMemory;
    double x = rect->x0, y = rect->y0;
    pxs::EPxsError error = BitmapToProj(1, &x, &y, 1);
    if (error == pxs::ePxsOk)
        error = piece->SetTiePoint(x, y);
    const TmplPoint<long> corner(rect->x0, rect->y0);
    if (error == pxs::ePxsOk)
        error = source->CopyToImage(this, &corner, piece);
    if (error == pxs::ePxsOk)
        error = piece->CGeoPixImage::CopyInterval(nullptr, destination, low, high, position, progress);
    SGeoImageSupport::DestroySupportGeoImage(piece);
    return error;
}
