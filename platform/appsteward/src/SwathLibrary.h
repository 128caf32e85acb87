#pragma once
// The swaths of a survey and the one being recorded: the survey's data
// folder and the swaths saved there, the current swath (loaded for review or
// recorded live), the settings every product is built with (configuration,
// velocity, processing mask) and the snapshots the builders read.
//
// Recording: beginSwath opens the swath file and its writer; ingest
// (addSweep, the consumer thread) hands each sweep to a queue of its own (a
// short lock) and applies the queue to the swath only when the library's
// lock is free; whoever takes the lock next (a builder taking its view, the
// position pump, the end of the swath) applies what waits first. The file is
// written by the recorder's thread (see SwathRecorder), the samples stay in
// it behind a bounded cache (see SampleCache), so ingest never waits for the
// disk nor for a builder.
//
// Views: a builder holds the products lock while it builds, and takes the
// library's lock only to take a view: an immutable snapshot of the swath
// (copied once after each change, sharing the sweeps) with the settings.
// Operations that replace the current swath hold both locks and tell the
// change listener, so that no builder sees a new swath beside products of
// the old one.
//
// Lock order: the products lock, then the library's, then ingest's.

#include "SwathStore.h"

#include <AppSteward/RadarDriver.h>

#include <RadarSetup/RadarConfiguration.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace AppSteward {

// What a builder reads: a snapshot of the current swath and the settings.
struct SwathView {
    std::shared_ptr<const SwathStore> swath;  // null without a current swath
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    uint64_t generation = 0;  // changes with the swath and every setting that changes all values
    unsigned mask = 0;
    float velocity = 1e8f;
    bool recording = false;

    const ChannelRecord* record(int channelId) const;
    // The array's channels in the configuration's order (a recorded swath
    // of a configuration without the array: its channels of that array by
    // cross-track offset).
    std::vector<int> arrayChannels(int arrayId) const;
    double depthRange(const ChannelRecord& channel) const;
    int sampleAt(const ChannelRecord& channel, double depth) const;
};

// The library's state, read and changed under its lock (see read/update).
struct SwathState {
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    std::shared_ptr<SwathStore> current;
    bool recording = false;
    uint64_t generation = 1;
    unsigned mask = 7;
    float velocity = 1e8f;
    // A velocity the caller gave (the survey file's, a fitted one) wins over
    // the one the newest swath was recorded with.
    bool velocityGiven = false;

    const ChannelRecord* record(int channelId) const;
};

class SwathLibrary {
public:
    explicit SwathLibrary(bool acquisition);
    // Ends a recording's writer.
    ~SwathLibrary();

    SwathLibrary(const SwathLibrary&) = delete;
    SwathLibrary& operator=(const SwathLibrary&) = delete;

    // The builders' lock, held while products are built from a view.
    std::mutex& productsMutex() const { return _productsMutex; }
    // Called (under both locks) whenever the current swath is replaced.
    void setChangeListener(std::function<void()> listener);

    // Settings.
    void setConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration);
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration() const;
    float velocity() const;
    void setVelocity(float v);  // values not above 0 or not finite are refused

    // The data folder and its swaths.
    bool init(const std::string& folder, const std::string& name, const std::string& dataFolder);
    bool isInitialized() const;
    std::string lastError() const;
    void setError(const std::string& error);
    int currentSwathId() const;
    bool setCurrentSwath(int id, bool inverted);
    bool eraseSwath(int id);
    std::vector<int> savedSwaths() const;
    bool isInverted() const;
    // The distance of the swath's last sweep.
    bool maxX(int swath, float& x);

    // Recording. beginSwath opens swath (largest saved id + 1) with the
    // placement given; `mirrored` marks laterals mirrored in the plan.
    bool beginSwath(bool pull, bool mirrored, bool transversal, const Placement& placement);
    // Never waits for the builders or the disk.
    void addSweep(RadarSweep&& sweep);
    // As many addSweep calls, in order, with one hand-off; `sweeps` is left
    // empty.
    void addSweeps(std::vector<RadarSweep>& sweeps);
    // Applies what ingest queued.
    void applyQueued();
    void flush();
    void endSwath();
    bool isRecording() const;

    // A snapshot and the settings, after applying what ingest queued.
    SwathView view();
    // Makes a failure to read sweeps back from the swath file the last error.
    void keepReadError(const SwathView& view);

    // Short reads of the state under the lock; readApplied first applies
    // what ingest queued.
    template <class F>
    auto read(F f) const -> decltype(f(std::declval<const SwathState&>()))
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return f(static_cast<const SwathState&>(_state));
    }
    template <class F>
    auto readApplied(F f) -> decltype(f(std::declval<const SwathState&>()))
    {
        std::lock_guard<std::mutex> lock(_mutex);
        applyPending();
        return f(static_cast<const SwathState&>(_state));
    }
    // A change of the state under the lock, after applying what ingest
    // queued. `f` returns whether it changed the current swath: the next
    // view then takes a new snapshot. Returns what `f` returned.
    template <class F>
    bool update(F f)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        applyPending();
        const bool changed = f(_state);
        if (changed) _snapshot.reset();
        return changed;
    }

    // Called by the recorder's thread before each pass over the disk, for
    // the swaths begun from now on (tests slow the disk down with it).
    void setBeforeWrite(std::function<void()> hook);
    // For the swaths begun or loaded from now on.
    void setSampleCacheBytes(std::size_t bytes);

private:
    typedef std::lock_guard<std::mutex> Lock;

    void applyPending();
    void append(RadarSweep& sweep);
    // Under both locks.
    void changeCurrent(std::shared_ptr<SwathStore> swath);
    std::string swathPath(int id) const;

    const bool _acquisition;
    mutable std::mutex _productsMutex;
    mutable std::mutex _mutex;
    // Ingest's queue: sweeps not yet in the swath.
    std::mutex _ingestMutex;
    std::vector<RadarSweep> _pending;
    std::vector<RadarSweep> _applying;

    SwathState _state;
    std::shared_ptr<const SwathStore> _snapshot;  // of the current swath; null once it changed
    std::function<void()> _changed;

    bool _initialized = false;
    std::string _dataFolder;
    std::string _name;
    std::set<int> _saved;
    std::map<int, float> _maxX;  // cached last positions of saved swaths
    std::string _error;
    std::function<void()> _beforeWrite;
    std::size_t _sampleCacheBytes;
};

}  // namespace AppSteward
