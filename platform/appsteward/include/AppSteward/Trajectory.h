#pragma once
// The path of the current swath in plan coordinates: the positions of the
// tracked point (the GPS antenna for a positioned swath, the radar itself
// otherwise), the last one as a position tag, the heading there (radians,
// clockwise from north) and the offset of the tracked point from the radar
// in the radar's frame (x forward, y to the left, z up; metres).

#include <AppSteward/AppStewardExport.h>
#include <AppSteward/PositionTag.h>

#include <DataManager/Position.h>

#include <vector>

namespace AppSteward {

class PositionKeeper;

class APPSTEWARD_EXPORT Trajectory {
public:
    ~Trajectory();

    bool isEmpty() const { return _points.empty(); }
    const std::vector<DataManager::Position<double>>& points() const { return _points; }
    PositionTag lastPosition() const { return _last; }
    double heading() const { return _heading; }
    DataManager::Position<double> offset() const { return _offset; }

    Trajectory(const Trajectory&) = delete;
    Trajectory& operator=(const Trajectory&) = delete;

private:
    friend class PositionKeeper;
    Trajectory();

    std::vector<DataManager::Position<double>> _points;
    PositionTag _last;
    double _heading = 0.0;
    DataManager::Position<double> _offset;
};

}  // namespace AppSteward
