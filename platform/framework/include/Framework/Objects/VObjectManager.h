// The drawing objects of one view: held in the order they were added (which
// is the drawing order: later ones on top), drawn with the view's renderer,
// picked and selected.
//
// Picking works in world units in the x-y plane; pickAt() takes a window
// position and converts it with the renderer, with a tolerance in pixels.
// Selection through the pointer follows the selection policy (flags):
//   SelectOne (1): a pick selects the object hit and unselects the others
//                  (a pick on nothing clears the selection);
//   SelectNothing (2): pointer picks select nothing (the default);
//   SelectMany (16): with SelectOne, a pick toggles the object hit and keeps
//                  the others (policy 17).
// selectObject() and unselectObject() work whatever the policy; objects whose
// selection is disabled are never selected.
#pragma once

#include "Framework/FrameworkExport.h"
#include "Framework/Objects/VObject.h"

#include <memory>
#include <vector>

namespace OpenGL {
class Renderer;
}

class FRAMEWORK_EXPORT VObjectManager {
public:
    enum SelectionPolicy { SelectOne = 1, SelectNothing = 2, SelectMany = 16 };

    // The renderer is not owned and must outlive the manager.
    explicit VObjectManager(OpenGL::Renderer* renderer);
    ~VObjectManager();
    VObjectManager(const VObjectManager&) = delete;
    VObjectManager& operator=(const VObjectManager&) = delete;

    OpenGL::Renderer* renderer() const { return m_renderer; }

    // False for a null object or one already held.
    bool addObject(const std::shared_ptr<VObject>& object);
    // False when no object has that identifier.
    bool removeObject(unsigned int id);
    void removeAllObjects();
    std::shared_ptr<VObject> getObject(unsigned int id) const;
    // In the order of adding; the last one was added last.
    const std::vector<std::shared_ptr<VObject>>& getObjects() const { return m_objects; }
    size_t objectCount() const { return m_objects.size(); }

    // Draws every visible object in order, then marks the selected ones.
    void drawObjects() const;
    // The union of the objects' boxes (visible or not); empty when none.
    glm::box3 boundingBox() const;

    // The topmost visible object that the world point hits, or null.
    std::shared_ptr<VObject> pick(const glm::dvec3& world, double tolerance) const;
    std::shared_ptr<VObject> pickAt(double x, double y, bool yFromTop, double pixelTolerance = 4.0) const;

    void setSelectionPolicy(int policy) { m_policy = policy; }
    int selectionPolicy() const { return m_policy; }
    bool selectObject(unsigned int id);
    bool unselectObject(unsigned int id);
    void unselectAll();
    std::vector<std::shared_ptr<VObject>> getSelectedObjects() const;
    // A pointer pick at a world point under the policy; the selectable object
    // hit (whether it ended up selected or toggled off), or null.
    std::shared_ptr<VObject> selectAt(const glm::dvec3& world, double tolerance);
    // Under the policy, selects the selectable objects whose boxes lie wholly
    // inside `box` (x and y); returns how many were hit.
    size_t selectInBox(const glm::box3& box);

private:
    OpenGL::Renderer* m_renderer;
    std::vector<std::shared_ptr<VObject>> m_objects;
    int m_policy = SelectNothing;
};
