#pragma once
// The positioning source of a survey: 0 internal (the odometer alone), 1 GPS
// receiver, 2 GPS receiver with PPS time, 3 total station. Types 1 to 3 read
// the sentences that the serial device manager passes on (GGA; a total
// station GGA or PGNV) and turn them into positions (UTM through
// GeographicLib for GGA, the station's own frame with zone 0 for PGNV).
//
// refresh() brings the state up to date and is called before reading it;
// the public levels are led colours: 0 black (nothing to show), 1 green,
// 2 yellow, 4 red. GUI thread only; the acquisition engine reads the serial
// port on its own.

#include <AppSteward/AppStewardExport.h>
#include <AppSteward/PositionTag.h>
#include <AppSteward/RadarDriver.h>

#include <memory>
#include <string>

namespace AppSteward {

class NmeaTracker;

class APPSTEWARD_EXPORT PositioningSystem {
public:
    enum PositioningType { Internal = 0, GPS = 1, PPS = 2, TS = 3 };

    // A new system of that type, owned by the caller; null for another value.
    static PositioningSystem* createByType(int type);

    virtual ~PositioningSystem();

    virtual PositionTag lastPosition() const;
    virtual std::string statusText() const;
    virtual int signalBars() const;  // 0 to 4, from the satellite count
    virtual std::string fixTypeText() const;
    virtual void refresh();
    virtual int type() const;

    // No valid position (no sentence) for dataTimeout() ms.
    virtual bool isPositionTimeout() const;
    virtual bool isDataTimeout() const;
    // 0 nothing received yet, 1 good, 2 degraded, 4 no fix or invalid data.
    virtual int status() const;

    virtual int ppsSignalLevel() const;
    virtual int ppsType() const;
    virtual int ppsBaudRate() const;
    virtual int ppsParity() const;
    virtual int ppsStopBits() const;
    // The flag is accepted and has no effect.
    virtual void setPPSParameters(int ppsType, int signalLevel, int baudRate, int parity, int stopBits, bool flag);
    PPSParameters ppsParameters() const { return _pps; }

    void setDataTimeout(int milliseconds);
    int dataTimeout() const { return _dataTimeoutMs; }

    bool invalidString = false;  // the last sentence had an invalid field
    bool invalidData = false;    // the last sentence carried no position
    int fixLevel = 0;
    int satellitesLevel = 0;     // 0: the satellite count is not shown
    int hdopLevel = 0;           // 0: the HDOP is not shown
    int overallLevel = 0;

    PositioningSystem(const PositioningSystem&) = delete;
    PositioningSystem& operator=(const PositioningSystem&) = delete;

protected:
    explicit PositioningSystem(int type);

private:
    void updateLevels();

    int _type;
    int _dataTimeoutMs = 3000;
    PPSParameters _pps;
    std::unique_ptr<NmeaTracker> _tracker;
};

}  // namespace AppSteward
