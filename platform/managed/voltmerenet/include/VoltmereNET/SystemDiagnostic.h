#pragma once
// The diagnostic window: it takes a radar description, the error states of
// the units, antennas and channels, and live sweeps, and shows them on its
// form FormDiagnostic between View() and Hide().
//
// Arrays arrive by reference in one-based layout (element 0 unused); the
// window may replace them. Strings are UTF-8 here (the managed side's
// code-page conversion has no counterpart).
//
// This stand-in shows nothing: it records every call with its arguments, in
// the order received. It does no locking of its own, so callers must
// serialise their calls; calls that overlap in time are counted as such.
// For tests it can be made to fail: construction (process-wide switch) and
// every call of one window (each then throws std::runtime_error after being
// recorded).

#include <Managed/Forms/Form.h>
#include <Managed/Object.h>
#include <RadarSetupNET/GPR_System_Configuration.h>
#include <VoltmereNET/VoltmereNETExport.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VoltmereNET {

class VOLTMERENET_EXPORT SystemDiagnostic : public Managed::Object {
public:
    // Throws std::runtime_error while failConstruction(true) is in force.
    SystemDiagnostic();
    ~SystemDiagnostic() override;

    void InitSystem(const std::string& first, const std::string& second,
                    std::shared_ptr<RadarSetupNET::GPR_System_Configuration> configuration);
    void View();
    void Hide();
    void SetError(std::vector<bool>& acus, std::vector<int16_t>& antennas, std::vector<int16_t>& channels);
    // Returns the number of sweeps this window has received, this one included.
    int32_t AddSweep(int32_t channel, int32_t code, int32_t timeStamp, int32_t wheelStep,
                     std::vector<int16_t>& samples);

    std::shared_ptr<Managed::Forms::Form> FormDiagnostic;

    // Records, read once the callers are done.
    struct InitRecord {
        std::string first;
        std::string second;
        std::shared_ptr<RadarSetupNET::GPR_System_Configuration> configuration;
        int visualStylesRequests;  // Application::visualStylesRequests() at the call
    };
    struct ErrorRecord {
        std::vector<bool> acus;
        std::vector<int16_t> antennas;
        std::vector<int16_t> channels;
    };
    struct SweepRecord {
        int32_t channel, code, timeStamp, wheelStep;
        std::vector<int16_t> samples;
    };
    const std::vector<std::string>& calls() const { return _calls; }
    const std::vector<InitRecord>& inits() const { return _inits; }
    const std::vector<ErrorRecord>& errors() const { return _errors; }
    const std::vector<SweepRecord>& sweeps() const { return _sweeps; }
    int overlappingCalls() const { return _overlaps.load(); }

    // Failure switches for tests.
    static void failConstruction(bool on);
    void failCalls(bool on) { _failing = on; }

    // The windows that exist now, oldest first.
    static std::vector<SystemDiagnostic*> live();

private:
    class Call;

    std::vector<std::string> _calls;
    std::vector<InitRecord> _inits;
    std::vector<ErrorRecord> _errors;
    std::vector<SweepRecord> _sweeps;
    std::atomic<int> _inCall{0};
    std::atomic<int> _overlaps{0};
    std::atomic<bool> _failing{false};
};

}  // namespace VoltmereNET
