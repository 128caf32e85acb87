#include <CoreRT/ProjectData.h>

#include <AppSteward/ApplicationInterface.h>

namespace CoreRT {

ProjectData::ProjectData(AppSteward::ApplicationInterface* engine) : _engine(engine) {}

ProjectData::~ProjectData() = default;

void ProjectData::setDepthRange(double minimum, double maximum)
{
    _minDepth = minimum;
    _maxDepth = maximum;
    if (_maxDepth > _depthBoundary)
        _maxDepth = _depthBoundary;
    if (_minDepth < 0.0)
        _minDepth = 0.0;
}

void ProjectData::setPositionRange(double minimum, double maximum)
{
    _minPosition = minimum;
    _maxPosition = maximum;
}

PropagationVelocity ProjectData::propagationVelocity() const
{
    return PropagationVelocity(_engine ? _engine->processing_getPropVel() : 1e8);
}

void ProjectData::setPropagationVelocity(const PropagationVelocity& velocity)
{
    if (!_engine)
        return;
    _engine->processing_setPropVel(static_cast<float>(velocity.asM_S()));
    const double depth = _engine->getChannelsMaxDepth();
    _depthBoundary = depth;
    _maxDepth = depth;
    _minDepth = 0.0;
}

bool ProjectData::loadChannelData(int channel, DataManager::DataType type)
{
    return _engine && _engine->processing_loadChannelData(channel, type, _minPosition, _maxPosition);
}

bool ProjectData::updateChannelData(int channel, DataManager::DataType type, bool onlyNew)
{
    return _engine && _engine->processing_updateChannelData(channel, type, onlyNew);
}

bool ProjectData::loadTomographyData(int array, DataManager::DataType type, bool full)
{
    return _engine && _engine->processing_loadTomographyData(array, type, static_cast<float>(_minDepth),
                                                             static_cast<float>(_maxDepth), full, false);
}

bool ProjectData::updateTomographyData(int array, DataManager::DataType type, bool full)
{
    return _engine && _engine->processing_updateTomographyData(array, type, static_cast<float>(_minDepth),
                                                               static_cast<float>(_maxDepth), full, false);
}

bool ProjectData::resetTomographyData(int array, DataManager::DataType type)
{
    return _engine && _engine->processing_resetTomographyData(array, type, static_cast<float>(_minDepth),
                                                              static_cast<float>(_maxDepth));
}

std::unique_ptr<AppSteward::Tomography> ProjectData::tomographyOfArray(int array, DataManager::DataType type) const
{
    if (!_engine)
        return nullptr;
    return _engine->processing_tomographyOfArray(array, type, static_cast<float>(_minDepth),
                                                 static_cast<float>(_maxDepth));
}

bool ProjectData::loadTransversalData(int array, DataManager::DataType type)
{
    return _engine && _engine->processing_loadTransversalData(array, type, static_cast<float>(_minPosition));
}

bool ProjectData::updateTransversalData(int array, DataManager::DataType type)
{
    return _engine && _engine->processing_updateTransversalData(array, type);
}

bool ProjectData::loadTrajectoryData(double minimumStep)
{
    return _engine && _engine->processing_loadTrajectoryData(minimumStep);
}

bool ProjectData::updateTrajectoryData(double minimumStep)
{
    return _engine && _engine->processing_updateTrajectoryData(minimumStep);
}

bool ProjectData::updateDiskData(DataManager::DataType type, float along, float lateral, float radius, float depth,
                                 float& maxValue, float threshold)
{
    return _engine && _engine->processing_updateDiskData(type, along, lateral, radius, depth, maxValue, threshold);
}

AppSteward::Disk ProjectData::getDiskData(DataManager::DataType type, float along, float lateral, float radius,
                                          float minDepth, float maxDepth, float threshold)
{
    if (!_engine)
        return AppSteward::Disk();
    return _engine->processing_getDiskData(type, along, lateral, radius, minDepth, maxDepth, threshold);
}

void ProjectData::getLastDiskTargets(std::vector<double>& along, std::vector<double>& lateral,
                                     std::vector<int>& channels) const
{
    if (_engine)
        _engine->processing_getLastDiskTargets(along, lateral, channels);
}

bool ProjectData::updateAlarmMap() { return _engine && _engine->processing_updateAlarmMap(); }

AppSteward::Tomography* ProjectData::getTomography() const { return _engine ? _engine->getTomography() : nullptr; }

AppSteward::Transversal* ProjectData::getTransversal() const
{
    return _engine ? _engine->getTransversal() : nullptr;
}

AppSteward::Trajectory* ProjectData::getTrajectory() const { return _engine ? _engine->getTrajectory() : nullptr; }

AppSteward::Disk* ProjectData::getDisk() const { return _engine ? _engine->getDisk() : nullptr; }

AppSteward::AlarmMap* ProjectData::getAlarmMap() const { return _engine ? _engine->getAlarmMap() : nullptr; }

AppSteward::ChannelData* ProjectData::getChannel(int channel) const
{
    return _engine ? _engine->getChannel(channel) : nullptr;
}

int ProjectData::getChannelCount() const { return _engine ? _engine->getChannelCount() : 0; }

float ProjectData::getChannelYPosition(int channel) const
{
    const AppSteward::ChannelData* data = getChannel(channel);
    return data ? static_cast<float>(data->l()) : 0.0f;
}

AppSteward::PositionTag ProjectData::getLastPosition() const
{
    return _engine ? _engine->positioning_getLastPosition() : AppSteward::PositionTag();
}

}  // namespace CoreRT
