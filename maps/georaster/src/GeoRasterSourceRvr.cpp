/*
 * Extends a georeferenced raster with levels finer than its base image, each of which may hold
 * data over only part of the area. These levels sit in a list ordered by factor, finest first, and
 * carry negative indexes, from -1 next to the base to minus the list's count; 0 and above go to
 * the parent class. Reading methods turn a map area into pixels of a level, ask whether that part
 * is enabled, and move towards the base image where it is not. Setters run the parent's version
 * first and then repeat the change on the list. UpdatePyramid carries detail from the finest level
 * down to the base and on to the coarser levels. Copies of a source share one list, so a change to
 * it shows in all of them.
 */
#include <MapImage/GeoRasterSourceRvr.h>

#include <MapImage/GeoImageSupport.h>
#include <MapImage/GeoPixImageRvr.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/Projection.h>
#include <PixStore/Driver.h>
#include <PixStore/DriverMgr.h>
#include <PixStore/DriverObj.h>
#include <PixStore/ImageTilizer.h>
#include <PixStore/PixCoordTransform.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <strings.h>
#include <vector>

namespace {

// Milliseconds of a steady clock: only the difference between two calls has a meaning, and setting
// the system time cannot upset the spacing of progress reports.
long long rvrClockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}


// The same, at least one pixel wide and high (a point asks for its pixel).
TmplRect<int> rvrQueryRect(const CGeoPixImage* level, const GeoRect& area)
{
    // UpgradeRect rounds outwards, so a point within a pixel already gets that pixel: 10.3 gives
    // 10 to 11. A point exactly on a pixel border gives 10 to 10, which is empty, and is widened
    // below to 10 to 11.
    TmplRect<int> rect = CGeoRasterSourceRvr::UpgradeRect(level, area);
    if (rect.x1 <= rect.x0)
        rect.x1 = rect.x0 + 1;
    if (rect.y1 <= rect.y0)
        rect.y1 = rect.y0 + 1;
    return rect;
}

}  // namespace

// The list starts empty; _LoadPyramid fills it with the stored levels and SupplyLevel adds new
// ones during an upgrade.
CGeoRasterSourceRvr::CGeoRasterSourceRvr(CPixImage* image)
    : CGeoRasterSource(image), m_hires(std::make_shared<CPyrImageList>())
{
    // High-resolution levels are made as partly enabled images.
    m_levelOptionKey = "rvr";
}

// Copies share the high-resolution list; the last one ends it.
CGeoRasterSourceRvr::CGeoRasterSourceRvr(const CGeoRasterSourceRvr& other) = default;

CGeoRasterSourceRvr& CGeoRasterSourceRvr::operator=(const CGeoRasterSourceRvr& other) = default;

CGeoRasterSourceRvr::~CGeoRasterSourceRvr()
{
    // A use count above 1 means that another copy still works with these images. The argument is
    // the same as the one ReleasePyramid passes on, so false leaves the level files on disk.
    if (m_hires && m_hires.use_count() == 1)
        m_hires->Release(false);
}

// --- levels ----------------------------------------------------------------

int CGeoRasterSourceRvr::GetBestLevelIndex() const { return -m_hires->GetPyrCount(); }

// Negative indexes count away from the base while the list runs from finest to coarsest, hence the
// flip to n - k: with three levels, -1 is position 2 and -3 is position 0. An index below -n gives
// null and ePxsLevelOutOfRange. Null can also come with ePxsOk, when the stored image is not a
// CGeoPixImage, so callers check the pointer as well as the error.
CGeoPixImage* CGeoRasterSourceRvr::GetPyramidImageByIndex(int index, pxs::EPxsError* error) const
{
    if (index >= 0)
        return CGeoRasterSource::GetPyramidImageByIndex(index, error);
    const int n = m_hires->GetPyrCount();
    const int k = -index;
    if (k > n) {
        if (error)
            *error = pxs::ePxsLevelOutOfRange;
        return nullptr;
    }
    if (error)
        *error = pxs::ePxsOk;
    return dynamic_cast<CGeoPixImage*>(m_hires->GetPyrImage(n - k, nullptr));
}

