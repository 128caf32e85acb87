#pragma once
// OGR geometries for the FeatureBase tests: owned, made from WKT and
// written back as ISO WKT.

#include <cpl_conv.h>
#include <ogr_geometry.h>

#include <memory>
#include <string>

namespace vectortest {

struct OgrFree {
    void operator()(OGRGeometry* g) const { OGRGeometryFactory::destroyGeometry(g); }
};
using OgrPtr = std::unique_ptr<OGRGeometry, OgrFree>;

// "(null)" for no geometry.
inline std::string Wkt(const OGRGeometry* g)
{
    if (!g)
        return "(null)";
    char* text = nullptr;
    g->exportToWkt(&text, wkbVariantIso);
    std::string out = text ? text : "";
    CPLFree(text);
    return out;
}

inline OgrPtr FromWkt(const std::string& text)
{
    OGRGeometry* g = nullptr;
    OGRGeometryFactory::createFromWkt(text.c_str(), nullptr, &g);
    return OgrPtr(g);
}

}  // namespace vectortest
