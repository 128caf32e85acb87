/*
 * Holds the cells found around a point together with the bounds they were searched in, and gives
 * their largest value.
 */
#include <AppSteward/Disk.h>

#include <algorithm>
#include <utility>

namespace AppSteward {

Disk::Disk(double along, double lateral, double radius, double minDepth, double maxDepth, std::vector<DiskCell> cells)
    : _along(along), _lateral(lateral), _radius(radius), _minDepth(minDepth), _maxDepth(maxDepth),
      _cells(std::move(cells))
{
}

float Disk::maxValue() const
{
    // Starting from 0 gives a disk without cells a maximum of 0.
    float m = 0.f;
    for (const DiskCell& c : _cells) m = std::max(m, c.value);
    return m;
}

}  // namespace AppSteward
