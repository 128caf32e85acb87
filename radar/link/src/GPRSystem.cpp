/*
 * Runs the radar for its caller: it takes a configuration, programs the units, starts and stops
 * acquisitions, hands out sweeps and keeps a status. The usual order is setRadarConfiguration,
 * configure, a start, getSweep or getSweeps, then stopAcquisition. Sweeps reach the caller through
 * a SweepBuffer that the radar interface fills, and those taken out of it update the status.
 * _controlLock keeps control calls apart, _lock covers the shared pointers and the error text, and
 * _statusLock the status. Bodies run in guarded turn an exception into a failure value and a last
 * error.
 */
#include <RadarLink/GPRSystem.h>

#include <RadarLink/Logger.h>
#include <RadarLink/MarkerSpray.h>
#include <RadarLink/PPS.h>
#include <RadarLink/RadarInterface.h>
#include <RadarLink/SocketHelpers.h>
#include <RadarLink/SweepBuffer.h>
#include <RadarLink/WheelCalibrator.h>

#include <RadarSetup/RadarConfiguration.h>

#include <algorithm>
#include <exception>

namespace GPR {

namespace {

const char* const kRunning = "GPR System is running";
const char* const kWheelCalibrationRunning = "GPR System wheel calibration is running";
const char* const kNotConfigured = "GPR System not configured";

// Sets the buffer's capacity: four channels give 4096.
const int kSweepsPerChannel = 1024;
const int kWheelCalibrationTarget = 3000;
const unsigned int kPingTimeoutMs = 1000;
// Status bytes are preset to this value, and one that still holds it after a query counts as a
// unit that did not answer.
const int kNoAnswer = 255;
const int kAntennaErrorBit = 8;
// Battery readings are volts x 1024 / 20; this many or more is no reading.
const int kNoBatteryReading = 10000;
// A reading of 512 is 10 V.
const float kVoltsPerReading = 20.f / 1024.f;

// The units in the order the radar interface drives them, which is the
// order of its status bytes and calibration results: the master, then the
// slaves by id.
std::vector<int> unitOrder(const RadarSetup::RadarConfiguration& configuration)
{
    std::vector<int> order;
    const int master = configuration.acuMaster().id();
    // Without a master the list stays empty, even if the configuration has slaves.
    if (master < 0)
        return order;
    order.push_back(master);
    for (const auto& entry : configuration.acus())
        if (entry.second.isSlave())
            order.push_back(static_cast<int>(entry.first));
    return order;
}

// New bits replace the old ones, but the antenna error bit stays once it was seen, until the
// status is set up anew. With 1 after a previous 10 the result is 1 | 8 = 9.
int keepErrorBit(int word, int previous) { return word | (previous & kAntennaErrorBit); }

// Wakes every consumer waiting in the buffer: each of them then finds it
// empty and returns.
void wakeReaders(SweepBuffer& buffer)
{
    // Repeated until no reader is counted as waiting, so that the caller can then let go of the
    // buffer without leaving a thread asleep in it.
    while (buffer.waitingReaders() > 0)
        buffer.resetNewest();
}

}  // namespace

// PPS and MarkerSpray are given the bare pointer of the radar interface. Members are built in the
// order of their declaration, so _radarInterface must be declared before both.
GPRSystem::GPRSystem()
    : _radarInterface(new RadarInterface()),
      _pps(new PPS(_radarInterface.get())),
      _markerSpray(new MarkerSpray(_radarInterface.get())),
      _newest(new Sweep())
{
}

// Runs body and, if it throws, logs the text, stores it as the last error and returns failure. The
// fault point carries the operation's name and lies inside the try, so an injected fault takes the
// same way as a real one. The lock guards of the body are gone before a handler runs, which lets
// setLastError take _lock.
template <typename Result, typename Body>
Result GPRSystem::guarded(const char* operation, Result failure, Body body) const
{
    try {
        _radarInterface->faults().pass(operation);
        return body();
    } catch (const std::exception& e) {
        const std::string text = std::string(operation) + ": " + e.what();
        logMessage(text, 3);
        setLastError(text);
    } catch (...) {
        const std::string text = std::string(operation) + ": unknown exception";
        logMessage(text, 3);
        setLastError(text);
    }
    return failure;
}

// Lends the body a dummy result, so that void operations share the handlers above.
template <typename Body>
void GPRSystem::guarded(const char* operation, Body body) const
{
    guarded(operation, 0, [&] {
        body();
        return 0;
    });
}

GPRSystem::~GPRSystem()
{
    // An exception that left a destructor would end the program, so the teardown runs in guarded
    // as well.
    guarded("~GPRSystem", [this] { destroy(); });
}

void GPRSystem::destroy()
{
    // Lets a control call that is still at work finish before anything is taken down.
    std::lock_guard<std::mutex> control(_controlLock);
    std::shared_ptr<WheelCalibrator> calibrator;
    std::shared_ptr<SweepBuffer> buffer;
    Configuration configuration;
    {
        // The members are only moved out under _lock. Stopping and freeing happen after it is
        // released, so a thread that needs the lock for a moment does not wait for the teardown.
        std::lock_guard<std::mutex> guard(_lock);
        calibrator.swap(_wheelCalibrator);
        buffer.swap(_buffer);
        configuration.swap(_configuration);
    }
    if (calibrator)
        calibrator->stop();
    // The threads that use the radar interface end before it does, and the
    // receiver (inside it) before the buffer it fills.
    _pps.reset();
    _markerSpray.reset();
    _radarInterface.reset();
    // The member is already empty, so no new reader can get at this buffer through buffer(); those
    // inside are woken and leave.
    if (buffer)
        wakeReaders(*buffer);
    buffer.reset();
    configuration.reset();
    setDebugLogger(nullptr);
}

// Hands out a shared pointer, so a caller can go on with its configuration even while
// setRadarConfiguration puts another in its place.
GPRSystem::Configuration GPRSystem::configuration() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _configuration;
}

