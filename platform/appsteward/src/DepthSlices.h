#pragma once
// What is cut out of the current swath across its sweeps: the depth slice of
// an antenna array (Tomography), the section across an array at one place
// (Transversal) and the disk of cells around a point (Disk), each built from
// a view of the swath under the products lock.
//
// The depth slice follows what is new: an update builds the cells of the new
// sweeps, and those whose plan position may still move (beyond the swath's
// stable distance), and keeps the rest. What concerns every sweep (the
// array, the type, the band, the processing mask, the velocity, the swath's
// placement, another swath) builds it whole, once. Where a value depends on
// the channel's background, a mean over all sweeps so far that steps on as
// sweeps come (processed and envelope data, and the ground a raw band takes
// off), a channel's cells keep the background they were built with, and the
// new ones are built with it too, while no value can lie farther than the
// slice's tolerance from one built with the current background; beyond that
// (and at once with tolerance 0) the channel's cells are built again.

#include "SwathLibrary.h"

#include <AppSteward/Disk.h>
#include <AppSteward/Tomography.h>
#include <AppSteward/Transversal.h>

#include <memory>
#include <vector>

namespace AppSteward {

class DepthSlices {
public:
    explicit DepthSlices(SwathLibrary& library);
    ~DepthSlices();

    DepthSlices(const DepthSlices&) = delete;
    DepthSlices& operator=(const DepthSlices&) = delete;

    Tomography* tomographyObject() const { return _tomography.get(); }
    Transversal* transversalObject() const { return _transversal.get(); }
    Disk* diskObject() const { return _disk.get(); }

    // The array's depth slice brought up to date; false when it is empty.
    bool tomography(int arrayId, int type, float minDepth, float maxDepth);
    // Built whole.
    bool resetTomography(int arrayId, int type, float minDepth, float maxDepth);
    // The array's slice built whole into one of its own (empty when the
    // array has no sweeps); the slice above is left as it is.
    std::unique_ptr<Tomography> tomographyOfArray(int arrayId, int type, float minDepth, float maxDepth);

    // The section at `position` (newest: at the newest sweep every channel
    // of the array has, and only when sweeps came since).
    bool transversal(int arrayId, int type, float position, bool newest);

    Disk diskData(int type, float along, float lateral, float radius, float minDepth, float maxDepth,
                  float threshold);
    bool updateDisk(int type, float along, float lateral, float radius, float depth, float& maxValue,
                    float threshold);
    void lastDiskTargets(std::vector<double>& along, std::vector<double>& lateral, std::vector<int>& channels) const;

    // The current swath was replaced (under the products lock): the disk
    // and its targets are emptied.
    void forgetSwath();

private:
    // Under the products lock.
    bool buildTomography(Tomography& t, int arrayId, int type, float minDepth, float maxDepth);

    SwathLibrary& _library;
    std::unique_ptr<Tomography> _tomography;
    std::unique_ptr<Transversal> _transversal;
    std::unique_ptr<Disk> _disk;
    std::vector<double> _diskAlong, _diskLateral;
    std::vector<int> _diskChannels;
};

}  // namespace AppSteward
