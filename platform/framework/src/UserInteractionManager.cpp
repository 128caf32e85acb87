/*
 * Looks up a pressed key among the registered commands and runs the match. Registration refuses a
 * repeated name or key, so a press finds at most one command and a name removes at most one.
 */
#include "Framework/QtFwk/UserInteractionManager.h"

#include <algorithm>

namespace QtFwk {

UserInteractionManager::UserInteractionManager() = default;
UserInteractionManager::~UserInteractionManager() = default;

bool UserInteractionManager::registerKeyboardCommand(const UIMCommand& command)
{
    if (!command.isValid())
        return false;
    for (const UIMCommand& c : m_commands)
        if (c.name() == command.name() || c.key() == command.key())
            return false;
    m_commands.push_back(command);
    return true;
}

bool UserInteractionManager::unregisterKeyboardCommand(const std::string& name)
{
    auto it = std::find_if(m_commands.begin(), m_commands.end(),
                           [&](const UIMCommand& c) { return c.name() == name; });
    if (it == m_commands.end())
        return false;
    m_commands.erase(it);
    return true;
}

bool UserInteractionManager::handleKeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    // Qt packs key and modifiers into one integer, the form UIMCommand::keyFromText() returns.
    // With the keypad flag removed, 5 on the number pad matches a command for "5".
    const int pressed = key | int(modifiers & ~Qt::KeypadModifier);
    auto it = std::find_if(m_commands.begin(), m_commands.end(), [&](const UIMCommand& c) { return c.key() == pressed; });
    if (it == m_commands.end())
        return false;
    // A copy runs: the command may register or remove commands.
    const UIMCommand command = *it;
    command.execute();
    return true;
}

}  // namespace QtFwk
