#include <CoreRT/Track.h>

namespace CoreRT {

Track::Track() = default;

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

}  // namespace CoreRT
