#include <RadarLink/MuxProtocol.h>

#include "CommandText.h"
#include "ProtocolGenerations.h"

namespace GPR {

MuxProtocol::MuxProtocol(const RadarSetup::RadarConfiguration* configuration, uint8_t startByte, int acuId)
    : _configuration(configuration), _startByte(startByte), _acuId(acuId)
{
}

MuxProtocol::~MuxProtocol() = default;

int MuxProtocol::type() const { return 0; }

int MuxProtocol::sprayState() const { return _sprayState; }

DeviceCommand MuxProtocol::frame(int id, uint8_t letter, const std::vector<char>& payload) const
{
    return DeviceCommand(id, packet(_startByte, letter, payload, kEndByte));
}

void MuxProtocol::elementTotals(unsigned int& transmitters, unsigned int& receivers) const
{
    transmitters = 0;
    receivers = 0;
    if (!_configuration || _acuId < 0)
        return;
    for (const RadarSetup::Antenna& antenna : _configuration->antennasByACU(static_cast<uint32_t>(_acuId))) {
        transmitters += static_cast<unsigned int>(antenna.txs().size());
        receivers += static_cast<unsigned int>(antenna.rxs().size());
    }
}

std::unique_ptr<MuxProtocol> createMuxProtocol(const RadarSetup::RadarConfiguration* configuration, int acuId)
{
    if (!configuration || acuId < 0)
        return nullptr;
    const auto unit = configuration->acus().find(static_cast<uint32_t>(acuId));
    if (unit == configuration->acus().end() || unit->second.isInternalMuxEnabled())
        return nullptr;
    const MuxGeneration* generation = muxGeneration(configuration->muxType(static_cast<uint32_t>(acuId)));
    return generation ? generation->create(configuration, generation->startByte, acuId) : nullptr;
}

}  // namespace GPR
