// Editing the skin's mesh one piece at a time through the skin-wide element,
// wire and canonical-object numbers: the lookups are the enumeration's, the
// work is the mesh classes'. Indices from the client are checked here, since
// the mesh routines trust theirs.

#include "SkinMeshEditing.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshCanonicalCone.h>
#include <SkinForge/QRNMeshCanonicalEllipse.h>
#include <SkinForge/QRNMeshCanonicalNURBSSurface.h>
#include <SkinForge/QRNMeshCanonicalObj.h>
#include <SkinForge/QRNMeshCanonicalSphere.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SurfKit/QRNCone.h>
#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNDisk.h>
#include <SurfKit/QRNGeometricalObject.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSphere.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

// Both vertex moves walk this one list, so a vertex reached through an element and one reached
// through a wire drop the same check results.
const int kMovedVertexChecks[] = {3, 4, 5, 6, 9, 12};

// Refuses a null element, an index outside the element's own corners or the four slots, and an
// empty slot: index 3 fails on a triangle and passes on a quadrilateral whose fourth corner is
// set. Just corner j is tested, so a caller that also needs the far end of the side tests sideEnd
// itself.
bool validIndex(const QRNMeshElem* e, int j)
{
  return e && j >= 0 && j < e->numVerts && j < 4 && e->verts[j];
}

// The element's sides: a vertex index j and its sideEnd.
QRNMeshVert* sideEnd(const QRNMeshElem* e, int j)
{
  // The modulo closes the loop: side 2 of a triangle ends at (2 + 1) % 3 = 0. A corner count of
  // zero would divide by zero, so validIndex has to pass first.
  return e->verts[(j + 1) % e->numVerts];
}

// a and b are still joined by a wire or an element other than `except`.
bool stillJoined(const QRNMeshVert* a, const QRNMeshVert* b, const QRNMeshWire* except)
{
  // Whatever joins the two has a among its vertices, so a's incidence lists are enough, provided
  // they are up to date. Either end of a wire may be b, because the wire's direction is arbitrary.
  for (const QRNMeshIncidentWire* n = a->incidentWires; n; n = n->next)
    if (n->wire && n->wire != except && (n->wire->verts[0] == b || n->wire->verts[1] == b))
      return true;
  // The search covers all corners of the element and not just a's neighbours, so opposite corners
  // of a quadrilateral count as joined as well.
  for (const QRNMeshIncidentElem* n = a->incidentElements; n; n = n->next)
    if (n->elem && std::find(n->elem->verts, n->elem->verts + n->elem->numVerts, b) != n->elem->verts + n->elem->numVerts)
      return true;
  return false;
}

// A null mesh and a mesh without display data are passed over, so callers need not ask first.
void refreshDisplay(QRNMesh* mesh)
{
  if (mesh && mesh->getDisplayData())
    mesh->getDisplayData()->refresh();
}

}  // namespace

// Nothing but the reference is kept, so the skin's own members below can build one of these for
// the length of a single call.
SkinMeshEditing::SkinMeshEditing(QRNSkin& s) : skin(s) {}

int SkinMeshEditing::flipMeshEdge(int element, int side)
{
  QRNMeshElem* e = nullptr;
  if (!skin.getMeshElement(element, e))
    return 0;
  // This picks the skin's overload that takes the element itself. Passing the number on would come
  // straight back here through QRNSkin::flipMeshEdge(int, int).
  return skin.flipMeshEdge(e, side);
}

bool SkinMeshEditing::collapseMeshEdge(int element, int side)
{
  QRNMeshElem* e = nullptr;
  // The order of the tests matters: the lookup fills e, validIndex proves that the corner exists,
  // and after that sideEnd may index with it.
  if (!skin.getMeshElement(element, e) || !validIndex(e, side) || !sideEnd(e, side))
    return false;
  // mergeVertices answers 0 for success, hence the comparison that turns its code into this
  // method's true.
  return QRNMesh::mergeVertices(e->verts[side], sideEnd(e, side), skin.getGlobalMesh(), false, nullptr, nullptr,
                              false) == 0;
}

bool SkinMeshEditing::collapseMeshElement(int element)
{
  QRNMeshElem* e = nullptr;
  if (!skin.getMeshElement(element, e))
    return false;
  QRNMesh2D::collapseElem(e, skin.getGlobalMesh());
  return true;
}

