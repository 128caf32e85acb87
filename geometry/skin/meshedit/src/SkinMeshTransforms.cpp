// Mesh parts moved and copied by p -> s M (p - c) + c + t, handed to the mesh
// routines as A p + b with A = s M and b = c - A c + t; the mesh half of
// moving skin entities; snapping onto a ground plane or a near plane; and
// the copy of the mesh in a box into another skin.

#include "SkinMeshTransforms.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>

#include "MeshWalks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// Both snapping methods mark this same list of checks stale once vertices have been moved, because
// they write coordinates directly. The list is walked even when no vertex was near enough to move.
const int kSnapChecks[] = {3, 4, 5, 6, 9, 12};

// One placement in two forms. M and s stay apart because copyElem takes the matrix and the factor
// as separate arguments, while A has the factor multiplied in for mapping single points. All four
// fields must describe the same map, so build it through meshPlacement.
struct MeshPlacement
{
  QRNMatrix3D M;
  double s;
  QRNMatrix3D A;
  QRNReal3D b;
  QRNReal3D operator()(const QRNReal3D& p) const { return A * p + b; }
};

// Multiplying out s M (p - c) + c + t gives A p + (c - A c + t), so the centre is needed only
// once. With M the identity, s = 2, c = (1,0,0) and t = 0, b is (-1,0,0), and the point (3,0,0)
// goes to 6 - 1 = 5 in x, the same as 2 (3 - 1) + 1.
MeshPlacement meshPlacement(const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s)
{
  MeshPlacement out{M, s, M, QRNReal3D()};
  // A starts as a plain copy of M and is scaled entry by entry. This has to come before b is
  // formed, since b uses the scaled matrix.
  for (double& entry : out.A.m)
    entry *= s;
  out.b = c - out.A * c + t;
  return out;
}

// The copy of the element in `target` (A p + b is b + s (M p)).
QRNMeshElem* copyInto(QRNMesh2D* target, QRNMeshElem* e, const MeshPlacement& map, QRNMesh* vertexMesh)
{
  // A null target answers null, which callers read as "no copy made".
  return target ? target->copyElem(e, map.M, map.b, map.s, vertexMesh) : nullptr;
}

// The caller marks the moving elements and wires with 1.
template <typename Item>
bool markedMoving(const Item* item)
{
  return item->getLongTag() == 1;
}

// A mesh wire together with what it was found under. When edge is set it decides the target mesh,
// and group is looked at only without an edge.
struct ResolvedWire
{
  QRNMeshWire* wire;
  QRNEdge* edge;
  QRNGroup* group;
};

}  // namespace

// Only the reference is kept, so the skin must outlive this object.
SkinMeshTransforms::SkinMeshTransforms(QRNSkin& s) : skin(s) {}

// Copies go to the surface mesh of a group, not to the patch mesh the element came from. Numbers
// that name no element are passed over, a number given twice is copied twice, and the answer is
// true in either case.
bool SkinMeshTransforms::copyMeshElements(std::vector<int> elements, const QRNReal3D& t, const QRNMatrix3D& M,
                                          const QRNReal3D& c, double s)
{
  // All numbers are turned into pointers before the first copy is made, so nothing the copying
  // adds can alter what a later number refers to.
  std::vector<QRNMeshElem*> found;
  for (int number : elements) {
    QRNMeshElem* e = nullptr;
    if (skin.getMeshElement(number, e))
      found.push_back(e);
  }
  const MeshPlacement map = meshPlacement(t, M, c, s);
  for (QRNMeshElem* e : found) {
    if (!e->mesh)
      continue;
    QRNGroup* target = nullptr;
    // A mesh without patches names its group itself; otherwise the group of its first patch is
    // taken. If that patch is null, or its group isn't found, the element is skipped.
    if (e->mesh->patches.empty()) {
      target = e->mesh->getGroupPointer();
    } else if (QRNPatch* first = e->mesh->patches.front()) {
      target = skin.getGroup(first->group);
    }
    if (target)
      copyInto(target->getSurfaceMesh(), e, map, skin.getGlobalMesh());
  }
  return true;
}

