#include "GainSteps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "LegacyShared/SmoothGain.h"
#include "OutputFile.h"
#include "RunSettings.h"
#include "SharedState.h"
#include "StepSupport.h"
#include "TraceAccess.h"
#include "TraceWindow.h"

namespace TraceMath {

namespace {

int32_t surfaceIndex()
{
    const HeaderRecord& h = state().HEADER;
    return std::max(1, Nint(h.T_SOIL_SAMPLE / h.Y_TIME_CELL));
}

bool inRange(int32_t i, float xMin, float xMax)
{
    const HeaderRecord& h = state().HEADER;
    const float x = static_cast<float>(i - 1) * h.X_CELL + h.X_OFFSET;
    return xMin <= x && x <= xMax;
}

}  // namespace

UserGain& userGain()
{
    static UserGain gain {};
    return gain;
}

void setUserGain(const GainRecord& record)
{
    if (record.n < 0 || record.n > kMaxUserGain)
        return;
    UserGain& g = userGain();
    g.USER_GAIN_REF = record.ref;
    g.USER_GAIN_COUNT = record.n;
    std::copy(record.depth, record.depth + record.n, g.USER_GAIN_DEPTH);
    std::copy(record.db, record.db + record.n, g.USER_GAIN_DB);
}

bool FitAttenuation(int32_t ns, float yCell, int32_t iyo, const float* dB, Attenuation& fit)
{
    const auto at = [&](int32_t j) { return static_cast<double>(dB[j - 1]); };
    const int32_t j1 = iyo + Nint(0.4f / yCell);
    const int32_t j2 = iyo + Nint(1.2f / yCell);
    if (ns < 31 || j1 < 1 || j2 > ns || j1 > j2)
        return false;
    double floor = 0.0;
    for (int32_t j = ns - 30; j <= ns - 10; ++j)
        floor += at(j);
    floor /= 21.0;
    const int32_t jm = (j1 + j2) / 2;
    double pm = 0.0;
    for (int32_t j = j1; j <= j2; ++j)
        pm += at(j);
    pm /= static_cast<double>(j2 - j1 + 1);

    double best = 1e7;
    float slope = 0.0f;
    float s = 0.0f;
    for (int n = 0; n <= 1000; ++n, s += 0.1f) {
        double e = 0.0;
        for (int32_t j = j1; j <= j2; ++j) {
            const double d = at(j) - (pm + static_cast<double>(jm - j) * s * yCell);
            e += d * d;
        }
        if (e <= best) {
            best = e;
            slope = s;
        }
    }
    const auto line = [&](int32_t k) { return pm + static_cast<double>(jm - k) * slope * yCell; };
    int32_t knee = 1;
    if (line(1) > floor) {
        for (knee = 2; knee < ns - 10 && line(knee) > floor; ++knee) {
        }
    }
    fit.slope = slope;
    fit.kneeDepth = static_cast<float>(knee - iyo) * yCell;
    fit.floor = static_cast<float>(floor);
    return true;
}

void WindowMeanPower(float* power, const float* window, int32_t slots, int32_t ns, int32_t count)
{
    const double c = static_cast<double>(std::max(count, 1));
    for (int32_t j = 0; j < ns; ++j) {
        double sum = 0.0;
        for (int32_t s = 0; s < slots; ++s) {
            const double v = window[static_cast<std::size_t>(s) + static_cast<std::size_t>(j) * static_cast<std::size_t>(slots)];
            sum += v * v;
        }
        power[j] = static_cast<float>(sum / c);
    }
}

float InterpTable(float x, int32_t n, const float* xs, const float* ys)
{
    if (n <= 0)
        return 0.0f;
    if (x <= xs[0])
        return ys[0];
    if (x >= xs[n - 1])
        return ys[n - 1];
    int32_t k = 1;
    while (k < n - 1 && xs[k] < x)
        ++k;
    const float t = (xs[k] - x) / (xs[k] - xs[k - 1]);
    return t * ys[k - 1] + (1.0f - t) * ys[k];
}

void LinearGainStep(float xMin, float xMax)
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    const int32_t ns = StepSamples();
    const int32_t nsw = StepSweeps();
    std::vector<float> trace(static_cast<std::size_t>(ns));
    std::vector<double> P(trace.size(), 0.0);
    for (int32_t i = 1; i <= nsw; ++i) {
        ReadTrace(i, trace.data());
        for (std::size_t j = 0; j < trace.size(); ++j)
            P[j] += static_cast<double>(trace[j]) * trace[j];
    }
    const double pmax = P.empty() ? 0.0 : *std::max_element(P.begin(), P.end());
    std::vector<float> dB(trace.size());
    for (std::size_t j = 0; j < trace.size(); ++j)
        dB[j] = static_cast<float>(10.0 * std::log10(P[j] + 1e-16));
    s.INDEX_Y_OFFSET = surfaceIndex();

