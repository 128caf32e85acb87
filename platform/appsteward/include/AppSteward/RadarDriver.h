#pragma once
// The radar as the acquisition interface drives it. The default binding is
// the radar link's GPR::GPRSystem; another radar (or a test) implements this
// class and hands it to AcquisitionInterface.
//
// Threads: program() may run in a worker thread; pendingSweeps(),
// takeSweep() and waitSweep() are called by the interface's consumer thread
// and refreshStatus() by its position pump while acquiring, at the same time
// as the GUI thread asks for the speed, the marker spray or the last error;
// an implementation is safe for that mix. takeSweep() must not block.

#include <AppSteward/AppStewardExport.h>
#include <AppSteward/RadarStatus.h>

#include <RadarSetup/RadarConfiguration.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace AppSteward {

// One trace as the radar delivered it, already matched to its channel.
struct RadarSweep {
    int channelId = -1;          // the configuration's channel id
    uint16_t wheelCount = 0;     // odometer counter: four counts per encoder step
    uint32_t timestamp = 0;
    int code = 0;                // antenna status bits sent with the trace
    std::vector<int16_t> samples;
};

typedef bool (*ProgressCallback)(int value, const std::string& text);
typedef void (*MessageCallback)(int, int, const std::string& text);
typedef void (*StatusCallback)(int code, const std::string& text);

// PPS time-receiver settings, as the positioning system keeps them.
struct PPSParameters {
    int type = 0;
    int signalLevel = 0;
    int baudRate = 9600;
    int parity = 0;
    int stopBits = 1;
};

class APPSTEWARD_EXPORT RadarDriver {
public:
    virtual ~RadarDriver();

    virtual bool setConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration) = 0;
    // Programs every unit; the callbacks report progress (false cancels).
    virtual bool program(ProgressCallback progress, MessageCallback message, StatusCallback status) = 0;
    virtual bool start(unsigned timeoutMs) = 0;
    virtual bool stop() = 0;
    virtual bool isRunning() const = 0;

    virtual int pendingSweeps() = 0;
    // False when no sweep is queued.
    virtual bool takeSweep(RadarSweep& sweep) = 0;
    // Waits for a sweep: false when a wake-up (stop(), wake(), the radar's
    // receive time-out) comes without one. This default, for radars without
    // a wake-up of their own, looks again every 2 ms.
    virtual bool waitSweep(RadarSweep& sweep);
    // Waits as waitSweep does, then appends to `sweeps` what is queued (a
    // radar may gather a little first); false when it appended none. This
    // default appends what one waitSweep gives.
    virtual bool waitSweeps(std::vector<RadarSweep>& sweeps);
    // Wakes a waitSweep() that waits now; one that has not begun to wait is
    // not woken (call again).
    virtual void wake();

    // Refreshes the status from the units (may take a while), then copies it.
    virtual RadarStatus refreshStatus() = 0;
    virtual float currentSpeed() = 0;
    virtual float maxSpeed() = 0;
    virtual bool testConnection() = 0;

    virtual bool isMarkerSprayAvailable() = 0;
    virtual bool isMarkerSprayConnected() = 0;
    virtual bool activateMarkerSpray(unsigned value) = 0;

    virtual bool startWheelCalibration() = 0;
    virtual bool stopWheelCalibration() = 0;
    virtual int wheelCalibrationProgress() = 0;
    virtual float computeWheelStep(float distance) = 0;

    // Applied before the next programming.
    virtual bool setPPS(bool enabled, const PPSParameters& parameters) = 0;

    virtual std::string lastError() const = 0;

    // What AcquisitionInterface's default constructor binds. Null restores
    // the built-in choice (the radar link).
    typedef std::function<std::unique_ptr<RadarDriver>()> Factory;
    static void setDefaultFactory(Factory factory);
    static std::unique_ptr<RadarDriver> createDefault();
    // The radar link with the host's UDP port for the units' replies (4000
    // in the field; 0 lets the system choose).
    static std::unique_ptr<RadarDriver> createRadarLink(unsigned localPort);
};

}  // namespace AppSteward