// Unlike copyMeshElements, the image stays in the element's own mesh. The work runs in two passes,
// first all copies and then all removals, so no element is removed while others are still to be
// copied.
bool SkinMeshTransforms::moveMeshElements(std::vector<int> elements, const QRNReal3D& t, const QRNMatrix3D& M,
                                          const QRNReal3D& c, double s)
{
  skin.clearMeshWedges(true, true);
  std::vector<QRNMeshElem*> found;
  for (int number : elements) {
    QRNMeshElem* e = nullptr;
    // A repeated number is dropped here, because the same element would otherwise be copied twice
    // and then eliminated twice through a pointer that is no longer valid.
    if (skin.getMeshElement(number, e) && std::find(found.begin(), found.end(), e) == found.end())
      found.push_back(e);
  }
  const MeshPlacement map = meshPlacement(t, M, c, s);
  // Only an element whose copy was made goes, so a refused copy loses nothing.
  std::vector<QRNMeshElem*> moved;
  for (QRNMeshElem* e : found)
    if (e->mesh && copyInto(e->mesh, e, map, skin.getGlobalMesh()))
      moved.push_back(e);
  for (QRNMeshElem* e : moved)
    if (e->mesh)
      e->mesh->elimElem(e);
  return true;
}

namespace {

// Keeps the order of the numbers and any repeats; numbers the skin can't resolve are left out.
// Callers that delete wires must remove the repeats themselves, as moveMeshWires does.
std::vector<ResolvedWire> resolveWires(QRNSkin& skin, const std::vector<int>& numbers)
{
  std::vector<ResolvedWire> out;
  for (int number : numbers) {
    ResolvedWire r{nullptr, nullptr, nullptr};
    if (skin.getMeshWire(number, r.wire, r.edge, r.group))
      out.push_back(r);
  }
  return out;
}

// An edge wire's copy stays in the edge's mesh, a group wire's goes to its
// (folded) group.
QRNMesh1D* wireTarget(QRNSkin& skin, const ResolvedWire& r)
{
  if (r.edge)
    return r.edge->mesh;
  // The group id is folded before the lookup, so the wire mesh used is that of the folded group
  // and not of the id the wire was found under.
  QRNGroup* g = r.group ? skin.insGroup(QRNSkin::foldGroup(r.group->id)) : nullptr;
  return g ? g->getWireMesh() : nullptr;
}

}  // namespace

namespace {

// The wire's image in its target mesh (ends found or made in the global
// mesh); null when there is no target or the ends meet.
QRNMeshWire* placedCopy(QRNSkin& skin, const ResolvedWire& r, const MeshPlacement& map)
{
  QRNMeshWire* w = r.wire;
  // Both ends must exist before a target is even looked for, since the two positions are mapped
  // below without a further test.
  QRNMesh1D* target = w->verts[0] && w->verts[1] ? wireTarget(skin, r) : nullptr;
  if (!target)
    return nullptr;
  QRNMeshVert* a = skin.getGlobalMesh()->insVert(map(w->verts[0]->position), true, false);
  QRNMeshVert* b = skin.getGlobalMesh()->insVert(map(w->verts[1]->position), true, false);
  QRNMeshWire* copy = target->insWire(a, b);
  // The display data, where the target has any, is refreshed after each wire, so it already takes
  // in the new one when the next wire is placed.
  if (target->getDisplayData())
    target->getDisplayData()->refresh();
  return copy;
}

}  // namespace

// Wires whose copy is refused are passed over silently, and the answer is still true.
bool SkinMeshTransforms::copyMeshWires(std::vector<int> wires, const QRNReal3D& t, const QRNMatrix3D& M,
                                       const QRNReal3D& c, double s)
{
  const MeshPlacement map = meshPlacement(t, M, c, s);
  for (const ResolvedWire& r : resolveWires(skin, wires))
    placedCopy(skin, r, map);
  return true;
}

bool SkinMeshTransforms::moveMeshWires(std::vector<int> wires, const QRNReal3D& t, const QRNMatrix3D& M,
                                       const QRNReal3D& c, double s)
{
  std::vector<ResolvedWire> found;
  // The same wire may be named more than once. It is kept once, because it is deleted after its
  // copy is made and must not be reached again.
  for (const ResolvedWire& r : resolveWires(skin, wires))
    if (std::none_of(found.begin(), found.end(), [&](const ResolvedWire& f) { return f.wire == r.wire; }))
      found.push_back(r);
  const MeshPlacement map = meshPlacement(t, M, c, s);
  // Each wire is copied and removed before the next one is handled, with the copy always first.
  for (const ResolvedWire& r : found) {
    QRNMeshWire* w = r.wire;
    // A copy refused keeps the old wire.
    if (!w->mesh || !placedCopy(skin, r, map))
      continue;
    // The edges' ordered vertex lists no longer match their wires.
    for (QRNEdge* edge : w->mesh->edges)
      if (edge)
        edge->meshVertices.clear();
    w->mesh->elimWire(w);
  }
  return true;
}

