/*
 * Passes the public calls on to one Engine, which each object creates and owns; results and
 * settings live there, not here. The little work done on the way is converting wide strings to
 * UTF-8, choosing the first page of a channel to load, and telling load from update calls where
 * the engine has one method for both. The engine must be gone before the destructor returns memory
 * to the system.
 */
#include <AppSteward/ApplicationInterface.h>

#include "Engine.h"

#include <Poco/UnicodeConverter.h>

#include <malloc.h>

#include <SerialCommunication/SerialDeviceManager.h>

namespace AppSteward {
namespace {

// Wide strings here hold code points (32-bit wchar_t); paths go to the file
// system as UTF-8.
std::string utf8(const std::wstring& text)
{
    // Characters beyond ASCII take several bytes: U+00E9 becomes the two bytes C3 A9, so the
    // result can be longer than the input.
    std::string out;
    Poco::UnicodeConverter::toUTF8(text, out);
    return out;
}

}  // namespace


ApplicationInterface::ApplicationInterface() : _engine(new Engine(false)) {}
// The acquisition class passes true here; the default constructor makes an engine with the flag
// off, for use without a radar driver.
ApplicationInterface::ApplicationInterface(bool acquisition) : _engine(new Engine(acquisition)) {}
ApplicationInterface::~ApplicationInterface()
{
    // Destroyed by hand because members are otherwise destroyed only after the destructor's body,
    // when malloc_trim() would already have run with the survey's blocks still in use.
    _engine.reset();
    // A survey's samples and products were many blocks of the allocator's
    // own heaps, which keep the pages of freed blocks: they go back to the
    // system with the survey.
    malloc_trim(0);
}

// Loads nothing: it accepts exactly this name, upper and lower case included, and returns false
// for any other.
bool ApplicationInterface::loadProcessingModule(const std::string& name)
{
    return name == "Realtime";
}

void ApplicationInterface::setRadarConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration)
{
    // AcquisitionInterface calls this version first and then gives the configuration to its
    // driver, so the engine has it even when the driver refuses it.
    _engine->setConfiguration(configuration);
}

std::shared_ptr<RadarSetup::RadarConfiguration> ApplicationInterface::getRadarConfiguration() const
{
    return _engine->configuration();
}

bool ApplicationInterface::processing_init(const std::wstring& folder, const std::wstring& name,
                                           const std::wstring& dataFolder)
{
    return _engine->init(utf8(folder), utf8(name), utf8(dataFolder));
}

bool ApplicationInterface::processing_init(const std::wstring& folder, const std::wstring& name,
                                           const std::string& dataFolder)
{
    // A narrow data folder goes through unchanged and is therefore expected in UTF-8 already, like
    // the two converted names.
    return _engine->init(utf8(folder), utf8(name), dataFolder);
}

std::string ApplicationInterface::getLastError() const
{
    return _engine->lastError();
}

int ApplicationInterface::getChannelCount() const { return _engine->channelCount(); }
ChannelData* ApplicationInterface::getChannel(int channelId) const { return _engine->channel(channelId); }
std::vector<ChannelData*> ApplicationInterface::channels() const { return _engine->channels(); }
float ApplicationInterface::getChannelsMaxDepth() const { return _engine->maxDepth(); }

float ApplicationInterface::processing_getPropVel() const { return _engine->velocity(); }
void ApplicationInterface::processing_setPropVel(float metresPerSecond) { _engine->setVelocity(metresPerSecond); }

int ApplicationInterface::processing_getCurrentSwath() const { return _engine->currentSwathId(); }
bool ApplicationInterface::processing_setCurrentSwath(int id, bool inverted) { return _engine->setCurrentSwath(id, inverted); }
bool ApplicationInterface::processing_eraseSwath(int id) { return _engine->eraseSwath(id); }
std::vector<int> ApplicationInterface::processing_getSavedSwathIDs() const { return _engine->savedSwaths(); }
bool ApplicationInterface::processing_isRadarDirectionInverted() const { return _engine->isInverted(); }

bool ApplicationInterface::processing_loadChannelData(int channelId, DataType type, double& minPosition,
                                                      double& maxPosition)
{
    ChannelData* c = _engine->channel(channelId);
    if (!c) return false;
    // Brought up to date before the range and the page's length are read from the channel and the
    // engine.
    c->updateInfo(type);
    if (!_engine->channelRange(channelId, minPosition, maxPosition)) return false;
    // Loads one page from the start of the range, not the whole range: with a sweepSize() of 0.05,
    // a pageSize() of 400 and a minimum of 3, it asks for 3 to 23. The caller still gets the full
    // range in minPosition and maxPosition, and can load further pages from it.
    return c->updateData(type, static_cast<float>(minPosition),
                         static_cast<float>(minPosition + c->sweepSize() * c->pageSize()));
}

bool ApplicationInterface::processing_updateChannelData(int channelId, DataType type, bool onlyNew)
{
    ChannelData* c = _engine->channel(channelId);
    // An unknown channel gives false, the same answer as an update that returned false.
    return c && c->updateData(type, onlyNew);
}

