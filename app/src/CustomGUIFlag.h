#pragma once
// "-gui" (type 3): the edition, named by the first option (Edition.h). main
// builds it with the build's option and activates it before the command
// line is read, so a "-gui" on the command line leaves it as it is.

#include <CoreRT/ApplicationFlag.h>

#include <string>

namespace Scandor {

class CustomGUIFlag : public CoreRT::ApplicationFlag {
public:
    // A non-empty default option becomes the first option.
    explicit CustomGUIFlag(const std::string& defaultOption);
    int type() const override;         // 3
    std::string key() const override;  // "gui"
};

}  // namespace Scandor