// Numbers count from 1 and are turned into indices from 0. Number 3 gives index 2, while 0 and
// negative numbers are raised to 1 and so give index 0, the first object.
bool SkinMeshTransforms::copyMeshCanonicalObj(std::vector<int> numbers, const QRNReal3D& t, const QRNMatrix3D& M,
                                              const QRNReal3D& c, double s)
{
  for (int number : numbers)
    if (QRNMeshCanonicalObj* o = skin.getCanonicalObj(std::max(number, 1) - 1))
      skin.addMeshCanonicalObject(o->copy(t, M, c, s));
  return true;
}

bool SkinMeshTransforms::copyMeshCanonicalObj_for3D(std::set<QRNMeshCanonicalObj*>& objects, const QRNReal3D& t,
                                                    const QRNMatrix3D& M, const QRNReal3D& c, double s)
{
  // The walk runs over a copy of the set, because objects are erased from the caller's set along
  // the way and erasing the current entry would break the iteration.
  const std::set<QRNMeshCanonicalObj*> walk = objects;
  // When the skin answers the new copy with the source object itself, that object is taken out of
  // the caller's set. In the other cases the set is left as it was.
  for (QRNMeshCanonicalObj* o : walk)
    if (o && skin.addMeshCanonicalObject(o->copy(t, M, c, s)) == o)
      objects.erase(o);
  return true;
}

// Numbers are read as in copyMeshCanonicalObj. The object is changed in place, so nothing is added
// to the skin.
bool SkinMeshTransforms::moveMeshCanonicalObj(std::vector<int> numbers, const QRNReal3D& t, const QRNMatrix3D& M,
                                              const QRNReal3D& c, double s)
{
  for (int number : numbers)
    if (QRNMeshCanonicalObj* o = skin.getCanonicalObj(std::max(number, 1) - 1))
      o->move(t, M, c, s);
  return true;
}

