// Triangles over points (three indices per triangle), coloured per vertex
// when vertex colours are set for every point, else in the base colour.
#pragma once

#include "Framework/Objects/VObject.h"

#include <glm/vec4.hpp>

class FRAMEWORK_EXPORT VMesh : public VObject {
public:
    // Indices beyond the points, and a trailing incomplete triangle, are left
    // out when drawing.
    VMesh(const std::vector<glm::dvec3>& points, const std::vector<unsigned int>& indices);
    static std::shared_ptr<VMesh> New(const std::vector<glm::dvec3>& points, const std::vector<unsigned int>& indices);

    const std::vector<glm::dvec3>& points() const { return m_points; }
    const std::vector<unsigned int>& indices() const { return m_indices; }
    // RGBA per point, 0..1. A list of another length than the points is kept
    // but not used (the base colour is drawn).
    void setVertexColors(const std::vector<glm::vec4>& colors) { m_colors = colors; }
    const std::vector<glm::vec4>& vertexColors() const { return m_colors; }

    int type() const override { return MeshType; }
    glm::box3 boundingBox() const override;
    void draw(OpenGL::Renderer* renderer) const override;
    bool hitTest(const glm::dvec3& point, double tolerance) const override;
    std::vector<glm::dvec3> getPoints() const override { return m_points; }

protected:
    // The triangles a draw in this view gives the driver: all of them here.
    virtual const std::vector<unsigned int>& drawnIndices(const OpenGL::Renderer&) const { return m_indices; }

private:
    std::vector<glm::dvec3> m_points;
    std::vector<unsigned int> m_indices;
    std::vector<glm::vec4> m_colors;
};
