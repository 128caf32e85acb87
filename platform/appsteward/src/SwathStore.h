#pragma once
// One swath in memory: the sweeps of every channel with their positions
// along the swath, the positioning fixes taken while it was recorded, and
// its placement in plan coordinates.
//
// Plan frame: x east (or local x), y north (or local y); headings are
// compass angles (radians, clockwise from north), so the forward direction
// at heading h is (sin h, cos h) and the left one (-cos h, sin h).

#include "SampleCache.h"
#include "SharedList.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace AppSteward {

class SwathRecorder;

struct ChannelRecord {
    int id = -1;
    int arrayId = -1;
    int samples = 0;
    float rangeNs = 0.f;
    float lateral = 0.f;         // cross-track offset on the cart, metres (positive to the left)
    float nominalSpacing = 0.f;  // encoder stack x step, metres

    // The sweeps, SweepChunk::sweeps a chunk; positions along the swath
    // never decrease. A copy of the record shares them (see SharedList).
    SharedList<std::shared_ptr<SweepChunk>> chunks;
    int sweeps = 0;
    // The newest sweep's fields besides its samples and position.
    uint16_t newestWheel = 0;
    uint32_t newestTimestamp = 0;
    int32_t newestCode = 0;

    // Background removal: the per-sample sums of the sweeps since the last
    // reset as they stood at the last step. They step on whenever the
    // sweeps grew by a backgroundStep-th since, and to every sweep at the
    // end (settleBackground), so that a page moving on while recording
    // keeps its columns between steps.
    static constexpr int backgroundStep = 64;
    std::vector<int64_t> backgroundSum;
    int backgroundCount = 0;
    std::vector<int64_t> runningSum;  // of every sweep since the reset
    int runningCount = 0;

    // Wheel counter unwrapping while recording.
    bool hasWheel = false;
    uint16_t lastWheel = 0;
    int64_t counts = 0;

    // Health while recording.
    std::chrono::steady_clock::time_point lastArrival;
    int refused = 0;  // sweeps of the wrong size since the last status

    int count() const { return sweeps; }
    float position(int k) const
    {
        return chunks[static_cast<std::size_t>(k / SweepChunk::sweeps)]->positions[k % SweepChunk::sweeps];
    }
    float firstPosition() const { return position(0); }
    float lastPosition() const { return position(sweeps - 1); }
    // Index of the first sweep at or after `along`, and after it.
    int lowerIndex(double along) const;
    int upperIndex(double along) const;
    // Index of the sweep nearest to `along`, -1 when there is none.
    int nearestIndex(double along) const;
    SweepReader reader() const { return SweepReader(chunks.begin(), samples); }

    // A sweep taken in: its samples into the open chunk. filed() then
    // gives where the swath file will hold them (0: in no file).
    void append(SampleCache& cache, float along, uint16_t wheel, uint32_t timestamp, int32_t code,
                const int16_t* samples);
    void filed(SampleCache& cache, uint64_t offset);
    // A sweep of a swath file read back, its samples (little-endian) at
    // `offset`; finishStored() once every sweep is in.
    void appendStored(SampleCache& cache, float along, uint16_t wheel, uint32_t timestamp, int32_t code,
                      const char* samples, uint64_t offset);
    void finishStored(SampleCache& cache);
    void resetBackground();
    void settleBackground();

private:
    float placed(float along) const { return sweeps > 0 && along < lastPosition() ? lastPosition() : along; }
    template <class Sample>
    void addToBackground(Sample sample);
};

struct Fix {
    float along = 0.f;
    double easting = 0.0, northing = 0.0, height = 0.0;
    int zone = 0;
    bool north = true;
    int quality = 0;
    int satellites = 0;
    float hdop = 0.f;
    double utcSeconds = 0.0;
};

struct Placement {
    enum Kind : uint8_t { Local = 0, Fixes = 1, Grid = 2 };
    Kind kind = Local;
    // Local: start point and heading.
    double startX = 0.0, startY = 0.0, heading = 0.0;
    // Grid: the grid frame (origin and heading of its x axis), the line and
    // the swath's start offset from the line's origin (grid frame).
    double gridOriginX = 0.0, gridOriginY = 0.0, gridHeading = 0.0;
    int32_t trajectoryId = -1;
    bool isT = false;
    int32_t gridIndex = -1;
    double lineX = 0.0, lineY = 0.0;
    bool backward = false;
    double offsetX = 0.0, offsetY = 0.0;
    bool originalBackward = false;
    double originalOffsetX = 0.0, originalOffsetY = 0.0;
    // Fixes: the GPS antenna on the cart (x forward, y left, z up).
    double antennaX = 0.0, antennaY = 0.0, antennaZ = 0.0;
};

class SwathStore {
public:
    SwathStore();
    ~SwathStore();
    // A copy shares the sweeps and fixes recorded so far: a snapshot.
    SwathStore(const SwathStore&);
    SwathStore(SwathStore&&);
    SwathStore& operator=(SwathStore&&);

    int id = 0;
    bool inverted = false;
    bool transversal = false;
    bool mirrored = false;  // laterals mirrored in the plan (cart pulled)
    float velocity = 1e8f;
    double encoderStep = 0.0;
    Placement placement;
    uint64_t placementVersion = 1;
    SharedList<Fix> fixes;
    std::map<int, ChannelRecord> channels;
    std::shared_ptr<SampleCache> cache;  // of every channel's samples
    bool hasWheelOrigin = false;
    uint16_t wheelOrigin = 0;

    std::shared_ptr<SwathRecorder> recorder;  // while recording
    std::string path;

    double newestAlong() const;  // -1 without sweeps
    // The radar's reference point and heading at `along`; false for a
    // positioned swath before its first fix.
    bool frameAt(double along, double& x, double& y, double& heading) const;
    bool planPoint(double along, double lateral, double& x, double& y) const;
    // Plan positions up to this distance stay as they are when sweeps or
    // fixes are added.
    double stableAlong() const;
    // Where the positioned swath's tracked point (the antenna) is at `along`.
    bool antennaAt(double along, double& x, double& y, double& heading) const;

    void addFix(const Fix& fix);
    const SharedList<double>& fixHeadings() const { return _fixHeadings; }

private:
    SharedList<double> _fixHeadings;  // heading at each fix
    bool _headingKnown = false;
};

}  // namespace AppSteward
