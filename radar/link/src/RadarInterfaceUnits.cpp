// The radar interface's operations on the units: programming, status,
// phases, calibration, versions, PPS, marker spray and raw test commands.

#include <RadarLink/RadarInterface.h>

#include "LinkConstants.h"

#include <RadarLink/DeviceCalibrator.h>
#include <RadarLink/Logger.h>
#include <RadarLink/SocketHelpers.h>

#include <Poco/Exception.h>
#include <Poco/Timespan.h>

#include <algorithm>
#include <functional>

namespace GPR {

namespace {


// A try-lock that releases what it took.
class TryLock {
public:
    explicit TryLock(std::recursive_mutex& mutex) : _mutex(mutex), _owns(mutex.try_lock()) {}
    ~TryLock()
    {
        if (_owns)
            _mutex.unlock();
    }
    TryLock(const TryLock&) = delete;
    TryLock& operator=(const TryLock&) = delete;
    bool owns() const { return _owns; }

private:
    std::recursive_mutex& _mutex;
    bool _owns;
};

}  // namespace

void RadarInterface::progress(int percent, const std::string& text, bool* answer)
{
    const bool result = !_progressCallback || _progressCallback(percent, text);
    if (answer)
        *answer = result;
}

int RadarInterface::configureDevices()
{
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    if (!_configuration.load() || !_connectionOpen || _units.empty()) {
        fail("UDP connection not opened", 3);
        return -1;
    }
    int result = -1;
    const int n = static_cast<int>(_units.size());
    if (_beginStepCallback)
        _beginStepCallback(0, 0, "Configuring devices");
    bool go = true;
    progress(0, "Configuring devices", &go);
    if (!go)
        return -100;

    std::string text;
    for (int i = 0; i < n; ++i) {
        const std::string id = std::to_string(_units[i]->acuId());
        text = "Configuring device #" + id + " (" + std::to_string(i + 1) + " of " + std::to_string(n) + ")";
        progress(i * 100 / n, text);
        result = _units[i]->configure();
        if (result < 0) {
            text = std::string("Error") + " programming " + (result <= -1000 ? "antennas of ACU" : "ACU") + " #" + id +
                   " (of " + std::to_string(n) + ")";
            logMessage(text, 3);
            break;
        }
    }
    if (result == 0) {
        text = "Devices configured";
        progress(100, text);
        _state = STATE_CONFIGURED;
    }
    if (_endStepCallback)
        _endStepCallback(result, text);
    setLastError(text);
    return result;
}

int RadarInterface::queryStatus(std::vector<unsigned char>& statusBytes, std::vector<unsigned short>& batteryReadings)
{
    if (isRunning())
        return -1;
    TryLock lock(_mutex);
    if (!lock.owns())
        return -10;
    // A start may have slipped in before the lock: the exchange would
    // drain the traces.
    if (isRunning())
        return -1;
    if (_units.empty())
        return -2;
    drainSocket(_socket.get(), Link::kDrainMs);
    uint16_t battery = 0;
    for (std::size_t i = 0; i < _units.size(); ++i) {
        uint8_t status = 255;
        uint8_t readStatus = 0;
        uint16_t readBattery = 0;
        if (_units[i]->readStatus(readStatus, readBattery) == 0) {
            status = readStatus;
            battery = readBattery;
        }
        if (i < statusBytes.size())
            statusBytes[i] = status;
        if (i < batteryReadings.size())
            batteryReadings[i] = battery;
    }
    return static_cast<int>(_units.size());
}

bool RadarInterface::setPhase(int channelId, float phase)
{
    const RadarSetup::RadarConfiguration* configuration = _configuration;
    if (!configuration || channelId < 0 || configuration->channels().count(static_cast<uint32_t>(channelId)) == 0)
        return false;
    const int acuId = configuration->channel(static_cast<uint32_t>(channelId)).acuID();
    if (acuId < 0)
        return false;
    TryLock lock(_mutex);
    if (!lock.owns())
        return false;
    DeviceInterface* target = unit(acuId);
    return target && target->setPhase(channelId, phase) >= 0;
}

int RadarInterface::calibrate(std::vector<float>& phases, std::vector<int>& codes)
{
    const RadarSetup::RadarConfiguration* configuration = _configuration;
    if (!configuration)
        return -1;
    if (_state == STATE_NOT_INITIALISED) {
        fail("System not initialized!", 3);
        return -2;
    }
    if (!_connectionOpen) {
        fail("UDP connection not opened", 3);
        return -3;
    }
    if (isRunning())
        return -1;
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    if (_units.empty())
        return -2;

    drainSocket(_socket.get(), Link::kDrainMs);
    setReceiveTimeout(Link::kIdleReceiveTimeoutUs);
    const int n = static_cast<int>(_units.size());
    // A unit left sending after a failure would flood the next operation.
    auto stopAll = [this] {
        for (const std::unique_ptr<DeviceInterface>& unit : _units)
            unit->stopNoAnswer();
    };

    for (int i = 0; i < n; ++i) {
        DeviceInterface* device = _units[i].get();
        const int id = device->acuId();
        if (_beginStepCallback)
            _beginStepCallback(id, n, "Start calibration");

        // The channel between two units runs through the next one.
        if (configuration->acu(static_cast<uint32_t>(id)).isInternalMuxEnabled() && i + 1 < n) {
            const int e = _units[i + 1]->start(0, true, 0);
            if (e < 0) {
                stopAll();
                fail("ERROR " + std::to_string(e) + " Calibrating device #" + std::to_string(id) +
                         " (channel between ACUs not started)",
                     3);
                return e;
            }
        }
        device->drainInput();
        device->setSyncOverride(true);
        const int e = device->start(0, true, 0);
        if (e < 0) {
            stopAll();
            fail("ERROR " + std::to_string(e) + " Starting device #" + std::to_string(id), 3);
            return e;
        }

        DeviceCalibrator calibrator(device);
        const int collected = calibrator.collect(_progressCallback);
        stopAll();
        drainSocket(_socket.get(), Link::kDrainMs);
        device->setSyncOverride(false);
        if (collected < 0) {
            fail("Calibration data error (ACU #" + std::to_string(id) + ")", 3);
            if (_endStepCallback)
                _endStepCallback(collected, lastError());
            return collected;
        }

        std::vector<float> unitPhases;
        std::vector<int> unitCodes;
        const int processed = calibrator.process(_progressCallback, unitPhases, unitCodes);
        if (processed < 0) {
            // Cancelled: the channels not done count as cancelled, and the
            // units after this one are not calibrated.
            const std::size_t channels = configuration->channelsByACU(static_cast<uint32_t>(id)).size();
            unitPhases.resize(channels, -1.f);
            unitCodes.resize(channels, DeviceCalibrator::CANCELLED);
            phases.insert(phases.end(), unitPhases.begin(), unitPhases.end());
            codes.insert(codes.end(), unitCodes.begin(), unitCodes.end());
            break;
        }
        phases.insert(phases.end(), unitPhases.begin(), unitPhases.end());
        codes.insert(codes.end(), unitCodes.begin(), unitCodes.end());
    }

    std::string failures;
    for (std::size_t k = 0; k < codes.size(); ++k)
        if (codes[k] != 0)
            failures += " " + std::to_string(k + 1);
    int flag = 0;
    std::string text = "Channels calibration done";
    if (!failures.empty()) {
        failures = "Failure on channels:" + failures;
        text = "Error calibrating channels";
        flag = 1;
    }
    if (_endStepCallback)
        _endStepCallback(flag, text);
    _state = STATE_STOPPED;
    setLastError(failures);
    logMessage("Calibration completed.", 5);
    logMessage(failures, 3);
    return flag;
}

bool RadarInterface::disableHV()
{
    if (isRunning())
        return false;
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    if (_units.empty())
        return false;
    for (const std::unique_ptr<DeviceInterface>& unit : _units)
        unit->stopAndHvOff();
    return true;
}

bool RadarInterface::disableWheelReset()
{
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    if (!_connectionOpen) {
        fail("UDP connection not opened", 3);
        return false;
    }
    for (const std::unique_ptr<DeviceInterface>& unit : _units) {
        if (unit->disableWheelReset() < 0) {
            fail("Error disabling wheel reset", 3);
            return false;
        }
    }
    return true;
}

bool RadarInterface::resetTimestamps()
{
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    if (!checkMultiDevice())
        return false;
    if (_units.empty() || _units.front()->resetTimestamps() != 0) {
        fail("Error resetting timestamps", 3);
        return false;
    }
    return true;
}

bool RadarInterface::testSystemConnection(unsigned int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    for (const std::unique_ptr<DeviceInterface>& unit : _units)
        if (!unit->testConnection(timeoutMs))
            return false;
    return true;
}

bool RadarInterface::testACUConnection(int acuId, unsigned int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    DeviceInterface* target = unit(acuId);
    return target && target->testConnection(timeoutMs);
}

bool RadarInterface::isSprayAvailable()
{
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    for (const std::unique_ptr<DeviceInterface>& unit : _units)
        if (unit->isSprayAvailable())
            return true;
    return false;
}

bool RadarInterface::isSprayConnected()
{
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    for (const std::unique_ptr<DeviceInterface>& unit : _units)
        if (unit->isSprayConnected())
            return true;
    return false;
}

bool RadarInterface::activateSpray(int duration)
{
    if (!_connectionOpen || !isSprayConnected())
        return false;
    unsigned int timeoutMs = 0;
    try {
        timeoutMs = static_cast<unsigned int>(_socket->getReceiveTimeout().totalMilliseconds());
    } catch (const Poco::Exception&) {
    }
    const int mode = _triggerMode;
    const bool wasRunning = isRunning();
    if (wasRunning && !stopAcquisition())
        return false;

    bool sent = false;
    {
        std::lock_guard<std::recursive_mutex> guard(_mutex);
        drainSocket(_socket.get(), Link::kDrainMs);
        for (const std::unique_ptr<DeviceInterface>& unit : _units)
            if (unit->sendSprayCommands(duration) >= 0)
                sent = true;
    }
    if (wasRunning) {
        if (mode == TRIGGER_WHEEL)
            startWheelTriggered(timeoutMs, false);
        else
            startTimeTriggered(timeoutMs, false, 0);
    }
    return sent;
}

std::map<int, std::string> RadarInterface::versions()
{
    std::map<int, std::string> out;
    if (!_configuration.load())
        return out;
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    for (const std::unique_ptr<DeviceInterface>& unit : _units)
        out[unit->acuId()] = unit->versionText();
    return out;
}

bool RadarInterface::readVersions()
{
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    if (!_connectionOpen) {
        fail("UDP connection not opened", 3);
        return false;
    }
    const std::size_t n = _units.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (_units[i]->readVersion() != 0) {
            fail("Error getting version of device ID " + std::to_string(_units[i]->acuId()) + " (" +
                     std::to_string(i + 1) + " of " + std::to_string(n) + ")",
                 3);
            return false;
        }
    }
    return true;
}

