#pragma once
// A command-line flag: a key (the option name without its leading "-"), a
// type number by which code asks the application for it, the values that
// followed the key on the command line, and an activation hook.
//
// Application::parseCommandLine hands a flag the values of its option and
// calls activate(); a flag that is active afterwards belongs to the
// application, one that is not is deleted. Application::flag(type) finds an
// active flag again (or the shared inactive UnusedFlag, never null).
//
// Type numbers: 65535 means no particular flag; the core library uses 4096
// ("console") and 8192 ("ipaddr"); the program uses 1, 2 and 3.

#include <CoreRT/CoreExport.h>

#include <string>
#include <vector>

namespace CoreRT {

class CORE_EXPORT ApplicationFlag {
public:
    ApplicationFlag() = default;
    ApplicationFlag(const ApplicationFlag&) = default;
    ApplicationFlag& operator=(const ApplicationFlag&) = default;
    virtual ~ApplicationFlag();

    virtual int type() const;               // 65535
    virtual void activate();                // sets active
    virtual std::string key() const = 0;

    bool isActive() const { return _active; }

    std::vector<std::string> options() const { return _options; }
    void setOptions(const std::vector<std::string>& options) { _options = options; }

    // firstOnly false: any value equals `text`; firstOnly true: there is a
    // first value and it equals `text`. Exact, case-sensitive.
    bool hasOption(const std::string& text, bool firstOnly) const;

protected:
    std::vector<std::string> _options;
    bool _active = false;
};

}  // namespace CoreRT
