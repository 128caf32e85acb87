#pragma once
// The radar system interface: one object drives one radar (a master
// acquisition unit and its slaves) over UDP. This header is the library's
// face to its host and needs nothing but itself.
//
// Calling order:
//   1. construct; optionally enableDebugLog, setLocalPort and the three
//      step callbacks;
//   2. setRadarConfiguration with the shared configuration;
//   3. configure (programs every unit, reporting through the callbacks);
//   4. optionally calibration, setPhase, startWheelCalibration /
//      stopWheelCalibration;
//   5. startAcquisition (wheel-triggered) or startContinuousMode
//      (time-triggered);
//   6. a consumer thread loops on getSweep(true) or getSweeps while another polls
//      status, updateStatus, getCurrentSpeed and timedOut;
//   7. stopAcquisition; then start again, reconfigure or destroy.
//
// A start after a unit was found silent (an unanswered status query, a
// unit found unreachable while running) programs the units again first:
// such a unit may have been switched off and on and lost its programming.
// While running, a receive time-out has each unit asked whether it is
// there: an ICMP echo, or where the system refuses those the unit's own
// presence command over UDP; a unit is reported unreachable only when no
// trace came meanwhile.
//
// Results: bool operations answer false on failure and int operations a
// negative code; either way getLastError() tells why. No exception leaves
// the object: each operation turns one into its failure result and the last
// error, and each thread of the system catches what it throws, logs it and
// wakes the consumers waiting for it.
//
// Threads: every operation may be called from any host thread. The control
// operations (configuration, programming, starts and stops, calibrations,
// phases, buffer and high-voltage operations) run one at a time; the
// status, speed, sweep and error questions do not wait for them, except
// that updateStatus skips a status query while the radar is busy.
// getSweep(true) blocks and belongs on a consumer thread; a stop, a clear,
// a receive time-out, a new configuration and the destruction wake it.
//
// Ownership: a sweep that getSweep(true) returns belongs to the caller, who
// deletes it. getSweep(false) answers with a copy in a slot of the system's
// own, which the receiver never writes. Devices returned by the external-device functions stay owned
// by the system. The system is one object per radar: it is neither copied
// nor assigned.
//
// Units: speeds in m/s, phases in degrees, battery in volts (kNoBattery
// stands for no reading), time-outs in milliseconds, distances in metres.

#include <RadarLink/ExternalDevice.h>
#include <RadarLink/RadarLinkExport.h>
#include <RadarLink/Sweep.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace RadarSetup {
class RadarConfiguration;
}

namespace GPRTest {
class GPRTestUnit;
}

namespace GPR {

class MarkerSpray;
class PPS;
class RadarInterface;
class SweepBuffer;
class WheelCalibrator;

class RADARLINK_EXPORT GPRSystem {
public:
    // The battery of a status without a reading.
    static constexpr float kNoBattery = 1023.f;
    // calibration(): every channel calibrated, but the time stamps could not
    // be reset afterwards.
    static constexpr int kCalibratedTimeResetFailed = -1000;

    struct ChannelStatus {
        // From the last calibration or setPhase.
        float phase = 0.f;
        // 1 before any calibration, 0 after setPhase, else the code the
        // calibration gave the channel (0: calibrated).
        int code = 1;
    };

    struct RadarStatus {
        std::map<int, ChannelStatus> channels;
        // Antenna id -> the status byte of the antenna's unit; bit 3 (the
        // antenna error bit, 8) stays once set.
        std::map<int, int> antennas;
        // Unit id -> reachable.
        std::map<int, bool> acus;
        float battery = kNoBattery;
    };

    typedef void (*BeginStepCallback)(int unit, int units, const std::string& text);
    typedef void (*EndStepCallback)(int result, const std::string& text);
    // Answering false asks to cancel where the step allows it.
    typedef bool (*ProgressStepCallback)(int percent, const std::string& text);

    // Opens nothing.
    GPRSystem();
    ~GPRSystem();

    GPRSystem(const GPRSystem&) = delete;
    GPRSystem& operator=(const GPRSystem&) = delete;

    // Configuration and programming.
    // False while running; false for an empty pointer (the last error
    // stays). Otherwise true, also when the connection cannot be opened
    // (the last error then says why).
    bool setRadarConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration);
    // Opens the connection afresh and programs every unit; then connects
    // the PPS receiver when it is enabled, else resets the units' time
    // stamps.
    bool configure();
    bool isConfigured() const;
    // Unit id -> "Type " + generation + " Version " + the unit's version.
    std::map<int, std::string> getVersion();
    // Null disables a callback; each call replaces the previous one.
    void registerCallbackBeginStep(BeginStepCallback callback);
    void registerCallbackEndStep(EndStepCallback callback);
    void registerCallbackProgressStep(ProgressStepCallback callback);
    // The host's UDP port the units send to: 4000 unless set; 0 lets the
    // system choose. Used from the next setRadarConfiguration or configure.
    void setLocalPort(uint16_t port);

