#pragma once
// A radar configuration with user overrides (encoder stack, samples, range,
// encoder step, hardware stacking) over a shared base configuration.
//
// The overrides change only this configuration's own copies of the channels,
// units and encoder; the base keeps its values. Derived data (positions,
// bistatic flags, arrays, extents) does not depend on the overridden fields
// and is not recomputed. An override may be applied again (the last value
// wins) but never withdrawn.

#include <RadarSetup/RadarConfiguration.h>
#include <RadarSetup/RadarSetupExport.h>

#include <cstdint>
#include <memory>

namespace RadarSetup {

class RADARSETUP_EXPORT CustomRadarConfiguration : public RadarConfiguration {
public:
    // Copies the base's parts when the pointer is set; an empty pointer gives
    // a default configuration with no override set.
    explicit CustomRadarConfiguration(const std::shared_ptr<RadarConfiguration>& base);
    CustomRadarConfiguration(const CustomRadarConfiguration&) = default;
    CustomRadarConfiguration& operator=(const CustomRadarConfiguration&) = default;
    ~CustomRadarConfiguration() override;

    bool isCustom() const override { return true; }

    std::shared_ptr<RadarConfiguration> base() const { return _base; }

    void overrideEncoderStack(int32_t stack);
    void overrideSamples(int32_t samples);
    void overrideRange(int32_t ns);
    void overrideEncoderStep(float step);
    void overrideHWStacking(uint16_t stacking);

    bool isEncoderStackOverridden() const { return _encoderStackOverridden; }
    bool isEncoderStepOverridden() const { return _encoderStepOverridden; }
    bool isSamplesOverridden() const { return _samplesOverridden; }
    bool isRangeOverridden() const { return _rangeOverridden; }
    bool isHWStackingOverridden() const { return _hwStackingOverridden; }

private:
    std::shared_ptr<RadarConfiguration> _base;
    bool _encoderStackOverridden = false;
    bool _encoderStepOverridden = false;
    bool _samplesOverridden = false;
    bool _rangeOverridden = false;
    bool _hwStackingOverridden = false;
};

}  // namespace RadarSetup
