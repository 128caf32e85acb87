#pragma once
// The thin layer through which the scenes, the reports and the windows ask
// the engine for processed data (channels, tomography, transversal,
// trajectory, disk, alarm map), with the depth range that tomography
// requests use and the position range of the last channel load.
//
// Depths in metres (positive downwards), positions in metres along the
// swath, velocity in m/s. The depth range is kept inside [0, boundary] when
// set through setDepthRange; setPropagationVelocity sets the boundary to the
// channels' full depth at the new velocity and the range to all of it.
//
// The engine interface is not owned (the project role owns it); without one
// every forward answers false, an empty object or null, and the velocity is
// 1e8 m/s. The forwards return the engine's truth values unchanged. GUI
// thread only.

#include <CoreRT/PropagationVelocity.h>
#include <CoreRT/CoreExport.h>

#include <AppSteward/Disk.h>
#include <AppSteward/PositionTag.h>

#include <DataManager/DataType.h>

#include <memory>
#include <vector>

namespace AppSteward {
class AlarmMap;
class ApplicationInterface;
class ChannelData;
class Tomography;
class Trajectory;
class Transversal;
}  // namespace AppSteward

namespace CoreRT {

class CORE_EXPORT ProjectData {
public:
    explicit ProjectData(AppSteward::ApplicationInterface* engine);
    virtual ~ProjectData();

    double minDepth() const { return _minDepth; }
    double maxDepth() const { return _maxDepth; }
    double depthBoundary() const { return _depthBoundary; }
    double minPosition() const { return _minPosition; }
    double maxPosition() const { return _maxPosition; }

    // Stores both, then a maximum above the boundary becomes the boundary and
    // a minimum below 0 becomes 0.
    void setDepthRange(double minimum, double maximum);
    // The range is not touched.
    void setDepthBoundary(double boundary) { _depthBoundary = boundary; }
    void setPositionRange(double minimum, double maximum);

    // The engine's velocity as it is (not clamped).
    PropagationVelocity propagationVelocity() const;
    // Hands the velocity to the engine, then boundary = maximum = the
    // channels' full depth at it, minimum = 0.
    void setPropagationVelocity(const PropagationVelocity& velocity);

    // The engine fills the position range with the channel's extent.
    bool loadChannelData(int channel, DataManager::DataType type);
    bool updateChannelData(int channel, DataManager::DataType type, bool onlyNew);
    // The first argument is the array; the depth range in single precision.
    bool loadTomographyData(int array, DataManager::DataType type, bool full);
    bool updateTomographyData(int array, DataManager::DataType type, bool full);
    bool resetTomographyData(int array, DataManager::DataType type);
    // The array's slice in an object of its own, built whole; the engine's
    // slice (getTomography) stays as it is. Null without an engine.
    std::unique_ptr<AppSteward::Tomography> tomographyOfArray(int array, DataManager::DataType type) const;
    // At the minimum position, in single precision.
    bool loadTransversalData(int array, DataManager::DataType type);
    bool updateTransversalData(int array, DataManager::DataType type);
    bool loadTrajectoryData(double minimumStep);
    bool updateTrajectoryData(double minimumStep);
    bool updateDiskData(DataManager::DataType type, float along, float lateral, float radius, float depth,
                        float& maxValue, float threshold);
    AppSteward::Disk getDiskData(DataManager::DataType type, float along, float lateral, float radius,
                                 float minDepth, float maxDepth, float threshold);
    void getLastDiskTargets(std::vector<double>& along, std::vector<double>& lateral,
                            std::vector<int>& channels) const;
    bool updateAlarmMap();

    // The engine's objects (not owned; null without an engine).
    AppSteward::Tomography* getTomography() const;
    AppSteward::Transversal* getTransversal() const;
    AppSteward::Trajectory* getTrajectory() const;
    AppSteward::Disk* getDisk() const;
    AppSteward::AlarmMap* getAlarmMap() const;
    // Null for an id the configuration does not have.
    AppSteward::ChannelData* getChannel(int channel) const;
    int getChannelCount() const;
    // The channel's cross-track position (m); 0 for an absent channel.
    float getChannelYPosition(int channel) const;
    AppSteward::PositionTag getLastPosition() const;

private:
    AppSteward::ApplicationInterface* _engine;
    double _minDepth = 0.0;
    double _maxDepth = 0.0;
    double _depthBoundary = 0.0;
    double _minPosition = 0.0;
    double _maxPosition = 0.0;
};

}  // namespace CoreRT
