/*
 * Keeps one ChannelData object per configured channel, passes swath starts and stops to the swath
 * library, and grades each channel's health from its latest records. The channel list and swath
 * type live here under _mutex, while the recorded sweeps, mask and generation live in the library
 * and are reached through its read() and update(). Where both are needed the library's products
 * mutex comes first, then _mutex, then update().
 */
#include "AcquisitionControl.h"
#include "SignalProcessing.h"

#include <algorithm>

namespace AppSteward {
namespace {

typedef std::lock_guard<std::mutex> Lock;
const auto silentAfter = std::chrono::seconds(2);

}  // namespace

AcquisitionControl::AcquisitionControl(SwathLibrary& library, Engine* engine) : _library(library), _engine(engine) {}
AcquisitionControl::~AcquisitionControl() = default;

void AcquisitionControl::setConfiguration(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration)
{
    // Runs before _mutex is taken, so this call never waits on the library with the channel list
    // locked.
    _library.setConfiguration(configuration);
    Lock lock(_mutex);
    _channelIds.clear();
    // A null configuration leaves the list empty, but the objects stay in _channelObjects.
    if (!configuration) return;
    std::map<int, int> arrayOfChannel;
    for (const auto& a : configuration->arrays())
        for (int32_t id : a.second.channelsID()) arrayOfChannel[id] = static_cast<int>(a.first);
    for (const auto& entry : configuration->channels()) {
        int id = static_cast<int>(entry.first);
        std::unique_ptr<ChannelData>& object = _channelObjects[id];
        // An id seen before keeps its object, so pointers handed out earlier stay valid across
        // configurations; only its array and offset are refreshed.
        if (!object) object.reset(new ChannelData(_engine, id));
        auto a = arrayOfChannel.find(id);
        object->_arrayId = a == arrayOfChannel.end() ? -1 : a->second;
        object->_lateral = entry.second.yPos();
        _channelIds.push_back(id);
    }
}

int AcquisitionControl::channelCount() const
{
    Lock lock(_mutex);
    return static_cast<int>(_channelIds.size());
}

ChannelData* AcquisitionControl::channel(int id) const
{
    Lock lock(_mutex);
    // The list decides, not the map: an object left from an earlier configuration is not handed
    // out.
    if (std::find(_channelIds.begin(), _channelIds.end(), id) == _channelIds.end()) return nullptr;
    return _channelObjects.at(id).get();
}

std::vector<ChannelData*> AcquisitionControl::channels() const
{
    Lock lock(_mutex);
    std::vector<ChannelData*> result;
    for (int id : _channelIds) result.push_back(_channelObjects.at(id).get());
    return result;
}

float AcquisitionControl::maxDepth() const
{
    return _library.read([](const SwathState& s) {
        float depth = 0.f;
        if (s.configuration)
            for (const auto& entry : s.configuration->channels())
                depth = std::max(depth, static_cast<float>(s.velocity * entry.second.range() * 1e-9 / 2.0));
        return depth;
    });
}

void AcquisitionControl::setSwathType(bool transversal)
{
    Lock lock(_mutex);
    _transversalSwath = transversal;
}

bool AcquisitionControl::beginSwath(bool pull, bool directionBackward, const Placement& placement)
{
    bool transversal = false;
    {
        // The flag is copied in its own scope so that _mutex is free again before the library is
        // called.
        Lock lock(_mutex);
        transversal = _transversalSwath;
    }
    // The second argument is true when exactly one of the two flags is set: pulling forward or
    // pushing backward.
    return _library.beginSwath(pull, pull != directionBackward, transversal, placement);
}

void AcquisitionControl::endSwath() { _library.endSwath(); }

void AcquisitionControl::updateChannelsStatus()
{
    std::lock_guard<std::mutex> build(_library.productsMutex());
    Lock lock(_mutex);
    _library.update([&](SwathState& s) {
        // One reading of the clock serves both loops, so a channel cannot count as sending in the
        // first and silent in the second.
        auto now = std::chrono::steady_clock::now();
        bool othersSending = false;
        if (s.current && s.recording)
            for (const auto& entry : s.current->channels)
                if (entry.second.count() > 0 && now - entry.second.lastArrival < silentAfter) othersSending = true;
        for (int id : _channelIds) {
            ChannelData& c = *_channelObjects.at(id);
            int status = 0;
            ChannelRecord* r = nullptr;
            if (s.current) {
                auto it = s.current->channels.find(id);
                if (it != s.current->channels.end()) r = &it->second;
            }
            bool enabled = s.configuration && s.configuration->channel(id).enabled();
            if (r && enabled) {
                if (r->refused > 0) {
                    status = 4;
                    // Clearing the count makes status 4 report only refusals since the previous
                    // call.
                    r->refused = 0;
                } else if (s.recording && othersSending && now - r->lastArrival >= silentAfter) {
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
                    // Tested before saturation, so a trace stuck at 32767 throughout counts as
                    // flat, not saturated.
                    if (hi - lo <= 2)
                        status = 2;
                    else if (saturated * 20 >= r->samples)
                        status = 3;
                }
            }
            c._status = status;
        }
        return false;  // nothing a builder reads
    });
}

void AcquisitionControl::resetCalibration()
{
    _library.update([](SwathState& s) {
        if (s.current)
            for (auto& entry : s.current->channels) entry.second.resetBackground();
        ++s.generation;  // every processed value changes
        return true;
    });
}

void AcquisitionControl::setProcessingMask(unsigned mask)
{
    _library.update([mask](SwathState& s) {
        // Bits outside processingAll are dropped first, and an unchanged mask leaves the
        // generation alone, so built pages are not invalidated for nothing.
        if ((mask & processingAll) != s.mask) {
            s.mask = mask & processingAll;
            ++s.generation;
        }
        return false;  // the swath itself stays
    });
}

}  // namespace AppSteward
