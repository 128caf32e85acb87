#pragma once
// The controller of a wheel calibration: the cart is pushed over a known
// distance while the units acquire time-triggered and a calibration thread
// counts the wheel's steps; the host divides the distance by the count.
//
// Between start and stop a calibration thread exists; stop keeps its step
// count. The radar interface is not owned and must outlive the calibrator.
// Host threads may call every operation; start and stop are meant to be
// serialised by the caller (the radar system interface does so).

#include <RadarLink/RadarLinkExport.h>

#include <memory>
#include <mutex>
#include <string>

namespace GPR {

class RadarInterface;
class WheelCalibrationThread;

class RADARLINK_EXPORT WheelCalibrator {
public:
    explicit WheelCalibrator(RadarInterface* radarInterface);
    // Stops a running calibration as stop() does.
    ~WheelCalibrator();

    WheelCalibrator(const WheelCalibrator&) = delete;
    WheelCalibrator& operator=(const WheelCalibrator&) = delete;

    // target: the steps that count as 100 %. False with "Wheel calibration
    // already running", or with the radar interface's error when the
    // acquisition does not start.
    bool start(int target);
    // Keeps the step count, ends the thread and stops the acquisition;
    // true, also when nothing runs (the kept count then stays).
    bool stop();
    bool isRunning() const;
    // The running thread's count, or the one kept at the last stop.
    int steps() const;
    // The running thread's progress in percent; 0 without a thread.
    int progress() const;
    std::string lastError() const;

private:
    mutable std::mutex _lock;
    std::unique_ptr<WheelCalibrationThread> _thread;
    std::string _lastError;
    RadarInterface* _radarInterface;
    int _keptSteps = 0;
};

}  // namespace GPR
