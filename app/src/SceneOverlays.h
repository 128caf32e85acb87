#pragma once
// What the survey windows put on and around their scenes: the round touch
// buttons (96 pixels, start opacity 0.2) and the graphics view inside a view
// control bar. GUI thread only.

namespace CoreRT {
class Scene;
}

namespace QtFwk {
class GLGraphicsView;
}

namespace Scandor {

class ViewControlWidget;

// A touch button with its three images under the name, its valueChanged
// (double) connected to the scene's slot (a SLOT() string).
void addSceneTouchButton(CoreRT::Scene* scene, const char* name, const char* idle, const char* plus,
                         const char* minus, const char* slot);
// The view in the bar's "frameViewContainer" (margins 4); "frameTools" hidden.
void embedSceneView(ViewControlWidget* control, QtFwk::GLGraphicsView* view);

}  // namespace Scandor
