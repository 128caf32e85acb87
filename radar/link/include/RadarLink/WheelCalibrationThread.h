#pragma once
// The thread that measures the travel of the survey wheel during a wheel
// calibration. It starts a time-triggered acquisition, takes the oldest
// sweep from the radar's sweep buffer, drops the others queued behind it,
// and records the sweep's wheel counter whenever it changed. The travel is
// the distance between the first and the last count recorded, in the
// shorter direction around the 16-bit counter, at four counts per step.
//
// The thread is the buffer's consumer while it runs; the radar interface is
// not owned and must outlive it. Its travel is read under its lock by host
// threads. Each calibration starts from its own first count.

#include <RadarLink/RadarLinkExport.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace GPR {

class RadarInterface;

class RADARLINK_EXPORT WheelCalibrationThread {
public:
    explicit WheelCalibrationThread(RadarInterface* radarInterface);
    // Ends the loop, waits for it and stops the acquisition.
    virtual ~WheelCalibrationThread();

    WheelCalibrationThread(const WheelCalibrationThread&) = delete;
    WheelCalibrationThread& operator=(const WheelCalibrationThread&) = delete;

    // Starts the acquisition (time-triggered, receive time-out 1000 ms,
    // answers expected) and, when it runs, the thread; target is the
    // number of steps that counts as 100 %. False when already running or
    // when the acquisition does not start (the radar interface tells why).
    bool start(int target);
    bool isRunning() const { return _running; }
    // Whole steps travelled so far.
    int steps() const;
    // floor(steps travelled / target x 100); beyond 100 when pushed further.
    // 0 for a target of 0 or less.
    int progressPercent() const;
    // Why the thread ended early; empty when it did not.
    std::string failure() const;

    // Counts between two readings of the 16-bit counter, the shorter way
    // round: 0 -> 8 and 8 -> 0 are both 8, 65534 -> 2 is 4.
    static unsigned int travelCounts(uint16_t first, uint16_t last);

private:
    // The thread, named "WheelCalThread".
    void run();
    void sample();
    void record(uint16_t count);

    std::thread _thread;
    std::mutex _startLock;
    std::condition_variable _startedEvent;
    bool _started = false;
    mutable std::mutex _lock;
    RadarInterface* _radarInterface;
    int _target = 0;
    float _progress = 0.f;
    std::string _failure;
    std::atomic<bool> _running{false};
    std::atomic<bool> _finished{true};
    // This thread asked for an acquisition (even a refused one) that its
    // end stops.
    bool _acquiring = false;
    // The loop's own.
    bool _haveCount = false;
    uint16_t _firstCount = 0;
    uint16_t _lastCount = 0;
};

}  // namespace GPR
