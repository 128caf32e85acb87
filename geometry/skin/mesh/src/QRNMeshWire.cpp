/*
 * Handles a mesh wire, a segment between two mesh vertices that sits in the doubly linked wire
 * chain of a 1D mesh. The wire can move between meshes, be detached from its vertices, be written
 * out as text, and find its neighbours through the skin's cell grid. The connection check gathers
 * faults at both ends first and changes the mesh only when repair is asked for, through wire
 * splits, side splits and then flips. Much of this needs the parameters to be a QRNSkin; where
 * they are not, the methods fall back to neutral results.
 */
#include "MeshTextSection.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshElemEdge.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNUSSGrid.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ios>
#include <utility>

namespace {

QRNSkin* wireSkin(QRNSkinParameters* parameters)
{
  // Gives null both for null parameters and for parameters that are not a QRNSkin, so callers test
  // the result.
  return dynamic_cast<QRNSkin*>(parameters);
}

double wireMeshTolerance(QRNSkinParameters* parameters)
{
  return parameters ? parameters->meshTolerance : 1e-5;
}

// Every coordinate within t and the squared distance below t².
bool coincidesWithin(const QRNReal3D& a, const QRNReal3D& b, double t)
{
  const QRNReal3D d = a - b;
  // The distance test is the stricter one off the axes: with t = 1 the difference (0.8, 0.8, 0)
  // passes each coordinate but fails on 1.28 against 1.
  return std::fabs(d.x) <= t && std::fabs(d.y) <= t && std::fabs(d.z) <= t && d.squaredNorm() < t * t;
}

bool isAperture(QRNSkin* skin, const QRNMeshElem* e)
{
  // An element that cannot be traced to a group counts as no aperture.
  if (!skin || !e || !e->mesh)
    return false;
  const QRNGroup* g = skin->getGroup(static_cast<const QRNMesh*>(e->mesh)->getGroup());
  return g && g->materialType == "APERTURE";
}

QRNMeshVert* otherEnd(const QRNMeshWire* w, const QRNMeshVert* v)
{
  // Expects v to be an end of w; for any other vertex the answer is verts[0].
  return w->verts[0] == v ? w->verts[1] : w->verts[0];
}

// The last corner of e that is neither a nor b; null when none.
QRNMeshVert* cornerOff(const QRNMeshElem* e, const QRNMeshVert* a, const QRNMeshVert* b)
{
  QRNMeshVert* found = nullptr;
  for (int i = 0; e && i < e->numVerts && i < 4; ++i)
    if (e->verts[i] && e->verts[i] != a && e->verts[i] != b)
      found = e->verts[i];
  return found;
}

// Splits each wired side (a, b) that still exists, then flips the sides from
// the new vertex to the corners across it where the shortest diagonal asks
// for it. False when a split was refused.
bool splitWiredSides(const std::vector<std::pair<QRNMeshVert*, QRNMeshVert*>>& sides, QRNMesh* vertexMesh)
{
  bool all = true;
  std::vector<std::pair<QRNMeshVert*, QRNMeshVert*>> toFlip;
  for (const auto& [a, b] : sides) {
    // Looked up afresh on each pass, since an earlier split may have replaced the elements that
    // held this side. A side no longer found is skipped and does not count as a refusal.
    const QRNMeshElemEdge side(a, b, true);
    QRNMeshElem* e = side.element;
    if (!e || !e->mesh)
      continue;
    // The corners on both sides are read before the split, which changes e and its adjacency.
    QRNMeshVert* c = cornerOff(e, a, b);
    const QRNMeshAdjElem* across = e->adjacent[side.index];
    QRNMeshVert* d = across && across->elem ? cornerOff(across->elem, a, b) : nullptr;
    QRNMeshVert* x = nullptr;
    if (e->mesh->splitEdge(e, side.index, vertexMesh, &x, true) != 0 || !x) {
      all = false;
      continue;
    }
    if (c)
      toFlip.emplace_back(x, c);
    if (d)
      toFlip.emplace_back(x, d);
  }
  // Flips wait until the splits are done, and each side is looked up again because a previous flip
  // may have removed it.
  for (const auto& [x, y] : toFlip) {
    const QRNMeshElemEdge side(x, y, false);
    QRNMeshElem* e = side.element;
    if (!e || !e->mesh)
      continue;
    QRNMeshVert* c = nullptr;
    QRNMeshVert* d = nullptr;
    // The test also fills in c and d, the two corners that the flip then takes.
    if (e->mesh->isEdgeToDelaunayFlip(e, side.index, &c, &d))
      e->mesh->flip(e, side.index, c, d, false);
  }
  return all;
}

}  // namespace

