/*
 * Keeps one detector per swath generation and copies its points to the alarm map when they change;
 * update() locks the products mutex itself, so its caller must not hold it.
 */
#include "AlarmWatch.h"

namespace AppSteward {

AlarmWatch::AlarmWatch(SwathLibrary& library) : _library(library), _alarmMap(new AlarmMap) {}
AlarmWatch::~AlarmWatch() = default;

void AlarmWatch::forgetSwath()
{
    _detector.reset();
    _alarmMap->_points.clear();
}

bool AlarmWatch::update()
{
    std::lock_guard<std::mutex> build(_library.productsMutex());
    const SwathView v = _library.view();
    if (!v.swath) {
        bool had = !_alarmMap->_points.empty();
        _alarmMap->_points.clear();
        return had;
    }
    if (!_detector || _detectorGeneration != v.generation) {
        _detector.reset(new AlarmDetector);
        _detectorGeneration = v.generation;
        _alarmMap->_points.clear();
    }
    // Once recording is over, the last argument is true and the detector closes its open runs;
    // until then they wait for further sweeps.
    bool changed = _detector->update(*v.swath, v.mask, v.velocity, !v.recording);
    if (changed) _alarmMap->_points = _detector->points();
    _library.keepReadError(v);
    return changed;
}

}  // namespace AppSteward
