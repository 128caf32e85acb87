#pragma once
// An OGR geometry owned here, destroyed through OGR's factory.

#include <ogr_geometry.h>

#include <memory>

struct OgrGeometryFree {
    void operator()(OGRGeometry* g) const { OGRGeometryFactory::destroyGeometry(g); }
};
using OgrOwned = std::unique_ptr<OGRGeometry, OgrGeometryFree>;
