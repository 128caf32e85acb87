/*
 * Draws a smooth band of constant width through a list of control points. sample() turns the
 * points into a Catmull-Rom curve, which the bounding box and hit test compute afresh on each
 * call. draw() widens the curve into a triangle strip and caches it with its colours until the
 * colour or style changes.
 */
#include "Framework/Objects/VSplineStrip.h"

#include "DrawSupport.h"
#include "GLSupport.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>

namespace {

// Gives p1 at t = 0 and p2 at t = 1, while p0 and p3 only shape the tangents there, so the curve
// passes through its control points.
template <class T>
T catmullRom(const T& p0, const T& p1, const T& p2, const T& p3, double t)
{
    const double t2 = t * t;
    const double t3 = t2 * t;
    return T(0.5) * (T(2.0) * p1 + (p2 - p0) * t + (T(2.0) * p0 - T(5.0) * p1 + T(4.0) * p2 - p3) * t2 +
                     (T(3.0) * p1 - p0 - T(3.0) * p2 + p3) * t3);
}

}  // namespace

// A width that is not positive, or not a number, becomes 0. At least one subdivision is kept
// because sample() divides by that count.
VSplineStrip::VSplineStrip(const std::vector<glm::dvec3>& points, double width, int subdivisions)
    : m_points(points), m_width(width > 0.0 ? width : 0.0), m_subdivisions(std::max(1, subdivisions))
{
}

std::shared_ptr<VSplineStrip> VSplineStrip::New(const std::vector<glm::dvec3>& points, double width,
                                                int subdivisions)
{
    return std::make_shared<VSplineStrip>(points, width, subdivisions);
}

// Yields (n - 1) * m_subdivisions + 1 samples for two or more points: 4 points with 8 subdivisions
// give 25. If colours are asked for, there is one per sample, and draw() indexes both lists
// together.
void VSplineStrip::sample(std::vector<glm::dvec3>& curve, std::vector<glm::vec4>* colors) const
{
    curve.clear();
    if (colors)
        colors->clear();
    const size_t n = m_points.size();
    if (n == 0)
        return;
    // Point colours count only if there is one for every point; otherwise the whole curve takes
    // the object's colour.
    const bool perPoint = m_colors.size() == n;
    const glm::vec4 base(color().r, color().g, color().b, color().a);
    if (n == 1) {
        curve.push_back(m_points[0]);
        if (colors)
            colors->push_back(perPoint ? m_colors[0] : base);
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        // The end segments lack an outer neighbour, so the end point stands in for it. For evenly
        // spaced values 0, 10, 20 the first segment uses 0, 0, 10, 20 and gives 4.375 at t = 0.5.
        const glm::dvec3& p0 = m_points[i == 0 ? 0 : i - 1];
        const glm::dvec3& p1 = m_points[i];
        const glm::dvec3& p2 = m_points[i + 1];
        const glm::dvec3& p3 = m_points[std::min(n - 1, i + 2)];
        // Stops short of t = 1, which is the next segment's t = 0, so joints are not doubled. The
        // last control point is therefore added after the loop.
        for (int k = 0; k < m_subdivisions; ++k) {
            const double t = double(k) / m_subdivisions;
            curve.push_back(catmullRom(p0, p1, p2, p3, t));
            if (colors) {
                const glm::vec4 c = perPoint ? glm::mix(m_colors[i], m_colors[i + 1], float(t)) : base;
                colors->push_back(c);
            }
        }
    }
    curve.push_back(m_points.back());
    if (colors)
        colors->push_back(perPoint ? m_colors.back() : base);
}

glm::box3 VSplineStrip::boundingBox() const
{
    std::vector<glm::dvec3> curve;
    sample(curve, nullptr);
    glm::box3 box;
    // The band can run in any direction, so half the width is allowed in both x and y. The box may
    // be slightly larger than the band.
    const glm::dvec3 half(m_width / 2.0, m_width / 2.0, 0.0);
    for (const glm::dvec3& p : curve) {
        box.extend(p - half);
        box.extend(p + half);
    }
    return box;
}

void VSplineStrip::setColor(const OpenGL::Color& color)
{
    VObject::setColor(color);
    // sample() bakes the object's colour into the cached strip colours, so the strip must be
    // rebuilt.
    m_cached = false;
}

void VSplineStrip::setStyle(const VStyle& style)
{
    VObject::setStyle(style);
    m_cached = false;
}

void VSplineStrip::draw(OpenGL::Renderer* renderer) const
{
    if (!renderer || !isVisible())
        return;
    if (!m_cached) {
        std::vector<glm::dvec3> curve;
        std::vector<glm::vec4> colors;
        sample(curve, &colors);
        m_strip.clear();
        m_stripColors.clear();
        if (curve.size() >= 2) {
            // Two vertices per sample, offset by half the width across the curve.
            m_strip.reserve(curve.size() * 2);
            m_stripColors.reserve(curve.size() * 2);
            const double half = m_width / 2.0;
            for (size_t i = 0; i < curve.size(); ++i) {
                // The direction at a sample runs from its previous to its next neighbour; at
                // either end the sample itself replaces the missing one.
                const glm::dvec3& a = curve[i == 0 ? 0 : i - 1];
                const glm::dvec3& b = curve[std::min(curve.size() - 1, i + 1)];
                const glm::dvec2 d(b.x - a.x, b.y - a.y);
                const double len = glm::length(d);
                // For d = (3, 4) the length is 5 and the normal (-0.8, 0.6), so a width of 10
                // moves the two vertices by (-4, 3) and (4, -3). Coinciding neighbours give a zero
                // normal instead of a division by zero, and both vertices fall on the curve.
                const glm::dvec2 normal = len > 0.0 ? glm::dvec2(-d.y, d.x) / len : glm::dvec2(0.0);
                m_strip.push_back(curve[i] + glm::dvec3(normal * half, 0.0));
                m_strip.push_back(curve[i] - glm::dvec3(normal * half, 0.0));
                m_stripColors.push_back(colors[i]);
                m_stripColors.push_back(colors[i]);
            }
        }
        // Set even when fewer than two samples leave the strip empty, so the curve is not sampled
        // again on every draw.
        m_cached = true;
    }
    if (m_strip.empty())
        return;
    draw::ObjectState state;
    draw::arrays(renderer, GL_TRIANGLE_STRIP, m_strip, style().baseColor(), &m_stripColors);
}

bool VSplineStrip::hitTest(const glm::dvec3& point, double tolerance) const
{
    std::vector<glm::dvec3> curve;
    sample(curve, nullptr);
    // The curve is the centre line, so the band's half width is added to the tolerance.
    return draw::distanceToPolyline(point, curve, false) <= m_width / 2.0 + tolerance;
}
