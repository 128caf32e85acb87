#pragma once
// The transport and control layer under the radar system interface: one UDP
// socket on the host address that faces the radar, one device interface per
// acquisition unit (the master first, then the slaves in id order), and every
// radar-wide operation as an ordered walk over the units. While an
// acquisition runs it owns the receiving thread that fills the sweep buffer.
//
// States: -1 not initialised, 0 connected, 1 units configured, 2 stopped,
// 3 running. Operations return bool or int (0 / >= 0 success, negative
// failure) and keep the text of the last failure in lastError(); no
// exception leaves this class.
//
// Local end: the socket is bound to localAddress() and localPort() (4000
// unless set; 0 lets the system choose, which boundAddress() then tells).
// The units' addresses come from the configuration.
//
// Threads: host threads call the operations; a recursive mutex serialises
// every operation on the units. queryStatus, setPhase and timeSync only try
// it and report the radar busy (-10 / false) instead of waiting. state,
// trigger mode and connection flag are atomic, so isRunning() and the like
// may be asked from any thread.
//
// Neither the configuration nor the buffer is owned; both must outlive the
// interface's use of them (setConfiguration(nullptr), setBuffer(nullptr)).

#include <RadarLink/DeviceInterface.h>
#include <RadarLink/RadarLinkExport.h>
#include <RadarLink/SweepBuffer.h>
#include <RadarLink/FaultInjector.h>
#include <RadarLink/UDPDataReceiverThread.h>

#include <RadarSetup/RadarConfiguration.h>

#include <Poco/Net/DatagramSocket.h>
#include <Poco/Net/SocketAddress.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace GPR {

class RADARLINK_EXPORT RadarInterface {
public:
    enum State { STATE_NOT_INITIALISED = -1, STATE_CONNECTED = 0, STATE_CONFIGURED = 1, STATE_STOPPED = 2,
                 STATE_RUNNING = 3 };
    enum TriggerMode { TRIGGER_IDLE = 0, TRIGGER_TIME = 1, TRIGGER_WHEEL = 2 };

    static constexpr uint16_t kDefaultLocalPort = 4000;

    // The host's step callbacks (null: not called). A progress callback that
    // answers false asks to cancel.
    typedef bool (*ProgressCallback)(int percent, const std::string& text);
    typedef void (*BeginStepCallback)(int unit, int units, const std::string& text);
    typedef void (*EndStepCallback)(int result, const std::string& text);

    RadarInterface();
    virtual ~RadarInterface();

    RadarInterface(const RadarInterface&) = delete;
    RadarInterface& operator=(const RadarInterface&) = delete;

    // Set-up and connection.
    // Deletes the units and the receiver and closes the connection; the
    // state stays.
    void setConfiguration(const RadarSetup::RadarConfiguration* configuration);
    const RadarSetup::RadarConfiguration* configuration() const { return _configuration; }
    void setBuffer(SweepBuffer* buffer) { _buffer = buffer; }
    SweepBuffer* buffer() const { return _buffer; }
    // Takes effect at the next openConnection.
    void setLocalPort(uint16_t port) { _localPort = port; }
    uint16_t localPort() const { return _localPort; }
    // The socket's own address; 0.0.0.0:0 while closed.
    Poco::Net::SocketAddress boundAddress() const;
    bool openConnection();
    void closeConnection();
    bool checkNetworkConnection();
    // The host's first IPv4 address on the master unit's /24 text prefix,
    // else "127.0.0.1"; "" without configuration or network interfaces.
    std::string localAddress();
    // The choice of localAddress over a list of addresses, in list order.
    static std::string chooseLocalAddress(const std::vector<std::string>& interfaceAddresses,
                                          const std::string& masterIp);

    // Acquisition. timeoutMs becomes the socket's receive time-out.
    bool startWheelTriggered(unsigned int timeoutMs, bool expectAnswers);
    bool startTimeTriggered(unsigned int timeoutMs, bool expectAnswers, unsigned int timerValue);
    bool stopAcquisition();
    // m/s from the receiver's last speed sample (taken by the call); 0 when
    // not running.
    float currentSpeed();
    bool receiverTimedOut() const;
    // True while a receiver exists whose loop ended on a failing socket.
    bool receiverFailed() const;
    // Why it failed; empty without a failed receiver.
    std::string receiverFailure() const;

