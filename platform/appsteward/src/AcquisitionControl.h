#pragma once
// The acquisition's control: the radar configuration and the channel objects
// it makes, the processing settings (mask, calibration), the swath type of
// the next start, the start and end of a recorded swath, and the channels'
// status while recording.

#include "SwathLibrary.h"

#include <AppSteward/ChannelData.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace AppSteward {

class Engine;

class AcquisitionControl {
public:
    AcquisitionControl(SwathLibrary& library, Engine* engine);
    ~AcquisitionControl();

    AcquisitionControl(const AcquisitionControl&) = delete;
    AcquisitionControl& operator=(const AcquisitionControl&) = delete;

    // Keeps the configuration and makes the channel objects of its channels
    // (an object once made stays, for callers that hold it).
    void setConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration);
    int channelCount() const;
    ChannelData* channel(int id) const;  // null for an id not configured now
    std::vector<ChannelData*> channels() const;
    float maxDepth() const;

    void setSwathType(bool transversal);
    // Opens the next swath with the placement given; `directionBackward`:
    // the operator's choice of the push direction.
    bool beginSwath(bool pull, bool directionBackward, const Placement& placement);
    void endSwath();

    // 0 in order, 1 silent while the others send, 2 flat signal,
    // 3 saturated, 4 sweeps of the wrong size (see ChannelData::status).
    void updateChannelsStatus();
    void resetCalibration();
    void setProcessingMask(unsigned mask);

private:
    SwathLibrary& _library;
    Engine* _engine;
    mutable std::mutex _mutex;
    std::map<int, std::unique_ptr<ChannelData>> _channelObjects;  // every channel ever configured
    std::vector<int> _channelIds;                                  // those of the current configuration
    bool _transversalSwath = false;
};

}  // namespace AppSteward
