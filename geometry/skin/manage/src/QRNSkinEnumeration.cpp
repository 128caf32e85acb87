// The one walk order over the skin's meshes ("MFPGSI "): counts, element
// and wire lists, coordinate arrays, numbering and the writers' emptiness
// tests. Patch and edge visited marks make a mesh that serves several
// patches (edges) be walked once, at its first one in list order.

#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinDetails.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshRef.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNUSSCell.h>

#include <algorithm>

// The order of the letters is the order of every walk. The trailing blank is no padding:
// `letterOf` returns it for entities without a group record, so these are reached in the last
// round.
const char* const QRNSkin::meshType = "MFPGSI ";

char QRNSkin::letterOf(int groupNumber) const
{
  auto found = groupMap.find(groupNumber);
  return found == groupMap.end() || !found->second ? ' ' : found->second->elementType;
}

// The marks live in the patches themselves, so only one patch walk can be under way at a time: a
// callback that starts another would reset the marks of the outer one.
void QRNSkin::clearPatchMarks()
{
  patchList.forEach([](QRNPatch* p) {
    if (p)
      p->visited = false;
  });
}

void QRNSkin::clearEdgeMarks()
{
  edgeList.forEach([](QRNEdge* e) {
    if (e)
      e->visited = false;
  });
}

namespace {

// Every patch (edge) the mesh serves, and the entity the walk is at.
template <typename Mesh, typename Entity>
void markServed(Mesh* mesh, Entity* first, std::vector<Entity*> Mesh::*served)
{
  // Set apart from the loop because the mesh may be null or may not list this entity; without it
  // the entity would be taken up again in a later round.
  first->visited = true;
  if (mesh)
    for (Entity* e : mesh->*served)
      if (e)
        e->visited = true;
}

void markServed(QRNMesh2D* mesh, QRNPatch* first)
{
  markServed(mesh, first, &QRNMesh2D::patches);
}

void markServed(QRNMesh1D* mesh, QRNEdge* first)
{
  markServed(mesh, first, &QRNMesh1D::edges);
}

bool hasElements(const QRNMesh2D* mesh)
{
  return mesh && mesh->numTriangles + mesh->numQuadrilaterals > 0;
}

bool hasWires(const QRNMesh1D* mesh)
{
  return mesh && mesh->numWires > 0;
}

}  // namespace

// For each letter the groups' own surface meshes come first, then the patch meshes. Marks last
// through all letters, so a mesh serving patches of groups M and P is visited once, in the M round
// and with the M patch's group number, even if the P patch stands earlier in the list. g = 0 takes
// all groups.
void QRNSkin::walkElements(int g, const std::function<void(QRNMeshElem*, int)>& visit)
{
  clearPatchMarks();
  for (const char* letter = meshType; *letter; ++letter) {
    groupList.forEach([&](QRNGroup* group) {
      if (!group || group->elementType != *letter)
        return;
      QRNMesh2D* mesh = group->getSurfaceMesh();
      if (!mesh || (g != 0 && mesh->getGroup() != g))
        return;
      for (QRNMeshElem* e = mesh->firstElement; e; e = e->next)
        visit(e, group->id);
    });
    patchList.forEach([&](QRNPatch* patch) {
      if (!patch || patch->visited || letterOf(patch->group) != *letter)
        return;
      // Marking may precede the group test because that test asks the mesh, not the patch: every
      // other patch served by this mesh would get the same answer.
      markServed(patch->mesh, patch);
      if (!patch->mesh || (g != 0 && patch->mesh->getGroup() != g))
        return;
      for (QRNMeshElem* e = patch->mesh->firstElement; e; e = e->next)
        visit(e, patch->group);
    });
  }
}

