/*
 * Draws a single segment, held as a polyline of two points, on top of the gesture handling in
 * CadToolFigure.
 */
#include "Framework/Cad/CadToolLine.h"

#include "Framework/Objects/VPolyLine.h"

CadToolLine::CadToolLine() : CadToolFigure("Line") {}

std::shared_ptr<VObject> CadToolLine::makeFigure(const std::vector<glm::dvec3>& points) const
{
    return VPolyLine::New({points[0], points[1]});
}

bool CadToolLine::readFigure(const VObject& figure, std::vector<glm::dvec3>& points) const
{
    const auto* line = dynamic_cast<const VPolyLine*>(&figure);
    // Other point counts are refused because writeFigure sets exactly two points and would drop
    // the rest.
    if (!line || line->pointCount() != 2)
        return false;
    points = line->points();
    return true;
}

void CadToolLine::writeFigure(VObject& figure, const std::vector<glm::dvec3>& points) const
{
    if (auto* line = dynamic_cast<VPolyLine*>(&figure))
        line->setPoints({points[0], points[1]});
}
