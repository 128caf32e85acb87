#pragma once
// The coordinate system a project keeps by value: it owns at most one
// projection. Copies clone the projection, so every holder owns its own.

#include <CoreRT/Projection.h>
#include <CoreRT/CoreExport.h>

namespace CoreRT {

class CORE_EXPORT SpatialReferenceSystem {
public:
    SpatialReferenceSystem() = default;
    SpatialReferenceSystem(const SpatialReferenceSystem& other);
    SpatialReferenceSystem& operator=(const SpatialReferenceSystem& other);
    ~SpatialReferenceSystem();

    // Takes ownership; the projection held before is deleted (setting the
    // one already held changes nothing). Null clears it.
    void setProjection(Projection* projection);
    const Projection* projection() const { return _projection; }
    Projection* projection() { return _projection; }
    bool hasProjection() const { return _projection != nullptr; }
    // Deletes the projection and leaves none.
    void destroy();

private:
    Projection* _projection = nullptr;
};

}  // namespace CoreRT
