#include <CoreRT/SpatialReferenceSystem.h>

namespace CoreRT {

SpatialReferenceSystem::SpatialReferenceSystem(const SpatialReferenceSystem& other)
    : _projection(other._projection ? other._projection->clone() : nullptr)
{
}

SpatialReferenceSystem& SpatialReferenceSystem::operator=(const SpatialReferenceSystem& other)
{
    if (this != &other) {
        Projection* copy = other._projection ? other._projection->clone() : nullptr;
        delete _projection;
        _projection = copy;
    }
    return *this;
}

SpatialReferenceSystem::~SpatialReferenceSystem() { destroy(); }

void SpatialReferenceSystem::setProjection(Projection* projection)
{
    if (projection == _projection)
        return;
    delete _projection;
    _projection = projection;
}

void SpatialReferenceSystem::destroy()
{
    delete _projection;
    _projection = nullptr;
}

}  // namespace CoreRT
