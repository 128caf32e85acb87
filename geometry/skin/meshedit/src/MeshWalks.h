#pragma once
// Each shared edge or patch mesh once: the list's visit marks are cleared,
// then every entity taken marks the entities its mesh covers, so that a
// mesh is met at its first entity in list order.

#include <SkinForge/ListImpl.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNPatch.h>

#include <vector>

namespace SkinMeshWalks {

inline const std::vector<QRNEdge*>& covered(const QRNMesh1D& mesh)
{
  return mesh.edges;
}

inline const std::vector<QRNPatch*>& covered(const QRNMesh2D& mesh)
{
  return mesh.patches;
}

// The entity a shared mesh belongs to: the first one the mesh lists.
inline bool ownsMesh(const QRNPatch* p)
{
  return p->mesh && !p->mesh->patches.empty() && p->mesh->patches.front() == p;
}

inline bool ownsMesh(const QRNEdge* e)
{
  return e->mesh && !e->mesh->edges.empty() && e->mesh->edges.front() == e;
}

// visit(entity) for each unmarked entity that take(entity) accepts; the
// visit answers false to stop the walk, and so does the walk.
template <typename Entity, typename Take, typename Visit>
bool eachMeshOnce(const ListImpl<Entity*>& list, Take take, Visit visit)
{
  list.forEach([](Entity* e) {
    if (e)
      e->visited = false;
  });
  bool going = true;
  list.forEach([&](Entity* e) {
    if (!going || !e || e->visited || !take(e))
      return;
    e->visited = true;
    if (e->mesh)
      for (Entity* other : covered(*e->mesh))
        if (other)
          other->visited = true;
    going = visit(e);
  });
  return going;
}

}  // namespace SkinMeshWalks
