/*
 * Sets, combines, reads and writes pixels of images, and dumps float images as text. Most
 * functions work on the one buffer of a single-tile image; ImageSet instead walks an image tile by
 * tile. Each checks its arguments, turns image coordinates into buffer coordinates and hands the
 * arithmetic to ImagePrims, whose status becomes the library's error code. The fill functions
 * share one helper that works purely in buffer coordinates, so callers must subtract the image's
 * or tile's origin first.
 */
#include <PixStore/ImageSupport.h>

#include "ToolkitTiles.h"

#include <PixStore/ImageTilizer.h>
#include <PixStore/IppImage.h>

#include <ImagePrims/Pixels.h>

#include <opencv2/core/types_c.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// A single-tile image's buffer, or null.
char* mathBuffer(const CPixImage* image, int* stride)
{
    // Also takes a null image, so callers can pass their arguments in unchecked. The stride is
    // written only when the buffer is asked for.
    return image && image->IsSingleTile() ? image->GetRowDataPtr(stride) : nullptr;
}

// Right and bottom edges are exclusive, so a rectangle ending at x1 of the image is still inside.
// An empty rectangle passes, an inverted one doesn't.
bool mathInside(const TmplRect<int>& r, const CPixImage* image)
{
    const TmplRect<int>& whole = image->GetImageRect();
    return r.x0 >= whole.x0 && r.y0 >= whole.y0 && r.x1 <= whole.x1 && r.y1 <= whole.y1 && r.x0 <= r.x1 &&
           r.y0 <= r.y1;
}

// Address of the rectangle's first pixel. The image's origin is taken off: in an image starting at
// x = 100, a rectangle at 110 begins in column 10.
char* mathAt(char* data, int stride, const CPixImage* image, const TmplRect<int>& r)
{
    const TmplRect<int>& whole = image->GetImageRect();
    return toolkit::PixelAt(data, stride, r.x0 - whole.x0, r.y0 - whole.y0, image->GetPixelByteSize());
}

// The rectangle set on a buffer (buffer coordinates), through an optional mask.
ImagePrims::Status mathSetRect(char* data, int stride, const ImagePrims::Layout& layout, const TmplRect<int>& r,
                               const void* value, pxs::EChannelSelection selection, const char* mask,
                               int maskStride)
{
    using namespace ImagePrims;
    if (!data || !value)
        return StsNullPtr;
    const Size size{r.GetWidth(), r.GetHeight()};
    if (size.width < 0 || size.height < 0)
        return StsBadArg;
    char* at = toolkit::PixelAt(data, stride, r.x0, r.y0, layout.pixelBytes());
    // The mask has one byte per pixel and is addressed with the same coordinates as the image, so
    // both buffers must start at the same pixel.
    const auto* m = mask ? reinterpret_cast<const std::uint8_t*>(toolkit::PixelAt(const_cast<char*>(mask), maskStride,
                                                                                r.x0, r.y0, 1))
                         : nullptr;
    const int k = static_cast<int>(selection);
    // A selection outside 1..4 means the whole pixel, and so does any selection on a one-channel
    // image.
    const bool all = k < 1 || k > 4 || layout.channels == 1;
    if (!all) {
        // Setting a single channel works for 8-bit images without a mask, and only for a channel
        // the image has.
        if (m || layout.depth != Depth::U8 || k > layout.channels)
            return StsUnsupported;
        // Selections count channels from 1, setChannel from 0.
        return setChannel(value, at, stride, size, layout, k - 1);
    }
    return m ? setMasked(value, at, stride, size, layout, m, maskStride) : set(value, at, stride, size, layout);
}

}  // namespace

// Fills rect, or the whole image when it is null, and returns the ImagePrims status as is. The
// rectangle is in image coordinates and must lie inside the image.
IppStatus IppImageSet(CPixImage* image, void* value, const TmplRect<int>* rect, pxs::EChannelSelection selection,
                      CPixImage* mask)
{
    if (!image || !value)
        return ImagePrims::StsNullPtr;
    int stride = 0;
    char* data = image->GetRowDataPtr(&stride);
    if (!data)
        return ImagePrims::StsBadArg;
    const TmplRect<int>& whole = image->GetImageRect();
    const TmplRect<int> r = rect ? *rect : whole;
    if (!mathInside(r, image))
        return ImagePrims::StsBadArg;
    int maskStride = 0;
    const char* maskData = nullptr;
    if (mask) {
        maskData = mask->GetRowDataPtr(&maskStride);
        // The mask may be larger than the image but not smaller. Its origin isn't compared: the
        // upper left corners of both buffers are laid on each other.
        if (!maskData || mask->GetChannelNum() != 1 || mask->GetDepth() != pxs::ePixelDepth8 ||
            mask->GetImageRect().x1 - mask->GetImageRect().x0 < whole.x1 - whole.x0 ||
            mask->GetImageRect().y1 - mask->GetImageRect().y0 < whole.y1 - whole.y0)
            return ImagePrims::StsBadArg;
    }
    // For an image with origin (100, 50), the rectangle (110, 60)-(120, 70) becomes (10, 10)-(20,
    // 20).
    const TmplRect<int> inBuffer(r.x0 - whole.x0, r.y0 - whole.y0, r.x1 - whole.x0, r.y1 - whole.y0);
    return mathSetRect(data, stride, toolkit::LayoutOf(image), inBuffer, value, selection, maskData, maskStride);
}

