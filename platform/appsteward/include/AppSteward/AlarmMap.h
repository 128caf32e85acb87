#pragma once
// Anomalies found in the processed data of the current swath: a buried
// reflector shows as a hyperbola whose apex gives its place. Each point
// holds its cross-track offset and distance along the swath (metres), its
// depth (metres), a confidence in percent and its running number.

#include <AppSteward/AppStewardExport.h>

#include <vector>

namespace AppSteward {

class AlarmWatch;

struct AlarmPoint {
    double lateral = 0.0;
    double along = 0.0;
    double depth = 0.0;
    int probability = 0;  // 1 to 99
    int index = 0;        // 1, 2, ... in order of detection
};

class APPSTEWARD_EXPORT AlarmMap {
public:
    ~AlarmMap();

    bool isEmpty() const { return _points.empty(); }
    std::vector<AlarmPoint> getPoints() const { return _points; }

    AlarmMap(const AlarmMap&) = delete;
    AlarmMap& operator=(const AlarmMap&) = delete;

private:
    friend class AlarmWatch;
    AlarmMap();

    std::vector<AlarmPoint> _points;
};

}  // namespace AppSteward
