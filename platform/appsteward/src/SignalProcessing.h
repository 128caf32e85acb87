#pragma once
// The data types derived from a channel's raw sweeps (DataManager::DataType):
//   1 raw: the samples as sent;
//   2 processed: the swath's mean trace (background; while recording the
//     mean as of the last step, see ChannelRecord) subtracted, then the
//     trace's own mean (DC), then a linear time gain of 1 at the first
//     sample to 1 + timeGain at the last;
//   3 gained: DC removed and the time gain, layers kept;
//   4 envelope: |processed| averaged over 5 samples, divided by 1024.
// The processing mask switches steps off: bit 0 DC, bit 1 background, bit 2
// gain. Results are rounded and clamped to 16 bits.

#include "SwathStore.h"

#include <cstdint>
#include <vector>

namespace AppSteward {

const unsigned processingAll = 7;
const float timeGain = 3.0f;

// The channel's mean trace, computed once for many sweeps.
struct Background {
    std::vector<float> mean;
    double total = 0.0;  // sum of mean
    bool active = false;
};
Background backgroundOf(const ChannelRecord& channel, unsigned mask);

// Samples first..last (inclusive, within the sweep) of a sweep of the
// channel (its raw samples `trace`) in that type into out[0 .. last -
// first]. Unknown types give the raw samples.
void sweepWindowOfType(const ChannelRecord& channel, const int16_t* trace, int type, unsigned mask,
                       const Background& background, int first, int last, int16_t* out);
// The whole sweep.
void sweepOfType(const ChannelRecord& channel, const int16_t* trace, int type, unsigned mask, int16_t* out);

}  // namespace AppSteward
