/*
 * Keeps tracks and arrays by id and draws the swaths that belong to the current array. The current
 * array index picks one swath from each track, and a negative index means no array is chosen. That
 * choice feeds the bounding box, the highlighted borders, merging and drawing. While tracks are
 * merged, the merger draws in place of the separate swaths.
 */
#include <CoreRT/TrackManager.h>

#include <Framework/Objects/VObject.h>
#include <Framework/Objects/VStyle.h>

namespace CoreRT {

TrackManager::TrackManager() = default;

TrackManager::~TrackManager() { clear(); }

OpenGL::Color TrackManager::trackBaseColor() { return OpenGL::Color::fromBytes(0, 128, 255, 255); }

OpenGL::Color TrackManager::trackCurrentColor() { return OpenGL::Color(1.0f, 1.0f, 0.0f, 1.0f); }

bool TrackManager::init() { return _merger.init(); }

void TrackManager::addTrack(const std::shared_ptr<Track>& track)
{
    if (!track)
        return;
    // A track with an id already in the map replaces the earlier one.
    _tracks[static_cast<unsigned int>(track->id())] = track;
    updateBoundingBox();
}

void TrackManager::removeTrack(unsigned int id) { _tracks.erase(id); }

std::shared_ptr<Track> TrackManager::track(unsigned int id) const
{
    auto found = _tracks.find(id);
    return found != _tracks.end() ? found->second : std::shared_ptr<Track>();
}

void TrackManager::addArray(const std::shared_ptr<Array>& array)
{
    if (!array)
        return;
    _arrays[static_cast<unsigned int>(array->id())] = array;
}

std::shared_ptr<Array> TrackManager::array(unsigned int id) const
{
    auto found = _arrays.find(id);
    return found != _arrays.end() ? found->second : std::shared_ptr<Array>();
}

std::shared_ptr<Array> TrackManager::currentArray() const
{
    if (_currentArray < 0)
        return std::shared_ptr<Array>();
    return array(static_cast<unsigned int>(_currentArray));
}

void TrackManager::setCurrentArray(int id)
{
    _currentArray = id;
    updateBoundingBox();
}

// The current array index is kept, so tracks added later are measured against the same array.
void TrackManager::clear()
{
    _boundingBox = glm::box3();
    _tracks.clear();
    _arrays.clear();
}

void TrackManager::updateBoundingBox()
{
    // Start from a fresh box, so swaths of the previously chosen array do not count.
    _boundingBox = glm::box3();
    if (_currentArray < 0)
        return;
    for (const auto& entry : _tracks) {
        const std::shared_ptr<Swath> swath = entry.second->swath(static_cast<unsigned int>(_currentArray));
        if (swath)
            _boundingBox.extend(swath->boundingBox());
    }
}

void TrackManager::setCurrentTrackID(int id)
{
    // With 0 all tracks return to the base colour, and the lookup below then ends the call unless
    // a track has id 0.
    if (id == 0) {
        for (const auto& entry : _tracks)
            entry.second->setColor(trackBaseColor());
    }
    // The sign is tested before the cast, which would turn -1 into a very large key. An unknown id
    // leaves the current highlight as it is.
    if (id < 0 || _tracks.find(static_cast<unsigned int>(id)) == _tracks.end())
        return;
    for (const auto& entry : _tracks) {
        if (entry.first != static_cast<unsigned int>(id)) {
            entry.second->setColor(trackBaseColor());
            continue;
        }
        entry.second->setColor(trackCurrentColor());
        // Without a current array the track still changes colour, but no borders are set.
        if (_currentArray < 0)
            continue;
        const std::shared_ptr<Swath> swath = entry.second->swath(static_cast<unsigned int>(_currentArray));
        if (swath) {
            VStyle style;
            style.setBaseColor(OpenGL::Color(1.0f, 1.0f, 0.0f, 1.0f));
            if (swath->channelCount() == 1)
                style.setPenSize(8.0f);
            _merger.setBorders(swath->borders(), style);
        }
    }
}

void TrackManager::mergeTracks(bool merge)
{
    if (!merge) {
        _merger.unmergeSwaths();
        return;
    }
    std::vector<std::shared_ptr<Swath>> transversal;
    std::vector<std::shared_ptr<Swath>> longitudinal;
    if (_currentArray >= 0) {
        for (const auto& entry : _tracks) {
            const std::shared_ptr<Swath> swath = entry.second->swath(static_cast<unsigned int>(_currentArray));
            if (!swath)
                continue;
            if (entry.second->type() == Track::Transversal)
                transversal.push_back(swath);
            else if (entry.second->type() == Track::Longitudinal)
                longitudinal.push_back(swath);
        }
    }
    // Both calls are made even with empty lists, which is what the merger gets when no array is
    // chosen.
    _merger.mergeTSwaths(transversal);
    _merger.mergeLSwaths(longitudinal);
}

void TrackManager::updateContrastRange(double minimum, double maximum)
{
    for (const auto& entry : _tracks)
        entry.second->updateContrastRange(minimum, maximum);
    // The tracks take the new range first, so that the repeated merge works on updated tracks.
    if (isMerged())
        mergeTracks(true);
}

void TrackManager::drawTracks(OpenGL::Renderer* renderer)
{
    if (isMerged()) {
        _merger.draw(renderer);
        return;
    }
    if (_currentArray < 0)
        return;
    for (const auto& entry : _tracks) {
        const std::shared_ptr<Swath> swath = entry.second->swath(static_cast<unsigned int>(_currentArray));
        if (swath && swath->getGeometry())
            swath->getGeometry()->draw(renderer);
    }
}

}  // namespace CoreRT
