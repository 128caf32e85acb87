// An open line through points, drawn with the style's pen size in the base
// colour; with style Outline and a border size, a border-coloured line of
// pen size + 2 * border size runs underneath.
#pragma once

#include "Framework/Objects/VObject.h"

class FRAMEWORK_EXPORT VPolyLine : public VObject {
public:
    VPolyLine();
    explicit VPolyLine(const std::vector<glm::dvec3>& points);
    static std::shared_ptr<VPolyLine> New(const std::vector<glm::dvec3>& points);

    const std::vector<glm::dvec3>& points() const { return m_points; }
    void setPoints(const std::vector<glm::dvec3>& points) { m_points = points; }
    void addPoint(const glm::dvec3& point) { m_points.push_back(point); }
    // False when the index is out of range.
    bool setPoint(size_t index, const glm::dvec3& point);
    size_t pointCount() const { return m_points.size(); }

    int type() const override { return PolyLineType; }
    glm::box3 boundingBox() const override;
    void draw(OpenGL::Renderer* renderer) const override;
    bool hitTest(const glm::dvec3& point, double tolerance) const override;
    std::vector<glm::dvec3> getPoints() const override { return m_points; }

private:
    std::vector<glm::dvec3> m_points;
};