// Compares position as well as size: two 10 by 10 images with different origins don't match.
// sameTiles also asks for equal tile dimensions, which makes a tile index mean the same area in
// both. A null image matches nothing.
bool SImageSupport::SameSize(const CPixImage* a, const CPixImage* b, bool sameTiles)
{
    if (!a || !b)
        return false;
    const TmplRect<int>& ra = a->GetImageRect();
    const TmplRect<int>& rb = b->GetImageRect();
    if (ra.x0 != rb.x0 || ra.y0 != rb.y0 || ra.x1 != rb.x1 || ra.y1 != rb.y1)
        return false;
    return !sameTiles || (a->GetTileWidth() == b->GetTileWidth() && a->GetTileHeight() == b->GetTileHeight());
}

// Applies a per-pixel operation to two single-tile images of the same type, rectangle and stride.
// srcRect applies to both sources; dstRect may lie elsewhere in the destination but must have the
// same width and height.
pxs::EPxsError SImageSupport::FastImageMathOp(const CPixImage* a, const CPixImage* b, CPixImage* dst,
                                              EMathOperation operation, const TmplRect<int>* srcRect,
                                              const TmplRect<int>* dstRect)
{
    int sa = 0;
    int sb = 0;
    int sd = 0;
    char* da = mathBuffer(a, &sa);
    char* db = mathBuffer(b, &sb);
    char* dd = mathBuffer(dst, &sd);
    if (!da || !db || !dd)
        return pxs::ePxsBadParameter;
    if (a->GetImageRect() != b->GetImageRect() || sa != sb || !a->IsSameType(b) || !a->IsSameType(dst))
        return pxs::ePxsIncompatible;
    const TmplRect<int> rs = srcRect ? *srcRect : a->GetImageRect();
    const TmplRect<int> rd = dstRect ? *dstRect : dst->GetImageRect();
    if (rs.GetWidth() != rd.GetWidth() || rs.GetHeight() != rd.GetHeight())
        return pxs::ePxsIncompatible;
    if (!mathInside(rs, a) || !mathInside(rd, dst))
        return pxs::ePxsOutside;
    // Turned away before the switch, which has no default: an unknown operation would otherwise
    // leave the status at OK with nothing written.
    if (operation != eMathAdd && operation != eMathSubtract && operation != eMathMultiply)
        return pxs::ePxsNotSupported;
    const ImagePrims::Size size{rs.GetWidth(), rs.GetHeight()};
    const ImagePrims::Layout layout = toolkit::LayoutOf(a);
    const char* pa = mathAt(da, sa, a, rs);
    const char* pb = mathAt(db, sb, b, rs);
    char* pd = mathAt(dd, sd, dst, rd);
    ImagePrims::Status status = ImagePrims::StsOk;
    switch (operation) {
    case eMathAdd: status = ImagePrims::add(pa, sa, pb, sb, pd, sd, size, layout); break;
    case eMathSubtract: status = ImagePrims::sub(pa, sa, pb, sb, pd, sd, size, layout); break;
    case eMathMultiply: status = ImagePrims::mul(pa, sa, pb, sb, pd, sd, size, layout); break;
    }
    return status == ImagePrims::StsOk ? pxs::ePxsOk : pxs::ePxsPrimitiveFailed;
}

