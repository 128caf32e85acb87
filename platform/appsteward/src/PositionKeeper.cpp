#include "PositionKeeper.h"
#include "SwathFile.h"
#include "SwathRecorder.h"

#include <algorithm>
#include <cmath>

namespace AppSteward {
namespace {

typedef std::lock_guard<std::mutex> Lock;
const std::size_t maxTrajectoryPoints = 10000;

}  // namespace

PositionKeeper::PositionKeeper(SwathLibrary& library) : _library(library), _trajectory(new Trajectory) {}
PositionKeeper::~PositionKeeper() = default;

// ---------------------------------------------------------------- positioning

void PositionKeeper::setPositioningSystem(PositioningSystem* system)
{
    Lock lock(_mutex);
    _positioning = system;
    int type = system ? system->type() : 0;
    if (type != _positioningType || !_tracker) {
        _positioningType = type;
        _tracker.reset(type != 0 ? new NmeaTracker(type) : nullptr);
    }
}

PositioningSystem* PositionKeeper::positioningSystem() const
{
    Lock lock(_mutex);
    return _positioning;
}

void PositionKeeper::pumpLocked()
{
    if (!_tracker) return;
    const std::vector<PositionTag> positions = _tracker->poll();
    if (positions.empty()) return;
    _library.update([&](SwathState& state) {
        SwathStore* current = state.current.get();
        if (!state.recording || !current || current->placement.kind != Placement::Fixes) return false;
        for (const PositionTag& p : positions) {
            Fix f;
            f.along = static_cast<float>(std::max(0.0, current->newestAlong()));
            f.easting = p.pos().x;
            f.northing = p.pos().y;
            f.height = p.pos().z;
            f.zone = p.utmZone();
            f.north = p.northernHemisphere();
            f.quality = p.quality().fixQuality;
            f.satellites = p.quality().satellites;
            f.hdop = static_cast<float>(p.quality().hdop);
            f.utcSeconds = p.utcSeconds();
            current->addFix(f);
            if (current->recorder) current->recorder->writeFix(current->fixes.back());
        }
        return true;
    });
}

void PositionKeeper::pumpPositions()
{
    Lock lock(_mutex);
    pumpLocked();
}

PositionTag PositionKeeper::lastPosition()
{
    Lock lock(_mutex);
    pumpLocked();
    return _tracker ? _tracker->last() : PositionTag();
}

void PositionKeeper::setDataTimeout(int ms)
{
    Lock lock(_mutex);
    _dataTimeoutMs = ms;
    if (_positioning) _positioning->setDataTimeout(ms);
}

void PositionKeeper::swathBegun()
{
    Lock lock(_mutex);
    if (_tracker) _tracker->poll();
}

// ---------------------------------------------------------------- placement

Placement PositionKeeper::newPlacement(const AssistedTrajectoryManager& m) const
{
    Placement p;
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
    int positioningType = 0;
    {
        Lock lock(_mutex);
        positioningType = _positioningType;
    }
    if (positioningType != 0) {
        p.kind = Placement::Fixes;
        const auto configuration = _library.configuration();
        if (configuration && configuration->gps().isValid()) {
            p.antennaX = configuration->gps().xPosition();
            p.antennaY = configuration->gps().yPosition();
            p.antennaZ = configuration->gps().zPosition();
        }
    }
    return p;
}

bool PositionKeeper::currentGridPlacement(int& swathId, Placement& placement) const
{
    return _library.read([&](const SwathState& s) {
        if (!s.current || s.current->placement.kind != Placement::Grid) return false;
        swathId = s.current->id;
        placement = s.current->placement;
        return true;
    });
}

bool PositionKeeper::setCurrentGridPlacement(bool backward, double offsetX, double offsetY, bool restore)
{
    std::string error;
    const bool moved = _library.update([&](SwathState& s) {
        if (s.recording) {
            error = "Acquisition running";
            return false;
        }
        if (!s.current || s.current->placement.kind != Placement::Grid) {
            error = "The current swath is not on a grid line";
            return false;
        }
        Placement& p = s.current->placement;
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
        if (!rewritePlacement(s.current->path, *s.current, error)) {
            p = before;
            return false;
        }
        ++s.current->placementVersion;
        return true;
    });
    if (!moved) _library.setError(error);
    return moved;
}

// ---------------------------------------------------------------- path

bool PositionKeeper::trajectory(double minStep)
{
    std::lock_guard<std::mutex> build(_library.productsMutex());
    const SwathView v = _library.view();
    Trajectory& t = *_trajectory;
    t._last = PositionTag();
    t._heading = 0.0;
    t._offset = DataManager::Position<double>();
    Layout& l = _layout;
    if (!v.swath) {
        t._points.clear();
        l = Layout();
        return false;
    }
    const SwathStore& s = *v.swath;
    const double step = std::max(0.0, minStep);
    const bool same = l.generation == v.generation && l.placementVersion == s.placementVersion &&
                      l.kind == s.placement.kind && l.step == step;
    // Laid out anew unless `keep`; then for this swath and step.
    auto layFor = [&](bool keep, double spacing) {
        if (!keep) {
            t._points.clear();
            l = Layout();
        }
        l.generation = v.generation;
        l.placementVersion = s.placementVersion;
        l.kind = s.placement.kind;
        l.step = step;
        l.spacing = spacing;
    };
    if (s.placement.kind == Placement::Fixes) {
        layFor(same && l.examined <= s.fixes.size(), 0.0);
        if (s.fixes.empty()) {
            t._points.clear();
            l.examined = l.kept = 0;
            return false;
        }
        // The newest fix laid out last time is examined again: it was shown
        // whatever its spacing.
        t._points.resize(l.kept);
        for (std::size_t i = l.examined; i + 1 < s.fixes.size(); ++i) {
            const Fix& f = s.fixes[i];
            const DataManager::Position<double> p(f.easting, f.northing, f.height);
            if (!t._points.empty() && std::hypot(p.x - t._points.back().x, p.y - t._points.back().y) < step) continue;
            t._points.push_back(p);
        }
        l.examined = s.fixes.size() - 1;
        l.kept = t._points.size();
        const Fix& f = s.fixes.back();
        t._points.emplace_back(f.easting, f.northing, f.height);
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
    if (newest < 0.0) {
        t._points.clear();
        l = Layout();
        return false;
    }
    double spacing = std::max(step, newest / double(maxTrajectoryPoints));
    if (!(spacing > 0.0)) spacing = newest > 0.0 ? newest : 1.0;
    layFor(same && spacing == l.spacing, spacing);
    // The regular points stay; the newest one goes and comes back at the end.
    t._points.resize(l.kept);
    double x = 0.0, y = 0.0, h = 0.0;
    double a = l.next;
    for (; a < newest; a += spacing) {
        s.frameAt(a, x, y, h);
        t._points.emplace_back(x, y, 0.0);
    }
    l.next = a;
    l.kept = t._points.size();
    s.frameAt(newest, x, y, h);
    t._points.emplace_back(x, y, 0.0);
    t._last = PositionTag(DataManager::Position<double>(x, y, 0.0), 0, true);
    t._heading = h;
    return true;
}

// ---------------------------------------------------------------- along the swath

bool PositionKeeper::planCoordinates(float along, float lateral, double& x, double& y) const
{
    return _library.read([&](const SwathState& s) { return s.current && s.current->planPoint(along, lateral, x, y); });
}

bool PositionKeeper::xFromSweep(int channelId, int sweep, float& x) const
{
    return _library.read([&](const SwathState& s) {
        const ChannelRecord* r = s.record(channelId);
        if (!r || sweep < 0 || sweep >= r->count()) return false;
        x = r->position(sweep);
        return true;
    });
}

void PositionKeeper::channelPosition(int channelId, float& x, float& y, float& d) const
{
    _library.read([&](const SwathState& s) {
        d = -1.f;
        const SwathStore* current = s.current.get();
        if (!current) return 0;
        const ChannelRecord* r = nullptr;
        if (channelId <= 0) {
            for (const auto& entry : current->channels)
                if (entry.second.count() > 0) {
                    r = &entry.second;
                    break;
                }
            if (!r && !current->channels.empty()) r = &current->channels.begin()->second;
        } else {
            r = s.record(channelId);
        }
        if (!r || r->count() == 0) return 0;
        d = r->lastPosition();
        double px = 0.0, py = 0.0;
        if (current->planPoint(d, r->lateral, px, py)) {
            x = static_cast<float>(px);
            y = static_cast<float>(py);
        }
        return 0;
    });
}

float PositionKeeper::arrayPosition(int arrayId) const
{
    return _library.read([&](const SwathState& s) {
        float newest = 0.f;
        if (!s.current) return newest;
        for (const auto& entry : s.current->channels)
            if (entry.second.arrayId == arrayId && entry.second.count() > 0)
                newest = std::max(newest, entry.second.lastPosition());
        return newest;
    });
}

float PositionKeeper::markingPosition() const
{
    double offset = 0.0;
    {
        Lock lock(_mutex);
        offset = _positionOffset;
    }
    const double newest = _library.read([](const SwathState& s) { return s.current ? s.current->newestAlong() : -1.0; });
    return static_cast<float>(std::max(0.0, newest) + offset);
}

float PositionKeeper::currentAngle() const
{
    return _library.read([](const SwathState& s) {
        if (!s.current) return 0.f;
        double x, y, h;
        if (!s.current->frameAt(std::max(0.0, s.current->newestAlong()), x, y, h)) return 0.f;
        double degrees = h * 180.0 / M_PI;
        if (degrees < 0.0) degrees += 360.0;
        return static_cast<float>(degrees);
    });
}

double PositionKeeper::currentAlong() const
{
    return _library.read([](const SwathState& s) { return s.current ? std::max(0.0, s.current->newestAlong()) : 0.0; });
}

void PositionKeeper::setPositionDirectionBackward(bool backward)
{
    Lock lock(_mutex);
    _directionBackward = backward;
}

bool PositionKeeper::positionDirectionBackward() const
{
    Lock lock(_mutex);
    return _directionBackward;
}

void PositionKeeper::setPositionOffset(double offset)
{
    Lock lock(_mutex);
    _positionOffset = offset;
}

}  // namespace AppSteward
