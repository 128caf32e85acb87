/*
 * Keeps the survey's swaths: the ids found in the data folder, the one swath that is current, and
 * the recording that fills it. Incoming sweeps are queued under _ingestMutex and moved into the
 * current swath by applyPending, which needs _mutex; append then places each along the track and
 * passes it to the recorder. Readers call view() and get a shared snapshot they can use without a
 * lock. Where several locks are taken the order is _productsMutex, _mutex, _ingestMutex. init()
 * must succeed and a configuration must be set before beginSwath().
 */
#include "SwathLibrary.h"
#include "SwathFile.h"
#include "SwathRecorder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

namespace AppSteward {
namespace fs = std::filesystem;

namespace {

// Samples kept in memory for the current swath beyond those being filled or
// not yet on the disk (unless set otherwise); the rest is read back from its
// swath file.
const std::size_t defaultSampleCacheBytes = std::size_t(256) << 20;

// The difference of two 16-bit counters across a wrap: from 65534 to 3 is 5, and from 3 back to
// 65534 is -5. It is right as long as the true change stays within -32768 to 32767.
int16_t signed16(uint16_t a, uint16_t b)
{
    return static_cast<int16_t>(static_cast<uint16_t>(a - b));
}

// The pointer leads into the swath and is good only while the swath is kept. Null for no swath or
// an unknown channel.
const ChannelRecord* recordOf(const SwathStore* swath, int channelId)
{
    if (!swath) return nullptr;
    auto it = swath->channels.find(channelId);
    return it == swath->channels.end() ? nullptr : &it->second;
}

}  // namespace

// ---------------------------------------------------------------- views

const ChannelRecord* SwathView::record(int channelId) const { return recordOf(swath.get(), channelId); }

const ChannelRecord* SwathState::record(int channelId) const { return recordOf(current.get(), channelId); }

std::vector<int> SwathView::arrayChannels(int arrayId) const
{
    std::vector<int> ids;
    // The configuration's own order wins when it has the array; otherwise the swath's channels are
    // put in order of their lateral offset.
    if (configuration && configuration->arrays().count(arrayId)) {
        for (int32_t id : configuration->array(arrayId).channelsID()) ids.push_back(id);
        return ids;
    }
    // A recorded swath of a configuration that no longer has the array.
    if (swath) {
        std::vector<std::pair<float, int>> byLateral;
        for (const auto& entry : swath->channels)
            if (entry.second.arrayId == arrayId) byLateral.emplace_back(entry.second.lateral, entry.first);
        // Stable, so channels with equal offsets keep the order they have in the swath.
        std::stable_sort(byLateral.begin(), byLateral.end(),
                         [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first < b.first; });
        for (const auto& p : byLateral) ids.push_back(p.second);
    }
    return ids;
}

double SwathView::depthRange(const ChannelRecord& ch) const
{
    // The range is two-way travel time in ns, hence the half: 1e8 m/s and 100 ns give 5 m. The
    // velocity is the view's, not the one stored with the swath.
    return velocity * ch.rangeNs * 1e-9 / 2.0;
}

int SwathView::sampleAt(const ChannelRecord& ch, double depth) const
{
    double range = depthRange(ch);
    // Written as a negated comparison so that a NaN range also ends here, before the division.
    if (ch.samples <= 0 || !(range > 0.0)) return 0;
    // Rounds to the nearest sample: with 512 samples over 5 m, a depth of 2.5 m gives 256. A depth
    // of 5 m gives 512, which the next line limits to 511.
    int k = static_cast<int>(std::floor(depth * ch.samples / range + 0.5));
    return std::max(0, std::min(ch.samples - 1, k));
}

// ---------------------------------------------------------------- life

SwathLibrary::SwathLibrary(bool acquisition) : _acquisition(acquisition), _sampleCacheBytes(defaultSampleCacheBytes) {}

SwathLibrary::~SwathLibrary()
{
    Lock products(_productsMutex);
    Lock lock(_mutex);
    if (_state.current && _state.current->recorder) {
        // Finishes a recording that is still open before its recorder is released.
        _state.current->recorder->finish();
        _state.current->recorder.reset();
    }
}

void SwathLibrary::setChangeListener(std::function<void()> listener)
{
    // The listener is called by changeCurrent while both locks are held, so it is replaced under
    // both.
    Lock products(_productsMutex);
    Lock lock(_mutex);
    _changed = std::move(listener);
}

void SwathLibrary::setBeforeWrite(std::function<void()> hook)
{
    // Handed to a recorder only in beginSwath, so it applies from the next recording on.
    Lock lock(_mutex);
    _beforeWrite = std::move(hook);
}

void SwathLibrary::setSampleCacheBytes(std::size_t bytes)
{
    Lock lock(_mutex);
    // Read when a swath is opened or begun; the cache of the current swath is not touched.
    _sampleCacheBytes = bytes;
}

// ---------------------------------------------------------------- settings

void SwathLibrary::setConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration)
{
    Lock lock(_mutex);
    _state.configuration = configuration;
}