bool SkinMeshEditing::collapseMeshElements(std::vector<int> elements)
{
  // The numbers become pointers before the first collapse, since a number looked up after the mesh
  // has changed need not name the same element.
  std::vector<QRNMeshElem*> list = skin.getMeshElements(elements);
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Spent entries are set to null further down and not erased, which keeps this index loop valid
    // while the list thins out.
    QRNMeshElem* e = list[i];
    if (!e)
      continue;
    // Counts the corners that do not sit on a two-dimensional mesh; a corner without a mesh counts
    // too. Corners on meshes of dimension 2, 2 and 1 give 1 and the collapse goes ahead, while 2,
    // 1 and none give 2 and the element is passed over.
    int offMesh = 0;
    for (int k = 0; k < e->numVerts && k < 4; ++k)
      if (e->verts[k] && (!e->verts[k]->mesh || e->verts[k]->mesh->getDimension() != 2))
        ++offMesh;
    if (offMesh >= 2)
      continue;
    // The neighbours are gathered before the collapse, because the adjacency lists hang on the
    // element that is about to go.
    std::set<QRNMeshElem*> neighbours;
    for (int s = 0; s < e->numVerts && s < 4; ++s)
      for (const QRNMeshAdjElem* a = e->adjacent[s]; a; a = a->next)
        neighbours.insert(a->elem);
    // The element itself too: a number given twice must not reach it once it is gone.
    neighbours.insert(e);
    // A listed element that shares a side with a collapsed one is left out of the rest of the run.
    // With A, B and C listed and B beside A, the collapse of A strikes out B, and C still gets its
    // turn.
    for (QRNMeshElem*& entry : list)
      if (neighbours.count(entry))
        entry = nullptr;
    QRNMesh2D::collapseElem(e, skin.getGlobalMesh());
    // A collapse may take more elements with it than its side neighbours.
    const std::vector<QRNMeshElem*> all = skin.getMeshElements(0);
    // Entries are matched against the live elements by address alone, so one that has gone is
    // never dereferenced. The price is a fresh enumeration of the skin after each collapse.
    const std::set<QRNMeshElem*> live(all.begin(), all.end());
    for (QRNMeshElem*& entry : list)
      if (entry && !live.count(entry))
        entry = nullptr;
  }
  return true;
}

bool SkinMeshEditing::splitMeshElement(int element)
{
  QRNMeshElem* e = nullptr;
  if (!skin.getMeshElement(element, e))
    return false;
  // An element that belongs to no mesh stays whole, and the answer is still true: false is kept
  // for a number that does not resolve.
  if (e->mesh)
    e->mesh->splitWithCross(e, skin.getGlobalMesh(), nullptr, 0);
  return true;
}

bool SkinMeshEditing::splitMeshElements(const std::vector<int>& elements)
{
  // A split replaces the element, so one named twice is split once.
  std::set<QRNMeshElem*> done;
  for (QRNMeshElem* e : skin.getMeshElements(elements))
    if (e->mesh && done.insert(e).second)
      e->mesh->splitWithCross(e, skin.getGlobalMesh(), nullptr, 0);
  return true;
}

bool SkinMeshEditing::splitMeshElements(const std::vector<int>& elements, const std::vector<char>& codes)
{
  // The whole selection goes to the mesh class in one call together with its codes, unlike the
  // overload above, which splits element by element. The answer is true whatever submesh made of
  // it.
  QRNMesh2D::submesh(skin.getMeshElements(elements), codes, skin.getGlobalMesh());
  return true;
}

bool SkinMeshEditing::splitMeshEdge(int element, int side)
{
  QRNMeshElem* e = nullptr;
  // A side is named by its first corner, so the test for a valid corner index serves as the test
  // for a valid side.
  if (!skin.getMeshElement(element, e) || !validIndex(e, side))
    return false;
  if (e->mesh)
    e->mesh->splitEdge(e, side, skin.getGlobalMesh(), nullptr, false);
  return true;
}

bool SkinMeshEditing::removeMeshElement(int element)
{
  QRNMeshElem* e = nullptr;
  if (!skin.getMeshElement(element, e))
    return false;
  if (e->mesh)
    e->mesh->elimElem(e);
  return true;
}

