// Draws and edits areas (VPolygon): three or more control points, the
// corners in order.
#pragma once

#include "Framework/Cad/CadToolFigure.h"

class FRAMEWORK_EXPORT CadToolPolygon : public CadToolFigure {
public:
    CadToolPolygon();
    int minimumPoints() const override { return 3; }
    int maximumPoints() const override { return 0; }

protected:
    std::shared_ptr<VObject> makeFigure(const std::vector<glm::dvec3>& points) const override;
    bool readFigure(const VObject& figure, std::vector<glm::dvec3>& points) const override;
    void writeFigure(VObject& figure, const std::vector<glm::dvec3>& points) const override;
};
