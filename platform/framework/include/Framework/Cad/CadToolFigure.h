// Base of the tools that build and edit one figure from control points
// (world units).
//
// Building (no target): every click (press and release within the pick
// tolerance, away from the control points) appends a control point, which
// becomes the current one; once the kind's maximum is reached a click moves
// the last point instead. confirm() with enough points adds a new figure in
// the creation colour, named by the "Name" attribute, as the object
// manager's last object. Editing (a target of the kind's figure type): the
// control points are read from the figure, and every change reaches it at
// once. In both modes a press within the pick tolerance of a control point
// makes it current and dragging moves it.
#pragma once

#include "Framework/Cad/CadTool.h"

#include <memory>

class VObject;

class FRAMEWORK_EXPORT CadToolFigure : public CadTool {
public:
    bool canCollectPoints() const override { return true; }
    void startRubberBand(const glm::dvec3& point) override;
    void endRubberBand(const glm::dvec3& point) override;
    void setCurrentPoint(const glm::dvec3& point) override;
    void execute() override;
    void draw(OpenGL::Renderer* renderer) const override;

    bool setTarget(int objectId) override;
    bool confirm() override;
    bool setPoint(int index, const glm::dvec3& point) override;

    // How many control points the kind takes (maximum 0: no limit).
    virtual int minimumPoints() const = 0;
    virtual int maximumPoints() const = 0;

protected:
    explicit CadToolFigure(const std::string& name);

    // A new figure of the kind from the control points (enough of them).
    virtual std::shared_ptr<VObject> makeFigure(const std::vector<glm::dvec3>& points) const = 0;
    // The control points of a figure of the kind; false when it is not one.
    virtual bool readFigure(const VObject& figure, std::vector<glm::dvec3>& points) const = 0;
    // Gives the figure the control points (enough of them).
    virtual void writeFigure(VObject& figure, const std::vector<glm::dvec3>& points) const = 0;

    void updateTarget() const;

private:
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_pendingClick = false;
    glm::dvec3 m_pressPoint{0.0};
    glm::dvec3 m_releasePoint{0.0};
};
