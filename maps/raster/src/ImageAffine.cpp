/*
 * Copies an image through an affine transform by walking the destination in blocks: each block is
 * mapped back to a source footprint, both are loaded into buffers, and the warped block is
 * composed into the destination. A footprint that is too large abandons the walk, which starts
 * again with blocks half the size and in the end falls back to resizing pixel by pixel. The
 * rectangle helpers bound a transformed quad, crop a pair of rectangles in step and hand out
 * transform coefficients.
 */
#include <PixStore/ImageSupport.h>

#include "ToolkitTiles.h"

#include <PixStore/AffineTransform.h>
#include <PixStore/ImageTilizer.h>
#include <PixStore/ImgBuffer.h>

#include <ImagePrims/Geometry.h>

#include <cmath>
#include <memory>

namespace {

// Longest side, in source pixels, of the footprint one block may load; exactly 2048 still passes.
constexpr int kAffineMaxFootprint = 2048;

// Floor of the lower corner, ceiling of the upper corner plus one.
TmplRect<int> affineWiden(const TmplRect<double>& r)
{
    // For example, 1.2 .. 4.5 becomes 1 .. 6, and whole bounds 0 .. 4 still grow to 0 .. 5.
    return TmplRect<int>(static_cast<int>(std::floor(r.x0)), static_cast<int>(std::floor(r.y0)),
                         static_cast<int>(std::ceil(r.x1)) + 1, static_cast<int>(std::ceil(r.y1)) + 1);
}

int affineWarpInterpolation(pxs::EInterpolation interpolation)
{
    switch (interpolation) {
    case pxs::eInterNearest: return ImagePrims::InterNearest;
    case pxs::eInterLinear: return ImagePrims::InterLinear;
    case pxs::eInterCubic: return ImagePrims::InterCubic;
    default: return toolkit::PrimInterpolation(interpolation);
    }
}

// Restart means a footprint was too large for this block size; with Done, the result set alongside
// is final.
enum class AffinePass { Done, Restart };

}  // namespace

// Bounding box of the four corners in whatever order they come, since a rotation or a flip can
// make any of them the extreme one.
bool SImageSupport::QuadToRect(const TmplPoint<double> quad[4], TmplRect<double>& out)
{
    out.x0 = out.x1 = quad[0].x;
    out.y0 = out.y1 = quad[0].y;
    for (int i = 1; i < 4; ++i) {
        out.x0 = std::min(out.x0, quad[i].x);
        out.x1 = std::max(out.x1, quad[i].x);
        out.y0 = std::min(out.y0, quad[i].y);
        out.y1 = std::max(out.y1, quad[i].y);
    }
    return true;
}

bool SImageSupport::CropRects(const CPixImage* a, const CPixImage* b, TmplRect<int>& ra, TmplRect<int>& rb)
{
    // Equal sizes are required because the crops below pair the pixels of the two rectangles by
    // offset.
    if (!a || !b || ra.GetWidth() != rb.GetWidth() || ra.GetHeight() != rb.GetHeight())
        return false;
    // What is cut from one side of r is cut from the same side of other, so the pairing holds.
    // With an image starting at 0, r = -10 .. 50 and other = 0 .. 60 become 0 .. 50 and 10 .. 60.
    auto cropAgainst = [](const TmplRect<int>& image, TmplRect<int>& r, TmplRect<int>& other) {
        if (r.x0 < image.x0) {
            other.x0 += image.x0 - r.x0;
            r.x0 = image.x0;
        }
        if (r.x1 > image.x1) {
            other.x1 -= r.x1 - image.x1;
            r.x1 = image.x1;
        }
        if (r.y0 < image.y0) {
            other.y0 += image.y0 - r.y0;
            r.y0 = image.y0;
        }
        if (r.y1 > image.y1) {
            other.y1 -= r.y1 - image.y1;
            r.y1 = image.y1;
        }
    };
    cropAgainst(a->GetImageRect(), ra, rb);
    // This second crop can only shrink ra, so ra stays inside a's image. Rectangles that miss an
    // image come out with no width or height and give false, though both may have been changed by
    // then.
    cropAgainst(b->GetImageRect(), rb, ra);
    return ra.GetWidth() > 0 && ra.GetHeight() > 0 && rb.GetWidth() > 0 && rb.GetHeight() > 0;
}

