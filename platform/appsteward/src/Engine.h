#pragma once
// The processing engine behind ApplicationInterface and AcquisitionInterface:
// the configuration, the survey's data folder and its swaths, the current
// swath (recorded live or loaded for review) and everything derived from it.
//
// Jobs and locks: the consumer thread's ingest hands each sweep to a queue
// of its own (a short lock) and applies the queue to the swath only when the
// engine's mutex is free; whoever takes the mutex next (a builder taking its
// view, the position pump, the end of the swath) applies what waits first.
// The builders of the products (channel pages, depth slice, section,
// trajectory, disk, alarm map) hold the mutex only to take a view: an
// immutable snapshot of the swath (copied once after each change, sharing
// the sweeps) and the settings. They build from it under a lock of their
// own, so ingest never waits for a rebuild. The swath file is written by
// the recorder's thread from a queue (see SwathRecorder), so neither ingest
// nor the builders wait for the disk; the samples stay in the file behind
// a bounded cache (see SampleCache).
//
// Lock order: the builders' lock, then the mutex, then ingest's.

#include "AlarmDetector.h"
#include "NmeaTracker.h"
#include "SwathStore.h"

#include <AppSteward/AlarmMap.h>
#include <AppSteward/AssistedTrajectoryManager.h>
#include <AppSteward/ChannelData.h>
#include <AppSteward/Disk.h>
#include <AppSteward/PositioningSystem.h>
#include <AppSteward/RadarDriver.h>
#include <AppSteward/Tomography.h>
#include <AppSteward/Trajectory.h>
#include <AppSteward/Transversal.h>

#include <DataManager/Sweep.h>

#include <RadarSetup/RadarConfiguration.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace AppSteward {

struct Background;

class Engine {
public:
    explicit Engine(bool acquisition);
    ~Engine();

    // Configuration and channels.
    void setConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration);
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration() const;
    int channelCount() const;
    ChannelData* channel(int id) const;
    std::vector<ChannelData*> channels() const;
    float maxDepth() const;

    // Folder and swaths.
    bool init(const std::string& folder, const std::string& name, const std::string& dataFolder);
    std::string lastError() const;
    void setError(const std::string& error);
    float velocity() const;
    void setVelocity(float v);
    int currentSwathId() const;
    bool setCurrentSwath(int id, bool inverted);
    bool eraseSwath(int id);
    std::vector<int> savedSwaths() const;
    bool isInverted() const;

    // Channel pages (called through ChannelData).
    void channelInfo(ChannelData& channel);
    bool channelNewestPage(ChannelData& channel, int type, bool onlyNew);
    bool channelRangePage(ChannelData& channel, int type, float start, float end);
    void clearChannelPage(ChannelData& channel);
    bool channelRange(int id, double& minPosition, double& maxPosition);

    bool tomography(int arrayId, int type, float minDepth, float maxDepth, bool full);
    bool resetTomography(int arrayId, int type, float minDepth, float maxDepth);
    bool transversal(int arrayId, int type, float position, bool newest);
    bool trajectory(double minStep);
    bool updateDisk(int type, float along, float lateral, float radius, float depth, float& maxValue, float threshold);
    Disk diskData(int type, float along, float lateral, float radius, float minDepth, float maxDepth,
                  float threshold);
    void lastDiskTargets(std::vector<double>& along, std::vector<double>& lateral, std::vector<int>& channels) const;
    bool updateAlarmMap();

    DataManager::Sweep sweep(int channelId, int type) const;
    bool xFromSweep(int channelId, int sweep, float& x) const;
    bool maxX(int swath, float& x);
    bool planCoordinates(float along, float lateral, double& x, double& y) const;

    // Positioning.
    void setPositioningSystem(PositioningSystem* system);
    PositioningSystem* positioningSystem() const;
    PositionTag lastPosition();
    void pumpPositions();
    void setDataTimeout(int ms);

    // Acquisition.
    bool beginSwath(bool pull);
    // Never waits for the builders or the disk.
    void addSweep(RadarSweep&& sweep);
    void flush();
    void endSwath();
    bool isRecording() const;
    void updateChannelsStatus();
    void channelPosition(int channelId, float& x, float& y, float& d) const;
    float arrayPosition(int arrayId) const;
    float markingPosition() const;
    float currentAngle() const;
    void setSwathType(bool transversal);
    void resetCalibration();
    void setProcessingMask(unsigned mask);
    void setPositionDirectionBackward(bool backward);
    void setPositionOffset(double offset);

    // Assisted trajectories.
    bool currentGridPlacement(int& swathId, Placement& placement) const;
    bool setCurrentGridPlacement(bool backward, double offsetX, double offsetY, bool restore);
    double currentAlong() const;

    Tomography* tomographyObject() const { return _tomography.get(); }
    Transversal* transversalObject() const { return _transversal.get(); }
    Trajectory* trajectoryObject() const { return _trajectory.get(); }
    Disk* diskObject() const { return _disk.get(); }
    AlarmMap* alarmMapObject() const { return _alarmMap.get(); }
    AssistedTrajectoryManager* trajectoryManager() const { return _manager.get(); }

    // Called by the recorder's thread before each pass over the disk, for
    // the swaths begun from now on (tests slow the disk down with it).
    void setBeforeWrite(std::function<void()> hook);
    // For the swaths begun or loaded from now on.
    void setSampleCacheBytes(std::size_t bytes);

