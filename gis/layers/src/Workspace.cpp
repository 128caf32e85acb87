/*
 * Keeps a workspace's entities in the order they were added and guards its EPSG code. Each entity
 * is a separate heap object owned by the workspace, so pointers handed out stay valid while the
 * list grows.
 */
#include "SrsLookup.h"

#include <LayerPort/Workspace.h>

namespace LayerPort {

Workspace::Workspace() = default;

Workspace::~Workspace() = default;

std::vector<Entity*> Workspace::getEntities() const
{
    std::vector<Entity*> all;
    all.reserve(_entities.size());
    for (const auto& entity : _entities)
        all.push_back(entity.get());
    return all;
}

std::vector<Entity*> Workspace::getEntities(Entity::Type type) const
{
    std::vector<Entity*> some;
    for (const auto& entity : _entities)
        if (entity->type == type)
            some.push_back(entity.get());
    return some;
}

Entity* Workspace::addEntity(Entity::Type type)
{
    _entities.push_back(std::make_unique<Entity>());
    _entities.back()->type = type;
    return _entities.back().get();
}

Entity* Workspace::addEntity(const Entity& entity)
{
    _entities.push_back(std::make_unique<Entity>(entity));
    return _entities.back().get();
}

ErrorCode Workspace::setEpsg(int epsg)
{
    OGRSpatialReference srs;
    if (const ErrorCode e = detail::srsFromEpsg(epsg, srs))
        return e;
    // A first code, or the same one again, is accepted with entities present. A real change, such
    // as 4326 to 3857, needs an empty list, because no coordinates are converted here.
    if (_epsg > 0 && _epsg != epsg && !_entities.empty()) {
        detail::message("Invalid operation: use Workspace::convertTo to convert entities to a different reference "
                        "system");
        return InvalidParameter;
    }
    _epsg = epsg;
    return Success;
}

}  // namespace LayerPort
