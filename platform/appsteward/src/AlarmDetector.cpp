#include "AlarmDetector.h"
#include "SignalProcessing.h"

#include <algorithm>
#include <cmath>

namespace AppSteward {
namespace {

const double noiseFactor = 10.0;   // an echo stands this far above the trace's median magnitude
const int minPeak = 300;           // sample value
const int peakSeparation = 8;      // samples between two echoes of one sweep
const std::size_t maxEchoes = 4;   // per sweep
const double joinAlong = 0.25;     // metres between sweeps of one run
const double joinDepth = 0.1;      // metres of depth change between them
const int minRunLength = 5;        // sweeps
const double mergeAlong = 0.5;     // metres between runs of one anomaly
const double mergeDepth = 0.3;
const double sameDepth = 0.03;     // apexes this close count as equally shallow
const double turnDepth = 0.02;     // a climb this high after the apex starts the next hyperbola
const double minFlank = 0.05;      // metres both flanks reach below the apex
const std::size_t slopeBase = 6;   // points the slope is taken over

// Where the run's echo is expected at `along`, following its recent slope.
double predictedDepth(const std::vector<std::pair<double, double>>& recent, double along)
{
    const auto& last = recent.back();
    const auto& first = recent.front();
    if (recent.size() < 2 || last.first - first.first <= 0.0) return last.second;
    double slope = (last.second - first.second) / (last.first - first.first);
    return last.second + slope * (along - last.first);
}

struct Echo {
    int sample;
    int magnitude;
};

}  // namespace

bool AlarmDetector::close(const ChannelRecord& ch, const Run& run)
{
    // A run whose shallowest point is (nearly) one of its ends is a flank, or
    // two flanks crossing, not an apex.
    if (run.count < minRunLength || !run.deeperAfterApex || run.deepestBeforeApex - run.apexDepth < minFlank ||
        run.deepestAfterApex - run.apexDepth < minFlank)
        return false;
    double apexAlong = 0.5 * (run.apexFirst + run.apexLast);
    Found* target = nullptr;
    for (Found& f : _found)
        if (std::fabs(f.point.along - apexAlong) <= mergeAlong && std::fabs(f.point.depth - run.apexDepth) <= mergeDepth) {
            target = &f;
            break;
        }
    if (!target) {
        _found.emplace_back();
        target = &_found.back();
        target->point.index = _nextIndex++;
        target->point.depth = 1e300;
    }
    Found& f = *target;
    if (run.apexDepth < f.point.depth - sameDepth) {
        f.point.depth = run.apexDepth;
        f.point.along = apexAlong;
        f.lateralSum = ch.lateral;
        f.lateralCount = 1;
    } else if (run.apexDepth <= f.point.depth + sameDepth) {
        f.lateralSum += ch.lateral;
        ++f.lateralCount;
    }
    f.point.lateral = f.lateralSum / f.lateralCount;
    f.peakRatio = std::max(f.peakRatio, run.peakRatio);
    double p = 100.0 * (1.0 - 1.0 / f.peakRatio);
    f.point.probability = static_cast<int>(std::max(1.0, std::min(99.0, std::floor(p))));
    return true;
}

bool AlarmDetector::update(const SwathStore& swath, unsigned mask, float velocity, bool finished)
{
    bool changed = false;
    std::vector<int16_t> trace;
    std::vector<int> magnitudes;
    std::vector<Echo> echoes;
    for (const auto& entry : swath.channels) {
        const ChannelRecord& ch = entry.second;
        ChannelState& state = _channels[ch.id];
        if (ch.samples <= 0) continue;
        const double range = velocity * ch.rangeNs * 1e-9 / 2.0;
        const Background none;
        trace.resize(ch.samples);
        const int skip = ch.samples / 8;  // direct coupling
        SweepReader reader = ch.reader();
        for (; state.next < ch.count(); ++state.next) {
            const int k = state.next;
            const double along = ch.position(k);
            sweepWindowOfType(ch, reader.trace(k), 3, mask, none, 0, ch.samples - 1, trace.data());
            // The median magnitude stays at the noise level however many
            // echoes the sweep holds.
            magnitudes.clear();
            for (int i = skip; i < ch.samples; ++i) magnitudes.push_back(std::abs(int(trace[i])));
            if (magnitudes.empty()) continue;
            std::nth_element(magnitudes.begin(), magnitudes.begin() + magnitudes.size() / 2, magnitudes.end());
            const double threshold = std::max<double>(minPeak, noiseFactor * magnitudes[magnitudes.size() / 2]);

            // The strongest echoes, each the largest magnitude around it.
            echoes.clear();
            for (int i = skip; i < ch.samples; ++i) {
                int a = std::abs(int(trace[i]));
                if (a < threshold) continue;
                bool peak = true;
                for (int d = std::max(skip, i - peakSeparation); d <= std::min(ch.samples - 1, i + peakSeparation) && peak; ++d)
                    if (std::abs(int(trace[d])) > a || (std::abs(int(trace[d])) == a && d < i)) peak = false;
                if (peak) echoes.push_back({i, a});
            }
            std::sort(echoes.begin(), echoes.end(), [](const Echo& a, const Echo& b) { return a.magnitude > b.magnitude; });
            if (echoes.size() > maxEchoes) echoes.resize(maxEchoes);

            std::vector<bool> taken(state.runs.size(), false);
            for (const Echo& e : echoes) {
                double depth = e.sample * range / ch.samples;
                double ratio = e.magnitude / threshold;
                int best = -1;
                double bestGap = joinDepth;
                for (std::size_t r = 0; r < state.runs.size(); ++r) {
                    double gap = std::fabs(predictedDepth(state.runs[r].recent, along) - depth);
                    if (!taken[r] && along - state.runs[r].lastAlong <= joinAlong && gap <= bestGap) {
                        best = static_cast<int>(r);
                        bestGap = gap;
                    }
                }
                Run fresh;
                fresh.firstAlong = fresh.apexFirst = fresh.apexLast = along;
                fresh.apexDepth = fresh.deepest = fresh.deepestBeforeApex = depth;
                if (best < 0) {
                    state.runs.push_back(fresh);
                    taken.push_back(true);
                    best = static_cast<int>(state.runs.size()) - 1;
                } else {
                    taken[best] = true;
                    Run& run = state.runs[best];
                    if (run.deeperAfterApex && depth < run.deepestAfterApex - turnDepth) {
                        // Down the far flank and up again: the next hyperbola.
                        changed |= close(ch, run);
                        run = fresh;
                    } else if (depth < run.apexDepth - 1e-9) {
                        run.apexFirst = run.apexLast = along;
                        run.apexDepth = depth;
                        run.deeperAfterApex = false;
                        run.deepestBeforeApex = run.deepest;
                        run.deepestAfterApex = 0.0;
                    } else if (depth <= run.apexDepth + 1e-9) {
                        if (!run.deeperAfterApex) run.apexLast = along;
                    } else {
                        run.deeperAfterApex = true;
                        run.deepestAfterApex = std::max(run.deepestAfterApex, depth);
                    }
                }
                Run& run = state.runs[best];
                run.deepest = std::max(run.deepest, depth);
                run.lastAlong = along;
                run.lastDepth = depth;
                run.recent.emplace_back(along, depth);
                if (run.recent.size() > slopeBase) run.recent.erase(run.recent.begin());
                run.peakRatio = std::max(run.peakRatio, ratio);
                ++run.count;
            }
            // Runs that found no echo for a while are over.
            for (std::size_t r = 0; r < state.runs.size();) {
                if (along - state.runs[r].lastAlong > joinAlong) {
                    changed |= close(ch, state.runs[r]);
                    state.runs.erase(state.runs.begin() + r);
                } else {
                    ++r;
                }
            }
        }
        if (finished) {
            for (const Run& run : state.runs) changed |= close(ch, run);
            state.runs.clear();
        }
    }
    return changed;
}

std::vector<AlarmPoint> AlarmDetector::points() const
{
    std::vector<AlarmPoint> result;
    for (const Found& f : _found) result.push_back(f.point);
    return result;
}

}  // namespace AppSteward
