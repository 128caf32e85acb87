#pragma once
// What the toolkit's tile-wise operations share: a tile held for the length
// of a scope, tile geometry, and the primitives' views of tiles and support
// images. Internal to the library.

#include <PixStore/ImageSupport.h>
#include <PixStore/ImageTilizer.h>
#include <PixStore/PixImage.h>
#include <PixStore/TileBuffer.h>

#include <ImagePrims/Types.h>

#include <algorithm>
#include <cmath>

namespace toolkit {

// Division rounded towards minus infinity: tiles are anchored at pixel (0, 0).
inline int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A tile taken from an image and handed back at the end of the scope.
class TileHold {
public:
    TileHold() = default;
    TileHold(const TileHold&) = delete;
    TileHold& operator=(const TileHold&) = delete;
    ~TileHold() { Release(); }

    pxs::EPxsError Take(const CPixImage* image, TmplPoint<long> tile, EGetTileMode mode)
    {
        Release();
        CTileBuffer* buffer = nullptr;
        pxs::EPxsError error = image->GetTileBuffer(tile, &buffer, mode);
        if (error == pxs::ePxsOk && !buffer)
            error = pxs::ePxsNoMemory;
        if (error != pxs::ePxsOk)
            return error;
        m_image = image;
        m_buffer = buffer;
        m_tile = tile;
        return pxs::ePxsOk;
    }
    void Release()
    {
        if (m_buffer)
            m_image->ReleaseTileBuffer(m_buffer);
        m_buffer = nullptr;
        m_image = nullptr;
    }
    CTileBuffer* Buffer() const { return m_buffer; }
    // The tile's pixel rectangle inside the image (image coordinates).
    TmplRect<int> Rect() const
    {
        const int tw = m_image->GetTileWidth();
        const int th = m_image->GetTileHeight();
        const TmplRect<int> cell(static_cast<int>(m_tile.x) * tw, static_cast<int>(m_tile.y) * th,
                                 static_cast<int>(m_tile.x + 1) * tw, static_cast<int>(m_tile.y + 1) * th);
        return cell.Intersect(m_image->GetImageRect());
    }
    // Origin of the tile's buffer (image coordinates of its pixel (0, 0)).
    int OriginX() const { return static_cast<int>(m_tile.x) * m_image->GetTileWidth(); }
    int OriginY() const { return static_cast<int>(m_tile.y) * m_image->GetTileHeight(); }
    // The buffer as far as it holds image pixels.
    ImagePrims::Size ValidSize() const
    {
        const TmplRect<int> r = Rect();
        return ImagePrims::Size{std::max(0, r.x1 - OriginX()), std::max(0, r.y1 - OriginY())};
    }
    ImagePrims::SrcView Src() const { return ImagePrims::SrcView{m_buffer->GetData(), m_buffer->GetStride(), ValidSize()}; }
    ImagePrims::DstView Dst() const { return ImagePrims::DstView{m_buffer->GetData(), m_buffer->GetStride(), ValidSize()}; }

private:
    const CPixImage* m_image = nullptr;
    CTileBuffer* m_buffer = nullptr;
    TmplPoint<long> m_tile;
};

inline ImagePrims::Layout LayoutOf(const CPixImage* image)
{
    return ImagePrims::Layout{static_cast<ImagePrims::Depth>(image->GetDepth()), image->GetChannelNum()};
}

// A support image's whole buffer (w x h of its rectangle).
inline ImagePrims::SrcView SupportSrc(const CPixImage* image, int w, int h)
{
    int stride = 0;
    const char* data = image->GetRowDataPtr(&stride);
    return ImagePrims::SrcView{data, stride, ImagePrims::Size{w, h}};
}

inline ImagePrims::DstView SupportDst(const CPixImage* image, int w, int h)
{
    int stride = 0;
    char* data = image->GetRowDataPtr(&stride);
    return ImagePrims::DstView{data, stride, ImagePrims::Size{w, h}};
}

inline ImagePrims::Rect PrimRect(const TmplRect<int>& r, int ox, int oy)
{
    return ImagePrims::Rect{r.x0 - ox, r.y0 - oy, r.GetWidth(), r.GetHeight()};
}

// The primitives' interpolation code of the library's, and the border of
// source pixels it reads around a piece.
inline int PrimInterpolation(pxs::EInterpolation interpolation)
{
    switch (interpolation) {
    case pxs::eInterLinear: return ImagePrims::InterLinear;
    case pxs::eInterCubic: return ImagePrims::InterCubic;
    case pxs::eInterCubicBSpline: return ImagePrims::InterCubicBSpline;
    case pxs::eInterSuper: return ImagePrims::InterSuper;
    default: return ImagePrims::InterNearest;
    }
}

inline int InterpolationBorder(pxs::EInterpolation interpolation)
{
    switch (interpolation) {
    case pxs::eInterNearest: return 0;
    case pxs::eInterLinear: return 1;
    default: return 2;
    }
}

// destination = source * scale + offset, per axis, in continuous pixel
// coordinates: the grid mapping of a resampling copy or a reduction.
struct ScaleMapping {
    double sx = 1;
    double sy = 1;
    double offX = 0;
    double offY = 0;

