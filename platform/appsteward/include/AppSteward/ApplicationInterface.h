#pragma once
// The processing engine of one survey, as the review of a recorded survey
// uses it (AcquisitionInterface adds the radar). It keeps the radar
// configuration, finds the swaths recorded in the survey's data folder,
// makes one of them current and derives from its sweeps what the display
// reads: channel pages, depth slices, transversal sections, the trajectory,
// disks around a point and the alarm map of anomalies.
//
// Swaths are stored one file per swath, "swath_<id>.gsw" in the data folder
// (format in SwathFile.h of the sources). A swath file whose head is damaged
// is reported and skipped; a file cut short (a recording that ended
// abruptly) loads up to its last complete record.
//
// Positions along a swath come from the odometer's wheel counter (four
// counts per encoder step) and the configuration's encoder step; plan
// positions from the positioning fixes (UTM), the assisted grid line, or a
// local frame (start at the origin, heading north). Velocity in m/s,
// lengths in metres, depths positive downwards.
//
// Operations are called from the GUI thread; the exposed objects belong to
// the interface and change only inside the load and update calls.

#include <AppSteward/AlarmMap.h>
#include <AppSteward/AppStewardExport.h>
#include <AppSteward/AssistedTrajectoryManager.h>
#include <AppSteward/ChannelData.h>
#include <AppSteward/Disk.h>
#include <AppSteward/PositionTag.h>
#include <AppSteward/PositioningSystem.h>
#include <AppSteward/Tomography.h>
#include <AppSteward/Trajectory.h>
#include <AppSteward/Transversal.h>

#include <DataManager/DataType.h>
#include <DataManager/Sweep.h>

#include <RadarSetup/RadarConfiguration.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace AppSteward {

class Engine;

class APPSTEWARD_EXPORT ApplicationInterface {
public:
    typedef DataManager::DataType DataType;

    ApplicationInterface();
    virtual ~ApplicationInterface();

    // True for the built-in processing module "Realtime"; false for any
    // other name (nothing is loaded).
    static bool loadProcessingModule(const std::string& name);

    virtual void setRadarConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration);
    std::shared_ptr<RadarSetup::RadarConfiguration> getRadarConfiguration() const;

    // Opens the survey's data folder (folder / dataFolder) and lists its
    // swaths. Review: false when the folder does not exist.
    bool processing_init(const std::wstring& folder, const std::wstring& name, const std::wstring& dataFolder);
    bool processing_init(const std::wstring& folder, const std::wstring& name, const std::string& dataFolder);
    virtual std::string getLastError() const;

    int getChannelCount() const;
    ChannelData* getChannel(int channelId) const;  // null for an unknown id
    std::vector<ChannelData*> channels() const;    // in channel id order
    float getChannelsMaxDepth() const;

    float processing_getPropVel() const;
    void processing_setPropVel(float metresPerSecond);  // values not above 0 are refused

    int processing_getCurrentSwath() const;  // 0 when none
    bool processing_setCurrentSwath(int id, bool inverted);
    bool processing_eraseSwath(int id);
    std::vector<int> processing_getSavedSwathIDs() const;
    bool processing_isRadarDirectionInverted() const;

    bool processing_loadChannelData(int channelId, DataType type, double& minPosition, double& maxPosition);
    bool processing_updateChannelData(int channelId, DataType type, bool onlyNew);

    // The depth slice of the array over the whole current swath, brought up
    // to date: the sweeps that came since the last call are added (and those
    // whose plan position moved); what changes every sweep (array, type,
    // band, mask, velocity, placement, swath) builds it whole. Both flags
    // are accepted and have no effect: a slice built on equals one built
    // whole (see Tomography for values that depend on the background).
    // reset builds it whole.
    bool processing_loadTomographyData(int arrayId, DataType type, float minDepth, float maxDepth, bool full, bool);
    bool processing_updateTomographyData(int arrayId, DataType type, float minDepth, float maxDepth, bool full, bool);
    bool processing_resetTomographyData(int arrayId, DataType type, float minDepth, float maxDepth);
    // The array's slice built whole into an object of its own (empty when
    // the array has no sweeps); getTomography's slice is left as it is.
    std::unique_ptr<Tomography> processing_tomographyOfArray(int arrayId, DataType type, float minDepth,
                                                             float maxDepth);

    bool processing_loadTransversalData(int arrayId, DataType type, float position);
    bool processing_updateTransversalData(int arrayId, DataType type);

    bool processing_loadTrajectoryData(double minStep);
    bool processing_updateTrajectoryData(double minStep);

    bool processing_updateDiskData(DataType type, float along, float lateral, float radius, float depth,
                                   float& maxValue, float threshold);
    Disk processing_getDiskData(DataType type, float along, float lateral, float radius, float minDepth,
                                float maxDepth, float threshold);
    void processing_getLastDiskTargets(std::vector<double>& along, std::vector<double>& lateral,
                                       std::vector<int>& channels) const;

    bool processing_updateAlarmMap();

    DataManager::Sweep processing_getSweep(int channelId, DataType type) const;
    bool processing_getXFromSweep(int channelId, int sweep, float& x) const;
    bool processing_getMaxX(int swath, float& maxX) const;
    bool processing_getUTMCoords(float along, float lateral, double& easting, double& northing) const;

    void positioning_setPositioningSystem(PositioningSystem* system);  // not owned
    PositioningSystem* positioning_getPositioningSystem() const;
    void positioning_setStringFilter(const std::string& filter);
    PositionTag positioning_getLastPosition();

    Tomography* getTomography() const;
    Transversal* getTransversal() const;
    Trajectory* getTrajectory() const;
    Disk* getDisk() const;
    AlarmMap* getAlarmMap() const;
    AssistedTrajectoryManager* getAssistedTrajectoryManager() const;

    // Called by the swath writer's thread before each pass over the disk,
    // for the swaths begun from now on; tests slow the disk down with it.
    void setSwathWriteHook(std::function<void()> hook);
    // The most bytes of samples kept in memory for the swaths begun or
    // loaded from now on (256 MiB unless set); the rest is read back from
    // the swath file. Tests shrink it to make the engine read back.
    void setSampleCacheSize(std::size_t bytes);

    ApplicationInterface(const ApplicationInterface&) = delete;
    ApplicationInterface& operator=(const ApplicationInterface&) = delete;

protected:
    explicit ApplicationInterface(bool acquisition);
    Engine& engine() const { return *_engine; }

private:
    std::unique_ptr<Engine> _engine;
};

}  // namespace AppSteward