bool SkinMeshEditing::removeMeshElements(std::vector<int> elements)
{
  std::set<QRNMeshElem*> done;
  for (QRNMeshElem* e : skin.getMeshElements(elements))
    if (e->mesh && done.insert(e).second)
      e->mesh->elimElem(e);
  return true;
}

// Shortens the wire a-b to a-middle and puts a new wire middle-b behind it. False means that the
// number did not resolve; where the split itself is declined, the wire keeps its ends and the
// answer is true.
bool SkinMeshEditing::splitMeshWire(int wire)
{
  QRNMeshWire* w = nullptr;
  QRNEdge* edge = nullptr;
  QRNGroup* group = nullptr;
  if (!skin.getMeshWire(wire, w, edge, group))
    return false;
  QRNMesh1D* mesh = w->mesh;
  QRNMeshVert* a = w->verts[0];
  QRNMeshVert* b = w->verts[1];
  if (!mesh || !a || !b)
    return true;
  const QRNReal3D m = (a->position + b->position) * 0.5;
  // A wire shorter than twice the mesh tolerance would meet one of its own
  // ends (and the reuse would overwrite that end's curve parameter).
  const double tol = skin.getMeshTolerance();
  // With a tolerance of 0.01, a wire along x of length 0.016 has its middle 0.008 from both ends
  // and is left whole.
  if (QRNSkin::coincide(m, a->position, tol) || QRNSkin::coincide(m, b->position, tol))
    return true;
  QRNMeshVert* middle = nullptr;
  // On a meshed edge the middle vertex joins the edge's mesh along with its curve parameter, or 0
  // where there is no curve. Other wires, such as those of a group, get theirs in the global mesh.
  // The position is the middle of the straight wire in both cases.
  if (edge && edge->mesh) {
    const double t = edge->curve ? edge->curve->parameterAt(m) : 0.0;
    middle = edge->mesh->insVert(t, m, true, false);
  } else {
    middle = skin.getGlobalMesh()->insVert(m, true, false);
  }
  // The insertion can hand back a vertex that was already there. If that is one of the ends, a
  // split would leave a wire from a vertex to itself.
  if (!middle || middle == a || middle == b)
    return true;
  // The second half is made while the old wire still runs from a to b, so a refusal here leaves
  // that wire unchanged.
  if (!mesh->insWireAfter(middle, b, w))
    return true;
  // The wire's end and the incidence lists have to change together: b must forget the wire and
  // middle must know it, or later walks from either vertex would go wrong.
  w->verts[1] = middle;
  b->elimIncWire(w);
  middle->insIncWire(w);
  mesh->connect(a, middle);
  // The link a-b goes only when nothing else needs it. An element with both as corners keeps it
  // alive, and so does a second wire between them.
  if (!stillJoined(a, b, w))
    QRNMesh::disconnect(a, b);
  mesh->insertEdgeVertexBetween(a, b, middle);
  return true;
}

bool SkinMeshEditing::splitMeshWires(std::vector<int> wires)
{
  for (int number : wires)
    splitMeshWire(number);
  return true;
}

bool SkinMeshEditing::removeMeshWire(int wire)
{
  QRNMeshWire* w = nullptr;
  QRNEdge* edge = nullptr;
  QRNGroup* group = nullptr;
  if (!skin.getMeshWire(wire, w, edge, group))
    return false;
  if (w->mesh)
    w->mesh->elimWire(w);
  return true;
}

bool SkinMeshEditing::removeMeshWires(std::vector<int> wires)
{
  // All numbers are resolved before the first removal, since removing a wire can change what the
  // remaining numbers mean. Wires found twice are dropped here, so that elimWire is not handed a
  // wire that has already gone.
  std::vector<QRNMeshWire*> resolved;
  for (int number : wires) {
    QRNMeshWire* w = nullptr;
    QRNEdge* edge = nullptr;
    QRNGroup* group = nullptr;
    if (skin.getMeshWire(number, w, edge, group) && std::find(resolved.begin(), resolved.end(), w) == resolved.end())
      resolved.push_back(w);
  }
  for (QRNMeshWire* w : resolved)
    if (w->mesh)
      w->mesh->elimWire(w);
  return true;
}

