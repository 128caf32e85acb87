#include "Engine.h"
#include "SignalProcessing.h"
#include "SwathFile.h"
#include "SwathRecorder.h"

#include <SerialCommunication/SerialDeviceManager.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

namespace AppSteward {
namespace fs = std::filesystem;

namespace {

const double amplitudeScale = 1.5259021893143654e-05;
const double singleDepthWidth = 1e-5;
const std::size_t maxTrajectoryPoints = 10000;
const auto silentAfter = std::chrono::seconds(2);
// Samples kept in memory for the current swath beyond those being filled or
// not yet on the disk (unless set otherwise); the rest is read back from its
// swath file.
const std::size_t sampleCacheBytes = std::size_t(256) << 20;

typedef std::lock_guard<std::mutex> Lock;
typedef std::lock_guard<std::mutex> BuildLock;

int16_t signed16(uint16_t a, uint16_t b)
{
    return static_cast<int16_t>(static_cast<uint16_t>(a - b));
}

}  // namespace

Engine::Engine(bool acquisition)
    : _acquisition(acquisition),
      _tomography(new Tomography(this)),
      _transversal(new Transversal(this)),
      _trajectory(new Trajectory(this)),
      _disk(new Disk),
      _alarmMap(new AlarmMap(this)),
      _manager(new AssistedTrajectoryManager(this)),
      _sampleCacheBytes(sampleCacheBytes)
{
}

Engine::~Engine()
{
    BuildLock build(_buildMutex);
    Lock lock(_mutex);
    if (_current && _current->recorder) {
        _current->recorder->finish();
        _current->recorder.reset();
    }
}

void Engine::setBeforeWrite(std::function<void()> hook)
{
    Lock lock(_mutex);
    _beforeWrite = std::move(hook);
}

void Engine::setSampleCacheBytes(std::size_t bytes)
{
    Lock lock(_mutex);
    _sampleCacheBytes = bytes;
}

// ---------------------------------------------------------------- configuration

void Engine::setConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration)
{
    Lock lock(_mutex);
    _configuration = configuration;
    _channelIds.clear();
    if (!configuration) return;
    std::map<int, int> arrayOfChannel;
    for (const auto& a : configuration->arrays())
        for (int32_t id : a.second.channelsID()) arrayOfChannel[id] = static_cast<int>(a.first);
    for (const auto& entry : configuration->channels()) {
        int id = static_cast<int>(entry.first);
        std::unique_ptr<ChannelData>& object = _channelObjects[id];
        if (!object) object.reset(new ChannelData(this, id));
        auto a = arrayOfChannel.find(id);
        object->_arrayId = a == arrayOfChannel.end() ? -1 : a->second;
        object->_lateral = entry.second.yPos();
        _channelIds.push_back(id);
    }
}

std::shared_ptr<RadarSetup::RadarConfiguration> Engine::configuration() const
{
    Lock lock(_mutex);
    return _configuration;
}

int Engine::channelCount() const
{
    Lock lock(_mutex);
    return static_cast<int>(_channelIds.size());
}

ChannelData* Engine::channel(int id) const
{
    Lock lock(_mutex);
    if (std::find(_channelIds.begin(), _channelIds.end(), id) == _channelIds.end()) return nullptr;
    return _channelObjects.at(id).get();
}

std::vector<ChannelData*> Engine::channels() const
{
    Lock lock(_mutex);
    std::vector<ChannelData*> result;
    for (int id : _channelIds) result.push_back(_channelObjects.at(id).get());
    return result;
}

float Engine::maxDepth() const
{
    Lock lock(_mutex);
    float depth = 0.f;
    if (_configuration)
        for (const auto& entry : _configuration->channels())
            depth = std::max(depth, static_cast<float>(_velocity * entry.second.range() * 1e-9 / 2.0));
    return depth;
}

// ---------------------------------------------------------------- folder and swaths

std::string Engine::swathPath(int id) const
{
    return _dataFolder + "/" + swathFileName(id);
}