std::shared_ptr<RadarSetup::RadarConfiguration> SwathLibrary::configuration() const
{
    Lock lock(_mutex);
    return _state.configuration;
}

float SwathLibrary::velocity() const
{
    Lock lock(_mutex);
    return _state.velocity;
}

void SwathLibrary::setVelocity(float v)
{
    Lock lock(_mutex);
    // The negated comparison refuses NaN along with zero and negative values; isfinite refuses
    // infinity.
    if (!(v > 0.f) || !std::isfinite(v)) return;
    _state.velocity = v;
    // From now on init() no longer takes the velocity from a saved swath.
    _state.velocityGiven = true;
    ++_state.generation;  // depths of every page change
}

// ---------------------------------------------------------------- folder and swaths

std::string SwathLibrary::swathPath(int id) const
{
    return _dataFolder + "/" + swathFileName(id);
}

// Scans the folder into local variables first and changes the library only when the whole scan
// worked. Unusable swath files do not make it fail: they are left out, and it returns true with
// their messages in lastError().
bool SwathLibrary::init(const std::string& folder, const std::string& name, const std::string& dataFolder)
{
    Lock products(_productsMutex);
    Lock lock(_mutex);
    if (_state.recording) {
        _error = "Acquisition running";
        return false;
    }
    if (folder.empty() || dataFolder.empty()) {
        _error = "No survey folder";
        return false;
    }
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    path += "/" + dataFolder;
    std::error_code ec;
    // Only an acquisition creates the folder; otherwise a missing one is an error.
    if (_acquisition) {
        fs::create_directories(path, ec);
        if (ec || !fs::is_directory(path, ec)) {
            _error = "Cannot create data folder " + path;
            return false;
        }
    } else if (!fs::is_directory(path, ec)) {
        _error = "Data folder not found: " + path;
        return false;
    }

    std::set<int> saved;
    std::string problems;
    int newest = 0;
    float newestVelocity = 0.f;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        int id = swathIdFromFileName(it->path().filename().string());
        if (id <= 0 || !it->is_regular_file(ec)) continue;
        SwathStore head;
        std::string error;
        // The id first: a file under another swath's name is not read
        // further (one that is no swath file says why below).
        const int declared = readSwathId(it->path().string());
        // The order matters: a wrong declared id ends the test before the head is read, and leaves
        // `error` empty for the message below. The last comparison covers a declared id that was
        // not positive.
        if ((declared > 0 && declared != id) ||
            readSwathHead(it->path().string(), head, error) == SwathReadResult::Damaged || head.id != id) {
            if (error.empty()) error = "Swath file " + it->path().string() + " does not match its name";
            problems += (problems.empty() ? "" : "; ") + error;
            std::cerr << error << std::endl;
            continue;
        }
        saved.insert(id);
        if (id > newest) {
            newest = id;
            newestVelocity = head.velocity;
        }
    }
    if (ec) {
        _error = "Cannot read data folder " + path;
        return false;
    }
    // Calling init() again for the same folder keeps the current swath and the cached lengths. For
    // another folder both would refer to files elsewhere.
    if (path != _dataFolder) {
        _maxX.clear();
        changeCurrent(nullptr);
    }
    _dataFolder = path;
    _name = name;
    _saved = saved;
    // Without an acquisition and without a velocity set by hand, the swath with the highest id
    // supplies it.
    if (!_acquisition && !_state.velocityGiven && newestVelocity > 0.f) _state.velocity = newestVelocity;
    _initialized = true;
    _error = problems;
    return true;
}

bool SwathLibrary::isInitialized() const
{
    Lock lock(_mutex);
    return _initialized;
}

std::string SwathLibrary::lastError() const
{
    Lock lock(_mutex);
    // A successful call does not in general clear this, so the caller looks at the return value
    // first.
    return _error;
}

void SwathLibrary::setError(const std::string& error)
{
    Lock lock(_mutex);
    _error = error;
}

int SwathLibrary::currentSwathId() const
{
    Lock lock(_mutex);
    return _state.current ? _state.current->id : 0;
}

