#include <RadarLink/PPS.h>

#include <RadarLink/RadarInterface.h>
#include <RadarLink/SynchronizationThread.h>

namespace GPR {

PPS::PPS(RadarInterface* radarInterface) : ExternalDevice(radarInterface) {}

PPS::PPS(const PPS& other) : ExternalDevice(other)
{
    std::lock_guard<std::mutex> guard(other._lock);
    _signalMode = other._signalMode;
    _signalFlag = other._signalFlag;
    _baudRate = other._baudRate;
    _parity = other._parity;
    _stopBits = other._stopBits;
    _periodMs = other._periodMs;
    _enabled = other._enabled;
    _available = other._available;
    _lastError = other._lastError;
}

PPS& PPS::operator=(const PPS& other)
{
    if (this == &other)
        return *this;
    // Copied first, so that the two locks are never held together.
    const PPS copy(other);
    std::lock_guard<std::mutex> guard(_lock);
    disconnectLocked();
    ExternalDevice::operator=(copy);
    _signalMode = copy._signalMode;
    _signalFlag = copy._signalFlag;
    _baudRate = copy._baudRate;
    _parity = copy._parity;
    _stopBits = copy._stopBits;
    _periodMs = copy._periodMs;
    _enabled = copy._enabled;
    _available = copy._available;
    _lastError = copy._lastError;
    return *this;
}

PPS::~PPS()
{
    std::lock_guard<std::mutex> guard(_lock);
    disconnectLocked();
}

bool PPS::isAvailable()
{
    std::lock_guard<std::mutex> guard(_lock);
    return _available;
}

bool PPS::isConnected()
{
    std::lock_guard<std::mutex> guard(_lock);
    return _connected;
}

bool PPS::isEnabled() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _enabled;
}

void PPS::enable(int periodMs)
{
    std::lock_guard<std::mutex> guard(_lock);
    _periodMs = periodMs;
    _enabled = true;
}

void PPS::disable()
{
    std::lock_guard<std::mutex> guard(_lock);
    disconnectLocked();
    _enabled = false;
}

void PPS::disconnectLocked()
{
    // Waits for the thread's loop to end.
    _syncThread.reset();
    _connected = false;
}

void PPS::disconnect()
{
    std::lock_guard<std::mutex> guard(_lock);
    disconnectLocked();
}

bool PPS::connectLocked()
{
    _lastError.clear();
    RadarInterface* radar = radarInterface();
    if (!_enabled || !radar)
        return false;
    disconnectLocked();
    if (!radar->configurePpsPort(static_cast<int>(_baudRate), static_cast<int>(_parity),
                                 static_cast<int>(_stopBits))) {
        _lastError = radar->lastError();
        return false;
    }
    _syncThread.reset(new SynchronizationThread(radar, _signalMode, _signalFlag));
    _syncThread->start(_periodMs);
    _connected = true;
    return true;
}

bool PPS::connect()
{
    std::lock_guard<std::mutex> guard(_lock);
    return connectLocked();
}

bool PPS::isAllowed()
{
    std::lock_guard<std::mutex> guard(_lock);
    _lastError.clear();
    if (_connected)
        return true;
    RadarInterface* radar = radarInterface();
    if (!radar)
        return false;
    if (!radar->readVersions()) {
        _lastError = radar->lastError();
        return false;
    }
    if (!radar->checkPpsAllowed()) {
        _lastError = radar->lastError();
        return false;
    }
    return true;
}

int64_t PPS::timeSync()
{
    std::lock_guard<std::mutex> guard(_lock);
    if (!_connected)
        connectLocked();
    if (!_connected) {
        _lastError.clear();
        return -1;
    }
    return _syncThread->syncNow();
}

int64_t PPS::getLastSyncTime() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _connected && _syncThread ? _syncThread->lastSyncTime() : -1;
}

void PPS::setInvalidTime()
{
    std::lock_guard<std::mutex> guard(_lock);
    if (_syncThread)
        _syncThread->invalidate();
}

void PPS::getPortParameters(unsigned int& baudRate, unsigned int& parity, unsigned int& stopBits) const
{
    std::lock_guard<std::mutex> guard(_lock);
    baudRate = _baudRate;
    parity = _parity;
    stopBits = _stopBits;
}

void PPS::setPortParameters(unsigned int baudRate, unsigned int parity, unsigned int stopBits)
{
    std::lock_guard<std::mutex> guard(_lock);
    disconnectLocked();
    _baudRate = baudRate;
    _parity = parity;
    _stopBits = stopBits;
}

void PPS::getSignalParameters(unsigned int& mode, unsigned int& flag) const
{
    std::lock_guard<std::mutex> guard(_lock);
    mode = _signalMode;
    flag = _signalFlag;
}

void PPS::setSignalParameters(unsigned int mode, unsigned int flag)
{
    std::lock_guard<std::mutex> guard(_lock);
    disconnectLocked();
    _signalMode = mode;
    _signalFlag = flag;
}

std::string PPS::getLastError() const
{
    std::lock_guard<std::mutex> guard(_lock);
    // A reading thread that failed says why while nothing newer went wrong.
    if (_lastError.empty() && _syncThread)
        return _syncThread->failure();
    return _lastError;
}

}  // namespace GPR
