#pragma once
// Facts about a unit's channels, read from a radar configuration at every
// call (nothing is cached). Each question comes twice: with the
// configuration to read (the radar interface and its protocols pass their
// own; null answers as no configuration), and as a thin wrapper that reads
// the process-wide current configuration once per call.
//
// A channel is addressed by (acuId, index): index is its position in
// RadarConfiguration::channelsByACU(acuId), i.e. channel-id order. Every
// function answers 0 (or false) while no configuration is set; an index out
// of range gives the value named at the function. Transmitters (receivers)
// of one unit are numbered 1, 2, ... across its antennas in antenna-id order.
// Frequencies are in MHz.

#include <RadarLink/RadarLinkExport.h>

#include <RadarSetup/RadarConfiguration.h>

#include <cstdint>

namespace GPR {

// Not owned; null clears it. Set while no acquisition or calibration runs.
RADARLINK_EXPORT void setCurrentConfiguration(const RadarSetup::RadarConfiguration* configuration);
// Clears the current configuration when it is this one (its owner lets it
// go); another one stays.
RADARLINK_EXPORT void releaseCurrentConfiguration(const RadarSetup::RadarConfiguration* configuration);

// Largest samples value of all channels.
RADARLINK_EXPORT int currentMaxSamples();
RADARLINK_EXPORT int maxSamples(const RadarSetup::RadarConfiguration* configuration);
RADARLINK_EXPORT int channelCount(int acuId);
RADARLINK_EXPORT int channelCount(const RadarSetup::RadarConfiguration* configuration, int acuId);
// 0 for an index out of range.
RADARLINK_EXPORT int channelSamples(int acuId, int index);
RADARLINK_EXPORT int channelSamples(const RadarSetup::RadarConfiguration* configuration, int acuId, int index);
// The larger of the TX and the RX element's frequency; an element the
// antenna does not have counts 0. 0 for an index out of range.
RADARLINK_EXPORT unsigned int channelFrequency(int acuId, int index);
RADARLINK_EXPORT unsigned int channelFrequency(const RadarSetup::RadarConfiguration* configuration, int acuId, int index);
// -1 for an index out of range.
RADARLINK_EXPORT int transmitterNumber(int acuId, int index);
RADARLINK_EXPORT int transmitterNumber(const RadarSetup::RadarConfiguration* configuration, int acuId, int index);
RADARLINK_EXPORT int receiverNumber(int acuId, int index);
RADARLINK_EXPORT int receiverNumber(const RadarSetup::RadarConfiguration* configuration, int acuId, int index);
// (T / 8 + 1) x shortUDWait, T the TX elements of all the unit's antennas,
// truncated to 16 bits; 0 for a unit the configuration does not have.
RADARLINK_EXPORT uint16_t multiplexerWait(int acuId);
RADARLINK_EXPORT uint16_t multiplexerWait(const RadarSetup::RadarConfiguration* configuration, int acuId);
RADARLINK_EXPORT int masterInterleavingCount(int acuId);
RADARLINK_EXPORT int masterInterleavingCount(const RadarSetup::RadarConfiguration* configuration, int acuId);
// False for an index out of range.
RADARLINK_EXPORT bool isMonostatic(int acuId, int index);
RADARLINK_EXPORT bool isMonostatic(const RadarSetup::RadarConfiguration* configuration, int acuId, int index);
// True when channel index + 1 of the unit exists and is slave-interleaving.
RADARLINK_EXPORT bool nextIsSlaveInterleaving(int acuId, int index);
RADARLINK_EXPORT bool nextIsSlaveInterleaving(const RadarSetup::RadarConfiguration* configuration, int acuId, int index);

}  // namespace GPR