bool SImageSupport::GetAffineTransform(const TmplRect<int>& src, const TmplRect<int>& dst, double coeffs[2][3])
{
    const CAffineTransform t(src, TmplRect<double>(dst.x0, dst.y0, dst.x1, dst.y1));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            coeffs[r][c] = t.GetParams()[r][c];
    return true;
}

pxs::EPxsError SImageSupport::ImageCopyAffine(const CPixImage* src, CPixImage* dst, const TmplRect<int>* dstRect,
                                              const CAffineTransform& srcToDst, pxs::EInterpolation interpolation,
                                              int blockSize, pxs::ProgressCallback progress)
{
    if (!src || !dst || !src->GetTileMgr() || !dst->GetTileMgr())
        return pxs::ePxsBadParameter;
    // Nothing here converts pixels: the warp gets a single layout, taken from src, for both sides.
    if (src->GetDepth() != dst->GetDepth() || src->GetChannelNum() != dst->GetChannelNum() ||
        src->GetColorModel() != dst->GetColorModel())
        return pxs::ePxsFormatMismatch;
    // Extra source pixels taken around a footprint for the interpolation's neighbours, capped at
    // 2.
    const int w = toolkit::InterpolationBorder(interpolation) > 1 ? 2 : toolkit::InterpolationBorder(interpolation);
    const TmplRect<int>& sImage = src->GetImageRect();
    TmplPoint<double> corners[4];
    srcToDst.DirectTransform(sImage, corners);
    TmplRect<double> bounds;
    QuadToRect(corners, bounds);
    const TmplRect<int> region = affineWiden(bounds).Intersect(dstRect ? *dstRect : dst->GetImageRect());
    if (region.IsEmpty())
        return pxs::ePxsOk;
    if (blockSize <= 0)
        blockSize = dst->GetTileWidth() > 0 ? dst->GetTileWidth() : dst->GetWidth();

    // Block buffers are made once and grown when a footprint needs more.
    std::unique_ptr<CImgBuffer> blockBuffer;
    std::unique_ptr<CImgBuffer> sourceBuffer;
    const CAffineTransform dstToSrc = srcToDst.GetInverse();

    // Last resort once blocks have shrunk to one pixel. Each destination pixel is a resize of its
    // own, from a source window 1 + 2w wide around the point it maps back to. Progress is passed
    // on only from here.
    auto pixelByPixel = [&]() -> pxs::EPxsError {
        for (int y = region.y0; y < region.y1; ++y)
            for (int x = region.x0; x < region.x1; ++x) {
                double u = x;
                double v = y;
                srcToDst.InverseTransform(1, &u, &v, 1);
                const TmplRect<double> from(u - w, v - w, u + 1 + w, v + 1 + w);
                const TmplRect<int> to(x, y, x + 1, y + 1);
                const pxs::EPxsError error =
                    ImageCopyResize(src, &from, dst, &to, interpolation, nullptr, nullptr, progress);
                if (error != pxs::ePxsOk)
                    return error;
            }
        return pxs::ePxsOk;
    };

    auto blocks = [&](int size, pxs::EPxsError& result) -> AffinePass {
        CImageRectizer cells(dst, &region, size, size);
        TmplPoint<long> cell;
        TmplRect<int> block;
        while (cells.GetNextTile(cell, block)) {
            if (block.IsEmpty())
                continue;
            TmplPoint<double> back[4];
            // A block that cannot be mapped back ends the whole copy, with ePxsOk.
            if (!srcToDst.InverseTransform(block, back)) {
                result = pxs::ePxsOk;
                return AffinePass::Done;
            }
            if (!dst->HasSomethingEnabled(block))
                continue;
            TmplRect<double> backBounds;
            QuadToRect(back, backBounds);
            TmplRect<int> footprint = affineWiden(backBounds).Intersect(sImage);
            // The margin is added only to a footprint that meets the image; otherwise widening an
            // empty one at the border could make it look occupied.
            if (!footprint.IsEmpty()) {
                footprint = TmplRect<int>(footprint.x0 - w, footprint.y0 - w, footprint.x1 + w, footprint.y1 + w)
                                .Intersect(sImage);
            }
            // Tested before this block's buffers are touched. Blocks composed earlier in the walk
            // are done again after the restart.
            if (footprint.GetWidth() > kAffineMaxFootprint || footprint.GetHeight() > kAffineMaxFootprint)
                return AffinePass::Restart;
            if (!blockBuffer)
                blockBuffer = std::make_unique<CImgBuffer>(dst, size, size, false);
            TmplRect<int> target = block;
            if (blockBuffer->SetRect(target, true) != CImgBuffer::eImgBufOk) {
                result = pxs::ePxsNotFound;
                return AffinePass::Done;
            }
            if (footprint.IsEmpty())
                continue;
            // The block starts from the destination's present pixels, so those the warp does not
            // write are composed back as they were. A failed read skips this block, not the copy.
            if (blockBuffer->CopyFromRefImage() != CImgBuffer::eImgBufOk)
                continue;
            // The const_cast is for the buffer's constructor: this buffer is filled from src and
            // never composed back.
            if (!sourceBuffer)
                sourceBuffer = std::make_unique<CImgBuffer>(const_cast<CPixImage*>(src), footprint.GetWidth(),
                                                            footprint.GetHeight(), false);
            TmplRect<int> from = footprint;
            if (sourceBuffer->SetRect(from, true) != CImgBuffer::eImgBufOk) {
                result = pxs::ePxsNotFound;
                return AffinePass::Done;
            }
            if (sourceBuffer->CopyFromRefImage() != CImgBuffer::eImgBufOk)
                continue;
            // Block-buffer pixels to footprint-buffer positions.
            const CAffineTransform local =
                CAffineTransform::InvTByAByT(from.x0, from.y0, dstToSrc, target.x0, target.y0);
            // With a shift of +30 from source to destination, a block at x = 100 and a footprint
            // at x = 68, block pixel 0 is destination 100, source 70 and so footprint position 2.
            double coeffs[2][3];
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 3; ++c)
                    coeffs[r][c] = local.GetParams()[r][c];
            const CPixImage* fp = sourceBuffer->GetImage();
            const CPixImage* bp = blockBuffer->GetImage();
            const ImagePrims::Status status = ImagePrims::warpAffineBack(
                toolkit::SupportSrc(fp, from.GetWidth(), from.GetHeight()),
                ImagePrims::Rect{0, 0, from.GetWidth(), from.GetHeight()},
                toolkit::SupportDst(bp, target.GetWidth(), target.GetHeight()),
                ImagePrims::Rect{0, 0, target.GetWidth(), target.GetHeight()}, coeffs,
                affineWarpInterpolation(interpolation), toolkit::LayoutOf(src));
            // A block whose warp fails is not composed, and the walk goes on.
            if (status == ImagePrims::StsOk)
                blockBuffer->ComposeWithRefImage(nullptr);
        }
        result = pxs::ePxsOk;
        return AffinePass::Done;
    };

    while (blockSize > 1) {
        pxs::EPxsError result = pxs::ePxsOk;
        if (blocks(blockSize, result) == AffinePass::Done)
            return result;
        // Rounding up keeps the size from reaching 0: 5 gives 3, 2, then 1, which ends the loop. A
        // caller's block size of 1 goes straight to the pixel loop.
        blockSize = (blockSize + 1) / 2;
    }
    return pixelByPixel();
}
