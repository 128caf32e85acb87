#include <FeatureBase/OgrUtils.h>

#include <ogr_geometry.h>

OGRPolygon* UOgrUtils::GeoRectToOGRPolygon(const GeoRect& rect)
{
    auto* ring = new OGRLinearRing;
    ring->addPoint(rect.x0, rect.y0);
    ring->addPoint(rect.x1, rect.y0);
    ring->addPoint(rect.x1, rect.y1);
    ring->addPoint(rect.x0, rect.y1);
    ring->addPoint(rect.x0, rect.y0);
    auto* polygon = new OGRPolygon;
    polygon->addRingDirectly(ring);
    return polygon;
}
