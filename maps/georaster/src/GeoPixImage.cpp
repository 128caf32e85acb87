/*
 * Ties a pixel raster to the map: an owned transform turns pixels into map coordinates and back,
 * an owned projection leads from one map system to another, and the raster type says whether a
 * pixel is an area or a point. Pixel conversion between two images chains these steps through
 * both. The cached map bounds depend on image rectangle, transform and raster type, so methods
 * that change the transform refresh them. Loading fills this state from a driver object and saving
 * hands it back to one. A small helper class works out the cell range covering an image or region.
 */
#include <MapImage/GeoPixImage.h>
#include <MapImage/GeoImgBuffer.h>

#include <MapImage/GeoDriverObj.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/ProjectionImpl.h>
#include <PixStore/Driver.h>
#include <PixStore/DriverMgr.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Sample points per rectangle edge when a rectangle is reprojected.
constexpr int kGeoEdgeSamples = 512;

// A driver's tile size as the raster library takes it: the next power of
// two within 64 to 8192, 0 giving 1024.
int geoTileSize(int size)
{
    // Sizes of 0 or less take the default. Otherwise 300 becomes 512, 256 stays 256, 10 goes up to
    // 16 and is then raised to 64, and 9000 stops at 8192.
    if (size <= 0)
        return 1024;
    int p = 1;
    while (p < size && p < 8192)
        p <<= 1;
    return std::clamp(p, 64, 8192);
}

// Gives null for a null transform as well as for one of another kind, so callers need a single
// test.
CLinearTransform* geoLinear(CPixCoordTransform* t) { return dynamic_cast<CLinearTransform*>(t); }

}  // namespace

// Rounds 2.5 to 3 and -2.5 to -3. The value must fit an int, as there is no range check here.
int GeoRoundHalfAway(double v) { return v > 0 ? static_cast<int>(v + 0.5) : static_cast<int>(v - 0.5); }

CGeoPixImage::CGeoPixImage(const TmplRect<int>& rect, pxs::ERasterPixType type, pxs::EPixelChannelDepth depth,
                           int channels, pxs::EColorModel model)
    : CPixImage(rect, depth, channels, model), m_rasterType(type), m_projectionString(new std::string)
{
}

// Takes over only the raster type, and only from a georeferenced reference. Transform and
// projection are owned by one image each and are not shared here.
CGeoPixImage::CGeoPixImage(const TmplRect<int>& rect, const CPixImage* reference, int tileWidth, int tileHeight)
    : CPixImage(rect, reference, tileWidth, tileHeight), m_projectionString(new std::string)
{
    if (const auto* geo = dynamic_cast<const CGeoPixImage*>(reference))
        m_rasterType = geo->m_rasterType;
}

CGeoPixImage::CGeoPixImage(const TmplRect<int>& rect, pxs::ERasterPixType type, pxs::EPixelChannelDepth depth,
                           int channels, pxs::EColorModel model, void* data, int blockBytes)
    : CPixImage(rect, depth, channels, model, data, blockBytes), m_rasterType(type),
      m_projectionString(new std::string)
{
}

// The image owns transform, projection and the string object, so none of them may be deleted
// elsewhere.
CGeoPixImage::~CGeoPixImage()
{
    delete m_transform;
    delete m_projection;
    CPixImage::Release();
    delete m_projectionString;
}

// Overwrites the pointers without deleting what they point to; Release is the method that frees
// them.
void CGeoPixImage::InitCommon()
{
    m_projection = nullptr;
    m_transform = nullptr;
    m_rasterType = pxs::eRasterTypeUnset;
}

// Clears the pointers after deleting, so a second Release or the destructor does not free them
// twice. The string object stays until the destructor.
void CGeoPixImage::Release()
{
    delete m_transform;
    delete m_projection;
    m_transform = nullptr;
    m_projection = nullptr;
    CPixImage::Release();
}

CGeoDriverObj* CGeoPixImage::GetGeoDriverObj() const { return dynamic_cast<CGeoDriverObj*>(GetDriverObj()); }

