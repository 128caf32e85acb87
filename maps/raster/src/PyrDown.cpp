#include <PixStore/ImageSupport.h>

#include "ToolkitTiles.h"

#include <PixStore/FilterKernel.h>
#include <PixStore/ImageTilizer.h>

#include <ImagePrims/Filters.h>
#include <ImagePrims/Geometry.h>

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace {

// The weighted 2 x 2 value with the image's last column or row repeated, for
// the pixels at an odd-sized edge that have no neighbour beyond.
template <class T>
void pyrEdgeValue(const char* base, int step, int x, int y, int xNext, int yNext, int channels, char* out)
{
    const T* p00 = reinterpret_cast<const T*>(base + static_cast<std::ptrdiff_t>(y) * step) + x * channels;
    const T* p10 = reinterpret_cast<const T*>(base + static_cast<std::ptrdiff_t>(y) * step) + xNext * channels;
    const T* p01 = reinterpret_cast<const T*>(base + static_cast<std::ptrdiff_t>(yNext) * step) + x * channels;
    const T* p11 = reinterpret_cast<const T*>(base + static_cast<std::ptrdiff_t>(yNext) * step) + xNext * channels;
    T* o = reinterpret_cast<T*>(out);
    for (int c = 0; c < channels; ++c) {
        if constexpr (std::is_floating_point_v<T>) {
            o[c] = 0.625f * p00[c] + 0.125f * (p10[c] + p01[c] + p11[c]);
        } else {
            // As the integer filter rounds: half away from zero, saturated.
            const int sum = 5 * p00[c] + p10[c] + p01[c] + p11[c];
            const int q = sum >= 0 ? (sum + 4) / 8 : -((-sum + 4) / 8);
            o[c] = static_cast<T>(q);
        }
    }
}

bool pyrFilterSupported(const ImagePrims::Layout& layout)
{
    if (layout.depth == ImagePrims::Depth::U8)
        return layout.channels == 1 || layout.channels == 3 || layout.channels == 4;
    return layout.channels == 1;
}

}  // namespace