    // Acquisition. timeoutMs becomes the receive time-out.
    bool startAcquisition(unsigned int timeoutMs);
    bool startContinuousMode(unsigned int timeoutMs, unsigned int timerValue);
    bool stopAcquisition();
    bool isRunning() const;
    // While running: no sweep came for longer than the receive time-out.
    bool timedOut() const;
    // pop true: the oldest sweep (the caller's), waiting while none is
    // queued; null when a wake-up finds none. pop false: a copy of the
    // newest sweep in the system's own slot, taken whole under the buffer's
    // lock; it stays until the next getSweep(false) or the destruction.
    // Null before the first configuration.
    Sweep* getSweep(bool pop);
    // Every queued sweep (the caller's), oldest first, appended to `out`:
    // one take instead of one a sweep, waiting as getSweep(true) does while
    // none is queued; with few queued, what a millisecond brings comes too
    // (SweepBuffer::kGatherSweeps, kGatherPause). Returns the number taken
    // (0 as getSweep's null).
    int getSweeps(std::vector<std::unique_ptr<Sweep>>& out);
    int getBufferSize() const;
    bool clearBuffers();
    bool disableHV();

    // Status.
    RadarStatus status() const;
    void updateStatus();
    float getCurrentSpeed();
    float getMaxSpeed() const;
    float getBatteryFromSweep(Sweep* sweep, float factor) const;
    int getACUFromSweep(Sweep* sweep) const;
    int getChannelFromSweep(Sweep* sweep) const;

    // Calibration. 0 every channel calibrated, 1 some failed (named in the
    // last error), -1 not ready or running, -2 / -3 radar not initialised /
    // not connected, a unit's negative code, kCalibratedTimeResetFailed
    // calibrated but the time reset failed.
    int calibration(std::vector<float>& phases, std::vector<int>& codes);
    bool setPhase(int channel, float phase);
    bool startWheelCalibration();
    bool stopWheelCalibration();
    // Percent of 3000 steps travelled; may exceed 100.
    int wheelCalibrationProgress() const;
    // Metres per wheel step for a travel of distance metres; -1 without a
    // calibration count.
    float computeEncoderWheelStep(float distance) const;

    // External devices: the PPS receiver and the marker spray, where
    // available, by id.
    std::map<unsigned int, ExternalDevice*> getExternalDevices();
    ExternalDevice* getExternalDeviceByType(ExternalDevice::ExternalDeviceType type);
    ExternalDevice* getExternalDevice(unsigned int id);

    // Diagnostics.
    std::string getLastError() const;
    // Replaces the process-wide debug log: verbosity 0 -> level 3 (errors),
    // 1 -> 4, 2 -> 5, 3 -> 7 (command traffic), other -> 3. out is not
    // owned and must outlive the system (the destructor logs, then switches
    // the log off) or the next call. The first flag is not consulted.
    void enableDebugLog(bool enable, bool toConsole, int verbosity, std::ostream* out);

private:
    friend class GPRTest::GPRTestUnit;

    typedef std::shared_ptr<RadarSetup::RadarConfiguration> Configuration;

    // Runs body; an exception becomes the last error ("<operation>: <what>")
    // and the answer failure.
    template <typename Result, typename Body>
    Result guarded(const char* operation, Result failure, Body body) const;
    template <typename Body>
    void guarded(const char* operation, Body body) const;

    bool doSetRadarConfiguration(const Configuration& configuration);
    bool doConfigure();
    // configure() with the control lock held.
    bool configureLocked();
    // Programs the units again before a start when one went silent since
    // it was programmed (it may have been switched off and on); true when
    // that was not needed or succeeded.
    bool programAgainWhereInDoubt();
    Sweep* doGetSweep(bool pop);
    int doCalibration(std::vector<float>& phases, std::vector<int>& codes);

    Configuration configuration() const;
    std::shared_ptr<SweepBuffer> buffer() const;
    void setLastError(const std::string& text) const;
    bool wheelCalibrationRunning() const;

    bool checkStatusForStart();
    bool resetSynchTime();
    bool sendStatusCommand(std::vector<int>& unitStatus, float& battery) const;
    void setAntennaError(unsigned int antenna, int error);
    void setDefaultStatus();
    void setEmptyStatus();
    bool testACUConnection(int acuId, unsigned int timeoutMs);
    bool testSystemConnection(unsigned int timeoutMs);
    void updateStatusFromSweep(Sweep* sweep);
    // updateStatusFromSweep of sweeps[first..] in turn.
    void updateStatusFromSweeps(const std::vector<std::unique_ptr<Sweep>>& sweeps, std::size_t first);
    void destroy();

    mutable std::mutex _statusLock;
    // Serialises the control operations.
    std::mutex _controlLock;
    // Guards the configuration, buffer and calibrator pointers and the
    // last error.
    mutable std::mutex _lock;
    std::shared_ptr<SweepBuffer> _buffer;
    std::unique_ptr<RadarInterface> _radarInterface;
    std::unique_ptr<PPS> _pps;
    std::unique_ptr<MarkerSpray> _markerSpray;
    std::shared_ptr<WheelCalibrator> _wheelCalibrator;
    RadarStatus _radarStatus;
    Configuration _configuration;
    mutable std::string _lastError;
    // getSweep(false)'s slot.
    std::mutex _newestLock;
    std::unique_ptr<Sweep> _newest;
    // The unchecked units after a time-out are logged once.
    std::atomic<bool> _pingRefusalLogged{false};
    // Set when a unit was found silent (a status query unanswered, a unit
    // found unreachable) since the last programming; the next start
    // programs the units again first.
    std::atomic<bool> _programmingInDoubt{false};
};

}  // namespace GPR