// The caller gives each vertex with the mesh it belongs to, and a table from old meshes to new
// ones. Items that move must carry the tag 1 beforehand. Vertices shared by moving and staying
// items can't simply be shifted, so their moving items are rebuilt over new vertices. Both maps
// come by value, and the vertex map is used up as a work list.
bool SkinMeshTransforms::moveMeshVertices(std::map<QRNMeshVert*, QRNMesh*> vertices,
                                          std::map<QRNMesh*, QRNMesh*> meshes, const QRNReal3D& t, const QRNMatrix3D& M,
                                          const QRNReal3D& c, double s)
{
  const MeshPlacement map = meshPlacement(t, M, c, s);
  // 1. Vertices whose items all move, or none of them, are settled at once.
  for (auto it = vertices.begin(); it != vertices.end();) {
    QRNMeshVert* v = it->first;
    bool moving = false;
    bool staying = false;
    for (const QRNMeshIncidentElem* n = v->incidentElements; n; n = n->next)
      if (n->elem)
        (markedMoving(n->elem) ? moving : staying) = true;
    for (const QRNMeshIncidentWire* n = v->incidentWires; n; n = n->next)
      if (n->wire)
        (markedMoving(n->wire) ? moving : staying) = true;
    // A mixed vertex stays in the map for the later steps. After this loop the map holds mixed
    // vertices only, which the rest of the method relies on.
    if (moving && staying) {
      ++it;
      continue;
    }
    if (moving)
      v->setCoord(map(v->position));
    // The change of mesh depends only on the table, not on the tags. A mesh without an entry, or
    // with a null one, leaves the vertex where it is.
    const auto mapped = meshes.find(it->second);
    if (mapped != meshes.end() && mapped->second)
      v->changeMesh(mapped->second);
    it = vertices.erase(it);
  }
  // 2. The moving items at the mixed vertices, per mesh.
  std::map<QRNMesh2D*, std::set<QRNMeshElem*>> elementSets;
  // Sets are used because an element or wire can touch several mixed vertices and would otherwise
  // be rebuilt once for each of them.
  std::map<QRNMesh1D*, std::set<QRNMeshWire*>> wireSets;
  for (const auto& entry : vertices) {
    for (const QRNMeshIncidentElem* n = entry.first->incidentElements; n; n = n->next)
      if (n->elem && n->elem->mesh && markedMoving(n->elem))
        elementSets[n->elem->mesh].insert(n->elem);
    for (const QRNMeshIncidentWire* n = entry.first->incidentWires; n; n = n->next)
      if (n->wire && n->wire->mesh && markedMoving(n->wire))
        wireSets[n->wire->mesh].insert(n->wire);
  }
  // Vertices no longer in the map are taken at their present position, since those settled in step
  // 1 are already in place and mapping them again would apply the placement twice.
  auto moved = [&](QRNMeshVert* v) { return vertices.count(v) ? map(v->position) : v->position; };
  // 3. Elements: a copy over the moved corners in the mapped mesh. Without
  // a mapped mesh there is nowhere to put them, and they stay as they are.
  for (auto& entry : elementSets) {
    const auto mapped = meshes.find(entry.first);
    // The table holds base-class pointers. An entry that isn't a surface mesh gives null here and
    // is treated like a missing one.
    auto* target = mapped == meshes.end() ? nullptr : dynamic_cast<QRNMesh2D*>(mapped->second);
    if (!target)
      continue;
    for (QRNMeshElem* e : entry.second) {
      QRNReal3D corners[4];
      const int n = std::min<int>(e->numVerts, 4);
      for (int k = 0; k < n; ++k)
        corners[k] = e->verts[k] ? moved(e->verts[k]) : QRNReal3D();
      if (n == 4)
        target->addQuad(corners, skin.getGlobalMesh());
      else
        target->addTri(corners, skin.getGlobalMesh());
    }
    // The old elements go only after every replacement for this mesh is made, as the corner
    // positions are read from them.
    for (QRNMeshElem* e : entry.second)
      entry.first->elimElem(e);
  }
  // 4. Wires: the old ones go with their old edges.
  for (auto& entry : wireSets) {
    const auto mapped = meshes.find(entry.first);
    auto* target = mapped == meshes.end() ? nullptr : dynamic_cast<QRNMesh1D*>(mapped->second);
    if (!target)
      continue;
    // Only the first edge of the target mesh has its vertex list extended below; a target without
    // edges skips that step.
    QRNEdge* firstEdge = target->edges.empty() ? nullptr : target->edges.front();
    for (QRNMeshWire* w : entry.second) {
      QRNMeshVert* ends[2] = {nullptr, nullptr};
      for (int k = 0; k < 2; ++k) {
        QRNMeshVert* v = w->verts[k];
        if (!v)
          continue;
        // An end that isn't mixed is used as it stands, so the new wire joins on to the vertices
        // settled in step 1.
        if (!vertices.count(v)) {
          ends[k] = v;
          continue;
        }
        // A vertex owned by the wire's old mesh gets its counterpart in the new edge mesh; one
        // owned elsewhere gets it in the global mesh.
        QRNMesh* home = v->mesh == entry.first ? static_cast<QRNMesh*>(target) : skin.getGlobalMesh();
        ends[k] = home->insVert(map(v->position), true, false);
        // Two wires can share a mixed end, so the list is searched first to keep a vertex from
        // entering it twice.
        if (firstEdge && ends[k] && !firstEdge->meshVertices.contains(ends[k]))
          firstEdge->meshVertices.pushBack(ends[k]);
      }
      target->insWire(ends[0], ends[1]);
    }
  }
  return true;
}

bool SkinMeshTransforms::projectOnGroundPlane(std::vector<int> elements, int axis, double height, double tolerance)
{
  if (axis < 1 || axis > 3)
    return false;
  for (int number : elements) {
    QRNMeshElem* e = nullptr;
    if (!skin.getMeshElement(number, e))
      continue;
    for (int k = 0; k < 3 && k < e->numVerts; ++k)
      if (QRNMeshVert* v = e->verts[k]; v && std::fabs(v->v(axis - 1) - height) <= tolerance)
        v->v(axis - 1) = height;
  }
  for (int check : kSnapChecks)
    skin.invalidateCheck(check);
  return true;
}

