/*
 * Small builder functions fill one part each through its setters and return it by value, so a test
 * can still adjust the part before adding it to a configuration through an editor. A configuration
 * put together this way has no derived data until the steps that Built exposes are called.
 */
#pragma once
// Builds small configurations part by part for the model tests.

#include <RadarSetup/RadarConfiguration.h>
#include <RadarSetup/RadarConfigurationEditor.h>

#include <string>
#include <vector>

namespace RadarSetupTest {

// Opens the derived-data steps that the reader runs.
class Built : public RadarSetup::RadarConfiguration {
public:
    using RadarConfiguration::computeArrays;
    using RadarConfiguration::computeChannelsPosition;
    using RadarConfiguration::computeSize;
};

inline RadarSetup::ACU unit(int id, int type, float adf, unsigned short stacking, bool slave = false,
                            unsigned short sos = 0)
{
    RadarSetup::ACU u(id);
    u.setType(type);
    u.setADF(adf);
    // One rate serves as both ADF and PRF; a test that needs them to differ sets one again on the
    // result.
    u.setPRF(adf);
    u.setHWStacking(stacking);
    u.setSlaveMode(slave);
    u.setSOSTime(sos);
    return u;
}

inline RadarSetup::Channel channel(int id, int acu, int samples, int stack = 1, bool slaveInterleaving = false)
{
    RadarSetup::Channel c(id, acu);
    c.setSamples(samples);
    c.setEncoderStack(stack);
    c.setSlave_interleaving(slaveInterleaving);
    // Keeps the two flags opposite: exactly one of them is set.
    c.setMaster_interleaving(!slaveInterleaving);
    c.setTxSeq(1, 1);
    c.setRxSeq(1, 1);
    return c;
}

inline RadarSetup::RTX element(int id, unsigned frequency, float x, float y, float orientation = 0.f)
{
    RadarSetup::RTX e(id);
    e.setFrequency(frequency);
    e.setPosition(x, y, 0.f);
    e.setOrientation(orientation);
    return e;
}

inline RadarSetup::Antenna antenna(unsigned id, float x, float y, float orientation, float width, float height)
{
    RadarSetup::Antenna a(id);
    a.setPosition(x, y, 0.f);
    a.setOrientation(orientation);
    a.setSize(width, height);
    // Each list holds one element with id 1, the number that channel() puts in its sequences.
    a.setTXs({element(1, 600, 0.f, 0.f)});
    a.setRXs({element(1, 600, 0.f, 0.f)});
    return a;
}

}  // namespace RadarSetupTest