private:
    // What a builder reads.
    struct View {
        std::shared_ptr<const SwathStore> swath;  // null without a current swath
        std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
        uint64_t generation = 0;
        unsigned mask = 0;
        float velocity = 1e8f;
        bool recording = false;

        const ChannelRecord* record(int channelId) const;
        std::vector<int> arrayChannels(int arrayId) const;
        double depthRange(const ChannelRecord& channel) const;
        int sampleAt(const ChannelRecord& channel, double depth) const;
    };
    // Takes the mutex, applies what ingest queued and gives the view.
    View view();
    // Makes a failure to read sweeps back from the swath file the last error.
    void keepReadError(const View& view);
    // The current swath's record, under the mutex.
    const ChannelRecord* record(int channelId) const;
    // Under the mutex: appends the sweeps that ingest queued.
    void applyPending();
    void append(RadarSweep& sweep);
    void buildPage(ChannelData& channel, const View& view, const ChannelRecord& record, int type, int first, int end,
                   int step);
    // Columns from..Q - 1 of the channel's page (already sized), column j
    // from sweep first + j * step.
    void buildColumns(ChannelData& channel, const View& view, const ChannelRecord& record, int type, int first,
                      int step, int from, const Background& background);
    void changeCurrent(std::shared_ptr<SwathStore> swath);
    void pumpPositionsLocked();
    std::string swathPath(int id) const;
    Placement newPlacement() const;

    const bool _acquisition;
    // The builders' lock: the product objects and the channels' pages.
    mutable std::mutex _buildMutex;
    mutable std::mutex _mutex;
    // Ingest's queue: sweeps not yet in the swath.
    std::mutex _ingestMutex;
    std::vector<RadarSweep> _pending;
    std::vector<RadarSweep> _applying;
    std::shared_ptr<RadarSetup::RadarConfiguration> _configuration;
    std::map<int, std::unique_ptr<ChannelData>> _channelObjects;  // every channel ever configured
    std::vector<int> _channelIds;                                  // those of the current configuration

    float _velocity = 1e8f;
    // A velocity the caller gave (the survey file's, a fitted one) wins over
    // the one the newest swath was recorded with.
    bool _velocityGiven = false;
    unsigned _mask = 7;
    double _positionOffset = 0.0;
    bool _directionBackward = false;
    bool _transversalSwath = false;

    bool _initialized = false;
    std::string _dataFolder;
    std::string _name;
    std::set<int> _saved;
    std::map<int, float> _maxX;  // cached last positions of saved swaths
    std::shared_ptr<SwathStore> _current;
    std::shared_ptr<const SwathStore> _snapshot;  // of _current; null once it changed
    bool _recording = false;
    uint64_t _generation = 1;
    std::string _error;

    PositioningSystem* _positioning = nullptr;
    int _positioningType = 0;
    std::unique_ptr<NmeaTracker> _tracker;
    int _dataTimeoutMs = 3000;

    std::unique_ptr<Tomography> _tomography;
    std::unique_ptr<Transversal> _transversal;
    std::unique_ptr<Trajectory> _trajectory;
    std::unique_ptr<Disk> _disk;
    std::vector<double> _diskAlong, _diskLateral;
    std::vector<int> _diskChannels;
    std::unique_ptr<AlarmMap> _alarmMap;
    std::unique_ptr<AlarmDetector> _detector;
    uint64_t _detectorGeneration = 0;
    std::unique_ptr<AssistedTrajectoryManager> _manager;
    std::function<void()> _beforeWrite;
    std::size_t _sampleCacheBytes;
};

}  // namespace AppSteward
