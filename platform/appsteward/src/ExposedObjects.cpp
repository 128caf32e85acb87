// The objects the interface hands out: they keep their own results and ask
// the engine to refresh them.

#include "Engine.h"

#include <AppSteward/AlarmMap.h>
#include <AppSteward/ChannelData.h>
#include <AppSteward/Tomography.h>
#include <AppSteward/Trajectory.h>
#include <AppSteward/Transversal.h>

namespace AppSteward {

ChannelData::ChannelData(Engine* engine, int id) : _engine(engine), _id(id) {}
ChannelData::~ChannelData() = default;

void ChannelData::setPageSize(int sweeps)
{
    _pageSize = sweeps > 0 ? sweeps : 1;
}

void ChannelData::updateInfo(DataManager::DataType)
{
    _engine->channelInfo(*this);
}

bool ChannelData::updateData(DataManager::DataType type, bool onlyNew)
{
    return _engine->channelNewestPage(*this, type, onlyNew);
}

bool ChannelData::updateData(DataManager::DataType type, float start, float end)
{
    return _engine->channelRangePage(*this, type, start, end);
}

void ChannelData::clear()
{
    _engine->clearChannelPage(*this);
}

Tomography::Tomography() = default;
Tomography::~Tomography() = default;

Transversal::Transversal() = default;
Transversal::~Transversal() = default;

Trajectory::Trajectory() = default;
Trajectory::~Trajectory() = default;

AlarmMap::AlarmMap() = default;
AlarmMap::~AlarmMap() = default;

}  // namespace AppSteward
