/*
 * Couples a name and a key combination with an action to run. Key text is parsed by keyFromText(),
 * which yields 0 when it finds no usable single key.
 */
#include "Framework/QtFwk/UIMCommand.h"

#include <QKeySequence>
#include <QString>

namespace QtFwk {

UIMCommand::UIMCommand(const std::string& name, const std::string& key, std::function<void()> action)
    : UIMCommand(name, keyFromText(key), std::move(action))
{
}

UIMCommand::UIMCommand(const std::string& name, int key, std::function<void()> action)
    : m_name(name), m_key(key), m_action(std::move(action))
{
}

void UIMCommand::execute() const
{
    // Calling an empty std::function would throw.
    if (m_action)
        m_action();
}

int UIMCommand::keyFromText(const std::string& text)
{
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(text), QKeySequence::PortableText);
    // Empty text has no key and "Ctrl+K, Ctrl+C" has two; a command stands for exactly one press.
    if (sequence.count() != 1)
        return 0;
    const int key = sequence[0];
    if ((key & ~int(Qt::KeyboardModifierMask)) == int(Qt::Key_unknown))
        return 0;
    return key;
}

}  // namespace QtFwk
