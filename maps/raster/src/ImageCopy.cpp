#include <PixStore/ImageSupport.h>

#include <PixStore/ImageTilizer.h>
#include <PixStore/PixImage.h>
#include <PixStore/TileBuffer.h>

pxs::EPxsError SImageSupport::ImageCopy(const CPixImage* src, const TmplRect<int>* srcRect, CPixImage* dst,
                                        const TmplPoint<long>* dstPos, void* low, void* high,
                                        pxs::ProgressCallback progress)
{
    if (!src || !dst)
        return pxs::ePxsBadParameter;
    const TmplRect<int> s = srcRect ? *srcRect : src->GetImageRect();
    const long px = dstPos ? dstPos->x : dst->GetImageRect().x0;
    const long py = dstPos ? dstPos->y : dst->GetImageRect().y0;
    const int dx = static_cast<int>(px - s.x0);
    const int dy = static_cast<int>(py - s.y0);
    TmplRect<int> region = s;
    region.x0 += dx;
    region.x1 += dx;
    region.y0 += dy;
    region.y1 += dy;

    CImageTilizer tiles(nullptr, nullptr);
    if (!tiles.Init(dst, &region))
        return pxs::ePxsNoTileIteration;
    const int tw = dst->GetTileWidth();
    const int th = dst->GetTileHeight();
    const int pixel = dst->GetPixelByteSize();
    TmplPoint<long> tile;
    TmplRect<int> r;
    while (tiles.GetNextTile(tile, r)) {
        if (dst->HasSomethingEnabled(r)) {
            CTileBuffer* buffer = nullptr;
            pxs::EPxsError error = dst->GetTileBuffer(tile, &buffer, eGetTileWrite);
            if (error == pxs::ePxsOk && !buffer)
                error = pxs::ePxsNoMemory;
            if (error != pxs::ePxsOk)
                return error;
            const TmplRect<int> from(r.x0 - dx, r.y0 - dy, r.x1 - dx, r.y1 - dy);
            char* at = buffer->GetData() + static_cast<std::ptrdiff_t>(r.y0 - static_cast<int>(tile.y) * th) * buffer->GetStride() +
                       static_cast<std::ptrdiff_t>(r.x0 - static_cast<int>(tile.x) * tw) * pixel;
            error = ImageDataConvertExchange(src, &from, at, buffer->GetStride(), dst->GetChannelNum(), dst->GetDepth(),
                                             eDataRead, low, high, nullptr);
            dst->ReleaseTileBuffer(buffer);
            if (error != pxs::ePxsOk)
                return error;
        }
        if (progress && !progress("Copying...", tiles.GetProgress()))
            return pxs::ePxsCancelled;
    }
    return pxs::ePxsOk;
}
