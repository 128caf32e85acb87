// Sub-meshing: chosen sides are split at their midpoints and every element
// on them is replaced by a fixed pattern. The new elements are made before
// the old one goes, so that no corner is deleted on the way; the corners'
// owners and positions are kept in the snapshot all the same.

#include "MeshSideHelpers.h"

#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSubMeshableElem.h>
#include <SurfKit/QRNReal2D.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace MeshSides;

// The corners go to makeElem in the order given. replace checks beforehand that none of them is
// null.
QRNMeshElem* QRNMesh2D::insElemAsGiven(const std::vector<QRNMeshVert*>& corners)
{
  return makeElem(corners.data(), static_cast<int>(corners.size()), false, false);
}

// Takes a snapshot of the element's mesh, corners, corner owners and corner positions before
// anything is split. A null element gives null. The snapshot comes from new, and run puts it into
// a unique_ptr at once. A missing corner leaves a null owner and a default position in its slot.
QRNSubMeshableElem* QRNSubMeshableElem::setElem(QRNMeshElem* element, QRNMesh* vertexMesh)
{
  if (!element)
    return nullptr;
  auto* s = new QRNSubMeshableElem;
  s->elem = element;
  s->numVerts = element->numVerts;
  s->mesh = element->mesh;
  s->vertexMesh = vertexMesh;
  for (int i = 0; i < element->numVerts && i < 4; ++i) {
    s->owners[i] = element->verts[i] ? element->verts[i]->mesh : nullptr;
    s->positions[i] = element->verts[i] ? element->verts[i]->position : QRNReal3D();
  }
  return s;
}

// The wire counterpart of setElem, with two ends instead of up to four corners. A wire has no
// sides to choose from, so run raises flags[0] alone to ask for its split.
QRNSubMeshableElem* QRNSubMeshableElem::setWire(QRNMeshWire* wire, QRNMesh* vertexMesh)
{
  if (!wire)
    return nullptr;
  auto* s = new QRNSubMeshableElem;
  s->wire = wire;
  s->numVerts = 2;
  s->mesh = wire->mesh;
  s->vertexMesh = vertexMesh;
  for (int i = 0; i < 2; ++i) {
    s->owners[i] = wire->verts[i] ? wire->verts[i]->mesh : nullptr;
    s->positions[i] = wire->verts[i] ? wire->verts[i]->position : QRNReal3D();
  }
  return s;
}

// Gathers the flagged sides in ascending order, and the patterns in subMeshTri and subMeshQuad
// rely on that order. With no flag set nothing is touched and the result is false. For a wire any
// flag is enough, and splitWire reports success as 0.
bool QRNSubMeshableElem::subMesh()
{
  std::vector<int> sides;
  for (int i = 0; i < 4; ++i)
    if (flags[i])
      sides.push_back(i);
  if (sides.empty())
    return false;
  if (wire) {
    auto* edgeMesh = dynamic_cast<QRNMesh1D*>(mesh);
    return edgeMesh && edgeMesh->splitWire(wire, vertexMesh, nullptr, nullptr) == 0;
  }
  if (!elem)
    return false;
  return elem->numVerts == 3 ? subMeshTri(sides) : elem->numVerts == 4 ? subMeshQuad(sides) : false;
}

