// Base of the drawing tools of a CadEngine.
//
// A tool receives the pointer through the engine while it is the active
// tool (world positions, z = 0 from the scenes): startRubberBand on a press,
// setCurrentPoint on every move, endRubberBand on the release, then execute()
// when the engine runs its commands. Figure tools build or edit one figure
// from control points (world units): with a target (an object of the
// engine's object manager) they edit it in place, without one they build a
// new figure that confirm() adds to the object manager.
#pragma once

#include "Framework/FrameworkExport.h"
#include "Framework/OpenGL/Color.h"

#include <glm/vec3.hpp>

#include <map>
#include <string>
#include <vector>

class CadEngine;
class VObjectManager;

namespace OpenGL {
class Renderer;
}

class FRAMEWORK_EXPORT CadTool {
public:
    // The identifier of a tool not (yet) added to an engine.
    static constexpr unsigned int NoId = ~0u;

    virtual ~CadTool();
    CadTool(const CadTool&) = delete;
    CadTool& operator=(const CadTool&) = delete;

    // Given by the engine when the tool is added.
    unsigned int id() const { return m_id; }
    // A short name, also used for icons (":/Icons/CAD_<name>.png").
    const std::string& name() const { return m_name; }
    // Whether the tool places control points (figure tools) or not (selection).
    virtual bool canCollectPoints() const { return false; }

    CadEngine* engine() const { return m_engine; }
    VObjectManager* objectManager() const;

    // Called by the engine when the tool becomes, or stops being, the active one.
    virtual void activate() {}
    virtual void deactivate() {}

    // Pointer input while active (world units).
    virtual void startRubberBand(const glm::dvec3& point);
    virtual void endRubberBand(const glm::dvec3& point);
    virtual void setCurrentPoint(const glm::dvec3& point);
    // Carries out what the last press and release asked for.
    virtual void execute() {}
    // The tool's overlay (figure being built, handles) with the renderer.
    virtual void draw(OpenGL::Renderer* renderer) const;

    // --- figure editing -------------------------------------------------------
    // True while the tool edits an existing figure.
    bool hasTarget() const { return m_target >= 0; }
    int target() const { return m_target; }
    // Makes the object with that identifier the figure to edit; false (and
    // no target) when the object manager has none the tool can edit.
    virtual bool setTarget(int objectId);
    // Commits the figure now held: a target takes the tool's points, a new
    // figure is created in the object manager. False when there is not enough
    // to make a figure.
    virtual bool confirm();
    // Ends the current operation: the tool forgets its points and its target.
    virtual void done();
    // Discards what the tool holds: its points, its current point and its
    // target. A target figure keeps the vertices it has (edits reach it as
    // they are made); an unconfirmed new figure is gone.
    virtual void reset();

    // Texts for the figure; "Name" goes to the figures made or edited.
    std::string attribute(const std::string& key) const;
    void setAttribute(const std::string& key, const std::string& value);

    // The control points, in order.
    const std::vector<glm::dvec3>& points() const { return m_points; }
    int pointCount() const { return int(m_points.size()); }
    // Replaces point `index`; false when out of range. A target follows at once.
    virtual bool setPoint(int index, const glm::dvec3& point);
    // The point being placed or edited, -1 when none.
    int currentIndex() const { return m_current; }
    int selectedIndex() const { return m_current; }
    // The position of the current point; (0, 0, 0) when there is none.
    glm::dvec3 selectedPoint() const;

    // Set by those who change the tool from outside, so that views redraw.
    bool isChanged() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

    const OpenGL::Color& creationColor() const { return m_creationColor; }
    void setCreationColor(const OpenGL::Color& color) { m_creationColor = color; }

protected:
    explicit CadTool(const std::string& name);

    // Pixels to world units at the engine's view (1 when there is no renderer).
    double pixelsToWorld(double pixels) const;

    std::vector<glm::dvec3> m_points;
    int m_current = -1;
    int m_target = -1;
    bool m_changed = false;
    OpenGL::Color m_creationColor{1.0f, 0.0f, 0.0f, 1.0f};
    std::map<std::string, std::string> m_attributes;

private:
    friend class CadEngine;
    unsigned int m_id = NoId;
    std::string m_name;
    CadEngine* m_engine = nullptr;
};
