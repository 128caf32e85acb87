#pragma once
// The flag that stands for "no such flag": empty key, type 65535. One shared
// instance, inactive and without options, is what Application::flag answers
// when no active flag matches, so callers never receive a null pointer.

#include <CoreRT/ApplicationFlag.h>

namespace CoreRT {

class CORE_EXPORT UnusedFlag : public ApplicationFlag {
public:
    std::string key() const override;  // ""

    // The process-wide instance. Nobody activates or deletes it.
    static UnusedFlag* shared();
};

}  // namespace CoreRT