namespace {

// Side s runs from corner s to the next one, and the modulo closes the last side: side 2 of a
// triangle joins corners 2 and 0.
QRNMeshVert* midpoint(QRNMeshElem* e, int side, QRNMesh* vertexMesh)
{
  const QRNMeshVert* a = e->verts[side];
  const QRNMeshVert* b = e->verts[(side + 1) % e->numVerts];
  return QRNMesh::insMidPointVert(a, b, vertexMesh);
}

// Makes each element (all or none: a refused one undoes the others) and
// removes the old one.
bool replace(QRNMeshElem* old, const std::vector<std::vector<QRNMeshVert*>>& pieces)
{
  // The owner is read first because the old element is gone by the end of the function.
  QRNMesh2D* owner = old->mesh;
  if (!owner)
    return false;
  std::vector<QRNMeshElem*> made;
  for (const auto& corners : pieces) {
    // One missing corner, such as a midpoint that could not be made, refuses the piece and with it
    // the whole replacement, so the old element stays.
    const bool complete = std::none_of(corners.begin(), corners.end(), [](QRNMeshVert* v) { return !v; });
    QRNMeshElem* e = complete ? owner->insElemAsGiven(corners) : nullptr;
    if (!e) {
      for (QRNMeshElem* m : made)
        owner->elimElem(m);
      return false;
    }
    made.push_back(e);
  }
  owner->elimElem(old);
  return true;
}

}  // namespace

// M[k] is the midpoint of sides[k]. With one or two split sides the corners are renumbered from
// the first split side, so that one pattern serves each rotation. With side 1 split, w is corners
// 1, 2, 0 and the pieces are (1, M0, 0) and (M0, 2, 0).
bool QRNSubMeshableElem::subMeshTri(const std::vector<int>& sides)
{
  QRNMeshElem* e = elem;
  std::vector<QRNMeshVert*> M;
  for (int s : sides)
    M.push_back(midpoint(e, s, vertexMesh));
  if (sides.size() == 3) {
    QRNMeshVert** w = e->verts;
    replace(e, {{w[0], M[0], M[2]}, {M[0], w[1], M[1]}, {M[1], w[2], M[2]}, {M[0], M[1], M[2]}});
    return true;
  }
  // Sides 0 and 2 meet at corner 0 across the wrap-around, so the pair does not fit the pattern
  // for sides a and a + 1. It gets its own, which cuts off corner 0 where the general one cuts off
  // w[1].
  const bool zeroAndTwo = sides.size() == 2 && sides[0] == 0 && sides[1] == 2;
  const int a = zeroAndTwo ? 0 : sides[0];
  QRNMeshVert* w[3];
  for (int k = 0; k < 3; ++k)
    w[k] = e->verts[(a + k) % 3];
  if (sides.size() == 1)
    return replace(e, {{w[0], M[0], w[2]}, {M[0], w[1], w[2]}});
  if (zeroAndTwo)
    return replace(e, {{w[0], M[0], M[1]}, {M[0], w[1], w[2], M[1]}});
  return replace(e, {{w[0], M[0], M[1], w[2]}, {M[0], w[1], M[1]}});
}

