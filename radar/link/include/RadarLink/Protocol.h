#pragma once
// Base of the device and multiplexer protocols: the names of the command ids,
// used in log messages.

#include <RadarLink/DeviceCommand.h>
#include <RadarLink/RadarLinkExport.h>

#include <map>
#include <string>

namespace GPR {

class RADARLINK_EXPORT Protocol {
public:
    virtual ~Protocol();

    // The name entered for the id, or "Unknown".
    std::string commandName(unsigned int id) const;

protected:
    std::map<unsigned int, std::string> _commandNames;
};

}  // namespace GPR
