/*
 * Filters tiled images with Gaussian, kernel and general linear filters, and turns elevation
 * rasters into shaded grey images. The tiled entry points meet in one loop that walks the
 * destination in blocks, gathers each block's source pixels plus the filter's reach into a scratch
 * window, filters there and copies the middle out. Source pixels outside the image count as zero.
 * An 8-bit Gaussian between two different images can skip parts of that path, reading source tiles
 * or writing destination tiles directly. The tiled entry points turn OpenCV exceptions and failed
 * allocations into error codes.
 */
#include <PixStore/ImageSupport.h>

#include "FixedGaussian.h"
#include "GaussianFromTiles.h"
#include "ToolkitTiles.h"

#include <PixStore/FilterKernel.h>
#include <PixStore/ImageTilizer.h>
#include <PixStore/TileBufferMgr.h>

#include <ImagePrims/Filters.h>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/core/types_c.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Hands a support image back through DestroySupportImage, so the many early returns below release
// their scratch images without extra code.
struct FilterSupportDeleter {
    void operator()(CPixImage* image) const { SImageSupport::DestroySupportImage(image); }
};
using FilterScratch = std::unique_ptr<CPixImage, FilterSupportDeleter>;

// Selects the engine and which arguments count. Gaussian uses radius and sigma and ignores the
// kernel; Kernel runs OpenCV's filter2D on the coefficients as they stand; General calls
// ImagePrims, which for integer pixels also receives the kernel's divisor.
enum class FilterKind { Gaussian, Kernel, General };

// Widest block, in pixels, a row of destination tiles is filtered in.
constexpr int kFilterStripWidth = 4096;

// Pixels the filter reads before and after each output pixel, per axis.
struct FilterReach {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Wraps the top-left w by h pixels of the image's buffer without copying. The Mat doesn't own the
// memory, so the image must outlive it, and it is writable even though the image comes in as
// const. 16-bit samples are treated as signed, and a depth other than 8 or 16 bits as float.
cv::Mat filterMat(const CPixImage* image, int w, int h)
{
    int stride = 0;
    char* data = image->GetRowDataPtr(&stride);
    const int type = CV_MAKETYPE(image->GetDepth() == pxs::ePixelDepth8    ? CV_8U
                                 : image->GetDepth() == pxs::ePixelDepth16 ? CV_16S
                                                                           : CV_32F,
                                 image->GetChannelNum());
    return cv::Mat(h, w, type, data, static_cast<size_t>(stride));
}

// The kernel as OpenCV's correlation needs it to convolve: turned by 180 degrees.
cv::Mat filterKernelMat(const CLinearFilterKernel& kernel, bool floatCoefficients)
{
    const int n = kernel.GetSize();
    cv::Mat k(n, n, CV_32F);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            // Reads the coefficients from the end backwards. With n = 3, element (0, 0) takes
            // index 8, the centre keeps index 4 and (2, 2) takes index 0.
            const int at = (n - 1 - r) * n + (n - 1 - c);
            k.at<float>(r, c) = floatCoefficients ? kernel.GetFloatCoefficients()[at]
                                                  : static_cast<float>(kernel.GetIntCoefficients()[at]);
        }
    return k;
}

// True with the value when every pixel of a one-channel float window holds one value.
bool filterUniform(const cv::Mat& window, float& value)
{
    // An empty window has no first pixel to compare with, so it must be turned away before the
    // read below.
    if (window.type() != CV_32F || window.empty())
        return false;
    value = window.at<float>(0, 0);
    for (int y = 0; y < window.rows; ++y) {
        const float* row = window.ptr<float>(y);
        // Compares bits, not numbers: NaNs with the same bits count as equal, while 0.0 and -0.0
        // count as different.
        for (int x = 0; x < window.cols; ++x)
            if (std::memcmp(&row[x], &value, sizeof value) != 0)
                return false;
    }
    return true;
}

