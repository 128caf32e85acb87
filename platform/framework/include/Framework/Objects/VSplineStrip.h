// A band of a width in world units along a smooth curve through points (the
// centre line): a Catmull-Rom curve with `subdivisions` pieces per span
// between two points. Coloured per point when colours are set for every
// point (interpolated along the curve), else in the base colour.
#pragma once

#include "Framework/Objects/VObject.h"

#include <glm/vec4.hpp>

class FRAMEWORK_EXPORT VSplineStrip : public VObject {
public:
    // A width below 0 is taken as 0; subdivisions below 1 as 1.
    VSplineStrip(const std::vector<glm::dvec3>& points, double width, int subdivisions);
    static std::shared_ptr<VSplineStrip> New(const std::vector<glm::dvec3>& points, double width,
                                             int subdivisions);

    // The points the curve runs through.
    const std::vector<glm::dvec3>& centerLine() const { return m_points; }
    double width() const { return m_width; }
    int subdivisions() const { return m_subdivisions; }
    void setColors(const std::vector<glm::vec4>& colors)
    {
        m_colors = colors;
        m_cached = false;
    }
    const std::vector<glm::vec4>& colors() const { return m_colors; }

    // The sampled curve (what is drawn), with the colour of each sample.
    void sample(std::vector<glm::dvec3>& curve, std::vector<glm::vec4>* colors) const;

    void setColor(const OpenGL::Color& color) override;
    void setStyle(const VStyle& style) override;

    int type() const override { return SplineStripType; }
    glm::box3 boundingBox() const override;
    void draw(OpenGL::Renderer* renderer) const override;
    bool hitTest(const glm::dvec3& point, double tolerance) const override;
    std::vector<glm::dvec3> getPoints() const override { return m_points; }

private:
    std::vector<glm::dvec3> m_points;
    double m_width;
    int m_subdivisions;
    std::vector<glm::vec4> m_colors;
    // The band as drawn, made on first draw after a change.
    mutable std::vector<glm::dvec3> m_strip;
    mutable std::vector<glm::vec4> m_stripColors;
    mutable bool m_cached = false;
};
