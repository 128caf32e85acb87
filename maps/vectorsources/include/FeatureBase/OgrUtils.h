#pragma once
// UOgrUtils: conversions between the map stack's types and OGR's.

#include <FeatureBase/FeatureBaseExport.h>
#include <Mercaton/GeoRect.h>

class OGRPolygon;

class FEATUREBASE_EXPORT UOgrUtils {
public:
    // A closed ring over the four corners; the caller destroys it.
    static OGRPolygon* GeoRectToOGRPolygon(const GeoRect& rect);
};