std::shared_ptr<SweepBuffer> GPRSystem::buffer() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _buffer;
}

void GPRSystem::setLastError(const std::string& text) const
{
    std::lock_guard<std::mutex> guard(_lock);
    _lastError = text;
}

std::string GPRSystem::getLastError() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _lastError;
}

bool GPRSystem::wheelCalibrationRunning() const
{
    std::shared_ptr<WheelCalibrator> calibrator;
    {
        std::lock_guard<std::mutex> guard(_lock);
        calibrator = _wheelCalibrator;
    }
    // Asked after _lock is released; the copied pointer keeps the calibrator alive for the call.
    return calibrator && calibrator->isRunning();
}

// Configuration and programming.

bool GPRSystem::setRadarConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration)
{
    return guarded("setRadarConfiguration", false, [&] { return doSetRadarConfiguration(configuration); });
}

// Exchanges the configuration together with the buffer and the wheel calibrator, and refuses while
// the radar runs. A null configuration gives up the old one and returns false. A connection that
// cannot be opened only sets the last error: the result is still true, because configure opens the
// connection again.
bool GPRSystem::doSetRadarConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration)
{
    std::lock_guard<std::mutex> control(_controlLock);
    if (_radarInterface->isRunning()) {
        setLastError(kRunning);
        return false;
    }
    _pps->disconnect();
    std::shared_ptr<WheelCalibrator> calibrator;
    Configuration previous;
    {
        std::lock_guard<std::mutex> guard(_lock);
        calibrator.swap(_wheelCalibrator);
        // Keeps the old configuration alive until the radar interface has the new one, since the
        // interface holds only a bare pointer to it.
        previous = _configuration;
        _configuration = configuration;
    }
    if (calibrator)
        calibrator->stop();
    calibrator.reset();
    if (!configuration) {
        // The radar interface must not keep the configuration given up.
        _radarInterface->setConfiguration(nullptr);
        return false;
    }

    {
        std::lock_guard<std::mutex> guard(_statusLock);
        // Cleared here because setEmptyStatus leaves the channels alone. Without both steps, ids
        // of the old configuration would stay in the status.
        _radarStatus.channels.clear();
    }
    setEmptyStatus();
    // Reads the member configuration, so it has to come after the exchange above.
    setDefaultStatus();

    const int capacity = static_cast<int>(configuration->channels().size()) * kSweepsPerChannel;
    std::shared_ptr<SweepBuffer> buffer = std::make_shared<SweepBuffer>(capacity);
    _radarInterface->setConfiguration(configuration.get());
    // The interface is pointed at the new buffer before the old one leaves the member, so it is
    // not left with the pointer of a freed buffer.
    _radarInterface->setBuffer(buffer.get());
    {
        std::lock_guard<std::mutex> guard(_lock);
        buffer.swap(_buffer);
    }
    // After the swap this is the old buffer. Its waiting readers return empty-handed, and their
    // own shared pointers keep it until they have left.
    if (buffer)
        wakeReaders(*buffer);
    buffer.reset();
    previous.reset();

    if (!_radarInterface->openConnection())
        setLastError(_radarInterface->lastError());

    std::shared_ptr<WheelCalibrator> fresh = std::make_shared<WheelCalibrator>(_radarInterface.get());
    std::lock_guard<std::mutex> guard(_lock);
    _wheelCalibrator = fresh;
    return true;
}

bool GPRSystem::configure()
{
    return guarded("configure", false, [&] { return doConfigure(); });
}

bool GPRSystem::doConfigure()
{
    std::lock_guard<std::mutex> control(_controlLock);
    return configureLocked();
}

