#pragma once
// The state of one survey: name and folder, dates, map bounds, settings,
// radar configuration, positioning system, coordinate system, tracks and
// arrays, map and vector layers and, for grid surveys, the assisted
// trajectory. The base of the two roles a survey is used in:
// ProjectAcquisition (live) and ProjectReview (recorded data). Each role
// creates the engine's interface and hands it here; from then on track and
// positioning requests go to the engine and the project keeps its own model
// (the track manager) in step with it.
//
// Ownership: the project owns its settings, cartography manager, track
// manager, layer store, assisted trajectory and positioning system; the
// role owns the engine interface, the project data and the coordinate
// converter, and deletes them (in that order reversed: converter, data,
// engine) before this base destructor runs. The radar configuration is
// shared with the engine and the diagnostic tool, never copied. Projects are
// neither copied nor assigned.
//
// The target registry knows the most recently constructed project: the
// constructor registers this one with its velocity, current swath, plan
// coordinates and T-section position; the destructor unregisters it while it
// is still the registered one.
//
// Map bounds are metres of the map projection: top and bottom northings,
// left and right eastings; a new project has (top 10, bottom -10, left -10,
// right 10). Dates are seconds since 1970 (UTC), 0 when not set.
//
// All operations run in the GUI thread, except that the radar-programming
// worker runs ProjectAcquisition::initRadarAcquisition while the GUI thread
// waits in the programming dialog. Nothing here is locked.

#include <CoreRT/SpatialReferenceSystem.h>
#include <CoreRT/CoreExport.h>

#include <RadarSetup/RadarConfiguration.h>

#include <memory>
#include <string>
#include <vector>

namespace AppSteward {
class ApplicationInterface;
class PositioningSystem;
}  // namespace AppSteward

namespace CoreRT {

class AssistedTrajectory;
class CartographyManager;
class CoordinateConverter;
struct EpsgTables;
class LayerStore;
class ProjectData;
class ProjectSettings;
class TrackManager;
class UtmProjection;

class CORE_EXPORT Project {
public:
    struct Bounds {
        double top;
        double bottom;
        double left;
        double right;
    };

    // Registers with the target registry, sets the default bounds and
    // initialises the cartography (its result is not kept).
    Project();
    virtual ~Project();

    // Makes this project the target registry's, with its velocity, current
    // swath, plan coordinates and section position as the queries.
    void registerWithTargets();

    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    // Deletes the system held so far (unless it is the one given), keeps the
    // new one (null allowed) and, when an engine exists, hands it the system
    // and the settings' positioning string filter.
    virtual void setPositioningSystem(AppSteward::PositioningSystem* system);
    // Keeps the shared configuration (null allowed), drops every track and
    // array, applies an active "ipaddr" flag to the configuration in place,
    // and adds one array per configured array in ascending id.
    virtual void setRadarConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration);
    // Makes the track current in the track manager (colours) and the
    // engine's current swath (not pulled).
    virtual void setCurrentTrack(int id);
    virtual bool isAcquisitionRunning() const = 0;

    std::wstring name() const { return _name; }
    void setName(const std::wstring& name) { _name = name; }
    std::wstring folder() const { return _folder; }
    void setFolder(const std::wstring& folder) { _folder = folder; }
    long long startAcquisitionDate() const { return _startDate; }
    void setStartAcquisitionDate(const long long& date) { _startDate = date; }
    long long endAcquisitionDate() const { return _endDate; }
    void setEndAcquisitionDate(const long long& date) { _endDate = date; }

    ProjectSettings* settings() const { return _settings.get(); }
    // Takes ownership and deletes the settings replaced; null installs
    // ProjectSettings::defaultSettings().
    void setProjectSettings(ProjectSettings* settings);

    // Null in a bare base object.
    ProjectData* data() const { return _data.get(); }
    CoordinateConverter* coordinateConverter() const { return _coordinateConverter.get(); }
    // The engine interface of the role; null in a bare base object.
    AppSteward::ApplicationInterface* engine() const { return _engine.get(); }

    CartographyManager* cartographyManager() const { return _cartographyManager.get(); }
    TrackManager* trackManager() const { return _trackManager.get(); }
    LayerStore* layerStore() const { return _layerStore.get(); }