QRNMeshWire::QRNMeshWire(QRNSkinParameters* record) : QRNMeshObject(record, MESH_WIRE) {}

QRNMeshWire::~QRNMeshWire()
{
  // Only the display is refreshed here; leaving the vertices is the work of deleteXLink, and
  // leaving the chain that of changeMesh.
  if (mesh && mesh->getDisplayData())
    mesh->getDisplayData()->refresh();
}

QRN::CompGeom::Mesher::MeshVert* QRNMeshWire::getVert(int index)
{
  return index == 0 || index == 1 ? verts[index] : nullptr;
}

QRN::CompGeom::Mesher::Mesh* QRNMeshWire::getMesh()
{
  return mesh;
}

QRN::CompGeom::Mesher::Mesh1D* QRNMeshWire::getMesh1D()
{
  return mesh;
}

double QRNMeshWire::getLength() const
{
  if (!verts[0] || !verts[1])
    return 0.0;
  return (verts[1]->position - verts[0]->position).norm();
}

bool QRNMeshWire::checkRadius() const
{
  QRNSkin* skin = wireSkin(parameters);
  // Without a skin or a mesh the radius is 0 and the check passes. With a radius of 0.01 the wire
  // must be at least 0.02 long.
  const double radius = skin && mesh ? skin->getGroupWireRadius(mesh->getGroup()) : 0.0;
  return getLength() >= 2.0 * radius;
}

bool QRNMeshWire::isIsolated(bool split, bool* splitDone)
{
  // One near vertex at each end means that the ends are joined to nothing but each other.
  if (!verts[0] || !verts[1] || verts[0]->numNearVertices != 1 || verts[1]->numNearVertices != 1)
    return false;
  if (split && mesh) {
    QRNSkin* skin = wireSkin(parameters);
    // Nothing of this wire is read after the split. The method still returns true when the split
    // is refused; splitDone carries that result and is written only when a split is tried.
    const bool done = mesh->splitWire(this, skin ? skin->getGlobalMesh() : nullptr, nullptr, nullptr) == 0;
    if (splitDone)
      *splitDone = done;
  }
  return true;
}

namespace {

// -1 unless both ends pass `side`; else how many lie within tol of z.
template <typename Side>
int endsNear(const QRNMeshVert* const* ends, double z, double tol, Side side)
{
  if (!ends[0] || !ends[1] || !side(ends[0]->position.z) || !side(ends[1]->position.z))
    return -1;
  int n = 0;
  for (int i = 0; i < 2; ++i) {
    if (ends[i]->position.z > z - tol && ends[i]->position.z < z + tol)
      ++n;
  }
  return n;
}

}  // namespace

int QRNMeshWire::checkIfLowerThan(double z, double tol) const
{
  // With z = 0 and tol = 0.001, ends at -1 and 0.0005 give 1, while ends at -1 and 0.002 give -1.
  return endsNear(verts, z, tol, [&](double h) { return h < z + tol; });
}

int QRNMeshWire::checkIfUpperThan(double z, double tol) const
{
  // The mirror of checkIfLowerThan; a wire lying in the plane gives 2 from both.
  return endsNear(verts, z, tol, [&](double h) { return h > z - tol; });
}

