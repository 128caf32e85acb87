/*
 * Keeps the last time read from a radar unit, refreshed on request and periodically by a
 * background thread. Each reading goes through store, which decides whether it replaces the old
 * value; 0 means that no valid time is known. One mutex guards the time and the failure text,
 * another the start handshake. The thread skips readings while the interface reports that it is
 * running.
 */
#include <RadarLink/SynchronizationThread.h>

#include <RadarLink/Logger.h>
#include <RadarLink/RadarInterface.h>

#include <pthread.h>

#include <chrono>
#include <system_error>

namespace GPR {

namespace {

typedef std::chrono::steady_clock Clock;

const int kPauseMs = 10;
// The return code that leaves the previous time in place.
const int kBusy = -10;

}  // namespace

SynchronizationThread::SynchronizationThread(RadarInterface* radarInterface, unsigned int signalMode,
                                             unsigned int signalFlag)
    : _radarInterface(radarInterface), _signalMode(static_cast<int>(signalMode)),
      _signalFlag(static_cast<int>(signalFlag))
{
}

// Blocks until the loop sees the flag, which takes up to one pause plus a reading in progress.
SynchronizationThread::~SynchronizationThread()
{
    _running = false;
    if (_thread.joinable())
        _thread.join();
}

// For example, code 0 with time 500 stores 500, code -3 stores 0, and the busy code changes
// nothing.
int64_t SynchronizationThread::store(int rc, long long time)
{
    std::lock_guard<std::mutex> guard(_lock);
    if (rc == kBusy)
        return _lastSyncTime;
    // A unit that failed the exchange gives minus the command's id, not a
    // time: that counts as a failed reading.
    _lastSyncTime = rc >= 0 && time > 0 ? time : 0;
    return _lastSyncTime;
}

// The exchange runs outside the lock, so lastSyncTime does not wait for it. Without an interface
// the stored time becomes 0.
int64_t SynchronizationThread::syncNow()
{
    if (!_radarInterface)
        return store(-1, 0);
    long long time = 0;
    const int rc = _radarInterface->timeSync(_signalMode, _signalFlag, time);
    return store(rc, time);
}

int64_t SynchronizationThread::lastSyncTime() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _lastSyncTime;
}

void SynchronizationThread::invalidate()
{
    std::lock_guard<std::mutex> guard(_lock);
    _lastSyncTime = 0;
}

// Takes one reading on the caller's thread before starting the loop. A repeated call only sets the
// new period and reads again; a loop that has ended is not restarted.
void SynchronizationThread::start(int periodMs)
{
    _periodMs = periodMs;
    syncNow();
    if (_running || _thread.joinable())
        return;
    // Set before the thread exists, so that a destructor right after the
    // start always finds the thread to end.
    _running = true;
    {
        std::lock_guard<std::mutex> guard(_startLock);
        _started = false;
    }
    try {
        _thread = std::thread(&SynchronizationThread::run, this);
    } catch (const std::system_error& e) {
        _running = false;
        logMessage(std::string("SynchronizationThread: ") + e.what(), 3);
        return;
    }
    std::unique_lock<std::mutex> lock(_startLock);
    // The predicate covers a thread that reported before this wait began.
    _startedEvent.wait(lock, [this] { return _started; });
}

void SynchronizationThread::run()
{
    // Linux allows 15 characters here, exactly the length of this name.
    pthread_setname_np(pthread_self(), "Synchronization");
    {
        std::lock_guard<std::mutex> guard(_startLock);
        _started = true;
    }
    _startedEvent.notify_all();
    // Nothing may leave the thread: a failure ends the periodic readings,
    // and the time stays the last one read.
    std::string failure;
    try {
        loop();
    } catch (const std::exception& e) {
        failure = std::string("Synchronization failed: ") + e.what();
    } catch (...) {
        failure = "Synchronization failed: unknown exception";
    }
    if (!failure.empty()) {
        logMessage("SynchronizationThread: " + failure, 3);
        std::lock_guard<std::mutex> guard(_lock);
        _failure = failure;
    }
    _running = false;
}

std::string SynchronizationThread::failure() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _failure;
}

void SynchronizationThread::loop()
{
    Clock::time_point last = Clock::now();
    while (_running) {
        if (_radarInterface)
            _radarInterface->faults().pass("synchronization");
        const Clock::time_point now = Clock::now();
        // The period is checked once per pause, so 1000 ms means a reading after roughly 1000 to
        // 1010 ms. While the interface is running, last stays put, and an overdue reading follows
        // soon after it stops.
        if (now - last >= std::chrono::milliseconds(_periodMs.load()) && _radarInterface &&
            !_radarInterface->isRunning()) {
            last = now;
            syncNow();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
    }
}

}  // namespace GPR
