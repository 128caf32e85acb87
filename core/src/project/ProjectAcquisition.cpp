#include <CoreRT/ProjectAcquisition.h>

#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/CoordinateConverter.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/TrackManager.h>

#include <AppSteward/AcquisitionInterface.h>
#include <AppSteward/PositioningSystem.h>

#include <DiagBridge/DiagnosticTool.h>

#include <SerialCommunication/SerialDeviceManager.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace CoreRT {

namespace {

// The single-swath limit: sweeps of one channel, and of all arrays together.
const uint64_t kSweepsPerChannelLimit = 100000;
const uint64_t kSweepsOfAllArraysLimit = 1540000;
// The project size: stored data values.
const int64_t kProjectSizeLimit = 7000000;

// A non-negative float as an unsigned 32-bit count (truncated; held at the
// largest count beyond it, 0 for NaN).
uint32_t toCount(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 4294967295.0f)
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(value);
}

int toPercent(uint64_t value) { return static_cast<int>(std::min<uint64_t>(value, INT_MAX)); }

// The receiver's state (PositioningSystem::status) as the status buttons
// show it: 0 in order, 1 degraded, 2 failure, 3 nothing yet.
int positioningStatusOf(int receiverStatus)
{
    switch (receiverStatus) {
    case 0:
        return 3;
    case 1:
        return 0;
    case 2:
        return 1;
    default:  // 4 (no fix) and any state the receiver does not define
        return 2;
    }
}

}  // namespace

ProjectAcquisition::ProjectAcquisition()
{
    auto* acquisition = new AppSteward::AcquisitionInterface;
    _engine.reset(acquisition);
    _acquisition = acquisition;
    _diagnosticTool.reset(new DiagBridge::DiagnosticTool);
    _data.reset(new ProjectData(acquisition));
    _coordinateConverter.reset(new CoordinateConverter(acquisition));
}

ProjectAcquisition::~ProjectAcquisition()
{
    _coordinateConverter.reset();
    _diagnosticTool.reset();
    _data.reset();
    _acquisition = nullptr;
    _engine.reset();
}

void ProjectAcquisition::setRadarConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration)
{
    Project::setRadarConfiguration(configuration);
    const std::shared_ptr<RadarSetup::RadarConfiguration> held = getRadarConfiguration();
    _acquisition->setRadarConfiguration(held);
    try {
        _diagnosticTool->setRadarConfiguration(".", ".", held.get());
    } catch (...) {
        // The diagnostic window is an aid; its failure does not stop a survey.
    }

    _sweepDensity.clear();
    if (!held)
        return;
    const float step = held->encoder().step();
    for (const auto& entry : held->arrays()) {
        // The array's channels that the configuration has (an edited
        // configuration may name others), in the array's order.
        std::vector<RadarSetup::Channel> channels;
        for (int32_t id : entry.second.channelsID()) {
            const auto channel = held->channels().find(static_cast<uint32_t>(id));
            if (channel != held->channels().end())
                channels.push_back(channel->second);
        }
        int density = 0;
        if (!channels.empty()) {
            // Sweeps per metre: every channel of the array takes one sweep per
            // `stack` encoder steps.
            const float spacing = static_cast<float>(channels.front().encoderStack()) * step;
            if (spacing > 0.0f && std::isfinite(spacing))
                density = static_cast<int>(static_cast<float>(channels.size()) / spacing + 1.0f);
        }
        _sweepDensity[entry.first] = density;
    }
}

bool ProjectAcquisition::isAcquisitionRunning() const { return _acquisition->isRunning(); }

bool ProjectAcquisition::initRadarAcquisition(AppSteward::ProgressCallback progress,
                                              AppSteward::MessageCallback message,
                                              AppSteward::StatusCallback status)
{
    _errorMessage.clear();
    const std::shared_ptr<RadarSetup::RadarConfiguration> configuration = getRadarConfiguration();
    if (!configuration || !configuration->isValid()) {
        _errorMessage = "Radar configuration not valid";
        return false;
    }
    const bool programmed =
        _acquisition->system_initRadar(progress, message, status);
    _errorMessage = _acquisition->getLastError();
    return programmed;
}

bool ProjectAcquisition::initProcessing()
{
    _errorMessage.clear();
    if (!_acquisition->processing_init(folder(), name(), std::wstring(L"Data"))) {
        _errorMessage = _acquisition->getLastError();
        return false;
    }
    _data->setPropagationVelocity(PropagationVelocity(_acquisition->processing_getPropVel()));
    return true;
}

std::string ProjectAcquisition::getAcquisitionError() const { return _acquisition->system_getLastError(); }

