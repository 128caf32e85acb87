/*
 * Turns a sweep's raw samples into the processed, gained or envelope form, for a whole sweep or a
 * window of it. backgroundOf() supplies the mean trace that sweepWindowOfType() subtracts, and the
 * drift functions bound how far results built with an older mean can lie from current ones.
 * Nothing is kept between calls, so a caller with many sweeps carries the Background along itself.
 */
#include "SignalProcessing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace AppSteward {
namespace {

int16_t clamp16(float v)
{
    float r = std::nearbyint(v);
    if (r > 32767.f) return 32767;
    if (r < -32768.f) return -32768;
    return static_cast<int16_t>(r);
}

}  // namespace

Background backgroundOf(const ChannelRecord& ch, unsigned mask)
{
    Background b;
    // An inactive Background, with an empty mean, stands for no subtraction: the mask bit is off,
    // nothing is summed yet, or the sums do not match the sweep length.
    if (!(mask & 2) || ch.backgroundCount <= 0 || ch.backgroundSum.size() != std::size_t(ch.samples)) return b;
    b.active = true;
    b.mean.resize(ch.samples);
    double count = ch.backgroundCount;
    for (int i = 0; i < ch.samples; ++i) {
        b.mean[i] = static_cast<float>(ch.backgroundSum[i] / count);
        b.total += b.mean[i];
    }
    return b;
}

namespace {

double largestChange(const std::vector<float>& built, const std::vector<float>& now)
{
    if (built.size() != now.size()) return std::numeric_limits<double>::infinity();
    float drift = 0.f;
    for (std::size_t i = 0; i < now.size(); ++i) drift = std::max(drift, std::fabs(now[i] - built[i]));
    return drift;
}

}  // namespace

double processedDrift(const std::vector<float>& built, const std::vector<float>& now)
{
    // With timeGain 3, a largest change of 0.5 gives 2 * 4 * 0.5 + 2 = 6.
    return 2.0 * (1.0 + timeGain) * largestChange(built, now) + 2.0;
}

double groundDrift(const std::vector<float>& built, const std::vector<float>& now)
{
    return largestChange(built, now) + 1.0;
}

void sweepWindowOfType(const ChannelRecord& ch, const int16_t* t, int type, unsigned mask, const Background& bg,
                       int first, int last, int16_t* out)
{
    const int n = ch.samples;
    if (type != 2 && type != 3 && type != 4) {
        std::copy(t + first, t + last + 1, out);
        return;
    }
    const bool useBackground = type != 3 && bg.active;
    double dc = 0.0;
    // The DC is taken over the whole sweep even for a small window, so a window's values equal the
    // same samples of the full sweep.
    if ((mask & 1) && n > 0) {
        int64_t sum = 0;
        for (int i = 0; i < n; ++i) sum += t[i];
        dc = (static_cast<double>(sum) - (useBackground ? bg.total : 0.0)) / n;
    }
    auto value = [&](int i) {
        float y = static_cast<float>(t[i] - (useBackground ? bg.mean[i] : 0.0f) - dc);
        // With n = 5 the factors run 1, 1.75, 2.5, 3.25, 4; n = 1 is left out because it would
        // divide by zero.
        if ((mask & 4) && n > 1) y *= 1.0f + timeGain * static_cast<float>(i) / static_cast<float>(n - 1);
        return y;
    };
    if (type == 4) {
        // Each magnitude once (five windows read it), summed in the same
        // order as one window at a time.
        const int lo = std::max(0, first - 2);
        const int hi = std::min(n - 1, last + 2);
        float local[1024];
        std::vector<float> heap;
        float* magnitude = local;
        if (hi - lo + 1 > 1024) {
            heap.resize(static_cast<std::size_t>(hi - lo + 1));
            magnitude = heap.data();
        }
        for (int d = lo; d <= hi; ++d) magnitude[d - lo] = std::fabs(value(d));
        for (int i = first; i <= last; ++i) {
            float sum = 0.f;
            int count = 0;
            // The window shrinks at the sweep's ends: i = 0 with n = 100 averages samples 0 to 2,
            // so count is 3.
            for (int d = std::max(0, i - 2); d <= std::min(n - 1, i + 2); ++d, ++count) sum += magnitude[d - lo];
            out[i - first] = clamp16(sum / static_cast<float>(count) / 1024.f);
        }
        return;
    }
    for (int i = first; i <= last; ++i) out[i - first] = clamp16(value(i));
}

void sweepOfType(const ChannelRecord& ch, const int16_t* trace, int type, unsigned mask, int16_t* out)
{
    if (ch.samples <= 0) return;
    sweepWindowOfType(ch, trace, type, mask, backgroundOf(ch, mask), 0, ch.samples - 1, out);
}

}  // namespace AppSteward
