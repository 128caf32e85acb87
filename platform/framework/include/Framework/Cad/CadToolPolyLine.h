// Draws and edits polylines (VPolyLine): two or more control points, the
// vertices in order. See CadToolFigure for the interaction.
#pragma once

#include "Framework/Cad/CadToolFigure.h"

class FRAMEWORK_EXPORT CadToolPolyLine : public CadToolFigure {
public:
    CadToolPolyLine();
    int minimumPoints() const override { return 2; }
    int maximumPoints() const override { return 0; }

protected:
    std::shared_ptr<VObject> makeFigure(const std::vector<glm::dvec3>& points) const override;
    bool readFigure(const VObject& figure, std::vector<glm::dvec3>& points) const override;
    void writeFigure(VObject& figure, const std::vector<glm::dvec3>& points) const override;
};