// Works like subMeshTri, with M in the order of sides and w counted from the first split side. The
// pattern depends on how many sides are split and how they lie to each other, and each unsplit
// side stays whole in one piece.
bool QRNSubMeshableElem::subMeshQuad(const std::vector<int>& sides)
{
  QRNMeshElem* e = elem;
  std::vector<QRNMeshVert*> M;
  for (int s : sides)
    M.push_back(midpoint(e, s, vertexMesh));
  if (sides.size() == 4) {
    // The centre is the mean of the four corner positions kept in the snapshot.
    QRNReal3D centre;
    for (const QRNReal3D& p : positions)
      centre = centre + p;
    centre = centre * 0.25;
    QRNMesh2D* owner = e->mesh;
    QRNMeshVert* C = nullptr;
    if (owner && !owner->patches.empty()) {
      QRNReal2D uv;
      QRNReal3D q;
      QRNPatch* patch = nullptr;
      // On a mesh with patches the centre is moved onto the surface; if the projection fails, the
      // plain mean is inserted instead. Without patches the vertex goes into vertexMesh. If C
      // stays null, replace refuses all four pieces.
      C = owner->projectPointOnSurface(centre, uv, q, patch, owner->meshTolerance())
              ? owner->insVert(uv, q, true, false)
              : owner->insVert(centre, true, false);
    } else if (vertexMesh) {
      C = vertexMesh->insVert(centre, true, false);
    }
    QRNMeshVert** w = e->verts;
    replace(e, {{w[0], M[0], C, M[3]}, {M[0], w[1], M[1], C}, {C, M[1], w[2], M[2]}, {M[3], C, M[2], w[3]}});
    return true;
  }
  const std::size_t n = sides.size();
  const bool zeroAndThree = n == 2 && sides[0] == 0 && sides[1] == 3;
  const int a = sides[0];
  QRNMeshVert* w[4];
  for (int k = 0; k < 4; ++k)
    w[k] = e->verts[(a + k) % 4];
  if (n == 1) {
    // The midpoint is joined to the clearly nearer of the two far corners, giving a triangle and a
    // quad. The distances are squared, so a factor of 2 means about 1.41 in length. With c = 9 and
    // d = 4, 4.5 > 4 cuts to w[2]; with c = 5 and d = 4 neither test holds and three triangles are
    // made.
    const double c = (M[0]->position - w[3]->position).squaredNorm();
    const double d = (M[0]->position - w[2]->position).squaredNorm();
    if (c / 2 > d)
      replace(e, {{M[0], w[1], w[2]}, {M[0], w[2], w[3], w[0]}});
    else if (c < d / 2)
      replace(e, {{w[0], M[0], w[3]}, {M[0], w[1], w[2], w[3]}});
    else
      replace(e, {{M[0], w[1], w[2]}, {w[0], M[0], w[3]}, {M[0], w[2], w[3]}});
    return true;
  }
  if (n == 2) {
    // Sides 0 and 3 share corner 0 across the wrap-around. The next case takes neighbouring sides
    // a and a + 1, and the last takes opposite sides, which split the quad into two quads.
    if (zeroAndThree)
      replace(e, {{w[0], M[0], M[1]}, {M[0], w[1], w[3], M[1]}, {w[1], w[2], w[3]}});
    else if (sides[1] == a + 1)
      replace(e, {{M[0], w[1], M[1]}, {M[0], M[1], w[2], w[0]}, {w[0], w[2], w[3]}});
    else
      replace(e, {{w[0], M[0], M[1], w[3]}, {M[0], w[1], w[2], M[1]}});
    return true;
  }
  // The offsets from the first split side tell which side stays whole. Sides 1, 2, 3 give offsets
  // 1 and 2, so w[3]-w[0] is whole; sides 0, 1, 3 give 1 and 3, so w[2]-w[3] is whole; sides 0, 2,
  // 3 leave w[1]-w[2].
  const int second = sides[1] - a, third = sides[2] - a;
  if (second == 1 && third == 2)
    replace(e, {{M[0], w[1], M[1]}, {M[0], M[1], M[2]}, {M[1], w[2], M[2]}, {M[0], M[2], w[3], w[0]}});
  else if (second == 1 && third == 3)
    replace(e, {{M[0], w[1], M[1]}, {M[0], M[1], M[2]}, {w[0], M[0], M[2]}, {M[2], M[1], w[2], w[3]}});
  else
    replace(e, {{w[0], M[0], M[2]}, {M[0], M[1], M[2]}, {M[1], w[3], M[2]}, {M[0], w[1], w[2], M[1]}});
  return true;
}