    // A map layer that the project file names but that could not be opened
    // (a moved or unreadable file): kept so that the next save still names
    // it. A vector layer carries its EPSG code, a raster one its web-map
    // flag; the file is as the project file stores it.
    struct UnopenedLayer {
        std::wstring file;
        bool vector = false;
        int epsg = 0;
        bool wms = false;
    };
    void keepUnopenedLayer(const UnopenedLayer& layer) { _unopenedLayers.push_back(layer); }
    const std::vector<UnopenedLayer>& unopenedLayers() const { return _unopenedLayers; }

    SpatialReferenceSystem& getSRS() { return _srs; }
    const SpatialReferenceSystem& getSRS() const { return _srs; }

    std::shared_ptr<RadarSetup::RadarConfiguration> getRadarConfiguration() const { return _configuration; }
    AppSteward::PositioningSystem* getPositioningSystem() const { return _positioningSystem.get(); }

    AssistedTrajectory* assistedTrajectory() const { return _assistedTrajectory.get(); }
    bool isAssisted() const { return _assistedTrajectory != nullptr; }
    // Creates the trajectory over the engine's trajectory manager when there
    // is none; returns the (new or existing) one.
    AssistedTrajectory* enableAssistedTrajectoryManager();
    // Deletes the trajectory; the project is no longer assisted.
    void disableAssistedTrajectoryManager();

    // The engine's current swath (0 when none or without an engine), its
    // saved swaths (ascending) and whether the current one was pulled.
    int currentTrackID() const;
    std::vector<int> savedTrackIDs() const;
    bool isRadarDirectionInverted() const;

    // Stores the bounds and passes them, in the same order, to the
    // cartography manager's workspace bounds.
    void setBounds(double top, double right, double bottom, double left);
    Bounds bounds() const { return _bounds; }

    // The coordinate system takes the projection (null clears it); a UTM
    // zone is announced on standard output.
    void setUTMZone(UtmProjection* projection);
    // With a GPS or PPS positioning system and no projection yet: the UTM
    // zone of the engine's last position, the map projection from it and
    // bounds of 100 m around the position. A zone of 0 or below is only
    // announced ("UTM Zone not valid: ").
    void updateSRS();
    // The cartography manager takes the projection's EPSG code; false
    // without a projection.
    bool updateCartographyProjection();
    // The cartography manager (application and cache folders), the layer
    // store and the EPSG tables (application folder + "/nad/", held while
    // the project lives); every step runs, true only when all succeed. False
    // without an application object.
    bool initCartography();

    // Erases the swath in the engine; when it is gone there (or the engine
    // never held it) the markers taken on it and its track go too. A swath
    // the engine keeps (one being recorded) keeps its markers and track.
    // Returns the engine's answer.
    bool eraseTrack(int id);

protected:
    // The cartography manager's layers opened again in `project`.
    void copyCartographyLayersTo(Project* project) const;

    // Filled by the role constructors, emptied by the role destructors.
    std::unique_ptr<AppSteward::ApplicationInterface> _engine;
    std::unique_ptr<ProjectData> _data;
    std::unique_ptr<CoordinateConverter> _coordinateConverter;

private:
    // The cartography manager is the display's: the project's operations
    // on it, its making and its deletion are the display's half of the
    // class (scenes/ProjectCartography.cpp).
    struct CartographyManagerDeleter {
        void operator()(CartographyManager* manager) const;
    };
    static CartographyManager* newCartographyManager();

    std::shared_ptr<RadarSetup::RadarConfiguration> _configuration;
    std::unique_ptr<CartographyManager, CartographyManagerDeleter> _cartographyManager;
    std::unique_ptr<TrackManager> _trackManager;
    std::unique_ptr<LayerStore> _layerStore;
    std::shared_ptr<const EpsgTables> _epsgTables;
    std::unique_ptr<AssistedTrajectory> _assistedTrajectory;
    std::unique_ptr<AppSteward::PositioningSystem> _positioningSystem;
    std::unique_ptr<ProjectSettings> _settings;
    std::vector<UnopenedLayer> _unopenedLayers;
    SpatialReferenceSystem _srs;
    Bounds _bounds{10.0, -10.0, -10.0, 10.0};
    std::wstring _name;
    std::wstring _folder;
    long long _startDate = 0;
    long long _endDate = 0;
};

}  // namespace CoreRT
