/*
 * Draws a flat circle parallel to the xy plane as a filled fan, an outline or both, and answers
 * bounding box and hit queries from the same centre and radius.
 */
#include "Framework/Objects/VCircle.h"

#include "DrawSupport.h"
#include "GLSupport.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cmath>

namespace {

constexpr int kSegments = 64;

}  // namespace

// Negative and NaN radii become 0, which draw() skips.
VCircle::VCircle(const glm::dvec3& centre, double radius) : m_center(centre), m_radius(radius > 0.0 ? radius : 0.0)
{
}

std::shared_ptr<VCircle> VCircle::New(const glm::dvec3& centre, double radius)
{
    return std::make_shared<VCircle>(centre, radius);
}

glm::box3 VCircle::boundingBox() const
{
    const glm::dvec3 r(m_radius, m_radius, 0.0);
    return glm::box3(m_center - r, m_center + r);
}

void VCircle::draw(OpenGL::Renderer* renderer) const
{
    if (!renderer || !isVisible() || !(m_radius > 0.0))
        return;
    std::vector<glm::dvec3> rim;
    rim.reserve(kSegments + 2);
    rim.push_back(m_center);
    // Runs to 64 inclusive, so the last point repeats the first and closes the rim: 65 points plus
    // the centre fill the 66 reserved.
    for (int i = 0; i <= kSegments; ++i) {
        const double a = 2.0 * M_PI * i / kSegments;
        rim.push_back(m_center + glm::dvec3(m_radius * std::cos(a), m_radius * std::sin(a), 0.0));
    }
    draw::ObjectState state;
    if (style().fills())
        draw::arrays(renderer, GL_TRIANGLE_FAN, rim, style().baseColor());
    if (style().outlines()) {
        // The centre belongs to the fan only; left in, the outline would start with a spoke.
        rim.erase(rim.begin());
        draw::setLineWidth(style().borderSize());
        draw::arrays(renderer, GL_LINE_STRIP, rim, style().borderColor());
    }
}

bool VCircle::hitTest(const glm::dvec3& point, double tolerance) const
{
    // z is ignored and the whole disc counts: with radius 5 and tolerance 1, a point 5.8 from the
    // centre hits.
    return glm::length(glm::dvec2(point.x - m_center.x, point.y - m_center.y)) <= m_radius + tolerance;
}
