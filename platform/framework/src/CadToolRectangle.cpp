/*
 * Draws axis-parallel rectangles or squares from two opposite corners and stores them as polygons
 * of four points.
 */
#include "Framework/Cad/CadToolRectangle.h"

#include "Framework/Objects/VPolygon.h"

#include <algorithm>
#include <cmath>

CadToolRectangle::CadToolRectangle() : CadToolFigure("Rectangle") {}

std::vector<glm::dvec3> CadToolRectangle::corners(const std::vector<glm::dvec3>& points) const
{
    const glm::dvec3 a = points[0];
    glm::dvec3 b = points[1];
    if (m_square) {
        // The longer extent sets the side and each direction keeps its sign: from (0,0) to (-3,2)
        // the side is 3 and the second corner becomes (-3,3).
        const double side = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        b.x = a.x + (b.x < a.x ? -side : side);
        b.y = a.y + (b.y < a.y ? -side : side);
    }
    // Corners 0 and 2 are the diagonal, which readFigure relies on to get the two control points
    // back. The z of the first point is used throughout.
    return {a, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}};
}

std::shared_ptr<VObject> CadToolRectangle::makeFigure(const std::vector<glm::dvec3>& points) const
{
    return VPolygon::New(corners(points));
}

bool CadToolRectangle::readFigure(const VObject& figure, std::vector<glm::dvec3>& points) const
{
    const auto* area = dynamic_cast<const VPolygon*>(&figure);
    if (!area || area->pointCount() != 4)
        return false;
    points = {area->points()[0], area->points()[2]};
    return true;
}

void CadToolRectangle::writeFigure(VObject& figure, const std::vector<glm::dvec3>& points) const
{
    if (auto* area = dynamic_cast<VPolygon*>(&figure))
        area->setPoints(corners(points));
}
