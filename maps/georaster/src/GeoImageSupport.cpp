/*
 * Creates and destroys georeferenced images whose pixels lie in one block, makes tiled images
 * modelled on a reference, and supplies the per-tile operations for combining a source with a
 * destination. For a blend, PrepareBlendScratch fills a vector of work images first, the tile
 * functions use them by fixed index, and ReleaseBlendScratch frees them at the end. The 8-bit
 * blend is built on the float one: it converts channel by channel, blends, and converts back.
 */
#include <MapImage/GeoImageSupport.h>

#include <Mercaton/Projection.h>
#include <PixStore/ImageSupport.h>
#include <PixStore/IppImage.h>
#include <PixStore/PixCoordTransform.h>

#include <ImagePrims/Pixels.h>

#include <memory>
#include <new>

namespace {

constexpr pxs::EPxsError kBlendConversionFailed = pxs::ePxsPrimitiveFailed;

// The rectangle r of a single-tile image: its first pixel and row stride.
struct BlendView {
    char* at = nullptr;
    int stride = 0;
};

// A view without a pixel pointer means the image has no usable buffer, and callers must test for
// it. The rectangle is not checked against the image, so it has to lie inside.
BlendView blendView(const CPixImage* image, const TmplRect<int>& r)
{
    BlendView v;
    char* base = SImageSupport::GetImageBufferPtr(image);
    int stride = 0;
    SImageSupport::GetImageBufferSize(image, &stride);
    if (!base || stride <= 0)
        return v;
    v.stride = stride;
    // The offset counts from the image's own origin, which need not be zero. With the origin at
    // (0, 0), r starting at (10, 5), a stride of 400 and 4-byte pixels, it is 5 * 400 + 10 * 4 =
    // 2040 bytes. The row term is widened before multiplying so that large images don't overflow
    // int.
    v.at = base + static_cast<std::ptrdiff_t>(r.y0 - image->GetImageRect().y0) * stride +
           static_cast<std::ptrdiff_t>(r.x0 - image->GetImageRect().x0) * image->GetPixelByteSize();
    return v;
}

const ImagePrims::Layout kBlendFloat{ImagePrims::Depth::F32, 1};

pxs::EPxsError blendStatus(ImagePrims::Status s) { return s == ImagePrims::StsOk ? pxs::ePxsOk : pxs::ePxsPrimitiveFailed; }

// α := 1 − α, in place.
pxs::EPxsError blendOneMinus(const BlendView& a, ImagePrims::Size size)
{
    const float one = 1.0f, minusOne = -1.0f;
    // Done as (α − 1) * −1, because the constant can be subtracted from the pixels but not the
    // other way round: 0.25 becomes −0.75, then 0.75.
    pxs::EPxsError e = blendStatus(ImagePrims::subC(a.at, a.stride, &one, a.at, a.stride, size, kBlendFloat));
    if (e == pxs::ePxsOk)
        e = blendStatus(ImagePrims::mulC(a.at, a.stride, &minusOne, a.at, a.stride, size, kBlendFloat));
    return e;
}

// The float alpha over r: the caller's own, or its 8-bit values in scratch[0].
CPixImage* blendFloatAlpha(CPixImage* alpha, const TmplRect<int>& r, std::vector<CPixImage*>& scratch, bool& failed)
{
    failed = false;
    if (alpha->GetDepth() == pxs::ePixelDepth32F)
        return alpha;
    // Slot 0 is reserved for this conversion. A caller with an empty scratch vector can therefore
    // pass nothing but a float alpha.
    if (scratch.empty() || IppImageConvertMask(alpha, scratch[0], &r, &r) != 0) {
        failed = true;
        return nullptr;
    }
    return scratch[0];
}

}  // namespace

CGeoPixImage* SGeoImageSupport::CreateSupportGeoImage(int width, int height, pxs::EPixelChannelDepth depth,
                                                      int channels, pxs::EColorModel model, pxs::ERasterPixType type,
                                                      const mrc::CProjection& projection,
                                                      const CPixCoordTransform& transform)
{
    // The size is settled before anything is allocated, so a bad dimension or format returns null
    // with nothing to undo.
    int size = 0, stride = 0;
    if (width <= 0 || height <= 0 || !SImageSupport::CalcBufferSize(width, height, depth, channels, &size, &stride))
        return nullptr;
    char* block = GetBuffer(size);
    if (!block)
        return nullptr;
    CGeoPixImage* image = new (std::nothrow)
        CGeoPixImage(TmplRect<int>(0, 0, width, height), type, depth, channels, model, block, size);
    // Until the image exists nobody else knows of the block, so it has to be given back here.
    if (!image) {
        ReleaseBuffer(block);
        return nullptr;
    }
    // The image gets its own copies, so the caller's projection and transform can change or go
    // away afterwards.
    image->SetProjection(projection.CreateCopy());
    image->SetTransform(transform.CreateCopy());
    return image;
}