pxs::EPxsError SImageSupport::PyrDown(CPixImage* src, const TmplRect<int>* srcRect, CPixImage* dst,
                                      const TmplRect<int>* dstRect, pxs::EPyramidAlgorithm algorithm, int factor,
                                      pxs::ProgressCallback)
{
    if (factor != 2)
        return pxs::ePxsBadParameter;
    if (algorithm != pxs::ePyrNearest && algorithm != pxs::ePyrWeighted && algorithm != pxs::ePyrColumn)
        return pxs::ePxsNotSupported;
    if (!src || !dst || !src->GetTileMgr() || !dst->GetTileMgr())
        return pxs::ePxsBadParameter;
    if (src->GetDepth() != dst->GetDepth() || src->GetChannelNum() != dst->GetChannelNum())
        return pxs::ePxsFormatMismatch;
    const TmplRect<int> s = srcRect ? *srcRect : src->GetImageRect();
    const TmplRect<int> d = dstRect ? *dstRect : dst->GetImageRect();
    if (s.IsEmpty() || d.IsEmpty())
        return pxs::ePxsOk;
    const double sx = static_cast<double>(d.GetWidth()) / s.GetWidth();
    const double sy = static_cast<double>(d.y1 - d.y0) / (s.y1 - s.y0);
    const double offX = d.x0 - s.x0 * sx;
    const double offY = d.y0 - s.y0 * sy;
    const toolkit::ScaleMapping mapping{sx, sy, offX, offY};
    const ImagePrims::Layout layout = toolkit::LayoutOf(src);
    const int bpp = layout.pixelBytes();
    const TmplRect<int>& sImage = src->GetImageRect();

    const int stw = src->GetTileWidth();
    const int sth = src->GetTileHeight();
    std::vector<char> scratch;
    if (algorithm == pxs::ePyrWeighted)
        scratch.resize(static_cast<std::size_t>(stw) * sth * bpp);
    const int scratchStep = stw * bpp;
    const C2x2PyrDownKernel kernel;
    const C2x2PyrDownKernelFP kernelFP;
    const C3x3ColPyrDownKernel column;
    const C3x3ColPyrDownKernelFP columnFP;

    return toolkit::ForEachPiece(src, dst, d, mapping, [&](toolkit::TileHold& out, TmplPoint<long> srcTile,
                                                           const TmplRect<int>& piece, const ImagePrims::Rect& place) {
        const int tx = out.OriginX();
        const int ty = out.OriginY();
        toolkit::TileHold in;
        pxs::EPxsError error = in.Take(src, srcTile, eGetTileRead);
        if (error != pxs::ePxsOk)
            return error;
        const int ox = in.OriginX();
        const int oy = in.OriginY();
        const ImagePrims::Rect roi = toolkit::PrimRect(piece, ox, oy);
        ImagePrims::Status status = ImagePrims::StsOk;
        if (algorithm == pxs::ePyrColumn) {
            const ImagePrims::Point at{place.x, place.y};
            if (layout.depth == ImagePrims::Depth::F32)
                status = ImagePrims::decimateColumn3_32f(in.Src(), roi, out.Dst(), at, columnFP.GetFloatTaps(), 2);
            else
                status = ImagePrims::decimateColumn3(in.Src(), roi, out.Dst(), at, column.GetShortTaps(), 2, layout);
        } else {
            // Buffer pixel (0, 0) sits at (ex, ey) of the source image.
            ImagePrims::SrcView from = in.Src();
            ImagePrims::Rect fromRoi = roi;
            int ex = ox;
            int ey = oy;
            if (algorithm == pxs::ePyrWeighted) {
                if (!pyrFilterSupported(layout))
                    return pxs::ePxsPrimitiveFailed;
                // The weighted value of piece pixel (x, y) lands at
                // scratch (x, y); it reads (x + 1, y + 1) too.
                const int fw = roi.width - 1;
                const int fh = roi.height - 1;
                ImagePrims::DstView sc{scratch.data(), scratchStep, ImagePrims::Size{stw, sth}};
                if (fw > 0 && fh > 0) {
                    const ImagePrims::Rect fromCells{roi.x + 1, roi.y + 1, fw, fh};
                    const ImagePrims::Rect toCells{0, 0, fw, fh};
                    const ImagePrims::Point anchor{kernel.GetAnchorX(), kernel.GetAnchorY()};
                    status = layout.depth == ImagePrims::Depth::F32
                                 ? ImagePrims::filter32f(in.Src(), fromCells, sc, toCells,
                                                         kernelFP.GetFloatCoefficients(), ImagePrims::Size{2, 2},
                                                         anchor)
                                 : ImagePrims::filter(in.Src(), fromCells, sc, toCells,
                                                      kernel.GetIntCoefficients(), ImagePrims::Size{2, 2}, anchor,
                                                      kernel.GetDivisor(), layout);
                    if (status != ImagePrims::StsOk)
                        return pxs::ePxsPrimitiveFailed;
                }
                // The last column and row: at the image's edge the edge
                // repeats; inside, the next piece's first pixels do not
                // reach an output here (pieces start on even pixels).
                const bool rightEdge = piece.x1 == sImage.x1;
                const bool bottomEdge = piece.y1 == sImage.y1;
                const char* base = in.Buffer()->GetData();
                const int step = in.Buffer()->GetStride();
                auto edge = [&](int x, int y, int xn, int yn) {
                    char* o = toolkit::PixelAt(scratch.data(), scratchStep, x - roi.x, y - roi.y, bpp);
                    if (layout.depth == ImagePrims::Depth::F32)
                        pyrEdgeValue<float>(base, step, x, y, xn, yn, 1, o);
                    else if (layout.depth == ImagePrims::Depth::S16)
                        pyrEdgeValue<std::int16_t>(base, step, x, y, xn, yn, 1, o);
                    else
                        pyrEdgeValue<std::uint8_t>(base, step, x, y, xn, yn, layout.channels, o);
                };
                const int lastX = roi.x + roi.width - 1;
                const int lastY = roi.y + roi.height - 1;
                if (rightEdge)
                    for (int y = roi.y; y < lastY; ++y)
                        edge(lastX, y, lastX, y + 1);
                if (bottomEdge)
                    for (int x = roi.x; x < lastX; ++x)
                        edge(x, lastY, x + 1, lastY);
                if (rightEdge && bottomEdge)
                    edge(lastX, lastY, lastX, lastY);
                const int usedW = rightEdge ? roi.width : fw;
                const int usedH = bottomEdge ? roi.height : fh;
                if (usedW <= 0 || usedH <= 0)
                    return pxs::ePxsOk;
                from = ImagePrims::SrcView{scratch.data(), scratchStep, ImagePrims::Size{usedW, usedH}};
                fromRoi = ImagePrims::Rect{0, 0, usedW, usedH};
                ex = piece.x0;
                ey = piece.y0;
            }
            // A quarter of a destination pixel more, so that each output
            // pixel takes the even source pixel exactly.
            const double xShift = ex * sx + offX - tx + 0.25;
            const double yShift = ey * sy + offY - ty + 0.25;
            status = ImagePrims::resizeSqrPixel(from, fromRoi, out.Dst(), place, sx, sy, xShift, yShift,
                                                ImagePrims::InterNearest, layout);
        }
        if (status != ImagePrims::StsOk)
            return pxs::ePxsPrimitiveFailed;
        return pxs::ePxsOk;
    });
}
