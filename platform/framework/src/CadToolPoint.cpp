/*
 * Places point objects from one control point, with CadToolFigure handling the gestures.
 */
#include "Framework/Cad/CadToolPoint.h"

#include "Framework/Objects/VPoint.h"

CadToolPoint::CadToolPoint() : CadToolFigure("Point") {}

std::shared_ptr<VObject> CadToolPoint::makeFigure(const std::vector<glm::dvec3>& points) const
{
    auto p = VPoint::New(points.front());
    // The style is copied, changed and set back, so its other values stay as VPoint made them.
    VStyle style = p->style();
    style.setPenSize(6.0f);
    p->setStyle(style);
    return p;
}

bool CadToolPoint::readFigure(const VObject& figure, std::vector<glm::dvec3>& points) const
{
    const auto* p = dynamic_cast<const VPoint*>(&figure);
    if (!p)
        return false;
    points = {p->position()};
    return true;
}

// Takes the first control point, so the list must not be empty.
void CadToolPoint::writeFigure(VObject& figure, const std::vector<glm::dvec3>& points) const
{
    if (auto* p = dynamic_cast<VPoint*>(&figure))
        p->setPosition(points.front());
}
