/*
 * Starts as a copy of a base configuration and lays overrides over it. The constructor copies
 * every part and keeps a shared pointer to the base, whose own values the overrides do not touch.
 * Each override changes the copied parts and sets a flag recording that it was made, even if the
 * value stays the same.
 */
#include <RadarSetup/CustomRadarConfiguration.h>

namespace RadarSetup {

CustomRadarConfiguration::CustomRadarConfiguration(const std::shared_ptr<RadarConfiguration>& base)
    : _base(base)
{
    // Without a base the object stays an empty configuration.
    if (!base)
        return;
    _name = base->name();
    _acus = base->acus();
    _antennas = base->antennas();
    _channels = base->channels();
    _arrays = base->arrays();
    _encoder = base->encoder();
    _gps = base->gps();
    _remoteControl = base->remoteControl();
    _configurationType = base->configurationType();
    float width = 0.f, length = 0.f;
    base->size(width, length);
    _width = width;
    _length = length;
}

CustomRadarConfiguration::~CustomRadarConfiguration() = default;

void CustomRadarConfiguration::overrideEncoderStack(int32_t stack)
{
    // Only the channel map changes; channelsByArray() reads its channels from there, so it returns
    // the new stack.
    for (auto& entry : _channels)
        entry.second.setEncoderStack(stack);
    _encoderStackOverridden = true;
}

void CustomRadarConfiguration::overrideSamples(int32_t samples)
{
    for (auto& entry : _channels)
        entry.second.setSamples(samples);
    _samplesOverridden = true;
}

void CustomRadarConfiguration::overrideRange(int32_t ns)
{
    for (auto& entry : _channels)
        entry.second.setRange(ns);
    _rangeOverridden = true;
}

void CustomRadarConfiguration::overrideEncoderStep(float step)
{
    _encoder.setStep(step);
    _encoderStepOverridden = true;
}

void CustomRadarConfiguration::overrideHWStacking(uint16_t stacking)
{
    // Applies to the units present now; one added later keeps its own stacking.
    for (auto& entry : _acus)
        entry.second.setHWStacking(stacking);
    _hwStackingOverridden = true;
}

}  // namespace RadarSetup
