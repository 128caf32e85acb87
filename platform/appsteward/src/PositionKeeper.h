#pragma once
// Where the survey is: the positioning system and the fixes it sends (read
// through an NmeaTracker, kept in the swath being recorded), the path of the
// current swath (Trajectory), plan coordinates of points along it, the
// cart's position on it, and the placement of a new swath (a grid line, the
// fixes, or a local frame).
//
// The path follows what is new: the points already laid out stay while the
// swath, its placement and the spacing asked for stay the same, and only
// what came since is added (with the same result as laying it all out).
//
// Lock order: the products lock (the path's builder), then this one's,
// then the library's.

#include "NmeaTracker.h"
#include "SwathLibrary.h"

#include <AppSteward/AssistedTrajectoryManager.h>
#include <AppSteward/PositioningSystem.h>
#include <AppSteward/Trajectory.h>

#include <memory>
#include <mutex>

namespace AppSteward {

class PositionKeeper {
public:
    explicit PositionKeeper(SwathLibrary& library);
    ~PositionKeeper();

    PositionKeeper(const PositionKeeper&) = delete;
    PositionKeeper& operator=(const PositionKeeper&) = delete;

    // Positioning.
    void setPositioningSystem(PositioningSystem* system);
    PositioningSystem* positioningSystem() const;
    // Fixes that arrived go into the swath being recorded (placed by fixes).
    void pumpPositions();
    PositionTag lastPosition();
    void setDataTimeout(int ms);
    // A swath begins: positions before its start do not belong to it.
    void swathBegun();

    // The placement of a new swath: the assisted trajectory's current line,
    // else the fixes when a positioning system runs, else a local frame.
    Placement newPlacement(const AssistedTrajectoryManager& manager) const;
    bool currentGridPlacement(int& swathId, Placement& placement) const;
    bool setCurrentGridPlacement(bool backward, double offsetX, double offsetY, bool restore);

    // The path of the current swath, points at least minStep apart.
    bool trajectory(double minStep);
    Trajectory* trajectoryObject() const { return _trajectory.get(); }

    bool planCoordinates(float along, float lateral, double& x, double& y) const;
    bool xFromSweep(int channelId, int sweep, float& x) const;
    void channelPosition(int channelId, float& x, float& y, float& d) const;
    float arrayPosition(int arrayId) const;
    float markingPosition() const;
    float currentAngle() const;
    double currentAlong() const;

    void setPositionDirectionBackward(bool backward);
    bool positionDirectionBackward() const;
    void setPositionOffset(double offset);

private:
    // Under this lock.
    void pumpLocked();

    SwathLibrary& _library;
    mutable std::mutex _mutex;
    PositioningSystem* _positioning = nullptr;
    int _positioningType = 0;
    std::unique_ptr<NmeaTracker> _tracker;
    int _dataTimeoutMs = 3000;
    double _positionOffset = 0.0;
    bool _directionBackward = false;

    std::unique_ptr<Trajectory> _trajectory;
    // What the path laid out so far was laid out for, and how far: fixes
    // examined and points kept by the spacing (a last point beyond them is
    // the newest fix, always shown), or the distance of the next regular
    // point of an unpositioned swath.
    struct Layout {
        uint64_t generation = 0;
        uint64_t placementVersion = 0;
        int kind = -1;
        double step = -1.0;
        double spacing = 0.0;
        std::size_t examined = 0;
        std::size_t kept = 0;
        double next = 0.0;
    } _layout;
};

}  // namespace AppSteward
