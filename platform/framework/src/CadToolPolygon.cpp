/*
 * Draws polygons whose corners are the control points in their order.
 */
#include "Framework/Cad/CadToolPolygon.h"

#include "Framework/Objects/VPolygon.h"

CadToolPolygon::CadToolPolygon() : CadToolFigure("Polygon") {}

std::shared_ptr<VObject> CadToolPolygon::makeFigure(const std::vector<glm::dvec3>& points) const
{
    return VPolygon::New(points);
}

bool CadToolPolygon::readFigure(const VObject& figure, std::vector<glm::dvec3>& points) const
{
    // Also accepts the four-cornered polygon CadToolRectangle makes; its corners then move one by
    // one, so it need not stay a rectangle.
    const auto* area = dynamic_cast<const VPolygon*>(&figure);
    if (!area)
        return false;
    points = area->points();
    return true;
}

void CadToolPolygon::writeFigure(VObject& figure, const std::vector<glm::dvec3>& points) const
{
    if (auto* area = dynamic_cast<VPolygon*>(&figure))
        area->setPoints(points);
}
