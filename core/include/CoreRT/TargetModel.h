#pragma once
// A target turned into shapes of the graphics framework for one drawing
// call of a view, then thrown away. Every shape carries the target's name as
// a label (white, centred one line above the centre of the shape's box).
// Models copy nothing of the radar data; the target is not owned.

#include <CoreRT/CoreExport.h>

#include <GlmBox/box3.h>

#include <memory>
#include <vector>

class VObject;

namespace OpenGL {
class Renderer;
}

namespace CoreRT {

class Target;

class CORE_EXPORT TargetModel {
public:
    explicit TargetModel(const Target* target) : _target(target) {}
    virtual ~TargetModel();
    TargetModel(const TargetModel&) = delete;
    TargetModel& operator=(const TargetModel&) = delete;

    // Draws the shapes and their labels with the given text size (pixels).
    // The two doubles are not used.
    virtual void draw(OpenGL::Renderer* renderer, int textSize, double, double) const = 0;
    // The union of the shapes' boxes; empty without shapes.
    virtual glm::box3 boundingBox() const = 0;

    const Target* target() const { return _target; }

protected:
    // The shape draws itself, then its label is queued.
    void drawLabelled(OpenGL::Renderer* renderer, int textSize, const VObject& shape) const;

    const Target* _target;
};

}  // namespace CoreRT
