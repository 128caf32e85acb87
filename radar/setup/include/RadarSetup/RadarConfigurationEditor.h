#pragma once
// Changes one radar configuration in place (parts, name, unit addresses).
// Holds a reference to the configuration: it owns nothing and must not
// outlive it. Nothing is recomputed after its changes.

#include <RadarSetup/RadarConfiguration.h>
#include <RadarSetup/RadarSetupExport.h>

#include <cstdint>
#include <string>

namespace RadarSetup {

class RADARSETUP_EXPORT RadarConfigurationEditor {
public:
    explicit RadarConfigurationEditor(RadarConfiguration& configuration);

    RadarConfiguration::ACUMap* acus() { return &_configuration._acus; }
    RadarConfiguration::AntennaMap* antennas() { return &_configuration._antennas; }
    RadarConfiguration::ArrayMap* arrays() { return &_configuration._arrays; }
    RadarConfiguration::ChannelMap* channels() { return &_configuration._channels; }
    Encoder* encoder() { return &_configuration._encoder; }
    GPS* gps() { return &_configuration._gps; }
    RemoteControl* remoteControl() { return &_configuration._remoteControl; }

    void setName(const std::string& name);

    // A part replaces the part of the same id.
    void addACU(const ACU& acu);
    void addAntenna(const Antenna& antenna);
    void addChannel(const Channel& channel);
    void addEncoder(const Encoder& encoder);
    void addGPS(const GPS& gps);

    // Removes the part with that id (nothing when there is none).
    void removeACU(uint32_t id);
    void removeChannel(uint32_t id);
    void removeAntenna(uint32_t id);
    // Reset the record to its default.
    void removeEncoder();
    void removeGPS();

    // False, changing nothing, for an empty address or an unknown unit.
    bool overrideACUIPAddress(uint32_t acuId, const std::string& ip, uint32_t port);
    // Gives every unit the address; units after the first get consecutive
    // ports from the first unit's. False for an empty address.
    bool overrideACUsIPAddress(const std::string& ip);

private:
    RadarConfiguration& _configuration;
};

}  // namespace RadarSetup
