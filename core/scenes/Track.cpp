/*
 * Keeps a track's type, grid index and swaths, and passes display requests on to the swaths.
 * Lookups go by array id and take the first match, and null entries in _swaths are skipped
 * throughout.
 */
#include <CoreRT/Track.h>

namespace CoreRT {

Track::Track() = default;

// The original type starts equal to the given type, while the original grid index stays at -1
// until setOriginalType() sets it.
Track::Track(unsigned int id, Type type, Direction direction, int gridIndex)
    : _id(static_cast<int>(id)),
      _type(type),
      _direction(direction),
      _originalType(type),
      _gridIndex(gridIndex),
      _originalGridIndex(-1)
{
}

std::shared_ptr<Track> Track::New(unsigned int id, Type type, Direction direction, int gridIndex)
{
    return std::make_shared<Track>(id, type, direction, gridIndex);
}

// Leaves the original type and index alone, so they can still be read after a change.
void Track::setType(Type type, int gridIndex)
{
    _type = type;
    _gridIndex = gridIndex;
}

void Track::setOriginalType(Type type, int gridIndex)
{
    _originalType = type;
    _originalGridIndex = gridIndex;
}

void Track::addSwath(const std::shared_ptr<Swath>& swath) { _swaths.push_back(swath); }

std::shared_ptr<Swath> Track::swath(unsigned int arrayId) const
{
    for (const std::shared_ptr<Swath>& s : _swaths)
        if (s && s->arrayId() == static_cast<int>(arrayId))
            return s;
    return std::shared_ptr<Swath>();
}

// Replaces in place, keeping the order of the swaths. If no swath has this array id nothing is
// added; addSwath() does that.
void Track::updateSwath(unsigned int arrayId, const std::shared_ptr<Swath>& swath)
{
    for (std::shared_ptr<Swath>& s : _swaths) {
        if (s && s->arrayId() == static_cast<int>(arrayId)) {
            s = swath;
            return;
        }
    }
}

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

}  // namespace CoreRT
