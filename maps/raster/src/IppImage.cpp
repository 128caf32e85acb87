/*
 * Runs pixel operations such as copying, comparing, blending, mask conversion and remapping, in
 * two layers. The lower layer takes raw buffers with a row step in bytes and rectangles in buffer
 * coordinates, checks the arguments, and hands the work to ImagePrims, except for the RGBA blend,
 * which loops over the pixels itself. The upper layer takes CPixImage objects, lets ippView turn
 * them into buffer, step and shifted rectangle, and then uses the lower layer or ImagePrims.
 * Rectangles are half-open, so x1 and y1 lie one past the last pixel. Problems are reported
 * through the returned status.
 */
#include <PixStore/IppImage.h>

#include <PixStore/ImageSupport.h>
#include <PixStore/PixImage.h>

#include <ImagePrims/Geometry.h>
#include <ImagePrims/Pixels.h>

#include <algorithm>
#include <cstdint>

namespace {


// Compares extents and ignores position: 10 x 5 pixels at (0, 0) match 10 x 5 pixels at (100, 40).
bool ippSameSize(const TmplRect<int>& a, const TmplRect<int>& b)
{
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight();
}

ImagePrims::Size ippSize(const TmplRect<int>& r) { return ImagePrims::Size{r.GetWidth(), r.GetHeight()}; }

bool ippValidDepth(pxs::EPixelChannelDepth d)
{
    return d == pxs::ePixelDepth8 || d == pxs::ePixelDepth16 || d == pxs::ePixelDepth32F;
}

ImagePrims::Layout ippLayout(pxs::EPixelChannelDepth d, int channels)
{
    // The cast carries the number over unchanged, so both depth enumerations must keep the same
    // values.
    return ImagePrims::Layout{static_cast<ImagePrims::Depth>(d), channels};
}

// Finds the address of a rectangle's first pixel. The numeric value of the depth serves as the
// bytes per channel, so it must stay a byte count. With a step of 400, four one-byte channels and
// a corner at (10, 2), the offset is 2 * 400 + 10 * 4 = 840.
char* ippAt(char* base, int step, int channels, pxs::EPixelChannelDepth d, const TmplRect<int>& r)
{
    // The smaller y is taken so that a rectangle with swapped rows still starts at its lowest row
    // in memory. Widening before the multiplication keeps offsets beyond 2 GB from overflowing an
    // int.
    return base + static_cast<std::ptrdiff_t>(std::min(r.y0, r.y1)) * step +
           static_cast<std::ptrdiff_t>(r.x0) * channels * static_cast<int>(d);
}

// The constant-opacity blend and the remap use this test too, so a format added here is let
// through to those primitives as well.
bool ippCompareSupported(pxs::EPixelChannelDepth d, int channels)
{
    if (d == pxs::ePixelDepth8)
        return channels == 1 || channels == 3 || channels == 4;
    return (d == pxs::ePixelDepth16 || d == pxs::ePixelDepth32F) && channels == 1;
}

// A single-tile image's buffer with its stride; rectangles are turned from
// image into buffer coordinates and must lie inside the image.
struct IppImageView {
    char* data = nullptr;
    // Distance between rows in bytes. It stays 0 in a view that is not filled, as for an absent
    // mask in IppImageCopy.
    int step = 0;
    int channels = 0;
    pxs::EPixelChannelDepth depth = pxs::ePixelDepth8;
    // Counted from the image's own corner, which is (0, 0) here whatever its image coordinates
    // are.
    TmplRect<int> rect;
};

// Fills the view from an image; a null rectangle means the whole image. For an image starting at
// (100, 200), the rectangle (150, 210, 160, 220) becomes (50, 10, 60, 20). On failure the view may
// be half filled, so callers must test the status before using it.
IppStatus ippView(CPixImage* image, const TmplRect<int>* rect, IppImageView& view)
{
    if (!image)
        return ImagePrims::StsNullPtr;
    int stride = 0;
    view.data = image->GetRowDataPtr(&stride);
    // GetRowDataPtr answers null for an image that is not held as a single tile, so tiled images
    // end here.
    if (!view.data)
        return ImagePrims::StsBadArg;
    view.step = stride;
    view.channels = image->GetChannelNum();
    view.depth = image->GetDepth();
    const TmplRect<int>& whole = image->GetImageRect();
    const TmplRect<int> r = rect ? *rect : whole;
    // An empty rectangle passes, a reversed one does not. This also turns away an image whose own
    // y0 is above its y1, even when no rectangle was given.
    if (r.x0 < whole.x0 || r.x1 > whole.x1 || r.y0 < whole.y0 || r.y1 > whole.y1 || r.x1 < r.x0 || r.y1 < r.y0)
        return ImagePrims::StsBadArg;
    view.rect = TmplRect<int>(r.x0 - whole.x0, r.y0 - whole.y0, r.x1 - whole.x0, r.y1 - whole.y0);
    return ImagePrims::StsOk;
}

}  // namespace