// Below 1 the search goes from the coarsest high-resolution level to finer ones and stops at the
// first whose factor is at most m_factorBias * factor. With levels 0.25 and 0.5 and a bias of 1, a
// request for 0.3 passes over 0.5 and takes 0.25. If no level is fine enough, the finest one
// remains; with an empty list the answer is the base image at 1.0.
CPixImage* CGeoRasterSourceRvr::_ChooseImageByFactor(double factor, double* chosen, pxs::EPxsError* error) const
{
    if (factor >= 1)
        return CRasterSource::_ChooseImageByFactor(factor, chosen, error);
    CPixImage* image = m_pImage;
    double at = 1.0;
    for (auto it = m_hires->End(); it != m_hires->Begin();) {
        --it;
        image = it->second;
        at = it->first;
        if (it->first <= m_factorBias * factor)
            break;
    }
    if (chosen)
        *chosen = at;
    if (error)
        *error = pxs::ePxsOk;
    return image;
}

// Loads the high-resolution levels, then lets the parent load the coarser ones. The georeference
// comes last because SetupPyramidGeoRef goes over levels that must already be in place.
pxs::EPxsError CGeoRasterSourceRvr::_LoadPyramid(const char* options)
{
    CDriverObj* obj = GetDriverObj();
    if (!obj)
        return pxs::ePxsNoFile;
    int levels = 0;
    int hires = 0;
    pxs::EPxsError error = obj->GetStoredPyramidCount(&levels, &hires);
    for (int k = 1; k <= hires && error == pxs::ePxsOk; ++k) {
        double factor = 0;
        CPixImage* image = LoadPyrImage(-k, factor, &error, options);
        // Insert returns End() when it has not taken the image, which then still belongs to this
        // loop and is deleted. A missing or refused image that brought no error of its own is
        // turned into ePxsNotFound, which also ends the loop.
        if (error == pxs::ePxsOk && image && m_hires->Insert(factor, image) != m_hires->End())
            continue;
        delete image;
        if (error == pxs::ePxsOk)
            error = pxs::ePxsNotFound;
    }
    if (error != pxs::ePxsOk)
        return error;
    error = CRasterSource::_LoadPyramid(options);
    return error == pxs::ePxsOk ? SetupPyramidGeoRef() : error;
}

void CGeoRasterSourceRvr::ReleasePyramid(bool deleteFiles)
{
    CRasterSource::ReleasePyramid(deleteFiles);
    // The list is shared, so the levels disappear for the other copies of this source too.
    m_hires->Release(deleteFiles);
}

int CGeoRasterSourceRvr::UnloadPyramid()
{
    int left = CRasterSource::UnloadPyramid();
    for (auto it = m_hires->Begin(); it != m_hires->End(); ++it)
        left += it->second->UnloadData();
    return left;
}

pxs::EPxsError CGeoRasterSourceRvr::Save(pxs::ProgressCallback progress)
{
    pxs::EPxsError error = CRasterSource::Save(progress);
    // The levels are written one by one only when the driver object does not keep the pyramid
    // internally.
    if (error != pxs::ePxsOk || m_hires->GetPyrCount() == 0 || !GetDriverObj() ||
        GetDriverObj()->HasInternalPyramid())
        return error;
    for (auto it = m_hires->Begin(); it != m_hires->End() && error == pxs::ePxsOk; ++it)
        error = it->second->SaveToDisk(nullptr, progress);
    return error;
}

void CGeoRasterSourceRvr::SetDefaultPixel(pxs::DefaultPixel value)
{
    // Values are compared through their integer member. An equal value ends the call before the
    // levels are reached, which relies on them carrying the base image's default pixel already;
    // SupplyLevel gives it to each level it makes.
    if (!m_pImage || m_pImage->GetDefaultPixel().i == value.i)
        return;
    CRasterSource::SetDefaultPixel(value);
    for (auto it = m_hires->Begin(); it != m_hires->End(); ++it)
        it->second->SetDefaultPixel(value);
}

