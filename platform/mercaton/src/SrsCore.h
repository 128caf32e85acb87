#pragma once
// What every projection object holds: its OGR spatial reference (traditional
// GIS axis order) and the transformations it has made, cached by the
// target's definition so that a series of conversions into one target
// builds the transformation once.

#include <Mercaton/ProjDefn.h>

#include <ogr_spatialref.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mrc {

struct SrsCore {
    SrsCore() = default;
    // From a spatial reference (cloned).
    explicit SrsCore(const OGRSpatialReference& reference);
    SrsCore(const SrsCore& other);
    SrsCore& operator=(const SrsCore&) = delete;
    ~SrsCore();

    // Imports a definition text; false leaves an invalid core.
    bool ImportText(const char* text);
    bool ImportEpsg(int code);
    // Called after every change of the reference.
    void Changed();

    bool IsValid() const { return valid; }
    // The definition the caches are keyed by (WKT2).
    const std::string& Key() const;
    // A transformation into target (owned by this core); null when PROJ
    // cannot make one. Call with lock held.
    OGRCoordinateTransformation* TransformTo(const SrsCore& target) const;
    // Into / from the reference's own geographic system. Lock held.
    OGRCoordinateTransformation* ToGeographic() const;
    OGRCoordinateTransformation* FromGeographic() const;

    OGRSpatialReference srs;
    bool valid = false;
    // The definition record of a CProjectionImpl, filled on first use.
    mutable bool haveDefn = false;
    mutable SProjDefn defn;

    mutable std::recursive_mutex lock;

private:
    struct CachedTransform {
        std::string target;
        std::unique_ptr<OGRCoordinateTransformation> transform;
    };
    mutable std::string m_key;
    mutable std::vector<CachedTransform> m_cache;
    mutable std::unique_ptr<OGRCoordinateTransformation> m_toGeographic;
    mutable std::unique_ptr<OGRCoordinateTransformation> m_fromGeographic;
    mutable bool m_triedGeographic = false;
};

// n points through the transformation, in place; point i at x[i * step],
// y[i * step] and, when z is not null, z[i * step]. Failed points become
// HUGE_VAL; answers whether every point converted.
bool TransformPoints(OGRCoordinateTransformation* transform, double* x, double* y, double* z, int n, int step);

}  // namespace mrc
