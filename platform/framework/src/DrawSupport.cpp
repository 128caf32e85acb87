/*
 * Sends point lists to OpenGL through the renderer, and measures distance and containment in the
 * x-y plane for hit tests. Callers keep an ObjectState alive around their draw calls, so that the
 * line width, point size, colour and blending set meanwhile are undone when it goes. The two draw
 * functions make the renderer's begin and end calls themselves and return before them when there
 * is nothing to draw.
 */
#include "DrawSupport.h"

#include "Framework/OpenGL/Renderer.h"
#include "GLSupport.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace draw {

ObjectState::ObjectState()
{
    // Saving must come before the first change below, or the pop would restore the changed state.
    // OpenGL keeps these on a stack, so nested objects have to end in reverse order, as scopes do.
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

ObjectState::~ObjectState()
{
    glPopAttrib();
}

void setLineWidth(float pixels)
{
    // OpenGL reports an error for a width of zero or less, so small values are raised to 1.
    glLineWidth(std::max(1.0f, pixels));
}

void setPointSize(float pixels)
{
    glPointSize(std::max(1.0f, pixels));
}

void arrays(OpenGL::Renderer* renderer, unsigned int mode, const std::vector<glm::dvec3>& points,
            const OpenGL::Color& color, const std::vector<glm::vec4>* colors)
{
    if (points.empty())
        return;
    renderer->beginRendering();
    renderer->setVertex2DArray(points);
    // A colour list whose length differs from the point list is ignored in favour of the single
    // colour, since OpenGL reads one entry per vertex.
    const bool perVertex = colors && colors->size() == points.size();
    if (perVertex) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, colors->data());
    } else {
        glColor4fv(color.data());
    }
    glDrawArrays(GLenum(mode), 0, GLsizei(points.size()));
    // glPushAttrib does not cover client state, so ObjectState would not undo this. Left on, a
    // later draw would read colours from a pointer that may no longer be valid.
    if (perVertex)
        glDisableClientState(GL_COLOR_ARRAY);
    renderer->endRendering();
}

// Works like arrays, but picks vertices by index, so triangles can share them. The indices must be
// below points.size().
void elements(OpenGL::Renderer* renderer, unsigned int mode, const std::vector<glm::dvec3>& points,
              const std::vector<unsigned int>& indices, const OpenGL::Color& color,
              const std::vector<glm::vec4>* colors)
{
    if (points.empty() || indices.empty())
        return;
    renderer->beginRendering();
    renderer->setVertex2DArray(points);
    const bool perVertex = colors && colors->size() == points.size();
    if (perVertex) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, colors->data());
    } else {
        glColor4fv(color.data());
    }
    glDrawElements(GLenum(mode), GLsizei(indices.size()), GL_UNSIGNED_INT, indices.data());
    if (perVertex)
        glDisableClientState(GL_COLOR_ARRAY);
    renderer->endRendering();
}

double distanceToSegment(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b)
{
    const glm::dvec2 pa(p.x - a.x, p.y - a.y);
    const glm::dvec2 ba(b.x - a.x, b.y - a.y);
    const double len2 = glm::dot(ba, ba);
    // The position of the nearest point along the segment, clamped to its ends: for a = (0,0), b =
    // (4,0) and p = (6,0) the raw 1.5 becomes 1 and the distance 2. A segment without length
    // measures to a.
    const double t = len2 > 0.0 ? std::min(1.0, std::max(0.0, glm::dot(pa, ba) / len2)) : 0.0;
    return glm::length(pa - ba * t);
}

double distanceToPolyline(const glm::dvec3& p, const std::vector<glm::dvec3>& points, bool closed)
{
    // Infinity fails a comparison with a finite tolerance, so an empty list is not hit.
    if (points.empty())
        return std::numeric_limits<double>::infinity();
    if (points.size() == 1)
        return glm::length(glm::dvec2(p.x - points[0].x, p.y - points[0].y));
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i + 1 < points.size(); ++i)
        best = std::min(best, distanceToSegment(p, points[i], points[i + 1]));
    if (closed)
        best = std::min(best, distanceToSegment(p, points.back(), points.front()));
    return best;
}

bool insidePolygon(const glm::dvec3& p, const std::vector<glm::dvec3>& points)
{
    bool inside = false;
    const size_t n = points.size();
    if (n < 3)
        return false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const glm::dvec3& a = points[i];
        const glm::dvec3& b = points[j];
        // Counts edges crossed by a ray from p towards +x; an odd count means inside. For p =
        // (1,1) in the square from (0,0) to (2,2), the right edge flips the flag and the left one
        // does not. Comparing both ends with the same strict test skips horizontal edges, which
        // keeps the division below from dividing by zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

bool insideTriangle(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c)
{
    auto cross = [](const glm::dvec3& o, const glm::dvec3& u, const glm::dvec3& v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    const double d1 = cross(a, b, p);
    const double d2 = cross(b, c, p);
    const double d3 = cross(c, a, p);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    // Outside means left of one edge and right of another. Testing for mixed signs accepts either
    // winding, and a point on the border counts as inside.
    return !(negative && positive);
}

}  // namespace draw
