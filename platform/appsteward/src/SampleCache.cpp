/*
 * Serves a swath's 16-bit samples a chunk at a time, holding blocks in memory against a byte
 * budget and reading evicted ones back from the file. A chunk from open() is filled, then listed
 * by add(); one from stored() needs its offsets and a seal() before its first read. Chunks forward
 * reads to the cache, which looks for the block under _mutex, loads it with the lock released and
 * then trims from the least recently used end. SweepReader sits on top and chooses between loading
 * a whole chunk and reading one sweep alone.
 */
#include "SampleCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace AppSteward {
namespace {

// A chunk's sweeps lie among the other channels' records: they are read in
// one go while that reads at most this many times the bytes needed (or a
// few pages), beyond that sweep by sweep.
const uint64_t spanFactor = 4;
const uint64_t smallSpan = 1u << 20;

// pread takes its own position, so readers on several threads can share one descriptor. Short
// reads are continued; reaching the end of the file before n bytes counts as failure.
bool readAt(int fd, char* to, std::size_t n, uint64_t at)
{
    while (n > 0) {
        const ssize_t got = ::pread(fd, to, n, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        to += got;
        n -= static_cast<std::size_t>(got);
        at += static_cast<uint64_t>(got);
    }
    return true;
}

void copySamples(int16_t* to, const char* from, int count)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(to, from, 2 * static_cast<std::size_t>(count));
#else
    for (int i = 0; i < count; ++i)
        to[i] = static_cast<int16_t>(static_cast<unsigned char>(from[2 * i]) |
                                     (static_cast<unsigned char>(from[2 * i + 1]) << 8));
#endif
}

}  // namespace

SweepChunk::SweepChunk(std::shared_ptr<SampleCache> cache, int samples)
    : samplesPerSweep(samples), positions(), offsets(), _cache(std::move(cache))
{
}

// The list holds bare pointers, so a chunk must take itself out before it dies; its shared _cache
// keeps the cache alive until then.
SweepChunk::~SweepChunk()
{
    _cache->forget(*this);
}

std::shared_ptr<const SweepChunk::Samples> SweepChunk::samples()
{
    return _cache->samples(*this);
}

std::shared_ptr<const SweepChunk::Samples> SweepChunk::cachedSamples()
{
    return _cache->cachedSamples(*this);
}

bool SweepChunk::readSweep(int slot, int16_t* out)
{
    return _cache->readSweep(*this, slot, out);
}

std::shared_ptr<SampleCache> SampleCache::create(const std::string& path,
                                                 std::shared_ptr<const std::atomic<uint64_t>> written,
                                                 std::size_t budgetBytes)
{
    return std::shared_ptr<SampleCache>(new SampleCache(path, std::move(written), budgetBytes));
}

SampleCache::SampleCache(const std::string& path, std::shared_ptr<const std::atomic<uint64_t>> written,
                         std::size_t budgetBytes)
    : _path(path), _written(std::move(written)), _budget(budgetBytes)
{
    if (!path.empty()) _fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

SampleCache::~SampleCache()
{
    if (_fd >= 0) ::close(_fd);
}

std::shared_ptr<SweepChunk> SampleCache::open(int samplesPerSweep)
{
    std::shared_ptr<SweepChunk> chunk(new SweepChunk(shared_from_this(), samplesPerSweep));
    auto block = std::make_shared<SweepChunk::Samples>(static_cast<std::size_t>(SweepChunk::sweeps) *
                                                       static_cast<std::size_t>(std::max(0, samplesPerSweep)));
    // Stays valid while the chunk is open: the block is never resized, and an unlisted chunk is
    // out of trimLocked()'s reach.
    chunk->filling = block->data();
    std::lock_guard<std::mutex> lock(_mutex);
    chunk->_samples = std::move(block);
    chunk->_unwritten = true;
    _resident += chunk->_samples->size() * sizeof(int16_t);
    return chunk;
}

void SampleCache::add(SweepChunk& chunk)
{
    std::lock_guard<std::mutex> lock(_mutex);
    chunk._stored = SweepChunk::sweeps;
    chunk.filling = nullptr;
    listLocked(chunk);
    trimLocked();
}

std::shared_ptr<SweepChunk> SampleCache::stored(int samplesPerSweep)
{
    return std::shared_ptr<SweepChunk>(new SweepChunk(shared_from_this(), samplesPerSweep));
}

// Until this is called a stored() chunk has a count of 0 and load() refuses it.
void SampleCache::seal(SweepChunk& chunk, int count)
{
    std::lock_guard<std::mutex> lock(_mutex);
    chunk._stored = count;
}

void SampleCache::forget(SweepChunk& chunk)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (chunk._listed) _lru.erase(chunk._place);
    chunk._listed = false;
    if (chunk._samples) _resident -= chunk._samples->size() * sizeof(int16_t);
    chunk._samples.reset();
}

