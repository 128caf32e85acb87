#pragma once
// Where a swath's samples live: in its swath file, and in memory only in a
// cache of bounded size. A channel's sweeps come in chunks of
// SweepChunk::sweeps; a chunk keeps the positions and the file offsets of
// its sweeps for good (12 bytes a sweep), its samples only while cached.
// The chunk being filled, and a full one whose bytes the writer has not yet
// handed to the system, stay in memory whatever the budget: they cannot be
// read back. A long survey thus costs its positions, the chunks in use and
// the disk's backlog, not its samples.
//
// Threads: ingest fills the open chunk of each channel (under the engine's
// lock) and hands it over full with add(); builders read chunks through a
// SweepReader from any thread. The cache's lock guards its list and the
// chunks' sample blocks, and is never held while the file is read.

#include "SweepAllocator.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace AppSteward {

class SampleCache;

class SweepChunk {
public:
    static constexpr int sweeps = 256;
    typedef std::vector<int16_t, SweepAllocator<int16_t>> Samples;

    ~SweepChunk();
    SweepChunk(const SweepChunk&) = delete;
    SweepChunk& operator=(const SweepChunk&) = delete;

    const int samplesPerSweep;
    float positions[sweeps];
    // Byte offset of each sweep's samples in the swath file; 0 for a sweep
    // that is in no file.
    uint64_t offsets[sweeps];
    // The open chunk's block, filled by ingest.
    int16_t* filling = nullptr;

    // The samples, sweep after sweep, read back from the file when not in
    // memory; null when the file cannot be read.
    std::shared_ptr<const Samples> samples();
    // The samples if in memory, without reading the file.
    std::shared_ptr<const Samples> cachedSamples();
    // One sweep's samples into out, from memory or else from the file
    // alone (the chunk is not loaded); false when the file cannot be read.
    bool readSweep(int slot, int16_t* out);

private:
    friend class SampleCache;
    SweepChunk(std::shared_ptr<SampleCache> cache, int samplesPerSweep);

    const std::shared_ptr<SampleCache> _cache;
    // Under the cache's lock:
    std::shared_ptr<const Samples> _samples;
    std::list<SweepChunk*>::iterator _place;  // in the cache's list while listed
    bool _listed = false;
    bool _unwritten = false;  // filled by ingest, perhaps not yet in the file
    int _stored = 0;          // sweeps to load from the file
};

class SampleCache : public std::enable_shared_from_this<SampleCache> {
public:
    // Reads chunks back from `path`; `written` counts the file's bytes
    // handed to the system (null: the file is complete).
    static std::shared_ptr<SampleCache> create(const std::string& path,
                                               std::shared_ptr<const std::atomic<uint64_t>> written,
                                               std::size_t budgetBytes);
    ~SampleCache();

    SampleCache(const SampleCache&) = delete;
    SampleCache& operator=(const SampleCache&) = delete;

    // A chunk for ingest to fill, its block counted.
    std::shared_ptr<SweepChunk> open(int samplesPerSweep);
    // The open chunk is full: it may leave memory once the file holds it.
    void add(SweepChunk& chunk);
    // A chunk of `count` sweeps already in the file (a swath read back),
    // loaded when first read.
    std::shared_ptr<SweepChunk> stored(int samplesPerSweep);
    void seal(SweepChunk& chunk, int count);

    // The chunk's samples, loaded when needed; null when the file cannot
    // be read (the error is kept).
    std::shared_ptr<const SweepChunk::Samples> samples(SweepChunk& chunk);
    std::shared_ptr<const SweepChunk::Samples> cachedSamples(SweepChunk& chunk);
    bool readSweep(const SweepChunk& chunk, int slot, int16_t* out);

    std::size_t residentBytes() const;
    std::size_t budget() const { return _budget; }
    // The last read failure, then empty.
    std::string takeError();

private:
    friend class SweepChunk;
    SampleCache(const std::string& path, std::shared_ptr<const std::atomic<uint64_t>> written,
                std::size_t budgetBytes);
    void forget(SweepChunk& chunk);
    std::shared_ptr<const SweepChunk::Samples> load(const SweepChunk& chunk, int count);
    void listLocked(SweepChunk& chunk);
    void trimLocked();
    bool mayLeaveLocked(const SweepChunk& chunk) const;

    const std::string _path;
    const std::shared_ptr<const std::atomic<uint64_t>> _written;
    const std::size_t _budget;
    int _fd = -1;
    mutable std::mutex _mutex;
    std::list<SweepChunk*> _lru;  // chunks with samples in memory, most recent first
    std::size_t _resident = 0;
    std::string _error;
};

// Reads the sweeps of one channel, holding in memory the chunk it read
// last. A reader that skips whole chunks (a page over a long range, every
// k-th sweep) reads those sweeps alone from the file instead of loading
// their chunks. A pointer from trace() stays valid until the next call.
class SweepReader {
public:
    SweepReader(const std::shared_ptr<SweepChunk>* chunks, int samples) : _chunks(chunks), _samples(samples) {}

    const int16_t* trace(int k);

private:
    const std::shared_ptr<SweepChunk>* _chunks;
    int _samples;
    int _held = -1;
    int _last = -1;
    std::shared_ptr<const SweepChunk::Samples> _block;
    std::vector<int16_t> _one;  // a sweep read alone, or zeros
};

}  // namespace AppSteward
