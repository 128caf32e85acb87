/*
 * Turns a channel's recorded sweeps into a grid of samples by columns, and reports the channel's
 * extent and spacing. newestPage and rangePage choose the sweeps, buildPage sizes the grid and
 * buildColumns fills it. Each build leaves its marks in the ChannelData (generation, type, first
 * sweep, count, background), and newestPage reads them to decide between doing nothing, shifting
 * and building whole. newestSweep stands apart: it reads through the library's read call and
 * touches no page.
 */
#include "ChannelPages.h"
#include "SignalProcessing.h"

#include <algorithm>
#include <cmath>

namespace AppSteward {
namespace {

typedef std::lock_guard<std::mutex> BuildLock;

}  // namespace

void ChannelPages::info(ChannelData& c)
{
    BuildLock build(_library.productsMutex());
    const SwathView v = _library.view();
    const ChannelRecord* r = v.record(c._id);
    // A record without sweeps still knows its nominal spacing; without a record, spacing and depth
    // are worked out from the configuration.
    if (!r || r->count() == 0) {
        c._sweepCount = 0;
        c._tMin = c._tMax = 0.f;
        c._sweepSize = r ? r->nominalSpacing : 0.f;
        if (!r && v.configuration) {
            RadarSetup::Channel ch = v.configuration->channel(c._id);
            c._sweepSize = ch.encoderStack() * v.configuration->encoder().step();
            // The range is a time in nanoseconds for the way down and back, hence the half: a
            // velocity of 1e8 and a range of 50 give 2.5.
            c._depth = static_cast<float>(v.velocity * ch.range() * 1e-9 / 2.0);
        } else {
            c._depth = r ? static_cast<float>(v.depthRange(*r)) : 0.f;
        }
        return;
    }
    c._sweepCount = r->count();
    c._tMin = r->firstPosition();
    c._tMax = r->lastPosition();
    // There is one interval fewer than sweeps: 101 sweeps from 0 to 5 are 0.05 apart. A single
    // sweep, or positions that do not advance, would give no usable quotient, so the nominal
    // spacing stands in.
    c._sweepSize = r->count() > 1 && c._tMax > c._tMin ? (c._tMax - c._tMin) / (r->count() - 1) : r->nominalSpacing;
    c._depth = static_cast<float>(v.depthRange(*r));
}

void ChannelPages::buildPage(ChannelData& c, const SwathView& v, const ChannelRecord& r, int type, int first, int end,
                             int step)
{
    // Rounded up so that the last partial step gets its column: sweeps 0 to 9 with step 3 give 4
    // columns (0, 3, 6, 9).
    int q = (end - first + step - 1) / step;
    c._grid.resize(r.samples, q);
    const Background bg = backgroundOf(r, v.mask);
    buildColumns(c, v, r, type, first, step, 0, bg);
    // Kept so that newestPage can tell how far the background has drifted since, and can build
    // further columns with the same one.
    c._builtMean = bg.active ? bg.mean : std::vector<float>();
    c._builtTotal = bg.total;
    c._pageFirst = first;
    c._pageStep = step;
    c._pageShift = 0;
    c._builtGeneration = v.generation;
    c._builtType = type;
    c._builtPageSize = c._pageSize;
    c._builtBackground = r.backgroundCount;
}

void ChannelPages::buildColumns(ChannelData& c, const SwathView& v, const ChannelRecord& r, int type, int first,
                                int step, int from, const Background& bg)
{
    ChannelData::Grid& grid = c._grid;
    const int q = grid.secondSize();
    std::vector<int16_t> trace(r.samples);
    double range = v.depthRange(r);
    SweepReader reader = r.reader();
    for (int j = from; j < q; ++j) {
        int k = first + j * step;
        // Without samples the last index would be -1, so nothing is read.
        if (r.samples > 0) sweepWindowOfType(r, reader.trace(k), type, v.mask, bg, 0, r.samples - 1, trace.data());
        const double along = r.position(k);
        for (int i = 0; i < r.samples; ++i) {
            auto& cell = grid.cell(i, j);
            // Sample i lies at the top of its interval: 4 samples over a range of 2 lie at 0, 0.5,
            // 1 and 1.5.
            cell.position = DataManager::Position<double>(along, r.lateral, i * range / r.samples);
            cell.value = trace[i];
        }
    }
}

bool ChannelPages::newestPage(ChannelData& c, int type, bool onlyNew)
{
    BuildLock build(_library.productsMutex());
    const SwathView v = _library.view();
    const ChannelRecord* r = v.record(c._id);
    if (!r || r->count() == 0) {
        c._grid.clear();
        c._builtCount = 0;
        c._builtGeneration = v.generation;
        return false;
    }
    const bool sameKind = c._builtGeneration == v.generation && c._builtType == type && c._builtPageSize == c._pageSize;
    // rangePage and clearPage leave a count of -1, which no record matches, so the first call
    // after them builds again.
    if (onlyNew && sameKind && c._builtCount == r->count()) return false;
    int first = std::max(0, r->count() - c._pageSize);
    const int q = r->count() - first;
    // With pages of 100 and 250 sweeps the page starts at 150; 10 sweeps later it starts at 160,
    // so the shift is 10 and only columns 90 to 99 (sweeps 250 to 259) are new.
    const int shift = first - c._pageFirst;
    // A page of the same kind that only moved on keeps the columns it still
    // shows (moved to the front) and builds the new ones; not where the
    // background, a mean over the sweeps, entered each value and has
    // stepped on since.
    Background bg = backgroundOf(*r, v.mask);
    bool backgroundMoved = bg.active && (type == 2 || type == 4) && c._builtBackground != r->backgroundCount;
    if (backgroundMoved && c._backgroundTolerance > 0 && c._builtMean.size() == bg.mean.size() &&
        processedDrift(c._builtMean, bg.mean) <= c._backgroundTolerance) {
        backgroundMoved = false;
        // The new columns take the old mean, to match the ones beside them. The built mean and
        // count stay as they are after a shift, so drift is measured from the same mean each time
        // and small steps cannot add up unnoticed.
        bg.mean = c._builtMean;
        bg.total = c._builtTotal;
    }
    // The old page must have ended at the newest sweep of its time, with every sweep shown and the
    // same size. A page that is still filling starts at 0 both times, has no shift and is built
    // whole.
    if (sameKind && !backgroundMoved && c._builtCount > 0 && c._pageStep == 1 && shift > 0 && shift < q &&
        c._pageFirst + q == c._builtCount && c._grid.firstSize() == r->samples && c._grid.secondSize() == q) {
        // The grid keeps room behind it: the kept columns move only now and
        // then, not with every page.
        c._grid.shiftSecond(shift);
        buildColumns(c, v, *r, type, first, 1, q - shift, bg);
        c._pageFirst = first;
        c._pageShift = shift;
        c._builtCount = r->count();
        _library.keepReadError(v);
        return true;
    }
    buildPage(c, v, *r, type, first, r->count(), 1);
    c._builtCount = r->count();
    _library.keepReadError(v);
    return true;
}

bool ChannelPages::rangePage(ChannelData& c, int type, float start, float end)
{
    BuildLock build(_library.productsMutex());
    const SwathView v = _library.view();
    const ChannelRecord* r = v.record(c._id);
    // Written as a negation so that a NaN bound is refused too.
    if (!r || r->count() == 0 || !(start <= end)) return false;
    int lo = r->lowerIndex(start);
    int hi = r->upperIndex(end);
    int count = hi - lo;
    if (count <= 0) return false;
    // A range of a page's length whose closing bound falls on a sweep holds
    // one sweep more than the page: that sweep begins the next page instead
    // of halving this one's resolution.
    if (count == c._pageSize + 1) {
        // With a page size of 500, 501 sweeps would need step 2 and give 251 columns; 500 keep
        // step 1.
        --hi;
        --count;
    }
    // Rounded up so that the columns never exceed the page size: 1200 sweeps on a page of 500 give
    // step 3 and 400 columns.
    int step = (count + c._pageSize - 1) / c._pageSize;
    buildPage(c, v, *r, type, lo, hi, step);
    c._builtCount = -1;
    _library.keepReadError(v);
    return true;
}

void ChannelPages::clearPage(ChannelData& c)
{
    BuildLock build(_library.productsMutex());
    c._grid.clear();
    c._builtCount = -1;
    c._pageFirst = 0;
    c._pageStep = 1;
    c._pageShift = 0;
}

bool ChannelPages::range(int id, double& minPosition, double& maxPosition)
{
    BuildLock build(_library.productsMutex());
    const SwathView v = _library.view();
    const ChannelRecord* r = v.record(id);
    if (!r || r->count() == 0) return false;
    minPosition = r->firstPosition();
    maxPosition = r->lastPosition();
    return true;
}

DataManager::Sweep ChannelPages::newestSweep(int channelId, int type) const
{
    // The sweep is put together inside the read call and returned with its own samples, so it does
    // not lean on the record afterwards.
    return _library.read([&](const SwathState& s) {
        const ChannelRecord* r = s.record(channelId);
        if (!r || r->count() == 0) return DataManager::Sweep();
        int k = r->count() - 1;
        std::vector<int16_t> samples(r->samples);
        sweepOfType(*r, r->reader().trace(k), type, s.mask, samples.data());
        return DataManager::Sweep(channelId, r->newestCode, static_cast<int>(r->newestTimestamp), r->newestWheel,
                                  std::move(samples));
    });
}

}  // namespace AppSteward