void QRNMeshWire::changeMesh(QRNMesh1D* target, QRNMesh* vertexMesh)
{
  // The vertices move only when a vertex mesh is given; otherwise they stay where they are and the
  // wire alone changes mesh.
  for (QRNMeshVert* v : verts) {
    if (v && vertexMesh)
      v->changeMesh(vertexMesh);
  }
  if (mesh) {
    // The head of the chain moves on only if this wire was the head. Both neighbours must be
    // joined before the wire's own links are reset below, or the rest of the chain would be lost.
    if (previous)
      previous->next = next;
    else if (mesh->firstWire == this)
      mesh->firstWire = next;
    if (next)
      next->previous = previous;
    --mesh->numWires;
    if (mesh->getDisplayData())
      mesh->getDisplayData()->refresh();
  }
  mesh = target;
  previous = nullptr;
  next = nullptr;
  // A null target leaves the wire in no mesh, with both links null.
  if (!target)
    return;
  // The wire enters at the head of the target's chain, so no walk is needed and previous stays
  // null.
  next = target->firstWire;
  if (next)
    next->previous = this;
  target->firstWire = this;
  ++target->numWires;
  if (target->getDisplayData())
    target->getDisplayData()->refresh();
}

void QRNMeshWire::deleteXLink()
{
  QRNSkin* skin = wireSkin(parameters);
  // Done first, while the wire still has its vertices and its place in their lists.
  if (skin)
    skin->erasePortsAndLoads(this, "");
  QRNMeshVert* a = verts[0];
  QRNMeshVert* b = verts[1];
  // The wire must leave the incident lists before the scan below, which would otherwise find this
  // very wire and take the two vertices as still joined.
  if (a)
    a->elimIncWire(this);
  if (b)
    b->elimIncWire(this);
  if (a && b) {
    // The near-vertex link between a and b is shared by whatever joins them, so it is cut only
    // when no other wire and no element at a also holds b.
    bool joined = false;
    for (const QRNMeshIncidentWire* r = a->incidentWires; r && !joined; r = r->next) {
      const QRNMeshWire* w = r->wire;
      joined = w && ((w->verts[0] == a && w->verts[1] == b) || (w->verts[0] == b && w->verts[1] == a));
    }
    for (const QRNMeshIncidentElem* r = a->incidentElements; r && !joined; r = r->next) {
      const QRNMeshElem* e = r->elem;
      for (int i = 0; e && i < e->numVerts && i < 4; ++i)
        joined = joined || e->verts[i] == b;
    }
    if (!joined)
      QRNMesh::disconnect(a, b);
  }
  // A loose end leaves its mesh; one of no mesh is its owner's to free.
  // A wire from a vertex to itself frees that vertex once.
  if (verts[1] == verts[0])
    verts[1] = nullptr;
  for (QRNMeshVert*& v : verts) {
    // This test relies on the disconnect above: until then each vertex still counts the other as
    // near.
    if (v && !v->nearVertices && !v->incidentWires && !v->incidentElements) {
      // The member is cleared before the vertex is given up, so the wire keeps no pointer to it.
      QRNMeshVert* gone = v;
      v = nullptr;
      if (gone->mesh)
        gone->mesh->elimVert(gone);
    }
  }
  if (skin) {
    for (int category : {1, 2, 4, 5, 8, 9, 10, 11, 12, 13, 14, 18})
      skin->invalidateCheck(category);
  }
}

void QRNMeshWire::saveNASTRAN(std::FILE* file) const
{
  // Fixed fields of eight characters: card name, element number, property 1 and the two vertex
  // numbers, then 32 blanks, 72 columns in all. A missing vertex is written as 0.
  std::fprintf(file, "CROD    %-8d1       %-8d%-8d%32s\n", number, verts[0] ? verts[0]->number : 0,
               verts[1] ? verts[1]->number : 0, "");
}

std::ostream& QRNMeshWire::getHTMLInfo(std::ostream& out) const
{
  out.unsetf(std::ios::floatfield);
  out.precision(6);
  // Group 0 also covers a wire without a mesh, and leaves out both the group and the radius.
  const int group = mesh ? mesh->getGroup() : 0;
  out << "<h2>Mesh wire</h2>";
  if (group != 0)
    out << "Group: " << group << "<br />";
  out << "<br /><b>Mesh wire vertices: </b><br />";
  for (const QRNMeshVert* v : verts) {
    if (v)
      SkinMeshSections::writePoint(out, v->position);
    out << "<br />";
  }
  if (group != 0) {
    QRNSkin* skin = wireSkin(parameters);
    out << "<b>Wire radius: </b>" << (skin ? skin->getGroupWireRadius(group) : 0.0) << "<br />";
  }
  return out;
}

