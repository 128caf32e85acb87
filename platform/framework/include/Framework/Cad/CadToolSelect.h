// Selects figures of the object manager by the manager's selection policy:
// a click (press and release within the pick tolerance) selects the object
// under the pointer, a drag selects the objects wholly inside the band.
#pragma once

#include "Framework/Cad/CadTool.h"

class FRAMEWORK_EXPORT CadToolSelect : public CadTool {
public:
    CadToolSelect();

    void startRubberBand(const glm::dvec3& point) override;
    void endRubberBand(const glm::dvec3& point) override;
    void execute() override;

private:
    bool m_pending = false;
    glm::dvec3 m_start{0.0};
    glm::dvec3 m_end{0.0};
};
