#pragma once
// The kinds of data the acquisition engine derives from a channel's sweeps.
//
// Samples are 16-bit signed values; a display turns a value v into the
// amplitude v x 1.5259021893143654e-05.
//   RawData        the samples as the radar sent them
//   ProcessedData  trace mean (DC) and swath background removed, time gain
//   GainedData     trace mean removed and time gain, flat layers kept
//   EnvelopeData   envelope of ProcessedData divided by 1024 (small, >= 0)

namespace DataManager {

enum DataType {
    RawData = 1,
    ProcessedData = 2,
    GainedData = 3,
    EnvelopeData = 4
};

}  // namespace DataManager