    // The source pixels a destination part maps back to, widened to whole pixels.
    TmplRect<int> Needed(const TmplRect<int>& dstPart) const
    {
        return TmplRect<int>(static_cast<int>(std::floor((dstPart.x0 - offX) / sx)),
                             static_cast<int>(std::floor((dstPart.y0 - offY) / sy)),
                             static_cast<int>(std::ceil((dstPart.x1 - offX) / sx)),
                             static_cast<int>(std::ceil((dstPart.y1 - offY) / sy)));
    }
    // A source piece's pixels in the destination tile whose buffer starts at
    // (tx, ty), kept inside the tile's part of the destination rectangle;
    // false when none.
    bool Place(const TmplRect<int>& piece, const TmplRect<int>& dstPart, int tx, int ty, ImagePrims::Rect& place) const
    {
        const int x0 = std::max(static_cast<int>(std::floor(piece.x0 * sx + offX)), dstPart.x0) - tx;
        const int y0 = std::max(static_cast<int>(std::floor(piece.y0 * sy + offY)), dstPart.y0) - ty;
        const int x1 = std::min(static_cast<int>(std::ceil(piece.x1 * sx + offX)), dstPart.x1) - tx;
        const int y1 = std::min(static_cast<int>(std::ceil(piece.y1 * sy + offY)), dstPart.y1) - ty;
        place = ImagePrims::Rect{x0, y0, x1 - x0, y1 - y0};
        return x1 > x0 && y1 > y0;
    }
};

// The walk of a resampling copy or a reduction: every destination tile that
// meets d, taken for writing, and in it every source piece whose place is
// not empty: fn(out, srcTile, piece, place) answers an error, and the first
// error ends the walk. One destination tile is held at a time.
template <class PieceFn>
pxs::EPxsError ForEachPiece(const CPixImage* src, CPixImage* dst, const TmplRect<int>& d, const ScaleMapping& mapping,
                            PieceFn&& fn)
{
    CImageTilizer dstTiles(dst, &d);
    TmplPoint<long> dstTile;
    TmplRect<int> dstPart;
    while (dstTiles.GetNextTile(dstTile, dstPart)) {
        if (dstPart.IsEmpty())
            continue;
        TileHold out;
        pxs::EPxsError error = out.Take(dst, dstTile, eGetTileWrite);
        if (error != pxs::ePxsOk)
            return error;
        const TmplRect<int> needed = mapping.Needed(dstPart);
        CImageTilizer srcTiles(src, &needed);
        TmplPoint<long> srcTile;
        TmplRect<int> piece;
        while (srcTiles.GetNextTile(srcTile, piece)) {
            ImagePrims::Rect place;
            if (piece.IsEmpty() || !mapping.Place(piece, dstPart, out.OriginX(), out.OriginY(), place))
                continue;
            error = fn(out, srcTile, piece, place);
            if (error != pxs::ePxsOk)
                return error;
        }
    }
    return pxs::ePxsOk;
}

// Pointer to pixel (x, y) of a buffer.
inline char* PixelAt(char* data, int stride, int x, int y, int pixelBytes)
{
    return data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * pixelBytes;
}

}  // namespace toolkit