CGeoPixImage* SGeoImageSupport::CreateSupportGeoImage(const CGeoPixImage* reference, int width, int height)
{
    // Both are dereferenced for the copy below, so a reference lacking either one cannot serve as
    // a model.
    if (!reference || !reference->GetProjection() || !reference->GetTransform())
        return nullptr;
    CGeoPixImage* image = CreateSupportGeoImage(width, height, reference->GetDepth(), reference->GetChannelCount(),
                                                reference->GetColorModel(), reference->GetRasterType(),
                                                *reference->GetProjection(), *reference->GetTransform());
    if (image)
        image->SetDefaultPixel(reference->GetDefaultPixel());
    return image;
}

CGeoPixImage* SGeoImageSupport::CreateTiledGeoImage(const CGeoPixImage* reference, pxs::EPixelChannelDepth depth,
                                                    int channels, pxs::EColorModel model)
{
    if (!reference)
        return nullptr;
    // This one-pixel image just carries the depth, channels and colour model to the constructor;
    // its pixels are not used.
    const CPixImage format(TmplRect<int>(0, 0, 1, 1), depth, channels, model, true);
    int tileWidth = reference->GetTileWidth(), tileHeight = reference->GetTileHeight();
    // A reference that reports no tile width gets tiles of 1024 by 1024 here.
    if (tileWidth == 0) {
        tileWidth = 1024;
        tileHeight = 1024;
    }
    CGeoPixImage* image = new (std::nothrow) CGeoPixImage(reference->GetImageRect(), &format, tileWidth, tileHeight);
    if (!image)
        return nullptr;
    image->SetRasterType(reference->GetRasterType());
    if (reference->GetProjection())
        image->SetProjection(reference->GetProjection()->CreateCopy());
    if (reference->GetTransform())
        image->SetTransform(reference->GetTransform()->CreateCopy());
    // The default pixel is a set of raw bytes whose meaning depends on the pixel format, so it is
    // carried over only when depth, channel count and colour model all agree.
    if (depth == reference->GetDepth() && channels == reference->GetChannelCount() &&
        model == reference->GetColorModel())
        image->SetDefaultPixel(reference->GetDefaultPixel());
    return image;
}

void SGeoImageSupport::DestroySupportGeoImage(CGeoPixImage* image)
{
    if (!image)
        return;
    // The block's address must be fetched while the image still exists. For an image in several
    // tiles there is no single block to return.
    char* block = image->IsSingleTile() ? SImageSupport::GetImageBufferPtr(image) : nullptr;
    // The image goes first: nothing may use the block after it is given back.
    delete image;
    if (block)
        ReleaseBuffer(block);
}

// Slots have fixed meanings: 0 holds alpha as float, 1 and 2 hold source and destination as float,
// 3 and 4 hold one 8-bit channel of each. After ePxsNoMemory the vector still holds the images
// made so far, so ReleaseBlendScratch is due on failure too.
pxs::EPxsError SGeoImageSupport::PrepareBlendScratch(std::vector<CPixImage*>& scratch, const CPixImage* alpha,
                                                     const CPixImage* destination)
{
    if (!alpha)
        return pxs::ePxsOk;
    if (!destination)
        return pxs::ePxsBadParameter;
    const int w = destination->GetTileWidth(), h = destination->GetTileHeight();
    auto add = [&scratch, w, h](pxs::EPixelChannelDepth depth) {
        CPixImage* image = SImageSupport::CreateSupportImage(w, h, depth, 1, pxs::eColorGrey, nullptr);
        scratch.push_back(image);
        return image != nullptr;
    };
    bool ok = true;
    if (destination->GetDepth() == pxs::ePixelDepth32F) {
        if (alpha->GetDepth() != pxs::ePixelDepth32F)
            ok = add(pxs::ePixelDepth32F);
    } else if (destination->GetDepth() == pxs::ePixelDepth8) {
        // Slot 0 is made here even when alpha is already float, because AlphaBlendTile8U finds the
        // others by index and would otherwise be off by one.
        ok = add(pxs::ePixelDepth32F) && add(pxs::ePixelDepth32F) && add(pxs::ePixelDepth32F);
        if (ok && destination->GetChannelCount() > 1)
            ok = add(pxs::ePixelDepth8) && add(pxs::ePixelDepth8);
    } else {
        return pxs::ePxsNotSupported;
    }
    return ok ? pxs::ePxsOk : pxs::ePxsNoMemory;
}

void SGeoImageSupport::ReleaseBlendScratch(std::vector<CPixImage*>& scratch)
{
    for (CPixImage* image : scratch)
        SImageSupport::DestroySupportImage(image);
    scratch.clear();
}