// The caller must hold _controlLock. The start methods come here with it through
// programAgainWhereInDoubt, and a std::mutex cannot be taken a second time by the same thread.
bool GPRSystem::configureLocked()
{
    // A wheel calibration runs an acquisition: its own text first.
    if (wheelCalibrationRunning()) {
        setLastError(kWheelCalibrationRunning);
        return false;
    }
    if (_radarInterface->isRunning()) {
        setLastError(kRunning);
        return false;
    }
    // Also drops antenna error bits kept from before, so the new programming starts from zero
    // words.
    setDefaultStatus();
    setLastError("");
    if (!configuration()) {
        setLastError("Radar configuration not set!");
        return false;
    }
    // Its readings would run against units being reopened and programmed;
    // the end of a successful programming connects it again.
    _pps->disconnect();
    if (!_radarInterface->openConnection()) {
        setLastError(_radarInterface->lastError());
        return false;
    }
    if (_radarInterface->configureDevices() != 0) {
        setLastError(_radarInterface->lastError());
        return false;
    }
    // Cleared only after the units took their programming. If an earlier step fails, a doubt stays
    // and the next start tries again.
    _programmingInDoubt = false;
    return resetSynchTime();
}

// True at once when no unit is in doubt, otherwise the result of a full configuration. Needs
// _controlLock, and is called after checkStatusForStart has found the radar idle.
bool GPRSystem::programAgainWhereInDoubt()
{
    if (!_programmingInDoubt)
        return true;
    // A unit that went silent since it was programmed may have been
    // switched off and on: it lost its programming, and its traces would
    // not be those of the configuration.
    logMessage("A unit went silent since it was programmed: programming the units again before the start", 5);
    return configureLocked();
}

bool GPRSystem::isConfigured() const
{
    return guarded("isConfigured", false, [&]() -> bool { return configuration() && _radarInterface->isConfigured(); });
}

std::map<int, std::string> GPRSystem::getVersion()
{
    return guarded("getVersion", std::map<int, std::string>(), [&]() -> std::map<int, std::string> {
        if (!configuration())
            return std::map<int, std::string>();
        return _radarInterface->versions();
    });
}

void GPRSystem::registerCallbackBeginStep(BeginStepCallback callback)
{
    guarded("registerCallbackBeginStep", [&] {
        // Taken so that the callback is not exchanged in the middle of a configuration or
        // calibration, which hold the same lock. The other registrations and setLocalPort do
        // likewise.
        std::lock_guard<std::mutex> control(_controlLock);
        _radarInterface->setBeginStepCallback(callback);
    });
}

void GPRSystem::registerCallbackEndStep(EndStepCallback callback)
{
    guarded("registerCallbackEndStep", [&] {
        std::lock_guard<std::mutex> control(_controlLock);
        _radarInterface->setEndStepCallback(callback);
    });
}

void GPRSystem::registerCallbackProgressStep(ProgressStepCallback callback)
{
    guarded("registerCallbackProgressStep", [&] {
        std::lock_guard<std::mutex> control(_controlLock);
        _radarInterface->setProgressCallback(callback);
    });
}

void GPRSystem::setLocalPort(uint16_t port)
{
    guarded("setLocalPort", [&] {
        std::lock_guard<std::mutex> control(_controlLock);
        _radarInterface->setLocalPort(port);
    });
}

// Tests what a start or a calibration needs and leaves the reason for a refusal as the last error.
// Callers hold _controlLock, so no other control call can change the answer before they act on it.
bool GPRSystem::checkStatusForStart()
{
    setLastError("");
    if (!configuration()) {
        setLastError(kNotConfigured);
        return false;
    }
    if (wheelCalibrationRunning()) {
        setLastError(kWheelCalibrationRunning);
        return false;
    }
    if (_radarInterface->isRunning()) {
        setLastError("GPR System already running");
        return false;
    }
    if (!_radarInterface->isConfigured()) {
        setLastError(kNotConfigured);
        return false;
    }
    // Callers rely on this test: they use buffer() right afterwards without looking for null.
    if (!buffer()) {
        setLastError("GPR System _buffer not initialized");
        return false;
    }
    return true;
}

// Sets up the time base after a programming or a calibration. With PPS enabled its connection does
// this, otherwise the units' timestamps are reset. In both cases the wheel reset is then disabled,
// and the first step that fails ends the method with its error.
bool GPRSystem::resetSynchTime()
{
    if (_pps->isEnabled()) {
        if (!_pps->connect()) {
            setLastError("PPS time synchronization failed! " + _radarInterface->lastError());
            return false;
        }
    } else if (!_radarInterface->resetTimestamps()) {
        setLastError(_radarInterface->lastError());
        return false;
    }
    if (!_radarInterface->disableWheelReset()) {
        setLastError(_radarInterface->lastError());
        return false;
    }
    return true;
}

// Acquisition.

