#pragma once
// The survey in its live role: owns the engine's acquisition interface and
// the diagnostic tool, and through them programs the radar, starts and stops
// the acquisition, calibrates the survey wheel, drives the marker spray and
// reports status and progress.
//
// Order of a survey: construction; name, folder, settings, positioning
// system and radar configuration; initRadarAcquisition (in the programming
// dialog's worker thread) and initProcessing; then start, status and
// progress polls, stop, as often as wanted; deletion by the owning window.
//
// Error texts: errorMessage() holds the text left by the last of
// initRadarAcquisition, initProcessing, checkNetworkConnection and
// checkHardwareCapabilities (emptied when each begins);
// getAcquisitionError() is the engine's own last error.
//
// Limits (see getCurrentProgress and getTotalProgress): a swath is full at
// 100000 sweeps of one channel or 1540000 sweeps of all arrays together,
// whichever comes first; the project size is measured against 7000000
// stored values. The acquisition window enforces them.
//
// Threads: initRadarAcquisition runs in the programming worker, the engine
// calling the three callbacks it is handed from inside it; everything else
// runs in the GUI thread. No lock is taken.

#include <CoreRT/Project.h>
#include <CoreRT/CoreExport.h>

#include <AppSteward/RadarDriver.h>

#include <DataManager/DataType.h>
#include <DataManager/Sweep.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace AppSteward {
class AcquisitionInterface;
}

namespace DiagBridge {
class DiagnosticTool;
}

namespace CoreRT {

class CORE_EXPORT ProjectAcquisition : public Project {
public:
    // Accepted by startRadarAcquisition and not used.
    enum AcquisitionMode { DefaultMode = 0 };
    enum AcquisitionDirection { Push = 0, Pull = 1 };

    // What the acquisition window polls every 500 ms.
    struct AcquisitionStatus {
        // The engine's current speed (m/s).
        float speed = 0.0f;
        // The radar's battery value (volts; 1023 when the radar gave none).
        float batteryLevel = 0.0f;
        // 0 in order, 1 a channel failure, 2 an antenna or unit failure.
        int status = 0;
        // The operator's text; empty when status is 0.
        std::string message;
        // Each channel's code in the engine's channel order; 0 in order.
        std::vector<int> channelStatus;
        // 0 internal (no positioning system), 1 GPS, 2 PPS, 3 total station.
        int positioningType = 0;
        // For a type other than 0: 0 in order, 1 degraded, 2 failure, 3 no
        // data yet. 3 for type 0.
        int positioningStatus = 3;
        // For a type other than 0: the serial port is connected and has not
        // timed out.
        bool positioningValid = false;
    };

    // The engine interface (AcquisitionInterface's default radar binding),
    // the diagnostic tool, the project data and the coordinate converter.
    ProjectAcquisition();
    ~ProjectAcquisition() override;

    // The base version, then the engine and the diagnostic tool get the
    // configuration, and the sweep densities are rebuilt.
    void setRadarConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration) override;
    bool isAcquisitionRunning() const override;

    // Programs the radar through the engine, which reports through the
    // three callbacks (the programming dialog's, RadarProgrammingDialog.h).
    // "Radar configuration not valid" (no engine call) for a missing or
    // invalid configuration; otherwise the engine's last error text is kept
    // whatever the outcome, and its result returned.
    bool initRadarAcquisition(AppSteward::ProgressCallback progress, AppSteward::MessageCallback message,
                              AppSteward::StatusCallback status);
    // Opens the survey's folder, name and data folder "Data" in the engine
    // and resets the project data's depth range at the engine's velocity.
    // False with the engine's error text.
    bool initProcessing();
    const std::string& errorMessage() const { return _errorMessage; }
    std::string getAcquisitionError() const;

    // The swath type (or, for an enabled assisted trajectory, the view's
    // selection) goes to the engine, processing is initialised (its failure
    // text stays, its result is not consulted), and the engine starts a new
    // swath, pulled for direction Pull. The engine's result.
    bool startRadarAcquisition(const AcquisitionMode& mode, const AcquisitionDirection& direction, bool swathType,
                               unsigned int value);
    void stopRadarAcquisition();

    AcquisitionStatus getAcquisitionStatus();
    // Percent of the single-swath limit reached by the running swath; 0 when
    // none runs or nothing was recorded.
    int getCurrentProgress() const;
    // Percent of the project size: the tracks' stored values plus the running
    // swath's sweeps, times 100, over 7000000.
    int getTotalProgress() const;
    // Sweeps per metre of each array (array id ascending).
    const std::map<unsigned int, int>& sweepDensities() const { return _sweepDensity; }

    // Forwards; the results are the engine's.
    bool isRadarConnected();
    // "Hardware not connected" on false.
    bool checkNetworkConnection();
    // "Hardware not supported" on false (the marker spray is missing).
    bool checkHardwareCapabilities();
    float getMaxAcquisitionSpeed();
    bool isMarkerSprayConnected();
    bool activeMarkerSpray(unsigned int mask);
    bool startWheelCalibration();
    void stopWheelCalibration();
    float computeWheelStep(float length);
    int wheelCalibrationProgress();
    void resetProcessingCalibration();
    void openProcessingSettings(unsigned int mask);
    void setPositioningDataTimeout(int milliseconds);
    void setPositionDirectionBackward(bool backward);
    void setPositionOffset(double offset);
    // The newest distance of the array's sweeps.
    float getCurrentX(int array) const;
    // Plan position and distance along the swath of the first channel.
    void getCurrentX(DataManager::DataType type, float& x, float& y, float& d) const;
    float getCurrentAngle() const;
    float getCursorValue() const;
    DataManager::Sweep getLastSweep(int channel, DataManager::DataType type) const;
    void showRadarDiagnostic(bool visible);

    AppSteward::AcquisitionInterface* acquisitionInterface() const { return _acquisition; }

private:
    // Distance d travelled by the first channel along the running swath; false
    // when none runs or nothing was recorded.
    bool runningDistance(float& d) const;
    // The running swath's sweeps of all arrays at distance d.
    uint32_t sweepsOfAllArrays(float d) const;

    std::map<unsigned int, int> _sweepDensity;
    std::string _errorMessage;
    AppSteward::AcquisitionInterface* _acquisition;  // = _engine
    std::unique_ptr<DiagBridge::DiagnosticTool> _diagnosticTool;
};

}  // namespace CoreRT