const std::string& CGeoPixImage::GetProjectionString()
{
    // The text is built on first request and kept. While it is empty, for instance with no
    // projection set, each call tries again.
    if (m_projectionString->empty()) {
        if (const auto* impl = dynamic_cast<const mrc::CProjectionImpl*>(m_projection)) {
            char* wkt = nullptr;
            if (impl->GetProjDefn().WktFromGtifDefn(&wkt) && wkt)
                m_projectionString->assign(wkt);
            mrc::SProjDefn::Release(wkt);
        }
    }
    return *m_projectionString;
}

// Takes ownership and deletes the previous transform. Passing the current pointer changes nothing,
// and does not refresh the bounds either, so after altering a transform in place UpdateBounds must
// be called. The pointer test also prevents deleting the object that is about to be kept.
void CGeoPixImage::SetTransform(CPixCoordTransform* transform)
{
    if (transform == m_transform)
        return;
    delete m_transform;
    m_transform = transform;
    UpdateBounds();
}

// Takes ownership, as SetTransform does. The bounds are in this image's own map units and come
// from the transform alone, so they are not recomputed.
void CGeoPixImage::SetProjection(mrc::CProjection* projection)
{
    if (projection == m_projection)
        return;
    delete m_projection;
    m_projection = projection;
}

// Converts two opposite corners of the image rectangle into map bounds. With no transform the old
// bounds stay in place.
pxs::EPxsError CGeoPixImage::UpdateBounds()
{
    if (!m_transform)
        return pxs::ePxsNotInitialised;
    const TmplRect<int>& r = GetImageRect();
    // The far corner lies one past the last pixel. For point pixels the last point itself is the
    // limit: 100 columns at scale 10 starting from map x 0 give 0 to 990, against 0 to 1000 for
    // area pixels.
    const int shrink = m_rasterType == pxs::eRasterPixelIsPoint ? 1 : 0;
    double a[2] = {static_cast<double>(r.x0), static_cast<double>(r.y0)};
    double b[2] = {static_cast<double>(r.x1 - shrink), static_cast<double>(r.y1 - shrink)};
    m_transform->DirectTransform(1, a, 2);
    m_transform->DirectTransform(1, b, 2);
    // North up: the first corner is the north-west one.
    m_bounds.x0 = a[0];
    m_bounds.y1 = a[1];
    m_bounds.x1 = b[0];
    m_bounds.y0 = b[1];
    return pxs::ePxsOk;
}

// Converts the points in place, as do the three methods below; step is the distance between
// neighbouring points in the arrays.
pxs::EPxsError CGeoPixImage::BitmapToProj(int n, double* x, double* y, int step) const
{
    if (!m_transform)
        return pxs::ePxsNotInitialised;
    return m_transform->DirectTransform(n, x, y, step) ? pxs::ePxsOk : pxs::ePxsNotFound;
}

pxs::EPxsError CGeoPixImage::BitmapToProj(int n, double* xy, int step) const
{
    if (!m_transform)
        return pxs::ePxsNotInitialised;
    return m_transform->DirectTransform(n, xy, step) ? pxs::ePxsOk : pxs::ePxsNotFound;
}

pxs::EPxsError CGeoPixImage::ProjToBitmap(int n, double* x, double* y, int step) const
{
    if (!m_transform)
        return pxs::ePxsNotInitialised;
    return m_transform->InverseTransform(n, x, y, step) ? pxs::ePxsOk : pxs::ePxsNotFound;
}

pxs::EPxsError CGeoPixImage::ProjToBitmap(int n, double* xy, int step) const
{
    if (!m_transform)
        return pxs::ePxsNotInitialised;
    return m_transform->InverseTransform(n, xy, step) ? pxs::ePxsOk : pxs::ePxsNotFound;
}

