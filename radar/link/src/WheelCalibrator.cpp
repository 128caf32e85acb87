/*
 * Guards one wheel calibration at a time behind _lock and keeps its step count after it has ended.
 * start() creates the worker and stop() takes its results before destroying it. A worker that
 * ended by itself still counts as present, so stop() must come before the next start().
 */
#include <RadarLink/WheelCalibrator.h>

#include <RadarLink/RadarInterface.h>
#include <RadarLink/WheelCalibrationThread.h>

namespace GPR {

WheelCalibrator::WheelCalibrator(RadarInterface* radarInterface) : _radarInterface(radarInterface) {}

WheelCalibrator::~WheelCalibrator() { stop(); }

bool WheelCalibrator::start(int target)
{
    std::lock_guard<std::mutex> guard(_lock);
    _lastError.clear();
    if (_thread) {
        _lastError = "Wheel calibration already running";
        return false;
    }
    _keptSteps = 0;
    std::unique_ptr<WheelCalibrationThread> thread(new WheelCalibrationThread(_radarInterface));
    if (!thread->start(target)) {
        // Read before the return destroys the refused worker, whose destructor stops the
        // acquisition.
        _lastError = _radarInterface ? _radarInterface->lastError() : std::string();
        return false;
    }
    _thread = std::move(thread);
    return true;
}

bool WheelCalibrator::stop()
{
    std::unique_ptr<WheelCalibrationThread> thread;
    {
        std::lock_guard<std::mutex> guard(_lock);
        if (!_thread)
            return true;
        // Steps and failure text live in the worker and must be copied before it goes. From the
        // swap on, steps() answers from _keptSteps.
        _keptSteps = _thread->steps();
        _lastError = _thread->failure();
        thread.swap(_thread);
    }
    // Outside the lock: the end may wait up to a receive time-out, and the
    // kept count is already there for steps().
    thread.reset();
    return true;
}

bool WheelCalibrator::isRunning() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _thread && _thread->isRunning();
}

int WheelCalibrator::steps() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _thread ? _thread->steps() : _keptSteps;
}

int WheelCalibrator::progress() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _thread ? _thread->progressPercent() : 0;
}

std::string WheelCalibrator::lastError() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _lastError;
}

}  // namespace GPR