// Copies between buffers of equal depth. It can copy whole pixels, pixels chosen by a mask, or one
// channel, and the channel counts decide which primitive does it. Pairs with no matching primitive
// give StsUnsupported, while contradictory arguments give StsBadArg.
IppStatus IppImageCopy(char* src, int srcStep, int srcChannels, pxs::EPixelChannelDepth srcDepth,
                       const TmplRect<int>* srcRect, char* dst, int dstStep, int dstChannels,
                       pxs::EPixelChannelDepth dstDepth, const TmplRect<int>* dstRect,
                       pxs::EChannelSelection selection, char* mask, int maskStep, const TmplRect<int>* maskRect)
{
    if (!src || !dst)
        return ImagePrims::StsNullPtr;
    if (!srcRect || !dstRect || !ippSameSize(*srcRect, *dstRect))
        return ImagePrims::StsBadArg;
    if (mask && (!maskRect || !ippSameSize(*maskRect, *dstRect)))
        return ImagePrims::StsBadArg;
    // There is no depth conversion in this copy; IppImageConvertMask does that for single-channel
    // masks.
    if (srcDepth != dstDepth || !ippValidDepth(srcDepth))
        return ImagePrims::StsBadArg;
    // A mask chooses pixels and a selection chooses a channel; the two cannot be combined.
    if (selection < pxs::eChannelAll || selection > pxs::eChannel4 || (mask && selection != pxs::eChannelAll))
        return ImagePrims::StsBadArg;
    const ImagePrims::Size size = ippSize(*dstRect);
    if (size.width < 0 || size.height < 0)
        return ImagePrims::StsBadArg;
    char* s = ippAt(src, srcStep, srcChannels, srcDepth, *srcRect);
    char* d = ippAt(dst, dstStep, dstChannels, dstDepth, *dstRect);
    // The mask has one byte per pixel, so its column offset is x0 with no factor for channels or
    // depth.
    const auto* m = mask ? reinterpret_cast<const std::uint8_t*>(mask + static_cast<std::ptrdiff_t>(maskRect->y0) *
                                                                             maskStep + maskRect->x0)
                         : nullptr;
    const int k = static_cast<int>(selection) - 1;  // -1: all channels
    auto plain = [&](int channels) {
        const ImagePrims::Layout layout = ippLayout(srcDepth, channels);
        return m ? ImagePrims::copyMasked(s, srcStep, d, dstStep, size, layout, m, maskStep)
                 : ImagePrims::copy(s, srcStep, d, dstStep, size, layout);
    };
    // Moves a run of neighbouring channels and leaves the destination's other channels out of the
    // call. No depth is passed on, which is why the 8-bit test below has to come before its use.
    auto channelsCopy = [&](int srcFirst, int dstFirst, int count) {
        return ImagePrims::copyChannels(s, srcStep, srcChannels, srcFirst, d, dstStep, dstChannels, dstFirst, count, size);
    };
    if (srcDepth != pxs::ePixelDepth8)
        return srcChannels == 1 ? plain(1) : ImagePrims::StsUnsupported;
    switch (srcChannels) {
    case 1:
        if (m || dstChannels == 1)
            return plain(1);
        if (dstChannels == 3 || dstChannels == 4) {
            // A grey source fills one channel of a colour destination: the selected one, or the
            // first when no channel was selected. Index 3 fits a four-channel destination but is
            // refused for three channels.
            const int into = k < 0 ? 0 : k;
            return into < dstChannels ? channelsCopy(0, into, 1) : ImagePrims::StsBadArg;
        }
        return ImagePrims::StsUnsupported;
    case 3:
    case 4:
        // Asking a three-channel source for its fourth channel gives k = 3 and stops here.
        if (k >= srcChannels)
            return ImagePrims::StsBadArg;
        if (k < 0) {
            if (dstChannels == srcChannels)
                return plain(srcChannels);
            // The three colour channels are copied and the destination keeps its own fourth
            // channel.
            if (srcChannels == 3 && dstChannels == 4)
                return channelsCopy(0, 0, 3);
            return ImagePrims::StsUnsupported;
        }
        // Extracts the chosen channel into a single-channel destination.
        if (dstChannels == 1)
            return channelsCopy(k, 0, 1);
        // With equal channel counts the chosen channel goes to the same place in the destination,
        // and its neighbours keep their values.
        if (dstChannels == srcChannels)
            return channelsCopy(k, k, 1);
        return ImagePrims::StsUnsupported;
    default:
        return ImagePrims::StsUnsupported;
    }
}