// Wires from a group's own mesh arrive with a null edge, which is how a callback tells them from
// edge wires. With `coordinates` set, marks are reset for each letter, so a mesh shared by edges
// in groups of different letters is visited once per letter instead of once overall.
void QRNSkin::walkWires(int g, bool coordinates, const std::function<void(QRNMeshWire*, int, QRNEdge*)>& visit)
{
  clearEdgeMarks();
  for (const char* letter = meshType; *letter; ++letter) {
    if (coordinates)
      clearEdgeMarks();
    groupList.forEach([&](QRNGroup* group) {
      if (!group || group->elementType != *letter || (g != 0 && g != group->id))
        return;
      if (QRNMesh1D* mesh = group->getWireMesh())
        for (QRNMeshWire* w = mesh->firstWire; w; w = w->next)
          visit(w, group->id, nullptr);
    });
    edgeList.forEach([&](QRNEdge* edge) {
      // Group -1 is left out even when g is 0. The filter stands before the marking, so an edge of
      // another group cannot use up a shared mesh that an edge of group g still has to deliver.
      if (!edge || edge->group == -1 || (g != 0 && edge->group != g))
        return;
      if (coordinates && edge->group <= 0)
        return;
      if (letterOf(edge->group) != *letter || edge->visited || !edge->mesh)
        return;
      markServed(edge->mesh, edge);
      for (QRNMeshWire* w = edge->mesh->firstWire; w; w = w->next)
        visit(w, edge->group, edge);
    });
  }
}

// Counts patches, not meshes: two patches served by one mesh add 2.
int QRNSkin::getNMeshedPatches(int g)
{
  int n = 0;
  patchList.forEach([&](QRNPatch* p) {
    if (p && (g == 0 || p->group == g))
      ++n;
  });
  return n;
}

// Sums the counters kept in the meshes instead of following the wire chains. A negative g gives 0.
int QRNSkin::getNumMeshWires(int g)
{
  if (g < 0)
    return 0;
  int n = 0;
  groupList.forEach([&](QRNGroup* group) {
    if (group && (g == 0 || group->id == g) && group->getWireMesh())
      n += group->getWireMesh()->numWires;
  });
  clearEdgeMarks();
  edgeList.forEach([&](QRNEdge* edge) {
    // An edge outside group g returns before it marks anything. If edges of groups 1 and 2 share a
    // mesh of 10 wires, g = 1 and g = 2 each give 10, while g = 0 gives 10 and not 20.
    if (!edge || edge->visited || (g != 0 && edge->group != g))
      return;
    markServed(edge->mesh, edge);
    if (edge->mesh)
      n += edge->mesh->numWires;
  });
  return n;
}

// Common part of the triangle and quadrilateral counts; `quads` picks the counter. Patches are
// chosen by their own group number, and a shared mesh is added once.
int QRNSkin::countElements(int g, bool quads)
{
  if (g < 0)
    return 0;
  auto count = [quads](const QRNMesh2D* mesh) {
    return mesh ? (quads ? mesh->numQuadrilaterals : mesh->numTriangles) : 0;
  };
  int n = 0;
  groupList.forEach([&](QRNGroup* group) {
    if (group && (g == 0 || group->id == g))
      n += count(group->getSurfaceMesh());
  });
  clearPatchMarks();
  patchList.forEach([&](QRNPatch* patch) {
    if (!patch || patch->visited || (g != 0 && patch->group != g))
      return;
    markServed(patch->mesh, patch);
    n += count(patch->mesh);
  });
  return n;
}

int QRNSkin::getNumMeshTriangles(int g)
{
  return countElements(g, false);
}

int QRNSkin::getNumMeshQuads(int g)
{
  return countElements(g, true);
}

// Each mesh's own counter is added once, edge meshes before patch meshes, with separate marks for
// the two kinds.
int QRNSkin::getNumMeshVertices()
{
  int n = globalMesh ? globalMesh->numVertices : 0;
  clearEdgeMarks();
  edgeList.forEach([&](QRNEdge* edge) {
    if (!edge || edge->visited)
      return;
    markServed(edge->mesh, edge);
    if (edge->mesh)
      n += edge->mesh->numVertices;
  });
  clearPatchMarks();
  patchList.forEach([&](QRNPatch* patch) {
    if (!patch || patch->visited)
      return;
    markServed(patch->mesh, patch);
    if (patch->mesh)
      n += patch->mesh->numVertices;
  });
  return n;
}

