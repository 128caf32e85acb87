/*
 * Keeps a list of separately allocated entities together with the EPSG code of their coordinates,
 * and converts the list into other reference systems. The state behind a workspace may be null
 * after a move, so readers take null for empty and the adding methods make a new state first.
 * setEpsg guards the bond between code and coordinates: it sets a label and never touches a point.
 * convertTo relies on it to prepare the target before converted entities are appended there.
 */
#include "Internal.h"

#include <LayerPort/Workspace.h>

#include <algorithm>
#include <new>
#include <utility>

namespace LayerPort {

// Null after a move: an empty workspace without a code.
struct Workspace::State {
    // Each entity has its own allocation, so the pointers given out by getEntities and addEntity
    // survive growth of the vector and end only with the entity itself.
    std::vector<std::unique_ptr<Entity>> entities;
    int epsg = -1;
};

Workspace::Workspace() : _state(std::make_unique<State>()) {}

std::size_t WorkspaceAccess::size(const Workspace& workspace)
{
    return workspace._state ? workspace._state->entities.size() : 0;
}

void WorkspaceAccess::add(Workspace& workspace, Entity&& entity)
{
    if (!workspace._state)
        workspace._state = std::make_unique<Workspace::State>();
    workspace._state->entities.push_back(std::make_unique<Entity>(std::move(entity)));
}

// New entities go to the end, so passing back a size() taken before a run of additions drops
// exactly those. An n at or above the current size changes nothing.
void WorkspaceAccess::truncate(Workspace& workspace, std::size_t n)
{
    if (workspace._state && workspace._state->entities.size() > n)
        workspace._state->entities.resize(n);
}

Workspace::~Workspace() = default;

Workspace::Workspace(const Workspace& other) : _state(std::make_unique<State>())
{
    if (!other._state)
        return;
    _state->entities.reserve(other._state->entities.size());
    for (const auto& entity : other._state->entities)
        _state->entities.push_back(std::make_unique<Entity>(*entity));
    _state->epsg = other._state->epsg;
}

// The copy is complete before the swap, so a failed allocation leaves this workspace as it was.
// The former entities go away with the local copy.
Workspace& Workspace::operator=(const Workspace& other)
{
    if (this != &other) {
        Workspace copy(other);
        std::swap(_state, copy._state);
    }
    return *this;
}

Workspace::Workspace(Workspace&& other) noexcept : _state(std::move(other._state)) {}

// The two states are exchanged, so other ends up with the former entities and code of this
// workspace.
Workspace& Workspace::operator=(Workspace&& other) noexcept
{
    std::swap(_state, other._state);
    return *this;
}

std::vector<Entity*> Workspace::getEntities() const
{
    std::vector<Entity*> all;
    if (!_state)
        return all;
    all.reserve(_state->entities.size());
    for (const auto& entity : _state->entities)
        all.push_back(entity.get());
    return all;
}

std::vector<Entity*> Workspace::getEntities(Entity::Type type) const
{
    std::vector<Entity*> some;
    if (!_state)
        return some;
    for (const auto& entity : _state->entities)
        if (entity->type == type)
            some.push_back(entity.get());
    return some;
}

Entity* Workspace::addEntity(Entity::Type type)
{
    auto entity = std::make_unique<Entity>();
    entity->type = type;
    if (!_state)
        _state = std::make_unique<State>();
    _state->entities.push_back(std::move(entity));
    return _state->entities.back().get();
}

Entity* Workspace::addEntity(const Entity& entity)
{
    auto copy = std::make_unique<Entity>(entity);
    if (!_state)
        _state = std::make_unique<State>();
    _state->entities.push_back(std::move(copy));
    return _state->entities.back().get();
}

// The search compares addresses, so null or an entity of another workspace is refused. The last
// entity fills the gap, which changes the order: removing a from a, b, c leaves c, b.
ErrorCode Workspace::removeEntity(Entity* entity)
{
    if (!_state)
        return InvalidParameter;
    auto& entities = _state->entities;
    const auto found =
        std::find_if(entities.begin(), entities.end(), [entity](const auto& e) { return e.get() == entity; });
    if (found == entities.end())
        return InvalidParameter;
    std::swap(*found, entities.back());
    entities.pop_back();
    return Success;
}

void Workspace::clear()
{
    if (_state)
        _state->entities.clear();
}

bool Workspace::empty() const { return !_state || _state->entities.empty(); }

int Workspace::getEpsg() const { return _state ? _state->epsg : -1; }

ErrorCode Workspace::setEpsg(int epsg)
{
    try {
        QRN::GeoFrame::SpatialReferenceSystem srs;
        // The system itself is not kept; the lookup serves to refuse an unknown code before the
        // workspace is changed.
        if (const ErrorCode e = detail::srsFromEpsg(epsg, srs))
            return e;
        // Relabelling existing coordinates would give them a wrong meaning. A workspace still at
        // -1 passes, and its entities take the code with their numbers unchanged.
        if (getEpsg() > 0 && getEpsg() != epsg && !empty()) {
            detail::message("Invalid operation: use Workspace::convertTo to convert entities to a different "
                            "reference system");
            return InvalidParameter;
        }
        if (!_state)
            _state = std::make_unique<State>();
        _state->epsg = epsg;
        return Success;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
}

ErrorCode Workspace::convert2DTo(int epsg, Workspace& target, int* discarded) const
{
    return convertTo(epsg, target, discarded, 2);
}

ErrorCode Workspace::convert3DTo(int epsg, Workspace& target, int* discarded) const
{
    return convertTo(epsg, target, discarded, 3);
}

ErrorCode Workspace::convertTo(int epsg, Workspace& target, int* discarded, int dimension) const
{
    if (discarded)
        *discarded = 0;
    try {
        // Appending to the list being read would upset the loop below, so the result is built in a
        // fresh workspace and taken over only on success. The inner call has a different target
        // and so does not come back here.
        if (&target == this) {
            Workspace fresh;
            const ErrorCode e = convertTo(epsg, fresh, discarded, dimension);
            if (e == Success)
                target = std::move(fresh);
            return e;
        }
        // Success also means that the target has a state, which the loop below uses without a
        // check.
        if (const ErrorCode e = target.setEpsg(epsg))
            return e;
        if (empty())
            return Success;
        QRN::GeoFrame::SpatialReferenceSystem from, to;
        if (const ErrorCode e = detail::srsFromEpsg(getEpsg(), from))
            return e;
        if (const ErrorCode e = detail::srsFromEpsg(epsg, to))
            return e;
        for (const auto& entity : _state->entities) {
            std::vector<Point3d> points(entity->points.size());
            const ErrorCode e =
                detail::convertPoints(from, to, points.size(), entity->points.data(), points.data(), dimension);
            // An entity that cannot be transformed is counted and left out whole, and the others
            // go on; a different error ends the conversion.
            if (e == TransformFailed) {
                if (discarded)
                    ++*discarded;
                continue;
            }
            if (e != Success)
                return e;
            auto made = std::make_unique<Entity>();
            made->type = entity->type;
            made->attributes = entity->attributes;
            made->points = std::move(points);
            target._state->entities.push_back(std::move(made));
        }
        return Success;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    } catch (...) {
        return TransformFailed;
    }
}

}  // namespace LayerPort