bool SkinMeshEditing::moveMeshVertex(int element, int vertex, QRNReal3D position)
{
  QRNMeshElem* e = nullptr;
  if (!skin.getMeshElement(element, e) || !validIndex(e, vertex))
    return false;
  // The vertex itself is moved, not a copy held by the element, so whatever else shares the vertex
  // moves with it.
  e->verts[vertex]->setCoord(position);
  for (int check : kMovedVertexChecks)
    skin.invalidateCheck(check);
  return true;
}

bool SkinMeshEditing::moveWireVertex(int wire, int end, QRNReal3D position)
{
  QRNMeshWire* w = nullptr;
  QRNEdge* edge = nullptr;
  QRNGroup* group = nullptr;
  if (!skin.getMeshWire(wire, w, edge, group))
    return false;
  // The checks are dropped as soon as the wire resolves, so a call refused for its end number has
  // dropped them too. moveMeshVertex tests its corner first.
  for (int check : kMovedVertexChecks)
    skin.invalidateCheck(check);
  if ((end != 0 && end != 1) || !w->verts[end])
    return false;
  w->verts[end]->setCoord(position);
  return true;
}

bool SkinMeshEditing::reverseElementNormal(int element)
{
  QRNMeshElem* e = nullptr;
  if (!skin.getMeshElement(element, e))
    return false;
  return e->reverseOrientation();
}

bool SkinMeshEditing::alignElementNormal(int element)
{
  QRNMeshElem* e = nullptr;
  if (!skin.getMeshElement(element, e))
    return false;
  return QRNMesh::alignNormal(e);
}

// The answer is the number of elements handled, 1 or 0, in line with the count that the list
// version returns.
int SkinMeshEditing::invertDoubleFaceFlag(int element)
{
  QRNMeshElem* e = nullptr;
  if (!skin.getMeshElement(element, e))
    return 0;
  e->setDoubleFace(!e->isDoubleFace());
  return 1;
}

int SkinMeshEditing::invertDoubleFaceFlags(std::vector<int> elements)
{
  const std::vector<QRNMeshElem*> list = skin.getMeshElements(elements);
  for (QRNMeshElem* e : list)
    if (e->mesh)
      e->setDoubleFace(!e->isDoubleFace());
  return static_cast<int>(list.size());
}

bool SkinMeshEditing::addMeshTriangle(int group, const QRNReal3D* corners)
{
  QRNGroup* g = skin.insGroup(QRNSkin::foldGroup(group));
  // The corners are tested after the group has been asked for: a null array never reaches addTri,
  // but insGroup has run by then.
  return corners && g && g->getSurfaceMesh() && g->getSurfaceMesh()->addTri(corners, skin.getGlobalMesh());
}

int SkinMeshEditing::addMeshQuad(int group, const QRNReal3D* corners)
{
  QRNGroup* g = skin.insGroup(QRNSkin::foldGroup(group));
  // Passes on the answer of addQuadOrSplit; 0 also stands for a group without a surface mesh.
  return g && g->getSurfaceMesh() ? g->getSurfaceMesh()->addQuadOrSplit(corners, skin.getGlobalMesh()) : 0;
}

bool SkinMeshEditing::addMeshWire(int group, const QRNReal3D& a, const QRNReal3D& b)
{
  // The ends are placed in the global mesh first, because the group's wire mesh joins existing
  // vertices and takes no positions.
  QRNMeshVert* va = skin.getGlobalMesh()->insVert(a, true, false);
  QRNMeshVert* vb = skin.getGlobalMesh()->insVert(b, true, false);
  QRNGroup* g = skin.insGroup(QRNSkin::foldGroup(group));
  if (g && g->getWireMesh()) {
    g->getWireMesh()->insWire(va, vb);
    refreshDisplay(g->getWireMesh());
  }
  return true;
}

