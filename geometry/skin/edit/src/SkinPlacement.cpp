// Helpers of the whole-skin placements (see SkinPlacement.h).

#include "SkinPlacement.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinSolid.h>
#include <SurfKit/QRNBox.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNComplexShape.h>
#include <SurfKit/QRNComplexSolid.h>
#include <SurfKit/QRNEllipsoid.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSolid.h>
#include <SurfKit/QRNSphere.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <iterator>

namespace SkinPlacement {

namespace {

// Builds the parts of a placed copy of a skin and ties them together. Surfaces, solids, edges,
// mesh vertices and FSS layouts are moved through one Placement, while the links between copies
// are rebuilt from old-to-new tables. edgeCopy fills the edge and node tables as it runs; relink
// reads finished tables, because a partner missing from them is dropped from the copy's
// incidences. Mesh ownership is read from list order: the first patch or edge a mesh lists owns
// it, so joinMesh appends and leaves the owner in front.
QRNReal3D corner(const QRNBox& box, int i)
{
  // Bits 0, 1 and 2 of i pick max over min for x, y and z: i = 5 gives (max.x, min.y, max.z).
  return QRNReal3D((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y, (i & 4) ? box.max.z : box.min.z);
}

// The record is protected in the surface kit's objects; a member pointer
// named through a derived class reaches it.
struct RecordAccess : QRNObject
{
  static QRNSkinParameters* QRNObject::*member() { return &RecordAccess::parameters; }
};

// The target is emptied first, so links made while the copy was built do not survive. Source order
// is kept, and two source items with the same copy give one entry.
template <typename T, typename Map>
void mapInto(const ListImpl<T*>& from, ListImpl<T*>& to, const Map& table)
{
  to.clear();
  from.forEach([&](T* item) {
    const auto found = table.find(item);
    if (found != table.end() && !to.contains(found->second))
      to.pushBack(found->second);
  });
}

}  // namespace

// Recursion carries the record down: a complex solid passes it to its faces, and a face that is a
// complex shape passes it on to its boundary curves.
void reown(QRNObject& object, QRNSkinParameters* record)
{
  object.*RecordAccess::member() = record;
  // What a complex shape or solid is made of goes with it.
  if (auto* shape = dynamic_cast<QRNComplexShape*>(&object))
    for (QRNLine* curve : shape->getBoundaryCurves())
      if (curve)
        reown(*curve, record);
  if (auto* solid = dynamic_cast<QRNComplexSolid*>(&object))
    for (QRNSurface* face : solid->surfaces)
      if (face)
        reown(*face, record);
}

void relink(const CopyTables& tables)
{
  for (const auto& [source, copy] : tables.nodes) {
    mapInto(source->incEdges, copy->incEdges, tables.edges);
    mapInto(source->incPatches, copy->incPatches, tables.patches);
  }
  for (const auto& [source, copy] : tables.edges) {
    // An end that has no entry in the node table leaves the copy's present end as it is.
    const auto first = tables.nodes.find(source->firstNode);
    if (first != tables.nodes.end())
      copy->firstNode = first->second;
    const auto last = tables.nodes.find(source->lastNode);
    if (last != tables.nodes.end())
      copy->lastNode = last->second;
    mapInto(source->incPatches, copy->incPatches, tables.patches);
  }
  for (const auto& [source, copy] : tables.patches) {
    mapInto(source->incNodes, copy->incNodes, tables.nodes);
    // Past this test the mesh lists at least one patch and the source is not the first, so front()
    // is valid and names the owner.
    if (ownsMesh(*source) || !source->mesh)
      continue;
    const auto owner = tables.patches.find(source->mesh->patches.front());
    if (owner != tables.patches.end())
      joinMesh(*copy, owner->second->mesh);
  }
}

bool Placement::finite() const
{
  for (double v : M.m)
    if (!std::isfinite(v))
      return false;
  return t.isFinite() && c.isFinite() && std::isfinite(s);
}

void growByPlacedCorners(QRNBox& box, const QRNBox& source, const Placement& p)
{
  if (source.isEmpty())
    return;
  // A turn can make any corner the extreme one, so all eight are placed. A unit square turned by
  // 45 degrees about its corner at the origin spans about -0.707 to 0.707 in x and 0 to 1.414 in
  // y.
  for (int i = 0; i < 8; ++i) {
    const QRNReal3D q = p.apply(corner(source, i));
    for (int axis = 0; axis < 3; ++axis) {
      if (q[axis] < box.min[axis])
        box.min[axis] = q[axis];
      // Not an else: one corner may set both bounds, as the first does in a box whose min starts
      // above its max.
      if (q[axis] > box.max[axis])
        box.max[axis] = q[axis];
    }
  }
}

QRNBox placedBox(const QRNBox& box, const Placement& p)
{
  QRNBox out;
  growByPlacedCorners(out, box, p);
  return out;
}

QRNSurface* placedSurface(const QRNSurface& source, const Placement& p)
{
  if (const auto* sphere = dynamic_cast<const QRNSphere*>(&source)) {
    QRNEllipsoid* e = QRNEllipsoid::createFromSphere(const_cast<QRNSphere&>(*sphere));
    if (!e)
      return nullptr;
    // The qualified name runs QRNSurface's own transform even where a derived class overrides it;
    // init follows because it has to see the transformed data.
    e->QRNSurface::transform(p.c, p.s, p.M, p.t, false);
    e->init(false);
    return e;
  }
  return source.copy_transform(p.t, p.M, p.c, p.s);
}

QRNBoundaryLoop* pairedTrimLoop(const QRNSurface& from, const QRNBoundaryLoop* loop, QRNSurface& to)
{
  if (!loop)
    return nullptr;
  // Both lists are walked in step and loops are compared by address, so the third loop of `from`
  // yields the third of `to`.
  auto source = from.boundaryLoops.begin();
  auto target = to.boundaryLoops.begin();
  for (; source != from.boundaryLoops.end() && target != to.boundaryLoops.end(); ++source, ++target)
    if (&*source == loop)
      return &*target;
  return nullptr;
}

void replaceSurface(QRNPatch& patch, QRNSurface* fresh)
{
  QRNSurface* old = patch.surface;
  if (old && fresh)
    patch.loops.forEach([&](QRNLoop* loop) {
      // Pairing looks the loop up among the old surface's own loops, so it has to run before that
      // surface is deleted below.
      if (loop->boundaryLoop)
        loop->boundaryLoop = pairedTrimLoop(*old, loop->boundaryLoop, *fresh);
    });
  patch.surface = fresh;
  delete old;
}

void dropNurbsRep(QRNSurface& surface) { surface.nurbsRep.pointStride = 0; }

bool ownsMesh(const QRNPatch& patch)
{
  // With a mesh listing A then B, this is true for A and false for B; without a mesh it is false.
  return patch.mesh && (patch.mesh->patches.empty() || patch.mesh->patches.front() == &patch);
}

bool ownsMesh(const QRNEdge& edge)
{
  return edge.mesh && (edge.mesh->edges.empty() || edge.mesh->edges.front() == &edge);
}

void joinMesh(QRNPatch& copy, QRNMesh2D* mesh)
{
  // A copy already on this mesh stops here, which keeps it from being listed twice or from
  // deleting the mesh it is joining.
  if (!mesh || copy.mesh == mesh)
    return;
  if (QRNMesh2D* own = copy.mesh) {
    auto& users = own->patches;
    users.erase(std::remove(users.begin(), users.end(), &copy), users.end());
    if (users.empty())
      delete own;
  }
  copy.mesh = mesh;
  mesh->patches.push_back(&copy);
}

void placeVertices(QRNMesh* mesh, const Placement& p)
{
  if (!mesh)
    return;
  // Each call moves the vertices again, so a mesh shared by several patches has to pass through
  // once only, for instance for its owner.
  for (QRNMeshVert* v = mesh->firstVertex; v; v = v->next)
    v->position = p.apply(v->position);
}

void placeFss(QRNFSS& fss, const Placement& p, QRNComputation& progress)
{
  // A factor of 1 + 1e-9 counts as no scale and moves the layout; 1.5 lays it out anew.
  if (!p.rescales()) {
    fss.transform(p.c, p.s, p.M, p.t);
    return;
  }
  // The old cells belong to the unscaled surface, so compute starts from empty lists.
  fss.parameterPositions.clear();
  fss.positions.clear();
  fss.orientations.clear();
  fss.orientation = p.turn(fss.orientation);
  fss.compute(progress);
}

QRNEdge* edgeCopy(QRNSkin& skin, QRNEdge& edge, const Placement& p, std::map<const QRNEdge*, QRNEdge*>& table,
                  std::map<const QRNNode*, QRNNode*>& nodes, Regroup regroup)
{
  // Patches sharing an edge ask for it one after the other; the table gives them all the same
  // copy.
  const auto found = table.find(&edge);
  if (found != table.end())
    return found->second;
  QRNEdge* copy = skin.copyEdge(&edge, p.t, p.M, p.c, p.s);
  if (!copy)
    return nullptr;
  skin.getTempEdgeList().pushBack(copy);
  table[&edge] = copy;
  for (auto end : {&QRNEdge::firstNode, &QRNEdge::lastNode}) {
    const QRNNode* from = edge.*end;
    if (!from)
      continue;
    QRNNode* n = skin.insNode(p.apply(from->coord), true);
    nodes[from] = n;
    copy->*end = n;
    // A closed edge can have the same node at both ends, and is then listed there once.
    if (!n->incEdges.contains(copy))
      n->incEdges.pushBack(copy);
  }
  // Groups 0 and -3 qualify under BelowOne only, -1 under both. Any other copy keeps the group
  // copyEdge left it with.
  if (regroup == Regroup::BelowOne ? edge.group < 1 : edge.group == -1) {
    const std::vector<int> groups = edge.getGroupList();
    copy->group = groups.empty() ? 127 : groups.front();
  }
  return copy;
}

bool refusedAsUnplaceable(const Placement& p)
{
  if (p.finite())
    return false;
  QRNSkin::Message("The scaling factor must be positive", QRNSkin::Notice);
  return true;
}

QRNSkinSolid* insertPlacedSolid(QRNSkin& skin, const QRNSkinSolid& source, const Placement& p)
{
  if (!source.getSolid())
    return nullptr;
  QRNSolid* shape = source.getSolid()->copy();
  shape->transform(p.c, p.s, p.M, p.t);
  // The box is computed after the transform, so that insSolid receives a shape whose bounds match
  // its new place.
  shape->computeBoundingBox();
  QRNSkinSolid* copy = skin.insSolid(shape, source.getGroup());
  // When the insertion yields nothing, the shape still belongs to this function and is freed here.
  if (!copy)
    delete shape;
  return copy;
}

}  // namespace SkinPlacement
