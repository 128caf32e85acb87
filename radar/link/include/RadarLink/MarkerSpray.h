#pragma once
// The marker spray: a paint valve on the third-generation antenna
// multiplexer that marks the ground on request. It keeps no state: the
// multiplexer's spray state (refreshed when the units are programmed) lives
// in the units' protocols, and a pulse goes out through the radar interface,
// which stops a running acquisition around it and restarts it as it was.
// Without a radar interface every answer is false.

#include <RadarLink/ExternalDevice.h>
#include <RadarLink/RadarLinkExport.h>

namespace GPR {

class RADARLINK_EXPORT MarkerSpray : public ExternalDevice {
public:
    explicit MarkerSpray(RadarInterface* radarInterface);
    MarkerSpray(const MarkerSpray& other) = default;
    MarkerSpray& operator=(const MarkerSpray& other) = default;
    ~MarkerSpray() override;

    ExternalDeviceType type() const override { return EXTERNAL_MARKER_SPRAY; }
    // Some unit's multiplexer has answered its spray status.
    bool isAvailable() override;
    // Some unit's multiplexer reports the valve connected.
    bool isConnected() override;
    // One pulse of duration milliseconds; false when no spray is connected
    // or no unit took the command.
    virtual bool active(unsigned int duration);
};

}  // namespace GPR
