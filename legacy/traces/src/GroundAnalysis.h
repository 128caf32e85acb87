#pragma once
// The texture analysis run ("GROUND_ANALYSIS"): sections of the open input
// profile named in "SRS_ANALYSIS_LOGIN.XML" are classified from their
// co-occurrence texture; one line of votes per section goes to
// "SRS_ANALYSIS_LOGOUT.XML" in the working directory.
#include <cstdint>
#include <string>
#include <vector>

namespace TraceMath {

// The parameters kept from one run to the next.
struct TextureParameters {
    int32_t N_SECTIONS;
    int32_t N_Q;
    int32_t DELTA;
    int32_t TETA;
    float D_TH;
    float A_TH;
};

TextureParameters& textureParameters();

struct Section {
    float X_START, X_STOP, DEPTH_UP, DEPTH_DOWN;
};

// Reads a parameter file's lines by the file's tag rules into the kept
// parameters and the section list; false when the end line never comes.
bool ReadLoginLines(const std::vector<std::string>& lines, std::vector<Section>& sections);

void GroundAnalysis();

}  // namespace TraceMath
