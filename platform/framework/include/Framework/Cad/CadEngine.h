// The drawing tools of a view and the pointer input that drives them.
//
// The engine owns its tools (addTool), keeps them in a map ordered by
// identifier (0, 1, 2, ... in the order of adding) and has at most one active
// tool; it is enabled while one is. The scene forwards pointer input in world
// units only while it is enabled: startRubberBand on a press,
// setCurrentPoint on moves, endRubberBand and executeCommands on the release.
#pragma once

#include "Framework/Cad/CadTool.h"
#include "Framework/FrameworkExport.h"

#include <map>
#include <memory>

class VObjectManager;

class FRAMEWORK_EXPORT CadEngine {
public:
    // The object manager (not owned) holds the figures the tools make and edit.
    explicit CadEngine(VObjectManager* objectManager);
    ~CadEngine();
    CadEngine(const CadEngine&) = delete;
    CadEngine& operator=(const CadEngine&) = delete;

    VObjectManager* objectManager() const { return m_manager; }

    // Takes the tool (null or a tool of another engine is refused: NoId).
    unsigned int addTool(CadTool* tool);
    // The tools by identifier.
    std::map<unsigned int, CadTool*> tools() const;
    CadTool* getTool(int id) const;
    // The first tool, in identifier order, whose dynamic type is T; null when none.
    template <class T>
    T* findTool() const
    {
        for (const auto& entry : m_tools)
            if (T* t = dynamic_cast<T*>(entry.second.get()))
                return t;
        return nullptr;
    }

    // Makes the tool with that identifier the active one; -1 (or an unknown
    // identifier, which answers false) leaves none active.
    bool activateTool(int id);
    // The active tool, or null.
    CadTool* tool() const { return m_active; }
    bool isEnabled() const { return m_active != nullptr; }

    // Drops what every tool holds and any rubber band; tools stay.
    void clear();
    // Pick tolerance 4 pixels, rubber band in light grey; no tool is added.
    void setDefaultSettings();
    double pickTolerance() const { return m_pickTolerance; }
    void setPickTolerance(double pixels) { m_pickTolerance = pixels > 0.0 ? pixels : 0.0; }

    // Pointer input (world units).
    void startRubberBand(const glm::dvec3& point);
    void endRubberBand(const glm::dvec3& point);
    void setCurrentPoint(const glm::dvec3& point);
    void executeCommands();
    bool isRubberBandActive() const { return m_banding; }
    const glm::dvec3& rubberBandStart() const { return m_bandStart; }
    const glm::dvec3& currentPoint() const { return m_currentPoint; }

    // The rubber band (while a press is held) and the active tool's overlay.
    void draw(OpenGL::Renderer* renderer) const;

private:
    VObjectManager* m_manager;
    std::map<unsigned int, std::unique_ptr<CadTool>> m_tools;
    CadTool* m_active = nullptr;
    unsigned int m_nextId = 0;
    double m_pickTolerance = 4.0;
    OpenGL::Color m_bandColor{0.8f, 0.8f, 0.8f, 1.0f};
    bool m_banding = false;
    glm::dvec3 m_bandStart{0.0};
    glm::dvec3 m_currentPoint{0.0};
};
