// A closed area through points (any simple or self-crossing outline; the
// even-odd rule decides the inside), filled with the base colour (style Fill)
// and bordered with the border colour (style Outline, border size > 0).
#pragma once

#include "Framework/Objects/VObject.h"

class FRAMEWORK_EXPORT VPolygon : public VObject {
public:
    VPolygon();
    explicit VPolygon(const std::vector<glm::dvec3>& points);
    static std::shared_ptr<VPolygon> New(const std::vector<glm::dvec3>& points);

    const std::vector<glm::dvec3>& points() const { return m_points; }
    void setPoints(const std::vector<glm::dvec3>& points);
    bool setPoint(size_t index, const glm::dvec3& point);
    size_t pointCount() const { return m_points.size(); }

    int type() const override { return PolygonType; }
    glm::box3 boundingBox() const override;
    void draw(OpenGL::Renderer* renderer) const override;
    bool hitTest(const glm::dvec3& point, double tolerance) const override;
    std::vector<glm::dvec3> getPoints() const override { return m_points; }

private:
    std::vector<glm::dvec3> m_points;
    // Triangles of the inside, made on first draw after a change.
    mutable std::vector<glm::dvec3> m_triangles;
    mutable bool m_tessellated = false;
};
