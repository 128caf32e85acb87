// Places and moves points (VPoint, pen size 6): one control point.
#pragma once

#include "Framework/Cad/CadToolFigure.h"

class FRAMEWORK_EXPORT CadToolPoint : public CadToolFigure {
public:
    CadToolPoint();
    int minimumPoints() const override { return 1; }
    int maximumPoints() const override { return 1; }

protected:
    std::shared_ptr<VObject> makeFigure(const std::vector<glm::dvec3>& points) const override;
    bool readFigure(const VObject& figure, std::vector<glm::dvec3>& points) const override;
    void writeFigure(VObject& figure, const std::vector<glm::dvec3>& points) const override;
};