// Compares pixels with a constant and writes the outcome to a one-byte-per-pixel mask, 0 for false
// and maskValue for true. The constant arrives as an untyped pointer, so it must point to data of
// the source's channel type.
IppStatus IppImageCompareValue(char* src, int srcStep, int channels, pxs::EPixelChannelDepth depth,
                               const TmplRect<int>* srcRect, char* mask, int maskStep, const TmplRect<int>* maskRect,
                               void* value, ECompareOperation op, unsigned char maskValue)
{
    if (!src || !mask || !value)
        return ImagePrims::StsNullPtr;
    // The range test needs the operations to be numbered without gaps from eCmpLess to
    // eCmpGreater, and the later cast needs ImagePrims::CompareOp to use the same numbers.
    if (!srcRect || !maskRect || !ippSameSize(*srcRect, *maskRect) || op < eCmpLess || op > eCmpGreater)
        return ImagePrims::StsBadArg;
    if (!ippCompareSupported(depth, channels))
        return ImagePrims::StsUnsupported;
    const ImagePrims::Size size = ippSize(*srcRect);
    auto* m = reinterpret_cast<std::uint8_t*>(mask + static_cast<std::ptrdiff_t>(maskRect->y0) * maskStep +
                                              maskRect->x0);
    IppStatus status = ImagePrims::compareC(ippAt(src, srcStep, channels, depth, *srcRect), srcStep, ippLayout(depth, channels),
                                    value, m, maskStep, size, static_cast<ImagePrims::CompareOp>(op));
    // The comparison itself marks true pixels with 255, so that value needs no second pass.
    if (status == ImagePrims::StsOk && maskValue != 255) {
        // True pixels take the mask value (255 AND value).
        const std::uint8_t v = maskValue;
        // The mask is both the destination and the selector, so zero pixels stay zero. With a mask
        // value of 7, the bytes 255, 0, 255 become 7, 0, 7.
        status = ImagePrims::setMasked(&v, m, maskStep, size, ippLayout(pxs::ePixelDepth8, 1), m, maskStep);
    }
    return status;
}