std::vector<int> QRNMeshWire::getCelles() const
{
  // The first three entries are the lowest cell indices along x, y and z, the last three the
  // highest. Without a skin or a vertex all six stay 0.
  std::vector<int> r(6, 0);
  QRNSkin* skin = wireSkin(parameters);
  if (!skin || !verts[0] || !verts[1])
    return r;
  const QRNUSSGrid& grid = skin->getCellGrid();
  const double m = wireMeshTolerance(parameters);
  for (int a = 0; a < 3; ++a) {
    // A cell size that is not positive is replaced by 1, which avoids a division by zero.
    const double size = grid.size[a] > 0.0 ? grid.size[a] : 1.0;
    int lo = static_cast<int>(std::floor((std::fabs(verts[0]->position[a] - grid.origin[a]) - m) / size));
    int hi = static_cast<int>(std::floor((std::fabs(verts[1]->position[a] - grid.origin[a]) + m) / size));
    lo = std::max(lo, 0);
    hi = std::min(hi, grid.count[a] - 1);
    // The ends may come in either order: with origin 0 and size 1, ends at 2.5 and 0.5 first give
    // lo = 2 and hi = 0, and the swap makes the range 0 to 2.
    if (hi < lo)
      std::swap(lo, hi);
    r[a] = lo;
    r[a + 3] = hi;
  }
  return r;
}

namespace {

template <typename T, typename Fetch>
std::vector<T*> gather(QRNSkinParameters* parameters, const std::vector<int>& box, Fetch fetch, const void* self)
{
  std::vector<T*> out;
  QRNSkin* skin = wireSkin(parameters);
  if (!skin)
    return out;
  QRNUSSGrid& grid = skin->getCellGrid();
  if (grid.cells.empty())
    return out;
  for (int i = box[0]; i <= box[3]; ++i) {
    for (int j = box[1]; j <= box[4]; ++j) {
      for (int k = box[2]; k <= box[5]; ++k) {
        // Cells are stored with the last axis running fastest: with counts 4, 3 and 2, cell
        // (1,2,1) has index (1 * 3 + 2) * 2 + 1 = 11.
        const long index = (static_cast<long>(i) * grid.count[1] + j) * grid.count[2] + k;
        if (index < 0 || index >= static_cast<long>(grid.cells.size()))
          continue;
        for (T* item : fetch(grid.cells[index])) {
          // An item that crosses several cells turns up in each of them but is kept once, in the
          // order first met. The caller's own object is left out.
          if (item && item != self && std::find(out.begin(), out.end(), item) == out.end())
            out.push_back(item);
        }
      }
    }
  }
  return out;
}

}  // namespace

std::vector<QRNMeshWire*> QRNMeshWire::getWiresOfCell(int group) const
{
  return gather<QRNMeshWire>(parameters, getCelles(), [group](const QRNUSSCell& c) { return c.getMeshWires(group); },
                             this);
}

std::vector<QRNMeshElem*> QRNMeshWire::getElemsOfCell() const
{
  return gather<QRNMeshElem>(parameters, getCelles(), [](const QRNUSSCell& c) { return c.getMeshElements(0); },
                             this);
}

