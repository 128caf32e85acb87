#pragma once
// A device that hangs off the radar's master unit and is offered to the host
// beside the radar itself: the PPS time receiver or the marker spray.
//
// Identifiers come from one process-wide counter that starts at 0 and only
// grows, so every device made in a process has its own; a copy keeps the
// identifier of its source. The radar interface is not owned and must
// outlive the device's use of it.

#include <RadarLink/RadarLinkExport.h>

namespace GPR {

class RadarInterface;

class RADARLINK_EXPORT ExternalDevice {
public:
    enum ExternalDeviceType { EXTERNAL_PPS = 0, EXTERNAL_MARKER_SPRAY = 1 };

    // Takes the next identifier.
    explicit ExternalDevice(RadarInterface* radarInterface);
    ExternalDevice(const ExternalDevice& other) = default;
    ExternalDevice& operator=(const ExternalDevice& other) = default;
    virtual ~ExternalDevice();

    virtual ExternalDeviceType type() const = 0;
    virtual bool isAvailable() = 0;
    virtual bool isConnected() = 0;

    unsigned int id() const { return _id; }

protected:
    RadarInterface* radarInterface() const { return _radarInterface; }

private:
    unsigned int _id;
    RadarInterface* _radarInterface;
};

}  // namespace GPR