std::vector<QRNMeshElem*> QRNSkin::getMeshElements(int g)
{
  std::vector<QRNMeshElem*> out;
  walkElements(g, [&](QRNMeshElem* e, int) { out.push_back(e); });
  return out;
}

// The numbers are zero-based walk positions, not the values `enumerateElements` stores. The result
// follows the walk, not the request, and repeats are kept: {5, 2, 2} returns element 2 twice and
// then element 5. Positions past the end are silently dropped.
std::vector<QRNMeshElem*> QRNSkin::getMeshElements(const std::vector<int>& numbers)
{
  std::vector<QRNMeshElem*> out;
  int number = 0;
  walkElements(0, [&](QRNMeshElem* e, int) {
    for (int wanted : numbers)
      if (wanted == number)
        out.push_back(e);
    ++number;
  });
  return out;
}

std::vector<QRNMeshWire*> QRNSkin::getMeshWires(int g)
{
  std::vector<QRNMeshWire*> out;
  walkWires(g, false, [&](QRNMeshWire* w, int, QRNEdge*) { out.push_back(w); });
  return out;
}

// The order is global mesh, edges, patches, groups. The global mesh's vertices are returned
// whatever g is.
std::vector<QRNMeshVert*> QRNSkin::getMeshVertices(int g)
{
  std::vector<QRNMeshVert*> out;
  auto take = [&out](const QRNMesh* mesh) {
    if (mesh)
      for (QRNMeshVert* v = mesh->firstVertex; v; v = v->next)
        out.push_back(v);
  };
  take(globalMesh);
  clearEdgeMarks();
  edgeList.forEach([&](QRNEdge* edge) {
    if (!edge || edge->visited)
      return;
    if (g != 0) {
      // An edge can belong to several groups, so membership in its group list decides here, not
      // its single group number.
      const std::vector<int> groups = edge->getGroupList();
      if (std::find(groups.begin(), groups.end(), g) == groups.end())
        return;
    }
    markServed(edge->mesh, edge);
    take(edge->mesh);
  });
  clearPatchMarks();
  patchList.forEach([&](QRNPatch* patch) {
    if (!patch || patch->visited || (g != 0 && patch->group != g))
      return;
    markServed(patch->mesh, patch);
    take(patch->mesh);
  });
  groupList.forEach([&](QRNGroup* group) {
    if (!group || (g != 0 && group->id != g))
      return;
    take(group->getWireMesh());
    take(group->getSurfaceMesh());
  });
  return out;
}

// Returns the first candidate within the mesh tolerance, which need not be the nearest. The cell
// search sees only vertices entered in the grid, so an unfilled grid gives null where the full
// search could still find one.
QRNMeshVert* QRNSkin::getMeshVert(const QRNReal3D& p, bool useCells)
{
  const double t = meshTolerance;
  std::vector<QRNMeshVert*> candidates;
  if (useCells) {
    std::vector<int> cells;
    details::ussCellPoints(cellGrid, cells, p, t);
    // Cells come as triples. Comparing c + 2 with the size avoids subtracting from an unsigned
    // size that may be 0.
    for (std::size_t c = 0; c + 2 < cells.size(); c += 3) {
      const std::vector<QRNMeshVert*> verts = cellGrid.getMeshVerts(cells[c], cells[c + 1], cells[c + 2]);
      candidates.insert(candidates.end(), verts.begin(), verts.end());
    }
  } else {
    candidates = getMeshVertices(0);
  }
  for (QRNMeshVert* v : candidates)
    if (v && coincide(v->coord(), p, t))
      return v;
  return nullptr;
}

