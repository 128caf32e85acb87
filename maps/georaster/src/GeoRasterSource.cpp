/*
 * Keeps a georeferenced base image and its reduced pyramid levels in step, and copies map areas
 * from one such raster into another. Setters change the base first and then walk the level list,
 * giving each level its own copy of the projection and a transform scaled by the level's key. A
 * copy picks the level that suits the destination's resolution, writes the destination's base
 * pixels, calls the destination's post-copy hook and last refreshes the destination's pyramid over
 * the changed pixels. Queries and conversions go to the base image and report an error or an empty
 * value when there is none.
 */
#include <MapImage/GeoRasterSource.h>

#include <MapImage/LinearTransform.h>
#include <Mercaton/ProjectionImpl.h>
#include <PixStore/PixCoordTransform.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Reads the steady clock, which does not jump when the system time is set, so only the difference
// between two readings has a meaning.
long long rasterSourceClockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

CGeoRasterSource::CGeoRasterSource(CPixImage* image) : CRasterSource(image) {}

CGeoRasterSource::CGeoRasterSource(const CGeoRasterSource& other) = default;

CGeoRasterSource& CGeoRasterSource::operator=(const CGeoRasterSource& other) = default;

// The qualified call names the base class version outright, so no virtual dispatch takes place
// during destruction.
CGeoRasterSource::~CGeoRasterSource() { CRasterSource::Release(false); }

// --- accessors -------------------------------------------------------------

CGeoPixImage* CGeoRasterSource::GetGeoImage() const { return dynamic_cast<CGeoPixImage*>(m_pImage); }

const GeoRect& CGeoRasterSource::GetBounds() const
{
    // The result is a reference, so the empty rectangle needs static storage to outlive the call.
    static const GeoRect none;
    const CGeoPixImage* base = GetGeoImage();
    return base ? base->GetBounds() : none;
}

pxs::ERasterPixType CGeoRasterSource::GetRasterType() const
{
    const CGeoPixImage* base = GetGeoImage();
    return base ? base->GetRasterType() : pxs::eRasterTypeUnset;
}

const mrc::CProjection* CGeoRasterSource::_GetProjection() const
{
    const CGeoPixImage* base = GetGeoImage();
    return base ? base->GetProjection() : nullptr;
}

const CPixCoordTransform* CGeoRasterSource::_GetMapTransform() const
{
    const CGeoPixImage* base = GetGeoImage();
    return base ? base->GetTransform() : nullptr;
}

// Writes code only on success. A missing projection and a projection that is not a
// CProjectionImpl, and so offers no code, give different errors.
pxs::EPxsError CGeoRasterSource::GetProjectionCode(int& code) const
{
    const mrc::CProjection* projection = _GetProjection();
    if (!projection)
        return pxs::ePxsNoProjection;
    const auto* impl = dynamic_cast<const mrc::CProjectionImpl*>(projection);
    if (!impl)
        return pxs::ePxsNotApplicable;
    code = impl->GetEpsgCrsCode();
    return pxs::ePxsOk;
}

