#pragma once
// The native face of the outside diagnostic window (VoltmereNET's
// SystemDiagnostic): hands it the radar configuration, the error states of
// units, antennas and channels, and live sweeps, and shows or hides it.
//
// Every operation holds the tool's one recursive lock for its whole run, so
// the tool may be called from any thread (also from inside a call on the same
// thread); calls do not interleave. When the window could not be created,
// every operation does nothing (addSweep returns -1, isVisible false). An
// error raised by the window passes to the caller, with the lock released.
//
// Texts are UTF-8. Arrays reach the window in one-based layout: n values give
// n + 1 elements, element 0 false or 0.

#include <DiagBridge/DiagBridgeExport.h>
#include <RadarSetup/RadarConfiguration.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Poco {
class Mutex;
}

namespace DiagBridge {

class DIAGBRIDGE_EXPORT DiagnosticTool {
public:
    // Creates the lock, then the window under it.
    DiagnosticTool();
    // Releases the window under the lock, then the lock.
    ~DiagnosticTool();
    DiagnosticTool(const DiagnosticTool&) = delete;
    DiagnosticTool& operator=(const DiagnosticTool&) = delete;

    // Initialises the window anew with a managed copy of the configuration and
    // the two texts (the acquisition project passes "." for both). Returns
    // false, leaving the window as it was, without a window, for a null
    // configuration, or for an empty one (no unit, antenna or channel).
    bool setRadarConfiguration(const std::string& first, const std::string& second,
                               RadarSetup::RadarConfiguration* configuration);

    // Hands the window one trace of `count` samples and returns the window's
    // answer; -1 without a window, for a negative count, or for null samples
    // with a positive count.
    int32_t addSweep(int32_t channelId, int32_t code, int32_t timeStamp, int32_t wheelStepCounter,
                     const int16_t* samples, int32_t count);

    // One flag per unit (true: no failure), one state per antenna (non-zero:
    // disconnected), one state per channel (non-zero: failing), in id order.
    // States keep their low 16 bits (65537 arrives as 1). An empty vector
    // gives an empty array.
    void setError(const std::vector<bool>& acus, const std::vector<int>& antennas,
                  const std::vector<int>& channels);

    void setVisible(bool visible);
    bool isVisible() const;

private:
    std::unique_ptr<Poco::Mutex> _lock;
    intptr_t _window = 0;  // strong handle to the SystemDiagnostic; 0 when none
};

}  // namespace DiagBridge
