#pragma once
// A workspace: an owning, ordered set of entities (points, lines, areas with
// text attributes) whose coordinates are all in one EPSG system, -1 while
// none is set. Entities are made and deleted by the workspace; the pointers
// it hands out stay valid until it is destroyed. Not for concurrent use.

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
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Every entity, or those of one type, in the order they were added.
    std::vector<Entity*> getEntities() const;
    std::vector<Entity*> getEntities(Entity::Type type) const;
    // A new entity of that type, or a copy, appended.
    Entity* addEntity(Entity::Type type);
    Entity* addEntity(const Entity& entity);
    bool empty() const { return _entities.empty(); }

    int getEpsg() const { return _epsg; }
    // The code's lookup failing returns its error and changes nothing; a
    // workspace that holds entities in another system refuses with 3 (and a
    // message); otherwise the code becomes the workspace's label (the
    // coordinates are not touched).
    ErrorCode setEpsg(int epsg);

private:
    std::vector<std::unique_ptr<Entity>> _entities;
    int _epsg = -1;
};

}  // namespace LayerPort
