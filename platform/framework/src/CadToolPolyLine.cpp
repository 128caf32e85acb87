/*
 * Draws polylines whose vertices are the control points themselves, so points pass to and from the
 * object unconverted.
 */
#include "Framework/Cad/CadToolPolyLine.h"

#include "Framework/Objects/VPolyLine.h"

CadToolPolyLine::CadToolPolyLine() : CadToolFigure("PolyLine") {}

std::shared_ptr<VObject> CadToolPolyLine::makeFigure(const std::vector<glm::dvec3>& points) const
{
    return VPolyLine::New(points);
}

bool CadToolPolyLine::readFigure(const VObject& figure, std::vector<glm::dvec3>& points) const
{
    // A segment made by CadToolLine is a VPolyLine too, so it is accepted here and can then gain
    // points.
    const auto* line = dynamic_cast<const VPolyLine*>(&figure);
    if (!line)
        return false;
    points = line->points();
    return true;
}

void CadToolPolyLine::writeFigure(VObject& figure, const std::vector<glm::dvec3>& points) const
{
    if (auto* line = dynamic_cast<VPolyLine*>(&figure))
        line->setPoints(points);
}
