#pragma once
// One trace of one channel as the acquisition engine hands it on: the
// channel id of the radar configuration, a code (the antenna status bits the
// unit sent with it), the unit's time stamp, its wheel counter and the
// 16-bit samples in time order. A default sweep is invalid and empty.

#include <DataManager/SweepHubExport.h>

#include <cstdint>
#include <vector>

namespace DataManager {

class SWEEPHUB_EXPORT Sweep {
public:
    Sweep();
    Sweep(int idChannel, int code, int timestamp, int wheelStepCounter, std::vector<int16_t> samples);

    bool isValid() const { return _valid; }
    int idChannel() const { return _idChannel; }
    int code() const { return _code; }
    int timestamp() const { return _timestamp; }
    int wheelStepCounter() const { return _wheelStepCounter; }

    // Null for an empty sweep.
    const int16_t* samples() const { return _samples.empty() ? nullptr : _samples.data(); }
    const std::vector<int16_t>& sampleVector() const { return _samples; }
    int sweepSize() const { return static_cast<int>(_samples.size()); }

private:
    bool _valid = false;
    int _idChannel = -1;
    int _code = 0;
    int _timestamp = 0;
    int _wheelStepCounter = 0;
    std::vector<int16_t> _samples;
};

}  // namespace DataManager