bool GPRSystem::startAcquisition(unsigned int timeoutMs)
{
    return guarded("startAcquisition", false, [&]() -> bool {
        std::lock_guard<std::mutex> control(_controlLock);
        if (!checkStatusForStart() || !programAgainWhereInDoubt())
            return false;
        // Drops the sweeps of an earlier run. It must come before the start, or the first new
        // sweeps could be thrown away with the old.
        buffer()->clear();
        if (!_radarInterface->startWheelTriggered(timeoutMs, false)) {
            setLastError(_radarInterface->lastError());
            return false;
        }
        return true;
    });
}

// Works like startAcquisition, but triggers by time, with timerValue handed on to the radar
// interface.
bool GPRSystem::startContinuousMode(unsigned int timeoutMs, unsigned int timerValue)
{
    return guarded("startContinuousMode", false, [&]() -> bool {
        std::lock_guard<std::mutex> control(_controlLock);
        if (!checkStatusForStart() || !programAgainWhereInDoubt())
            return false;
        buffer()->clear();
        if (!_radarInterface->startTimeTriggered(timeoutMs, false, timerValue)) {
            setLastError(_radarInterface->lastError());
            return false;
        }
        return true;
    });
}

bool GPRSystem::stopAcquisition()
{
    return guarded("stopAcquisition", false, [&]() -> bool {
        std::lock_guard<std::mutex> control(_controlLock);
        const bool stopped = _radarInterface->stopAcquisition();
        if (!stopped)
            setLastError(_radarInterface->lastError());
        // Done even if the stop failed, so that a consumer waiting in getSweep returns instead of
        // hanging on.
        if (std::shared_ptr<SweepBuffer> queue = buffer())
            queue->resetNewest();
        return stopped;
    });
}

bool GPRSystem::isRunning() const
{
    return guarded("isRunning", false, [&]() -> bool { return _radarInterface->isRunning(); });
}

bool GPRSystem::timedOut() const
{
    // An idle radar does not count as timed out, whatever the receiver last reported.
    return guarded("timedOut", false,
                   [&]() -> bool { return _radarInterface->isRunning() && _radarInterface->receiverTimedOut(); });
}

Sweep* GPRSystem::getSweep(bool pop)
{
    return guarded("getSweep", static_cast<Sweep*>(nullptr), [&] { return doGetSweep(pop); });
}

// With pop false the result points to this object's own copy: the caller must not delete it, and
// the next such call overwrites it. With pop true the next sweep is taken out of the buffer and
// updates the status, and null means that none came.
Sweep* GPRSystem::doGetSweep(bool pop)
{
    // Held for the wait: a new configuration replaces the buffer, and this
    // one stays until its readers have left it.
    const std::shared_ptr<SweepBuffer> queue = buffer();
    if (!queue)
        return nullptr;
    if (!pop) {
        // Copied whole while the buffer's pointer is held: a push only
        // replaces the pointer, never the sweep read here.
        const std::shared_ptr<const Sweep> newest = queue->newest();
        std::lock_guard<std::mutex> guard(_newestLock);
        *_newest = *newest;
        return _newest.get();
    }
    Sweep* sweep = queue->pop();
    if (!sweep) {
        // Woken by a receiver that gave up: the consumer learns why.
        if (_radarInterface->receiverFailed())
            setLastError(_radarInterface->receiverFailure());
        return nullptr;
    }
    updateStatusFromSweep(sweep);
    return sweep;
}

// Appends to out and returns how many sweeps were added. Zero means there is no buffer or nothing
// came, and the last error is set only if the receiver failed.
int GPRSystem::getSweeps(std::vector<std::unique_ptr<Sweep>>& out)
{
    return guarded("getSweeps", 0, [&]() -> int {
        const std::shared_ptr<SweepBuffer> queue = buffer();
        if (!queue)
            return 0;
        // Marks where the new sweeps begin: with 5 already in out, the status is updated from
        // index 5 on.
        const std::size_t first = out.size();
        const int taken = queue->popAll(out, SweepBuffer::kGatherSweeps, SweepBuffer::kGatherPause);
        if (taken == 0) {
            if (_radarInterface->receiverFailed())
                setLastError(_radarInterface->receiverFailure());
            return 0;
        }
        updateStatusFromSweeps(out, first);
        return taken;
    });
}

int GPRSystem::getBufferSize() const
{
    return guarded("getBufferSize", 0, [&]() -> int {
        const std::shared_ptr<SweepBuffer> queue = buffer();
        return queue ? queue->size() : 0;
    });
}

bool GPRSystem::clearBuffers()
{
    return guarded("clearBuffers", false, [&]() -> bool {
        std::lock_guard<std::mutex> control(_controlLock);
        if (_radarInterface->isRunning()) {
            setLastError(kRunning);
            return false;
        }
        if (std::shared_ptr<SweepBuffer> queue = buffer())
            queue->clear();
        return true;
    });
}

