#pragma once
// "-test" (type 2): the positioning settings also offer the total station.
// Takes no values.

#include <CoreRT/ApplicationFlag.h>

namespace Scandor {

class TestFlag : public CoreRT::ApplicationFlag {
public:
    int type() const override;         // 2
    std::string key() const override;  // "test"
};

}  // namespace Scandor
