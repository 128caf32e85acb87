/*
 * Draws an open line through a list of points that can be changed in place, with an optional
 * border. Nothing derived from the points is cached, so an edit shows in the next draw, box or hit
 * test.
 */
#include "Framework/Objects/VPolyLine.h"

#include "DrawSupport.h"
#include "GLSupport.h"

VPolyLine::VPolyLine() = default;

VPolyLine::VPolyLine(const std::vector<glm::dvec3>& points) : m_points(points) {}

std::shared_ptr<VPolyLine> VPolyLine::New(const std::vector<glm::dvec3>& points)
{
    return std::make_shared<VPolyLine>(points);
}

bool VPolyLine::setPoint(size_t index, const glm::dvec3& point)
{
    if (index >= m_points.size())
        return false;
    m_points[index] = point;
    return true;
}

glm::box3 VPolyLine::boundingBox() const
{
    glm::box3 box;
    for (const glm::dvec3& p : m_points)
        box.extend(p);
    return box;
}

void VPolyLine::draw(OpenGL::Renderer* renderer) const
{
    if (!renderer || !isVisible() || m_points.size() < 2)
        return;
    draw::ObjectState state;
    // The border is a wider line drawn first, with the line itself on top. A pen of 3 and a border
    // of 1 give a width of 5, leaving 1 visible on each side.
    if (style().outlines()) {
        draw::setLineWidth(style().penSize() + 2.0f * style().borderSize());
        draw::arrays(renderer, GL_LINE_STRIP, m_points, style().borderColor());
    }
    draw::setLineWidth(style().penSize());
    draw::arrays(renderer, GL_LINE_STRIP, m_points, style().baseColor());
}

bool VPolyLine::hitTest(const glm::dvec3& point, double tolerance) const
{
    // The false leaves the path open, so no edge joins the last point to the first.
    return draw::distanceToPolyline(point, m_points, false) <= tolerance;
}