namespace {

// The canonical stand-in of a patch's surface for a group of that letter;
// null when the surface kind has none under that letter.
std::unique_ptr<QRNMeshCanonicalObj> canonicalFor(QRNSurface* surface, int group, char letter)
{
  // The test for '\0' is needed because strchr also finds the terminator: a group with no letter
  // would otherwise match every list.
  auto allowed = [letter](const char* letters) { return letter != '\0' && std::strchr(letters, letter) != nullptr; };
  if (!surface)
    return nullptr;
  // The type code picks the case and the cast confirms it; if the two disagree, the result is
  // null. A disk or cylinder is accepted under G, P and S, a cone under G, a spline surface under
  // S and a sphere under P and S, so a cone in a P group gives null.
  switch (surface->getType()) {
  case QRNGeometricalObject::DISK:
    if (auto* disk = dynamic_cast<QRNDisk*>(surface); disk && allowed("GPS"))
      return std::make_unique<QRNMeshCanonicalEllipse>(*disk, group);
    break;
  case QRNGeometricalObject::CONE_SURFACE:
    if (auto* cone = dynamic_cast<QRNCone*>(surface); cone && allowed("G"))
      return std::make_unique<QRNMeshCanonicalCone>(*cone, group);
    break;
  case QRNGeometricalObject::CYLINDER_SURFACE:
    // A cylinder shares the cone's canonical class, through the constructor that takes a cylinder.
    if (auto* cylinder = dynamic_cast<QRNCylinder*>(surface); cylinder && allowed("GPS"))
      return std::make_unique<QRNMeshCanonicalCone>(*cylinder, group);
    break;
  case QRNGeometricalObject::NUBS_SURFACE:
    if (auto* nubs = dynamic_cast<QRNNUBSSurface*>(surface); nubs && allowed("S"))
      return std::make_unique<QRNMeshCanonicalNURBSSurface>(*nubs, group);
    break;
  case QRNGeometricalObject::NURBS_SURFACE:
    if (auto* nurbs = dynamic_cast<QRNNURBSSurface*>(surface); nurbs && allowed("S"))
      return std::make_unique<QRNMeshCanonicalNURBSSurface>(*nurbs, group);
    break;
  case QRNGeometricalObject::SPHERE_SURFACE:
    if (auto* sphere = dynamic_cast<QRNSphere*>(surface); sphere && allowed("PS"))
      return std::make_unique<QRNMeshCanonicalSphere>(*sphere, group, false, 0.0);
    break;
  default:
    break;
  }
  return nullptr;
}

}  // namespace

QRNMeshCanonicalObj* SkinMeshEditing::addMeshCanonicalObject(QRNPatch* patch)
{
  if (!patch)
    return nullptr;
  const QRNGroup* group = skin.getGroup(patch->group);
  if (!group)
    return nullptr;
  const char letter = group->elementType;
  // The unique_ptr frees the candidate when isValid turns it down for this letter.
  std::unique_ptr<QRNMeshCanonicalObj> candidate = canonicalFor(patch->surface, patch->group, letter);
  if (!candidate || !candidate->isValid(letter))
    return nullptr;
  // release hands the candidate over to the skin's overload for finished objects. From here on
  // just the pointer it returns is used, never the candidate's own address.
  QRNMeshCanonicalObj* held = skin.addMeshCanonicalObject(candidate.release());
  if (!held)
    return nullptr;
  patch->canonicalObj = held;
  // Patches of the same object must all point at the one held object, not merely the patch that
  // was asked about.
  for (QRNPatch* other : patch->getPatchesOfSameObject())
    if (other)
      other->canonicalObj = held;
  return held;
}

bool SkinMeshEditing::removeMeshCanonicalObjects(std::vector<int> numbers)
{
  // Sorted and then walked from the back, so that a removal cannot shift the numbers still to
  // come: for 2 and 5, number 5 goes first and 2 still names the same object.
  std::sort(numbers.begin(), numbers.end());
  for (auto it = numbers.rbegin(); it != numbers.rend(); ++it)
    skin.removeMeshCanonicalObject(*it);
  return true;
}

// Releases what the skin holds of the object: the skin's own.
bool QRNSkin::removeMeshCanonicalObject(int number)
{
  // Numbers start at 1 and the list at 0, so number 3 looks up index 2. Zero and negative numbers
  // are raised to 1, which keeps the index from going below 0.
  if (QRNMeshCanonicalObj* object = getCanonicalObj(std::max(number, 1) - 1))
    releaseCanonicalObject(object);
  return true;
}