bool CGeoRasterSourceRvr::SetDirectToFile(bool direct)
{
    // Read before the parent changes it: the old state tells whether there is anything to do, and
    // it is the value given back to the levels already switched when a later one refuses.
    const bool before = IsDirectToFile();
    if (!CRasterSource::SetDirectToFile(direct))
        return false;
    if (before == direct)
        return true;
    std::vector<CPixImage*> done;
    for (auto it = m_hires->Begin(); it != m_hires->End(); ++it) {
        if (!it->second->SetDirectToFile(direct)) {
            for (CPixImage* image : done)
                image->SetDirectToFile(before);
            return false;
        }
        done.push_back(it->second);
    }
    return true;
}

// --- georeference ----------------------------------------------------------

pxs::EPxsError CGeoRasterSourceRvr::SetupPyramidGeoRef()
{
    // The parent goes first, because the high-resolution levels are then referenced from the base
    // image.
    const pxs::EPxsError error = CGeoRasterSource::SetupPyramidGeoRef();
    return error == pxs::ePxsOk ? GeoRefLevels(*m_hires, *GetGeoImage()) : error;
}

pxs::EPxsError CGeoRasterSourceRvr::_SetProjection(mrc::CProjection* projection)
{
    const pxs::EPxsError error = CGeoRasterSource::_SetProjection(projection);
    return error == pxs::ePxsOk ? ProjectLevels(*m_hires, projection) : error;
}

pxs::EPxsError CGeoRasterSourceRvr::_SetMapTransform(CPixCoordTransform* transform)
{
    const pxs::EPxsError error = CGeoRasterSource::_SetMapTransform(transform);
    return error == pxs::ePxsOk ? TransformLevels(*m_hires, transform) : error;
}

