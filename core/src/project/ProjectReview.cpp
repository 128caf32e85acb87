#include <CoreRT/ProjectReview.h>

#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/CoordinateConverter.h>
#include <CoreRT/LayerStore.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/ProjectSettings.h>
#include <CoreRT/TrackManager.h>

#include <AppSteward/ApplicationInterface.h>
#include <AppSteward/PositioningSystem.h>

namespace CoreRT {

ProjectReview::ProjectReview()
{
    _engine.reset(new AppSteward::ApplicationInterface);
    _data.reset(new ProjectData(_engine.get()));
    _coordinateConverter.reset(new CoordinateConverter(_engine.get()));
}

ProjectReview::~ProjectReview()
{
    _coordinateConverter.reset();
    _data.reset();
    _engine.reset();
}

void ProjectReview::setRadarConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration)
{
    Project::setRadarConfiguration(configuration);
    _engine->setRadarConfiguration(getRadarConfiguration());
}

void ProjectReview::setCurrentTrack(int id)
{
    trackManager()->setCurrentTrackID(id);
    if (id <= 0)
        return;
    const std::shared_ptr<Track> track = trackManager()->track(static_cast<unsigned int>(id));
    if (!track)
        return;
    if (isAssisted() && track->gridIndex() >= 0)
        assistedTrajectory()->setCurrentTrajectory(track->type() == Track::Transversal,
                                                   static_cast<unsigned int>(track->gridIndex()));
    _engine->processing_setCurrentSwath(id, track->direction() == Track::Pull);
}

bool ProjectReview::initProcessing()
{
    _errorMessage.clear();
    if (!_engine->processing_init(folder(), name(), std::wstring(L"Data"))) {
        _errorMessage = "Processing initialization failure";
        return false;
    }
    _data->setPropagationVelocity(PropagationVelocity(_engine->processing_getPropVel()));
    return true;
}

ProjectAcquisition* ProjectReview::toProjectAcquisition() const
{
    const PropagationVelocity velocity = data()->propagationVelocity();

    std::unique_ptr<ProjectAcquisition> project(new ProjectAcquisition);
    project->setRadarConfiguration(getRadarConfiguration());
    project->setName(name());
    project->setFolder(folder());
    project->setStartAcquisitionDate(startAcquisitionDate());
    project->setEndAcquisitionDate(endAcquisitionDate());

    // The settings come before the positioning system, which hands the
    // engine (and the serial port) the settings' sentence filter.
    project->setProjectSettings(new ProjectSettings(*settings()));

    if (const AppSteward::PositioningSystem* positioning = getPositioningSystem()) {
        AppSteward::PositioningSystem* fresh = AppSteward::PositioningSystem::createByType(positioning->type());
        if (fresh && positioning->type() == AppSteward::PositioningSystem::PPS)
            fresh->setPPSParameters(positioning->ppsType(), positioning->ppsSignalLevel(), positioning->ppsBaudRate(),
                                    positioning->ppsParity(), positioning->ppsStopBits(), false);
        project->setPositioningSystem(fresh);
    }

    if (const Projection* projection = getSRS().projection())
        project->getSRS().setProjection(projection->clone());

    const Bounds b = bounds();
    project->setBounds(b.top, b.right, b.bottom, b.left);

    copyCartographyLayersTo(project.get());

    for (const auto& entry : layerStore()->layers())
        project->layerStore()->addLayer(entry.second);
    for (const UnopenedLayer& layer : unopenedLayers())
        project->keepUnopenedLayer(layer);

    if (const AssistedTrajectory* trajectory = assistedTrajectory()) {
        AssistedTrajectory* resumed = project->enableAssistedTrajectoryManager();
        resumed->setObjectManager(nullptr);
        resumed->setReferenceLine(trajectory->referenceLine(), trajectory->isFlipped());
        resumed->updateGrid(trajectory->width(), trajectory->length(), trajectory->tStep(), trajectory->lStep());
    }

    for (const auto& entry : trackManager()->tracks()) {
        entry.second->enableSelection(false);
        project->trackManager()->addTrack(entry.second);
    }
    for (const auto& entry : trackManager()->arrays())
        project->trackManager()->addArray(entry.second);

    project->data()->setPropagationVelocity(velocity);
    return project.release();
}

}  // namespace CoreRT