bool GPRSystem::disableHV()
{
    return guarded("disableHV", false, [&]() -> bool {
        std::lock_guard<std::mutex> control(_controlLock);
        if (_radarInterface->isRunning()) {
            setLastError(kRunning);
            return false;
        }
        return _radarInterface->disableHV();
    });
}

// Status.

GPRSystem::RadarStatus GPRSystem::status() const
{
    return guarded("status", RadarStatus(), [&]() -> RadarStatus {
        std::lock_guard<std::mutex> guard(_statusLock);
        return _radarStatus;
    });
}

// Starts the units as connected, the antennas without error bits and the channels without
// calibration results. It only writes ids of the present configuration and removes no others.
// Without a configuration just the battery is reset.
void GPRSystem::setDefaultStatus()
{
    // Fetched first because configuration() takes _lock, which is thus not taken inside
    // _statusLock.
    const Configuration c = configuration();
    std::lock_guard<std::mutex> guard(_statusLock);
    if (c) {
        for (const auto& entry : c->acus())
            _radarStatus.acus[static_cast<int>(entry.first)] = true;
        for (const auto& entry : c->antennas())
            _radarStatus.antennas[static_cast<int>(entry.first)] = 0;
        for (const auto& entry : c->channels())
            _radarStatus.channels[static_cast<int>(entry.first)] = ChannelStatus();
    }
    _radarStatus.battery = kNoBattery;
}

void GPRSystem::setEmptyStatus()
{
    std::lock_guard<std::mutex> guard(_statusLock);
    _radarStatus.antennas.clear();
    _radarStatus.acus.clear();
    _radarStatus.battery = kNoBattery;
}

void GPRSystem::setAntennaError(unsigned int antenna, int error)
{
    std::lock_guard<std::mutex> guard(_statusLock);
    // An antenna not listed yet gets an entry that starts at 0.
    int& word = _radarStatus.antennas[static_cast<int>(antenna)];
    word = keepErrorBit(error, word);
}

// The caller sizes unitStatus, and it is filled as far as both lists reach, in the radar's driving
// order. The battery is the lowest reading among units that answered: 600 and 512 give 512, so 10
// V. It stays 0 when no unit gave a usable reading.
bool GPRSystem::sendStatusCommand(std::vector<int>& unitStatus, float& battery) const
{
    const Configuration c = configuration();
    if (!c)
        return false;
    battery = 0.f;
    const std::size_t n = c->acus().size();
    std::vector<unsigned char> statusBytes(n, static_cast<unsigned char>(kNoAnswer));
    std::vector<unsigned short> readings(n, static_cast<unsigned short>(kNoBatteryReading));
    if (_radarInterface->queryStatus(statusBytes, readings) < 0)
        return false;
    for (std::size_t i = 0; i < unitStatus.size() && i < statusBytes.size(); ++i)
        unitStatus[i] = statusBytes[i];
    int lowest = kNoBatteryReading;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        // A unit that did not answer only repeats the reading before it.
        if (statusBytes[i] == kNoAnswer)
            continue;
        if (readings[i] < lowest) {
            lowest = readings[i];
            battery = static_cast<float>(lowest) * kVoltsPerReading;
        }
    }
    return true;
}

// Has two ways. In an acquisition whose receiver timed out it only tests which units can be
// reached; on an idle radar it queries the status words and the battery.
void GPRSystem::updateStatus()
{
    guarded("updateStatus", [&] {
        const Configuration c = configuration();
        if (!c)
            return;
        if (_radarInterface->isRunning()) {
            // While traces arrive, the sweeps taken from the buffer keep the status up to date, so
            // the units are not disturbed.
            if (!_radarInterface->receiverTimedOut())
                return;
            // Where no ICMP echo may be sent each unit is asked over its own
            // protocol instead (DeviceInterface::testConnection).
            if (!pingAllowed() && !_pingRefusalLogged.exchange(true))
                logMessage("ICMP echoes are not allowed (net.ipv4.ping_group_range): units are asked over UDP", 5);
            // Gathered in a local map, because each question may last up to its timeout and
            // status() would otherwise wait on the lock meanwhile.
            std::map<int, bool> acus;
            for (const auto& entry : c->acus())
                acus[static_cast<int>(entry.first)] = testACUConnection(static_cast<int>(entry.first), kPingTimeoutMs);
            // Traces that came while the units were asked: the radar lives,
            // whatever a question that went unanswered says.
            if (!_radarInterface->receiverTimedOut())
                return;
            // The flag makes the next start program the units again.
            for (const auto& unit : acus)
                if (!unit.second)
                    _programmingInDoubt = true;
            std::lock_guard<std::mutex> guard(_statusLock);
            _radarStatus.acus = acus;
            return;
        }

        std::vector<int> unitStatus(c->acus().size(), kNoAnswer);
        float battery = 0.f;
        if (!sendStatusCommand(unitStatus, battery))
            return;
        std::map<int, bool> acus;
        std::map<int, int> words;
        // Units the radar does not drive (neither the master nor a slave) are
        // never reached.
        for (const auto& entry : c->acus()) {
            acus[static_cast<int>(entry.first)] = false;
            words[static_cast<int>(entry.first)] = 0;
        }
        const std::vector<int> order = unitOrder(*c);
        // Position i is the driving order, not the id: with master 2 and slaves 1 and 3, the first
        // byte belongs to unit 2, the second to unit 1 and the third to unit 3.
        for (std::size_t i = 0; i < order.size() && i < unitStatus.size(); ++i) {
            const bool answered = unitStatus[i] != kNoAnswer;
            if (!answered)
                _programmingInDoubt = true;
            acus[order[i]] = answered;
            words[order[i]] = answered ? unitStatus[i] : 0;
        }
        // Held over all three parts, so a copy made by status() does not mix old and new values.
        std::lock_guard<std::mutex> guard(_statusLock);
        for (const auto& entry : c->antennas()) {
            const auto unit = words.find(static_cast<int>(entry.second.acuID()));
            if (unit == words.end())
                continue;
            int& word = _radarStatus.antennas[static_cast<int>(entry.first)];
            // A silent unit has the word 0, yet an error bit its antennas already had remains.
            word = keepErrorBit(unit->second, word);
        }
        _radarStatus.battery = battery;
        _radarStatus.acus = acus;
    });
}

