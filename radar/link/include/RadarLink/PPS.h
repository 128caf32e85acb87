#pragma once
// The PPS time receiver: a pulse-per-second source on the master unit's
// serial port that gives the units an absolute time. Enabled, it is
// connected at the end of every programming and calibration of the radar
// system: the master's serial port is set to the receiver's parameters and
// a synchronisation thread reads the unit's time every period while no
// acquisition runs.
//
// Defaults: 9600 baud, parity 0, 1 stop bit (2 is refused by the radar, 3 is
// sent as 2), signal mode 1 and flag 0, disabled, available.
//
// Copies carry the parameters, the flags and the last error but never the
// synchronisation thread: a copy starts disconnected, and assigning
// disconnects the target first.
//
// Host threads may call every operation; a lock guards the fields and the
// thread. connect() holds it for the port set-up and the first reading.

#include <RadarLink/ExternalDevice.h>
#include <RadarLink/RadarLinkExport.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace GPR {

class SynchronizationThread;

class RADARLINK_EXPORT PPS : public ExternalDevice {
public:
    explicit PPS(RadarInterface* radarInterface);
    PPS(const PPS& other);
    PPS& operator=(const PPS& other);
    ~PPS() override;

    ExternalDeviceType type() const override { return EXTERNAL_PPS; }
    bool isAvailable() override;
    bool isConnected() override;
    bool isEnabled() const;

    // Milliseconds between two readings; used from the next connect().
    void enable(int periodMs);
    // Disconnects.
    void disable();
    // Sets the master's serial port and starts the readings; false (with
    // an empty last error) when disabled or without radar interface, false
    // with the radar's error when the port is refused.
    bool connect();
    void disconnect();
    // Connected, or the units' versions allow PPS commands.
    bool isAllowed();
    // A reading now, connecting first when needed: seconds since 1970, 0
    // when the reading failed, -1 when no connection can be made.
    int64_t timeSync();
    // The last time read while connected (0: invalid); -1 when not connected.
    int64_t getLastSyncTime() const;
    // The last time becomes 0 until the next reading.
    void setInvalidTime();

    // Setting parameters disconnects; the next connect() applies them.
    void getPortParameters(unsigned int& baudRate, unsigned int& parity, unsigned int& stopBits) const;
    void setPortParameters(unsigned int baudRate, unsigned int parity, unsigned int stopBits);
    void getSignalParameters(unsigned int& mode, unsigned int& flag) const;
    void setSignalParameters(unsigned int mode, unsigned int flag);

    // The last operation's error; while that is empty, why the reading
    // thread ended when something unforeseen ended it.
    std::string getLastError() const;

private:
    // Under the lock.
    bool connectLocked();
    void disconnectLocked();

    mutable std::mutex _lock;
    std::unique_ptr<SynchronizationThread> _syncThread;
    unsigned int _signalMode = 1;
    unsigned int _signalFlag = 0;
    unsigned int _baudRate = 9600;
    unsigned int _parity = 0;
    unsigned int _stopBits = 1;
    int _periodMs = 0;
    bool _enabled = false;
    bool _available = true;
    bool _connected = false;
    std::string _lastError;
};

}  // namespace GPR