// Marks the pixels between two bounds, either of which may be null for an interval open to that
// side. Two bounds take two comparisons, one into the mask and one into work, which are then
// joined by IppImageBitAnd. The work buffer is required even when a single bound is given.
IppStatus IppImageSelectInterval(char* src, int srcStep, int channels, pxs::EPixelChannelDepth depth,
                                 const TmplRect<int>* srcRect, char* mask, int maskStep, const TmplRect<int>* maskRect,
                                 void* low, void* high, EIntervalType type, unsigned char* maskValue, char* work)
{
    if (!work)
        return ImagePrims::StsNullPtr;
    if (type != eIntervalOpen && type != eIntervalClosed)
        return ImagePrims::StsBadArg;
    if (!srcRect || !maskRect || !ippSameSize(*srcRect, *maskRect))
        return ImagePrims::StsBadArg;
    // Without a caller's value, selected pixels are marked 255.
    const unsigned char value = maskValue ? *maskValue : 255;
    // A closed interval takes in its bounds: for 10 to 20 on whole numbers, closed keeps 10 to 20
    // and open keeps 11 to 19.
    const ECompareOperation lowOp = type == eIntervalClosed ? eCmpGreaterEq : eCmpGreater;
    const ECompareOperation highOp = type == eIntervalClosed ? eCmpLessEq : eCmpLess;
    if (low && !high)
        return IppImageCompareValue(src, srcStep, channels, depth, srcRect, mask, maskStep, maskRect, low, lowOp, value);
    if (high && !low)
        return IppImageCompareValue(src, srcStep, channels, depth, srcRect, mask, maskStep, maskRect, high, highOp,
                                    value);
    // With no bounds at all nothing is compared, and the mask keeps whatever it held before.
    if (!low && !high)
        return ImagePrims::StsOk;
    IppStatus status =
        IppImageCompareValue(src, srcStep, channels, depth, srcRect, mask, maskStep, maskRect, low, lowOp, value);
    // The work buffer is addressed with the mask's step and rectangle, so it must be laid out like
    // the mask's buffer, including rows above the rectangle. For a step of 128 and a rectangle
    // ending at row 50, 128 * 50 = 6400 bytes are enough.
    if (status == ImagePrims::StsOk)
        status =
            IppImageCompareValue(src, srcStep, channels, depth, srcRect, work, maskStep, maskRect, high, highOp, value);
    // Both buffers hold either 0 or the same value, so the AND keeps that value where both
    // comparisons held: 7 & 7 = 7 and 7 & 0 = 0.
    if (status == ImagePrims::StsOk)
        status = IppImageBitAnd(work, maskStep, 1, pxs::ePixelDepth8, maskRect, mask, maskStep, maskRect);
    return status;
}

// Combines the source into the destination bit by bit, in place. It takes 8-bit data, and both
// buffers must share the channel count because one layout describes them.
IppStatus IppImageBitAnd(char* src, int srcStep, int channels, pxs::EPixelChannelDepth depth,
                         const TmplRect<int>* srcRect, char* dst, int dstStep, const TmplRect<int>* dstRect)
{
    if (!src || !dst)
        return ImagePrims::StsNullPtr;
    if (!srcRect || !dstRect || !ippSameSize(*srcRect, *dstRect))
        return ImagePrims::StsBadArg;
    if (depth != pxs::ePixelDepth8 || !(channels == 1 || channels == 3 || channels == 4))
        return ImagePrims::StsUnsupported;
    char* s = ippAt(src, srcStep, channels, depth, *srcRect);
    char* d = ippAt(dst, dstStep, channels, depth, *dstRect);
    // The destination is passed twice, as second operand and as result.
    return ImagePrims::bitAnd(s, srcStep, d, dstStep, d, dstStep, ippSize(*dstRect), ippLayout(depth, channels));
}

// Lays a over b, with one opacity for each buffer, and writes the result back into a; b is read as
// the lower layer. Opacities are fractions, with 1.0 meaning fully opaque.
IppStatus IppImageAlphaComposite(char* a, int aStep, int channels, pxs::EPixelChannelDepth depth,
                                 const TmplRect<int>* aRect, double opacityA, char* b, int bStep,
                                 const TmplRect<int>* bRect, double opacityB)
{
    if (!a || !b)
        return ImagePrims::StsNullPtr;
    if (!aRect || !bRect || !ippSameSize(*aRect, *bRect))
        return ImagePrims::StsBadArg;
    if (!ippCompareSupported(depth, channels))
        return ImagePrims::StsUnsupported;
    // The primitive expects opacity on the scale of the pixel depth, so the fraction is multiplied
    // by the depth's full value; float data stays on the scale of 1.
    double full = 1.0;
    if (depth == pxs::ePixelDepth8)
        full = 255.0;
    else if (depth == pxs::ePixelDepth16)
        full = 32767.0;
    double alphaA = opacityA * full;
    double alphaB = opacityB * full;
    if (depth != pxs::ePixelDepth32F) {
        // Integer depths get a whole-number opacity, with the fraction cut off and not rounded:
        // 0.5 * 255 = 127.5 becomes 127, and 0.5 * 32767 = 16383.5 becomes 16383.
        alphaA = static_cast<double>(static_cast<long long>(alphaA));
        alphaB = static_cast<double>(static_cast<long long>(alphaB));
    }
    char* pa = ippAt(a, aStep, channels, depth, *aRect);
    char* pb = ippAt(b, bStep, channels, depth, *bRect);
    return ImagePrims::alphaCompConstOver(pa, aStep, alphaA, pb, bStep, alphaB, pa, aStep, ippSize(*aRect),
                                  ippLayout(depth, channels));
}