bool Engine::init(const std::string& folder, const std::string& name, const std::string& dataFolder)
{
    BuildLock build(_buildMutex);
    Lock lock(_mutex);
    if (_recording) {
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
    if (path != _dataFolder) {
        _maxX.clear();
        changeCurrent(nullptr);
    }
    _dataFolder = path;
    _name = name;
    _saved = saved;
    if (!_acquisition && !_velocityGiven && newestVelocity > 0.f) _velocity = newestVelocity;
    _initialized = true;
    _error = problems;
    return true;
}

std::string Engine::lastError() const
{
    Lock lock(_mutex);
    return _error;
}

void Engine::setError(const std::string& error)
{
    Lock lock(_mutex);
    _error = error;
}

float Engine::velocity() const
{
    Lock lock(_mutex);
    return _velocity;
}

void Engine::setVelocity(float v)
{
    Lock lock(_mutex);
    if (!(v > 0.f) || !std::isfinite(v)) return;
    _velocity = v;
    _velocityGiven = true;
    ++_generation;  // depths of every page change
}

int Engine::currentSwathId() const
{
    Lock lock(_mutex);
    return _current ? _current->id : 0;
}

void Engine::changeCurrent(std::shared_ptr<SwathStore> swath)
{
    // Under both locks: the products belong to the builders.
    _current = std::move(swath);
    _snapshot.reset();
    ++_generation;
    _detector.reset();
    _alarmMap->_points.clear();
    *_disk = Disk();  // the object stays where callers hold it
    _diskAlong.clear();
    _diskLateral.clear();
    _diskChannels.clear();
}

bool Engine::setCurrentSwath(int id, bool inverted)
{
    BuildLock build(_buildMutex);
    Lock lock(_mutex);
    if (_recording) {
        _error = "Acquisition running";
        return false;
    }
    if (id <= 0) {
        if (_current) changeCurrent(nullptr);
        return true;
    }
    if (_current && _current->id == id) {
        _current->inverted = inverted;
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
    SwathReadResult result = readSwath(path, *swath, error, _sampleCacheBytes);
    if (result == SwathReadResult::Damaged) {
        _error = error;
        return false;
    }
    if (result == SwathReadResult::Truncated) {
        _error = error;
        std::cerr << error << std::endl;
    }
    swath->path = path;
    swath->inverted = inverted;
    _maxX[id] = static_cast<float>(std::max(0.0, swath->newestAlong()));
    changeCurrent(swath);
    return true;
}

bool Engine::eraseSwath(int id)
{
    BuildLock build(_buildMutex);
    Lock lock(_mutex);
    if (_recording && _current && _current->id == id) {
        _error = "Acquisition running";
        return false;
    }
    std::error_code ec;
    bool removed = fs::remove(swathPath(id), ec);
    bool known = _saved.erase(id) > 0;
    _maxX.erase(id);
    if (_current && _current->id == id) changeCurrent(nullptr);
    if (!removed && !known) _error = "Swath " + std::to_string(id) + " not found";
    return removed || known;
}

std::vector<int> Engine::savedSwaths() const
{
    Lock lock(_mutex);
    return std::vector<int>(_saved.begin(), _saved.end());
}

bool Engine::isInverted() const
{
    Lock lock(_mutex);
    return _current && _current->inverted;
}

// ---------------------------------------------------------------- helpers

const ChannelRecord* Engine::record(int channelId) const
{
    if (!_current) return nullptr;
    auto it = _current->channels.find(channelId);
    return it == _current->channels.end() ? nullptr : &it->second;
}

const ChannelRecord* Engine::View::record(int channelId) const
{
    if (!swath) return nullptr;
    auto it = swath->channels.find(channelId);
    return it == swath->channels.end() ? nullptr : &it->second;
}

std::vector<int> Engine::View::arrayChannels(int arrayId) const
{
    std::vector<int> ids;
    if (configuration && configuration->arrays().count(arrayId)) {
        for (int32_t id : configuration->array(arrayId).channelsID()) ids.push_back(id);
        return ids;
    }
    // A recorded swath of a configuration that no longer has the array.
    if (swath) {
        std::vector<std::pair<float, int>> byLateral;
        for (const auto& entry : swath->channels)
            if (entry.second.arrayId == arrayId) byLateral.emplace_back(entry.second.lateral, entry.first);
        std::stable_sort(byLateral.begin(), byLateral.end(),
                         [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first < b.first; });
        for (const auto& p : byLateral) ids.push_back(p.second);
    }
    return ids;
}

double Engine::View::depthRange(const ChannelRecord& ch) const
{
    return velocity * ch.rangeNs * 1e-9 / 2.0;
}

int Engine::View::sampleAt(const ChannelRecord& ch, double depth) const
{
    double range = depthRange(ch);
    if (ch.samples <= 0 || !(range > 0.0)) return 0;
    int k = static_cast<int>(std::floor(depth * ch.samples / range + 0.5));
    return std::max(0, std::min(ch.samples - 1, k));
}

void Engine::keepReadError(const View& v)
{
    // A sweep that could not be read back was built as zeros: say so.
    if (!v.swath || !v.swath->cache) return;
    std::string error = v.swath->cache->takeError();
    if (error.empty()) return;
    std::cerr << error << std::endl;
    Lock lock(_mutex);
    _error = error;
}

Engine::View Engine::view()
{
    Lock lock(_mutex);
    applyPending();
    View v;
    if (_current) {
        // One copy serves every builder until ingest or a setting changes
        // the swath; the copy shares the sweeps (see SharedList).
        if (!_snapshot) {
            auto copy = std::make_shared<SwathStore>(*_current);
            copy->recorder.reset();
            _snapshot = std::move(copy);
        }
        v.swath = _snapshot;
    }
    v.configuration = _configuration;
    v.generation = _generation;
    v.mask = _mask;
    v.velocity = _velocity;
    v.recording = _recording;
    return v;
}

// ---------------------------------------------------------------- channel pages

void Engine::channelInfo(ChannelData& c)
{
    BuildLock build(_buildMutex);
    const View v = view();
    const ChannelRecord* r = v.record(c._id);
    if (!r || r->count() == 0) {
        c._sweepCount = 0;
        c._tMin = c._tMax = 0.f;
        c._sweepSize = r ? r->nominalSpacing : 0.f;
        if (!r && v.configuration) {
            RadarSetup::Channel ch = v.configuration->channel(c._id);
            c._sweepSize = ch.encoderStack() * v.configuration->encoder().step();
            c._depth = static_cast<float>(v.velocity * ch.range() * 1e-9 / 2.0);
        } else {
            c._depth = r ? static_cast<float>(v.depthRange(*r)) : 0.f;
        }
        return;
    }
    c._sweepCount = r->count();
    c._tMin = r->firstPosition();
    c._tMax = r->lastPosition();
    c._sweepSize = r->count() > 1 && c._tMax > c._tMin ? (c._tMax - c._tMin) / (r->count() - 1) : r->nominalSpacing;
    c._depth = static_cast<float>(v.depthRange(*r));
}

void Engine::buildPage(ChannelData& c, const View& v, const ChannelRecord& r, int type, int first, int end, int step)
{
    int q = (end - first + step - 1) / step;
    c._grid.resize(r.samples, q);
    const Background bg = backgroundOf(r, v.mask);
    buildColumns(c, v, r, type, first, step, 0, bg);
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

void Engine::buildColumns(ChannelData& c, const View& v, const ChannelRecord& r, int type, int first, int step,
                          int from, const Background& bg)
{
    ChannelData::Grid& grid = c._grid;
    const int q = grid.secondSize();
    std::vector<int16_t> trace(r.samples);
    double range = v.depthRange(r);
    SweepReader reader = r.reader();
    for (int j = from; j < q; ++j) {
        int k = first + j * step;
        if (r.samples > 0) sweepWindowOfType(r, reader.trace(k), type, v.mask, bg, 0, r.samples - 1, trace.data());
        const double along = r.position(k);
        for (int i = 0; i < r.samples; ++i) {
            auto& cell = grid.cell(i, j);
            cell.position = DataManager::Position<double>(along, r.lateral, i * range / r.samples);
            cell.value = trace[i];
        }
    }
}

bool Engine::channelNewestPage(ChannelData& c, int type, bool onlyNew)
{
    BuildLock build(_buildMutex);
    const View v = view();
    const ChannelRecord* r = v.record(c._id);
    if (!r || r->count() == 0) {
        c._grid.clear();
        c._builtCount = 0;
        c._builtGeneration = v.generation;
        return false;
    }
    const bool sameKind = c._builtGeneration == v.generation && c._builtType == type && c._builtPageSize == c._pageSize;
    if (onlyNew && sameKind && c._builtCount == r->count()) return false;
    int first = std::max(0, r->count() - c._pageSize);
    const int q = r->count() - first;
    const int shift = first - c._pageFirst;
    // A page of the same kind that only moved on keeps the columns it still
    // shows (moved to the front) and builds the new ones; not where the
    // background, a mean over the sweeps, entered each value and has
    // stepped on since.
    Background bg = backgroundOf(*r, v.mask);
    bool backgroundMoved = bg.active && (type == 2 || type == 4) && c._builtBackground != r->backgroundCount;
    if (backgroundMoved && c._backgroundTolerance > 0 && c._builtMean.size() == bg.mean.size()) {
        // A value is g_i (t_i - b_i - dc), dc = mean(t) - mean(b), rounded,
        // with g_i at most 1 + timeGain (the envelope a 1024th of it): a
        // background moved by d moves it by at most 2 g max|d|, and one
        // more for the rounding (and float's own).
        float drift = 0.f;
        for (std::size_t i = 0; i < bg.mean.size(); ++i) drift = std::max(drift, std::fabs(bg.mean[i] - c._builtMean[i]));
        if (2.0 * (1.0 + timeGain) * drift + 2.0 <= c._backgroundTolerance) {
            backgroundMoved = false;
            bg.mean = c._builtMean;
            bg.total = c._builtTotal;
        }
    }
    if (sameKind && !backgroundMoved && c._builtCount > 0 && c._pageStep == 1 && shift > 0 && shift < q &&
        c._pageFirst + q == c._builtCount && c._grid.firstSize() == r->samples && c._grid.secondSize() == q) {
        // The grid keeps room behind it: the kept columns move only now and
        // then, not with every page.
        c._grid.shiftSecond(shift);
        buildColumns(c, v, *r, type, first, 1, q - shift, bg);
        c._pageFirst = first;
        c._pageShift = shift;
        c._builtCount = r->count();
        keepReadError(v);
        return true;
    }
    buildPage(c, v, *r, type, first, r->count(), 1);
    c._builtCount = r->count();
    keepReadError(v);
    return true;
}

bool Engine::channelRangePage(ChannelData& c, int type, float start, float end)
{
    BuildLock build(_buildMutex);
    const View v = view();
    const ChannelRecord* r = v.record(c._id);
    if (!r || r->count() == 0 || !(start <= end)) return false;
    int lo = r->lowerIndex(start);
    int hi = r->upperIndex(end);
    int count = hi - lo;
    if (count <= 0) return false;
    // A range of a page's length whose closing bound falls on a sweep holds
    // one sweep more than the page: that sweep begins the next page instead
    // of halving this one's resolution.
    if (count == c._pageSize + 1) {
        --hi;
        --count;
    }
    int step = (count + c._pageSize - 1) / c._pageSize;
    buildPage(c, v, *r, type, lo, hi, step);
    c._builtCount = -1;
    keepReadError(v);
    return true;
}

void Engine::clearChannelPage(ChannelData& c)
{
    BuildLock build(_buildMutex);
    c._grid.clear();
    c._builtCount = -1;
    c._pageFirst = 0;
    c._pageStep = 1;
    c._pageShift = 0;
}

bool Engine::channelRange(int id, double& minPosition, double& maxPosition)
{
    BuildLock build(_buildMutex);
    const View v = view();
    const ChannelRecord* r = v.record(id);
    if (!r || r->count() == 0) return false;
    minPosition = r->firstPosition();
    maxPosition = r->lastPosition();
    return true;
}

// ---------------------------------------------------------------- tomography

bool Engine::tomography(int arrayId, int type, float minDepth, float maxDepth, bool full)
{
    BuildLock build(_buildMutex);
    const View v = view();
    Tomography& t = *_tomography;
    std::vector<int> ids = v.arrayChannels(arrayId);
    std::vector<const ChannelRecord*> records;
    for (int id : ids) {
        const ChannelRecord* r = v.record(id);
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
        return false;
    }
    int q = records[0]->count();
    for (const ChannelRecord* r : records) q = std::min(q, r->count());
    const int p = static_cast<int>(records.size());

    bool rebuild = full || t._builtGeneration != v.generation || t._arrayId != arrayId || t._type != type ||
                   t._minDepth != minDepth || t._maxDepth != maxDepth ||
                   t._builtPlacement != v.swath->placementVersion || t._builtMask != v.mask ||
                   t._grid.firstSize() != p || t._grid.secondSize() > q;
    int from = 0;
    if (!rebuild) {
        from = t._grid.secondSize();
        // Cells beyond the stable distance may have moved with new fixes.
        for (int i = 0; i < p; ++i) {
            int k = records[i]->upperIndex(t._stableAlong);
            from = std::min(from, k);
        }
    }
    // A band of raw data shows what stands out of the ground: its largest
    // magnitude once the channel's mean sweep is taken off, so that the
    // direct wave, which every sweep holds, does not fill every cell (the
    // processed types take off what their mask says). It is built again
    // whenever that mean moved.
    const bool single = maxDepth - minDepth < singleDepthWidth;
    const bool rawBand = !single && type != 2 && type != 3 && type != 4;
    long long ground = 0;
    if (rawBand)
        for (const ChannelRecord* r : records) ground += r->backgroundCount;
    if (rawBand && ground != t._builtGround) {
        from = 0;
        t._builtGround = ground;
    }
    t._grid.resize(p, q);
    t._keptColumns = from;

    std::vector<int16_t> window;
    for (int i = 0; i < p; ++i) {
        const ChannelRecord& r = *records[i];
        if (r.samples <= 0) continue;
        const Background bg = backgroundOf(r, v.mask);
        const Background ground = rawBand ? backgroundOf(r, 2u) : Background();
        int k0 = v.sampleAt(r, single ? maxDepth : minDepth);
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
                    const double off = ground.active ? ground.mean[k0 + w] : 0.0;
                    value = std::max(value, static_cast<int>(std::lround(std::fabs(window[w] - off))));
                }
                value = std::min(value, 32767);
            }
            double x = 0.0, y = 0.0;
            v.swath->planPoint(r.position(j), r.lateral, x, y);
            auto& cell = t._grid.cell(i, j);
            cell.position = DataManager::Position<double>(x, y, 0.0);
            cell.value = static_cast<short>(value);
        }
    }
    t._arrayId = arrayId;
    t._type = type;
    t._minDepth = minDepth;
    t._maxDepth = maxDepth;
    t._channels = ids;
    t._builtGeneration = v.generation;
    t._builtPlacement = v.swath->placementVersion;
    t._builtMask = v.mask;
    t._stableAlong = static_cast<float>(std::max(-1e30, std::min(1e30, v.swath->stableAlong())));
    keepReadError(v);
    return !t._grid.isEmpty();
}