    int state() const { return _state; }
    int triggerMode() const { return _triggerMode; }
    bool isConnectionOpen() const { return _connectionOpen; }
    bool isConfigured() const;
    bool isRunning() const;
    std::string lastError() const;

    void setProgressCallback(ProgressCallback callback) { _progressCallback = callback; }
    void setBeginStepCallback(BeginStepCallback callback) { _beginStepCallback = callback; }
    void setEndStepCallback(EndStepCallback callback) { _endStepCallback = callback; }

    // Unit operations.
    // 0 when every unit is programmed (state 1); -100 when the progress
    // callback refuses at 0 %; else the failing unit's code.
    int configureDevices();
    // One status byte (255: no answer) and battery reading per unit, written
    // where the vectors have room; the number of units, or -1 running, -2 no
    // units, -10 busy.
    int queryStatus(std::vector<unsigned char>& statusBytes, std::vector<unsigned short>& batteryReadings);
    // Degrees, on the channel's unit; false when busy.
    bool setPhase(int channelId, float phase);
    // Appends one phase and one code per channel, unit by unit. 0 all
    // channels fine, 1 some failed (named in lastError), negative: not ready
    // or a unit failed.
    int calibrate(std::vector<float>& phases, std::vector<int>& codes);
    bool disableHV();
    bool disableWheelReset();
    bool resetTimestamps();
    bool testSystemConnection(unsigned int timeoutMs);
    bool testACUConnection(int acuId, unsigned int timeoutMs);
    bool isSprayAvailable();
    bool isSprayConnected();
    // A marker-spray pulse of duration ms; a running acquisition is stopped
    // around it and restarted as it was.
    bool activateSpray(int duration);
    std::map<int, std::string> versions();
    bool readVersions();
    bool checkVersions();
    bool checkMultiDevice();
    bool checkPpsAllowed();
    // The master's clock (seconds since 1970) in time; 0 success, -1 closed
    // or running, -2 no master, -3 PPS not allowed, -10 busy.
    int timeSync(int signalMode, int signalFlag, long long& time);
    bool configurePpsPort(int baud, int parity, int stopBits);
    bool sendTestCommand(int acuId, const std::vector<char>& command, std::vector<char>& answer, int timeoutMs);
    bool sendMuxTestPacket(int acuId, char startByte, char letter, char endByte, std::vector<char> payload,
                           std::vector<char>& answer, int timeoutMs);

    // The receiver alone, for test tools.
    bool testStartReceiver(unsigned int timeoutMs);
    bool testStopReceiver();
    // The points where test tools make this radar's threads and operations
    // throw.
    FaultInjector& faults() { return _faults; }

    // The units, master first; valid until the connection is reopened or
    // closed.
    std::vector<DeviceInterface*> units() const;

private:
    // Start of every slave, then of the master; the first negative code.
    int startDevices(int mode, bool expectAnswers, unsigned int timerValue);
    bool start(int mode, unsigned int timeoutMs, bool expectAnswers, unsigned int timerValue);
    bool openSocket(const std::string& address, uint16_t port);
    // Stops and deletes the receiver, if any.
    void deleteReceiver();
    void createReceiver();
    void deleteUnits();
    void setReceiveTimeout(long long microseconds);
    DeviceInterface* unit(int acuId) const;
    // lastError = text, logged at level.
    void fail(const std::string& text, int level);
    void setLastError(const std::string& text);
    void progress(int percent, const std::string& text, bool* answer = nullptr);

    SweepBuffer* _buffer = nullptr;
    std::unique_ptr<UDPDataReceiverThread> _receiver;
    mutable std::mutex _receiverLock;
    std::vector<std::unique_ptr<DeviceInterface>> _units;
    ProgressCallback _progressCallback = nullptr;
    BeginStepCallback _beginStepCallback = nullptr;
    EndStepCallback _endStepCallback = nullptr;
    std::atomic<int> _triggerMode{TRIGGER_IDLE};
    std::atomic<int> _state{STATE_NOT_INITIALISED};
    std::unique_ptr<Poco::Net::DatagramSocket> _socket;
    uint16_t _localPort = kDefaultLocalPort;
    std::atomic<bool> _connectionOpen{false};
    std::atomic<const RadarSetup::RadarConfiguration*> _configuration{nullptr};
    mutable std::mutex _errorLock;
    std::string _lastError;
    std::recursive_mutex _mutex;
    FaultInjector _faults;
};

}  // namespace GPR
