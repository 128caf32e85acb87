// A point drawn as a square dot of the style's pen size (pixels), in the base colour.
#pragma once

#include "Framework/Objects/VObject.h"

class FRAMEWORK_EXPORT VPoint : public VObject {
public:
    explicit VPoint(const glm::dvec3& position);
    static std::shared_ptr<VPoint> New(const glm::dvec3& position);

    const glm::dvec3& position() const { return m_position; }
    void setPosition(const glm::dvec3& position) { m_position = position; }

    int type() const override { return PointType; }
    glm::box3 boundingBox() const override;
    void draw(OpenGL::Renderer* renderer) const override;
    bool hitTest(const glm::dvec3& point, double tolerance) const override;
    std::vector<glm::dvec3> getPoints() const override { return {m_position}; }

private:
    glm::dvec3 m_position;
};
