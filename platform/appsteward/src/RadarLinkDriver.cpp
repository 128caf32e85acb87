// The radar link's GPR::GPRSystem as the acquisition interface's radar.

#include <AppSteward/RadarDriver.h>

#include <RadarLink/GPRSystem.h>
#include <RadarLink/MarkerSpray.h>
#include <RadarLink/PPS.h>

#include <memory>
#include <mutex>

namespace AppSteward {
namespace {

// The units send two's-complement samples; the link hands them on as
// unsigned 16-bit words.
int16_t toSigned(uint16_t sample)
{
    return static_cast<int16_t>(sample);
}

const int ppsPeriodMs = 1000;

class RadarLinkDriver : public RadarDriver {
public:
    explicit RadarLinkDriver(unsigned localPort) { _system.setLocalPort(static_cast<uint16_t>(localPort)); }

    bool setConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration) override
    {
        return _system.setRadarConfiguration(configuration);
    }

    bool program(ProgressCallback progress, MessageCallback message, StatusCallback status) override
    {
        _system.registerCallbackProgressStep(progress);
        _system.registerCallbackBeginStep(message);
        _system.registerCallbackEndStep(status);
        bool ok = _system.configure();
        _system.registerCallbackProgressStep(nullptr);
        _system.registerCallbackBeginStep(nullptr);
        _system.registerCallbackEndStep(nullptr);
        return ok;
    }

    bool start(unsigned timeoutMs) override { return _system.startAcquisition(timeoutMs); }
    bool stop() override { return _system.stopAcquisition(); }
    bool isRunning() const override { return _system.isRunning(); }

    int pendingSweeps() override { return _system.getBufferSize(); }

    bool takeSweep(RadarSweep& out) override
    {
        // The consumer is the only one taking sweeps, so a queued sweep is
        // there and the pop does not wait.
        if (_system.getBufferSize() <= 0) return false;
        return waitSweep(out);
    }

    bool waitSweep(RadarSweep& out) override
    {
        std::unique_ptr<GPR::Sweep> sweep(_system.getSweep(true));
        if (!sweep) return false;
        convert(*sweep, out);
        return true;
    }

    bool waitSweeps(std::vector<RadarSweep>& out) override
    {
        // All that is queued in one take (see GPRSystem::getSweeps).
        _taken.clear();
        if (_system.getSweeps(_taken) == 0) return false;
        const std::size_t first = out.size();
        out.resize(first + _taken.size());
        for (std::size_t k = 0; k < _taken.size(); ++k) convert(*_taken[k], out[first + k]);
        _taken.clear();
        return true;
    }

    void wake() override
    {
        // Only once the radar is stopped and its queue is empty: a clear
        // then drops nothing and wakes the waiting consumer.
        if (!_system.isRunning() && _system.getBufferSize() == 0) _system.clearBuffers();
    }

    RadarStatus refreshStatus() override
    {
        _system.updateStatus();
        GPR::GPRSystem::RadarStatus s = _system.status();
        RadarStatus status;
        for (const auto& a : s.antennas) status.antennas[a.first] = a.second;
        for (const auto& u : s.acus) status.acus[u.first] = u.second;
        status.battery = s.battery;
        return status;
    }

    float currentSpeed() override { return _system.getCurrentSpeed(); }
    float maxSpeed() override { return _system.getMaxSpeed(); }

    bool testConnection() override
    {
        // A status query answers for every unit; an unreachable one comes
        // back as failed. Without unit handles the connection never opened
        // and the status would still be the default one.
        if (_system.isRunning()) return !_system.timedOut();
        if (_system.getVersion().empty()) return false;
        _system.updateStatus();
        GPR::GPRSystem::RadarStatus s = _system.status();
        if (s.acus.empty()) return false;
        for (const auto& u : s.acus)
            if (!u.second) return false;
        return true;
    }

    bool isMarkerSprayAvailable() override
    {
        GPR::ExternalDevice* spray = _system.getExternalDeviceByType(GPR::ExternalDevice::EXTERNAL_MARKER_SPRAY);
        return spray && spray->isAvailable();
    }
    bool isMarkerSprayConnected() override
    {
        GPR::ExternalDevice* spray = _system.getExternalDeviceByType(GPR::ExternalDevice::EXTERNAL_MARKER_SPRAY);
        return spray && spray->isConnected();
    }
    bool activateMarkerSpray(unsigned value) override
    {
        auto* spray = dynamic_cast<GPR::MarkerSpray*>(
            _system.getExternalDeviceByType(GPR::ExternalDevice::EXTERNAL_MARKER_SPRAY));
        return spray && spray->active(value);
    }

    // The odometer is calibrated from the settings, before any survey has
    // programmed the units: an unprogrammed radar is programmed first.
    bool startWheelCalibration() override
    {
        if (_system.startWheelCalibration()) return true;
        return _system.configure() && _system.startWheelCalibration();
    }
    bool stopWheelCalibration() override { return _system.stopWheelCalibration(); }
    int wheelCalibrationProgress() override { return _system.wheelCalibrationProgress(); }
    float computeWheelStep(float distance) override { return _system.computeEncoderWheelStep(distance); }

    bool setPPS(bool enabled, const PPSParameters& p) override
    {
        auto* pps = dynamic_cast<GPR::PPS*>(_system.getExternalDeviceByType(GPR::ExternalDevice::EXTERNAL_PPS));
        if (!pps) return !enabled;
        if (!enabled) {
            pps->disable();
            return true;
        }
        pps->setPortParameters(static_cast<unsigned>(p.baudRate), static_cast<unsigned>(p.parity),
                               static_cast<unsigned>(p.stopBits));
        pps->setSignalParameters(static_cast<unsigned>(p.type), static_cast<unsigned>(p.signalLevel));
        pps->enable(ppsPeriodMs);
        return true;
    }

    std::string lastError() const override { return _system.getLastError(); }

private:
    // The one conversion of the samples; the engine moves them on.
    void convert(const GPR::Sweep& sweep, RadarSweep& out)
    {
        out.channelId = _system.getChannelFromSweep(const_cast<GPR::Sweep*>(&sweep));
        out.wheelCount = sweep.header.wheelCount;
        out.timestamp = sweep.header.timestamp;
        out.code = sweep.header.statusBits;
        out.samples.resize(sweep.samples.size());
        for (std::size_t i = 0; i < sweep.samples.size(); ++i) out.samples[i] = toSigned(sweep.samples[i]);
    }

    // The radar's own locks guard it; the driver's const questions still
    // reach its non-const accessors.
    mutable GPR::GPRSystem _system;
    // The consumer's take (one thread).
    std::vector<std::unique_ptr<GPR::Sweep>> _taken;
};

}  // namespace

std::unique_ptr<RadarDriver> createRadarLinkDriver(unsigned localPort)
{
    return std::unique_ptr<RadarDriver>(new RadarLinkDriver(localPort));
}

}  // namespace AppSteward