// Blends src over dst in place, weighting each source pixel by its own alpha times the overall
// opacity. Colours are mixed without premultiplication, and the result's alpha is the larger of
// the two alphas, not their sum.
IppStatus IppImageAlphaChannelCompositeRGBA(char* dst, int dstStep, const TmplRect<int>* dstRect, char* src,
                                            int srcStep, const TmplRect<int>* srcRect, double opacity)
{
    if (!dst || !src)
        return ImagePrims::StsNullPtr;
    if (!dstRect || !srcRect || !ippSameSize(*dstRect, *srcRect))
        return ImagePrims::StsBadArg;
    const int w = dstRect->GetWidth();
    const int h = dstRect->GetHeight();
    if (w < 0 || h < 0)
        return ImagePrims::StsBadArg;
    char* d0 = ippAt(dst, dstStep, 4, pxs::ePixelDepth8, *dstRect);
    char* s0 = ippAt(src, srcStep, 4, pxs::ePixelDepth8, *srcRect);
    for (int y = 0; y < h; ++y) {
        auto* d = reinterpret_cast<std::uint8_t*>(d0 + static_cast<std::ptrdiff_t>(y) * dstStep);
        const auto* s = reinterpret_cast<const std::uint8_t*>(s0 + static_cast<std::ptrdiff_t>(y) * srcStep);
        for (int x = 0; x < w; ++x, d += 4, s += 4) {
            // A fully transparent source pixel would leave the destination as it is, so the
            // arithmetic is skipped.
            if (s[3] == 0)
                continue;
            // The weight lies on a scale of 0 to 1. Source alpha 128 at opacity 0.5 gives about
            // 0.251, so a destination value of 100 and a source value of 200 mix to 125.1, stored
            // as 125.
            const double k = s[3] * opacity / 255.0;
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<std::uint8_t>(std::clamp((1.0 - k) * d[c] + k * s[c], 0.0, 255.0));
            // At opacity 0.5 a source alpha of 200 counts as 100, which replaces a destination
            // alpha of 60 but not one of 180. The clamp comes before the cast because converting
            // an out-of-range double to a byte is undefined.
            d[3] = static_cast<std::uint8_t>(std::clamp(std::max(opacity * s[3], static_cast<double>(d[3])), 0.0, 255.0));
        }
    }
    return ImagePrims::StsOk;
}

// Copies between single-tile images, with rectangles in each image's own coordinates. A null
// rectangle stands for the whole image, and the sizes must then still agree.
IppStatus IppImageCopy(CPixImage* src, CPixImage* dst, const TmplRect<int>* srcRect, const TmplRect<int>* dstRect,
                       pxs::EChannelSelection selection, CPixImage* mask, const TmplRect<int>* maskRect)
{
    IppImageView s, d, m;
    IppStatus status = ippView(src, srcRect, s);
    if (status == ImagePrims::StsOk)
        status = ippView(dst, dstRect, d);
    if (status == ImagePrims::StsOk && mask)
        status = ippView(mask, maskRect, m);
    if (status != ImagePrims::StsOk)
        return status;
    // Without a mask its view keeps the defaults, so null pointers are passed in place of its data
    // and rectangle.
    return IppImageCopy(s.data, s.step, s.channels, s.depth, &s.rect, d.data, d.step, d.channels, d.depth, &d.rect,
                        selection, mask ? m.data : nullptr, m.step, mask ? &m.rect : nullptr);
}