bool ProjectAcquisition::startRadarAcquisition(const AcquisitionMode&, const AcquisitionDirection& direction,
                                               bool swathType, unsigned int value)
{
    AssistedTrajectory* trajectory = assistedTrajectory();
    if (trajectory && trajectory->isEnabled()) {
        trajectory->refreshSelection(true);
        // No grid line chosen yet: the swath follows the reference line, so
        // that it is placed on the grid (and in the world) all the same.
        if (!trajectory->currentTrajectory() && trajectory->selectReferenceTrajectory(false))
            trajectory->refreshSelection(false);
    } else {
        _acquisition->processing_setSwathType(swathType);
    }
    initProcessing();
    return _acquisition->system_startAcquisition(direction == Pull, value);
}

void ProjectAcquisition::stopRadarAcquisition()
{
    _acquisition->system_stopAcquisition();
    AssistedTrajectory* trajectory = assistedTrajectory();
    if (trajectory && trajectory->isEnabled())
        trajectory->refreshSelection(false);
}

ProjectAcquisition::AcquisitionStatus ProjectAcquisition::getAcquisitionStatus()
{
    AcquisitionStatus result;

    // Channels.
    _acquisition->processing_updateChannelsStatus();
    int failingChannels = 0;
    for (const AppSteward::ChannelData* channel : _acquisition->channels()) {
        const int code = channel ? channel->status() : 0;
        result.channelStatus.push_back(code);
        if (code != 0)
            ++failingChannels;
    }
    if (failingChannels != 0) {
        result.status = 1;
        std::string text = "Failure on channels:";
        for (std::size_t i = 0; i < result.channelStatus.size(); ++i)
            if (result.channelStatus[i] != 0)
                text += i == 0 ? " Shallow" : " Deep";
        result.message = text;
    }

    // Antennas and units.
    const AppSteward::RadarStatus radar = _acquisition->system_getRadarStatus();
    result.batteryLevel = radar.battery;
    std::vector<int> disconnectedAntennas;
    std::vector<int> failedUnits;
    std::vector<int> antennaStates;
    std::vector<bool> unitStates;
    for (const auto& entry : radar.antennas) {
        antennaStates.push_back(entry.second);
        if (entry.second != 0)
            disconnectedAntennas.push_back(entry.first);
    }
    for (const auto& entry : radar.acus) {
        unitStates.push_back(entry.second);
        if (!entry.second)
            failedUnits.push_back(entry.first);
    }
    if (!disconnectedAntennas.empty() || !failedUnits.empty())
        result.status = 2;
    std::string unitText;
    if (!disconnectedAntennas.empty()) {
        const std::shared_ptr<RadarSetup::RadarConfiguration> configuration = getRadarConfiguration();
        const uint32_t firstAntenna = static_cast<uint32_t>(disconnectedAntennas.front());
        const uint32_t unit = configuration ? configuration->antenna(firstAntenna).acuID() : 0;
        unitText = "ACU #" + std::to_string(unit) +
                   " antenna disconnection detected: please check cables of antennas ";
        for (int id : disconnectedAntennas)
            unitText += " " + std::to_string(id);
    }
    if (!failedUnits.empty()) {
        unitText = "Failure on ACU #";
        for (int id : failedUnits)
            unitText += " " + std::to_string(id);
        unitText += ": please check LAN cables and battery cable.";
    }
    if (!unitText.empty())
        result.message = unitText;

    // The diagnostic window: the flags always, the newest traces while shown.
    try {
        _diagnosticTool->setError(unitStates, antennaStates, result.channelStatus);
        if (_diagnosticTool->isVisible()) {
            const std::shared_ptr<RadarSetup::RadarConfiguration> configuration = getRadarConfiguration();
            if (configuration) {
                for (const auto& entry : configuration->channels()) {
                    const DataManager::Sweep sweep =
                        _acquisition->processing_getSweep(static_cast<int>(entry.first), DataManager::RawData);
                    if (sweep.isValid())
                        _diagnosticTool->addSweep(sweep.idChannel(), sweep.code(), sweep.timestamp(),
                                                  sweep.wheelStepCounter(), sweep.samples(), sweep.sweepSize());
                }
            }
        }
    } catch (...) {
        // A failing diagnostic window does not stop the status poll.
    }

    result.speed = _acquisition->system_getCurrentSpeed();

    // Positioning.
    AppSteward::PositioningSystem* positioning = _acquisition->positioning_getPositioningSystem();
    result.positioningType = positioning ? positioning->type() : 0;
    if (result.positioningType != 0) {
        SerialCommunication::SerialDeviceManager* serial = SerialCommunication::SerialDeviceManager::getInstance();
        if (!serial->isPortConnected() || serial->isPortTimedOut()) {
            result.positioningValid = false;
            result.positioningStatus = 2;
        } else {
            positioning->refresh();
            result.positioningValid = true;
            if (positioning->isPositionTimeout() || positioning->isDataTimeout())
                result.positioningStatus = 2;
            else
                result.positioningStatus = positioningStatusOf(positioning->status());
        }
    }
    return result;
}

bool ProjectAcquisition::runningDistance(float& d) const
{
    if (!isAcquisitionRunning())
        return false;
    float x = 0.0f;
    float y = 0.0f;
    d = -1.0f;
    _acquisition->processing_getChannelPosition(0, DataManager::RawData, x, y, d);
    return d >= 0.0f && std::isfinite(d);
}