// Callers hold both _productsMutex and _mutex. Dropping the snapshot makes the next view() copy
// the new swath, and the higher generation marks the change for whoever compares views.
void SwathLibrary::changeCurrent(std::shared_ptr<SwathStore> swath)
{
    _state.current = std::move(swath);
    _snapshot.reset();
    ++_state.generation;
    // Runs with both locks held, so the listener must not call back into methods that take them,
    // or it would deadlock.
    if (_changed) _changed();
}

bool SwathLibrary::setCurrentSwath(int id, bool inverted)
{
    Lock products(_productsMutex);
    Lock lock(_mutex);
    if (_state.recording) {
        _error = "Acquisition running";
        return false;
    }
    if (id <= 0) {
        // An id of 0 or less means no swath; the listener is called only if there was one.
        if (_state.current) changeCurrent(nullptr);
        return true;
    }
    // For the swath that is already current only the direction changes: nothing is read again, the
    // generation stays and the listener is not called.
    if (_state.current && _state.current->id == id) {
        _state.current->inverted = inverted;
        _snapshot.reset();
        return true;
    }
    if (!_saved.count(id)) {
        _error = "Swath " + std::to_string(id) + " not found";
        return false;
    }
    auto swath = std::make_shared<SwathStore>();
    std::string error;
    std::string path = swathPath(id);
    // Read into a new object, so that if the file is damaged the current swath stays in place.
    SwathReadResult result = readSwath(path, *swath, error, _sampleCacheBytes);
    if (result == SwathReadResult::Damaged) {
        _error = error;
        return false;
    }
    // A truncated swath is still used; the message only tells that its end is lost.
    if (result == SwathReadResult::Truncated) {
        _error = error;
        std::cerr << error << std::endl;
    }
    swath->path = path;
    // The caller's direction replaces the flag read from the file.
    swath->inverted = inverted;
    // A negative newestAlong is stored as 0.
    _maxX[id] = static_cast<float>(std::max(0.0, swath->newestAlong()));
    changeCurrent(swath);
    return true;
}

bool SwathLibrary::eraseSwath(int id)
{
    Lock products(_productsMutex);
    Lock lock(_mutex);
    // Only the swath being recorded is protected; others may be erased during a recording.
    if (_state.recording && _state.current && _state.current->id == id) {
        _error = "Acquisition running";
        return false;
    }
    std::error_code ec;
    bool removed = fs::remove(swathPath(id), ec);
    bool known = _saved.erase(id) > 0;
    // Needed because ids can return: after erasing 3 from 1, 2, 3 the next recording is 3 again
    // and must not find the old length.
    _maxX.erase(id);
    if (_state.current && _state.current->id == id) changeCurrent(nullptr);
    if (!removed && !known) _error = "Swath " + std::to_string(id) + " not found";
    // True if either the file or the entry existed, so an entry whose file is already gone can
    // still be removed.
    return removed || known;
}

std::vector<int> SwathLibrary::savedSwaths() const
{
    Lock lock(_mutex);
    return std::vector<int>(_saved.begin(), _saved.end());
}

bool SwathLibrary::isInverted() const
{
    Lock lock(_mutex);
    return _state.current && _state.current->inverted;
}

// Looks in the current swath, then in the cached lengths, then in the file, and keeps what the
// file gave. False when the swath is unknown, damaged or has no position yet.
bool SwathLibrary::maxX(int swath, float& x)
{
    Lock lock(_mutex);
    applyPending();
    if (_state.current && _state.current->id == swath) {
        double newest = _state.current->newestAlong();
        if (newest < 0.0) return false;
        x = static_cast<float>(newest);
        return true;
    }
    auto cached = _maxX.find(swath);
    if (cached != _maxX.end()) {
        x = cached->second;
        return true;
    }
    if (!_saved.count(swath)) return false;
    SwathStore s;
    std::string error;
    // Reads the whole file with _mutex held; sweeps arriving meanwhile wait in the queue. A
    // truncated file still gives the length of its complete part.
    if (readSwath(swathPath(swath), s, error, 0) == SwathReadResult::Damaged) return false;
    double newest = s.newestAlong();
    if (newest < 0.0) return false;
    x = _maxX[swath] = static_cast<float>(newest);
    return true;
}

// ---------------------------------------------------------------- views

void SwathLibrary::keepReadError(const SwathView& v)
{
    // A sweep that could not be read back was built as zeros: say so.
    if (!v.swath || !v.swath->cache) return;
    std::string error = v.swath->cache->takeError();
    if (error.empty()) return;
    std::cerr << error << std::endl;
    Lock lock(_mutex);
    _error = error;
}

