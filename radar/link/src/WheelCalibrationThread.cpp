#include <RadarLink/WheelCalibrationThread.h>

#include <RadarLink/Logger.h>
#include <RadarLink/RadarInterface.h>
#include <RadarLink/SweepBuffer.h>

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <system_error>

namespace GPR {

namespace {

const unsigned int kReceiveTimeoutMs = 1000;
const float kStepsPerCount = 0.25f;

}  // namespace

WheelCalibrationThread::WheelCalibrationThread(RadarInterface* radarInterface) : _radarInterface(radarInterface) {}

WheelCalibrationThread::~WheelCalibrationThread()
{
    _running = false;
    if (_thread.joinable()) {
        // The loop may wait in the buffer for a sweep that no longer comes
        // (a stopped acquisition). A null push wakes it; a wake-up given
        // before it waits is lost, hence the repetition.
        SweepBuffer* buffer = _radarInterface ? _radarInterface->buffer() : nullptr;
        while (!_finished) {
            if (buffer)
                buffer->push(nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        _thread.join();
    }
    if (_acquiring)
        _radarInterface->stopAcquisition();
}

unsigned int WheelCalibrationThread::travelCounts(uint16_t first, uint16_t last)
{
    const unsigned int forward = static_cast<uint16_t>(last - first);
    const unsigned int backward = static_cast<uint16_t>(first - last);
    return std::min(forward, backward);
}

bool WheelCalibrationThread::start(int target)
{
    if (_running || _thread.joinable() || !_radarInterface)
        return false;
    {
        std::lock_guard<std::mutex> guard(_lock);
        _target = target;
        _progress = 0.f;
    }
    _haveCount = false;
    // A start that a unit refuses may still have started the others: the
    // end of this object stops the acquisition either way.
    _acquiring = true;
    if (!_radarInterface->startTimeTriggered(kReceiveTimeoutMs, true, 0))
        return false;
    _running = true;
    _finished = false;
    try {
        _thread = std::thread(&WheelCalibrationThread::run, this);
    } catch (const std::system_error& e) {
        _running = false;
        _finished = true;
        _acquiring = false;
        _radarInterface->stopAcquisition();
        logMessage(std::string("WheelCalibrationThread: ") + e.what(), 3);
        return false;
    }
    // The thread has started; start()'s wait below ends as soon as run()
    // signals, also when run() then fails.
    std::unique_lock<std::mutex> lock(_startLock);
    _startedEvent.wait(lock, [this] { return _started; });
    return true;
}

int WheelCalibrationThread::steps() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return static_cast<int>(std::floor(_progress));
}

std::string WheelCalibrationThread::failure() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _failure;
}

int WheelCalibrationThread::progressPercent() const
{
    std::lock_guard<std::mutex> guard(_lock);
    if (_target <= 0)
        return 0;
    return static_cast<int>(std::floor(_progress / static_cast<float>(_target) * 100.f));
}

void WheelCalibrationThread::record(uint16_t count)
{
    if (_haveCount && count == _lastCount)
        return;
    if (!_haveCount) {
        _firstCount = count;
        _haveCount = true;
    }
    _lastCount = count;
    const unsigned int value = travelCounts(_firstCount, _lastCount);
    std::cout << value << std::endl;
    std::lock_guard<std::mutex> guard(_lock);
    _progress = static_cast<float>(value) * kStepsPerCount;
}

void WheelCalibrationThread::run()
{
    pthread_setname_np(pthread_self(), "WheelCalThread");
    {
        std::lock_guard<std::mutex> guard(_startLock);
        _started = true;
    }
    _startedEvent.notify_all();
    // Nothing may leave the thread: a failure ends the calibration, which
    // then reports not running; the count so far stays.
    std::string failure;
    try {
        sample();
    } catch (const std::exception& e) {
        failure = std::string("WheelCalibrationThread failed: ") + e.what();
    } catch (...) {
        failure = "WheelCalibrationThread failed: unknown exception";
    }
    if (!failure.empty()) {
        logMessage(failure, 3);
        std::lock_guard<std::mutex> guard(_lock);
        _failure = failure;
    }
    _running = false;
    _finished = true;
}

void WheelCalibrationThread::sample()
{
    SweepBuffer* buffer = _radarInterface->buffer();
    while (_running && buffer) {
        _radarInterface->faults().pass("wheel calibration");
        Sweep* sweep = buffer->pop();
        if (sweep) {
            const uint16_t count = sweep->header.wheelCount;
            delete sweep;
            // Only the newest position matters: the queue behind it goes.
            buffer->clear();
            record(count);
        }
        std::this_thread::yield();
    }
}

}  // namespace GPR
