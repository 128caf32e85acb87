// Copies between georeferenced images: the choice of the copy and the copy
// by a whole-pixel offset.
#include <MapImage/GeoPixImage.h>
#include <MapImage/LinearTransform.h>

#include <Mercaton/Projection.h>
#include <PixStore/AffineTransform.h>
#include <PixStore/PixCoordTransform.h>

#include <cmath>

namespace {

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
double CopyNearestInteger(double v) { return v > 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5); }

// Switches an area image to the point convention for the copy and back on
// every way out, whatever the outcome.
class CopyPointConvention {
public:
    // The switch is remembered only if the image was an area image and the conversion succeeded,
    // so the destructor leaves a point image as it was.
    explicit CopyPointConvention(CGeoPixImage* image)
        : m_image(image), m_switched(image && image->GetRasterType() == pxs::eRasterPixelIsArea &&
                                     image->PixelAreaToPoint())
    {
    }
    ~CopyPointConvention()
    {
        if (m_switched)
            m_image->PixelPointToArea();
    }
    // A copied guard would switch the same image back twice.
    CopyPointConvention(const CopyPointConvention&) = delete;
    CopyPointConvention& operator=(const CopyPointConvention&) = delete;

private:
    CGeoPixImage* m_image;
    bool m_switched;
};

}  // namespace

// Picks the simplest copy that fits: a remap when projection or transform differ, a resample when
// only scale or alignment differ, and an offset copy when pixels fall on pixels.
CGeoPixImage::ECopyOperation CGeoPixImage::ChooseCopyOperation(const CGeoPixImage* source,
                                                               const CGeoPixImage* destination,
                                                               const TmplRect<int>* rect, double tolerance)
{
    // A tolerance of exactly -1.0 is the caller's way to force the remap.
    if (tolerance == -1.0)
        return eCopyRemap;
    if (!source || !destination || !source->m_transform || !destination->m_transform)
        return eCopyRemap;
    const bool sameProjection = source->SameProjection(destination);

    bool sameScale = false;
    const auto* linearSource = dynamic_cast<const CLinearTransform*>(source->m_transform);
    const auto* linearDestination = dynamic_cast<const CLinearTransform*>(destination->m_transform);
    if (linearSource && linearDestination) {
        sameScale = linearSource->SameScale(linearDestination);
    } else {
        // Transforms that are not both linear have no scale to compare, so they must be the same
        // transform; the scale is then equal by definition.
        if (!source->m_transform->IsSameTransform(destination->m_transform))
            return eCopyRemap;
        sameScale = true;
    }
    if (!sameProjection)
        return eCopyRemap;

    // The corners of the destination rectangle are converted to source pixels in place, so x and y
    // hold source positions after the call.
    const TmplRect<int> r = rect ? *rect : destination->GetImageRect();
    double x[4] = {double(r.x0), double(r.x1), double(r.x1), double(r.x0)};
    double y[4] = {double(r.y0), double(r.y0), double(r.y1), double(r.y1)};
    // A failed conversion is not reported as an error here; it only rules out the offset copy.
    if (destination->PixelToPixel(source, 4, x, y, 1) != pxs::ePxsOk || !sameScale)
        return eCopyResample;
    // With a tolerance of 0.1, a corner at 10.04 counts as aligned to 10 and one at 10.3 forces
    // the resample. No finite value is further than 0.5 from its nearest integer, so from 0.5
    // upwards each finite corner passes.
    for (int i = 0; i < 4; ++i) {
        // NaN fails both comparisons and so the alignment.
        if (!(std::fabs(x[i] - CopyNearestInteger(x[i])) <= tolerance) ||
            !(std::fabs(y[i] - CopyNearestInteger(y[i])) <= tolerance))
            return eCopyResample;
    }
    return eCopyByOffset;
}

bool CGeoPixImage::IsCopyOneToOne(const CGeoPixImage* other) const
{
    // At 0.8 a fractional shift never fails the corner test, so projection, transform and scale
    // decide, together with the corners being convertible.
    return other && ChooseCopyOperation(this, other, nullptr, 0.8) == eCopyByOffset;
}