bool RadarInterface::checkVersions()
{
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    if (!_connectionOpen) {
        fail("UDP connection not opened", 3);
        return false;
    }
    std::vector<std::string> texts;
    for (const std::unique_ptr<DeviceInterface>& unit : _units) {
        texts.push_back(unit->versionText());
        logMessage("Device ID " + std::to_string(unit->acuId()) + ": " + texts.back(), 6);
    }
    if (texts.size() >= 2 && std::adjacent_find(texts.begin(), texts.end(), std::not_equal_to<std::string>()) !=
                                 texts.end()) {
        fail("Error in devices version of multi devices system", 3);
        return false;
    }
    return true;
}

bool RadarInterface::checkMultiDevice()
{
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    if (!checkVersions())
        return false;
    if (_units.size() < 2)
        return true;
    bool allFree = true, allAllowed = true;
    for (const std::unique_ptr<DeviceInterface>& unit : _units) {
        allFree = allFree && unit->multiDeviceFree();
        allAllowed = allAllowed && unit->multiDeviceAllowed();
    }
    if (allFree)
        return true;
    fail(allAllowed ? "Multi devices system allowed only with PPS" : "Multi devices system not allowed", 3);
    return false;
}

bool RadarInterface::checkPpsAllowed()
{
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    if (!checkVersions())
        return false;
    if (_units.empty() || !_units.front()->supportsPps()) {
        fail("This hardware does not support PPS commands", 3);
        return false;
    }
    for (const std::unique_ptr<DeviceInterface>& unit : _units) {
        if (!unit->multiDeviceAllowed()) {
            fail("Multi devices system not allowed", 3);
            return false;
        }
    }
    return true;
}

