#include <CoreRT/Project.h>

#include <CoreRT/Application.h>
#include <CoreRT/Array.h>
#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/CoordinateConverter.h>
#include <CoreRT/LayerStore.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/ProjectSettings.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/TrackManager.h>
#include <CoreRT/UtmProjection.h>

#include <AppSteward/ApplicationInterface.h>
#include <AppSteward/PositioningSystem.h>
#include <AppSteward/Transversal.h>

#include <RadarSetup/RadarConfigurationEditor.h>

#include <algorithm>
#include <iostream>

namespace CoreRT {

namespace {

// The "ipaddr" flag's type.
const int kOverrideIPAddressFlag = 8192;

const char* hemisphereText(bool north) { return north ? "North" : "South"; }

}  // namespace

Project::Project()
    : _cartographyManager(newCartographyManager()),
      _trackManager(new TrackManager),
      _layerStore(new LayerStore),
      _settings(new ProjectSettings)
{
    registerWithTargets();
    initCartography();
}

void Project::registerWithTargets()
{
    TargetManager::ProjectQueries queries;
    queries.propagationVelocity = [this] {
        return _data ? _data->propagationVelocity() : PropagationVelocity(1e8);
    };
    queries.currentSwath = [this] { return currentTrackID(); };
    queries.utmCoords = [this](double t, double l, double& easting, double& northing) {
        return _coordinateConverter && _coordinateConverter->getUTMCoords(t, l, easting, northing);
    };
    queries.sectionPosition = [this] {
        const AppSteward::Transversal* section = _data ? _data->getTransversal() : nullptr;
        return section ? static_cast<double>(section->t()) : 0.0;
    };
    TargetManager::setProject(this, queries);
}

Project::~Project()
{
    if (TargetManager::project() == this)
        TargetManager::setProject(nullptr);
    // The role has let these go already; a bare base object has none.
    _coordinateConverter.reset();
    _data.reset();
    _engine.reset();

    _settings.reset();
    _cartographyManager.reset();
    _trackManager.reset();
    _layerStore.reset();
    _assistedTrajectory.reset();
    _configuration.reset();
    // The engine that was handed it is gone.
    _positioningSystem.reset();
}

void Project::setPositioningSystem(AppSteward::PositioningSystem* system)
{
    // The engine gets the new system before the old one is deleted, so it
    // never holds a deleted one.
    std::unique_ptr<AppSteward::PositioningSystem> previous;
    if (system != _positioningSystem.get()) {
        previous = std::move(_positioningSystem);
        _positioningSystem.reset(system);
    }
    if (_engine) {
        _engine->positioning_setPositioningSystem(system);
        _engine->positioning_setStringFilter(_settings->positioningStringFilter());
    }
}

void Project::setRadarConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration)
{
    _configuration = configuration;
    _trackManager->clear();
    if (!_configuration)
        return;

    const Application* application = Application::_sharedThis;
    const ApplicationFlag* flag = application ? application->flag(kOverrideIPAddressFlag) : nullptr;
    if (flag && flag->isActive()) {
        const std::vector<std::string> options = flag->options();
        if (!options.empty())
            RadarSetup::RadarConfigurationEditor(*_configuration).overrideACUsIPAddress(options.front());
    }

    for (const auto& entry : _configuration->arrays()) {
        const RadarSetup::Array& array = entry.second;
        const Array::Polarization polarization = array.isPolarizationVV() ? Array::VV : Array::HH;
        _trackManager->addArray(Array::New(static_cast<int>(entry.first), array.name(), polarization,
                                           static_cast<int>(array.frequency())));
    }
}

void Project::setCurrentTrack(int id)
{
    _trackManager->setCurrentTrackID(id);
    if (_engine)
        _engine->processing_setCurrentSwath(id, false);
}

void Project::setProjectSettings(ProjectSettings* settings)
{
    _settings.reset(settings ? settings : ProjectSettings::defaultSettings());
}

AssistedTrajectory* Project::enableAssistedTrajectoryManager()
{
    if (!_assistedTrajectory)
        _assistedTrajectory.reset(
            new AssistedTrajectory(_engine ? _engine->getAssistedTrajectoryManager() : nullptr));
    return _assistedTrajectory.get();
}

void Project::disableAssistedTrajectoryManager() { _assistedTrajectory.reset(); }

int Project::currentTrackID() const { return _engine ? _engine->processing_getCurrentSwath() : 0; }

std::vector<int> Project::savedTrackIDs() const
{
    return _engine ? _engine->processing_getSavedSwathIDs() : std::vector<int>();
}

bool Project::isRadarDirectionInverted() const
{
    return _engine && _engine->processing_isRadarDirectionInverted();
}

void Project::setUTMZone(UtmProjection* projection)
{
    _srs.setProjection(projection);
    if (projection)
        std::cout << "\nUTM Zone: " << projection->zone() << hemisphereText(projection->northHemisphere()) << "\n\n"
                  << std::flush;
}

void Project::updateSRS()
{
    if (_srs.hasProjection() || !_positioningSystem || !_engine)
        return;
    const int type = _positioningSystem->type();
    if (type != AppSteward::PositioningSystem::GPS && type != AppSteward::PositioningSystem::PPS)
        return;
    const AppSteward::PositionTag position = _engine->positioning_getLastPosition();
    if (!position.isValid())
        return;
    const int zone = position.utmZone();
    // UTM has zones 1 to 60; the engine gives 0 for the polar (UPS) regions
    // and for local frames.
    if (zone < 1 || zone > 60) {
        std::cout << "\nUTM Zone not valid: " << zone << hemisphereText(position.northernHemisphere()) << "\n\n"
                  << std::flush;
        return;
    }
    setUTMZone(new UtmProjection(zone, position.northernHemisphere()));
    updateCartographyProjection();
    const double x = position.pos().x;
    const double y = position.pos().y;
    setBounds(y + 100.0, x + 100.0, y - 100.0, x - 100.0);
}

bool Project::eraseTrack(int id)
{
    // What the engine holds it keeps unless it erases it; only then (or for a
    // swath it never held) do the swath's markers and track go.
    const std::vector<int> saved = savedTrackIDs();
    const bool held = std::find(saved.begin(), saved.end(), id) != saved.end() || (id != 0 && currentTrackID() == id);
    const bool erased = _engine && _engine->processing_eraseSwath(id);
    if (erased || !held) {
        TargetManager::removeMarkersOnSwath(id);
        if (id >= 0)
            _trackManager->removeTrack(static_cast<unsigned int>(id));
    }
    return erased;
}

}  // namespace CoreRT