pxs::EPxsError CGeoPixImage::CopyByPixel(CGeoPixImage* destination, const TmplRect<int>* rect,
                                         pxs::EInterpolation interpolation, double tolerance,
                                         const CGeoPixImage* companionSource, CGeoPixImage* companionDestination,
                                         pxs::ProgressCallback progress) const
{
    if (!destination || destination == this)
        return pxs::ePxsBadParameter;
    // The operation is chosen before the guards below switch the raster types, so it rests on the
    // images as the caller passed them.
    const ECopyOperation operation = ChooseCopyOperation(this, destination, rect, tolerance);
    bool companionFlag = true;
    // A companion may share the main pair's transform or offset only while its pixels line up with
    // its main image. Either side out of line sends the companion pair to its own copy at the end.
    if (companionSource && !companionSource->IsOneToOne(this))
        companionFlag = false;
    if (companionDestination && !companionDestination->IsOneToOne(destination))
        companionFlag = false;

    pxs::EPxsError result = pxs::ePxsOk;
    {
        // The switch changes only the tie point and the raster type; the
        // copy runs on the same pixels, so this image is not changed by it.
        CopyPointConvention sourcePoints(const_cast<CGeoPixImage*>(this));
        // Both guards end with this block, so the images have their own raster types back before
        // the companions are copied separately.
        CopyPointConvention destinationPoints(destination);

        const auto* affineSource = dynamic_cast<const CAffineTransform*>(m_transform);
        const auto* affineDestination = dynamic_cast<const CAffineTransform*>(destination->m_transform);
        // The affine copy needs an affine transform on both sides; a resample between other
        // transforms falls back to the remap.
        if (operation == eCopyRemap || (operation == eCopyResample && !(affineSource && affineDestination))) {
            result = DoCopyRemap(destination, rect, interpolation, companionSource, companionDestination, nullptr,
                                 progress);
        } else if (operation == eCopyResample) {
            // Source pixel to map, map to destination pixel.
            const CAffineTransform pixelToPixel = affineDestination->GetInverse() * (*affineSource);
            // The right-hand factor of the product applies first. With 2 map units per source
            // pixel and 4 per destination pixel, and no shift, source pixel 10 lies at map 20 and
            // lands on destination pixel 5.
            result = CopyAffine(destination, rect, pixelToPixel, interpolation, progress);
            if (result == pxs::ePxsOk && companionSource && companionDestination && companionFlag)
                result = companionSource->CopyAffine(companionDestination, rect, pixelToPixel, interpolation,
                                                     progress);
        } else {
            // Scale and projection are equal in this branch, so the image of source pixel (0, 0)
            // gives the shift of the whole image.
            double ox = 0, oy = 0;
            result = PixelToPixel(destination, 1, &ox, &oy, 1);
            if (result == pxs::ePxsOk) {
                // Rounding absorbs the misfit that the tolerance let through: an offset of (99.98,
                // -40.01) becomes (100, -40).
                const int dx = GeoRoundHalfAway(ox), dy = GeoRoundHalfAway(oy);
                const TmplRect<int>& own = GetImageRect();
                // The source rectangle moved into destination pixels and then clipped: columns 0
                // to 256 moved by 100 become 100 to 356, and a destination 300 wide cuts them to
                // 100 to 300.
                TmplRect<int> target(own.x0 + dx, own.y0 + dy, own.x1 + dx, own.y1 + dy);
                TmplRect<int> bounds = destination->GetImageRect();
                if (rect)
                    bounds = rect->Intersect(bounds);
                target = target.Intersect(bounds);
                // Images that do not meet leave nothing to copy, which counts as success.
                if (!target.IsEmpty()) {
                    TmplRect<int> region;
                    // The clipped target is converted back, so the source region covers only what
                    // the destination can take.
                    result = destination->PixelToPixel(this, target, region);
                    if (result == pxs::ePxsOk) {
                        const TmplPoint<long> position(target.x0, target.y0);
                        result = Copy(&region, destination, &position, progress);
                        // The same region and position serve the companions because companionFlag
                        // has shown that they line up with the main pair.
                        if (result == pxs::ePxsOk && companionSource && companionDestination && companionFlag)
                            result = companionSource->Copy(&region, companionDestination, &position, progress);
                    }
                }
            }
        }
    }

    // Companions that do not line up with the main pair are copied on their own.
    if (result == pxs::ePxsOk && companionSource && companionDestination && !companionFlag) {
        // The rectangle is in pixels of the main destination and has to be converted for the
        // companion, whose grid may differ. Without a rectangle the null pointer stands for the
        // whole companion.
        TmplRect<int> companionRect;
        const TmplRect<int>* companionRectPtr = nullptr;
        if (rect) {
            result = destination->PixelToPixel(companionDestination, *rect, companionRect);
            if (result != pxs::ePxsOk)
                return result;
            companionRectPtr = &companionRect;
        }
        // The nested call chooses its own operation for the companion pair. It passes no
        // companions on, so it goes one level deep.
        result = companionSource->CopyByPixel(companionDestination, companionRectPtr, interpolation, tolerance,
                                               nullptr, nullptr, progress);
    }
    return result;
}

// Chooses as CopyByPixel does, but has two ways only: the offset copy, or the interval remap for
// everything else. The bounds low and high are handed on untouched.
pxs::EPxsError CGeoPixImage::CopyByPixelInterval(CGeoPixImage* destination, void* low, void* high,
                                                 const TmplRect<int>* rect, pxs::EInterpolation interpolation,
                                                 double tolerance, pxs::ProgressCallback progress) const
{
    if (!destination || destination == this)
        return pxs::ePxsBadParameter;
    const ECopyOperation operation = ChooseCopyOperation(this, destination, rect, tolerance);
    CopyPointConvention sourcePoints(const_cast<CGeoPixImage*>(this));
    // These guards last until the function returns, so both ways of copying see the point
    // convention.
    CopyPointConvention destinationPoints(destination);
    // Grids of one projection that do not line up resample through the
    // tile-array remap as well: the raster library has no interval form of
    // the affine copy, and a multi-resolution destination's finer levels
    // always differ in scale from the source.
    if (operation != eCopyByOffset)
        return CopyRemapInterval(destination, rect, low, high, interpolation, eRemapApproxCorners, progress);

    TmplRect<int> footprint;
    // The whole source rectangle is converted here, where CopyByPixel moves it by a rounded
    // offset. The steps after it are the same: clip, convert back, copy.
    pxs::EPxsError result = PixelToPixel(destination, GetImageRect(), footprint);
    if (result != pxs::ePxsOk)
        return result;
    TmplRect<int> bounds = destination->GetImageRect();
    if (rect)
        bounds = rect->Intersect(bounds);
    const TmplRect<int> target = footprint.Intersect(bounds);
    if (target.IsEmpty())
        return pxs::ePxsOk;
    TmplRect<int> region;
    result = destination->PixelToPixel(this, target, region);
    if (result != pxs::ePxsOk)
        return result;
    const TmplPoint<long> position(target.x0, target.y0);
    return CopyInterval(&region, destination, low, high, &position, progress);
}
