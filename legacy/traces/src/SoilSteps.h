#pragma once
// The soil-sample steps: the time of the ground surface found in the mean
// trace or taken from the step line (recorded in the output header), its
// tracking from trace to trace (the traces shifted onto the header's
// surface sample), and the second soil sample. The input is open for trace
// access and the output created.
#include <cstdint>
#include <string_view>

namespace TraceMath {

constexpr const char* kSoilSampleCaption = "Move start time";
constexpr const char* kSoilSampleManualCaption = "Move start time manual";
constexpr const char* kProfileSoilCaption = "Start time profile";
constexpr const char* kProfileSoilManualCaption = "Start time profile manual";

// T_SOIL_SAMPLE from the mean trace, or (manual) from the nanoseconds at
// column 18 of the line; false, the header unchanged, when the line holds
// no number.
bool estimateSoilSample(bool manual, std::string_view line);
// SOIL_SAMPLE and APPLY_SOIL_SAMPLE: the estimate, then the output created
// again with the new header and every trace copied.
void soilSample(bool manual, std::string_view line);
// The estimate of the soil-following mean subtraction: the positive
// extremum of the mean trace near start + offset (within half a period of
// the antenna frequency), kept or walked to the end of its lobe.
void soilSampleSrs(bool manual, std::string_view line, int32_t start, int32_t offset, bool keepPeak);
// PROFILE_SOIL_SAMPLE and APPLY_PROFILE_SOIL_SAMPLE, with "soil_profile.dat".
void profileSoilSample(bool manual, std::string_view line);
// SECOND_SOIL_SAMPLE_EXT and SECOND_SOIL_SAMPLE_APPLY, with
// "SECOND_SOIL_SAMPLE.DAT".
void secondSoilSampleExtract();
void secondSoilSampleApply();

}  // namespace TraceMath
