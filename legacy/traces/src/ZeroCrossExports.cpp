// The exported snaps of a picked sample onto its trace's waveform; each
// works on a copy of the caller's trace.
#include <vector>

#include "Extrema.h"
#include "Guarded.h"
#include "LegacyShared/StartTime.h"
#include "TraceMath/TraceMath.h"

using namespace TraceMath;

namespace {

int32_t polaritySign(float polarity)
{
    return polarity >= 0.0f ? 1 : -1;
}

}  // namespace

extern "C" {

void ZeroCrossPhase(const int32_t* start, int32_t* result, const int32_t* n, const float* trace, const float* polarity,
                    const int32_t* halfWidth)
{
    guarded([&] {
        const std::vector<float> copy(trace, trace + (*n > 0 ? *n : 0));
        *result = Legacy::trackPhaseSignChange(*start, copy.data(), *n, polaritySign(*polarity), *halfWidth);
    });
}

void ZeroCrossMax(const int32_t* start, int32_t* result, const int32_t* n, const float* trace, const float* polarity,
                  const int32_t* halfWidth)
{
    guarded([&] {
        const std::vector<float> copy(trace, trace + (*n > 0 ? *n : 0));
        ExtremumSearch(*start, *result, *n, copy.data(), polaritySign(*polarity), *halfWidth);
    });
}

}  // extern "C"