// The block's output through the fixed-point passes, written straight into
// the destination tiles: window holds the block with the filter's reach
// around it (block pixel (0, 0) at window (radius, radius)).
pxs::EPxsError gaussianIntoTiles(const CFixedGaussian8u& gauss, const cv::Mat& window, CPixImage* dst,
                                 const TmplRect<int>& block, std::vector<std::uint16_t>& rows)
{
    // The window must reach r pixels beyond the block on each side, since the passes read there
    // without bounds checks of their own here. Each destination tile touched by the block is
    // handled separately with its own ring of row sums.
    const int r = gauss.Radius();
    const int cn = window.channels();
    CImageTilizer tiles(dst, &block);
    TmplPoint<long> tile;
    TmplRect<int> part;
    const size_t ring = static_cast<size_t>(2 * r + 1);
    // Ring slot pointers twice over: the column pass's rows for the ring
    // starting at slot s are slots[s .. s + ring).
    std::vector<const std::uint16_t*> slots(2 * ring);
    while (tiles.GetNextTile(tile, part)) {
        if (part.IsEmpty())
            continue;
        toolkit::TileHold out;
        const pxs::EPxsError error = out.Take(dst, tile, eGetTileWrite);
        if (error != pxs::ePxsOk)
            return error;
        // Counts samples, not pixels: a part 100 pixels wide with 3 channels gives 300.
        const int count = part.GetWidth() * cn;
        // Position of the part within the block. Used unshifted on the window it lands r pixels
        // left of and above the part's first pixel, which is where the filter's support starts.
        const int x0 = part.x0 - block.x0;
        const int y0 = part.y0 - block.y0;
        // A ring of the 2 radius + 1 row-pass rows the next output row needs,
        // small enough to stay in the first-level cache.
        rows.resize(ring * count);
        // The pointers are set again for each tile because the resize may have moved the storage
        // and count changes with the tile's width. With radius 1 the slots run 0, 1, 2, 0, 1, 2,
        // so a ring starting at slot 2 is read as 2, 0, 1 without wrapping.
        for (size_t i = 0; i < slots.size(); ++i)
            slots[i] = rows.data() + (i % ring) * count;
        // Ring slot of window row i is i mod ring, stepped without divisions.
        auto rowPass = [&](int i, size_t slot) {
            gauss.Row(window.ptr<std::uint8_t>(y0 + i) + static_cast<size_t>(x0) * cn, count, cn,
                      rows.data() + slot * count);
        };
        // Primes the ring with all but one of the rows the first output row needs; the loop below
        // adds the missing one for each output row.
        for (int i = 0; i < 2 * r; ++i)
            rowPass(i, static_cast<size_t>(i));
        const ImagePrims::DstView view = out.Dst();
        size_t first = 0;  // slot of window row y
        for (int y = 0; y < part.GetHeight(); ++y) {
            // The newest row replaces the oldest one, which the previous output row was the last
            // to need. With radius 1, output row 0 fills slot 2 and reads slots 0, 1, 2; output
            // row 1 puts window row 3 into slot 0 and reads slots 1, 2, 0.
            const size_t last = first == 0 ? ring - 1 : first - 1;  // slot of row y + 2 r
            rowPass(y + 2 * r, last);
            // Part coordinates are in the destination image, so the tile's origin is taken off to
            // address its buffer.
            std::uint8_t* row = reinterpret_cast<std::uint8_t*>(toolkit::PixelAt(
                static_cast<char*>(view.data), view.step, part.x0 - out.OriginX(), part.y0 - out.OriginY() + y, cn));
            gauss.Column(slots.data() + first, count, row);
            first = first + 1 == ring ? 0 : first + 1;
        }
    }
    return pxs::ePxsOk;
}

