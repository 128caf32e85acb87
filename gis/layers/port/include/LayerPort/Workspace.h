#pragma once
// A workspace: an owning, ordered set of entities (points, lines, areas with
// text attributes) whose coordinates are all in one EPSG system, -1 while
// none is set. Entities are made and deleted by the workspace; the pointers
// it hands out stay valid until the entity is removed, the workspace is
// cleared, converted onto itself, assigned or destroyed. Not for concurrent
// use.

#include <LayerPort/LayerPort.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace LayerPort {

struct LAYERPORT_EXPORT Entity {
    enum Type : int { Point = 0, Line = 1, Area = 2 };

    Type type = Point;
    // Point: one or more points; Line: a polyline through them; Area: a
    // polygon through them (its outer boundary only).
    std::vector<Point3d> points;
    // Name (UTF-8) to value.
    std::map<std::string, std::wstring> attributes;
};

class LAYERPORT_EXPORT Workspace {
public:
    Workspace();
    ~Workspace();
    // Deep copies; an assignment builds the copy before replacing anything.
    Workspace(const Workspace& other);
    Workspace& operator=(const Workspace& other);
    // The source is left empty with no code; a move assignment swaps.
    Workspace(Workspace&& other) noexcept;
    Workspace& operator=(Workspace&& other) noexcept;

    // Every entity, or those of one type, in workspace order.
    std::vector<Entity*> getEntities() const;
    std::vector<Entity*> getEntities(Entity::Type type) const;
    // A new entity of that type, or a copy, appended.
    Entity* addEntity(Entity::Type type);
    Entity* addEntity(const Entity& entity);
    // 3 for a pointer that is not one of this workspace's entities; else the
    // last entity moves into its place and it is deleted.
    ErrorCode removeEntity(Entity* entity);
    // Deletes every entity; the code stays.
    void clear();
    bool empty() const;

    int getEpsg() const;
    // The code's lookup failing returns its error and changes nothing; a
    // workspace that holds entities in another system refuses with 3 (and a
    // message); otherwise the code becomes the workspace's label (the
    // coordinates are not touched).
    ErrorCode setEpsg(int epsg);

    // The entities converted into `target` (which may be this workspace) in
    // the system `epsg`, heights kept (2D) or converted (3D). An entity
    // whose points cannot be converted is left out and counted in
    // *discarded (set to 0 first). Fails with the target's setEpsg refusal,
    // a failed lookup of either code, or 4 out of memory; converted onto
    // itself, a failure leaves this workspace as it was.
    ErrorCode convert2DTo(int epsg, Workspace& target, int* discarded) const;
    ErrorCode convert3DTo(int epsg, Workspace& target, int* discarded) const;

private:
    friend struct WorkspaceAccess;
    struct State;
    ErrorCode convertTo(int epsg, Workspace& target, int* discarded, int dimension) const;

    std::unique_ptr<State> _state;
};

}  // namespace LayerPort