// Needs room for nine doubles, filled as three groups of three in the order SetMapTransform reads
// them. Only a CLinearTransform can be expressed this way; other transforms give ePxsNotApplicable
// and leave the array untouched.
pxs::EPxsError CGeoRasterSource::GetMapTransform(double* nine) const
{
    const CPixCoordTransform* transform = _GetMapTransform();
    if (!transform)
        return pxs::ePxsNoMapTransform;
    const auto* linear = dynamic_cast<const CLinearTransform*>(transform);
    if (!linear || !nine)
        return pxs::ePxsNotApplicable;
    linear->GetParameters(nine, nine + 3, nine + 6);
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoRasterSource::SetProjectionCode(int epsgCode)
{
    // The smart pointer frees a projection that turns out invalid. Once released, it belongs to
    // _SetProjection, which deletes it itself if there is no base image.
    auto projection = std::make_unique<mrc::CProjectionImpl>(epsgCode, nullptr);
    if (!projection->IsValid())
        return pxs::ePxsNotApplicable;
    return _SetProjection(projection.release());
}

pxs::EPxsError CGeoRasterSource::SetMapTransform(const double* nine)
{
    if (!nine)
        return pxs::ePxsBadParameter;
    return _SetMapTransform(new CLinearTransform(nine, nine + 3, nine + 6));
}

// --- georeference of the levels --------------------------------------------

CPixCoordTransform* CGeoRasterSource::ScaledTransformCopy(const CPixCoordTransform* base, double factor)
{
    std::unique_ptr<CPixCoordTransform> copy(base ? base->CreateCopy() : nullptr);
    auto* linear = dynamic_cast<CLinearTransform*>(copy.get());
    if (!linear)
        return nullptr;
    linear->ScaleTransform(factor, factor);
    return copy.release();
}

// Each level gets a separate copy because the base image holds the original; a null projection is
// passed on as null. The walk stops at the first level that is not a CGeoPixImage, with the levels
// before it already changed.
pxs::EPxsError CGeoRasterSource::ProjectLevels(CPyrImageList& list, const mrc::CProjection* projection)
{
    for (auto it = list.Begin(); it != list.End(); ++it) {
        auto* level = dynamic_cast<CGeoPixImage*>(it->second);
        if (!level)
            return pxs::ePxsNotInitialised;
        level->SetProjection(projection ? projection->CreateCopy() : nullptr);
    }
    return pxs::ePxsOk;
}

// Scales from the base transform for each level, not from the previous level, so factors do not
// multiply up along the list. A transform that cannot be scaled stops the walk with
// ePxsNotApplicable; an empty list succeeds whatever the transform.
pxs::EPxsError CGeoRasterSource::TransformLevels(CPyrImageList& list, const CPixCoordTransform* transform)
{
    for (auto it = list.Begin(); it != list.End(); ++it) {
        auto* level = dynamic_cast<CGeoPixImage*>(it->second);
        if (!level)
            return pxs::ePxsNotInitialised;
        CPixCoordTransform* scaled = ScaledTransformCopy(transform, it->first);
        if (!scaled)
            return pxs::ePxsNotApplicable;
        level->SetTransform(scaled);
    }
    return pxs::ePxsOk;
}

// Unlike the other level walks, this one passes over levels of another type instead of failing.
// The bounds are refreshed after the type is set so that they are computed with the new type.
void CGeoRasterSource::TypeLevels(CPyrImageList& list, pxs::ERasterPixType type)
{
    for (auto it = list.Begin(); it != list.End(); ++it)
        if (auto* level = dynamic_cast<CGeoPixImage*>(it->second)) {
            level->SetRasterType(type);
            level->UpdateBounds();
        }
}

// Copies the whole georeference from the base to the levels, as needed after a pyramid is loaded.
// If the base has no projection, the levels keep what they have. On an error, earlier levels are
// complete, and the failing one may already have its new projection.
pxs::EPxsError CGeoRasterSource::GeoRefLevels(CPyrImageList& list, const CGeoPixImage& base)
{
    for (auto it = list.Begin(); it != list.End(); ++it) {
        auto* level = dynamic_cast<CGeoPixImage*>(it->second);
        if (!level)
            return pxs::ePxsNotInitialised;
        if (base.GetProjection())
            level->SetProjection(base.GetProjection()->CreateCopy());
        CPixCoordTransform* scaled = ScaledTransformCopy(base.GetTransform(), it->first);
        if (!scaled)
            return pxs::ePxsNotApplicable;
        level->SetRasterType(base.GetRasterType());
        level->SetTransform(scaled);
    }
    return pxs::ePxsOk;
}

// Returns ePxsNoProjection even when the transforms were set on all levels, so that result means
// the levels are placed but the base names no projection. Without a base transform nothing is
// touched.
pxs::EPxsError CGeoRasterSource::SetupPyramidGeoRef()
{
    const CGeoPixImage* base = GetGeoImage();
    if (!base || !base->GetTransform())
        return pxs::ePxsNoMapTransform;
    const pxs::EPxsError error = GeoRefLevels(*m_pPyrList, *base);
    if (error != pxs::ePxsOk)
        return error;
    return base->GetProjection() ? pxs::ePxsOk : pxs::ePxsNoProjection;
}

// The levels can be georeferenced only once the base class has loaded them. The result of
// SetupPyramidGeoRef is passed on, so an error here can also come from a pyramid that did load.
pxs::EPxsError CGeoRasterSource::_LoadPyramid(const char* options)
{
    const pxs::EPxsError error = CRasterSource::_LoadPyramid(options);
    return error == pxs::ePxsOk ? SetupPyramidGeoRef() : error;
}

// Takes ownership of projection in every case: it goes to the base image or is deleted here.
pxs::EPxsError CGeoRasterSource::_SetProjection(mrc::CProjection* projection)
{
    CGeoPixImage* base = GetGeoImage();
    if (!base) {
        delete projection;
        return pxs::ePxsNotInitialised;
    }
    base->SetProjection(projection);
    // The pointer is read again after the base has taken it, so CGeoPixImage::SetProjection has to
    // keep that same object alive. An error from the levels does not undo the change to the base.
    return ProjectLevels(*m_pPyrList, projection);
}

// Same ownership rule as _SetProjection. The base accepts any kind of transform, but levels need a
// linear one, so a non-linear transform stays on the base while the call returns ePxsNotApplicable
// if levels exist.
pxs::EPxsError CGeoRasterSource::_SetMapTransform(CPixCoordTransform* transform)
{
    CGeoPixImage* base = GetGeoImage();
    if (!base) {
        delete transform;
        return pxs::ePxsNotInitialised;
    }
    base->SetTransform(transform);
    return TransformLevels(*m_pPyrList, transform);
}

pxs::EPxsError CGeoRasterSource::SetRasterType(pxs::ERasterPixType type)
{
    if (CGeoPixImage* base = GetGeoImage()) {
        base->SetRasterType(type);
        base->UpdateBounds();
    }
    TypeLevels(*m_pPyrList, type);
    return pxs::ePxsOk;
}

// Applies the same dx and dy to the base and to each level, without scaling by the level's key.
// The loop condition ends the walk at the first error; images shifted before that stay shifted.
pxs::EPxsError CGeoRasterSource::ShiftRaster(double dx, double dy)
{
    CGeoPixImage* base = GetGeoImage();
    if (!base)
        return pxs::ePxsNotInitialised;
    pxs::EPxsError error = base->ShiftImage(dx, dy);
    for (auto it = m_pPyrList->Begin(); it != m_pPyrList->End() && error == pxs::ePxsOk; ++it) {
        auto* level = dynamic_cast<CGeoPixImage*>(it->second);
        if (!level || !level->GetTransform())
            return pxs::ePxsNotApplicable;
        error = level->ShiftImage(dx, dy);
    }
    return error;
}

// Either pointer may be left out as far as this method is concerned: GetTargetLevelByDemStep
// passes null for sy.
pxs::EPxsError CGeoRasterSource::GetBasePixelScale(double* sx, double* sy) const
{
    const CGeoPixImage* base = GetGeoImage();
    return base && base->GetScale(sx, sy) ? pxs::ePxsOk : pxs::ePxsGeoreferenceFailed;
}

// Level 0 is the base image, and GetTargetLevelByDemStep uses this value as its lower limit.
int CGeoRasterSource::GetBestLevelIndex() const { return 0; }

// --- pixels and levels -----------------------------------------------------

pxs::EPxsError CGeoRasterSource::GetPixel(double x, double y, void* pixel, double* scale) const
{
    CGeoPixImage* base = GetGeoImage();
    if (!base || !base->GetTransform())
        return pxs::ePxsNotInitialised;
    // Turns the map position into a pixel position in place; x and y are parameters passed by
    // value, so the caller sees no change.
    if (base->ProjToBitmap(1, &x, &y, 1) != pxs::ePxsOk)
        return pxs::ePxsNotFound;
    // The scale is written before the range check, so the caller has it even when the position
    // lies outside. Pixel sizes 0.5 and 0.7 give 0.6.
    if (scale) {
        double sx = 0, sy = 0;
        base->GetScale(&sx, &sy);
        *scale = (sx + sy) / 2;
    }
    // Written as a negated comparison so that NaN fails too. Converting NaN, infinity or a value
    // beyond the int range to int is undefined behaviour, hence the check before the casts. The
    // casts drop the fraction: 12.7 reads column 12.
    if (!(std::fabs(x) < INT_MAX) || !(std::fabs(y) < INT_MAX))
        return pxs::ePxsOutside;
    return base->GetPixel(static_cast<int>(x), static_cast<int>(y), pixel);
}

// Numbers the base as 0 and the pyramid images from 1, while _GetPyramidImage counts from 0: index
// 3 asks it for image 2. The error pointer may be null.
CGeoPixImage* CGeoRasterSource::GetPyramidImageByIndex(int index, pxs::EPxsError* error) const
{
    if (index < 0) {
        if (error)
            *error = pxs::ePxsBadParameter;
        return nullptr;
    }
    if (index == 0) {
        if (error)
            *error = pxs::ePxsOk;
        return GetGeoImage();
    }
    return dynamic_cast<CGeoPixImage*>(_GetPyramidImage(index - 1, nullptr, error));
}

// Finds k such that 0.95 * sx * 2^k <= step < 0.95 * sx * 2^(k+1), where sx is the base pixel
// size. level receives k with a lower limit only and may exceed the pyramid; clampedLevel is also
// held to the number of levels. With three levels, k = 5 gives level 5 and clampedLevel 3. Both
// outputs are written only on success.
pxs::EPxsError CGeoRasterSource::GetTargetLevelByDemStep(double step, int& level, int& clampedLevel) const
{
    int k = 0;
    // A zero step asks for the finest level and needs no pixel scale, so it works even if the base
    // has none. The large negative k is raised to the best level further down.
    if (step == 0) {
        k = -100000;
    } else {
        double sx = 0;
        const pxs::EPxsError error = GetBasePixelScale(&sx, nullptr);
        if (error != pxs::ePxsOk)
            return error;
        // The 5 percent margin lets a step just short of a doubling reach the coarser level. With
        // sx = 10, low starts at 9.5, and step 39 doubles it to 19 and 38, giving k = 2; starting
        // from 10 it would stop at k = 1.
        const double s = 0.95 * sx;
        // Negative, infinite and NaN steps, and a scale that is not positive, are treated like a
        // zero step. The loops below rely on both values being positive.
        if (!(s > 0) || !std::isfinite(step) || !(step > 0)) {
            k = -100000;
        } else {
            double low = s;
            while (step >= 2 * low && k < 1000) {
                low *= 2;
                ++k;
            }
            // Covers steps finer than the base: with low = 9.5 a step of 5 gives k = -1, which the
            // lower limit then turns into 0. The caps on k limit the number of rounds for extreme
            // ratios.
            while (step < low && k > -1000) {
                low /= 2;
                --k;
            }
        }
    }
    const int best = GetBestLevelIndex();
    if (k < best)
        k = best;
    level = k;
    const int count = _GetPyrCount(true);
    clampedLevel = k > count ? count : k;
    return pxs::ePxsOk;
}

CGeoPixImage* CGeoRasterSource::GetSuitableImage(double factor) const
{
    return dynamic_cast<CGeoPixImage*>(_ChooseImageByFactor(factor, nullptr, nullptr));
}

// Returns 0 when there is no base image; WantedCopyFactor reads that as no usable estimate.
double CGeoRasterSource::CalcApproxResizeFactor(const CGeoPixImage* destination, const TmplRect<int>* rect) const
{
    const CGeoPixImage* base = GetGeoImage();
    return base ? base->CalcApproxResizeFactor(destination, rect) : 0;
}

bool CGeoRasterSource::IsOneToOne(const CGeoRasterSource* other) const
{
    const CGeoPixImage* base = GetGeoImage();
    return base && other && base->IsOneToOne(other->GetGeoImage());
}

// Takes a map area and hands the base class a rectangle in base pixels. A null area means the
// whole image.
pxs::EPxsError CGeoRasterSource::UpdatePyramid(const GeoRect* area, pxs::ProgressCallback progress)
{
    const CGeoPixImage* base = GetGeoImage();
    if (!base)
        return pxs::ePxsNotInitialised;
    TmplRect<int> rect = base->GetImageRect();
    if (area) {
        const pxs::EPxsError error = base->ProjToBitmap(*area, rect);
        if (error != pxs::ePxsOk)
            return error;
    }
    return CRasterSource::UpdatePyramid(&rect, progress);
}

// --- conversions -----------------------------------------------------------

pxs::EPxsError CGeoRasterSource::BitmapToProj(int count, double* x, double* y) const
{
    const CGeoPixImage* base = GetGeoImage();
    if (!base || !base->GetTransform())
        return pxs::ePxsNotInitialised;
    // Both point conversions work in place on separate x and y arrays and reduce every failure of
    // the image to ePxsNotFound. The rectangle overloads pass the image's own error through.
    return base->BitmapToProj(count, x, y, 1) == pxs::ePxsOk ? pxs::ePxsOk : pxs::ePxsNotFound;
}

pxs::EPxsError CGeoRasterSource::ProjToBitmap(int count, double* x, double* y) const
{
    const CGeoPixImage* base = GetGeoImage();
    if (!base || !base->GetTransform())
        return pxs::ePxsNotInitialised;
    return base->ProjToBitmap(count, x, y, 1) == pxs::ePxsOk ? pxs::ePxsOk : pxs::ePxsNotFound;
}

pxs::EPxsError CGeoRasterSource::BitmapToProj(const TmplRect<int>& rect, GeoRect& out) const
{
    const CGeoPixImage* base = GetGeoImage();
    return base ? base->BitmapToProj(rect, out) : pxs::ePxsNotInitialised;
}

pxs::EPxsError CGeoRasterSource::ProjToBitmap(const GeoRect& in, TmplRect<int>& out) const
{
    const CGeoPixImage* base = GetGeoImage();
    return base ? base->ProjToBitmap(in, out) : pxs::ePxsNotInitialised;
}

// The points enter as pixels of this raster and leave as pixels of the other, in the same arrays.
pxs::EPxsError CGeoRasterSource::PixelToPixel(const CGeoRasterSource* other, int count, double* x, double* y) const
{
    const CGeoPixImage* base = GetGeoImage();
    if (!base || !other)
        return pxs::ePxsNotInitialised;
    return base->PixelToPixel(other->GetGeoImage(), count, x, y, 1);
}

pxs::EPxsError CGeoRasterSource::PixelToPixel(const CGeoRasterSource* other, const TmplRect<int>& in,
                                              TmplRect<int>& out) const
{
    const CGeoPixImage* base = GetGeoImage();
    if (!base || !other)
        return pxs::ePxsNotInitialised;
    return base->PixelToPixel(other->GetGeoImage(), in, out);
}

// Goes straight from one projection to the other on map coordinates, so neither raster needs a
// transform for it.
pxs::EPxsError CGeoRasterSource::ProjToProj(const CGeoRasterSource* other, int count, double* x, double* y) const
{
    const mrc::CProjection* from = _GetProjection();
    const mrc::CProjection* to = other ? other->_GetProjection() : nullptr;
    if (!from || !to)
        return pxs::ePxsNotInitialised;
    return from->ProjToProj(*to, x, y, count, 1) ? pxs::ePxsOk : pxs::ePxsNotFound;
}

pxs::EPxsError CGeoRasterSource::ProjToProj(const CGeoRasterSource* other, GeoRect& rect) const
{
    const CGeoPixImage* base = GetGeoImage();
    if (!base || !other)
        return pxs::ePxsNotInitialised;
    return base->ProjToProj(other->GetGeoImage(), rect);
}

// --- copies ----------------------------------------------------------------

pxs::EPxsError CGeoRasterSource::CopyBetweenGrids(const CGeoPixImage* from, CGeoPixImage* to,
                                                  const TmplRect<int>* rect, pxs::EInterpolation interpolation,
                                                  double tolerance)
{
    if (!from || !to)
        return pxs::ePxsNotInitialised;
    // Only ePxsNotSupported leads to the affine fallback; success and every other error are final.
    const pxs::EPxsError error = from->CopyByPixel(to, rect, interpolation, tolerance, nullptr, nullptr, nullptr);
    if (error != pxs::ePxsNotSupported)
        return error;
    // The georeferenced copy has no resampling of its own yet: grids of one
    // projection are resampled by the affine pixel-to-pixel map.
    const auto* a = dynamic_cast<const CLinearTransform*>(from->GetTransform());
    const auto* b = dynamic_cast<const CLinearTransform*>(to->GetTransform());
    // One affine map can stand for the whole path only if each side is a single linear transform,
    // with no chained ones behind it, and both share a projection. Otherwise the caller gets the
    // original ePxsNotSupported.
    if (!a || !b || a->m_pNext || b->m_pNext || !from->SameProjection(to))
        return error;
    // The right-hand factor applies first: source pixel to map, then map to destination pixel.
    // With pixel sizes 10 and 20 and a common origin, source pixel 6 lies at 60 on the map and at
    // destination pixel 3.
    const CAffineTransform fromToTo = b->GetInverse() * (*a);
    return from->CopyAffine(to, rect, fromToTo, interpolation, nullptr);
}

// Turns the resize factor into a reduction factor: a copy at 0.25 of the size wants a level
// reduced 4 times. Zero, negative, NaN or infinite estimates fall back to 1, the unreduced size.
double CGeoRasterSource::WantedCopyFactor(const CGeoPixImage* destination, const TmplRect<int>* rect) const
{
    const double resize = CalcApproxResizeFactor(destination, rect);
    return resize > 0 && std::isfinite(resize) ? 1.0 / resize : 1.0;
}

// Shared first step of the three copies: converts the map area to destination pixels and picks the
// source level. The area is read in the destination's map coordinates; a null area leaves where
// null, which stands for no restriction.
pxs::EPxsError CGeoRasterSource::PrepareLevelCopy(const CGeoPixImage* destination, const GeoRect* area,
                                                  LevelCopy& copy) const
{
    copy.where = nullptr;
    copy.level = nullptr;
    if (!destination)
        return pxs::ePxsNoDestination;
    if (!GetGeoImage())
        return pxs::ePxsNotInitialised;
    if (area) {
        const pxs::EPxsError error = destination->ProjToBitmap(*area, copy.rect);
        if (error != pxs::ePxsOk)
            return error;
        // where points into the same LevelCopy, so the struct must stay in place while it is used;
        // a copied one would still point at the rectangle of the first.
        copy.where = &copy.rect;
    }
    copy.wanted = WantedCopyFactor(destination, copy.where);
    copy.level = dynamic_cast<const CGeoPixImage*>(_ChooseImageByFactor(copy.wanted, nullptr, nullptr));
    return copy.level ? pxs::ePxsOk : pxs::ePxsNotInitialised;
}

pxs::EPxsError CGeoRasterSource::_Copy(CGeoPixImage* destination, const GeoRect* area,
                                       pxs::EInterpolation interpolation, const CGeoRasterSource* companionSource,
                                       CGeoPixImage* companionDestination, pxs::ProgressCallback progress) const
{
    LevelCopy copy;
    if (const pxs::EPxsError error = PrepareLevelCopy(destination, area, copy); error != pxs::ePxsOk)
        return error;
    const CGeoPixImage* companion = companionSource ? companionSource->GetGeoImage() : nullptr;
    // The first attempt handles the image and its companion together in one call. Only if that is
    // not supported are they copied one after the other below, the companion only after the main
    // copy succeeded and without progress reports.
    pxs::EPxsError error = copy.level->CopyByPixel(destination, copy.where, interpolation, 0.8, companion,
                                                   companionDestination, progress);
    if (error != pxs::ePxsNotSupported)
        return error;
    error = CopyBetweenGrids(copy.level, destination, copy.where, interpolation, 0.8);
    if (error == pxs::ePxsOk && companion && companionDestination)
        error = CopyBetweenGrids(companion, companionDestination, copy.where, interpolation, 0.8);
    return error;
}

// Has no affine fallback, so ePxsNotSupported from the level reaches the caller. low and high are
// passed through unread.
pxs::EPxsError CGeoRasterSource::_CopyInterval(CGeoPixImage* destination, void* low, void* high, const GeoRect* area,
                                               pxs::EInterpolation interpolation, pxs::ProgressCallback progress) const
{
    LevelCopy copy;
    if (const pxs::EPxsError error = PrepareLevelCopy(destination, area, copy); error != pxs::ePxsOk)
        return error;
    return copy.level->CopyByPixelInterval(destination, low, high, copy.where, interpolation, 0.8, progress);
}

pxs::EPxsError CGeoRasterSource::_CopyCompose(CGeoPixImage* destination, const GeoRect* area,
                                              pxs::EComposeMethod method, const CGeoRasterSource* alpha,
                                              pxs::EInterpolation interpolation, double tolerance,
                                              pxs::ProgressCallback progress) const
{
    LevelCopy copy;
    if (const pxs::EPxsError error = PrepareLevelCopy(destination, area, copy); error != pxs::ePxsOk)
        return error;
    const CGeoPixImage* alphaLevel = nullptr;
    if (alpha) {
        // The alpha raster's level of the same reduction as the source's.
        alphaLevel = dynamic_cast<const CGeoPixImage*>(alpha->_ChooseImageByFactor(copy.wanted, nullptr, nullptr));
        // An alpha raster that was given but has no usable level is an error; going on with null
        // would compose as if no alpha had been asked for.
        if (!alphaLevel)
            return pxs::ePxsBadParameter;
    }
    return copy.level->CopyCompose(destination, copy.where, method, alphaLevel, interpolation, tolerance, progress);
}

// Finds the destination pixels a copy can have touched: the source bounds are moved to the
// destination's projection, cut to the area, turned into pixels and clipped to the image. A false
// result means no overlap or a failed conversion, and rect then holds nothing to rely on.
bool CGeoRasterSource::ChangedRect(const CGeoPixImage* destination, const GeoRect* area, TmplRect<int>& rect) const
{
    const CGeoPixImage* base = GetGeoImage();
    if (!base || !destination)
        return false;
    GeoRect changed = base->GetBounds();
    if (base->ProjToProj(destination, changed) != pxs::ePxsOk)
        return false;
    // The intersection comes after the reprojection because area is in the destination's map
    // coordinates.
    if (area && !changed.Intersect(*area))
        return false;
    if (destination->ProjToBitmap(changed, rect) != pxs::ePxsOk)
        return false;
    rect = rect.Intersect(destination->GetImageRect());
    return !rect.IsEmpty();
}

// Requires a non-null destination, which the public copies check first. changed reports the
// overlap even if the pyramid is locked and left alone, so Copy can still decide about the
// companion.
pxs::EPxsError CGeoRasterSource::RefreshAfterCopy(CGeoRasterSource* destination, const GeoRect* area,
                                                  TmplRect<int>& rect, bool& changed,
                                                  pxs::ProgressCallback progress) const
{
    changed = ChangedRect(destination->GetGeoImage(), area, rect);
    // Qualified because the rectangle is already in pixels, while this class's own UpdatePyramid
    // expects a map area.
    if (changed && !destination->IsPyramidLocked())
        return destination->CRasterSource::UpdatePyramid(&rect, progress);
    return pxs::ePxsOk;
}

// The order matters: the hook runs after the base pixels are written and before the pyramid is
// rebuilt, so whatever it changes within the refreshed rectangle also reaches the reduced levels.
// An error at any stage skips the later ones but leaves the pixels written so far.
pxs::EPxsError CGeoRasterSource::Copy(CGeoRasterSource* destination, const GeoRect* area,
                                      pxs::EInterpolation interpolation, const CGeoRasterSource* companionSource,
                                      CGeoRasterSource* companionDestination, pxs::ProgressCallback progress) const
{
    if (!destination || !destination->GetGeoImage())
        return pxs::ePxsNoDestination;
    const long long start = rasterSourceClockMs();
    pxs::EPxsError error = _Copy(destination->GetGeoImage(), area, interpolation, companionSource,
                                 companionDestination ? companionDestination->GetGeoImage() : nullptr, progress);
    // Printed before the error check, so failed copies are timed as well. The cast matches the %d
    // format.
    std::fprintf(stderr, "Time for fundamental level : %d \r\n", static_cast<int>(rasterSourceClockMs() - start));
    if (error != pxs::ePxsOk)
        return error;
    error = destination->_PostCopy(this, area, interpolation, companionSource, companionDestination, progress);
    if (error != pxs::ePxsOk)
        return error;
    TmplRect<int> rect;
    bool changed = false;
    error = RefreshAfterCopy(destination, area, rect, changed, progress);
    if (error != pxs::ePxsOk)
        return error;
    // The companion destination changed over the same map area: its pyramid
    // follows over that area in its own pixels.
    if (changed && companionDestination && !companionDestination->IsPyramidLocked()) {
        TmplRect<int> companion;
        // If the rectangle cannot be converted or misses the companion image, the companion's
        // pyramid is left as it is and the copy still counts as successful.
        if (destination->PixelToPixel(companionDestination, rect, companion) == pxs::ePxsOk) {
            companion = companion.Intersect(*companionDestination->GetImageRect());
            if (!companion.IsEmpty())
                error = companionDestination->CRasterSource::UpdatePyramid(&companion, progress);
        }
    }
    return error;
}

pxs::EPxsError CGeoRasterSource::CopyInterval(CGeoRasterSource* destination, void* low, void* high,
                                              const GeoRect* area, pxs::EInterpolation interpolation,
                                              pxs::ProgressCallback progress) const
{
    if (!destination || !destination->GetGeoImage())
        return pxs::ePxsNoDestination;
    pxs::EPxsError error = _CopyInterval(destination->GetGeoImage(), low, high, area, interpolation, progress);
    if (error != pxs::ePxsOk)
        return error;
    // The hook belongs to the destination and receives this source as its first argument, followed
    // by the same limits and map area.
    error = destination->_PostCopyInterval(this, low, high, area, interpolation, progress);
    if (error != pxs::ePxsOk)
        return error;
    TmplRect<int> rect;
    bool changed = false;
    return RefreshAfterCopy(destination, area, rect, changed, progress);
}

// Follows the sequence of Copy without the companion: compose into the base pixels, run the hook,
// then refresh the pyramid. The tolerance comes from the caller here, whereas Copy and
// CopyInterval use a fixed one.
pxs::EPxsError CGeoRasterSource::CopyCompose(CGeoRasterSource* destination, const GeoRect* area,
                                             pxs::EComposeMethod method, const CGeoRasterSource* alpha,
                                             pxs::EInterpolation interpolation, double tolerance,
                                             pxs::ProgressCallback progress) const
{
    if (!destination || !destination->GetGeoImage())
        return pxs::ePxsNoDestination;
    pxs::EPxsError error = _CopyCompose(destination->GetGeoImage(), area, method, alpha, interpolation, tolerance,
                                        progress);
    if (error != pxs::ePxsOk)
        return error;
    error = destination->_PostCopyCompose(this, area, method, alpha, interpolation, tolerance, progress);
    if (error != pxs::ePxsOk)
        return error;
    TmplRect<int> rect;
    bool changed = false;
    return RefreshAfterCopy(destination, area, rect, changed, progress);
}

// The three hooks do nothing here and report success, which lets the copy go on to the pyramid
// refresh. An error returned from a hook would end the copy before that refresh.
pxs::EPxsError CGeoRasterSource::_PostCopy(const CGeoRasterSource*, const GeoRect*, pxs::EInterpolation,
                                           const CGeoRasterSource*, CGeoRasterSource*, pxs::ProgressCallback)
{
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoRasterSource::_PostCopyInterval(const CGeoRasterSource*, void*, void*, const GeoRect*,
                                                   pxs::EInterpolation, pxs::ProgressCallback)
{
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoRasterSource::_PostCopyCompose(const CGeoRasterSource*, const GeoRect*, pxs::EComposeMethod,
                                                  const CGeoRasterSource*, pxs::EInterpolation, double,
                                                  pxs::ProgressCallback)
{
    return pxs::ePxsOk;
}
