/*
 * Runs a live acquisition: sweeps go from the radar driver to the engine, which records them in a
 * swath. system_initRadar() programs the radar, which system_startAcquisition() does not do; the
 * start opens a swath, starts the driver and launches two threads. The consumer hands sweeps to
 * the engine, while the pump feeds positions, flushes and refreshes the cached radar status.
 * system_stopAcquisition() ends driver, consumer, pump and swath, in that order. Separate mutexes
 * guard the last error, the cached status and the pump's stop flag.
 */
#include <AppSteward/AcquisitionInterface.h>

#include "Engine.h"

#include <chrono>
#include <exception>
#include <iostream>

namespace AppSteward {
namespace {

const auto wakeRepeat = std::chrono::milliseconds(1);
const auto flushPeriod = std::chrono::milliseconds(200);
// The pump's tick. The flush and status periods are tested once a tick, so with little work per
// tick a flush comes at about the tenth (200 / 20) and a status refresh at about the twenty-fifth
// (500 / 20).
const auto positionPeriod = std::chrono::milliseconds(20);
const auto statusPeriod = std::chrono::milliseconds(500);

}  // namespace

AcquisitionInterface::AcquisitionInterface() : AcquisitionInterface(RadarDriver::createDefault()) {}

AcquisitionInterface::AcquisitionInterface(std::unique_ptr<RadarDriver> driver)
    : ApplicationInterface(true), _driver(std::move(driver))
{
}

AcquisitionInterface::~AcquisitionInterface()
{
    // Stops in the destructor's body, while the driver and the base's engine still exist: both
    // threads use them, and destroying a std::thread that is still joinable ends the program.
    system_stopAcquisition();
}

void AcquisitionInterface::setRadarConfiguration(
    const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration)
{
    ApplicationInterface::setRadarConfiguration(configuration);
    if (_running) return;  // the radar keeps its configuration while it acquires
    // A null configuration reaches the engine but not the driver. With no return value, a refusal
    // by the driver shows only in getLastError().
    if (configuration && !_driver->setConfiguration(configuration)) {
        std::lock_guard<std::mutex> lock(_errorMutex);
        _error = _driver->lastError();
    }
}

bool AcquisitionInterface::system_initRadar(ProgressCallback progress, MessageCallback message,
                                            StatusCallback status)
{
    {
        std::lock_guard<std::mutex> lock(_errorMutex);
        _error.clear();
    }
    // Locks _errorMutex itself, so it must not be called with that mutex held; the clearing above
    // has its own block for this reason.
    auto fail = [this](const std::string& text) {
        std::lock_guard<std::mutex> lock(_errorMutex);
        _error = text;
        return false;
    };
    if (_running) return fail("Acquisition running");
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration = getRadarConfiguration();
    if (!configuration) return fail("Radar configuration not set");
    PositioningSystem* positioning = engine().positioningSystem();
    bool pps = positioning && positioning->type() == PositioningSystem::PPS;
    // Also called with PPS off, then with default parameters; a refusal ends the initialisation
    // only when PPS is in use.
    if (!_driver->setPPS(pps, pps ? positioning->ppsParameters() : PPSParameters()) && pps)
        return fail(_driver->lastError());
    if (!_driver->program(progress, message, status)) return fail(_driver->lastError());
    return true;
}

std::string AcquisitionInterface::getLastError() const
{
    std::lock_guard<std::mutex> lock(_errorMutex);
    if (!_error.empty()) return _error;
    return ApplicationInterface::getLastError();
}

bool AcquisitionInterface::system_startAcquisition(bool pull, unsigned timeoutMs)
{
    // Held until the method returns: getLastError(), or a new thread that fails at once, waits for
    // the outcome of the start.
    std::lock_guard<std::mutex> errorLock(_errorMutex);
    _error.clear();
    if (_running) {
        _error = "Acquisition running";
        return false;
    }
    // The swath is opened before the radar starts, so that the first sweep already has a place to
    // go.
    if (!engine().beginSwath(pull)) {
        _error = engine().lastError();
        return false;
    }
    if (!_driver->start(timeoutMs)) {
        _error = _driver->lastError();
        // Undoes beginSwath() so that a failed start leaves no empty swath; the id is read before
        // the swath ends because eraseSwath() needs it afterwards.
        int id = engine().currentSwathId();
        engine().endSwath();
        engine().eraseSwath(id);
        return false;
    }
    // An earlier stop left both flags true: the new consumer would skip its waiting loop, and the
    // next stop would skip its wake-ups and could block in the join.
    _stopConsumer = false;
    _consumerDone = false;
    {
        std::lock_guard<std::mutex> lock(_pumpMutex);
        _stopPump = false;
    }
    _running = true;
    _consumer = std::thread(&AcquisitionInterface::consume, this);
    _pump = std::thread(&AcquisitionInterface::pump, this);
    return true;
}

bool AcquisitionInterface::system_stopAcquisition()
{
    if (!_running) return true;
    // The radar first, so that nothing arrives after the consumer's last look.
    bool stopped = _driver->stop();
    _stopConsumer = true;
    // A wake-up given before the consumer waits is not kept: repeat it
    // until the consumer has left.
    while (!_consumerDone) {
        _driver->wake();
        std::this_thread::sleep_for(wakeRepeat);
    }
    if (_consumer.joinable()) _consumer.join();
    {
        // Changed under the mutex so that the pump cannot miss the notification between testing
        // the flag and waiting, which would delay the stop until the next tick.
        std::lock_guard<std::mutex> lock(_pumpMutex);
        _stopPump = true;
    }
    _pumpWake.notify_all();
    // The pump leaves after the consumer, so its last flush comes after the last sweeps were
    // handed over; the swath is closed once neither thread can add to it.
    if (_pump.joinable()) _pump.join();
    engine().endSwath();
    _running = false;
    if (!stopped) {
        std::lock_guard<std::mutex> lock(_errorMutex);
        _error = _driver->lastError();
    }
    return stopped;
}

bool AcquisitionInterface::isRunning() const
{
    return _running;
}

// Only reports: _running stays true after a thread has failed, and system_stopAcquisition() is
// still needed to join the threads and close the swath.
void AcquisitionInterface::threadFailed(const std::string& what)
{
    std::cerr << what << std::endl;
    std::lock_guard<std::mutex> lock(_errorMutex);
    _error = what;
}

void AcquisitionInterface::consume()
{
    // Nothing may leave the thread: a failure stops the intake, keeps the
    // sweeps recorded and says why in the last error.
    try {
        // What the radar has queued goes on to the engine at once: one
        // hand-off for all, not one a sweep.
        std::vector<RadarSweep> sweeps;
        while (!_stopConsumer) {
            sweeps.clear();
            if (_driver->waitSweeps(sweeps)) engine().addSweeps(sweeps);
        }
        // Fetches what was still queued when the stop flag ended the loop; the count is tested
        // first so that takeSweep() is not called on an empty queue.
        RadarSweep sweep;
        while (_driver->pendingSweeps() > 0 && _driver->takeSweep(sweep)) engine().addSweep(std::move(sweep));
    } catch (const std::exception& e) {
        threadFailed(std::string("Acquisition failed: ") + e.what());
    } catch (...) {
        threadFailed("Acquisition failed: unknown exception");
    }
    // Reached after an exception too; otherwise system_stopAcquisition() would repeat its wake-ups
    // for ever.
    _consumerDone = true;
}

void AcquisitionInterface::pump()
{
    typedef std::chrono::steady_clock Clock;
    try {
        Clock::time_point lastFlush = Clock::now(), lastStatus = lastFlush;
        std::unique_lock<std::mutex> lock(_pumpMutex);
        while (!_stopPump) {
            _pumpWake.wait_for(lock, positionPeriod, [this] { return _stopPump; });
            if (_stopPump) break;
            // The work runs unlocked so that a stop can set the flag without waiting for a flush
            // or the driver; wait_for() and the loop's test need the lock again.
            lock.unlock();
            engine().pumpPositions();
            Clock::time_point now = Clock::now();
            if (now - lastFlush >= flushPeriod) {
                engine().flush();
                lastFlush = now;
            }
            if (now - lastStatus >= statusPeriod) {
                RadarStatus status = _driver->refreshStatus();
                std::lock_guard<std::mutex> statusLock(_statusMutex);
                _cachedStatus = status;
                lastStatus = now;
            }
            lock.lock();
        }
        if (lock.owns_lock()) lock.unlock();
        engine().pumpPositions();
        engine().flush();
    } catch (const std::exception& e) {
        threadFailed(std::string("Position pump failed: ") + e.what());
    } catch (...) {
        threadFailed("Position pump failed: unknown exception");
    }
}

AcquisitionInterface::RadarStatus AcquisitionInterface::system_getRadarStatus()
{
    // During an acquisition the pump asks the driver and callers get its last answer, normally
    // about half a second old at most. Before the pump's first refresh this is the status stored
    // earlier.
    if (_running) {
        std::lock_guard<std::mutex> lock(_statusMutex);
        return _cachedStatus;
    }
    RadarStatus status = _driver->refreshStatus();
    std::lock_guard<std::mutex> lock(_statusMutex);
    _cachedStatus = status;
    return status;
}

float AcquisitionInterface::system_getCurrentSpeed() { return _driver->currentSpeed(); }
float AcquisitionInterface::system_getMaxSpeed() { return _driver->maxSpeed(); }
bool AcquisitionInterface::system_testEthernetConnection() { return _driver->testConnection(); }
bool AcquisitionInterface::system_isMarkerSprayAvailable() { return _driver->isMarkerSprayAvailable(); }
bool AcquisitionInterface::system_isMarkerSprayConnected() { return _driver->isMarkerSprayConnected(); }
bool AcquisitionInterface::system_activeMarkerSpray(unsigned mask) { return _driver->activateMarkerSpray(mask); }
bool AcquisitionInterface::system_startWheelCalibration()
{
    // Refused while acquiring, without touching the driver or the last error.
    if (_running) return false;
    return _driver->startWheelCalibration();
}
bool AcquisitionInterface::system_stopWheelCalibration() { return _driver->stopWheelCalibration(); }
int AcquisitionInterface::system_wheelCalibrationProgress() { return _driver->wheelCalibrationProgress(); }
float AcquisitionInterface::system_computeWheelStep(float length) { return _driver->computeWheelStep(length); }

void AcquisitionInterface::processing_updateChannelsStatus() { engine().updateChannelsStatus(); }

void AcquisitionInterface::processing_getChannelPosition(int channelId, DataType, float& x, float& y,
                                                         float& d) const
{
    engine().channelPosition(channelId, x, y, d);
}

float AcquisitionInterface::processing_getArrayPosition(int arrayId) const { return engine().arrayPosition(arrayId); }
float AcquisitionInterface::processing_getMarkingPosition() const { return engine().markingPosition(); }
float AcquisitionInterface::processing_getCurrentAngle() const { return engine().currentAngle(); }
void AcquisitionInterface::processing_setSwathType(bool transversal) { engine().setSwathType(transversal); }
void AcquisitionInterface::processing_resetCalibration() { engine().resetCalibration(); }
void AcquisitionInterface::processing_setProcessingMask(unsigned mask) { engine().setProcessingMask(mask); }
void AcquisitionInterface::positioning_setDataTimeout(int milliseconds) { engine().setDataTimeout(milliseconds); }
void AcquisitionInterface::processing_setPositionDirectionBackward(bool backward)
{
    engine().setPositionDirectionBackward(backward);
}
void AcquisitionInterface::processing_setPositionOffset(double offset) { engine().setPositionOffset(offset); }

}  // namespace AppSteward