void GPRSystem::updateStatusFromSweeps(const std::vector<std::unique_ptr<Sweep>>& sweeps, std::size_t first)
{
    // As one sweep after the other, under one lock: each unit ends with its
    // last sweep's bits and every error bit any of them carried.
    const Configuration c = configuration();
    if (!c || first >= sweeps.size())
        return;
    // Gathers one unit's sweeps: bits holds the last status word, errors the error bit of all of
    // them.
    struct Seen {
        int unit;
        int bits;
        int errors;
        uint16_t battery;
    };
    std::vector<Seen> seen;
    uint16_t battery = 0;
    bool any = false;
    const Sweep* previous = nullptr;
    int unit = -1;
    for (std::size_t k = first; k < sweeps.size(); ++k) {
        Sweep* sweep = sweeps[k].get();
        // Sweeps come in runs of one unit.
        if (!previous || sweep->port != previous->port || sweep->host != previous->host)
            unit = getACUFromSweep(sweep);
        // Set before the test for an unknown unit, so that a run of sweeps from an unknown sender
        // is looked up only once.
        previous = sweep;
        if (unit < 0)
            continue;
        auto it = std::find_if(seen.begin(), seen.end(), [unit](const Seen& s) { return s.unit == unit; });
        if (it == seen.end())
            it = seen.insert(seen.end(), Seen{unit, 0, 0, 0});
        it->bits = sweep->header.statusBits;
        it->errors |= sweep->header.statusBits & kAntennaErrorBit;
        battery = sweep->header.battery;
        any = true;
    }
    // No sweep came from a known unit, so the status stays as it was.
    if (!any)
        return;
    std::lock_guard<std::mutex> guard(_statusLock);
    for (const Seen& unit : seen) {
        for (const auto& entry : c->antennas()) {
            if (static_cast<int>(entry.second.acuID()) != unit.unit)
                continue;
            int& word = _radarStatus.antennas[static_cast<int>(entry.first)];
            // Sweeps with the words 8 and then 1 leave bits 1 and errors 8, so the antenna ends
            // with 9, as if they had been handled singly.
            word = keepErrorBit(unit.bits, word | unit.errors);
        }
        _radarStatus.acus[unit.unit] = true;
    }
    // Here the last sweep of a known unit decides, not the lowest reading as in sendStatusCommand.
    _radarStatus.battery = static_cast<float>(battery) * kVoltsPerReading;
}

void GPRSystem::updateStatusFromSweep(Sweep* sweep)
{
    if (!sweep)
        return;
    const Configuration c = configuration();
    if (!c)
        return;
    // Looked up before _statusLock is taken, since the lookup needs _lock. A sweep from an unknown
    // sender changes nothing.
    const int unit = getACUFromSweep(sweep);
    if (unit < 0)
        return;
    std::lock_guard<std::mutex> guard(_statusLock);
    for (const auto& entry : c->antennas()) {
        if (static_cast<int>(entry.second.acuID()) != unit)
            continue;
        int& word = _radarStatus.antennas[static_cast<int>(entry.first)];
        word = keepErrorBit(sweep->header.statusBits, word);
    }
    _radarStatus.acus[unit] = true;
    _radarStatus.battery = static_cast<float>(sweep->header.battery) * kVoltsPerReading;
}

