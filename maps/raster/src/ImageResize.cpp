#include <PixStore/ImageSupport.h>

#include "HalfLinear8u.h"
#include "ToolkitTiles.h"

#include <PixStore/ImageTilizer.h>
#include <PixStore/IppImage.h>

#include <ImagePrims/Geometry.h>
#include <ImagePrims/Pixels.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

struct ResizeSupportDeleter {
    void operator()(CPixImage* image) const { SImageSupport::DestroySupportImage(image); }
};
using ResizeScratch = std::unique_ptr<CPixImage, ResizeSupportDeleter>;

// The scratch images of one resampling copy, made once per call.
struct ResizeScratchSet {
    ResizeScratch work;         // source piece with its border
    ResizeScratch sourceMask;   // 8-bit mask over a source piece with its border
    ResizeScratch sourceMaskF;  // the same in float, for sources that are not 8-bit
    ResizeScratch maskWork;     // interval selection's work buffer
    ResizeScratch resampled;    // destination-tile-sized resampled pixels
    ResizeScratch resultMask;   // destination-tile-sized 8-bit result mask
    ResizeScratch resultMaskF;  // destination-tile-sized float mask
};

bool resizeMakeScratch(const CPixImage* src, const CPixImage* dst, int border, bool interval,
                       ResizeScratchSet& s)
{
    const int sw = src->GetTileWidth() + 2 * border;
    const int sh = src->GetTileHeight() + 2 * border;
    const int dw = dst->GetTileWidth();
    const int dh = dst->GetTileHeight();
    if (border > 0) {
        s.work.reset(SImageSupport::CreateSupportImage(src, border, nullptr));
        if (!s.work)
            return false;
    }
    if (!interval)
        return true;
    s.sourceMask.reset(SImageSupport::CreateSupportImage(sw, sh, pxs::ePixelGrey8, nullptr));
    s.maskWork.reset(SImageSupport::CreateSupportImage(sw, sh, pxs::ePixelGrey8, nullptr));
    s.resampled.reset(SImageSupport::CreateSupportImage(dst, dw, dh, nullptr));
    s.resultMask.reset(SImageSupport::CreateSupportImage(dw, dh, pxs::ePixelGrey8, nullptr));
    if (!s.sourceMask || !s.maskWork || !s.resampled || !s.resultMask)
        return false;
    if (src->GetDepth() != pxs::ePixelDepth8) {
        s.sourceMaskF.reset(SImageSupport::CreateSupportImage(sw, sh, pxs::ePixelGrey32F, nullptr));
        s.resultMaskF.reset(SImageSupport::CreateSupportImage(dw, dh, pxs::ePixelGrey32F, nullptr));
        if (!s.sourceMaskF || !s.resultMaskF)
            return false;
    }
    return true;
}

// A primitive's status as the copy reports it: layouts it does not handle
// write nothing and are not reported.
bool resizeFailed(ImagePrims::Status status)
{
    return status != ImagePrims::StsOk && status != ImagePrims::StsUnsupported;
}

// Geometry of one piece: the source buffer it is read from and where it goes.
struct ResizePiece {
    ImagePrims::SrcView source;
    ImagePrims::Rect sourceRoi;  // the piece in the source buffer
    ImagePrims::Rect place;      // its pixels in the destination tile
    double xShift = 0;
    double yShift = 0;
};

