/*
 * Imports spatial references, decides whether they are usable, and builds, caches and runs the
 * transformations between them. Both imports end in Changed, which drops whatever was derived from
 * the former reference; the const getters then rebuild it on demand. The references are set to
 * traditional GIS axis order, so x is longitude or easting. TransformPoints works on a
 * transformation from any of the getters and copies points through contiguous buffers.
 */
#include "SrsCore.h"

#include <cpl_error.h>
#include <ogr_srs_api.h>

#include <cmath>

namespace mrc {

namespace {

// Errors of OGR and PROJ become our answers; their messages stay quiet.
struct SrsQuietErrors {
    // The handler stack belongs to the thread, so push and pop must pair up in one scope; the
    // destructor keeps them paired on early returns and exceptions.
    SrsQuietErrors() { CPLPushErrorHandler(CPLQuietErrorHandler); }
    ~SrsQuietErrors() { CPLPopErrorHandler(); }
};

constexpr std::size_t kSrsCacheSize = 8;
// Bounds the buffers of TransformPoints: 10000 points run as blocks of 4096, 4096 and 1808.
constexpr int kSrsChunk = 4096;

}  // namespace

SrsCore::SrsCore(const OGRSpatialReference& reference) : srs(reference)
{
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    valid = !srs.IsEmpty() && (srs.IsProjected() || srs.IsGeographic());
}

// The mutex, the key and the transformations are not taken over; the copy starts with its own lock
// and builds the others when asked.
SrsCore::SrsCore(const SrsCore& other) : srs(other.srs), valid(other.valid)
{
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::lock_guard<std::recursive_mutex> guard(other.lock);
    haveDefn = other.haveDefn;
    defn = other.defn;
}

SrsCore::~SrsCore() = default;

bool SrsCore::ImportText(const char* text)
{
    SrsQuietErrors quiet;
    srs.Clear();
    valid = false;
    if (text && *text) {
        OGRErr err = srs.importFromWkt(text);
        // Text that is not WKT, such as a PROJ string or "EPSG:4326", gets a second chance here.
        // The limitations keep it from being opened as a file or fetched as a URL.
        if (err != OGRERR_NONE)
            err = srs.SetFromUserInput(text, OGRSpatialReference::SET_FROM_USER_INPUT_LIMITATIONS);
        valid = err == OGRERR_NONE;
    }
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    valid = valid && !srs.IsEmpty() && (srs.IsProjected() || srs.IsGeographic());
    if (valid) {
        // A unit of zero (or worse) would turn every converted point into
        // an infinity: no usable projection.
        const double linear = srs.IsProjected() ? srs.GetLinearUnits() : 1.0;
        const double angular = srs.GetAngularUnits();
        valid = std::isfinite(linear) && linear > 0.0 && std::isfinite(angular) && angular > 0.0;
    }
    Changed();
    return valid;
}

bool SrsCore::ImportEpsg(int code)
{
    SrsQuietErrors quiet;
    srs.Clear();
    valid = code > 0 && srs.importFromEPSG(code) == OGRERR_NONE;
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    valid = valid && (srs.IsProjected() || srs.IsGeographic());
    Changed();
    return valid;
}

void SrsCore::Changed()
{
    // Without this reset, TransformTo and ToGeographic would go on returning transformations built
    // from the former reference.
    std::lock_guard<std::recursive_mutex> guard(lock);
    m_key.clear();
    m_cache.clear();
    m_toGeographic.reset();
    m_fromGeographic.reset();
    m_triedGeographic = false;
    haveDefn = false;
}

const std::string& SrsCore::Key() const
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    // An empty key means "not exported yet", so a failed export is tried again at the next call.
    if (m_key.empty() && valid) {
        SrsQuietErrors quiet;
        char* text = nullptr;
        const char* options[] = {"FORMAT=WKT2_2019", nullptr};
        if (srs.exportToWkt(&text, options) == OGRERR_NONE && text)
            m_key = text;
        CPLFree(text);
    }
    return m_key;
}