// Shared body of the tiled filters. A null srcRect means the whole source and a null dstPos the
// destination's upper left corner. Blocks are written one after another, so an error in the middle
// leaves the earlier blocks filtered.
pxs::EPxsError filterBlocks(const CPixImage* src, CPixImage* dst, FilterKind kind, int radius, double sigma,
                            const CLinearFilterKernel* kernel, const TmplRect<int>* srcRect,
                            const TmplPoint<long>* dstPos)
{
    if (!src || !dst || !src->GetTileMgr() || !dst->GetTileMgr())
        return pxs::ePxsBadParameter;
    if (kind != FilterKind::Gaussian && (!kernel || kernel->GetSize() <= 0))
        return pxs::ePxsBadParameter;
    if (kind == FilterKind::Gaussian && radius < 0)
        return pxs::ePxsBadParameter;
    if (src->GetDepth() != dst->GetDepth() || src->GetChannelNum() != dst->GetChannelNum() ||
        src->GetColorModel() != dst->GetColorModel())
        return pxs::ePxsFormatMismatch;
    TmplRect<int> rs = srcRect ? *srcRect : src->GetImageRect();
    const long px = dstPos ? dstPos->x : dst->GetImageRect().x0;
    const long py = dstPos ? dstPos->y : dst->GetImageRect().y0;
    TmplRect<int> rd(static_cast<int>(px), static_cast<int>(py), static_cast<int>(px + rs.GetWidth()),
                     static_cast<int>(py + rs.GetHeight()));
    // Nothing left after cropping is a success with no pixel written.
    if (!SImageSupport::CropRects(src, dst, rs, rd))
        return pxs::ePxsOk;
    // Taken after cropping. Subtracting this offset from a destination coordinate gives the source
    // coordinate: a source rectangle at 10 written to 50 has dx = 40.
    const int dx = rd.x0 - rs.x0;
    const int dy = rd.y0 - rs.y0;

    FilterReach reach;
    if (kind == FilterKind::Gaussian) {
        reach = FilterReach{radius, radius, radius, radius};
    } else {
        const int n = kernel->GetSize();
        // The anchor splits the kernel's extent: with n = 5 and anchor x = 1, the filter reads 1
        // pixel to the left and 3 to the right. An anchor outside the kernel makes one side
        // negative and is refused below.
        reach = FilterReach{kernel->GetAnchorX(), kernel->GetAnchorY(), n - 1 - kernel->GetAnchorX(),
                            n - 1 - kernel->GetAnchorY()};
        if (reach.left < 0 || reach.top < 0 || reach.right < 0 || reach.bottom < 0)
            return pxs::ePxsBadParameter;
    }
    const bool floatImage = src->GetDepth() == pxs::ePixelDepth32F;
    const ImagePrims::Layout layout = toolkit::LayoutOf(src);
    // Layouts that General can't take are refused before any pixel is written: it accepts 8-bit
    // with 1, 3 or 4 channels, and 16-bit or float with one channel.
    if (kind == FilterKind::General) {
        const bool integer = layout.depth == ImagePrims::Depth::U8
                                 ? (layout.channels == 1 || layout.channels == 3 || layout.channels == 4)
                                 : layout.depth == ImagePrims::Depth::S16 && layout.channels == 1;
        if (!integer && !(floatImage && layout.channels == 1))
            return pxs::ePxsPrimitiveFailed;
    }

    // OpenCV's 8-bit Gaussian is bit-exact: a pixel's value depends on its
    // neighbourhood alone, so a row of tiles blurs as one block with the same
    // bytes and a fraction of the calls. Other depths, and a filter in place
    // (whose blocks read the blocks already written), keep one block per tile.
    const bool strips = kind == FilterKind::Gaussian && layout.depth == ImagePrims::Depth::U8 && src != dst;
    // Rounds the strip down to whole tiles but keeps at least one: tiles 1000 wide give 4000,
    // tiles 5000 wide give 5000.
    const int tw = strips ? std::max(1, kFilterStripWidth / dst->GetTileWidth()) * dst->GetTileWidth()
                          : dst->GetTileWidth();
    const int th = dst->GetTileHeight();
    // Room for the largest block with its reach on all sides, so one scratch window serves every
    // block.
    const int ww = tw + reach.left + reach.right;
    const int wh = th + reach.top + reach.bottom;
    // Out of place, the 8-bit Gaussian's passes write the destination tiles
    // themselves: no blurred window to copy out.
    std::unique_ptr<CFixedGaussian8u> fixed;
    // When the fixed-point filter can't take this radius or sigma, fixed stays null and the blocks
    // go through OpenCV's blur instead.
    if (strips && radius <= CFixedGaussian8u::kMaxRadius) {
        fixed = std::make_unique<CFixedGaussian8u>(radius, sigma);
        if (!fixed->Valid())
            fixed.reset();
    }
    std::vector<std::uint16_t> rowSums;
    // On one tile grid the row pass reads the source tiles in place.
    std::unique_ptr<CGaussianFromTiles> straight;
    if (fixed)
        straight = std::make_unique<CGaussianFromTiles>(*fixed);

    FilterScratch window(SImageSupport::CreateSupportImage(src, ww, wh, nullptr));
    FilterScratch result(fixed ? nullptr : SImageSupport::CreateSupportImage(src, ww, wh, nullptr));
    // A missing result image is an error only on the paths that filter into it; with fixed set it
    // was left out on purpose.
    if (!window || (!result && !fixed))
        return pxs::ePxsNoMemory;
    cv::Mat kernelMat;
    if (kind == FilterKind::Kernel)
        kernelMat = filterKernelMat(*kernel, floatImage);

    const TmplRect<int>& sImage = src->GetImageRect();
    CImageRectizer blocks(dst, &rd, tw, th);
    TmplPoint<long> cell;
    TmplRect<int> block;
    while (blocks.GetNextTile(cell, block)) {
        if (block.IsEmpty())
            continue;
        // Decided block by block: one that doesn't fit the direct route falls through to the
        // window below.
        if (straight && straight->Fits(src, dst, block, dx, dy)) {
            const pxs::EPxsError error = straight->Run(src, dst, block, dx, dy);
            if (error != pxs::ePxsOk)
                return error;
            continue;
        }
        // The block in source coordinates, then widened by the reach. Parts of area can lie
        // outside the source image.
        const TmplRect<int> from(block.x0 - dx, block.y0 - dy, block.x1 - dx, block.y1 - dy);
        const TmplRect<int> area(from.x0 - reach.left, from.y0 - reach.top, from.x1 + reach.right,
                                 from.y1 + reach.bottom);
        const int aw = area.GetWidth();
        const int ah = area.GetHeight();
        cv::Mat in = filterMat(window.get(), aw, ah);
        const TmplRect<int> inside = area.Intersect(sImage);
        // The window is reused, so whatever the copy doesn't cover must be cleared, or pixels of
        // an earlier block would leak into this one.
        if (inside.IsEmpty()) {
            in.setTo(cv::Scalar::all(0));
        } else if (inside != area) {
            // Zero only the rim outside the image; the copy fills the rest.
            const int ix = inside.x0 - area.x0;
            const int iy = inside.y0 - area.y0;
            const int iw = inside.GetWidth();
            const int ih = inside.GetHeight();
            // Top and bottom bands take the full width and the side bands just the rows between
            // them, so no pixel is cleared twice. A side without a rim gives an empty rectangle,
            // which setTo leaves alone.
            in(cv::Rect(0, 0, aw, iy)).setTo(cv::Scalar::all(0));
            in(cv::Rect(0, iy + ih, aw, ah - iy - ih)).setTo(cv::Scalar::all(0));
            in(cv::Rect(0, iy, ix, ih)).setTo(cv::Scalar::all(0));
            in(cv::Rect(ix + iw, iy, aw - ix - iw, ih)).setTo(cv::Scalar::all(0));
        }
        if (!inside.IsEmpty()) {
            // Where the pixels go in the window: if area starts at x = -2 and the image at 0, they
            // start in column 2.
            const TmplPoint<long> at(inside.x0 - area.x0, inside.y0 - area.y0);
            const pxs::EPxsError error =
                SImageSupport::ImageCopy(src, &inside, window.get(), &at, nullptr, nullptr, nullptr);
            if (error != pxs::ePxsOk)
                return error;
        }
        if (fixed) {
            const pxs::EPxsError error = gaussianIntoTiles(*fixed, in, dst, block, rowSums);
            if (error != pxs::ePxsOk)
                return error;
            continue;
        }
        // Has the size and type OpenCV wants for its output, so the filter calls write into the
        // result image's buffer rather than allocate a new one that the copy below wouldn't see.
        cv::Mat out = filterMat(result.get(), aw, ah);
        float same = 0;
        if (floatImage && kind != FilterKind::Kernel && filterUniform(in, same)) {
            out.setTo(cv::Scalar::all(same));
        } else {
            switch (kind) {
            case FilterKind::Gaussian:
                // The border mode doesn't affect the pixels copied out, because they lie a full
                // radius inside the window. The zero for the vertical sigma makes OpenCV use the
                // horizontal one.
                cv::GaussianBlur(in, out, cv::Size(2 * radius + 1, 2 * radius + 1), sigma, 0, cv::BORDER_REFLECT_101);
                break;
            case FilterKind::Kernel:
                // The depth of -1 keeps the source's depth. As with the blur, the border setting
                // touches only the rim that is dropped afterwards.
                cv::filter2D(in, out, -1, kernelMat, cv::Point(kernel->GetAnchorX(), kernel->GetAnchorY()), 0,
                             cv::BORDER_CONSTANT);
                break;
            case FilterKind::General: {
                const int n = kernel->GetSize();
                const ImagePrims::SrcView sv = toolkit::SupportSrc(window.get(), aw, ah);
                const ImagePrims::DstView dv = toolkit::SupportDst(result.get(), aw, ah);
                // The same rectangle serves source and destination views: the block without its
                // rim, in window coordinates.
                const ImagePrims::Rect roi{reach.left, reach.top, from.GetWidth(), from.GetHeight()};
                const ImagePrims::Point anchor{kernel->GetAnchorX(), kernel->GetAnchorY()};
                const ImagePrims::Status status =
                    floatImage ? ImagePrims::filter32f(sv, roi, dv, roi, kernel->GetFloatCoefficients(),
                                                       ImagePrims::Size{n, n}, anchor)
                               : ImagePrims::filter(sv, roi, dv, roi, kernel->GetIntCoefficients(),
                                                    ImagePrims::Size{n, n}, anchor, kernel->GetDivisor(), layout);
                if (status != ImagePrims::StsOk)
                    return pxs::ePxsPrimitiveFailed;
                break;
            }
            }
        }
        // Cuts the filtered block out of the result; its rim was there just to feed the filter.
        const TmplRect<int> part(reach.left, reach.top, reach.left + from.GetWidth(), reach.top + from.GetHeight());
        const TmplPoint<long> to(block.x0, block.y0);
        const pxs::EPxsError error = SImageSupport::ImageCopy(result.get(), &part, dst, &to, nullptr, nullptr, nullptr);
        if (error != pxs::ePxsOk)
            return error;
    }
    if (kind == FilterKind::Gaussian && dst->IsSingleTile())
        dst->GetTileMgr()->SetTileDirty(0, 0, true);
    return pxs::ePxsOk;
}

}  // namespace

