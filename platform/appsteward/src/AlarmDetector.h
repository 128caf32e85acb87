#pragma once
// Finds buried reflectors in the gained sweeps of a swath (trace mean
// removed, time gain). The swath's mean trace is not subtracted here: in a
// short swath it prints a flat ghost of every strong reflector at its apex
// depth, which would cut the hyperbolas apart.
//
// A reflector shows in each channel as a hyperbola: a run of sweeps with a
// strong echo (far above the trace's median magnitude, below the direct
// coupling at the top) at a depth that changes little from sweep to sweep
// and is shallowest at the apex, right above the reflector. Each channel
// follows several runs at once (one per echo); a run that climbs again after
// its apex has reached the next hyperbola and ends there. A closed run whose
// shallowest point has both flanks reaching clearly deeper becomes an
// anomaly; runs of other channels at the same place merge into it, the
// shallowest apex giving its depth, place and cross-track offset. The
// confidence grows with the echo's height over the detection threshold.

#include "SwathStore.h"

#include <AppSteward/AlarmMap.h>

#include <map>
#include <vector>

namespace AppSteward {

class AlarmDetector {
public:
    // Examines the sweeps not seen yet; with `finished` (nothing more will
    // come) the runs still open are closed. True when the points changed.
    bool update(const SwathStore& swath, unsigned mask, float velocity, bool finished);
    std::vector<AlarmPoint> points() const;

private:
    struct Run {
        double firstAlong = 0.0, lastAlong = 0.0, lastDepth = 0.0;
        double apexFirst = 0.0, apexLast = 0.0, apexDepth = 0.0;  // sweeps at the shallowest depth
        bool deeperAfterApex = false;
        double deepest = 0.0;             // of the whole run so far
        double deepestBeforeApex = 0.0;
        double deepestAfterApex = 0.0;
        // The last few (along, depth) points, to follow the run's slope
        // where two hyperbolas cross.
        std::vector<std::pair<double, double>> recent;
        double peakRatio = 0.0;
        int count = 0;
    };
    struct ChannelState {
        int next = 0;
        std::vector<Run> runs;
    };
    struct Found {
        AlarmPoint point;
        double lateralSum = 0.0;
        int lateralCount = 0;
        double peakRatio = 0.0;
    };

    bool close(const ChannelRecord& channel, const Run& run);

    std::map<int, ChannelState> _channels;
    std::vector<Found> _found;
    int _nextIndex = 1;
};

}  // namespace AppSteward
