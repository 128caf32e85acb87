/*
 * Draws a single position as a GL point sized by the style's pen, and hit-tests it by distance.
 * Its bounding box has no extent, as both corners are the position itself.
 */
#include "Framework/Objects/VPoint.h"

#include "DrawSupport.h"
#include "GLSupport.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

VPoint::VPoint(const glm::dvec3& position) : m_position(position) {}

std::shared_ptr<VPoint> VPoint::New(const glm::dvec3& position)
{
    return std::make_shared<VPoint>(position);
}

glm::box3 VPoint::boundingBox() const
{
    return glm::box3(m_position, m_position);
}

void VPoint::draw(OpenGL::Renderer* renderer) const
{
    if (!renderer || !isVisible())
        return;
    draw::ObjectState state;
    draw::setPointSize(style().penSize());
    draw::arrays(renderer, GL_POINTS, {m_position}, style().baseColor());
}

bool VPoint::hitTest(const glm::dvec3& point, double tolerance) const
{
    // Distance is measured in x and y only: a point at (0, 0, 5) probed at (3, 4, 0) is 5 away.
    return glm::length(glm::dvec2(point.x - m_position.x, point.y - m_position.y)) <= tolerance;
}
