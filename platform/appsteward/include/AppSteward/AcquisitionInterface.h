#pragma once
// The processing engine with the radar: programs the units, starts and stops
// acquisitions and records every sweep into a new swath of the survey's
// data folder while the display reads it live. Sweeps are taken from the
// radar by a consumer thread of the interface, which waits on the radar's
// wake-up; a position pump thread reads the positioning fixes from the
// serial device manager, refreshes the radar's status and asks the swath's
// writer to flush. A failure in either thread is caught, logged and kept as
// the last error; the acquisition then stops taking sweeps.
//
// system_initRadar may run in a worker thread; every other operation is
// called from the GUI thread.

#include <AppSteward/AppStewardExport.h>
#include <AppSteward/ApplicationInterface.h>
#include <AppSteward/RadarDriver.h>
#include <AppSteward/RadarStatus.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace AppSteward {

class APPSTEWARD_EXPORT AcquisitionInterface : public ApplicationInterface {
public:
    typedef AppSteward::RadarStatus RadarStatus;

    // The radar that RadarDriver::createDefault() gives.
    AcquisitionInterface();
    explicit AcquisitionInterface(std::unique_ptr<RadarDriver> driver);
    ~AcquisitionInterface() override;

    void setRadarConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration) override;

    bool system_initRadar(ProgressCallback progress, MessageCallback message, StatusCallback status);
    std::string getLastError() const override;
    std::string system_getLastError() const { return getLastError(); }

    // Opens a new swath (largest saved id + 1) and starts the radar; the flag
    // marks the swath as pulled, timeoutMs is the radar's receive time-out.
    bool system_startAcquisition(bool pull, unsigned timeoutMs);
    bool system_stopAcquisition();
    bool isRunning() const;

    RadarStatus system_getRadarStatus();
    float system_getCurrentSpeed();
    float system_getMaxSpeed();
    bool system_testEthernetConnection();
    bool system_isMarkerSprayAvailable();
    bool system_isMarkerSprayConnected();
    bool system_activeMarkerSpray(unsigned mask);
    bool system_startWheelCalibration();
    bool system_stopWheelCalibration();
    int system_wheelCalibrationProgress();
    float system_computeWheelStep(float length);

    void processing_updateChannelsStatus();
    // Plan position and distance along the current swath of the channel's
    // newest sweep (channel <= 0: the first channel); d = -1 when none.
    void processing_getChannelPosition(int channelId, DataType type, float& x, float& y, float& d) const;
    float processing_getArrayPosition(int arrayId) const;
    float processing_getMarkingPosition() const;
    float processing_getCurrentAngle() const;  // heading in degrees, clockwise from north

    void processing_setSwathType(bool transversal);
    void processing_resetCalibration();
    void processing_setProcessingMask(unsigned mask);  // bit 0 DC, bit 1 background, bit 2 gain
    void positioning_setDataTimeout(int milliseconds);
    void processing_setPositionDirectionBackward(bool backward);
    void processing_setPositionOffset(double offset);

private:
    void consume();
    void pump();
    void threadFailed(const std::string& what);

    std::unique_ptr<RadarDriver> _driver;
    std::thread _consumer;
    std::thread _pump;
    std::atomic<bool> _stopConsumer{false};
    std::atomic<bool> _consumerDone{true};
    std::mutex _pumpMutex;
    std::condition_variable _pumpWake;
    bool _stopPump = false;
    std::atomic<bool> _running{false};
    RadarStatus _cachedStatus;
    std::mutex _statusMutex;
    std::string _error;
    mutable std::mutex _errorMutex;
};

}  // namespace AppSteward