int RadarInterface::timeSync(int signalMode, int signalFlag, long long& time)
{
    if (!_connectionOpen) {
        fail("GPR System UDP connection not opened", 3);
        return -1;
    }
    if (isRunning()) {
        fail("GPR System running", 3);
        return -1;
    }
    // Only tried: the synchronisation thread never waits for the host.
    TryLock lock(_mutex);
    if (!lock.owns())
        return -10;
    // The synchronisation thread asks between acquisitions; one may have
    // started before the lock was taken.
    if (isRunning()) {
        fail("GPR System running", 3);
        return -1;
    }
    if (_units.empty()) {
        fail("Device master not present", 3);
        return -2;
    }
    if (!checkPpsAllowed())
        return -3;
    drainSocket(_socket.get(), Link::kDrainMs);
    time = _units.front()->timeSync(signalMode, signalFlag);
    return 0;
}

bool RadarInterface::configurePpsPort(int baud, int parity, int stopBits)
{
    if (_state == STATE_NOT_INITIALISED) {
        fail("System not initialized!", 3);
        return false;
    }
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    if (!checkPpsAllowed())
        return false;
    if (stopBits == 2) {
        fail("Error in config COM parameter", 3);
        return false;
    }
    if (isRunning()) {
        fail("GPR System running", 3);
        return false;
    }
    drainSocket(_socket.get(), Link::kDrainMs);
    return _units.front()->configureSerialPort(baud, parity, stopBits == 3 ? 2 : stopBits) == 0;
}

bool RadarInterface::sendTestCommand(int acuId, const std::vector<char>& command, std::vector<char>& answer,
                                     int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    DeviceInterface* target = _connectionOpen ? unit(acuId) : nullptr;
    return target && target->sendTestCommand(command, answer, timeoutMs);
}

bool RadarInterface::sendMuxTestPacket(int acuId, char startByte, char letter, char endByte, std::vector<char> payload,
                                       std::vector<char>& answer, int timeoutMs)
{
    std::lock_guard<std::recursive_mutex> guard(_mutex);
    DeviceInterface* target = _connectionOpen ? unit(acuId) : nullptr;
    if (!target)
        return false;
    const std::vector<char> packet = target->sendMuxPacket(static_cast<uint8_t>(startByte), static_cast<uint8_t>(letter),
                                                           payload, static_cast<uint8_t>(endByte));
    return sendTestCommand(acuId, packet, answer, timeoutMs);
}

}  // namespace GPR
