#pragma once
// The alarm map of the current swath: the anomalies an AlarmDetector finds
// in its sweeps, examined as they come (each sweep once), started anew when
// the swath or a setting that changes every value changes.

#include "AlarmDetector.h"
#include "SwathLibrary.h"

#include <AppSteward/AlarmMap.h>

#include <memory>

namespace AppSteward {

class AlarmWatch {
public:
    explicit AlarmWatch(SwathLibrary& library);
    ~AlarmWatch();

    AlarmWatch(const AlarmWatch&) = delete;
    AlarmWatch& operator=(const AlarmWatch&) = delete;

    AlarmMap* alarmMapObject() const { return _alarmMap.get(); }
    // True when the anomalies changed.
    bool update();
    // The current swath was replaced (under the products lock).
    void forgetSwath();

private:
    SwathLibrary& _library;
    std::unique_ptr<AlarmMap> _alarmMap;
    std::unique_ptr<AlarmDetector> _detector;
    uint64_t _detectorGeneration = 0;
};

}  // namespace AppSteward
