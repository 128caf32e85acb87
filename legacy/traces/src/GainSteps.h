#pragma once
// The gain steps: a fitted linear decay in dB per depth unit (STC_LIN), the
// smoothed power of a window of traces or of the whole profile
// (STC_SMOOTH) and the host's gain curve over depth (STC_UD). The input is
// open for trace access and the output created; every trace is written.
#include <cstdint>

namespace TraceMath {

constexpr int kMaxUserGain = 1024;
// STC_UD's fixed curves.
constexpr int kMaxUserGainSamples = 8192;

struct UserGain {
    float USER_GAIN_REF;
    int32_t USER_GAIN_COUNT;
    float USER_GAIN_DEPTH[kMaxUserGain];
    float USER_GAIN_DB[kMaxUserGain];
};

UserGain& userGain();

// SetSTC's record; a count outside 0..1024 leaves the curve as it was.
struct GainRecord {
    float ref;
    int32_t n;
    float depth[kMaxUserGain];
    float db[kMaxUserGain];
};
void setUserGain(const GainRecord& record);

struct Attenuation {
    float slope;      // dB per unit of Y_CELL
    float kneeDepth;  // below the surface
    float floor;      // dB
};
// dB holds ns values (1-based in the description, 0-based here); false,
// nothing fitted, when the noise band or the fit band leaves the trace.
bool FitAttenuation(int32_t ns, float yCell, int32_t indexYOffset, const float* dB, Attenuation& fit);
// power(j) := sum over the slots of WINDOW(s, j)^2 / count.
void WindowMeanPower(float* power, const float* window, int32_t slots, int32_t ns, int32_t count);
// Piecewise linear with constant ends; 0 with no points.
float InterpTable(float x, int32_t n, const float* xs, const float* ys);

void LinearGainStep(float xMin, float xMax);
void SmoothGainStep(float window, float xMin, float xMax);
void UserGainStep(float xMin, float xMax);

}  // namespace TraceMath
