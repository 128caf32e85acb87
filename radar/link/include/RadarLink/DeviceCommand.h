#pragma once
// One datagram for an acquisition unit: the command id of the protocol's
// command table and the exact payload. An id above 1000 is a multiplexer
// command carried by the unit (1000 + the multiplexer's own id). An empty
// payload means that there is nothing to send.

#include <RadarLink/RadarLinkExport.h>

#include <string>
#include <vector>

namespace GPR {

struct RADARLINK_EXPORT DeviceCommand {
    DeviceCommand() = default;
    DeviceCommand(int commandId, const std::vector<char>& payload) : id(commandId), bytes(payload) {}
    DeviceCommand(int commandId, const std::string& text) : id(commandId), bytes(text.begin(), text.end()) {}

    bool empty() const { return bytes.empty(); }

    int id = 0;
    std::vector<char> bytes;
};

// Sent in vector order.
typedef std::vector<DeviceCommand> CommandList;

}  // namespace GPR