// Resamples the piece through the interval: only destination pixels whose
// every contributing source pixel lies in [low, high] change.
pxs::EPxsError resizeThroughInterval(const CPixImage* src, const ResizePiece& piece, ImagePrims::DstView tile,
                                     double sx, double sy, int interpolation, const ImagePrims::Layout& layout,
                                     void* low, void* high, ResizeScratchSet& s)
{
    using namespace ImagePrims;
    const Size bufferSize = piece.source.size;
    const Layout grey{Depth::U8, 1};
    const std::uint8_t zero = 0;
    const float zeroF = 0.0f;
    DstView srcMask = toolkit::SupportDst(s.sourceMask.get(), bufferSize.width, bufferSize.height);
    if (set(&zero, srcMask.data, srcMask.step, bufferSize, grey) != StsOk)
        return pxs::ePxsPrimitiveFailed;
    // The whole buffer, border included: a border pixel outside the interval
    // keeps the pixels it reaches unchanged, as inside the piece.
    const TmplRect<int> all(0, 0, bufferSize.width, bufferSize.height);
    int workStride = 0;
    char* work = s.maskWork->GetRowDataPtr(&workStride);
    unsigned char full = 255;
    if (IppImageSelectInterval(static_cast<char*>(const_cast<void*>(piece.source.data)), piece.source.step,
                               src->GetChannelNum(), src->GetDepth(), &all, static_cast<char*>(srcMask.data),
                               srcMask.step, &all, low, high, eIntervalClosed, &full, work) != StsOk)
        return pxs::ePxsPrimitiveFailed;

    const Size tileSize = tile.size;
    DstView result = toolkit::SupportDst(s.resultMask.get(), tileSize.width, tileSize.height);
    if (set(&zero, result.data, result.step, tileSize, grey) != StsOk)
        return pxs::ePxsPrimitiveFailed;
    if (!s.sourceMaskF) {
        if (resizeFailed(resizeSqrPixel(SrcView{srcMask.data, srcMask.step, bufferSize}, piece.sourceRoi, result,
                                        piece.place, sx, sy, piece.xShift, piece.yShift, interpolation, grey)))
            return pxs::ePxsPrimitiveFailed;
        // Full value only where every contribution was inside.
        std::uint8_t* m = static_cast<std::uint8_t*>(result.data);
        for (int y = piece.place.y; y < piece.place.y + piece.place.height; ++y)
            for (int x = piece.place.x; x < piece.place.x + piece.place.width; ++x) {
                std::uint8_t& v = m[static_cast<std::ptrdiff_t>(y) * result.step + x];
                v = v >= 255 ? 255 : 0;
            }
    } else {
        const Layout greyF{Depth::F32, 1};
        DstView maskF = toolkit::SupportDst(s.sourceMaskF.get(), bufferSize.width, bufferSize.height);
        DstView resultF = toolkit::SupportDst(s.resultMaskF.get(), tileSize.width, tileSize.height);
        if (scale8uTo32f(static_cast<const std::uint8_t*>(srcMask.data), srcMask.step,
                         static_cast<float*>(maskF.data), maskF.step, bufferSize, 1, 0.0f, 1.0f) != StsOk ||
            set(&zeroF, resultF.data, resultF.step, tileSize, greyF) != StsOk)
            return pxs::ePxsPrimitiveFailed;
        if (resizeFailed(resizeSqrPixel(SrcView{maskF.data, maskF.step, bufferSize}, piece.sourceRoi, resultF,
                                        piece.place, sx, sy, piece.xShift, piece.yShift, interpolation, greyF)))
            return pxs::ePxsPrimitiveFailed;
        const auto* f = static_cast<const char*>(resultF.data);
        auto* m = static_cast<std::uint8_t*>(result.data);
        // Float weights sum to one within rounding.
        constexpr float kFull = 1.0f - 1e-5f;
        for (int y = piece.place.y; y < piece.place.y + piece.place.height; ++y) {
            const auto* row = reinterpret_cast<const float*>(f + static_cast<std::ptrdiff_t>(y) * resultF.step);
            for (int x = piece.place.x; x < piece.place.x + piece.place.width; ++x)
                m[static_cast<std::ptrdiff_t>(y) * result.step + x] = row[x] >= kFull ? 255 : 0;
        }
    }

    DstView resampled = toolkit::SupportDst(s.resampled.get(), tileSize.width, tileSize.height);
    if (resizeFailed(resizeSqrPixel(piece.source, piece.sourceRoi, resampled, piece.place, sx, sy, piece.xShift,
                                    piece.yShift, interpolation, layout)))
        return pxs::ePxsPrimitiveFailed;
    const int bpp = layout.pixelBytes();
    const Size placeSize{piece.place.width, piece.place.height};
    const Status copied = copyMasked(
        toolkit::PixelAt(static_cast<char*>(resampled.data), resampled.step, piece.place.x, piece.place.y, bpp),
        resampled.step,
        toolkit::PixelAt(static_cast<char*>(tile.data), tile.step, piece.place.x, piece.place.y, bpp), tile.step,
        placeSize, layout,
        reinterpret_cast<const std::uint8_t*>(
            toolkit::PixelAt(static_cast<char*>(result.data), result.step, piece.place.x, piece.place.y, 1)),
        result.step);
    return resizeFailed(copied) ? pxs::ePxsPrimitiveFailed : pxs::ePxsOk;
}