// Converts only two opposite corners, which bounds the area when the transform has no rotation.
// The result is sorted, so it does not matter which way y runs, and out is untouched on failure.
pxs::EPxsError CGeoPixImage::BitmapToProj(const TmplRect<int>& rect, GeoRect& out) const
{
    if (!m_transform)
        return pxs::ePxsGeoreferenceFailed;
    const int shrink = m_rasterType == pxs::eRasterPixelIsPoint ? 1 : 0;
    double p[4] = {static_cast<double>(rect.x0), static_cast<double>(rect.y0), static_cast<double>(rect.x1 - shrink),
                   static_cast<double>(rect.y1 - shrink)};
    if (!m_transform->DirectTransform(2, p, 2))
        return pxs::ePxsGeoreferenceFailed;
    out.x0 = std::min(p[0], p[2]);
    out.x1 = std::max(p[0], p[2]);
    out.y0 = std::min(p[1], p[3]);
    out.y1 = std::max(p[1], p[3]);
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoPixImage::ProjToBitmap(const GeoRect& in, TmplRect<int>& out) const
{
    if (!m_transform)
        return pxs::ePxsGeoreferenceFailed;
    // Pairs the smaller x with the larger y, the north-west corner on a north-up map, whichever
    // way the caller ordered y.
    double p[4] = {in.x0, std::max(in.y0, in.y1), in.x1, std::min(in.y0, in.y1)};
    if (!m_transform->InverseTransform(2, p, 2))
        return pxs::ePxsGeoreferenceFailed;
    const int ax = GeoRoundHalfAway(p[0]), ay = GeoRoundHalfAway(p[1]);
    const int bx = GeoRoundHalfAway(p[2]), by = GeoRoundHalfAway(p[3]);
    out.x0 = std::min(ax, bx);
    out.x1 = std::max(ax, bx);
    out.y0 = std::min(ay, by);
    out.y1 = std::max(ay, by);
    // Undoes the shrink made in the opposite direction: at scale 10 a far edge of 990 is point 99,
    // and the exclusive limit becomes 100.
    if (m_rasterType == pxs::eRasterPixelIsPoint) {
        ++out.x1;
        ++out.y1;
    }
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoPixImage::ProjToProj(const CGeoPixImage* other, int n, double* x, double* y, int step) const
{
    if (!other || !m_projection || !other->m_projection)
        return pxs::ePxsNotInitialised;
    return m_projection->ProjToProj(*other->m_projection, x, y, n, step) ? pxs::ePxsOk : pxs::ePxsNotFound;
}

pxs::EPxsError CGeoPixImage::ProjToProj(const CGeoPixImage* other, GeoRect& rect) const
{
    if (!other)
        return pxs::ePxsNotInitialised;
    return ProjToProj(other->m_projection, rect);
}

// Reprojects a rectangle by sampling its outline, since straight edges may bend in the target
// system and reach furthest between the corners. Changes rect in place, and leaves it exactly as
// it was when both projections are the same.
pxs::EPxsError CGeoPixImage::ProjToProj(const mrc::CProjection* target, GeoRect& rect) const
{
    if (!target || !m_projection)
        return pxs::ePxsNotInitialised;
    if (target->IsTheSame(m_projection))
        return pxs::ePxsOk;
    const double minX = rect.x0, maxX = rect.x1;
    const double minY = std::min(rect.y0, rect.y1), maxY = std::max(rect.y0, rect.y1);
    // The first corner is repeated at the end, so edge i runs from corner i to corner i + 1
    // without a wrap-around.
    const double corners[5][2] = {{minX, maxY}, {maxX, maxY}, {maxX, minY}, {minX, minY}, {minX, maxY}};
    std::vector<double> x(kGeoEdgeSamples), y(kGeoEdgeSamples);
    bool first = true;
    GeoRect out;
    for (int edge = 0; edge < 4; ++edge) {
        const double sx = corners[edge][0], sy = corners[edge][1];
        const double dx = corners[edge + 1][0] - sx, dy = corners[edge + 1][1] - sy;
        for (int k = 0; k < kGeoEdgeSamples; ++k) {
            // The end of an edge is left out because the next edge starts there: from 0 to 1024
            // the samples are 2 apart, the last at 1022.
            x[k] = sx + dx * k / kGeoEdgeSamples;
            y[k] = sy + dy * k / kGeoEdgeSamples;
        }
        const bool ok = m_projection->ProjToProj(*target, x.data(), y.data(), kGeoEdgeSamples, 1);
        for (int k = 0; k < kGeoEdgeSamples; ++k) {
            // HUGE_VAL marks a point that could not be projected; including it would stretch the
            // result to infinity.
            if (x[k] == HUGE_VAL || y[k] == HUGE_VAL)
                continue;
            if (first) {
                out = GeoRect(x[k], y[k], x[k], y[k]);
                first = false;
            } else {
                out.x0 = std::min(out.x0, x[k]);
                out.x1 = std::max(out.x1, x[k]);
                out.y0 = std::min(out.y0, y[k]);
                out.y1 = std::max(out.y1, y[k]);
            }
        }
        // On failure the caller still receives the extent of the points converted so far, if there
        // were any, along with the error.
        if (!ok) {
            if (!first)
                rect = out;
            return pxs::ePxsProjectionFailed;
        }
    }
    rect = out;
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoPixImage::PixelToPixel(const CGeoPixImage* other, int n, double* x, double* y, int step) const
{
    if (!other || !m_projection || !other->m_projection || !m_transform || !other->m_transform)
        return pxs::ePxsNotInitialised;
    // Goes from pixels to map, to the other map, to the other image's pixels. The call stands left
    // of && so that every step runs even after a failed one; the arrays are therefore overwritten
    // even when an error is returned.
    bool ok = m_transform->DirectTransform(n, x, y, step);
    ok = m_projection->ProjToProj(*other->m_projection, x, y, n, step) && ok;
    ok = other->m_transform->InverseTransform(n, x, y, step) && ok;
    return ok ? pxs::ePxsOk : pxs::ePxsNotFound;
}

// Gives the box around the four converted corners. Corners go one at a time, and the first failure
// ends the call with out unchanged.
pxs::EPxsError CGeoPixImage::PixelToPixel(const CGeoPixImage* other, const TmplRect<int>& in,
                                          TmplRect<double>& out) const
{
    const double cx[4] = {double(in.x0), double(in.x1), double(in.x1), double(in.x0)};
    const double cy[4] = {double(in.y0), double(in.y0), double(in.y1), double(in.y1)};
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        double x = cx[i], y = cy[i];
        const pxs::EPxsError r = PixelToPixel(other, 1, &x, &y, 1);
        if (r != pxs::ePxsOk)
            return r;
        // The first corner seeds the limits; starting from the zeros would pull the origin into
        // every box.
        if (i == 0) {
            minX = maxX = x;
            minY = maxY = y;
        } else {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    out.x0 = minX;
    out.y0 = minY;
    out.x1 = maxX;
    out.y1 = maxY;
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoPixImage::PixelToPixel(const CGeoPixImage* other, const TmplRect<int>& in, TmplRect<int>& out) const
{
    TmplRect<double> d;
    const pxs::EPxsError r = PixelToPixel(other, in, d);
    if (r != pxs::ePxsOk)
        return r;
    out.x0 = GeoRoundHalfAway(d.x0);
    out.y0 = GeoRoundHalfAway(d.y0);
    out.x1 = GeoRoundHalfAway(d.x1);
    out.y1 = GeoRoundHalfAway(d.y1);
    return pxs::ePxsOk;
}

bool CGeoPixImage::SameProjection(const CGeoPixImage* other) const
{
    return other && m_projection && m_projection->IsTheSame(other->m_projection);
}

bool CGeoPixImage::GetScale(double* scale) const
{
    const auto* linear = dynamic_cast<const CLinearTransform*>(m_transform);
    return linear && scale && linear->GetScale(scale);
}

// Either pointer may be null when only one value is wanted. The third scale value is dropped.
bool CGeoPixImage::GetScale(double* sx, double* sy) const
{
    double scale[3];
    if (!GetScale(scale))
        return false;
    if (sx)
        *sx = scale[0];
    if (sy)
        *sy = scale[1];
    return true;
}

bool CGeoPixImage::GetTiePoints(double* mapTie, double* pixelTie) const
{
    const auto* linear = dynamic_cast<const CLinearTransform*>(m_transform);
    return linear && linear->GetTiePoints(mapTie, pixelTie);
}

// Makes a transform with both tie points at the origin and scale 1, so the setters below have
// something to change. An existing transform is kept, and refreshing the bounds is left to the
// caller.
void CGeoPixImage::CreateDefaultLinearTransform()
{
    if (m_transform)
        return;
    const double zero[3] = {0, 0, 0}, one[3] = {1, 1, 1};
    m_transform = new CLinearTransform(zero, zero, one);
}

pxs::EPxsError CGeoPixImage::SetPixelScale(double sx, double sy)
{
    CreateDefaultLinearTransform();
    CLinearTransform* linear = geoLinear(m_transform);
    // A transform with another linked behind it is refused, as are non-linear ones; the same test
    // guards the tie point setters.
    if (!linear || linear->m_pNext)
        return pxs::ePxsNotApplicable;
    if (!linear->SetScale(sx, sy))
        return pxs::ePxsGeoreferenceFailed;
    UpdateBounds();
    return pxs::ePxsOk;
}

// Ties the map point to pixel (0, 0). The pixel tie is set as well, so SetBitmapTiePoint has to be
// called after this method for its pixel to last.
pxs::EPxsError CGeoPixImage::SetTiePoint(double x, double y)
{
    CreateDefaultLinearTransform();
    CLinearTransform* linear = geoLinear(m_transform);
    if (!linear || linear->m_pNext)
        return pxs::ePxsNotApplicable;
    const double map[3] = {x, y, 0}, pixel[3] = {0, 0, 0};
    if (!linear->SetTiePoints(map, pixel))
        return pxs::ePxsGeoreferenceFailed;
    UpdateBounds();
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoPixImage::SetBitmapTiePoint(int i, int j)
{
    CreateDefaultLinearTransform();
    CLinearTransform* linear = geoLinear(m_transform);
    if (!linear || linear->m_pNext)
        return pxs::ePxsNotApplicable;
    const double pixel[3] = {static_cast<double>(i), static_cast<double>(j), 0};
    if (!linear->SetTiePoints(nullptr, pixel))
        return pxs::ePxsGeoreferenceFailed;
    UpdateBounds();
    return pxs::ePxsOk;
}

// Unlike the setters above, needs an existing transform and also accepts one with a linked
// successor.
pxs::EPxsError CGeoPixImage::ShiftImage(double dx, double dy)
{
    CLinearTransform* linear = geoLinear(m_transform);
    if (!linear)
        return pxs::ePxsNotApplicable;
    if (!linear->ShiftTransform(dx, dy))
        return pxs::ePxsGeoreferenceFailed;
    UpdateBounds();
    return pxs::ePxsOk;
}

// Moves the reference from a pixel's corner to its centre: half a pixel east and half a pixel
// south. At scale 10 map point (1000, 2000) becomes (1005, 1995).
bool CGeoPixImage::PixelAreaToPoint()
{
    CLinearTransform* linear = geoLinear(m_transform);
    if (m_rasterType != pxs::eRasterPixelIsArea || !linear)
        return false;
    double scale[3];
    linear->GetScale(scale);
    linear->ShiftTransform(0.5 * scale[0], -0.5 * scale[1]);
    // The type must change before UpdateBounds, which reads it. Bounds of 0 to 1000 at scale 10
    // then become 5 to 995.
    m_rasterType = pxs::eRasterPixelIsPoint;
    UpdateBounds();
    return true;
}

// The exact reverse of PixelAreaToPoint, with both shifts negated; returns false unless the image
// is of point type with a linear transform.
bool CGeoPixImage::PixelPointToArea()
{
    CLinearTransform* linear = geoLinear(m_transform);
    if (m_rasterType != pxs::eRasterPixelIsPoint || !linear)
        return false;
    double scale[3];
    linear->GetScale(scale);
    linear->ShiftTransform(-0.5 * scale[0], 0.5 * scale[1]);
    m_rasterType = pxs::eRasterPixelIsArea;
    UpdateBounds();
    return true;
}

// Snaps a map point to the nearest whole pixel position by going to pixels, rounding and coming
// back: at scale 10 from origin 0, x = 37 becomes 3.7, then 4, then 40. With no transform the
// coordinates themselves are rounded.
void CGeoPixImage::AlignToPixel(TmplPoint<double>& point) const
{
    if (!m_transform) {
        point.x = GeoRoundHalfAway(point.x);
        point.y = GeoRoundHalfAway(point.y);
        return;
    }
    double p[2] = {point.x, point.y};
    m_transform->InverseTransform(1, p, 2);
    p[0] = GeoRoundHalfAway(p[0]);
    p[1] = GeoRoundHalfAway(p[1]);
    m_transform->DirectTransform(1, p, 2);
    point.x = p[0];
    point.y = p[1];
}

void CGeoPixImage::AlignToPixel(GeoRect& rect) const
{
    TmplPoint<double> a(rect.x0, rect.y0), b(rect.x1, rect.y1);
    AlignToPixel(a);
    AlignToPixel(b);
    // Sorted again, so the result is ordered even if the input rectangle was not.
    rect.x0 = std::min(a.x, b.x);
    rect.x1 = std::max(a.x, b.x);
    rect.y0 = std::min(a.y, b.y);
    rect.y1 = std::max(a.y, b.y);
}

// True only when pixel (i, j) means the same place in both images: equal rectangles, transforms,
// raster types and projections. A missing transform or projection on either side gives false.
bool CGeoPixImage::IsOneToOne(const CGeoPixImage* other) const
{
    if (!other || !m_transform || !other->m_transform || !m_projection || !other->m_projection)
        return false;
    const TmplRect<int>& a = GetImageRect();
    const TmplRect<int>& b = other->GetImageRect();
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 &&
           m_transform->IsSameTransform(other->m_transform) && m_rasterType == other->m_rasterType &&
           m_projection->IsTheSame(other->m_projection);
}

// Estimates how many pixels of the other image fall along one pixel of this one. The rectangle is
// in the other image's pixels and defaults to its whole area.
double CGeoPixImage::CalcApproxResizeFactor(const CGeoPixImage* other, const TmplRect<int>* rect) const
{
    if (!other)
        return 0;
    const TmplRect<int>& r = rect ? *rect : other->GetImageRect();
    // Two diagonal steps of one pixel are measured, at the first and the last corner, because
    // scale can vary across a reprojected image.
    double x[4] = {double(r.x0), double(r.x0 + 1), double(r.x1), double(r.x1 - 1)};
    double y[4] = {double(r.y0), double(r.y0 + 1), double(r.y1), double(r.y1 - 1)};
    other->PixelToPixel(this, 4, x, y, 1);
    const double d1 = (x[1] - x[0]) * (x[1] - x[0]) + (y[1] - y[0]) * (y[1] - y[0]);
    const double d2 = (x[3] - x[2]) * (x[3] - x[2]) + (y[3] - y[2]) * (y[3] - y[2]);
    // An unscaled diagonal has squared length 2, hence the half. If one pixel becomes 2 x 2 here,
    // the square is 8, halved 4, and the factor is 0.5. The shorter diagonal decides.
    return 1.0 / std::sqrt(std::min(d1, d2) * 0.5);
}

// Returns -FLT_MAX where no value can be given, so callers must test for it before using the
// result.
float CGeoPixImage::GetPixel32F(double x, double y)
{
    // One-channel float rasters are sampled bilinearly through a 5 x 5
    // window around the point; other formats give the pixel holding it.
    if (GetDepth() == pxs::ePixelDepth32F && GetChannelCount() == 1 && geoLinear(m_transform)) {
        CGeoImgBuffer window(this, 5, 5, false);
        CGeoPixImage* support = window.GetGeoImage();
        if (!support)
            return -FLT_MAX;
        const float none = -FLT_MAX;
        pxs::DefaultPixel fill{};
        fill.f = none;
        support->SetDefaultPixel(fill);
        window.SetFillValue(none);
        window.Reset();
        // The window is placed on the snapped point, with that point at index 2, the middle of 0
        // to 4. The sampling at the end uses the original x and y, as the snapped ones would lose
        // the fraction to interpolate.
        TmplPoint<double> aligned(x, y);
        AlignToPixel(aligned);
        if (!window.SetPosition(aligned.x, aligned.y, 2, 2, false))
            return -FLT_MAX;
        CopyByPixel(support, nullptr, pxs::eInterNearest, 1.0, nullptr, nullptr, nullptr);
        return window.GetPixel32F(TmplPoint<double>(x, y));
    }
    double p[2] = {x, y};
    if (ProjToBitmap(1, p, 2) != pxs::ePxsOk)
        return -FLT_MAX;
    // An area pixel holds [i, i + 1); a point pixel is the nearest point.
    const double half = m_rasterType == pxs::eRasterPixelIsPoint ? 0.5 : 0.0;
    // floor, not a plain cast, so that -0.3 gives -1 and is rejected; a cast would give 0 and
    // return an edge pixel. Position 3.6 is pixel 3 for areas and pixel 4 for points.
    const int i = static_cast<int>(std::floor(p[0] + half));
    const int j = static_cast<int>(std::floor(p[1] + half));
    const TmplRect<int>& r = GetImageRect();
    if (i < r.x0 || j < r.y0 || i >= r.x1 || j >= r.y1)
        return -FLT_MAX;
    // Only the first channel is returned. The bytes are copied out with memcpy, as the buffer has
    // no alignment for wider types.
    unsigned char value[16] = {};
    if (GetPixel(i, j, value) != pxs::ePxsOk)
        return -FLT_MAX;
    switch (GetDepth()) {
    case pxs::ePixelDepth8:
        return value[0];
    case pxs::ePixelDepth16: {
        std::int16_t v;
        std::memcpy(&v, value, 2);
        return v;
    }
    default: {
        float f;
        std::memcpy(&f, value, 4);
        return f;
    }
    }
}

// The base class saves the pixels first, then the georeference is written through the driver
// object. A driver object that is not a georeferencing one gives ePxsProjectionKind, after the
// pixels are saved.
pxs::EPxsError CGeoPixImage::SaveToDisk(const TmplRect<int>* rect, pxs::ProgressCallback progress)
{
    pxs::EPxsError result = CPixImage::SaveToDisk(rect, progress);
    if (result != pxs::ePxsOk)
        return result;
    CGeoDriverObj* obj = GetGeoDriverObj();
    if (!obj)
        return pxs::ePxsProjectionKind;
    const pxs::SImageInfo info = GetImageInfo();
    const pxs::DefaultPixel zero{0};
    const int noSize = 0;
    result = obj->CreateIfMissing(&info, &zero, &noSize, &noSize);
    if (result != pxs::ePxsOk)
        return result;
    // Only a linear transform can be expressed as tie points and scale. The && chain writes tie
    // point, raster type and projection in that order, each only if the one before succeeded;
    // EndWrite runs in every case and supplies the result.
    if (const auto* linear = dynamic_cast<const CLinearTransform*>(m_transform)) {
        double map[3], pixel[3], scale[3];
        if (linear->GetParameters(map, pixel, scale) && obj->SetTiePoint(map, pixel, scale, m_bounds) == pxs::ePxsOk &&
            obj->SetRasterType(m_rasterType) == pxs::ePxsOk && m_projection)
            obj->WriteProjection(*m_projection);
    }
    return obj->EndWrite();
}

// Opens a file as a georeferenced image; the caller owns the result. Null is returned on any
// error, including a missing tie point or raster type, and the reason goes to error if that is
// given.
CGeoPixImage* CGeoPixImage::LoadGeoImage(const char* fileName, pxs::EPxsError* error,
                                         const mrc::CProjection* projection, pxs::ProgressCallback)
{
    auto finish = [error](pxs::EPxsError code) {
        if (error)
            *error = code;
    };
    if (!fileName) {
        finish(pxs::ePxsNoDriver);
        return nullptr;
    }
    // The raster library's load, made here so that the image is a
    // georeferenced one.
    const char* file = fileName;
    CDriver* driver = CDriverMgr::GetInstance()->GetDriverByFile(file);
    if (!driver) {
        finish(pxs::ePxsNoDriver);
        return nullptr;
    }
    pxs::SImageInfo info;
    int tileWidth = 0, tileHeight = 0;
    if (driver->GetImageInfo(file, &info, &tileWidth, &tileHeight) != pxs::ePxsOk) {
        finish(pxs::ePxsBadImageInfo);
        return nullptr;
    }
    // Held by a unique_ptr so that the early returns below free the image; release hands it over
    // only on success.
    std::unique_ptr<CGeoPixImage> image(
        new CGeoPixImage(info.rect, pxs::eRasterTypeUnset, info.depth, info.channels, info.colorModel));
    CDriverObj* obj = driver->CreateDriverObj(image.get(), 0);
    if (!obj) {
        finish(pxs::ePxsNoDriver);
        return nullptr;
    }
    obj->Open(file);
    image->SetDriverObj(obj);
    image->m_fileName = file;
    pxs::EPxsError code = image->InitTileStructure(obj, geoTileSize(tileWidth), geoTileSize(tileHeight));
    if (code != pxs::ePxsOk) {
        finish(code);
        return nullptr;
    }
    CGeoDriverObj* geo = image->GetGeoDriverObj();
    if (!geo) {
        finish(pxs::ePxsProjectionKind);
        return nullptr;
    }
    mrc::CProjection* read = nullptr;
    // The file's own projection wins if it is valid. Otherwise whatever was read is deleted and
    // the caller's projection is used as a copy, since the image deletes its projection and the
    // caller keeps the original.
    if (geo->ReadProjection(read) == pxs::ePxsOk && read && read->IsValid()) {
        image->SetProjection(read);
    } else {
        delete read;
        if (projection)
            image->SetProjection(projection->CreateCopy());
    }
    double map[3], pixel[3], scale[3];
    int type = 0;
    code = pxs::ePxsOk;
    if (geo->GetTiePoint(map, pixel, scale) == pxs::ePxsOk) {
        image->SetTransform(new CLinearTransform(map, pixel, scale));
        if (geo->GetRasterType(&type) == pxs::ePxsOk) {
            image->m_rasterType = static_cast<pxs::ERasterPixType>(type);
            // SetTransform computed the bounds while the raster type was still unset. For point
            // pixels they are one pixel smaller, so they are computed again.
            image->UpdateBounds();
        } else {
            code = pxs::ePxsNoGeoreference;
        }
    } else {
        code = pxs::ePxsNoGeoreference;
    }
    finish(code);
    return code == pxs::ePxsOk ? image.release() : nullptr;
}

// The result of Init is not visible here; with a null image the members keep their initial values.
CGeoImageRectizer::CGeoImageRectizer(const CGeoPixImage* image, const GeoRect* region, double cellWidth,
                                     double cellHeight)
{
    Init(image, region, cellWidth, cellHeight);
}

bool CGeoImageRectizer::Init(const CGeoPixImage* image, const GeoRect* region, double cellWidth, double cellHeight)
{
    if (!image)
        return false;
    // A size of 0 stands for the image's tile size, so the divisions below do not divide by 0 as
    // long as the tiles have a size.
    if (cellWidth == 0)
        cellWidth = image->GetTileWidth();
    if (cellHeight == 0)
        cellHeight = image->GetTileHeight();
    m_full = image->GetBounds();
    m_work = m_full;
    if (region) {
        m_work = *region;
        // Limits the requested region to the image, so cells outside the bounds are not covered.
        m_work.Intersect(m_full);
    }
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
    // Cell limits stay real numbers: with a width of 256, x from 1050 to 2000 gives 4.10 to 8.81,
    // and the walk starts at column 4.
    m_cells = GeoRect(m_work.x0 / cellWidth, m_work.y0 / cellHeight, (m_work.x1 + cellWidth - 1) / cellWidth,
                      (m_work.y1 + cellHeight - 1) / cellHeight);
    m_column = static_cast<int>(m_cells.x0);
    m_row = static_cast<int>(m_cells.y0);
    return true;
}