namespace {

// Sets bit s for each side longer than the mean side length divided by 1.2. Sides 3, 4 and 5 have
// mean 4 and threshold 3.33, so bits 1 and 2 are set, giving 6. Equal sides are all chosen. The
// floor of 1e-8 keeps an element shrunk to a point from being split.
int meanThresholdFlags(const QRNMeshElem* e)
{
  const int n = e->numVerts;
  double total = 0.0;
  for (int s = 0; s < n; ++s)
    total += (e->verts[s]->position - e->verts[(s + 1) % n]->position).norm();
  const double threshold = std::max(total / n / 1.2, 1e-8);
  int bits = 0;
  for (int s = 0; s < n; ++s)
    if ((e->verts[s]->position - e->verts[(s + 1) % n]->position).norm() > threshold)
      bits |= 1 << s;
  return bits;
}

// Works in three passes: snapshot the elements, their neighbours and the wires, then raise flags,
// then split. No split may start earlier, because the first two passes read adjacency lists that
// splitting changes.
int run(const std::vector<QRNMeshElem*>& elements, const std::vector<char>* mask, QRNMesh* vertexMesh)
{
  std::vector<std::unique_ptr<QRNSubMeshableElem>> snapshots;
  std::map<const QRNMeshElem*, QRNSubMeshableElem*> ofElem;
  std::map<const QRNMeshWire*, QRNSubMeshableElem*> ofWire;
  auto snapElem = [&](QRNMeshElem* e) {
    // An element listed twice, or reached from several neighbours, gets one snapshot that collects
    // all its flags, so it is replaced once.
    if (!e || ofElem.count(e))
      return;
    snapshots.emplace_back(QRNSubMeshableElem::setElem(e, vertexMesh));
    ofElem[e] = snapshots.back().get();
  };
  for (QRNMeshElem* e : elements)
    snapElem(e);
  for (QRNMeshElem* e : elements) {
    if (!e)
      continue;
    for (int s = 0; s < e->numVerts; ++s) {
      for (QRNMeshAdjElem* r = e->adjacent[s]; r; r = r->next)
        snapElem(r->elem);
      if (mask)
        continue;
      for (QRNMeshWire* w : wiresJoining(e->verts[s], e->verts[(s + 1) % e->numVerts])) {
        // Only wires that start at the side's first corner are taken up, each once.
        if (w->verts[0] != e->verts[s] || ofWire.count(w))
          continue;
        snapshots.emplace_back(QRNSubMeshableElem::setWire(w, vertexMesh));
        ofWire[w] = snapshots.back().get();
      }
    }
  }
  for (std::size_t k = 0; k < elements.size(); ++k) {
    QRNMeshElem* e = elements[k];
    if (!e)
      continue;
    const int n = e->numVerts;
    // A mask byte of 0 falls back to the length rule; another value is read as side bits, so 5
    // splits sides 0 and 2. The cast keeps a byte above 127 from turning negative.
    const int bits = (mask && (*mask)[k] != 0) ? static_cast<unsigned char>((*mask)[k]) : meanThresholdFlags(e);
    for (int s = 0; s < n; ++s) {
      if (!(bits & (1 << s)))
        continue;
      QRNMeshVert* a = e->verts[s];
      QRNMeshVert* b = e->verts[(s + 1) % n];
      ofElem[e]->flags[s] = true;
      // Neighbours across a chosen side are flagged on that same side, in either direction of
      // travel, so that both elements are split there and the mesh stays joined along it.
      for (QRNMeshAdjElem* r = e->adjacent[s]; r; r = r->next) {
        if (!r->elem || !ofElem.count(r->elem))
          continue;
        const QRNMeshElem* g = r->elem;
        for (int t = 0; t < g->numVerts; ++t) {
          const QRNMeshVert* x = g->verts[t];
          const QRNMeshVert* y = g->verts[(t + 1) % g->numVerts];
          if ((x == a && y == b) || (x == b && y == a))
            ofElem[g]->flags[t] = true;
        }
      }
      if (!mask)
        for (QRNMeshWire* w : wiresJoining(a, b))
          if (ofWire.count(w))
            ofWire[w]->flags[0] = true;
    }
  }
  for (auto& snapshot : snapshots)
    snapshot->subMesh();
  return 0;
}

}  // namespace

int QRNMesh2D::submesh(const std::vector<QRNMeshElem*>& elements, QRNMesh* vertexMesh)
{
  return run(elements, nullptr, vertexMesh);
}

// The mask holds one byte per element, at the same index. A different length returns 1 before
// anything is changed.
int QRNMesh2D::submesh(const std::vector<QRNMeshElem*>& elements, const std::vector<char>& mask, QRNMesh* vertexMesh)
{
  if (mask.size() != elements.size())
    return 1;
  return run(elements, &mask, vertexMesh);
}