// Each element takes 15 numbers: vertex count, four points of three coordinates, double-face flag
// and group. Element i thus starts at 15 * i.
std::vector<double> QRNSkin::getMeshElementsCoordinates()
{
  std::vector<double> out;
  walkElements(0, [&out](QRNMeshElem* e, int group) {
    const int n = e->numVerts;
    out.push_back(n);
    // Always four points: a triangle fills the fourth with zeros, so the record length does not
    // depend on the shape.
    for (int i = 0; i < 4; ++i) {
      if (i < n && e->verts[i]) {
        const QRNReal3D& c = e->verts[i]->coord();
        out.insert(out.end(), {c.x, c.y, c.z});
      } else {
        out.insert(out.end(), {0.0, 0.0, 0.0});
      }
    }
    out.push_back(e->doubleFace ? 1.0 : 0.0);
    out.push_back(group);
  });
  return out;
}

// Each wire gives its vertex coordinates followed by its group number. A null vertex is written as
// zeros to keep later values in place.
std::vector<double> QRNSkin::getMeshWireCoordinates()
{
  std::vector<double> out;
  walkWires(0, true, [&out](QRNMeshWire* w, int group, QRNEdge*) {
    for (QRNMeshVert* v : w->verts) {
      if (v) {
        const QRNReal3D& c = v->coord();
        out.insert(out.end(), {c.x, c.y, c.z});
      } else {
        out.insert(out.end(), {0.0, 0.0, 0.0});
      }
    }
    out.push_back(group);
  });
  return out;
}

// Numbers start at 1, while `getMeshElement` counts from 0: as long as the meshes are unchanged,
// the element at position 4 carries number 5.
int QRNSkin::enumerateElements()
{
  int n = 0;
  walkElements(0, [&n](QRNMeshElem* e, int) { e->number = ++n; });
  return n;
}

bool QRNSkin::getMeshElement(int i, QRNMeshElem*& e)
{
  if (i < 0)
    return false;
  int number = 0;
  QRNMeshElem* found = nullptr;
  // The walk has no way to stop early, so it runs to the end after the hit. The counter passes i
  // once, hence `found` is not overwritten.
  walkElements(0, [&](QRNMeshElem* element, int) {
    if (number++ == i)
      found = element;
  });
  if (!found)
    return false;
  e = found;
  return true;
}

// On failure edge and group are null but w keeps its former value, so the return value must be
// checked before w is used. A negative i matches nothing.
bool QRNSkin::getMeshWire(int i, QRNMeshWire*& w, QRNEdge*& edge, QRNGroup*& group)
{
  edge = nullptr;
  group = nullptr;
  // Wire i of every diagnostic (position i of getMeshWires(0)), with its
  // edge or the group whose own mesh holds it.
  int number = 0;
  bool found = false;
  walkWires(0, false, [&](QRNMeshWire* x, int groupNumber, QRNEdge* owner) {
    if (found || number++ != i)
      return;
    found = true;
    w = x;
    edge = owner;
    group = owner ? nullptr : getGroup(groupNumber);
  });
  return found;
}

