#include <CoreRT/TrackManager.h>

namespace CoreRT {

OpenGL::Color TrackManager::trackBaseColor() { return OpenGL::Color::fromBytes(0, 128, 255, 255); }

OpenGL::Color TrackManager::trackCurrentColor() { return OpenGL::Color(1.0f, 1.0f, 0.0f, 1.0f); }

void TrackManager::addTrack(const std::shared_ptr<Track>& track)
{
    if (!track)
        return;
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

void TrackManager::clear()
{
    _boundingBox = glm::box3();
    _tracks.clear();
    _arrays.clear();
}

}  // namespace CoreRT