// Blurs srcRect of src into dst at dstPos. A negative radius is refused, and the progress callback
// is ignored.
pxs::EPxsError SImageSupport::ImageGaussianFilter(const CPixImage* src, CPixImage* dst, int radius, double sigma,
                                                  const TmplRect<int>* srcRect, const TmplPoint<long>* dstPos,
                                                  pxs::ProgressCallback)
{
    try {
        return filterBlocks(src, dst, FilterKind::Gaussian, radius, sigma, nullptr, srcRect, dstPos);
    } catch (const cv::Exception&) {
        return pxs::ePxsPrimitiveFailed;
    } catch (const std::bad_alloc&) {
        return pxs::ePxsNoMemory;
    }
}

// Convolves with the kernel's coefficients as they stand. The kernel must be non-null with a
// positive size, which the shared body checks; radius and sigma are passed as unused zeros.
pxs::EPxsError SImageSupport::ImageKernelFilter(const CPixImage* src, CPixImage* dst, CLinearFilterKernel* kernel,
                                                const TmplRect<int>* srcRect, const TmplPoint<long>* dstPos,
                                                pxs::ProgressCallback)
{
    try {
        return filterBlocks(src, dst, FilterKind::Kernel, 0, 0, kernel, srcRect, dstPos);
    } catch (const cv::Exception&) {
        return pxs::ePxsPrimitiveFailed;
    } catch (const std::bad_alloc&) {
        return pxs::ePxsNoMemory;
    }
}

