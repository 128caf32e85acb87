#include <AppSteward/GridLine.h>

#include <utility>

namespace AppSteward {

GridLine::GridLine(unsigned id, bool isT, unsigned index, const DataManager::Position<double>& origin, double length,
                   std::vector<DataManager::Position<double>> points)
    : _id(id), _isT(isT), _index(index), _origin(origin), _length(length), _points(std::move(points))
{
}

}  // namespace AppSteward
