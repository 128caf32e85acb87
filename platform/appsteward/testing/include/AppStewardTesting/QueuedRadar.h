/*
 * Hands sweeps from queueing threads to a taking thread in first-in, first-out order. One mutex
 * guards the queue, the pending wake-up, the status, the configuration and the error text, while
 * the running flag is atomic and read without it. A taker either polls with takeSweep, which
 * returns at once, or blocks in waitSweep until a sweep or a wake-up comes.
 */
#pragma once
// A radar for tests and benchmarks of the engine: it hands the engine the
// sweeps queued, reports the status set, keeps the configuration given,
// programs at once without calling back, and answers every other question
// plainly (no marker spray, wheel calibration that starts and never
// advances). Derived test radars override what their cases need.
//
// Any thread may queue; the engine's thread takes.

#include <AppSteward/RadarDriver.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace AppStewardTesting {

class QueuedRadar : public AppSteward::RadarDriver {
public:
    void queue(AppSteward::RadarSweep sweep)
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _queue.push_back(std::move(sweep));
        }
        // Notified after the lock is released, so the woken thread need not wait for the mutex;
        // one sweep can serve only one waiter.
        _arrived.notify_one();
    }
    void queue(int channel, uint16_t wheel, const std::vector<int16_t>& samples)
    {
        // The samples are copied, so the caller may reuse its buffer; fields not set here keep
        // what RadarSweep gives them.
        AppSteward::RadarSweep s;
        s.channelId = channel;
        s.wheelCount = wheel;
        s.samples = samples;
        queue(std::move(s));
    }
    // True once the last sweep has been taken, which does not mean that the taker has finished
    // with it.
    bool drained()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _queue.empty();
    }
    void setStatus(const AppSteward::RadarStatus& status)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _status = status;
    }

    bool setConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration) override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The object is shared with the caller, not copied.
        _configuration = configuration;
        return true;
    }
    bool program(AppSteward::ProgressCallback, AppSteward::MessageCallback, AppSteward::StatusCallback) override
    {
        return true;
    }
    bool start(unsigned) override
    {
        // Only the flag changes: the queue is kept over start and stop, and sweeps can be taken in
        // either state.
        _running = true;
        return true;
    }
    bool stop() override
    {
        // Cleared before the wake-up, so that a waiter released by it already finds isRunning()
        // false.
        _running = false;
        wake();
        return true;
    }
    bool isRunning() const override { return _running; }
    int pendingSweeps() override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return static_cast<int>(_queue.size());
    }
    bool takeSweep(AppSteward::RadarSweep& sweep) override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_queue.empty())
            return false;
        sweep = std::move(_queue.front());
        _queue.pop_front();
        return true;
    }
    bool waitSweep(AppSteward::RadarSweep& sweep) override
    {
        std::unique_lock<std::mutex> lock(_mutex);
        // The condition is checked under the lock before sleeping, so a sweep or wake-up that came
        // earlier is not missed.
        _arrived.wait(lock, [this] { return !_queue.empty() || _wakeups > 0; });
        // One return uses up the wake-up, even when it delivers a sweep; false means woken with
        // the queue empty.
        if (_wakeups > 0) --_wakeups;
        if (_queue.empty())
            return false;
        sweep = std::move(_queue.front());
        _queue.pop_front();
        return true;
    }
    void wake() override
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Set, not counted: two calls before the next wait release it once.
            _wakeups = 1;
        }
        _arrived.notify_all();
    }
    AppSteward::RadarStatus refreshStatus() override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _status;
    }
    float currentSpeed() override { return 0.0f; }
    float maxSpeed() override { return 0.0f; }
    bool testConnection() override { return true; }
    bool isMarkerSprayAvailable() override { return false; }
    bool isMarkerSprayConnected() override { return false; }
    bool activateMarkerSpray(unsigned) override { return false; }
    bool startWheelCalibration() override { return true; }
    bool stopWheelCalibration() override { return true; }
    int wheelCalibrationProgress() override { return 0; }
    float computeWheelStep(float distance) override { return distance; }
    bool setPPS(bool, const AppSteward::PPSParameters&) override { return true; }
    std::string lastError() const override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _error;
    }

protected:
    void setError(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _error = text;
    }
    // The returned pointer keeps the configuration alive after a later setConfiguration; the lock
    // covers the pointer, not the object's contents.
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _configuration;
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex _mutex;
    std::condition_variable _arrived;
    int _wakeups = 0;
    std::deque<AppSteward::RadarSweep> _queue;
    AppSteward::RadarStatus _status;
    std::shared_ptr<RadarSetup::RadarConfiguration> _configuration;
    std::string _error;
    std::atomic<bool> _running{false};
};

}  // namespace AppStewardTesting
