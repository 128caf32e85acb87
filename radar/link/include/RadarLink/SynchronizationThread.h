#pragma once
// The thread that keeps the PPS time of the master unit: it reads the unit's
// clock once at the start and then every period while no acquisition runs,
// and keeps the last time read (seconds since 1970-01-01 UTC as the unit
// reports it; 0 when the last reading failed).
//
// It only tries the radar interface's lock: when a host operation holds it
// the reading is skipped and the previous time kept, so the thread never
// waits for the host. The radar interface is not owned and must outlive the
// thread.

#include <RadarLink/RadarLinkExport.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace GPR {

class RadarInterface;

class RADARLINK_EXPORT SynchronizationThread {
public:
    SynchronizationThread(RadarInterface* radarInterface, unsigned int signalMode, unsigned int signalFlag);
    // Ends the loop and waits for it: one 10 ms pause and a reading in
    // progress at most.
    virtual ~SynchronizationThread();

    SynchronizationThread(const SynchronizationThread&) = delete;
    SynchronizationThread& operator=(const SynchronizationThread&) = delete;

    // One reading now, then the loop (started once) every periodMs.
    void start(int periodMs);
    // One reading: the new time, 0 when it failed, the previous one when
    // the radar interface was busy.
    int64_t syncNow();
    int64_t lastSyncTime() const;
    // The time becomes 0 (invalid) until the next reading.
    void invalidate();
    bool isRunning() const { return _running; }
    // Why the loop ended, when something it did not foresee ended it;
    // empty while it runs or after an ordinary end.
    std::string failure() const;

private:
    // The thread, named "Synchronization".
    void run();
    void loop();
    // Stores the outcome of one reading under the lock; returns the time kept.
    int64_t store(int rc, long long time);

    std::thread _thread;
    std::mutex _startLock;
    std::condition_variable _startedEvent;
    bool _started = false;
    mutable std::mutex _lock;
    RadarInterface* _radarInterface;
    int _signalMode;
    int _signalFlag;
    std::atomic<int> _periodMs{0};
    std::atomic<bool> _running{false};
    int64_t _lastSyncTime = 0;
    std::string _failure;
};

}  // namespace GPR
