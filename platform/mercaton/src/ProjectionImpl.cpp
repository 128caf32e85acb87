/*
 * Builds projection objects from an EPSG code, a definition record or a ready core, and finds the
 * EPSG code and the record that describe them. The constructors hand a finished SrsCore to the
 * base class, so a failed import gives an invalid object. The record is derived on first request
 * under the core's mutex and stays cached until SrsCore::Changed clears its flag.
 */
#include <Mercaton/ProjectionImpl.h>

#include "SrsCore.h"

#include <cpl_error.h>
#include <ogr_srs_api.h>

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace mrc {

namespace {

struct ImplQuietErrors {
    ImplQuietErrors() { CPLPushErrorHandler(CPLQuietErrorHandler); }
    ~ImplQuietErrors() { CPLPopErrorHandler(); }
};

std::unique_ptr<SrsCore> implCoreFromEpsg(int code, const double* shift)
{
    auto core = std::make_unique<SrsCore>();
    try {
        if (core->ImportEpsg(code) && shift) {
            ImplQuietErrors quiet;
            core->valid = core->srs.SetTOWGS84(shift[0], shift[1], shift[2], shift[3], shift[4], shift[5],
                                               shift[6]) == OGRERR_NONE;
            // ImportEpsg has already called Changed, but the shift alters the reference after
            // that, so the caches must be dropped once more.
            core->Changed();
        }
    } catch (...) {
        core->valid = false;
    }
    return core;
}

std::unique_ptr<SrsCore> implCoreFromDefn(const SProjDefn& defn)
{
    auto core = std::make_unique<SrsCore>();
    char* wkt = nullptr;
    if (defn.WktFromGtifDefn(&wkt) && wkt) {
        try {
            core->ImportText(wkt);
        } catch (...) {
            core->valid = false;
        }
    }
    // The text belongs to this function and is released only after ImportText has parsed it,
    // whether or not the import worked.
    SProjDefn::Release(wkt);
    if (core->valid) {
        // ImportText ends in Changed, which clears haveDefn, so the record must be stored after
        // it. GetProjDefn then returns the caller's record instead of deriving one from WKT.
        core->defn = defn;
        core->haveDefn = true;
    }
    return core;
}

}  // namespace

bool CProjectionImpl::Init(const char* folder)
{
    struct stat st;
    // Null and empty names are turned away before stat runs. A folder needs search permission
    // (X_OK) as well as R_OK for files in it to be opened.
    return folder && *folder && ::stat(folder, &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(folder, R_OK | X_OK) == 0;
}

void CProjectionImpl::Shutdown() {}

CProjectionImpl::CProjectionImpl(int epsgCode, const double* datumShift)
    : CProjection(implCoreFromEpsg(epsgCode, datumShift))
{
}

CProjectionImpl::CProjectionImpl(const SProjDefn& defn) : CProjection(implCoreFromDefn(defn)) {}

CProjectionImpl::CProjectionImpl(std::unique_ptr<SrsCore> core) : CProjection(std::move(core)) {}

CProjectionImpl::CProjectionImpl(const CProjectionImpl& other) = default;

CProjectionImpl::~CProjectionImpl() = default;

CProjection* CProjectionImpl::CreateCopy() const
{
    try {
        return new CProjectionImpl(*this);
    } catch (...) {
        return nullptr;
    }
}

bool CProjectionImpl::SetBursaWolf(const double* params)
{
    // The definition record follows at its next use.
    return CProjection::SetBursaWolf(params);
}

int CProjectionImpl::GetEpsgCrsCode() const
{
    try {
        const SrsCore& core = Core();
        if (!core.valid)
            return 0;
        std::lock_guard<std::recursive_mutex> guard(core.lock);
        ImplQuietErrors quiet;
        const char* authority = core.srs.GetAuthorityName(nullptr);
        const char* code = core.srs.GetAuthorityCode(nullptr);
        if (authority && code && EQUAL(authority, "EPSG"))
            return std::atoi(code);
        // Identification: the first EPSG entry among PROJ's best matches
        // (at least 70: equivalent, names differing); PROJ lists the more
        // likely entries first.
        int count = 0;
        int* confidence = nullptr;
        OGRSpatialReferenceH* matches = core.srs.FindMatches(nullptr, &count, &confidence);
        int result = 0;
        // With the strict comparison below, 70 is the lowest score accepted and a tie keeps the
        // earlier entry: scores 70, 90, 90 give the second match.
        int best = 69;
        for (int i = 0; matches && confidence && i < count; ++i) {
            const OGRSpatialReference* match = OGRSpatialReference::FromHandle(matches[i]);
            const char* a = match->GetAuthorityName(nullptr);
            const char* c = match->GetAuthorityCode(nullptr);
            if (a && c && EQUAL(a, "EPSG") && confidence[i] > best) {
                best = confidence[i];
                result = std::atoi(c);
            }
        }
        // The matched references are freed with the array, so the code has to be turned into an
        // int before this.
        OSRFreeSRSArray(matches);
        CPLFree(confidence);
        return result;
    } catch (...) {
        return 0;
    }
}

const SProjDefn& CProjectionImpl::GetProjDefn() const
{
    const SrsCore& core = Core();
    std::lock_guard<std::recursive_mutex> guard(core.lock);
    if (!core.haveDefn) {
        // Set before the work, so a failed derivation is remembered as an empty record and not
        // tried again until the reference changes.
        core.haveDefn = true;
        core.defn = SProjDefn();
        std::string wkt;
        try {
            if (core.valid && WriteToString(wkt))
                core.defn.SetFromWkt(wkt.c_str());
        } catch (...) {
            core.defn = SProjDefn();
        }
    }
    return core.defn;
}

}  // namespace mrc