OGRCoordinateTransformation* SrsCore::TransformTo(const SrsCore& target) const
{
    if (!valid || !target.valid)
        return nullptr;
    const std::string& key = target.Key();
    for (const CachedTransform& cached : m_cache)
        if (cached.target == key)
            return cached.transform.get();
    SrsQuietErrors quiet;
    std::unique_ptr<OGRCoordinateTransformation> made(OGRCreateCoordinateTransformation(&srs, &target.srs));
    if (!made)
        return nullptr;
    // The entry built first goes, however recently it was used: a ninth target removes entry 0.
    // That destroys its transformation, so a returned pointer must not be kept beyond the lock.
    if (m_cache.size() >= kSrsCacheSize)
        m_cache.erase(m_cache.begin());
    m_cache.push_back({key, std::move(made)});
    return m_cache.back().transform.get();
}

OGRCoordinateTransformation* SrsCore::ToGeographic() const
{
    if (!valid)
        return nullptr;
    if (!m_triedGeographic) {
        // One flag covers both directions and is set first, so a failure is not repeated on every
        // call.
        m_triedGeographic = true;
        SrsQuietErrors quiet;
        std::unique_ptr<OGRSpatialReference> geographic(srs.CloneGeogCS());
        if (geographic) {
            geographic->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
            m_toGeographic.reset(OGRCreateCoordinateTransformation(&srs, geographic.get()));
            m_fromGeographic.reset(OGRCreateCoordinateTransformation(geographic.get(), &srs));
        }
    }
    return m_toGeographic.get();
}

OGRCoordinateTransformation* SrsCore::FromGeographic() const
{
    ToGeographic();
    return m_fromGeographic.get();
}

bool TransformPoints(OGRCoordinateTransformation* transform, double* x, double* y, double* z, int n, int step)
{
    // Tested before the pointers, so an empty series succeeds even with null arrays.
    if (n <= 0)
        return true;
    if (!x || !y || step <= 0)
        return false;
    if (!transform) {
        for (int i = 0; i < n; ++i) {
            // The index is widened before multiplying, since i * step can pass the range of int:
            // 1000000000 * 3 does.
            x[static_cast<std::size_t>(i) * step] = HUGE_VAL;
            y[static_cast<std::size_t>(i) * step] = HUGE_VAL;
        }
        return false;
    }
    SrsQuietErrors quiet;
    bool all = true;
    std::vector<double> bx(kSrsChunk), by(kSrsChunk), bz(z ? kSrsChunk : 0);
    std::vector<int> ok(kSrsChunk);
    for (int start = 0; start < n; start += kSrsChunk) {
        const int count = std::min(kSrsChunk, n - start);
        for (int i = 0; i < count; ++i) {
            const std::size_t at = static_cast<std::size_t>(start + i) * step;
            bx[i] = x[at];
            by[i] = y[at];
            if (z)
                bz[i] = z[at];
        }
        try {
            // A false answer does not discard the block; the flags in ok decide point by point
            // below.
            if (!transform->Transform(count, bx.data(), by.data(), z ? bz.data() : nullptr, nullptr, ok.data()))
                all = false;
        } catch (...) {
            std::fill(ok.begin(), ok.begin() + count, 0);
            all = false;
        }
        for (int i = 0; i < count; ++i) {
            const std::size_t at = static_cast<std::size_t>(start + i) * step;
            // A point flagged as converted can still hold an infinity, so the values are tested
            // too. A failed point keeps its old z.
            if (ok[i] && std::isfinite(bx[i]) && std::isfinite(by[i])) {
                x[at] = bx[i];
                y[at] = by[i];
                if (z)
                    z[at] = bz[i];
            } else {
                x[at] = HUGE_VAL;
                y[at] = HUGE_VAL;
                all = false;
            }
        }
    }
    return all;
}

}  // namespace mrc
