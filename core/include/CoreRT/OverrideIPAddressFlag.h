#pragma once
// "-ipaddr <address>": the first value is a network address that replaces
// the acquisition units' addresses of the radar configuration.
//
// The flag needs that value: without one (or with an empty one) activate()
// writes an error line to standard output and leaves the flag inactive, so
// parseCommandLine drops it and flag(8192) answers the inactive UnusedFlag.
// An active flag therefore always has a non-empty first option.

#include <CoreRT/ApplicationFlag.h>

namespace CoreRT {

class CORE_EXPORT OverrideIPAddressFlag : public ApplicationFlag {
public:
    int type() const override;  // 8192
    void activate() override;
    std::string key() const override;  // "ipaddr"
};

}  // namespace CoreRT