// Positions are exact when every term of their sums is a multiple of 2^-16
// below 2^33 (at most 49 bits) and the divisions are by powers of two:
// scales 2^-8 to 2^8, offsets on the 2^-16 grid, coordinates below 2^24.
constexpr double kResizeExactCoordinate = 16777216.0;

bool resizePowerOfTwo(double v)
{
    int e = 0;
    return v > 0 && std::frexp(v, &e) == 0.5 && e >= -7 && e <= 9;
}

bool resizeOnGrid(double v)
{
    const double t = v * 65536.0;
    return std::fabs(v) < kResizeExactCoordinate && t == std::floor(t);
}

bool resizeSmallRect(const TmplRect<int>& r)
{
    return std::abs(static_cast<double>(r.x0)) < kResizeExactCoordinate &&
           std::abs(static_cast<double>(r.x1)) < kResizeExactCoordinate &&
           std::abs(static_cast<double>(r.y0)) < kResizeExactCoordinate &&
           std::abs(static_cast<double>(r.y1)) < kResizeExactCoordinate;
}

// The source pixels [lo, hi] the linear taps of destination pixels [x0, x1)
// read with a nonzero weight, in image coordinates: each position rounded
// to 1/32 pixel as the kernel rounds it (exact here, see below).
// Kept in doubles: far positions need not fit an int.
void resizeLinearTaps(int x0, int x1, double scale, double off, double& lo, double& hi)
{
    const double first = std::floor(((x0 + 0.5 - off) / scale - 0.5) * 32 + 0.5);
    const double last = std::floor(((x1 - 1 + 0.5 - off) / scale - 0.5) * 32 + 0.5);
    lo = std::floor(first / 32);
    hi = std::floor(last / 32) + (last != std::floor(last / 32) * 32 ? 1 : 0);
}

// ceil(v / 2) for any sign.
long long resizeCeilHalf(long long v) { return v >= 0 ? (v + 1) / 2 : -((-v) / 2); }

// A linear halving with the offset n / 2 (n an integer): destination pixel
// X reads source pixels 2 X - n and the next, its centre 2 X - n + 1 telling
// the piece it belongs to. The outputs [first, last) of [begin, end) whose
// centre lies in [lo, hi), and true when their taps stay in [inLo, inHi).
bool resizeHalfSpan(int begin, int end, long long n, int lo, int hi, int inLo, int inHi, int& first, int& last)
{
    first = static_cast<int>(std::max<long long>(begin, resizeCeilHalf(lo + n - 1)));
    last = static_cast<int>(std::min<long long>(end, resizeCeilHalf(hi + n - 1)));
    return first < last && 2LL * first - n >= inLo && 2LL * (last - 1) - n + 1 < inHi;
}

