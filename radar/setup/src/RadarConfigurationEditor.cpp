#include <RadarSetup/RadarConfigurationEditor.h>

namespace RadarSetup {

RadarConfigurationEditor::RadarConfigurationEditor(RadarConfiguration& configuration)
    : _configuration(configuration)
{
}

void RadarConfigurationEditor::setName(const std::string& name) { _configuration.setName(name); }
void RadarConfigurationEditor::addACU(const ACU& acu) { _configuration.addACU(acu); }
void RadarConfigurationEditor::addAntenna(const Antenna& antenna) { _configuration.addAntenna(antenna); }
void RadarConfigurationEditor::addChannel(const Channel& channel) { _configuration.addChannel(channel); }
void RadarConfigurationEditor::addEncoder(const Encoder& encoder) { _configuration.addEncoder(encoder); }
void RadarConfigurationEditor::addGPS(const GPS& gps) { _configuration.addGPS(gps); }

void RadarConfigurationEditor::removeACU(uint32_t id) { _configuration._acus.erase(id); }
void RadarConfigurationEditor::removeChannel(uint32_t id) { _configuration._channels.erase(id); }
void RadarConfigurationEditor::removeAntenna(uint32_t id) { _configuration._antennas.erase(id); }
void RadarConfigurationEditor::removeEncoder() { _configuration._encoder = Encoder(); }
void RadarConfigurationEditor::removeGPS() { _configuration._gps = GPS(); }

bool RadarConfigurationEditor::overrideACUIPAddress(uint32_t acuId, const std::string& ip, uint32_t port)
{
    if (ip.empty())
        return false;
    auto it = _configuration._acus.find(acuId);
    if (it == _configuration._acus.end())
        return false;
    it->second.setIP(ip);
    it->second.setPort(port);
    return true;
}

bool RadarConfigurationEditor::overrideACUsIPAddress(const std::string& ip)
{
    if (ip.empty())
        return false;
    std::string previousAddress;
    uint32_t previousPort = 0;
    for (auto& entry : _configuration._acus) {
        ACU& unit = entry.second;
        unit.setIP(ip);
        if (unit.ip() == previousAddress)
            unit.setPort(previousPort + 1);
        previousPort = unit.port();
        previousAddress = unit.ip();
    }
    return true;
}

}  // namespace RadarSetup