// The plain case without alpha: the tile lands at the same coordinates it had in the source. The
// unnamed parameters keep the signature equal to that of the blending functions.
pxs::EPxsError SGeoImageSupport::ReplaceTile(CPixImage* source, CPixImage*, CPixImage* destination,
                                             const TmplRect<int>& r, std::vector<CPixImage*>&)
{
    if (!source || !destination)
        return pxs::ePxsBadParameter;
    const TmplPoint<long> at(r.x0, r.y0);
    return source->Copy(&r, destination, &at, nullptr);
}

// Computes d = α * s + (1 − α) * d in place, treating the images as one-channel float. The source
// is used as work space and ends up multiplied by alpha. For α = 0.25, s = 100 and d = 20: s
// becomes 25, α 0.75, d 15, and the sum 40.
pxs::EPxsError SGeoImageSupport::AlphaBlendTile32F(CPixImage* source, CPixImage* alpha, CPixImage* destination,
                                                   const TmplRect<int>& r, std::vector<CPixImage*>& scratch)
{
    if (!source || !alpha || !destination)
        return pxs::ePxsBadParameter;
    bool failed = false;
    CPixImage* a = blendFloatAlpha(alpha, r, scratch, failed);
    if (failed)
        return kBlendConversionFailed;
    const BlendView s = blendView(source, r), d = blendView(destination, r), av = blendView(a, r);
    if (!s.at || !d.at || !av.at)
        return pxs::ePxsBadParameter;
    const ImagePrims::Size size{r.GetWidth(), r.GetHeight()};
    pxs::EPxsError e = blendStatus(ImagePrims::mul(av.at, av.stride, s.at, s.stride, s.at, s.stride, size, kBlendFloat));
    if (e == pxs::ePxsOk)
        e = blendOneMinus(av, size);
    if (e == pxs::ePxsOk)
        e = blendStatus(ImagePrims::mul(av.at, av.stride, d.at, d.stride, d.at, d.stride, size, kBlendFloat));
    if (e == pxs::ePxsOk)
        e = blendStatus(ImagePrims::add(s.at, s.stride, d.at, d.stride, d.at, d.stride, size, kBlendFloat));
    // Alpha is turned back because it may belong to the caller, and because AlphaBlendTile8U uses
    // the same alpha again for its next channel. An earlier failure leaves it as it was at that
    // step.
    if (e == pxs::ePxsOk)
        e = blendOneMinus(av, size);
    return e;
}

pxs::EPxsError SGeoImageSupport::AlphaBlendTile8U(CPixImage* source, CPixImage* alpha, CPixImage* destination,
                                                  const TmplRect<int>& r, std::vector<CPixImage*>& scratch)
{
    if (!source || !alpha || !destination || scratch.size() < 3)
        return pxs::ePxsBadParameter;
    bool failed = false;
    CPixImage* a = blendFloatAlpha(alpha, r, scratch, failed);
    if (failed)
        return kBlendConversionFailed;
    const int channels = source->GetChannelCount();
    if (channels > 1 && scratch.size() < 5)
        return pxs::ePxsBadParameter;
    for (int c = 1; c <= channels; ++c) {
        CPixImage* sc = source;
        CPixImage* dc = destination;
        // Channel selections count from 1, while copyChannels below counts from 0, hence c here
        // and c − 1 there.
        const auto selection = static_cast<pxs::EChannelSelection>(c);
        if (channels > 1) {
            sc = scratch[3];
            dc = scratch[4];
            if (IppImageCopy(source, sc, &r, &r, selection, nullptr, nullptr) != 0 ||
                IppImageCopy(destination, dc, &r, &r, selection, nullptr, nullptr) != 0)
                return kBlendConversionFailed;
        }
        // The float copies also shield the 8-bit source, since the float blend overwrites the
        // source it is given.
        if (IppImageConvertMask(sc, scratch[1], &r, &r) != 0 || IppImageConvertMask(dc, scratch[2], &r, &r) != 0)
            return kBlendConversionFailed;
        // An empty scratch vector is enough, as alpha is float by now and needs no further
        // conversion.
        std::vector<CPixImage*> none;
        const pxs::EPxsError e = AlphaBlendTile32F(scratch[1], a, scratch[2], r, none);
        if (e != pxs::ePxsOk)
            return e;
        // For a one-channel image dc is the destination itself, so this writes the final result.
        // With more channels it fills slot 4, which still has to be interleaved into the
        // destination.
        if (IppImageConvertMask(scratch[2], dc, &r, &r) != 0)
            return kBlendConversionFailed;
        if (channels > 1) {
            // Channel c of the destination from the one-channel result.
            const BlendView from = blendView(dc, r), to = blendView(destination, r);
            if (!from.at || !to.at ||
                ImagePrims::copyChannels(from.at, from.stride, 1, 0, to.at, to.stride, channels, c - 1, 1,
                                         ImagePrims::Size{r.GetWidth(), r.GetHeight()}) != ImagePrims::StsOk)
                return kBlendConversionFailed;
        }
    }
    return pxs::ePxsOk;
}
