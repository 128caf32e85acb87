// A keyboard command: a name, a key and what the key runs.
//
// The key is a Qt key code (Qt::Key_Space, optionally or-ed with modifiers
// such as Qt::ControlModifier) or its text as QKeySequence reads it ("Space",
// "W", "Ctrl+F"). The action is a member function of an object, called through
// the object (so a virtual member runs the most derived override), or any
// callable. The object must outlive the command's registration.
#pragma once

#include "Framework/FrameworkExport.h"

#include <functional>
#include <string>
#include <type_traits>

namespace QtFwk {

class FRAMEWORK_EXPORT UIMCommand {
public:
    template <class T, class C, class R, class = std::enable_if_t<std::is_base_of<C, T>::value>>
    UIMCommand(const std::string& name, const std::string& key, T* object, R (C::*member)())
        : UIMCommand(name, keyFromText(key), bind(object, member))
    {
    }
    template <class T, class C, class R, class = std::enable_if_t<std::is_base_of<C, T>::value>>
    UIMCommand(const std::string& name, int key, T* object, R (C::*member)())
        : UIMCommand(name, key, bind(object, member))
    {
    }
    UIMCommand(const std::string& name, const std::string& key, std::function<void()> action);
    UIMCommand(const std::string& name, int key, std::function<void()> action);

    const std::string& name() const { return m_name; }
    // Key code with modifiers; 0 when the text named no key.
    int key() const { return m_key; }
    bool isValid() const { return !m_name.empty() && m_key != 0 && static_cast<bool>(m_action); }
    // Runs the action (nothing when there is none).
    void execute() const;

    // The key code (with modifiers) that QKeySequence reads from the text; 0 when none.
    static int keyFromText(const std::string& text);

private:
    template <class T, class C, class R>
    static std::function<void()> bind(T* object, R (C::*member)())
    {
        if (!object || !member)
            return {};
        C* target = object;
        return [target, member]() { (target->*member)(); };
    }

    std::string m_name;
    int m_key = 0;
    std::function<void()> m_action;
};

}  // namespace QtFwk
