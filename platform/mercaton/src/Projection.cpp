/*
 * Runs the projection operations on one SrsCore per object, which holds the OGR reference, the
 * lock and the transformations. The factories import into a new core and wrap it in a
 * CProjectionImpl only when the import succeeds. A conversion to another projection first asks
 * IsTheSame, then locks both cores and fetches the transformation from the source core. The
 * longitude and latitude forms meet in GeographicPoints and need only their own core.
 */
#include <Mercaton/Projection.h>
#include <Mercaton/ProjectionImpl.h>

#include "SrsCore.h"

#include <GeographicLib/Geodesic.hpp>
#include <cpl_conv.h>
#include <cpl_error.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace mrc {

namespace {

// A ".prj" file is a line of WKT; anything much larger is not one.
constexpr std::streamsize kPrjMaxBytes = 1 << 20;

struct ProjectionQuietErrors {
    ProjectionQuietErrors() { CPLPushErrorHandler(CPLQuietErrorHandler); }
    ~ProjectionQuietErrors() { CPLPopErrorHandler(); }
};

// Runs fn, answering fallback when it throws: nothing leaves the library.
template <class T, class Fn>
T projectionGuarded(T fallback, Fn&& fn)
{
    try {
        return fn();
    } catch (...) {
        return fallback;
    }
}

}  // namespace

CProjection::CProjection() : m_core(std::make_unique<SrsCore>()) {}

CProjection::CProjection(std::unique_ptr<SrsCore> core) : m_core(std::move(core)) {}

// The copy gets its own core, so SetBursaWolf on one object does not reach the other.
CProjection::CProjection(const CProjection& other) : m_core(std::make_unique<SrsCore>(*other.m_core)) {}

// Defined here because SrsCore is incomplete in the header and unique_ptr needs the full type to
// delete it.
CProjection::~CProjection() = default;

CProjection* CProjection::CreateFromEpsgCode(int code)
{
    return projectionGuarded<CProjection*>(nullptr, [code]() -> CProjection* {
        auto core = std::make_unique<SrsCore>();
        if (!core->ImportEpsg(code))
            return nullptr;
        return new CProjectionImpl(std::move(core));
    });
}

CProjection* CProjection::CreateFromString(const char* wkt)
{
    return projectionGuarded<CProjection*>(nullptr, [wkt]() -> CProjection* {
        auto core = std::make_unique<SrsCore>();
        if (!core->ImportText(wkt))
            return nullptr;
        return new CProjectionImpl(std::move(core));
    });
}

CProjection* CProjection::CreateFromPrjFile(const char* path)
{
    return projectionGuarded<CProjection*>(nullptr, [path]() -> CProjection* {
        if (!path)
            return nullptr;
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return nullptr;
        // One byte more than the limit tells a full file from an oversized one: 1048576 bytes are
        // accepted, 1048577 are refused. Reading a shorter file sets the stream's fail state, so
        // gcount decides, not the stream.
        std::string text(static_cast<std::size_t>(kPrjMaxBytes) + 1, '\0');
        in.read(&text[0], kPrjMaxBytes + 1);
        const std::streamsize got = in.gcount();
        if (got <= 0 || got > kPrjMaxBytes)
            return nullptr;
        text.resize(static_cast<std::size_t>(got));
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        return CreateFromString(text.c_str());
    });
}

bool CProjection::IsValidRect(const GeoRect& rect)
{
    if (!std::isfinite(rect.x0) || !std::isfinite(rect.y0) || !std::isfinite(rect.x1) || !std::isfinite(rect.y1))
        return false;
    // With yUp set, y0 is the upper edge: y0 = 10 and y1 = 0 pass. Strict comparison refuses
    // rectangles of no width or height.
    return rect.x0 < rect.x1 && (rect.yUp ? rect.y1 < rect.y0 : rect.y0 < rect.y1);
}

bool CProjection::IsTheSame(const CProjection* other) const
{
    return projectionGuarded(false, [&]() {
        if (!other)
            return false;
        // An object equals itself even when invalid; two different objects must both be valid.
        if (other == this)
            return true;
        if (!m_core->valid || !other->m_core->valid)
            return false;
        ProjectionQuietErrors quiet;
        // scoped_lock takes both locks without deadlock when another thread compares or converts
        // the same pair in the opposite direction.
        std::scoped_lock guard(m_core->lock, other->m_core->lock);
        return m_core->srs.IsSame(&other->m_core->srs) != 0;
    });
}