// Like ImageKernelFilter but through ImagePrims, with the divisor for integer pixels and fewer
// accepted layouts; others yield ePxsPrimitiveFailed.
pxs::EPxsError SImageSupport::ImageFilter(const CPixImage* src, CPixImage* dst, CLinearFilterKernel* kernel,
                                          const TmplRect<int>* srcRect, const TmplPoint<long>* dstPos,
                                          pxs::ProgressCallback)
{
    try {
        return filterBlocks(src, dst, FilterKind::General, 0, 0, kernel, srcRect, dstPos);
    } catch (const cv::Exception&) {
        return pxs::ePxsPrimitiveFailed;
    } catch (const std::bad_alloc&) {
        return pxs::ePxsNoMemory;
    }
}

// Filters a whole IplImage in one call. No window is padded here, so BORDER_CONSTANT is what makes
// pixels beyond the edge count as zero.
pxs::EPxsError SImageSupport::ImageKernelFilter(const IplImage* src, IplImage* dst, CLinearFilterKernel* kernel)
{
    if (!src || !dst || !kernel || kernel->GetSize() <= 0)
        return pxs::ePxsBadParameter;
    if (!AreCompatibleImages(src, dst))
        return pxs::ePxsFormatMismatch;
    if (!src->imageData || !dst->imageData || src->width < 1 || src->height < 1 || dst->width < 1 ||
        dst->height < 1)
        return pxs::ePxsBadParameter;
    try {
        // Both Mats share the images' memory, so filter2D fills dst directly. That relies on equal
        // sizes, checked next, as OpenCV would otherwise allocate a separate output.
        const cv::Mat in = cv::cvarrToMat(src);
        cv::Mat out = cv::cvarrToMat(dst);
        if (in.size() != out.size())
            return pxs::ePxsIncompatible;
        const cv::Mat k = filterKernelMat(*kernel, in.depth() == CV_32F);
        cv::filter2D(in, out, -1, k, cv::Point(kernel->GetAnchorX(), kernel->GetAnchorY()), 0, cv::BORDER_CONSTANT);
        return pxs::ePxsOk;
    } catch (const cv::Exception&) {
        return pxs::ePxsPrimitiveFailed;
    }
}