// Subtracts a constant from each pixel of srcRect; the other constant operations are refused. With
// reverse set, the result is the constant minus the pixel.
pxs::EPxsError SImageSupport::FastImageMathSOp(const CPixImage* src, CPixImage* dst, EMathOperationS operation,
                                               void* value, const TmplRect<int>* srcRect, const TmplRect<int>* dstRect,
                                               bool reverse)
{
    int ss = 0;
    int sd = 0;
    char* ds = mathBuffer(src, &ss);
    char* dd = mathBuffer(dst, &sd);
    if (!ds || !dd || !value)
        return pxs::ePxsBadParameter;
    if (operation != eMathSubtractS)
        return pxs::ePxsNotSupported;
    if (!src->IsSameType(dst))
        return pxs::ePxsIncompatible;
    const TmplRect<int> rs = srcRect ? *srcRect : src->GetImageRect();
    const TmplRect<int> rd = dstRect ? *dstRect : dst->GetImageRect();
    if (rs.GetWidth() != rd.GetWidth() || rs.GetHeight() != rd.GetHeight())
        return pxs::ePxsIncompatible;
    if (!mathInside(rs, src) || !mathInside(rd, dst))
        return pxs::ePxsOutside;
    // Reverse goes through a negative intermediate and a float factor, so it is limited to float
    // pixels, and this is settled before the destination is touched.
    if (reverse && src->GetDepth() != pxs::ePixelDepth32F)
        return pxs::ePxsPrimitiveFailed;
    const ImagePrims::Size size{rs.GetWidth(), rs.GetHeight()};
    const ImagePrims::Layout layout = toolkit::LayoutOf(src);
    char* pd = mathAt(dd, sd, dst, rd);
    if (ImagePrims::subC(mathAt(ds, ss, src, rs), ss, value, pd, sd, size, layout) != ImagePrims::StsOk)
        return pxs::ePxsPrimitiveFailed;
    // Negates the difference in place: for pixel 3 and value 10, 3 - 10 = -7 becomes 7. If this
    // second step fails, the destination has already been overwritten by the first.
    if (reverse) {
        const float minusOne = -1.0f;
        if (ImagePrims::mulC(pd, sd, &minusOne, pd, sd, size, layout) != ImagePrims::StsOk)
            return pxs::ePxsPrimitiveFailed;
    }
    return pxs::ePxsOk;
}

// Fills a region of an image with any number of tiles, taking each tile for writing in turn. On an
// error the tiles already done keep the new value.
pxs::EPxsError SImageSupport::ImageSet(CPixImage* image, void* value, pxs::EChannelSelection selection,
                                       TmplRect<int>* rect, const CPixImage* mask, pxs::ProgressCallback)
{
    if (!image || !value || !image->GetTileMgr())
        return pxs::ePxsBadParameter;
    if (mask) {
        if (mask->GetChannelNum() != 1 || mask->GetDepth() != pxs::ePixelDepth8 || !mask->GetTileMgr())
            return pxs::ePxsBadParameter;
        // The loop takes the mask's tile by the image's tile index and uses one set of coordinates
        // for both, which holds only if origin, size and tile dimensions agree.
        if (!SameSize(image, mask, true))
            return pxs::ePxsIncompatible;
    }
    const TmplRect<int> region = rect ? *rect : image->GetImageRect();
    const ImagePrims::Layout layout = toolkit::LayoutOf(image);
    CImageTilizer tiles(image, &region);
    TmplPoint<long> tile;
    TmplRect<int> r;
    while (tiles.GetNextTile(tile, r)) {
        if (r.IsEmpty())
            continue;
        toolkit::TileHold out;
        pxs::EPxsError error = out.Take(image, tile, eGetTileWrite);
        if (error != pxs::ePxsOk)
            return error;
        toolkit::TileHold m;
        if (mask) {
            error = m.Take(mask, tile, eGetTileRead);
            if (error != pxs::ePxsOk)
                return error;
        }
        // From image to tile coordinates: in a tile with origin x = 256, a region from 300 to 400
        // becomes 44 to 144.
        const TmplRect<int> inTile(r.x0 - out.OriginX(), r.y0 - out.OriginY(), r.x1 - out.OriginX(),
                                   r.y1 - out.OriginY());
        if (mathSetRect(out.Buffer()->GetData(), out.Buffer()->GetStride(), layout, inTile, value, selection,
                        mask ? m.Buffer()->GetData() : nullptr, mask ? m.Buffer()->GetStride() : 0) !=
            ImagePrims::StsOk)
            return pxs::ePxsPrimitiveFailed;
    }
    return pxs::ePxsOk;
}

