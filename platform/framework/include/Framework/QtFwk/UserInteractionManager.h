// Keyboard commands and the pointer status of one scene.
#pragma once

#include "Framework/FrameworkExport.h"
#include "Framework/QtFwk/UIMCommand.h"

#include <Qt>
#include <glm/vec2.hpp>

#include <vector>

namespace QtFwk {

// What the scene knows about the pointer at each pointer hook.
struct PointerStatus {
    // Window positions (Qt view coordinates: pixels, origin top left, y down)
    // at this event and at the event before.
    glm::dvec2 windowPosition{0.0};
    glm::dvec2 previousWindowPosition{0.0};
    // Zoom factor of the last wheel event: 1.25 per notch away from the user,
    // 0.8 per notch towards the user (1.25 ^ (angle / 120)).
    double zoomFactor = 1.0;
    // Buttons held at this event (a press includes its own button).
    Qt::MouseButtons pressedButtons = Qt::NoButton;
    // The button a release let go, else none.
    Qt::MouseButtons releasedButtons = Qt::NoButton;
    // Keyboard modifiers at this event.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

class FRAMEWORK_EXPORT UserInteractionManager {
public:
    UserInteractionManager();
    ~UserInteractionManager();

    // False for an invalid command or when its name or its key is taken.
    bool registerKeyboardCommand(const UIMCommand& command);
    bool unregisterKeyboardCommand(const std::string& name);
    const std::vector<UIMCommand>& keyboardCommands() const { return m_commands; }

    // Runs the command of the key (a Qt key code and the modifiers held;
    // the keypad modifier is ignored). True when one ran.
    bool handleKeyPress(int key, Qt::KeyboardModifiers modifiers);

    PointerStatus& pointerStatus() { return m_status; }
    const PointerStatus& pointerStatus() const { return m_status; }

private:
    std::vector<UIMCommand> m_commands;
    PointerStatus m_status;
};

}  // namespace QtFwk