SwathView SwathLibrary::view()
{
    Lock lock(_mutex);
    applyPending();
    SwathView v;
    if (_state.current) {
        // One copy serves every builder until ingest or a setting changes
        // the swath; the copy shares the sweeps (see SharedList).
        if (!_snapshot) {
            auto copy = std::make_shared<SwathStore>(*_state.current);
            // A view may be kept for long; without this it would also keep the recorder alive.
            copy->recorder.reset();
            _snapshot = std::move(copy);
        }
        v.swath = _snapshot;
    }
    v.configuration = _state.configuration;
    v.generation = _state.generation;
    v.mask = _state.mask;
    v.velocity = _state.velocity;
    v.recording = _state.recording;
    return v;
}

// ---------------------------------------------------------------- recording

bool SwathLibrary::beginSwath(bool pull, bool mirrored, bool transversal, const Placement& placement)
{
    Lock products(_productsMutex);
    Lock lock(_mutex);
    if (_state.recording) {
        _error = "Acquisition running";
        return false;
    }
    const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration = _state.configuration;
    if (!configuration) {
        _error = "Radar configuration not set";
        return false;
    }
    if (!_initialized) {
        _error = "Processing not initialized";
        return false;
    }
    auto s = std::make_shared<SwathStore>();
    // One above the highest id, so gaps are not filled: 1, 2, 5 gives 6.
    s->id = (_saved.empty() ? 0 : *_saved.rbegin()) + 1;
    s->inverted = pull;
    s->mirrored = mirrored;
    s->transversal = transversal;
    s->velocity = _state.velocity;
    s->encoderStep = configuration->encoder().step();
    s->placement = placement;
    // The configuration lists channels by array; this turns it round so each channel can find its
    // array. A channel in none gets -1 below.
    std::map<int, int> arrayOfChannel;
    for (const auto& a : configuration->arrays())
        for (int32_t id : a.second.channelsID()) arrayOfChannel[id] = static_cast<int>(a.first);
    for (const auto& entry : configuration->channels()) {
        ChannelRecord ch;
        ch.id = static_cast<int>(entry.first);
        auto a = arrayOfChannel.find(ch.id);
        ch.arrayId = a == arrayOfChannel.end() ? -1 : a->second;
        ch.samples = std::max(0, entry.second.samples());
        ch.rangeNs = static_cast<float>(entry.second.range());
        ch.lateral = entry.second.yPos();
        // Distance between two sweeps of the channel: a stack of 2 with a step of 0.01 m gives
        // 0.02 m.
        ch.nominalSpacing = static_cast<float>(entry.second.encoderStack() * s->encoderStep);
        ch.lastArrival = std::chrono::steady_clock::now();
        s->channels[ch.id] = ch;
    }
    s->path = swathPath(s->id);
    std::string error;
    // The head and table are written from *s here, so its fields and channels must be complete by
    // now. Library state changes only further down, so a failure leaves the previous swath
    // current.
    std::unique_ptr<SwathFileWriter> writer = SwathFileWriter::create(s->path, *s, error);
    if (!writer) {
        _error = error;
        return false;
    }
    // written() has to be taken before the writer is moved into the recorder. The cache shares
    // this count of the bytes handed to the system.
    s->cache = SampleCache::create(s->path, writer->written(), _sampleCacheBytes);
    s->recorder = std::make_shared<SwathRecorder>(std::move(writer));
    if (_beforeWrite) s->recorder->setBeforeWrite(_beforeWrite);
    {
        // Sweeps of an earlier swath that nobody applied belong to none.
        std::lock_guard<std::mutex> ingest(_ingestMutex);
        _pending.clear();
    }
    _saved.insert(s->id);
    _state.recording = true;
    changeCurrent(s);
    return true;
}

void SwathLibrary::addSweep(RadarSweep&& sweep)
{
    {
        // Queued first and under its own short lock, so the order of arrival is kept and the
        // calling thread does not wait for _mutex.
        std::lock_guard<std::mutex> ingest(_ingestMutex);
        _pending.push_back(std::move(sweep));
    }
    // A builder that holds the lock applies the queue when it is done.
    std::unique_lock<std::mutex> lock(_mutex, std::try_to_lock);
    if (lock.owns_lock()) applyPending();
}

