#include <RadarLink/DeviceProtocol.h>

#include "CommandText.h"

namespace GPR {

DeviceProtocol::DeviceProtocol(const RadarSetup::RadarConfiguration* configuration, int acuId)
    : _configuration(configuration), _mux(createMuxProtocol(configuration, acuId)), _acuId(acuId)
{
}

DeviceProtocol::~DeviceProtocol() = default;

int DeviceProtocol::type() const { return 0; }

int DeviceProtocol::sprayState() const { return _mux ? _mux->sprayState() : 0; }

int DeviceProtocol::multiDeviceLevel() const { return _multiDeviceLevel; }

bool DeviceProtocol::supportsPps() const { return _ppsSupported; }

CommandList DeviceProtocol::wrapped(const CommandList& muxCommands, const DeviceCommand& pollCommand) const
{
    CommandList out;
    for (const DeviceCommand& command : muxCommands) {
        out.push_back(DeviceCommand(kMuxCommandBase + command.id, wrapMuxCommand(command)));
        if (!pollCommand.empty())
            out.push_back(pollCommand);
    }
    return out;
}

RadarSetup::ACU DeviceProtocol::unit() const { return Text::unitOf(_configuration, _acuId); }

std::vector<RadarSetup::Channel> DeviceProtocol::channels() const { return Text::channelsOf(_configuration, _acuId); }

int DeviceProtocol::maxSamples() const
{
    return _configuration && _acuId >= 0 ? _configuration->maxSamples(static_cast<uint32_t>(_acuId)) : 0;
}

}  // namespace GPR
