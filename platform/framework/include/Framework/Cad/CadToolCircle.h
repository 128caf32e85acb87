// Draws and edits circles (VCircle): control points are the centre and a
// point on the rim (the radius is their distance in the x-y plane).
//
// Mode data: the radius flag tells panels to show the second point as a
// radius (the tool keeps it only).
#pragma once

#include "Framework/Cad/CadToolFigure.h"

class FRAMEWORK_EXPORT CadToolCircle : public CadToolFigure {
public:
    CadToolCircle();
    int minimumPoints() const override { return 2; }
    int maximumPoints() const override { return 2; }

    bool radiusMode() const { return m_radius; }
    void setRadiusMode(bool on) { m_radius = on; }

protected:
    std::shared_ptr<VObject> makeFigure(const std::vector<glm::dvec3>& points) const override;
    bool readFigure(const VObject& figure, std::vector<glm::dvec3>& points) const override;
    void writeFigure(VObject& figure, const std::vector<glm::dvec3>& points) const override;

private:
    bool m_radius = false;
};