// True when nothing of the given type exists. Sources are tried in turn, and each stage returns or
// is skipped once something is found: group meshes, patches, equipment references, then wires and
// canonical objects for the types that allow them. Asking for M accepts F as well.
bool QRNSkin::SRFMeshIsEmpty(char letter)
{
  auto matches = [letter](char type) { return type == letter || (letter == 'M' && type == 'F'); };
  bool found = false;
  groupList.forEach([&](QRNGroup* g) {
    if (!found && g && matches(g->elementType) && hasElements(g->getSurfaceMesh()))
      found = true;
  });
  if (found)
    return false;
  clearPatchMarks();
  patchList.forEach([&](QRNPatch* p) {
    if (found || !p || p->visited || !matches(letterOf(p->group)))
      return;
    markServed(p->mesh, p);
    found = hasElements(p->mesh);
  });
  if (found)
    return false;
  std::vector<QRNMeshRef*> equipment;
  meshRefList.forEach([&](QRN::CompGeom::Utility::Object* o) {
    auto* ref = dynamic_cast<QRNMeshRef*>(o);
    if (ref && ref->attributeSet().hasAttribute("EQUIPMENT"))
      equipment.push_back(ref);
  });
  // Runs over all three lists of each equipment reference. Callers pick their kind of object by
  // dynamic_cast, so an object of another kind is simply ignored.
  auto eachRefObject = [&](const std::function<void(QRN::CompGeom::Utility::Object*)>& visit) {
    for (QRNMeshRef* ref : equipment)
      for (auto* list : {&ref->edgeMeshes, &ref->patchMeshes, &ref->canonicalObjects})
        list->forEach(visit);
  };
  eachRefObject([&](QRN::CompGeom::Utility::Object* o) {
    auto* mesh = dynamic_cast<QRNMesh2D*>(o);
    if (!found && mesh && matches(letterOf(mesh->getGroup())) && hasElements(mesh))
      found = true;
  });
  // For M, surface elements alone decide; wires of that type are the concern of `SGMMeshIsEmpty`.
  if (found || letter == 'M')
    return !found;
  // Type P also counts as present through wires alone. No visited marks are needed, as meeting a
  // shared mesh twice does not alter a yes or no.
  if (letter == 'P') {
    groupList.forEach([&](QRNGroup* g) {
      if (!found && g && g->elementType == 'P' && hasWires(g->getWireMesh()))
        found = true;
    });
    edgeList.forEach([&](QRNEdge* e) {
      if (!found && e && letterOf(e->group) == 'P' && groupMap.count(e->group) && hasWires(e->mesh))
        found = true;
    });
    eachRefObject([&](QRN::CompGeom::Utility::Object* o) {
      auto* mesh = dynamic_cast<QRNMesh1D*>(o);
      if (!found && mesh && letterOf(mesh->getGroup()) == 'P' && groupMap.count(mesh->getGroup()) &&
          hasWires(mesh))
        found = true;
    });
  }
  if (!found && (letter == 'P' || letter == 'G' || letter == 'S')) {
    auto validCanonical = [&](QRN::CompGeom::Utility::Object* o) {
      auto* c = dynamic_cast<QRNMeshCanonicalObj*>(o);
      // The object's group must be of the requested type, and the object itself must accept that
      // letter as valid.
      if (!found && c && groupMap.count(c->getGroup()) && letterOf(c->getGroup()) == letter && c->isValid(letter))
        found = true;
    };
    canonicalObjList.forEach(validCanonical);
    eachRefObject(validCanonical);
  }
  return !found;
}

// The wire counterpart for groups of type M or F. With `harness` true only edges can make it
// non-empty; group wire meshes and equipment are consulted only for the non-harness question.
bool QRNSkin::SGMMeshIsEmpty(bool harness)
{
  auto isM = [](char type) { return type == 'M' || type == 'F'; };
  bool found = false;
  if (!harness)
    groupList.forEach([&](QRNGroup* g) {
      if (!found && g && isM(g->elementType) && hasWires(g->getWireMesh()))
        found = true;
    });
  edgeList.forEach([&](QRNEdge* e) {
    if (found || !e || e->group == -1 || !groupMap.count(e->group) || !isM(letterOf(e->group)) ||
        !hasWires(e->mesh))
      return;
    // Equality sorts the edges into two separate sets: those carrying the harness name attribute
    // answer harness = true, those without it answer false.
    if (e->attributeSet().hasAttribute(QRNHarness::HARNESS_NAME) == harness)
      found = true;
  });
  if (!harness && !found)
    meshRefList.forEach([&](QRN::CompGeom::Utility::Object* o) {
      auto* ref = dynamic_cast<QRNMeshRef*>(o);
      if (found || !ref || !ref->attributeSet().hasAttribute("EQUIPMENT"))
        return;
      for (auto* list : {&ref->edgeMeshes, &ref->patchMeshes, &ref->canonicalObjects})
        list->forEach([&](QRN::CompGeom::Utility::Object* x) {
          // A cast that fails yields null, which `hasWires` takes as no wires, so surface meshes
          // and canonical objects drop out here.
          if (hasWires(dynamic_cast<QRNMesh1D*>(x)))
            found = true;
        });
    });
  return !found;
}