// The halving of one piece straight from its source tile, when every tap
// of its outputs lies in that tile (no edge to repeat): the bytes of the
// fixed-point kernel (see HalfLinear8u.h). False leaves the piece to it.
bool resizeHalfPiece(const CPixImage* src, TmplPoint<long> srcTile, const TmplRect<int>& piece,
                     const toolkit::TileHold& out, const ImagePrims::Rect& place, long long nx, long long ny,
                     pxs::EPxsError& error)
{
    const int tw = src->GetTileWidth();
    const int th = src->GetTileHeight();
    const TmplRect<int> tile =
        TmplRect<int>(static_cast<int>(srcTile.x) * tw, static_cast<int>(srcTile.y) * th,
                      static_cast<int>(srcTile.x + 1) * tw, static_cast<int>(srcTile.y + 1) * th)
            .Intersect(src->GetImageRect());
    const int ox = out.OriginX();
    const int oy = out.OriginY();
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!resizeHalfSpan(ox + place.x, ox + place.x + place.width, nx, piece.x0, piece.x1, tile.x0, tile.x1, x0, x1) ||
        !resizeHalfSpan(oy + place.y, oy + place.y + place.height, ny, piece.y0, piece.y1, tile.y0, tile.y1, y0, y1))
        return false;
    toolkit::TileHold in;
    error = in.Take(src, srcTile, eGetTileRead);
    if (error != pxs::ePxsOk)
        return true;
    const char* from = in.Buffer()->GetData();
    const int fromStride = in.Buffer()->GetStride();
    char* to = out.Buffer()->GetData();
    const int toStride = out.Buffer()->GetStride();
    const long long column = 2LL * x0 - nx - in.OriginX();
    for (int y = y0; y < y1; ++y) {
        const long long row = 2LL * y - ny - in.OriginY();
        const auto* r0 = reinterpret_cast<const std::uint8_t*>(from + row * fromStride + column);
        HalfLinear8uRow(r0, r0 + fromStride, x1 - x0,
                        reinterpret_cast<std::uint8_t*>(to + static_cast<std::ptrdiff_t>(y - oy) * toStride + (x0 - ox)));
    }
    return true;
}

}  // namespace