void CProjection::DeleteThis() { delete this; }

bool CProjection::SetBursaWolf(const double* params)
{
    return projectionGuarded(false, [&]() {
        if (!params || !m_core->valid)
            return false;
        std::lock_guard<std::recursive_mutex> guard(m_core->lock);
        ProjectionQuietErrors quiet;
        const bool ok = m_core->srs.SetTOWGS84(params[0], params[1], params[2], params[3], params[4], params[5],
                                               params[6]) == OGRERR_NONE;
        // Called under the same lock as the edit, so no conversion can run between the two.
        m_core->Changed();
        return ok;
    });
}

bool CProjection::GetBursaWolf(double* params) const
{
    return projectionGuarded(false, [&]() {
        if (!params)
            return false;
        std::lock_guard<std::recursive_mutex> guard(m_core->lock);
        ProjectionQuietErrors quiet;
        return m_core->srs.GetTOWGS84(params, 7) == OGRERR_NONE;
    });
}

bool CProjection::ProjToProj(const CProjection* target, GeoRect& rect) const
{
    return projectionGuarded(false, [&]() {
        if (!target || !IsValidRect(rect))
            return false;
        // A yUp rectangle has y0 above y1, while TransformBounds expects low before high: y0 = 10,
        // y1 = 0 becomes 0 and 10, even when no conversion is needed.
        const double ymin = std::min(rect.y0, rect.y1), ymax = std::max(rect.y0, rect.y1);
        if (IsTheSame(target)) {
            rect = GeoRect(rect.x0, ymin, rect.x1, ymax);
            return true;
        }
        std::scoped_lock guard(m_core->lock, target->m_core->lock);
        OGRCoordinateTransformation* transform = m_core->TransformTo(*target->m_core);
        if (!transform)
            return false;
        double out[4] = {0, 0, 0, 0};
        ProjectionQuietErrors quiet;
        // Straight edges can curve in the target, so 21 extra points along each edge are converted
        // too; corners alone could miss the true extent.
        if (!transform->TransformBounds(rect.x0, ymin, rect.x1, ymax, &out[0], &out[1], &out[2], &out[3], 21))
            return false;
        for (double v : out)
            if (!std::isfinite(v))
                return false;
        // Assigned only after the bounds are known to be finite, so a failure leaves the caller's
        // rectangle alone.
        rect = GeoRect(out[0], out[1], out[2], out[3]);
        return true;
    });
}

bool CProjection::ProjToProj(const CProjection& target, double* x, double* y, int n, int step) const
{
    const bool ok = projectionGuarded(false, [&]() {
        if (n > 0 && (!x || !y || step <= 0))
            return false;
        // IsTheSame takes and releases both locks itself. Equal systems leave the points exactly
        // as they were, with no rounding.
        if (IsTheSame(&target))
            return true;
        std::scoped_lock guard(m_core->lock, target.m_core->lock);
        return TransformPoints(m_core->TransformTo(*target.m_core), x, y, nullptr, n, step);
    });
    return ok;
}

bool CProjection::ProjToProj(const CProjection& target, double* xyz, int n, int step) const
{
    return projectionGuarded(false, [&]() {
        if (n <= 0)
            return true;
        if (!xyz || step <= 0)
            return false;
        if (IsTheSame(&target))
            return true;
        // With a step of 3, point 2 has x at xyz[6] and y at xyz[7], and its z at xyz[8] is left
        // alone.
        std::scoped_lock guard(m_core->lock, target.m_core->lock);
        // The third coordinate passes through: only x and y are converted.
        return TransformPoints(m_core->TransformTo(*target.m_core), xyz, xyz + 1, nullptr, n, step);
    });
}

bool CProjection::ProjToLatLong(double* x, double* y, int n, int step) const
{
    return GeographicPoints(true, x, y, n, step);
}

bool CProjection::ProjToLatLong(double* xy, int n, int step) const
{
    // Packed pairs use a step of 2. A null array is accepted only when there is nothing to
    // convert.
    return xy ? ProjToLatLong(xy, xy + 1, n, step) : n <= 0;
}

