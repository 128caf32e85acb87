// The display's half of the tracks and the track manager: what they do with
// the display swaths of a track and with the swath merger.
#include <CoreRT/Swath.h>
#include <CoreRT/SwathMerger.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>

#include <Framework/Objects/VObject.h>
#include <Framework/Objects/VStyle.h>

namespace CoreRT {

// An array id without a swath yields a null pointer, which the track manager's loops below test
// for.
std::shared_ptr<Swath> Track::swath(unsigned int arrayId) const
{
    for (const std::shared_ptr<Swath>& s : _swaths)
        if (s && s->arrayId() == static_cast<int>(arrayId))
            return s;
    return std::shared_ptr<Swath>();
}

void Track::updateSwath(unsigned int arrayId, const std::shared_ptr<Swath>& swath)
{
    for (std::shared_ptr<Swath>& s : _swaths) {
        if (s && s->arrayId() == static_cast<int>(arrayId)) {
            s = swath;
            return;
        }
    }
}

// One selected swath is enough for the whole track to count as selected.
bool Track::isSelected() const
{
    for (const std::shared_ptr<Swath>& s : _swaths)
        if (s && s->isSelected())
            return true;
    return false;
}

void Track::updateContrastRange(double minimum, double maximum)
{
    for (const std::shared_ptr<Swath>& s : _swaths)
        if (s)
            s->updateContrastRange(static_cast<float>(minimum), static_cast<float>(maximum));
}

void Track::setColor(const OpenGL::Color& color)
{
    for (const std::shared_ptr<Swath>& s : _swaths)
        if (s)
            s->setColor(color);
}

void Track::enableSelection(bool enabled)
{
    for (const std::shared_ptr<Swath>& s : _swaths)
        if (s)
            s->enableSelection(enabled);
}

// Sums each swath's data size times its subsampling factor, so a swath of 1,000 values at factor 4
// counts as 4,000.
int64_t Track::storedValues() const
{
    int64_t values = 0;
    for (const std::shared_ptr<Swath>& s : _swaths)
        if (s)
            values += static_cast<int64_t>(s->dataSize()) * s->subsamplingFactor();
    return values;
}

// Both constructors create a merger, which is why the methods below use _merger without a null
// test.
TrackManager::TrackManager() : _merger(std::make_unique<SwathMerger>()) {}

// The copy gets a merger of its own, built from the other's state; a unique_ptr could not be
// shared between the two managers.
TrackManager::TrackManager(const TrackManager& other)
    : _boundingBox(other._boundingBox),
      _tracks(other._tracks),
      _arrays(other._arrays),
      _merger(std::make_unique<SwathMerger>(*other._merger)),
      _currentArray(other._currentArray)
{
}

TrackManager& TrackManager::operator=(const TrackManager& other)
{
    if (this != &other) {
        _boundingBox = other._boundingBox;
        _tracks = other._tracks;
        _arrays = other._arrays;
        *_merger = *other._merger;
        _currentArray = other._currentArray;
    }
    return *this;
}

TrackManager::~TrackManager() { clear(); }

bool TrackManager::init() { return _merger->init(); }

bool TrackManager::isMerged() const { return _merger->isMerged(); }

// Covers the swaths of the current array alone. Without a current array the box stays empty.
void TrackManager::updateBoundingBox()
{
    _boundingBox = glm::box3();
    if (_currentArray < 0)
        return;
    for (const auto& entry : _tracks) {
        const std::shared_ptr<Swath> swath = entry.second->swath(static_cast<unsigned int>(_currentArray));
        if (swath)
            _boundingBox.extend(swath->boundingBox());
    }
}

// Highlights one track and hands the border of its swath to the merger. An id that is negative or
// not in _tracks changes nothing, except that 0 first puts all tracks back to the base colour.
void TrackManager::setCurrentTrackID(int id)
{
    if (id == 0) {
        for (const auto& entry : _tracks)
            entry.second->setColor(trackBaseColor());
    }
    if (id < 0 || _tracks.find(static_cast<unsigned int>(id)) == _tracks.end())
        return;
    for (const auto& entry : _tracks) {
        if (entry.first != static_cast<unsigned int>(id)) {
            entry.second->setColor(trackBaseColor());
            continue;
        }
        entry.second->setColor(trackCurrentColor());
        // Without a current array the track still gets its colour, but there is no swath to take a
        // border from.
        if (_currentArray < 0)
            continue;
        const std::shared_ptr<Swath> swath = entry.second->swath(static_cast<unsigned int>(_currentArray));
        if (swath) {
            VStyle style;
            style.setBaseColor(OpenGL::Color(1.0f, 1.0f, 0.0f, 1.0f));
            // For one channel, Swath::borders() returns the centre line of the strip and not an
            // outline around it, so a wide pen makes it stand out.
            if (swath->channelCount() == 1)
                style.setPenSize(8.0f);
            _merger->setBorders(swath->borders(), style);
        }
    }
}

// Sorts the current array's swaths by track type and merges each family separately; tracks of any
// other type are left out. An empty family is passed on as well, and SwathMerger::merge() then
// keeps that family's earlier mesh.
void TrackManager::mergeTracks(bool merge)
{
    if (!merge) {
        _merger->unmergeSwaths();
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
    _merger->mergeTSwaths(transversal);
    _merger->mergeLSwaths(longitudinal);
}

void TrackManager::updateContrastRange(double minimum, double maximum)
{
    for (const auto& entry : _tracks)
        entry.second->updateContrastRange(minimum, maximum);
    // The merged meshes hold copies of the swaths' vertex colours, so they are built again, after
    // the swaths have been recoloured.
    if (isMerged())
        mergeTracks(true);
}

// Draws either the merged picture or the single swaths of the current array, not both. The merged
// case is tested first and does not depend on _currentArray.
void TrackManager::drawTracks(OpenGL::Renderer* renderer)
{
    if (isMerged()) {
        _merger->draw(renderer);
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
