/*
 * Stores triangles as index triples into a vertex array and draws, bounds and hit-tests them. The
 * constructor filters the indices once, and the other methods rely on that when they look up
 * m_points without a range check.
 */
#include "Framework/Objects/VMesh.h"

#include "DrawSupport.h"
#include "GLSupport.h"

VMesh::VMesh(const std::vector<glm::dvec3>& points, const std::vector<unsigned int>& indices) : m_points(points)
{
    // Keep whole triangles whose corners exist.
    const size_t n = indices.size() - indices.size() % 3;
    m_indices.reserve(n);
    // With 4 points and the indices 0 1 2, 1 2 4, 3, n is 6: the second triple is dropped because
    // of the 4, and the lone 3 is not read.
    for (size_t i = 0; i < n; i += 3) {
        if (indices[i] < points.size() && indices[i + 1] < points.size() && indices[i + 2] < points.size()) {
            m_indices.push_back(indices[i]);
            m_indices.push_back(indices[i + 1]);
            m_indices.push_back(indices[i + 2]);
        }
    }
}

std::shared_ptr<VMesh> VMesh::New(const std::vector<glm::dvec3>& points, const std::vector<unsigned int>& indices)
{
    return std::make_shared<VMesh>(points, indices);
}

glm::box3 VMesh::boundingBox() const
{
    glm::box3 box;
    // Goes through the indices, so a vertex that no kept triangle uses does not widen the box.
    for (unsigned int i : m_indices)
        box.extend(m_points[i]);
    return box;
}

void VMesh::draw(OpenGL::Renderer* renderer) const
{
    if (!renderer || !isVisible() || m_indices.empty())
        return;
    draw::ObjectState state;
    draw::elements(renderer, GL_TRIANGLES, m_points, drawnIndices(*renderer), style().baseColor(), &m_colors);
}

bool VMesh::hitTest(const glm::dvec3& point, double tolerance) const
{
    for (size_t i = 0; i + 2 < m_indices.size(); i += 3) {
        const glm::dvec3& a = m_points[m_indices[i]];
        const glm::dvec3& b = m_points[m_indices[i + 1]];
        const glm::dvec3& c = m_points[m_indices[i + 2]];
        if (draw::insideTriangle(point, a, b, c))
            return true;
        // Catches near misses outside the triangle; the closed outline includes the edge from c
        // back to a.
        if (tolerance > 0.0 && draw::distanceToPolyline(point, {a, b, c}, true) <= tolerance)
            return true;
    }
    return false;
}
