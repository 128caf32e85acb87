#include <AppSteward/PositioningSystem.h>

#include "NmeaTracker.h"

#include <algorithm>
#include <chrono>

namespace AppSteward {
namespace {

int worst(int a, int b)
{
    return std::max(a, b);  // levels 1 < 2 < 4
}

}  // namespace

PositioningSystem* PositioningSystem::createByType(int type)
{
    if (type < Internal || type > TS) return nullptr;
    return new PositioningSystem(type);
}

PositioningSystem::PositioningSystem(int type) : _type(type)
{
    if (_type != Internal) _tracker.reset(new NmeaTracker(_type));
}

PositioningSystem::~PositioningSystem() = default;

PositionTag PositioningSystem::lastPosition() const
{
    return _tracker ? _tracker->last() : PositionTag();
}

int PositioningSystem::type() const
{
    return _type;
}

void PositioningSystem::refresh()
{
    if (!_tracker) return;
    _tracker->poll();
    invalidString = _tracker->invalidString();
    invalidData = _tracker->invalidData();
    updateLevels();
}

void PositioningSystem::updateLevels()
{
    if (!_tracker || !_tracker->hadSentence()) {
        fixLevel = satellitesLevel = hdopLevel = overallLevel = 0;
        return;
    }
    if (invalidString || invalidData) {
        fixLevel = 4;
    } else {
        switch (_tracker->quality()) {
        case 4: fixLevel = 1; break;             // RTK fixed
        case 1: case 2: case 3: case 5: fixLevel = 2; break;
        default: fixLevel = 4; break;
        }
    }
    int satellites = _tracker->satellites();
    if (_type == TS || invalidString)
        satellitesLevel = 0;
    else
        satellitesLevel = satellites >= 7 ? 1 : satellites >= 4 ? 2 : 4;
    if (!_tracker->hasHdop() || invalidString)
        hdopLevel = 0;
    else
        hdopLevel = _tracker->hdop() <= 2.0 ? 1 : _tracker->hdop() <= 5.0 ? 2 : 4;
    overallLevel = fixLevel;
    if (satellitesLevel) overallLevel = worst(overallLevel, satellitesLevel);
    if (hdopLevel) overallLevel = worst(overallLevel, hdopLevel);
    if (isDataTimeout() || isPositionTimeout()) overallLevel = 4;
}

std::string PositioningSystem::statusText() const
{
    if (_type == Internal) return "Internal positioning";
    if (!_tracker || !_tracker->hadSentence()) return "No data received";
    if (isDataTimeout()) return "No data received";
    if (invalidString) return "Invalid sentence";
    if (invalidData || isPositionTimeout()) return "No position fix";
    return overallLevel == 1 ? "Position valid" : "Position degraded";
}

int PositioningSystem::signalBars() const
{
    if (!_tracker || !_tracker->hadSentence()) return 0;
    int s = _tracker->satellites();
    return s >= 8 ? 4 : s >= 6 ? 3 : s >= 4 ? 2 : s >= 1 ? 1 : 0;
}

std::string PositioningSystem::fixTypeText() const
{
    if (!_tracker || !_tracker->hadSentence()) return "-";
    static const char* names[] = {"No fix", "GPS", "DGPS", "PPS", "RTK fixed", "RTK float",
                                  "Estimated", "Manual", "Simulation"};
    int q = _tracker->quality();
    return q >= 0 && q <= 8 ? names[q] : "-";
}

bool PositioningSystem::isPositionTimeout() const
{
    if (!_tracker) return false;
    return NmeaTracker::Clock::now() - _tracker->lastPositionTime() > std::chrono::milliseconds(_dataTimeoutMs);
}

bool PositioningSystem::isDataTimeout() const
{
    if (!_tracker) return false;
    return NmeaTracker::Clock::now() - _tracker->lastSentenceTime() > std::chrono::milliseconds(_dataTimeoutMs);
}

int PositioningSystem::status() const
{
    if (_type == Internal) return 1;
    if (!_tracker || !_tracker->hadSentence()) return 0;
    if (overallLevel == 1) return 1;
    if (overallLevel == 2) return 2;
    return 4;
}

int PositioningSystem::ppsSignalLevel() const { return _pps.signalLevel; }
int PositioningSystem::ppsType() const { return _pps.type; }
int PositioningSystem::ppsBaudRate() const { return _pps.baudRate; }
int PositioningSystem::ppsParity() const { return _pps.parity; }
int PositioningSystem::ppsStopBits() const { return _pps.stopBits; }

void PositioningSystem::setPPSParameters(int ppsType, int signalLevel, int baudRate, int parity, int stopBits, bool)
{
    _pps.type = ppsType;
    _pps.signalLevel = signalLevel;
    _pps.baudRate = baudRate;
    _pps.parity = parity;
    _pps.stopBits = stopBits;
}

void PositioningSystem::setDataTimeout(int milliseconds)
{
    _dataTimeoutMs = milliseconds > 0 ? milliseconds : 1;
}

}  // namespace AppSteward