// Shades elevation into an 8-bit one-channel image of the same size. The scratch image receives
// the raw filter result and must match the elevation's size, depth and channel count; its former
// content is lost.
bool SImageSupport::Shading(const CPixImage* elevation, double cellSize, int ambient, double zFactor,
                            CPixImage* out, CPixImage* scratch)
{
    if (!elevation || !out || !scratch || !elevation->GetTileMgr() || !out->GetTileMgr() || !scratch->GetTileMgr())
        return false;
    const int w = elevation->GetWidth();
    const int h = elevation->GetHeight();
    // A zero cell size is refused because the slope scale divides by it.
    if (out->GetWidth() != w || out->GetHeight() != h || scratch->GetWidth() != w || scratch->GetHeight() != h ||
        out->GetDepth() != pxs::ePixelDepth8 || out->GetChannelNum() != 1 || !(cellSize != 0))
        return false;
    if (!elevation->GetRowDataPtr(nullptr) || !out->GetRowDataPtr(nullptr) || !scratch->GetRowDataPtr(nullptr) ||
        scratch->GetDepth() != elevation->GetDepth() || scratch->GetChannelNum() != elevation->GetChannelNum())
        return false;
    try {
        const cv::Mat e = filterMat(elevation, w, h);
        cv::Mat s = filterMat(scratch, w, h);
        cv::Mat o = filterMat(out, w, h);
        // Light from the upper left.
        const cv::Mat k = (cv::Mat_<float>(3, 3) << 1.0f, 0.7f, 0.0f, 0.7f, 0.0f, -0.7f, 0.0f, -0.7f, -1.0f);
        // The weights sum to zero, so level ground gives 0 whatever its height. Replicating the
        // border keeps the image's edge from looking like a cliff down to zero.
        cv::filter2D(e, s, -1, k, cv::Point(1, 1), 0, cv::BORDER_REPLICATE);
        // Shrinks the light's range to leave room for the ambient part. With ambient 55, g is 200
        // / 255, about 0.784, and level ground becomes 0.784 * 127 + 55, about 155. With zFactor 1
        // and a cell size of 30, f is 255 / 60 = 4.25. convertTo clamps the results to 0..255.
        const double g = (255.0 - ambient) / 255.0;
        const double f = zFactor * 255.0 / (2.0 * cellSize);
        s.convertTo(o, CV_8U, g * f, g * 127.0 + ambient);
    } catch (const cv::Exception&) {
        return false;
    }
    return true;
}

// Allocates the output and a temporary scratch image, then runs the overload above. The caller
// owns *out, and also has to look at it after a false return: it is null if the failure came
// before the allocation but can hold an image if it came later.
bool SImageSupport::Shading(const CPixImage* elevation, double cellSize, int ambient, double zFactor, CPixImage** out)
{
    if (!out)
        return false;
    *out = nullptr;
    if (!elevation)
        return false;
    const int w = elevation->GetWidth();
    const int h = elevation->GetHeight();
    *out = CreateSupportImage(w, h, pxs::ePixelGrey8, nullptr);
    FilterScratch scratch(CreateSupportImage(elevation, w, h, nullptr));
    if (!*out || !scratch)
        return false;
    return Shading(elevation, cellSize, ambient, zFactor, *out, scratch.get());
}