float GPRSystem::getCurrentSpeed()
{
    return guarded("getCurrentSpeed", 0.f, [&]() -> float { return _radarInterface->currentSpeed(); });
}

float GPRSystem::getMaxSpeed() const
{
    return guarded("getMaxSpeed", 0.f, [&]() -> float {
        const Configuration c = configuration();
        return c ? c->maxDataSpeed() : 0.f;
    });
}

// The factor is the voltage at a reading of 1024: with 20, a reading of 512 gives 10, the same as
// in the status.
float GPRSystem::getBatteryFromSweep(Sweep* sweep, float factor) const
{
    return guarded("getBatteryFromSweep", 0.f, [&]() -> float {
        return sweep ? factor / 1024.f * static_cast<float>(sweep->header.battery) : 0.f;
    });
}

// Finds the unit by the sender's address and port, which must both match, and returns -1 for a
// null sweep, a missing configuration or an unknown sender.
int GPRSystem::getACUFromSweep(Sweep* sweep) const
{
    return guarded("getACUFromSweep", -1, [&]() -> int {
        const Configuration c = configuration();
        if (!sweep || !c)
            return -1;
        for (const auto& entry : c->acus())
            if (static_cast<int>(entry.second.port()) == sweep->port && entry.second.ip() == sweep->host)
                return static_cast<int>(entry.first);
        return -1;
    });
}

int GPRSystem::getChannelFromSweep(Sweep* sweep) const
{
    return guarded("getChannelFromSweep", -1, [&]() -> int {
        const Configuration c = configuration();
        if (!sweep || !c)
            return -1;
        const int unit = getACUFromSweep(sweep);
        if (unit < 0)
            return -1;
        // The header counts channels within one unit, from 0. If channels 1 and 2 belong to one
        // unit and 3 and 4 to another, channel 1 in a sweep of the second unit is channel 4 of the
        // configuration.
        int count = 0;
        for (const auto& entry : c->channels()) {
            if (entry.second.acuID() != unit)
                continue;
            if (count == sweep->header.channel)
                return static_cast<int>(entry.first);
            ++count;
        }
        return -1;
    });
}

bool GPRSystem::testACUConnection(int acuId, unsigned int timeoutMs)
{
    return _radarInterface->testACUConnection(acuId, timeoutMs);
}

bool GPRSystem::testSystemConnection(unsigned int timeoutMs)
{
    return _radarInterface->testSystemConnection(timeoutMs);
}

// Calibration.

int GPRSystem::calibration(std::vector<float>& phases, std::vector<int>& codes)
{
    return guarded("calibration", -1, [&] { return doCalibration(phases, codes); });
}

// Appends the results to both vectors. Returns -1 if the radar is not ready, otherwise the
// interface's code, or kCalibratedTimeResetFailed when only the time reset after it failed.
int GPRSystem::doCalibration(std::vector<float>& phases, std::vector<int>& codes)
{
    std::lock_guard<std::mutex> control(_controlLock);
    if (!checkStatusForStart())
        return -1;
    buffer()->clear();
    // The PPS time does not hold through a calibration; resetSynchTime sets it up again at the
    // end.
    _pps->setInvalidTime();
    const Configuration c = configuration();
    {
        std::lock_guard<std::mutex> guard(_statusLock);
        for (const auto& entry : c->channels())
            _radarStatus.channels[static_cast<int>(entry.first)] = ChannelStatus();
    }

    // The caller's vectors may already hold values, so the new results are found by offset: with
    // two old phases, the first calibrated channel is at index 2.
    const std::size_t firstPhase = phases.size();
    const std::size_t firstCode = codes.size();
    const int rc = _radarInterface->calibrate(phases, codes);
    if (rc != 0)
        setLastError(_radarInterface->lastError());

    // The results come unit by unit in the radar's order, each unit's
    // channels by id.
    std::vector<int> channelIds;
    for (int unit : unitOrder(*c))
        for (const RadarSetup::Channel& channel : c->channelsByACU(static_cast<uint32_t>(unit)))
            channelIds.push_back(channel.id());
    {
        std::lock_guard<std::mutex> guard(_statusLock);
        // Stops at the shortest list. After a calibration that broke off, the channels without a
        // result keep the default set above.
        for (std::size_t k = 0;
             k < channelIds.size() && firstPhase + k < phases.size() && firstCode + k < codes.size(); ++k) {
            ChannelStatus& channel = _radarStatus.channels[channelIds[k]];
            channel.phase = phases[firstPhase + k];
            channel.code = codes[firstCode + k];
        }
    }

    // Also runs after a failed calibration, so the time base is set up again in either case.
    const bool reset = resetSynchTime();
    return reset || rc != 0 ? rc : kCalibratedTimeResetFailed;
}

