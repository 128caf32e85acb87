#pragma once
// An antenna array: the channels that share one TX frequency and one
// polarisation, kept ordered by their y position (across the direction of
// travel). The name is the frequency in decimal, a space, then "VV" or "HH".

#include <RadarSetup/Channel.h>
#include <RadarSetup/RadarSetupExport.h>

#include <cstdint>
#include <string>
#include <vector>

namespace RadarSetup {

class RADARSETUP_EXPORT Array {
public:
    explicit Array(int32_t id = -1);

    int32_t id() const { return _id; }

    uint32_t frequency() const { return _frequency; }  // MHz
    void setFrequency(uint32_t mhz) { _frequency = mhz; }

    bool isPolarizationVV() const { return _polarizationVV; }
    void setPolarization(bool vv) { _polarizationVV = vv; }

    std::string name() const { return _name; }
    void setName(const std::string& name) { _name = name; }

    // Inserted before the first channel of greater y; equal y keeps the order
    // of insertion.
    void addChannel(const Channel& channel);
    // Identifiers of the channels in their stored order (ascending y).
    std::vector<int32_t> channelsID() const;

private:
    int32_t _id;
    uint32_t _frequency = 0;
    bool _polarizationVV = false;
    std::string _name;
    std::vector<Channel> _channels;
};

}  // namespace RadarSetup
