/*
 * Keeps each channel's sweeps by position and works out where in the plan a position along the
 * swath lies. Sweeps come in live, through append() and then filed(), or from a saved file,
 * through appendStored() and a closing finishStored(); both feed a background sum published in
 * steps. For places, addFix() keeps a heading beside each fix, antennaAt() reads between fixes,
 * frameAt() turns that or a straight line into an origin and heading, and planPoint() adds the
 * lateral offset.
 */
#include "SwathStore.h"
#include "SwathFile.h"

#include <algorithm>
#include <cmath>

namespace AppSteward {
namespace {

// Fixes closer than this give no reliable heading.
const double minHeadingBase = 0.3;
const std::size_t maxHeadingLookBack = 200;

}  // namespace

// Binary search for the first sweep at or after along, or sweeps when there is none; positions
// must not decrease. For 1, 2, 2, 3 and along 2 it gives 1 and upperIndex() 3, so the difference
// counts the sweeps there.
int ChannelRecord::lowerIndex(double along) const
{
    // Compared as float, like the positions appended: 0.7f is a little below the double 0.7, so a
    // sweep appended at 0.7 would otherwise be passed over.
    const float a = static_cast<float>(along);
    int lo = 0, hi = sweeps;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (position(mid) < a) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

int ChannelRecord::upperIndex(double along) const
{
    const float a = static_cast<float>(along);
    int lo = 0, hi = sweeps;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (!(a < position(mid))) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

int ChannelRecord::nearestIndex(double along) const
{
    if (sweeps == 0) return -1;
    int k = lowerIndex(along);
    if (k >= count()) return count() - 1;
    // A tie goes to the earlier sweep: 1.5 between 1 and 2 gives the one at 1.
    if (k > 0 && std::fabs(position(k - 1) - along) <= std::fabs(position(k) - along)) return k - 1;
    return k;
}

template <class Sample>
void ChannelRecord::addToBackground(Sample sample)
{
    if (runningSum.size() != static_cast<std::size_t>(samples)) runningSum.assign(samples, 0);
    for (int i = 0; i < samples; ++i) runningSum[i] += sample(i);
    ++runningCount;
    // The first sweep settles at once; later steps grow with the count (10 * backgroundStep sweeps
    // wait for 10 more), so copying the whole sum becomes rare.
    if (runningCount >= backgroundCount + std::max(1, backgroundCount / backgroundStep)) settleBackground();
}

void ChannelRecord::settleBackground()
{
    backgroundSum = runningSum;
    backgroundCount = runningCount;
}

void ChannelRecord::append(SampleCache& cache, float along, uint16_t wheel, uint32_t timestamp, int32_t code,
                           const int16_t* s)
{
    along = placed(along);
    const int slot = sweeps % SweepChunk::sweeps;
    if (slot == 0) chunks.push_back(cache.open(samples));
    SweepChunk& chunk = *chunks.back();
    chunk.positions[slot] = along;
    // A placeholder until filed() sets it, which must happen before the next append(), as filed()
    // reaches only the newest sweep.
    chunk.offsets[slot] = 0;
    std::copy(s, s + samples, chunk.filling + static_cast<std::size_t>(slot) * samples);
    newestWheel = wheel;
    newestTimestamp = timestamp;
    newestCode = code;
    ++sweeps;
    addToBackground([s](int i) { return s[i]; });
}

void ChannelRecord::filed(SampleCache& cache, uint64_t offset)
{
    // Nobody else reads the offsets of a chunk before it is handed over.
    const int slot = (sweeps - 1) % SweepChunk::sweeps;
    SweepChunk& chunk = *chunks.back();
    chunk.offsets[slot] = offset;
    if (slot + 1 == SweepChunk::sweeps) cache.add(chunk);
}

void ChannelRecord::appendStored(SampleCache& cache, float along, uint16_t wheel, uint32_t timestamp, int32_t code,
                                 const char* s, uint64_t offset)
{
    along = placed(along);
    const int slot = sweeps % SweepChunk::sweeps;
    if (slot == 0) chunks.push_back(cache.stored(samples));
    SweepChunk& chunk = *chunks.back();
    chunk.positions[slot] = along;
    chunk.offsets[slot] = offset;
    newestWheel = wheel;
    newestTimestamp = timestamp;
    newestCode = code;
    ++sweeps;
    addToBackground([s](int i) {
        // Low byte first: 0x34, 0x12 gives 0x1234. Where char is signed, a low byte from 0x80 up
        // would spoil the high byte without the cast.
        return static_cast<int16_t>(static_cast<unsigned char>(s[2 * i]) |
                                    (static_cast<unsigned char>(s[2 * i + 1]) << 8));
    });
}

void ChannelRecord::finishStored(SampleCache& cache)
{
    // The last chunk may be part full: two full chunks and 5 more sweeps seal as full, full and 5.
    for (std::size_t c = 0; c < chunks.size(); ++c)
        cache.seal(*chunks[c], std::min(SweepChunk::sweeps, sweeps - static_cast<int>(c) * SweepChunk::sweeps));
    settleBackground();
}

void ChannelRecord::resetBackground()
{
    // Allocated again by the next sweep.
    backgroundSum.clear();
    // The counts go with the sums: a stale backgroundCount would put off the next settling until
    // the new sweeps outnumbered it.
    backgroundCount = 0;
    runningSum.clear();
    runningCount = 0;
}

SwathStore::SwathStore() = default;
SwathStore::SwathStore(const SwathStore&) = default;
SwathStore::~SwathStore() = default;
SwathStore::SwathStore(SwathStore&&) = default;
SwathStore& SwathStore::operator=(SwathStore&&) = default;

double SwathStore::newestAlong() const
{
    double newest = -1.0;
    for (const auto& entry : channels)
        if (entry.second.count() > 0) newest = std::max(newest, double(entry.second.lastPosition()));
    return newest;
}

void SwathStore::addFix(const Fix& fix)
{
    Fix f = fix;
    // Kept from decreasing, as antennaAt() searches by it: 4.9 after 5.0 is stored as 5.0.
    if (!fixes.empty() && f.along < fixes.back().along) f.along = fixes.back().along;
    fixes.push_back(f);
    // Heading at the new fix: towards it from the latest recent fix far
    // enough away; otherwise the heading of the fix before.
    double heading = _fixHeadings.empty() ? 0.0 : _fixHeadings.back();
    bool found = false;
    std::size_t n = fixes.size() - 1;
    for (std::size_t j = n, looked = 0; j-- > 0 && looked < maxHeadingLookBack; ++looked) {
        double dx = f.easting - fixes[j].easting, dy = f.northing - fixes[j].northing;
        if (std::hypot(dx, dy) >= minHeadingBase) {
            // Clockwise from north, hence dx first: due east gives pi/2. With northings 0, 0.2 and
            // 0.4, the third fix passes over the second and takes its heading from the first.
            heading = std::atan2(dx, dy);
            found = true;
            break;
        }
    }
    _fixHeadings.push_back(heading);
    // The fixes taken before the cart had moved get the first heading known.
    if (found && !_headingKnown) {
        _fixHeadings.replaceAll(heading);
        _headingKnown = true;
    }
}

bool SwathStore::antennaAt(double along, double& x, double& y, double& heading) const
{
    if (fixes.empty()) return false;
    // First fix after `along`.
    auto it = std::upper_bound(fixes.begin(), fixes.end(), along,
                               [](double a, const Fix& f) { return a < f.along; });
    std::size_t k = static_cast<std::size_t>(it - fixes.begin());
    if (k == 0 || k == fixes.size()) {
        // Before the first or after the last fix: carry on along its heading.
        std::size_t e = k == 0 ? 0 : fixes.size() - 1;
        heading = _fixHeadings[e];
        // Negative before the first fix, which leads back against its heading.
        double d = along - fixes[e].along;
        x = fixes[e].easting + d * std::sin(heading);
        y = fixes[e].northing + d * std::cos(heading);
        return true;
    }
    const Fix& a = fixes[k - 1];
    const Fix& b = fixes[k];
    double span = double(b.along) - double(a.along);
    double t = span > 0.0 ? (along - a.along) / span : 1.0;
    x = a.easting + t * (b.easting - a.easting);
    y = a.northing + t * (b.northing - a.northing);
    // The heading of the fix ahead, not a blend, which could swing the wrong way where angles
    // wrap.
    heading = _fixHeadings[k];
    return true;
}

bool SwathStore::frameAt(double along, double& x, double& y, double& heading) const
{
    const Placement& p = placement;
    switch (p.kind) {
    case Placement::Fixes: {
        double ax, ay, h;
        if (!antennaAt(along, ax, ay, h)) return false;
        double fx = std::sin(h), fy = std::cos(h);
        // Unit vector to the left of the heading. Taking the antenna's offset off gives the
        // origin: heading 0, antenna at (10, 20), antennaX 1 and antennaY 0.5 give (10.5, 19) when
        // not mirrored.
        double lx = -fy, ly = fx;
        double ox = p.antennaX, oy = mirrored ? -p.antennaY : p.antennaY;
        x = ax - (ox * fx + oy * lx);
        y = ay - (ox * fy + oy * ly);
        heading = h;
        return true;
    }
    case Placement::Grid: {
        double ex = std::sin(p.gridHeading), ey = std::cos(p.gridHeading);  // grid x axis
        double nx = -ey, ny = ex;                                             // grid y axis
        double gx = p.lineX + p.offsetX, gy = p.lineY + p.offsetY;
        double sx = p.gridOriginX + gx * ex + gy * nx;
        double sy = p.gridOriginY + gx * ey + gy * ny;
        // With isT the line runs along the grid's y axis: a gridHeading of pi/2 gives h = 0.
        double h = p.isT ? p.gridHeading - M_PI / 2 : p.gridHeading;
        if (p.backward) h += M_PI;
        x = sx + along * std::sin(h);
        y = sy + along * std::cos(h);
        heading = std::remainder(h, 2 * M_PI);
        return true;
    }
    case Placement::Local:
    default:
        x = p.startX + along * std::sin(p.heading);
        y = p.startY + along * std::cos(p.heading);
        heading = p.heading;
        return true;
    }
}

// Positive laterals lie left of the heading, or right when mirrored. False, with x and y
// untouched, for a Fixes placement that has no fix yet.
bool SwathStore::planPoint(double along, double lateral, double& x, double& y) const
{
    double rx, ry, h;
    if (!frameAt(along, rx, ry, h)) return false;
    double l = mirrored ? -lateral : lateral;
    x = rx - l * std::cos(h);
    y = ry + l * std::sin(h);
    return true;
}

// Up to here later fixes leave the headings and places alone; past the last fix antennaAt()
// extrapolates, and the next fix changes that. Other placements use no fixes, so their whole
// length is settled.
double SwathStore::stableAlong() const
{
    if (placement.kind != Placement::Fixes) return 1e300;
    // Before the cart has moved far enough the heading of every fix may
    // still change.
    return _headingKnown ? fixes.back().along : -1e300;
}

}  // namespace AppSteward
