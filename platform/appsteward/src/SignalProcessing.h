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

// How far a value built with a channel's background `built` can lie from
// one built with `now` (sample units; a larger bound than the truth is
// safe). A processed value is g_i (t_i - b_i - dc), dc = mean(t) - mean(b),
// rounded, with g_i at most 1 + timeGain (the envelope a 1024th of it): a
// background moved by d moves it by at most 2 g max|d|, and one more for the
// rounding (and float's own). A raw band's largest magnitude |t_i - b_i|,
// rounded, moves by at most max|d| and the rounding. Infinite when the two
// are not of one channel.
double processedDrift(const std::vector<float>& built, const std::vector<float>& now);
double groundDrift(const std::vector<float>& built, const std::vector<float>& now);

// Samples first..last (inclusive, within the sweep) of a sweep of the
// channel (its raw samples `trace`) in that type into out[0 .. last -
// first]. Unknown types give the raw samples.
void sweepWindowOfType(const ChannelRecord& channel, const int16_t* trace, int type, unsigned mask,
                       const Background& background, int first, int last, int16_t* out);
// The whole sweep.
void sweepOfType(const ChannelRecord& channel, const int16_t* trace, int type, unsigned mask, int16_t* out);

}  // namespace AppSteward