bool ApplicationInterface::processing_loadTomographyData(int arrayId, DataType type, float minDepth, float maxDepth,
                                                         bool, bool)
{
    return _engine->tomography(arrayId, type, minDepth, maxDepth);
}

bool ApplicationInterface::processing_updateTomographyData(int arrayId, DataType type, float minDepth,
                                                           float maxDepth, bool, bool)
{
    // The same engine call as for loading, so whether earlier work is reused is decided in the
    // engine and not by which of the two methods is called.
    return _engine->tomography(arrayId, type, minDepth, maxDepth);
}

void ApplicationInterface::setSwathWriteHook(std::function<void()> hook)
{
    _engine->setBeforeWrite(std::move(hook));
}

void ApplicationInterface::setSampleCacheSize(std::size_t bytes)
{
    _engine->setSampleCacheBytes(bytes);
}

bool ApplicationInterface::processing_resetTomographyData(int arrayId, DataType type, float minDepth, float maxDepth)
{
    return _engine->resetTomography(arrayId, type, minDepth, maxDepth);
}

std::unique_ptr<Tomography> ApplicationInterface::processing_tomographyOfArray(int arrayId, DataType type,
                                                                              float minDepth, float maxDepth)
{
    // The caller owns the tomography returned here, whereas the load and update calls return only
    // a bool.
    return _engine->tomographyOfArray(arrayId, type, minDepth, maxDepth);
}

bool ApplicationInterface::processing_loadTransversalData(int arrayId, DataType type, float position)
{
    return _engine->transversal(arrayId, type, position, false);
}

bool ApplicationInterface::processing_updateTransversalData(int arrayId, DataType type)
{
    // Shares the engine's method with the load call; the last argument tells them apart. An update
    // has no position from its caller, so 0 is passed.
    return _engine->transversal(arrayId, type, 0.f, true);
}

bool ApplicationInterface::processing_loadTrajectoryData(double minStep) { return _engine->trajectory(minStep); }
bool ApplicationInterface::processing_updateTrajectoryData(double minStep) { return _engine->trajectory(minStep); }

bool ApplicationInterface::processing_updateDiskData(DataType type, float along, float lateral, float radius,
                                                     float depth, float& maxValue, float threshold)
{
    return _engine->updateDisk(type, along, lateral, radius, depth, maxValue, threshold);
}

Disk ApplicationInterface::processing_getDiskData(DataType type, float along, float lateral, float radius,
                                                  float minDepth, float maxDepth, float threshold)
{
    // Returns a Disk by value for a range of depths, while processing_updateDiskData() takes a
    // single depth and reports through maxValue.
    return _engine->diskData(type, along, lateral, radius, minDepth, maxDepth, threshold);
}

void ApplicationInterface::processing_getLastDiskTargets(std::vector<double>& along, std::vector<double>& lateral,
                                                         std::vector<int>& channels) const
{
    _engine->lastDiskTargets(along, lateral, channels);
}

bool ApplicationInterface::processing_updateAlarmMap() { return _engine->updateAlarmMap(); }

DataManager::Sweep ApplicationInterface::processing_getSweep(int channelId, DataType type) const
{
    return _engine->sweep(channelId, type);
}

bool ApplicationInterface::processing_getXFromSweep(int channelId, int sweep, float& x) const
{
    return _engine->xFromSweep(channelId, sweep, x);
}

bool ApplicationInterface::processing_getMaxX(int swath, float& maxX) const { return _engine->maxX(swath, maxX); }

bool ApplicationInterface::processing_getUTMCoords(float along, float lateral, double& easting,
                                                   double& northing) const
{
    return _engine->planCoordinates(along, lateral, easting, northing);
}

void ApplicationInterface::positioning_setPositioningSystem(PositioningSystem* system)
{
    // system_initRadar() asks the engine for this system to decide on PPS, so it has to be set
    // before the radar is initialised; a later change does not reach the driver until the next
    // initialisation.
    _engine->setPositioningSystem(system);
}

PositioningSystem* ApplicationInterface::positioning_getPositioningSystem() const
{
    return _engine->positioningSystem();
}

void ApplicationInterface::positioning_setStringFilter(const std::string& filter)
{
    // The device manager is a single instance for the whole process, so the filter is not limited
    // to this object or its engine.
    SerialCommunication::SerialDeviceManager::getInstance()->setFilter(filter);
}

PositionTag ApplicationInterface::positioning_getLastPosition() { return _engine->lastPosition(); }

Tomography* ApplicationInterface::getTomography() const { return _engine->tomographyObject(); }
Transversal* ApplicationInterface::getTransversal() const { return _engine->transversalObject(); }
Trajectory* ApplicationInterface::getTrajectory() const { return _engine->trajectoryObject(); }
Disk* ApplicationInterface::getDisk() const { return _engine->diskObject(); }
AlarmMap* ApplicationInterface::getAlarmMap() const { return _engine->alarmMapObject(); }
AssistedTrajectoryManager* ApplicationInterface::getAssistedTrajectoryManager() const
{
    return _engine->trajectoryManager();
}

}  // namespace AppSteward