bool CProjection::LatLongToProj(double* x, double* y, int n, int step) const
{
    return GeographicPoints(false, x, y, n, step);
}

bool CProjection::GeographicPoints(bool toLatLong, double* x, double* y, int n, int step) const
{
    return projectionGuarded(false, [&]() {
        if (n <= 0)
            return true;
        if (!x || !y || step <= 0)
            return false;
        // One lock is enough, since both transformations used here belong to this core.
        std::lock_guard<std::recursive_mutex> guard(m_core->lock);
        // A geographic system is its own longitude and latitude.
        if (m_core->valid && m_core->srs.IsGeographic())
            return true;
        return TransformPoints(toLatLong ? m_core->ToGeographic() : m_core->FromGeographic(), x, y, nullptr, n, step);
    });
}

bool CProjection::LatLongToProj(double* xy, int n, int step) const
{
    return xy ? LatLongToProj(xy, xy + 1, n, step) : n <= 0;
}

bool CProjection::IsLatLong() const { return m_core->valid && m_core->srs.IsGeographic(); }

double CProjection::CalcOrthodromicDistance(double x1, double y1, double x2, double y2) const
{
    return projectionGuarded(HUGE_VAL, [&]() {
        double x[2] = {x1, x2}, y[2] = {y1, y2};
        // Both points go through one call, so a failure of either gives HUGE_VAL.
        if (!ProjToLatLong(x, y, 2, 1))
            return HUGE_VAL;
        OGRErr err = OGRERR_NONE;
        const double a = m_core->srs.GetSemiMajor(&err);
        const double invf = m_core->srs.GetInvFlattening(&err);
        if (err != OGRERR_NONE || !(a > 0))
            return HUGE_VAL;
        // GeographicLib wants the flattening, not its inverse: 298.257 becomes about 0.00335. A
        // sphere reports an inverse of 0, which must not be divided by.
        const GeographicLib::Geodesic geodesic(a, invf > 0 ? 1.0 / invf : 0.0);
        double s12 = 0;
        // Inverse takes latitude before longitude, so y comes before x.
        geodesic.Inverse(y[0], x[0], y[1], x[1], s12);
        return s12;
    });
}

bool CProjection::IsValid() const { return m_core->valid; }

bool CProjection::WriteOnPrj(const char* path) const
{
    return projectionGuarded(false, [&]() {
        if (!path || !m_core->valid)
            return false;
        std::string text;
        {
            // The lock covers the export only; the file is written from the copied text after it
            // is released.
            std::lock_guard<std::recursive_mutex> guard(m_core->lock);
            ProjectionQuietErrors quiet;
            char* wkt = nullptr;
            // WKT1 keeps the EPSG identifiers and the Bursa-Wolf values (the
            // ESRI dialect drops both); WKT2 for what WKT1 cannot say.
            if (m_core->srs.exportToWkt(&wkt) != OGRERR_NONE || !wkt) {
                CPLFree(wkt);
                wkt = nullptr;
                const char* options[] = {"FORMAT=WKT2_2019", nullptr};
                if (m_core->srs.exportToWkt(&wkt, options) != OGRERR_NONE || !wkt) {
                    CPLFree(wkt);
                    return false;
                }
            }
            text = wkt;
            CPLFree(wkt);
        }
        // An existing file is truncated only now, once the export has succeeded.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so a write error that shows only then, such as a full disk,
        // still turns the answer to false.
        out.close();
        return static_cast<bool>(out);
    });
}

bool CProjection::WriteToString(std::string& wkt) const
{
    // Emptied before anything can fail, and filled again only after a successful export.
    wkt.clear();
    return projectionGuarded(false, [&]() {
        if (!m_core->valid)
            return false;
        std::lock_guard<std::recursive_mutex> guard(m_core->lock);
        ProjectionQuietErrors quiet;
        char* text = nullptr;
        if (m_core->srs.exportToWkt(&text) != OGRERR_NONE || !text) {
            CPLFree(text);
            return false;
        }
        wkt = text;
        CPLFree(text);
        return true;
    });
}

}  // namespace mrc