// From here on the skin's public members forward to a short-lived editor built on the skin itself.
// The editor calls back into other overloads, those that take elements or objects, so the two do
// not loop.
int QRNSkin::flipMeshEdge(int element, int side)
{
  return SkinMeshEditing(*this).flipMeshEdge(element, side);
}

bool QRNSkin::collapseMeshEdge(int element, int side)
{
  return SkinMeshEditing(*this).collapseMeshEdge(element, side);
}

bool QRNSkin::collapseMeshElement(int element)
{
  return SkinMeshEditing(*this).collapseMeshElement(element);
}

bool QRNSkin::collapseMeshElements(std::vector<int> elements)
{
  // The list arrived by value, so it is moved on and not copied a second time.
  return SkinMeshEditing(*this).collapseMeshElements(std::move(elements));
}

bool QRNSkin::splitMeshElement(int element)
{
  return SkinMeshEditing(*this).splitMeshElement(element);
}

bool QRNSkin::splitMeshElements(const std::vector<int>& elements)
{
  return SkinMeshEditing(*this).splitMeshElements(elements);
}

bool QRNSkin::splitMeshElements(const std::vector<int>& elements, const std::vector<char>& codes)
{
  return SkinMeshEditing(*this).splitMeshElements(elements, codes);
}

bool QRNSkin::splitMeshEdge(int element, int side)
{
  return SkinMeshEditing(*this).splitMeshEdge(element, side);
}

bool QRNSkin::removeMeshElement(int element)
{
  return SkinMeshEditing(*this).removeMeshElement(element);
}

bool QRNSkin::removeMeshElements(std::vector<int> elements)
{
  return SkinMeshEditing(*this).removeMeshElements(std::move(elements));
}

bool QRNSkin::splitMeshWire(int wire)
{
  return SkinMeshEditing(*this).splitMeshWire(wire);
}

bool QRNSkin::splitMeshWires(std::vector<int> wires)
{
  return SkinMeshEditing(*this).splitMeshWires(std::move(wires));
}

bool QRNSkin::removeMeshWire(int wire)
{
  return SkinMeshEditing(*this).removeMeshWire(wire);
}

bool QRNSkin::removeMeshWires(std::vector<int> wires)
{
  return SkinMeshEditing(*this).removeMeshWires(std::move(wires));
}

bool QRNSkin::moveMeshVertex(int element, int vertex, QRNReal3D position)
{
  return SkinMeshEditing(*this).moveMeshVertex(element, vertex, position);
}

bool QRNSkin::moveWireVertex(int wire, int end, QRNReal3D position)
{
  return SkinMeshEditing(*this).moveWireVertex(wire, end, position);
}

bool QRNSkin::reverseElementNormal(int element)
{
  return SkinMeshEditing(*this).reverseElementNormal(element);
}

bool QRNSkin::alignElementNormal(int element)
{
  return SkinMeshEditing(*this).alignElementNormal(element);
}

int QRNSkin::invertDoubleFaceFlag(int element)
{
  return SkinMeshEditing(*this).invertDoubleFaceFlag(element);
}

int QRNSkin::invertDoubleFaceFlags(std::vector<int> elements)
{
  return SkinMeshEditing(*this).invertDoubleFaceFlags(std::move(elements));
}

bool QRNSkin::addMeshTriangle(int group, const QRNReal3D* corners)
{
  return SkinMeshEditing(*this).addMeshTriangle(group, corners);
}

int QRNSkin::addMeshQuad(int group, const QRNReal3D* corners)
{
  return SkinMeshEditing(*this).addMeshQuad(group, corners);
}

bool QRNSkin::addMeshWire(int group, const QRNReal3D& a, const QRNReal3D& b)
{
  return SkinMeshEditing(*this).addMeshWire(group, a, b);
}

QRNMeshCanonicalObj* QRNSkin::addMeshCanonicalObject(QRNPatch* patch)
{
  // The patch version goes out to the editor, which returns to the skin through the overload that
  // takes a finished canonical object.
  return SkinMeshEditing(*this).addMeshCanonicalObject(patch);
}

bool QRNSkin::removeMeshCanonicalObjects(std::vector<int> numbers)
{
  return SkinMeshEditing(*this).removeMeshCanonicalObjects(std::move(numbers));
}
