#include <PixStore/ImageSupport.h>

#include <PixStore/ImageTilizer.h>
#include <PixStore/IppImage.h>
#include <PixStore/PixImage.h>
#include <PixStore/TileBuffer.h>

#include <algorithm>
#include <vector>

namespace {

pxs::EPxsError dataExchange(const CPixImage* image, const TmplRect<int>* rect, void* buffer, int stride,
                            int bufferChannels, pxs::EPixelChannelDepth bufferDepth,
                            SImageSupport::EDataExchangeMode mode, void* low, void* high, bool intervalOnWrite)
{
    if (!image || !buffer)
        return pxs::ePxsBadParameter;
    if (mode != SImageSupport::eDataRead && mode != SImageSupport::eDataWrite)
        return pxs::ePxsBadParameter;
    const TmplRect<int> whole = rect ? *rect : image->GetImageRect();
    const long long w = whole.x1 - whole.x0;
    const long long h = whole.y1 - whole.y0;
    if (w < 0 || h < 0 || bufferChannels <= 0)
        return pxs::ePxsBadParameter;
    // Rows that overlap would lose pixels on writing and scramble them on reading.
    if (h > 1 && (stride < 0 || static_cast<long long>(stride) < w * bufferChannels * static_cast<int>(bufferDepth)))
        return pxs::ePxsBadParameter;
    // One row needs no stride of its own (GetPixel passes 1).
    if (h <= 1)
        stride = static_cast<int>(std::max<long long>(stride, w * bufferChannels * static_cast<int>(bufferDepth)));
    const int tw = image->GetTileWidth();
    const int th = image->GetTileHeight();
    if (tw <= 0 || th <= 0)
        return pxs::ePxsNotInitialised;
    const bool interval = (low || high) && (mode == SImageSupport::eDataRead || intervalOnWrite);
    const int maskStep = (tw + 3) / 4 * 4;
    std::vector<char> work;
    if (interval)
        work.resize(2 * static_cast<std::size_t>(maskStep) * th);
    char* mask = interval ? work.data() : nullptr;
    char* maskWork = interval ? work.data() + static_cast<std::size_t>(maskStep) * th : nullptr;

    char* data = static_cast<char*>(buffer);
    const int channels = image->GetChannelNum();
    const pxs::EPixelChannelDepth depth = image->GetDepth();
    const EGetTileMode tileMode = mode == SImageSupport::eDataRead ? eGetTileRead : eGetTileWrite;
    CImageTilizer tiles(image, &whole);
    TmplPoint<long> tile;
    TmplRect<int> r;
    while (tiles.GetNextTile(tile, r)) {
        CTileBuffer* tb = nullptr;
        pxs::EPxsError error = image->GetTileBuffer(tile, &tb, tileMode);
        if (error == pxs::ePxsOk && !tb)
            error = pxs::ePxsNoMemory;
        if (error != pxs::ePxsOk)
            return error;
        const int ox = static_cast<int>(tile.x) * tw;
        const int oy = static_cast<int>(tile.y) * th;
        const TmplRect<int> inTile(r.x0 - ox, r.y0 - oy, r.x1 - ox, r.y1 - oy);
        const TmplRect<int> inBuffer(r.x0 - whole.x0, r.y0 - whole.y0, r.x1 - whole.x0, r.y1 - whole.y0);
        const TmplRect<int> inMask(0, 0, r.GetWidth(), r.GetHeight());
        IppStatus status = 0;
        if (mode == SImageSupport::eDataRead) {
            if (interval)
                status = IppImageSelectInterval(tb->GetData(), tb->GetStride(), channels, depth, &inTile, mask, maskStep,
                                                &inMask, low, high, eIntervalClosed, nullptr, maskWork);
            if (status == 0)
                status = IppImageCopy(tb->GetData(), tb->GetStride(), channels, depth, &inTile, data, stride,
                                      bufferChannels, bufferDepth, &inBuffer, pxs::eChannelAll, mask, maskStep,
                                      interval ? &inMask : nullptr);
        } else {
            if (interval)
                status = IppImageSelectInterval(data, stride, bufferChannels, bufferDepth, &inBuffer, mask, maskStep,
                                                &inMask, low, high, eIntervalClosed, nullptr, maskWork);
            if (status == 0)
                status = IppImageCopy(data, stride, bufferChannels, bufferDepth, &inBuffer, tb->GetData(),
                                      tb->GetStride(), channels, depth, &inTile, pxs::eChannelAll, mask, maskStep,
                                      interval ? &inMask : nullptr);
        }
        image->ReleaseTileBuffer(tb);
        if (status != 0)
            return pxs::ePxsPrimitiveFailed;
    }
    return pxs::ePxsOk;
}

}  // namespace

pxs::EPxsError SImageSupport::ImageDataExchange(const CPixImage* image, const TmplRect<int>* rect, void* buffer,
                                                int stride, EDataExchangeMode mode, void* low, void* high,
                                                pxs::ProgressCallback)
{
    if (!image)
        return pxs::ePxsBadParameter;
    return dataExchange(image, rect, buffer, stride, image->GetChannelNum(), image->GetDepth(), mode, low, high, true);
}

pxs::EPxsError SImageSupport::ImageDataConvertExchange(const CPixImage* image, const TmplRect<int>* rect, void* buffer,
                                                       int stride, int bufferChannels,
                                                       pxs::EPixelChannelDepth bufferDepth, EDataExchangeMode mode,
                                                       void* low, void* high, pxs::ProgressCallback)
{
    return dataExchange(image, rect, buffer, stride, bufferChannels, bufferDepth, mode, low, high, false);
}
