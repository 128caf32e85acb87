#include <CoreRT/GridLine.h>

#include <Framework/Objects/VPolyLine.h>

namespace CoreRT {

GridLine::GridLine(unsigned id, bool isT, const glm::dvec3& origin, double length,
                   const std::vector<glm::dvec3>& points)
    : _polyLine(VPolyLine::New(points)), _id(id), _isT(isT), _origin(origin), _length(length)
{
}

GridLine::~GridLine() = default;

bool GridLine::isSelected() const { return _polyLine && _polyLine->isSelected(); }

void GridLine::setColor(const OpenGL::Color& color)
{
    if (_polyLine)
        _polyLine->setColor(color);
}

glm::box3 GridLine::boundingBox() const
{
    glm::box3 box;
    if (_polyLine)
        box.extend(_polyLine->boundingBox());
    return box;
}

}  // namespace CoreRT