IppStatus IppImageSelectInterval(CPixImage* src, CPixImage* mask, void* low, void* high, EIntervalType type,
                                 unsigned char* maskValue, char* work, const TmplRect<int>* srcRect,
                                 const TmplRect<int>* maskRect)
{
    IppImageView s, m;
    IppStatus status = ippView(src, srcRect, s);
    if (status == ImagePrims::StsOk)
        status = ippView(mask, maskRect, m);
    if (status != ImagePrims::StsOk)
        return status;
    // The buffer version addresses the mask as one byte per pixel, so another format would be
    // written at wrong offsets.
    if (m.depth != pxs::ePixelDepth8 || m.channels != 1)
        return ImagePrims::StsBadArg;
    // The rectangle passed on is counted from the mask image's corner, so work needs the mask
    // image's stride and rows down to the rectangle's end.
    return IppImageSelectInterval(s.data, s.step, s.channels, s.depth, &s.rect, m.data, m.step, &m.rect, low, high,
                                  type, maskValue, work);
}

IppStatus IppImageCompare(CPixImage* src, CPixImage* mask, void* value, ECompareOperation op, unsigned char maskValue,
                          const TmplRect<int>* srcRect, const TmplRect<int>* maskRect)
{
    IppImageView s, m;
    IppStatus status = ippView(src, srcRect, s);
    if (status == ImagePrims::StsOk)
        status = ippView(mask, maskRect, m);
    if (status != ImagePrims::StsOk)
        return status;
    // The comparison writes one byte per mask pixel, which another depth or channel count would
    // not match.
    if (m.depth != pxs::ePixelDepth8 || m.channels != 1)
        return ImagePrims::StsBadArg;
    return IppImageCompareValue(s.data, s.step, s.channels, s.depth, &s.rect, m.data, m.step, &m.rect, value, op,
                                maskValue);
}

// Converts a single-channel mask between 8-bit values and floats from 0 to 1, in the direction
// given by the two depths. Equal depths are refused, since there would be nothing to convert.
IppStatus IppImageConvertMask(CPixImage* src, CPixImage* dst, const TmplRect<int>* srcRect,
                              const TmplRect<int>* dstRect)
{
    IppImageView s, d;
    IppStatus status = ippView(src, srcRect, s);
    if (status != ImagePrims::StsOk)
        return status;
    if (!dst)
        return ImagePrims::StsNullPtr;
    // Without a rectangle the destination starts at its buffer's origin.
    const TmplRect<int>& dr = dst->GetImageRect();
    // The source's size is laid at the destination's corner, so a larger destination is filled in
    // part and a smaller one fails in ippView.
    const TmplRect<int> at = dstRect ? *dstRect
                                     : TmplRect<int>(dr.x0, dr.y0, dr.x0 + s.rect.GetWidth(), dr.y0 + s.rect.GetHeight());
    status = ippView(dst, &at, d);
    if (status != ImagePrims::StsOk)
        return status;
    if (s.channels != 1 || d.channels != 1 || s.depth == d.depth || !ippSameSize(s.rect, d.rect))
        return ImagePrims::StsBadArg;
    const ImagePrims::Size size = ippSize(s.rect);
    char* ps = ippAt(s.data, s.step, 1, s.depth, s.rect);
    char* pd = ippAt(d.data, d.step, 1, d.depth, d.rect);
    // The last two arguments are the float range that 0 to 255 is mapped onto, so 255 becomes 1.0.
    if (s.depth == pxs::ePixelDepth8 && d.depth == pxs::ePixelDepth32F)
        return ImagePrims::scale8uTo32f(reinterpret_cast<const std::uint8_t*>(ps), s.step, reinterpret_cast<float*>(pd), d.step,
                                size, 1, 0.0f, 1.0f);
    if (s.depth == pxs::ePixelDepth32F && d.depth == pxs::ePixelDepth8)
        return ImagePrims::scale32fTo8u(reinterpret_cast<const float*>(ps), s.step, reinterpret_cast<std::uint8_t*>(pd), d.step,
                                size, 1, 0.0f, 1.0f);
    // Pairs with a 16-bit side end here.
    return ImagePrims::StsUnsupported;
}

