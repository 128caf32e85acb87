#include <CoreRT/ApplicationFlag.h>
#include <CoreRT/ConsoleFlag.h>
#include <CoreRT/OverrideIPAddressFlag.h>
#include <CoreRT/UnusedFlag.h>

#include <cstdio>
#include <iostream>

namespace CoreRT {

ApplicationFlag::~ApplicationFlag() = default;

int ApplicationFlag::type() const { return 0xFFFF; }

void ApplicationFlag::activate() { _active = true; }

bool ApplicationFlag::hasOption(const std::string& text, bool firstOnly) const
{
    if (firstOnly)
        return !_options.empty() && _options.front() == text;
    for (const std::string& option : _options)
        if (option == text)
            return true;
    return false;
}

// ConsoleFlag

int ConsoleFlag::type() const { return 4096; }

std::string ConsoleFlag::key() const { return "console"; }

void ConsoleFlag::activate()
{
    ApplicationFlag::activate();
    // Standard output is the console here: there is no window to open. Make
    // sure earlier failed writes do not keep the streams silent, and flush
    // after every write so the diagnostics appear as they happen.
    std::fflush(stdout);
    std::cout.clear();
    std::wcout.clear();
    std::cout.setf(std::ios::unitbuf);
    std::wcout.setf(std::ios::unitbuf);
}

// OverrideIPAddressFlag

int OverrideIPAddressFlag::type() const { return 8192; }

std::string OverrideIPAddressFlag::key() const { return "ipaddr"; }

void OverrideIPAddressFlag::activate()
{
    if (_options.empty() || _options.front().empty()) {
        std::cout << "Option -" << key() << " needs a network address; it is ignored" << std::endl;
        return;
    }
    ApplicationFlag::activate();
}

// UnusedFlag

std::string UnusedFlag::key() const { return std::string(); }

UnusedFlag* UnusedFlag::shared()
{
    static UnusedFlag instance;
    return &instance;
}

}  // namespace CoreRT
