#pragma once
// A pseudo-terminal pair standing in for a receiver on a serial line: the
// test writes to the master end, the library opens the slave's path.

#include <pty.h>
#include <unistd.h>

#include <string>

namespace SerialTest {

class Pty {
public:
    Pty()
    {
        char name[256] = {0};
        if (::openpty(&_master, &_slave, name, nullptr, nullptr) == 0) _path = name;
    }
    ~Pty()
    {
        if (_master >= 0) ::close(_master);
        if (_slave >= 0) ::close(_slave);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool ok() const { return !_path.empty(); }
    const std::string& path() const { return _path; }
    bool write(const std::string& text) const
    {
        return ::write(_master, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }

private:
    int _master = -1;
    int _slave = -1;
    std::string _path;
};

}  // namespace SerialTest