void SampleCache::listLocked(SweepChunk& chunk)
{
    if (chunk._listed) _lru.erase(chunk._place);
    _lru.push_front(&chunk);
    chunk._place = _lru.begin();
    chunk._listed = true;
}

// An ingest-filled block may go only when the written count reaches the end of its last sweep.
// With 512 samples and a last offset of 1000000, that takes a count of at least 1001024. Testing
// the last sweep for the whole chunk relies on ascending offsets.
bool SampleCache::mayLeaveLocked(const SweepChunk& chunk) const
{
    if (!chunk._unwritten) return true;  // read from the file
    if (chunk._stored <= 0 || !_written) return false;
    const uint64_t first = chunk.offsets[0], last = chunk.offsets[chunk._stored - 1];
    return first != 0 && last != 0 &&
           last + 2 * static_cast<uint64_t>(chunk.samplesPerSweep) <= _written->load(std::memory_order_acquire);
}

// Walks from the oldest end and skips chunks that may not leave, so _resident can remain above
// _budget. erase() returns the element after the removed one, and the next --it steps to the one
// before.
void SampleCache::trimLocked()
{
    for (auto it = _lru.end(); _resident > _budget && it != _lru.begin();) {
        --it;
        SweepChunk& chunk = **it;
        if (!mayLeaveLocked(chunk)) continue;
        _resident -= chunk._samples->size() * sizeof(int16_t);
        chunk._samples.reset();
        // From here the file is the source, so a reloaded block can be dropped without asking
        // _written.
        chunk._unwritten = false;
        chunk._listed = false;
        it = _lru.erase(it);
    }
}

std::shared_ptr<const SweepChunk::Samples> SampleCache::samples(SweepChunk& chunk)
{
    int count;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (chunk._samples) {
            if (chunk._listed && chunk._place != _lru.begin()) listLocked(chunk);
            return chunk._samples;
        }
        count = chunk._stored;
    }
    // Read without the lock so that other readers and ingest are not held up; two threads may load
    // the same chunk, and the slower one's block is discarded below.
    std::shared_ptr<const SweepChunk::Samples> block = load(chunk, count);
    std::lock_guard<std::mutex> lock(_mutex);
    if (chunk._samples) return chunk._samples;  // another reader was quicker
    if (!block) return block;
    chunk._samples = block;
    _resident += block->size() * sizeof(int16_t);
    listLocked(chunk);
    trimLocked();
    // The local pointer keeps the samples alive even if trimLocked() has just dropped them from
    // the chunk.
    return block;
}

std::shared_ptr<const SweepChunk::Samples> SampleCache::cachedSamples(SweepChunk& chunk)
{
    std::lock_guard<std::mutex> lock(_mutex);
    return chunk._samples;
}

// Goes to the file without looking at the cached block, and leaves the cached blocks unchanged;
// trace() asks cachedSamples() first.
bool SampleCache::readSweep(const SweepChunk& chunk, int slot, int16_t* out)
{
    const std::size_t bytes = 2 * static_cast<std::size_t>(chunk.samplesPerSweep);
    std::vector<char> one(bytes);
    int stored;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        stored = chunk._stored;
    }
    const bool ok = _fd >= 0 && slot >= 0 && slot < stored && chunk.offsets[slot] != 0 &&
                    readAt(_fd, one.data(), bytes, chunk.offsets[slot]);
    if (!ok) {
        std::lock_guard<std::mutex> lock(_mutex);
        _error = "Cannot read swath file " + _path + ": " + std::strerror(errno ? errno : EIO);
        return false;
    }
    copySamples(out, one.data(), chunk.samplesPerSweep);
    return true;
}

