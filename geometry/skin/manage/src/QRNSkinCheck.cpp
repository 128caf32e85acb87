// The skin's self-test: every link between entities, meshes, vertices,
// wires, elements and cells is followed and compared with its counterpart.
// The first defect ends it with a fixed message and the offending object.
// Null list entries are reported before any pointer is followed.

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMesh2DCell.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkinSolid.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSurface.h>

#include "AddressSet.h"
#include "PointerSet.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <vector>

namespace {

// Entities registered in visiting order; the entity's check index names its
// entry, so the duplicate test needs no search.
template <typename T>
struct Registry
{
  // Position here equals the entity's checkIndex; the "Missing ..." tests of each phase compare
  // the two again.
  std::vector<T*> items;
  // An index left over from an earlier run does no harm, because the entry must also point back at
  // t: a stale 7 with three items is out of range, and a stale 1 names another entity. The index
  // is read from t itself, so t must be a live object.
  bool has(const T* t) const
  {
    return t && t->checkIndex >= 0 && static_cast<std::size_t>(t->checkIndex) < items.size() &&
           items[t->checkIndex] == t;
  }
  // Writes to the entity, so a check is not read-only, and two checks running over the same
  // entities would disturb each other's indices.
  void add(T* t)
  {
    t->checkIndex = static_cast<std::int32_t>(items.size());
    items.push_back(t);
  }
};

bool boxFinite(const QRNBox& b)
{
  return b.isFinite();
}

// A flat box is not empty: a plane with z from 0 to 0 passes. Comparisons with NaN are false, so
// boxFinite has to be asked first.
bool boxEmpty(const QRNBox& b)
{
  return b.min.x > b.max.x || b.min.y > b.max.y || b.min.z > b.max.z;
}

bool pointFinite(const QRNReal3D& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Looks in one direction only; that v lists other says nothing about other listing v.
bool hasNear(const QRNMeshVert* v, const QRNMeshVert* other)
{
  for (const QRNMeshNearVert* n = v->nearVertices; n; n = n->next)
    if (n->vert == other)
      return true;
  return false;
}

bool hasIncidentWire(const QRNMeshVert* v, const QRNMeshWire* w)
{
  for (const QRNMeshIncidentWire* n = v->incidentWires; n; n = n->next)
    if (n->wire == w)
      return true;
  return false;
}

bool hasIncidentElem(const QRNMeshVert* v, const QRNMeshElem* e)
{
  for (const QRNMeshIncidentElem* n = v->incidentElements; n; n = n->next)
    if (n->elem == e)
      return true;
  return false;
}

bool inAdjacency(const QRNMeshAdjElem* list, const QRNMeshElem* e)
{
  for (; list; list = list->next)
    if (list->elem == e)
      return true;
  return false;
}

// The side of e joining a and b (either direction), -1 when none.
int sideJoining(const QRNMeshElem* e, const QRNMeshVert* a, const QRNMeshVert* b)
{
  const int n = e->numVerts;
  // Guards the indexing below, since elements reach this function before their own side count has
  // been tested.
  if (n < 3 || n > 4)
    return -1;
  for (int i = 0; i < n; ++i) {
    const QRNMeshVert* p = e->verts[i];
    // The modulo closes the outline: side 3 of a quadrilateral joins corners 3 and 0. Its diagonal
    // 0-2 is no side and gives -1.
    const QRNMeshVert* q = e->verts[(i + 1) % n];
    if ((p == a && q == b) || (p == b && q == a))
      return i;
  }
  return -1;
}

// Group meshes keep a null first edge (patch).
QRNEdge* firstEdgeOf(const QRNMesh1D* m)
{
  // Only the first entry is judged. An empty list and a null first entry give the same answer, and
  // so does a null mesh.
  return m && !m->edges.empty() ? m->edges.front() : nullptr;
}

bool hasPatch(const QRNMesh2D* m)
{
  return m && std::any_of(m->patches.begin(), m->patches.end(), [](const QRNPatch* p) { return p != nullptr; });
}

// Distinct vertices, first added first; a set answers for long lists.
class SmallSet
{
public:
  void clear()
  {
    list.clear();
    null = false;
    // The set is rebuilt only if it was used, which keeps clearing cheap for vertices with few
    // neighbours.
    if (set.size())
      set = PointerSet();
  }
  bool has(const QRNMeshVert* v) const
  {
    // Null is answered from the flag, so a missing neighbour can be recorded and compared like the
    // others.
    if (!v)
      return null;
    if (list.size() > kShort)
      return set.contains(v);
    for (const QRNMeshVert* x : list)
      if (x == v)
        return true;
    return false;
  }
  // False when it was there.
  bool add(const QRNMeshVert* v)
  {
    if (has(v))
      return false;
    null = null || !v;
    list.push_back(v);
    // The 17th vertex moves the whole list into the set, and later ones are added singly. The
    // switch must fall at the same length as in has(), or a look-up would search a set that is not
    // filled yet.
    if (list.size() == kShort + 1)
      for (const QRNMeshVert* x : list)
        set.insert(x);
    else if (list.size() > kShort)
      set.insert(v);
    return true;
  }
  const std::vector<const QRNMeshVert*>& items() const { return list; }

private:
  static constexpr std::size_t kShort = 16;
  std::vector<const QRNMeshVert*> list;
  PointerSet set;
  bool null = false;
};

// Tests both links of one item in a doubly linked list. An item without a predecessor must be the
// list's head: in A, B with B->previous null, B is not first and the chain is broken. A ring can
// still pass, so callers also watch for repeated items.
template <typename T>
bool chainBroken(const T* item, const T* first)
{
  if (item->next && item->next->previous != item)
    return true;
  if (item->previous ? item->previous->next != item : item != first)
    return true;
  return false;
}

}  // namespace

// Returns true when no defect is found. The registries come first because the later phases use
// them to test pointers before following them. Both outputs are optional and are written only on
// failure, and some failures set the message alone, so the caller should initialise object.
bool QRNSkin::check(const char** message, QRNObject** object)
{
  auto fail = [&](const char* text) {
    if (message)
      *message = text;
    return false;
  };
  auto failWith = [&](const char* text, QRNObject* o) {
    if (object)
      *object = o;
    return fail(text);
  };
  const QRNSkinParameters* self = this;
  // Progress runs from 0 to 100 over the phases; after a failure it stays at the last value
  // reported, below 100.
  showProgress(0);

  // --- A to D: registries, before any pointer is followed.
  Registry<QRNNode> nodes;
  Registry<QRNEdge> edges;
  Registry<QRNPatch> patches;
  // Doubles as the record of meshes already taken; the value is the mesh's position in meshes.
  std::map<const QRNMesh*, int> meshIndex;
  std::vector<QRNMesh*> meshes;
  // Null is ignored and a repeated mesh is taken once. Patches may share a mesh, and walking it
  // twice would report its own vertices as duplicates.
  auto registerMesh = [&](QRNMesh* mesh) {
    if (mesh && meshIndex.emplace(mesh, static_cast<int>(meshes.size())).second)
      meshes.push_back(mesh);
  };
  registerMesh(globalMesh);

  std::vector<QRNNode*> nodeOrder;
  // forEach offers no early exit here, so after the first defect the lambda returns at once for
  // the remaining entries. That also keeps the first message from being overwritten.
  bool ok = true;
  // Both lists feed one registry, so a node found in the permanent and in the temporary list
  // counts as a duplicate.
  for (auto* list : {&nodeList, &tempNodeList}) {
    list->forEach([&](QRN::CompGeom::Mesher::Node* entry) {
      if (!ok)
        return;
      // The cast gives null for a null entry and for an object of another type; both are reported
      // as a null node.
      auto* node = dynamic_cast<QRNNode*>(entry);
      if (!node) {
        ok = failWith("Null node detected.", nullptr);
      } else if (nodes.has(node)) {
        ok = failWith("Duplicate node pointer.", node);
      } else {
        nodes.add(node);
        nodeOrder.push_back(node);
      }
    });
  }
  if (!ok)
    return false;
  showProgress(10);

  std::vector<QRNEdge*> edgeOrder;
  for (auto* list : {&edgeList, &tempEdgeList}) {
    list->forEach([&](QRNEdge* edge) {
      if (!ok)
        return;
      if (!edge) {
        ok = failWith("Null edge detected.", nullptr);
      } else if (edges.has(edge)) {
        ok = failWith("Duplicate edge pointer.", edge);
      } else {
        edges.add(edge);
        edgeOrder.push_back(edge);
        registerMesh(edge->mesh);
        // An edge may have no mesh, but a mesh it has must not belong to a group.
        if (edge->mesh && edge->mesh->getGroupPointer())
          ok = failWith("Edge mesh has non-null group.", edge);
      }
    });
  }
  if (!ok)
    return false;
  showProgress(20);

  auto meshHolds = [](const QRNMesh2D* mesh, const QRNPatch* p) {
    return mesh && std::find(mesh->patches.begin(), mesh->patches.end(), p) != mesh->patches.end();
  };
  // Holds the patches of the two lists only. Those found in solids go into the registry but not
  // here, so the patch phase does not visit them.
  std::vector<QRNPatch*> patchOrder;
  for (auto* list : {&patchList, &tempPatchList}) {
    list->forEach([&](QRNPatch* patch) {
      if (!ok)
        return;
      if (!patch) {
        ok = failWith("Null patch detected.", nullptr);
      } else if (patches.has(patch)) {
        ok = failWith("Duplicate patch pointer.", patch);
      } else {
        patches.add(patch);
        patchOrder.push_back(patch);
        registerMesh(patch->mesh);
        // A patch, unlike an edge, must have a mesh: meshHolds is false for null. The second test
        // relies on this when it reads the mesh.
        if (!meshHolds(patch->mesh, patch))
          ok = failWith("Missing pointer from a 2D mesh to a patch.", patch);
        else if (patch->mesh->getGroupPointer())
          ok = failWith("Patch mesh has non-null group.", patch);
      }
    });
  }
  if (!ok)
    return false;

  solidList.forEach([&](QRN::CompGeom::Utility::Object* entry) {
    if (!ok)
      return;
    auto* solid = dynamic_cast<QRNSkinSolid*>(entry);
    if (!solid) {
      ok = failWith("Null solid detected.", nullptr);
      return;
    }
    // Patches of solids are registered so that nodes, edges and meshes referring to them are
    // accepted later. A null patch is skipped here, where the patch lists would report it.
    for (QRNPatch* patch : solid->getPatches()) {
      if (!patch)
        continue;
      if (patches.has(patch)) {
        ok = failWith("Duplicate patch pointer.", patch);
        return;
      }
      patches.add(patch);
      registerMesh(patch->mesh);
      if (meshHolds(patch->mesh, patch) && patch->mesh->getGroupPointer()) {
        ok = failWith("Patch mesh has non-null group.", patch);
        return;
      }
      if (!meshHolds(patch->mesh, patch)) {
        ok = failWith("Missing pointer from a 2D mesh to a patch.", patch);
        return;
      }
    }
  });
  if (!ok)
    return false;
  showProgress(30);

  // --- E: groups.
  std::map<const QRNGroup*, int> groupIndex;
  std::vector<QRNGroup*> groups;
  std::map<int, QRNGroup*> groupByNumber;
  // Null groups are skipped, not reported.
  groupList.forEach([&](QRNGroup* group) {
    if (!ok || !group)
      return;
    if (groupIndex.count(group)) {
      ok = failWith("Duplicate group pointer.", group);
      return;
    }
    // Edges and patches name their group by number, so the number has to lead to a single group.
    if (groupByNumber.count(group->id)) {
      ok = failWith("Two groups have the same ID.", group);
      return;
    }
    groupIndex[group] = static_cast<int>(groups.size());
    groups.push_back(group);
    groupByNumber[group->id] = group;
    QRNMesh1D* wires = group->getWireMesh();
    QRNMesh2D* surface = group->getSurfaceMesh();
    // No sharing test is needed for the 1D mesh: its single group pointer can match only one of
    // two groups, and the comparison below rejects the other.
    if (wires) {
      meshIndex.emplace(wires, static_cast<int>(meshes.size()));
      meshes.push_back(wires);
    }
    // The index already holds the patch meshes too, so a group whose surface is a patch's mesh is
    // also stopped here.
    if (surface && meshIndex.count(surface)) {
      ok = failWith("A single 2D mesh object is shared by two groups.", group);
      return;
    }
    registerMesh(surface);
    // The wire mesh is judged before the surface mesh, and a group reports its first defect only.
    if (wires && wires->getGroupPointer() != group)
      ok = failWith("1D group mesh has invalid pointer.", group);
    else if (firstEdgeOf(wires))
      ok = failWith("Group mesh has non-null edge.", group);
    else if (surface && surface->getGroupPointer() != group)
      ok = failWith("2D group mesh has invalid pointer.", group);
    else if (hasPatch(surface))
      ok = failWith("Group mesh has non-null patch.", group);
  });
  if (!ok)
    return false;
  showProgress(40);
  auto registeredGroup = [&](int number) -> QRNGroup* {
    auto found = groupByNumber.find(number);
    return found == groupByNumber.end() ? nullptr : found->second;
  };
  // The number must lead to the group and the group must carry the same number; the index must
  // lead back to the same pointer.
  auto groupConsistent = [&](const QRNGroup* g, int number) {
    auto at = groupIndex.find(g);
    return g->id == number && at != groupIndex.end() && groups[at->second] == g;
  };

  // --- F: nodes.
  for (QRNNode* node : nodeOrder) {
    if (!nodes.has(node))
      return failWith("Inconsistent node list.", node);
    if (node->getParameters() != self)
      return failWith("A node belongs to the wrong skin object.", node);
    if (!pointFinite(node->coord))
      return failWith("Invalid node coordinates.", node);
    QRNEdge* badEdge = nullptr;
    const char* edgeText = nullptr;
    node->incEdges.forEach([&](QRNEdge* e) {
      if (edgeText)
        return;
      // The registry is asked before the edge's ends are read.
      if (!e || !edges.has(e))
        edgeText = "Bad pointer detected (node->edge).";
      else if (e->firstNode != node && e->lastNode != node)
        edgeText = "Inconsistent incident edge on a node.";
      // Follows the walk and stops with the failing entry, because the early return above skips
      // this line once a text is set. For a null entry the reported object is null.
      badEdge = e;
    });
    if (edgeText)
      return failWith(edgeText, badEdge);
    QRNPatch* badPatch = nullptr;
    const char* patchText = nullptr;
    node->incPatches.forEach([&](QRNPatch* p) {
      if (patchText)
        return;
      // A node touches a patch in one of two ways: listed in the patch's incNodes, or lying on its
      // boundary. The patch phase makes sure that both do not hold at once.
      if (!p || !patches.has(p))
        patchText = "Bad pointer detected (node->patch).";
      else if (!p->incNodes.contains(node) && !node->belongsToTopologicalBoundaryOf(p))
        patchText = "Inconsistent incident patch on a node.";
      badPatch = p;
    });
    if (patchText)
      return failWith(patchText, badPatch);
  }
  // An index that no longer equals the entry's position shows that the entity was registered again
  // or altered meanwhile.
  for (std::size_t i = 0; i < nodes.items.size(); ++i)
    if (nodes.items[i]->checkIndex != static_cast<std::int32_t>(i))
      return failWith("Missing node.", nodes.items[i]);
  showProgress(50);

  // --- G: edges.
  for (QRNEdge* edge : edgeOrder) {
    if (!edges.has(edge))
      return failWith("Inconsistent edge list.", edge);
    if (edge->getParameters() != self)
      return failWith("An edge belongs to the wrong skin object.", edge);
    // Both ends are required, and each must list the edge in return. Nothing here forbids the two
    // from being the same node.
    for (QRNNode* end : {edge->firstNode, edge->lastNode}) {
      if (!end || !nodes.has(end))
        return failWith("Bad pointer detected (edge->node).", edge);
      if (!end->incEdges.contains(edge))
        return failWith("Inconsistent edge extremum.", edge);
    }
    const char* text = nullptr;
    edge->incPatches.forEach([&](QRNPatch* p) {
      if (text)
        return;
      if (!p || !patches.has(p))
        text = "Bad pointer detected (edge->patch).";
      else if (!edge->belongsToTopologicalBoundaryOf(p))
        text = "Inconsistent incident patch on an edge.";
    });
    if (text)
      return failWith(text, edge);
    if (!edge->curve)
      return failWith("Null curve.", edge);
    // Finite comes before empty, since a NaN bound would slip through the comparisons of the
    // second test.
    const QRNBox& box = edge->curve->getBoundingBox();
    if (!boxFinite(box))
      return failWith("Invalid curve bounding box.", edge);
    if (boxEmpty(box))
      return failWith("Empty curve bounding box.", edge);
    const unsigned incident = edge->incPatches.size();
    // An edge needs either a group or a patch, and not both. With no patch and group -1 it is
    // isolated; with two patches and group 5 it is a boundary edge that must not have a group;
    // with no patch and a registered group 5 it passes.
    if (edge->group == -1 && incident == 0)
      return failWith("Isolated edge without group.", edge);
    if (edge->group != -1) {
      QRNGroup* g = registeredGroup(edge->group);
      if (!g)
        return failWith("Bad edge group.", edge);
      if (!groupConsistent(g, edge->group))
        return failWith("Inconsistent edge group.", edge);
      if (incident > 0)
        return failWith("Boundary edge with assigned group.", edge);
    }
    // A suppressed edge lies between two patches meshed as one, so both must name the same mesh.
    // The vertex phase builds on this when it lets a 2D mesh vertex touch the wires of suppressed
    // edges.
    if (edge->suppressed) {
      // Also guarantees the two entries that front() and back() need below.
      if (incident != 2)
        return failWith("Suppressed edge isn't adjacent to two patches.", edge);
      std::vector<QRNPatch*> two;
      edge->incPatches.forEach([&](QRNPatch* p) { two.push_back(p); });
      if (two.front()->mesh != two.back()->mesh)
        return failWith("Suppressed edge is adjacent to two different mesh objects.", edge);
    }
  }
  for (std::size_t i = 0; i < edges.items.size(); ++i)
    if (edges.items[i]->checkIndex != static_cast<std::int32_t>(i))
      return failWith("Missing edge.", edges.items[i]);
  showProgress(60);

  // --- H: patches.
  for (QRNPatch* patch : patchOrder) {
    if (!patches.has(patch))
      return failWith("Inconsistent patch list.", patch);
    if (patch->getParameters() != self)
      return failWith("A patch belongs to the wrong skin object.", patch);
    QRNNode* badNode = nullptr;
    const char* nodeText = nullptr;
    patch->incNodes.forEach([&](QRNNode* n) {
      if (nodeText)
        return;
      if (!n || !nodes.has(n))
        nodeText = "Bad pointer detected (patch->node).";
      else if (!n->incPatches.contains(patch))
        nodeText = "Inconsistent incident node on a patch.";
      badNode = n;
    });
    if (nodeText)
      return failWith(nodeText, badNode);
    // There is no exemption for -1 as there is for edges: each patch visited here needs a
    // registered group.
    QRNGroup* g = registeredGroup(patch->group);
    if (!g)
      return failWith("Bad patch group.", patch);
    if (!groupConsistent(g, patch->group))
      return failWith("Inconsistent patch group.", patch);
    QRNSurface* surface = patch->surface;
    if (!surface)
      return failWith("Null surface.", patch);
    const QRNBox& box = surface->getBoundingBox();
    if (!boxFinite(box))
      return failWith("Invalid surface bounding box.", patch);
    if (boxEmpty(box))
      return failWith("Empty surface bounding box.", patch);
    // Addresses of the loops stored in the surface itself. A topological loop must point at one of
    // these, not at a copy with equal points.
    std::set<const QRNBoundaryLoop*> geometric;
    for (const QRNBoundaryLoop& b : surface->boundaryLoops) {
      if (b.surface != surface)
        return failWith("Inconsistent boundary loop pointer.", patch);
      for (const QRNReal2D& uv : b.points)
        if (!std::isfinite(uv.x) || !std::isfinite(uv.y))
          return failWith("Invalid boundary loop coordinates.", patch);
      geometric.insert(&b);
    }
    std::vector<QRNLoop*> loops;
    patch->loops.forEach([&](QRNLoop* l) { loops.push_back(l); });
    std::size_t withGeometry = 0;
    for (QRNLoop* loop : loops) {
      if (!loop)
        continue;
      // Any non-zero value counts as outer, so it can be compared with the geometric loop's flag.
      const bool external = loop->outer != 0;
      if (loop->boundaryLoop) {
        if (!geometric.count(loop->boundaryLoop))
          return failWith("Bad geometric loop pointer.", patch);
        if (external != loop->boundaryLoop->external)
          return failWith("Inconsistent loop orientation.", patch);
        ++withGeometry;
      } else if (!external) {
        // An outer loop may do without a geometric loop; an inner one may not.
        return failWith("Internal loop associated with the canonical boundary.", patch);
      }
      for (QRNLoop* other : loops) {
        if (!other || other == loop)
          continue;
        // Two loops without geometry count as sharing as well, since their null pointers are
        // equal. Such a pair is reported here before the test for a second outer loop is reached.
        if (other->boundaryLoop == loop->boundaryLoop)
          return failWith("Shared geometric loop.", patch);
        if (external && other->outer != 0)
          return failWith("Double external loop.", patch);
      }
      QRNTract* t = loop->head;
      // The tracts may form a ring or end in null. The step count stops a chain that loops without
      // returning to its head: with 4 registered edges the walk ends at the seventh tract at the
      // latest.
      for (std::size_t steps = 0; t; ++steps) {
        QRNEdge* e = t->edge;
        if (!e || !edges.has(e))
          return failWith("Bad pointer detected (patch->edge).", e);
        if (!e->incPatches.contains(patch))
          return failWith("Inconsistent incident edge on a patch.", e);
        // In a ring the last tract's next is the head, so this comparison also proves that the
        // loop closes.
        if (t->next && t->next->firstNode() != t->lastNode())
          return failWith("Inconsistent patch boundary.", e);
        for (QRNNode* n : {t->firstNode(), t->lastNode()}) {
          if (!n || !n->incPatches.contains(patch))
            return failWith("Inconsistent incident node on a patch.", e);
          // A boundary node lists the patch, but the patch must not list it back: incNodes is kept
          // for nodes off the boundary.
          if (patch->incNodes.contains(n))
            return failWith("Boundary node marked as incident on a patch.", n);
        }
        t = t->next;
        if (t == loop->head || steps > edges.items.size() + 1)
          break;
      }
    }
    // The loops counted point into the surface and none share a target, so equal numbers mean that
    // each geometric loop is used exactly once. Three boundary loops with two topological partners
    // leave one missing.
    if (withGeometry != surface->boundaryLoops.size())
      return failWith("Missing topological loop.", patch);
    if (withGeometry == 0)
      return failWith("Patch without boundary.", patch);
  }
  for (std::size_t i = 0; i < patches.items.size(); ++i)
    if (patches.items[i]->checkIndex != static_cast<std::int32_t>(i))
      return failWith("Missing patch.", patches.items[i]);
  showProgress(70);

  // --- I: meshes and their vertices.
  AddressSet seen;
  // Named as near before their own mesh was walked: each must turn up.
  std::vector<const QRNMeshVert*> nearBeforeSeen;
  // Vertex-to-element and vertex-to-wire records; each must name a member
  // of a mesh walked below.
  std::size_t elementRecords = 0, wireRecords = 0;
  // Neighbours that follow from the incident elements and wires, and neighbours the vertex names
  // itself. The two sets must be equal. Both are reused for each vertex and cleared first.
  SmallSet expected, listed;
  for (QRNMesh* mesh : meshes) {
    if (mesh->getSkin() != this)
      return failWith("A mesh belongs to the wrong skin object.", mesh);
    // The dimension selects the rules below: 2 ties a vertex to its own mesh's elements, 1 forbids
    // elements of meshes without a patch, and 0 sets neither limit.
    const int dim = mesh->getDimension();
    if (dim < 0 || dim > 2)
      return failWith("Mesh with invalid dimension.", mesh);
    if (QRNGroup* g = mesh->getGroupPointer()) {
      // The group is looked up before it is asked for its meshes, as the mesh's pointer may name
      // one that was never registered.
      auto at = groupIndex.find(g);
      if (at == groupIndex.end() || groups[at->second] != g)
        return failWith("Inconsistent mesh group.", mesh);
      if (g->getWireMesh() != mesh && g->getSurfaceMesh() != mesh)
        return failWith("Bad pointer detected (mesh->group).", mesh);
      // Group meshes hold wires or elements but no vertices of their own; their ends and corners
      // belong to other meshes.
      if (mesh->firstVertex || mesh->numVertices != 0)
        return failWith("Global vertex found in group mesh.", mesh);
    }
    int walked = 0;
    for (QRNMeshVert* v = mesh->firstVertex; v; v = v->next) {
      // Catches a vertex held by two meshes, and also ends the walk when the list runs in a
      // circle.
      if (!seen.insert(v))
        return failWith("Duplicate mesh vertex.", v);
      ++walked;
      if (!pointFinite(v->coord()))
        return failWith("Invalid mesh vertex coordinates.", v);
      if (v->mesh != mesh)
        return failWith("Bad pointer detected (vertex->mesh).", v);
      if (chainBroken(v, mesh->firstVertex))
        return failWith("Inconsistent mesh vertex list.", v);
      expected.clear();
      for (const QRNMeshIncidentElem* n = v->incidentElements; n; n = n->next) {
        QRNMeshElem* e = n->elem;
        const int count = e ? e->numVerts : 0;
        int at = -1;
        // Finds v's corner in the element; the bound of 4 keeps the index within the corners
        // tested. A null element has a count of 0 and fails below.
        for (int i = 0; i < count && i < 4; ++i)
          if (e->verts[i] == v)
            at = i;
        if (at < 0)
          return failWith("Invalid vertex->element incidence.", e);
        // The neighbours are the corners before and after v. For corner 0 of a quadrilateral these
        // are 1 and 3, so the diagonal corner 2 is not expected as near.
        expected.add(e->verts[(at + 1) % count]);
        expected.add(e->verts[(at + count - 1) % count]);
        ++elementRecords;
        if (dim == 2 && e->mesh != mesh)
          return failWith("2D mesh vertex is adjacent to an element belonging to another mesh.", e);
        if (dim == 1 && !hasPatch(e->mesh))
          return failWith("Group element is adjacent to a non-common vertex.", e);
      }
      for (const QRNMeshIncidentWire* n = v->incidentWires; n; n = n->next) {
        QRNMeshWire* w = n->wire;
        if (!w || (w->verts[0] != v && w->verts[1] != v))
          return failWith("Invalid vertex->wire incidence.", v);
        // The wire's other end. SmallSet drops repeats, so a neighbour reached through both a wire
        // and an element counts once.
        expected.add(w->verts[0] == v ? w->verts[1] : w->verts[0]);
        ++wireRecords;
        // A wire can touch a 2D mesh vertex only if it lies on a suppressed edge, where the
        // surface mesh runs across.
        if (dim == 2) {
          QRNEdge* first = firstEdgeOf(w->mesh);
          if (!first)
            return failWith("Group wire is adjacent to a non-common vertex.", w);
          if (!first->suppressed)
            return failWith("Non-suppressed edge is adjacent to a 2D vertex.", w);
        }
      }
      listed.clear();
      int numListed = 0;
      // Near pointers are compared here, not followed. The failures in this loop set no object.
      for (const QRNMeshNearVert* n = v->nearVertices; n; n = n->next) {
        if (n->vert == v)
          return fail("Bad pointer (vertex->vertex).");
        // The neighbour may belong to a mesh that comes later in the order, so judgement waits
        // until all have been walked.
        if (!seen.contains(n->vert))
          nearBeforeSeen.push_back(n->vert);
        if (!expected.has(n->vert))
          return fail("Missing near vertex pointer.");
        if (!listed.add(n->vert))
          return fail("Duplicate near vertex pointer.");
        ++numListed;
      }
      // For a vertex in one triangle with corners v, a and b plus a wire from v to a, the expected
      // set is a and b, so the stored count must be 2.
      if (numListed != v->numNearVertices)
        return fail("Near vertex count is wrong.");
      // The loop above proved that nothing listed is unexpected; this one proves that nothing
      // expected is left out.
      for (const QRNMeshVert* x : expected.items()) {
        if (!listed.has(x)) {
          // Reports the first incident element or wire in place of the vertex. One of them exists
          // whenever something was expected.
          QRNObject* o = v;
          if (v->incidentElements)
            o = v->incidentElements->elem;
          else if (v->incidentWires)
            o = v->incidentWires->wire;
          return failWith("Wrong near vertex pointer.", o);
        }
      }
    }
    if (walked != mesh->numVertices)
      return failWith("Mesh vertex count is wrong.", mesh);
  }
  // All meshes have been walked by now, so a near vertex still unseen belongs to none of them.
  for (const QRNMeshVert* x : nearBeforeSeen)
    if (!seen.contains(x))
      return fail("Bad pointers detected (vertex->vertex).");

  // --- J: edge vertices.
  for (QRNEdge* edge : edges.items) {
    const unsigned count = edge->meshVertices.size();
    const char* text = nullptr;
    edge->meshVertices.forEach([&](QRNMeshVert* v) {
      if (text)
        return;
      if (!seen.contains(v)) {
        text = "Wrong mesh vertex detected in an edge.";
        return;
      }
      // The vertex belongs to the edge if the mesh of one of its incident wires lists the edge.
      // The whole edge list is searched, not just its first entry.
      bool onEdgeMesh = false;
      for (const QRNMeshIncidentWire* n = v->incidentWires; n && !onEdgeMesh; n = n->next)
        if (n->wire && n->wire->mesh)
          onEdgeMesh = std::find(n->wire->mesh->edges.begin(), n->wire->mesh->edges.end(), edge) !=
                       n->wire->mesh->edges.end();
      // An edge with a single mesh vertex is let through without such a wire.
      if (!onEdgeMesh && count != 1)
        text = "Wrong mesh vertex detected in an edge.";
    });
    if (text)
      return failWith(text, edge);
  }
  showProgress(80);

  // --- K: wires, elements and cell trees.
  AddressSet seenWires, seenElems;
  // Counted from the wire and element side, to be compared with the records counted from the
  // vertex side in the vertex phase.
  std::size_t wireEnds = 0, elementCorners = 0;
  for (QRNMesh* mesh : meshes) {
    if (auto* m1 = dynamic_cast<QRNMesh1D*>(mesh)) {
      if (m1->getGroupPointer() && firstEdgeOf(m1))
        return failWith("1D mesh having both a group and an edge.", mesh);
      if (QRNEdge* first = firstEdgeOf(m1)) {
        // The first edge listed by the mesh must name the mesh in return; without a first edge,
        // the mesh may hold no vertices.
        if (first->mesh != m1)
          return failWith("Inconsistent mesh->edge pointer.", first);
      } else if (m1->firstVertex) {
        return failWith("Mesh vertex belongs to 1D group mesh.", mesh);
      }
      int walked = 0;
      for (QRNMeshWire* w = m1->firstWire; w; w = w->next) {
        if (!seenWires.insert(w))
          return failWith("Duplicate mesh wire.", w);
        ++walked;
        if (w->getParameters() != self)
          return failWith("A mesh wire belongs to the wrong skin object.", w);
        if (w->mesh != m1)
          return failWith("Bad pointer detected (wire->mesh).", w);
        if (chainBroken(w, m1->firstWire))
          return failWith("Inconsistent mesh wire list.", w);
        // Two null ends are equal too and are reported here as degenerate.
        if (w->verts[0] == w->verts[1])
          return failWith("Degenerate wire.", w);
        // The reverse of the vertex phase: there each record had to name a wire using the vertex,
        // here each wire end needs a record and a near link to the other end.
        for (int k = 0; k < 2; ++k) {
          QRNMeshVert* end = w->verts[k];
          if (!end || !seen.contains(end))
            return failWith("Bad pointer detected (wire->vertex).", w);
          if (!hasIncidentWire(end, w))
            return fail("Missing vertex->wire incidence.");
          if (!hasNear(end, w->verts[1 - k]))
            return fail("Missing near vertex incidence along a wire.");
        }
        wireEnds += 2;
      }
      if (walked != m1->numWires)
        return failWith("Mesh wire count is wrong.", mesh);
      continue;
    }
    auto* m2 = dynamic_cast<QRNMesh2D*>(mesh);
    // A mesh that is neither kind has no wires or elements to walk.
    if (!m2)
      continue;
    if (m2->getGroupPointer() && hasPatch(m2))
      return failWith("2D mesh having both a group and a patch.", mesh);
    for (QRNPatch* p : m2->patches)
      if (p && (!patches.has(p) || p->mesh != m2))
        return failWith("Inconsistent mesh->patch pointer.", p);
    if (m2->getGroupPointer() && m2->firstVertex)
      return failWith("Mesh vertex belongs to 2D group mesh.", mesh);
    // Constraints and the front loop must be gone from a mesh that is to pass.
    if (!m2->constraints.empty())
      return failWith("Residual mesh constraint found.", mesh);
    if (m2->frontLoop)
      return failWith("Residual mesh loop (front) found.", mesh);
    for (double c : m2->boundingRectangle)
      if (!std::isfinite(c))
        return failWith("Invalid mesh bounding box.", mesh);
    // Collects the cells reached from the root; the element walk below accepts no other cell.
    PointerSet cells;
    if (QRNMesh2DCell* root = m2->cellRoot) {
      // Breadth first, so a cell's child links are checked before the children are taken from the
      // queue.
      std::deque<QRNMesh2DCell*> queue{root};
      bool first = true;
      while (!queue.empty()) {
        QRNMesh2DCell* c = queue.front();
        queue.pop_front();
        cells.insert(c);
        // The root must start at the mesh's first element and end at one with no successor, so it
        // spans the whole list. Any other cell needs a parent.
        if ((!c->parent && !first) ||
            (first && (c->first != m2->firstElement || (c->last && c->last->next))))
          return failWith("Root cell is not root of cell tree.", mesh);
        if (first && c->count != m2->numTriangles + m2->numQuadrilaterals)
          return failWith("Some elements outside the cell tree.", mesh);
        first = false;
        if (c->parent && c->parent->low != c && c->parent->high != c)
          return failWith("Invalid cell tree.", mesh);
        if (!c->first || !c->last || c->first->mesh != m2 || c->last->mesh != m2)
          return failWith("Invalid element in cell", mesh);
        // -1 marks a leaf. It has no children, and the elements from first to last must name it as
        // their cell.
        if (c->splitAxis == -1) {
          if (c->low || c->high)
            return failWith("Missing split coordinate index.", mesh);
          for (QRNMeshElem* e = c->first; e; e = e->next) {
            if (e->cell != c)
              return failWith("Wrong elem-cell relationship.", mesh);
            if (e == c->last)
              break;
          }
          continue;
        }
        if (c->splitAxis < 0 || c->splitAxis > 2)
          return failWith("Invalid split coordinate index.", mesh);
        if (!c->low || !c->high)
          return failWith("Missing child cell.", mesh);
        if (c->low->parent != c || c->high->parent != c)
          return failWith("Invalid cell tree.", mesh);
        // A cell's elements form one run of the mesh's list, cut in two by its children. With 10
        // elements, a low child of 6 and a high child of 4 pass, and high must begin at the
        // seventh.
        if (c->low->count + c->high->count != c->count)
          return failWith("Invalid elem count in cell.", mesh);
        if (c->low->first != c->first || c->high->last != c->last || !c->low->last ||
            c->high->first != c->low->last->next)
          return failWith("Invalid elements in cell tree.", mesh);
        queue.push_back(c->low);
        queue.push_back(c->high);
      }
    }
    int triangles = 0, quads = 0;
    for (QRNMeshElem* e = m2->firstElement; e; e = e->next) {
      const int n = e->numVerts;
      // Comes before any corner is read, as n is the bound for verts and adjacent below.
      if (n != 3 && n != 4)
        return failWith("Mesh element with an incorrect number of sides.", e);
      if (!seenElems.insert(e))
        return failWith("Duplicate mesh element.", e);
      (n == 3 ? triangles : quads) += 1;
      if (e->getParameters() != self)
        return failWith("A mesh element belongs to the wrong skin object.", e);
      if (e->mesh != m2)
        return failWith("Bad pointer detected (element->mesh).", e);
      if (chainBroken(e, m2->firstElement))
        return failWith("Inconsistent mesh element list.", e);
      // With a cell tree each element must name one of its cells; without a tree the pointer must
      // be null.
      if (m2->cellRoot ? !cells.contains(e->cell) : e->cell != nullptr)
        return failWith("Invalid elem->cell pointer.", e);
      for (int i = 0; i < n; ++i) {
        QRNMeshVert* v = e->verts[i];
        QRNMeshVert* w = e->verts[(i + 1) % n];
        // Compares the corner with all the others. Corner 0 of a quadrilateral is held against 1,
        // 2 and 3; in a triangle the step of 2 already reaches the previous corner, so the last
        // test is for n = 4.
        if (v == w || v == e->verts[(i + 2) % n] || (n == 4 && v == e->verts[(i + n - 1) % n]))
          return failWith("Degenerate element.", e);
        if (!v || !seen.contains(v))
          return failWith("Bad pointer detected (element->vertex).", e);
        if (!hasIncidentElem(v, e))
          return failWith("Missing vertex->element incidence.", e);
        if (!hasNear(v, w))
          return fail("Missing near vertex incidence along an element.");
        // Each neighbour recorded on side i must itself have a side joining the same two vertices,
        // in either direction.
        for (const QRNMeshAdjElem* a = e->adjacent[i]; a; a = a->next)
          if (!a->elem || sideJoining(a->elem, v, w) < 0)
            return fail("Inconsistent element-element incidence relation.");
        // Corners on vertices of lower dimension may be shared between meshes; a vertex of a 2D
        // mesh may not.
        if (v->mesh && v->mesh->getDimension() == 2 && v->mesh != m2)
          return failWith("Mesh element has a vertex belonging to another mesh.", e);
        for (const QRNMeshIncidentElem* x = v->incidentElements; x; x = x->next) {
          QRNMeshElem* other = x->elem;
          if (!other || other == e)
            continue;
          const int side = sideJoining(other, v, w);
          // The reverse test: elements that share a side must list each other. Where three meet on
          // one side, each must list the other two.
          if (side >= 0 && (!inAdjacency(e->adjacent[i], other) || !inAdjacency(other->adjacent[side], e)))
            return failWith("Missing element-element incidence relation.", e);
        }
      }
      elementCorners += static_cast<std::size_t>(n);
    }
    if (triangles != m2->numTriangles)
      return failWith("Mesh triangle count is wrong.", mesh);
    if (quads != m2->numQuadrilaterals)
      return failWith("Mesh quadrilateral count is wrong.", mesh);
  }
  // Each wire end and element corner walked above has its record at its
  // vertex; a vertex holding more records names a wire or element of no
  // mesh, or one twice (which is no fault).
  const auto recordsName = [&](auto records, const AddressSet& members) {
    // Goes over the vertices again and asks the given test about each one, stopping at the first
    // that fails.
    for (QRNMesh* mesh : meshes)
      for (const QRNMeshVert* v = mesh->firstVertex; v; v = v->next)
        if (!records(v, members))
          return false;
    return true;
  };
  // The second walk is made only when the counts differ. Each wire end is known to have a record,
  // so equal totals leave no room for a stray one. Ten wires give 20 ends: with 21 records the
  // walk decides whether the extra one names an unknown wire or repeats a known one.
  if (wireRecords != wireEnds && !recordsName(
                                     [](const QRNMeshVert* v, const AddressSet& members) {
                                       for (const QRNMeshIncidentWire* n = v->incidentWires; n; n = n->next)
                                         if (!members.contains(n->wire))
                                           return false;
                                       return true;
                                     },
                                     seenWires))
    return fail("Bad pointers detected (vertex->wire).");
  // Same reasoning for corners: a triangle adds 3 and a quadrilateral 4, and a surplus of records
  // starts the search for an element outside the walked meshes.
  if (elementRecords != elementCorners && !recordsName(
                                              [](const QRNMeshVert* v, const AddressSet& members) {
                                                for (const QRNMeshIncidentElem* n = v->incidentElements; n;
                                                     n = n->next)
                                                  if (!members.contains(n->elem))
                                                    return false;
                                                return true;
                                              },
                                              seenElems))
    return fail("Bad pointers detected (vertex->element).");
  // Reached only when no defect was found, so 100 also signals success to the host.
  showProgress(100);
  return true;
}