// Returns true only when nothing is wrong. A wire that had a fault gives false even after a full
// repair; repaired then tells whether every step worked, and it is written only when repair is
// set.
bool QRNMeshWire::checkConnections(bool repair, bool* repaired, QRNMeshWire** first, QRNMeshWire** second)
{
  QRNSkin* skin = wireSkin(parameters);
  QRNMeshVert* a = verts[0];
  QRNMeshVert* b = verts[1];
  if (!a || !b)
    return true;
  const double m = wireMeshTolerance(parameters);
  // Both ends branch, yet the wire has no vertex in between; the repair splits it to provide one.
  const bool sharedBoth = a->numNearVertices > 2 && b->numNearVertices > 2;

  bool badJunction = false;
  for (QRNMeshVert* v : {a, b}) {
    // A junction matters only where at least two wires meet the surface elements.
    if (v->numRealIncWire() < 2 || !v->incidentElements)
      continue;
    bool accepted = false;
    if (skin) {
      bool stop = false;
      // The first node that coincides with the vertex decides. The walk cannot be left early, so
      // stop makes the remaining calls do nothing.
      skin->getNodeList().forEach([&](QRN::CompGeom::Mesher::Node* node) {
        if (stop || !node || !coincidesWithin(node->getCoord(), v->position, m))
          return;
        stop = true;
        accepted = node->getAttributes().hasAttribute(QRNHarness::JUNCTION_NAME);
      });
    }
    if (accepted)
      continue;
    // More than two wires on the surface are accepted only through a junction node, so the finer
    // tests below deal with exactly two.
    if (v->numRealIncWire() > 2) {
      badJunction = true;
      break;
    }
    const QRNMeshWire* other = nullptr;
    for (const QRNMeshIncidentWire* r = v->incidentWires; r && !other; r = r->next) {
      if (r->wire && r->wire != this)
        other = r->wire;
    }
    // The first aperture element decides, and accepts the vertex when the two wires leave it on
    // opposite sides in z: heights of 1 and -2 relative to v give -2, which is below zero.
    for (const QRNMeshIncidentElem* r = v->incidentElements; r && other; r = r->next) {
      if (!isAperture(skin, r->elem))
        continue;
      const QRNMeshVert* far = otherEnd(other, v);
      const QRNMeshVert* mine = otherEnd(this, v);
      accepted = far && mine &&
                 (mine->position.z - v->position.z) * (far->position.z - v->position.z) < 0.0;
      break;
    }
    if (accepted)
      continue;
    const QRNMeshElem* firstElem = v->incidentElements->elem;
    // What is left is bad if the first element has the same volume on both faces, or if both wires
    // carry the same value.
    if ((firstElem && firstElem->frontVolume == firstElem->backVolume) || (other && other->value == value)) {
      badJunction = true;
      break;
    }
  }

  std::vector<std::pair<QRNMeshVert*, QRNMeshVert*>> sides;
  for (QRNMeshVert* v : {a, b}) {
    for (const QRNMeshIncidentElem* r = v->incidentElements; r; r = r->next) {
      const QRNMeshElem* e = r->elem;
      if (!e || e->numVerts == 4 || isAperture(skin, e))
        continue;
      for (int i = 0; i < 3; ++i) {
        QRNMeshVert* p = e->verts[i];
        QRNMeshVert* q = e->verts[(i + 1) % 3];
        // A side counts when wires reach both of its ends, whether or not a wire runs along it.
        if (!p || !q || p->numRealIncWire() == 0 || q->numRealIncWire() == 0)
          continue;
        // The pair is ordered, so a side met from two triangles can be listed as (p, q) and as (q,
        // p). The splitting skips a side that no longer exists.
        const auto side = std::make_pair(p, q);
        if (std::find(sides.begin(), sides.end(), side) == sides.end())
          sides.push_back(side);
      }
    }
  }

  if (!sharedBoth && !badJunction && sides.empty())
    return true;
  if (!repair)
    return false;
  // The splits may delete this wire: nothing of it is read after them.
  QRNMesh* vertexMesh = skin ? skin->getGlobalMesh() : nullptr;
  bool all = true;
  if (sharedBoth && mesh) {
    if (mesh->splitWire(this, vertexMesh, first, second) != 0)
      all = false;
  }
  // No step here mends a junction, so its presence alone makes the repair incomplete.
  if (badJunction)
    all = false;
  // Runs even if the wire split was refused, so that as much as possible is mended.
  if (!splitWiredSides(sides, vertexMesh))
    all = false;
  if (repaired)
    *repaired = all;
  return false;
}
