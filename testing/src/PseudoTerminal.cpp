/*
 * Opens a master and slave pair with openpty and holds both descriptors until destruction, so the
 * slave end stays open even when the code under test closes its own.
 */
#include <TestSupport/PseudoTerminal.h>

#include <pty.h>
#include <unistd.h>

namespace TestSupport {

PseudoTerminal::PseudoTerminal()
{
    char name[256] = {0};
    if (::openpty(&_master, &_slave, name, nullptr, nullptr) == 0)
        _path = name;
}

PseudoTerminal::~PseudoTerminal()
{
    if (_master >= 0)
        ::close(_master);
    if (_slave >= 0)
        ::close(_slave);
}

bool PseudoTerminal::write(const std::string& text) const
{
    return _master >= 0 && ::write(_master, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

}  // namespace TestSupport