uint32_t ProjectAcquisition::sweepsOfAllArrays(float d) const
{
    uint32_t total = 0;
    for (const auto& entry : _sweepDensity)
        total = toCount(static_cast<float>(entry.second) * d + static_cast<float>(total));
    return total;
}

int ProjectAcquisition::getCurrentProgress() const
{
    float d = 0.0f;
    if (!runningDistance(d))
        return 0;
    const std::shared_ptr<RadarSetup::RadarConfiguration> configuration = getRadarConfiguration();
    if (!configuration)
        return 0;

    // One channel's sweeps: channel 1's, or the first channel's when the
    // configuration numbers its channels otherwise.
    RadarSetup::Channel channel = configuration->channel(1);
    if (channel.id() == 0 && !configuration->channels().empty())
        channel = configuration->channels().begin()->second;
    const float spacing = static_cast<float>(channel.encoderStack()) * configuration->encoder().step();
    uint64_t channelPercent = 0;
    if (spacing > 0.0f && std::isfinite(spacing)) {
        const float sweeps = d / spacing;
        channelPercent = toCount(sweeps * 100.0f / static_cast<float>(kSweepsPerChannelLimit));
    }
    const uint64_t totalPercent = static_cast<uint64_t>(sweepsOfAllArrays(d)) * 100 / kSweepsOfAllArraysLimit;
    return toPercent(std::max(channelPercent, totalPercent));
}

int ProjectAcquisition::getTotalProgress() const
{
    int64_t values = 0;
    float d = 0.0f;
    if (runningDistance(d))
        values = sweepsOfAllArrays(d);
    for (const auto& entry : trackManager()->tracks())
        values += entry.second->storedValues();
    if (values <= 0)
        return 0;
    return toPercent(static_cast<uint64_t>(values) * 100 / kProjectSizeLimit);
}

bool ProjectAcquisition::isRadarConnected() { return _acquisition->system_testEthernetConnection(); }

bool ProjectAcquisition::checkNetworkConnection()
{
    _errorMessage.clear();
    const bool connected = _acquisition->system_testEthernetConnection();
    if (!connected)
        _errorMessage = "Hardware not connected";
    return connected;
}

bool ProjectAcquisition::checkHardwareCapabilities()
{
    _errorMessage.clear();
    const bool available = _acquisition->system_isMarkerSprayAvailable();
    if (!available)
        _errorMessage = "Hardware not supported";
    return available;
}

float ProjectAcquisition::getMaxAcquisitionSpeed() { return _acquisition->system_getMaxSpeed(); }

bool ProjectAcquisition::isMarkerSprayConnected() { return _acquisition->system_isMarkerSprayConnected(); }

bool ProjectAcquisition::activeMarkerSpray(unsigned int mask) { return _acquisition->system_activeMarkerSpray(mask); }

bool ProjectAcquisition::startWheelCalibration() { return _acquisition->system_startWheelCalibration(); }

void ProjectAcquisition::stopWheelCalibration() { _acquisition->system_stopWheelCalibration(); }

float ProjectAcquisition::computeWheelStep(float length) { return _acquisition->system_computeWheelStep(length); }

int ProjectAcquisition::wheelCalibrationProgress() { return _acquisition->system_wheelCalibrationProgress(); }

void ProjectAcquisition::resetProcessingCalibration() { _acquisition->processing_resetCalibration(); }

void ProjectAcquisition::openProcessingSettings(unsigned int mask) { _acquisition->processing_setProcessingMask(mask); }

void ProjectAcquisition::setPositioningDataTimeout(int milliseconds)
{
    _acquisition->positioning_setDataTimeout(milliseconds);
}

void ProjectAcquisition::setPositionDirectionBackward(bool backward)
{
    _acquisition->processing_setPositionDirectionBackward(backward);
}

void ProjectAcquisition::setPositionOffset(double offset) { _acquisition->processing_setPositionOffset(offset); }

float ProjectAcquisition::getCurrentX(int array) const { return _acquisition->processing_getArrayPosition(array); }

void ProjectAcquisition::getCurrentX(DataManager::DataType type, float& x, float& y, float& d) const
{
    _acquisition->processing_getChannelPosition(0, type, x, y, d);
}

float ProjectAcquisition::getCurrentAngle() const { return _acquisition->processing_getCurrentAngle(); }

float ProjectAcquisition::getCursorValue() const { return _acquisition->processing_getMarkingPosition(); }

DataManager::Sweep ProjectAcquisition::getLastSweep(int channel, DataManager::DataType type) const
{
    return _acquisition->processing_getSweep(channel, type);
}

void ProjectAcquisition::showRadarDiagnostic(bool visible)
{
    try {
        _diagnosticTool->setVisible(visible);
    } catch (...) {
    }
}

}  // namespace CoreRT
