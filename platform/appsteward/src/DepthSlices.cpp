/*
 * Cuts depth slices, cross sections and disks out of the current swath, each from a single view
 * taken at the start of the build. The public builders take the products lock themselves, while
 * buildTomography expects it held. The slice and the section carry the marks of their last build,
 * which decide how much of the next one can be skipped. A disk is always computed afresh as a
 * value, and updateDisk then stores it together with its list of targets.
 */
#include "DepthSlices.h"
#include "SignalProcessing.h"

#include <algorithm>
#include <cmath>

namespace AppSteward {
namespace {

typedef std::lock_guard<std::mutex> BuildLock;

// Brings integer magnitudes to the scale of the disk's cell values and thresholds: 32767 becomes
// about 0.5.
const double amplitudeScale = 1.5259021893143654e-05;
// A band thinner than this is read as one sample, which keeps its sign.
const double singleDepthWidth = 1e-5;

}  // namespace

DepthSlices::DepthSlices(SwathLibrary& library)
    : _library(library), _tomography(new Tomography), _transversal(new Transversal), _disk(new Disk)
{
}

DepthSlices::~DepthSlices() = default;

void DepthSlices::forgetSwath()
{
    *_disk = Disk();  // the object stays where callers hold it
    _diskAlong.clear();
    _diskLateral.clear();
    _diskChannels.clear();
}

// ---------------------------------------------------------------- depth slice

bool DepthSlices::tomography(int arrayId, int type, float minDepth, float maxDepth)
{
    BuildLock build(_library.productsMutex());
    return buildTomography(*_tomography, arrayId, type, minDepth, maxDepth);
}

std::unique_ptr<Tomography> DepthSlices::tomographyOfArray(int arrayId, int type, float minDepth, float maxDepth)
{
    std::unique_ptr<Tomography> slice(new Tomography);  // never built: built whole
    BuildLock build(_library.productsMutex());
    buildTomography(*slice, arrayId, type, minDepth, maxDepth);
    return slice;
}

// Reuse is decided in two steps: first for the whole slice, from what it was built with, then for
// each channel, from how far its background has drifted. Row i is channel i of the array and
// column j is sweep j of each channel.
bool DepthSlices::buildTomography(Tomography& t, int arrayId, int type, float minDepth, float maxDepth)
{
    const SwathView v = _library.view();
    std::vector<int> ids = v.arrayChannels(arrayId);
    std::vector<const ChannelRecord*> records;
    for (int id : ids) {
        const ChannelRecord* r = v.record(id);
        // One channel without a record empties the slice, since the rows would no longer match the
        // array's channels.
        if (!r) {
            records.clear();
            break;
        }
        records.push_back(r);
    }
    if (records.empty()) {
        t._grid.clear();
        t._keptColumns = 0;
        t._arrayId = arrayId;
        t._channels = ids;
        t._builtGeneration = v.generation;
        // With no means left the size check below fails, so the next slice with data is built
        // whole.
        t._builtMeans.clear();
        return false;
    }
    int q = records[0]->count();
    // Only sweeps that all channels have make a column: counts of 100, 98 and 99 give 98 columns.
    for (const ChannelRecord* r : records) q = std::min(q, r->count());
    const int p = static_cast<int>(records.size());

    const bool whole = t._builtGeneration != v.generation || t._arrayId != arrayId || t._type != type ||
                       t._minDepth != minDepth || t._maxDepth != maxDepth ||
                       t._builtPlacement != v.swath->placementVersion || t._builtMask != v.mask ||
                       t._grid.firstSize() != p || t._grid.secondSize() > q ||
                       t._builtMeans.size() != static_cast<std::size_t>(p);
    int moved = 0;
    if (!whole) {
        // The channel with the fewest settled sweeps decides for all: with 200 columns built and
        // one channel settled up to index 180, every row is redone from column 180.
        moved = t._grid.secondSize();
        // Cells beyond the stable distance may have moved with new fixes.
        for (int i = 0; i < p; ++i) moved = std::min(moved, records[i]->upperIndex(t._stableAlong));
    }
    if (whole) {
        t._builtMeans.assign(static_cast<std::size_t>(p), std::vector<float>());
        t._builtTotals.assign(static_cast<std::size_t>(p), 0.0);
        // A count of -1 matches no background count, so each channel that depends on its
        // background records the current one below.
        t._builtCounts.assign(static_cast<std::size_t>(p), -1);
    }
    // A band of raw data shows what stands out of the ground: its largest
    // magnitude once the channel's mean sweep is taken off, so that the
    // direct wave, which every sweep holds, does not fill every cell (the
    // processed types take off what their mask says).
    const bool single = maxDepth - minDepth < singleDepthWidth;
    const bool rawBand = !single && type != 2 && type != 3 && type != 4;
    const bool processed = type == 2 || type == 4;
    t._grid.resize(p, q);

    int kept = q;
    std::vector<int16_t> window;
    for (int i = 0; i < p; ++i) {
        const ChannelRecord& r = *records[i];
        Background bg = backgroundOf(r, v.mask);
        // Mask 2 is asked for here whatever the view's mask says, as a raw band needs the mean
        // sweep in any case.
        Background ground = rawBand ? backgroundOf(r, 2u) : Background();
        // The background this channel's values take: the one its cells were
        // built with while the current one lies within the tolerance.
        Background& used = rawBand ? ground : bg;
        const bool depends = rawBand || (processed && bg.active);
        int from = whole ? 0 : moved;
        if (depends && t._builtCounts[i] != r.backgroundCount) {
            const std::vector<float>& built = t._builtMeans[i];
            const double drift = rawBand ? groundDrift(built, used.mean) : processedDrift(built, used.mean);
            if (!whole && used.active && !built.empty() && t._backgroundTolerance > 0 &&
                drift <= t._backgroundTolerance) {
                // The built count is left alone here, so the next update compares with the same
                // old mean again and slow drift is caught once it passes the tolerance.
                used.mean = built;
                used.total = t._builtTotals[i];
            } else {
                // Old and new cells would differ too much, so this channel starts over at sweep 0
                // with the current mean; the other channels keep their cells.
                from = 0;
                t._builtMeans[i] = used.active ? used.mean : std::vector<float>();
                t._builtTotals[i] = used.total;
                t._builtCounts[i] = r.backgroundCount;
            }
        } else if (!depends) {
            t._builtMeans[i].clear();
            t._builtCounts[i] = r.backgroundCount;
        }
        // Ends as the number of leading columns that no channel rebuilt.
        kept = std::min(kept, from);
        if (r.samples <= 0) continue;
        int k0 = v.sampleAt(r, single ? maxDepth : minDepth);
        // Both ends belong to the band, so it holds at least one sample: 40 to 44 gives a window
        // of 5.
        int k1 = single ? k0 : std::max(k0, v.sampleAt(r, maxDepth));
        window.resize(k1 - k0 + 1);
        SweepReader reader = r.reader();
        for (int j = from; j < q; ++j) {
            sweepWindowOfType(r, reader.trace(j), type, v.mask, bg, k0, k1, window.data());
            int value;
            if (single) {
                value = window[0];
            } else {
                value = 0;
                for (std::size_t w = 0; w < window.size(); ++w) {
                    // Samples -900 and 300 over a ground of -800 and 100 leave 100 and 200, so the
                    // cell gets 200.
                    const double off = ground.active ? ground.mean[k0 + w] : 0.0;
                    value = std::max(value, static_cast<int>(std::lround(std::fabs(window[w] - off))));
                }
                // Taking off the ground can exceed a short: sample -32768 with a mean of 1000
                // gives 33768.
                value = std::min(value, 32767);
            }
            double x = 0.0, y = 0.0;
            // Cells lie in plan coordinates along the swath's path, which is why a new placement
            // forces a whole build.
            v.swath->planPoint(r.position(j), r.lateral, x, y);
            auto& cell = t._grid.cell(i, j);
            cell.position = DataManager::Position<double>(x, y, 0.0);
            cell.value = static_cast<short>(value);
        }
    }
    t._keptColumns = kept;
    t._arrayId = arrayId;
    t._type = type;
    t._minDepth = minDepth;
    t._maxDepth = maxDepth;
    t._channels = ids;
    t._builtGeneration = v.generation;
    t._builtPlacement = v.swath->placementVersion;
    t._builtMask = v.mask;
    // Clamped while still a double, because a value outside float's range must not be converted.
    t._stableAlong = static_cast<float>(std::max(-1e30, std::min(1e30, v.swath->stableAlong())));
    _library.keepReadError(v);
    return !t._grid.isEmpty();
}

bool DepthSlices::resetTomography(int arrayId, int type, float minDepth, float maxDepth)
{
    {
        // The inner block frees the lock before tomography takes it again; std::mutex cannot be
        // locked twice by one thread.
        BuildLock build(_library.productsMutex());
        _tomography->_grid.clear();
        _tomography->_builtGeneration = 0;
    }
    return tomography(arrayId, type, minDepth, maxDepth);
}

// ---------------------------------------------------------------- section

bool DepthSlices::transversal(int arrayId, int type, float position, bool newest)
{
    BuildLock build(_library.productsMutex());
    const SwathView v = _library.view();
    Transversal& t = *_transversal;
    std::vector<const ChannelRecord*> records;
    for (int id : v.arrayChannels(arrayId)) {
        const ChannelRecord* r = v.record(id);
        // Channels without sweeps are left out, so column j is the j-th channel that has data, not
        // the j-th of the array.
        if (r && r->count() > 0) records.push_back(r);
    }
    if (records.empty()) {
        // Reports a change only when there was a section to empty.
        bool had = !t._grid.isEmpty();
        t._grid.clear();
        t._arrayId = arrayId;
        t._builtGeneration = v.generation;
        t._builtCount = 0;
        return had;
    }
    int total = 0;
    float newestCommon = records[0]->lastPosition();
    for (const ChannelRecord* r : records) {
        total += r->count();
        // The smallest of the last positions: ends at 12.0, 11.8 and 11.9 give 11.8, a place every
        // channel has reached.
        newestCommon = std::min(newestCommon, r->lastPosition());
    }
    if (newest) {
        // The total over all channels is compared, so a new sweep in any one of them brings a new
        // section.
        if (t._builtGeneration == v.generation && t._arrayId == arrayId && t._builtType == type &&
            t._builtCount == total)
            return false;
        position = newestCommon;
    }
    const int p = records[0]->samples;
    const int q = static_cast<int>(records.size());
    t._grid.resize(p, q);
    std::vector<int16_t> trace;
    for (int j = 0; j < q; ++j) {
        const ChannelRecord& r = *records[j];
        int k = r.nearestIndex(position);
        // The first channel sets the number of rows. A shorter channel is filled up with zeros and
        // a longer one is cut off.
        trace.assign(std::max(p, r.samples), 0);
        if (r.samples > 0) sweepOfType(r, r.reader().trace(k), type, v.mask, trace.data());
        double range = v.depthRange(r);
        for (int i = 0; i < p; ++i) {
            auto& cell = t._grid.cell(i, j);
            cell.position = DataManager::Position<double>(r.position(k), r.lateral,
                                                          r.samples > 0 ? i * range / r.samples : 0.0);
            cell.value = i < r.samples ? trace[i] : 0;
        }
    }
    t._arrayId = arrayId;
    t._t = position;
    t._builtGeneration = v.generation;
    t._builtType = type;
    // A section at a place the caller chose gets -1, so that the next request for the newest one
    // is not taken as already done.
    t._builtCount = newest ? total : -1;
    _library.keepReadError(v);
    return true;
}

// ---------------------------------------------------------------- disk

Disk DepthSlices::diskData(int type, float along, float lateral, float radius, float minDepth, float maxDepth,
                           float threshold)
{
    BuildLock build(_library.productsMutex());
    const SwathView v = _library.view();
    std::vector<DiskCell> cells;
    if (v.swath && radius >= 0.f) {
        std::vector<int16_t> window;
        for (const auto& entry : v.swath->channels) {
            const ChannelRecord& r = entry.second;
            double dl = r.lateral - lateral;
            if (std::fabs(dl) > radius || r.samples <= 0 || r.count() == 0) continue;
            // Half the chord that the circle cuts from this channel's line: radius 5 at a lateral
            // distance of 3 gives 4. Rounding at the rim could make the difference negative, hence
            // the floor of 0.
            double half = std::sqrt(std::max(0.0, double(radius) * radius - dl * dl));
            Background bg = backgroundOf(r, v.mask);
            // The two depths may come in either order.
            int k0 = v.sampleAt(r, std::min(minDepth, maxDepth));
            int k1 = std::max(k0, v.sampleAt(r, std::max(minDepth, maxDepth)));
            window.resize(k1 - k0 + 1);
            double range = v.depthRange(r);
            SweepReader reader = r.reader();
            for (int k = r.lowerIndex(along - half); k < r.count() && r.position(k) <= along + half; ++k) {
                sweepWindowOfType(r, reader.trace(k), type, v.mask, bg, k0, k1, window.data());
                // Only a strictly larger magnitude replaces the best, so among equal peaks the
                // shallowest gives the cell its depth; a window of zeros reports its first sample.
                int best = 0, bestIndex = k0;
                for (int i = 0; i < int(window.size()); ++i)
                    if (std::abs(int(window[i])) > best) {
                        best = std::abs(int(window[i]));
                        bestIndex = k0 + i;
                    }
                DiskCell cell;
                cell.position = DataManager::Position<double>(r.position(k), r.lateral, bestIndex * range / r.samples);
                cell.channelId = r.id;
                cell.sweep = k;
                cell.value = static_cast<float>(best * amplitudeScale);
                if (cell.value >= threshold) cells.push_back(cell);
            }
        }
    }
    _library.keepReadError(v);
    return Disk(along, lateral, radius, minDepth, maxDepth, std::move(cells));
}

bool DepthSlices::updateDisk(int type, float along, float lateral, float radius, float depth, float& maxValue,
                             float threshold)
{
    // diskData takes the lock itself, so it has to run before the lock below. With threshold 0 the
    // disk keeps all its cells; the caller's threshold only picks the targets.
    Disk disk = diskData(type, along, lateral, radius, depth, depth, 0.f);
    BuildLock build(_library.productsMutex());
    _diskAlong.clear();
    _diskLateral.clear();
    _diskChannels.clear();
    for (const DiskCell& c : disk.cells())
        if (c.value >= threshold) {
            _diskAlong.push_back(c.position.x);
            _diskLateral.push_back(c.position.y);
            _diskChannels.push_back(c.channelId);
        }
    // Taken over all cells, so it can lie below the threshold. Likewise the result is true once
    // the disk has cells, even with no target among them.
    maxValue = disk.maxValue();
    *_disk = disk;
    return !disk.isEmpty();
}

void DepthSlices::lastDiskTargets(std::vector<double>& along, std::vector<double>& lateral,
                                  std::vector<int>& channels) const
{
    // The three lists are copied under one lock, so the same index in each belongs to the same
    // target.
    BuildLock build(_library.productsMutex());
    along = _diskAlong;
    lateral = _diskLateral;
    channels = _diskChannels;
}

}  // namespace AppSteward