void SwathLibrary::addSweeps(std::vector<RadarSweep>& sweeps)
{
    if (sweeps.empty()) return;
    {
        std::lock_guard<std::mutex> ingest(_ingestMutex);
        if (_pending.empty()) {
            // The caller gets the empty queue vector in exchange, so on return `sweeps` is empty
            // in either branch.
            _pending.swap(sweeps);
        } else {
            for (RadarSweep& sweep : sweeps) _pending.push_back(std::move(sweep));
            sweeps.clear();
        }
    }
    // If the lock is taken, the sweeps stay queued until the next call that applies the queue,
    // such as view(), flush() or a later sweep.
    std::unique_lock<std::mutex> lock(_mutex, std::try_to_lock);
    if (lock.owns_lock()) applyPending();
}

// The caller holds _mutex. Only the swap happens under _ingestMutex, so new sweeps can be queued
// while these are applied. The two vectors change places each time and keep their memory.
void SwathLibrary::applyPending()
{
    {
        std::lock_guard<std::mutex> ingest(_ingestMutex);
        if (_pending.empty()) return;
        _applying.swap(_pending);
    }
    for (RadarSweep& sweep : _applying) append(sweep);
    _applying.clear();
}

void SwathLibrary::append(RadarSweep& sweep)
{
    // Sweeps that arrive outside a recording are dropped.
    if (!_state.recording || !_state.current) return;
    SwathStore& s = *_state.current;
    _snapshot.reset();
    auto it = s.channels.find(sweep.channelId);
    if (it == s.channels.end()) return;
    ChannelRecord& ch = it->second;
    // Set before the size test, so a channel whose sweeps are refused still counts as arriving.
    ch.lastArrival = std::chrono::steady_clock::now();
    if (static_cast<int>(sweep.samples.size()) != ch.samples) {
        ++ch.refused;
        return;
    }
    // The first accepted sweep of whichever channel sets the origin for all, so their positions
    // share one zero.
    if (!s.hasWheelOrigin) {
        s.wheelOrigin = sweep.wheelCount;
        s.hasWheelOrigin = true;
    }
    if (!ch.hasWheel) {
        ch.counts = signed16(sweep.wheelCount, s.wheelOrigin);
        ch.hasWheel = true;
    } else {
        // Adding up small differences lets the total pass the 16-bit range, which a single
        // difference from the origin could not.
        ch.counts += signed16(sweep.wheelCount, ch.lastWheel);
    }
    ch.lastWheel = sweep.wheelCount;
    // A count is a quarter of an encoder step. With origin 65530, wheel 10 and a step of 0.01 m,
    // 16 counts give 0.04 m. The absolute value makes a wheel that counts down give positive
    // positions too.
    float along = static_cast<float>(std::llabs(ch.counts) * 0.25 * s.encoderStep);
    // Must come before writeSweep, which takes the samples away by move.
    ch.append(*s.cache, along, sweep.wheelCount, sweep.timestamp, sweep.code, sweep.samples.data());
    // The samples go on to the writer's queue; the record keeps its copy
    // until the file holds them.
    uint64_t offset = 0;
    if (s.recorder)
        offset = s.recorder->writeSweep(ch.id, along, sweep.wheelCount, sweep.timestamp, sweep.code,
                                        std::move(sweep.samples));
    ch.filed(*s.cache, offset);
}

void SwathLibrary::applyQueued()
{
    Lock lock(_mutex);
    applyPending();
}

void SwathLibrary::flush()
{
    Lock lock(_mutex);
    // Applied first so that sweeps still in the queue are part of what is flushed.
    applyPending();
    if (_state.current && _state.current->recorder) _state.current->recorder->flush();
}

void SwathLibrary::endSwath()
{
    Lock lock(_mutex);
    if (!_state.recording) return;
    // Has to run while recording is still true, since append drops sweeps afterwards. A second
    // call to endSwath returns before this and changes nothing.
    applyPending();
    _state.recording = false;
    if (SwathStore* current = _state.current.get()) {
        // The background of every sweep from now on.
        for (auto& entry : current->channels) entry.second.settleBackground();
        // The settled background changes the swath, so an earlier copy would be out of date.
        _snapshot.reset();
        if (current->recorder) {
            // After a failed finish the swath stays current and in the list; only the error tells
            // of it.
            if (!current->recorder->finish()) _error = "Cannot write swath file " + current->path;
            current->recorder.reset();
        }
        _maxX[current->id] = static_cast<float>(std::max(0.0, current->newestAlong()));
    }
}

bool SwathLibrary::isRecording() const
{
    Lock lock(_mutex);
    return _state.recording;
}

}  // namespace AppSteward