IppStatus IppImageAlphaComposite(CPixImage* a, double opacityA, const TmplRect<int>* aRect, CPixImage* b,
                                 double opacityB, const TmplRect<int>* bRect)
{
    if (!a || !b)
        return ImagePrims::StsNullPtr;
    // The buffer version takes one depth and one channel count for both images, so they must be of
    // the same pixel type.
    if (!a->IsSingleTile() || !b->IsSingleTile() || !a->IsCompatibleImage(b))
        return ImagePrims::StsBadArg;
    IppImageView va, vb;
    IppStatus status = ippView(a, aRect, va);
    if (status == ImagePrims::StsOk)
        status = ippView(b, bRect, vb);
    if (status != ImagePrims::StsOk)
        return status;
    return IppImageAlphaComposite(va.data, va.step, va.channels, va.depth, &va.rect, opacityA, vb.data, vb.step,
                                  &vb.rect, opacityB);
}

IppStatus IppImageAlphaChannelComposite(CPixImage* dst, const TmplRect<int>* dstRect, CPixImage* src, double opacity,
                                        const TmplRect<int>* srcRect)
{
    if (!dst || !src)
        return ImagePrims::StsNullPtr;
    // The colour model is tested besides the channel count because the blend reads the fourth byte
    // as alpha, which four channels alone do not prove.
    auto rgba = [](const CPixImage* i) {
        return i->IsSingleTile() && i->GetColorModel() == pxs::eColorRGBA && i->GetChannelNum() == 4 &&
               i->GetDepth() == pxs::ePixelDepth8;
    };
    if (!rgba(dst) || !rgba(src))
        return ImagePrims::StsBadArg;
    IppImageView vd, vs;
    IppStatus status = ippView(dst, dstRect, vd);
    if (status == ImagePrims::StsOk)
        status = ippView(src, srcRect, vs);
    if (status != ImagePrims::StsOk)
        return status;
    return IppImageAlphaChannelCompositeRGBA(vd.data, vd.step, &vd.rect, vs.data, vs.step, &vs.rect, opacity);
}

// Fills the destination rectangle by looking up, through the two maps, where in the source its
// pixels come from. The map buffers are read as float, so they must hold floats aligned as such.
IppStatus IppImageRemap(char* src, int srcStep, int channels, pxs::EPixelChannelDepth depth,
                        const TmplPoint<long>& srcSize, const TmplRect<int>* srcRoi, char* dst, int dstStep,
                        const TmplRect<int>* dstRect, char* xMap, int xMapStep, char* yMap, int yMapStep,
                        int interpolation)
{
    if (!srcRoi || !dstRect)
        return ImagePrims::StsBadArg;
    if (!ippValidDepth(depth) || !ippCompareSupported(depth, channels))
        return ImagePrims::StsUnsupported;
    if (!src || !dst || !xMap || !yMap)
        return ImagePrims::StsNullPtr;
    // Negative corners are refused because the destination view below begins at the buffer's
    // origin and is measured by x1 and y1.
    if (dstRect->x0 < 0 || dstRect->y0 < 0 || dstRect->x1 < dstRect->x0 || dstRect->y1 < dstRect->y0)
        return ImagePrims::StsBadArg;
    const ImagePrims::SrcView in{src, srcStep,
                                 ImagePrims::Size{static_cast<int>(srcSize.x), static_cast<int>(srcSize.y)}};
    // The destination buffer as far as the rectangle reaches.
    const ImagePrims::DstView out{dst, dstStep, ImagePrims::Size{dstRect->x1, dstRect->y1}};
    const ImagePrims::Rect sr{srcRoi->x0, srcRoi->y0, srcRoi->GetWidth(), srcRoi->GetHeight()};
    const ImagePrims::Rect dr{dstRect->x0, dstRect->y0, dstRect->GetWidth(), dstRect->GetHeight()};
    return ImagePrims::remap(in, sr, reinterpret_cast<const float*>(xMap), xMapStep,
                             reinterpret_cast<const float*>(yMap), yMapStep, out, dr, interpolation,
                             ippLayout(depth, channels));
}
