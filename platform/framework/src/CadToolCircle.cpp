/*
 * Draws circles from two control points, the centre and a point on the rim, and supplies the
 * create, read and write steps that CadToolFigure calls.
 */
#include "Framework/Cad/CadToolCircle.h"

#include "Framework/Objects/VCircle.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

CadToolCircle::CadToolCircle() : CadToolFigure("Circle") {}

namespace {

// Measured in x and y only, so a height difference between the points does not enlarge the radius.
double rimDistance(const std::vector<glm::dvec3>& points)
{
    return glm::length(glm::dvec2(points[1].x - points[0].x, points[1].y - points[0].y));
}

}  // namespace

std::shared_ptr<VObject> CadToolCircle::makeFigure(const std::vector<glm::dvec3>& points) const
{
    return VCircle::New(points[0], rimDistance(points));
}

bool CadToolCircle::readFigure(const VObject& figure, std::vector<glm::dvec3>& points) const
{
    const auto* circle = dynamic_cast<const VCircle*>(&figure);
    if (!circle)
        return false;
    // The rim handle is rebuilt at +x from the centre, wherever it was drawn: centre (2,3) and
    // radius 5 give (7,3).
    points = {circle->center(), circle->center() + glm::dvec3(circle->radius(), 0.0, 0.0)};
    return true;
}

void CadToolCircle::writeFigure(VObject& figure, const std::vector<glm::dvec3>& points) const
{
    if (auto* circle = dynamic_cast<VCircle*>(&figure)) {
        circle->setCenter(points[0]);
        circle->setRadius(rimDistance(points));
    }
}
