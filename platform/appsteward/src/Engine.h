#pragma once
// The processing engine behind ApplicationInterface and AcquisitionInterface:
// a facade over the engine's jobs, each a class of its own:
//   SwathLibrary       - the data folder, its swaths, the current swath and
//                        its recording, the snapshots the builders read;
//   AcquisitionControl - configuration and channels, processing settings,
//                        start and end of a swath, the channels' status;
//   ChannelPages       - the channels' pages (B-scans) and newest sweeps;
//   DepthSlices        - depth slices, sections and disks;
//   PositionKeeper     - positioning, the path, plan coordinates, placement;
//   AlarmWatch         - the alarm map.
// The builders hold the library's products lock while they build; see
// SwathLibrary for the locks and their order.

#include "AcquisitionControl.h"
#include "AlarmWatch.h"
#include "ChannelPages.h"
#include "DepthSlices.h"
#include "PositionKeeper.h"
#include "SwathLibrary.h"

#include <AppSteward/AssistedTrajectoryManager.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace AppSteward {

class Engine {
public:
    explicit Engine(bool acquisition);
    ~Engine();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Configuration and channels.
    void setConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration)
    {
        _control.setConfiguration(configuration);
    }
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration() const { return _library.configuration(); }
    int channelCount() const { return _control.channelCount(); }
    ChannelData* channel(int id) const { return _control.channel(id); }
    std::vector<ChannelData*> channels() const { return _control.channels(); }
    float maxDepth() const { return _control.maxDepth(); }

    // Folder and swaths.
    bool init(const std::string& folder, const std::string& name, const std::string& dataFolder)
    {
        return _library.init(folder, name, dataFolder);
    }
    std::string lastError() const { return _library.lastError(); }
    float velocity() const { return _library.velocity(); }
    void setVelocity(float v) { _library.setVelocity(v); }
    int currentSwathId() const { return _library.currentSwathId(); }
    bool setCurrentSwath(int id, bool inverted) { return _library.setCurrentSwath(id, inverted); }
    bool eraseSwath(int id) { return _library.eraseSwath(id); }
    std::vector<int> savedSwaths() const { return _library.savedSwaths(); }
    bool isInverted() const { return _library.isInverted(); }
    bool maxX(int swath, float& x) { return _library.maxX(swath, x); }

    // Channel pages (called through ChannelData).
    void channelInfo(ChannelData& channel) { _pages.info(channel); }
    bool channelNewestPage(ChannelData& channel, int type, bool onlyNew)
    {
        return _pages.newestPage(channel, type, onlyNew);
    }
    bool channelRangePage(ChannelData& channel, int type, float start, float end)
    {
        return _pages.rangePage(channel, type, start, end);
    }
    void clearChannelPage(ChannelData& channel) { _pages.clearPage(channel); }
    bool channelRange(int id, double& minPosition, double& maxPosition)
    {
        return _pages.range(id, minPosition, maxPosition);
    }
    DataManager::Sweep sweep(int channelId, int type) const { return _pages.newestSweep(channelId, type); }

    // Depth slices, sections, disks.
    bool tomography(int arrayId, int type, float minDepth, float maxDepth)
    {
        return _slices.tomography(arrayId, type, minDepth, maxDepth);
    }
    bool resetTomography(int arrayId, int type, float minDepth, float maxDepth)
    {
        return _slices.resetTomography(arrayId, type, minDepth, maxDepth);
    }
    std::unique_ptr<Tomography> tomographyOfArray(int arrayId, int type, float minDepth, float maxDepth)
    {
        return _slices.tomographyOfArray(arrayId, type, minDepth, maxDepth);
    }
    bool transversal(int arrayId, int type, float position, bool newest)
    {
        return _slices.transversal(arrayId, type, position, newest);
    }
    bool updateDisk(int type, float along, float lateral, float radius, float depth, float& maxValue,
                    float threshold)
    {
        return _slices.updateDisk(type, along, lateral, radius, depth, maxValue, threshold);
    }
    Disk diskData(int type, float along, float lateral, float radius, float minDepth, float maxDepth,
                  float threshold)
    {
        return _slices.diskData(type, along, lateral, radius, minDepth, maxDepth, threshold);
    }
    void lastDiskTargets(std::vector<double>& along, std::vector<double>& lateral, std::vector<int>& channels) const
    {
        _slices.lastDiskTargets(along, lateral, channels);
    }

    bool updateAlarmMap() { return _alarms.update(); }

    // Positions.
    bool trajectory(double minStep) { return _positions.trajectory(minStep); }
    bool xFromSweep(int channelId, int sweep, float& x) const { return _positions.xFromSweep(channelId, sweep, x); }
    bool planCoordinates(float along, float lateral, double& x, double& y) const
    {
        return _positions.planCoordinates(along, lateral, x, y);
    }
    void setPositioningSystem(PositioningSystem* system) { _positions.setPositioningSystem(system); }
    PositioningSystem* positioningSystem() const { return _positions.positioningSystem(); }
    PositionTag lastPosition()
    {
        _library.applyQueued();
        return _positions.lastPosition();
    }
    // Applies what ingest queued, then the positions that arrived.
    void pumpPositions();
    void setDataTimeout(int ms) { _positions.setDataTimeout(ms); }
    void channelPosition(int channelId, float& x, float& y, float& d) const
    {
        _positions.channelPosition(channelId, x, y, d);
    }
    float arrayPosition(int arrayId) const { return _positions.arrayPosition(arrayId); }
    float markingPosition() const { return _positions.markingPosition(); }
    float currentAngle() const { return _positions.currentAngle(); }
    void setPositionDirectionBackward(bool backward) { _positions.setPositionDirectionBackward(backward); }
    void setPositionOffset(double offset) { _positions.setPositionOffset(offset); }

    // Assisted trajectories.
    bool currentGridPlacement(int& swathId, Placement& placement) const
    {
        return _positions.currentGridPlacement(swathId, placement);
    }
    bool setCurrentGridPlacement(bool backward, double offsetX, double offsetY, bool restore)
    {
        return _positions.setCurrentGridPlacement(backward, offsetX, offsetY, restore);
    }
    double currentAlong() const { return _positions.currentAlong(); }

    // Acquisition.
    bool beginSwath(bool pull);
    // Never waits for the builders or the disk.
    void addSweep(RadarSweep&& sweep) { _library.addSweep(std::move(sweep)); }
    // The sweeps are moved on (`sweeps` left empty).
    void addSweeps(std::vector<RadarSweep>& sweeps) { _library.addSweeps(sweeps); }
    void flush() { _library.flush(); }
    void endSwath() { _control.endSwath(); }
    bool isRecording() const { return _library.isRecording(); }
    void updateChannelsStatus() { _control.updateChannelsStatus(); }
    void setSwathType(bool transversal) { _control.setSwathType(transversal); }
    void resetCalibration() { _control.resetCalibration(); }
    void setProcessingMask(unsigned mask) { _control.setProcessingMask(mask); }

    Tomography* tomographyObject() const { return _slices.tomographyObject(); }
    Transversal* transversalObject() const { return _slices.transversalObject(); }
    Trajectory* trajectoryObject() const { return _positions.trajectoryObject(); }
    Disk* diskObject() const { return _slices.diskObject(); }
    AlarmMap* alarmMapObject() const { return _alarms.alarmMapObject(); }
    AssistedTrajectoryManager* trajectoryManager() const { return _manager.get(); }

    // Called by the recorder's thread before each pass over the disk, for
    // the swaths begun from now on (tests slow the disk down with it).
    void setBeforeWrite(std::function<void()> hook) { _library.setBeforeWrite(std::move(hook)); }
    // For the swaths begun or loaded from now on.
    void setSampleCacheBytes(std::size_t bytes) { _library.setSampleCacheBytes(bytes); }

private:
    SwathLibrary _library;
    AcquisitionControl _control;
    ChannelPages _pages;
    DepthSlices _slices;
    PositionKeeper _positions;
    AlarmWatch _alarms;
    std::unique_ptr<AssistedTrajectoryManager> _manager;
};

}  // namespace AppSteward