std::shared_ptr<const SweepChunk::Samples> SampleCache::load(const SweepChunk& chunk, int count)
{
    auto fail = [this](const std::string& why) {
        std::lock_guard<std::mutex> lock(_mutex);
        _error = "Cannot read swath file " + _path + ": " + why;
        return nullptr;
    };
    if (_fd < 0) return fail("not open");
    if (count <= 0 || count > SweepChunk::sweeps) return fail("no sweeps stored");
    const int m = chunk.samplesPerSweep;
    const std::size_t bytes = 2 * static_cast<std::size_t>(m);
    auto block = std::make_shared<SweepChunk::Samples>(static_cast<std::size_t>(count) * m);
    const uint64_t first = chunk.offsets[0], end = chunk.offsets[count - 1] + bytes;
    if (first == 0 || chunk.offsets[count - 1] < first) return fail("sweep not in the file");
    // One read when the span is small or dense enough. For 256 sweeps of 1024 samples, 524288
    // bytes are needed and a span of up to 2097152 is read whole; at 512 samples or fewer,
    // smallSpan's 1048576 is the limit.
    if (end - first <= std::max<uint64_t>(smallSpan, spanFactor * bytes * count)) {
        std::vector<char> span(end - first);
        if (!readAt(_fd, span.data(), span.size(), first)) return fail(std::strerror(errno ? errno : EIO));
        for (int k = 0; k < count; ++k) {
            if (chunk.offsets[k] < first || chunk.offsets[k] + bytes > end) return fail("sweep out of order");
            copySamples(block->data() + static_cast<std::size_t>(k) * m, span.data() + (chunk.offsets[k] - first), m);
        }
    } else {
        std::vector<char> one(bytes);
        for (int k = 0; k < count; ++k) {
            if (!readAt(_fd, one.data(), bytes, chunk.offsets[k])) return fail(std::strerror(errno ? errno : EIO));
            copySamples(block->data() + static_cast<std::size_t>(k) * m, one.data(), m);
        }
    }
    return block;
}

std::size_t SampleCache::residentBytes() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _resident;
}

std::string SampleCache::takeError()
{
    std::lock_guard<std::mutex> lock(_mutex);
    std::string error;
    error.swap(_error);
    return error;
}

// Sweep 1000 is slot 232 of chunk 3. A jump of 256 sweeps or more since the last call counts as
// skipping; the first call never does. The reader's state has no lock, so each thread needs its
// own.
const int16_t* SweepReader::trace(int k)
{
    const int c = k / SweepChunk::sweeps;
    const bool skipping = _last >= 0 && std::abs(k - _last) >= SweepChunk::sweeps;
    _last = k;
    if (c != _held) {
        _held = c;
        _block = _chunks[c]->cachedSamples();
        if (!_block && skipping) {
            // With nothing held, the next call looks the chunk up again, and a nearby k then loads
            // it whole.
            _held = -1;  // the chunk stays on the disk
            _one.resize(static_cast<std::size_t>(std::max(0, _samples)));
            if (!_chunks[c]->readSweep(k % SweepChunk::sweeps, _one.data())) std::fill(_one.begin(), _one.end(), 0);
            return _one.data();
        }
        if (!_block) _block = _chunks[c]->samples();
    }
    // After a failed load _held still names the chunk, so its further sweeps are zeros without
    // another attempt until the reader moves to a different chunk.
    if (!_block) {
        _one.assign(static_cast<std::size_t>(std::max(0, _samples)), 0);
        return _one.data();
    }
    return _block->data() + static_cast<std::size_t>(k % SweepChunk::sweeps) * static_cast<std::size_t>(_samples);
}

}  // namespace AppSteward
