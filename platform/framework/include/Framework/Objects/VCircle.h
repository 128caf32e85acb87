// A circle of a radius in world units about a centre, in the x-y plane at the
// centre's z. Filled with the base colour (style Fill), bordered with the
// border colour (style Outline and a border size above 0).
#pragma once

#include "Framework/Objects/VObject.h"

class FRAMEWORK_EXPORT VCircle : public VObject {
public:
    // A negative radius is taken as 0.
    VCircle(const glm::dvec3& centre, double radius);
    static std::shared_ptr<VCircle> New(const glm::dvec3& centre, double radius);

    const glm::dvec3& center() const { return m_center; }
    void setCenter(const glm::dvec3& centre) { m_center = centre; }
    double radius() const { return m_radius; }
    void setRadius(double radius) { m_radius = radius > 0.0 ? radius : 0.0; }

    int type() const override { return CircleType; }
    glm::box3 boundingBox() const override;
    void draw(OpenGL::Renderer* renderer) const override;
    bool hitTest(const glm::dvec3& point, double tolerance) const override;
    std::vector<glm::dvec3> getPoints() const override { return {m_center}; }

private:
    glm::dvec3 m_center;
    double m_radius;
};
