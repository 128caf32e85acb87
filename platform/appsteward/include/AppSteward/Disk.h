#pragma once
// The data around one point of the current swath: every sweep of every
// channel whose plan distance from (along, lateral) is at most the radius,
// with its largest magnitude in the depth window (amplitude = sample value x
// 1.5259021893143654e-05). A value class.

#include <AppSteward/AppStewardExport.h>

#include <DataManager/Position.h>

#include <vector>

namespace AppSteward {

struct DiskCell {
    DataManager::Position<double> position;  // along, lateral, depth of the largest value
    int channelId = -1;
    int sweep = -1;
    float value = 0.f;  // amplitude, >= 0
};

class APPSTEWARD_EXPORT Disk {
public:
    Disk() = default;
    Disk(double along, double lateral, double radius, double minDepth, double maxDepth,
         std::vector<DiskCell> cells);

    bool isEmpty() const { return _cells.empty(); }
    double along() const { return _along; }
    double lateral() const { return _lateral; }
    double radius() const { return _radius; }
    double minDepth() const { return _minDepth; }
    double maxDepth() const { return _maxDepth; }
    const std::vector<DiskCell>& cells() const { return _cells; }
    float maxValue() const;

private:
    double _along = 0.0;
    double _lateral = 0.0;
    double _radius = 0.0;
    double _minDepth = 0.0;
    double _maxDepth = 0.0;
    std::vector<DiskCell> _cells;
};

}  // namespace AppSteward
