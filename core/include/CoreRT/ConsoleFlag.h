#pragma once
// "-console": show the console diagnostics. The program's diagnostics go to
// standard output; activating the flag makes that stream usable again and
// unbuffered, so every line shows at once wherever standard output leads.

#include <CoreRT/ApplicationFlag.h>

namespace CoreRT {

class CORE_EXPORT ConsoleFlag : public ApplicationFlag {
public:
    int type() const override;  // 4096
    void activate() override;
    std::string key() const override;  // "console"
};

}  // namespace CoreRT