bool Engine::resetTomography(int arrayId, int type, float minDepth, float maxDepth)
{
    {
        BuildLock build(_buildMutex);
        _tomography->_grid.clear();
        _tomography->_builtGeneration = 0;
    }
    return tomography(arrayId, type, minDepth, maxDepth, true);
}

// ---------------------------------------------------------------- transversal

bool Engine::transversal(int arrayId, int type, float position, bool newest)
{
    BuildLock build(_buildMutex);
    const View v = view();
    Transversal& t = *_transversal;
    std::vector<const ChannelRecord*> records;
    for (int id : v.arrayChannels(arrayId)) {
        const ChannelRecord* r = v.record(id);
        if (r && r->count() > 0) records.push_back(r);
    }
    if (records.empty()) {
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
        newestCommon = std::min(newestCommon, r->lastPosition());
    }
    if (newest) {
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
    t._builtCount = newest ? total : -1;
    keepReadError(v);
    return true;
}

// ---------------------------------------------------------------- trajectory

bool Engine::trajectory(double minStep)
{
    BuildLock build(_buildMutex);
    const View v = view();
    Trajectory& t = *_trajectory;
    t._points.clear();
    t._last = PositionTag();
    t._heading = 0.0;
    t._offset = DataManager::Position<double>();
    if (!v.swath) return false;
    const SwathStore& s = *v.swath;
    const double step = std::max(0.0, minStep);
    if (s.placement.kind == Placement::Fixes) {
        if (s.fixes.empty()) return false;
        const DataManager::Position<double>* previous = nullptr;
        for (std::size_t i = 0; i < s.fixes.size(); ++i) {
            const Fix& f = s.fixes[i];
            DataManager::Position<double> p(f.easting, f.northing, f.height);
            bool last = i + 1 == s.fixes.size();
            if (previous && !last && std::hypot(p.x - previous->x, p.y - previous->y) < step) continue;
            t._points.push_back(p);
            previous = &t._points.back();
        }
        const Fix& f = s.fixes.back();
        PositionTag::GPSQuality q;
        q.hdop = f.hdop;
        q.satellites = f.satellites;
        q.fixQuality = f.quality;
        t._last = PositionTag(DataManager::Position<double>(f.easting, f.northing, f.height), f.zone, f.north, q,
                              f.utcSeconds);
        t._heading = s.fixHeadings().back();
        t._offset = DataManager::Position<double>(s.placement.antennaX,
                                                  s.mirrored ? -s.placement.antennaY : s.placement.antennaY,
                                                  s.placement.antennaZ);
        return true;
    }
    double newest = s.newestAlong();
    if (newest < 0.0) return false;
    double spacing = std::max(step, newest / double(maxTrajectoryPoints));
    if (!(spacing > 0.0)) spacing = newest > 0.0 ? newest : 1.0;
    double x = 0.0, y = 0.0, h = 0.0;
    for (double a = 0.0; a < newest; a += spacing) {
        s.frameAt(a, x, y, h);
        t._points.emplace_back(x, y, 0.0);
    }
    s.frameAt(newest, x, y, h);
    t._points.emplace_back(x, y, 0.0);
    t._last = PositionTag(DataManager::Position<double>(x, y, 0.0), 0, true);
    t._heading = h;
    return true;
}

// ---------------------------------------------------------------- disk

Disk Engine::diskData(int type, float along, float lateral, float radius, float minDepth, float maxDepth,
                      float threshold)
{
    BuildLock build(_buildMutex);
    const View v = view();
    std::vector<DiskCell> cells;
    if (v.swath && radius >= 0.f) {
        std::vector<int16_t> window;
        for (const auto& entry : v.swath->channels) {
            const ChannelRecord& r = entry.second;
            double dl = r.lateral - lateral;
            if (std::fabs(dl) > radius || r.samples <= 0 || r.count() == 0) continue;
            double half = std::sqrt(std::max(0.0, double(radius) * radius - dl * dl));
            Background bg = backgroundOf(r, v.mask);
            int k0 = v.sampleAt(r, std::min(minDepth, maxDepth));
            int k1 = std::max(k0, v.sampleAt(r, std::max(minDepth, maxDepth)));
            window.resize(k1 - k0 + 1);
            double range = v.depthRange(r);
            SweepReader reader = r.reader();
            for (int k = r.lowerIndex(along - half); k < r.count() && r.position(k) <= along + half; ++k) {
                sweepWindowOfType(r, reader.trace(k), type, v.mask, bg, k0, k1, window.data());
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
    keepReadError(v);
    return Disk(along, lateral, radius, minDepth, maxDepth, std::move(cells));
}

bool Engine::updateDisk(int type, float along, float lateral, float radius, float depth, float& maxValue,
                        float threshold)
{
    Disk disk = diskData(type, along, lateral, radius, depth, depth, 0.f);
    BuildLock build(_buildMutex);
    _diskAlong.clear();
    _diskLateral.clear();
    _diskChannels.clear();
    for (const DiskCell& c : disk.cells())
        if (c.value >= threshold) {
            _diskAlong.push_back(c.position.x);
            _diskLateral.push_back(c.position.y);
            _diskChannels.push_back(c.channelId);
        }
    maxValue = disk.maxValue();
    *_disk = disk;
    return !disk.isEmpty();
}

void Engine::lastDiskTargets(std::vector<double>& along, std::vector<double>& lateral, std::vector<int>& channels) const
{
    BuildLock build(_buildMutex);
    along = _diskAlong;
    lateral = _diskLateral;
    channels = _diskChannels;
}

// ---------------------------------------------------------------- alarm map

bool Engine::updateAlarmMap()
{
    BuildLock build(_buildMutex);
    const View v = view();
    if (!v.swath) {
        bool had = !_alarmMap->_points.empty();
        _alarmMap->_points.clear();
        return had;
    }
    if (!_detector || _detectorGeneration != v.generation) {
        _detector.reset(new AlarmDetector);
        _detectorGeneration = v.generation;
        _alarmMap->_points.clear();
    }
    bool changed = _detector->update(*v.swath, v.mask, v.velocity, !v.recording);
    if (changed) _alarmMap->_points = _detector->points();
    keepReadError(v);
    return changed;
}

// ---------------------------------------------------------------- sweeps and positions

DataManager::Sweep Engine::sweep(int channelId, int type) const
{
    Lock lock(_mutex);
    const ChannelRecord* r = record(channelId);
    if (!r || r->count() == 0) return DataManager::Sweep();
    int k = r->count() - 1;
    std::vector<int16_t> samples(r->samples);
    sweepOfType(*r, r->reader().trace(k), type, _mask, samples.data());
    return DataManager::Sweep(channelId, r->newestCode, static_cast<int>(r->newestTimestamp), r->newestWheel,
                              std::move(samples));
}

bool Engine::xFromSweep(int channelId, int sweep, float& x) const
{
    Lock lock(_mutex);
    const ChannelRecord* r = record(channelId);
    if (!r || sweep < 0 || sweep >= r->count()) return false;
    x = r->position(sweep);
    return true;
}

bool Engine::maxX(int swath, float& x)
{
    Lock lock(_mutex);
    applyPending();
    if (_current && _current->id == swath) {
        double newest = _current->newestAlong();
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
    if (readSwath(swathPath(swath), s, error, 0) == SwathReadResult::Damaged) return false;
    double newest = s.newestAlong();
    if (newest < 0.0) return false;
    x = _maxX[swath] = static_cast<float>(newest);
    return true;
}

bool Engine::planCoordinates(float along, float lateral, double& x, double& y) const
{
    Lock lock(_mutex);
    return _current && _current->planPoint(along, lateral, x, y);
}

void Engine::setPositioningSystem(PositioningSystem* system)
{
    Lock lock(_mutex);
    _positioning = system;
    int type = system ? system->type() : 0;
    if (type != _positioningType || !_tracker) {
        _positioningType = type;
        _tracker.reset(type != 0 ? new NmeaTracker(type) : nullptr);
    }
}

PositioningSystem* Engine::positioningSystem() const
{
    Lock lock(_mutex);
    return _positioning;
}

void Engine::pumpPositionsLocked()
{
    if (!_tracker) return;
    std::vector<PositionTag> positions = _tracker->poll();
    if (!_recording || !_current || _current->placement.kind != Placement::Fixes) return;
    for (const PositionTag& p : positions) {
        Fix f;
        f.along = static_cast<float>(std::max(0.0, _current->newestAlong()));
        f.easting = p.pos().x;
        f.northing = p.pos().y;
        f.height = p.pos().z;
        f.zone = p.utmZone();
        f.north = p.northernHemisphere();
        f.quality = p.quality().fixQuality;
        f.satellites = p.quality().satellites;
        f.hdop = static_cast<float>(p.quality().hdop);
        f.utcSeconds = p.utcSeconds();
        _current->addFix(f);
        _snapshot.reset();
        if (_current->recorder) _current->recorder->writeFix(_current->fixes.back());
    }
}

void Engine::pumpPositions()
{
    Lock lock(_mutex);
    applyPending();
    pumpPositionsLocked();
}

PositionTag Engine::lastPosition()
{
    Lock lock(_mutex);
    applyPending();
    pumpPositionsLocked();
    return _tracker ? _tracker->last() : PositionTag();
}

void Engine::setDataTimeout(int ms)
{
    Lock lock(_mutex);
    _dataTimeoutMs = ms;
    if (_positioning) _positioning->setDataTimeout(ms);
}

// ---------------------------------------------------------------- acquisition

Placement Engine::newPlacement() const
{
    Placement p;
    const AssistedTrajectoryManager& m = *_manager;
    auto line = m._lines.find(m._current);
    if (line != m._lines.end() && m._reference.size() >= 2) {
        const GridLine& g = *line->second;
        const auto& a = m._reference.front();
        const auto& b = m._reference.back();
        p.kind = Placement::Grid;
        p.gridOriginX = a.x;
        p.gridOriginY = a.y;
        p.gridHeading = std::atan2(b.x - a.x, b.y - a.y);
        p.trajectoryId = static_cast<int32_t>(g.id());
        p.isT = g.isT();
        p.gridIndex = static_cast<int32_t>(g.index());
        p.lineX = g.origin().x;
        p.lineY = g.origin().y;
        p.backward = p.originalBackward = m._backward;
        p.offsetX = p.originalOffsetX = m._offset.x;
        p.offsetY = p.originalOffsetY = m._offset.y;
        return p;
    }
    if (_positioningType != 0) {
        p.kind = Placement::Fixes;
        if (_configuration && _configuration->gps().isValid()) {
            p.antennaX = _configuration->gps().xPosition();
            p.antennaY = _configuration->gps().yPosition();
            p.antennaZ = _configuration->gps().zPosition();
        }
    }
    return p;
}

bool Engine::beginSwath(bool pull)
{
    BuildLock build(_buildMutex);
    Lock lock(_mutex);
    if (_recording) {
        _error = "Acquisition running";
        return false;
    }
    if (!_configuration) {
        _error = "Radar configuration not set";
        return false;
    }
    if (!_initialized) {
        _error = "Processing not initialized";
        return false;
    }
    auto s = std::make_shared<SwathStore>();
    s->id = (_saved.empty() ? 0 : *_saved.rbegin()) + 1;
    s->inverted = pull;
    s->mirrored = pull != _directionBackward;
    s->transversal = _transversalSwath;
    s->velocity = _velocity;
    s->encoderStep = _configuration->encoder().step();
    s->placement = newPlacement();
    std::map<int, int> arrayOfChannel;
    for (const auto& a : _configuration->arrays())
        for (int32_t id : a.second.channelsID()) arrayOfChannel[id] = static_cast<int>(a.first);
    for (const auto& entry : _configuration->channels()) {
        ChannelRecord ch;
        ch.id = static_cast<int>(entry.first);
        auto a = arrayOfChannel.find(ch.id);
        ch.arrayId = a == arrayOfChannel.end() ? -1 : a->second;
        ch.samples = std::max(0, entry.second.samples());
        ch.rangeNs = static_cast<float>(entry.second.range());
        ch.lateral = entry.second.yPos();
        ch.nominalSpacing = static_cast<float>(entry.second.encoderStack() * s->encoderStep);
        ch.lastArrival = std::chrono::steady_clock::now();
        s->channels[ch.id] = ch;
    }
    s->path = swathPath(s->id);
    std::string error;
    std::unique_ptr<SwathFileWriter> writer = SwathFileWriter::create(s->path, *s, error);
    if (!writer) {
        _error = error;
        return false;
    }
    s->cache = SampleCache::create(s->path, writer->written(), _sampleCacheBytes);
    s->recorder = std::make_shared<SwathRecorder>(std::move(writer));
    if (_beforeWrite) s->recorder->setBeforeWrite(_beforeWrite);
    {
        // Sweeps of an earlier swath that nobody applied belong to none.
        std::lock_guard<std::mutex> ingest(_ingestMutex);
        _pending.clear();
    }
    _saved.insert(s->id);
    _recording = true;
    changeCurrent(s);
    if (_tracker) _tracker->poll();  // positions before the start do not belong to the swath
    return true;
}

void Engine::addSweep(RadarSweep&& sweep)
{
    {
        std::lock_guard<std::mutex> ingest(_ingestMutex);
        _pending.push_back(std::move(sweep));
    }
    // A builder that holds the mutex applies the queue when it is done.
    std::unique_lock<std::mutex> lock(_mutex, std::try_to_lock);
    if (lock.owns_lock()) applyPending();
}

void Engine::applyPending()
{
    {
        std::lock_guard<std::mutex> ingest(_ingestMutex);
        if (_pending.empty()) return;
        _applying.swap(_pending);
    }
    for (RadarSweep& sweep : _applying) append(sweep);
    _applying.clear();
}

void Engine::append(RadarSweep& sweep)
{
    if (!_recording || !_current) return;
    SwathStore& s = *_current;
    _snapshot.reset();
    auto it = s.channels.find(sweep.channelId);
    if (it == s.channels.end()) return;
    ChannelRecord& ch = it->second;
    ch.lastArrival = std::chrono::steady_clock::now();
    if (static_cast<int>(sweep.samples.size()) != ch.samples) {
        ++ch.refused;
        return;
    }
    if (!s.hasWheelOrigin) {
        s.wheelOrigin = sweep.wheelCount;
        s.hasWheelOrigin = true;
    }
    if (!ch.hasWheel) {
        ch.counts = signed16(sweep.wheelCount, s.wheelOrigin);
        ch.hasWheel = true;
    } else {
        ch.counts += signed16(sweep.wheelCount, ch.lastWheel);
    }
    ch.lastWheel = sweep.wheelCount;
    float along = static_cast<float>(std::llabs(ch.counts) * 0.25 * s.encoderStep);
    ch.append(*s.cache, along, sweep.wheelCount, sweep.timestamp, sweep.code, sweep.samples.data());
    // The samples go on to the writer's queue; the record keeps its copy
    // until the file holds them.
    uint64_t offset = 0;
    if (s.recorder)
        offset = s.recorder->writeSweep(ch.id, along, sweep.wheelCount, sweep.timestamp, sweep.code,
                                        std::move(sweep.samples));
    ch.filed(*s.cache, offset);
}

void Engine::flush()
{
    Lock lock(_mutex);
    applyPending();
    if (_current && _current->recorder) _current->recorder->flush();
}

void Engine::endSwath()
{
    Lock lock(_mutex);
    if (!_recording) return;
    applyPending();
    _recording = false;
    if (_current) {
        // The background of every sweep from now on.
        for (auto& entry : _current->channels) entry.second.settleBackground();
        _snapshot.reset();
        if (_current->recorder) {
            if (!_current->recorder->finish()) _error = "Cannot write swath file " + _current->path;
            _current->recorder.reset();
        }
        _maxX[_current->id] = static_cast<float>(std::max(0.0, _current->newestAlong()));
    }
}

bool Engine::isRecording() const
{
    Lock lock(_mutex);
    return _recording;
}

void Engine::updateChannelsStatus()
{
    BuildLock build(_buildMutex);
    Lock lock(_mutex);
    applyPending();
    auto now = std::chrono::steady_clock::now();
    bool othersSending = false;
    if (_current && _recording)
        for (const auto& entry : _current->channels)
            if (entry.second.count() > 0 && now - entry.second.lastArrival < silentAfter) othersSending = true;
    for (int id : _channelIds) {
        ChannelData& c = *_channelObjects.at(id);
        int status = 0;
        ChannelRecord* r = nullptr;
        if (_current) {
            auto it = _current->channels.find(id);
            if (it != _current->channels.end()) r = &it->second;
        }
        bool enabled = _configuration && _configuration->channel(id).enabled();
        if (r && enabled) {
            if (r->refused > 0) {
                status = 4;
                r->refused = 0;
            } else if (_recording && othersSending && now - r->lastArrival >= silentAfter) {
                status = 1;
            } else if (r->count() > 0) {
                SweepReader reader = r->reader();
                const int16_t* t = reader.trace(r->count() - 1);
                int lo = 32767, hi = -32768, saturated = 0;
                for (int i = 0; i < r->samples; ++i) {
                    lo = std::min(lo, int(t[i]));
                    hi = std::max(hi, int(t[i]));
                    if (t[i] >= 32767 || t[i] <= -32768) ++saturated;
                }
                if (hi - lo <= 2)
                    status = 2;
                else if (saturated * 20 >= r->samples)
                    status = 3;
            }
        }
        c._status = status;
    }
}

void Engine::channelPosition(int channelId, float& x, float& y, float& d) const
{
    Lock lock(_mutex);
    d = -1.f;
    if (!_current) return;
    const ChannelRecord* r = nullptr;
    if (channelId <= 0) {
        for (const auto& entry : _current->channels)
            if (entry.second.count() > 0) {
                r = &entry.second;
                break;
            }
        if (!r && !_current->channels.empty()) r = &_current->channels.begin()->second;
    } else {
        r = record(channelId);
    }
    if (!r || r->count() == 0) return;
    d = r->lastPosition();
    double px = 0.0, py = 0.0;
    if (_current->planPoint(d, r->lateral, px, py)) {
        x = static_cast<float>(px);
        y = static_cast<float>(py);
    }
}

float Engine::arrayPosition(int arrayId) const
{
    Lock lock(_mutex);
    float newest = 0.f;
    if (!_current) return newest;
    for (const auto& entry : _current->channels)
        if (entry.second.arrayId == arrayId && entry.second.count() > 0)
            newest = std::max(newest, entry.second.lastPosition());
    return newest;
}

float Engine::markingPosition() const
{
    Lock lock(_mutex);
    double newest = _current ? _current->newestAlong() : -1.0;
    return static_cast<float>(std::max(0.0, newest) + _positionOffset);
}

float Engine::currentAngle() const
{
    Lock lock(_mutex);
    if (!_current) return 0.f;
    double x, y, h;
    if (!_current->frameAt(std::max(0.0, _current->newestAlong()), x, y, h)) return 0.f;
    double degrees = h * 180.0 / M_PI;
    if (degrees < 0.0) degrees += 360.0;
    return static_cast<float>(degrees);
}

void Engine::setSwathType(bool transversal)
{
    Lock lock(_mutex);
    _transversalSwath = transversal;
}

void Engine::resetCalibration()
{
    Lock lock(_mutex);
    if (_current)
        for (auto& entry : _current->channels) entry.second.resetBackground();
    _snapshot.reset();
    ++_generation;  // every processed value changes
}

void Engine::setProcessingMask(unsigned mask)
{
    Lock lock(_mutex);
    if ((mask & processingAll) == _mask) return;
    _mask = mask & processingAll;
    ++_generation;
}

void Engine::setPositionDirectionBackward(bool backward)
{
    Lock lock(_mutex);
    _directionBackward = backward;
}

void Engine::setPositionOffset(double offset)
{
    Lock lock(_mutex);
    _positionOffset = offset;
}

// ---------------------------------------------------------------- assisted trajectories

bool Engine::currentGridPlacement(int& swathId, Placement& placement) const
{
    Lock lock(_mutex);
    if (!_current || _current->placement.kind != Placement::Grid) return false;
    swathId = _current->id;
    placement = _current->placement;
    return true;
}

bool Engine::setCurrentGridPlacement(bool backward, double offsetX, double offsetY, bool restore)
{
    Lock lock(_mutex);
    if (_recording) {
        _error = "Acquisition running";
        return false;
    }
    if (!_current || _current->placement.kind != Placement::Grid) {
        _error = "The current swath is not on a grid line";
        return false;
    }
    Placement& p = _current->placement;
    Placement before = p;
    if (restore) {
        p.backward = p.originalBackward;
        p.offsetX = p.originalOffsetX;
        p.offsetY = p.originalOffsetY;
    } else {
        p.backward = backward;
        p.offsetX = offsetX;
        p.offsetY = offsetY;
    }
    std::string error;
    if (!rewritePlacement(_current->path, *_current, error)) {
        p = before;
        _error = error;
        return false;
    }
    ++_current->placementVersion;
    _snapshot.reset();
    return true;
}

double Engine::currentAlong() const
{
    Lock lock(_mutex);
    return _current ? std::max(0.0, _current->newestAlong()) : 0.0;
}

}  // namespace AppSteward
