#pragma once
// The output trace file of a processing step (unit 117) and the grid
// writers (unit 100). A file written whole is emptied when it is created,
// so no older run's records survive behind it.
#include <cstdint>
#include <string>

namespace TraceMath {

constexpr int32_t kOutputUnit = 117;
constexpr int32_t kGridUnit = 100;

struct OutputState {
    int32_t OUT_UNIT;
    int32_t OUT_REC_INDEX;
    std::string name;  // of the last file created
};

OutputState& output();

// 0 on success, positive when an open or a write failed.
int32_t CreateOutputFile(const std::string& name);
// samples: N_SAMPLES / COMPRESS_Y volts; may come back permuted.
// Closes the output and creates it again under its name, with the header
// as it stands now; 0 on success.
int32_t RecreateOutputFile();
void WriteTrace(int32_t i, float* samples);
void WriteTomo2D(const std::string& name);
void WriteGrid3D(const std::string& name);

// The body of the position record ("FX") and of the main header for the
// given counts, as CreateOutputFile writes them; used to rewrite them in place.
bool RewritePosition(float xOffset);
bool RewriteMainHeader(int32_t nTraces, int32_t nSamples);
// The along-track midpoint of the chosen antenna pair.
float AntennaMidpoint();

}  // namespace TraceMath
