#pragma once
// A remote-control record carried and copied with the configuration. Nothing
// in the system fills it, so a configuration never reports one.

#include <RadarSetup/RadarSetupExport.h>

#include <cstdint>

namespace RadarSetup {

class RADARSETUP_EXPORT RemoteControl {
public:
    explicit RemoteControl(int32_t id = -1) : _id(id) {}

    int32_t id() const { return _id; }
    void setId(int32_t id) { _id = id; }

    bool isPresent() const { return _present; }
    void setPresent(bool on) { _present = on; }

private:
    int32_t _id;
    bool _present = false;
};

}  // namespace RadarSetup