// Moves each vertex within the given distance of the plane along the normal onto it. For a plane
// through the origin with normal (0,0,2) and distance 1, the vertex (3,4,0.5) goes to (3,4,0),
// while a vertex at height 2 stays.
void SkinMeshTransforms::projectOnPlaneNearVert(QRNReal3D point, QRNReal3D normal, double distance)
{
  const double squared = normal.dot(normal);
  // A zero normal defines no plane, so the call ends before any vertex, cell or check is touched.
  if (squared == 0.0)
    return;
  const double length = std::sqrt(squared);
  // The normal is brought to unit length so that d below is a true distance. A length of 1e-16 or
  // less gives a zero vector instead, with which every d is 0 and no vertex shifts.
  const QRNReal3D n = length > 1e-16 ? normal * (1.0 / length) : QRNReal3D();
  auto snap = [&](QRNMesh* mesh) {
    if (!mesh)
      return;
    for (QRNMeshVert* v = mesh->firstVertex; v; v = v->next) {
      // The distance is signed, from the vertex towards the plane, so adding n times d lands on
      // the plane from either side.
      const double d = n.dot(point - v->position);
      if (std::fabs(d) <= distance)
        v->position = v->position + n * d;
    }
  };
  snap(skin.getGlobalMesh());
  skin.getEdgeList().forEach([&](QRNEdge* e) {
    if (e)
      snap(e->mesh);
  });
  // Several patches can share one mesh; only the owner's turn handles it. Its cells are dropped
  // because they were built for the old positions.
  skin.getPatchList().forEach([&](QRNPatch* p) {
    if (p && SkinMeshWalks::ownsMesh(p)) {
      snap(p->mesh);
      p->mesh->clearCells(true);
    }
  });
  // Group surface meshes aren't walked for vertices, yet their cells go too, because their
  // elements can have corners in the global mesh snapped above.
  skin.getGroupList().forEach([](QRNGroup* g) {
    if (g && g->getSurfaceMesh())
      g->getSurfaceMesh()->clearCells(true);
  });
  for (int check : kSnapChecks)
    skin.invalidateCheck(check);
}

namespace {

// Boxes still count as overlapping across a gap of up to twice the tolerance. With a tolerance of
// 0.1 and box starting at 1.0, a b ending at 0.9 passes and one ending at 0.7 fails, the limit
// being 0.8. One separated axis is enough to reject.
bool overlapsWithin(const QRNBox& b, const QRNBox& box, double tol)
{
  for (int axis = 0; axis < 3; ++axis)
    if (b.max[axis] < box.min[axis] - 2 * tol || b.min[axis] > box.max[axis] + 2 * tol)
      return false;
  return true;
}

void widenToTake(QRNBox& box, const QRNBox& by)
{
  for (int axis = 0; axis < 3; ++axis) {
    box.min[axis] = std::min(box.min[axis], by.min[axis]);
    box.max[axis] = std::max(box.max[axis], by.max[axis]);
  }
}

// Built from one-point boxes at the ends, with a null end left out, so it also serves wires that
// lack a vertex.
QRNBox wireBox(const QRNMeshWire* w)
{
  QRNBox out;
  for (const QRNMeshVert* v : w->verts)
    if (v)
      widenToTake(out, QRNBox(v->position, v->position));
  return out;
}

}  // namespace

// Works in two phases. The box is first widened by mesh parts that reach out of it and touch
// vertices already in the target, then everything overlapping the final box is copied. With a box
// from 0 to 10 in x, a touching element from 9 to 14 widens it to 14, and an element from 12 to 13
// is then copied as well.
void SkinMeshTransforms::copyMeshElementsOverlappingBox(QRNBox box, QRNSkin* target)
{
  if (!target)
    return;
  const double tol = skin.getMeshTolerance();
  // Both lists are taken before anything is added to the target and serve both phases.
  const std::vector<QRNMeshElem*> elements = skin.getMeshElements(0);
  const std::vector<QRNMeshWire*> wires = skin.getMeshWires(0);
  QRNMesh* targetVertices = target->getGlobalMesh();
  // Compares every vertex of the target's global mesh with every given corner, so the cost grows
  // with the product. Callers test the boxes first, which is much cheaper. A target without a
  // global mesh never touches, and the box keeps its size.
  auto touchesTarget = [&](QRNMeshVert* const* verts, int n) {
    for (QRNMeshVert* t = targetVertices ? targetVertices->firstVertex : nullptr; t; t = t->next)
      for (int k = 0; k < n; ++k)
        if (verts[k] && QRNSkin::coincide(t->position, verts[k]->position, tol))
          return true;
    return false;
  };
  // The box grows while the loop runs, so later elements, and then the wires, are tested against
  // the already widened box. The result can depend on the order of the lists.
  for (QRNMeshElem* e : elements) {
    const QRNBox b = e->getBoundingBox();
    if (overlapsWithin(b, box, tol) && touchesTarget(e->verts, std::min<int>(e->numVerts, 4)))
      widenToTake(box, b);
  }
  for (QRNMeshWire* w : wires) {
    const QRNBox b = wireBox(w);
    if (overlapsWithin(b, box, tol) && touchesTarget(w->verts, 2))
      widenToTake(box, b);
  }
  for (QRNMeshElem* e : elements) {
    if (!overlapsWithin(e->getBoundingBox(), box, tol))
      continue;
    QRNReal3D corners[4];
    const int n = std::min<int>(e->numVerts, 4);
    bool complete = true;
    for (int k = 0; k < n; ++k) {
      // One missing corner drops the whole element, as a face can't be added from fewer points
      // than it has.
      complete = complete && e->verts[k];
      if (e->verts[k])
        corners[k] = e->verts[k]->position;
    }
    if (!complete)
      continue;
    if (n == 4)
      target->addMeshQuad(1, corners);
    else
      target->addMeshTriangle(1, corners);
  }
  // Only the end positions are handed over; the target makes its own wire, and no pointer into
  // this skin is passed on.
  for (QRNMeshWire* w : wires)
    if (w->verts[0] && w->verts[1] && overlapsWithin(wireBox(w), box, tol))
      target->addMeshWire(1, w->verts[0]->position, w->verts[1]->position);
}

