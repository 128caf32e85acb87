#pragma once
// "-qrn" (type 1): an acquisition may start although the last status refresh
// reported a positioning failure, and runs past the swath-length and
// project-size limits. Takes no values. Code asks
// CoreRT::Application::flag(1), never holds the flag.

#include <CoreRT/ApplicationFlag.h>

namespace Scandor {

class AdvancedProcessingFlag : public CoreRT::ApplicationFlag {
public:
    int type() const override;         // 1
    std::string key() const override;  // "qrn"
};

}  // namespace Scandor