    Attenuation fit {};
    // A silent profile or a fit band past the trace is copied.
    if (pmax <= 0.0 || !FitAttenuation(ns, h.Y_CELL, s.INDEX_Y_OFFSET, dB.data(), fit)) {
        CopyUnchanged();
        return;
    }
    const double dBmax = 10.0 * std::log10(pmax / nsw);
    const int32_t kn = Nint(fit.kneeDepth / h.Y_CELL);
    runSettings().GAIN_KNEE = kn + s.INDEX_Y_OFFSET;
    std::vector<double> gain(trace.size());
    for (int32_t j = 1; j <= ns; ++j) {
        const double g = j > kn + 1 ? fit.floor : fit.floor + static_cast<double>(kn + 1 - j) * fit.slope * h.Y_CELL;
        gain[static_cast<std::size_t>(j - 1)] = std::pow(10.0, -(g + dBmax) / 20.0);
    }
    double sum = 0.0;
    double count = 0.0;
    for (int32_t i = 1; i <= nsw; ++i) {
        if (!inRange(i, xMin, xMax))
            continue;
        ReadTrace(i, trace.data());
        for (std::size_t j = 0; j < trace.size(); ++j) {
            const double v = trace[j] * gain[j];
            sum += v * v;
        }
        count += static_cast<double>(ns);
    }
    if (!(sum > 0.0) || !std::isfinite(sum)) {
        CopyUnchanged();
        return;
    }
    const double norm = (1.0 / std::sqrt(sum / count)) / 3.0;
    TraceLoop(xMin, xMax, [&](int32_t, float* t, int32_t n) {
        for (int32_t j = 0; j < n; ++j)
            t[j] = static_cast<float>(t[j] * gain[static_cast<std::size_t>(j)] * norm);
    });
}

void SmoothGainStep(float window, float xMin, float xMax)
{
    const SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    const int32_t ns = StepSamples();
    const int32_t nsw = StepSweeps();
    if (nsw == 0 || ns == 0) {
        CopyUnchanged();
        return;
    }
    const int32_t i0 = s.INDEX_Y_OFFSET;
    std::vector<float> power(static_cast<std::size_t>(ns), 0.0f);
    if (!(window > 0.1f)) {
        std::vector<float> trace(power.size());
        std::vector<double> sum(power.size(), 0.0);
        for (int32_t i = 1; i <= nsw; ++i) {
            ReadTrace(i, trace.data());
            for (std::size_t j = 0; j < trace.size(); ++j)
                sum[j] += static_cast<double>(trace[j]) * trace[j];
        }
        for (std::size_t j = 0; j < power.size(); ++j)
            power[j] = static_cast<float>(sum[j] / nsw);
        TraceLoop(xMin, xMax, [&](int32_t, float* t, int32_t n) { Legacy::ApplySmoothGain(n, i0, t, power.data()); });
        return;
    }
    int32_t hw = Nint(std::min(window, static_cast<float>(nsw) * h.X_CELL * 0.5f) / h.X_CELL);
    hw = std::max(1, std::min(hw, nsw));
    const int32_t S = std::min(2 * hw + 1, nsw);
    TraceWindow ring(S, ns);
    for (int32_t k = 1; k <= S; ++k)
        ring.load(k);
    std::vector<float> trace(power.size());
    for (int32_t i = 1; i <= nsw; ++i) {
        ReadTrace(i, trace.data());
        // A ring shorter than the window keeps the whole profile instead,
        // and its power is the profile's mean.
        const bool whole = S < 2 * hw + 1;
        if (!whole)
            ring.load(i + hw);
        if (inRange(i, xMin, xMax)) {
            const int32_t count = whole ? S : std::min(S, S / 2 + nsw - i);
            WindowMeanPower(power.data(), ring.data(), S, ns, count);
            Legacy::ApplySmoothGain(ns, i0, trace.data(), power.data());
        }
        WriteTrace(i, trace.data());
    }
}

void UserGainStep(float xMin, float xMax)
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    const UserGain& g = userGain();
    const int32_t ns = StepSamples();
    s.INDEX_Y_OFFSET = surfaceIndex();
    if (ns > kMaxUserGainSamples) {
        CopyUnchanged();
        return;
    }
    const int32_t iyo = s.INDEX_Y_OFFSET;
    std::vector<float> gain(static_cast<std::size_t>(std::max(ns, 0)), 1.0f);
    for (int32_t j = iyo; j <= ns; ++j) {
        const float db = InterpTable(static_cast<float>(j - iyo) * h.Y_CELL, g.USER_GAIN_COUNT, g.USER_GAIN_DEPTH,
                                     g.USER_GAIN_DB);
        gain[static_cast<std::size_t>(j - 1)] = std::pow(10.0f, db / 20.0f);
    }
    TraceLoop(xMin, xMax, [&](int32_t, float* t, int32_t n) {
        for (int32_t j = std::max(iyo, 1); j <= n; ++j)
            t[j - 1] *= gain[static_cast<std::size_t>(j - 1)];
    });
}

}  // namespace TraceMath