// This and the skin members below build a short-lived helper around the skin for each call. The
// helper holds nothing but the reference, so no state passes from one call to the next.
bool QRNSkin::copyMeshElements(std::vector<int> elements, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c,
                               double s)
{
  return SkinMeshTransforms(*this).copyMeshElements(std::move(elements), t, M, c, s);
}

bool QRNSkin::moveMeshElements(std::vector<int> elements, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c,
                               double s)
{
  return SkinMeshTransforms(*this).moveMeshElements(std::move(elements), t, M, c, s);
}

bool QRNSkin::copyMeshWires(std::vector<int> wires, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c,
                            double s)
{
  return SkinMeshTransforms(*this).copyMeshWires(std::move(wires), t, M, c, s);
}

bool QRNSkin::moveMeshWires(std::vector<int> wires, const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c,
                            double s)
{
  return SkinMeshTransforms(*this).moveMeshWires(std::move(wires), t, M, c, s);
}

bool QRNSkin::copyMeshCanonicalObj(std::vector<int> numbers, const QRNReal3D& t, const QRNMatrix3D& M,
                                   const QRNReal3D& c, double s)
{
  return SkinMeshTransforms(*this).copyMeshCanonicalObj(std::move(numbers), t, M, c, s);
}

// The set is passed on by reference, because the erasures must reach the caller.
bool QRNSkin::copyMeshCanonicalObj_for3D(std::set<QRNMeshCanonicalObj*>& objects, const QRNReal3D& t,
                                         const QRNMatrix3D& M, const QRNReal3D& c, double s)
{
  return SkinMeshTransforms(*this).copyMeshCanonicalObj_for3D(objects, t, M, c, s);
}

bool QRNSkin::moveMeshCanonicalObj(std::vector<int> numbers, const QRNReal3D& t, const QRNMatrix3D& M,
                                   const QRNReal3D& c, double s)
{
  return SkinMeshTransforms(*this).moveMeshCanonicalObj(std::move(numbers), t, M, c, s);
}

bool QRNSkin::moveMeshVertices(std::map<QRNMeshVert*, QRNMesh*> vertices, std::map<QRNMesh*, QRNMesh*> meshes,
                               const QRNReal3D& t, const QRNMatrix3D& M, const QRNReal3D& c, double s)
{
  return SkinMeshTransforms(*this).moveMeshVertices(std::move(vertices), std::move(meshes), t, M, c, s);
}

bool QRNSkin::projectOnGroundPlane(std::vector<int> elements, int axis, double height, double tolerance)
{
  return SkinMeshTransforms(*this).projectOnGroundPlane(std::move(elements), axis, height, tolerance);
}

void QRNSkin::projectOnPlaneNearVert(QRNReal3D point, QRNReal3D normal, double distance)
{
  SkinMeshTransforms(*this).projectOnPlaneNearVert(point, normal, distance);
}

void QRNSkin::copyMeshElementsOverlappingBox(QRNBox box, QRNSkin* target)
{
  SkinMeshTransforms(*this).copyMeshElementsOverlappingBox(box, target);
}
