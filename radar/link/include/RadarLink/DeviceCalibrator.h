#pragma once
// Phase calibration of one acquisition unit: collect traces of every channel
// of the running unit, then find for each channel the first extreme of its
// averaged trace, turn its position into a transmitter phase (degrees) and
// program it.
//
// Per-channel error codes: 0 good; -1 weak signal on a monostatic channel;
// -2 weak signal on a bistatic channel; -3 pulse too wide; -4 cancelled at
// this channel; -5 the unit refused the phase. A channel with a negative code
// from the signal test gets the phase 359 and is still programmed.
//
// Samples are signed 16-bit values in two's complement. The progress
// callback may be null (never cancels); false cancels (-100).

#include <RadarLink/DeviceInterface.h>
#include <RadarLink/RadarLinkExport.h>
#include <RadarLink/SweepBuffer.h>
#include <RadarLink/UDPDataReceiverThread.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GPR {

class RADARLINK_EXPORT DeviceCalibrator {
public:
    typedef bool (*ProgressCallback)(int percent, const std::string& text);

    // Codes of a channel's calibration.
    enum { GOOD = 0, WEAK_MONOSTATIC = -1, WEAK_BISTATIC = -2, PULSE_TOO_WIDE = -3, CANCELLED = -4,
           PHASE_REFUSED = -5 };

    // The device is not owned and must outlive the calibrator.
    explicit DeviceCalibrator(DeviceInterface* device);
    virtual ~DeviceCalibrator();

    DeviceCalibrator(const DeviceCalibrator&) = delete;
    DeviceCalibrator& operator=(const DeviceCalibrator&) = delete;

    // Fills the collection buffer (20 sweeps per channel) from the unit's
    // datagrams. 0 when full; -1 without channels, on a receive time-out or
    // when cancelled while collecting; -100 when cancelled before or after.
    int collect(ProgressCallback progress);
    // Appends one phase and one code per channel of the unit (channel-id
    // order) and programs the phases. 0 once every channel is handled; -1
    // without device or collection; -100 when cancelled.
    int process(ProgressCallback progress, std::vector<float>& phases, std::vector<int>& errors);

    std::string lastError() const { return _lastError; }
    // The collection buffer, created here when no collection made it yet.
    SweepBuffer* collection();

    // Width w (odd, at least 3) of the running mean for a window of T seconds
    // over s samples and an antenna frequency of f Hz.
    static int runningMeanWidth(float windowSeconds, int samples, int frequencyHz);
    // Subtracts from each of the first s samples the mean of the w samples
    // centred on it (fewer towards both ends); the other samples stay.
    static void removeRunningMean(std::vector<uint16_t>& trace, float windowSeconds, int samples, int frequencyHz);

private:
    std::unique_ptr<SweepBuffer> _collected;
    std::unique_ptr<UDPDataReceiverThread> _receiver;
    DeviceInterface* _device;
    std::string _lastError;
};

}  // namespace GPR