pxs::EPxsError SImageSupport::ImageCopyResize(const CPixImage* src, const TmplRect<double>* srcRect, CPixImage* dst,
                                              const TmplRect<int>* dstRect, pxs::EInterpolation interpolation,
                                              void* low, void* high, pxs::ProgressCallback)
{
    if (!src || !dst || !src->GetTileMgr() || !dst->GetTileMgr())
        return pxs::ePxsBadParameter;
    if (src->GetDepth() != dst->GetDepth() || src->GetChannelNum() != dst->GetChannelNum() ||
        src->GetColorModel() != dst->GetColorModel())
        return pxs::ePxsFormatMismatch;
    const TmplRect<int>& sImage = src->GetImageRect();
    const TmplRect<double> s = srcRect ? *srcRect
                                       : TmplRect<double>(sImage.x0, sImage.y0, sImage.x1, sImage.y1);
    const TmplRect<int> d = dstRect ? *dstRect : dst->GetImageRect();
    const double sw = s.x1 - s.x0;
    const double sh = s.y1 - s.y0;
    if (!(sw > 0) || !(sh > 0) || !std::isfinite(sw) || !std::isfinite(sh))
        return pxs::ePxsBadParameter;
    if (d.x1 <= d.x0 || d.y1 <= d.y0)
        return pxs::ePxsOk;
    // destination = source * scale + offset (continuous coordinates).
    const double sx = (d.x1 - d.x0) / sw;
    const double sy = (d.y1 - d.y0) / sh;
    const double offX = d.x0 - s.x0 * sx;
    const double offY = d.y0 - s.y0 * sy;
    const toolkit::ScaleMapping mapping{sx, sy, offX, offY};
    const int border = toolkit::InterpolationBorder(interpolation);
    const int primInterpolation = toolkit::PrimInterpolation(interpolation);
    const bool interval = low || high;
    const ImagePrims::Layout layout = toolkit::LayoutOf(src);

    {
        // Nothing to copy: no scratch images either.
        CImageTilizer probe(dst, &d);
        TmplPoint<long> tile;
        TmplRect<int> part;
        if (!probe.GetNextTile(tile, part))
            return pxs::ePxsOk;
    }
    ResizeScratchSet scratch;
    if (!resizeMakeScratch(src, dst, border, interval, scratch))
        return pxs::ePxsNoMemory;
    // With a power-of-two scale and an offset on a fine binary grid every
    // position is exact whatever the buffer's origin, so a piece whose
    // linear taps stay in its own tile (or repeat the image's edge as the
    // border copy would) reads the tile itself, with the same bytes.
    const bool exactPositions = interpolation == pxs::eInterLinear && !interval && resizePowerOfTwo(sx) &&
                                resizePowerOfTwo(sy) && resizeOnGrid(offX) && resizeOnGrid(offY) &&
                                resizeSmallRect(sImage) && resizeSmallRect(d) && resizeSmallRect(dst->GetImageRect());

    // Halving grey bytes on the half-pixel grid averages whole 2 x 2 blocks.
    const bool halving = exactPositions && sx == 0.5 && sy == 0.5 && layout.depth == ImagePrims::Depth::U8 &&
                         layout.channels == 1 && 2 * offX == std::floor(2 * offX) && 2 * offY == std::floor(2 * offY);
    const long long halfNx = halving ? static_cast<long long>(2 * offX) : 0;
    const long long halfNy = halving ? static_cast<long long>(2 * offY) : 0;

    return toolkit::ForEachPiece(src, dst, d, mapping, [&](toolkit::TileHold& out, TmplPoint<long> srcTile,
                                                           const TmplRect<int>& piece, const ImagePrims::Rect& place) {
        pxs::EPxsError halfError = pxs::ePxsOk;
        if (halving && resizeHalfPiece(src, srcTile, piece, out, place, halfNx, halfNy, halfError))
            return halfError;
        ResizePiece p;
        p.place = place;
        toolkit::TileHold in;
        int ex = 0;
        int ey = 0;
        bool direct = border == 0;
        if (border > 0 && exactPositions) {
            TmplRect<int> grown(piece.x0 - border, piece.y0 - border, piece.x1 + border, piece.y1 + border);
            grown = grown.Intersect(sImage);
            const int tw = src->GetTileWidth();
            const int th = src->GetTileHeight();
            const TmplRect<int> tile = TmplRect<int>(static_cast<int>(srcTile.x) * tw, static_cast<int>(srcTile.y) * th,
                                                     static_cast<int>(srcTile.x + 1) * tw,
                                                     static_cast<int>(srcTile.y + 1) * th)
                                           .Intersect(sImage);
            double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
            resizeLinearTaps(out.OriginX() + place.x, out.OriginX() + place.x + place.width, sx, offX, x0, x1);
            resizeLinearTaps(out.OriginY() + place.y, out.OriginY() + place.y + place.height, sy, offY, y0, y1);
            auto inside = [](double lo, double hi, int grownBegin, int grownEnd, int tileBegin, int tileEnd,
                             int imageBegin, int imageEnd) {
                const bool low = lo >= std::max(grownBegin, tileBegin) || (grownBegin == imageBegin && tileBegin == imageBegin);
                const bool high = hi < std::min(grownEnd, tileEnd) || (grownEnd == imageEnd && tileEnd == imageEnd);
                return low && high;
            };
            direct = inside(x0, x1, grown.x0, grown.x1, tile.x0, tile.x1, sImage.x0, sImage.x1) &&
                     inside(y0, y1, grown.y0, grown.y1, tile.y0, tile.y1, sImage.y0, sImage.y1);
        }
        if (!direct) {
            TmplRect<int> grown(piece.x0 - border, piece.y0 - border, piece.x1 + border, piece.y1 + border);
            grown = grown.Intersect(sImage);
            const TmplPoint<long> origin(0, 0);
            const pxs::EPxsError error = ImageCopy(src, &grown, scratch.work.get(), &origin, nullptr, nullptr, nullptr);
            if (error != pxs::ePxsOk)
                return error;
            p.source = toolkit::SupportSrc(scratch.work.get(), grown.GetWidth(), grown.GetHeight());
            ex = grown.x0;
            ey = grown.y0;
        } else {
            const pxs::EPxsError error = in.Take(src, srcTile, eGetTileRead);
            if (error != pxs::ePxsOk)
                return error;
            p.source = in.Src();
            ex = in.OriginX();
            ey = in.OriginY();
        }
        p.sourceRoi = toolkit::PrimRect(piece, ex, ey);
        p.xShift = ex * sx + offX - out.OriginX();
        p.yShift = ey * sy + offY - out.OriginY();
        if (interval)
            return resizeThroughInterval(src, p, out.Dst(), sx, sy, primInterpolation, layout, low, high, scratch);
        if (resizeFailed(ImagePrims::resizeSqrPixel(p.source, p.sourceRoi, out.Dst(), p.place, sx, sy, p.xShift,
                                                    p.yShift, primInterpolation, layout)))
            return pxs::ePxsPrimitiveFailed;
        return pxs::ePxsOk;
    });
}