// Single-tile counterpart of ImageSet that makes one call on the whole buffer. A rectangle
// reaching outside the image is refused with ePxsOutside rather than clipped.
pxs::EPxsError SImageSupport::FastImageSet(CPixImage* image, void* value, TmplRect<int>* rect,
                                           pxs::EChannelSelection selection, const CPixImage* mask)
{
    int stride = 0;
    char* data = mathBuffer(image, &stride);
    if (!data || !value)
        return pxs::ePxsBadParameter;
    int maskStride = 0;
    const char* maskData = nullptr;
    if (mask) {
        maskData = mathBuffer(mask, &maskStride);
        if (!maskData || mask->GetChannelNum() != 1 || mask->GetDepth() != pxs::ePixelDepth8)
            return pxs::ePxsBadParameter;
        // Needed because the mask is read at the image's buffer coordinates; a smaller mask would
        // be read past its end.
        if (!SameSize(image, mask, true))
            return pxs::ePxsIncompatible;
    }
    const TmplRect<int> r = rect ? *rect : image->GetImageRect();
    if (!mathInside(r, image))
        return pxs::ePxsOutside;
    const TmplRect<int>& whole = image->GetImageRect();
    const TmplRect<int> inBuffer(r.x0 - whole.x0, r.y0 - whole.y0, r.x1 - whole.x0, r.y1 - whole.y0);
    return mathSetRect(data, stride, toolkit::LayoutOf(image), inBuffer, value, selection, maskData, maskStride) ==
                   ImagePrims::StsOk
               ? pxs::ePxsOk
               : pxs::ePxsPrimitiveFailed;
}

namespace {

// Copies one pixel, or one channel of it, between the image and the caller's memory; write selects
// the direction. x and y count from the buffer's upper left corner, not in image coordinates as
// the rectangles above do.
pxs::EPxsError mathPixel(CPixImage* image, int x, int y, void* value, pxs::EChannelSelection selection, bool write)
{
    int stride = 0;
    char* data = mathBuffer(image, &stride);
    if (!data || !value)
        return pxs::ePxsBadParameter;
    const TmplRect<int>& whole = image->GetImageRect();
    if (x < 0 || y < 0 || x >= whole.GetWidth() || y >= whole.GetHeight())
        return pxs::ePxsOutside;
    // The depth's enum value is used as the number of bytes per channel, both for the offset and
    // for the length of the copy.
    const int depth = static_cast<int>(image->GetDepth());
    const int k = static_cast<int>(selection);
    if (k < 0 || k > 4 || k > image->GetChannelNum())
        return pxs::ePxsBadParameter;
    char* at = toolkit::PixelAt(data, stride, x, y, image->GetPixelByteSize());
    // Selection 0 copies the whole pixel. With a depth value of 4, selection 3 starts 8 bytes into
    // the pixel and copies 4 bytes.
    const int bytes = k == 0 ? image->GetPixelByteSize() : depth;
    if (k > 0)
        at += (k - 1) * depth;
    if (write)
        std::memcpy(at, value, static_cast<std::size_t>(bytes));
    else
        std::memcpy(value, at, static_cast<std::size_t>(bytes));
    return pxs::ePxsOk;
}

}  // namespace

// value must supply a whole pixel in the image's own format for selection 0, or a single channel
// sample otherwise.
pxs::EPxsError SImageSupport::FastImageSetPixel(CPixImage* image, int x, int y, void* value,
                                                pxs::EChannelSelection selection)
{
    return mathPixel(image, x, y, value, selection, true);
}

// value must have room for a whole pixel for selection 0, or for one channel sample otherwise; it
// is left untouched on an error.
pxs::EPxsError SImageSupport::FastImageGetPixel(CPixImage* image, int x, int y, void* value,
                                                pxs::EChannelSelection selection)
{
    return mathPixel(image, x, y, value, selection, false);
}

bool SImageSupport::SaveFpImageAsText(const char* path, IplImage* image)
{
    if (!path || !image || !image->imageData || image->depth != IPL_DEPTH_32F || image->nChannels != 1)
        return false;
    // Closes the file on the early returns; the last line takes the file back to close it itself.
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "w"));
    if (!file)
        return false;
    // The C locale's decimal point whatever the process's locale.
    char text[64];
    for (int y = 0; y < image->height; ++y) {
        // Rows are found through widthStep because they can be padded. Widening y first keeps the
        // product from overflowing int in large images.
        const auto* row = reinterpret_cast<const float*>(image->imageData + static_cast<std::ptrdiff_t>(y) * image->widthStep);
        for (int x = 0; x < image->width; ++x) {
            // Two bytes are held back, which leaves room for the space added below. The longest
            // finite float, about -3.4e38, takes 44 characters in this format and so fits.
            const auto done = std::to_chars(text, text + sizeof text - 2, static_cast<double>(row[x]),
                                            std::chars_format::fixed, 3);
            char* end = done.ec == std::errc() ? done.ptr : text;
            *end++ = ' ';
            if (std::fwrite(text, 1, static_cast<std::size_t>(end - text), file.get()) != static_cast<std::size_t>(end - text))
                return false;
        }
        if (std::fputc('\n', file.get()) == EOF)
            return false;
    }
    // Buffered text may reach the disk only on closing, so the result of fclose counts as part of
    // the success. release() keeps the deleter from closing the file a second time.
    return std::fclose(file.release()) == 0;
}