pxs::EPxsError CGeoRasterSourceRvr::SetRasterType(pxs::ERasterPixType type)
{
    CGeoRasterSource::SetRasterType(type);
    TypeLevels(*m_hires, type);
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoRasterSourceRvr::ShiftRaster(double dx, double dy)
{
    pxs::EPxsError error = CGeoRasterSource::ShiftRaster(dx, dy);
    // The same dx and dy go to each level without scaling by its factor, so they are map distances
    // and not pixels.
    for (auto it = m_hires->Begin(); it != m_hires->End() && error == pxs::ePxsOk; ++it) {
        auto* level = dynamic_cast<CGeoPixImage*>(it->second);
        error = level ? level->ShiftImage(dx, dy) : pxs::ePxsNotApplicable;
    }
    return error;
}

// --- enabled data by area --------------------------------------------------

pxs::EPxsError CGeoRasterSourceRvr::GetBestLevelInRect(const GeoRect& area, int& level, int startLevel) const
{
    level = 0;
    if (startLevel >= 0) {
        level = startLevel;
        return pxs::ePxsOk;
    }
    const int n = m_hires->GetPyrCount();
    // Runs from the finest candidate to coarser ones, so the first hit is the best level. Clamping
    // to -n lets a caller pass INT_MIN for "start at the finest": with three levels the loop
    // visits -3, -2, -1. If nothing is enabled in the area, level stays 0, the base image.
    for (int k = std::max(startLevel, -n); k <= -1; ++k) {
        pxs::EPxsError error = pxs::ePxsOk;
        const CGeoPixImage* image = GetPyramidImageByIndex(k, &error);
        if (error != pxs::ePxsOk)
            return error;
        if (image && image->HasSomethingEnabled(rvrQueryRect(image, area))) {
            level = k;
            return pxs::ePxsOk;
        }
    }
    return pxs::ePxsOk;
}

CGeoPixImage* CGeoRasterSourceRvr::FirstHiresImg(const GeoRect& area, const double* startFactor, bool fully) const
{
    // Without a start factor the search begins at the finest level. It moves towards coarser ones
    // and ends with the base image, so an area without high-resolution data still gets an image.
    // With fully set, a level must hold the whole rectangle; otherwise any enabled part is enough.
    for (auto it = startFactor ? m_hires->GetPyrImageIterator(*startFactor) : m_hires->Begin(); it != m_hires->End();
         ++it) {
        auto* image = dynamic_cast<CGeoPixImage*>(it->second);
        if (!image)
            continue;
        const TmplRect<int> rect = rvrQueryRect(image, area);
        if (fully ? image->IsFullyEnabled(rect) : image->HasSomethingEnabled(rect))
            return image;
    }
    return GetGeoImage();
}

CGeoPixImage* CGeoRasterSourceRvr::GetBestHiresImgInRect(const GeoRect& area, const double* startFactor) const
{
    return FirstHiresImg(area, startFactor, false);
}

CGeoPixImage* CGeoRasterSourceRvr::GetHiresImgByFullRect(const GeoRect& area, const double* startFactor) const
{
    return FirstHiresImg(area, startFactor, true);
}

// Unlike the variant with a start factor, this one looks only at levels coarser than the given one
// and returns null, not the base image, when none holds the whole area. With three levels and
// level -3 it tests -2 and then -1. A level of 0 or above is returned without a test.
CGeoPixImage* CGeoRasterSourceRvr::GetHiresImgByFullRect(const GeoRect& area, int level) const
{
    if (level >= 0)
        return GetPyramidImageByIndex(level, nullptr);
    const int n = m_hires->GetPyrCount();
    for (int k = std::max(level, -n) + 1; k <= -1; ++k) {
        CGeoPixImage* image = GetPyramidImageByIndex(k, nullptr);
        if (image && image->IsFullyEnabled(rvrQueryRect(image, area)))
            return image;
    }
    return nullptr;
}

bool CGeoRasterSourceRvr::IsLevelFullyEnabled(const GeoRect& area, int level) const
{
    // Only negative levels are partly enabled images; the base and the coarser levels count as
    // complete.
    if (level >= 0)
        return true;
    const CGeoPixImage* image = GetPyramidImageByIndex(level, nullptr);
    return image && image->IsFullyEnabled(rvrQueryRect(image, area));
}

pxs::EPxsError CGeoRasterSourceRvr::PixelScaleToLevelIdx(double pixelScale, int& level, double tolerance) const
{
    // Written as a negation so that NaN is refused together with zero and negative scales.
    if (!(pixelScale > 0))
        return pxs::ePxsBadParameter;
    double sx = 0, sy = 0;
    const pxs::EPxsError error = GetBasePixelScale(&sx, &sy);
    const double b = std::max(sx, sy);
    const double s = m_pyramidStep;
    if (error != pxs::ePxsOk || !(b > 0))
        return error != pxs::ePxsOk ? error : pxs::ePxsGeoreferenceFailed;
    // The quotient is rounded first, so that an exact power is not lifted
    // one level by the last bit of the logarithm.
    const double exponent = std::log(pixelScale / b) / std::log(s);
    level = static_cast<int>(std::ceil(exponent - 1e-9));
    // The rounding up picked the coarser neighbour; it is kept only if its scale is within the
    // relative tolerance of the request. With base scale 1 and step 2, a request for 3 gives level
    // 2 (scale 4), which is off by 0.33: a tolerance of 0.5 keeps it, 0.1 goes back to level 1.
    // The result is not clamped to levels that exist.
    if (std::fabs(pixelScale - b * std::pow(s, level)) / pixelScale > tolerance)
        --level;
    return error;
}

// --- reading ---------------------------------------------------------------

pxs::EPxsError CGeoRasterSourceRvr::GetPixel(double x, double y, void* pixel, double* scale) const
{
    // A rectangle without extent stands for the point; rvrQueryRect widens it to a pixel when
    // needed. ProjToBitmap below then overwrites x and y with pixel coordinates of the chosen
    // image.
    const CGeoPixImage* image = GetBestHiresImgInRect(GeoRect(x, y, x, y), nullptr);
    if (!image || !image->GetTransform())
        return pxs::ePxsNotInitialised;
    if (image->ProjToBitmap(1, &x, &y, 1) != pxs::ePxsOk)
        return pxs::ePxsNotFound;
    if (scale) {
        double sx = 0, sy = 0;
        image->GetScale(&sx, &sy);
        *scale = (sx + sy) / 2;
    }
    // Converting a double outside the range of int is undefined, so this has to come before the
    // casts. NaN fails the comparison too.
    if (!(std::fabs(x) < INT_MAX) || !(std::fabs(y) < INT_MAX))
        return pxs::ePxsOutside;
    return image->GetPixel(static_cast<int>(x), static_cast<int>(y), pixel);
}

// Copies a window of one high-resolution level, as large as the destination and starting at corner
// (0, 0 if null). Tiles the level holds completely are copied pixel for pixel; the others are
// interpolated from a coarser image that covers them.
pxs::EPxsError CGeoRasterSourceRvr::CopyToImage(const CGeoPixImageRvr* level, const TmplPoint<long>* corner,
                                                CGeoPixImage* destination) const
{
    double factor = 0;
    bool own = false;
    // The level must be one of this source's own. This is settled before it is dereferenced, and
    // its factor is needed later to start the search for coarser data.
    for (auto it = m_hires->Begin(); it != m_hires->End(); ++it)
        if (it->second == level) {
            own = true;
            factor = it->first;
        }
    if (!own || !destination)
        return pxs::ePxsBadParameter;
    if (destination->GetDepth() != level->GetDepth() || destination->GetChannelNum() != level->GetChannelNum() ||
        destination->GetColorModel() != level->GetColorModel() || !level->IsCopyOneToOne(destination))
        return pxs::ePxsFormatMismatch;
    const long cx = corner ? corner->x : 0, cy = corner ? corner->y : 0;
    const TmplRect<int> region(static_cast<int>(cx), static_cast<int>(cy),
                               static_cast<int>(cx) + destination->GetWidth(),
                               static_cast<int>(cy) + destination->GetHeight());
    CImageRectizer walk(level, &region, 0, 0);
    TmplPoint<long> cell;
    TmplRect<int> part;
    pxs::EPxsError first = pxs::ePxsOk;
    while (walk.GetNextTile(cell, part)) {
        if (part.IsEmpty())
            continue;
        TmplRect<int> into;
        pxs::EPxsError error = level->PixelToPixel(destination, part, into);
        if (error == pxs::ePxsOk) {
            if (level->IsFullyEnabled(part)) {
                const TmplPoint<long> at(into.x0, into.y0);
                // The qualified name calls CPixImage::Copy itself, not an override. Nothing is
                // converted here, which is why depth, channels, colour model and grid were
                // compared at the start.
                error = level->CPixImage::Copy(&part, destination, &at, nullptr);
            } else {
                // The next coarser level that holds the whole tile, else the base image.
                const double coarser = 2 * factor;
                GeoRect area;
                error = level->BitmapToProj(part, area);
                const CGeoPixImage* from = error == pxs::ePxsOk ? GetHiresImgByFullRect(area, &coarser) : nullptr;
                if (from)
                    error = CopyBetweenGrids(from, destination, &into, pxs::eInterLinear, 1.0);
            }
        }
        // Every tile is still filled; the first failure is the answer.
        if (first == pxs::ePxsOk)
            first = error;
    }
    return first;
}

// --- copies and refresh ----------------------------------------------------

template <class Fill>
pxs::EPxsError CGeoRasterSourceRvr::FillHires(Fill&& fill)
{
    // Runs fill on each level from the finest on and stops at the first error. The lambdas passed
    // in capture by reference, which holds because they are called before FillHires returns.
    for (auto it = m_hires->Begin(); it != m_hires->End(); ++it) {
        auto* level = dynamic_cast<CGeoPixImage*>(it->second);
        if (!level)
            return pxs::ePxsNotInitialised;
        if (const pxs::EPxsError error = fill(level); error != pxs::ePxsOk)
            return error;
    }
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoRasterSourceRvr::_PostCopy(const CGeoRasterSource* source, const GeoRect* area,
                                              pxs::EInterpolation interpolation,
                                              const CGeoRasterSource* companionSource,
                                              CGeoRasterSource* companionDestination, pxs::ProgressCallback progress)
{
    if (!source)
        return pxs::ePxsBadParameter;
    CGeoPixImage* companion = companionDestination ? companionDestination->GetGeoImage() : nullptr;
    // Each level is filled straight from the source, not from its neighbour, so it gets the detail
    // the source has at that level's own resolution. The companion may be null and is the same
    // image for each level.
    return FillHires([&](CGeoPixImage* level) {
        return source->_Copy(level, area, interpolation, companionSource, companion, progress);
    });
}

pxs::EPxsError CGeoRasterSourceRvr::_PostCopyInterval(const CGeoRasterSource* source, void* low, void* high,
                                                      const GeoRect* area, pxs::EInterpolation interpolation,
                                                      pxs::ProgressCallback progress)
{
    if (!source)
        return pxs::ePxsBadParameter;
    return FillHires([&](CGeoPixImage* level) {
        return source->_CopyInterval(level, low, high, area, interpolation, progress);
    });
}

pxs::EPxsError CGeoRasterSourceRvr::_PostCopyCompose(const CGeoRasterSource* source, const GeoRect* area,
                                                     pxs::EComposeMethod method, const CGeoRasterSource* alpha,
                                                     pxs::EInterpolation interpolation, double tolerance,
                                                     pxs::ProgressCallback progress)
{
    if (!source)
        return pxs::ePxsBadParameter;
    return FillHires([&](CGeoPixImage* level) {
        return source->_CopyCompose(level, area, method, alpha, interpolation, tolerance, progress);
    });
}

pxs::EPxsError CGeoRasterSourceRvr::UpdatePyramid(const GeoRect* area, pxs::ProgressCallback progress)
{
    const CGeoPixImage* base = GetGeoImage();
    if (!base)
        return pxs::ePxsNotInitialised;
    GeoRect r = base->GetBounds();
    if (area)
        r.Intersect(*area);
    // Four zeros stand for an empty intersection: the area misses the raster and there is nothing
    // to refresh.
    if (r.x0 == 0 && r.y0 == 0 && r.x1 == 0 && r.y1 == 0)
        return pxs::ePxsOk;
    int best = 0;
    pxs::EPxsError error = GetBestLevelInRect(r, best, INT_MIN);
    if (error != pxs::ePxsOk)
        return error;
    if (progress)
        progress("Updating pyramid on promoted levels...", 0);
    long long reported = rvrClockMs();
    // Goes from fine to coarse, because each level passes on what it has just received. With best
    // at -3 the copies run -3 to -2, -2 to -1 and -1 to 0, the base image; the reverse order would
    // carry the finest detail down one level only. With best at 0 the loop does not run.
    for (int k = best; k <= -1; ++k) {
        CGeoPixImage* from = GetPyramidImageByIndex(k, nullptr);
        CGeoPixImage* to = GetPyramidImageByIndex(k + 1, nullptr);
        if (!from || !to)
            continue;
        const TmplRect<int> rect = UpgradeRect(from, r).Intersect(from->GetImageRect());
        if (rect.IsEmpty())
            continue;
        CImageRectizer walk(from, &rect, 0, 0);
        // At least 1, since the progress percentage is divided by it.
        const long total = std::max<long>(1, (walk.m_tiles.x1 - walk.m_tiles.x0) * (walk.m_tiles.y1 - walk.m_tiles.y0));
        long done = 0;
        TmplPoint<long> cell;
        TmplRect<int> part;
        // Null when the level is not a partly enabled image; then no tile is skipped for lack of
        // data.
        const auto* partly = dynamic_cast<const CGeoPixImageRvr*>(from);
        while (walk.GetNextTile(cell, part)) {
            ++done;
            // Only detail that exists goes down: a tile without data would
            // carry the default pixel over the coarser level's own pixels.
            if (part.IsEmpty() || (partly && !partly->HasSomethingEnabled(part)))
                continue;
            const int step = m_pyramidStep;
            // Dividing by the step gives the same ground on the coarser grid: with step 2, columns
            // 512 to 768 become 256 to 384.
            const TmplRect<int> target(part.x0 / step, part.y0 / step, part.x1 / step, part.y1 / step);
            if (!target.IsEmpty())
                CopyBetweenGrids(from, to, &target, pxs::eInterNearest, 0.8);
            const long long now = rvrClockMs();
            if (progress && now - reported >= 1) {
                char text[80];
                std::snprintf(text, sizeof text, "Updating pyramid on promoted level %d...", k);
                progress(text, static_cast<double>(done) * 100.0 / static_cast<double>(total));
                reported = now;
            }
        }
    }
    if (progress)
        progress("", 0);
    // The base image is up to date by now, so the parent can derive its coarser levels from it. It
    // gets the clipped rectangle, not the caller's area.
    return CGeoRasterSource::UpdatePyramid(&r, progress);
}