bool GPRSystem::setPhase(int channel, float phase)
{
    return guarded("setPhase", false, [&]() -> bool {
        std::lock_guard<std::mutex> control(_controlLock);
        if (_radarInterface->isRunning()) {
            setLastError(kRunning);
            return false;
        }
        if (!_radarInterface->setPhase(channel, phase))
            return false;
        // The status changes only after the radar interface took the phase. The code goes to 0, so
        // that one from an earlier calibration does not stand beside a phase it did not give.
        std::lock_guard<std::mutex> guard(_statusLock);
        ChannelStatus& status = _radarStatus.channels[channel];
        status.phase = phase;
        status.code = 0;
        return true;
    });
}

bool GPRSystem::startWheelCalibration()
{
    return guarded("startWheelCalibration", false, [&]() -> bool {
        std::lock_guard<std::mutex> control(_controlLock);
        setLastError("");
        if (!checkStatusForStart())
            return false;
        std::shared_ptr<WheelCalibrator> calibrator;
        {
            std::lock_guard<std::mutex> guard(_lock);
            calibrator = _wheelCalibrator;
        }
        if (!calibrator)
            return false;
        // Sweeps of an earlier run must not be mixed with those of the calibration.
        buffer()->clear();
        const bool started = calibrator->start(kWheelCalibrationTarget);
        if (!started)
            setLastError(calibrator->lastError());
        return started;
    });
}

bool GPRSystem::stopWheelCalibration()
{
    return guarded("stopWheelCalibration", false, [&]() -> bool {
        std::lock_guard<std::mutex> control(_controlLock);
        setLastError("");
        std::shared_ptr<WheelCalibrator> calibrator;
        {
            std::lock_guard<std::mutex> guard(_lock);
            calibrator = _wheelCalibrator;
        }
        if (!calibrator)
            return false;
        const bool stopped = calibrator->stop();
        // The calibrator's text is passed on even when the stop succeeded, so a trouble during the
        // run still reaches the caller.
        if (!calibrator->lastError().empty())
            setLastError(calibrator->lastError());
        return stopped;
    });
}

int GPRSystem::wheelCalibrationProgress() const
{
    return guarded("wheelCalibrationProgress", 0, [&]() -> int {
        std::shared_ptr<WheelCalibrator> calibrator;
        {
            std::lock_guard<std::mutex> guard(_lock);
            calibrator = _wheelCalibrator;
        }
        return calibrator ? calibrator->progress() : 0;
    });
}

// Divides the distance travelled by the steps counted, so the result has the unit of distance: 10
// over 2000 steps gives 0.005. Without a calibrator or without steps it returns -1, which also
// avoids a division by zero.
float GPRSystem::computeEncoderWheelStep(float distance) const
{
    return guarded("computeEncoderWheelStep", -1.f, [&]() -> float {
        std::shared_ptr<WheelCalibrator> calibrator;
        {
            std::lock_guard<std::mutex> guard(_lock);
            calibrator = _wheelCalibrator;
        }
        if (!calibrator)
            return -1.f;
        const int steps = calibrator->steps();
        return steps == 0 ? -1.f : distance / static_cast<float>(steps);
    });
}

// External devices.

std::map<unsigned int, ExternalDevice*> GPRSystem::getExternalDevices()
{
    typedef std::map<unsigned int, ExternalDevice*> Devices;
    return guarded("getExternalDevices", Devices(), [&]() -> Devices {
        std::map<unsigned int, ExternalDevice*> devices;
        if (_pps->isAvailable())
            devices[_pps->id()] = _pps.get();
        if (_markerSpray->isAvailable())
            devices[_markerSpray->id()] = _markerSpray.get();
        return devices;
    });
}

ExternalDevice* GPRSystem::getExternalDeviceByType(ExternalDevice::ExternalDeviceType type)
{
    return guarded("getExternalDeviceByType", static_cast<ExternalDevice*>(nullptr), [&]() -> ExternalDevice* {
        // Searches the available devices only, so one that exists but is not available gives null,
        // as it does in getExternalDevice.
        for (const auto& entry : getExternalDevices())
            if (entry.second->type() == type)
                return entry.second;
        return nullptr;
    });
}

ExternalDevice* GPRSystem::getExternalDevice(unsigned int id)
{
    return guarded("getExternalDevice", static_cast<ExternalDevice*>(nullptr), [&]() -> ExternalDevice* {
        const std::map<unsigned int, ExternalDevice*> devices = getExternalDevices();
        const auto found = devices.find(id);
        return found == devices.end() ? nullptr : found->second;
    });
}

// Diagnostics.

void GPRSystem::enableDebugLog(bool, bool toConsole, int verbosity, std::ostream* out)
{
    guarded("enableDebugLog", [&] {
        setDebugLogger(std::make_shared<Logger>("DefaultLog", Logger::levelForVerbosity(verbosity), toConsole, out));
    });
}

}  // namespace GPR
